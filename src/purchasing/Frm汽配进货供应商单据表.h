#pragma once
// The posted receipts and returns of a period, one row per document, with the
// amount payable and due, the discount, the allowance, whether it is settled,
// what was paid on it and what is owing; filtered by settlement, supplier,
// number, clerk and warehouse; a document paid through the one-document payment
// or shown in the viewer. Changes no data itself; widths and the start date are kept.
#include "common/BackOfficeReport.h"
#include "purchasing/SupplierAccounts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

class Frm汽配进货供应商单据表 : public BackOfficeReport {
public:
    Frm汽配进货供应商单据表();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ShowColor();  // the four totals

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton付款_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click();

    purchasing::DocumentFilter filter() const;
    const purchasing::SupplierDocumentTotals& totals() const { return totals_; }

    QFrame *Frame2, *Frame3;
    QGroupBox *Frame1, *Frame4;
    ui::XpButton *SmartNetXpButton付款, *SmartNetXpButton明细, *SmartNetXpButton退出, *SmartNetXpButton所有日期;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *Command1;
    QLineEdit *Text1, *Text2;
    ui::DataCombo *DBCombo1, *DBCombo2;
    QRadioButton *Opt结清, *Opt未结清, *Opt全部;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && gridRow <= totals_.count; }
    void Layout() override;

private:
    bool query(const purchasing::DocumentFilter& f);

    purchasing::SupplierDocumentTotals totals_;
    bool read_ = false;
};
