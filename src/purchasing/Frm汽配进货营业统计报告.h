#pragma once
// The purchasing of one period on one screen: the received goods net of returns
// before and after the settlement discounts, the orders and the returns, the
// payments per payment type and the purchases per purchaser. Reads only.
#include "common/BackOfficeReport.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PurchaseQuery.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

class Frm汽配进货营业统计报告 : public BackOfficeReport {
public:
    Frm汽配进货营业统计报告();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void ValueTotal();

    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void pop业务员名_Click();
    void pop业务员营业额_Click();

    QFrame* Frame3;
    QGroupBox *Frame1, *Frame2;
    QLabel *Label3, *Label4, *Label5, *Label6, *Label8, *Label9, *Label10, *Label11;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text6, *Text7;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton退出;
    ui::FlexGrid *MSFlexGrid2, *MSFlexGrid3;
    QMenu* pop排序;
    QAction *pop业务员名, *pop业务员营业额;

private:
    void sortPurchasers(int col, bool ascending);

    std::vector<purchasing::ClerkSum> clerks_;
    std::vector<purchasing::PaymentRecords::MethodSum> methods_;
};
