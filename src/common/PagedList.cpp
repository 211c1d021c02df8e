/*
 * Runs a window whose main grid lists records page by page, with an optional second grid for the
 * lines of the current record. bindList sets the row count and hands the grid a reader for its
 * pages; row changes then go through Grid_RowColChange, which refreshes the lines and marks the
 * row. Editing and deleting read the list again, restore a sensible position and end in
 * backToGrid. Grid rows count from 1 and listed_ is the last one, so 0 means an empty list.
 */
#include "common/PagedList.h"

#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/ui/Colours.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <algorithm>

namespace {
// In twips: the bar ends at 600 and the query area starts at 660, which leaves the same gap of 60
// as between the two grids.
constexpr int kBarTop = 0, kBarHeight = 600, kAreaTop = 660, kLinesGap = 60;

// The button faces are coloured one by one as well, so they match the frame behind them.
void paint(QWidget* frame, Colour colour) {
    ui::SetBackColor(frame, colour);
    for (ui::XpButton* b : frame->findChildren<ui::XpButton*>()) b->setFaceColor(colour);
}
}  // namespace

PagedListWindow::PagedListWindow(const QString& objectName, const QString& caption, PagedListParams params)
    : ui::Window(objectName, caption, true), params_(params) {
    resize(ui::TwipsToPixelsX(params_.minWidth), ui::TwipsToPixelsY(8400));
    statusBar()->setObjectName("StatusBar1");
}

ui::FlexGrid* PagedListWindow::makeGrid() {
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->onRowColChange = [this] { Grid_RowColChange(); };
    setFirstFocus(MSFlexGrid1);  // the list first in the tab order
    return MSFlexGrid1;
}

// A window that does not call this keeps lines_ null, and the methods below test for that.
ui::FlexGrid* PagedListWindow::makeLinesGrid(const char* name) {
    lines_ = new ui::FlexGrid(QString::fromUtf8(name), this);
    lines_->setAllowUserResizing(true);
    lines_->setRows(1);
    return lines_;
}

QFrame* PagedListWindow::makeButtonBar(const char* name, std::vector<FrameButton> buttons) {
    bar_ = ui::NewFrame(this, name, ui::TwipsRect(60, kBarTop, params_.minWidth - 130, kBarHeight));
    NewButtons(bar_, QRect(100, 100, 1100, 400), {1160, 0}, std::move(buttons));
    return bar_;
}

QGroupBox* PagedListWindow::makeQueryFrame(const char* name, const QString& title, int height) {
    auto* f = new QGroupBox(title, this);
    f->setObjectName(QString::fromUtf8(name));
    f->setAutoFillBackground(true);
    f->setGeometry(ui::TwipsRect(60, kAreaTop, params_.minWidth - params_.areaMargin, height));
    useAreaFrame(f);
    return f;
}

QMenu* PagedListWindow::makeMenu(const char* name, const QString& title, std::vector<FrameMenuItem> items) {
    return NewMenu(this, name, title, std::move(items));
}

void PagedListWindow::useGridKeys(std::function<void()> enter, std::function<void()> escape, QWidget* f2,
                                  QWidget* f3) {
    // This must come before the handler below is built, which captures the one installed here and
    // passes other keys on to it. If a target is null, its key goes that way too.
    OnGridEnterEscape(MSFlexGrid1, std::move(enter), std::move(escape));
    if (!f2 && !f3) return;
    MSFlexGrid1->onKeyDown = [f2, f3, enterEscape = MSFlexGrid1->onKeyDown](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_F2 && f2) focusField(f2);
        else if (key == Qt::Key_F3 && f3) f3->setFocus();
        else return enterEscape(key, mods);
        return true;
    };
}

void PagedListWindow::usePanels(int count, const std::vector<std::pair<QString, int>>& panels) {
    statusBar()->setPanels(count, panels);
}

void PagedListWindow::LoadLooks(bool maximized) {
    ui::SetBackColor(this, FormBackColor);
    if (maximized) setWindowState(Qt::WindowMaximized);
    for (ui::FlexGrid* g : {MSFlexGrid1, lines_}) {
        if (!g) continue;
        // A size of 0 or less leaves the grid with its own font size.
        if (GridFontSize > 0) g->setGridFontSize(GridFontSize);
        UseListColours(g);
    }
    SetColor();
}

void PagedListWindow::SetColor() {
    for (QWidget* f : areas_) paint(f, AreaColor);
    if (bar_) paint(bar_, MenuColor);
}

void PagedListWindow::Adjst() {
    if (listed_ == 0) return;
    // A negative lastMarked marks through the last column, and one beyond the grid is cut back:
    // with 8 columns, -1 and 9 both give 7, while 3 stays 3.
    const int last = MSFlexGrid1->cols() - 1;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, params_.lastMarked < 0 ? last : std::min(params_.lastMarked, last));
}

