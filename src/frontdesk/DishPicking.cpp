/*
 * Provides the window for picking dishes: a grid of ordered lines, a column with categories and
 * search boxes, and a grid of dishes. The free functions build and size the controls, search the
 * menu and ask for quantities, while DishWindow connects them to keys and clicks. buildDishWindow
 * creates the controls the other methods use, and SetShow must run before placeControls because it
 * works out the widths the layout needs. The quantity dialog is driven through shared variables,
 * set before it runs and read after. What a changed or deleted line does to the database is passed
 * in as a callback.
 */
#include "frontdesk/DishPicking.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/ReportQuery.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/StockRule.h"
#include "common/Widths.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/LineMarks.h"
#include "frontdesk/OrderLines.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

// These sizes are in twips and are converted to pixels where a widget is placed.
constexpr int kMinWidth = 12000;
constexpr int kTop = 840, kGap = 200, kListWidth = 2100, kFrame3Height = 1100, kFrame4Height = 1200;
constexpr int kMinLinesWidth = 3000;
constexpr Colour kIdleBack = 0xE0E0E0;

bool isLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

// Enter on the numeric keypad arrives with the keypad modifier set. Dropping it lets both Enter
// keys count as pressed without a modifier.
Qt::KeyboardModifiers plain(Qt::KeyboardModifiers m) { return m & ~Qt::KeypadModifier; }

// The grid columns each width slot applies to.
const std::pair<int, const char*> kLineSlots[] = {{kLineColName, "名称"},     {kLineColQty, "份数"},
                                                  {kLineColUnit, "单位"},     {kLineColDiscount, "折扣"},
                                                  {kLineColHandler, "经办人"}, {kLineColRemark, "备注"}};
// The names are slots of the stored width row, not the captions of the dish columns: the price
// column's width is kept under 提成, for example. Both grids share one row, so a slot may stand in
// just one of the two tables, or saving one grid would overwrite the other's width.
const std::pair<int, const char*> kDishSlots[] = {
    {2, "会员名称"}, {3, "编码"}, {kDishColUnit, "分类"}, {kDishColPrice, "提成"}, {kDishColPinyin, "代码"}};

QGroupBox* frame(const char* name, const QString& title, QWidget* parent) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    return f;
}

}  // namespace

