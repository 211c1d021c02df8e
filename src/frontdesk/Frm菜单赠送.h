#pragma once
// Gift marking for the board's current table: every ordered line of its occupancy,
// a line given away or taken back on Enter or a double click, or some of its
// portions split off as a gift line. Lines change through the ordered lines'
// service only. A fresh window at every opening.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <optional>

class Frm菜单赠送 : public ui::LaidOutWindow {
public:
    Frm菜单赠送();
    static void Run();  // a fresh window: load, show modally, unload

    // The ordered lines' columns as the grid shows them, by position (名称 2 ... 备注 20).
    static const QStringList& LineColumns();

    // False, after telling why, when the menu file cannot be opened: the window stays closed.
    bool Form_Load();

    // The Parts' routines.
    void SaveWidth();
    void SetShow();
    void Adjst();
    void SetReturn();
    void ShowColor();
    void SetXSD();
    void SetColor();
    void Layout() { layOut(); }

    // Handlers.
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_DblClick();
    bool MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods);
    void SmartNetXpButton返回_Click();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;
    ui::XpButton* SmartNetXpButton返回;
    QLabel *Picture1, *Picture2, *Picture3;  // the marks: discountable, other code, gift

    std::optional<db::Recordset> Dat已点菜单;

    int gridWidth() const { return gridWidth_; }

protected:
    void onEscape() override {}  // Esc leaves from the grid only, storing the widths
    void placeControls() override;

private:
    void readLines();  // the occupancy's lines again, prices formatted
    void closeWindow(bool storeWidths);

    std::shared_ptr<db::Connection> menu_;
    bool following_ = false;
    int gridWidth_ = 0;
};
