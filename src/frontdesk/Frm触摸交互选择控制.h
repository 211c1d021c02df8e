#pragma once
// The touch table board: every table of the working department as a cell coloured by
// its state; a touch selects a table and shows its running bill. A free table is opened
// here, an occupied one goes to touch ordering, an occupied or closed one shows its bill.
// A fresh window at every opening; it starts on the department's first table.
#include "frontdesk/BillFigures.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

class Frm触摸交互选择控制 : public ui::Window {
public:
    Frm触摸交互选择控制();
    static void Run();  // load, show modally

    // False, after telling why, when the tables cannot be read: the board stays closed.
    bool Form_Load();

    // The board's routines.
    void SetShow();
    void DrawNomal();
    void Adjst() {}
    void ValuePrice();
    void SetNetwork() {}
    void SetColor();
    void SelectTable(int position);  // from 1; a position without a table changes nothing

    // Handlers.
    void MSFlexGrid3_Click();          // the touch: the table of the current cell
    bool MSFlexGrid3_KeyDown(int key);  // true for the keys the board acts on (Esc)
    void SmartNetXpButton开机_Click();
    void SmartNetXpButton点菜_Click();
    void SmartNetXpButton帐单_Click();
    void SmartNetXpButton返回_Click();

    // The time the figures are worked out at; the clock unless a test fixes it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    ui::FlexGrid* MSFlexGrid3;
    QGroupBox* Frame3;  // the buttons
    ui::XpButton *SmartNetXpButton开机, *SmartNetXpButton点菜, *SmartNetXpButton帐单, *SmartNetXpButton返回;
    QGroupBox* Frame1;  // the selected table
    QLabel *Label台号, *Label开机日期, *Label开机时间, *Label小计, *Label折扣, *Label合计, *Label元1, *Label元2;
    QLineEdit *Text4, *Text3, *Text5, *Text10, *Text13, *Text8;

    std::optional<db::Recordset> Dat收银, Dat已点菜单;
    int CellsPerRow = 1;
    BillFigures figures;  // of the selected table, as ValuePrice left them

    // The position (from 1) of the selected table in the table list; 0 for none.
    int selectedPosition() const { return selected_; }

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }

private:
    bool hasSelection() const;
    void enableFor(const QString& state);
    void showCell(int position);      // the grid's current cell on that table
    void reselect(qint64 tableId);    // the table again after a re-read or a window it opened
    void focusGrid();
    void openOnTable(const QString& className, const QString& function, qint64 id);

    std::shared_ptr<db::Connection> cash_, menu_;
    int selected_ = 0;
};
