/*
 * Runs one stocktaking query in two modes and shows the result in a single grid. SetSQL is where a
 * new query starts: it ends any reading still under way, fits the grid to the mode, calls query,
 * then sets widths, status panels and the current row. The detail branch puts up a first page and
 * binds the full listing from a later callback, which finishes through showRead; the summary
 * branch reads all its rows in one go. listed_, totals_, pager_ and car_ describe what the grid
 * holds at the moment, so both branches replace all four.
 */
#include "stock/Frm库存盘点商品查询.h"

#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/ReportQuery.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/DocQueryWindow.h"

using stock::Stocktaking;

namespace {
const QString kWidthKey = QStringLiteral("库存盘点商品查询");
// Twips, as are the other positions here. The grid starts right of the tree: 60 + 2400 + 90 =
// 2550.
constexpr int kGridTop = 1760, kTreeLeft = 60, kTreeWidth = 2400, kGridLeft = kTreeLeft + kTreeWidth + 90;
// Page size of the first screen only; the pager bound once the listing is complete is made by
// stock::BindPaged, which is not given this number.
constexpr int kPageRows = 200;
// The last column marked in each mode, counted with column 0 as the grid's own, then the grid's
// alignment codes.
constexpr int kDetailLast = 16, kSummaryLast = 9, kAlignCentre = 4, kAlignRight = 7;

// 明细表: the columns whose width is the operator's, and the goods headings.
constexpr GoodsWidthColumn kDetailSaved[] = {{1, "单据编号"}, {2, "单据仓库"}, {5, "编码"}, {6, "型号"}, {7, "名称"},
                                            {8, "规格"},     {9, "产地"},     {10, "品牌"}, {11, "单位"}};
// 统计表: the seven goods columns, kept with the widths as loaded.
constexpr GoodsWidthColumn kSummarySaved[] = {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"},
                                             {5, "产地"}, {6, "品牌"}, {7, "单位"}};
// ItemCaptions of 编码, 型号, 名称, 规格, 产地, 品牌, 单位.
constexpr int kGoodsCaptions[] = {1, 2, 3, 4, 8, 5, 7};

// The help panel is the fifth one, the wide panel that Form_Load lays out last; panels 2 and 4 are
// taken by the totals.
BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("库存盘点商品查询开始日期"), .gridName = kWidthKey, .helpPanel = 5};
}
}  // namespace

void Frm库存盘点商品查询::Run() { ui::RunLoaded<Frm库存盘点商品查询>(); }

