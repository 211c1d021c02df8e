#pragma once
// The card charges of a date range totalled by card type, optionally for one
// department: a grid, a bar chart and the grand total. Changes no table; the
// start date is remembered on the workstation when the window is closed by
// 返回 or Esc in the grid.
#include "common/QueryFrame.h"
#include "members/MemberStatistics.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QFrame>
#include <QLabel>
#include <optional>

class Frm会员统计 : public ui::LaidOutWindow {
public:
    Frm会员统计();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }

    void SetSQL();
    void TotalValue();
    void SetColor();

    void Cmd开始日期_Click();
    void Cmd结束日期_Click();
    void DBCombo1_Click();
    void SmartNetXpButton返回_Click();

    QFrame* Frame2;
    ui::XpButton* SmartNetXpButton返回;
    QLabel *Label1, *Label2, *Label3;
    ui::DataCombo* DBCombo1;
    ui::XpButton *Cmd开始日期, *Cmd结束日期;
    ui::FlexGrid* MSFlexGrid1;
    ui::Chart* MSChart1;

    members::ChargeStatistics Dat签单统计;  // the rows of the last query, as far as read
    RowsAsTheyCome& rowsAsTheyCome() { return asTheyCome_; }
    std::optional<db::Recordset> Dat部门;

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    bool eventFilter(QObject* o, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void placeControls() override;

private:
    void showStatistics(members::ChargeStatistics statistics);
    RowsAsTheyCome asTheyCome_;  // last: stopped before the rest goes
};
