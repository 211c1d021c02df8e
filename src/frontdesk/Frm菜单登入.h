#pragma once
// Order entry for the board's current table: its open lines at the left, the
// department's categories in the middle, the chosen category's dishes (or a
// search's) at the right. Lines are added, changed, deleted and confirmed
// through the ordered lines' service only. A fresh window at every opening.
#include "frontdesk/DishPicking.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <optional>

class Frm菜单登入 : public DishWindow {
public:
    Frm菜单登入();
    static void Run();  // a fresh window: load, show modally, unload

    // 菜单表's columns as the menu grid shows them (名称 2 ... 单价 5, 快键 11, 拼音 12).
    static const QStringList& MenuColumns();

    // False, after telling why, when the menu file cannot be read: the window stays closed.
    bool Form_Load();

    // The Parts' routines.
    void SetReturn() override;
    void QuickOrder(const db::Recordset& dish);
    void ValuePrice();
    void ShowColor();
    void SetXSD();

    // Handlers.
    void List1_Click();
    void ChooseCategoryByLetter(int key);  // Qt::Key_A ... Qt::Key_Z
    void QuickKey(int key) override;       // Ctrl and a letter in the menu grid
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_LostFocus();
    void Text1_Change();
    void Text2_Change();
    void SearchBox_Enter() override;
    void Opt交互_Click();
    void Opt拼音_Click();
    void Opt编码_Click();
    void SmartNetXpButton份数_Click() override;
    void SmartNetXpButton删除_Click() override;
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton网络打印_Click();

    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton打印, *SmartNetXpButton网络打印;

    int orderedWidth() const { return widths_.lines; }
    int menuWidth() const { return widths_.dishes; }

protected:
    void chooseLetter(int key) override { ChooseCategoryByLetter(key); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    OrderTable table() const;
    void readOrder();                      // the open order again, its marks drawn
    void queryMenu(const QString& sql, const db::Params& params);  // false: the menu stays as it was
    void showDishes();                     // Dat菜单 in the dish grid
    void queryCategory(int index);         // 0-based position in Dat菜单类型
    void search(const QString& column, const QString& text);
    void selectMode();                     // the option button of DishInputMode
    std::vector<qint64> listedIds() const;
    void closeWindow(bool storeWidths);
    void tableClosed();
};
