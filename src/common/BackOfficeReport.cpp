/*
 * Gives the back-office reports their shared behaviour on top of QueryFrame: filter fields joined
 * by keys, the goods category tree, a grid with a totals row, chart views, and a remembered start
 * date and tree node. A report wires its controls through the use and make methods; after that,
 * keys, clicks and tree moves lead to SetSQL, Layout and Adjst. Charts and column sums are taken
 * from the grid's text, so the grid has to be filled first. A report may do without the tree,
 * grid, chart or date buttons: the steps here test those pointers before using them.
 */
#include "common/BackOfficeReport.h"

#include "common/CodeTree.h"
#include "common/Paths.h"

#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/Log.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

// Ties the frame to the goods widths by three callbacks. The last returns a reference, so a width
// assigned through it lands in GoodsWidths itself.
QueryFrameParams commonParams(const BackOfficeParams& p) {
    return FrameParamsFrom(
        p, {LoadGoodsWidth, SaveGoodsWidth, [](const char* slot) -> std::int16_t& { return GoodsWidths[slot]; }}, true);
}

}  // namespace

// The base class is initialized before params_, so commonParams still reads the full params; the
// move empties it only afterwards.
BackOfficeReport::BackOfficeReport(const QString& objectName, const QString& caption, BackOfficeParams params)
    : QueryFrame(objectName, caption, commonParams(params)), params_(std::move(params)) {}

