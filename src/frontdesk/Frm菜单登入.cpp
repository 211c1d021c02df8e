#include "frontdesk/Frm菜单登入.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/OrderTickets.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <set>

namespace {

constexpr Colour kIdleBack = 0xE0E0E0;
constexpr int kMinWidth = 12000;

const char* kHelpOrdered = "空格:切换到点菜窗口     回车:修改数量     Del:删除";
const char* kHelpMenuPinyin = "Space:切换到已点菜单    F2:切换到输入拼音     Ctr+快键:快速点单     回车:选中";
const char* kHelpMenuCode = "Space:切换到已点菜单    F2:切换到输入编码     Ctr+快键:快速点单     回车:选中";
const char* kHelpSearch = "回车:切换窗口";

bool isLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

Qt::KeyboardModifiers plain(Qt::KeyboardModifiers m) { return m & ~Qt::KeypadModifier; }

LineStamp lineStampNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return {OperatorName, BusinessDateAt(now), now};
}

ConfirmStamp confirmStampNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return {BusinessDateAt(now), now, OperatorName, {}};
}

}  // namespace

const QStringList& Frm菜单登入::MenuColumns() { return DishGridColumns(); }

void Frm菜单登入::Run() {
    Frm菜单登入 w;
    if (!w.Form_Load()) return;
    w.Layout();
    ui::ShowModal(&w);
}

