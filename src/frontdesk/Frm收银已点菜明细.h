#pragma once
// Every ordered line of one occupancy (SessionId), read only: one row per line
// with its confirmation and discount marks, or one row per dish, unit and
// category with the summed quantity and amount. It stores nothing but the
// column widths of the views shown. A fresh window at every opening.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <optional>

class Frm收银已点菜明细 : public ui::LaidOutWindow {
public:
    Frm收银已点菜明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Layout() { layOut(); }

    // The window's routines.
    void SetSQL();
    void ShowColor();
    void SetShow();
    void SetShow2();
    void SaveWidth();
    void Adjst();
    void SetColor();

    // Handlers.
    void Opt合并_Click();
    void Opt明细_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();
    void Form_DblClick();

    // The two queries' columns, as the grids head them.
    static const QStringList& DetailColumns();
    static const QStringList& MergedColumns();

    ui::FlexGrid* MSFlexGrid1;  // the lines
    ui::FlexGrid* MSFlexGrid2;  // merged per dish
    QGroupBox* Frame2;          // 返回
    ui::XpButton* SmartNetXpButton返回;
    QGroupBox* Frame1;  // the views
    QRadioButton *Opt合并, *Opt明细;
    QLabel *Picture1, *Picture2, *Picture3;  // tick, cross, red dot

    std::optional<db::Recordset> Dat已点菜单, Dat已点菜统计;

    int detailWidth() const { return detailWidth_; }
    int mergedWidth() const { return mergedWidth_; }

protected:
    void onEscape() override {}  // Esc leaves only from a grid
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void placeControls() override;

private:
    void applyWidths(ui::FlexGrid* grid, const std::vector<std::pair<int, int>>& widths, int lastCol, int& total);
    void closeWindow();

    bool following_ = false;
    // A view's widths are stored only once its grid was shown with its stored widths applied.
    bool detailShown_ = false, mergedShown_ = false;
    int detailWidth_ = 0, mergedWidth_ = 0;
};
