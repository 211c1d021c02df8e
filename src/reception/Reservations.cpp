/*
 * Reads and writes the reservations in 预订表 and derives from them which tables of 台面表 are shown as
 * 预. Those states describe the business date only: MarkFloorMap frees a department's 预 tables and
 * marks them again from that day's reservations, and ReadFloorMap does so before it reads the map.
 * JudgeTable then decides from this data what can be done with a table. Changes go through a unit
 * of work that is committed only when they took effect, and functions that take no connection open
 * one of their own for the call.
 */
#include "reception/Reservations.h"

#include "common/Lists.h"
#include "common/Paths.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace reception {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A stored date or time, whatever a file written elsewhere put after it.
QString dayText(const QVariant& v) { return text(v).left(10); }
// With a date in front, position 10 is a space and the eight characters from position 11 are the
// time; otherwise the first eight are taken, so 18:30:00.000 gives 18:30:00.
QString timeText(const QVariant& v) {
    const QString t = text(v);
    return t.size() >= 19 && t[10] == u' ' ? t.mid(11, 8) : t.left(8);
}

// 台号 as the column compares it: NOCASE folds the ASCII letters only.
QString nocase(const QString& s) {
    QString out = s;
    for (QChar& ch : out)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
    return out;
}

// Comparisons made in memory go through here so that they agree with those made by the database:
// a8 and A8 are the same table.
bool same(const QString& a, const QString& b) { return nocase(a) == nocase(b); }

// The stored dates of one day, plain dates and dates carrying a time alike: [day, next day).
db::Params dayRange(const QString& day) {
    // The dates compare as text, which works because year, month and day come in that order with
    // fixed widths. For the last day of a month the upper bound is the first of the next. A day
    // that does not parse gives an empty upper bound, below which no text sorts, so nothing is
    // found.
    const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    return {day, d.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

// The order is a contract with reservation(), which reads the columns by position 0 to 16. A new
// column belongs at the end, or the positions there must change as well.
const QString kColumns = QStringLiteral(
    "编号, 预订日期, 预订时间, 客户名称, 联系电话, 备注, 业务员, 人数, 部门, 台号, 订金, 到达, 登记日期, 登记时间, "
    "宴席台面表, 主台面编号, 主台面号");

// Null columns become empty texts and zeros, as in a row that AddReservation has just inserted.
Reservation reservation(const std::vector<QVariant>& r) {
    Reservation x;
    x.id = r[0].toLongLong();
    x.date = dayText(r[1]);
    x.time = timeText(r[2]);
    x.customer = text(r[3]);
    x.phone = text(r[4]);
    x.note = text(r[5]);
    x.salesman = text(r[6]);
    x.guests = int(r[7].toLongLong());
    x.dept = text(r[8]);
    x.tableNo = text(r[9]);
    x.deposit = r[10].toDouble();
    // Any value but zero counts as arrived, so both 1 and -1 do.
    x.arrived = r[11].toLongLong() != 0;
    x.registerDate = dayText(r[12]);
    x.registerTime = timeText(r[13]);
    x.banquetList = text(r[14]);
    x.mainTableId = r[15].toLongLong();
    x.mainTableNo = text(r[16]);
    return x;
}

std::vector<Reservation> reservations(const db::Rows& rows) {
    std::vector<Reservation> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows) out.push_back(reservation(r));
    return out;
}

// The first table of the department with that number, the retail counter's row never.
const QString kFirstTable = QStringLiteral(
    "(SELECT 编号 FROM 台面表 WHERE 部门=? AND 台号=? AND 台号<>'零售' ORDER BY 台号, 编号 LIMIT 1)");

// Gives the table's 编号 and state. Without a match the subquery yields null, which equals no 编号, so
// the result is empty.
std::optional<std::pair<qint64, QString>> findTable(db::Connection& c, const QString& dept, const QString& tableNo) {
    const db::Rows r = c.query(QStringLiteral("SELECT 编号, 状态 FROM 台面表 WHERE 编号=") + kFirstTable, {dept, tableNo});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.rows[0][0].toLongLong(), text(r.rows[0][1]));
}

