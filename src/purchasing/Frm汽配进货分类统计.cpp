/*
 * Shows purchase sums for the direct children of the category chosen in a tree, as a grid or a
 * chart. Form_Load prepares the status bar, warehouses, columns, tree and dates but reads no
 * figures; Layout places the controls, makes sure a tree node is selected and then calls SetSQL.
 * SetSQL turns the controls into a filter, fills the grid, and from the filled grid come the
 * totals and the chart. The filter's keys, the tree node's children and the returned sums are
 * matched by position alone, so their order must stay the same.
 */
#include "purchasing/Frm汽配进货分类统计.h"

#include "common/ChartFocus.h"
#include "common/CodeTree.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>

namespace {

constexpr int kBand = 1100, kGridTop = 1200, kTreeWidth = 2500, kHelpPanel = 5;
constexpr int kColName = 1, kColKey = 2, kColQty = 3, kColAmount = 4;

BackOfficeParams frameParams() {
    BackOfficeParams p;
    p.startKey = QStringLiteral("采购分类统计开始日期");
    p.minimumWidth = false;
    p.treeKey = QStringLiteral("1");  // read, never kept
    p.storeTreeOnClose = false;
    p.bottomMargin = 1000;
    p.helpPanel = kHelpPanel;
    return p;
}

}  // namespace

void Frm汽配进货分类统计::Run() { ui::RunLoaded<Frm汽配进货分类统计>(); }

Frm汽配进货分类统计::Frm汽配进货分类统计()
    : BackOfficeReport("Frm汽配进货分类统计", QStringLiteral("商品采购分类统计"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, kBand));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(60, 350, 1100, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    Frame4 = ui::NewGroup(Frame2, "Frame4", "", ui::TwipsRect(1250, 60, 1000, 975));
    Opt表格 = makeOption("Opt表格", "表格", Frame4, QRect(80, 90, 850, 270));
    Opt直方图 = makeOption("Opt直方图", "直方图", Frame4, QRect(80, 370, 850, 270));
    Opt饼图 = makeOption("Opt饼图", "饼图", Frame4, QRect(80, 650, 850, 270));
    // The view options and the quantity or amount options have separate group boxes as parents, so
    // Qt keeps each set exclusive on its own and one choice does not clear the other.
    Frame5 = ui::NewGroup(Frame2, "Frame5", "", ui::TwipsRect(2300, 60, 900, 975));
    Opt数量 = makeOption("Opt数量", "数量", Frame5, QRect(60, 200, 780, 270));
    Opt金额 = makeOption("Opt金额", "金额", Frame5, QRect(60, 560, 780, 270));
    Frame1 = ui::NewGroup(Frame2, "Frame1", "", ui::TwipsRect(3260, 60, 3300, 975));
    ui::NewLabel("Label3", "仓库", Frame1, ui::TwipsRect(100, 420, 500, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(600, 380, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(2200, 350, 1000, 400));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    Frame6 = ui::NewGroup(Frame2, "Frame6", "", ui::TwipsRect(6620, 60, 3400, 975));
    makeDatePair(Frame6, "Label1", "Label2");
    // Designed beside the dates; it has no action here.
    SmartNetXpButton显示所有日期 =
        ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame6, ui::TwipsRect(2360, 160, 300, 720));

    makeTree(this)->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, 5000));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    // SetShow sets the widths of columns 0 to 4, so all five must exist before Form_Load calls it.
    grid->setCols(5);
    useReportGrid(grid, 4, DBCombo1, QStringLiteral("回车:查询编辑     ESC:返回     F1:帮助     F3:切换到商品分类"));
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->hide();
    UseChartFocus(MSChart1, [this] { SmartNetXpButton退出_Click(); });
    useChartViews({Opt表格, Opt饼图, Opt直方图, Opt数量, Opt金额, Frame5, {}}, MSChart1);
    useTreeEvents();
    useFilters({{DBCombo1, QStringLiteral("回车:确认查询     F2:切换窗口     F4:下拉菜单     Delete:清空")}});
    setTabOrder(MSFlexGrid1, DBCombo1);
}

void Frm汽配进货分类统计::SetColor() {
    PaintFrame(Frame2, MenuColor);
    for (QWidget* f : {Frame1, Frame4, Frame5, Frame6}) PaintFrame(f, AreaColor);
}

void Frm汽配进货分类统计::Form_Load() {
    LoadLooks();
    // Panels count from 1: ValuePrice writes into 2 and 4, the empty ones beside their captions,
    // and the wide fifth is the help panel named in frameParams.
    statusBar()->setPanels(6, {{QStringLiteral("总数量"), 800},
                               {QString(), 700},
                               {QStringLiteral("总金额"), 800},
                               {QString(), 1100},
                               {QString(), 7000},
                               {QString(), 0}});
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    // Needed before the first Layout, which sizes the grid and places the chart from gridWidth_.
    SetShow();
    SetTreeShow();
    LoadDates();
    Opt表格->setChecked(true);
    Opt数量->setChecked(true);
    // The figures come with the first layout, when the window is shown.
}

void Frm汽配进货分类统计::SetShow() {
    // The width of a dash in the window's font, in twips, is the unit for the columns, so they
    // grow with the font. At 90 twips the name column gets 20 * 90 = 1800.
    const int u = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColName, 20 * u);
    MSFlexGrid1->setColWidthTwips(kColKey, 0);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * u);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * u);
    // The three visible columns plus 500 twips to spare; a change to a column width above must be
    // repeated here, or Layout gives the grid the wrong width.
    gridWidth_ = (20 + QtyChars + MoneyChars) * u + 500;
}

