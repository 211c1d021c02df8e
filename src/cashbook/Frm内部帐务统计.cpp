/*
 * Sums cash entries per sub-code for the node selected in the tree and shows them as a grid with
 * bars, as bars alone or as a pie. SetSQL does the whole run: it takes the level and the dates,
 * queries, keeps the figures in Sums, fills the grid and then draws the chart from the grid's
 * cells. Layout ends with that run, so switching the view also reads the figures again. The start
 * date comes from the saved state on load and goes back there through 返回.
 */
#include "cashbook/Frm内部帐务统计.h"

#include "cashbook/CashBook.h"
#include "common/CodeTree.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kAlignRightTop = 6;
const QString kStartKey = QStringLiteral("内部帐务统计开始日期");
const QString kDateForm = QStringLiteral("yyyy-MM-dd");

}  // namespace

void Frm内部帐务统计::Run() { ui::RunLoaded<Frm内部帐务统计>(); }

// Always opens maximized, whatever the main window's state.
Frm内部帐务统计::Frm内部帐务统计()
    : cashbook::CashReportWindow("Frm内部帐务统计", QStringLiteral("内部帐务统计"), {.mainWindowState = false}) {
    const auto frame = [this](const char* name, QRect at) { return ui::NewFrame(this, name, at); };
    const auto option = ui::NewOption;
    const auto label = ui::NewLabel;

    makeBackBar(QRect(0, 0, 3000, 540), QRect(120, 120, 1095, 300));

    Frame3 = frame("Frame3", ui::TwipsRect(3120, 0, 3000, 540));
    Opt表格 = option("Opt表格", "表格", Frame3, ui::TwipsRect(120, 150, 850, 255));
    Opt饼图 = option("Opt饼图", "饼图", Frame3, ui::TwipsRect(1060, 150, 850, 255));
    Opt直方图 = option("Opt直方图", "直方图", Frame3, ui::TwipsRect(2000, 150, 950, 255));

    Frame2 = frame("Frame2", ui::TwipsRect(6240, 0, 5640, 540));
    Label8 = label("Label8", "开始日期", Frame2, ui::TwipsRect(120, 150, 800, 255));
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame2);
    DTPicker1->setGeometry(ui::TwipsRect(920, 100, 1600, 330));
    Label9 = label("Label9", "结束日期", Frame2, ui::TwipsRect(2620, 150, 800, 255));
    DTPicker2 = new ui::DatePicker("DTPicker2", Frame2);
    DTPicker2->setGeometry(ui::TwipsRect(3420, 100, 1600, 330));
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "&A", Frame2, ui::TwipsRect(5100, 100, 420, 330));

    makeTree(this)->setGeometry(ui::TwipsRect(240, 720, 2295, 5000));
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(2760, 720, 3375, 5000));
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(3);
    makeChart(QRect(6360, 720, 5400, 5000));
    statusBar()->setObjectName("StatusBar1");

    useFrames({Frame1}, {Frame3, Frame2});
    UseListColours(MSFlexGrid1);
    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton返回_Click(); });

    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };
    // clicked is not emitted by setChecked, so the default chosen in Form_Load starts no query
    // through here. It also fires once per choice, where toggled would fire for the button going
    // off as well.
    for (QRadioButton* o : {Opt表格, Opt饼图, Opt直方图})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { Opt_Click(); });
    for (ui::DatePicker* d : {DTPicker1, DTPicker2})
        QObject::connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!settingDates_) SetSQL();
        });
}

void Frm内部帐务统计::Form_Load() {
    Opt直方图->setChecked(true);
    LoadLooks();
    setWindowState(windowState() | Qt::WindowMaximized);
    // A saved text that reads as no date gives today. The end is set to today on each load; just
    // the start is remembered.
    QDate start = ReadDateText(GetStateDate(kStartKey));
    setDates(start.isValid() ? start : QDate::currentDate(), QDate::currentDate());
    // Column 0 stays at width 0. Names go to column 1 and amounts to column 2, the numbers SetSQL
    // fills and charts by.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 2000);
    MSFlexGrid1->setColWidthTwips(2, 1000);
    statusBar()->setPanelText(1, QStringLiteral("合计金额"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(900));
    statusBar()->setPanelText(2, QString());
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(1200));
    statusBar()->setPanelText(3, QStringLiteral("F1:帮助     ESC:返回"));
    statusBar()->setPanelWidth(3, ui::TwipsToPixelsX(5000));
    statusBar()->setPanelText(4, QString());
    SetTreeShow();
    setTabOrder(MSFlexGrid1, MSChart1);
}

void Frm内部帐务统计::setDates(const QDate& from, const QDate& to) {
    // While the flag is up, the pickers' dateChanged handlers do not query. Without it a new range
    // could query twice, the first time with the new start against the old end, so callers run
    // SetSQL themselves where they need it.
    const ScopedFlag settingDates(settingDates_);
    DTPicker1->setValue(from);
    DTPicker2->setValue(to);
}

