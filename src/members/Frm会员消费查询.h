#pragma once
// The card charges of a date range across all cards, each with its card's
// data, narrowed by card number, company, holder, card type and department;
// the count and the total charged, and the settled bill behind a charge.
// Long lists are read a page at a time as they scroll into view; the count and
// the total come from the query. Changes no table; the column widths and the start date are remembered on the
// workstation when the window is closed by 返回 or Esc in the grid.
#include "members/MemberStatistics.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm会员消费查询 : public ui::LaidOutWindow {
public:
    Frm会员消费查询();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }

    void SetSQL();
    void TotalValue();
    void SetShow();
    void SaveWidth();
    void Adjst();
    void SetColor();
    // The dates and filters as the query reads them.
    members::ChargeFilter filter() const;

    void MSFlexGrid1_RowColChange();  // the row sync
    void Cmd开始日期_Click();
    void Cmd结束日期_Click();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton所有日期_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton返回_Click();

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton返回;
    QGroupBox* Frame1;  // "查询条件"
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Text1, *Text2, *Text8;      // 会员卡号, 单位名称, 姓名
    ui::DataCombo *DBCombo3, *DBCombo4;    // 类型, 部门
    ui::XpButton *Cmd开始日期, *Cmd结束日期;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton所有日期;
    ui::FlexGrid* MSFlexGrid1;

    int chargeCount() const { return int(totals_.count); }  // charges the last query lists
    double chargeTotal() const { return totals_.amount; }
    int current() const { return current_; }  // index of the current charge in the list; -1 for none
    std::optional<db::Recordset> Dat类型, Dat部门;
    int layoutWidth() const { return layoutWidth_; }  // twips

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    bool eventFilter(QObject* o, QEvent* e) override;
    void placeControls() override;

private:
    members::ChargeTotals totals_;
    std::shared_ptr<db::Connection> card_;  // the pages' reads; no statement stays open between them
    std::unique_ptr<KeysetPager> pager_;
    int current_ = -1;
    int layoutWidth_ = 0;
    bool following_ = false;
};
