/*
 * Shows the amounts of cashiers, waiters and salesmen over a period, one list at a time with a bar
 * chart beside it. The constructor builds and connects the controls; Form_Load then fills in
 * widths, departments and dates and ends in SetSQL. SetSQL collects all three lists before it
 * touches a grid, then shows the one shownGrid() picks. Column widths pass through the shared
 * CashWidths slots, which SetShow reads and SaveWidth writes. Layout fits the lists and the date
 * frame to the window.
 */
#include "reports/Frm收银业绩统计.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银业绩统计打印.h"

#include <algorithm>
#include <tuple>

using namespace reports;

namespace {

constexpr int kDatesLeft = 6160;  // the date frame's place in the button bar
constexpr int kFrame1Top = 700, kFrame1Height = 600, kListLeft = 400;
constexpr int kCentreTop = 3, kRightTop = 6;
constexpr int kSalesFontSize = 9;  // the salesman grid keeps its own size
constexpr int kSalesCommissionWidth = 1200;

FrameParams frameParams() {
    // minimumWidth: opens maximized; mainWindowState: maximized whatever the main window is
    return {.startKey = QStringLiteral("收银业绩统计开始日期"), .gridName = QStringLiteral("业绩统计"), .minimumWidth = false,
            .mainWindowState = false};
}

// The number of headings decides the shape: with two, as for the cashiers, the commission is left
// out; otherwise it becomes the third value of each row.
void fillList(ui::FlexGrid* grid, const QStringList& heading, const std::vector<StaffRow>& rows) {
    std::vector<std::vector<QVariant>> cells;
    for (const StaffRow& r : rows) {
        if (heading.size() == 2) cells.push_back({r.name, r.amount});
        else cells.push_back({r.name, r.amount, r.commission});
    }
    grid->bind(heading, cells);
}

// The width slots are 16 bits wide, so the value is clamped before the cast: 40000 is stored as
// 32767 instead of wrapping to a negative width.
std::int16_t widthOf(const ui::FlexGrid* g, int c) { return std::int16_t(std::clamp(g->colWidthTwips(c), 0, 32767)); }

}  // namespace

void Frm收银业绩统计::Run() { ui::RunLoaded<Frm收银业绩统计>(); }

