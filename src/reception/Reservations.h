#pragma once
// The reservations of the reception (预订表 in 收银表.mdb) and the reservation mark
// 预 of the tables (台面表): a department's reservation of a table and day, the
// banquet lists of a day, the floor map's marking pass, a new reservation, the
// editor's save and the checks of 增台, and the query's list. No widgets: the
// floor map, the reservation editor and the reservation query share it.
//
// Days are BusinessDate's text, yyyy-MM-dd, and go into every statement as bound
// values. A change of a table's state is made only under a condition on the
// stored state (预 back to 空 where still 预, 空 to 预 where still 空), inside
// one short immediate transaction, so a table another workstation opened
// meanwhile stays as that workstation left it; a failure leaves every row as it was.
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace reception {

// One row of 预订表.
struct Reservation {
    qint64 id = 0;            // 编号
    QString date;             // 预订日期, yyyy-MM-dd
    QString time;             // 预订时间, HH:mm:ss
    QString customer;         // 客户名称
    QString phone;            // 联系电话
    QString note;             // 备注
    QString salesman;         // 业务员
    int guests = 0;           // 人数
    QString dept;             // 部门
    QString tableNo;          // 台号, the main table
    double deposit = 0;       // 订金
    bool arrived = false;     // 到达
    QString registerDate;     // 登记日期, yyyy-MM-dd
    QString registerTime;     // 登记时间, HH:mm:ss
    QString banquetList;      // 宴席台面表: the further tables, comma-separated
    qint64 mainTableId = 0;   // 主台面编号
    QString mainTableNo;      // 主台面号
};

// The entries of a banquet list, each without the blanks around it; empty entries dropped.
QStringList BanquetEntries(const QString& list);
// True when one of the list's entries is the table number (letter case ignored, as 台号 compares).
bool ListNames(const QString& list, const QString& tableNo);

// The reservations of one day, every department, arrived or not, in stored order:
// read once per redraw, looked up per table in memory.
class DayReservations {
public:
    DayReservations() = default;
    DayReservations(QString day, std::vector<Reservation> rows) : day_(std::move(day)), rows_(std::move(rows)) {}

    const QString& day() const { return day_; }
    const std::vector<Reservation>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

    // The reservation of the department for that table (the first stored); null when none.
    const Reservation* find(const QString& dept, const QString& tableNo) const;
    // The first reservation of the department whose banquet list names the table; null when none.
    // Another department's list never counts: its numbers name that department's tables.
    const Reservation* banquetHolding(const QString& dept, const QString& tableNo) const;

private:
    QString day_;
    std::vector<Reservation> rows_;
};

DayReservations ReservationsOfDay(db::Connection& cash, const QString& day);
DayReservations ReservationsOfDay(const QString& day);  // on CashDbPath()

// The reservation of department, table and day (the first stored), from the file.
std::optional<Reservation> FindReservation(db::Connection& cash, const QString& dept, const QString& tableNo,
                                           const QString& day);
std::optional<Reservation> FindReservation(const QString& dept, const QString& tableNo, const QString& day);
// The row with that 编号; none when another workstation deleted it (or it never was).
std::optional<Reservation> ReadReservation(db::Connection& cash, qint64 id);
std::optional<Reservation> ReadReservation(qint64 id);

// ---- the floor map ----

// One table of the department as the floor map draws it.
struct MapTable {
    qint64 id = 0;        // 编号
    QString tableNo;      // 台号
    QString type;         // 类型
    QString state;        // 状态
    QString salesman;     // 业务员
    QString banquetList;  // 宴席台面表
    QString mainTableNo;  // 主台面
    int xx = 0, yy = 0, ww = 0, hh = 0;
};

// Every table of the department, ordered by 台号, the retail counter's row kept in its place
// (the map hides it, but it takes its index).
std::vector<MapTable> MapTables(db::Connection& cash, const QString& dept);

// The marking pass of the floor map for one department: the department's tables still 预
// go back to 空 (only 状态 changes), then each reservation of the business date of that
// department, arrived or not, in stored order, marks its main table, where still 空, 预
// with its 业务员, 宴席台面表 and 订金 (as 预付金额), and each table of its banquet list,
// where still 空, 预 with the main 台号 as 主台面. All in one transaction: it throws on a
// failure (a file locked too long, a disk gone), and then no table changed. Returns the
// number of tables marked.
int MarkFloorMap(db::Connection& cash, const QString& dept, const QString& businessDate);
int MarkFloorMap(const QString& dept, const QString& businessDate);  // on CashDbPath()

// What one redraw of the floor map reads, after its marking pass.
struct FloorMapData {
    std::vector<MapTable> tables;  // MapTables, as the pass left them
    DayReservations shown;         // the reservations of the day shown
    QString markError;             // the pass's failure, for the operator; empty when it wrote
};
// Runs the marking pass and reads the tables and the shown day's reservations; a failed
// pass is reported in markError and the rest is still read, so the map still draws.
// A failed read throws.
FloorMapData ReadFloorMap(const QString& dept, const QString& shownDay, const QString& businessDate);

// What a click on a table of the floor map allows, and the banquet text of the status bar.
struct TableChoice {
    bool reserveOn = false;   // 预订
    bool editOn = false;      // 编辑
    QString banquetText;      // panel 5
    qint64 reservationId = 0; // the reservation of the department, table and shown day; 0 when none
};
// The table as MapTables read it, judged on the shown day: on the business date by its
// state, on another day by the department's reservation of that table and day and the
// department's banquet lists of that day. 编辑 is on only when there is a reservation to edit.
TableChoice JudgeTable(const MapTable& table, const QString& dept, const DayReservations& shown,
                       const QString& businessDate);
// "当前8是主台面,其副台面是:9,10" and "当前9是副台面,其主台面是:8".
QString MainTableText(const QString& tableNo, const QString& list);
QString SubTableText(const QString& tableNo, const QString& mainTableNo);

// 预订: a new reservation of the table for the day, taken at `now` (登记日期 and 登记时间,
// also 预订时间); the other columns at their defaults. Returns its 编号.
qint64 AddReservation(const QString& dept, const QString& tableNo, const QString& day, const QDateTime& now);
// After 预订's editor: when the reservation still exists and is of the business date, its own
// table (its 部门 and 台号), where still 空, becomes 预 with the reservation's 订金 as 预付金额 and
// its 业务员. False when nothing was marked.
bool MarkNewReservation(qint64 reservationId, const QString& businessDate);

// ---- the reservation editor ----

// 确认: the edited columns of the row (all but 编号, 到达 and the 主台面 columns) in one
// statement. False, writing nothing, when no row has that 编号 any more.
bool SaveReservation(const Reservation& r);

// The table a reservation is held on, for 增台: the stored 部门 and 台号 of the row.
struct ReservedTable {
    qint64 reservationId = 0;
    QString dept;
    QString tableNo;
    qint64 tableId = 0;  // 台面表.编号 of the main table
};
// The stored reservation's main table in its own department; none (增台 ends silently) when the
// row is gone or its 台号 is no table of its 部门.
std::optional<ReservedTable> ReservationTable(qint64 reservationId);

struct AddTableOutcome {
    enum Kind {
        Added,     // banquetList is the list with the table appended
        Ignored,   // an empty answer, or for today no such table of the department: nothing said
        Refused,   // message says why
    };
    Kind kind = Ignored;
    QString tableNo;      // the answer without its blanks, as checked and appended
    QString banquetList;  // the list afterwards (unchanged unless Added)
    QString message;      // for Refused
};
// 增台: checks the typed table for the reservation on `day` (the editor's 预订日期) and appends it
// to `list` (the editor's unsaved list). Today (day is the business date) the table of the
// reservation's department must be 空, and becomes 预 at once; refused with
// "12当天2026-12-17为<满>,不可预订!". On another day it must not be the main table of a
// reservation of the department on that day, nor in one of that day's banquet lists of the
// department (nor in `list`); refused with "8在2026-12-18已预订!". The list is not saved here.
AddTableOutcome AddBanquetTable(const ReservedTable& main, const QString& answer, const QString& day,
                                const QString& list, const QString& businessDate);

// ---- the reservation query ----

struct ReservationFilter {
    QString from, to;        // 预订日期 span, both ends included, yyyy-MM-dd
    QString dept;            // empty: every department; else 部门 equals it (letter case ignored)
    QString customerPrefix;  // empty: every customer; else 客户名称 like the text followed by "*"
    bool arrived = false;    // 到达 equals it
};
// Every column of 预订表 in its order (updatable, rowid first), ordered by 预订日期, 预订时间.
// A span with an unreadable end lists nothing.
db::Recordset ReservationList(std::shared_ptr<db::Connection> cash, const ReservationFilter& f);
db::Recordset ReservationList(const ReservationFilter& f);  // on CashDbPath()
// The tables a list of reservations holds: each its main table and its banquet entries.
int ReservedTableCount(const QString& banquetList);
// Deletes only the reservation's own row; false when it is gone already.
bool DeleteReservation(qint64 id);

}  // namespace reception
