/*
 * Lists sums per dish in a grid, with a total row, or shows them as a chart in the grid's place.
 * Form_Load sets up departments, dates and tree; Layout then calls refreshIfChanged, which brings
 * the first query. runQuery stores its result in rows_ and binds the same rows to the grid, so
 * rows_[i] belongs to grid row i + 1. TotalValue, moveToRow and the journal button rely on that
 * match, so rows_ and the grid must change together and the row order must stay as bound.
 */
#include "reports/Frm收银菜单统计.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

using namespace reports;

namespace {

constexpr int kLastCol = 6;
constexpr int kCentreTop = 3, kRightTop = 6;
// The order is that of the headings and cells in runQuery; a change here needs the same change
// there.
enum Col { 名称 = 1, 数量, 单位, 单价, 小计, 毛利 };

FrameParams frameParams() {
    return {.startKey = QStringLiteral("收银菜单统计开始日期"), .gridName = QStringLiteral("菜单统计"),
            .deptRight = QStringLiteral("部门切换"), .deptSetsWorkDept = true};
}

}  // namespace

void Frm收银菜单统计::Run() { ui::RunLoaded<Frm收银菜单统计>(); }

Frm收银菜单统计::Frm收银菜单统计()
    : LineStatisticsWindow(QStringLiteral("Frm收银菜单统计"), QStringLiteral("菜单统计"), frameParams(), kLastCol,
                           {数量, 小计, 毛利}) {
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame1, ui::TwipsRect(100, 100, 1200, 360));
    SmartNetXpButton流水单 = ui::NewButton("SmartNetXpButton流水单", "流水单(&L)", Frame1, ui::TwipsRect(1400, 100, 1200, 360));
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton流水单->onClick = [this] { SmartNetXpButton流水单_Click(); };

    MSFlexGrid2->setCols(kLastCol + 1);
    MSFlexGrid2->setRows(1);
    // 小计 and 毛利 have no slots of their own name and use "折扣" and "提成".
    useWidths({{名称, "名称"}, {数量, "份数"}, {单位, "单位"}, {单价, "单价"}, {小计, "折扣"}, {毛利, "提成"}},
              {{名称, "名称"}, {数量, "份数"}, {单位, "单位"}, {单价, "单价"}, {小计, "折扣"}, {毛利, "提成"}});
    setTabOrder(MSFlexGrid2, TreeView1);
}

void Frm收银菜单统计::Form_Load() {
    LoadLooksAndPanels();
    statusBar()->setPanelText(7, QStringLiteral("F1:帮助     ESC:返回"));
    statusBar()->setPanelWidth(7, ui::TwipsToPixelsX(6000));
    SetShow();
    LoadDepartments();
    LoadDates();
    SetTreeShow();
    // The first query comes with the first layout, when the window shows.
}

// Adds the right alignment of the three money columns to what the base class sets up. Also called
// after the journal closes, to put this window's widths back.
void Frm收银菜单统计::SetShow() {
    LineStatisticsWindow::SetShow();
    for (int c = 单价; c <= 毛利; ++c) MSFlexGrid2->setColAlignmentCode(c, kRightTop);
}

DishFilter Frm收银菜单统计::filter() const {
    const QString node = selectedCategory();
    // Choosing the first node sends an empty category instead of that node's own key, and the
    // empty key stands for no restriction.
    return {startDate(), endDate(), WorkDept, node == TreeView1->keyAt(1) ? QString() : node, kinds()};
}

bool Frm收银菜单统计::runQuery(bool quiet) {
    const DishFilter f = filter();
    // Read into a local list first: if readRows returns false, rows_ and the grid both keep the
    // previous result and still fit each other.
    std::vector<DishRow> rows;
    if (!readRows<DishStatistics>(quiet, f, rows)) return false;
    rows_ = std::move(rows);
    std::vector<std::vector<QVariant>> cells;
    for (const DishRow& r : rows_) cells.push_back({r.name, r.quantity, r.unit, r.price, r.amount, r.margin});
    MSFlexGrid2->bind({QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("单价"),
                       QStringLiteral("小计"), QStringLiteral("毛利")},
                      cells);
    MSFlexGrid2->setColAlignmentCode(数量, kCentreTop);
    MSFlexGrid2->setColAlignmentCode(单位, kCentreTop);
    for (int c = 单价; c <= 毛利; ++c) MSFlexGrid2->setColAlignmentCode(c, kRightTop);
    TotalValue();
    if (drawChart()) markAndFocus();
    return true;
}

