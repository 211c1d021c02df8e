#include "stock/StockQueries.h"

#include "common/Formats.h"
#include "common/GroupedOrder.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "goods/InboundDocuments.h"

#include <algorithm>
#include <cmath>

namespace stock {

namespace {

// The conditions every statement of the family shares; the category only where lines are read.
void addCriteria(ReportQuery& q, const MovementSource& s, const Criteria& c, bool lines) {
    q.where(s.h(s.posted.toUtf8().constData()) + QStringLiteral(" = 1"));
    q.where(s.fixed, s.fixedParams);
    if (c.from.isValid() || c.to.isValid()) q.dateRange(s.h("日期"), c.from, c.to);
    for (const Condition& f : c.conditions) {
        if (f.value.isEmpty() || f.column.isEmpty()) continue;
        switch (f.match) {
        case Match::Equals: q.equals(f.column, f.value); break;
        case Match::Prefix: q.prefix(f.column, f.value); break;
        case Match::Contains:
            q.where(f.column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {u'%' + EscapeLike(f.value) + u'%'});
            break;
        }
    }
    const QString type = s.h("类型");
    if (!c.kinds.isEmpty()) {
        db::Params p;
        QStringList alternatives;
        for (const QString& k : c.kinds) {
            alternatives << type + QStringLiteral(" = ?");
            p.push_back(k);
        }
        q.where(alternatives.join(QStringLiteral(" OR ")), p);
    }
    for (const QString& k : c.excluded) q.where(type + QStringLiteral(" <> ?"), {k});
    if (lines) q.subtree(s.l("分类代码"), c.categoryKey);
}

QString join(const MovementSource& s) {
    return QStringLiteral(" FROM %1 JOIN %2 ON %3 = %4").arg(s.header, s.lines, s.h("编号"), s.l("总单编号"));
}

// 数量 × price as the grid shows the price: at the decimals setting.
QString lineAmount(const MovementSource& s) {
    return QStringLiteral("%1 * round(%2, %3)").arg(s.l("数量"), s.l(s.price.toUtf8().constData())).arg(std::clamp<int>(Decimals, 0, 2));
}

// Whether the source's goods store holds what the criteria ask: it keeps neither the typed
// filters' columns nor the kinds.
bool servedByStore(const MovementSource& s, const Criteria& c) {
    if (s.goodsStore.isEmpty() || !c.kinds.isEmpty() || !c.excluded.isEmpty()) return false;
    return std::all_of(c.conditions.begin(), c.conditions.end(),
                       [](const Condition& f) { return f.value.isEmpty() || f.column.isEmpty(); });
}

// The per-goods totals over the store, in the columns of GoodsTotals' statement. Each statement
// reads one month or one run of months, whose rows are a goods item's each (under its category
// key) along the store's index: they are folded as the slices are merged, which costs less than
// grouping them again by five texts in the statement.
ReportQuery storeTotals(const MovementSource& s, const Criteria& c) {
    ReportQuery q(QStringLiteral("SELECT 编码, 型号, 名称, 规格, 数量 AS 总数量, 单位, 金额 AS 总金额 FROM ") + s.goodsStore);
    q.dateRange(QStringLiteral("月份"), c.from, c.to);
    q.subtree(QStringLiteral("分类代码"), c.categoryKey);
    return q;
}

}  // namespace

ReportQuery Documents(const MovementSource& s, const QStringList& columns, const Criteria& c) {
    ReportQuery q(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), s.header));
    addCriteria(q, s, c, false);
    return q;
}

namespace {
// A count and two sums read month by month and added up.
DocumentTotals threeSums(db::Connection& car, const ReportQuery& q) {
    DocumentTotals t;
    q.runSliced(car, [&t](const db::Rows& r) {
        if (r.rows.empty()) return;
        t.count += r.rows[0][0].toLongLong();
        t.quantity += r.rows[0][1].toDouble();
        t.amount += r.rows[0][2].toDouble();
    });
    return t;
}
}  // namespace

DocumentTotals DocumentTotalsOf(db::Connection& car, const MovementSource& s, const Criteria& c) {
    return threeSums(car, Documents(s, {QStringLiteral("count(*)"), QStringLiteral("total(%1)").arg(s.h("总数量")),
                                        QStringLiteral("total(%1)").arg(s.h("小计"))},
                                    c));
}

