#pragma once
// The journal of one goods item (LookupCode, LookupName): its posted lines of every
// purchase-side kind but the orders in a period, with the net totals, the document
// of a line and the item's stock per warehouse. Reads only.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseQuery.h"

#include <QGroupBox>
#include <QLineEdit>

class Frm汽配进货流水帐 : public BackOfficeReport {
public:
    Frm汽配进货流水帐();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void ValueTotal();
    void Adjst() override;

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton采购单表_Click();
    void SmartNetXpButton库存_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    purchasing::JournalFilter filter() const;
    bool hasItem() const { return hasItem_; }
    int listed() const { return int(rows_.size()); }

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame11;
    QLineEdit *Text1, *Text2, *Text3;
    QLabel *Label1, *Label4, *Label14;
    ui::DataCombo *Combo1, *Combo2;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::XpButton *SmartNetXpButton采购单表, *SmartNetXpButton库存, *SmartNetXpButton返回;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void findItem();

    bool hasItem_ = false;
    QString code_, name_;  // the item's stock row
    std::vector<std::vector<QVariant>> rows_;
};
