/*
 * Takes a table's order on a touch screen, with the dishes on the right and the table's ordered
 * lines on the left. Both lists are painted straight onto the window by ClsSelectMenu objects,
 * which work on the recordsets Dat菜单 and Dat已点酒水 and keep the touched line in OKCurIndex. Category
 * buttons replace the dishes, while adding, deleting and confirming go to the database and then
 * show the ordered lines again. The table comes from the shared TableId, TableNo and WorkDept,
 * which must be set before Run. If adding or confirming finds the table closed, the window closes.
 */
#include "frontdesk/Frm触摸点菜.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "frontdesk/DishPicking.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kWidth = 15240, kHeight = 11010;
constexpr int kListTop = 1800, kRows = 17, kLineSpacing = 100;
constexpr int kMenuX = 8700, kOrderedX = 500;
constexpr Colour kMenuFore = 0x000FFF;     // red 255, green 15, blue 0
constexpr Colour kOrderedFore = 0x404040;  // 64, 64, 64
constexpr Colour kHighlight = 0xC0E0FF;    // 255, 224, 192
constexpr int kKindDishes = 3, kKindLines = 5;

const QString kCategories = QStringLiteral(
    "SELECT 分类, 分类代码 FROM 菜单表 WHERE 部门 = ? GROUP BY 分类, 分类代码 ORDER BY 分类代码");

ui::XpButton* button(const char* name, const QString& caption, QWidget* parent, int x, int y, int w, int h) {
    auto* b = new ui::XpButton(name, caption, parent);
    b->setGeometry(ui::TwipsRect(x, y, w, h));
    b->setFocusPolicy(Qt::NoFocus);  // the focus stays in Text1
    return b;
}

QLabel* label(const char* name, QWidget* parent, int x) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(ui::TwipsRect(x, 1320, 6000, 420));
    QFont f = l->font();
    f.setPointSize(12);
    l->setFont(f);
    return l;
}

}  // namespace

void Frm触摸点菜::Run() {
    Frm触摸点菜 w;
    if (!w.Form_Load()) return;
    ui::ShowModal(&w);
}

Frm触摸点菜::Frm触摸点菜() : ui::Window("Frm触摸点菜", QStringLiteral("触摸屏点菜")) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::TwipsRect(0, 0, kWidth, 1215));
    // The buttons stand 1375 apart and are 1300 wide, so index 3 starts at 60 + 3 * 1375 = 4185,
    // with 75 twips between neighbours. Each handler captures its own i by value, and SetShow
    // gives that index its category later.
    for (int i = 0; i < int(SmartNetXpButton开机.size()); ++i) {
        SmartNetXpButton开机[std::size_t(i)] = button("SmartNetXpButton开机", {}, Frame1, 60 + i * 1375, 110, 1300, 1000);
        SmartNetXpButton开机[std::size_t(i)]->setObjectName(QStringLiteral("SmartNetXpButton开机%1").arg(i));
        SmartNetXpButton开机[std::size_t(i)]->onClick = [this, i] { SmartNetXpButton开机_Click(i); };
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(0, 9840, kWidth, 855));
    constexpr int y = 120, w = 1300, h = 620;
    SmartNetXpButton上 = button("SmartNetXpButton上", QStringLiteral("上页"), Frame2, kOrderedX, y, w, h);
    SmartNetXpButton下 = button("SmartNetXpButton下", QStringLiteral("下页"), Frame2, kOrderedX + 1400, y, w, h);
    SmartNetXpButton删除 = button("SmartNetXpButton删除", QStringLiteral("删除"), Frame2, kOrderedX + 2800, y, w, h);
    SmartNetXpButton确认 = button("SmartNetXpButton确认", QStringLiteral("落单"), Frame2, kOrderedX + 4200, y, w, h);
    SmartNetXpButton打单 = button("SmartNetXpButton打单", QStringLiteral("打单"), Frame2, kOrderedX + 5600, y, w, h);
    SmartNetXpButton上页 = button("SmartNetXpButton上页", QStringLiteral("上页"), Frame2, kMenuX, y, w, h);
    SmartNetXpButton下页 = button("SmartNetXpButton下页", QStringLiteral("下页"), Frame2, kMenuX + 1400, y, w, h);
    SmartNetXpButton选中 = button("SmartNetXpButton选中", QStringLiteral("选中"), Frame2, kMenuX + 2800, y, w, h);
    SmartNetXpButton返回 = button("SmartNetXpButton返回", QStringLiteral("返回"), Frame2, kMenuX + 4900, y, w, h);
    SmartNetXpButton上->onClick = [this] { SmartNetXpButton上_Click(); };
    SmartNetXpButton下->onClick = [this] { SmartNetXpButton下_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton打单->onClick = [this] { SmartNetXpButton打单_Click(); };
    SmartNetXpButton上页->onClick = [this] { SmartNetXpButton上页_Click(); };
    SmartNetXpButton下页->onClick = [this] { SmartNetXpButton下页_Click(); };
    SmartNetXpButton选中->onClick = [this] { SmartNetXpButton选中_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };

    Label3 = label("Label3", this, kOrderedX);
    Label1 = label("Label1", this, kMenuX);

    // Only there to hold the focus: whatever is typed goes at once.
    Text1 = ui::NewField("Text1", 0, this, ui::TwipsRect(kWidth - 495, kHeight - 270, 495, 270));
    // clear() raises textChanged once more, with an empty text; the test stops it there.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty()) Text1->clear();
    });

    Shape1 = new TouchShape("Shape1", this);
    Shape3 = new TouchShape("Shape3", this);
    Shape1->setFill(kHighlight);
    Shape3->setFill(kHighlight);

    // Each list points at the optional itself, not at the recordset in it, so a new query or a
    // reset reaches the list without wiring it again.
    MenuList.OKData = &Dat菜单;
    MenuList.OKForm = this;
    MenuList.OKShape = Shape1;
    OrderedList.OKData = &Dat已点酒水;
    OrderedList.OKForm = this;
    OrderedList.OKShape = Shape3;
}

