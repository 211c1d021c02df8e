/*
 * Gives the query windows their shared behaviour: looks, date buttons, category tree, stored
 * column widths, minimum size and the reading of long reports. A derived window registers its
 * controls through the make and use methods, and these must come before LoadLooks, LoadDates and
 * SetShow, which work on what was registered. Changing a date ends in SetSQL, the window's own
 * query. Long reads go one of two ways: runSliced reads while the window waits behind a progress
 * bar, and readAsItComes hands the rows over in batches through RowsAsTheyCome, where a run number
 * keeps late batches of an abandoned read out.
 */
#include "common/QueryFrame.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "platform/db/Turns.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");

// Keeps a width within what a 16-bit slot can hold: 40000 becomes 32767 and -5 becomes 0.
std::int16_t widthValue(int twips) { return std::int16_t(std::clamp(twips, 0, 32767)); }

// Selects a box's text once it has the focus, after the click that gave it has placed the cursor.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    // The event is not consumed, so the box handles its focus as usual. The zero timer fires once
    // the event loop comes round again, and with the box as its context it is dropped if the box
    // is destroyed first.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }
};

}  // namespace

// A null frame is passed over. The children are searched at every depth, so buttons inside nested
// frames are coloured as well.
void PaintFrame(QWidget* frame, Colour colour) {
    if (!frame) return;
    ui::SetBackColor(frame, colour);
    for (ui::XpButton* b : frame->findChildren<ui::XpButton*>()) b->setFaceColor(colour);
    for (QRadioButton* b : frame->findChildren<QRadioButton*>()) ui::SetBackColor(b, colour);
    for (QCheckBox* b : frame->findChildren<QCheckBox*>()) ui::SetBackColor(b, colour);
}

QueryFrame::QueryFrame(const QString& objectName, const QString& caption, QueryFrameParams params)
    : ui::Window(objectName, caption, true), params_(std::move(params)) {}

// ---- load

void QueryFrame::LoadLooks() {
    ui::SetBackColor(this, FormBackColor);
    if (params_.mainWindowState && MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    // A size of 0 or less leaves the fonts as they are. The grids are given the size separately
    // from the window's font.
    if (GridFontSize > 0) {
        QFont f = font();
        f.setPointSize(GridFontSize);
        setFont(f);
        for (ui::FlexGrid* g : findChildren<ui::FlexGrid*>()) g->setGridFontSize(GridFontSize);
    }
    // The back-office grids, whose widths live in 显示宽度表, show their figures whole.
    const bool backOffice = params_.widths.load == &LoadGoodsWidth;
    for (ui::FlexGrid* g : findChildren<ui::FlexGrid*>()) {
        g->setBackColor(GridColor);
        g->setBackColorBkg(GridColor);
        if (backOffice) g->setFiguresWhole(true);
    }
    SetColor();
}

void QueryFrame::LoadDates() {
    // The end date is the calendar day or the business date, as the window's parameters choose;
    // the start comes from startCaption, which a window may override. A window without one of the
    // buttons simply skips it.
    const QString today = params_.endIsToday ? QDate::currentDate().toString(kDateForm) : BusinessDate();
    if (Cmd结束日期) Cmd结束日期->setCaption(today);
    if (Cmd开始日期) Cmd开始日期->setCaption(startCaption());
}

QString QueryFrame::startCaption() { return BusinessDate(); }

// ---- pieces

ui::XpButton* QueryFrame::makeDateButton(const char* name, QWidget* parent) {
    auto* b = new ui::XpButton(QString::fromUtf8(name), QString(), parent);
    // The name decides the role: exactly "Cmd开始日期" becomes the start button, and any other name
    // takes the place of the end button.
    const bool start = QString::fromUtf8(name) == QStringLiteral("Cmd开始日期");
    (start ? Cmd开始日期 : Cmd结束日期) = b;
    b->onClick = [this, start] { start ? Cmd开始日期_Click() : Cmd结束日期_Click(); };
    return b;
}

std::pair<QLabel*, QLabel*> QueryFrame::makePeriod(QWidget* parent, const char* startLabel, const char* endLabel,
                                                   const PeriodPlaces& twips) {
    // PeriodPlaces keeps twips in plain QRects, so each one is converted before it is used as a
    // geometry.
    const auto at = [](QRect r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); };
    QLabel* start = ui::NewLabel(startLabel, "开始日期", parent, at(twips.startLabel));
    makeDateButton("Cmd开始日期", parent)->setGeometry(at(twips.start));
    QLabel* end = ui::NewLabel(endLabel, "结束日期", parent, at(twips.endLabel));
    makeDateButton("Cmd结束日期", parent)->setGeometry(at(twips.end));
    return {start, end};
}

