#pragma once
// The ledger of member-card charges: the cards of a filter with their stored
// amount and their balance (top-ups less charges), the charges of the card
// selected, optionally of one department. Deletes one charge or all charges of
// a card under the right 历史删除, and opens the settled bill behind a charge.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm会员消费表 : public ui::LaidOutWindow {
public:
    Frm会员消费表();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }

    void SetMSQL();
    void SetFSQL();
    void SumTotal();
    void TotalValue();
    void SetShow();
    void SaveWidth();
    void Adjst();
    void Adjst2();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void MSFlexGrid2_RowColChange();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton1_Click();
    void SmartNetXpButton删除当前消费_Click();
    void SmartNetXpButton删除所有消费_Click();
    void SmartNetXpButton消费明细_Click();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame2;  // the function buttons
    ui::XpButton *SmartNetXpButton消费明细, *SmartNetXpButton删除当前消费, *SmartNetXpButton删除所有消费,
        *SmartNetXpButton返回;
    QGroupBox* Frame1;  // the card filter
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Text1, *Text2;
    ui::DataCombo* DBCombo1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    QGroupBox* Frame3;  // the charge filter
    QLabel *Label6, *Label4, *Label5;
    ui::DataCombo* DBCombo2;
    ui::XpButton *Cmd开始日期, *Cmd结束日期;  // show the dates only
    ui::XpButton* SmartNetXpButton1;
    ui::FlexGrid* MSFlexGrid1;  // cards
    ui::FlexGrid* MSFlexGrid2;  // charges of the selected card

    std::optional<db::Recordset> Dat会员;
    std::optional<db::Recordset> Dat消费;
    std::optional<db::Recordset> Dat类型;  // the list of DBCombo1
    std::optional<db::Recordset> Dat部门;  // the list of DBCombo2

    int CardGridWidth = 0, ChargeGridWidth = 0;  // twips

protected:
    void onEscape() override {}  // Esc closes from the grids only
    void placeControls() override;

private:
    bool hasCards() const { return Dat会员 && Dat会员->recordCount() > 0; }
    bool hasCharges() const { return Dat消费 && Dat消费->recordCount() > 0; }
    bool hasCurrentCharge() const { return Dat消费 && Dat消费->hasCurrent(); }
    void bindCharges();
    // The card query again with the same card selected and shown where it was.
    void requeryKeepingCard(int row, int top);
    void refuseDelete();

    std::shared_ptr<db::Connection> card_;
    bool following_ = false;          // the card grid's row change is running or binding
    bool followingCharges_ = false;   // the same for the charge grid
};
