#pragma once
// The payments to suppliers of a period, by settled state, supplier, document and
// voucher, sorted as chosen, with the total paid; the document a payment belongs to in
// the viewer and the list printed. A back-office report; it changes no data.
#include "common/BackOfficeReport.h"
#include "purchasing/PaymentQuery.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

class Frm汽配进货结帐查询 : public BackOfficeReport {
public:
    Frm汽配进货结帐查询();
    static void Run();
    // 查询 of the supplier settlement: only with the right 汽配查询, else the alert and the refusal.
    static bool RunWithQueryRight();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ValueData();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click();
    void Sort_Click(const QString& item);  // an item of pop排序

    // The list as last queried, for the printout.
    const purchasing::PaymentFilter& listed() const { return listed_; }
    const QString& order() const { return order_; }
    const purchasing::PaymentTotals& totals() const { return totals_; }
    purchasing::PaymentFilter filter() const;

    QFrame* Frame2;
    QGroupBox* Frame1;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton退出;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空, *Command1;
    QLineEdit *Text1, *Text2, *Text3;
    ui::DataCombo* DBCombo1;
    QRadioButton *Opt结清, *Opt未结清, *Opt全部;
    QMenu* pop排序;
    QAction *pop按进货单号, *pop按供应商, *pop按日期;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query(const purchasing::PaymentFilter& f);  // throws when the list cannot be read
    void showNone();
    void clearTexts();

    purchasing::PaymentFilter listed_;
    QString order_;
    purchasing::PaymentTotals totals_;
};
