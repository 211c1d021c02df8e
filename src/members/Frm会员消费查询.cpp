/*
 * Searches the card charges by card, unit, name, type, department and date range, and lists them
 * page by page with their count and total. SetSQL is the centre: it collects the conditions
 * through filter, reads the totals, prepares a pager and binds the grid to a callback that fetches
 * rows on demand. The callback works on pager_ and card_, so both stay in the window as long as
 * the list does. current_ holds the chosen charge, counted from 0, and leads to its bill. Widths
 * and the start date are stored on leaving.
 */
#include "members/Frm会员消费查询.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <algorithm>

namespace {

constexpr int kMinWidth = 12000;
// All in twips. placeControls also uses kGridTop to work out the height left for the grid.
constexpr int kFrame2Height = 700, kFrame1Top = 760, kFrame1Height = 1100, kGridTop = 1950;
// The pager and the grid must be given the same page size, or the rows fetched would not fit the
// places asked for.
constexpr int kPageRows = 200;
// Positions in the order of ChargeQueryColumns. The session column is kept at width 0 but still
// carries the key that opens the bill.
constexpr int kColState = 2, kColType = 5, kColDay = 6, kColDept = 7, kColAmount = 8, kColSession = 9;
const char* const kWidthKey = "会员消费查询";
const char* const kStartKey = "会员消费查询开始日期";

const char* kHelpText = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpCombo = "回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpName = "回车:搜索确认     F1:帮助     F2:切换窗口";
const char* kHelpGrid = "回车:查询编辑     ESC:返回     F1:帮助";

// Grid columns 1 to 8 and the width slot each takes; 库编号 (9) is always hidden.
const std::pair<int, const char*> kShown[] = {{1, "卡号"}, {2, "分类"}, {3, "经办人"}, {4, "会员名称"},
                                              {5, "类型"}, {6, "日期"}, {7, "部门"},   {8, "单价"}};

}  // namespace

void Frm会员消费查询::Run() { ui::RunLoaded<Frm会员消费查询>(); }