QRadioButton* NamedOption(const char* name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

// The label stays hidden and serves as a holder for its pixmap, which DrawLineMarks copies into
// the grid cells.
QLabel* MarkPicture(const char* name, int mark, QWidget* parent) {
    auto* p = new QLabel(parent);
    p->setObjectName(name);
    p->setPixmap(BoardMark(mark));
    p->hide();
    return p;
}

// DishSelect joins the names in this order, so it is also the field order of the record sets read
// with it. Code that counts columns depends on it.
const QStringList& DishGridColumns() {
    static const QStringList columns{"自动编号", "名称", "编号", "单位", "单价", "分类代码", "分类", "折扣", "出品",
                                     "部门", "快键", "拼音", "有效", "时价", "提成", "库存索引", "成本", "统计分类"};
    return columns;
}

QString DishSelect() { return "SELECT " + DishGridColumns().join(',') + " FROM 菜单表 "; }

// A quote or a wildcard in the typed text is just a character. A prefix LIKE on a NOCASE column
// (ASCII letters folded, as the column compares) seeks along the department's index on it.
QString DishSearchSql(const QString& column) {
    // The column name is put into the text because a name cannot be bound as a parameter. It must
    // therefore come from the program and never from what was typed; the typed part goes in as a
    // bound value.
    return DishSelect() + QStringLiteral("WHERE 部门 = ? AND %1 LIKE ? ESCAPE '\\' ORDER BY %1").arg(column);
}

// The department comes first, as its placeholder does. Typing 5% searches for names starting with
// those two characters, since the typed percent sign is escaped and only the added one is a
// wildcard. Empty text leaves a bare wildcard and finds the department's dishes that have a value
// in the column.
db::Params DishSearchParams(const QString& typed, const QString& dept) {
    return {dept, EscapeLike(typed.trimmed()) + u'%'};
}


db::Recordset SearchDishes(const std::shared_ptr<db::Connection>& menu, const QString& column, const QString& typed,
                           const QString& dept) {
    return db::Recordset::query(menu, DishSearchSql(column), DishSearchParams(typed, dept));
}

// Qt's codes for the letter keys equal the capital letters, so the key converts directly to the
// stored character. If several dishes of the department share a key, the one stored first is
// taken.
std::optional<db::Recordset> QuickKeyDish(const std::shared_ptr<db::Connection>& menu, int key, const QString& dept) {
    db::Recordset dish = db::Recordset::query(
        menu, DishSelect() + QStringLiteral("WHERE 快键 = ? AND 部门 = ? ORDER BY rowid LIMIT 1"),
        {QString(QChar(key)), dept});
    if (dish.recordCount() == 0) return std::nullopt;
    // The caller receives the set standing on its single record and can read fields at once.
    dish.moveFirst();
    return dish;
}

// The window or its frames own the widgets as their children; the returned struct merely points to
// them. Positions inside the two frames are fixed here, while the frames and the category list get
// theirs from LayOutDishWindow.
DishColumn BuildDishColumn(QWidget* window) {
    DishColumn d;
    d.categories = new QListWidget(window);
    d.categories->setObjectName("List1");

    d.search = frame("Frame3", QStringLiteral("查询条件"), window);
    d.pinyin = new QLineEdit(d.search);
    d.pinyin->setObjectName("Text1");
    d.pinyin->setGeometry(ui::TwipsRect(100, 260, 1000, 330));
    d.pinyinButton = new ui::XpButton("SmartNetXpButton拼音", QStringLiteral("拼音(&Z)"), d.search);
    d.pinyinButton->setGeometry(ui::TwipsRect(1160, 240, 840, 370));
    d.code = new QLineEdit(d.search);
    d.code->setObjectName("Text2");
    d.code->setGeometry(ui::TwipsRect(100, 680, 1000, 330));
    d.codeButton = new ui::XpButton("SmartNetXpButton编码", QStringLiteral("编号(&Y)"), d.search);
    d.codeButton->setGeometry(ui::TwipsRect(1160, 660, 840, 370));

    d.modes = frame("Frame4", QStringLiteral("缺省选择"), window);
    d.listMode = NamedOption("Opt交互", QStringLiteral("交互"), d.modes);
    d.pinyinMode = NamedOption("Opt拼音", QStringLiteral("拼音"), d.modes);
    d.codeMode = NamedOption("Opt编码", QStringLiteral("编码"), d.modes);
    d.listMode->setGeometry(ui::TwipsRect(200, 260, 1600, 280));
    d.pinyinMode->setGeometry(ui::TwipsRect(200, 560, 1600, 280));
    d.codeMode->setGeometry(ui::TwipsRect(200, 860, 1600, 280));

    d.discountable = MarkPicture("Picture1", 1, window);
    d.exempt = MarkPicture("Picture2", 2, window);
    d.gift = MarkPicture("Picture3", 3, window);
    return d;
}

void ShowInputMode(const DishColumn& column) {
    QRadioButton* on = DishInputMode == 0   ? column.listMode
                       : DishInputMode == 1 ? column.pinyinMode
                       : DishInputMode == 2 ? column.codeMode
                                            : nullptr;
    for (QRadioButton* o : {column.listMode, column.pinyinMode, column.codeMode}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while the states are set. Without this, a mode outside 0 to 2 could not clear the
        // previous choice.
        o->setAutoExclusive(false);
        o->setChecked(o == on);
        o->setAutoExclusive(true);
    }
}

// Fills the shared CashWidths from the named row, applies it to both grids and returns the width
// each grid would like. Column 0 is left out of the sums and 500 is added to each, so columns
// adding up to 4200 ask for 4700.
DishGridWidths ShowDishGridWidths(ui::FlexGrid* lines, ui::FlexGrid* dishes, const QString& name, const QFont& font) {
    LoadCashWidthOrKeep(name);
    DishGridWidths w;
    // Every column starts at zero, which hides those that have no slot of their own.
    for (int c = 0; c < lines->cols(); ++c) lines->setColWidthTwips(c, 0);
    for (auto [c, slot] : kLineSlots) lines->setColWidthTwips(c, CashWidths[slot]);
    for (int c = 1; c <= kLineColRemark; ++c) w.lines += lines->colWidthTwips(c);
    w.lines += 500;

    for (int c = 0; c < dishes->cols(); ++c) dishes->setColWidthTwips(c, 0);
    for (auto [c, slot] : kDishSlots) dishes->setColWidthTwips(c, CashWidths[slot]);
    // Computed from the font as the width of five dashes and not kept in a slot, so dragging this
    // column is not remembered.
    dishes->setColWidthTwips(kDishColQuick, 5 * ui::PixelsToTwipsX(QFontMetrics(font).horizontalAdvance('-')));
    for (int c = 1; c <= kDishColPinyin; ++c) w.dishes += dishes->colWidthTwips(c);
    w.dishes += 500;
    return w;
}

void SaveDishGridWidths(const ui::FlexGrid* lines, const ui::FlexGrid* dishes, const QString& name) {
    // The row as stored, so the widths these grids do not show go back unchanged.
    LoadCashWidth(name);
    // The slots are 16-bit numbers, so a column's width must stay within 32767 twips to be stored
    // unchanged.
    for (auto [c, slot] : kLineSlots) CashWidths[slot] = std::int16_t(lines->colWidthTwips(c));
    for (auto [c, slot] : kDishSlots) CashWidths[slot] = std::int16_t(dishes->colWidthTwips(c));
    SaveCashWidth(name);
}

// Places the controls from left to right: line grid, middle column, dish grid. With 6000 wanted
// for lines and 7000 for dishes, 15900 is needed; if the window gets just 15000, the line grid
// shrinks by 900 to 5100, the dish grid starts at 7800 and still has its 7000.
void LayOutDishWindow(QWidget* window, QWidget* bar, ui::FlexGrid* lines, const DishColumn& column,
                      ui::FlexGrid* dishes, const DishGridWidths& widths) {
    // The window widens to its grids as far as the screen allows; on a narrow screen the line
    // grid gives way (it scrolls) so the dish list keeps its prices in view.
    const int needed = kGap + widths.lines + kGap + kListWidth + kGap + widths.dishes + kGap;
    // The width actually reached may be less than the one asked for, so everything below is
    // computed from the returned value.
    const int W = ui::WidenTo(window, std::max(kMinWidth, needed)), H = ui::PixelsToTwipsY(window->height());
    const int linesWidth = std::max(kMinLinesWidth, widths.lines - std::max(0, needed - W));
    // Negative sizes are cut to zero, since a low window can make the height left for a grid or
    // the list negative.
    auto place = [](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(ui::TwipsRect(x, y, std::max(0, width), std::max(0, height)));
    };
    const int barHeight = ui::PixelsToTwipsY(bar->height());
    place(bar, ui::PixelsToTwipsX(bar->x()), ui::PixelsToTwipsY(bar->y()), W - 130, barHeight);
    place(lines, kGap, kTop, linesWidth, H - kTop - 1000);
    const int listX = kGap + linesWidth + kGap;
    place(column.search, listX, kTop, kListWidth, kFrame3Height);
    place(column.modes, listX, kTop + kFrame3Height + 60, kListWidth, kFrame4Height);
    const int listY = kTop + kFrame3Height + 60 + kFrame4Height + 60;
    place(column.categories, listX, listY, kListWidth, H - listY - 1000);
    const int dishX = listX + kListWidth + kGap;
    // Takes over the shortage once the line grid is at its minimum of 3000: the dish grid is then
    // cut to what is left.
    place(dishes, dishX, kTop, std::min(widths.dishes, W - dishX - kGap), H - kTop - (500 + barHeight));
}

// Expects the grid to hold the same lines in the same order, with record n in row n, as row 0 is
// the heading. Fewer grid rows than records would break that pairing.
void DrawLineMarks(ui::FlexGrid* grid, db::Recordset& lines, const DishColumn& column) {
    if (lines.recordCount() == 0) return;
    grid->setUpdatesEnabled(false);
    const int k = lines.fieldIndex(QStringLiteral("折扣"));
    int r = 1;
    for (const auto& row : lines.rows()) {
        const int mark = DiscountMark(row[std::size_t(k)]);
        // The code's text is cleared so that the picture stands alone in the cell.
        grid->setTextMatrix(r, kLineColDiscount, {});
        // Marks other than 1 and 3 get the exempt picture, so an unexpected code still shows
        // something.
        grid->setCellPicture(r, kLineColDiscount,
                             (mark == 1 ? column.discountable : mark == 3 ? column.gift : column.exempt)->pixmap());
        ++r;
    }
    // Leaves the cursor on the first record, so a caller that wants another row has to select it
    // afterwards.
    lines.moveFirst();
    grid->setUpdatesEnabled(true);
    grid->setColAlignment(kLineColQty, Qt::AlignCenter);
    grid->setColAlignment(kLineColUnit, Qt::AlignCenter);
}

// Starts at row 1 to spare the headings. With keepBlank, a cell that does not read as a number is
// left as it is; otherwise it goes through JetVal and is replaced by a formatted amount.
void FormatDishPrices(ui::FlexGrid* dishes, bool keepBlank) {
    for (int r = 1; r < dishes->rows(); ++r) {
        const QString shown = dishes->textMatrix(r, kDishColPrice);
        bool number = false;
        shown.trimmed().toDouble(&number);
        if (keepBlank && !number) continue;
        dishes->setTextMatrix(r, kDishColPrice, FormatAmount(JetVal(shown)));
    }
}

// Adds price times quantity as stored, without regard to discount codes. Null values count as 0,
// and the record set's cursor is not moved because the rows are read directly.
double LinesAtPrice(const db::Recordset& lines) {
    double total = 0;
    const int q = lines.fieldIndex(QStringLiteral("份数")), p = lines.fieldIndex(QStringLiteral("单价"));
    for (const auto& row : lines.rows()) total += row[std::size_t(q)].toDouble() * row[std::size_t(p)].toDouble();
    return total;
}

// Both an empty answer and zero mean that nothing is to be ordered. A negative quantity is passed
// on.
std::optional<double> EnteredQuantity() {
    if (InputResult.isEmpty()) return std::nullopt;
    const double qty = LeadingNumber(InputResult);
    if (qty == 0) return std::nullopt;
    return qty;
}

bool GiftChosen() { return QtyKind == 3; }

std::optional<double> AskDishQuantity(const db::Recordset& dish) {
    const QVariant valid = dish.field(QStringLiteral("有效"));
    // A dish is refused only when the field holds a value that is not true; a null counts as
    // available.
    if (!valid.isNull() && !StoredTrue(valid)) {
        ui::Msg(dish.text(QStringLiteral("名称")) + QStringLiteral(" 无效"), QStringLiteral("提示"), ui::Icon::Information);
        return std::nullopt;
    }
    // The dialog takes its title, unit, default and stock item from these shared variables, so all
    // four are set before it runs. One left out would still hold the value of the previous dish.
    InputTitle = dish.text(QStringLiteral("名称"));
    InputPrompt = dish.text(QStringLiteral("单位"));
    InputDefault = QStringLiteral("1");
    QtyStockId = dish.field(QStringLiteral("库存索引")).toInt();
    Frm输入份数::Run();
    return EnteredQuantity();
}

// Fills the same variables for a line already ordered, with its present quantity as the default.
// It does not run the dialog; the caller does that next.
void PrepareLineQuantity(const db::Recordset& line, db::Connection& menu) {
    InputDefault = ValueText(line.field(QStringLiteral("份数")));
    InputTitle = line.text(QStringLiteral("名称"));
    // The line's own unit and its own goods item's stock, whatever dish was ordered last.
    InputPrompt = line.text(QStringLiteral("单位"));
    // Cleared before the lookup, so a failed query leaves 0 and not the stock item of an earlier
    // dish.
    QtyStockId = 0;
    try {
        QtyStockId = menu.scalar(QStringLiteral("SELECT 库存索引 FROM 菜单表 WHERE 自动编号 = ?"),
                                 {line.field(QStringLiteral("菜单编号")).toLongLong()})
                         .toInt();
    } catch (const std::exception& e) {
        // Without the dish the dialog sets no limit.
        qCWarning(lcFrontdesk, "stock item of the ordered dish not read: %s", e.what());
    }
}

// The cast picks out a stock shortage, which is told by naming the lines concerned; other errors
// go to the general database message.
void TellConfirmFailure(const std::exception& e) {
    if (const auto* shortOf = dynamic_cast<const StockShortError*>(&e)) return TellStockShort(shortOf->lines);
    ShowDbError(e);
}

void TellStockShort(const std::vector<NamedLine>& lines) {
    ui::Msg(RefusedLinesMessage(lines), QString(), ui::Icon::None);
}

// The two lists are independent: a confirmation may have refused some lines and taken others below
// zero, and then both messages appear, the refusals first. With both empty it stays silent.
void TellConfirmed(const ConfirmedLines& done) {
    if (!done.refused.empty()) TellStockShort(done.refused);
    if (!done.belowZero.empty()) ui::Msg(BelowZeroMessage(done.belowZero), QString(), ui::Icon::None);
}

void BuildButtonBar(QWidget* bar, std::initializer_list<BarButton> buttons) {
    NewButtons(bar, QRect(100, 160, 1300, 420), QPoint(1360, 0), buttons);
}

void BuildDishGrids(QWidget* window, ui::FlexGrid*& lines, ui::FlexGrid*& dishes) {
    lines = new ui::FlexGrid("MSFlexGrid1", window);
    lines->setSelectByRow(true);
    dishes = new ui::FlexGrid("MSFlexGrid2", window);
    dishes->setSelectByRow(true);
}

// ---- the window both stand on

DishWindow::DishWindow(const QString& objectName, const QString& caption, QString widthsName)
    : ui::LaidOutWindow(objectName, caption, true), widthsName_(std::move(widthsName)) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));
}

