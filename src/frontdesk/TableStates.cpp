/*
 * Frees table rows, turns a day's reservations into reserved tables and reads the table lists.
 * Freeing goes through kFreeRow, whether for one table, a banquet or the reservation pass, so a
 * new occupancy column has to join the lists it is built from. The writing overloads that take a
 * connection leave the commit to their caller; those without one open the cash database and commit
 * their own transaction. The reservation pass and StoreBillNo test the expected state in the
 * UPDATE itself and take changes() == 0 as a row that no longer fits.
 */
#include "frontdesk/TableStates.h"

#include "common/Formats.h"
#include "common/Lists.h"
#include "common/Paths.h"
#include "common/TableStateWords.h"

#include <QDate>

namespace {

// What a free table holds: the occupancy, reservation and banquet columns cleared.
const QStringList kClearedDates = {QStringLiteral("开房日期"), QStringLiteral("开房时间")};
const QStringList kClearedNumbers = {
    QStringLiteral("折扣"), QStringLiteral("房费"), QStringLiteral("人数"), QStringLiteral("实收"),
    QStringLiteral("价格"), QStringLiteral("优惠值"), QStringLiteral("房费值"), QStringLiteral("最底消费"),
    QStringLiteral("预付金额"), QStringLiteral("库编号"), QStringLiteral("主台面编号"), QStringLiteral("免单")};
const QStringList kClearedTexts = {
    QStringLiteral("收银员"), QStringLiteral("预订"), QStringLiteral("备注"), QStringLiteral("业务员"),
    QStringLiteral("客户"), QStringLiteral("台卡号"), QStringLiteral("帐单编号"), QStringLiteral("宴席台面表"),
    QStringLiteral("主台面"), QStringLiteral("会员卡号")};

// The state, bound as the first parameter, and the cleared columns.
QString freeAssignments() {
    QStringList set{QStringLiteral("状态=?")};
    for (const QString& c : kClearedDates) set << c + QStringLiteral("=NULL");
    for (const QString& c : kClearedNumbers) set << c + QStringLiteral("=0");
    for (const QString& c : kClearedTexts) set << c + QStringLiteral("=''");
    return set.join(QStringLiteral(", "));
}

// True for a row that is not yet a free table as freeAssignments leaves it (a missing text or
// number counts as cleared; the free state bound): the reservation pass rewrites only those.
QString notYetFree() {
    // Built from the same lists as freeAssignments, so the two stay in step. The brackets keep the
    // OR chain together where it follows an AND.
    QStringList any{QStringLiteral("状态<>?")};
    for (const QString& c : kClearedDates) any << c + QStringLiteral(" IS NOT NULL");
    for (const QString& c : kClearedNumbers) any << QStringLiteral("coalesce(%1,0)<>0").arg(c);
    for (const QString& c : kClearedTexts) any << QStringLiteral("coalesce(%1,'')<>''").arg(c);
    return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

// Initialised in order of definition, so it must stay below the three lists it reads.
const QString kFreeRow = freeAssignments();

// The first table of the department's list with that number (the list is ordered by 台号).
std::optional<std::pair<qint64, QString>> findTable(db::Connection& c, const QString& dept, const QString& tableNo) {
    // The retail number finds nothing, so neither a banquet list nor a reservation touches that
    // row.
    if (tableNo == kRetailTableNo) return std::nullopt;
    db::Rows r = c.query(QStringLiteral("SELECT 编号, 状态 FROM 台面表 WHERE 部门=? AND 台号=? ORDER BY 台号, 编号 LIMIT 1"),
                         {dept, tableNo});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.rows[0][0].toLongLong(), r.rows[0][1].toString());
}

bool freeRow(db::Connection& c, qint64 id, const QString& condition, db::Params params) {
    // The state and the id fill the first two placeholders, the one in kFreeRow and the one after
    // 编号=. The caller's params belong to condition alone and follow them.
    params.insert(params.begin(), {tablestate::Free(), id});
    c.exec(QStringLiteral("UPDATE 台面表 SET ") + kFreeRow + QStringLiteral(" WHERE 编号=?") + condition, params);
    if (c.changes() == 0) return false;
    return true;
}

// The stored dates of one business day: plain dates and dates carrying a time alike.
db::Params dayRange(const QString& businessDate) {
    // The bounds are the day D, included, and D+1, excluded. Compared as text, "D 18:30:00" sorts
    // after D and before D+1, so it matches just as the plain D does.
    const QDate d = QDate::fromString(businessDate, QStringLiteral("yyyy-MM-dd"));
    return {businessDate, d.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

db::Recordset departmentTables(std::shared_ptr<db::Connection> cash, const QString& dept, const QStringList& floors,
                               const std::vector<qint64>* only) {
    QString sql = QStringLiteral("SELECT rowid AS rowid, * FROM 台面表 WHERE 部门=? AND coalesce(台号,'')<>?");
    db::Params params{dept, kRetailTableNo};
    // Each value's placeholder and parameter are added in step, since binding goes by position:
    // two floors append AND 楼面名称 IN (?,?).
    const auto among = [&](const QString& column, const auto& values) {
        QStringList marks;
        for (const auto& v : values) {
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        sql += QStringLiteral(" AND %1 IN (").arg(column) + marks.join(u',') + u')';
    };
    // An empty floor list sets no limit, but an empty id list does: it gives IN (), which in
    // SQLite matches no row. Only a null pointer leaves the ids open.
    if (!floors.isEmpty()) among(QStringLiteral("楼面名称"), floors);
    if (only) among(QStringLiteral("编号"), *only);
    sql += QStringLiteral(" ORDER BY 台号, 编号");
    return db::Recordset::query(std::move(cash), sql, params, QStringLiteral("台面表"));
}

}  // namespace

db::Recordset DepartmentTables(std::shared_ptr<db::Connection> cash, const QString& dept, const QStringList& floors) {
    return departmentTables(std::move(cash), dept, floors, nullptr);
}

db::Recordset DepartmentTables(std::shared_ptr<db::Connection> cash, const QString& dept, const QStringList& floors,
                               const std::vector<qint64>& only) {
    return departmentTables(std::move(cash), dept, floors, &only);
}

qint64 TablesChangeMark(db::Connection& cash) {
    // An empty log gives 0. Take the mark before reading the tables: a change that falls in
    // between is then reported again rather than missed.
    return cash.scalar(QStringLiteral("SELECT coalesce(max(序号), 0) FROM 台面变更")).toLongLong();
}

std::vector<qint64> TablesChangedSince(db::Connection& cash, qint64 mark) {
    std::vector<qint64> ids;
    // A table changed several times comes once for each of its log rows, in log order.
    for (const auto& r : cash.query(QStringLiteral("SELECT 编号 FROM 台面变更 WHERE 序号 > ? ORDER BY 序号"), {mark}).rows)
        ids.push_back(r[0].toLongLong());
    return ids;
}

db::Recordset DepartmentTables(const QString& dept, const QStringList& floors) {
    return DepartmentTables(db::Connection::open(CashDbPath()), dept, floors);
}

db::Recordset EveryDepartmentTable(std::shared_ptr<db::Connection> cash, const QString& dept) {
    // Unlike DepartmentTables, this keeps the row with the retail number.
    return db::Recordset::query(std::move(cash),
                                QStringLiteral("SELECT rowid AS rowid, * FROM 台面表 WHERE 部门=? ORDER BY 台号, 编号"),
                                {dept}, QStringLiteral("台面表"));
}

bool ResetTableRow(qint64 tableId, std::optional<qint64> sessionId) {
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    const bool done = ResetTableRow(*c, tableId, sessionId);
    if (done) t.commit();
    return done;
}

bool ResetTableRow(db::Connection& cash, qint64 tableId, std::optional<qint64> sessionId) {
    // With a session the row is freed only while it still holds that occupancy, a null 库编号
    // counting as 0. Without one it is freed whatever occupancy it holds.
    const bool done = sessionId ? freeRow(cash, tableId, QStringLiteral(" AND coalesce(库编号,0)=?"), {*sessionId})
                                : freeRow(cash, tableId, {}, {});
    return done;
}

bool ResetBanquet(qint64 mainTableId, std::optional<qint64> sessionId) {
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    if (!ResetBanquet(*c, mainTableId, sessionId)) return false;
    t.commit();
    return true;
}

bool ResetBanquet(db::Connection& cash, qint64 mainTableId, std::optional<qint64> sessionId) {
    db::Connection* c = &cash;
    QString sql = QStringLiteral("SELECT 部门, 宴席台面表 FROM 台面表 WHERE 编号=?");
    db::Params params{mainTableId};
    if (sessionId) {
        sql += QStringLiteral(" AND coalesce(库编号,0)=?");
        params.push_back(*sessionId);
    }
    const db::Rows main = c->query(sql, params);
    if (main.empty()) return false;
    // Department and list are copied out before the main row is freed, because freeing empties
    // 宴席台面表.
    const QString dept = text(main.rows[0][0]);
    const QString list = text(main.rows[0][1]);
    freeRow(*c, mainTableId, {}, {});
    if (!list.isEmpty()) {
        const int n = CountFields(list, QStringLiteral(","));
        for (int i = 1; i <= n; ++i) {
            const auto sub = findTable(*c, dept, GetField(list, i, QStringLiteral(",")));
            // A list may name the main table itself, which is free by now. For session 57 a listed
            // table whose 库编号 is 57 or 0 is then freed, while one holding 61 is left alone.
            if (!sub || sub->first == mainTableId) continue;
            // A listed table that holds another occupancy has left the banquet meanwhile.
            if (sessionId)
                freeRow(*c, sub->first, QStringLiteral(" AND coalesce(库编号,0) IN (0,?)"), {*sessionId});
            else
                freeRow(*c, sub->first, {}, {});
        }
    }
    return true;
}

int MarkTodaysReservations(const QString& dept) { return MarkTodaysReservations(dept, BusinessDate()); }

int MarkTodaysReservations(const QString& dept, const QString& businessDate) {
    // One transaction holds two steps: the department's reserved tables are freed, also those
    // whose reservation is still due, and then the day's open reservations mark theirs again.
    // Committing in between would show reserved tables as free.
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);

    // Tables left reserved by an earlier day, a cancelled or an arrived reservation become free
    // again, in one statement that tests each row's state as it writes.
    c->exec(QStringLiteral("UPDATE 台面表 SET ") + kFreeRow +
                QStringLiteral(" WHERE 部门=? AND coalesce(台号,'')<>? AND 状态 IN (?,?) AND ") + notYetFree(),
            {tablestate::Free(), dept, kRetailTableNo, tablestate::Free(), tablestate::Reserved(), tablestate::Free()});

    db::Params range = dayRange(businessDate);
    range.push_back(dept);
    const db::Rows due = c->query(
        QStringLiteral("SELECT 台号, 宴席台面表, 业务员, 客户名称, 订金, 主台面号, 主台面编号 FROM 预订表 "
                       "WHERE 预订日期>=? AND 预订日期<? AND NOT coalesce(到达,0) AND 部门=? ORDER BY 编号"),
        range);
    int marked = 0;
    for (const auto& r : due.rows) {
        const QString mainNo = text(r[0]);
        const auto main = findTable(*c, dept, mainNo);
        // The state is read anew for each reservation and so includes the marks made earlier in
        // this loop. Of two reservations for one table the lower 编号 gets it; the other is passed
        // over, its banquet list included.
        if (!main || main->second != tablestate::Free()) continue;
        const QString list = text(r[1]);
        const QString customer = text(r[3]);
        c->exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 业务员=?, 客户=?, 宴席台面表=?, 主台面=?, 主台面编号=?, "
                               "预付金额=? WHERE 编号=? AND 状态=?"),
                {tablestate::Reserved(), text(r[2]), customer, list, text(r[5]), r[6].toLongLong(), r[4].toDouble(),
                 main->first, tablestate::Free()});
        if (c->changes() == 0) continue;
        // Counts tables, not reservations: main table 8 with the free tables 9 and 10 listed adds
        // 3.
        ++marked;
        if (list.isEmpty()) continue;
        const int n = CountFields(list, QStringLiteral(","));
        for (int i = 1; i <= n; ++i) {
            const auto sub = findTable(*c, dept, GetField(list, i, QStringLiteral(",")));
            if (!sub || sub->second != tablestate::Free()) continue;
            // The sub-table points back to its main table by number and by 编号. Closing and
            // reopening a bill rely on the 编号: they refuse a row that has one set, and carry along
            // the listed rows that name their main table by it.
            c->exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 客户=?, 主台面=?, 主台面编号=? WHERE 编号=? AND 状态=?"),
                    {tablestate::Reserved(), customer, mainNo, main->first, sub->first, tablestate::Free()});
            if (c->changes() == 0) continue;
            ++marked;
        }
    }
    t.commit();
    return marked;
}