db::Rows DocumentLines(db::Connection& car, const MovementSource& s, const QStringList& columns, qint64 docId) {
    return car.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                         .arg(columns.join(QStringLiteral(", ")), s.lines, s.l("总单编号"), s.l("编号")),
                     {docId});
}

ReportQuery GoodsLines(const MovementSource& s, const QStringList& columns, const Criteria& c) {
    ReportQuery q(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + join(s));
    addCriteria(q, s, c, true);
    return q;
}

LineTotals GoodsLineTotals(db::Connection& car, const MovementSource& s, const Criteria& c) {
    return threeSums(car, GoodsLines(s, {QStringLiteral("count(*)"), QStringLiteral("total(%1)").arg(s.l("数量")),
                                         QStringLiteral("total(%1)").arg(lineAmount(s))},
                                     c));
}

ReportQuery GoodsTotalsQuery(const MovementSource& s, const Criteria& c) {
    const QString goods = QStringLiteral("%1, %2, %3, %4").arg(s.l("编码"), s.l("型号"), s.l("名称"), s.l("规格"));
    ReportQuery q = GoodsLines(s,
                               {goods, QStringLiteral("total(%1) AS 总数量").arg(s.l("数量")), s.l("单位"),
                                QStringLiteral("total(%1 * %2) AS 总金额").arg(s.l("数量"), s.l(s.price.toUtf8().constData()))},
                               c);
    q.groupBy(goods + QStringLiteral(", ") + s.l("单位"));
    if (servedByStore(s, c)) q.closedMonthsFrom(s.goodsStore, storeTotals(s, c));
    return q;
}

db::Rows GoodsTotals(db::Connection& car, const MovementSource& s, const Criteria& c) {
    // Each slice lists in its groups' order: merged as they stand, in the order of one statement.
    std::vector<db::Rows> slices;
    GoodsTotalsQuery(s, c).runSliced(car, [&](db::Rows&& r) { slices.push_back(std::move(r)); });
    db::Rows out = MergeGrouped(std::move(slices), {0, 1, 2, 3, 5}, {4, 6});
    out.columns = QStringList{"编码", "型号", "名称", "规格", "总数量", "单位", "总金额"};
    return out;
}

std::optional<std::pair<QDate, QDate>> KindDates(db::Connection& car, const MovementSource& s, const Criteria& kinds) {
    Criteria only;
    only.kinds = kinds.kinds;
    only.excluded = kinds.excluded;
    const ReportQuery q = Documents(s, {QStringLiteral("1")}, only);
    // The conditions of the query after its head.
    const QString sql = q.sql();
    const int at = int(sql.indexOf(QStringLiteral(" WHERE ")));
    return DateBounds(car, s.header, QStringLiteral("日期"), at < 0 ? QString() : sql.mid(at + 7), q.params());
}

MovementSource RequisitionSource() {
    return {QStringLiteral("出库表"), QStringLiteral("出库明细"), QStringLiteral("出库"), QStringLiteral("单价"),
            QStringLiteral("出库表.类型 = ?"), {QStringLiteral("领用")}, monthsums::kRequisitionGoods};
}

MovementSource InSource(const QString& fixed, const db::Params& values) {
    return {QStringLiteral("进库表"), QStringLiteral("进货明细"), QStringLiteral("入库"), QStringLiteral("进货价"), fixed, values};
}

QStringList Qualified(const QString& table, std::initializer_list<const char*> names) {
    QStringList c;
    for (const char* n : names) c << table + u'.' + QString::fromUtf8(n);
    return c;
}

QStringList InHeaderColumns() {
    QStringList c;
    for (const QString& name : goods::QueryColumns()) c << QStringLiteral("进库表.") + name;
    return c;
}

QStringList InLineColumns() {
    return Qualified(QStringLiteral("进货明细"), {"编号", "总单编号", "编码", "型号", "名称", "规格", "品牌", "车型", "发动机",
                                                 "产地", "数量", "单位", "进货价", "分类", "分类代码", "库编号", "税率",
                                                 "含税单价", "代码", "审核", "保质期", "颜色", "备注", "仓库", "尺码定义"});
}

}  // namespace stock