Frm收银业绩统计::Frm收银业绩统计() : ReportWindow(QStringLiteral("Frm收银业绩统计"), QStringLiteral("业绩统计"), frameParams()) {
    resize(ui::TwipsToPixelsX(15360), ui::TwipsToPixelsY(9000));
    const auto frame = [this](const char* name, QRect at) { return ui::NewFrame(this, name, at); };
    const auto button = ui::NewButton;
    const auto label = ui::NewLabel;
    const auto option = ui::NewOption;

    Frame3 = frame("Frame3", ui::TwipsRect(60, 0, 6000, 600));
    SmartNetXpButton打印 = button("SmartNetXpButton打印", "打印(&P)", Frame3, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton姓名排序 =
        button("SmartNetXpButton姓名排序", "按姓名排序(&S)", Frame3, ui::TwipsRect(1500, 100, 1400, 400));
    SmartNetXpButton按金额排序 =
        button("SmartNetXpButton按金额排序", "按金额排序(&J)", Frame3, ui::TwipsRect(3000, 100, 1400, 400));
    SmartNetXpButton返回 = button("SmartNetXpButton返回", "返回(&Q)", Frame3, ui::TwipsRect(4500, 100, 1300, 400));

    Frame5 = frame("Frame5", ui::TwipsRect(kDatesLeft, 0, 6400, 600));
    std::tie(Label1, Label2) =
        makePeriod(Frame5, "Label1", "Label2",
                   {{100, 170, 800, 300}, {900, 100, 1500, 400}, {2500, 170, 800, 300}, {3300, 100, 1500, 400}});
    SmartNetXpButton显示所有日期 = button("SmartNetXpButton显示所有日期", "&A", Frame5, ui::TwipsRect(4900, 100, 400, 400));
    SmartNetXpButton显示所有日期->hide();  // no action in this window

    Frame1 = frame("Frame1", ui::TwipsRect(300, kFrame1Top, 5400, kFrame1Height));
    Label6 = label("Label6", "部门", Frame1, ui::TwipsRect(100, 170, 500, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(600, 120, 1600, 360));
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "切换部门(&F)", Frame1, ui::TwipsRect(2300, 100, 1400, 400));
    SmartNetXpButton所有部门 = button("SmartNetXpButton所有部门", "所有部门(&A)", Frame1, ui::TwipsRect(3800, 100, 1400, 400));

    Frame2 = frame("Frame2", ui::TwipsRect(5800, kFrame1Top, 3300, kFrame1Height));
    Opt收银员 = option("Opt收银员", "收银员", Frame2, ui::TwipsRect(100, 150, 1000, 300));
    Opt服务员 = option("Opt服务员", "服务员", Frame2, ui::TwipsRect(1150, 150, 1000, 300));
    Option业务员 = option("Option业务员", "业务员", Frame2, ui::TwipsRect(2200, 150, 1000, 300));
    // The waiter list is the one shown at first. Form_Load relies on this when it gives
    // MSFlexGrid2 the focus.
    Opt服务员->setChecked(true);

    Label3 = label("Label3", "收银员业绩统计表", this, ui::TwipsRect(kListLeft, 1600, 4000, 300));
    Label4 = label("Label4", "服务员业绩统计表", this, ui::TwipsRect(kListLeft, 1600, 5000, 300));
    Label5 = label("Label5", "业务员业绩统计表", this, ui::TwipsRect(kListLeft, 1600, 5000, 300));
    // The three grids share one place, as do their labels, because only one pair is visible at a
    // time; SetSQL hides them all and shows the chosen pair.
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kListLeft, 2000, 4000, 6000));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(kListLeft, 2000, 5000, 6000));
    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(kListLeft, 2000, 5000, 6000));
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3}) {
        g->setSelectByRow(true);
        g->setRows(1);
        // One column more than the list has headings: column 0 is kept at width 0 and the data
        // starts in column 1.
        g->setCols(g == MSFlexGrid1 ? 3 : 4);
        g->setColWidthTwips(0, 0);
        // Esc leaves as 返回 does; no other key of a list does anything.
        OnGridEnterEscape(g, [] {}, [this] { SmartNetXpButton返回_Click(); });
    }
    // Set once here, since SetShow leaves this column alone.
    MSFlexGrid3->setColWidthTwips(3, kSalesCommissionWidth);
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->setGeometry(ui::TwipsRect(5600, 2000, 8000, 6000));

    useFrames({Frame3}, {Frame1, Frame2, Frame5});

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton姓名排序->onClick = [this] { SmartNetXpButton姓名排序_Click(); };
    SmartNetXpButton按金额排序->onClick = [this] { SmartNetXpButton按金额排序_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton所有部门->onClick = [this] { SmartNetXpButton所有部门_Click(); };
    // clicked is emitted for the user's choice and not by setChecked, so the default set above
    // starts no query while the window is being built.
    for (QRadioButton* o : {Opt收银员, Opt服务员, Option业务员})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });
}

// The order matters: departments and dates must be in place before SetSQL, whose filter reads
// them.
void Frm收银业绩统计::Form_Load() {
    LoadLooks();
    setWindowState(windowState() | Qt::WindowMaximized);
    MSFlexGrid3->setGridFontSize(kSalesFontSize);
    LoadDepartments();
    SetShow();
    Label4->setText(QStringLiteral("服务员业绩统计表"));
    // The heading names the same rate that filter() passes to the queries; with SalesCommission 5
    // it ends in 提成额=5%.
    Label5->setText(QStringLiteral("业务员业绩统计表 提成额=%1%").arg(SalesCommission));
    LoadDates();
    SetSQL();
    MSFlexGrid2->setFocus();
}

// Built anew from the controls on each call, so a run uses the dates and department set at that
// moment.
StaffFilter Frm收银业绩统计::filter() const { return {startDate(), endDate(), department(), SalesCommission}; }

// Null when no option is checked; callers must test for it.
ui::FlexGrid* Frm收银业绩统计::shownGrid() const {
    if (Opt收银员->isChecked()) return MSFlexGrid1;
    if (Opt服务员->isChecked()) return MSFlexGrid2;
    if (Option业务员->isChecked()) return MSFlexGrid3;
    return nullptr;
}

