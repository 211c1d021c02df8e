#pragma once
// The department summary: the settled bills' 价格 per department over a range
// of business dates, as a grid and as a bar or pie chart beside it. Every
// department counts, an empty one as a group of its own. Changes no data.
#include "reports/ReportWindow.h"

#include <QRadioButton>

namespace reports {

// One department and its total as the grid shows it (FormatAmount).
struct DepartmentTotal {
    QString dept;
    QString amount;
};

// The totals per department over the range, in the order the grouped column
// gives them; summed over month slices and formatted once merged.
ReportQuery DepartmentSummaryQuery(const QDate& from, const QDate& to);
std::vector<DepartmentTotal> RunDepartmentSummary(db::Connection& lib, const QDate& from, const QDate& to);
// The slices of DepartmentSummaryQuery merged into the rows.
std::vector<DepartmentTotal> DepartmentTotals(const MergedSums& merged);

}  // namespace reports

class Frm收银部门汇总 : public reports::ReportWindow {
public:
    Frm收银部门汇总();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;

    void Opt直方图_Click() { SetSQL(); }
    void Opt饼图_Click() { SetSQL(); }
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    QFrame* Frame2;
    ui::XpButton* SmartNetXpButton返回;
    QRadioButton *Opt直方图, *Opt饼图;
    QLabel *Label1, *Label2;
    ui::Chart* MSChart1;
};
