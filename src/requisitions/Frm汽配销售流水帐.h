#pragma once
// The issue journal of one goods item (LookupCode, LookupName): its lines of every
// document but the orders and transfers in a period, issued or not, narrowed by type and
// warehouse, with the totals, the document of a line and the item's stock per warehouse.
// Reads only; keeps its start date.
#include "common/BackOfficeReport.h"
#include "requisitions/IssueReports.h"

#include <QGroupBox>
#include <QLineEdit>

class Frm汽配销售流水帐 : public BackOfficeReport {
public:
    Frm汽配销售流水帐();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void ValueTotal();
    void Adjst() override;

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton采购单表_Click();
    void SmartNetXpButton库存_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    requisitions::JournalFilter filter() const;
    bool hasItem() const { return hasItem_; }
    const db::Rows& journal() const { return rows_; }
    bool showsCost() const { return cost_; }

    QGroupBox *Frame1, *Frame11;
    QFrame *Frame2, *Frame3;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QLabel *Label1, *Label12, *Label14, *Label16;
    ui::DataCombo *Combo1, *Combo2;
    ui::FlexGrid* MSFlexGrid2;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::XpButton *SmartNetXpButton采购单表, *SmartNetXpButton库存, *SmartNetXpButton返回;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    bool hasItem_ = false, cost_ = false;
    QString code_, name_;  // the item's stock row as stored
    db::Rows rows_;
};