// Called once before any other method touches the controls. The bar has to include the 份数, 删除, 银箱
// and 返回 buttons, because their pointers are used below without a check.
void DishWindow::buildDishWindow(std::initializer_list<BarButton> bar) {
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(60, 0, kMinWidth - 130, 700));
    BuildButtonBar(Frame2, bar);
    // 份数 and 删除 act on the line grid's line: pressing them must leave that grid the focus,
    // which alone keeps them enabled.
    SmartNetXpButton份数->setFocusPolicy(Qt::NoFocus);
    SmartNetXpButton删除->setFocusPolicy(Qt::NoFocus);

    BuildDishGrids(this, MSFlexGrid1, MSFlexGrid2);
    column_ = BuildDishColumn(this);
    // From here on the members are second names for the widgets in column_: the handlers use the
    // members, the layout uses column_, and both must keep pointing to the same objects.
    List1 = column_.categories;
    Frame3 = column_.search;
    Text1 = column_.pinyin;
    Text2 = column_.code;
    SmartNetXpButton拼音 = column_.pinyinButton;
    SmartNetXpButton编码 = column_.codeButton;
    Frame4 = column_.modes;
    Opt交互 = column_.listMode;
    Opt拼音 = column_.pinyinMode;
    Opt编码 = column_.codeMode;
    Picture1 = column_.discountable;
    Picture2 = column_.exempt;
    Picture3 = column_.gift;

    statusBar()->setObjectName("StatusBar1");
    ui::SetTabChain({MSFlexGrid2, List1, MSFlexGrid1, Text1, Text2});

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers m) { return MSFlexGrid1_KeyDown(key, m); };
    MSFlexGrid2->onKeyDown = [this](int key, Qt::KeyboardModifiers m) { return MSFlexGrid2_KeyDown(key, m); };
    // The filter on the two search boxes lets eventFilter catch Enter and select the old text on
    // focus.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    SmartNetXpButton拼音->onClick = [this] { SmartNetXpButton拼音_Click(); };
    SmartNetXpButton编码->onClick = [this] { SmartNetXpButton编码_Click(); };
    SmartNetXpButton份数->onClick = [this] { SmartNetXpButton份数_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton银箱->onClick = [this] { SmartNetXpButton银箱_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void DishWindow::applyGridLook() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1, MSFlexGrid2}, {List1});
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->setFocusColours(GridColor, kIdleBack, ListSelFocused, ListSelIdle);
        // Both grids start in their unfocused colours, whichever gets the focus first.
        g->applyFocusColours(false);
    }
}