bool Frm触摸点菜::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    QString first;
    try {
        menu_ = db::Connection::open(MenuDbPath());
        Dat菜单类型 = db::Recordset::query(menu_, kCategories, {WorkDept});
        Dat已点酒水 = OpenOrder(menu_, TableId, table().sessionId);
        if (Dat菜单类型->recordCount() > 0) {
            Dat菜单类型->moveFirst();
            first = Dat菜单类型->text(QStringLiteral("分类"));
            // SetSQL deals with its own failures, so a dish query that fails still lets the window
            // open, with no dishes loaded.
            SetSQL(first);
        } else {
            Dat菜单 = db::Recordset::query(menu_, DishSelect() + QStringLiteral("WHERE 部门 = ? ORDER BY 编号"),
                                           {WorkDept});
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    LoadCashWidthOrKeep(QStringLiteral("交互点菜"));
    Label3->setText(TableNo + QStringLiteral("台已点菜单"));
    Label1->setText(QStringLiteral("菜肴分类:") + first);
    SetShow();
    // From now on Form_Activate may draw; before this the lists have not been set up.
    loaded_ = true;
    Text1->setFocus();
    return true;
}

void Frm触摸点菜::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : SmartNetXpButton开机) b->setFaceColor(MenuColor);
}

// ---- the lists

void Frm触摸点菜::SetSQL(const QString& category) {
    try {
        Dat菜单 = db::Recordset::query(menu_, DishSelect() + QStringLiteral("WHERE 分类 = ? AND 部门 = ? ORDER BY 编号"),
                                       {category, WorkDept});
    } catch (const std::exception& e) {
        // The old dishes go, so none of them can be picked under the new category's heading.
        Dat菜单.reset();
        ShowDbError(e);
    }
}

// Places, styles and draws one list; the callers fix which recordset, side, font size and colour.
// If OKSelect_Initial fails, the recordset is reset and the remaining steps still run, on a list
// without data.
void Frm触摸点菜::setUp(ClsSelectMenu& list, std::optional<db::Recordset>& rs, int x, int font, int kind,
                     Colour fore) {
    try {
        list.OKSelect_Initial(x, kListTop);
    } catch (const std::exception& e) {
        rs.reset();
        ShowDbError(e);
    }
    list.OKRows = kRows;
    list.OKFontSize = font;
    list.OKDType = kind;
    list.OKForeColor = fore;
    list.OKDLineSpec = kLineSpacing;
    update();
    list.OKShow();
    list.OKUnActive();
    list.OKActive();
}

