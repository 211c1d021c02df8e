#pragma once
// What each member of staff brought in over a range of business dates: the
// cashiers' takings, the waiters' and the salesmen's takings and commission.
// Three option buttons choose the list shown, with a bar chart of its amounts
// beside it; two buttons sort it; the waiter and salesman lists print through
// Frm收银业绩统计打印. Changes no data; stores its widths and start date.
#include "reports/ReportWindow.h"
#include "reports/StaffPerformance.h"

#include <QRadioButton>

class Frm收银业绩统计 : public reports::ReportWindow {
public:
    Frm收银业绩统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;

    void SmartNetXpButton查询_Click() { DepartmentApply_Click(); }
    void SmartNetXpButton所有部门_Click() { DepartmentsAll_Click(); }
    void SmartNetXpButton姓名排序_Click();
    void SmartNetXpButton按金额排序_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    reports::StaffFilter filter() const;
    // The grid of the chosen option button; null when none is chosen.
    ui::FlexGrid* shownGrid() const;

    QFrame *Frame3, *Frame1, *Frame2, *Frame5;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton姓名排序, *SmartNetXpButton按金额排序, *SmartNetXpButton返回;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton所有部门, *SmartNetXpButton显示所有日期;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QRadioButton *Opt收银员, *Opt服务员, *Option业务员;
    ui::FlexGrid *MSFlexGrid2, *MSFlexGrid3;  // waiters, salesmen (MSFlexGrid1: cashiers)
    ui::Chart* MSChart1;

protected:
    void Layout() override;
};