// Returns false after it has shown the error itself, so the caller just has to stop.
// listCategories uses Dat菜单类型 without a check and may run only after a successful return.
bool DishWindow::openMenu() {
    try {
        menu_ = db::Connection::open(MenuDbPath());
        Dat菜单类型 = db::Recordset::query(
            menu_,
            QStringLiteral("SELECT 分类, 分类代码 FROM 菜单表 WHERE 部门 = ? GROUP BY 分类, 分类代码 ORDER BY 分类代码"),
            {WorkDept});
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    return true;
}

void DishWindow::listCategories() {
    List1->clear();
    int i = 0;
    // The counter is raised before it is added, so the first category gets 65, the letter A, and
    // the twenty-sixth gets Z.
    for (const auto& row : Dat菜单类型->rows()) List1->addItem(QString(QChar(64 + ++i)) + '.' + row[0].toString());
}

void DishWindow::SetShow() { widths_ = ShowDishGridWidths(MSFlexGrid1, MSFlexGrid2, widthsName_, font()); }

// An error is shown but not passed on, so failing to store the widths does not keep the window
// from closing.
void DishWindow::SaveWidth() {
    try {
        SaveDishGridWidths(MSFlexGrid1, MSFlexGrid2, widthsName_);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void DishWindow::placeControls() {
    LayOutDishWindow(this, Frame2, MSFlexGrid1, column_, MSFlexGrid2, widths_);
}

// A double-click on the window's own surface keeps the dragged widths and lays the grids out by them.
void DishWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    // Saving must come first: SetShow reloads the stored row and would otherwise put the old
    // widths back over the dragged ones.
    SaveWidth();
    SetShow();
    Layout();
}

void DishWindow::SetColor() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Opt交互, Opt拼音, Opt编码, List1})
        ui::SetBackColor(w, AreaColor);
    SmartNetXpButton拼音->setFaceColor(AreaColor);
    SmartNetXpButton编码->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    // Searches the bar for its buttons instead of naming them, so buttons added to the bar take
    // the colour too.
    for (ui::XpButton* b : Frame2->findChildren<ui::XpButton*>()) b->setFaceColor(MenuColor);
}

