#pragma once
// Fault injection for the changes that span rows or files: each change counts its writes
// (a statement that changed rows) through NoteWrite; a test's hook sees every count and,
// by throwing, fails the change right there, so it can show the change leaves nothing half done.
#include <functional>

namespace db {

// Called after every counted write with the number of writes so far; empty for none.
void SetWriteHook(std::function<void(int writes)> hook);
// Counts one write of a change, for the hook.
void NoteWrite(int& writes);

}  // namespace db
