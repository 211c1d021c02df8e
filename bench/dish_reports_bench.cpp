// The dish and period reports on two years of settled business
// (HistoryData.h): the dish statistics, the category statistics of a node with
// 10 children and the staff performance over one month and the two years; the
// department summary and the business analysis (by year, month of the year
// and day) over the two years; the sold-dish query over the two years: its
// first screen, its count and totals, and the process's peak memory. Ours runs
// the windows' widget-free queries as the windows do, in month slices merged
// in memory (the department summary and the business analysis also as the
// window runs them, with grid and chart); bare SQLite runs the same
// statements once over the whole range, stepping every column, on lib.mdb kept
// open, and for the reports that read the month sums (dish, category, staff and
// the analysis by year and month) the statements of their slices: the same
// stored sums ours reads.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银营业分析.h"
#include "reports/Frm收银部门汇总.h"
#include "reports/Frm收银销售菜单查询.h"
#include "reports/SoldDishes.h"
#include "reports/StaffPerformance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace bench;

namespace {

// The statements once each over the whole range, on lib.mdb kept open (its connection brings the
// query dialect's Format and Val).
double bare(const BareFile& lib, const std::vector<ReportQuery>& queries) {
    double sum = 0;
    for (const ReportQuery& q : queries) sum += bareQuery(lib, q.sql().toUtf8().constData(), q.params());
    return sum;
}

struct Range {
    const char* name;
    QDate from, to;
    double targetMs;
    int runs;
};

bool ok = true;

void report(const char* name, double ours, double bareMs, double targetMs) {
    print(name, ours, bareMs, targetMs, 1.5);
    ok = ok && ours < targetMs && ours <= 1.5 * bareMs;
}

void setRange(reports::ReportWindow& w, const QDate& from, const QDate& to) {
    w.Cmd开始日期->setCaption(from.toString("yyyy-MM-dd"));
    w.Cmd结束日期->setCaption(to.toString("yyyy-MM-dd"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    const HistoryShape shape;
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();
    WorkDept.clear();
    SalesCommission = 5;

    QElapsedTimer gen;
    gen.start();
    FillHistory(shape);
    std::printf("history of %d bills generated in %.1f s\n", shape.bills, double(gen.elapsed()) / 1000);
    const BareFile bareLib(LibDbPath());
    const QDate first = shape.firstDay, last = shape.firstDay.addDays(shape.days - 1);
    const Range month{"month", QDate(2024, 6, 1), QDate(2024, 6, 30), 300, 9};
    const Range years{"2_years", first, last, 300, 3};

    // The dish statistics of every category, all line kinds.
    for (const Range& r : {month, years}) {
        auto lib = db::Connection::open(LibDbPath());
        const reports::DishFilter f{r.from, r.to, {}, {}, {}};
        std::size_t rows = 0;
        const auto [ours, b] = medianPair([&] { rows = reports::RunDishStatistics(*lib, f).size(); },
                                          [&] { BareSliced(bareLib, {reports::DishStatisticsQuery(f)}); }, r.runs);
        if (rows != std::size_t(shape.dishes)) std::fprintf(stderr, "dish statistics %s: %zu dishes\n", r.name, rows);
        report(QStringLiteral("dish_statistics_%1").arg(r.name).toUtf8().constData(), ours, b, r.targetMs);
    }

    // The staff performance: the cashiers, the waiters and the salesmen.
    for (const Range& r : {month, years}) {
        auto lib = db::Connection::open(LibDbPath());
        const reports::StaffFilter f{r.from, r.to, {}, SalesCommission};
        std::size_t rows = 0;
        const auto [ours, b] = medianPair(
            [&] {
                rows = 0;
                for (auto list : {reports::StaffList::Cashiers, reports::StaffList::Waiters, reports::StaffList::Salesmen})
                    rows += reports::RunStaffList(*lib, list, f).size();
            },
            [&] {
                BareSliced(bareLib, {reports::StaffQuery(reports::StaffList::Cashiers, f),
                            reports::StaffQuery(reports::StaffList::Waiters, f),
                            reports::StaffQuery(reports::StaffList::Salesmen, f)});
            },
            r.runs);
        if (rows == 0) std::fprintf(stderr, "staff performance %s: nothing listed\n", r.name);
        report(QStringLiteral("staff_performance_%1").arg(r.name).toUtf8().constData(), ours, b, r.targetMs);
    }

    // The department summary over the two years.
    {
        Frm收银部门汇总 w;
        w.Form_Load();
        setRange(w, first, last);
        const double ours = medianOf(9, [&] { w.SetSQL(); });
        if (w.MSFlexGrid1->rows() != 1 + kHistoryDepts) std::fprintf(stderr, "department summary: not every department\n");
        // Bare runs in turns with the query, its like; the window, judged by its target (its grid and chart
        // are no bare work), is told beside the same bare median.
        auto lib = db::Connection::open(LibDbPath());
        const auto [query, b] = medianPair([&] { reports::RunDepartmentSummary(*lib, first, last); },
                                           [&] { bare(bareLib, {reports::DepartmentSummaryQuery(first, last)}); }, 9);
        print("department_summary_2_years", ours, b, 300, 0);
        ok = ok && ours < 300;
        report("department_summary_query_2_years", query, b, 300);
    }

    // The business analysis over the two years, by each period.
    {
        Frm收银营业分析 w;
        w.Form_Load();
        setRange(w, first, last);
        const struct {
            const char* name;
            QRadioButton* option;
            Period period;
            int rows;
        } periods[] = {
            {"business_analysis_by_year_2_years", w.Opt按年分析, Period::Year, 2},
            {"business_analysis_by_month_2_years", w.Opt按月分析, Period::Month,
             (last.year() - first.year()) * 12 + last.month() - first.month() + 1},
            {"business_analysis_by_day_2_years", w.Opt按日分析, Period::Day, shape.days},
        };
        for (const auto& p : periods) {
            p.option->setChecked(true);
            const double ours = medianOf(9, [&] { w.SetSQL(); });
            if (w.MSFlexGrid1->rows() != 1 + p.rows) std::fprintf(stderr, "%s: %d rows\n", p.name, w.MSFlexGrid1->rows() - 1);
            // The same without the window: the query's part, timed in turns with bare, and the chart's.
            auto lib = db::Connection::open(LibDbPath());
            const auto [query, b] =
                medianPair([&] { reports::RunBusinessAnalysis(*lib, p.period, first, last, {}); },
                           [&] { BareSliced(bareLib, {reports::BusinessAnalysisQuery(p.period, first, last, {})}); }, 9);
            print(p.name, ours, b, 300, 0);
            ok = ok && ours < 300;
            report(QByteArray(p.name).replace("_2_years", "_query_2_years").constData(), query, b, 300);
            const double chart = medianOf(9, [&] {
                DrawChart(w.MSChart1, GridChartRows(*w.MSFlexGrid1, 1, {2}, false), ui::Chart::Kind::Line);
            });
            std::printf("BENCH %s ours_ms=%.2f\n", QByteArray(p.name).replace("_2_years", "_chart_2_years").constData(), chart);
        }
    }

    // The sold-dish query over the two years: the first screen (the first page
    // of a fresh list), the count and totals, the window's whole run and its memory.
    {
        const reports::SoldDishFilter f{first, last, {}, {}, {}, {}};
        auto lib = db::Connection::open(LibDbPath());
        std::size_t pageRows = 0;
        ReportQuery page = reports::SoldDishList(f);
        const auto [screen, screenBare] = medianPair(
            [&] {
                KeysetPager pager = reports::SoldDishPager(f);
                pageRows = pager.page(*lib, 0).size();
            },
            [&] {
                ReportQuery q = page;
                bare(bareLib, {q.orderBy(QStringLiteral("日期, rowid")).limit(200)});
            },
            9);
        if (pageRows == 0) std::fprintf(stderr, "sold dishes: an empty first screen\n");
        report("sold_dishes_first_screen_2_years", screen, screenBare, 200);

        reports::SoldDishTotals totals;
        const auto [count, countBare] = medianPair([&] { totals = reports::ReadSoldDishTotals(*lib, f); },
                                                   [&] { bare(bareLib, {reports::SoldDishTotalsQuery(f)}); }, 3);
        if (totals.rows != qint64(shape.bills) * shape.linesPerBill)
            std::fprintf(stderr, "sold dishes: %lld lines counted\n", qlonglong(totals.rows));
        report("sold_dishes_count_and_totals_2_years", count, countBare, 1500);

        Frm收银销售菜单查询 w;
        w.Form_Load();
        setRange(w, first, last);
        ResetPeak();
        const double window = medianOf(3, [&] {
            w.SetSQL();
            w.rowsAsTheyCome().waitForEnd();  // the whole: every month counted
        });
        const double peak = PeakMb();
        std::printf("BENCH sold_dishes_window_2_years ours_ms=%.2f\n", window);
        std::printf("BENCH sold_dishes_peak_memory_mb ours_mb=%.0f target_mb=200\n", peak);
        ok = ok && peak < 200;
    }

    // The category statistics of a node with 10 children: every dish moved below
    // C1, spread over its children C1-1 .. C1-10 and their leaves (a dish stays
    // in one category); the indexes over the key are built again afterwards.
    {
        auto lib = db::Connection::open(LibDbPath());
        QElapsedTimer e;
        e.start();
        const db::Rows indexes = lib->query(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='tdrink' AND sql LIKE '%分类代码%'"));
        for (const auto& i : indexes.rows) lib->exec(QStringLiteral("DROP INDEX \"%1\"").arg(i[0].toString()));
        lib->exec(QStringLiteral("UPDATE tdrink SET 分类代码 = 'C1-' || (CAST(substr(名称, 2) AS INTEGER) % 10 + 1) || '-' || "
                                 "(CAST(substr(名称, 2) AS INTEGER) / 10 % 3 + 1)"));
        for (const auto& i : indexes.rows) lib->exec(i[1].toString());
        // The lines changed behind the month sums' back: they are summed again.
        monthsums::Clear(*lib, QStringLiteral("main"));
        std::printf("dishes moved below a node of 10 children in %.1f s\n", double(e.elapsed()) / 1000);
        reports::CategoryFilter f{{}, {}, {}, QStringLiteral("C1"), {}, {}};
        for (int c = 1; c <= 10; ++c)
            f.children.push_back({QStringLiteral("C1-%1").arg(c), QStringLiteral("子类%1").arg(c)});
        for (const Range& r : {month, years}) {
            f.from = r.from;
            f.to = r.to;
            std::vector<reports::CategoryRow> rows;
            const auto [ours, b] = medianPair([&] { rows = reports::RunCategoryStatistics(*lib, f); },
                                              [&] { BareSliced(bareLib, {reports::CategoryStatisticsQuery(f)}); }, r.runs);
            if (rows.size() != 10 || rows.back().amount == QStringLiteral("0.00"))
                std::fprintf(stderr, "category statistics %s: a child without lines\n", r.name);
            report(QStringLiteral("category_statistics_10_children_%1").arg(r.name).toUtf8().constData(), ours, b,
                   r.targetMs);
        }
    }
    return ok ? 0 : 1;
}
