#pragma once
// The posted movements of the goods items over both families of stock documents, without
// widgets: the movement journal of one item (each posted line of the chosen kinds with its
// direction), the per-item period figures of the stock change summary and the stock overview
// by item, unit cost and retail price. Typed texts are always bound values; period sums are
// summed in SQLite a month slice at a time.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace stock {

// The journal's kind boxes, in the order the query takes them: five of the purchase side,
// three of the requisition side.
enum MovementKind { Receipts, PurchaseReturns, Transfers, LossOverflow, InternalInOut, Sales, SalesReturns, Requisitions };
constexpr int kKindBoxes = 8;
constexpr int kPurchaseBoxes = 5;
// The 类型 values a box selects.
const QStringList& KindsOf(int box);

struct JournalFilter {
    QDate from{}, to{};  // both included
    QString code{}, name{};  // the line's 编码 and 名称, whole values
    QString warehouse{};     // empty: every warehouse
    std::array<bool, kKindBoxes> boxes{true, true, true, true, true, true, true, true};
};

// One listed movement of the item.
struct JournalRow {
    bool requisition = false;  // the family: 出库表 / 出库明细, else 进库表 / 进货明细
    qint64 docId = 0;          // the header's 编号
    QString date, kind, number, partner, warehouse, clerk;
    double in = 0, out = 0;   // inbound and outbound quantity
    double price = 0;         // 进货价 / 单价
    double amount = 0;        // the moved quantity (signed: out is negative on the purchase side) times the price
};

// The item's movements: the purchase side first, then the requisition side, each by 日期 and
// document. A split moves 总数量 × the line's 数量 of each component in and 总数量 of the
// composite out, a bundle the other way round; a transfer is in and out, or, with a warehouse
// chosen, out of its source and into its target.
std::vector<JournalRow> Journal(db::Connection& car, const JournalFilter& f);

// ---- the stock change summary

// The goods list's search fields and category; the period of the four figures.
struct GoodsSearch {
    QString lookupCode{};   // 代码 begins with
    QString code{};         // 编码 begins with
    QString name{};         // 名称 contains
    QString categoryKey{};  // 分类代码's subtree; empty: every item
};

struct SummaryRow {
    QString code, model, name, size, unit;  // size: 规格
    double stock = 0;  // 数量 over every warehouse
    // The period's figures as shown: returns and sales returns as quantities taken back.
    double receipts = 0, returns = 0, sales = 0, salesReturns = 0;
};

// What the listed rows add up to: the stock of every row; the four figures of each goods code
// once, however many rows list it.
struct SummaryTotals {
    double stock = 0, receipts = 0, returns = 0, sales = 0, salesReturns = 0;
};

struct Summary {
    bool goods = false;  // the goods list held an item
    std::vector<SummaryRow> rows;
    SummaryTotals totals;
};

// The four figures of a goods code add all its posted lines of the period, whatever their
// 名称; an item all of whose figures are 0 is left out. A code listed under several rows (other
// names, models, specifications or units) shows its figures on each.
Summary Summarise(db::Connection& car, const GoodsSearch& s, const QDate& from, const QDate& to);

// The goods list: 编码, 型号, 名称, 规格, 单位 and the summed 数量, items with a code only.
ReportQuery SummaryGoodsQuery(const GoodsSearch& s);
// The period sums per goods code: purchase side 编码, receipts, returns; requisition side
// 编码, sales, sales returns.
ReportQuery ReceiptSumsQuery(const QDate& from, const QDate& to);
ReportQuery SaleSumsQuery(const QDate& from, const QDate& to);

// ---- the stock overview

// 编码, 型号, 名称, 规格, 库存量, 单位, 库存均价, 当前售价, 库存总额, 分类: the stock of every
// warehouse together, one row per item, unit cost and retail price; money as text by the
// decimals setting.
const QStringList& OverviewColumns();
ReportQuery OverviewQuery(const GoodsSearch& s);

}  // namespace stock