Frm菜单登入::Frm菜单登入() : ui::Window("Frm菜单登入", QStringLiteral("菜单登入"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(60, 0, kMinWidth - 130, 700));
    BuildButtonBar(Frame2, {
        {&SmartNetXpButton份数, {"SmartNetXpButton份数", "修改(&N)"}},
        {&SmartNetXpButton删除, {"SmartNetXpButton删除", "删除(&D)"}},
        {&SmartNetXpButton确认, {"SmartNetXpButton确认", "落单(&R)"}},
        {&SmartNetXpButton打印, {"SmartNetXpButton打印", "本地打印(&P)"}},
        {&SmartNetXpButton网络打印, {"SmartNetXpButton网络打印", "网络打印(&W)"}},
        {&SmartNetXpButton银箱, {"SmartNetXpButton银箱", "银箱(&E)"}},
        {&SmartNetXpButton返回, {"SmartNetXpButton返回", "返回(&Q)"}},
    });
    // 修改 and 删除 act on the ordered grid's line: pressing them must leave that grid the focus,
    // which alone keeps them enabled.
    SmartNetXpButton份数->setFocusPolicy(Qt::NoFocus);
    SmartNetXpButton删除->setFocusPolicy(Qt::NoFocus);

    BuildDishGrids(this, MSFlexGrid1, MSFlexGrid2);
    column_ = BuildDishColumn(this);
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
    setHelpLine(Text1, QString::fromUtf8(kHelpSearch), 3);
    setHelpLine(Text2, QString::fromUtf8(kHelpSearch), 3);

    setTabOrder(MSFlexGrid2, List1);
    setTabOrder(List1, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, Text2);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers m) { return MSFlexGrid1_KeyDown(key, m); };
    MSFlexGrid2->onKeyDown = [this](int key, Qt::KeyboardModifiers m) { return MSFlexGrid2_KeyDown(key, m); };
    MSFlexGrid2->onDblClick = [this] {
        if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
    };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    MSFlexGrid2->onFocusIn = [this] { MSFlexGrid2_GotFocus(); };
    MSFlexGrid2->onFocusOut = [this] { MSFlexGrid2_LostFocus(); };
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    List1->installEventFilter(this);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString&) { Text1_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString&) { Text2_Change(); });
    connect(Opt交互, &QRadioButton::clicked, this, [this] { Opt交互_Click(); });
    connect(Opt拼音, &QRadioButton::clicked, this, [this] { Opt拼音_Click(); });
    connect(Opt编码, &QRadioButton::clicked, this, [this] { Opt编码_Click(); });
    SmartNetXpButton拼音->onClick = [this] { SmartNetXpButton拼音_Click(); };
    SmartNetXpButton编码->onClick = [this] { SmartNetXpButton编码_Click(); };
    SmartNetXpButton份数->onClick = [this] { SmartNetXpButton份数_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton网络打印->onClick = [this] { SmartNetXpButton网络打印_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton银箱->onClick = [this] { SmartNetXpButton银箱_Click(); };
}

bool Frm菜单登入::Form_Load() {
    loading_ = true;
    selectMode();
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    if (GridFontSize > 0) {
        QFont f = font();
        f.setPointSize(GridFontSize);
        setFont(f);
        List1->setFont(f);
        MSFlexGrid1->setGridFontSize(GridFontSize);
        MSFlexGrid2->setGridFontSize(GridFontSize);
    }
    statusBar()->setPanelCount(3);
    statusBar()->setPanelText(1, QStringLiteral("已点菜小计"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(1100));
    statusBar()->setPanelText(2, {});
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(1200));
    statusBar()->setPanelText(3, {});
    statusBar()->setPanelWidth(3, ui::TwipsToPixelsX(8000));

    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->setFocusColours(GridColor, kIdleBack, ListSelFocused, ListSelIdle);
        g->applyFocusColours(false);
    }
    SmartNetXpButton份数->setEnabled(false);
    SmartNetXpButton删除->setEnabled(false);

    // Dishes and stock are looked up by key when needed: neither table is read whole.
    try {
        menu_ = db::Connection::open(MenuDbPath());
        Dat菜单类型 = db::Recordset::query(
            menu_,
            QStringLiteral("SELECT 分类, 分类代码 FROM 菜单表 WHERE 部门 = ? GROUP BY 分类, 分类代码 ORDER BY 分类代码"),
            {WorkDept});
    } catch (const std::exception& e) {
        loading_ = false;
        ShowDbError(e);
        return false;
    }
    readOrder();
    SetColor();

    List1->clear();
    int i = 0;
    for (const auto& row : Dat菜单类型->rows())
        List1->addItem(QString(QChar(64 + ++i)) + '.' + row[0].toString());
    try {
        if (List1->count() > 0) {
            List1->setCurrentRow(0);
            queryCategory(0);
        } else {
            queryMenu(DishSelect() + QStringLiteral("WHERE 部门 = ? ORDER BY 编号"), {WorkDept});
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
        queryMenu({}, {});
    }
    SetShow();
    SetXSD();
    ValuePrice();
    ShowColor();
    MSFlexGrid1_RowColChange();
    MSFlexGrid2_RowColChange();
    loading_ = false;
    SetSelect();
    if (DishInputMode < 0 || DishInputMode > 2) MSFlexGrid2->setFocus();
    selectMode();
    return true;
}

OrderTable Frm菜单登入::table() const { return {TableId, TableNo, SessionId, WorkDept}; }

void Frm菜单登入::readOrder() {
    if (!menu_) return;
    LoadRecords(Dat已点酒水, [this] { return OpenOrder(menu_, TableId, SessionId); });
    BindRecords(MSFlexGrid1, Dat已点酒水, following_);
    ShowColor();
    FollowGridRow(MSFlexGrid1, Dat已点酒水);
}

// An empty sql lists nothing, keeping the columns.
void Frm菜单登入::queryMenu(const QString& sql, const db::Params& params) {
    if (sql.isEmpty() || !menu_) Dat菜单.reset();
    else Dat菜单 = db::Recordset::query(menu_, sql, params);
    showDishes();
}

void Frm菜单登入::showDishes() {
    BindRecords(MSFlexGrid2, Dat菜单, following_, DishGridColumns());
    MSFlexGrid2->setColAlignment(kDishColUnit, Qt::AlignCenter);
    MSFlexGrid2_RowColChange();
}

void Frm菜单登入::queryCategory(int index) {
    if (!Dat菜单类型 || index < 0 || index >= Dat菜单类型->recordCount()) return;
    const QVariant name = Dat菜单类型->rows()[std::size_t(index)][0];
    queryMenu(DishSelect() + QStringLiteral("WHERE 分类 = ? AND 部门 = ? ORDER BY 编号"), {name, WorkDept});
}

void Frm菜单登入::search(const QString& column, const QString& text) {
    if (!menu_) return;
    try {
        Dat菜单 = SearchDishes(menu_, column, text, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    showDishes();
    SetXSD();
}

void Frm菜单登入::selectMode() { ShowInputMode(column_); }

std::vector<qint64> Frm菜单登入::listedIds() const {
    std::vector<qint64> ids;
    if (!Dat已点酒水) return ids;
    const int k = Dat已点酒水->fieldIndex(QStringLiteral("自动编号"));
    for (const auto& row : Dat已点酒水->rows()) ids.push_back(row[std::size_t(k)].toLongLong());
    return ids;
}

// ---- widths and layout

void Frm菜单登入::SetShow() {
    const DishGridWidths w = ShowDishGridWidths(MSFlexGrid1, MSFlexGrid2, QStringLiteral("登入"), font());
    orderedWidth_ = w.lines;
    menuWidth_ = w.dishes;
}

void Frm菜单登入::SaveWidth() {
    try {
        SaveDishGridWidths(MSFlexGrid1, MSFlexGrid2, QStringLiteral("登入"));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm菜单登入::Layout() {
    if (laying_) return;
    laying_ = true;
    LayOutDishWindow(this, Frame2, MSFlexGrid1, column_, MSFlexGrid2, {orderedWidth_, menuWidth_});
    laying_ = false;
}

void Frm菜单登入::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Layout();
}

void Frm菜单登入::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    Layout();
}

// A double-click on the window's own surface keeps the dragged widths and lays the grids out by them.
void Frm菜单登入::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    SaveWidth();
    SetShow();
    Layout();
}

// ---- rows, focus and keys

void Frm菜单登入::Adjst() {
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, kDishColPinyin);
}

void Frm菜单登入::Adjst1() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLineColRemark);
}

