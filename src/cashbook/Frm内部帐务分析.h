#pragma once
// The cash book period analysis: the sum of the entries of a date range by
// year, by month of the year or by day, for every entry or the subtree of one
// summary code, as a line or bar chart. Shows no table and writes nothing.
#include "cashbook/CashBookSums.h"
#include "cashbook/CashReportWindow.h"

#include <QRadioButton>

class Frm内部帐务分析 : public cashbook::CashReportWindow {
public:
    Frm内部帐务分析();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;

    void OptPeriod_Click() { SetSQL(); }
    void OptKind_Click();  // the chart's type only, the same figures
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton返回_Click() override;

    QFrame *Frame3, *Frame4, *Frame6;
    ui::XpButton* SmartNetXpButton显示所有日期;
    QRadioButton *Opt直方图, *Opt折条图, *Opt按年分析, *Opt按月分析, *Opt按日分析;
    QLabel *Label1, *Label2;
    // MSFlexGrid1 (the frame's) holds the period rows and is never shown.

    cashbook::Period period() const;
    // The rows of the last run.
    std::vector<cashbook::PeriodSum> Rows;

protected:
    void Layout() override;

private:
    void drawChart();
};