// A 空 table of the department becoming 预 with `set` (assignments that follow the state's, each led by ", ").
bool markFree(db::Connection& c, const QString& set, db::Params params, const QString& dept, const QString& tableNo) {
    // The parameters must follow the placeholders in the statement: the new state, the values of
    // `set`, department, number, and last the state required. For MarkNewReservation that is 预,
    // deposit, salesman, department, table, 空.
    params.insert(params.begin(), tablestate::Reserved());
    params.push_back(dept);
    params.push_back(tableNo);
    params.push_back(tablestate::Free());
    // The state is tested outside the subquery. If the first table of that number is taken,
    // nothing is changed, and a second row with the same number is not marked in its place.
    c.exec(QStringLiteral("UPDATE 台面表 SET 状态=?") + set + QStringLiteral(" WHERE 编号=") + kFirstTable +
               QStringLiteral(" AND 状态=?"),
           params);
    if (c.changes() == 0) return false;
    return true;
}

// Tables marked 预 where still 空, with the columns `set` assigns from m (a, b, c: the
// values after each row's 编号), in statements of at most 200 rows.
void markAll(db::Connection& c, const std::vector<db::Params>& marks, const QString& set) {
    constexpr std::size_t kChunk = 200;
    // 450 marks go out as 200, 200 and 50. A full statement for main tables carries 200 times 4
    // values and the two states, 802 parameters. With no marks no statement is run.
    for (std::size_t from = 0; from < marks.size(); from += kChunk) {
        const std::size_t to = std::min(marks.size(), from + kChunk);
        // All rows of one call must have the same width: 2 for banquet tables, 4 for main tables.
        // The column names of m are chosen by it.
        const int width = int(marks[from].size());
        const QString row = u'(' + QStringList(width, QStringLiteral("?")).join(u',') + u')';
        db::Params params;
        QStringList values;
        for (std::size_t i = from; i < to; ++i) {
            values << row;
            params.insert(params.end(), marks[i].begin(), marks[i].end());
        }
        // The row values come first because the VALUES list precedes the update in the text; then
        // the state to set and the state required. `set` may name columns of m but cannot hold
        // placeholders of its own.
        params.push_back(tablestate::Reserved());
        params.push_back(tablestate::Free());
        const QString names = width == 2 ? QStringLiteral("id, a") : QStringLiteral("id, a, b, c");
        c.exec(QStringLiteral("WITH m(%1) AS (VALUES %2) UPDATE 台面表 SET 状态=?, %3 FROM m "
                              "WHERE 台面表.编号=m.id AND 台面表.状态=?")
                   .arg(names, values.join(u','), set),
               params);
    }
}

}  // namespace

// Trims the entries and drops blank ones, so a doubled or trailing comma does no harm. Duplicates
// are kept.
QStringList BanquetEntries(const QString& list) {
    QStringList out;
    if (list.isEmpty()) return out;
    const int n = CountFields(list, QStringLiteral(","));
    for (int i = 1; i <= n; ++i) {
        const QString e = GetField(list, i, QStringLiteral(",")).trimmed();
        if (!e.isEmpty()) out << e;
    }
    return out;
}

// Compares whole entries, so A1 is not found in A10,A11. A blank number is in no list.
bool ListNames(const QString& list, const QString& tableNo) {
    const QString t = tableNo.trimmed();
    if (t.isEmpty()) return false;
    for (const QString& e : BanquetEntries(list))
        if (same(e, t)) return true;
    return false;
}

// Returns the first match in the order of the rows, which ReservationsOfDay reads by 编号, so the
// oldest number wins. The pointer leads into this object and must not outlive it.
const Reservation* DayReservations::find(const QString& dept, const QString& tableNo) const {
    for (const Reservation& r : rows_)
        if (same(r.dept, dept) && same(r.tableNo, tableNo)) return &r;
    return nullptr;
}

// Finds the reservation whose banquet list names the table, not one made for the table itself. The
// pointer has the same lifetime as that of find.
const Reservation* DayReservations::banquetHolding(const QString& dept, const QString& tableNo) const {
    for (const Reservation& r : rows_)
        if (same(r.dept, dept) && ListNames(r.banquetList, tableNo)) return &r;
    return nullptr;
}

