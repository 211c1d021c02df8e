/*
 * Sums quantity, amount and margin of settled lines per dish and per menu category. Both
 * statements group by day and dish inside and by their final key outside, and each has a
 * counterpart over the month sums with the same column order. DishStatistics keeps whole slices
 * and merges them when rows() is called, while CategoryStatistics adds each slice to running sums
 * in take(). The Run functions feed the slices in and return the rows, also after a cancelled run.
 */
#include "reports/DishStatistics.h"

#include "common/CodeTree.h"
#include "common/Formats.h"
#include "common/GroupedOrder.h"
#include "common/MonthSums.h"
#include "setup/MenuCategories.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Positions in the SELECT lists of DishStatisticsQuery. The detail statement, its outer statement
// and the month statement must all keep this order, since rows are read by index.
enum DishColumn { Name, Quantity, Unit, Price, Amount_, Margin };
enum CategoryColumn { Key, CatQuantity, CatAmount, CatMargin };

// The lines are first summed per day and dish, in the order of the date index
// (tdrink_统计日期明细), so no line is sorted; only those small groups are, by
// the outer statement.
const QString kDayGroups = QStringLiteral("统计日期, 名称, 单位, 单价");

// Conditions both statistics share, over the lines and over their month sums: the range, the
// department and the line kinds.
void lineConditions(ReportQuery& q, const QString& dateColumn, const QDate& from, const QDate& to, const QString& dept,
                    const LineKinds& kinds) {
    q.dateRange(dateColumn, from, to).department(QStringLiteral("部门"), dept).lineKinds(kinds);
}

}  // namespace

// ---- the dish statistics

ReportQuery DishStatisticsQuery(const DishFilter& f) {
    // A line with 价格 60, 成本 10 and 份数 3 has a margin of 60 - 10 * 3 = 30.
    ReportQuery q(QStringLiteral("SELECT 名称, sum(份数) AS 数量, 单位, 单价, sum(价格) AS 小计, "
                                 "sum(价格 - 成本 * 份数) AS 毛利 FROM tdrink"));
    lineConditions(q, QStringLiteral("统计日期"), f.from, f.to, f.dept, f.kinds);
    q.subtree(QStringLiteral("分类代码"), f.category).groupBy(kDayGroups);
    q.inside(QStringLiteral("SELECT 名称, sum(数量) AS 数量, 单位, 单价, sum(小计) AS 小计, sum(毛利) AS 毛利 FROM ("),
             QStringLiteral(") GROUP BY 名称, 单位, 单价"));
    // The month table already holds quantities, amounts and margins, so they are summed again here
    // and not worked out from 成本.
    ReportQuery sums(QStringLiteral("SELECT 名称, sum(数量) AS 数量, 单位, 单价, sum(小计) AS 小计, sum(毛利) AS 毛利 FROM ") +
                     monthsums::kDishes);
    lineConditions(sums, QStringLiteral("月份"), f.from, f.to, f.dept, f.kinds);
    sums.subtree(QStringLiteral("分类代码"), f.category).groupBy(QStringLiteral("名称, 单位, 单价"));
    return q.closedMonthsFrom(monthsums::kDishes, sums);
}

DishStatistics::DishStatistics(DishFilter filter) : filter_(std::move(filter)) {
    // A decimals setting the amounts cannot be shown with fails before any query runs.
    Amount(QStringLiteral("0"));
}

std::vector<DishRow> DishStatistics::rows() const {
    // Merging is put off until rows are asked for, and a second call without new slices reuses
    // merged_. The earlier result goes in front of the new slices to keep the group order.
    // Although const, the method changes the mutable members, so concurrent calls on one object
    // need a lock.
    if (!slices_.empty()) {
        // Each slice lists in its groups' order: merged as they stand, in the order of one statement.
        if (!merged_.rows.empty() || !merged_.columns.isEmpty()) slices_.insert(slices_.begin(), std::move(merged_));
        merged_ = MergeGrouped(std::move(slices_), {Name, Unit, Price}, {Quantity, Amount_, Margin});
        // The slices were moved from; leaving them would merge empty shells on the next call.
        slices_.clear();
    }
    std::vector<DishRow> out;
    out.reserve(merged_.rows.size());
    for (const auto& r : merged_.rows)
        out.push_back({r[Name].toString(), r[Unit].toString(), r[Quantity].toDouble(), ReportNumber(r[Price]),
                       FormatAmount(r[Amount_].toDouble()), FormatAmount(r[Margin].toDouble())});
    return out;
}

std::vector<DishRow> RunDishStatistics(db::Connection& lib, const DishFilter& f, const SliceProgress& progress,
                                       bool* complete) {
    DishStatistics s(f);
    const bool done = s.query().runSliced(lib, [&](db::Rows&& r) { s.take(std::move(r)); }, progress);
    if (complete) *complete = done;
    return s.rows();
}

