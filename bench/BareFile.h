#pragma once
// Bare SQLite beside a benchmark's figure, on a file opened as the program opens it
// (db::Connection::open: read-write, the same busy wait, rollback journal with full sync,
// the schema read, the query dialect's Format, Val and Qty) and kept open across the
// runs as the program keeps its idle connections: both sides read with a warm page cache.
// Where a report reads its closed months from their stored sums, bare reads the same store.
#include "common/DateRange.h"
#include "common/MonthSums.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace bench {

struct BareFile {
    std::shared_ptr<db::Connection> owner;
    sqlite3* db = nullptr;
    explicit BareFile(const QString& path) : owner(db::Connection::open(path)), db(owner->handle()) {}
    operator sqlite3*() const { return db; }
};

// A range as a report served by month sums splits it: its whole months before the business
// date's month, read from the sums (first .. last, their first days; none when first is
// invalid), and the other slices, read from the lines.
struct ClosedMonths {
    QDate first, last;
    std::vector<DateSlice> open;
    QDate lastDay() const { return last.addMonths(1).addDays(-1); }
};

inline ClosedMonths SplitAtClosedMonths(const QDate& from, const QDate& to) {
    ClosedMonths m;
    const QDate open = monthsums::FirstOpenMonth();
    for (const DateSlice& s : MonthSlices(from, to)) {
        if (s.from.day() == 1 && s.to == s.from.addMonths(1).addDays(-1) && s.from < open) {
            if (!m.first.isValid()) m.first = s.from;
            m.last = s.from;
        } else {
            m.open.push_back(s);
        }
    }
    return m;
}

// The closed months' validity as a reader of car.mdb's sums must see it, in one statement.
inline int BareValidMonths(sqlite3* db, const QString& store, const ClosedMonths& m) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM 月汇总 WHERE 汇总=? AND 月份>=? AND 月份<=? AND 有效=1", -1, &st, nullptr);
    const QByteArray s = store.toUtf8(), a = m.first.toString(Qt::ISODate).toUtf8(),
                     b = m.last.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(st, 1, s.constData(), s.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, a.constData(), a.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, b.constData(), b.size(), SQLITE_TRANSIENT);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

}  // namespace bench