ui::XpButton* QueryFrame::makeAllDatesButton(const char* name, QWidget* parent, QRect twips,
                                             std::function<void()> click) {
    ui::XpButton* b =
        ui::NewButton(name, "&A", parent, ui::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    b->setToolTip(QStringLiteral("所有日期"));
    b->onClick = std::move(click);
    return b;
}

ui::TreeView* QueryFrame::makeTree(QWidget* parent) {
    TreeView1 = new ui::TreeView(QStringLiteral("TreeView1"), parent);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setHeaderHidden(true);
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { TreeView1_Click(); });
    return TreeView1;
}

void QueryFrame::useGrid(ui::FlexGrid* grid, int lastCol, std::function<void()> enter) {
    MSFlexGrid1 = grid;
    lastCol_ = lastCol;
    UseListColours(grid);
    // An empty enter is replaced by a handler that does nothing, since calling an empty
    // std::function would throw.
    OnGridEnterEscape(grid, enter ? std::move(enter) : [] {}, [this] { CloseButton_Click(); });
    grid->onRowColChange = [this] { Grid_RowColChange(); };
    setFirstFocus(grid);  // the grid first in the tab order
}

// The two lists are separate because a column may be shown at a width, or hidden, without its
// width ever being stored.
void QueryFrame::useWidths(std::vector<WidthSlot> show, std::vector<WidthSlot> save, bool fit) {
    show_ = std::move(show);
    save_ = std::move(save);
    fit_ = fit;
}

void QueryFrame::useFrames(std::vector<QWidget*> menuFrames, std::vector<QWidget*> areaFrames) {
    menuFrames_ = std::move(menuFrames);
    areaFrames_ = std::move(areaFrames);
}

void QueryFrame::selectOnFocus(QLineEdit* box) {
    // One filter serves the boxes of all windows. It belongs to the application object and so
    // outlives any single window.
    static SelectOnFocus* filter = nullptr;
    if (!filter) filter = new SelectOnFocus(qApp);
    box->installEventFilter(filter);
}

// The file is kept as a function and asked for its path at the click, not now. Until this has been
// called, the all-dates button does nothing.
void QueryFrame::useAllDates(QString (*file)(), const QString& table, const QString& column, const QString& condition) {
    allFile_ = file;
    allTable_ = table;
    allColumn_ = column;
    allWhere_ = condition;
}

// ---- the procedures

void QueryFrame::SetShow() {
    if (params_.gridName.isEmpty() || !params_.widths.load || !MSFlexGrid1) return;
    try {
        params_.widths.load(params_.gridName);
    } catch (const std::exception& e) {
        // After a failed load the method carries on with the widths the slots hold at that moment.
        ShowDbError(e);
    }
    MSFlexGrid1->setColWidthTwips(0, 0);
    // A slot without a name hides its column, and a negative width counts as 0. Columns the grid
    // does not have are passed over, so the grid needs its column count before this runs.
    for (const WidthSlot& w : show_)
        if (w.column < MSFlexGrid1->cols())
            MSFlexGrid1->setColWidthTwips(w.column, w.slot ? std::max<int>(0, params_.widths.slot(w.slot)) : 0);
    // 500 twips plus the data columns when fitting is on: widths of 1000, 1200 and 800 give 3500.
    // Without fitting it stays at 500.
    fittedWidth_ = 500;
    if (fit_)
        for (int c = 1; c < MSFlexGrid1->cols(); ++c) fittedWidth_ += MSFlexGrid1->colWidthTwips(c);
}