void Frm菜单登入::MSFlexGrid1_RowColChange() {
    if (following_ || !FollowGridRow(MSFlexGrid1, Dat已点酒水)) return;
    Adjst1();
}

void Frm菜单登入::MSFlexGrid2_RowColChange() {
    if (following_ || !FollowGridRow(MSFlexGrid2, Dat菜单)) return;
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm菜单登入::MSFlexGrid1_GotFocus() {
    statusBar()->setPanelText(3, QString::fromUtf8(kHelpOrdered));
    SmartNetXpButton份数->setEnabled(true);
    SmartNetXpButton删除->setEnabled(true);
}

void Frm菜单登入::MSFlexGrid1_LostFocus() {
    statusBar()->setPanelText(3, {});
    SmartNetXpButton份数->setEnabled(false);
    SmartNetXpButton删除->setEnabled(false);
}

void Frm菜单登入::MSFlexGrid2_GotFocus() {
    if (DishInputMode == 0 || DishInputMode == 1) statusBar()->setPanelText(3, QString::fromUtf8(kHelpMenuPinyin));
    else if (DishInputMode == 2) statusBar()->setPanelText(3, QString::fromUtf8(kHelpMenuCode));
}

void Frm菜单登入::MSFlexGrid2_LostFocus() { statusBar()->setPanelText(3, {}); }

bool Frm菜单登入::MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    if (plain(mods) != Qt::NoModifier) return isLetter(key);
    switch (key) {
    case Qt::Key_Space: MSFlexGrid2->setFocus(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: SmartNetXpButton份数_Click(); return true;
    case Qt::Key_Delete: SmartNetXpButton删除_Click(); return true;
    default: break;
    }
    if (!isLetter(key)) return false;
    ChooseCategoryByLetter(key);
    return true;
}

bool Frm菜单登入::MSFlexGrid2_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const Qt::KeyboardModifiers m = plain(mods);
    if (m == Qt::ControlModifier && isLetter(key)) {
        QuickKey(key);
        return true;
    }
    if (m != Qt::NoModifier) return isLetter(key);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
        return true;
    case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
    case Qt::Key_F2:
        if (DishInputMode == 0 || DishInputMode == 1) Text1->setFocus();
        else if (DishInputMode == 2) Text2->setFocus();
        return true;
    case Qt::Key_Space: MSFlexGrid1->setFocus(); return true;
    default: break;
    }
    if (!isLetter(key)) return false;
    ChooseCategoryByLetter(key);
    return true;
}

bool Frm菜单登入::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == List1 && plain(k->modifiers()) == Qt::NoModifier && (enter || isLetter(k->key()))) {
            if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
            return true;
        }
        if ((o == Text1 || o == Text2) && enter) {
            SearchBox_Enter();
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && (o == Text1 || o == Text2)) {
        static_cast<QLineEdit*>(o)->selectAll();
    }
    return ui::Window::eventFilter(o, e);
}

void Frm菜单登入::SetSelect() {
    switch (DishInputMode) {
    case 0: MSFlexGrid2->setFocus(); break;
    case 1: Text1->setFocus(); break;
    case 2: Text2->setFocus(); break;
    default: break;
    }
}

