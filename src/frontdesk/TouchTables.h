#pragma once
// The touch table board's data: a department's tables as the cells of its grid,
// the lines ordered on one table, the bill figures it shows, and opening a free
// table. No widgets: the board asks and draws, this reads and writes.
#include "common/SharedVars.h"
#include "frontdesk/BillFigures.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One cell of the board: 台号, 类型 and 客户 on three lines, the colour of the table's state
// (none for a word without one).
struct TouchCell {
    QString text;
    std::optional<Colour> colour;
};

// Every table of the department in 台号 order, the retail counter's row included.
db::Recordset TouchTables(std::shared_ptr<db::Connection> cash, const QString& dept);
// The cells of the listed tables in list order; the list is left on its first table.
std::vector<TouchCell> TouchCells(db::Recordset& tables);

// The lines of the table's current occupancy (库编号), confirmed or not: the lines its bill
// lists and the settlement charges. None for a table without an occupancy.
db::Recordset TouchLines(std::shared_ptr<db::Connection> menu, qint64 sessionId);
// The board's figures of the current table of `table` over its lines: no room time is
// charged, and the amount received (实收) is handed on without replacing the due.
BillFigures TouchFigures(const db::Recordset& table, db::Recordset& lines, const QDateTime& now);

// What one drawing and one selection read.
struct TouchBoardView {
    std::vector<TouchCell> cells;  // every table of the department
    bool selected = false;         // false: no table at that position
    BillFigures figures;           // of the selected table
};
// The department's cells and the figures of the table at `position` (from 1).
TouchBoardView ReadTouchBoard(std::shared_ptr<db::Connection> cash, std::shared_ptr<db::Connection> menu,
                              const QString& dept, int position, const QDateTime& now);

struct TouchOpening {
    bool opened = false;   // false: the table is gone, of another department, the retail row, or not 空 now
    QString state;         // the state found ("" for a missing table)
    qint64 sessionId = 0;  // the occupancy number now in 库编号
};

// Opens the free table `tableId` of `dept` at `now` for `cashier`: 状态 满, 开房日期 the calendar
// date, 开房时间, 收银员, 房间单价 0, 最底消费 0, and a new occupancy (libtab 台号, 部门) in
// 库编号; no bill number and no lines. One unit of work over 收银表.mdb and lib.mdb that tests
// the state again inside it, so two workstations never open one table twice.
TouchOpening OpenTouchTable(qint64 tableId, const QString& dept, const QString& cashier, const QDateTime& now);
