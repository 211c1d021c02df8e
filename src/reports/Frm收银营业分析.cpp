/*
 * Sums the bills' amounts per year, month or day and shows them in a small grid lying over a
 * chart. BusinessAnalysisQuery builds the query, used by both the window and RunBusinessAnalysis.
 * In the window everything goes through SetSQL: it reads the period buttons, the dates and
 * WorkDept, merges the slices, binds the grid and draws the chart from the grid's cells. The
 * period buttons therefore start a new query, while the chart type buttons only change how the
 * present figures are drawn.
 */
#include "reports/Frm收银营业分析.h"

#include "common/ChartFocus.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <tuple>

namespace reports {

// Days are summed from libtab alone. For years and months a second query over the month sums is
// joined on, with the same period, range and value column but with 月份 as its date column.
ReportQuery BusinessAnalysisQuery(Period period, const QDate& from, const QDate& to, const QString& dept) {
    ReportQuery q = PeriodQuery(period, QStringLiteral("libtab"), QStringLiteral("统计日期"), QStringLiteral("价格"), from, to);
    q.department(QStringLiteral("部门"), dept);
    if (period == Period::Day) return q;  // no stored sum tells a day
    // The closed months from the bills' month sums: by year through the runs kept within each
    // year, by month the months from their own rows (a run keeps its months under one).
    ReportQuery sums = PeriodQuery(period, monthsums::kBills, QStringLiteral("月份"), QStringLiteral("价格"), from, to);
    // The department has to be set on both queries. Left out here, the closed months would count
    // every department while the open ones counted only the chosen one.
    sums.department(QStringLiteral("部门"), dept);
    // The last argument is true for years only and selects the runs within each year; for months
    // it is false and each month's own row is read.
    return q.closedMonthsFrom(monthsums::kBills, sums, period == Period::Year);
}

db::Rows RunBusinessAnalysis(db::Connection& lib, Period period, const QDate& from, const QDate& to,
                             const QString& dept) {
    return RunPeriodSums(lib, BusinessAnalysisQuery(period, from, to, dept));
}

}  // namespace reports

namespace {

// Height of each of the two bands in twips. The second band starts at 550 + 30 = 580 and the grid
// at 2 * 550 + 200 = 1300, so a new value moves them all.
constexpr int kBandHeight = 550;

reports::FrameParams frameParams() {
    // deptSetsWorkDept: the query takes WorkDept
    return {.startKey = QStringLiteral("收银营业分析开始日期"), .deptSetsWorkDept = true};
}

// A Qt child widget lets its parent's background show through by default; autoFillBackground makes
// the band paint its own colour, which SetColor relies on.
QFrame* band(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setAutoFillBackground(true);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

void Frm收银营业分析::Run() { ui::RunLoaded<Frm收银营业分析>(); }

Frm收银营业分析::Frm收银营业分析() : reports::ReportWindow("Frm收银营业分析", QStringLiteral("营业分析"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    setHelpTopic(2190);

    const auto button = ui::NewButton;
    const auto label = ui::NewLabel;
    // Qt makes radio buttons with the same parent exclude each other. The chart types in Frame1
    // and the periods in Frame2 are thus two independent groups; in one common frame, choosing a
    // period would clear the chart type.
    const auto option = [](const char* name, const char* caption, QWidget* parent, int left) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoFillBackground(true);
        b->setGeometry(ui::TwipsRect(left, 130, 1100, 290));
        return b;
    };

    // Top band: the close button on the left, the department on the right.
    Frame3 = band(this, "Frame3");
    Frame3->setGeometry(ui::TwipsRect(0, 0, 6420, kBandHeight));
    SmartNetXpButton退出 = button("SmartNetXpButton退出", "返回(&Q)", Frame3, ui::TwipsRect(120, 110, 1095, 330));
    Frame4 = band(this, "Frame4");
    Frame4->setGeometry(ui::TwipsRect(6450, 0, 5400, kBandHeight));
    Label4 = label("Label4", "部门", Frame4, ui::TwipsRect(120, 150, 500, 255));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame4);
    DBCombo1->setGeometry(ui::TwipsRect(620, 110, 1700, 330));
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "切换部门(&F)", Frame4, ui::TwipsRect(2420, 110, 1400, 330));
    SmartNetXpButton清空 = button("SmartNetXpButton清空", "所有部门(&C)", Frame4, ui::TwipsRect(3900, 110, 1400, 330));

