#pragma once
// Statements prepared once for a run of many: while a ReusedStatements stands on a
// connection, each statement text the connection runs (exec, query, scalar) is prepared
// the first time and run again with new values the next times, so a step done once per
// row (a stocktaking confirmation over thousands of stock rows) no longer prepares its
// statement per row. Each run still reads its statement to the end and resets it at
// once: none holds the file between runs. They are finalized when it goes; one made
// while another stands on the same connection leaves that one in charge.
#include "platform/db/Database.h"

namespace db {

class ReusedStatements {
public:
    explicit ReusedStatements(Connection& c);
    ~ReusedStatements();
    ReusedStatements(const ReusedStatements&) = delete;
    ReusedStatements& operator=(const ReusedStatements&) = delete;

private:
    sqlite3* db_;
};

}  // namespace db
