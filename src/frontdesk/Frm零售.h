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

class Frm零售 : public ui::Window {
public:
    Frm零售();
    static void Run();  // a fresh window: load, show modally, unload

    // False, after telling why, when the menu file cannot be read: the window stays closed.
    bool Form_Load();

    // The window's routines.
    void SaveWidth();
    void SetShow();
    void Adjst();
    void Adjst1();
    void ValuePrice();
    void ShowColor();
    void SetXSD();
    void SetReturn();
    void SetSelect();
    void SetColor();
    void AddQuickLine(const db::Recordset& dish);
    void OccupancyCheck();  // the pseudo-table and its occupancy; TableNo, TableId, SessionId
    void Layout();

    // Handlers.
    void ChooseCategory(int k);  // 1-based place in the list
    void QuickKey(int key);      // Ctrl and a letter in the dish grid
    bool MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods);
    bool MSFlexGrid2_KeyDown(int key, Qt::KeyboardModifiers mods);
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid2_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_LostFocus();
    void Text1_Change();
    void Text2_Change();
    void SearchBox_Enter();
    void SmartNetXpButton拼音_Click();
    void SmartNetXpButton编码_Click();
    void SmartNetXpButton份数_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton银箱_Click() {}
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame2;  // the buttons
    ui::XpButton *SmartNetXpButton删除, *SmartNetXpButton份数, *SmartNetXpButton银箱, *SmartNetXpButton结帐,
        *SmartNetXpButton返回;
    ui::FlexGrid* MSFlexGrid1;  // the sale's lines
    QGroupBox* Frame3;          // "查询条件"
    QLineEdit *Text1, *Text2;
    ui::XpButton *SmartNetXpButton拼音, *SmartNetXpButton编码;
    QGroupBox* Frame4;  // "缺省选择"
    QRadioButton *Opt交互, *Opt拼音, *Opt编码;
    QListWidget* List1;         // the categories
    ui::FlexGrid* MSFlexGrid2;  // the dishes
    QLabel *Picture1, *Picture2, *Picture3;  // the discount marks: discountable, exempt, gift

    std::optional<db::Recordset> Dat已点酒水, Dat菜单, Dat菜单类型;

    int linesWidth() const { return widths_.lines; }
    int dishesWidth() const { return widths_.dishes; }

protected:
    void onEscape() override {}  // Esc leaves only from the dish grid
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void readLines();  // the sale again, bound to the line grid
    void showDishes(const std::function<db::Recordset()>& read);  // a failure leaves the dishes shown
    void afterSale();  // re-read, occupancy, total and marks; focus to the dish grid

    DishColumn column_;
    std::shared_ptr<db::Connection> menu_;
    DishGridWidths widths_;
    bool following_ = false;
    bool loading_ = false;
    bool laying_ = false;
};