void PagedListWindow::Grid_RowColChange() {
    // Done before the check for a listed row, so showLines also runs with id 0 when there is no
    // current record and the lines of the previous one need not stay.
    if (lines_) showLines(currentId());
    const int r = MSFlexGrid1->row();
    if (listed_ == 0 || r < 1 || r > listed_) return;
    Adjst();
    if (params_.focusedSelection) MSFlexGrid1->setSelectionColours(ListSelFocused);
}

// The id is read back from the grid's own text, so idColumn must hold it. 0 means no record: an
// empty list, a row outside it, or text that is not a number.
qint64 PagedListWindow::currentId() const {
    const int r = MSFlexGrid1->row();
    if (listed_ == 0 || r < 1 || r > listed_) return 0;
    return MSFlexGrid1->textMatrix(r, params_.idColumn).toLongLong();
}

// Row changes made while the grid's handler is off leave the lines and the mark behind, so the
// handler's work is done here by hand.
void PagedListWindow::backToGrid() {
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// A failed read is told and gives no lines, so the caller can fill its grid without handling
// errors.
db::Rows PagedListWindow::readLines(const std::function<db::Rows()>& read) {
    try {
        return read();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return {};
    }
}

void PagedListWindow::showPeriod(ui::DatePicker* start, ui::DatePicker* end, const QString& key) {
    end->setValue(QDate::currentDate());
    QDate from;
    try {
        from = ReadDateText(GetStateDate(key));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The start falls back to today when the stored date could not be read or is not a date.
    start->setValue(from.isValid() ? from : QDate::currentDate());
}

// A failure to store the date is told and does not stop the caller.
void PagedListWindow::keepPeriodStart(const ui::DatePicker* start, const QString& key) {
    try {
        SetState(key, start->value().toString(Qt::ISODate));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void PagedListWindow::toLines(bool anyLine) {
    if (listed_ == 0 || !lines_) return;
    // With no line to go to, the focus returns to the list.
    if (!anyLine) {
        MSFlexGrid1->setFocus();
        Grid_RowColChange();
        return;
    }
    lines_->setFocus();
    if (lines_->onRowColChange) lines_->onRowColChange();
}

void PagedListWindow::showStockSpread(const QString& code, const QString& name) {
    // Set before the window opens, since openLookup takes just a class and a function name and the
    // goods travel in these shared variables.
    LookupCode = code;
    LookupName = name;
    openLookup(QStringLiteral("Frm汽配库存"), QStringLiteral("库存分布"));
    if (!lines_) return;
    if (lines_->onRowColChange) lines_->onRowColChange();
    lines_->setFocus();
}

void PagedListWindow::openLookup(const QString& className, const QString& function) { OpenWindow(className, function); }

void PagedListWindow::spreadBarButtons(int width) {
    if (!bar_) return;
    const QList<ui::XpButton*> buttons = bar_->findChildren<ui::XpButton*>();
    if (buttons.isEmpty()) return;
    // The 330 twips taken off are the bar's margin and the space at its ends. With a width of 9000
    // and 10 buttons, 8670 / 10 gives a step of 867 and buttons 807 wide. Few buttons stop at
    // 1160; with very many the step stays at 700 and the row may run past the bar.
    const int step = std::min(1160, std::max(700, (width - 130 - 200) / int(buttons.size())));
    int x = 100;
    for (ui::XpButton* b : buttons) {
        b->setGeometry(ui::TwipsRect(x, 100, step - 60, 400));
        x += step;
    }
}

// `above` sets how far the page is scrolled back from the row: with 20 rows visible, row 50 and
// above 5, the top row is 50 - 1 - 15 = 34. Near the start the result is held at 1. The empty list
// must leave first, since clamping between 1 and 0 is undefined.
void PagedListWindow::showRow(int row, int above) {
    if (listed_ == 0) return;
    row = std::clamp(row, 1, listed_);
    // The header's height stands for that of the rows; the lower bound of 1 prevents a division by
    // zero.
    const int rowH = std::max(1, MSFlexGrid1->rowHeightTwips(0));
    const int visible = std::max(1, ui::PixelsToTwipsY(MSFlexGrid1->height()) / rowH);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setTopRow(std::clamp(row - 1 - (visible - above), 1, listed_));
    Grid_RowColChange();
}

void PagedListWindow::keepPlace(int row, int top) {
    if (listed_ == 0) return;
    MSFlexGrid1->setRow(std::clamp(row, 1, listed_));
    MSFlexGrid1->setTopRow(std::clamp(top, 1, listed_));
}

void PagedListWindow::rowLeftList(int row) { ReselectRow(MSFlexGrid1, row); }

void PagedListWindow::editRow(qint64 id, bool listedRow) {
    // Taken before the editor opens, because reading the list again can move both.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    if (const std::optional<qint64> back = openEditor(id, listedRow)) {
        Relist();
        // positionOf counts from 0 and the grid's rows from 1, hence the + 1. A negative position
        // means the record is no longer in this list, and rowLeftList then chooses the row.
        const int p = positionOf(*back);
        if (p >= 0) showRow(p + 1);
        else rowLeftList(row);
    } else {
        keepPlace(row, top);
    }
    backToGrid();
}

void PagedListWindow::deleteCurrent(const std::function<bool(int row)>& ask,
                                    const std::function<void(qint64 id)>& remove) {
    // The id is fixed before the question, so the record removed is the one that was current when
    // the command began.
    const qint64 id = currentId();
    if (id == 0) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    if (ask(row)) {
        remove(id);
        Relist();
        // After the removal the same row number holds the next record; when the last of 12 rows
        // goes, 11 are listed and the row becomes 11.
        StayOnRow(MSFlexGrid1, std::min(row, listed_));
        if (listed_ > 0) MSFlexGrid1->setTopRow(std::clamp(top, 1, listed_));
    }
    backToGrid();
}

void PagedListWindow::Form_Resize() {
    // Keeping the minimum width can resize the window and bring another resize event in here, so a
    // nested call returns at once and the outer one finishes the layout.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, params_.minWidth);
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    if (bar_) bar_->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), bar_->height());
    for (QWidget* f : areas_) f->resize(ui::TwipsToPixelsX(std::max(0, W - params_.areaMargin)), f->height());
    const int gh = std::max(0, H - params_.gridTop - 1000);
    const int left = params_.treeWidth + 160, gw = std::max(0, W - params_.treeWidth - params_.gridRightMargin);
    if (lines_) {
        // With gh 5900 and linesHeight 2000, the list gets 3840, the gap 60 and the lines the
        // remaining 2000. When the window is too low for both, the list shrinks to 0 first and the
        // lines take what is left.
        const int rowsH = std::max(0, gh - params_.linesHeight - kLinesGap);
        MSFlexGrid1->setGeometry(ui::TwipsRect(left, params_.gridTop, gw, rowsH));
        lines_->setGeometry(
            ui::TwipsRect(left, params_.gridTop + rowsH + kLinesGap, gw, std::max(0, gh - rowsH - kLinesGap)));
    } else {
        MSFlexGrid1->setGeometry(ui::TwipsRect(left, params_.gridTop, gw, gh));
    }
    Layout(W, H, gh);
}

// readFirst delivers the count together with one page and its number, which spares a second read
// when the grid asks for that page. If it fails, the error is told and an empty list is bound.
void PagedListWindow::bindList(const QStringList& columns, int pageRows,
                               const std::function<int(PageRows& page, int& firstPage)>& readFirst,
                               std::function<PageRows(int page)> readPage,
                               std::function<void(int firstRow, PageRows& rows)> mark, int current) {
    int count = 0, firstPage = 0;
    // Shared, so the page outlives this call inside the grid's reader, which can still empty it
    // although its own captures are constant.
    auto pending = std::make_shared<PageRows>();
    try {
        count = readFirst(*pending, firstPage);
    } catch (const std::exception& e) {
        ShowDbError(e);
        pending->clear();
        count = 0;
    }
    setListed(count);
    // Binding moves the current row, and the handler would then read lines for it; callers bring
    // lines and mark up to date afterwards, as backToGrid does.
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    MSFlexGrid1->bindPaged(
        columns, count, pageRows,
        [pending, firstPage, pageRows, read = std::move(readPage), mark = std::move(mark)](int p) {
            PageRows rows;
            // The swap empties the kept page, so it serves one request; asking for the same page
            // again reads it afresh.
            if (p == firstPage && !pending->empty()) rows.swap(*pending);
            else rows = read(p);
            // Pages count from 0 and rows from 1: page 2 of 100 rows each starts at row 201.
            // Marking is done on each delivery, whether the page was kept or read.
            mark(1 + p * pageRows, rows);
            return rows;
        },
        current);
}

void PagedListWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // Only the window's own background: the controls handle their own.
    if (childAt(e->position().toPoint()) == nullptr) Form_DblClick();
    ui::Window::mouseDoubleClickEvent(e);
}

void PagedListWindow::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    // Resizes before the window is visible are skipped; showEvent lays everything out once it
    // appears.
    if (isVisible()) Form_Resize();
}

void PagedListWindow::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    Form_Resize();
}
