/*
 * Builds a stock movement query window from a descriptor and keeps two grids in step: documents
 * above, the lines of the current one below. MovementQueryWindow makes the bar, criteria, kind
 * boxes and dates and turns them into Criteria; DocQueryWindow adds the grids and runs the query.
 * The query, clear, kind box and all-dates handlers end in SetSQL, which binds a paged grid
 * through BindPaged, shows the totals and goes to the first row, whose lines SetMX reads. The box
 * lists point into the descriptor, so it must stay in place while the window lives.
 */
#include "stock/DocQueryWindow.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/WidthDialog.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>

namespace stock {

namespace {

QRect tw(const QRect& r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); }
constexpr int kPageRows = 200;

}  // namespace

// ---- shared by both frames

DateLayout TopRowDates(int left, int height) {
    // Only the frame moves with left; the other rectangles are relative to Frame5. The last
    // control ends at 4200 + 495 = 4695, inside the 4815 width.
    return {{left, 0, 4815, height}, {120, 180, 720, 180}, {960, 100, 1095, 300},
            {2160, 180, 720, 180}, {3000, 100, 1095, 300}, {4200, 120, 495, 285}};
}

DateLayout StackedDates() {
    return {{9120, 600, 2535, 1005}, {120, 300, 720, 180}, {960, 200, 1095, 300},
            {150, 680, 720, 180}, {960, 600, 1095, 300}, {2160, 360, 255, 375}};
}

std::vector<KindBox> InternalKindBoxes(const std::vector<QRect>& at) {
    static const char* const kinds[][2] = {{"Chk赠进", "赠进"}, {"Chk借入", "借入"}, {"Chk借出归还", "借出归还"},
                                           {"Chk赠出", "赠出"}, {"Chk借出", "借出"}, {"Chk借入归还", "借入归还"}};
    std::vector<KindBox> boxes;
    // Stops at the shorter list: four rectangles give the first four kinds, 赠进 to 赠出, and a
    // seventh rectangle is ignored.
    for (std::size_t i = 0; i < 6 && i < at.size(); ++i)
        boxes.push_back({kinds[i][0], kinds[i][1], QString::fromUtf8(kinds[i][1]), at[i]});
    return boxes;
}

namespace {

BackOfficeParams frameParams(const QString& startKey, const QString& gridName) {
    BackOfficeParams p;
    p.startKey = startKey;
    p.gridName = gridName;
    p.helpPanel = 5;
    return p;
}

}  // namespace

MovementQueryWindow::MovementQueryWindow(const char* objectName, const QString& caption, const QString& startKey,
                                         const QString& gridName, QSize client)
    : BackOfficeReport(QString::fromUtf8(objectName), caption, frameParams(startKey, gridName)) {
    resize(ui::TwipsToPixelsX(client.width()), ui::TwipsToPixelsY(client.height()));
    statusBar()->setObjectName("StatusBar1");
}

void MovementQueryWindow::makeBar(QRect frame, QRect widthAt, QRect closeAt) {
    Frame2 = ui::NewFrame(this, "Frame2", tw(frame));
    SmartNetXpButton宽度 = ui::NewButton("SmartNetXpButton宽度", "表栏(&W)", Frame2, tw(widthAt));
    SmartNetXpButton宽度->onClick = [this] { SmartNetXpButton宽度_Click(); };
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, tw(closeAt));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

// filters must outlive the window and must not be resized afterwards, because boxes_ keeps the
// address of each element. DocQueryWindow passes its own d_.filters for this reason.
void MovementQueryWindow::makeCriteria(QRect frame, const std::vector<FilterBox>& filters, QRect queryAt, QRect clearAt) {
    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", tw(frame));
    for (const FilterBox& f : filters) {
        if (f.label) ui::NewLabel(f.label, f.caption, Frame1, tw(f.labelAt));
        QWidget* box = nullptr;
        if (f.list == Lookup::None) {
            box = ui::NewField(f.name, 0, Frame1, tw(f.at));
        } else {
            auto* combo = new ui::DataCombo(QString::fromUtf8(f.name), true, Frame1);
            combo->setGeometry(tw(f.at));
            box = combo;
        }
        boxes_.push_back({&f, box});
        if (f.pickButton) {
            ui::XpButton* b = ui::NewButton(f.pickButton, "?", Frame1, tw(f.pickAt));
            // Null when the filter is a combo, so a pick button belongs with a text box.
            auto* line = qobject_cast<QLineEdit*>(box);
            b->onClick = [this, line, p = f.picker] { PickButton_Click(line, p); };
        }
    }
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, tw(queryAt));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, tw(clearAt));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

