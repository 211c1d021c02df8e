#pragma once
// The cash book statistics: for the summary code selected in the tree, every
// direct sub-code (for a code without sub-codes, every code of its level) with
// the sum of its subtree's entries over a date range, the
// grand total, and the same figures as bars or a pie. Writes nothing but its
// remembered start date.
#include "cashbook/CashBookSums.h"
#include "cashbook/CashReportWindow.h"

#include <QRadioButton>

class Frm内部帐务统计 : public cashbook::CashReportWindow {
public:
    Frm内部帐务统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;

    void Opt_Click() { Layout(); }  // the layout ends with the query
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton返回_Click() override;  // also Esc in the grid

    QFrame *Frame2, *Frame3;
    ui::XpButton* SmartNetXpButton所有日期;
    QRadioButton *Opt表格, *Opt饼图, *Opt直方图;
    QLabel *Label8, *Label9;
    ui::DatePicker *DTPicker1, *DTPicker2;

    // The figures of the last run.
    cashbook::SubCodeSums Sums;

protected:
    void Layout() override;

private:
    void setDates(const QDate& from, const QDate& to);  // without a query per picker
    bool settingDates_ = false;
};
