#pragma once
// The last step before a supplier payment is stored: the payment of ShownPayment() in
// read-only fields with what stays owed after it; 打印 shows the voucher. 确认 answers
// ConfirmOK true, every other way out false. It reads and writes no table.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class Frm汽配进货结帐确认单 : public ui::Window {
public:
    Frm汽配进货结帐确认单();
    static void Run();

    void Form_Load();
    void SetColor();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    QGroupBox *Frame1, *Frame2;
    QLabel* Label1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12,
        *Text13, *Text14, *Text15;
    QCheckBox *Check1, *Check2;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton确认, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
};
