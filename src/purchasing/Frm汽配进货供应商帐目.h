#pragma once
// The supplier account statement of a period: per supplier the posted receipts
// and returns of the period, the payments of the period, what was owed at its
// start and what is owed at its end, with totals, a bar or pie chart, the
// supplier filter, three sort orders, the supplier's documents and the
// printout. Reads only; the start date is remembered.
#include "common/BackOfficeReport.h"
#include "platform/ui/Chart.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

class Frm汽配进货供应商帐目 : public BackOfficeReport {
public:
    Frm汽配进货供应商帐目();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void MoveReport();
    void Layout() override;

    void SmartNetXpButton所有日期_Click();
    void Command1_Click();
    void View_Click();  // a view or chart-value option
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton帮助_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Sort_Click(int order);  // 1 供应商名称, 2 欠付金额, 3 应付金额
    int sortOrder() const { return order_; }

    QFrame *Frame1, *Frame2, *Frame3, *Frame4, *Frame5;
    QLineEdit* Text7;
    ui::XpButton *Command1, *SmartNetXpButton所有日期;
    QRadioButton *Opt表格, *Opt直方图, *Opt饼图, *Opt采购额, *Opt应付额;
    ui::XpButton *SmartNetXpButton排序, *SmartNetXpButton明细, *SmartNetXpButton打印, *SmartNetXpButton帮助,
        *SmartNetXpButton退出;
    QMenu* pop排序;
    QAction *pop供应商名称, *pop应付金额, *pop欠付金额;
    ui::Chart* MSChart1;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && MSFlexGrid1->rows() > 1; }

private:
    bool query();  // false: the read failed
    bool hasSuppliers() const { return MSFlexGrid1->rows() > 2; }
    void afterStep();

    int order_ = 1;
};
