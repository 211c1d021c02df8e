/*
 * Totals the quantity, amount and taxed amount of goods received and returned in a period, as a
 * grid with a chart beside or instead of it. SetSQL takes the conditions from filter(), and query
 * fetches the result in slices, merges them and binds the rows; ValuePrice then adds up the
 * columns and appends the totals row before the chart is filled. Layout ends by calling SetSQL, so
 * the first list comes from the first layout and not from Form_Load. Other methods count on the
 * totals row being last, and listed_ keeps the conditions of the last completed query for
 * printing.
 */
#include "purchasing/Frm汽配进货入库明细统计.h"

#include "common/ChartFocus.h"
#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货入库明细统计打印.h"

#include <QFontMetrics>

namespace {

constexpr int kGridTop = 1680, kTreeWidth = 2500, kHelpPanel = 9;
constexpr int kColName = 3, kColUnit = 6, kColQty = 8, kColAmount = 9, kColTaxed = 10, kLastCol = 10;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("采购入库明细统计开始日期"),
            .gridName = QStringLiteral("入库明细统计"),
            .treeKey = QStringLiteral("采购入库明细统计分类索引"),
            .bottomMargin = 1000,
            .gridIdle = 0xE0E0E0,
            .helpPanel = kHelpPanel};
}

// Grid column first, index into ItemCaptions second. They differ from column 5 on: column 5 takes
// ItemCaptions[6] and column 7 takes ItemCaptions[11].
constexpr std::pair<int, int> kCaptioned[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}, {7, 11}};

// Ten headings for grid columns 1 to 10, in the order in which bindRows fills the cells.
const QStringList& headings() {
    static const QStringList h{"编码", "型号", "名称", "规格", "车型", "单位", "代码", "总数量", "总金额", "含税总额"};
    return h;
}

}  // namespace

void Frm汽配进货入库明细统计::Run() { ui::RunLoaded<Frm汽配进货入库明细统计>(); }

