#pragma once
// The retail counter's sale: the department's pseudo-table (the 台面表 row whose 台号 is
// "零售"), its current occupancy (a libtab row whose 编号 the row holds in 库编号) and the
// sale's lines (已点菜单表 of the department with 台号 "零售"). No widgets: the retail
// counter asks and shows, this writes.
//
// The occupancy check and the checkout are each one unit of work that reads the rows
// again inside it, so two counters of one department create one pseudo-table row and
// one occupancy, and never stamp or confirm a line twice.
#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

// The pseudo-table as the counter works on it.
struct RetailTable {
    qint64 tableId = 0;    // 台面表.编号
    QString tableNo;       // 台号 ("零售")
    qint64 sessionId = 0;  // the current occupancy (库编号 = libtab.编号)
};

// The department's pseudo-table with a current occupancy: the row is added when the
// department has none (台号 "零售", 类型 "", 部门, 库编号), and a new occupancy (libtab 台号,
// 部门) starts when its 库编号 is 0 or names no libtab row. One unit of work over
// 收银表.mdb and lib.mdb.
RetailTable CheckRetailOccupancy(const QString& dept);

// The sale's lines, every column of 已点菜单表 in stored order, whatever their occupancy.
db::Recordset SaleLines(std::shared_ptr<db::Connection> menu, const QString& dept);

// Σ 单价 × 份数 over the listed lines: every line at its price, a return negative; a gift
// (折扣 3) is given, so it counts nothing.
double SaleTotal(const db::Recordset& lines);
// The same over the occupancy's lines as stored, read through the caller's connection with
// 菜单表.mdb under `menu`: what the checkout hands on and the settlement charges.
double StoredSaleTotal(db::Connection& c, const QString& menu, qint64 sessionId);

struct RetailCheckout {
    bool checkedOut = false;  // false: the sale had no line left; nothing was written
    RetailTable table;        // the occupancy the sale is settled under
    double total = 0;         // the sale's total over the lines stamped (StoredSaleTotal)
    int lines = 0;
};

// Checks the sale out: every line of the sale as stored now is stamped with the current
// occupancy (so what is totalled is what is settled) and confirmed; the pseudo-table row
// gets 价格 = the total (0 when negative), 房费值 0 and 状态 结帐. A row reset meanwhile
// first gets an occupancy as in CheckRetailOccupancy. One unit of work over 收银表.mdb,
// 菜单表.mdb and lib.mdb.
RetailCheckout CheckOutSale(const QString& dept);