QString BackOfficeReport::startCaption() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Today also stands in when no key is set or the state cannot be read; a failed read is told
    // as well.
    if (params_.startKey.isEmpty()) return today;
    QDate start;
    try {
        start = ReadDateText(GetStateDate(params_.startKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A remembered text that reads as no date starts today, as an empty one does.
    return start.isValid() ? start.toString(Qt::ISODate) : today;
}

void BackOfficeReport::keepOnClose() {
    try {
        // The caption is stored as it stands, so it must stay a text startCaption can read back.
        // Each value needs both its key and its control; one that lacks either is skipped.
        if (!params_.startKey.isEmpty() && Cmd开始日期) SetState(params_.startKey, Cmd开始日期->caption());
        if (params_.storeTreeOnClose && !params_.treeKey.isEmpty() && TreeView1)
            SetStateInt(params_.treeKey, std::int16_t(TreeView1->selectedIndex()));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void BackOfficeReport::SetTreeShow() {
    if (!TreeView1) return;
    std::vector<codetree::Node> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        // Read completely before the tree is touched. On failure the tree is emptied, so old
        // categories do not stay on show beside the error.
        rows = codetree::Load(*car, QStringLiteral("商品分类"), codetree::Order::ByKey);
    } catch (const std::exception& e) {
        TreeView1->clearNodes();
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
}

QString BackOfficeReport::goodsCategory() const {
    // Nodes count from 1. With nothing selected or node 1 selected the result is empty; from node
    // 2 on it is the selected category.
    return TreeView1 && TreeView1->selectedIndex() > 1 ? selectedCategory() : QString();
}

// ---- the shared steps of the reports

void BackOfficeReport::useFilters(std::vector<ReportField> fields) {
    // Rebuilt on each call. This is also the list clearFilters works through, so a field not
    // passed here keeps its text when runOrRetry tries again.
    filters_.clear();
    for (const ReportField& f : fields) filters_.push_back(f.field);
    // The key handlers outlive the fields vector, so they capture the widget pointer and, further
    // down, a copy of pick, not references into the vector.
    const auto to = [](QWidget* w) { return [w] { ui::Window::focusField(w); }; };
    const int n = int(fields.size());
    for (int i = 0; i < n; ++i) {
        ReportField& f = fields[std::size_t(i)];
        QWidget* w = f.field;
        if (auto* box = qobject_cast<QLineEdit*>(w)) selectOnFocus(box);
        if (params_.helpPanel > 0 && !f.help.isEmpty()) setHelpLine(w, f.help, params_.helpPanel);
        // With fields A, B and C, Enter goes from A to B to C and on C runs the query; F3 goes
        // from C to B to A and gets no handler on A. Down and Up follow the same order, but just
        // on fields that ask for them.
        QWidget* next = i + 1 < n ? fields[std::size_t(i + 1)].field : nullptr;
        QWidget* prev = i > 0 ? fields[std::size_t(i - 1)].field : nullptr;
        if (next) setFieldKey(w, Qt::Key_Return, to(next));
        else setFieldKey(w, Qt::Key_Return, [this] { SetSQL(); });
        if (next && f.down) setFieldKey(w, Qt::Key_Down, to(next));
        if (prev) setFieldKey(w, Qt::Key_F3, to(prev));
        if (prev && f.up) setFieldKey(w, Qt::Key_Up, to(prev));
        setFieldKey(w, Qt::Key_F2, [this] { focusGrid(); });
        // After the pick a line edit gets the focus back with its text selected, so typing
        // replaces it. This happens whether or not something was picked.
        if (f.pick)
            setFieldKey(w, Qt::Key_F12, [w, pick = f.pick] {
                pick();
                if (auto* box = qobject_cast<QLineEdit*>(w)) {
                    box->setFocus();
                    box->selectAll();
                }
            });
        if (auto* combo = dynamic_cast<ui::DataCombo*>(w))
            setFieldKey(w, Qt::Key_Delete, [combo] { combo->setText({}); });
    }
}

void BackOfficeReport::clearFilters() {
    // Empties line edits and data combos; a field of another kind, such as a check box, keeps its
    // value.
    for (QWidget* w : filters_) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->clear();
        else if (auto* combo = dynamic_cast<ui::DataCombo*>(w)) combo->setText({});
    }
}

bool BackOfficeReport::runOrRetry(const std::function<void()>& run) {
    // The first failure is logged and not shown; the second try's outcome is the result. True can
    // therefore mean rows read without the typed filters. run must be fit to be called twice and
    // must read the filters anew each time, or the second try would repeat the first.
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        // once more without the typed filters
        qCWarning(lcReports, "%s: report not read, read again without the filters: %s", qUtf8Printable(objectName()), e.what());
    }
    clearFilters();
    return RunOrTell(run);
}

bool BackOfficeReport::pickGoods(QLineEdit* box) {
    PickMode = 2;
    // Cleared first, so an earlier pick does not count. The mode has to be set before the window
    // opens, and the answer is read as soon as OpenWindow returns. Without a box the pick is still
    // reported, and the name stays in StockName.
    PickOK = false;
    OpenWindow(QStringLiteral("Frm选择库存名称"), QStringLiteral("选择商品"));
    if (PickOK && box) box->setText(StockName);
    return PickOK;
}

bool BackOfficeReport::pickSupplier(QLineEdit* box, int kind) {
    // The picker gets its kind through this shared value, so it is set before the window opens.
    // When nothing is picked the box keeps its text.
    PartnerKind = kind;
    // An earlier pick of this run must not stand for this one.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK && box) box->setText(PartnerName);
    return PartnerOK;
}

void BackOfficeReport::focusGrid() {
    // The chart views hide the grid, so the focus goes to the chart there. With neither visible it
    // stays where it is.
    if (MSFlexGrid1 && MSFlexGrid1->isVisible()) MSFlexGrid1->setFocus();
    else if (chart_ && chart_->isVisible()) chart_->setFocus();
}

void BackOfficeReport::useReportGrid(ui::FlexGrid* grid, int lastCol, QWidget* enterTo, const QString& help) {
    useGrid(grid, lastCol, [enterTo] {
        if (enterTo) ui::Window::focusField(enterTo);
    });
    if (params_.gridIdle) grid->setFocusColours(GridColor, *params_.gridIdle, ListSelFocused, ListSelIdle);
    if (params_.helpPanel > 0 && !help.isEmpty()) setHelpLine(grid, help, params_.helpPanel);
    // The handler already on the grid is kept and gets the keys not taken here, so this wrapping
    // has to come after useGrid.
    auto keys = grid->onKeyDown;
    grid->onKeyDown = [this, keys](int key, Qt::KeyboardModifiers mods) {
        // Takes F3 alone; with Shift, Ctrl or Alt it goes on to the kept handler. The keypad flag
        // is masked out, as it marks where a key sits and not a second key held down.
        if (key == Qt::Key_F3 && !(mods & ~Qt::KeypadModifier) && TreeView1) {
            TreeView1->setFocus();
            return true;
        }
        return keys ? keys(key, mods) : false;
    };
}

void BackOfficeReport::useTreeEvents(const QString& help) {
    if (!TreeView1) return;
    if (params_.helpPanel > 0) setHelpLine(TreeView1, help, params_.helpPanel);
    const auto toGrid = [this] {
        SetSQL();
        Adjst();
        focusGrid();
    };
    // Enter runs the report just on a node without children; on a branch nothing is read. F3 below
    // runs it on whichever node is current.
    setFieldKey(TreeView1, Qt::Key_Return, [this, toGrid] {
        const QTreeWidgetItem* node = TreeView1->currentItem();
        if (node && node->childCount() == 0) toGrid();
    });
    setFieldKey(TreeView1, Qt::Key_F3, toGrid);
    // Without this, eventFilter would not see the tree's key releases.
    TreeView1->installEventFilter(this);
}

bool BackOfficeReport::eventFilter(QObject* watched, QEvent* e) {
    // The list follows the tree as the arrows pass its nodes.
    if (params_.treeArrowsRun && TreeView1 && watched == TreeView1 && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // On release the tree has already moved to the new node. Releases made by auto-repeat are
        // skipped, so holding Down across ten nodes queries once, where the key is let go.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !k->isAutoRepeat()) {
            SetSQL();
            // The focus is put back in the tree, so the next arrow moves there whatever SetSQL did
            // with it.
            TreeView1->setFocus();
        }
    }
    return QueryFrame::eventFilter(watched, e);
}

void BackOfficeReport::restoreTreeNode() {
    if (!TreeView1) return;
    if (!params_.treeKey.isEmpty()) {
        int remembered = 0;
        try {
            remembered = GetStateInt(params_.treeKey);
        } catch (const std::exception& e) {
            // a remembered node that cannot be read selects nothing
            qCWarning(lcReports, "%s: remembered node not read: %s", qUtf8Printable(objectName()), e.what());
        }
        // The tree has to be filled before this. A remembered 12 in a tree of 9 nodes selects
        // nothing, and neither does the 0 left by a failed read.
        if (remembered >= 1 && remembered <= TreeView1->nodeCount()) TreeView1->selectIndex(remembered);
    }
    TreeView1->setFocus();
}

void BackOfficeReport::sortWithTotals(int col, bool ascending, const std::function<void()>& totals) {
    // A grid with just its header has nothing to sort. Otherwise the last row must be the totals
    // row, because it is dropped unasked, and totals has to add it again. A header, 5 data rows
    // and the totals make 7 rows: 6 during the sort, 7 after it. On a grid without a totals row a
    // data row would be lost.
    if (!MSFlexGrid1 || MSFlexGrid1->rows() <= 1) return;
    MSFlexGrid1->setRows(MSFlexGrid1->rows() - 1);  // the totals row out
    MSFlexGrid1->sort(col, ascending);
    if (totals) totals();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Adjst();
    focusGrid();
}

void BackOfficeReport::addTotalsRow(const std::map<int, QString>& cells) {
    if (!MSFlexGrid1) return;
    // Rows count from 0, so the old row count is the index of the row added next.
    const int r = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(r + 1);
    for (const auto& [col, text] : cells) MSFlexGrid1->setTextMatrix(r, col, text);
}

double BackOfficeReport::columnSum(int col, bool totalsRow) const {
    if (!MSFlexGrid1) return 0;
    // Row 0 is the header. In a grid of 7 rows this sums rows 1 to 5 with a totals row and 1 to 6
    // without. A header alone gives 0 or -1 here, so the loop does not run and the sum is 0.
    const int last = MSFlexGrid1->rows() - 1 - (totalsRow ? 1 : 0);
    double sum = 0;
    for (int r = 1; r <= last; ++r) sum += ReportNumber(MSFlexGrid1->textMatrix(r, col));
    return sum;
}

void BackOfficeReport::useChartViews(ChartOptions options, ui::Chart* chart) {
    views_ = std::move(options);
    chart_ = chart;
    for (QRadioButton* o : {views_.table, views_.pie, views_.bar, views_.quantity, views_.amount})
        if (o)
            QObject::connect(o, &QRadioButton::clicked, this, [this] {
                // Caught inside the handler, because Qt does not support exceptions passing out
                // through its event loop.
                try {
                    Layout();
                } catch (...) {
                    // a failing layout step is skipped
                    qCWarning(lcReports, "%s: layout failed: %s", qUtf8Printable(objectName()), qUtf8Printable(CurrentFailure()));
                }
            });
    // A measure that only runs the query keeps the tree's node as chosen.
    if (views_.measureRuns)
        for (QRadioButton* o : {views_.quantity, views_.amount})
            if (o) {
                QObject::disconnect(o, &QRadioButton::clicked, this, nullptr);
                QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });
            }
}

