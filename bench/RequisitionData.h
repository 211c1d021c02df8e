/*
 * Fills car.mdb with requisitions whose values all follow from the document number and line index,
 * so headers and lines are written in separate passes and still agree. FillRequisitions lays down
 * the goods, their three warehouses and the requisitions; FillRequisitionYears then swaps only the
 * requisitions and needs those stock rows in place. Both tie lines to stock by computed 编号, which
 * relies on the order in which the stock was inserted.
 */
#pragma once
// Two years of internal requisitions, shared by the requisition benchmarks: 100,000
// requisitions numbered in date order, 1 million lines, the 20,000 goods items of the
// purchasing data in three warehouses (60,000 stock rows). Requisition kBigRequisition,
// a few before the newest, has kBigReqLines lines; every other one has 1 to 19. Nine in
// ten are issued.
#include "PurchaseData.h"

namespace bench {

// The big requisition is number 99997: it falls on the newest day, is issued (its last digit is
// not 0) and lies in 分仓一 (99997 % 3 = 1).
constexpr int kRequisitions = 100000, kBigRequisition = kRequisitions - 3, kBigReqLines = 200;
constexpr int kReqDays = 730;

// Integer division spreads the numbers evenly: 1 falls 729 days before last, 100000 on last
// itself.
inline QString ReqDate(int id, const QDate& last) {
    return last.addDays(-kReqDays + 1 + qint64(id - 1) * kReqDays / kRequisitions).toString("yyyy-MM-dd");
}
inline int ReqLineCount(int id) { return id == kBigRequisition ? kBigReqLines : 1 + (id * 7) % 19; }
inline bool ReqIssued(int id) { return id % 10 != 0; }
inline QString ReqDept(int id) {
    static const char* d[] = {"厨房", "吧台", "客房部", "工程部", "财务部"};
    return QString::fromUtf8(d[id % 5]);
}

// Fills car.mdb of the current program folder; `last` is the newest day. The counter holds
// the highest number.
inline void FillRequisitions(const QDate& last) {
    const QStringList leaves = FillPurGoods();
    {
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        for (const char* table : {"出库表", "出库明细"})
            car->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        t.commit();
    }
    FillPurWarehouses();
    bulk(CarDbPath(),
         "INSERT INTO 出库表 (编号, 日期, 时间, 类型, 订货单号, 销售单号, 仓库, 客户名称, 小计, 总项数, 总数量, 金额, "
         "业务员, 出库, 仓管员, 折扣, 摘要, 备注, 机位名称) VALUES (?, ?, '10:00:00', '领用', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
         "'仓管', 0, '', '', '前台')",
         kRequisitions, [&](sqlite3_stmt* st, int i) {
             // This must repeat the quantity and price formulas of the line pass below, or header
             // and lines disagree. Requisition 1 has 8 lines, quantity 15 and sum 144.
             const int id = i + 1, lines = ReqLineCount(id);
             double qty = 0, sum = 0;
             for (int k = 0; k < lines; ++k) {
                 qty += 1 + k % 3;
                 sum += (1 + k % 3) * double(5 + (id + k) % 200);
             }
             sqlite3_bind_int(st, 1, id);
             text(st, 2, ReqDate(id, last));
             text(st, 3, QString::number(id));
             text(st, 4, PurWarehouses()[id % 3]);
             text(st, 5, ReqDept(id));
             sqlite3_bind_double(st, 6, sum);
             sqlite3_bind_int(st, 7, lines);
             sqlite3_bind_double(st, 8, qty);
             sqlite3_bind_double(st, 9, sum);
             text(st, 10, QStringLiteral("经办%1").arg(id % 10));
             sqlite3_bind_int(st, 11, ReqIssued(id) ? 1 : 0);
         });
    int total = 0;
    for (int id = 1; id <= kRequisitions; ++id) total += ReqLineCount(id);
    int doc = 1, k = 0;
    bulk(CarDbPath(),
         "INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 规格, 品牌, 产地, 数量, 单位, 单价, 分类, 仓库, 税率, 含税单价, "
         "库编号, 审核, 单价成本, 分类代码) VALUES (?, ?, ?, ?, ?, '品牌', '产地', ?, '个', ?, ?, ?, 17, ?, ?, ?, ?, ?)",
         total, [&](sqlite3_stmt* st, int) {
             // doc and k live on between calls, so rows must be bound in order, exactly total of
             // them. One step forward is enough because every requisition has at least one line.
             if (k == ReqLineCount(doc)) ++doc, k = 0;
             const int g = (doc * 31 + k * 7) % kPurGoods, w = doc % 3;
             const QString leaf = leaves[g % leaves.size()];
             const double price = 5 + (doc + k) % 200;
             sqlite3_bind_int(st, 1, doc);
             text(st, 2, PurGoodsCode(g));
             text(st, 3, QStringLiteral("型%1").arg(g % 97));
             text(st, 4, QStringLiteral("配件%1").arg(g));
             text(st, 5, QStringLiteral("规%1").arg(g % 13));
             sqlite3_bind_double(st, 6, 1 + k % 3);
             sqlite3_bind_double(st, 7, price);
             text(st, 8, QStringLiteral("类") + leaf);
             text(st, 9, PurWarehouses()[w]);
             sqlite3_bind_double(st, 10, price * 1.17);
             sqlite3_bind_int(st, 11, 1 + w * kPurGoods + g);  // 库存表 rows: 总仓, then the two others
             sqlite3_bind_int(st, 12, ReqIssued(doc) ? 1 : 0);
             sqlite3_bind_double(st, 13, price);
             text(st, 14, leaf);
             ++k;
         });
    auto car = db::Connection::open(CarDbPath());
    // The counter is found by position, the eighth row by rowid; with fewer rows the subquery
    // gives NULL and nothing is updated.
    car->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 7)",
              {QString::number(kRequisitions)});
}

