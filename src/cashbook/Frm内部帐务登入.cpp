/*
 * Lists the cash book entries that match a date range, a summary code and a handler, and lets the
 * operator add, edit, delete, sort and print them. The controls are turned into a filter, query
 * reads the totals and binds the grid to a pager, and the grid then fetches its rows page by page
 * over a connection kept open for it. Actions that change entries query again and afterwards
 * restore the position by entry id or by row number. The editor is handed its entry, and reports a
 * change, through shared variables. Layout and reading are tied together: laying out the window
 * also reads the list and goes to its last entry.
 */
#include "cashbook/Frm内部帐务登入.h"

#include "cashbook/Frm内部帐务编辑.h"
#include "cashbook/Frm内部帐务登入打印.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QLabel>
#include <algorithm>
#include <limits>

namespace {
const char* kStartKey = "现金帐登入开始日期";
constexpr int kMinWidth = 12000;
constexpr int kGridTop = 1500, kTreeWidth = 2300;
// The grid puts its fixed column in front, so a data column's index is one less than its grid
// column; the reads of 编号 and 摘要 below add 1 for the same reason.
constexpr int kColAmount = cashbook::col::金额 + 1;  // grid columns follow a fixed column 0
// The last column with a width: in the table in query, column 9 gets 30 hyphens and column 10 gets
// 0.
constexpr int kLastMarked = 9;
// Given to both the pager and the grid. The two must agree, or a page number from the grid would
// fetch the wrong rows.
constexpr int kPageRows = 200;
}  // namespace

void Frm内部帐务登入::Run() { ui::RunLoaded<Frm内部帐务登入>(); }

Frm内部帐务登入::Frm内部帐务登入() : ui::Window("Frm内部帐务登入", QStringLiteral("现金帐登入"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, kMinWidth - 130, 600));
    NewButtons(Frame2, QRect(100, 100, 1100, 400), {1160, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&T)", [this] { SmartNetXpButton添加_Click(); }},
                {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(60, 660, kMinWidth - 400, 760));
    auto label = [this](const char* text, int left) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame1);
        l->setGeometry(ui::TwipsRect(left, 320, 800, 300));
    };
    label("开始日期", 120);
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(960, 280, 1500, 360));
    label("结束日期", 2600);
    DTPicker2 = new ui::DatePicker("DTPicker2", Frame1);
    DTPicker2->setGeometry(ui::TwipsRect(3440, 280, 1500, 360));
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "&A", Frame1, ui::TwipsRect(5000, 280, 400, 360));
    label("经办人", 5600);
    DBCombo4 = new ui::DataCombo("DBCombo4", false, Frame1);
    DBCombo4->setGeometry(ui::TwipsRect(6300, 280, 1800, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8300, 260, 1100, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(9500, 260, 1100, 400));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, 6000));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kTreeWidth + 160, kGridTop, kMinWidth - kTreeWidth - 800, 6000));

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                     {{&pop日期, "pop日期", "日期", [this] { pop日期_Click(); }},
                      {&pop摘要, "pop摘要", "摘要", [this] { pop摘要_Click(); }},
                      {&pop输入次序, "pop输入次序", "输入次序", [this] { pop输入次序_Click(); }}});

    statusBar()->setObjectName("StatusBar1");
    setTabOrder(MSFlexGrid1, SmartNetXpButton添加);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    TellPageErrors(MSFlexGrid1);
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton返回_Click(); });
    setHelpLine(MSFlexGrid1, QStringLiteral("回车:编辑     ESC:返回     F1:帮助"), 3);
    // itemClicked answers the mouse only, so the selectIndex calls in SetTreeShow and Form_Resize
    // do not start a query through this connection.
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };
}