// Sums rows_ and not the grid, so the total row can never be counted as a dish. Amount and margin
// pass through ReportNumber, while the quantity is added as read.
void Frm收银菜单统计::TotalValue() {
    double amount = 0, margin = 0, quantity = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const DishRow& r = rows_[i];
        // The shown texts count, with their rounding.
        amount += ReportNumber(r.amount);
        margin += ReportNumber(r.margin);
        quantity += r.quantity;
        // Price cells are bound as raw values and get their amount format here; i + 1 skips the
        // heading row.
        MSFlexGrid2->setTextMatrix(int(i) + 1, 单价, FormatAmount(r.price));
    }
    statusBar()->setPanelText(2, FormatAmount(amount));
    statusBar()->setPanelText(4, FormatAmount(margin));
    // Taken before the grid grows, so it is the index of the new row. With 2 dishes rows() is 3,
    // the total goes to row 3 and rows_ still has 2 entries. Without dishes the total stands
    // directly under the heading.
    const int last = MSFlexGrid2->rows();
    MSFlexGrid2->setRows(last + 1);
    MSFlexGrid2->setTextMatrix(last, 名称, QStringLiteral("合计"));
    MSFlexGrid2->setTextMatrix(last, 数量, FormatAmount(quantity));
    MSFlexGrid2->setTextMatrix(last, 小计, FormatAmount(amount));
    MSFlexGrid2->setTextMatrix(last, 毛利, FormatAmount(margin));
}

// Accepts dish rows only. With 2 dishes, rows 1 and 2 pass, while the heading (0) and the total
// row (3) are refused.
bool Frm收银菜单统计::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

void Frm收银菜单统计::SmartNetXpButton流水单_Click() {
    if (rows_.empty()) return;
    const int r = MSFlexGrid2->row();
    if (!moveToRow(r)) {
        MSFlexGrid2->setFocus();
        return;
    }
    const DishRow& dish = rows_[std::size_t(r - 1)];
    // The journal window takes no arguments: dish, unit and range travel in shared variables,
    // which must be set before OpenWindow. Both ends carry the time 00:00, so a range from 1 to 3
    // March is handed over as the midnights that begin those two days.
    JournalDish = dish.name;
    JournalUnit = dish.unit;
    JournalFrom = QDateTime(startDate(), QTime(0, 0));
    JournalTo = QDateTime(endDate(), QTime(0, 0));
    try {
        OpenWindow(QStringLiteral("Frm流水单"), QStringLiteral("流水单"));
    } catch (const std::exception& e) {
        ShowDbError(e);  // the journal's own failures leave the statistics as they were
    }
    // The journal keeps its widths in the same slots: these come back.
    SetShow();
    MSFlexGrid2->setFocus();
    // Called directly, so the current row is marked again even though it has not changed.
    Grid_RowColChange();
}

// Grid and chart take turns in the same area, and both get their size even while hidden, so
// switching needs no other geometry. With W = 12000 and a tree of 2500 twips the grid is 12000 -
// 2500 - 800 = 8700 wide and the chart 8500.
void Frm收银菜单统计::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame1->height());
    const int treeLeft = ui::PixelsToTwipsX(TreeView1->x()), treeWidth = ui::PixelsToTwipsX(TreeView1->width());
    const int top = ui::PixelsToTwipsY(MSFlexGrid2->y());
    const int height = std::max(0, H - top - 500 - ui::PixelsToTwipsY(Frame1->height()));
    MSFlexGrid2->setGeometry(ui::TwipsRect(treeLeft + treeWidth + 100, top, std::max(0, W - treeWidth - 800), height));
    TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(height));
    const bool chart = presentation() != Presentation::Table;
    MSChart1->setGeometry(ui::TwipsRect(treeLeft + treeWidth + 200, top, std::max(0, W - treeWidth - 1000), height));
    MSFlexGrid2->setVisible(!chart);
    MSChart1->setVisible(chart);
    Frame5->setVisible(chart);
    focusTree();
    // Runs after the places and the visibility are set, so a query started here fills controls
    // that are already laid out.
    refreshIfChanged();
}