ChartView BackOfficeReport::chartView() const {
    // Table is the answer when neither chart button is checked, which includes a report that has
    // no such buttons.
    if (views_.pie && views_.pie->isChecked()) return ChartView::Pie;
    if (views_.bar && views_.bar->isChecked()) return ChartView::Bar;
    return ChartView::Table;
}

bool BackOfficeReport::chartsAmount() const { return views_.amount && views_.amount->isChecked(); }

void BackOfficeReport::showChartView() {
    const bool table = chartView() == ChartView::Table;
    if (MSFlexGrid1) MSFlexGrid1->setVisible(table);
    if (chart_) chart_->setVisible(!table);
    if (views_.measureFrame) views_.measureFrame->setEnabled(!table);
    for (QWidget* b : views_.tableButtons) b->setEnabled(table);
}

void BackOfficeReport::fillChart(int labelCol, int quantityCol, int amountCol, bool totalsRow, bool chartedOnly) {
    if (!chart_ || !MSFlexGrid1) return;
    // Series 0 is the quantity and series 1 the amount, in the order the columns are passed. Both
    // are read although one is drawn, because chartedOnly judges a row by both: quantity 0 with
    // amount 50 stays, even as a bar of 0 when quantities are charted, and just 0 with 0 is left
    // out.
    const ChartRows all = GridChartRows(*MSFlexGrid1, labelCol, {quantityCol, amountCol}, totalsRow);
    ChartRows rows;
    rows.series.assign(1, {});
    const std::size_t measure = chartsAmount() ? 1 : 0;
    for (int k = 0; k < all.dataRows; ++k) {
        if (chartedOnly && all.series[0][std::size_t(k)] == 0 && all.series[1][std::size_t(k)] == 0) continue;
        rows.labels << all.labels[k];
        rows.series[0].push_back(all.series[measure][std::size_t(k)]);
        ++rows.dataRows;
    }
    const bool pie = chartView() == ChartView::Pie;
    // A bar chart without rows gets one unlabelled value of 0; a pie is left without slices.
    if (rows.dataRows == 0 && !pie) {
        rows.labels << QString();
        rows.series[0].push_back(0);
    }
    DrawChart(chart_, rows, pie ? ui::Chart::Kind::Pie : ui::Chart::Kind::Bar);
}

