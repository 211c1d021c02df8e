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

class Frm菜单登入 : public ui::Window {
public:
    Frm菜单登入();
    static void Run();  // a fresh window: load, show modally, unload

    // 菜单表's columns as the menu grid shows them (名称 2 ... 单价 5, 快键 11, 拼音 12).
    static const QStringList& MenuColumns();

    // False, after telling why, when the menu file cannot be read: the window stays closed.
    bool Form_Load();

    // The Parts' routines.
    void SetShow();
    void SaveWidth();
    void Layout();
    void Adjst();
    void Adjst1();
    void SetSelect();
    void SetReturn();
    void QuickOrder(const db::Recordset& dish);
    void ValuePrice();
    void ShowColor();
    void SetXSD();
    void SetColor();

    // Handlers.
    void List1_Click();
    void ChooseCategoryByLetter(int key);  // Qt::Key_A ... Qt::Key_Z
    void QuickKey(int key);                // Ctrl and a letter in the menu grid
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
    void Opt交互_Click();
    void Opt拼音_Click();
    void Opt编码_Click();
    void SmartNetXpButton拼音_Click();
    void SmartNetXpButton编码_Click();
    void SmartNetXpButton份数_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton网络打印_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton银箱_Click() {}

    ui::FlexGrid* MSFlexGrid1;  // the open lines
    QListWidget* List1;         // the categories
    ui::FlexGrid* MSFlexGrid2;  // the dishes
    QGroupBox* Frame3;          // "查询条件"
    QLineEdit *Text1, *Text2;
    ui::XpButton *SmartNetXpButton拼音, *SmartNetXpButton编码;
    QGroupBox* Frame4;  // "缺省选择"
    QRadioButton *Opt编码, *Opt拼音, *Opt交互;
    QGroupBox* Frame2;  // the buttons
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton打印, *SmartNetXpButton网络打印, *SmartNetXpButton份数,
        *SmartNetXpButton删除, *SmartNetXpButton返回, *SmartNetXpButton银箱;
    QLabel *Picture1, *Picture2, *Picture3;  // the discount marks: discountable, exempt, gift

    std::optional<db::Recordset> Dat已点酒水, Dat菜单, Dat菜单类型;

    int orderedWidth() const { return orderedWidth_; }
    int menuWidth() const { return menuWidth_; }

protected:
    void onEscape() override {}  // Esc leaves only from the menu grid
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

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

    DishColumn column_;
    std::shared_ptr<db::Connection> menu_;
    bool following_ = false;
    bool loading_ = false;
    bool laying_ = false;
    int orderedWidth_ = 0, menuWidth_ = 0;
};
