#pragma once
// The dish statistics: the quantity, amount and margin of the settled lines
// per dish name, unit and unit price over a range of business dates, for the
// department in force, a category subtree and the sales/return/gift boxes, as
// a table with its total row or a pie or bar chart of one measure. 流水单
// opens the dish journal of the marked dish. Changes no data; 返回 stores the
// widths and the start date.
#include "reports/DishStatistics.h"
#include "reports/LineStatisticsWindow.h"

#include <vector>

class Frm收银菜单统计 : public reports::LineStatisticsWindow {
public:
    Frm收银菜单统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void TotalValue();  // the status bar's totals, the unit prices and the total row
    void SetShow() override;
    void SmartNetXpButton流水单_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    // The filters in force: the tree's first node selects every category.
    reports::DishFilter filter() const;
    const std::vector<reports::DishRow>& dishRows() const { return rows_; }

    ui::XpButton *SmartNetXpButton返回, *SmartNetXpButton流水单;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }  // its fixed help line offers Esc wherever the focus is
    bool runQuery(bool quiet) override;
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    std::vector<reports::DishRow> rows_;
};