void MovementQueryWindow::makeKinds(const KindOptions& k) {
    // Kept by address like the filters, and set even without boxes; Frame3 then stays null and
    // chooseKinds adds no kinds.
    kinds_ = &k;
    if (k.boxes.empty()) return;
    Frame3 = ui::NewGroup(this, "Frame3", "", tw(k.frame));
    for (const KindBox& b : k.boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), Frame3);
        box->setObjectName(QString::fromUtf8(b.name));
        box->setGeometry(tw(b.at));
        // Ticked before the connection is made; clicked also ignores changes made in code, so
        // building the window runs no query.
        box->setChecked(true);
        // A click, and Space on the focused box, lists again with the filters kept.
        QObject::connect(box, &QCheckBox::clicked, this, [this] { SetSQL(); });
        kindBoxes_.push_back({&b, box});
    }
}

void MovementQueryWindow::makeDates(const DateLayout& d) {
    // Made after the bar, so it stands in front of it.
    Frame5 = ui::NewFrame(this, "Frame5", tw(d.frame));
    Label1 = ui::NewLabel("Label1", "开始日期", Frame5, tw(d.startLabel));
    makeDateButtonIn("Cmd开始日期", Frame5)->setGeometry(tw(d.start));
    Label2 = ui::NewLabel("Label2", "结束日期", Frame5, tw(d.endLabel));
    makeDateButtonIn("Cmd结束日期", Frame5)->setGeometry(tw(d.end));
    SmartNetXpButton显示所有日期 = ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame5, tw(d.all));
    SmartNetXpButton显示所有日期->setToolTip(QStringLiteral("所有日期"));
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };
    useWideDates({Frame5, Label1, Label2, SmartNetXpButton显示所有日期});
}

// Needs the bar, the criteria, the kind boxes and the dates made first: it reads boxes_ and hands
// over their frames.
void MovementQueryWindow::useBoxes() {
    std::vector<ReportField> fields;
    for (const auto& [f, box] : boxes_) {
        ReportField r{box, f->help, f->down, f->up, {}};
        if (f->picker != Picker::None) {
            auto* line = qobject_cast<QLineEdit*>(box);
            r.pick = [this, line, p = f->picker] { PickButton_Click(line, p); };
        }
        fields.push_back(r);
    }
    useFilters(std::move(fields));
    // findChild gives null in a window without a Frame4.
    useFrames({Frame2}, {Frame1, Frame5, Frame3, findChild<QGroupBox*>("Frame4")});
}

void MovementQueryWindow::fillLists() {
    for (const auto& [f, box] : boxes_) {
        // Null for a text box, which has no list to fill.
        auto* combo = dynamic_cast<ui::DataCombo*>(box);
        if (!combo) continue;
        switch (f->list) {
        case Lookup::None: break;
        case Lookup::Warehouses: lookup::FillOrTell(combo, [] { return lookup::Warehouses(); }); break;
        case Lookup::Staff: lookup::FillOrTell(combo, [] { return lookup::StaffNames(); }); break;
        case Lookup::Departments:
            // The departments that requisitions name: 部门 of car.mdb.
            lookup::FillOrTell(combo, [] {
                return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 部门 FROM 部门 ORDER BY 编号"));
            });
            break;
        }
    }
}

// Finds a box by its descriptor name, in a linear search; an unknown name gives null. text() and
// combo() also give null when the box is of the other type, so callers have to use the right one.
QWidget* MovementQueryWindow::filter(const char* name) const {
    for (const auto& [f, box] : boxes_)
        if (qstrcmp(f->name, name) == 0) return box;
    return nullptr;
}
QLineEdit* MovementQueryWindow::text(const char* name) const { return qobject_cast<QLineEdit*>(filter(name)); }
ui::DataCombo* MovementQueryWindow::combo(const char* name) const { return dynamic_cast<ui::DataCombo*>(filter(name)); }
QCheckBox* MovementQueryWindow::kindBox(const char* name) const {
    for (const auto& [k, box] : kindBoxes_)
        if (qstrcmp(k->name, name) == 0) return box;
    return nullptr;
}