void DishWindow::Adjst() {
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, kDishColPinyin);
}

void DishWindow::Adjst1() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLineColRemark);
}

void DishWindow::MSFlexGrid1_RowColChange() {
    // following_ silences the handler while it is set. FollowGridRow brings the record set to the
    // grid's row, and without a matching record there is nothing to mark.
    if (following_ || !FollowGridRow(MSFlexGrid1, Dat已点酒水)) return;
    Adjst1();
}

void DishWindow::MSFlexGrid2_RowColChange() {
    if (following_ || !FollowGridRow(MSFlexGrid2, Dat菜单)) return;
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    Adjst();
}

bool DishWindow::MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    // A letter pressed with a modifier is reported as handled although nothing is done, so it does
    // not count as choosing a category.
    if (plain(mods) != Qt::NoModifier) return isLetter(key);
    switch (key) {
    case Qt::Key_Space: MSFlexGrid2->setFocus(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: SmartNetXpButton份数_Click(); return true;
    case Qt::Key_Delete: SmartNetXpButton删除_Click(); return true;
    default: break;
    }
    if (!isLetter(key)) return false;
    chooseLetter(key);
    return true;
}

bool DishWindow::MSFlexGrid2_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const Qt::KeyboardModifiers m = plain(mods);
    // Checked before the general test for modifiers, which would otherwise swallow Ctrl with a
    // letter.
    if (m == Qt::ControlModifier && isLetter(key)) {
        QuickKey(key);
        return true;
    }
    if (m != Qt::NoModifier) return isLetter(key);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is reported as handled even when the list is empty, so it goes no further.
        if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
        return true;
    case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
    case Qt::Key_F2:
        // Leads to the box of the current input mode; mode 0 has no box of its own and uses the
        // pinyin one.
        if (DishInputMode == 0 || DishInputMode == 1) Text1->setFocus();
        else if (DishInputMode == 2) Text2->setFocus();
        return true;
    case Qt::Key_Space: MSFlexGrid1->setFocus(); return true;
    default: break;
    }
    if (!isLetter(key)) return false;
    chooseLetter(key);
    return true;
}

