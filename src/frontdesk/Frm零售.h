#pragma once
// The retail counter: sales over the counter on the department's pseudo-table "零售".
// The sale's lines at the left, the department's categories and the searches in the
// middle, the dishes at the right. Lines are added, changed and deleted through the
// ordered lines' service, the occupancy and the checkout through the retail sale's;
// the settlement dialog settles the sale. A fresh window at every opening.
#include "frontdesk/DishPicking.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <optional>

class Frm零售 : public DishWindow {
public:
    Frm零售();
    static void Run();  // a fresh window: load, show modally, unload

    // False, after telling why, when the menu file cannot be read: the window stays closed.
    bool Form_Load();

    // The window's routines.
    void ValuePrice();
    void ShowColor();
    void SetXSD();
    void SetReturn() override;
    void AddQuickLine(const db::Recordset& dish);
    void OccupancyCheck();  // the pseudo-table and its occupancy; TableNo, TableId, SessionId

    // Handlers.
    void ChooseCategory(int k);      // 1-based place in the list
    void QuickKey(int key) override;  // Ctrl and a letter in the dish grid
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_LostFocus();
    void Text1_Change();
    void Text2_Change();
    void SearchBox_Enter() override;
    void SmartNetXpButton份数_Click() override;
    void SmartNetXpButton删除_Click() override;
    void SmartNetXpButton结帐_Click();

    ui::XpButton* SmartNetXpButton结帐;

    int linesWidth() const { return widths_.lines; }
    int dishesWidth() const { return widths_.dishes; }

protected:
    void chooseLetter(int key) override { ChooseCategory(key - Qt::Key_A + 1); }

private:
    void readLines();  // the sale again, bound to the line grid
    void showDishes(const std::function<db::Recordset()>& read);  // a failure leaves the dishes shown
    void afterLineChange();  // re-read, marks and total
    void afterSale();  // re-read, occupancy, total and marks; focus to the dish grid
};
