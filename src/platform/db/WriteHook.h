#pragma once
// Fault injection for the changes that span rows or files. The database layer counts the writes
// of this thread's open unit of work (each statement that changed rows inside a transaction, from
// the first transaction opened to the last one closed); a test's hook sees every count and, by
// throwing, fails the change right there, so it can show the change leaves nothing half done.
// Included by the database layer and by tests only.
#include <cstdint>
#include <functional>

struct sqlite3;

namespace db {

// Called after every counted write with the number of writes of the unit so far; empty for none.
void SetWriteHook(std::function<void(int writes)> hook);

// The database layer's side: wraps each statement a connection runs.
class StatementWrites {
public:
    explicit StatementWrites(sqlite3* db);
    // After the statement is reset: notes a transaction opened or closed by it.
    void settle();
    // After it succeeded: counts it when it changed rows inside a transaction.
    void count();

private:
    sqlite3* db_;
    bool wasAutocommit_;
    std::int64_t changesBefore_;
};

// A connection closed inside its transaction (the close rolls it back).
void UnitClosed();

}  // namespace db