void QueryFrame::SaveWidth() {
    if (params_.gridName.isEmpty() || !params_.widths.save || !MSFlexGrid1) return;
    // Writes the grid's present widths into the same slots that SetShow reads. Hidden columns have
    // no slot name and are left out, so their width of 0 is not stored.
    for (const WidthSlot& w : save_)
        if (w.slot && w.column < MSFlexGrid1->cols())
            params_.widths.slot(w.slot) = widthValue(MSFlexGrid1->colWidthTwips(w.column));
    try {
        params_.widths.save(params_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void QueryFrame::SetColor() {
    for (QWidget* f : menuFrames_) PaintFrame(f, MenuColor);
    for (QWidget* f : areaFrames_) PaintFrame(f, AreaColor);
}

void QueryFrame::Adjst() {
    // With one row or fewer there is only the heading, and no record to mark.
    if (!MSFlexGrid1 || MSFlexGrid1->rows() <= 1) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, lastCol_);
}

// ---- filters

QDate QueryFrame::startDate() const { return Cmd开始日期 ? ReadDateText(Cmd开始日期->caption()) : QDate(); }
// Like startDate, gives an invalid QDate when the window has no such button.
QDate QueryFrame::endDate() const { return Cmd结束日期 ? ReadDateText(Cmd结束日期->caption()) : QDate(); }
QString QueryFrame::selectedCategory() const { return TreeView1 ? TreeView1->selectedKey() : QString(); }

// Lists the nodes of one tree level for the present selection. A node with children gives its
// children; a leaf gives its parent's children, itself included. With A holding A1 and A2,
// selecting A or A1 gives both times A1 and A2 with A as parentKey. A leaf at the top gives all
// top nodes and an empty parentKey, and no selection gives an empty level.
TreeLevel QueryFrame::selectedLevel() const {
    TreeLevel level;
    const QString key = selectedCategory();
    const QTreeWidgetItem* node = key.isEmpty() ? nullptr : TreeView1->node(key);
    if (!node) return level;
    level.parentKey = key;
    if (node->childCount() == 0) {
        node = node->parent();
        level.parentKey = node ? TreeView1->keyOf(node) : QString();
    }
    const auto add = [&](const QTreeWidgetItem* item) { level.nodes.push_back({TreeView1->keyOf(item), item->text(0)}); };
    if (node)
        for (int i = 0; i < node->childCount(); ++i) add(node->child(i));
    else
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) add(TreeView1->topLevelItem(i));
    return level;
}

// ---- handlers

void QueryFrame::pickDate(ui::XpButton* button) {
    if (!button) return;
    try {
        PickDate(button);
    } catch (...) {
        // the calendar's own failures leave the caption as it was
        qCWarning(lcReports, "%s: date picker failed: %s", qUtf8Printable(objectName()), qUtf8Printable(CurrentFailure()));
    }
    // Runs after a failed pick too; the query then uses the caption as it stands.
    SetSQL();
}

void QueryFrame::Cmd开始日期_Click() { pickDate(Cmd开始日期); }
void QueryFrame::Cmd结束日期_Click() { pickDate(Cmd结束日期); }

// Sets both captions to the first and last date of the table named in useAllDates and reads again.
// If no bounds are found, both become today. If the file cannot be read, the captions stay and no
// new query is run.
void QueryFrame::SmartNetXpButton所有日期_Click() {
    if (!allFile_ || allTable_.isEmpty() || !Cmd开始日期 || !Cmd结束日期) return;
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto file = db::Connection::open(allFile_());
        bounds = allWhere_.isEmpty() ? DateBounds(*file, allTable_, allColumn_)
                                     : DateBounds(*file, allTable_, allColumn_, allWhere_);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    const QString today = QDate::currentDate().toString(kDateForm);
    Cmd开始日期->setCaption(bounds ? bounds->first.toString(kDateForm) : today);
    Cmd结束日期->setCaption(bounds ? bounds->second.toString(kDateForm) : today);
    SetSQL();
}

void QueryFrame::CloseButton_Click() {
    // Stopped first, so that no batch of rows arrives while the window is closing. The widths are
    // taken from the grid before the window is hidden.
    asTheyCome_.stop();
    if (params_.storeWidthsOnClose) SaveWidth();
    keepOnClose();
    hide();
    accept();
}

bool QueryFrame::moveToRow(int gridRow) {
    // The order matters: FollowGridRow is called for the heading row as well, and only then does
    // gridRow >= 1 turn the answer to false.
    return records_ && MSFlexGrid1 && FollowGridRow(MSFlexGrid1, *records_) && gridRow >= 1;
}

void QueryFrame::Grid_RowColChange() {
    // While a sliced run is going on, row changes are ignored.
    if (!MSFlexGrid1 || running_) return;
    // Kept even when moveToRow refuses the row, so GridRow follows the grid and not the record.
    GridRow = MSFlexGrid1->row();
    if (!moveToRow(GridRow)) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// Stores the widths the user has dragged, then loads them back so that fittedWidth_ is worked out
// anew before the layout uses it.
void QueryFrame::Form_DblClick() {
    SaveWidth();
    SetShow();
    applyMinimum();
}

// ---- resize

void QueryFrame::applyMinimum() {
    // The resize below raises a resize event that leads back here; the flag ends that inner call
    // at once. ScopedFlag clears it on leaving, also after an exception.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    try {
        if (params_.minimumWidth && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
            ui::PixelsToTwipsX(width()) < kReportMinWidth)
            resize(ui::TwipsToPixelsX(kReportMinWidth), height());
        // Comes after the widening, so the derived window lays out its controls at the final
        // width.
        Layout();
    } catch (...) {
        // a failing layout step is skipped, as on every resize
        qCWarning(lcReports, "%s: layout failed: %s", qUtf8Printable(objectName()), qUtf8Printable(CurrentFailure()));
    }
}

void QueryFrame::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    applyMinimum();
}

