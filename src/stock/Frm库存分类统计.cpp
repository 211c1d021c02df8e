/*
 * Totals the stock by warehouse or by category and shows the result as a table or a chart. The
 * option buttons, the tree and the warehouse field are the only state of a query: filter reads
 * them, SetSQL runs the query and fills the grid, and the totals and the chart are then taken from
 * the grid. Form_Load sets the choices without querying, and Layout runs the first query and
 * repeats it at each later call. The database connection is kept between queries and dropped after
 * a failure.
 */
#include "stock/Frm库存分类统计.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {

// Positions are in twips. The grid starts 100 to the right of the tree: 120 + 2500 + 100 = 2720.
constexpr int kGridTop = 1960, kTreeLeft = 120, kTreeWidth = 2500, kGridLeft = 2720, kGridWidth = 5000;
constexpr int kFrame4Left = 1400, kFrame4Top = 60;
constexpr int kWide = 15000;
constexpr int kColGroup = 1, kColQty = 2, kColAmount = 3;

BackOfficeParams frameParams() {
    BackOfficeParams p;  // no dates, no widths kept
    p.storeWidthsOnClose = false;
    p.minimumWidth = false;
    p.treeKey = QStringLiteral("库存分类统计分类");
    p.bottomMargin = 1000;
    p.treeArrowsRun = false;  // the arrows only select; Enter or a click counts
    return p;
}

}  // namespace

void Frm库存分类统计::Run() { ui::RunLoaded<Frm库存分类统计>(); }

Frm库存分类统计::Frm库存分类统计()
    : BackOfficeReport("Frm库存分类统计", QStringLiteral("库存分类统计"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8400));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 1000));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(120, 300, 1100, 400));
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    // Radio buttons exclude one another within the same parent, so Frame4, Frame1 and Frame5 give
    // three independent choices: view, grouping and measure.
    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(kFrame4Left, kFrame4Top, 3500, 880));
    Opt表格 = makeOption("Opt表格", "表  格", Frame4, QRect(100, 360, 1050, 300));
    Opt直方图 = makeOption("Opt直方图", "直方图", Frame4, QRect(1200, 360, 1050, 300));
    Opt饼图 = makeOption("Opt饼图", "饼  图", Frame4, QRect(2300, 360, 1050, 300));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(120, 1060, 4700, 800));
    Label2 = ui::NewLabel("Label2", "选择仓库", Frame3, ui::TwipsRect(100, 330, 1000, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame3);
    DBCombo1->setGeometry(ui::TwipsRect(1120, 290, 1950, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame3, ui::TwipsRect(3200, 250, 1100, 400));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(4920, 1060, 4100, 800));
    Opt按仓库分类统计 = makeOption("Opt按仓库分类统计", "按仓库分类统计", Frame1, QRect(120, 330, 1900, 300));
    Opt按商品分类统计 = makeOption("Opt按商品分类统计", "按商品分类统计", Frame1, QRect(2050, 330, 1900, 300));
    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(9120, 1060, 2200, 800));
    Opt数量 = makeOption("Opt数量", "数量", Frame5, QRect(120, 330, 900, 300));
    Opt金额 = makeOption("Opt金额", "金额", Frame5, QRect(1100, 330, 900, 300));
    // The clicked signal comes from the user only, not from setChecked, so the defaults set in
    // Form_Load start no query.
    for (QRadioButton* o : {Opt按仓库分类统计, Opt按商品分类统计})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });

    makeTree(this)->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, 5000));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    grid->setCols(4);
    grid->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, kGridWidth, 5000));
    useGrid(grid, 3);
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->hide();
    useChartViews({.table = Opt表格, .pie = Opt饼图, .bar = Opt直方图, .quantity = Opt数量, .amount = Opt金额,
                   .measureFrame = Frame5, .measureRuns = true},
                  MSChart1);
    useFrames({Frame2}, {Frame1, Frame3, Frame4, Frame5});
    useFilters({{DBCombo1}});
    setFieldKey(TreeView1, Qt::Key_Return, [this] { SetSQL(); });
    // Frame4 belongs to the window, not to Frame2, although it lies over Frame2's strip; that lets
    // Layout move it elsewhere. Raising it keeps its options in front of the strip.
    Frame4->raise();
}

