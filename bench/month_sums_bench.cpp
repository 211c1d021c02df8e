// The cashier statistics over years of history with the month sums, each timed through its
// window as a person waits on it (the query handler, its grids and chart filled): the business
// statistics, the category statistics of the tree's first node, the staff performance and the
// dish statistics. `--years N` years of settled business end on today's business date (5 unless
// given), 1,500 lines a day (HistoryData.h; `--dishes N` for a menu of N dishes, 5,000 unless
// given). The sums are brought up to date first, as the background catch-up does after an
// upgrade (its time is told); then each report over a day, a closed month, the last closed year,
// five years and, on more years, the whole span. Bare SQLite runs the statements of the same
// reading on lib.mdb kept open: the lines of the partial and open months, the same stored
// months and runs of months ours reads for the closed ones.
//
// Ten years should cost what five cost: the whole span is told beside the five years of the same
// file (at most twice). A day, a month or a year should cost what a month costs on a file of one
// month: a file of the last closed month and the open one is generated first and its day and month
// timed, and the same ranges on the years are told beside them (judged by their ratio from 5 ms on,
// below by their target of a few milliseconds). Every report shows the same figures with the sums
// switched off, to the cent.
#include "BareFile.h"
#include "BoardData.h"
#include "HistoryData.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"
#include "reports/BusinessStatistics.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银业绩统计.h"
#include "reports/Frm收银营业分析.h"
#include "reports/Frm收银营业统计.h"
#include "reports/Frm收银菜单分类统计.h"
#include "reports/Frm收银菜单统计.h"
#include "reports/StaffPerformance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

using namespace bench;
using namespace reports;

namespace {

bool ok = true;

// Under this a figure is judged by its target alone: there the window's own work (its grids, chart
// and status bar, no bare work) is most of it, and a millisecond of noise a ratio.
constexpr double kRatioFromMs = 5;

struct Range {
    QString name;
    QDate from, to;
    int runs;
    double targetMs;
};

QStringList gridTexts(const ui::FlexGrid* g) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

void setRange(QueryFrame& w, const Range& r) {
    w.Cmd开始日期->setCaption(r.from.toString("yyyy-MM-dd"));
    w.Cmd结束日期->setCaption(r.to.toString("yyyy-MM-dd"));
}

// A report as its window runs it: the handler, what it shows, the queries bare reads.
struct Report {
    QString name;
    QueryFrame* window;
    std::function<void()> run;
    std::function<QStringList()> shown;
    std::function<std::vector<ReportQuery>(const Range&)> queries;
    // The dish statistics fill a grid of every dish, no bare work: judged by a target of their own alone.
    double targetMs = 0, ratio = 1.5;
    // One row per month: its whole span grows with the months it lists, bare's alike.
    bool listsMonths = false;
};

// The four windows over the program folder in force, loaded, on the tree's first node where they have a tree.
struct Windows {
    Frm收银营业统计 business;
    Frm收银菜单分类统计 categories;
    Frm收银业绩统计 staff;
    Frm收银菜单统计 dishes;
    Frm收银营业分析 analysis;
    std::vector<Report> reports;

