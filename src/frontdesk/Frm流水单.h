#pragma once
// The journal of one dish's settled lines over the dish statistics' dates
// (JournalDish, JournalUnit, JournalFrom, JournalTo, WorkDept), read once at
// loading; the window only shows them. A fresh window at every opening.
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm流水单 : public ui::Window {
public:
    Frm流水单();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SaveWidth();
    void SetColor();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame2;  // the dates and the return button
    QLabel *Label4, *Label2;
    QLineEdit *Text3, *Text4;
    ui::XpButton* SmartNetXpButton返回;
    QGroupBox* Frame1;  // the dish
    QLabel *Label1, *Label3;
    QLineEdit *Text1, *Text2;
    ui::FlexGrid* MSFlexGrid1;

    std::optional<db::Rows> Dat已点库;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeGrid();
    NamedValues<std::int16_t, 18> loaded_{kCashWidthNames};  // the row as SetShow read it
};
