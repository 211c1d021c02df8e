#pragma once
// The lines of posted purchase receipts and returns of a period, narrowed by
// kind, goods, supplier, codes, warehouse and category; the count and totals
// in the status bar, one line's detail and the list printed. Changes no data.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseReports.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

class Frm汽配进货明细查询 : public BackOfficeReport {
public:
    Frm汽配进货明细查询();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ShowItemName();
    void ValueDate();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton宽度_Click() { widthDialog(); }
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click() { pickSupplier(Text2); }
    void Command2_Click() { pickGoods(Txt名称); }
    void Sort_Click(const QString& item);  // an item of pop排序

    purchasing::LineFilter filter() const;
    const purchasing::LineFilter& listed() const { return listed_; }
    const QString& sort() const { return sort_; }
    const purchasing::DetailTotals& totals() const { return totals_; }

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame3, *Frame5;
    QLabel *Label名称, *Label编码;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton宽度,
        *SmartNetXpButton退出;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton显示所有日期, *Command1, *Command2;
    QLineEdit *Txt名称, *Text2, *Text3, *Text1;
    ui::DataCombo* DBCombo2;
    QCheckBox *Chk进货, *Chk退货;
    QMenu* pop排序;
    QAction *pop名称, *pop型号, *pop单号, *pop供应商, *pop日期, *pop仓库;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query(const purchasing::LineFilter& f);
    void showEmpty();

    purchasing::LineFilter listed_;
    QString sort_;
    purchasing::DetailTotals totals_;
};
