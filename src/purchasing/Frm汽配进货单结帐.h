#pragma once
// The payment of one purchase document DocId: its figures and payments so far, its
// discount (stored at once) and one payment through purchasing::SupplierPayments after
// the confirmation dialog. DataChanged is true once a payment is stored.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"
#include "purchasing/PaymentEntry.h"
#include "purchasing/SupplierPayments.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class Frm汽配进货单结帐 : public ui::Window {
public:
    Frm汽配进货单结帐();
    static void Run();

    void Form_Load();
    void ValueDate();
    void SetColor();
    void Text2_Enter();  // the discount, applied and stored
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton退出_Click();
    // The payment as entered, for the confirmation and the voucher.
    purchasing::Payment CurrentPayment() const;

    QGroupBox *Frame1, *Frame2;
    QFrame* Frame3;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12,
        *Text13, *Text14, *Text15, *Text16;
    QCheckBox* Check1;
    ui::DataCombo *DBCombo1, *DBCombo2;
    ui::DatePicker* DTPicker1;
    ui::FlexGrid* MSFlexGrid2;
    ui::XpButton *SmartNetXpButton结帐, *SmartNetXpButton退出;

protected:
    void onEscape() override { SmartNetXpButton退出_Click(); }

private:
    bool read();
    purchasing::PaymentFields Fields() const;
    QString proposedVoucher_;
    QString appliedDiscount_;  // the discount text last applied
    double subtotal_ = 0, amount_ = 0, discount_ = 0, paid_ = 0;
};