void Frm触摸点菜::SetShowMenu() { setUp(MenuList, Dat菜单, kMenuX, 15, kKindDishes, kMenuFore); }

void Frm触摸点菜::SetShowAls() { setUp(OrderedList, Dat已点酒水, kOrderedX, 14, kKindLines, kOrderedFore); }

void Frm触摸点菜::SetShow() {
    SetShowMenu();
    SetShowAls();
    try {
        Dat菜单类型->requery();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Categories beyond the number of buttons get none; buttons beyond the number of categories
    // are hidden and hold an empty name, which their handler ignores.
    const int count = Dat菜单类型->recordCount();
    for (int i = 0; i < int(SmartNetXpButton开机.size()); ++i) {
        ui::XpButton* b = SmartNetXpButton开机[std::size_t(i)];
        QString& name = categories_[std::size_t(i)];
        name = i < count ? Dat菜单类型->rows()[std::size_t(i)][std::size_t(Dat菜单类型->fieldIndex(QStringLiteral("分类")))]
                               .toString()
                         : QString();
        // A single & marks a shortcut key in a caption, so A&B is written as A&&B. categories_
        // keeps the plain name, since the click handler passes it to the query.
        b->setCaption(QString(name).replace(u'&', QStringLiteral("&&")));
        b->setVisible(i < count);
    }
}

// Repeats the drawing steps of setUp for both lists without setting position, font or colour
// again.
void Frm触摸点菜::DrawLists() {
    for (ClsSelectMenu* list : {&MenuList, &OrderedList}) {
        list->OKShow();
        list->OKUnActive();
        list->OKActive();
    }
}

void Frm触摸点菜::Form_Activate() {
    if (loaded_) DrawLists();
}

void Frm触摸点菜::changeEvent(QEvent* e) {
    ui::Window::changeEvent(e);
    // The event comes both when the window gains activation and when it loses it; only the gain,
    // such as the return from a message box, draws the lists.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void Frm触摸点菜::paintEvent(QPaintEvent* e) {
    ui::Window::paintEvent(e);
    QPainter p(this);
    MenuList.Paint(p);
    OrderedList.Paint(p);
}

void Frm触摸点菜::mousePressEvent(QMouseEvent* e) {
    ui::Window::mousePressEvent(e);
    const QPoint at = e->position().toPoint();
    Form_MouseDown(ui::PixelsToTwipsX(at.x()), ui::PixelsToTwipsY(at.y()));
}

// A touch only moves the highlight.
void Frm触摸点菜::Form_MouseDown(int x, int y) {
    // InBox gives the touched line counted from 1, and 0 or less for none. The dish list is asked
    // first, the ordered lines only if it was missed.
    ClsSelectMenu* list = &MenuList;
    int n = MenuList.InBox(x, y);
    if (n <= 0) {
        list = &OrderedList;
        n = OrderedList.InBox(x, y);
    }
    if (n <= 0) return;
    list->OKUnActive();
    list->OKCurIndex = n;
    list->OKShow();
    list->OKActive();
}

// ---- buttons

void Frm触摸点菜::SmartNetXpButton开机_Click(int index) {
    if (index < 0 || index >= int(categories_.size())) return;
    const QString name = categories_[std::size_t(index)];
    if (name.isEmpty()) return;
    MenuList.OKUnActive();
    SetSQL(name);
    SetShowMenu();
    Label1->setText(QStringLiteral("菜肴分类:") + name);
    DrawLists();
}

void Frm触摸点菜::SmartNetXpButton上页_Click() {
    MenuList.OKControl(33);
    DrawLists();
    Text1->setFocus();
}

void Frm触摸点菜::SmartNetXpButton下页_Click() {
    MenuList.OKControl(34);
    DrawLists();
    Text1->setFocus();
}

void Frm触摸点菜::SmartNetXpButton上_Click() {
    OrderedList.OKControl(33);
    DrawLists();
    Text1->setFocus();
}

void Frm触摸点菜::SmartNetXpButton下_Click() {
    OrderedList.OKControl(34);
    DrawLists();
    Text1->setFocus();
}

// Describes the table for the calls that load, extend and confirm its order. 库编号 is read from the
// cash database at each call instead of being taken from SessionId, and a null value becomes 0.
// Opening or reading can throw, so callers keep the call inside their try block.
OrderTable Frm触摸点菜::table() const {
    // The occupancy the board opened the table with, so the bill and the settlement find the lines.
    const QVariant session = db::Connection::open(CashDbPath())
                                 ->scalar(QStringLiteral("SELECT 库编号 FROM 台面表 WHERE 编号 = ?"), {TableId});
    return {TableId, TableNo, session.toLongLong(), WorkDept};
}

void Frm触摸点菜::SetReturn() {
    if (!Dat菜单 || Dat菜单->recordCount() == 0) return;
    Dat菜单->move(MenuList.OKCurIndex - 1);
    if (!Dat菜单->hasCurrent()) return;
    const std::optional<double> qty = AskDishQuantity(*Dat菜单);
    if (!qty) {
        DrawLists();
        return;
    }
    try {
        // One reading of the clock serves both the business date and the time, so the two cannot
        // fall on different sides of a day change.
        const QDateTime now = clock();
        if (!AddSaleLine(*Dat菜单, table(), *qty, SaleEntry::Touch, QtyHandler, QtyRemark,
                         LineStamp{QString(), BusinessDateAt(now), now}, GiftChosen()))
            return tableClosed();
    } catch (const std::exception& e) {
        // One row in one statement: either stored whole or not at all.
        ShowDbError(e);
    }
    SetShowAls();
    DrawLists();
}

// Closed or cleared at another workstation: told, and the screen closes with nothing stored.
void Frm触摸点菜::tableClosed() {
    ui::Msg(ClosedTableMessage(TableNo), QStringLiteral("提示"), ui::Icon::Information);
    closeWindow();
}

// The numbers of the lines held in the list, which are the ones 落单 confirms; a line stored
// elsewhere after the list was read is not among them. Empty when no recordset is loaded.
std::vector<qint64> Frm触摸点菜::listedIds() const {
    std::vector<qint64> ids;
    if (!Dat已点酒水) return ids;
    const int k = Dat已点酒水->fieldIndex(QStringLiteral("自动编号"));
    for (const auto& row : Dat已点酒水->rows()) ids.push_back(row[std::size_t(k)].toLongLong());
    return ids;
}

void Frm触摸点菜::SmartNetXpButton删除_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) return;
    Dat已点酒水->move(OrderedList.OKCurIndex - 1);
    if (!Dat已点酒水->hasCurrent()) return;
    // Read before the question, so the deletion hits the line whose name was asked about.
    const qint64 id = Dat已点酒水->field(QStringLiteral("自动编号")).toLongLong();
    if (ui::Msg("是否确定删除已点'" + Dat已点酒水->text(QStringLiteral("名称")) + "' ? ", QStringLiteral("请确认"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    try {
        DeleteLine(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    SetShowAls();
    DrawLists();
}

void Frm触摸点菜::SmartNetXpButton确认_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) return;
    if (ui::Msg(QStringLiteral("是否确认当前菜单 ? "), {}, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) !=
        ui::Answer::Yes)
        return;
    // Keeps three outcomes apart: an exception, an empty result for a closed table, and a value
    // that names the refused lines. If 1 of 5 lines is refused, that one stays listed and the
    // window stays open; it closes only when none is refused.
    std::optional<ConfirmedLines> done;
    try {
        const QDateTime now = clock();
        done = ConfirmOrderLines(table(), listedIds(), ConfirmStamp{BusinessDateAt(now), now, ShopName, {}}, Stock::Take);
    } catch (const std::exception& e) {
        // Nothing was confirmed: the lines stay listed, to be changed or confirmed again.
        TellConfirmFailure(e);
        SetShowAls();
        DrawLists();
        return;
    }
    if (!done) return tableClosed();
    TellConfirmed(*done);
    if (!done->refused.empty()) {
        // The refused lines stay listed, to be changed or deleted.
        SetShowAls();
        DrawLists();
        return;
    }
    closeWindow();
}

void Frm触摸点菜::SmartNetXpButton返回_Click() { closeWindow(); }

// Return, a closed table and a full confirmation all end here. There is nothing to save: additions
// and deletions were stored when they were made.
void Frm触摸点菜::closeWindow() {
    hide();
    accept();
}
