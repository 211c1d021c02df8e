/*
 * Turns one GoodsQuery descriptor into a query window with two views of the same documents: goods
 * lines bound through a pager, or totals per goods item loaded whole. SetSQL runs query(), shows
 * an empty grid if that fails, then applies widths, shows the sums and marks a row. query() leaves
 * its count and sums in totals_, which ValueDate and moveToRow read afterwards. The checked option
 * button decides the view, and the columns, widths and marked range follow it. Form_Load must run
 * before a Layout can query.
 */
#include "stock/GoodsQueryWindow.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/WidthDialog.h"
#include "platform/ui/Twips.h"

namespace stock {

namespace {

// The descriptor keeps its rectangles in twips inside plain QRects; this converts one for the
// controls.
QRect tw(const QRect& r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); }

// The order must match the rows of GoodsTotals: query() reads index 4 as 总数量 and index 6 as 总金额,
// which are grid columns 5 and 7.
const QStringList kTotalsHeadings{"编码", "型号", "名称", "规格", "总数量", "单位", "总金额"};

}  // namespace

// The base class is initialised before d_, so d is still whole when its fields are read. The body
// must use d_, because d has been moved from by then.
GoodsQueryWindow::GoodsQueryWindow(GoodsQuery d)
    : MovementQueryWindow(d.objectName, d.caption, d.startKey, d.gridName, d.client), d_(std::move(d)) {
    makeBar(d_.frame2, d_.widthButton.at, d_.closeButton.at);
    // 排序 has no action here.
    SmartNetXpButton排序 = ui::NewButton("SmartNetXpButton排序", "排序(&R)", Frame2, tw(d_.sortButton.at));
    makeCriteria(d_.frame1, d_.filters, d_.queryAt, d_.clearAt);
    makeKinds(d_.kinds);
    Frame4 = ui::NewGroup(this, "Frame4", "", tw(d_.frame4));
    Opt明细表 = makeOption("Opt明细表", "明细表", Frame4, d_.detailOption);
    Opt统计表 = makeOption("Opt统计表", "统计表", Frame4, d_.totalsOption);
    // setChecked does not emit clicked, so choosing the detail view here starts no query.
    Opt明细表->setChecked(true);
    for (QRadioButton* o : {Opt明细表, Opt统计表}) QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });
    makeDates(d_.dates);

    makeTree(this)->setGeometry(tw(d_.treeAt));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    // One more than the select list, because column 0 carries no field and the list starts at
    // column 1.
    grid->setCols(int(d_.detailColumns.size()) + 1);
    grid->setGeometry(tw(d_.gridAt));
    useReportGrid(grid, d_.detailLast, boxes_.empty() ? nullptr : boxes_.front().second,
                  QStringLiteral("回车:查询编辑     F1:帮助     F3:切换到商品分类     ESC:返回"));
    useTreeEvents();
    useBoxes();
}

void GoodsQueryWindow::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(5, {{QStringLiteral("总数量"), 800},
                               {QString(), 600},
                               {QStringLiteral("总金额"), 800},
                               {QString(), 1200},
                               {QString(), 8000}});
    fillLists();
    LoadDates();
    order_.clear();
    SetTreeShow();
    // Boxes without a caption number, or whose item caption is empty, keep the label text they
    // were built with.
    for (const auto& [f, box] : boxes_)
        if (f->labelCaption > 0 && f->label && !ItemCaptions[std::size_t(f->labelCaption)].isEmpty())
            if (auto* l = Frame1->findChild<QLabel*>(QString::fromUtf8(f->label)))
                l->setText(ItemCaptions[std::size_t(f->labelCaption)]);
    loaded_ = true;
    // The list comes with the first layout, when the window is shown.
}