// The order matters: Form_Resize at the end runs the first query, which takes its filter from the
// date pickers, the handler box, the tree and sort_. All of them have to be set by then.
void Frm内部帐务登入::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(Qt::WindowMaximized);
    SetColor();
    UseGridFont(this, {MSFlexGrid1});
    UseListColours(MSFlexGrid1);

    statusBar()->setPanelCount(3);
    // Panel 1 is the caption for the sum that ValuePrice writes into panel 2; panel 3 takes the
    // grid's help line.
    const std::pair<const char*, int> panels[] = {{"金额合计", 900}, {"", 1200}, {"", 8000}};
    for (int i = 0; i < 3; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    // The start date is the one stored when the window was last left by 返回, or today if that text
    // gives no valid date. The end date is not remembered.
    const QDate remembered = ReadDateText(GetStateDate(QString::fromUtf8(kStartKey)));
    DTPicker1->setValue(remembered.isValid() ? remembered : QDate::currentDate());
    DTPicker2->setValue(QDate::currentDate());
    lookup::FillOrTell(DBCombo4, [] { return lookup::StaffNames(lookup::Staff::Named); });
    DBCombo4->setText({});
    SetTreeShow();
    sort_ = cashbook::Sort::Input;
    Form_Resize();
}

void Frm内部帐务登入::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton所有日期, SmartNetXpButton查询, SmartNetXpButton清空})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton编辑, SmartNetXpButton删除, SmartNetXpButton排序,
                            SmartNetXpButton打印, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm内部帐务登入::SetTreeShow() {
    TreeView1->clearNodes();
    try {
        auto c = db::Connection::open(CarDbPath());
        codetree::FillTree(TreeView1, cashbook::LoadCodes(*c), 200);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the list still opens, without a code condition
    }
    // After a failed read the tree is empty, so filter() finds no index above 1 and sets no code.
    TreeView1->selectIndex(1);
}

// Takes the controls as they stand now, which may differ from what the grid lists; listedFilter_
// holds the filter of the listed rows.
cashbook::ListFilter Frm内部帐务登入::filter() const {
    cashbook::ListFilter f;
    f.from = DTPicker1->value();
    f.to = DTPicker2->value();
    // The first node stands for all codes.
    if (TreeView1->selectedIndex() > 1) f.summaryKey = TreeView1->selectedKey();
    f.handler = DBCombo4->text();
    f.sort = sort_;
    return f;
}

// Everything is read into locals first and moved to the members together. If any step fails, the
// totals are zero and there is neither pager nor connection, so the grid is bound to 0 rows
// instead of keeping a list that no longer fits the filter.
void Frm内部帐务登入::query(int current) {
    const cashbook::ListFilter f = filter();
    cashbook::ListTotals totals;
    std::unique_ptr<KeysetPager> pager;
    std::shared_ptr<db::Connection> c;
    try {
        c = db::Connection::open(CarDbPath());
        totals = cashbook::ReadListTotals(*c, f);
        pager = std::make_unique<KeysetPager>(cashbook::ListPager(f, totals, kPageRows));
    } catch (const std::exception& e) {
        ShowDbError(e);
        totals = {};
        pager.reset();
        c.reset();
    }
    // The members have to be replaced before bindPaged, because the page callback reads pager_ and
    // car_ through this each time the grid wants a page. That is also why the connection outlives
    // the function.
    totals_ = totals;
    pager_ = std::move(pager);
    car_ = std::move(c);
    listedFilter_ = f;
    CashListWhere = f;
    MSFlexGrid1->bindPaged(cashbook::EntryColumns(), int(totals_.rows), kPageRows, [this](int page) {
        std::vector<std::vector<QVariant>> rows;
        if (pager_ && car_) rows = pager_->page(*car_, page).rows;
        // An entry without an amount (a purchase payment, a new row) shows 0.
        for (auto& r : rows) r[cashbook::col::金额] = FormatAmount(r[cashbook::col::金额].toDouble());
        return rows;
    }, current);
    // Widths in hyphens of the grid's font, as the columns were designed.
    const int unit = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    // Multiples of one hyphen's width: if a hyphen is 90 twips wide, the entry 20 makes a column
    // of 1800. Columns 0, 1 and 10 get no width, yet their text can still be read.
    const int widths[] = {0, 0, 11, 11, 20, 10, 10, 10, 8, 30, 0};
    for (int c = 0; c < int(std::size(widths)) && c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setColWidthTwips(c, widths[c] * unit);
    MSFlexGrid1->setColAlignmentCode(kColAmount, 6);
    ValuePrice();
}

// The huge row number stands for the end of the list, whose length is not known before query has
// read the totals. SetLastLine has to come second, as it relies on the new count.
void Frm内部帐务登入::queryAtEnd() {
    query(std::numeric_limits<int>::max());  // the last page read alone
    SetLastLine();
}

// The sum belongs to the whole filtered list. It cannot be added up from the grid, which fetches
// its rows by page.
void Frm内部帐务登入::ValuePrice() { statusBar()->setPanelText(2, FormatAmount(totals_.amount)); }

void Frm内部帐务登入::SetSQL() {
    query();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Leaves some rows of context above the chosen one. With rows of 300 twips in a grid of 6000, 20
// fit, so row 100 puts row 100 - 1 - 16 = 83 on top; row 10 would give -7 and is held at 1. Row
// numbers out of range are clamped, and an empty list is left alone.
void Frm内部帐务登入::showRow(int row) {
    if (listed() == 0) return;
    row = std::clamp(row, 1, listed());
    const int rowH = std::max(1, MSFlexGrid1->rowHeightTwips(0));
    const int visible = std::max(1, ui::PixelsToTwipsY(MSFlexGrid1->height()) / rowH);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setTopRow(std::max(1, row - 1 - (visible - 4)));
    MSFlexGrid1_RowColChange();
}

void Frm内部帐务登入::SetLastLine() { showRow(listed()); }

void Frm内部帐务登入::Adjst() {
    // With nothing but the heading row there is no entry to mark, so the mark shrinks to column 0.
    if (MSFlexGrid1->rows() < 2) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 0);
    else MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastMarked);
}

