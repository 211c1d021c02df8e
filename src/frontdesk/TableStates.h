#pragma once
// The state of the front desk's tables (台面表 in 收银表.mdb) and of their ordered
// lines: the list of a department's tables, freeing a table or a banquet, the
// business day's reservations and the bill number.
// No widgets: the table board, the table chooser and the touch board share it.
//
// Every change here is one immediate transaction that tests the stored row
// again as it writes, so a change made meanwhile by another workstation is
// never overwritten with what a stale list showed; a failure leaves every row
// as it was.
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The retail counter's own row of 台面表, which no table list shows.
inline const QString kRetailTableNo = QStringLiteral("零售");

// The tables of a department, every column of 台面表 in its order, ordered by 台号,
// without the retail counter's row; with floors given, only the tables whose
// 楼面名称 is one of them. Updatable (its base table is 台面表).
db::Recordset DepartmentTables(std::shared_ptr<db::Connection> cash, const QString& dept,
                               const QStringList& floors = {});
db::Recordset DepartmentTables(const QString& dept, const QStringList& floors = {});  // on CashDbPath()
// The same list's rows among the tables of the given 编号 only, in the list's order.
db::Recordset DepartmentTables(std::shared_ptr<db::Connection> cash, const QString& dept, const QStringList& floors,
                               const std::vector<qint64>& only);

// The tables' change marks, which 收银表.mdb's triggers keep with every write to a 台面表 row
// (added, changed, deleted) in that write's transaction: the highest mark (0 before any), and
// the 编号 of the tables marked above `mark`. A reader that takes the mark before it reads the
// rows and later asks for the tables marked above it misses no change.
qint64 TablesChangeMark(db::Connection& cash);
std::vector<qint64> TablesChangedSince(db::Connection& cash, qint64 mark);
// Every table of a department as above, the retail counter's row kept in its 台号 place:
// the touch board lists each row of the department.
db::Recordset EveryDepartmentTable(std::shared_ptr<db::Connection> cash, const QString& dept);

// Frees one table: 状态 空, its occupancy, reservation and banquet columns cleared;
// 房间单价 and the table's own columns stay. With sessionId given, only while the
// row still holds that occupancy (库编号). False, writing nothing, when the row is
// gone or holds another occupancy.
bool ResetTableRow(qint64 tableId, std::optional<qint64> sessionId = std::nullopt);
// The same inside the caller's transaction on 收银表.mdb (its main schema).
bool ResetTableRow(db::Connection& cash, qint64 tableId, std::optional<qint64> sessionId);

// Frees a banquet together: the main table (as ResetTableRow) and every table its
// stored 宴席台面表 names, looked up among all tables of its department (a floor
// filter of the board hides none). Entries naming no table are skipped, and with
// sessionId given so is a listed table holding another occupancy. All or none.
bool ResetBanquet(qint64 mainTableId, std::optional<qint64> sessionId = std::nullopt);
// The same inside the caller's transaction on 收银表.mdb (its main schema).
bool ResetBanquet(db::Connection& cash, qint64 mainTableId, std::optional<qint64> sessionId);

// The board's reservation pass for a department: every 空 or 预 table becomes a clean
// 空 table, then the not yet arrived reservations of the business day mark their
// free tables 预 with salesman, customer, deposit and banquet list, and the free
// tables of each banquet list as its sub-tables. A table in any other state (also
// one another workstation opened meanwhile) is left as it is. Returns the number
// of tables marked.
int MarkTodaysReservations(const QString& dept);                             // BusinessDate()
int MarkTodaysReservations(const QString& dept, const QString& businessDate);  // yyyy-MM-dd

// The guests of a reserved table have come: the first not yet arrived reservation
// of the business day for that table and department gets 到达. False when none.
bool MarkReservationArrived(const QString& dept, const QString& tableNo);
bool MarkReservationArrived(const QString& dept, const QString& tableNo, const QString& businessDate);
// The same inside a caller's transaction on `c`, with 收银表.mdb under `schema`.
bool MarkReservationArrived(db::Connection& c, const QString& dept, const QString& tableNo,
                            const QString& businessDate, const QString& schema = QStringLiteral("main"));

// The number of the bill printed for a table's occupancy, into its 帐单编号.
// False, writing nothing, for an empty number or when the table no longer holds
// that occupancy open (满) or closed (结帐).
bool StoreBillNo(qint64 tableId, qint64 sessionId, const QString& billNo);

