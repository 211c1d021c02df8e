/*
 * Reads the touch board's data and opens a table from it. ReadTouchBoard uses one table list for
 * both jobs: TouchCells walks it to build the grid, then the list is moved to the chosen row,
 * whose 库编号 selects the lines that TouchFigures adds up. OpenTouchTable is the writing side and
 * relies on nothing read for the drawing: it looks the row up again in its own unit of work.
 */
#include "frontdesk/TouchTables.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

db::Recordset TouchTables(std::shared_ptr<db::Connection> cash, const QString& dept) {
    return EveryDepartmentTable(std::move(cash), dept);
}

std::vector<TouchCell> TouchCells(db::Recordset& tables) {
    std::vector<TouchCell> cells;
    cells.reserve(tables.recordCount());
    const int no = tables.fieldIndex(QStringLiteral("台号")), type = tables.fieldIndex(QStringLiteral("类型")),
              customer = tables.fieldIndex(QStringLiteral("客户")), state = tables.fieldIndex(QStringLiteral("状态"));
    // Null columns become empty text, so a cell keeps its three lines: table 8 of type 大厅 without
    // a customer gives "8", "大厅" and an empty line.
    for (tables.moveFirst(); !tables.eof(); tables.moveNext())
        cells.push_back({text(tables.field(no)) + u'\n' + text(tables.field(type)) + u'\n' + text(tables.field(customer)),
                         TableStateColor(text(tables.field(state)).trimmed())});
    // The loop ends past the last row; callers expect a current row again.
    tables.moveFirst();
    return cells;
}

// sessionId is bound twice; the second test makes occupancy 0 return no lines, even if stored
// lines carry 库编号 0.
db::Recordset TouchLines(std::shared_ptr<db::Connection> menu, qint64 sessionId) {
    // A line left from an earlier occupancy of the table belongs to that bill, not to these guests'.
    return db::Recordset::query(std::move(menu),
                                QStringLiteral("SELECT 确认, 折扣, 单价, 份数 FROM 已点菜单表 WHERE 库编号=? AND ?<>0 "
                                               "ORDER BY 自动编号"),
                                {sessionId, sessionId});
}

BillFigures TouchFigures(const db::Recordset& table, db::Recordset& lines, const QDateTime& now) {
    // Works on the row the list currently stands on, so the caller moves it to the wanted table
    // first.
    const BillTable t = BillTableOf(table);
    BillFigures f = ComputeBillFigures(t, BillLinesOf(lines), now, {.roomFee = false, .receivedStep = false});
    // The amount received is shown as stored; here it takes nothing off the due.
    f.received = t.received;
    return f;
}

TouchBoardView ReadTouchBoard(std::shared_ptr<db::Connection> cash, std::shared_ptr<db::Connection> menu,
                              const QString& dept, int position, const QDateTime& now) {
    TouchBoardView view;
    db::Recordset tables = TouchTables(std::move(cash), dept);
    view.cells = TouchCells(tables);
    // Positions count from 1, moves from 0. Outside 1 to recordCount the cells are still returned,
    // with selected false and default figures.
    if (position < 1 || position > tables.recordCount()) return view;
    tables.move(position - 1);
    db::Recordset lines = TouchLines(std::move(menu), tables.field(QStringLiteral("库编号")).toLongLong());
    view.figures = TouchFigures(tables, lines, now);
    view.selected = true;
    return view;
}

TouchOpening OpenTouchTable(qint64 tableId, const QString& dept, const QString& cashier, const QDateTime& now) {
    TouchOpening result;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("lib"), LibDbPath()}});
    db::Connection& c = u.db();
    const db::Rows found =
        c.query(QStringLiteral("SELECT 台号, 部门, 状态 FROM 台面表 WHERE 编号=? AND 部门=?"), {tableId, dept});
    if (found.empty()) return result;
    const QString no = text(found.rows[0][0]), tableDept = text(found.rows[0][1]);
    // Kept before the test, so a refusal also reports the state found.
    result.state = text(found.rows[0][2]).trimmed();
    // The retail counter's row holds the counter's running sale: a touch never opens it.
    if (result.state != tablestate::Free() || no == kRetailTableNo) return result;

    const qint64 session = NewOccupancy(c, no, tableDept, QStringLiteral("lib"));
    // Drops the milliseconds: 18:05:09.734 is stored as 18:05:09.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    c.exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 开房日期=?, 开房时间=?, 收银员=?, 房间单价=0, 最底消费=0, 库编号=? "
                          "WHERE 编号=? AND trim(coalesce(状态,''))=?"),
           {tablestate::Occupied(), now.date(), time, cashier, session, tableId, tablestate::Free()});
    // Throws instead of returning, because NewOccupancy has already run in this unit of work;
    // leaving before the commit keeps an occupancy without a table from being stored.
    if (c.changes() == 0) throw db::Error(QStringLiteral("台面<%1>已不是空台").arg(no));
    u.commit();
    result.opened = true;
    result.sessionId = session;
    return result;
}
