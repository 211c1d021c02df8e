// The cashier reports over years of history with the month sums: five years of
// settled business ending on today's business date, 1,500 lines a day
// (HistoryData.h; `--dishes N` for a menu of N dishes, 5,000 by default). For the
// dish statistics over a closed month, two and five years, and the category
// statistics, business statistics and staff performance over two and five
// years: the first run (which sums every closed month in range from its lines),
// the run with the sums in place, the same report with the sums switched off
// and bare SQLite running the statements of the run with the sums in place (the
// lines of the partial and open months, the stored sums of the closed ones).
// The runs with and without the sums must show the same figures to the cent.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"
#include "reports/BusinessStatistics.h"
#include "reports/DishStatistics.h"
#include "reports/StaffPerformance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace bench;
using namespace reports;

namespace {

bool ok = true;

struct Range {
    const char* name;
    QDate from, to;
    int runs;
};

void clearSums() { monthsums::Clear(*db::Connection::open(LibDbPath()), QStringLiteral("main")); }

// One report over one range: what it shows as text, its line queries for the bare scan.
void measure(const QString& name, const Range& r, double targetMs, const std::function<QStringList()>& run,
             const std::vector<ReportQuery>& queries) {
    clearSums();
    QElapsedTimer e;
    e.start();
    QStringList shown = run();
    const double first = double(e.nsecsElapsed()) / 1e6;
    const auto [ours, b] = medianPair([&] { shown = run(); }, [&] { BareSliced(queries); }, r.runs);
    monthsums::SetEnabled(false);
    QStringList lines;
    const double off = medianOf(1, [&] { lines = run(); });
    monthsums::SetEnabled(true);
    if (shown != lines || shown.isEmpty()) {
        std::fprintf(stderr, "%s: the month sums show other figures than the lines\n", qPrintable(name));
        ok = false;
    }
    const QByteArray n = (name + u'_' + QString::fromLatin1(r.name)).toUtf8();
    print(n.constData(), ours, b, targetMs, 1.5);
    std::printf("BENCH %s_first_run ours_ms=%.2f bare_ms=%.2f\n", n.constData(), first, b);
    std::printf("BENCH %s_lines_only ours_ms=%.2f bare_ms=%.2f\n", n.constData(), off, b);
    std::fflush(stdout);
    ok = ok && ours < targetMs;
}

template <typename Row, typename F>
QStringList texts(const std::vector<Row>& rows, F text) {
    QStringList out;
    for (const Row& r : rows) out << text(r);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    HistoryShape shape = YearsOfHistory(5);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dishes") == 0) shape.dishes = std::atoi(argv[i + 1]);
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();
    SalesCommission = 5;

    QElapsedTimer gen;
    gen.start();
    FillHistory(shape);
    std::printf("history of %d bills, %d dishes, %s to %s generated in %.1f s\n", shape.bills, shape.dishes,
                qPrintable(shape.firstDay.toString("yyyy-MM-dd")), qPrintable(today.toString("yyyy-MM-dd")),
                double(gen.elapsed()) / 1000);
    const QDate lastMonth = monthsums::FirstOpenMonth().addMonths(-1);
    const Range month{"month", lastMonth, lastMonth.addMonths(1).addDays(-1), 9};
    const Range years2{"2_years", today.addYears(-2).addDays(1), today, 5};
    const Range years5{"5_years", shape.firstDay, today, 3};

    auto lib = db::Connection::open(LibDbPath());
    for (const Range& r : {month, years2, years5}) {
        const DishFilter f{r.from, r.to, {}, {}, {}};
        measure("dish_statistics", r, 300, [&] {
            return texts(RunDishStatistics(*lib, f), [](const DishRow& d) {
                return d.name + u'|' + QString::number(d.quantity) + u'|' + d.amount + u'|' + d.margin;
            });
        }, {DishStatisticsQuery(f)});
    }
    CategoryFilter cf{{}, {}, {}, {}, {}, {}};
    for (int c = 1; c <= 4; ++c) cf.children.push_back({QStringLiteral("C%1").arg(c), QStringLiteral("大类%1").arg(c)});
    for (const Range& r : {years2, years5}) {
        cf.from = r.from;
        cf.to = r.to;
        measure("category_statistics", r, 300, [&] {
            return texts(RunCategoryStatistics(*lib, cf),
                         [](const CategoryRow& c) { return c.name + u'|' + c.quantity + u'|' + c.amount + u'|' + c.margin; });
        }, {CategoryStatisticsQuery(cf)});
    }
    for (const Range& r : {years2, years5}) {
        const BusinessFilter f{r.from, r.to, {}};
        const BusinessStatistics s(f);
        std::vector<ReportQuery> queries;
        for (int i = 0; i < BusinessStatistics::kQueries; ++i) queries.push_back(s.query(i));
        measure("business_statistics", r, r.runs == 5 ? 300 : 750, [&] {
            const BusinessFigures b = RunBusinessStatistics(*lib, f);
            QStringList out{b.takings, b.discounts, b.sales, b.gifts, b.returns, b.roomFees, b.deposits, b.freeBills};
            for (const auto* rows : {&b.categories, &b.payments})
                out += texts(*rows, [](const AmountRow& a) { return a.name + u'|' + a.amount; });
            return out;
        }, queries);
    }
    for (const Range& r : {years2, years5}) {
        const StaffFilter f{r.from, r.to, {}, SalesCommission};
        std::vector<ReportQuery> queries;
        for (StaffList list : {StaffList::Cashiers, StaffList::Waiters, StaffList::Salesmen}) queries.push_back(StaffQuery(list, f));
        measure("staff_performance", r, r.runs == 5 ? 300 : 750, [&] {
            QStringList out;
            for (StaffList list : {StaffList::Cashiers, StaffList::Waiters, StaffList::Salesmen})
                out += texts(RunStaffList(*lib, list, f),
                             [](const StaffRow& s) { return s.name + u'|' + s.amount + u'|' + s.commission; });
            return out;
        }, queries);
    }
    return ok ? 0 : 1;
}