DayReservations ReservationsOfDay(db::Connection& cash, const QString& day) {
    // find and banquetHolding rely on the order by 编号 when two reservations claim the same table.
    const db::Rows rows = cash.query(
        QStringLiteral("SELECT %1 FROM 预订表 WHERE 预订日期>=? AND 预订日期<? ORDER BY 编号").arg(kColumns), dayRange(day));
    return DayReservations(day, reservations(rows));
}

DayReservations ReservationsOfDay(const QString& day) {
    auto c = db::Connection::open(CashDbPath());
    return ReservationsOfDay(*c, day);
}

// When a table is reserved twice on a day the lowest 编号 is returned, the same choice as
// DayReservations::find makes.
std::optional<Reservation> FindReservation(db::Connection& cash, const QString& dept, const QString& tableNo,
                                           const QString& day) {
    db::Params params = dayRange(day);
    params.push_back(dept);
    params.push_back(tableNo);
    const db::Rows rows = cash.query(
        QStringLiteral("SELECT %1 FROM 预订表 WHERE 预订日期>=? AND 预订日期<? AND 部门=? AND 台号=? ORDER BY 编号 LIMIT 1")
            .arg(kColumns),
        params);
    if (rows.empty()) return std::nullopt;
    return reservation(rows.rows[0]);
}

std::optional<Reservation> FindReservation(const QString& dept, const QString& tableNo, const QString& day) {
    auto c = db::Connection::open(CashDbPath());
    return FindReservation(*c, dept, tableNo, day);
}

std::optional<Reservation> ReadReservation(db::Connection& cash, qint64 id) {
    const db::Rows rows = cash.query(QStringLiteral("SELECT %1 FROM 预订表 WHERE 编号=?").arg(kColumns), {id});
    if (rows.empty()) return std::nullopt;
    return reservation(rows.rows[0]);
}

std::optional<Reservation> ReadReservation(qint64 id) {
    auto c = db::Connection::open(CashDbPath());
    return ReadReservation(*c, id);
}

// ---- the floor map ----

std::vector<MapTable> MapTables(db::Connection& cash, const QString& dept) {
    // The columns are in the order of MapTable's members, which are filled by position below. The
    // retail counter's row is not left out here, unlike in the marking queries.
    const db::Rows rows = cash.query(
        QStringLiteral("SELECT 编号, 台号, 类型, 状态, 业务员, 宴席台面表, 主台面, xx, yy, ww, hh FROM 台面表 "
                       "WHERE 部门=? ORDER BY 台号, 编号"),
        {dept});
    std::vector<MapTable> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows)
        out.push_back({r[0].toLongLong(), text(r[1]), text(r[2]), text(r[3]), text(r[4]), text(r[5]), text(r[6]),
                       int(r[7].toLongLong()), int(r[8].toLongLong()), int(r[9].toLongLong()),
                       int(r[10].toLongLong())});
    return out;
}

