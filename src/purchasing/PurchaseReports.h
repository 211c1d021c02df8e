#pragma once
// The purchasing reports without widgets: the lines of posted receipts and
// returns with their filters, count and totals, the inbound statistics per
// goods item and the figures per sub-category. Every typed text is bound; long
// ranges are read a month at a time. Windows, printouts and the benchmark run
// these objects.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace purchasing {

// The lines of posted documents: never an order nor an excluded kind; the
// 进货/退货 boxes as the document query takes them.
struct LineFilter {
    QDate from{}, to{};  // both included
    bool receipts = true, returns = true;
    QString goodsName{};    // 名称 contains
    QString supplier{};     // 供应商 begins with
    QString code{};         // 编码 equals
    QString lookupCode{};   // 代码 begins with
    QString warehouse{};    // 进库表.仓库 equals
    QString categoryKey{};  // 分类代码's subtree; empty: every category
};

// The detail list's 22 columns in the grid's positions (1 进库表.编号, 9 进货明细.编号).
const QStringList& DetailColumns();
// head: "SELECT ... FROM 进库表 JOIN 进货明细 ON ...".
ReportQuery LineQuery(const QString& head, const LineFilter& f);
// The order of the sort items: 名称, 型号, 采购单号, 供应商, 入库日期, 仓库; 所有日期: date order.
// Every order ends with the line number, so pages are stable.
QString DetailSort(const QString& item);
ReportQuery DetailList(const LineFilter& f, const QString& sort);

// Count and sums of the listed lines, read a month at a time.
struct DetailTotals {
    qint64 count = 0;
    double quantity = 0, amount = 0, taxed = 0;
};
DetailTotals DetailTotalsOf(db::Connection& car, const LineFilter& f);
// The first and last document date of the lines the filter keeps, whatever its period.
std::optional<std::pair<QDate, QDate>> DetailDateBounds(db::Connection& car, const LineFilter& f);

// The 16 printed columns of the listed lines in the list's order (类型, 采购单号, 供应商, 入库日期,
// 仓库, 编码, 型号, 名称, 规格, 车型, 品牌, 产地, 数量, 单位, 分类, 成本).
ReportQuery DetailPrintQuery(const LineFilter& f, const QString& sort);

// The inbound statistics: lines of the kind boxes grouped by goods item.
struct InboundFilter {
    QDate from{}, to{};
    bool receipts = true, returns = true;
    QString goodsName{};    // 名称 contains
    QString code{};         // 编码 begins with
    QString lookupCode{};   // 代码 begins with
    QString warehouse{};    // 进货明细.仓库 equals
    QString categoryKey{};  // empty: every category
};
// 编码, 型号, 名称, 规格, 车型, 单位, 代码, 总数量, 总金额, 含税总额 (the sums as numbers).
ReportQuery InboundQuery(const InboundFilter& f);
// The month slices merged, in the order one grouped statement gives.
db::Rows MergeInbound(std::vector<db::Rows> slices);
db::Rows InboundRows(db::Connection& car, const InboundFilter& f);

// The category statistics: posted receipts and returns summed per sub-category
// (its key and every key below it), and the goods filed under the chosen category
// itself, one statement for all of them.
struct CategoryFilter {
    QDate from{}, to{};
    QString warehouse{};  // 进库表.仓库 equals
    QStringList keys;     // the sub-categories, in their rows' order
    QString node{};       // the chosen category, whose own lines are summed apart; empty: none
};
// Rows per category key of the lines in the sub-categories and of the node's own key:
// 分类代码, total(数量), total(数量*进货价), count(*).
ReportQuery CategoryQuery(const CategoryFilter& f);
struct CategorySum {
    double quantity = 0, amount = 0;
    qint64 lines = 0;
};
// One entry per key, then one for the node's own lines (when it names one), read a
// month at a time.
std::vector<CategorySum> CategorySums(db::Connection& car, const CategoryFilter& f);

}  // namespace purchasing