// ---- the category statistics

ReportQuery CategoryStatisticsQuery(const CategoryFilter& f) {
    ReportQuery q(QStringLiteral("SELECT 分类代码, sum(份数) AS 数量, sum(价格) AS 小计, "
                                 "sum(价格 - 成本 * 份数) AS 毛利 FROM tdrink"));
    lineConditions(q, QStringLiteral("统计日期"), f.from, f.to, f.dept, f.kinds);
    q.subtree(QStringLiteral("分类代码"), f.node);
    // The category key joins the day groups because the outer statement groups by it.
    q.groupBy(kDayGroups + QStringLiteral(", 分类代码"));
    q.inside(QStringLiteral("SELECT 分类代码, sum(数量) AS 数量, sum(小计) AS 小计, sum(毛利) AS 毛利 FROM ("),
             QStringLiteral(") GROUP BY 分类代码"));
    // This month table names the amount 金额; the alias and the column order bring it in line with
    // the detail statement.
    ReportQuery sums(QStringLiteral("SELECT 分类代码, sum(数量) AS 数量, sum(金额) AS 小计, sum(毛利) AS 毛利 FROM ") +
                     monthsums::kCategories);
    lineConditions(sums, QStringLiteral("月份"), f.from, f.to, f.dept, f.kinds);
    sums.subtree(QStringLiteral("分类代码"), f.node);
    sums.groupBy(QStringLiteral("分类代码"));
    return q.closedMonthsFrom(monthsums::kCategories, sums);
}

CategoryStatistics::CategoryStatistics(CategoryFilter filter) : filter_(std::move(filter)) {
    Amount(QStringLiteral("0"));
    // sums_[i] belongs to children[i], so a child without lines still has a zero entry to show.
    sums_.resize(filter_.children.size());
}

void CategoryStatistics::take(const db::Rows& slice) {
    // The subtree test runs once per distinct key of a slice, and an empty list of owners is
    // remembered too. A key that lies under none of the children adds to nothing.
    QHash<QString, std::vector<std::size_t>> owners;  // key -> the children whose subtree holds it
    const auto add = [](Sums& s, const std::vector<QVariant>& r) {
        s.quantity += ReportNumber(r[CatQuantity]);
        s.amount += ReportNumber(r[CatAmount]);
        s.margin += ReportNumber(r[CatMargin]);
        s.seen = true;
    };
    for (const auto& r : slice.rows) {
        const QString key = r[Key].toString();
        // Lines filed directly under the node go to its own row and skip the children, so they are
        // not counted twice.
        if (!filter_.node.isEmpty() && key.compare(filter_.node, Qt::CaseInsensitive) == 0) {
            add(own_, r);
            continue;
        }
        auto it = owners.find(key);
        if (it == owners.end()) {
            std::vector<std::size_t> in;
            for (std::size_t i = 0; i < filter_.children.size(); ++i)
                if (menucat::InSubtree(key, filter_.children[i].key)) in.push_back(i);
            it = owners.insert(key, in);
        }
        for (std::size_t i : *it) add(sums_[i], r);
    }
}

std::vector<CategoryRow> CategoryStatistics::rows() const {
    std::vector<CategoryRow> out;
    const auto row = [&](const QString& name, const QString& key, const Sums& s) {
        // The quantity as a whole number without separators, as a "####" format gives it.
        const double whole = std::round(s.quantity);
        // std::round takes halves away from zero: 2.5 gives "3", and -0.4 gives "0".
        out.push_back({name, key, whole == 0 ? QStringLiteral("0") : QString::number(qint64(whole)),
                       FormatAmount(s.amount), FormatAmount(s.margin)});
    };
    // The node's own row appears only if a slice brought lines for it, whereas children are listed
    // even at zero.
    if (own_.seen) row(codetree::OwnRowName(filter_.nodeName), filter_.node, own_);
    for (std::size_t i = 0; i < filter_.children.size(); ++i)
        row(filter_.children[i].name, filter_.children[i].key, sums_[i]);
    return out;
}

std::vector<CategoryRow> RunCategoryStatistics(db::Connection& lib, const CategoryFilter& f,
                                               const SliceProgress& progress, bool* complete) {
    CategoryStatistics s(f);
    bool done = true;
    // A node without children still runs for its own lines. With neither, done stays true and the
    // result is an empty list.
    if (!f.children.empty() || !f.node.isEmpty()) done = s.query().runSliced(lib, [&](const db::Rows& r) { s.take(r); }, progress);
    if (complete) *complete = done;
    return s.rows();
}

}  // namespace reports
