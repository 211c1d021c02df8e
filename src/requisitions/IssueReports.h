#pragma once
// The reports over the issue side (出库表 headers, 出库明细 lines, car.mdb), without
// widgets: the journal of one goods item, the issued sales-type documents an opener
// hands over, one document with its lines, and the sales price history of a code.
// Every typed or handed text is bound; the windows and the benchmark run these.
#include "common/ReportQuery.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace requisitions {

// ---- the journal of one item ----
// The item's lines of every document but 订货 and 调拨, issued or not: by 编码 when the
// item's stock row has one, else by 名称; the header's 类型 and 仓库 equal the lists' texts
// when given.
struct JournalFilter {
    QDate from{}, to{};  // both included
    QString code{}, name{};
    QString type{}, warehouse{};
};
// 日期, 类型, 仓库, 销售单号, 仓管员, 数量, 单价, 含税单价, 单价成本, 毛利, 编号 (of the header).
const QStringList& JournalColumns();
ReportQuery JournalQuery(const JournalFilter& f);
// The query read month by month, each month read to its end, the rows in 出库表.编号 order.
db::Rows ReadJournal(db::Connection& car, const JournalFilter& f);

// The totals of journal rows: the quantity the exact sum made whole once, the rest exact
// sums; an empty value counts 0.
struct JournalTotals {
    qint64 quantity = 0;
    double amount = 0, taxed = 0, profit = 0;
};
JournalTotals TotalJournal(const db::Rows& rows);

// ---- the issued sales-type documents ----
// Issued documents of any type but 订货, 领用 and 报价; the period when the start caption is
// given, and 业务员, 客户名称 and 机位名称 when given; settled 1 settled only, 2 unsettled only.
struct SalesListFilter {
    QString start{}, end{};  // date captions
    QString clerk{}, customer{}, workstation{};
    int settled = 0;
};
ReportQuery SalesListQuery(const QString& head, const SalesListFilter& f);
// The list's count, its sums of 总项数, 总数量, 小计 and 金额, and its 编号 range, month by month.
struct SalesListTotals {
    qint64 count = 0;
    double items = 0, quantity = 0, subtotal = 0, amount = 0;
    qint64 firstId = 0, lastId = 0;
};
SalesListTotals ReadSalesListTotals(db::Connection& car, const SalesListFilter& f);
// The list's rows (HeaderColumns) a page at a time in 编号 order.
KeysetPager SalesListPager(const SalesListFilter& f, const SalesListTotals& totals, int pageSize = 200);
// "<名称>库存数为" and the stock with a blank for its sign (" 24", "-3") of stock row
// stockId; empty when no row has it.
QString ListStockText(db::Connection& car, qint64 stockId);

// ---- one document ----
struct SaleDocument {
    db::Rows header;  // HeaderColumns; no row: the document is gone
    db::Rows lines;   // LineColumns in 编号 order
    bool found() const { return !header.empty(); }
    QString text(const QString& column) const;  // as a box shows the stored value
};
// Header and lines in one read transaction: a document issued, reversed or deleted
// meanwhile is read whole or not at all.
SaleDocument ReadSaleDocument(db::Connection& car, qint64 id);
inline const QString kDocumentGoneMessage = QStringLiteral("该单据已被删除!");

// ---- the sales price history ----
// 日期, 时间, 类型, 客户名称, 业务员, 价格 of the code's lines of issued 零售, 批发 and 代理
// documents, by date; 价格 as FormatAmount shows 单价.
const QStringList& SalesHistoryColumns();
db::Rows SalesPriceHistory(db::Connection& car, const QString& code);

// An amount cell as the reports show it: FormatAmount of its number; an empty one stays empty.
QVariant AmountCell(const QVariant& v);

}  // namespace requisitions
