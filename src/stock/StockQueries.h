#pragma once
// The stock movement queries without widgets: the posted documents of one kind
// family (transfers, requisitions, write-offs, internal in/out), their lines,
// and their goods lines one by one or totalled per item, as ReportQuery
// objects with every typed value bound. The query windows and the benchmark
// build through these, so both read the same rows.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace stock {

// Where a family's documents live: the header and line tables, the posted
// flag, the line price and the fixed condition every statement carries.
struct MovementSource {
    QString header;            // 进库表 / 出库表
    QString lines;             // 进货明细 / 出库明细
    QString posted;            // 入库 / 出库
    QString price;             // 进货价 / 单价
    QString fixed{};           // over the header's columns (qualified), its values bound
    db::Params fixedParams{};
    // The month sums of the lines' per-goods totals (common/MonthSums); empty: the lines only.
    QString goodsStore{};
    QString h(const char* column) const { return header + u'.' + QString::fromUtf8(column); }
    QString l(const char* column) const { return lines + u'.' + QString::fromUtf8(column); }
};

// How a filter compares its column with the typed text.
enum class Match { Equals, Prefix, Contains };

struct Condition {
    QString column;  // qualified
    Match match = Match::Equals;
    QString value;   // empty: no condition
};

// What the operator chose: the dates, the typed filters, the kinds and the category.
struct Criteria {
    QDate from{}, to{};
    std::vector<Condition> conditions{};
    QStringList kinds{};     // 类型 one of these (an OR group); empty: no group
    QStringList excluded{};  // 类型 none of these (one <> each)
    QString categoryKey{};   // the lines' 分类代码 subtree; empty: every category
};

// The posted documents: "SELECT <columns> FROM header" and the conditions.
ReportQuery Documents(const MovementSource& s, const QStringList& columns, const Criteria& c);
// Their count, total(总数量) and total(小计).
struct DocumentTotals {
    qint64 count = 0;
    double quantity = 0, amount = 0;
};
DocumentTotals DocumentTotalsOf(db::Connection& car, const MovementSource& s, const Criteria& c);
// One document's lines in line order.
db::Rows DocumentLines(db::Connection& car, const MovementSource& s, const QStringList& columns, qint64 docId);

// The goods lines joined with their headers (the category on the lines).
ReportQuery GoodsLines(const MovementSource& s, const QStringList& columns, const Criteria& c);
// The detail's count and sums: 数量, and 数量 × the price at the decimals setting.
using LineTotals = DocumentTotals;
LineTotals GoodsLineTotals(db::Connection& car, const MovementSource& s, const Criteria& c);
// Per goods item (编码, 型号, 名称, 规格, 单位): 编码, 型号, 名称, 规格, 总数量, 单位, and the
// exact sum of 数量 × price in column 6, read month by month and merged, in the
// order one grouped statement gives. With the source's goods store, its whole closed
// months are read from the store (its runs of months for a span of years) when the dates
// and the category are all the criteria.
db::Rows GoodsTotals(db::Connection& car, const MovementSource& s, const Criteria& c);
// The statement GoodsTotals runs a slice at a time, with the store it reads.
ReportQuery GoodsTotalsQuery(const MovementSource& s, const Criteria& c);

// The first and last 日期 of the posted documents of the family under the kinds chosen.
std::optional<std::pair<QDate, QDate>> KindDates(db::Connection& car, const MovementSource& s, const Criteria& kinds);

// The families' sources: requisitions (出库表 领用) and the purchase-side kinds
// (进库表 with a fixed condition and the kinds the query's boxes choose).
MovementSource RequisitionSource();
MovementSource InSource(const QString& fixed = {}, const db::Params& values = {});

// The columns named after their table ("出库表.编号" ...).
QStringList Qualified(const QString& table, std::initializer_list<const char*> names);

// The 20 columns of 进库表 at the document grids' positions, qualified.
QStringList InHeaderColumns();
// The 25 columns of 进货明细 at the line grids' positions (编码 3 ... 备注 23).
QStringList InLineColumns();

}  // namespace stock