// When the totals view does not load widths, it uses GoodsWidths as the last load or edit left it.
// A failed load is reported, and the columns are still applied from memory.
void GoodsQueryWindow::SetShow() {
    if (detail() || d_.loadTotalsWidths) {
        try {
            LoadGoodsWidth(d_.gridName);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    ApplyColumns(MSFlexGrid1, shownColumns(), DashTwips(this));
}

void GoodsQueryWindow::SaveWidth() {
    if (!detail() && !d_.storeTotalsWidths) return;
    // The grid's widths go into GoodsWidths first, since SaveGoodsWidth is handed just the grid
    // name.
    ReadBackColumns(MSFlexGrid1, shownColumns());
    try {
        SaveGoodsWidth(d_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void GoodsQueryWindow::Adjst() {
    if (!MSFlexGrid1 || MSFlexGrid1->rows() <= 1) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, detail() ? d_.detailLast : d_.totalsLast);
}

Criteria GoodsQueryWindow::criteria(bool forDetail) const {
    Criteria c = readBoxes(!forDetail);
    chooseKinds(c, forDetail);
    c.categoryKey = goodsCategory();
    return c;
}

void GoodsQueryWindow::query() {
    const bool lines = detail();
    const Criteria c = criteria(lines);
    if (!c.from.isValid() || !c.to.isValid()) throw db::Error(QStringLiteral("日期错误"));
    auto car = db::Connection::open(CarDbPath());
    if (lines) {
        // Read before the lines, because BindPaged needs the row count and a paged list does not
        // have all its rows at hand to add up.
        const LineTotals t = GoodsLineTotals(*car, d_.source, c);
        MSFlexGrid1->setCols(int(d_.detailColumns.size()) + 1);
        QStringList keys = order_;
        // 编号 goes last as the tie-breaker between lines equal on order_; with order_ empty it is
        // the whole sort key.
        keys << d_.source.l("编号");
        pager_ = BindPaged(MSFlexGrid1, car, GoodsLines(d_.source, d_.detailColumns, c), d_.detailColumns, keys,
                           Headings(d_.detailColumns, d_.detailGrid), t.count, d_.detailGrid);
        totals_ = t;
    } else {
        db::Rows r = GoodsTotals(*car, d_.source, c);
        LineTotals t;
        t.count = qint64(r.rows.size());
        for (auto& row : r.rows) {
            t.quantity += row[4].toDouble();
            // Formatted before it is added, so the total agrees with the sum of the column on
            // screen; ReportNumber turns the shown text back into a number.
            row[6] = FormatAmount(row[6].toDouble());
            t.amount += ReportNumber(row[6]);  // the amounts as shown
        }
        pager_.reset();
        {
            // The rows kept by the grid, each cell made as it comes into view.
            const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
            MSFlexGrid1->bindPaged(kTotalsHeadings, std::make_shared<const ui::FlexGrid::Values>(std::move(r.rows)));
            MSFlexGrid1->setCols(int(kTotalsHeadings.size()) + 1);
        }
        totals_ = t;
    }
    // Set last, so a query that throws leaves the earlier connection in place.
    car_ = car;
}

void GoodsQueryWindow::showEmpty() {
    totals_ = {};
    pager_.reset();
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    if (detail()) MSFlexGrid1->bind(Headings(d_.detailColumns, d_.detailGrid), {});
    else MSFlexGrid1->bind(kTotalsHeadings, {});
}

void GoodsQueryWindow::SetSQL() {
    if (!runOrRetry([this] { query(); })) showEmpty();
    // Follows the binding, since it sets widths and headings on the columns just bound.
    SetShow();
    ValueDate();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (isVisible() && MSFlexGrid1->isVisible()) MSFlexGrid1->setFocus();
}

void GoodsQueryWindow::ValueDate() {
    // The exact sums, a blank in place of the sign when not negative.
    statusBar()->setPanelText(2, PanelNumber(totals_.quantity));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
}

// Row 0 is the heading. With a count of 25, rows 1 to 25 pass and 26 is refused; after showEmpty
// the count is 0 and no row passes.
bool GoodsQueryWindow::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.count; }

void GoodsQueryWindow::SmartNetXpButton显示所有日期_Click() {
    showAllDates(d_.source);
    // query() puts these keys ahead of 编号. An empty list leaves the present order as it is.
    if (!d_.sortAfterAllDates.isEmpty()) order_ = d_.sortAfterAllDates;
    SmartNetXpButton清空_Click();
}

void GoodsQueryWindow::SmartNetXpButton宽度_Click() {
    if (EditGoodsWidths(d_.gridName)) {
        if (!detail() && d_.requeryAfterDialog) SetSQL();
        else SetShow();
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void GoodsQueryWindow::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int treeW = ui::PixelsToTwipsX(TreeView1->width()), top = ui::PixelsToTwipsY(MSFlexGrid1->y());
    // Keeps 1000 twips free below the grid: a height of 8000 with the grid at 1800 leaves 5200.
    const int h = std::max(0, H - top - 1000);
    MSFlexGrid1->resize(ui::TwipsToPixelsX(std::max(0, W - treeW - 550)), ui::TwipsToPixelsY(h));
    TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(h));
    if (d_.wideBeside) placeWideDates(qstrcmp(d_.wideBeside, "Frame3") == 0 ? static_cast<QWidget*>(Frame3) : Frame4);
    else Frame5->raise();
    // Each layout starts again from all goods.
    if (TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
    TreeView1->setFocus();
    // Until Form_Load has filled the lists and dates, a resize just places the controls.
    if (loaded_) SetSQL();
}

}  // namespace stock
