#pragma once
// The top-ups of one member card (TopUpCardNo) beside its charges: a top-up is
// added with amount 0 and today's date, then given its date and amount, or
// deleted. The status bar shows the balance, the charges and the top-ups; the
// card's stored balance changes with every top-up confirmed or deleted.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm会员充值 : public ui::Window {
public:
    Frm会员充值();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetFlag(bool enabled);
    void SetShow();
    void SaveWidth();
    void Adjst();
    void ValuePrice();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void Text1_Escape();
    void SmartNetXpButton充值_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton返回_Click();

    ui::FlexGrid* MSFlexGrid1;  // top-ups
    ui::FlexGrid* MSFlexGrid2;  // charges, read only
    QGroupBox* Frame1;          // the entry fields
    QLabel *Label1, *Label2;
    QLineEdit* Text1;
    ui::DatePicker* DTPicker1;
    ui::XpButton* SmartNetXpButton确认;
    QGroupBox* Frame2;  // the buttons
    ui::XpButton *SmartNetXpButton充值, *SmartNetXpButton删除, *SmartNetXpButton返回;

    std::optional<db::Recordset> Dat金额;  // 预付款 of the card, in the order added
    std::optional<db::Recordset> Dat消费;  // 消费表 of the card

    double chargesTotal() const { return charges_; }

protected:
    void onEscape() override {}  // Esc closes from the top-up list only

private:
    void refresh();  // re-reads both lists of the card
    bool hasTopUps() const { return Dat金额 && Dat金额->recordCount() > 0; }

    std::shared_ptr<db::Connection> card_;
    QString cardNo_;  // TopUpCardNo, trimmed
    double charges_ = 0;
    bool following_ = false;
    QString entered_;  // Text1 as it was when it last gained the focus
};