// Reruns the queries and rebuilds the display. Results gather in local StaffRows, so an error or a
// cancelled run returns before a grid, a kept query or the layout has changed. The flag given to
// StaffRows is false for the cashiers, the one list without a commission column.
void Frm收银业绩统计::SetSQL() {
    StaffRows cashierRows(false), waiterRows(true), salesRows(true);
    ReportQuery cashiers, waiters, salesmen;
    try {
        const StaffFilter f = filter();
        // Thrown as a database error so that the handler below reports it, before the database is
        // opened.
        if (!f.from.isValid() || !f.to.isValid()) throw db::Error(QStringLiteral("日期无效。"));
        cashiers = StaffQuery(StaffList::Cashiers, f);
        waiters = StaffQuery(StaffList::Waiters, f);
        salesmen = StaffQuery(StaffList::Salesmen, f);
        auto lib = db::Connection::open(LibDbPath());
        // All three lists every time, whichever is shown; cancelled, the lists stay as they were.
        const RunsInARow row(*this);
        if (!runSliced(*lib, cashiers, [&](const db::Rows& r) { cashierRows.add(r); })) return;
        if (!runSliced(*lib, waiters, [&](const db::Rows& r) { waiterRows.add(r); })) return;
        if (!runSliced(*lib, salesmen, [&](const db::Rows& r) { salesRows.add(r); })) return;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    fillList(MSFlexGrid1, {QStringLiteral("收银员"), QStringLiteral("金额")}, cashierRows.rows());
    fillList(MSFlexGrid2, {QStringLiteral("经办人"), QStringLiteral("金额"), QStringLiteral("提成额")}, waiterRows.rows());
    // Set, like ListWhere below, only after every run has completed, so the kept queries match the
    // lists on screen.
    PrintSQL = waiters;
    fillList(MSFlexGrid3, {QStringLiteral("业务员"), QStringLiteral("金额"), QStringLiteral("提成额")}, salesRows.rows());
    ListWhere = salesmen;

    // 300 twips below the filter frame: 700 + 600 + 300 = 1600, the labels' designed top, give or
    // take pixel rounding.
    const int top = ui::PixelsToTwipsY(Frame1->y() + Frame1->height()) + 300;
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Label5, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3})
        w->hide();
    if (ui::FlexGrid* grid = shownGrid()) {
        QLabel* label = grid == MSFlexGrid1 ? Label3 : grid == MSFlexGrid2 ? Label4 : Label5;
        label->setGeometry(ui::TwipsToPixelsX(kListLeft), ui::TwipsToPixelsY(top), grid->width(), label->height());
        label->show();
        // Below the label and a gap of 100 twips: 1600 + 300 + 100 = 2000, again the designed
        // place.
        grid->move(ui::TwipsToPixelsX(kListLeft), ui::TwipsToPixelsY(top) + label->height() + ui::TwipsToPixelsY(100));
        grid->show();
        const int gridLeft = ui::PixelsToTwipsX(grid->x()), gridWidth = ui::PixelsToTwipsX(grid->width());
        // Falls back to the window's own width while MainWidth is not set.
        const int mainWidth = MainWidth > 0 ? MainWidth : ui::PixelsToTwipsX(width());
        // The chart takes the space right of the grid. With a main width of 15360, a grid at 400
        // and 5000 wide, it starts at 5600 and is 9360 wide, leaving 400 free on the right. In a
        // narrow window the width stops at 0 and does not go negative.
        MSChart1->setGeometry(ui::TwipsToPixelsX(gridLeft + gridWidth + 200), grid->y(),
                              ui::TwipsToPixelsX(std::max(0, mainWidth - gridWidth - gridLeft - 600)), grid->height());
        // Names come from column 1 and the bars from the amounts in column 2; the commission is
        // not charted.
        const ChartRows rows = GridChartRows(*grid, 1, {2}, false);
        DrawChart(MSChart1, rows, ui::Chart::Kind::Bar);
        const bool any = rows.dataRows > 0;
        // The cashier list cannot be printed, so its button stays off even when there are rows;
        // sorting needs rows only.
        SmartNetXpButton打印->setEnabled(any && grid != MSFlexGrid1);
        SmartNetXpButton姓名排序->setEnabled(any);
        SmartNetXpButton按金额排序->setEnabled(any);
    }
    // Applied to all three grids after they have been filled, whichever is shown: names centred,
    // amounts and commission to the right.
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3}) {
        g->setColAlignmentCode(1, kCentreTop);
        for (int c = 2; c < g->cols(); ++c) g->setColAlignmentCode(c, kRightTop);
    }
}