void QueryFrame::showEvent(QShowEvent* e) {
    // Beside the main window's menu panel: its right edge on the main window's, so that no
    // strip of the main window shows to its right.
    if (MainWidth > 0 && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        move(std::max(0, ui::TwipsToPixelsX(MainWidth) - frameGeometry().width()), y());
    ui::Window::showEvent(e);
    // Laid out once more after the base class has shown the window, at the size it then has.
    applyMinimum();
}

void QueryFrame::hideEvent(QHideEvent* e) {
    // Closed (not minimised): the rows still to come are wanted by nobody.
    if (!e->spontaneous()) asTheyCome_.stop();
    ui::Window::hideEvent(e);
}

void QueryFrame::mouseDoubleClickEvent(QMouseEvent* e) {
    // Only the window's free area: the controls take their own double-clicks.
    if (childAt(e->position().toPoint()) == nullptr) Form_DblClick();
    ui::Window::mouseDoubleClickEvent(e);
}

// ---- sliced runs

QueryFrame::RunsInARow::RunsInARow(QueryFrame& w) : w_(w.inARow_ ? nullptr : &w) {
    // Only the outermost guard holds a window; one created inside it stays empty and does nothing.
    // So cancelled_ is cleared once for a whole row of runs, and a cancel in the first run also
    // ends those after it.
    if (!w_) return;
    w_->inARow_ = true;
    w_->cancelled_ = false;
}

QueryFrame::RunsInARow::~RunsInARow() {
    if (!w_) return;
    w_->inARow_ = false;
    // running_ is set only once the progress frame has been shown. A row of runs with a single
    // slice each has nothing to restore.
    if (!w_->running_) return;
    w_->running_ = false;
    w_->progress_->hide();
    // Guarded pointers, because a child may have been deleted while the window was answering
    // events.
    for (const QPointer<QWidget>& child : w_->disabled_)
        if (child) child->setEnabled(true);
    w_->disabled_.clear();
}

// Reads a query slice by slice while the window shows progress, and returns false when the read
// was cancelled or did not finish. Several calls under one RunsInARow of the caller share the
// frame, the disabled controls and the cancel; a call on its own makes a row of one.
bool QueryFrame::runSliced(db::Connection& c, const ReportQuery& q, const SliceRows& take) {
    const int slices = q.hasDateRange() ? int(MonthSlices(q.from(), q.to()).size()) : 1;
    const RunsInARow row(*this);
    // Cancelled in an earlier run of the same row: this one does not start.
    if (cancelled_) return false;
    // A single slice is read straight through, with no progress frame and so no way to cancel it.
    if (slices <= 1) return q.runSliced(c, take);
    // Built at the first long run, then kept as a child of the window and used again.
    if (!progress_) {
        progress_ = new QFrame(this);
        progress_->setObjectName(QStringLiteral("FrameProgress"));
        progress_->setFrameShape(QFrame::StyledPanel);
        progress_->setAutoFillBackground(true);
        auto* lay = new QHBoxLayout(progress_);
        bar_ = new QProgressBar(progress_);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        cancel_ = new QPushButton(QStringLiteral("取消"), progress_);
        cancel_->setObjectName(QStringLiteral("Cmd取消"));
        lay->addWidget(bar_, 1);
        lay->addWidget(cancel_);
        QObject::connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    }
    bar_->setRange(0, slices);
    bar_->setValue(0);
    // Only the first long run of a row gets here; the later ones find the frame shown and the
    // controls disabled, and just start the bar again from 0.
    if (!running_) {
        // At most 6000 twips wide with 20 pixels free on each side, centred: at 15 twips to the
        // pixel, a window of 800 pixels gives min(760, 400) = 400 and a left edge at 200.
        const int w = std::min(width() - 40, ui::TwipsToPixelsX(6000));
        progress_->setGeometry((width() - w) / 2, height() / 2 - 24, w, 48);
        // The window waits while the slices run; only 取消 answers.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != progress_ && child->isEnabled()) {
                child->setEnabled(false);
                // Only children that were enabled are noted, so those already disabled stay
                // disabled after the run.
                disabled_.push_back(child);
            }
        progress_->show();
        progress_->raise();
        running_ = true;
        answering_.restart();
    }
    // Slices read from stored sums come by the dozen within a millisecond: the window answers
    // (paints the bar, takes 取消) as the reader paces it, not after each.
    const bool done = q.runSliced(c, take, [this](int n, int total) {
        bar_->setValue(n);
        // onSliceDone hears of finished slices only; a report with n = 0 moves nothing but the
        // bar.
        if (n > 0 && onSliceDone) onSliceDone(n, total);
        answering_.answer();
        return !cancelled_;
    });
    // A cancel taken during the last slice still counts, even though the reader itself came to its
    // end.
    return done && !cancelled_;
}

