/*
 * Reads the rooms' pending service calls from fuwu and clears them one row at a time. The
 * overloads that take no connection open one for the SQL. A reader answers a database error with a
 * log entry and nullopt, while cancelling lets db::Error pass to its caller.
 */
#include "frontdesk/ServiceCalls.h"

#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"

std::optional<QStringList> PendingServiceCalls() { return PendingServiceCalls(ServiceDbPath()); }

std::optional<QStringList> PendingServiceCalls(const QString& path) {
    try {
        return PendingServiceCalls(*db::Connection::open(path));
    } catch (const db::Error& e) {
        static RecurringFailure opening(lcFrontdesk);
        opening.log("service calls not read", e.message());
        return std::nullopt;
    }
}

std::optional<QStringList> PendingServiceCalls(db::Connection& c) {
    try {
        const db::Rows rows = c.query(QStringLiteral("SELECT 房号, 内容 FROM fuwu ORDER BY rowid"));
        QStringList rooms;
        for (const auto& r : rows.rows)
            if (r[1].toString() == kServiceCallText) rooms << r[0].toString();
        return rooms;
    } catch (const db::Error& e) {
        static RecurringFailure reading(lcFrontdesk);
        reading.log("service calls not read from fuwu", e.message());
        return std::nullopt;
    }
}

bool CancelServiceCall(const QString& roomNo) { return CancelServiceCall(ServiceDbPath(), roomNo); }

bool CancelServiceCall(const QString& path, const QString& roomNo) {
    auto c = db::Connection::open(path);
    // One statement: the row is found and cleared under the same write lock.
    c->exec(QStringLiteral("UPDATE fuwu SET 内容 = '' WHERE rowid = "
                           "(SELECT rowid FROM fuwu WHERE 房号 = ? ORDER BY rowid LIMIT 1)"),
            {roomNo});
    // With no row for the room the subquery yields NULL, which equals no rowid, so changes() is 0.
    // A row already empty still counts as changed.
    return c->changes() > 0;
}