// Gives the grids their stored widths. A failed load is reported, and the widths then come from
// whatever CashWidths holds.
void Frm收银业绩统计::SetShow() {
    try {
        LoadCashWidth(frame().gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A negative stored width counts as 0, which hides the column.
    const auto slot = [](const char* s) { return std::max<int>(0, CashWidths[s]); };
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3}) g->setColWidthTwips(0, 0);
    // The slot names are those of other columns: 名称 and 单价 serve the cashier list, 经办人, 折扣 and 提成
    // the waiter list. SaveWidth must use the same pairs, or widths would change places at the
    // next load.
    MSFlexGrid1->setColWidthTwips(1, slot("名称"));
    MSFlexGrid1->setColWidthTwips(2, slot("单价"));
    MSFlexGrid2->setColWidthTwips(1, slot("经办人"));
    MSFlexGrid2->setColWidthTwips(2, slot("折扣"));
    MSFlexGrid2->setColWidthTwips(3, slot("提成"));
    // The salesman list borrows the cashier list's slots and keeps its 提成额 width as designed.
    MSFlexGrid3->setColWidthTwips(1, slot("名称"));
    MSFlexGrid3->setColWidthTwips(2, slot("单价"));
}

// Stores the widths of the cashier and waiter grids. The salesman grid is left out because it
// shares the cashier slots, and writing it too would overwrite the cashier widths.
void Frm收银业绩统计::SaveWidth() {
    CashWidths["名称"] = widthOf(MSFlexGrid1, 1);
    CashWidths["单价"] = widthOf(MSFlexGrid1, 2);
    CashWidths["经办人"] = widthOf(MSFlexGrid2, 1);
    CashWidths["折扣"] = widthOf(MSFlexGrid2, 2);
    CashWidths["提成"] = widthOf(MSFlexGrid2, 3);
    try {
        SaveCashWidth(frame().gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Rearranges the visible grid without a new query; the next SetSQL fills the lists afresh. With no
// list chosen it does nothing.
void Frm收银业绩统计::SmartNetXpButton姓名排序_Click() {
    if (ui::FlexGrid* g = shownGrid()) {
        g->setCol(1);
        g->sort(1, true);
    }
}

void Frm收银业绩统计::SmartNetXpButton按金额排序_Click() {
    if (ui::FlexGrid* g = shownGrid()) {
        // Sorts on the amount with the opposite direction flag to the name sort.
        g->setCol(2);
        g->sort(2, false);
    }
}

void Frm收银业绩统计::SmartNetXpButton打印_Click() {
    try {
        Frm收银业绩统计打印::Run(*this);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the printout's own failures leave this window as it was
    }
}

// Fits the controls to the current window size. Sizes are worked out in twips and turned back to
// pixels, with max(0, ...) keeping a very small window from producing negative ones.
void Frm收银业绩统计::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame3->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame3->height());
    // The button bar now spans the window and would cover the date frame where that sits in the
    // bar, so the frame is brought to the front.
    Frame5->raise();
    // A window 9000 high with the grid at 2000 gives 9000 - 2000 - 1000 = 6000. The hidden grids
    // and the chart get the same height, so switching lists needs no new layout.
    const int gridH = ui::TwipsToPixelsY(std::max(0, H - ui::PixelsToTwipsY(MSFlexGrid1->y()) - 1000));
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, MSChart1})
        w->resize(w->width(), gridH);
    // The dates move beside the filters where the window has room for them whole, else stay in the bar.
    const int beside = Frame2->x() + Frame2->width() + ui::TwipsToPixelsX(100);
    // By the designed sizes the dates need 5800 + 3300 + 100 + 6400 + 60 = 15660 twips, so a
    // window 15360 wide passes the first test but still keeps them in the bar.
    if (W > 15000 && beside + Frame5->width() + ui::TwipsToPixelsX(60) <= width())
        Frame5->move(beside, Frame2->y());
    else
        Frame5->move(ui::TwipsToPixelsX(kDatesLeft), 0);
}
