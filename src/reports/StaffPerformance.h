#pragma once
// What each member of staff brought in over a range of business dates,
// optionally for one department: the takings per cashier (libtab.收银员), the
// takings and commission per waiter (tdrink.经办人, each line at its own
// 提成) and per salesman (libtab.业务员, at the salesman commission).
// Widget-free: the window, its printout and the benchmarks run the same query
// objects, month slice by month slice, merged and formatted once merged.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

struct StaffFilter {
    QDate from{}, to{};      // 统计日期, both included
    QString dept{};          // "" for all departments
    int salesCommission = 0; // percent, for the salesmen
};

enum class StaffList { Cashiers, Waiters, Salesmen };

// A settled line's commission: its amount at its own 提成 percentage, exactly (2.5 is 2.5 %).
inline const QString kLineCommission = QStringLiteral("价格 * 提成 / 100.0");

// The name and the raw sums (金额, and 提成额 but for the cashiers), grouped by name.
ReportQuery StaffQuery(StaffList list, const StaffFilter& f);

// A list row as the grid shows it: the amounts formatted by the decimals setting.
struct StaffRow {
    QString name, amount, commission;
};
// One list: the query's slices merged, names in the order the grouping gives them.
class StaffRows {
public:
    explicit StaffRows(bool commission);
    void add(const db::Rows& slice);
    std::vector<StaffRow> rows() const;

private:
    bool commission_;
    MergedSums merged_;
};
// The query run slice by slice and merged.
std::vector<StaffRow> RunStaffQuery(db::Connection& lib, const ReportQuery& q, bool commission);
inline std::vector<StaffRow> RunStaffList(db::Connection& lib, StaffList list, const StaffFilter& f) {
    return RunStaffQuery(lib, StaffQuery(list, f), list != StaffList::Cashiers);
}

// The waiter and the salesman query of the staff performance window's last
// run, text and bound values, which its printout runs again.
inline ReportQuery PrintSQL;
inline ReportQuery ListWhere;

}  // namespace reports
