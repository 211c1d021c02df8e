/*
 * Builds the filtered list of ordered lines, its totals and its pager from one set of conditions.
 * ConsumptionList turns the filter into those conditions and the other queries derive from it, so
 * list, totals and pages agree on which lines belong. Totals come either from rows already loaded
 * or from a grouped statement, and both ways use LineCommission so the rounding is the same.
 */
#include "frontdesk/ConsumptionQuery.h"

#include "common/Convert.h"

ReportQuery ConsumptionList(const ConsumptionFilter& f) {
    ReportQuery q(OrderedLinesSelect());
    q.where(QStringLiteral("自动编号>0"));
    // The typed text is turned into a pattern for LIKE, and the ESCAPE character must match the
    // one ContainsPattern puts in.
    if (!f.name.isEmpty()) q.where(QStringLiteral("名称 LIKE ? ESCAPE '\\'"), {db::ContainsPattern(f.name)});
    q.equals(QStringLiteral("台号"), f.tableNo)
        .equals(QStringLiteral("部门"), f.dept)
        .equals(QStringLiteral("经办人"), f.handler)
        .subtree(QStringLiteral("分类代码"), f.categoryKey);
    return q;
}

QString ConsumptionSql(const ConsumptionFilter& f, db::Params& params) {
    ReportQuery q = ConsumptionList(f);
    q.orderBy(QStringLiteral("自动编号"));
    const db::Params own = q.params();
    // Appended rather than assigned, so values a caller has already put in for earlier
    // placeholders stay in front.
    params.insert(params.end(), own.begin(), own.end());
    return q.sql();
}

db::Recordset QueryConsumption(std::shared_ptr<db::Connection> menu, const ConsumptionFilter& f) {
    db::Params params;
    const QString sql = ConsumptionSql(f, params);
    return db::Recordset::query(std::move(menu), sql, params);
}

// The percent is rounded before multiplying: 2 at 50 with 2.5 percent counts as 2 percent and
// gives 2, with 3.5 percent as 4 percent and gives 4.
double LineCommission(double qty, double price, const QVariant& percent) {
    const double p = percent.isNull() ? 0 : RoundHalfEven(percent.toDouble());
    return qty * price * p / 100;
}

ConsumptionTotals TotalConsumption(const db::Recordset& lines) {
    ConsumptionTotals t;
    const int q = lines.fieldIndex(QStringLiteral("份数")), p = lines.fieldIndex(QStringLiteral("单价")),
              c = lines.fieldIndex(QStringLiteral("成本")), k = lines.fieldIndex(QStringLiteral("提成"));
    // A column missing from the record set reads as null and so counts as 0, instead of indexing
    // the row with -1.
    auto at = [](const db::Recordset::Row& row, int i) { return i < 0 ? QVariant() : row[std::size_t(i)]; };
    for (const auto& row : lines.rows()) {
        const double qty = at(row, q).toDouble(), price = at(row, p).toDouble();
        ++t.count;
        t.amount += qty * price;
        t.cost += qty * at(row, c).toDouble();
        t.commission += LineCommission(qty, price, at(row, k));
    }
    return t;
}

ReportQuery ConsumptionTotalsQuery(const ConsumptionFilter& f) {
    // By percent: each group's commission rounds its percent once, as each of its lines would.
    ReportQuery q = ConsumptionList(f).withHead(
        QStringLiteral("SELECT 提成, count(*), total(份数 * 单价), total(份数 * 成本) FROM 已点菜单表"));
    q.groupBy(QStringLiteral("提成"));
    return q;
}

ConsumptionTotals ReadConsumptionTotals(db::Connection& menu, const ConsumptionFilter& f) {
    ConsumptionTotals t;
    for (const auto& row : ConsumptionTotalsQuery(f).run(menu).rows) {
        const double amount = row[2].toDouble();
        t.count += row[1].toInt();
        t.amount += amount;
        t.cost += row[3].toDouble();
        // The group's amount already contains the quantities, so the quantity passed is 1: a group
        // at 10 percent with an amount of 300 adds 30.
        t.commission += LineCommission(1, amount, row[0]);
    }
    return t;
}

KeysetPager ConsumptionPager(const ConsumptionFilter& f, const ConsumptionTotals& totals, int pageSize) {
    KeysetPager pager(ConsumptionList(f), {QStringLiteral("自动编号")}, {0}, pageSize);
    // The count comes from the totals already read, so they must have been made with the same
    // filter.
    pager.setCount(totals.count);
    return pager;
}