Frm汽配进货入库明细统计::Frm汽配进货入库明细统计()
    : BackOfficeReport("Frm汽配进货入库明细统计", QStringLiteral("采购入库明细统计"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton流水帐, "SmartNetXpButton流水帐", "流水帐(&L)", [this] { SmartNetXpButton流水帐_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 600, 5000, 975));
    Label5 = ui::NewLabel("Label5", "商品名称", Frame1, ui::TwipsRect(100, 260, 800, 300));
    Text6 = ui::NewField("Text6", 50, Frame1, ui::TwipsRect(900, 220, 1400, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(2320, 220, 300, 330));
    Label4 = ui::NewLabel("Label4", "编码", Frame1, ui::TwipsRect(100, 620, 800, 300));
    Text3 = ui::NewField("Text3", 20, Frame1, ui::TwipsRect(900, 580, 1100, 330));
    ui::NewLabel("Label6", "代码", Frame1, ui::TwipsRect(2700, 260, 500, 300));
    Text1 = ui::NewField("Text1", 10, Frame1, ui::TwipsRect(3200, 220, 1000, 330));
    ui::NewLabel("Label3", "仓库", Frame1, ui::TwipsRect(2100, 620, 500, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(2600, 580, 1600, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(4250, 200, 700, 340));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(4250, 570, 700, 340));
    Command1->onClick = [this] { Command1_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame3 = makeKindBoxes(this, QRect(5180, 600, 900, 975), &Chk进货, &Chk退货);

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(6140, 600, 1000, 975));
    Opt表格 = makeOption("Opt表格", "表  格", Frame4, QRect(80, 90, 900, 290));
    Opt饼图 = makeOption("Opt饼图", "饼  图", Frame4, QRect(80, 370, 900, 290));
    Opt直方图 = makeOption("Opt直方图", "直方图", Frame4, QRect(80, 650, 900, 290));
    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(7200, 600, 900, 975));
    Opt数量 = makeOption("Opt数量", "数量", Frame5, QRect(60, 200, 780, 290));
    Opt金额 = makeOption("Opt金额", "金额", Frame5, QRect(60, 560, 780, 290));

    Frame6 = ui::NewGroup(this, "Frame6", "", ui::TwipsRect(8160, 600, 3710, 975));
    makeDatePair(Frame6, "Label1", "Label2");
    SmartNetXpButton显示所有日期 = makeAllDatesButton("SmartNetXpButton显示所有日期", Frame6, {2360, 160, 300, 720},
                                                      [this] { SmartNetXpButton显示所有日期_Click(); });
    useAllDates(CarDbPath, QStringLiteral("进库表"), QStringLiteral("日期"));

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop汽配名称, "pop汽配名称", "名称", [this] { pop汽配名称_Click(); }},
                     {&pop进货数量, "pop进货数量", "入库数量", [this] { pop进货数量_Click(); }},
                     {&pop进货金额, "pop进货金额", "入库金额", [this] { pop进货金额_Click(); }}});

    makeTree(this)->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, 5000));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setAllowUserResizing(true);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(kLastCol + 1);
    useReportGrid(MSFlexGrid2, kLastCol, Text6, QStringLiteral("回车:切换到查询条件     F1:帮助     F3:切换到商品分类"));
    // Columns 8 to 10 are left out because SetShow computes their widths from the font.
    useWidths({{0, nullptr}, {1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"}, {5, "车型"}, {6, "单位"}, {7, "代码"}},
              {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"}, {5, "车型"}, {6, "单位"}, {7, "代码"}});
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->hide();
    UseChartFocus(MSChart1, [this] { SmartNetXpButton退出_Click(); });
    useChartViews({Opt表格, Opt饼图, Opt直方图, Opt数量, Opt金额, Frame5,
                   {SmartNetXpButton流水帐, SmartNetXpButton排序, SmartNetXpButton打印, SmartNetXpButton宽度}},
                  MSChart1);
    useFrames({Frame2}, {Frame1, Frame3, Frame4, Frame5, Frame6});
    useTreeEvents();
    useFilters({{Text6, QStringLiteral("回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口"), true, false,
                 [this] { Command1_Click(); }},
                {Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), true, true},
                {Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), true, true},
                {DBCombo1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单")}});
    for (QWidget* w : std::initializer_list<QWidget*>{Text6, Text3, Text1, MSFlexGrid2, TreeView1}) setHelpTopic(w, 470);
    setTabOrder(MSFlexGrid2, Text6);
}

// Dates, options and the warehouse list have to be ready before the window is shown, since the
// first Layout already queries with them.
void Frm汽配进货入库明细统计::Form_Load() {
    LoadLooks();
    // Panels count from 1: labels stand in 3, 5 and 7, values in 4, 6 and 8. ValuePrice writes by
    // these numbers and the print button reads them back.
    statusBar()->setPanels(kHelpPanel, {{QString(), 20},
                                        {QString(), 20},
                                        {QStringLiteral("总数量"), 800},
                                        {QString(), 700},
                                        {QStringLiteral("总金额"), 800},
                                        {QString(), 1200},
                                        {QStringLiteral("含税总额"), 900},
                                        {QString(), 1200},
                                        {QString(), 8000}});
    SetShow();
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    LoadDates();
    SetTreeShow();
    Opt表格->setChecked(true);
    Opt数量->setChecked(true);
    ShowItemName();
    // The list comes with the first layout, when the window is shown.
}

// Sets the widths of the figure columns and then gridWidth_, which Layout uses. With SysChoice[4]
// off the taxed column gets width 0: hidden, but still filled and summed. Column widths adding up
// to 9000 give a gridWidth_ of 9500.
void Frm汽配进货入库明细统计::SetShow() {
    BackOfficeReport::SetShow();
    const int u = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    MSFlexGrid2->setColWidthTwips(kColQty, QtyChars * u);
    MSFlexGrid2->setColWidthTwips(kColAmount, MoneyChars * u);
    MSFlexGrid2->setColWidthTwips(kColTaxed, SysChoice[4] ? MoneyChars * u : 0);
    gridWidth_ = 500;
    for (int c = 1; c <= kLastCol; ++c) gridWidth_ += MSFlexGrid2->colWidthTwips(c);
}

// Each bind writes the fixed headings again, so this has to run after it to put the configured
// captions back. An empty caption leaves the label its built-in text.
void Frm汽配进货入库明细统计::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    if (!ItemCaptions[3].isEmpty()) Label5->setText(ItemCaptions[3]);
    if (!ItemCaptions[1].isEmpty()) Label4->setText(ItemCaptions[1]);
}

purchasing::InboundFilter Frm汽配进货入库明细统计::filter() const {
    return {.from = startDate(),
            .to = endDate(),
            .receipts = Chk进货->isChecked(),
            .returns = Chk退货->isChecked(),
            .goodsName = Text6->text(),
            .code = Text3->text(),
            .lookupCode = Text1->text(),
            .warehouse = DBCombo1->text(),
            .categoryKey = goodsCategory()};
}

// Takes off the heading and the totals row: 5 grid rows mean 3 goods. A grid with only a heading
// would give -1, hence the floor of 0. Right only after ValuePrice has added the totals row.
int Frm汽配进货入库明细统计::dataRows() const { return std::max(0, MSFlexGrid2->rows() - 2); }

// Each source row needs at least ten fields: the first seven are passed on unchanged, and fields
// 7, 8 and 9 become the quantity, amount and taxed texts of grid columns 8, 9 and 10.
void Frm汽配进货入库明细统计::bindRows(const db::Rows& rows) {
    std::vector<std::vector<QVariant>> cells;
    cells.reserve(rows.rows.size());
    for (const auto& r : rows.rows) {
        std::vector<QVariant> row(r.begin(), r.begin() + 7);
        row.push_back(NumberText(r[7].toDouble()));
        row.push_back(FormatAmount(r[8].toDouble()));
        row.push_back(FormatAmount(r[9].toDouble()));
        cells.push_back(std::move(row));
    }
    const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
    MSFlexGrid2->bind(headings(), cells);
}

void Frm汽配进货入库明细统计::query(const purchasing::InboundFilter& f) {
    if (!f.from.isValid() || !f.to.isValid()) throw std::runtime_error("日期错误");
    auto c = db::Connection::open(CarDbPath());
    std::vector<db::Rows> slices;
    // When the run reports false, the slices already received are dropped too. The list is then
    // empty instead of partial, and no totals of half a period appear.
    if (!runSliced(*c, purchasing::InboundQuery(f), [&](db::Rows&& r) { slices.push_back(std::move(r)); }))
        slices.clear();
    bindRows(purchasing::MergeInbound(std::move(slices)));
    // Set last, so an exception above leaves the conditions of the previous completed query in
    // place.
    listed_ = f;
}

// Reads, binds and finishes the list. If the query fails for good, an empty list is bound so that
// old rows don't stay on view. The totals row is added before the current row is set and the row
// handler is run by hand, as binding keeps that handler off.
void Frm汽配进货入库明细统计::SetSQL() {
    if (!runOrRetry([this] { query(filter()); })) bindRows({});
    ShowItemName();
    for (int col : {1, kColUnit, kColQty}) MSFlexGrid2->setColAlignment(col, Qt::AlignHCenter);
    for (int col : {kColAmount, kColTaxed}) MSFlexGrid2->setColAlignment(col, Qt::AlignRight);
    ValuePrice();
    fillChart(kColName, kColQty, kColAmount, true);
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->setRow(1);
    Grid_RowColChange();
    if (isVisible()) {
        // In a chart view the grid may be hidden, so the chart takes the focus and the keys.
        if (MSFlexGrid2->isVisible()) MSFlexGrid2->setFocus();
        else MSChart1->setFocus();
    }
}

// The sums are taken before the totals row is appended. Quantities 2 and 3 give 5; run again with
// that row still in the grid, the column would add up to 10. The sort commands therefore pass this
// method to sortWithTotals instead of calling it themselves.
void Frm汽配进货入库明细统计::ValuePrice() {
    // The exact sums: 0.5 and 0.5 make 1.
    const double quantity = columnSum(kColQty, false), amount = columnSum(kColAmount, false),
                 taxed = columnSum(kColTaxed, false);
    statusBar()->setPanelText(4, NumberText(quantity));
    statusBar()->setPanelText(6, FormatMask(amount, QStringLiteral("######.#0")));
    // Label and value are both blank when SysChoice[4] is off, to match the hidden column.
    statusBar()->setPanelText(7, SysChoice[4] ? QStringLiteral("含税总额") : QString());
    statusBar()->setPanelText(8, SysChoice[4] ? FormatMask(taxed, QStringLiteral("######.#0")) : QString());
    addTotalsRow({{1, QStringLiteral("合计")},
                  {kColQty, NumberText(quantity)},
                  {kColAmount, FormatAmount(amount)},
                  {kColTaxed, FormatAmount(taxed)}});
}

void Frm汽配进货入库明细统计::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void Frm汽配进货入库明细统计::pop汽配名称_Click() { sortWithTotals(kColName, true, [this] { ValuePrice(); }); }
void Frm汽配进货入库明细统计::pop进货数量_Click() { sortWithTotals(kColQty, false, [this] { ValuePrice(); }); }
void Frm汽配进货入库明细统计::pop进货金额_Click() { sortWithTotals(kColAmount, false, [this] { ValuePrice(); }); }

// Hands the current item's code and name over in shared variables, which must be set before the
// window opens. The totals row lies beyond dataRows(), so it opens nothing and only gives the
// focus back to the grid.
void Frm汽配进货入库明细统计::SmartNetXpButton流水帐_Click() {
    if (dataRows() == 0) return;
    const int r = MSFlexGrid2->row();
    if (r >= 1 && r <= dataRows()) {
        LookupCode = MSFlexGrid2->textMatrix(r, 1);
        LookupName = MSFlexGrid2->textMatrix(r, kColName);
        OpenWindow(QStringLiteral("Frm汽配进货流水帐"), QStringLiteral("商品采购流水帐"));
        SetShow();
    }
    MSFlexGrid2->setFocus();
}

void Frm汽配进货入库明细统计::SmartNetXpButton打印_Click() {
    if (dataRows() == 0) return;
    // listed_ holds the conditions the grid was read with, even if the filter boxes were edited
    // since. The totals are the status bar texts, so the printout gets the same figures as the
    // window.
    const InboundStatisticsPrint values{listed_,
                                        Cmd开始日期->caption(),
                                        Cmd结束日期->caption(),
                                        Chk进货->isChecked(),
                                        Chk退货->isChecked(),
                                        DBCombo1->text(),
                                        statusBar()->panelText(4),
                                        statusBar()->panelText(6),
                                        statusBar()->panelText(8)};
    // The lambda refers to the local values, so the printout has to be finished before handOver
    // returns.
    handOver([&values] { Frm汽配进货入库明细统计打印::Run(values); }, true);
}

bool Frm汽配进货入库明细统计::moveToRow(int gridRow) { return gridRow >= 1 && MSFlexGrid2->rows() > 2; }

void Frm汽配进货入库明细统计::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int h = gridHeight(kGridTop);
    const int gridLeft = 120 + kTreeWidth + 60;
    // A window narrower than the full grid gives W - 500 instead. For W = 12000 and gridWidth_ =
    // 9500, gw stays 9500, but the grid is cut to 12000 - 2680 - 120 = 9200 to end inside the
    // window.
    const int gw = W < gridWidth_ ? std::max(0, W - 500) : gridWidth_;
    TreeView1->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, h));
    MSFlexGrid2->setGeometry(ui::TwipsRect(gridLeft, kGridTop, std::min(gw, std::max(0, W - gridLeft - 120)), h));
    // Beside the table the chart gets what is left: with gw = 9500, W = 16000 gives it 16000 -
    // 2500 - 9500 - 1000 = 3000, and W = 12000 gives 0. In a chart view it starts next to the tree
    // and takes W - 3500.
    if (chartView() == ChartView::Table)
        MSChart1->setGeometry(ui::TwipsRect(gridLeft + gw + 200, kGridTop, std::max(0, W - kTreeWidth - gw - 1000), h));
    else
        MSChart1->setGeometry(ui::TwipsRect(120 + kTreeWidth + 200, kGridTop, std::max(0, W - kTreeWidth - 1000), h));
    showChartView();
    // The tree node is restored before the query because filter() asks goodsCategory() for the
    // category.
    restoreTreeNode();
    // Every layout reads the data again. SetSQL must not lead back to Layout, or the two would
    // call each other without end.
    SetSQL();
}