// Returns before the rows are in when there are several slices, so the query is captured by value.
// With a single slice it reads at once, and an exception reaches the caller instead of `failed`.
void QueryFrame::readAsItComes(const QString& path, const ReportQuery& q, std::function<void(db::Rows&&)> take,
                               std::function<void()> done, std::function<void(const db::Error& e)> failed) {
    asTheyCome_.start({.path = path,
                       .slices = q.hasDateRange() ? int(MonthSlices(q.from(), q.to()).size()) : 1,
                       .read = [q](db::Connection& c, const SliceRows& rows,
                                   const SliceProgress& progress) { return q.runSliced(c, rows, progress); },
                       .take = std::move(take),
                       .done = std::move(done),
                       .failed = std::move(failed)});
}

// ---- rows as they come

void RowsAsTheyCome::start(Run run) {
    // Ends the run before and makes its number stale: if run_ was 4, stop raises it to 5 and this
    // run becomes 6, so a batch still carrying 4 is dropped.
    stop();
    const std::uint64_t id = ++run_;
    // Shared by the reading job, its batches and the closing step, which all outlive this call.
    auto r = std::make_shared<const Run>(std::move(run));
    // A db::Error is kept as it is, so that db::Stopped can still judge it; anything else is
    // wrapped together with the path.
    const auto failure = [r](const std::exception& e) {
        if (const auto* d = dynamic_cast<const db::Error*>(&e)) return *d;
        return db::Error(QString::fromUtf8(e.what()), r->path);
    };
    if (r->slices <= 1) {
        // Nothing to show before the end: read at once, a failure the caller's.
        const std::shared_ptr<db::Connection> c = db::Connection::open(r->path);
        r->read(*c, [&](db::Rows&& rows) { r->take(std::move(rows)); }, {});
        // In this branch done has run before start returns, reading_ is never set and `failed` is
        // never called.
        r->done();
        return;
    }
    reading_ = true;
    // Carries the error from the reading job to the closing step, which otherwise learns only true
    // or false.
    auto failed = std::make_shared<std::optional<db::Error>>();
    // A copy, so the job does not depend on the member being left alone while it reads.
    const std::function<void(int)> after = afterSlice;
    background_.start(
        [this, id, r, failed, failure, after] {
            try {
                const std::shared_ptr<db::Connection> c = db::Connection::open(r->path);
                int n = 0;
                return r->read(
                    *c,
                    [&](db::Rows&& rows) {
                        // Held through a shared pointer so that the closure stays copyable while
                        // the rows themselves are moved and not copied.
                        auto kept = std::make_shared<db::Rows>(std::move(rows));
                        // The number is compared when the batch is delivered, not when it is read,
                        // so batches still waiting from a stopped run are dropped.
                        background_.tell([this, id, r, kept] {
                            if (id == run_) r->take(std::move(*kept));
                        });
                        if (after) after(++n);
                    },
                    [this](int, int) { return !background_.stopping(); });
            } catch (const std::exception& e) {
                // Stopped on purpose, it ends unfinished and unsaid.
                const db::Error d = failure(e);
                if (!db::Stopped(d) && !background_.stopping()) {
                    qCWarning(lcReports, "a read as it comes failed: %s", e.what());
                    *failed = d;
                }
                // False with no stored error means stopped on purpose; the closing step then calls
                // neither done nor failed.
                return false;
            }
        },
        [this, id, r, failed](bool finished) {
            // A run that has been replaced must not clear reading_, which by now may belong to the
            // run after it.
            if (id != run_) return;
            reading_ = false;
            if (finished) r->done();
            else if (*failed) r->failed(**failed);
        });
}

void RowsAsTheyCome::stop() {
    // Raised before the background work is stopped, so whatever still arrives during the stop is
    // already out of date.
    ++run_;
    background_.stop();
    reading_ = false;
}

// Waits by handling events, since the closing step that clears reading_ needs them. Other handlers
// can therefore run before this returns. Between events it sleeps, and with no read going on it
// returns at once.
void RowsAsTheyCome::waitForEnd() {
    while (reading_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}