void Frm内部帐务登入::MSFlexGrid1_RowColChange() {
    if (listed() == 0) return;
    Adjst();
}

// Returns 0 when the current row is the heading or lies beyond the listed entries.
qint64 Frm内部帐务登入::currentId() const {
    const int r = MSFlexGrid1->row();
    if (r < 1 || r > listed()) return 0;
    return MSFlexGrid1->textMatrix(r, cashbook::col::编号 + 1).toLongLong();
}

// Finds the entry by the filter the grid was bound with, not by the controls, since its position
// only makes sense in that list.
bool Frm内部帐务登入::selectEntry(qint64 id) {
    std::optional<qint64> at;
    try {
        auto c = db::Connection::open(CarDbPath());
        at = cashbook::ListPosition(*c, listedFilter_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // The position is read afresh, so it can lie beyond the rows the grid was bound to if entries
    // were added since. In that case, as when the entry is not in the list, the current row does
    // not move.
    if (!at || *at >= listed()) return false;
    // Positions count from 0 and grid rows from 1: position 0 is row 1.
    showRow(int(*at) + 1);
    return true;
}

void Frm内部帐务登入::SmartNetXpButton清空_Click() {
    // Only the handler condition is dropped; the dates and the selected code still apply.
    DBCombo4->setText({});
    SetSQL();
}

void Frm内部帐务登入::sortBy(cashbook::Sort s) {
    sort_ = s;
    SetSQL();
}

void Frm内部帐务登入::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

// Only the dates are widened. The selected code and the handler still narrow the list, so it can
// be shorter than the book.
void Frm内部帐务登入::SmartNetXpButton所有日期_Click() {
    // The first and last entry of the whole book, and that range queried.
    std::optional<cashbook::DateSpan> span;
    try {
        auto c = db::Connection::open(CarDbPath());
        span = cashbook::EntryDates(*c);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // The pickers must be set before queryAtEnd, which builds its filter from them. A failed read
    // has returned by now and left them unchanged.
    DTPicker1->setValue(span ? span->first : QDate::currentDate());
    DTPicker2->setValue(span ? span->last : QDate::currentDate());
    queryAtEnd();
    MSFlexGrid1->setFocus();
}

void Frm内部帐务登入::editEntry(qint64 id) {
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    CashEntryId = std::int32_t(id);
    // Cleared first so that a value left by another window is not taken for a change made in the
    // editor.
    DataChanged = false;
    try {
        Frm内部帐务编辑::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (DataChanged) {
        query();
        // An edit can move the entry within the sort order or out of the filter. It is therefore
        // looked up by id, and only if it is no longer listed does the selection fall back to the
        // old row number.
        if (selectEntry(id)) {
            MSFlexGrid1->setFocus();
            return;
        }
    }
    ReselectRow(MSFlexGrid1, row);
    // The list may have become shorter than the remembered top row, so that row is clamped to what
    // is there now.
    if (listed() > 0) MSFlexGrid1->setTopRow(std::clamp(top, 1, listed()));
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// The new entry is dated today and takes over the selected code with its name and the handler from
// the query controls. With the first node selected, code and name are empty.
void Frm内部帐务登入::SmartNetXpButton添加_Click() {
    const cashbook::ListFilter f = filter();
    qint64 id = 0;
    try {
        auto c = db::Connection::open(CarDbPath());
        const QString name = f.summaryKey.isEmpty() ? QString() : TreeView1->node(f.summaryKey)->text(0);
        id = cashbook::AddEntry(*c, QDate::currentDate(), name, f.summaryKey, f.handler);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    query();
    selectEntry(id);
    // The editor opens on the new entry even when the list's range or filters do not show it.
    editEntry(id);
}

void Frm内部帐务登入::SmartNetXpButton编辑_Click() {
    if (listed() == 0) return;
    editEntry(currentId());
}

void Frm内部帐务登入::SmartNetXpButton删除_Click() {
    if (listed() == 0) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // Id and summary text are taken before the question is asked, so the entry deleted is the one
    // the question names.
    const qint64 id = currentId();
    const QString summary = MSFlexGrid1->textMatrix(row, cashbook::col::摘要 + 1);
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除当前'<") + summary + QStringLiteral(">帐单' ?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1->setFocus();
        return;
    }
    try {
        auto c = db::Connection::open(CarDbPath());
        cashbook::DeleteEntry(*c, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failed deletion too, so the list shows what the database holds.
    query();
    StayOnRow(MSFlexGrid1, row);
    if (listed() > 0) MSFlexGrid1->setTopRow(std::clamp(top, 1, listed()));
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm内部帐务登入::SmartNetXpButton打印_Click() {
    Frm内部帐务登入打印::Run(DTPicker1->value(), DTPicker2->value(), statusBar()->panelText(2));
    MSFlexGrid1->setFocus();
}

void Frm内部帐务登入::SmartNetXpButton返回_Click() {
    // The counterpart of the read in Form_Load: the start date is stored here under the same key,
    // in year-month-day form.
    SetState(QString::fromUtf8(kStartKey), DTPicker1->value().toString(QStringLiteral("yyyy-MM-dd")));
    hide();
    accept();
}

void Frm内部帐务登入::Form_Resize() {
    // KeepMinimumWidth may resize the window, which leads back here through resizeEvent; without
    // the flag the layout and its query would run nested.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kMinWidth);
    // Recorded after the minimum width has been enforced, so that showEvent compares against the
    // size really laid out.
    laidOut_ = size();
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 400)), Frame1->height());
    // A window of 12000 by 8400 twips gives the grid a width of 12000 - 2300 - 800 = 8900 and a
    // height of 8400 - 1500 - 1000 = 5900. In smaller windows the sizes stop at 0 instead of going
    // negative.
    const int gh = std::max(0, H - kGridTop - 1000);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kTreeWidth + 160, kGridTop, std::max(0, W - kTreeWidth - 800), gh));
    TreeView1->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, gh));
    // Every resize starts again from all codes, with the last entry current.
    TreeView1->selectIndex(1);
    queryAtEnd();
    MSFlexGrid1->setFocus();
}

void Frm内部帐务登入::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    // Resizes before the window is visible are passed over; showEvent makes up for them if the
    // size has changed since the last layout.
    if (isVisible()) Form_Resize();
}

void Frm内部帐务登入::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    // Shown at the size it was loaded at, the list read then stands: five years are not read twice.
    if (size() != laidOut_) Form_Resize();
}