// Works out the 预 states of one department anew and returns how many tables were marked. Freeing
// and marking share one transaction, so other connections do not see the map with its marks
// missing. Running it again with unchanged reservations gives the same states.
int MarkFloorMap(db::Connection& cash, const QString& dept, const QString& businessDate) {
    db::Transaction t(cash);
    // Only the state goes back: the salesman and the banquet columns stay until a mark rewrites them.
    cash.exec(QStringLiteral("UPDATE 台面表 SET 状态=? WHERE 部门=? AND 状态=?"),
              {tablestate::Free(), dept, tablestate::Reserved()});

    db::Params params = dayRange(businessDate);
    params.push_back(dept);
    const db::Rows due = cash.query(
        QStringLiteral("SELECT 台号, 业务员, 宴席台面表, 订金 FROM 预订表 WHERE 预订日期>=? AND 预订日期<? AND 部门=? "
                       "ORDER BY 编号"),
        params);
    if (due.empty()) {
        // With no reservations due, the freeing above must still be kept, for instance after the
        // last reservation was deleted.
        t.commit();
        return 0;
    }
    // The transaction holds the write lock from its start, so the states read here are the stored
    // ones until it commits: the marks are worked out on them, in the reservations' order, and then
    // written in a few statements, each still only where the table is 空.
    const db::Rows rows = cash.query(
        QStringLiteral("SELECT 编号, 台号, 状态 FROM 台面表 WHERE 部门=? AND 台号<>'零售' ORDER BY 台号, 编号"), {dept});
    QHash<QString, std::size_t> first;  // 台号 as it compares (NOCASE) -> the first row
    std::vector<QString> states;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString key = nocase(text(rows.rows[i][1]));
        if (!first.contains(key)) first.insert(key, i);  // a later row of the same number never counts
        // One state for each row, so that an index from `first` fits both rows and states.
        states.push_back(text(rows.rows[i][2]));
    }
    // Claims a table in memory and gives its 编号, or nothing if it is unknown or not 空. The claim
    // counts at once for later reservations. Say reservation 5 is for A1 with A2 in its list and
    // reservation 7 is for A2: A2 goes to 5 as a banquet table, and 7 gets no mark.
    const auto take = [&](const QString& tableNo) -> std::optional<qint64> {
        const auto it = first.constFind(nocase(tableNo));
        if (it == first.constEnd() || states[*it] != tablestate::Free()) return std::nullopt;
        states[*it] = tablestate::Reserved();
        return rows.rows[*it][0].toLongLong();
    };
    std::vector<db::Params> mains, subs;
    for (const auto& r : due.rows) {
        const QString mainNo = text(r[0]);
        const QString list = text(r[2]);
        // The values after the 编号 become a, b and c in markAll: salesman, banquet list, deposit.
        if (const auto id = take(mainNo)) mains.push_back({*id, text(r[1]), list, r[3].toDouble()});
        // The banquet's tables are marked whether or not its main table was free.
        for (const QString& entry : BanquetEntries(list))
            if (const auto id = take(entry)) subs.push_back({*id, mainNo});
    }
    markAll(cash, mains, QStringLiteral("业务员=m.a, 宴席台面表=m.b, 预付金额=m.c"));
    // The two groups never share a table, since take gives each one out once; the order of these
    // two calls therefore does not matter.
    markAll(cash, subs, QStringLiteral("主台面=m.a"));
    t.commit();
    return int(mains.size() + subs.size());
}

int MarkFloorMap(const QString& dept, const QString& businessDate) {
    auto c = db::Connection::open(CashDbPath());
    return MarkFloorMap(*c, dept, businessDate);
}

FloorMapData ReadFloorMap(const QString& dept, const QString& shownDay, const QString& businessDate) {
    FloorMapData d;
    auto c = db::Connection::open(CashDbPath());
    // A failed marking does not stop the map: its text is returned in markError and the tables are
    // read with the states they have. Failures of the reads that follow go to the caller.
    try {
        MarkFloorMap(*c, dept, businessDate);
    } catch (const std::exception& e) {
        d.markError = db::ErrorText(e);
    }
    // Read after the marking, so that the tables carry the new states.
    d.tables = MapTables(*c, dept);
    d.shown = ReservationsOfDay(*c, shownDay);
    return d;
}

QString MainTableText(const QString& tableNo, const QString& list) {
    return QStringLiteral("当前") + tableNo + QStringLiteral("是主台面,其副台面是:") + list;
}

QString SubTableText(const QString& tableNo, const QString& mainTableNo) {
    return QStringLiteral("当前") + tableNo + QStringLiteral("是副台面,其主台面是:") + mainTableNo;
}

// Decides for one table whether it can be reserved, whether its reservation can be edited, and
// which banquet text is shown. On the business date the table's state decides; for other days only
// the reservations count, because the states say nothing about them.
TableChoice JudgeTable(const MapTable& table, const QString& dept, const DayReservations& shown,
                       const QString& businessDate) {
    TableChoice c;
    const QString& T = table.tableNo;
    const Reservation* own = shown.find(dept, T);
    // Set whichever way the day is judged, even where editing stays off.
    if (own) c.reservationId = own->id;
    // In order: the table's own reservation opens for editing; a table named in another
    // reservation's banquet list only shows its main table; otherwise it can be reserved.
    if (shown.day() != businessDate) {
        if (own) {
            c.editOn = true;
            if (!own->banquetList.isEmpty()) c.banquetText = MainTableText(T, own->banquetList);
        } else if (const Reservation* b = shown.banquetHolding(dept, T)) {
            c.banquetText = SubTableText(T, b->tableNo);
        } else {
            c.reserveOn = true;
        }
        return c;
    }
    // A state other than 空 and 预 leaves both actions off and the text empty.
    if (table.state == tablestate::Free()) {
        c.reserveOn = true;
    } else if (table.state == tablestate::Reserved()) {
        // A main table's number marks this one as part of a banquet, and its reservation is edited
        // from the main table. Without it the table is treated as a main one, and can be edited
        // only if a reservation for it is found.
        if (!table.mainTableNo.isEmpty()) {
            c.banquetText = SubTableText(T, table.mainTableNo);
        } else {
            c.editOn = own != nullptr;
            c.banquetText = MainTableText(T, table.banquetList);
        }
    }
    return c;
}