// Turns each box into one condition, including blank boxes, which pass an empty value. With totals
// set, boxes that are not inTotals are skipped, and a filter with a totalsColumn is compared by
// that column instead of its usual one.
Criteria MovementQueryWindow::readBoxes(bool totals) const {
    Criteria c;
    c.from = startDate();
    c.to = endDate();
    for (const auto& [f, box] : boxes_) {
        if (totals && !f->inTotals) continue;
        QString value;
        if (auto* line = qobject_cast<QLineEdit*>(box)) value = line->text();
        else if (auto* combo = dynamic_cast<ui::DataCombo*>(box)) value = combo->text();
        c.conditions.push_back({totals && !f->totalsColumn.isEmpty() ? f->totalsColumn : f->column, f->match, value});
    }
    return c;
}

// Collects the ticked kinds. With 赠进 ticked and 借入 not, kinds holds 赠进, and excluded gets 借入 only
// if excludeUnticked and detail are both set. If nothing is ticked, noneMeansAll fills in the
// kinds of all the boxes.
void MovementQueryWindow::chooseKinds(Criteria& c, bool detail) const {
    if (!kinds_) return;
    for (const auto& [b, box] : kindBoxes_) {
        if (box->isChecked()) c.kinds << b->kind;
        else if (kinds_->excludeUnticked && detail) c.excluded << b->kind;
    }
    if (c.kinds.isEmpty() && kinds_->noneMeansAll)
        for (const auto& [b, box] : kindBoxes_) c.kinds << b->kind;
}

void MovementQueryWindow::showAllDates(const MovementSource& s) {
    Criteria kinds;
    chooseKinds(kinds);
    // Stays empty when the read fails, and setDateCaptions is still called with it after the error
    // is shown.
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto car = db::Connection::open(CarDbPath());
        bounds = KindDates(*car, s, kinds);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The first and last date of the family's documents, whatever the year.
    setDateCaptions(bounds);
}

void MovementQueryWindow::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void MovementQueryWindow::PickButton_Click(QLineEdit* box, Picker picker) {
    if (picker == Picker::Goods) pickGoods(box);
    else if (picker == Picker::Partner) pickSupplier(box, 1);
}

int DashTwips(const QWidget* w) { return ui::PixelsToTwipsX(QFontMetrics(w->font()).horizontalAdvance('-')); }

// Binds the grid to a query read page by page, and returns the pager. The grid is told the full
// count at once, while rows are fetched in pages of kPageRows when it asks for them.
std::shared_ptr<KeysetPager> BindPaged(ui::FlexGrid* grid, const std::shared_ptr<db::Connection>& car,
                                       const ReportQuery& list, const QStringList& selected, const QStringList& keys,
                                       const QStringList& headings, qint64 count, const std::vector<Column>& columns) {
    std::vector<int> at;
    // Positions of the sort keys in the select list: for columns a, b, c and keys c, a this gives
    // 2, 0. A key that is not selected gives -1.
    for (const QString& k : keys) at.push_back(int(selected.indexOf(k)));
    auto pager = std::make_shared<KeysetPager>(list, keys, at, kPageRows);
    pager->setCount(count);
    // Holds the pager and the connection by shared pointer, so both live as long as the grid keeps
    // the callback.
    const auto fetch = [pager, car, columns](int p) {
        std::vector<std::vector<QVariant>> rows = pager->page(*car, p).rows;
        FormatAmounts(rows, columns);
        return rows;
    };
    // The first page read now, so a failure is the query's.
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    if (count > 0) *first = fetch(0);
    {
        // The row change handler stays off during the bind, because the caller has not yet stored
        // the new totals that moveToRow checks.
        const ui::HandlerOff off(grid->onRowColChange);
        grid->bindPaged(headings, int(count), kPageRows, [fetch, first](int p) {
            if (p == 0 && !first->empty()) {
                std::vector<std::vector<QVariant>> rows;
                // The page read in advance is handed over once and its memory released; a later
                // request for page 0 reads the database again.
                rows.swap(*first);
                return rows;
            }
            return fetch(p);
        });
    }
    return pager;
}

// ---- the document query frame