void BackOfficeReport::handOver(const std::function<void()>& open, bool restoreRow) {
    // Noted before the other window opens, since the grid may have been filled anew by the time it
    // closes. It is set again only while it exists: row 8 of a grid that now has 6 rows is left
    // alone.
    const int kept = MSFlexGrid1 ? MSFlexGrid1->row() : 0;
    if (params_.storeWidthsOnClose) SaveWidth();
    // Disabled so this window takes no input while open runs. Catching the exception below makes
    // sure it is enabled again after a failure.
    setEnabled(false);
    try {
        open();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    setEnabled(true);
    if (restoreRow && MSFlexGrid1 && kept >= 1 && kept < MSFlexGrid1->rows()) {
        MSFlexGrid1->setRow(kept);
        Adjst();
    }
    focusGrid();
}

void BackOfficeReport::widthDialog(bool layout) {
    // Saved before the dialog opens, as it works on the widths of this same grid. SetShow runs
    // just when the dialog reports a change.
    SaveWidth();
    if (EditGoodsWidths(params_.gridName)) SetShow();
    if (layout) {
        try {
            Layout();
        } catch (...) {
            // a failing layout step is skipped
            qCWarning(lcReports, "%s: layout failed: %s", qUtf8Printable(objectName()), qUtf8Printable(CurrentFailure()));
        }
    }
    Adjst();
    focusGrid();
}

void BackOfficeReport::setDateCaptions(const std::optional<std::pair<QDate, QDate>>& bounds) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Without bounds both buttons show today. The ISO form matters, as keepOnClose stores the
    // start caption and startCaption reads it back.
    if (Cmd开始日期) Cmd开始日期->setCaption(bounds ? bounds->first.toString(Qt::ISODate) : today);
    if (Cmd结束日期) Cmd结束日期->setCaption(bounds ? bounds->second.toString(Qt::ISODate) : today);
}

int BackOfficeReport::gridHeight(int gridTop) const {
    // In twips: a window 9000 high, a grid top of 1500 and a margin of 400 give 7100. A window too
    // low for its margins gives 0.
    return std::max(0, ui::PixelsToTwipsY(height()) - gridTop - params_.bottomMargin);
}

QGroupBox* BackOfficeReport::makeKindBoxes(QWidget* parent, QRect at, QCheckBox** receipts, QCheckBox** returns) {
    // at is in twips and is converted here, so callers must not pass pixels. Both output pointers
    // are written without a test and must not be null.
    QGroupBox* frame = ui::NewGroup(parent, "Frame3", "", ui::TwipsRect(at.x(), at.y(), at.width(), at.height()));
    const auto box = [&](const char* name, const char* caption, int top) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), frame);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(ui::TwipsRect(100, top, at.width() - 200, 300));
        // Setting the check emits no clicked, so building the frame runs no query.
        b->setChecked(true);
        QObject::connect(b, &QCheckBox::clicked, this, [this] { SetSQL(); });
        return b;
    };
    *receipts = box("Chk进货", "进货", 200);
    *returns = box("Chk退货", "退货", 560);
    return frame;
}

