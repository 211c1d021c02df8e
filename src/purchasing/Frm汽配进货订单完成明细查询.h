#pragma once
// The purchase order lines of a period with what the posted receipts of their
// order delivered: the first receipt's number, the quantity received and what is
// still outstanding, filtered, totalled and handed to the printout. Reads only.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseQuery.h"

#include <QGroupBox>
#include <QLineEdit>

class Frm汽配进货订单完成明细查询 : public BackOfficeReport {
public:
    Frm汽配进货订单完成明细查询();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ShowItenNam();
    void ValuePrice();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click();  // the supplier picker
    void Command2_Click();  // the goods picker

    purchasing::CompletionFilter filter() const;
    int listed() const { return int(rows_.size()); }

    QFrame* Frame2;
    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton所有日期, *Command1, *Command2;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton宽度, *SmartNetXpButton退出;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    std::vector<std::vector<QVariant>> rows_;
    bool byDate_ = false;  // set by 所有日期 for the rest of the window's life
};
