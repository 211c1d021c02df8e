/*
 * Sums cash book entries per period and draws them as a chart. Form_Load sets the options, dates
 * and code tree; Layout sizes the controls and then calls SetSQL, which reads the sums into Rows,
 * copies them to a hidden grid and has drawChart plot that grid. Changing the period or choosing
 * all dates goes through SetSQL again, while changing the chart's type only redraws.
 */
#include "cashbook/Frm内部帐务分析.h"

#include "cashbook/CashBook.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <tuple>

namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");

}  // namespace

void Frm内部帐务分析::Run() { ui::RunLoaded<Frm内部帐务分析>(); }

Frm内部帐务分析::Frm内部帐务分析()
    : cashbook::CashReportWindow("Frm内部帐务分析", QStringLiteral("内部帐务分析"), {.endIsToday = true}) {
    const auto frame = [this](const char* name, QRect at) { return ui::NewFrame(this, name, at); };
    const auto option = ui::NewOption;

    makeBackBar(QRect(0, 0, 11870, 500), QRect(120, 100, 1095, 300));

    Frame4 = frame("Frame4", ui::TwipsRect(240, 600, 2760, 540));
    Opt直方图 = option("Opt直方图", "直方图", Frame4, ui::TwipsRect(120, 150, 1200, 255));
    Opt折条图 = option("Opt折条图", "折条图", Frame4, ui::TwipsRect(1440, 150, 1200, 255));
    Frame3 = frame("Frame3", ui::TwipsRect(3120, 600, 3720, 540));
    Opt按年分析 = option("Opt按年分析", "按年分析", Frame3, ui::TwipsRect(120, 150, 1150, 255));
    Opt按月分析 = option("Opt按月分析", "按月分析", Frame3, ui::TwipsRect(1290, 150, 1150, 255));
    Opt按日分析 = option("Opt按日分析", "按日分析", Frame3, ui::TwipsRect(2460, 150, 1150, 255));

    Frame6 = frame("Frame6", ui::TwipsRect(6960, 600, 4900, 540));
    std::tie(Label1, Label2) =
        makePeriod(Frame6, "Label1", "Label2",
                   {{120, 150, 780, 255}, {900, 100, 1300, 330}, {2280, 150, 780, 255}, {3060, 100, 1300, 330}});
    SmartNetXpButton显示所有日期 = ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame6, ui::TwipsRect(4440, 100, 420, 330));

    makeTree(this)->setGeometry(ui::TwipsRect(120, 1320, 2295, 5000));
    makeChart(QRect(2640, 1320, 7900, 5000));
    // Never seen, but needed twice: drawChart takes its figures from this grid, and Layout derives
    // the sizes of the tree and the chart from its position and width.
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(2640, 1920, 3255, 4400));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->hide();
    statusBar()->setObjectName("StatusBar1");

    useFrames({Frame1}, {Frame4, Frame3, Frame6});
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };
    // clicked is not emitted by setChecked, so the presets in Form_Load start no query.
    for (QRadioButton* o : {Opt按年分析, Opt按月分析, Opt按日分析})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { OptPeriod_Click(); });
    for (QRadioButton* o : {Opt直方图, Opt折条图})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { OptKind_Click(); });
}

void Frm内部帐务分析::Form_Load() {
    Opt折条图->setChecked(true);
    Opt按日分析->setChecked(true);
    LoadLooks();
    LoadDates();
    // No start date is remembered: the last 300 days.
    Cmd开始日期->setCaption(QDate::currentDate().addDays(-300).toString(kDateForm));
    SetTreeShow();
    MSChart1->setKind(ui::Chart::Kind::Line);
    statusBar()->setPanelText(1, QStringLiteral("F1:帮助     ESC:返回"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(6000));
    statusBar()->setPanelText(2, QString());
}

cashbook::Period Frm内部帐务分析::period() const {
    if (Opt按年分析->isChecked()) return cashbook::Period::Year;
    if (Opt按月分析->isChecked()) return cashbook::Period::Month;
    return cashbook::Period::Day;
}

// The height comes from the grid's top edge: a window 7800 twips high with the grid at 1920 gives
// 7800 - 1920 - 800 = 5080 for grid, chart and tree alike. A width of 12000 leaves the chart 12000
// - 3255 - 800 = 7945. The sums are read again after each layout.
void Frm内部帐务分析::Layout() {
    const int winW = ui::PixelsToTwipsX(width()), winH = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, winW - 130)), Frame1->height());
    const int h = std::max(0, winH - ui::PixelsToTwipsY(MSFlexGrid1->y()) - 800);
    MSFlexGrid1->resize(MSFlexGrid1->width(), ui::TwipsToPixelsY(h));
    MSChart1->resize(ui::TwipsToPixelsX(std::max(0, winW - ui::PixelsToTwipsX(MSFlexGrid1->width()) - 800)),
                     ui::TwipsToPixelsY(h));
    TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(h));
    TreeView1->setFocus();
    SetSQL();
    MSChart1->setFocus();
}

void Frm内部帐务分析::SetSQL() {
    // A call that arrives while a run is under way is dropped; Rows, grid and chart are left to
    // that run.
    if (running()) return;
    // The first node stands for every entry.
    const QString key = TreeView1->selectedIndex() > 1 ? selectedCategory() : QString();
    cashbook::AnalysisSums s(period(), key, startDate(), endDate());
    try {
        // A cancelled run shows no periods rather than part of them.
        Rows = runSums(s.query(), [&](const db::Rows& r) { s.take(r); }) ? s.rows() : std::vector<cashbook::PeriodSum>{};
    } catch (const std::exception& e) {
        ShowDbError(e);
        Rows.clear();
    }
    std::vector<std::vector<QVariant>> cells;
    for (const cashbook::PeriodSum& r : Rows) cells.push_back({r.period, r.sum});
    // The period lands in column 1 and the sum in column 2, the columns drawChart asks for.
    MSFlexGrid1->bind({QStringLiteral("期间"), QStringLiteral("价格")}, cells);
    drawChart();
    MSChart1->setFocus();
}

// Figures come from the grid but labels from Rows, so both must hold the same run; SetSQL replaces
// them together. In a list of 12 days, 2024-11-05 has 10 characters and is labelled by month and
// day only.
void Frm内部帐务分析::drawChart() {
    ChartRows rows = GridChartRows(*MSFlexGrid1, 1, {2}, false);
    if (rows.dataRows == 0) rows = {};  // no rows, no points
    else rows.labels = cashbook::PeriodLabels(Rows);
    DrawChart(MSChart1, rows, Opt直方图->isChecked() ? ui::Chart::Kind::Bar : ui::Chart::Kind::Line);
}

void Frm内部帐务分析::OptKind_Click() { drawChart(); }

void Frm内部帐务分析::SmartNetXpButton显示所有日期_Click() {
    const auto dates = allEntryDates();
    // After a failed read the old dates and the old chart stay.
    if (!dates) return;
    Cmd开始日期->setCaption(dates->first.toString(kDateForm));
    Cmd结束日期->setCaption(dates->second.toString(kDateForm));
    SetSQL();
}

void Frm内部帐务分析::SmartNetXpButton返回_Click() {
    hide();
    accept();
}