void Frm库存分类统计::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(4, {{QStringLiteral("总数量"), 800},
                               {QString(), 700},
                               {QStringLiteral("总金额"), 800},
                               {QString(), 1200}});
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    DBCombo1->setText({});
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColGroup, 2500);
    MSFlexGrid1->setColWidthTwips(kColQty, 1100);
    MSFlexGrid1->setColWidthTwips(kColAmount, 1100);
    SetTreeShow();
    Opt按仓库分类统计->setChecked(true);
    Opt表格->setChecked(true);
    Opt数量->setChecked(true);
    // The figures come with the first layout, when the window is shown.
}

// Grouping falls back to warehouse unless the category option is ticked. The tree branch and the
// warehouse text are passed along in both cases.
stock::StockStatsFilter Frm库存分类统计::filter() const {
    stock::StockStatsFilter f;
    f.by = Opt按商品分类统计->isChecked() ? stock::StockGrouping::Category : stock::StockGrouping::Warehouse;
    f.categoryKey = goodsCategory();
    f.warehouse = DBCombo1->text();
    return f;
}

void Frm库存分类统计::SetSQL() {
    const stock::StockStatsFilter f = filter();
    const bool byCategory = f.by == stock::StockGrouping::Category;
    db::Rows rows;
    try {
        // The connection is opened on first use, inside the try, so a failure to open is reported
        // like a failed query and also leaves an empty list.
        if (!car_) car_ = db::Connection::open(CarDbPath());
        rows = stock::StockStats(*car_, f);
    } catch (const std::exception& e) {
        car_.reset();  // opened afresh by the next query
        rows = {};
        ShowDbError(e);
    }
    MSFlexGrid1->bind({byCategory ? QStringLiteral("分类") : QStringLiteral("仓库"), QStringLiteral("合计数量"),
                       QStringLiteral("占用金额")},
                      rows.rows);
    // Frame3 holds the warehouse field and the query button, so both are usable only while
    // grouping by category. By warehouse, a new query comes from the tree, the grouping options or
    // a layout.
    Frame3->setEnabled(byCategory);
    MSFlexGrid1->setColAlignment(kColAmount, Qt::AlignRight | Qt::AlignVCenter);
    // The rows are local to this method, so the totals and the chart depend on the grid and must
    // follow the bind.
    ValueTotal();
    fillChart(kColGroup, kColQty, kColAmount, false);
    // A chart view hides the grid, and then the focus stays where it is.
    if (MSFlexGrid1->isVisible()) MSFlexGrid1->setFocus();
}

void Frm库存分类统计::ValueTotal() {
    // The exact sum of the groups: two groups of 0.5 make 1, not the 0 of rounding each step.
    statusBar()->setPanelText(2, FormatMask(columnSum(kColQty, false), QStringLiteral("####")));
    // The value is the sum of the group values as shown.
    statusBar()->setPanelText(4, FormatAmount(columnSum(kColAmount, false)));
}

void Frm库存分类统计::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    const int h = gridHeight(kGridTop);
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, h));
    MSFlexGrid1->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, kGridWidth, h));
    const QRect measure = Frame5->geometry();
    // Beside Frame5 the options begin at about 9120 + 2200 + 100 = 11420 and end at 14920, which
    // just fits once the window is wider than 15000. In a narrower window they return to the top
    // strip. QRect::right is the last pixel inside, hence the + 1.
    if (W > kWide)
        Frame4->move(measure.right() + 1 + ui::TwipsToPixelsX(100), measure.top());
    else
        Frame4->move(ui::TwipsToPixelsX(kFrame4Left), ui::TwipsToPixelsY(kFrame4Top));
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    MSChart1->setGeometry(
        ui::TwipsRect(kTreeLeft + kTreeWidth + 200, kGridTop, std::max(0, W - kTreeWidth - 1000), h));
    showChartView();
    // The tree node must be restored before the query, because filter takes the category from the
    // tree.
    restoreTreeNode();
    SetSQL();
}
