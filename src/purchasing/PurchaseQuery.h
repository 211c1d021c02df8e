#pragma once
// The purchasing queries without widgets: the posted documents, the orders,
// their lines and the turnover by period, as ReportQuery objects whose typed
// texts are all bound. The query windows, their printouts and the benchmark
// build through these, so a list and its printout read the same rows.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace purchasing {

// The 20 columns of 进库表 in the query grids' positions (14 业务员, 15 入库,
// 16 结清), whatever order the file stores them in.
const QStringList& QueryColumns();

enum class Settlement { All, Settled, Unsettled };  // Opt全部, Opt结清, Opt未结清

// What a goods line must be: name contains (or equals), code and lookup code
// begin with, warehouse of the line equals, category key's subtree. Typed "*"
// and "?" act as patterns; every other character stands for itself.
struct GoodsFilter {
    QString name{};
    bool nameExact = false;
    QString code{};         // 编码
    QString lookupCode{};   // 查找代码 (代码 on the lines that carry no lookup code)
    QString warehouse{};    // 进货明细.仓库
    QString categoryKey{};  // 分类代码; empty: every category
    bool empty() const;
};

// The posted purchase documents: never an order nor one of the nine other
// excluded kinds; the 进货/退货 boxes (neither: only the kinds the boxes and the
// exclusions do not name, 拆分, 捆绑, 调拨入库 ...).
struct DocumentFilter {
    QDate from{}, to{};  // both included
    bool receipts = true, returns = true;
    Settlement settlement = Settlement::All;
    QString warehouse{};  // 进库表.仓库 equals
    QString number{};     // 采购单号 begins with
    QString supplier{};   // 供应商 contains
    QString clerk{};      // 业务员 equals
    GoodsFilter goods;  // documents holding such a line (or, on a line head, the lines)
};

// The purchase orders (类型 订货), posted or not.
struct OrderFilter {
    QDate from{}, to{};
    QString number{};     // 订货单号 begins with
    QString supplier{};   // 供应商 contains
    QString warehouse{};  // 仓库 equals
    QString clerk{};      // 业务员 equals
};

// The kinds the excluded list names, 订货 first.
const QStringList& ExcludedKinds();

// head: "SELECT ... FROM 进库表" (the columns named bare or by 进库表.).
ReportQuery DocumentQuery(const QString& head, const DocumentFilter& f);
// The documents' lines: head "SELECT ... FROM 进库表 JOIN 进货明细 ON ...".
ReportQuery DocumentLineQuery(const QString& head, const DocumentFilter& f);
ReportQuery OrderQuery(const QString& head, const OrderFilter& f);

// A list's order: the sort's columns, then 编号 (empty sort: 编号 alone).
QString ListOrder(const QString& sort);

// The document list of the query window: QueryColumns() of 进库表.
ReportQuery DocumentList(const DocumentFilter& f, const QString& order);
ReportQuery OrderList(const OrderFilter& f, const QString& order);
// The list's count and its three totals (总数量, 小计, 金额), one statement.
struct ListTotals {
    qint64 count = 0;
    double quantity = 0, payable = 0, paid = 0;
};
ListTotals DocumentTotals(db::Connection& car, const DocumentFilter& f);
ListTotals OrderTotals(db::Connection& car, const OrderFilter& f);

// The first and last 日期 of the documents the filter keeps, whatever its
// period (所有日期); none when it keeps no dated document.
std::optional<std::pair<QDate, QDate>> DocumentDateBounds(db::Connection& car, const DocumentFilter& f);
std::optional<std::pair<QDate, QDate>> OrderDateBounds(db::Connection& car, const OrderFilter& f);

// The sort menus: item -> the columns to order by.
// Document query: 类型, 采购入库单号, 供应商, 日期, 仓库, 仓管员, 业务员; all dates: 日期,采购单号.
QString DocumentSort(const QString& item);
// Order query: 订货单号, 供应商, 仓库, 日期, 业务员; all dates: 日期,订货单号.
QString OrderSort(const QString& item);

// The turnover: posted receipts and returns (returns lower the sum), summed
// 进货价*数量 as 价格 per year, month of the year or day, with the item's name
// (exact), a supplier part and a category subtree. Run by RunPeriodSums.
struct TurnoverFilter {
    QDate from{}, to{};
    QString goodsName{};    // 名称 equals
    QString supplier{};     // 供应商 contains
    QString categoryKey{};  // empty: every category
};
ReportQuery TurnoverQuery(Period period, const TurnoverFilter& f);

}  // namespace purchasing
