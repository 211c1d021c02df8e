/*
 * Turns the selected tree node into a grid of category sums with a totals row and a chart.
 * filter() gathers the node's level, the dates, the department and the kinds; runQuery hands them
 * to readRows, binds the result, then lets TotalValue finish the grid before drawChart runs.
 * Form_Load only prepares looks, departments, dates and tree; the reading is left to
 * refreshIfChanged at the end of Layout. The grid is the only store of the figures: no row list is
 * kept, so TotalValue adds up the cell texts.
 */
#include "reports/Frm收银菜单分类统计.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银菜单分类统计打印.h"

using namespace reports;

namespace {

// Fields sit in columns 1 to 5, so the grid gets kLastCol + 1 = 6 columns and column 0 holds no
// field.
constexpr int kLastCol = 5;
constexpr int kRightTop = 6;
enum Col { 分类 = 1, 分类代码, 数量, 金额, 毛利 };

FrameParams frameParams() {
    // storeWidthsOnClose: read at every opening, never stored
    return {.startKey = QStringLiteral("收银菜单分类统计开始日期"), .gridName = QStringLiteral("菜单分类统计"),
            .storeWidthsOnClose = false, .deptRight = QStringLiteral("部门切换"), .deptSetsWorkDept = true};
}

}  // namespace

void Frm收银菜单分类统计::Run() { ui::RunLoaded<Frm收银菜单分类统计>(); }

Frm收银菜单分类统计::Frm收银菜单分类统计()
    : LineStatisticsWindow(QStringLiteral("Frm收银菜单分类统计"), QStringLiteral("菜单分类统计"), frameParams(), kLastCol,
                           {数量, 金额, 毛利}) {
    SmartNetXpButton打印 = ui::NewButton("SmartNetXpButton打印", "打印(&P)", Frame1, ui::TwipsRect(100, 100, 1200, 360));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame1, ui::TwipsRect(1400, 100, 1200, 360));
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };

    MSFlexGrid2->setCols(kLastCol + 1);
    MSFlexGrid2->setRows(1);
    // The width names are slots, not captions: 金额 takes its width from "单价" and 毛利 from "代码". 分类代码
    // has no slot.
    useWidths({{分类, "名称"}, {分类代码, nullptr}, {数量, "份数"}, {金额, "单价"}, {毛利, "代码"}}, {}, true);
    setTabOrder(MSFlexGrid2, TreeView1);
}

void Frm收银菜单分类统计::Form_Load() {
    LoadLooksAndPanels();
    SetShow();
    LoadDepartments();
    LoadDates();
    SetTreeShow();
    // The first refresh comes with the first layout, when the window shows.
}

CategoryFilter Frm收银菜单分类统计::filter() const {
    const TreeLevel level = selectedLevel();
    CategoryFilter f{startDate(), endDate(), WorkDept, level.parentKey, {}, kinds()};
    for (const auto& [key, name] : level.nodes) f.children.push_back({key, name});
    // With an empty node, or a key the tree does not hold, nodeName stays empty.
    if (const QTreeWidgetItem* node = f.node.isEmpty() ? nullptr : TreeView1->node(f.node)) f.nodeName = node->text(0);
    return f;
}

// A false from readRows returns before the bind, so the grid and the chart keep what they showed.
bool Frm收银菜单分类统计::runQuery(bool quiet) {
    const CategoryFilter f = filter();
    std::vector<CategoryRow> rows;
    // Neither child categories nor a category of their own: nothing to read.
    if (!readRows<CategoryStatistics>(quiet, f, rows, f.children.empty() && f.node.isEmpty())) return false;
    std::vector<std::vector<QVariant>> cells;
    // Cells go in by position from column 1 on. The empty string holds the place of 分类代码; without
    // it the three figures would slip one column to the left.
    for (const CategoryRow& r : rows) cells.push_back({r.name, QString(), r.quantity, r.amount, r.margin});
    MSFlexGrid2->bind({QStringLiteral("分类"), QStringLiteral("分类代码"), QStringLiteral("数量"), QStringLiteral("金额"),
                       QStringLiteral("毛利")},
                      cells);
    for (int c = 数量; c <= 毛利; ++c) MSFlexGrid2->setColAlignmentCode(c, kRightTop);
    TotalValue();
    if (drawChart()) markAndFocus();
    return true;
}

