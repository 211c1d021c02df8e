#pragma once
// The business statistics: takings, discounts, time charges, deposits, free
// bills, the dish sales, gifts and returns, the amount per category and per
// payment type over a range of business dates, for the department in the box
// or all. Changes no data; 打印 opens its printout, which reads the figure
// boxes and both grids.
#include "reports/BusinessStatistics.h"
#include "reports/ReportWindow.h"

#include <QGroupBox>
#include <QLineEdit>

class Frm收银营业统计 : public reports::ReportWindow {
public:
    Frm收银营业统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetSqlBuMen();  // the department in force into the status bar
    void SetValue();     // the figures and the two total rows from the last run
    void SetShow() override;
    void SaveWidth() override;

    void SmartNetXpButton查询_Click() { DepartmentApply_Click(); }
    void SmartNetXpButton所有部门_Click() { DepartmentsAll_Click(); }
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    QFrame *Frame1, *Frame3;
    QGroupBox *Frame2, *Frame4;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton返回;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton所有部门;
    QLabel *Label开始日期, *Label结束日期;
    // Figure boxes: 1 营业总额, 2 优惠总额, 3 菜品销售总额, 4 菜品赠送总额,
    // 5 菜品退单总额, 6 计时总额, 7 已收订金, 8 免单总额.
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    ui::FlexGrid* MSFlexGrid3;  // amount per payment type; the frame's MSFlexGrid1 is the category grid

    // The figures of the last completed run.
    std::optional<reports::BusinessFigures> Figures;
};