// Enter starts the search and is consumed here, so it does not reach the box or the window. On
// focus the old text is selected and the event carries on, so the next typing replaces it.
bool DishWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 || o == Text2) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SearchBox_Enter();
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            static_cast<QLineEdit*>(o)->selectAll();
        }
    }
    return ui::Window::eventFilter(o, e);
}

void DishWindow::SetSelect() {
    switch (DishInputMode) {
    case 0: MSFlexGrid2->setFocus(); break;
    case 1: Text1->setFocus(); break;
    case 2: Text2->setFocus(); break;
    default: break;
    }
}

void DishWindow::SmartNetXpButton拼音_Click() { Text1->setFocus(); }

void DishWindow::SmartNetXpButton编码_Click() { Text2->setFocus(); }

void DishWindow::SmartNetXpButton返回_Click() {
    // The widths are read from the grids, so dragged columns are kept on leaving as well as on a
    // double-click.
    SaveWidth();
    hide();
    accept();
}

// Asks for a new quantity for the selected line, passes it to the change callback and restores the
// view. A cancelled dialog leaves the line alone, but zero is handed on, unlike in
// EnteredQuantity, so the callback has to decide what zero means.
void DishWindow::changeLineQuantity(const std::function<void(qint64 id, double qty)>& change,
                                    const std::function<void()>& refresh) {
    if (!FollowGridRow(MSFlexGrid1, Dat已点酒水)) {
        MSFlexGrid2->setFocus();
        return;
    }
    // Taken before the dialog and the refresh, so that the change goes to the line selected now,
    // wherever the cursor stands later.
    const qint64 id = Dat已点酒水->field(QStringLiteral("自动编号")).toLongLong();
    PrepareLineQuantity(*Dat已点酒水, *menu_);
    Frm输入份数::Run();
    if (InputResult.isEmpty()) {
        MSFlexGrid1->setFocus();
        return;
    }
    // Row and scroll position are noted before the refresh, which may rebuild the grid and lose
    // them.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    try {
        change(id, LeadingNumber(InputResult));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failed change too, so the grid shows what is stored and not what was attempted.
    refresh();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    // Called directly so that the record set and the row's mark match the restored row, even if
    // the grid reports no change.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Follows the same pattern as changeLineQuantity, with a question in place of the dialog. No is
// the preset answer, so a hasty Enter deletes nothing.
void DishWindow::deleteLine(const std::function<void(qint64 id)>& remove, const std::function<void()>& refresh) {
    if (!FollowGridRow(MSFlexGrid1, Dat已点酒水)) {
        MSFlexGrid2->setFocus();
        return;
    }
    const int row = MSFlexGrid1->row();
    const qint64 id = Dat已点酒水->field(QStringLiteral("自动编号")).toLongLong();
    const ui::Answer a = ui::Msg("是否确定删除已点'" + Dat已点酒水->text(QStringLiteral("名称")) + "' ? ",
                                 QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    // Set before the answer is looked at, so the line grid has the focus again after a No as well;
    // the 份数 and 删除 buttons depend on that.
    MSFlexGrid1->setFocus();
    if (a != ui::Answer::Yes) return;
    try {
        remove(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    // The deleted row is gone after the refresh, so the old row number may now belong to the next
    // line or lie past the end.
    StayOnRow(MSFlexGrid1, row);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}