    // Second band: the chart type, the period, the dates.
    Frame1 = band(this, "Frame1");
    Frame1->setGeometry(ui::TwipsRect(0, kBandHeight + 30, 2500, kBandHeight));
    Opt直方图 = option("Opt直方图", "直方图", Frame1, 120);
    Opt折条图 = option("Opt折条图", "折条图", Frame1, 1300);
    Opt折条图->setChecked(true);
    Frame2 = band(this, "Frame2");
    Frame2->setGeometry(ui::TwipsRect(2530, kBandHeight + 30, 3700, kBandHeight));
    Opt按年分析 = option("Opt按年分析", "按年分析", Frame2, 120);
    Opt按月分析 = option("Opt按月分析", "按月分析", Frame2, 1300);
    Opt按日分析 = option("Opt按日分析", "按日分析", Frame2, 2480);
    Opt按日分析->setChecked(true);
    Frame6 = band(this, "Frame6");
    Frame6->setGeometry(ui::TwipsRect(6260, kBandHeight + 30, 5590, kBandHeight));
    std::tie(Label1, Label2) =
        makePeriod(Frame6, "Label1", "Label2",
                   {{100, 150, 800, 255}, {900, 100, 1250, 340}, {2250, 150, 800, 255}, {3050, 100, 1250, 340}});
    SmartNetXpButton显示所有日期 = button("SmartNetXpButton显示所有日期", "&A", Frame6, ui::TwipsRect(4400, 100, 500, 340));
    SmartNetXpButton显示所有日期->setToolTip(QStringLiteral("所有日期"));

    MSChart1 = new ui::Chart("MSChart1", this);
    // The grid keeps its designed place over the chart's left part, its designed font and colours.
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(200, 2 * kBandHeight + 200, 3000, 3000));
    MSFlexGrid1->setRows(1);
    // Column 0 stays without data, column 1 takes the period and column 2 the sum; SetSQL names
    // the last two when it draws the chart.
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->raise();

    // The range's first and last business date, the column the analysis selects by.
    useAllDates(QStringLiteral("libtab"), QStringLiteral("统计日期"));

    // The chart has the focus first and leaves on Esc.
    setTabOrder(MSChart1, SmartNetXpButton退出);
    UseChartFocus(MSChart1, [this] { SmartNetXpButton退出_Click(); });

    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };
    // The signal is clicked, not toggled: it comes from the user's click and not from setChecked,
    // so the defaults set above start no query, and a change of period starts one query instead of
    // one for each button that changes.
    QObject::connect(Opt按年分析, &QRadioButton::clicked, this, [this] { Opt按年分析_Click(); });
    QObject::connect(Opt按月分析, &QRadioButton::clicked, this, [this] { Opt按月分析_Click(); });
    QObject::connect(Opt按日分析, &QRadioButton::clicked, this, [this] { Opt按日分析_Click(); });
    QObject::connect(Opt直方图, &QRadioButton::clicked, this, [this] { Opt直方图_Click(); });
    QObject::connect(Opt折条图, &QRadioButton::clicked, this, [this] { Opt折条图_Click(); });
}

