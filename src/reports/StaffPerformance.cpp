/*
 * Builds the query of one staff list and merges its slices into rows for the grid. StaffQuery()
 * prepares the same list twice, over the settled records and over the month sums, and joins both
 * into one query. RunStaffQuery() feeds its slices to StaffRows, which adds them up by name.
 */
#include "reports/StaffPerformance.h"

#include "common/Formats.h"
#include "common/MonthSums.h"

#include <algorithm>

namespace reports {

ReportQuery StaffQuery(StaffList list, const StaffFilter& f) {
    Amount(QStringLiteral("0"));  // a decimals setting the amounts cannot be shown with fails first
    ReportQuery q, sums;
    // Both statements of a case must give the same columns in the same order, as StaffRows reads
    // them by position.
    switch (list) {
    case StaffList::Cashiers:
        q = ReportQuery(QStringLiteral("SELECT 收银员, sum(价格) AS 金额 FROM libtab"));
        sums = ReportQuery(QStringLiteral("SELECT 收银员, sum(价格) AS 金额 FROM ") + monthsums::kBills);
        break;
    case StaffList::Waiters:
        q = ReportQuery(QStringLiteral("SELECT 经办人, sum(价格) AS 金额, sum(%1) AS 提成额 FROM tdrink").arg(kLineCommission));
        // Each line has its own percentage, so the month sums must hold the commission ready: 100
        // at 2 and 100 at 5 make 7, which the summed 200 no longer tells.
        sums = ReportQuery(QStringLiteral("SELECT 经办人, sum(金额) AS 金额, sum(提成额) AS 提成额 FROM ") +
                           monthsums::kWaiters);
        break;
    case StaffList::Salesmen:
        q = ReportQuery(QStringLiteral("SELECT 业务员, sum(价格) AS 金额, sum(价格 * ? / 100.0) AS 提成额 FROM libtab"),
                        {f.salesCommission});
        // One rate holds for all bills, so it can be applied after summing. 100.0 keeps the
        // division from being an integer one: 250 at 3 gives 7.5, not 7.
        sums = ReportQuery(
            QStringLiteral("SELECT 业务员, sum(价格) AS 金额, sum(价格) * ? / 100.0 AS 提成额 FROM ") + monthsums::kBills,
            {f.salesCommission});
        break;
    }
    const QString name = list == StaffList::Cashiers ? QStringLiteral("收银员")
                         : list == StaffList::Waiters ? QStringLiteral("经办人")
                                                      : QStringLiteral("业务员");
    q.dateRange(QStringLiteral("统计日期"), f.from, f.to);
    sums.dateRange(QStringLiteral("月份"), f.from, f.to);
    for (ReportQuery* each : {&q, &sums}) {
        // Drops records without a waiter or salesman, NULL included; the cashiers' list keeps its
        // unnamed ones.
        if (list != StaffList::Cashiers) each->where(name + QStringLiteral(" <> ''"));
        each->department(QStringLiteral("部门"), f.dept);
    }
    // The lines group by day as well: one pass along the (统计日期, 经办人) index, no sort of
    // every line by its waiter; the days merge into their waiter.
    q.groupBy(list == StaffList::Waiters ? QStringLiteral("统计日期, 经办人") : name);
    sums.groupBy(name);
    return q.closedMonthsFrom(list == StaffList::Waiters ? monthsums::kWaiters : monthsums::kBills, sums);
}

// Column 0 is the key and the others are summed. commission must be false for the cashiers' query,
// which has no third column.
StaffRows::StaffRows(bool commission)
    : commission_(commission),
      merged_({0}, commission ? std::vector<int>{1, 2} : std::vector<int>{1}) {}

void StaffRows::add(const db::Rows& slice) { merged_.add(slice); }

// Amounts are formatted only after merging: at two decimals, slices of 1.004 and 1.004 give 2.01,
// where rounding each first would give 2.00.
std::vector<StaffRow> StaffRows::rows() const {
    std::vector<StaffRow> out;
    for (const auto& r : merged_.rows().rows)
        out.push_back({r[0].toString(), FormatAmount(r[1].toDouble()),
                       commission_ ? FormatAmount(r[2].toDouble()) : QString()});
    // The slices' names in one order, as one statement over the range gives them.
    std::stable_sort(out.begin(), out.end(),
                     [](const StaffRow& a, const StaffRow& b) { return NocaseOrder(a.name) < NocaseOrder(b.name); });
    return out;
}

std::vector<StaffRow> RunStaffQuery(db::Connection& lib, const ReportQuery& q, bool commission) {
    StaffRows rows(commission);
    q.runSliced(lib, [&](const db::Rows& r) { rows.add(r); });
    return rows.rows();
}

}  // namespace reports
