#pragma once
// The posted purchase documents of a period with their filters, kinds and
// settlement, the count and three totals, one document in the viewer and the
// list printed. A back-office report; it changes no data.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseQuery.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

class Frm汽配进货单查询 : public BackOfficeReport {
public:
    Frm汽配进货单查询();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ValuePrice();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click();
    void Sort_Click(const QString& item);  // an item of pop排序

    // The list as last queried, for the printout.
    const purchasing::DocumentFilter& listed() const { return listed_; }
    const QString& order() const { return order_; }
    const purchasing::ListTotals& totals() const { return totals_; }
    purchasing::DocumentFilter filter() const;

    QFrame *Frame2, *Frame5;
    QGroupBox *Frame1, *Frame3, *Frame4;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton退出;
    ui::XpButton *SmartNetXpButton显示所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空, *Command1;
    QLineEdit *Text1, *Text2;
    ui::DataCombo *DBCombo2, *DBCombo4;
    QCheckBox *Chk进货, *Chk退货;
    QRadioButton *Opt结清, *Opt未结清, *Opt全部;
    QMenu* pop排序;
    QAction *pop类型, *pop进货单号, *pop供应商, *pop日期, *pop仓库, *pop仓管员, *pop业务员;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    bool query(const purchasing::DocumentFilter& f);
    void clearFilters();

    purchasing::DocumentFilter listed_;
    QString order_;
    purchasing::ListTotals totals_;
    std::shared_ptr<db::Connection> car_;
};
