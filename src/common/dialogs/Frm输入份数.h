#pragma once
// How many portions of a dish: the quantity (negative for a return), a handler
// and a remark; refuses more than the stock of the dish's goods item holds.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

class Frm输入份数 : public ui::Window {
public:
    static Frm输入份数& Instance();
    static void Run();

    void Form_Load();
    void Opt点单_Click();
    void Opt退单_Click();
    void Opt赠送_Click();
    void SmartNetXpButton加_Click();
    void SmartNetXpButton减_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit* Text1;
    ui::DataCombo* DBCombo1;  // handler
    ui::DataCombo* DBCombo2;  // remark
    QRadioButton *Opt点单, *Opt退单, *Opt赠送;
    ui::XpButton *SmartNetXpButton加, *SmartNetXpButton减, *SmartNetXpButton确认, *SmartNetXpButton取消;

    // The stock the quantity is checked against; none when the dish draws on no stock row.
    std::optional<double> stockLimit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void onEscape() override { SmartNetXpButton取消_Click(); }

private:
    Frm输入份数();
    // The quantity the buttons work on; none, told, when the box holds one too large to be a number.
    std::optional<double> quantity();
    void setQuantity(double q);
    bool giftAllowed();
};
