#pragma once
// The business analysis: the settled bills' 价格 per year, per month of the
// year or per business day over a range of business dates, for the department
// in force (WorkDept) or all, as a grid and as a bar or line chart. Changes no
// data; only the start date is remembered.
#include "reports/ReportWindow.h"

#include <QRadioButton>

namespace reports {

// The analysis' query: the period totals of libtab over the range, for one department or all ("");
// by year and by month its closed months read from the bills' month sums.
ReportQuery BusinessAnalysisQuery(Period period, const QDate& from, const QDate& to, const QString& dept);
// Run in month slices and merged: column 0 the period, column 1 the sum, in period order.
db::Rows RunBusinessAnalysis(db::Connection& lib, Period period, const QDate& from, const QDate& to,
                             const QString& dept);

}  // namespace reports

class Frm收银营业分析 : public reports::ReportWindow {
public:
    Frm收银营业分析();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetColor() override;

    Period period() const;

    void Opt按年分析_Click() { SetSQL(); }
    void Opt按月分析_Click() { SetSQL(); }
    void Opt按日分析_Click() { SetSQL(); }
    void Opt直方图_Click();
    void Opt折条图_Click();
    void SmartNetXpButton查询_Click() { DepartmentApply_Click(); }
    void SmartNetXpButton清空_Click() { DepartmentsAll_Click(); }
    void SmartNetXpButton显示所有日期_Click() { SmartNetXpButton所有日期_Click(); }
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }

    QFrame *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame6 = nullptr;
    ui::XpButton *SmartNetXpButton退出 = nullptr, *SmartNetXpButton查询 = nullptr, *SmartNetXpButton清空 = nullptr,
                 *SmartNetXpButton显示所有日期 = nullptr;
    QRadioButton *Opt直方图 = nullptr, *Opt折条图 = nullptr, *Opt按年分析 = nullptr, *Opt按月分析 = nullptr,
                 *Opt按日分析 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr;
    ui::Chart* MSChart1 = nullptr;

protected:
    void Layout() override;
};