Frm库存盘点商品查询::Frm库存盘点商品查询()
    : BackOfficeReport("Frm库存盘点商品查询", QStringLiteral("商品盘点查询"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8400));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 11870, 560));
    NewButtons(Frame2, QRect(100, 80, 1100, 400), {1160, 0},
               {{&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(60, 620, 6800, 1050));
    Label11 = ui::NewLabel("Label11", "商品名称", Frame1, ui::TwipsRect(100, 280, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(900, 240, 1500, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(2420, 240, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    Label3 = ui::NewLabel("Label3", "商品编码", Frame1, ui::TwipsRect(2850, 280, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3650, 240, 1500, 330));
    ui::NewLabel("Label1", "仓    库", Frame1, ui::TwipsRect(100, 660, 800, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(900, 620, 1820, 330));
    ui::NewLabel("Label2", "经 办 人", Frame1, ui::TwipsRect(2850, 660, 800, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(3650, 620, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(5350, 220, 1300, 360));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(5350, 610, 1300, 360));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(6920, 620, 1100, 1050));
    Opt明细表 = ui::NewOption("Opt明细表", "明细表", Frame4, ui::TwipsRect(120, 250, 900, 300));
    Opt统计表 = ui::NewOption("Opt统计表", "统计表", Frame4, ui::TwipsRect(120, 620, 900, 300));
    // clicked comes from the operator only; setChecked does not emit it. Form_Load can therefore
    // preset 明细表 without starting a query, while a click on either option runs one.
    for (QRadioButton* o : {Opt明细表, Opt统计表}) QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });

    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(8080, 620, 3850, 1050));
    makePeriod(Frame5, "Label5", "Label6",
               {{100, 280, 800, 300}, {900, 220, 1500, 360}, {100, 660, 800, 300}, {900, 600, 1500, 360}});
    SmartNetXpButton显示所有日期 = makeAllDatesButton("SmartNetXpButton显示所有日期", Frame5, {2550, 400, 500, 400}, [this] { SmartNetXpButton显示所有日期_Click(); });
    makeTree(this)->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, 5000));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    // One column more than the query has, because column 0 is not filled from it: the query's
    // first column stands in grid column 1. SetSQL keeps the same rule when the mode changes.
    grid->setCols(int(Stocktaking::DetailColumns().size()) + 1);
    useReportGrid(grid, kDetailLast, Text1, QStringLiteral("回车:查询编辑     F1:帮助     F3:切换到商品分类     ESC:返回"));
    useTreeEvents();
    useFrames({Frame2}, {Frame1, Frame4, Frame5});
    useFilters({{Text1, {}, true, false, [this] { Command1_Click(); }},
                {Text2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), true, true},
                {DBCombo2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单")},
                {DBCombo1, QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单")}});
}

// Prepares the filters. Apart from what the base class does, no query is run here: Layout ends in
// SetSQL.
void Frm库存盘点商品查询::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(5, {{QStringLiteral("盈亏总数量"), 1200},
                               {QString(), 600},
                               {QStringLiteral("盈亏总金额"), 1200},
                               {QString(), 1200},
                               {QString(), 8000}});
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    lookup::FillOrTell(DBCombo1, [] { return lookup::StaffNames(); });
    // Emptied after the lists are filled, so that both boxes start without a choice whatever the
    // filling left in them.
    DBCombo2->setText({});
    DBCombo1->setText({});
    LoadDates();
    SetTreeShow();
    // The same two entries that ShowItemName puts over the 名称 and 编码 columns, so a filter and its
    // column carry the same caption.
    Label11->setText(ItemCaptions[3]);
    Label3->setText(ItemCaptions[1]);
    Opt明细表->setChecked(true);
}

// ---- the query ----

void Frm库存盘点商品查询::SetSQL() {
    // Comes first: the done callback of an earlier reading would otherwise bind that query's pages
    // over the new rows, possibly with the other mode's columns.
    rowsAsTheyCome().stop();
    const bool tj = summary();
    const QStringList& columns = tj ? Stocktaking::SummaryColumns() : Stocktaking::DetailColumns();
    MSFlexGrid1->setCols(int(columns.size()) + 1);
    // When the query does not succeed, the members are cleared together and an empty list with the
    // new mode's headings is bound, so no rows or totals of the former query stay beside the new
    // filters.
    if (!runOrRetry([this] { query(); })) {
        listed_ = 0;
        totals_ = {};
        pager_.reset();
        car_.reset();
        // Binding can move the current cell. The handler is held off until this block ends, and
        // Grid_RowColChange below then handles the row once, when widths and totals are in place.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(columns, std::make_shared<const ui::FlexGrid::Values>());
    }
    SetShow();
    ValueDate();
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// The closing steps of SetSQL without the setFocus: a listing may finish while the operator is
// typing in a filter, and the focus must stay there.
void Frm库存盘点商品查询::showRead() {
    SetShow();
    ValueDate();
    Grid_RowColChange();
}

// Takes one snapshot of the filters, which every step of this query then uses, even if the fields
// are changed while rows are still coming. The tree's category is passed on for 明细表 only.
void Frm库存盘点商品查询::query() {
    const bool tj = summary();
    const stock::CountedQuery q{tj,         startDate(),       endDate(),         Text1->text(),
                                Text2->text(), DBCombo2->text(), DBCombo1->text(), tj ? QString() : goodsCategory()};
    if (tj) showSummary(q);
    else showLines(q);
}

void Frm库存盘点商品查询::showLines(const stock::CountedQuery& q) {
    // The first screen at once; the count, the totals and the rest of the list month by month as
    // they come, then the rows a page at a time as they show.
    auto car = db::Connection::open(CarDbPath());
    // The columns to read match the grid's headings except for the last, which is replaced by the
    // key. Each row so brings its own key at index selected.size() - 1, the place named to the
    // first pager below.
    QStringList selected = Stocktaking::DetailColumns();
    selected.last() = Stocktaking::DetailKey();
    const int months = int(MonthSlices(q.from, q.to).size());
    db::Rows page;
    // One month comes at once, with its count.
    const stock::CountedListing bounds = months > 1 ? Stocktaking::DetailBounds(*car, q) : stock::CountedListing{};
    // Without a last line there is nothing to page through: page stays empty and listed_ becomes
    // 0.
    if (bounds.lastLine > 0) {
        KeysetPager first(Stocktaking::DetailPages(q, bounds), {Stocktaking::DetailKey()}, {int(selected.size()) - 1},
                          kPageRows);
        page = first.page(*car, 0);
    }
    // Until the whole listing is read, this counts just the rows on screen, and moveToRow accepts
    // no row beyond it. With 950 lines over three months it is at most 200 here and becomes 950 in
    // the done callback.
    listed_ = qint64(page.size());
    totals_ = {};
    // The former query's pager is let go before the connection it was bound with.
    pager_.reset();
    car_.reset();
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(Stocktaking::DetailColumns(),
                               std::make_shared<const ui::FlexGrid::Values>(std::move(page.rows)));
    }
    // Shared by two callbacks: take adds each month to it, and done reads the finished count and
    // totals from it. It is held by pointer because both may run after this method has returned.
    auto listing = std::make_shared<stock::CountedListing>();
    // The read step captures a copy of q and nothing of the window, and works on the connection it
    // is handed. Members and controls are touched only in done and failed.
    readAsItComes({.path = CarDbPath(),
                   .slices = months,
                   .read = [q](db::Connection& c, const SliceRows& take,
                               const SliceProgress& progress) { return Stocktaking::ReadDetailListing(c, q, take, progress); },
                   .take = [listing](db::Rows&& month) { listing->add(month); },
                   .done = [this, q, car, listing, selected] {
                       // Only now are the bounds and the count complete, so the first page is
                       // replaced by a pager over all the rows. Keeping car in car_ leaves the
                       // connection open for pages read later, as the operator scrolls.
                       pager_ = stock::BindPaged(MSFlexGrid1, car, Stocktaking::DetailPages(q, *listing), selected,
                                                 {Stocktaking::DetailKey()}, Stocktaking::DetailColumns(), listing->count, {});
                       car_ = car;
                       listed_ = listing->count;
                       totals_ = listing->totals;
                       showRead();
                   },
                   .failed = [this](const db::Error& e) {
                       // totals_ is still as cleared above, and with listed_ at 0 moveToRow
                       // refuses every row. The window is brought up to date before the error is
                       // told.
                       listed_ = 0;
                       showRead();
                       ShowDbError(e);
                   }});
}

void Frm库存盘点商品查询::showSummary(const stock::CountedQuery& q) {
    db::Rows rows;
    {
        // The connection lives in this block alone, as nothing is read once the rows are here. If
        // opening or reading throws, the members have not been touched yet, and SetSQL clears
        // them.
        auto car = db::Connection::open(CarDbPath());
        rows = Stocktaking::RunCounted(*car, q);
    }
    pager_.reset();
    car_.reset();
    listed_ = qint64(rows.size());
    // The count and the totals are taken before the rows are moved into the grid's values below;
    // afterwards rows.rows no longer holds them.
    totals_ = Stocktaking::Totals(rows, true);
    // The rows kept by the grid, each cell made as it comes into view.
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    MSFlexGrid1->bindPaged(Stocktaking::SummaryColumns(),
                           std::make_shared<const ui::FlexGrid::Values>(std::move(rows.rows)));
}

void Frm库存盘点商品查询::ValueDate() {
    // While a listing is being read its totals are not known, so panel 2 carries the progress text
    // and panel 4 is blank instead of showing a zero.
    if (reading()) {
        statusBar()->setPanelText(2, ReadingText());
        statusBar()->setPanelText(4, {});
        return;
    }
    // An empty list totals 0.
    statusBar()->setPanelText(2, PanelNumber(totals_.quantity));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
}

// The cast is there only to reach statusBar(), which is not callable on a const window; nothing is
// changed. The result is the text as shown, so during a reading it is the progress text and not a
// number.
QString Frm库存盘点商品查询::quantityTotal() const {
    return const_cast<Frm库存盘点商品查询*>(this)->statusBar()->panelText(2);
}
QString Frm库存盘点商品查询::amountTotal() const {
    return const_cast<Frm库存盘点商品查询*>(this)->statusBar()->panelText(4);
}

void Frm库存盘点商品查询::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

// If the bounds cannot be read, the error is shown, setDateCaptions gets an empty optional and the
// query still runs. The dates must be set before the 清空 step, because that ends in SetSQL, which
// reads them.
void Frm库存盘点商品查询::SmartNetXpButton显示所有日期_Click() {
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = DateBounds(*c, QStringLiteral("盘点表"), QStringLiteral("日期"));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    setDateCaptions(bounds);
    SmartNetXpButton清空_Click();
}

// ---- widths and looks ----

void Frm库存盘点商品查询::SetShow() {
    // d is the width unit that comes back with the saved widths, and the columns not kept for the
    // operator are multiples of it: at d = 100, column 3 would be 1200 twips wide and columns 13
    // to 15 would be 900 each.
    const int d = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    if (summary()) {
        ShowGoodsWidths(*MSFlexGrid1, kSummarySaved);
        MSFlexGrid1->setColWidthTwips(8, 10 * d);
        MSFlexGrid1->setColWidthTwips(9, MoneyChars * d);
        MSFlexGrid1->setColAlignmentCode(8, kAlignCentre);
        MSFlexGrid1->setColAlignmentCode(9, kAlignRight);
    } else {
        ShowGoodsWidths(*MSFlexGrid1, kDetailSaved);
        MSFlexGrid1->setColWidthTwips(3, 12 * d);
        MSFlexGrid1->setColWidthTwips(4, 10 * d);
        for (int c : {12, 16}) MSFlexGrid1->setColWidthTwips(c, MoneyChars * d);
        for (int c = 13; c <= 15; ++c) MSFlexGrid1->setColWidthTwips(c, 9 * d);
        for (int c = 1; c <= 4; ++c) MSFlexGrid1->setColAlignmentCode(c, kAlignCentre);
        for (int c : {12, 16}) MSFlexGrid1->setColAlignmentCode(c, kAlignRight);
    }
    ShowItemName();
}

void Frm库存盘点商品查询::SaveWidth() {
    // In the 统计表 mode the row keeps the widths as loaded.
    if (summary()) return;
    // Two steps in this order: the grid's present widths go into the shared width entries, and
    // those are then stored under the key.
    KeepGoodsWidths(*MSFlexGrid1, kDetailSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm库存盘点商品查询::ShowItemName() {
    // The seven goods columns start at 1 in the summary and at 5 in the detail list, after the
    // sheet's own four. In the detail list i = 4 gives column 9 and ItemCaptions[8], the heading
    // of 产地.
    const int first = summary() ? 1 : 5;
    for (int i = 0; i < 7; ++i)
        MSFlexGrid1->setTextMatrix(0, first + i, ItemCaptions[std::size_t(kGoodsCaptions[i])]);
}

void Frm库存盘点商品查询::Adjst() {
    // An empty list has only the heading row, which must not be marked.
    if (listed() == 0) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, summary() ? kSummaryLast : kDetailLast);
}

void Frm库存盘点商品查询::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    // Grid and tree share top and height. At a window height of 8400 twips that is 8400 - 1760 -
    // 1000 = 5640; a very low window gives 0, not a negative height.
    const int h = std::max(0, H - kGridTop - 1000);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, std::max(0, W - kTreeWidth - 550), h));
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, h));
    // With no node chosen yet the tree starts on its first, which lists every category.
    if (TreeView1->selectedIndex() < 1 && TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
    // The tree's node is settled before SetSQL, since the query takes its category from the tree.
    // Every layout runs the query anew.
    restoreTreeNode();
    SetSQL();
}
