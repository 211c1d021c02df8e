#pragma once
// What order entry and the retail counter share: a grid of ordered lines, the
// department's categories, search boxes and input modes in a middle column, the
// dishes at the right; the dish searches, the widths and layout of both grids,
// the line marks, the prices and the quantity asked for a dish or a line.
#include "common/FrameControls.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <optional>

// Grid columns: the ordered lines' (已点菜单表 in stored order) and the dishes' record positions.
constexpr int kLineColName = 2, kLineColQty = 3, kLineColUnit = 5, kLineColDiscount = 14, kLineColHandler = 19,
              kLineColRemark = 20;
constexpr int kDishColUnit = 4, kDishColPrice = 5, kDishColQuick = 11, kDishColPinyin = 12;

// 菜单表's columns as the dish grids show them (名称 2 ... 单价 5, 快键 11, 拼音 12).
const QStringList& DishGridColumns();
// "SELECT <those columns> FROM 菜单表 ".
QString DishSelect();

// The department's dishes whose `column` (拼音 or 编号) begins with the typed text, blanks
// trimmed: a literal prefix, letter case aside; ordered by that column.
// That search's statement and its values.
QString DishSearchSql(const QString& column);
db::Params DishSearchParams(const QString& typed, const QString& dept);
db::Recordset SearchDishes(const std::shared_ptr<db::Connection>& menu, const QString& column, const QString& typed,
                           const QString& dept);
// The department's first dish in stored order whose 快键 is the letter (Qt::Key_A ...), on
// its record; none when no dish has it.
std::optional<db::Recordset> QuickKeyDish(const std::shared_ptr<db::Connection>& menu, int key, const QString& dept);

// The middle column and the line marks, as both windows build them.
struct DishColumn {
    QGroupBox* search;  // "查询条件"
    QLineEdit *pinyin, *code;
    ui::XpButton *pinyinButton, *codeButton;
    QGroupBox* modes;  // "缺省选择"
    QRadioButton *listMode, *pinyinMode, *codeMode;
    QListWidget* categories;
    QLabel *discountable, *exempt, *gift;  // hidden: the pictures of the marks
};
DishColumn BuildDishColumn(QWidget* window);
// A radio button by its object name; a hidden picture of the board's mark (BoardMark).
QRadioButton* NamedOption(const char* name, const QString& caption, QWidget* parent);
QLabel* MarkPicture(const char* name, int mark, QWidget* parent);

// The button bar along the top of a dish window: each button created into its member, in order.
using BarButton = FrameButton;  // member, object name, caption; the window connects the click
void BuildButtonBar(QWidget* bar, std::initializer_list<BarButton> buttons);

// The line grid and the dish grid, both selecting whole rows.
void BuildDishGrids(QWidget* window, ui::FlexGrid*& lines, ui::FlexGrid*& dishes);

// The option of DishInputMode checked, the others not; none for another value.
void ShowInputMode(const DishColumn& column);

// The widths stored under `name` (收银显示宽度表) on both grids, every other column hidden;
// returns the two grids' widths for the layout (their columns 1 to 20 and 1 to 12, + 500).
struct DishGridWidths {
    int lines = 0, dishes = 0;
};
DishGridWidths ShowDishGridWidths(ui::FlexGrid* lines, ui::FlexGrid* dishes, const QString& name, const QFont& font);
// The shown columns' widths back into their slots, stored under `name`; the other slots go
// back as stored. A failure is thrown.
void SaveDishGridWidths(const ui::FlexGrid* lines, const ui::FlexGrid* dishes, const QString& name);

// The window laid out: at least 12000 twips wide and as wide as its grids need where the
// screen has room, the button bar across it, the line grid, the middle column and the dish
// grid side by side; what the screen lacks the line grid gives up first.
void LayOutDishWindow(QWidget* window, QWidget* bar, ui::FlexGrid* lines, const DishColumn& column,
                      ui::FlexGrid* dishes, const DishGridWidths& widths);

// The discount mark of each listed line in its grid row; the lines go back to their first.
void DrawLineMarks(ui::FlexGrid* grid, db::Recordset& lines, const DishColumn& column);
// Every dish row's price through FormatAmount; with keepBlank, a cell that is empty or
// holds no number stays as it is.
void FormatDishPrices(ui::FlexGrid* dishes, bool keepBlank = false);

// Σ 单价 × 份数 over the listed lines; an empty value counts as 0.
double LinesAtPrice(const db::Recordset& lines);

// The quantity the last quantity dialog or input box handed back: none when it was
// cancelled, or when the text does not begin with a number other than 0.
std::optional<double> EnteredQuantity();

