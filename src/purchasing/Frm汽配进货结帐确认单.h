#pragma once
// The last step before a supplier payment is stored: the payment of ShownPayment() in
// read-only fields with what stays owed after it; 打印 shows the voucher. 确认 answers
// ConfirmOK true, every other way out false. It reads and writes no table.
#include "common/ConfirmWindow.h"

#include <QCheckBox>
#include <QGroupBox>

class Frm汽配进货结帐确认单 : public ConfirmWindow {
public:
    Frm汽配进货结帐确认单();
    static void Run();

    void Form_Load();
    void SetColor();
    void SmartNetXpButton打印_Click();

    QGroupBox *Frame1, *Frame2;
    QLabel* Label1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12,
        *Text13, *Text14, *Text15;
    QCheckBox *Check1, *Check2;
    ui::XpButton* SmartNetXpButton打印;
};