void Frm内部帐务统计::Layout() {
    const auto x = [](QWidget* w) { return ui::PixelsToTwipsX(w->x()); };
    const auto wd = [](QWidget* w) { return ui::PixelsToTwipsX(w->width()); };
    const int winW = ui::PixelsToTwipsX(width()), winH = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, winW - 130)), Frame1->height());
    // In twips: a window 9000 high with the grid's top at 720 gives 9000 - 720 - 1200 = 7080. A
    // very low window gives 0 instead of a negative height.
    const int gridH = std::max(0, winH - ui::PixelsToTwipsY(MSFlexGrid1->y()) - 1200);
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid1, MSChart1, TreeView1})
        w->resize(w->width(), ui::TwipsToPixelsY(gridH));
    const bool table = Opt表格->isChecked();
    MSFlexGrid1->setVisible(table);
    // The chart starts 200 twips right of the grid, or of the tree when the grid is hidden. With
    // the tree 2295 and the grid 3375 wide in a window of 12000, the chart gets 12000 - 2295 -
    // 3375 - 1000 = 5330 beside the table and 8705 without it, apart from pixel rounding.
    const int left = table ? x(MSFlexGrid1) + wd(MSFlexGrid1) + 200 : x(TreeView1) + wd(TreeView1) + 200;
    const int chartW = table ? winW - wd(TreeView1) - wd(MSFlexGrid1) - 1000 : winW - wd(TreeView1) - 1000;
    MSChart1->setGeometry(ui::TwipsToPixelsX(left), MSChart1->y(), ui::TwipsToPixelsX(std::max(0, chartW)),
                          MSChart1->height());
    TreeView1->setFocus();
    SetSQL();
    MSChart1->setFocus();
}

void Frm内部帐务统计::SetSQL() {
    // A click or date change that arrives while a run is still going starts no second one.
    if (running()) return;
    // The shipped tree is the one code 所有摘要: its entries show under it until it has sub-codes.
    const TreeLevel level = selectedLevel();
    std::vector<cashbook::SubCode> subs;
    for (const auto& [key, name] : level.nodes) subs.push_back({key, name});
    cashbook::StatisticsSums s(level.parentKey, subs, DTPicker1->value(), DTPicker2->value());
    try {
        // A cancelled run shows no figures rather than part of them.
        const bool done = !s.needsQuery() || runSums(s.query(), [&](const db::Rows& r) { s.take(r); });
        Sums = done ? s.result() : cashbook::SubCodeSums{};
    } catch (const std::exception& e) {
        ShowDbError(e);
        Sums = {};
    }

    // Row 0 is the header, so Sums.rows[i] stands in grid row i + 1, and empty sums leave the
    // header alone.
    MSFlexGrid1->setRows(int(Sums.rows.size()) + 1);
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("摘要"));
    MSFlexGrid1->setTextMatrix(0, 2, QStringLiteral("金额"));
    for (std::size_t i = 0; i < Sums.rows.size(); ++i) {
        MSFlexGrid1->setTextMatrix(int(i) + 1, 0, QString());
        MSFlexGrid1->setTextMatrix(int(i) + 1, 1, Sums.rows[i].name);
        MSFlexGrid1->setTextMatrix(int(i) + 1, 2, Sums.rows[i].amount);
    }
    MSFlexGrid1->setColAlignmentCode(2, kAlignRightTop);
    statusBar()->setPanelText(2, Sums.total.isEmpty() ? FormatAmount(0) : Sums.total);

    // Read back from the grid just filled: labels from column 1, one series from column 2. The
    // last argument says that the grid ends without a totals row.
    ChartRows rows = GridChartRows(*MSFlexGrid1, 1, {2}, false);
    const bool pie = Opt饼图->isChecked();
    if (pie && rows.dataRows == 0) rows = {};  // a pie with no slices
    // Runs for the table view too, since that also draws bars. Amounts of 300, 0, -50 and 120
    // leave two bars, 300 and 120, while the grid keeps all four rows.
    if (!pie && rows.dataRows > 0) {
        // Bars only for the rows above 0.
        ChartRows bars;
        bars.series.assign(1, {});
        for (int i = 0; i < rows.dataRows; ++i)
            if (rows.series[0][std::size_t(i)] > 0) {
                bars.labels << rows.labels[i];
                bars.series[0].push_back(rows.series[0][std::size_t(i)]);
            }
        bars.dataRows = int(bars.labels.size());
        rows = bars;
    }
    DrawChart(MSChart1, rows, pie ? ui::Chart::Kind::Pie : ui::Chart::Kind::Bar);
    MSChart1->setFocus();
}

void Frm内部帐务统计::SmartNetXpButton所有日期_Click() {
    // Without dates to use, the pickers and the figures stay as they are.
    const auto dates = allEntryDates();
    if (!dates) return;
    setDates(dates->first, dates->second);
    SetSQL();
}

void Frm内部帐务统计::SmartNetXpButton返回_Click() {
    // The result is not looked at: the window closes even when the save reports a failure. The
    // text form must stay one that ReadDateText can read in Form_Load.
    RunOrTell([this] { SetState(kStartKey, DTPicker1->value().toString(kDateForm)); });
    hide();
    accept();
}