void Frm菜单登入::Opt交互_Click() {
    DishInputMode = 0;
    MSFlexGrid2->setFocus();
}

void Frm菜单登入::Opt拼音_Click() {
    DishInputMode = 1;
    Text1->setFocus();
}

void Frm菜单登入::Opt编码_Click() {
    DishInputMode = 2;
    Text2->setFocus();
}

// ---- categories and searches

void Frm菜单登入::List1_Click() {
    if (loading_) return;
    try {
        queryCategory(List1->currentRow());
        SetXSD();
        MSFlexGrid2->setFocus();
    } catch (const std::exception&) {
        // A category that cannot be read leaves the dishes shown.
    }
}

void Frm菜单登入::ChooseCategoryByLetter(int key) {
    const int n = key - Qt::Key_A + 1;
    if (n < 1 || n > List1->count()) return;
    if (List1->currentRow() != n - 1) List1->setCurrentRow(n - 1);
    try {
        queryCategory(n - 1);
        SetXSD();
    } catch (const std::exception&) {
        // As a choice from the list: the dishes shown stay.
    }
}

void Frm菜单登入::Text1_Change() { search(QStringLiteral("拼音"), Text1->text()); }

void Frm菜单登入::Text2_Change() { search(QStringLiteral("编号"), Text2->text()); }

void Frm菜单登入::SearchBox_Enter() {
    if (!Dat菜单 || Dat菜单->recordCount() == 0) return;
    if (Dat菜单->recordCount() == 1) {
        SetReturn();
        return;
    }
    MSFlexGrid2->setFocus();
    MSFlexGrid2->setRow(1);
    MSFlexGrid2_RowColChange();
}

void Frm菜单登入::SmartNetXpButton拼音_Click() { Text1->setFocus(); }

void Frm菜单登入::SmartNetXpButton编码_Click() { Text2->setFocus(); }

// ---- line entry

