#pragma once
// The settlement of one table's bill (a board table or the retail counter's "零售"):
// its figures, the payments taken so far and the next payment by payment type. A payment
// below the amount due is stored and the window stays open; the final one closes the bill
// and frees the table. A 记帐 payment is charged to the table's member card, whose figures
// the window shows. Every payment is stored by the settlement service: the window asks
// and shows, and never writes a table itself. A fresh window at every opening.
#include "frontdesk/Settlement.h"
#include "members/MemberCards.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm收银结帐确认 : public ui::Window {
public:
    Frm收银结帐确认();
    static void Run();  // load from the shared variables, show modally, unload

    // False, after telling why, when the files cannot be read: the window stays closed.
    bool Form_Load();

    // The Parts' routines.
    void ShowLibValue();      // the member card's figures, from the card as stored now
    bool SetPrice();          // the figures, the payments and the proposed payment; false after a told error
    void SetNoShowLib();      // no card: the card frame hidden, the window as it is
    void SetLibBank();        // the card's value labels emptied
    bool SetLinValue(double amount);  // a 记帐 of `amount` checked and confirmed; stores nothing
    // 记帐 chosen: the table's card, read as stored now, is usable; false after telling why.
    bool CardChosen();
    void SetColor();

    // Handlers.
    void Text9_GotFocus();
    bool Text9_KeyDown(int key);
    void DBCombo2_GotFocus();
    bool DBCombo2_KeyDown(int key);
    void DBCombo2_Click();  // a payment type picked from the list
    void DBCombo2_LostFocus();
    void MSFlexGrid1_GotFocus();
    bool MSFlexGrid1_KeyDown(int key);
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton退出_Click();

    QGroupBox *Frame2, *Frame3, *Frame6, *Frame7, *Frame4;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton确认, *SmartNetXpButton退出;
    // Frame3, row by row: 编号 收银员 预收订金 / 台卡号 消费金额 已收金额 / 客户名称 折扣 最底消费 /
    // 会员编号 应收总额 实际应收; Frame6: 本次收款, 找零.
    QLineEdit *Text2, *Text15, *Text8, *Text3, *Text10, *Text14, *Text4, *Text11, *Text12, *Text1, *Text6, *Text7;
    QCheckBox* Chk免单;
    QLineEdit *Text9, *Text5;
    ui::DataCombo* DBCombo2;
    ui::FlexGrid* MSFlexGrid1;
    // Frame4: 姓名 类型 允许折扣 单位 有效日期 透支限额 卡内金额 已消费总额 卡内余额 记帐后余额.
    QLabel *Label30, *Label28, *Label26, *Label14, *Label13, *Label16, *Label23, *Label25, *Label19, *Label21;

    std::optional<db::Recordset> Dat帐单表;  // the occupancy's payments, as the grid shows them
    std::optional<db::Recordset> Dat方式;    // the payment types

    const SettlementView& view() const { return view_; }

protected:
    void onEscape() override {}  // Esc leaves from the grid only

private:
    void PaymentStep();
    double owed() const;
    std::optional<double> typedPayment();
    void readPayments();
    void tellLimit();

    BillToSettle bill_;
    SettlementView view_;
    std::optional<members::Card> card_;  // as ShowLibValue last read it
    bool following_ = false;
};
