#pragma once
// The settled lines ordered on a range of days, narrowed by the start of the
// dish name, the department, the staff member and a category subtree, with
// their count, amount, cost and commission in the status bar. Changes no data;
// stores its widths and start date on closing. Long lists are read a page at
// a time as they scroll into view.
#include "reports/ReportWindow.h"
#include "reports/SoldDishes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <memory>

class Frm收银销售菜单查询 : public reports::ReportWindow {
public:
    Frm收银销售菜单查询();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void ValuePrice();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }

    reports::SoldDishFilter filter() const;
    const reports::SoldDishTotals& totals() const { return totals_; }
    int queriesRun() const { return queries_; }  // SetSQL runs since the window was made

    QGroupBox* Frame1;
    QFrame* Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Text1, *Text2;  // 菜单名称, 台面名称
    ui::DataCombo* DBCombo2;   // 经办人 (DBCombo1 is the department box)
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton所有日期;
    ui::XpButton *SmartNetXpButton退出, *SmartNetXpButton排序;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void showList();
    void showFailure(const std::exception& e);  // an empty list, and what failed  // the last completed query's lines, a page at a time
    void alignColumns();

    reports::SoldDishTotals totals_;
    std::shared_ptr<db::Connection> lib_;
    std::unique_ptr<KeysetPager> pager_;
    bool queryQueued_ = false;
    int queries_ = 0;
};