void Frm菜单登入::SetReturn() {
    if (!FollowGridRow(MSFlexGrid2, Dat菜单)) return;
    const std::optional<double> qty = AskDishQuantity(*Dat菜单);
    if (!qty) return;
    try {
        if (!AddDishLine(*Dat菜单, table(), *qty, QtyKind == 3, QtyHandler, QtyRemark, lineStampNow()))
            return tableClosed();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readOrder();
    ValuePrice();
    SetSelect();
    MSFlexGrid1_RowColChange();
}

void Frm菜单登入::QuickKey(int key) {
    std::optional<db::Recordset> dish;
    try {
        dish = QuickKeyDish(menu_, key, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    if (dish) QuickOrder(*dish);
    FollowGridRow(MSFlexGrid2, Dat菜单);
}

void Frm菜单登入::QuickOrder(const db::Recordset& dish) {
    InputDefault = QStringLiteral("1");
    InputTitle = dish.text(QStringLiteral("名称"));
    InputPrompt = QStringLiteral("请输入份数:");
    Frm输入::Run();
    const std::optional<double> qty = EnteredQuantity();
    if (!qty) return;
    try {
        if (!AddDishLine(dish, table(), *qty, false, QtyHandler, QtyRemark, lineStampNow())) return tableClosed();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readOrder();
    ValuePrice();
}

void Frm菜单登入::ValuePrice() {
    double total = 0;
    if (Dat已点酒水) {
        total = LinesAtPrice(*Dat已点酒水);
        if (Dat已点酒水->recordCount() > 0) Dat已点酒水->moveFirst();
    }
    statusBar()->setPanelText(2, FormatMask(total, QStringLiteral("####.#0")));
}

void Frm菜单登入::ShowColor() {
    if (Dat已点酒水) DrawLineMarks(MSFlexGrid1, *Dat已点酒水, column_);
}

void Frm菜单登入::SetXSD() { FormatDishPrices(MSFlexGrid2); }

void Frm菜单登入::SetColor() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Opt交互, Opt拼音, Opt编码, List1})
        ui::SetBackColor(w, AreaColor);
    SmartNetXpButton拼音->setFaceColor(AreaColor);
    SmartNetXpButton编码->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton银箱, SmartNetXpButton删除, SmartNetXpButton份数, SmartNetXpButton确认,
                            SmartNetXpButton打印, SmartNetXpButton网络打印, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

// ---- line changes and confirmation

void Frm菜单登入::SmartNetXpButton份数_Click() {
    if (!FollowGridRow(MSFlexGrid1, Dat已点酒水)) {
        MSFlexGrid2->setFocus();
        return;
    }
    const qint64 id = Dat已点酒水->field(QStringLiteral("自动编号")).toLongLong();
    PrepareLineQuantity(*Dat已点酒水, *menu_);
    Frm输入份数::Run();
    if (InputResult.isEmpty()) {
        MSFlexGrid1->setFocus();
        return;
    }
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    try {
        ChangeLine(id, LeadingNumber(InputResult), QtyKind == 3, QtyHandler);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readOrder();
    ValuePrice();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm菜单登入::SmartNetXpButton删除_Click() {
    if (!FollowGridRow(MSFlexGrid1, Dat已点酒水)) {
        MSFlexGrid2->setFocus();
        return;
    }
    const int row = MSFlexGrid1->row();
    const qint64 id = Dat已点酒水->field(QStringLiteral("自动编号")).toLongLong();
    const ui::Answer a = ui::Msg("是否确定删除已点'" + Dat已点酒水->text(QStringLiteral("名称")) + "' ? ",
                                 QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    MSFlexGrid1->setFocus();
    if (a != ui::Answer::Yes) return;
    try {
        DeleteLine(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readOrder();
    ValuePrice();
    StayOnRow(MSFlexGrid1, row);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm菜单登入::SmartNetXpButton确认_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) return;
    if (ui::Msg(QStringLiteral("是否确认当前菜单 ? "), {}, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) !=
        ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    try {
        if (!ConfirmOrderLines(table(), listedIds(), confirmStampNow(), Stock::Take)) return tableClosed();
    } catch (const std::exception& e) {
        // Nothing was confirmed: the order stays open here to be confirmed again.
        ShowDbError(e);
        readOrder();
        ValuePrice();
        return;
    }
    readOrder();
    MSFlexGrid2->setFocus();
    SmartNetXpButton返回_Click();
}

void Frm菜单登入::SmartNetXpButton打印_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) {
        MSFlexGrid2->setFocus();
        return;
    }
    try {
        OpenWindow(QStringLiteral("Frm打印ORDER单"), QStringLiteral("本地打印"));
    } catch (const std::exception&) {
        // The ticket window tells its own failures; order entry closes either way.
    }
    closeWindow(false);
}

void Frm菜单登入::SmartNetXpButton网络打印_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) {
        MSFlexGrid2->setFocus();
        return;
    }
    if (ui::Msg(QStringLiteral("是否确认当前点单送网络打印机? "), {}, ui::Icon::Question, ui::Buttons::YesNo,
                ui::Answer::Yes) != ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    const std::vector<qint64> listed = listedIds();
    NetworkPrintResult printed;
    try {
        // Each printed ticket's lines are confirmed with their stock taken as it is stamped.
        printed = PrintNetworkTickets(table(), OperatorName);
    } catch (const std::exception& e) {
        // No ticket went out as a whole: the lines stay open, to be printed or confirmed again.
        ShowDbError(e);
        readOrder();
        ValuePrice();
        return;
    }
    for (const QString& failure : printed.failures) ui::Msg(failure, QStringLiteral("提示"), ui::Icon::Information);
    if (printed.closed) return tableClosed();
    // The lines no ticket holds (a station without a printer) are confirmed here; a failed station's stay open.
    std::set<qint64> handled(printed.heldBack.begin(), printed.heldBack.end());
    for (const PrintedTicket& t : printed.tickets) handled.insert(t.held.begin(), t.held.end());
    std::vector<qint64> ids;
    for (qint64 id : listed)
        if (!handled.count(id)) ids.push_back(id);
    try {
        if (!ids.empty() && !ConfirmOrderLines(table(), ids, confirmStampNow(), Stock::Take)) return tableClosed();
    } catch (const std::exception& e) {
        ShowDbError(e);
        readOrder();
        ValuePrice();
        return;
    }
    MSFlexGrid2->setFocus();
    closeWindow(false);
}

// The table was closed or cleared at another workstation: told, and order entry closes, nothing stored.
void Frm菜单登入::tableClosed() {
    ui::Msg(ClosedTableMessage(TableNo), QStringLiteral("提示"), ui::Icon::Information);
    closeWindow(false);
}

void Frm菜单登入::SmartNetXpButton返回_Click() { closeWindow(true); }

void Frm菜单登入::closeWindow(bool storeWidths) {
    if (storeWidths) SaveWidth();
    hide();
    accept();
}
