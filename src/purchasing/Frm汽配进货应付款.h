#pragma once
// What is owed to each supplier now: his opening payable with his open posted
// receipts and returns, what of it was paid and the difference (what the account
// statement owes him), with totals, a bar or pie chart, the supplier filter,
// sorting, the supplier's open documents, the payment query and the printout.
// Reads only.
#include "common/BackOfficeReport.h"
#include "platform/ui/Chart.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

class Frm汽配进货应付款 : public BackOfficeReport {
public:
    Frm汽配进货应付款();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void ValueTotal();
    void Layout() override;

    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void Command1_Click();
    void View_Click();  // 表格, 饼图 or 直方图
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton付款查询_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton帮助_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void pop供应商_Click();
    void pop供应商进货额_Click();
    void pop欠付供应商金额_Click();

    QFrame *Frame1, *Frame2, *Frame4;
    QLineEdit* Text2;
    ui::XpButton *Command1, *SmartNetXpButton查询, *SmartNetXpButton清空;
    QRadioButton *Opt表格, *Opt饼图, *Opt直方图;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton付款查询, *SmartNetXpButton排序, *SmartNetXpButton打印,
        *SmartNetXpButton帮助, *SmartNetXpButton退出;
    QMenu* pop排序;
    QAction *pop供应商, *pop供应商进货额, *pop欠付供应商金额;
    ui::Chart* MSChart1;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && MSFlexGrid1->rows() > 1; }

private:
    void sortBy(int col, bool ascending);
    void afterStep();  // the row-change step and the focus to the grid

    bool read_ = false;  // the grid holds a list read whole, its totals row last
};
