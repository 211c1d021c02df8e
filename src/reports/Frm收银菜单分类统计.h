#pragma once
// The category statistics: for the current node of the menu category tree,
// one row per direct child (for a category without children, one per
// category of its level) with the quantity, amount and margin of the settled
// lines of the row's whole subtree over a range of business dates,
// for the department in force and the sales/return/gift boxes; a totals row
// follows, and a bar chart beside the table or a bar or pie chart alone shows
// one measure. 打印 previews the table. Changes no data; 返回 stores the start
// date only.
#include "reports/DishStatistics.h"
#include "reports/LineStatisticsWindow.h"

#include <vector>

class Frm收银菜单分类统计 : public reports::LineStatisticsWindow {
public:
    Frm收银菜单分类统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void TotalValue();  // the totals into the status bar, the quantities formatted, the totals row
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    // The rows of the current node (selectedLevel) with the filters in force.
    reports::CategoryFilter filter() const;

    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton返回;

protected:
    bool runQuery(bool quiet) override;
    bool moveToRow(int) override { return true; }  // the row change only marks the row
    void Layout() override;
};