DocQueryWindow::DocQueryWindow(DocQuery d)
    : MovementQueryWindow(d.objectName, d.caption, d.startKey, d.gridName, d.client), d_(std::move(d)) {
    // The base constructor has already run with d's fields, and d was moved into d_ only after
    // that, so from here on only d_ may be used. makeBar comes first because the goods button is
    // placed inside Frame2.
    makeBar(d_.frame2, d_.widthButton.at, d_.closeButton.at);
    GoodsButton = ui::NewButton(d_.goodsButton.name, d_.goodsButton.caption, Frame2, tw(d_.goodsButton.at));
    GoodsButton->onClick = [this] { GoodsButton_Click(); };
    makeCriteria(d_.frame1, d_.filters, d_.queryAt, d_.clearAt);
    makeKinds(d_.kinds);
    makeDates(d_.dates);

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    // One more than the select list, since column 0 lies in front of it; the first selected column
    // is therefore grid column 1, which SetMX reads.
    grid->setCols(int(d_.docColumns.size()) + 1);
    grid->setGeometry(tw(d_.docGridAt));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setAllowUserResizing(true);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(int(d_.lineColumns.size()) + 1);
    MSFlexGrid2->setGeometry(tw(d_.lineGridAt));
    MSFlexGrid2->setFocusPolicy(Qt::ClickFocus);

    useReportGrid(grid, d_.docLast, boxes_.empty() ? nullptr : boxes_.front().second,
                  QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回"));
    useBoxes();
    grid->setFocus();
}

// The order matters: the dates must be loaded before SetSQL, whose query rejects invalid ones, and
// clearing order_ first makes a newly loaded window sort by 编号 alone.
void DocQueryWindow::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(5, {{QStringLiteral("总数量"), 800},
                               {QString(), 600},
                               {QStringLiteral("总金额"), 900},
                               {QString(), 1200},
                               {QString(), 9000}});
    SetShow();
    fillLists();
    LoadDates();
    order_.clear();
    SetSQL();
}