// Departments and dates are loaded before SetSQL, which reads WorkDept and both dates. Nothing
// else here starts the analysis, as Layout of this window only places controls.
void Frm收银营业分析::Form_Load() {
    // Not the frame's looks: the grid keeps its designed font and colours.
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    LoadDepartments();
    SetColor();
    LoadDates();
    // Set before SetSQL, which keeps the kind it finds on the chart. It has to agree with Opt折条图,
    // the button checked in the constructor.
    MSChart1->setKind(ui::Chart::Kind::Line);
    SetSQL();
    MSChart1->setFocus();
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setPanelText(1, QStringLiteral("F1:帮助     ESC:返回"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(8000));
    statusBar()->setPanelText(2, QString());
}

void Frm收银营业分析::SetColor() {
    PaintFrame(Frame3, MenuColor);
    for (QWidget* f : {Frame1, Frame2, Frame4, Frame6}) PaintFrame(f, AreaColor);
}

// Day is the fallback, so there is a valid period even if no button is checked.
Period Frm收银营业分析::period() const {
    if (Opt按年分析->isChecked()) return Period::Year;
    if (Opt按月分析->isChecked()) return Period::Month;
    return Period::Day;
}

// Reads the figures anew and redraws grid and chart. A failed read is reported and then treated as
// an empty result, so no figures of an earlier choice remain under the new heading.
void Frm收银营业分析::SetSQL() {
    const Period p = period();
    std::vector<std::vector<QVariant>> cells;
    QStringList heading{PeriodHeading(p, QStringLiteral("统计日期")), QStringLiteral("金额")};
    try {
        Amount(QStringLiteral("0"));  // the sums are shown as amounts: a bad decimals setting fails first
        PeriodSums sums;
        auto lib = db::Connection::open(LibDbPath());
        // One period can come back in several slices, and PeriodSums merges them: slices giving
        // 100 and 250 for the same year end as one row of 350. The cells are filled only after
        // runSliced returns true, so a run that stops early shows no partial sums.
        if (runSliced(*lib, reports::BusinessAnalysisQuery(p, startDate(), endDate(), WorkDept),
                      [&](const db::Rows& r) { sums.add(r); }))
            for (const auto& row : sums.rows().rows) cells.push_back({PeriodLabel(p, row[0]), FormatAmount(row[1].toDouble())});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Outside the try, so it also runs after an error. It must precede DrawChart, which takes its
    // labels from column 1 and its values from column 2 of this grid.
    MSFlexGrid1->bind(heading, cells);
    // One series of the periods; without a row the one bar of 0 the other chart windows draw.
    const ui::Chart::Kind kind = MSChart1->kind() == ui::Chart::Kind::Bar ? ui::Chart::Kind::Bar : ui::Chart::Kind::Line;
    DrawChart(MSChart1, GridChartRows(*MSFlexGrid1, 1, {2}, false), kind);
}

// Needs no query, since the chart keeps its data. The choice lasts because the next SetSQL takes
// the kind from the chart and not from the buttons.
void Frm收银营业分析::Opt直方图_Click() {
    if (Opt直方图->isChecked()) MSChart1->setKind(ui::Chart::Kind::Bar);
}

void Frm收银营业分析::Opt折条图_Click() {
    if (Opt折条图->isChecked()) MSChart1->setKind(ui::Chart::Kind::Line);
}

void Frm收银营业分析::Layout() {
    // A call during construction, before the chart exists, finds the null pointer and returns; the
    // bands it would move may not exist then either.
    if (!MSChart1) return;
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    const QRect f3 = Frame3->geometry(), f4 = Frame4->geometry();
    // Frame4 keeps its width and Frame3 takes the rest. At w = 12000 that is 12000 - 180 - 5400 =
    // 6420, and Frame4 follows 30 further on at 6450, as designed in the constructor.
    const int f3w = w - 180 - ui::PixelsToTwipsX(f4.width());
    Frame3->setGeometry(f3.x(), f3.y(), ui::TwipsToPixelsX(std::max(0, f3w)), f3.height());
    Frame4->move(Frame3->x() + Frame3->width() + ui::TwipsToPixelsX(30), f4.y());
    const int top = ui::PixelsToTwipsY(Frame1->geometry().bottom()) + 60;
    // The chart fills what the two bands leave: with h = 8000 its height is 8000 - 550 - 550 -
    // 1000 = 5900. The limits at 0 keep a very small window from giving negative sizes.
    MSChart1->setGeometry(ui::TwipsRect(200, top, std::max(0, w - 400),
                                        std::max(0, h - ui::PixelsToTwipsY(Frame3->height()) -
                                                        ui::PixelsToTwipsY(Frame2->height()) - 1000)));
    // The grid lies within the chart's area and would be covered if the chart were above it in the
    // stacking order.
    MSFlexGrid1->raise();
}
