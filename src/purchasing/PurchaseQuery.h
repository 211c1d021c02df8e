#pragma once
// The purchasing queries without widgets: the posted documents, the orders,
// their lines and the turnover by period, as ReportQuery objects whose typed
// texts are all bound. The query windows, their printouts and the benchmark
// build through these, so a list and its printout read the same rows.
#include "common/ReportQuery.h"
#include "goods/InboundDocuments.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace purchasing {

using goods::QueryColumns;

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
    GoodsFilter goods{};  // documents holding such a line (or, on a line head, the lines)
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
ListTotals DocumentListTotals(db::Connection& car, const DocumentFilter& f);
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

// ---- the journal, the business report, the document list and the order completion ----

// One goods item's posted lines of every kind but 订货: by 编码 when the item has
// one, else by 名称; the header's 类型 and 仓库 equal the filters when given.
struct JournalFilter {
    QDate from{}, to{};
    QString code{}, name{};
    QString type{}, warehouse{};
};
// 日期, 类型, 仓库, 采购单号, 业务员, 数量, 进货价, 含税单价, 编号 (of the header).
const QStringList& JournalColumns();
// In 进库表.编号 order, a document's lines as stored.
ReportQuery JournalQuery(const JournalFilter& f);
// The totals of the journal's rows (JournalColumns): Σ数量, Σ数量×进货价 and Σ数量×含税单价, the
// item's net movement in and out of the venue. A transfer only moves the item between
// warehouses: it is listed but adds nothing.
struct JournalSums {
    double quantity = 0, amount = 0, taxed = 0;
};
JournalSums JournalTotals(const std::vector<std::vector<QVariant>>& rows);

// The first and last 日期 of every document (withOrders) or of all but the orders;
// none without a dated one.
std::optional<std::pair<QDate, QDate>> AllDocumentDates(db::Connection& car, bool withOrders);

// The business report's sums over the period: posted 进货 and 进货退货 (小计, 金额 and
// their difference, settlements at the amount paid included), the orders' 金额 posted or
// not and the posted returns' 金额.
struct BusinessSums {
    bool received = false;  // a posted receipt or return lies in the period
    double subtotal = 0, amount = 0, discount = 0;  // 小计, 金额, 金额 - 小计
    double orders = 0, returns = 0;
};
BusinessSums BusinessFigures(db::Connection& car, const QDate& from, const QDate& to);
// 金额 of the posted receipts and returns per 业务员, net of the returns, by 业务员.
struct ClerkSum {
    QString clerk;
    double amount = 0;
};
std::vector<ClerkSum> PurchaserSums(db::Connection& car, const QDate& from, const QDate& to);

// The posted receipts and returns an opener hands over: the period when both
// ends are given, the clerk when given, always the supplier (an empty one: the
// documents without a supplier), and the settled choice.
struct PurListQuery {
    QDate from{}, to{};
    QString clerk{}, supplier{};
    Settlement settlement = Settlement::All;
};
// 编号, 类型, 采购单号, 供应商, 日期, 仓库, 金额, 总项数, 总数量, 小计, 结清, 摘要.
const QStringList& PurListColumns();
ReportQuery PurListDocuments(const PurListQuery& f);
// 编号, 编码, 型号, 名称, 规格, 品牌, 车型, 产地, 数量, 单位, 进货价, 保质期, 颜色, 备注
// of the document's lines, by 编号.
const QStringList& PurListLineColumns();
db::Rows PurListLines(db::Connection& car, qint64 docId);

// The purchase order lines of the period, each with what the posted receipts of its
// order delivered of its code: 入库数 the sum of their lines, 入库单号 the first
// such receipt's 采购单号 by 编号; one grouped statement.
struct CompletionFilter {
    QDate from{}, to{};
    QString number{};     // 订货单号 begins with
    QString supplier{};   // 供应商 contains
    QString goodsName{};  // 名称 contains
    QString goodsCode{};  // 编码 equals
    bool byDate = false;  // ordered by 日期 (after 所有日期), else as entered
};
// 订货单号, 日期, 供应商, 编码, 型号, 名称, 规格, 单位, 订货数, 入库单号, 入库数, 未入库.
const QStringList& CompletionColumns();
ReportQuery CompletionQuery(const CompletionFilter& f);

}  // namespace purchasing