bool MarkReservationArrived(const QString& dept, const QString& tableNo) {
    return MarkReservationArrived(dept, tableNo, BusinessDate());
}

bool MarkReservationArrived(const QString& dept, const QString& tableNo, const QString& businessDate) {
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    if (!MarkReservationArrived(*c, dept, tableNo, businessDate)) return false;
    t.commit();
    return true;
}

bool MarkReservationArrived(db::Connection& c, const QString& dept, const QString& tableNo,
                            const QString& businessDate, const QString& schema) {
    db::Params params = dayRange(businessDate);
    params.push_back(tableNo);
    params.push_back(dept);
    // Takes one reservation a call, the lowest 编号 not yet arrived. If table 8 has two on that day,
    // a second call marks the other.
    const db::Rows r = c.query(
        QStringLiteral("SELECT 编号 FROM %1.预订表 WHERE 预订日期>=? AND 预订日期<? AND NOT coalesce(到达,0) "
                       "AND 台号=? AND 部门=? ORDER BY 编号 LIMIT 1").arg(schema),
        params);
    if (r.empty()) return false;
    c.exec(QStringLiteral("UPDATE %1.预订表 SET 到达=? WHERE 编号=?").arg(schema), {true, r.rows[0][0]});
    return true;
}

bool StoreBillNo(qint64 tableId, qint64 sessionId, const QString& billNo) {
    // An empty number is refused first, so it cannot wipe one already stored.
    if (billNo.isEmpty()) return false;
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    // Only an occupied or closed table that still holds this occupancy takes the number; one freed
    // or opened anew meanwhile is left as it is.
    c->exec(QStringLiteral("UPDATE 台面表 SET 帐单编号=? WHERE 编号=? AND coalesce(库编号,0)=? AND 状态 IN (?,?)"),
            {billNo, tableId, sessionId, tablestate::Occupied(), tablestate::Closed()});
    if (c->changes() == 0) return false;
    t.commit();
    return true;
}