// Whether the last quantity dialog was confirmed with 赠送: the line it enters or changes is
// a gift (折扣 3), whatever the dish's own code.
bool GiftChosen();

// The quantity dialog for a dish on its record: a dish that may not be sold is refused with
// "<名称> 无效"; otherwise the dialog shows its name, unit and stock. The quantity entered.
std::optional<double> AskDishQuantity(const db::Recordset& dish);

// The quantity dialog set up for a listed line: its quantity, name and own unit, and the
// stock of its own dish's goods item (none when the dish is gone).
void PrepareLineQuantity(const db::Recordset& line, db::Connection& menu);

// A confirmation that failed, told: stock falling short as the quantity dialog tells it,
// naming the lines, anything else as a database error.
void TellConfirmFailure(const std::exception& e);
// "<名称> 库存中余量不足!" for lines refused for want of stock, without title or icon.
void TellStockShort(const std::vector<NamedLine>& lines);

// What a confirmation left to say, told as the quantity dialog tells short stock: the lines
// refused, named, then the served dishes whose stock is now below zero. Nothing when both are
// empty.
void TellConfirmed(const ConfirmedLines& done);

// The window order entry and the retail counter stand on: the two grids, the middle column and the
// button bar built, the widths stored under one name, the layout, the row marks and the keys of
// both grids. Each window hands in its bar and its own steps for a chosen dish, a line's change
// and delete, and a category chosen by letter.
class DishWindow : public ui::LaidOutWindow {
public:
    DishWindow(const QString& objectName, const QString& caption, QString widthsName);

    void SetShow();
    void SaveWidth();
    void Layout() { layOut(); }
    void Adjst();
    void Adjst1();
    void SetSelect();
    void SetColor();  // the middle column and the button bar

    bool MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods);
    bool MSFlexGrid2_KeyDown(int key, Qt::KeyboardModifiers mods);
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid2_RowColChange();
    void SmartNetXpButton拼音_Click();
    void SmartNetXpButton编码_Click();
    void SmartNetXpButton银箱_Click() {}
    void SmartNetXpButton返回_Click();  // the widths stored, the window closed

    virtual void SetReturn() = 0;           // the dish grid's dish ordered
    virtual void QuickKey(int key) = 0;     // Ctrl and a letter in the dish grid
    virtual void SmartNetXpButton份数_Click() = 0;
    virtual void SmartNetXpButton删除_Click() = 0;
    virtual void SearchBox_Enter() = 0;

    QGroupBox* Frame2;          // the buttons
    ui::XpButton *SmartNetXpButton份数, *SmartNetXpButton删除, *SmartNetXpButton银箱, *SmartNetXpButton返回;
    ui::FlexGrid* MSFlexGrid1;  // the lines
    QListWidget* List1;         // the categories
    ui::FlexGrid* MSFlexGrid2;  // the dishes
    QGroupBox* Frame3;          // "查询条件"
    QLineEdit *Text1, *Text2;
    ui::XpButton *SmartNetXpButton拼音, *SmartNetXpButton编码;
    QGroupBox* Frame4;  // "缺省选择"
    QRadioButton *Opt交互, *Opt拼音, *Opt编码;
    QLabel *Picture1, *Picture2, *Picture3;  // the discount marks: discountable, exempt, gift

    std::optional<db::Recordset> Dat已点酒水, Dat菜单, Dat菜单类型;

protected:
    // The bar (its 份数 and 删除 leave the line grid the focus), the grids, the middle column,
    // the tab order and the grids' row and key hooks.
    void buildDishWindow(std::initializer_list<BarButton> bar);
    // The grid font and the grids' focus colours.
    void applyGridLook();
    // The menu file opened and the department's categories read; false, after telling why, when
    // either fails (loading ends).
    bool openMenu();
    // The categories listed "A.<分类>", "B.<分类>", ...
    void listCategories();
    virtual void chooseLetter(int key) = 0;  // Qt::Key_A ... Qt::Key_Z outside the search boxes
    // The line grid's line: its quantity asked and handed to `change`, or its delete asked
    // ("是否确定删除已点'<名称>' ? ") and handed to `remove`; an error is told. `refresh` then
    // reads the lines and their total again and the grid stays on the row. Without a line the
    // dish grid takes the focus.
    void changeLineQuantity(const std::function<void(qint64 id, double qty)>& change,
                            const std::function<void()>& refresh);
    void deleteLine(const std::function<void(qint64 id)>& remove, const std::function<void()>& refresh);

    void onEscape() override {}  // Esc leaves only from the dish grid
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void placeControls() override;

    DishColumn column_;
    std::shared_ptr<db::Connection> menu_;
    DishGridWidths widths_;
    bool following_ = false;
    bool loading_ = false;

private:
    QString widthsName_;
};