// Inserts a bare reservation and returns its number; customer, guests and the rest are left for
// the editor. The table's state is not touched here, that is for MarkNewReservation.
qint64 AddReservation(const QString& dept, const QString& tableNo, const QString& day, const QDateTime& now) {
    db::UnitOfWork u(CashDbPath());
    // Cuts off the milliseconds. The same time serves as registration time and as first proposal
    // for the reservation time.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    u.db().exec(QStringLiteral("INSERT INTO 预订表 (登记日期, 登记时间, 部门, 台号, 预订日期, 预订时间) VALUES (?,?,?,?,?,?)"),
                {now.date(), time, dept, tableNo, day, time});
    // Asked on the connection that made the insert, before any other insert can follow on it.
    const qint64 id = u.db().lastInsertId();
    u.commit();
    return id;
}

bool MarkNewReservation(qint64 reservationId, const QString& businessDate) {
    db::UnitOfWork u(CashDbPath());
    // Read again from the table, since date, department, table, deposit and salesman may have been
    // changed in the editor after the insert.
    const auto r = ReadReservation(u.db(), reservationId);
    // A reservation for another day must not change the present state of the table. This and a
    // table that is not 空 both leave without a commit.
    if (!r || r->date != businessDate) return false;
    if (!markFree(u.db(), QStringLiteral(", 预付金额=?, 业务员=?"), {r->deposit, r->salesman}, r->dept, r->tableNo))
        return false;
    u.commit();
    return true;
}

// ---- the reservation editor ----

bool SaveReservation(const Reservation& r) {
    // Writes 13 columns by 编号, the last parameter. The arrival flag and the two main table columns
    // are left as they are stored.
    db::UnitOfWork u(CashDbPath());
    u.db().exec(QStringLiteral("UPDATE 预订表 SET 客户名称=?, 人数=?, 联系电话=?, 部门=?, 台号=?, 备注=?, 订金=?, "
                               "登记日期=?, 登记时间=?, 预订日期=?, 预订时间=?, 业务员=?, 宴席台面表=? WHERE 编号=?"),
                {r.customer, r.guests, r.phone, r.dept, r.tableNo, r.note, r.deposit, r.registerDate, r.registerTime,
                 r.date, r.time, r.salesman, r.banquetList, r.id});
    // SQLite counts the rows matched, even when the values stay the same. Zero thus means that the
    // reservation is gone, not that nothing was edited.
    if (u.db().changes() == 0) return false;
    u.commit();
    return true;
}

// Empty when the reservation or its table is missing; otherwise the stored department and number
// with the table's 编号.
std::optional<ReservedTable> ReservationTable(qint64 reservationId) {
    auto c = db::Connection::open(CashDbPath());
    const auto r = ReadReservation(*c, reservationId);
    if (!r) return std::nullopt;
    const auto t = findTable(*c, r->dept, r->tableNo);
    if (!t) return std::nullopt;
    return ReservedTable{r->id, r->dept, r->tableNo, t->first};
}

