#include "platform/db/WriteHook.h"

#include <sqlite3.h>

namespace db {

namespace {

std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}

// Per thread: a change and its units run on one thread, a second workstation in its own process.
struct UnitCount {
    int open = 0;    // connections of this thread inside a transaction
    int writes = 0;  // writes since the first of them opened
};
thread_local UnitCount unit;

}  // namespace

void SetWriteHook(std::function<void(int)> h) { hook() = std::move(h); }

StatementWrites::StatementWrites(sqlite3* db)
    : db_(db), wasAutocommit_(sqlite3_get_autocommit(db) != 0), changesBefore_(sqlite3_total_changes64(db)) {}

void StatementWrites::settle() {
    const bool autocommit = sqlite3_get_autocommit(db_) != 0;
    if (wasAutocommit_ && !autocommit) {
        if (unit.open++ == 0) unit.writes = 0;
    } else if (!wasAutocommit_ && autocommit) {
        UnitClosed();
    }
    wasAutocommit_ = autocommit;
}

void StatementWrites::count() {
    if (wasAutocommit_ || sqlite3_total_changes64(db_) == changesBefore_) return;
    ++unit.writes;
    if (hook()) hook()(unit.writes);
}

void UnitClosed() {
    if (unit.open > 0) --unit.open;
}

}  // namespace db