void BackOfficeReport::makeDatePair(QWidget* frame, const char* startLabel, const char* endLabel) {
    ui::NewLabel(startLabel, "开始日期", frame, ui::TwipsRect(60, 240, 800, 300));
    makeDateButton("Cmd开始日期", frame)->setGeometry(ui::TwipsRect(860, 160, 1400, 340));
    ui::NewLabel(endLabel, "结束日期", frame, ui::TwipsRect(60, 600, 800, 300));
    makeDateButton("Cmd结束日期", frame)->setGeometry(ui::TwipsRect(860, 540, 1400, 340));
}

QRadioButton* BackOfficeReport::makeOption(const char* name, const char* caption, QWidget* parent, QRect at) {
    QRadioButton* b = ui::NewOption(name, caption, parent, ui::TwipsRect(at.x(), at.y(), at.width(), at.height()));
    b->setAutoFillBackground(true);
    return b;
}

namespace {
QRect twipsOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()), ui::PixelsToTwipsX(g.width()),
            ui::PixelsToTwipsY(g.height())};
}
void placeTwips(QWidget* w, const QRect& t) {
    if (w) w->setGeometry(ui::TwipsRect(t.x(), t.y(), t.width(), t.height()));
}
}  // namespace

void BackOfficeReport::useWideDates(DateFrameParts parts) {
    dateParts_ = parts;
    // Index 0 is the frame, 1 and 2 the start label and button, 3 and 4 the end label and button,
    // 5 the all-dates button. Call this after the date buttons are made and before placeWideDates
    // first moves anything, or the moved places would be taken for the design.
    const QWidget* at[6] = {parts.frame, parts.startLabel, Cmd开始日期, parts.endLabel, Cmd结束日期, parts.allDates};
    for (int i = 0; i < 6; ++i) dateDesign_[i] = at[i] ? twipsOf(at[i]) : QRect();
}

bool BackOfficeReport::placeWideDates(QWidget* beside) {
    QWidget* frame = dateParts_.frame;
    if (!frame || !beside || !Cmd开始日期 || !Cmd结束日期) return false;
    const int W = ui::PixelsToTwipsX(width());
    // Set once the window has been wider than the limit and not taken back here, so the dates stay
    // stacked when the window is narrowed again.
    if (W > kWideDatesWidth) wideDates_ = true;
    if (wideDates_) {
        const QRect& startLabel = dateDesign_[1];
        const QRect& all = dateDesign_[5];
        const QRect b = twipsOf(beside);
        // With both buttons 340 high, the start button stands at 200 and the end button at 200 +
        // 340 + 50 = 590. Their labels sit 100 lower, at 300 and 690. Sizes come from the stored
        // design, so repeated layouts do not drift.
        const QRect start(dateDesign_[2].left(), 200, dateDesign_[2].width(), dateDesign_[2].height());
        const QRect end(start.left(), start.top() + dateDesign_[4].height() + 50, dateDesign_[4].width(),
                        dateDesign_[4].height());
        placeTwips(Cmd开始日期, start);
        placeTwips(dateParts_.startLabel, startLabel.translated(0, start.top() + 100 - startLabel.top()));
        placeTwips(Cmd结束日期, end);
        placeTwips(dateParts_.endLabel,
                   QRect(startLabel.left(), end.top() + 100, dateDesign_[3].width(), dateDesign_[3].height()));
        // The frame as wide as the all-dates button as designed needs; the button then narrow and upright.
        const int allLeft = start.left() + start.width() + 100;
        // A start button at 860 and 1400 wide puts the all-dates button at 2360. Designed 420
        // wide, it makes the frame 420 + 2360 + 100 = 2880, although it is then drawn 300 wide.
        const int frameWidth = all.width() + allLeft + 100;
        placeTwips(dateParts_.allDates, QRect(allLeft, start.top() + 200, 300, 405));
        // Narrowed again, the frame moves in just enough to stay whole in the window.
        const int left = std::max(0, std::min(b.left() + b.width() + 50, W - 130 - frameWidth));
        placeTwips(frame, QRect(left, b.top(), frameWidth, b.height()));
    }
    // A frame that had to move in can overlap its neighbour, so it is put on top.
    frame->raise();
    return wideDates_;
}