// Checks a further table for a banquet and returns the list with it added. The list itself is not
// stored; the caller saves it with the reservation. Blank answers, and on the business date
// unknown tables, come back with the list unchanged and no message.
AddTableOutcome AddBanquetTable(const ReservedTable& main, const QString& answer, const QString& day,
                                const QString& list, const QString& businessDate) {
    AddTableOutcome out;
    out.tableNo = answer.trimmed();
    out.banquetList = list;
    if (out.tableNo.isEmpty()) return out;
    const QString& T = out.tableNo;
    // On the business date the table's state is the test, and the table is marked 预 at once. That
    // also refuses a table added a moment ago, which is no longer 空.
    if (day == businessDate) {
        db::UnitOfWork u(CashDbPath());
        const auto t = findTable(u.db(), main.dept, T);
        if (!t) return out;
        if (t->second != tablestate::Free()) {
            out.kind = AddTableOutcome::Refused;
            out.message = T + QStringLiteral("当天") + businessDate + QStringLiteral("为<") + t->second +
                          QStringLiteral(">,不可预订!");
            return out;
        }
        // Only the state: the next marking pass links the table to its main table.
        markFree(u.db(), {}, {}, main.dept, T);
        u.commit();
    } else {
        auto c = db::Connection::open(CashDbPath());
        // For another day nothing is written. The main table and the list are compared first,
        // because the list may hold tables not stored yet; the database is asked only if neither
        // names the table, and last come the other banquets of that day.
        bool held = same(T, main.tableNo) || ListNames(list, T) || FindReservation(*c, main.dept, T, day).has_value();
        if (!held) held = ReservationsOfDay(*c, day).banquetHolding(main.dept, T) != nullptr;
        if (held) {
            out.kind = AddTableOutcome::Refused;
            out.message = T + QStringLiteral("在") + day + QStringLiteral("已预订!");
            return out;
        }
    }
    out.kind = AddTableOutcome::Added;
    // A2 with A3 added gives A2,A3; the first entry gets no comma.
    out.banquetList = list.isEmpty() ? T : list + u',' + T;
    return out;
}

// ---- the reservation query ----

db::Recordset ReservationList(std::shared_ptr<db::Connection> cash, const ReservationFilter& f) {
    const QDate from = QDate::fromString(f.from, QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(f.to, QStringLiteral("yyyy-MM-dd"));
    // Any true value counts as arrived, whatever wrote it (-1 in files kept since Jet).
    QString sql = QStringLiteral("SELECT rowid AS rowid, %1 FROM 预订表 WHERE 预订日期>=? AND 预订日期<? AND "
                                 "coalesce(到达,0)%2").arg(kColumns, f.arrived ? QStringLiteral("<>0") : QStringLiteral("=0"));
    // A first day that does not parse becomes 9999, above the dates of all earlier years, and a
    // last day that does not parse leaves a bound below which no date lies; either way the list is
    // empty. A valid last day is moved on by one so that it is included whole.
    db::Params params{from.isValid() ? f.from : QStringLiteral("9999"),
                      to.isValid() ? to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : QString()};
    // An empty filter adds no condition. Conditions and parameters must be added in the same
    // order, since the placeholders are matched by position.
    if (!f.dept.isEmpty()) {
        sql += QStringLiteral(" AND 部门=?");
        params.push_back(f.dept);
    }
    if (!f.customerPrefix.isEmpty()) {
        sql += QStringLiteral(" AND 客户名称 GLOB ?");
        params.push_back(db::JetLikeToGlob(f.customerPrefix + u'*'));
    }
    // The 编号 at the end gives reservations for the same moment a fixed order.
    sql += QStringLiteral(" ORDER BY 预订日期, 预订时间, 编号");
    return db::Recordset::query(std::move(cash), sql, params, QStringLiteral("预订表"));
}

db::Recordset ReservationList(const ReservationFilter& f) {
    return ReservationList(db::Connection::open(CashDbPath()), f);
}

// The main table counts as one: an empty list gives 1, and A2,A3 gives 3.
int ReservedTableCount(const QString& banquetList) {
    return banquetList.isEmpty() ? 1 : 1 + CountFields(banquetList, QStringLiteral(","));
}

// Removes the reservation only. Tables marked 预 for it are freed when MarkFloorMap next runs for
// their department. False means that it was already gone.
bool DeleteReservation(qint64 id) {
    db::UnitOfWork u(CashDbPath());
    u.db().exec(QStringLiteral("DELETE FROM 预订表 WHERE 编号=?"), {id});
    if (u.db().changes() == 0) return false;
    u.commit();
    return true;
}

}  // namespace reception