void DocQueryWindow::SetShow() {
    try {
        LoadGoodsWidth(d_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failed load too, so the columns are still laid out from the descriptor.
    ApplyColumns(MSFlexGrid1, d_.docGrid, DashTwips(this));
    ApplyColumns(MSFlexGrid2, d_.lineGrid, DashTwips(this));
}

void DocQueryWindow::SaveWidth() {
    // The widths on screen go into the column lists first, as SaveGoodsWidth is given only the
    // name.
    ReadBackColumns(MSFlexGrid1, d_.docGrid);
    ReadBackColumns(MSFlexGrid2, d_.lineGrid);
    try {
        SaveGoodsWidth(d_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void DocQueryWindow::Adjst() {
    // Row 0 is the heading, so a single row means there is nothing to mark.
    if (!MSFlexGrid1 || MSFlexGrid1->rows() <= 1) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, d_.docLast);
}

Criteria DocQueryWindow::criteria() const {
    Criteria c = readBoxes();
    chooseKinds(c);
    return c;
}

// Throws on invalid dates or a database error, and SetSQL deals with it. car_ and totals_ are set
// only after the bind has succeeded, so a failure before then leaves their old values.
void DocQueryWindow::query() {
    const Criteria c = criteria();
    if (!c.from.isValid() || !c.to.isValid()) throw db::Error(QStringLiteral("日期错误"));
    auto car = db::Connection::open(CarDbPath());
    const DocumentTotals t = DocumentTotalsOf(*car, d_.source, c);
    QStringList keys = order_;
    // 编号 comes last to break ties: after 所有日期 with kInByDate the keys are 日期, 采购单号, 编号, and
    // otherwise 编号 alone.
    keys << d_.source.h("编号");
    pager_ = BindPaged(MSFlexGrid1, car, Documents(d_.source, d_.docColumns, c), d_.docColumns, keys,
                       Headings(d_.docColumns, d_.docGrid), t.count, d_.docGrid);
    car_ = car;
    totals_ = t;
}

// Clears totals_ as well as the grid, so that moveToRow hides the line grid and the status bar
// does not keep the sums of an earlier query.
void DocQueryWindow::showEmpty() {
    totals_ = {};
    pager_.reset();
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    MSFlexGrid1->bind(Headings(d_.docColumns, d_.docGrid), {});
}

// Lists again from the current boxes, dates and order_. The totals and the row are set after the
// bind, because both depend on what query or showEmpty left behind.
void DocQueryWindow::SetSQL() {
    if (!runOrRetry([this] { query(); })) showEmpty();
    ApplyColumns(MSFlexGrid1, d_.docGrid, DashTwips(this));
    ValuePrice();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    // Row 0 fails the range check in moveToRow, which hides the line grid.
    if (totals_.count == 0) moveToRow(0);
    if (isVisible()) MSFlexGrid1->setFocus();
}

void DocQueryWindow::ValuePrice() {
    // The exact sums, whatever their decimals.
    statusBar()->setPanelText(2, NumberText(totals_.quantity));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
}

// Valid rows run from 1 to the document count, because row 0 is the heading: with 37 documents, 37
// is accepted and 38 hides the lines.
bool DocQueryWindow::moveToRow(int gridRow) {
    if (totals_.count == 0 || gridRow < 1 || gridRow > totals_.count) {
        MSFlexGrid2->setVisible(false);
        return false;
    }
    MSFlexGrid2->setVisible(true);
    SetMX();
    return true;
}

// Takes the document's number from grid column 1, so the descriptor must select it first; text
// that is not a number becomes 0. A failed read leaves rows empty, and binding them clears the
// previous document's lines.
void DocQueryWindow::SetMX() {
    const qint64 id = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), 1).trimmed().toLongLong();
    std::vector<std::vector<QVariant>> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        rows = DocumentLines(*car, d_.source, d_.lineColumns, id).rows;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    FormatAmounts(rows, d_.lineGrid);
    MSFlexGrid2->bind(Headings(d_.lineColumns, d_.lineGrid), rows);
    ApplyColumns(MSFlexGrid2, d_.lineGrid, DashTwips(this));
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->markRow(1, 0, d_.lineLast);
}

void DocQueryWindow::SmartNetXpButton显示所有日期_Click() {
    // Set before the listing below and kept until Form_Load clears it, so later queries use this
    // sort too.
    if (!d_.sortAfterAllDates.isEmpty()) order_ = d_.sortAfterAllDates;
    showAllDates(d_.source);
    // Clears the filters and lists once, with the new dates in place.
    SmartNetXpButton清空_Click();
}

void DocQueryWindow::SmartNetXpButton宽度_Click() {
    // Saved first so that the dialog, which is given only the name, starts from widths dragged in
    // the grids.
    if (d_.keepWidthsBeforeDialog) SaveWidth();
    if (EditGoodsWidths(d_.gridName)) SetShow();
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void DocQueryWindow::GoodsButton_Click() {
    try {
        OpenWindow(d_.goodsWindow, d_.goodsCaption);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (d_.rowChangeAfterGoods) Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// Works in twips and clamps sizes at 0 for small windows. With H 9000, top 1800 and linesH 3000
// the document grid is 9000 - 1800 - 1000 - 3000 = 3200 high and ends at 5000; with linesBottom
// 800 the line grid starts at 5200, leaving a gap of 200.
void DocQueryWindow::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int datesW = ui::PixelsToTwipsX(Frame5->width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130 - (d_.frame2LessDates ? datesW : 0))), Frame2->height());
    if (d_.widenCriteria) Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 300)), Frame1->height());
    const int top = ui::PixelsToTwipsY(MSFlexGrid1->y()), linesH = ui::PixelsToTwipsY(MSFlexGrid2->height());
    const int gridW = std::max(0, W - 600);
    MSFlexGrid1->resize(ui::TwipsToPixelsX(gridW), ui::TwipsToPixelsY(std::max(0, H - top - 1000 - linesH)));
    if (d_.datesAtRight && !wideDates()) Frame5->move(ui::TwipsToPixelsX(std::max(0, W - datesW - 130)), Frame5->y());
    MSFlexGrid2->setGeometry(MSFlexGrid2->x(), ui::TwipsToPixelsY(std::max(0, H - linesH - d_.linesBottom)),
                             ui::TwipsToPixelsX(gridW), MSFlexGrid2->height());
    if (d_.wideDates) placeWideDates(Frame3);
    else Frame5->raise();
    // car_ is null until a query has succeeded, so resizes before the first listing run no query.
    if (d_.queryOnResize && car_) SetSQL();
}

}  // namespace stock
