#pragma once
// The cash book's working list: entries by date range, summary-code subtree
// and person, totalled, sorted, added (the editor opens on the new entry at
// once), edited, deleted and printed. The list is read a page at a time as it
// scrolls into view; its count and total come from their own statement.
#include "cashbook/CashBook.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <memory>

class Frm内部帐务登入 : public ui::Window {
public:
    Frm内部帐务登入();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();
    void SetSQL();
    void SetLastLine();
    void SetTreeShow();
    void ValuePrice();
    void Adjst();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void TreeView1_Click() { SetSQL(); }
    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton返回_Click();
    void pop日期_Click() { sortBy(cashbook::Sort::DateSummary); }
    void pop摘要_Click() { sortBy(cashbook::Sort::SummaryDate); }
    void pop输入次序_Click() { sortBy(cashbook::Sort::Input); }

    // The filter the controls stand for; what SetSQL queries.
    cashbook::ListFilter filter() const;
    qint64 currentId() const;  // 编号 of the current entry; 0 when the list is empty
    int listed() const { return int(totals_.rows); }

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton编辑, *SmartNetXpButton删除, *SmartNetXpButton排序,
        *SmartNetXpButton打印, *SmartNetXpButton返回;
    QGroupBox* Frame1;
    ui::DatePicker *DTPicker1, *DTPicker2;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::DataCombo* DBCombo4;
    ui::TreeView* TreeView1;
    ui::FlexGrid* MSFlexGrid1;
    QMenu* pop排序;
    QAction *pop日期, *pop摘要, *pop输入次序;

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void sortBy(cashbook::Sort s);
    void query(int current = 1);  // the rows of the current filter into the grid, formatted and totalled; the
                                  // page of row `current` (1-based) read first
    void queryAtEnd();            // the rows queried, the last entry current
    bool selectEntry(qint64 id);  // the grid's row of that entry, when listed
    void showRow(int row);       // current row, with the last row about four above the bottom
    void editEntry(qint64 id);   // the editor on that entry, then the list read again

    cashbook::Sort sort_ = cashbook::Sort::Input;
    cashbook::ListTotals totals_;
    cashbook::ListFilter listedFilter_;  // what the grid shows
    std::shared_ptr<db::Connection> car_;
    std::unique_ptr<KeysetPager> pager_;
    bool laying_ = false;
    QSize laidOut_;  // the size the list was last laid out and read at
};