Frm会员消费查询::Frm会员消费查询() : ui::LaidOutWindow("Frm会员消费查询", QStringLiteral("会员卡消费查询"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, kMinWidth - 130, kFrame2Height));
    SmartNetXpButton明细 = ui::NewButton("SmartNetXpButton明细", "明细", Frame2, ui::TwipsRect(100, 140, 1200, 420));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回", Frame2, ui::TwipsRect(1400, 140, 1200, 420));

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(250, kFrame1Top, kMinWidth - 500, kFrame1Height));
    constexpr int line1 = 300, line2 = 700;
    auto label = [this](const char* name, const char* caption, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame1);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(x, y + 30, w, 300));
        return l;
    };
    auto box = [this](const char* name, int x, int y) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(name);
        t->setGeometry(ui::TwipsRect(x, y, 1500, 330));
        return t;
    };
    Label1 = label("Label1", "会员卡号", 120, line1, 800);
    Text1 = box("Text1", 950, line1);
    Label2 = label("Label2", "单位名称", 120, line2, 800);
    Text2 = box("Text2", 950, line2);
    Label3 = label("Label3", "类型", 2600, line1, 500);
    DBCombo3 = new ui::DataCombo("DBCombo3", true, Frame1);
    DBCombo3->setGeometry(ui::TwipsRect(3100, line1, 1500, 330));
    Label4 = label("Label4", "部门", 2600, line2, 500);
    DBCombo4 = new ui::DataCombo("DBCombo4", true, Frame1);
    DBCombo4->setGeometry(ui::TwipsRect(3100, line2, 1500, 330));
    Label5 = label("Label5", "姓名", 4750, line1, 500);
    Text8 = box("Text8", 5250, line1);
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询", Frame1, ui::TwipsRect(6900, line1 - 20, 1000, 370));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空", Frame1, ui::TwipsRect(6900, line2 - 20, 1000, 370));
    Label6 = label("Label6", "开始日期", 8050, line1, 800);
    Cmd开始日期 = new ui::XpButton("Cmd开始日期", QString(), Frame1);
    Cmd开始日期->setGeometry(ui::TwipsRect(8850, line1 - 20, 1500, 370));
    Label7 = label("Label7", "结束日期", 8050, line2, 800);
    Cmd结束日期 = new ui::XpButton("Cmd结束日期", QString(), Frame1);
    Cmd结束日期->setGeometry(ui::TwipsRect(8850, line2 - 20, 1500, 370));
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "所有日期", Frame1, ui::TwipsRect(10450, line1 - 20, 900, 770));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(250, kGridTop, kMinWidth - 500, 5500));
    // The columns before any query, so the widths have somewhere to go.
    MSFlexGrid1->bind(members::ChargeQueryColumns(), {});
    TellPageErrors(MSFlexGrid1);

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(Text1, QString::fromUtf8(kHelpText), 6);
    setHelpLine(Text2, QString::fromUtf8(kHelpText), 6);
    setHelpLine(DBCombo3, QString::fromUtf8(kHelpCombo), 6);
    setHelpLine(DBCombo4, QString::fromUtf8(kHelpCombo), 6);
    setHelpLine(Text8, QString::fromUtf8(kHelpName), 6);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 6);

    // The grid first in the tab order.
    QWidget* const order[] = {MSFlexGrid1, Text1, DBCombo3, Text8, Text2, DBCombo4, SmartNetXpButton查询,
                              SmartNetXpButton清空, Cmd开始日期, Cmd结束日期, SmartNetXpButton所有日期,
                              SmartNetXpButton明细, SmartNetXpButton返回};
    // Qt sets the tab order pair by pair, so each widget is linked to the one before it, starting
    // with the grid and Text1.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    // Builds a key handler that moves the focus to w; the pointer is copied into it, so the
    // handler outlives this constructor.
    auto to = [](QWidget* w) { return [w] { ui::Window::focusField(w); }; };
    for (int k : {Qt::Key_Return, Qt::Key_Down}) setFieldKey(Text1, k, to(Text2));
    for (int k : {Qt::Key_Return, Qt::Key_Down}) setFieldKey(Text2, k, to(DBCombo3));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    // The two combos get no Up or Down binding here, unlike the text boxes; F3 is their way back.
    setFieldKey(DBCombo3, Qt::Key_Return, to(DBCombo4));
    setFieldKey(DBCombo3, Qt::Key_Delete, [this] { DBCombo3->setText({}); });
    setFieldKey(DBCombo3, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo4, Qt::Key_Return, to(Text8));
    setFieldKey(DBCombo4, Qt::Key_Delete, [this] { DBCombo4->setText({}); });
    setFieldKey(DBCombo4, Qt::Key_F3, to(DBCombo3));
    // The name box is the last stop of the Enter chain, so Enter here runs the search instead of
    // moving on.
    setFieldKey(Text8, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(Text8, Qt::Key_Up, to(Text1));
    for (QWidget* f : std::initializer_list<QWidget*>{Text1, Text2, DBCombo3, DBCombo4, Text8})
        setFieldKey(f, Qt::Key_F2, toGrid);
    // Enter in the list goes to the card number box, where a new search begins; Esc leaves by the
    // 返回 handler, which also stores the widths and the start date.
    OnGridEnterEscape(MSFlexGrid1, to(Text1), [this] { SmartNetXpButton返回_Click(); });
    for (QLineEdit* t : {Text1, Text2, Text8}) t->installEventFilter(this);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    Cmd开始日期->onClick = [this] { Cmd开始日期_Click(); };
    Cmd结束日期->onClick = [this] { Cmd结束日期_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };
    SmartNetXpButton明细->onClick = [this] { SmartNetXpButton明细_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

// The order matters: SetSQL reads the date captions, so they are set before it, and placeControls
// needs the layoutWidth_ that SetShow works out before the window is laid out.
void Frm会员消费查询::Form_Load() {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    SetColor();
    UseListColours(MSFlexGrid1);

    // The two look-up lists come from different databases and are opened separately, so a failure
    // of one does not stop the other from loading. Each connection is needed just for its own
    // read.
    if (auto card = OpenOrTell(CardDbPath())) LoadTable(Dat类型, card, QStringLiteral("会员类型"));
    if (auto cash = OpenOrTell(CashDbPath())) LoadTable(Dat部门, cash, QStringLiteral("部门表"));
    DBCombo3->fill(lookup::ColumnTexts(Dat类型, QStringLiteral("类型")));
    // Blank after filling, so the first search is not narrowed by type; the department combo is
    // treated likewise.
    DBCombo3->setText({});
    DBCombo4->fill(lookup::ColumnTexts(Dat部门, QStringLiteral("部门")));
    DBCombo4->setText({});

    // Panels 3 and 5 start blank and receive the count and the total amount from TotalValue.
    const std::pair<const char*, int> panels[] = {{"翎岫软件", 900}, {"总次数", 800}, {"", 600},
                                                  {"总金额", 800},   {"", 1000},      {"", 6000}};
    statusBar()->setPanelCount(6);
    int n = 0;
    for (auto [text, twips] : panels) {
        statusBar()->setPanelText(++n, QString::fromUtf8(text));
        statusBar()->setPanelWidth(n, ui::TwipsToPixelsX(twips));
    }

    // An empty or unreadable remembered date starts at the business date.
    Cmd开始日期->setCaption(RememberedDate(QString::fromUtf8(kStartKey)));
    // The end date starts at today at each opening; unlike the start date it is not stored on
    // leaving.
    Cmd结束日期->setCaption(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    SetShow();
    SetSQL();
    Form_Resize();
    MSFlexGrid1->setFocus();
}

void Frm会员消费查询::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    for (ui::XpButton* b : {Cmd开始日期, Cmd结束日期, SmartNetXpButton查询, SmartNetXpButton清空, SmartNetXpButton所有日期})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton明细->setFaceColor(MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

// ---- the query

members::ChargeFilter Frm会员消费查询::filter() const {
    members::ChargeFilter f;
    // The button captions are themselves the store of the date range, so their text must stay in a
    // form ReadDateText can read.
    f.from = ReadDateText(Cmd开始日期->caption());
    f.to = ReadDateText(Cmd结束日期->caption());
    f.cardNo = Text1->text();
    f.unit = Text2->text();
    f.name = Text8->text();
    f.type = DBCombo3->text();
    f.dept = DBCombo4->text();
    return f;
}

// Runs the search afresh. Everything that can fail is built in local variables first and moved
// into the members afterwards, so totals, pager and connection change together and never mix two
// searches.
void Frm会员消费查询::SetSQL() {
    ui::SetBackColor(this, FormBackColor);
    const members::ChargeFilter f = filter();
    members::ChargeTotals totals;
    std::unique_ptr<KeysetPager> pager;
    std::shared_ptr<db::Connection> card;
    try {
        card = db::Connection::open(CardDbPath());
        // The totals are read apart from the rows, so the status bar can show the full sum before
        // the pages have been fetched.
        totals = members::ReadChargeTotals(*card, f);
        pager = std::make_unique<KeysetPager>(members::ChargePager(f, kPageRows));
        pager->setCount(totals.count);
    } catch (const std::exception& e) {
        // On any failure all three are emptied, so the list is bound to nothing instead of keeping
        // rows of an earlier search.
        totals = {};
        pager.reset();
        card.reset();
        ShowDbError(e);
    }
    totals_ = totals;
    pager_ = std::move(pager);
    card_ = std::move(card);
    // The old position means nothing in the new result; until a row is chosen again, 明细 has
    // nothing to open.
    current_ = -1;
    {
        // Keeps MSFlexGrid1_RowColChange quiet while the grid is being bound. The inner block ends
        // the flag's life before the handler is called on purpose below.
        const ScopedFlag following(following_);
        // The callback reads pager_ and card_ when a page is wanted, which is why they are moved
        // into place above. With 200 rows to a page, 450 charges make two full pages and one of
        // 50.
        MSFlexGrid1->bindPaged(members::ChargeQueryColumns(), chargeCount(), kPageRows, [this](int page) {
            std::vector<std::vector<QVariant>> rows;
            if (pager_ && card_) rows = pager_->page(*card_, page).rows;
            // Amounts are formatted as each page arrives, so pages not yet looked at cost nothing.
            for (auto& r : rows) r[members::kChargeAmount] = FormatAmount(r[members::kChargeAmount].toDouble());
            return rows;
        });
    }
    for (int c : {kColState, kColType, kColDay, kColDept}) MSFlexGrid1->setColAlignmentCode(c, 3);
    MSFlexGrid1->setColAlignmentCode(kColAmount, 6);
    TotalValue();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm会员消费查询::TotalValue() {
    // The amounts are shown as their pages are read; "####": no count at all when nothing is listed.
    statusBar()->setPanelText(3, FormatMask(chargeCount(), QStringLiteral("####")));
    statusBar()->setPanelText(5, FormatAmount(totals_.amount));
}

// ---- rows

void Frm会员消费查询::Adjst() {
    // Marks columns 0 to 8 and leaves out the hidden session column; with an empty list there is
    // no row to mark.
    if (chargeCount() > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColAmount);
}

void Frm会员消费查询::MSFlexGrid1_RowColChange() {
    if (following_ || chargeCount() == 0) return;
    GridRow = MSFlexGrid1->row();
    // The header row or a row beyond the result leaves current_ as it was.
    if (GridRow < 1 || GridRow > chargeCount()) return;
    // Grid rows count from 1 below the header and current_ from 0, so row 3 gives 2;
    // SmartNetXpButton明细_Click adds the 1 back.
    current_ = GridRow - 1;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// ---- widths and layout

void Frm会员消费查询::SetShow() {
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthKey));
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColSession, 0);
    // Adds up the shown widths on top of a fixed 500 twips; eight columns of 1000 give 8500.
    // placeControls uses the sum as the grid's preferred width.
    layoutWidth_ = 500;
    for (auto [c, slot] : kShown) {
        // A negative stored width counts as 0, so it hides the column and cannot shrink the sum.
        const int w = std::max<int>(0, CashWidths[slot]);
        MSFlexGrid1->setColWidthTwips(c, w);
        layoutWidth_ += w;
    }
}

void Frm会员消费查询::SaveWidth() {
    try {
        // Uses the same kShown pairs as SetShow, so each width returns to the slot it came from.
        SaveShownCashWidths(QString::fromUtf8(kWidthKey), *MSFlexGrid1, kShown);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm会员消费查询::placeControls() {
    // Widens a window that has become too narrow, but not while it is maximized or full screen,
    // where the size is not its own. W is measured afterwards so that it takes in the new width.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 500)), Frame1->height());
    // The grid takes its preferred width if that fits, otherwise nearly the whole window. With W =
    // 12000 and layoutWidth_ = 8500 it is 8500 wide and starts at 6000 - 4250 = 1750; with
    // layoutWidth_ = 13000 it gets 11500 and starts at 250.
    const int gridWidth = W - 400 >= layoutWidth_ ? layoutWidth_ : std::max(0, W - 500);
    // What remains below kGridTop after 500 twips and the height of Frame1: for H = 8400 and a
    // frame of 1100 that is 4850. The lower bound of 0 keeps a very low window from giving a
    // negative height.
    const int gridHeight = std::max(0, H - kGridTop - 500 - ui::PixelsToTwipsY(Frame1->height()));
    MSFlexGrid1->setGeometry(ui::TwipsRect(W / 2 - gridWidth / 2, kGridTop, gridWidth, gridHeight));
}

// A box that gains the focus, by key, click or Tab, has all its text selected.
bool Frm会员消费查询::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == Text1 || o == Text2 || o == Text8))
        static_cast<QLineEdit*>(o)->selectAll();
    // The event is passed on and not consumed, so the box still does its own focus handling.
    return ui::Window::eventFilter(o, e);
}

// ---- buttons

void Frm会员消费查询::Cmd开始日期_Click() {
    // The chosen date comes back in the button's caption, where filter picks it up; the search
    // then runs whether or not the date has changed.
    PickDate(Cmd开始日期);
    SetSQL();
}

void Frm会员消费查询::Cmd结束日期_Click() {
    PickDate(Cmd结束日期);
    SetSQL();
}

void Frm会员消费查询::SmartNetXpButton查询_Click() { SetSQL(); }

// Empties the five text conditions but leaves the date range alone, then searches once for them
// all.
void Frm会员消费查询::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    Text8->clear();
    DBCombo3->setText({});
    DBCombo4->setText({});
    SetSQL();
}

void Frm会员消费查询::SmartNetXpButton所有日期_Click() { MSFlexGrid1->setFocus(); }

void Frm会员消费查询::SmartNetXpButton明细_Click() {
    // Covers both an empty list and a search after which no row has been chosen yet.
    if (current_ < 0 || current_ >= chargeCount()) return;
    const QString session = MSFlexGrid1->textMatrix(current_ + 1, kColSession);
    // A charge without a session has no bill to look up, so nothing is opened.
    if (session.trimmed().isEmpty()) return;
    // Must be set before the window opens, since the bill view reads it while loading.
    DetailSessionId = session;
    try {
        OpenWindow(QStringLiteral("Frm会员消费明细"), QStringLiteral("会员消费明细"));
    } catch (const std::exception& e) {
        // The bill view failing leaves the list as it was.
        qCWarning(lcMembers, "Frm会员消费查询: Frm会员消费明细 failed: %s", e.what());
    }
    SetShow();
    // Marks the current row again after the widths have been reloaded.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm会员消费查询::SmartNetXpButton返回_Click() {
    SaveWidth();
    // Stored under the key that Form_Load reads through RememberedDate, so the next opening starts
    // from the same date.
    RunOrTell([this] { SetCashState(QString::fromUtf8(kStartKey), Cmd开始日期->caption()); });
    hide();
    accept();
}