// Must run once per bind: a second run would take the totals row for data and double the sums. Row
// 0 is the heading, so with 3 categories rows() is 4, n is 3, the grid grows to 5 rows and the
// totals land in row 4. With the heading alone n is 0 and row 1 shows zeros.
void Frm收银菜单分类统计::TotalValue() {
    double quantity = 0, amount = 0, margin = 0;
    const int n = MSFlexGrid2->rows() - 1;
    for (int r = 1; r <= n; ++r) {
        // The number is taken before the cell is rewritten below, so the total adds the quantities
        // as bound and not their formatted texts.
        const double q = ReportNumber(MSFlexGrid2->textMatrix(r, 数量));
        quantity += q;
        amount += ReportNumber(MSFlexGrid2->textMatrix(r, 金额));
        margin += ReportNumber(MSFlexGrid2->textMatrix(r, 毛利));
        MSFlexGrid2->setTextMatrix(r, 数量, FormatAmount(q));
    }
    statusBar()->setPanelText(2, FormatAmount(amount));
    statusBar()->setPanelText(4, FormatAmount(margin));
    MSFlexGrid2->setRows(n + 2);
    MSFlexGrid2->setTextMatrix(n + 1, 分类, QStringLiteral("合计"));
    MSFlexGrid2->setTextMatrix(n + 1, 数量, FormatAmount(quantity));
    MSFlexGrid2->setTextMatrix(n + 1, 金额, FormatAmount(amount));
    MSFlexGrid2->setTextMatrix(n + 1, 毛利, FormatAmount(margin));
}

void Frm收银菜单分类统计::SmartNetXpButton打印_Click() {
    try {
        Frm收银菜单分类统计打印::Run(*this);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the printout's own failures leave the statistics as they were
    }
    // Stands after the try, so the grid gets the focus and its selection colours after a failed
    // printout too.
    MSFlexGrid2->setFocus();
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    Adjst();
}

// Reckons in twips and converts at the end. With W = 12000, a tree of 2500 and a grid of 5000, the
// chart beside the table gets 12000 - 2500 - 5000 - 1000 = 3500; alone it gets 8500. The std::max
// calls keep a very small window from giving negative sizes.
void Frm收银菜单分类统计::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame1->height());
    const int treeLeft = ui::PixelsToTwipsX(TreeView1->x()), treeWidth = ui::PixelsToTwipsX(TreeView1->width());
    const int top = ui::PixelsToTwipsY(MSFlexGrid2->y());
    const int height = std::max(0, H - top - 500 - ui::PixelsToTwipsY(Frame1->height()));
    const int gridLeft = treeLeft + treeWidth + 100, gridWidth = fittedWidth();
    MSFlexGrid2->setGeometry(ui::TwipsRect(gridLeft, top, gridWidth, height));
    TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(height));
    if (presentation() == Presentation::Table) {
        MSChart1->setGeometry(
            ui::TwipsRect(gridLeft + gridWidth + 200, top, std::max(0, W - treeWidth - gridWidth - 1000), height));
        MSFlexGrid2->show();
    } else {
        MSChart1->setGeometry(ui::TwipsRect(treeLeft + treeWidth + 200, top, std::max(0, W - treeWidth - 1000), height));
        MSFlexGrid2->hide();
    }
    MSChart1->show();
    focusTree();
    // Last, so that a query started here draws into a grid and a chart that already have their new
    // places.
    refreshIfChanged();
}