// `years` of issued requisitions up to `last` in place of those before, a venue's pace: 10,000 a
// year of 10 lines each over the 20,000 goods items, numbered in date order.
inline int FillRequisitionYears(int years, const QDate& last) {
    {
        // The month and year sums go in the same transaction as the requisitions they were built
        // from, so no sums of deleted rows stay behind.
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        for (const char* table : {"出库明细", "出库表", "月汇总领料商品", "年初汇总领料商品", "年末汇总领料商品"})
            car->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        car->exec("DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总领料商品', '年初汇总领料商品', '年末汇总领料商品')");
        t.commit();
    }
    constexpr int kPerYear = 10000, kLinesEach = 10;
    const int n = kPerYear * years;
    // Whole calendar months, the last one cut at last: 2 years up to 2024-06-15 start on
    // 2022-07-01 and make 716 days.
    const QDate first = QDate(last.year(), last.month(), 1).addMonths(-12 * years + 1);
    const qint64 days = first.daysTo(last) + 1;
    bulk(CarDbPath(),
         "INSERT INTO 出库表 (编号, 日期, 时间, 类型, 销售单号, 仓库, 客户名称, 业务员, 出库, 仓管员) "
         "VALUES (?, ?, '10:00:00', '领用', ?, ?, ?, ?, 1, '仓管')",
         n, [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, first.addDays(qint64(i) * days / n).toString("yyyy-MM-dd"));
             text(st, 3, QString::number(i + 1));
             // i counts from 0 here, so requisition 1 lies in 总仓; the line pass uses the same
             // zero-based number to pick the matching stock row.
             text(st, 4, PurWarehouses()[i % 3]);
             text(st, 5, ReqDept(i));
             text(st, 6, QStringLiteral("经办%1").arg(i % 10));
         });
    // Each run copies one stock row's goods and warehouse into a line; if that 编号 does not exist,
    // no line is written and no error is raised.
    bulk(CarDbPath(),
         "INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 规格, 数量, 单位, 单价, 分类, 分类代码, 仓库, 库编号, 审核) "
         "SELECT ?, 编码, 型号, 名称, 规格, ?, 单位, ?, 分类, 分类代码, 仓库, 编号, 1 FROM 库存表 WHERE 编号 = ?",
         n * kLinesEach, [&](sqlite3_stmt* st, int i) {
             // For i = 25, doc is 2 and k is 5: requisition 3 gets 3 pieces at 12 of g = 97, stock
             // row 40098.
             const int doc = i / kLinesEach, k = i % kLinesEach;
             const int g = (doc * 31 + k * 7) % kPurGoods;
             sqlite3_bind_int(st, 1, doc + 1);
             sqlite3_bind_double(st, 2, 1 + k % 3);
             sqlite3_bind_double(st, 3, 5 + (doc + k) % 200);
             sqlite3_bind_int(st, 4, 1 + (doc % 3) * kPurGoods + g);
         });
    return n;
}

}  // namespace bench
