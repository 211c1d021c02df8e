/*
 * Builds the list and the totals statement of the sold dishes over tdrink, and prepares their rows
 * for showing. Both pass through withFilter(), so the totals count the very lines the list pages
 * through.
 */
#include "reports/SoldDishes.h"

#include "common/Formats.h"
#include "reports/StaffPerformance.h"

namespace reports {

namespace {

// A field added to SoldDishFilter has to be applied here to reach both statements.
ReportQuery withFilter(ReportQuery q, const SoldDishFilter& f) {
    q.dateRange(QStringLiteral("日期"), f.from, f.to)
        .prefix(QStringLiteral("名称"), f.name)
        .department(QStringLiteral("部门"), f.dept)
        .equals(QStringLiteral("经办人"), f.staff)
        .subtree(QStringLiteral("分类代码"), f.category);
    return q;
}

}  // namespace

// The order must match sold::Column, whose numbers are one higher than the positions here: 日期 is 7
// there and 6 here.
const QStringList& SoldDishColumns() {
    static const QStringList c = {"编号", "名称", "份数", "单价", "单位", "分类", "日期", "时间",
                                  "输入员", "台号", "确认", "分类代码", "出品", "折扣", "部门", "成本",
                                  "统计日期", "价格", "经办人", "备注", "提成", "库编号"};
    return c;
}

ReportQuery SoldDishList(const SoldDishFilter& f) {
    return withFilter(ReportQuery(QStringLiteral("SELECT ") + SoldDishColumns().join(QStringLiteral(", ")) +
                                  QStringLiteral(", rowid FROM tdrink")),
                      f);
}

ReportQuery SoldDishTotalsQuery(const SoldDishFilter& f) {
    // The commission is the staff performance's: each line at its exact percentage.
    return withFilter(ReportQuery(QStringLiteral("SELECT count(*), total(价格), total(成本 * 份数), total(%1) FROM tdrink")
                                      .arg(kLineCommission)),
                      f);
}

void SoldDishTotals::add(const db::Rows& slice) {
    for (const auto& r : slice.rows) {
        rows += r[0].toLongLong();
        amount += ReportNumber(r[1]);
        cost += ReportNumber(r[2]);
        commission += ReportNumber(r[3]);
    }
}

SoldDishTotals ReadSoldDishTotals(db::Connection& c, const SoldDishFilter& f) {
    SoldDishTotals t;
    SoldDishTotalsQuery(f).runSliced(c, [&](const db::Rows& r) { t.add(r); });
    return t;
}

// Many lines share a 日期, so rowid, at position 22 after the listed columns, breaks the tie;
// without it a page boundary within a day could skip or repeat lines.
KeysetPager SoldDishPager(const SoldDishFilter& f, int pageSize) {
    return KeysetPager(SoldDishList(f), {QStringLiteral("日期"), QStringLiteral("rowid")},
                       {sold::日期 - 1, int(SoldDishColumns().size())}, pageSize);
}

void FormatSoldDishRows(std::vector<std::vector<QVariant>>& rows) {
    for (auto& row : rows)
        for (int c : {sold::单价 - 1, sold::价格 - 1})
            if (std::size_t(c) < row.size()) row[std::size_t(c)] = FormatAmount(ReportNumber(row[std::size_t(c)]));
}

}  // namespace reports
