#pragma once
// Choosing the tables that the banquet buttons of the table details dialog join:
// the free tables of WorkDept (TableChooseMode 1) or its open tables that are
// neither in a banquet nor heading one (mode 2), typed or picked into a list.
// The opener reads DataChanged and ChosenTables afterwards. A fresh window at
// every opening; Esc does not close it.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>
#include <vector>

class Frm选择台号 : public ui::Window {
public:
    Frm选择台号();
    static void Run();  // load, show modally, unload

    // False, after telling why, when the tables cannot be read: the window stays closed.
    bool Form_Load();

    // The Parts' routines.
    bool ChrckSame(const QString& tableNo) const;
    void Adjst();
    void SetColor();

    // Handlers.
    void Text1_KeyEnter();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_Pick();  // Enter or a double click on a row
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox *Frame1, *Frame2;  // "输入台号", "新添的台面"
    QFrame* Frame3;              // the buttons
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

    // Every table of the department; the grid shows those that fit the mode.
    std::optional<db::Recordset> Dat台面;

protected:
    void onEscape() override {}

private:
    void append(const QString& tableNo);
    void finish(bool chosen);
    QString listedNo(int gridRow) const;

    std::vector<int> listed_;  // grid row n shows record listed_[n - 1]
};