    Windows() {
        business.Form_Load();
        analysis.Form_Load();
        staff.Form_Load();
        for (LineStatisticsWindow* w : std::initializer_list<LineStatisticsWindow*>{&categories, &dishes}) {
            if (w == &categories) categories.Form_Load();
            else dishes.Form_Load();
            w->TreeView1->selectIndex(1);
        }
        reports = {
            {"business_statistics", &business, [this] { business.SetSQL(); },
             [this] {
                 QStringList out;
                 for (QLineEdit* t : {business.Text1, business.Text2, business.Text3, business.Text4, business.Text5,
                                      business.Text6, business.Text7, business.Text8})
                     out << t->text();
                 return out + gridTexts(business.MSFlexGrid1) + gridTexts(business.MSFlexGrid3);
             },
             [](const Range& r) {
                 const BusinessStatistics s({r.from, r.to, {}});
                 std::vector<ReportQuery> q;
                 for (int i = 0; i < BusinessStatistics::kQueries; ++i) q.push_back(s.query(i));
                 return q;
             }},
            {"category_statistics", &categories, [this] { categories.SetSQL(); },
             [this] { return gridTexts(categories.MSFlexGrid2); },
             [this](const Range&) { return std::vector<ReportQuery>{CategoryStatisticsQuery(categories.filter())}; }},
            {"staff_performance", &staff, [this] { staff.SetSQL(); },
             [this] { return gridTexts(staff.MSFlexGrid1) + gridTexts(staff.MSFlexGrid2) + gridTexts(staff.MSFlexGrid3); },
             [this](const Range&) {
                 std::vector<ReportQuery> q;
                 for (StaffList list : {StaffList::Cashiers, StaffList::Waiters, StaffList::Salesmen})
                     q.push_back(StaffQuery(list, staff.filter()));
                 return q;
             }},
            {"dish_statistics", &dishes, [this] { dishes.SetSQL(); }, [this] { return gridTexts(dishes.MSFlexGrid2); },
             [this](const Range&) { return std::vector<ReportQuery>{DishStatisticsQuery(dishes.filter())}; }, 600, 0},
        };
        for (const auto& [name, option, period] :
             {std::tuple{"business_analysis_by_year", analysis.Opt按年分析, Period::Year},
              std::tuple{"business_analysis_by_month", analysis.Opt按月分析, Period::Month}})
            reports.push_back({name, &analysis,
                               [this, option = option] {
                                   option->setChecked(true);
                                   analysis.SetSQL();
                               },
                               [this] { return gridTexts(analysis.MSFlexGrid1); },
                               [this, period = period](const Range&) {
                                   return std::vector<ReportQuery>{
                                       BusinessAnalysisQuery(period, analysis.startDate(), analysis.endDate(), WorkDept)};
                               },
                               0, 1.5, period == Period::Month});
    }
};

// The history generated into the program folder in force and its sums brought up to date.
void generate(const HistoryShape& shape) {
    QElapsedTimer e;
    e.start();
    FillHistory(shape);
    std::printf("history of %d bills, %d dishes, %s to %s generated in %.1f s\n", shape.bills, shape.dishes,
                qPrintable(shape.firstDay.toString("yyyy-MM-dd")),
                qPrintable(shape.firstDay.addDays(shape.days - 1).toString("yyyy-MM-dd")), double(e.elapsed()) / 1000);
    e.restart();
    monthsums::CatchUp::SetPauses(0, 0);
    monthsums::CatchUp catchUp({LibDbPath()});
    if (!catchUp.run()) std::fprintf(stderr, "the catch-up did not sum every month\n");
    std::printf("catch-up: %d units summed in %.1f s\n", catchUp.summed(), double(e.elapsed()) / 1000);
    std::fflush(stdout);
}

// Each report over the range: a first run untimed, then ours through the window and bare in
// turns; once with the sums off, which must show the same. The medians by report.
std::map<QString, double> measure(Windows& w, const Range& r, const BareFile& bare, bool linesToo, const char* prefix) {
    std::map<QString, double> out;
    for (const Report& report : w.reports) {
        setRange(*report.window, r);
        QElapsedTimer first;
        first.start();
        report.run();
        const double firstMs = double(first.nsecsElapsed()) / 1e6;
        const QStringList shown = report.shown();
        const std::vector<ReportQuery> queries = report.queries(r);
        const auto [ours, b] = medianPair(report.run, [&] { BareSliced(bare, queries); }, r.runs);
        const QByteArray name = (QString::fromLatin1(prefix) + report.name + u'_' + r.name).toUtf8();
        if (report.shown() != shown) {
            std::fprintf(stderr, "%s: another run shows other figures\n", name.constData());
            ok = false;
        }
        const double target = report.targetMs > 0 ? report.targetMs : r.targetMs;
        const double ratio = b >= kRatioFromMs ? report.ratio : 0;
        print(name.constData(), ours, b, target, ratio);
        std::printf("BENCH %s_first_run ours_ms=%.2f\n", name.constData(), firstMs);
        ok = ok && Within(ours, b, target, ratio);
        if (linesToo) {
            monthsums::SetEnabled(false);
            QElapsedTimer e;
            e.start();
            report.run();
            const double off = double(e.nsecsElapsed()) / 1e6;
            const QStringList lines = report.shown();
            monthsums::SetEnabled(true);
            if (lines != shown || shown.size() < 2) {
                std::fprintf(stderr, "%s: the month sums show other figures than the lines\n", name.constData());
                ok = false;
            }
            std::printf("BENCH %s_lines_only ours_ms=%.2f\n", name.constData(), off);
        }
        std::fflush(stdout);
        out[report.name] = ours;
    }
    return out;
}

// The figures of the years beside those they should cost no more than `ratio` times; told alone for
// a report judged by its target alone, and beside a shorter span for one that lists every month.
void beside(const Windows& w, const char* what, const std::map<QString, double>& ours,
            const std::map<QString, double>& base, double ratio, bool spans = false) {
    for (const auto& [name, ms] : ours) {
        const double b = base.at(name);
        const auto report = std::find_if(w.reports.begin(), w.reports.end(), [&](const Report& r) { return r.name == name; });
        if (b < kRatioFromMs || report->ratio == 0 || (spans && report->listsMonths)) {
            std::printf("INFO %s_%s ours_ms=%.2f bare_ms=%.2f\n", qPrintable(name), what, ms, b);
            continue;
        }
        std::printf("INFO %s_%s ours_ms=%.2f bare_ms=%.2f target_ratio=%g\n", qPrintable(name), what, ms, b, ratio);
        ok = ok && ms <= ratio * b;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    int years = 5, dishes = kHistoryDishes;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--dishes") == 0) dishes = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--years") == 0) years = std::max(5, std::atoi(argv[i + 1]));
    }
    Decimals = 2;
    CurDept.clear();
    WorkDept.clear();
    SalesCommission = 5;
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    const QDate lastMonth = monthsums::FirstOpenMonth().addMonths(-1);
    // A day, a month or a year costs what a month costs on one month's file: a few milliseconds.
    const Range day{"day", lastMonth.addDays(14), lastMonth.addDays(14), 15, 20};
    const Range month{"month", lastMonth, lastMonth.addMonths(1).addDays(-1), 15, 20};

    // One month: the last closed one and the open one up to today.
    std::map<QString, double> dayOnAMonth, monthOnAMonth;
    {
        QTemporaryDir dir;
        FreshProgramFolder(dir.path());
        HistoryShape shape;
        shape.dishes = dishes;
        shape.firstDay = lastMonth;
        shape.days = int(lastMonth.daysTo(today)) + 1;
        shape.bills = shape.days * 150;
        generate(shape);
        const BareFile bare(LibDbPath());
        Windows w;
        dayOnAMonth = measure(w, day, bare, false, "one_month_");
        monthOnAMonth = measure(w, month, bare, false, "one_month_");
    }

    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    HistoryShape shape = YearsOfHistory(years);
    shape.dishes = dishes;
    generate(shape);
    const BareFile bare(LibDbPath());
    Windows w;
    const int lastYear = lastMonth.year() - (lastMonth.month() == 12 ? 0 : 1);
    const Range year{"year", QDate(lastYear, 1, 1), QDate(lastYear, 12, 31), 15, 20};
    const Range years5{"5_years", today.addYears(-5).addDays(1), today, 9, 300};
    beside(w, "day_beside_one_month", measure(w, day, bare, true, ""), dayOnAMonth, 1.5);
    beside(w, "month_beside_one_month", measure(w, month, bare, true, ""), monthOnAMonth, 1.5);
    beside(w, "year_beside_one_month", measure(w, year, bare, true, ""), monthOnAMonth, 1.5);
    const std::map<QString, double> five = measure(w, years5, bare, years == 5, "");
    if (years > 5) {
        const Range all{QStringLiteral("%1_years").arg(years), shape.firstDay, today, 9, 600};
        beside(w, qPrintable(all.name + QStringLiteral("_beside_5_years")), measure(w, all, bare, true, ""), five, 2, true);
    }
    return ok ? 0 : 1;
}
