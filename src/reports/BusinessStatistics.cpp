/*
 * Works out the takings, line amounts and payments of a date range. Each query function pairs a
 * statement over the detail tables with one over the month sums, with the columns the merge reads
 * in the same places. BusinessStatistics gives out the queries by index, adds each slice to the
 * MergedSums of the same index and formats the merged sums in figures(). RunBusinessStatistics
 * drives this loop and stops when a run is cancelled.
 */
#include "reports/BusinessStatistics.h"

#include "common/Formats.h"
#include "common/MonthSums.h"

#include <algorithm>

namespace reports {

namespace {

// The sales total and the category list share one statement (lines not given away), run once.
enum Query { Gift, Return, Category, Bills, Payment };

// The line queries group by day as well: one pass along the date index, no
// sort of every line by its category; the days merge into their category.
ReportQuery lineAmounts(const BusinessFilter& f, const QString& kind) {
    ReportQuery q(QStringLiteral("SELECT 分类, sum(价格) AS 金额, 统计日期 FROM tdrink"));
    q.dateRange(QStringLiteral("统计日期"), f.from, f.to)
        .department(QStringLiteral("部门"), f.dept)
        .where(kind)
        .groupBy(QStringLiteral("统计日期, 分类"));
    // The month sums keep the line kind in 折扣 and 份数, so the same condition picks them.
    ReportQuery sums(QStringLiteral("SELECT 分类, sum(金额) AS 金额, max(月份) AS 统计日期 FROM ") + monthsums::kCategories);
    // The merge addresses columns by position, so the name must stay at 0 and the amount at 1 in
    // both statements; max(月份) merely fills the place of the date.
    sums.dateRange(QStringLiteral("月份"), f.from, f.to)
        .department(QStringLiteral("部门"), f.dept)
        .where(kind)
        .groupBy(QStringLiteral("分类"));
    return q.closedMonthsFrom(monthsums::kCategories, sums);
}

// Formats merged sums, not those of single slices, so rounding happens once per name. The sort
// ignores case, and being stable it leaves names that compare equal in their merged order.
std::vector<AmountRow> amountRows(const MergedSums& m) {
    std::vector<AmountRow> out;
    for (const auto& row : m.rows().rows) out.push_back({row[0].toString(), FormatAmount(row[1].toDouble())});
    std::stable_sort(out.begin(), out.end(),
                     [](const AmountRow& a, const AmountRow& b) { return NocaseOrder(a.name) < NocaseOrder(b.name); });
    return out;
}

// The window adds up the amounts as they are shown.
double shownSum(const std::vector<AmountRow>& rows) {
    // With amounts shown as whole numbers, 1.4 and 1.4 are listed as 1 and 1 and give 2 here,
    // while the raw sum 2.8 would show as 3 and disagree with the list.
    double sum = 0;
    for (const AmountRow& r : rows) sum += ReportNumber(r.amount);
    return sum;
}

}  // namespace

ReportQuery GiftAmountQuery(const BusinessFilter& f) { return lineAmounts(f, QStringLiteral("折扣=3")); }
// The line kinds overlap: a line with 折扣 1 and 份数 -1 counts here and in the sales total, and one
// with 折扣 3 and 份数 -1 counts here and among the gifts.
ReportQuery ReturnAmountQuery(const BusinessFilter& f) { return lineAmounts(f, QStringLiteral("份数<0")); }
ReportQuery SalesAmountQuery(const BusinessFilter& f) { return lineAmounts(f, QStringLiteral("折扣<>3")); }
ReportQuery CategoryAmountQuery(const BusinessFilter& f) { return lineAmounts(f, QStringLiteral("折扣<>3")); }

// The bill list summed where it is read: a 实收 that is empty or no number is
// neither takings nor a free bill.
ReportQuery BillListQuery(const BusinessFilter& f) {
    // SQLite orders text above every number, so without the typeof test an empty text 实收 would
    // pass as above 0. A CASE without a match yields null, which sum skips: 实收 80 with 价格 100 adds
    // 100 to 营业总额, 实收 0 with 价格 60 adds 60 to 免单总额.
    ReportQuery q(QStringLiteral(
        "SELECT sum(CASE WHEN 实收>0 AND typeof(实收)<>'text' THEN 价格 END) AS 营业总额, sum(优惠值) AS 优惠总额, "
        "sum(房费值) AS 计时总额, sum(订金) AS 已收订金, sum(CASE WHEN 实收=0 THEN 价格 END) AS 免单总额 FROM libtab"));
    q.dateRange(QStringLiteral("统计日期"), f.from, f.to).department(QStringLiteral("部门"), f.dept);
    ReportQuery sums(QStringLiteral("SELECT sum(营业总额) AS 营业总额, sum(优惠总额) AS 优惠总额, sum(计时总额) AS 计时总额, "
                                    "sum(已收订金) AS 已收订金, sum(免单总额) AS 免单总额 FROM ") +
                     monthsums::kBills);
    sums.dateRange(QStringLiteral("月份"), f.from, f.to).department(QStringLiteral("部门"), f.dept);
    return q.closedMonthsFrom(monthsums::kBills, sums);
}

ReportQuery PaymentAmountQuery(const BusinessFilter& f) {
    ReportQuery q(QStringLiteral("SELECT 结帐方式, sum(帐单表.金额) AS 金额小计 FROM libtab, 帐单表"));
    // Date and department are those of the bill, so a payment counts on its bill's 统计日期. A bill
    // paid in two ways adds each part to its own 结帐方式.
    q.where(QStringLiteral("libtab.编号=帐单表.库编号"))
        .dateRange(QStringLiteral("libtab.统计日期"), f.from, f.to)
        .department(QStringLiteral("libtab.部门"), f.dept)
        .groupBy(QStringLiteral("结帐方式"));
    ReportQuery sums(QStringLiteral("SELECT 结帐方式, sum(金额) AS 金额小计 FROM ") + monthsums::kPayments);
    sums.dateRange(QStringLiteral("月份"), f.from, f.to)
        .department(QStringLiteral("部门"), f.dept)
        .groupBy(QStringLiteral("结帐方式"));
    return q.closedMonthsFrom(monthsums::kPayments, sums);
}

BusinessStatistics::BusinessStatistics(BusinessFilter filter) : filter_(std::move(filter)) {
    // A decimals setting the amounts cannot be shown with fails before any query runs.
    Amount(QStringLiteral("0"));
    // The order of creation makes merged_[i] belong to query(i). The bill figures have no key
    // column, so their slices fold into a single row of five sums; the others are keyed by the
    // name in column 0.
    for (int i = 0; i < kQueries; ++i) {
        if (i == Bills) merged_.emplace_back(std::vector<int>{}, std::vector<int>{0, 1, 2, 3, 4});
        else merged_.emplace_back(std::vector<int>{0}, std::vector<int>{1});
    }
}

ReportQuery BusinessStatistics::query(int i) const {
    switch (i) {
    case Gift: return GiftAmountQuery(filter_);
    case Return: return ReturnAmountQuery(filter_);
    case Category: return CategoryAmountQuery(filter_);
    case Bills: return BillListQuery(filter_);
    default: return PaymentAmountQuery(filter_);
    }
}

void BusinessStatistics::take(int i, const db::Rows& slice) { merged_[std::size_t(i)].add(slice); }

BusinessFigures BusinessStatistics::figures() const {
    BusinessFigures out;
    // Without rows, gifts and returns show the bare text given in none, whereas the sales total
    // passes null and shows a formatted zero.
    const auto lineTotal = [&](int q, const char* none) {
        const std::vector<AmountRow> rows = amountRows(merged_[std::size_t(q)]);
        return rows.empty() && none ? QString::fromUtf8(none) : FormatAmount(shownSum(rows));
    };
    out.gifts = lineTotal(Gift, "0");
    out.returns = lineTotal(Return, "0");
    out.sales = lineTotal(Category, nullptr);
    out.categories = amountRows(merged_[Category]);
    out.categoryTotal = FormatAmount(shownSum(out.categories));
    out.payments = amountRows(merged_[Payment]);
    out.paymentTotal = FormatAmount(shownSum(out.payments));

    const auto& bills = merged_[Bills].rows().rows;
    // The column numbers follow the SELECT order of BillListQuery. Before a slice has been taken
    // there is no row, and the figure is a formatted 0.
    const auto bill = [&](int c) { return FormatAmount(bills.empty() ? 0 : bills[0][std::size_t(c)].toDouble()); };
    out.takings = bill(0);
    out.discounts = bill(1);
    out.roomFees = bill(2);
    out.deposits = bill(3);
    out.freeBills = bill(4);
    return out;
}

BusinessFigures RunBusinessStatistics(db::Connection& lib, const BusinessFilter& f, const SliceProgress& progress,
                                      bool* complete) {
    BusinessStatistics s(f);
    bool done = true;
    for (int i = 0; i < BusinessStatistics::kQueries && done; ++i) {
        // Places one query's progress on a scale for all of them: slice 3 of 12 in query 2 reports
        // 2 * 12 + 3 = 27 of 60. An empty progress stays empty instead of being wrapped in a
        // callable that would invoke it.
        const SliceProgress each = progress ? SliceProgress([&, i](int d, int n) {
            return progress(i * n + d, BusinessStatistics::kQueries * n);
        })
                                            : SliceProgress();
        done = s.query(i).runSliced(lib, [&](const db::Rows& r) { s.take(i, r); }, each);
    }
    if (complete) *complete = done;
    return s.figures();
}

}  // namespace reports