purchasing::CategoryFilter Frm汽配进货分类统计::filter() const {
    purchasing::CategoryFilter f;
    f.from = startDate();
    f.to = endDate();
    f.warehouse = DBCombo1->text();
    // Without a selected node, keys and node stay empty. Otherwise the keys follow the order of
    // the children, which SetSQL relies on when it pairs names with sums.
    if (const QTreeWidgetItem* node = TreeView1->node(selectedCategory())) {
        for (int i = 0; i < node->childCount(); ++i) f.keys << TreeView1->keyOf(node->child(i));
        f.node = TreeView1->keyOf(node);
    }
    return f;
}

void Frm汽配进货分类统计::SetSQL() {
    const QTreeWidgetItem* node = TreeView1->node(selectedCategory());
    if (!node) return;  // the figures are of a chosen category's children
    const purchasing::CategoryFilter f = filter();
    // One sum per child and a last one for goods filed directly under the category: three children
    // give four entries, with the category's own at index 3.
    std::vector<purchasing::CategorySum> sums(std::size_t(f.keys.size()) + 1);
    try {
        // Thrown inside the try so that an invalid date is reported the same way as a database
        // error, before the database is opened.
        if (!f.from.isValid() || !f.to.isValid()) throw std::runtime_error("日期错误");
        auto c = db::Connection::open(CarDbPath());
        sums = purchasing::CategorySums(*c, f);
    } catch (const std::exception& e) {
        ShowDbError(e);
        // After a failure every sum is empty again: the children are still listed, with zeros, and
        // the category's own row is left out because it has no lines.
        sums.assign(std::size_t(f.keys.size()) + 1, {});
    }
    // The goods filed under the category itself come first, in a row of their own, so the
    // rows add up to the category's whole subtree.
    struct Row {
        QString name;
        purchasing::CategorySum sum;
    };
    std::vector<Row> rows;
    // The own row shifts the children down by one grid row, so a grid row number is not a child
    // index. With three children and goods of its own, the category fills rows 1 to 4.
    if (sums.back().lines > 0) rows.push_back({codetree::OwnRowName(node->text(0)), sums.back()});
    for (int i = 0; i < f.keys.size(); ++i) rows.push_back({node->child(i)->text(0), sums[std::size_t(i)]});
    {
        // The row-change handler stays off while the grid is rebuilt and comes back at the end of
        // this block, before row 1 is selected below.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        // Shrinking to the header row first drops the previous category's rows before the new ones
        // are added.
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setRows(int(rows.size()) + 1);
        MSFlexGrid1->setCols(5);
        const QStringList headers{"分类", "分类代码", "数量", "金额"};
        for (int c = 0; c < headers.size(); ++c) MSFlexGrid1->setTextMatrix(0, c + 1, headers[c]);
        SetShow();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const purchasing::CategorySum& s = rows[i].sum;
            const int r = int(i) + 1;
            MSFlexGrid1->setTextMatrix(r, kColName, rows[i].name);
            // A category without lines shows a plain zero, whatever its sum fields hold.
            MSFlexGrid1->setTextMatrix(r, kColQty, s.lines == 0 ? QStringLiteral("0") : NumberText(s.quantity));
            MSFlexGrid1->setTextMatrix(r, kColAmount, FormatAmount(s.lines == 0 ? 0 : s.amount));
        }
        MSFlexGrid1->setColAlignment(kColQty, Qt::AlignRight);
        MSFlexGrid1->setColAlignment(kColAmount, Qt::AlignRight);
    }
    // The totals and the chart read the grid's columns, so both must follow the filling.
    ValuePrice();
    fillChart(kColName, kColQty, kColAmount, false, true);
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    // In Qt a widget is not visible until its window is, so a query run before the window is shown
    // moves no focus. In a chart view the grid is hidden and the chart takes the focus instead.
    if (MSFlexGrid1->isVisible()) {
        MSFlexGrid1->setFocus();
        Grid_RowColChange();
    } else if (isVisible()) {
        MSChart1->setFocus();
    }
}

void Frm汽配进货分类统计::ValuePrice() {
    // The exact sums, quantities as numbers show: 2.5 and 2.5 make 5.
    statusBar()->setPanelText(2, PanelNumber(columnSum(kColQty, false)));
    statusBar()->setPanelText(4, FormatAmount(columnSum(kColAmount, false)));
}

void Frm汽配进货分类统计::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    const int h = gridHeight(kGridTop);
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int gridLeft = 120 + kTreeWidth + 60;
    TreeView1->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, h));
    // The grid takes its full column width if there is room, else what is left of the window. With
    // W = 12000 and gridWidth_ = 5000, gridLeft is 2680, 9200 twips are free and the grid gets
    // 5000.
    MSFlexGrid1->setGeometry(ui::TwipsRect(gridLeft, kGridTop, std::min(gridWidth_, std::max(0, W - gridLeft - 120)), h));
    // In the table view the chart's place is to the right of the grid, in the same example at 7880
    // with a width of 3500; in the other views it starts beside the tree and has the grid's space
    // too.
    if (chartView() == ChartView::Table)
        MSChart1->setGeometry(
            ui::TwipsRect(gridLeft + gridWidth_ + 200, kGridTop, std::max(0, W - kTreeWidth - gridWidth_ - 1000), h));
    else
        MSChart1->setGeometry(ui::TwipsRect(120 + kTreeWidth + 200, kGridTop, std::max(0, W - kTreeWidth - 1000), h));
    showChartView();
    // The node must be restored or chosen before SetSQL, which returns at once without one. With
    // an empty tree the grid therefore stays as it was.
    restoreTreeNode();
    // Without a remembered node it opens on the first.
    if (TreeView1->selectedIndex() == 0 && TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
    // Each Layout ends by querying the database again, not just by moving controls.
    SetSQL();
}
