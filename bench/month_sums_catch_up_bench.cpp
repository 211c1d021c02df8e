// The month sums brought up to date in the background after an initialisation (the sums gone,
// as after an upgrade): five years of settled business, 1,500 lines a day (HistoryData.h), and
// car.mdb's purchasing spread over the same days (PurchaseData.h); `--years N`, `--lib-only` for
// the catch-up of lib.mdb alone. Figures:
// - the front desk of another workstation (another process) beside the whole catch-up: a 10-line
//   bill settled every half second as the settlement window settles it (the bill read as it
//   opens, then the payment), and halfway between two a waiter's 10-line confirmation as order
//   entry makes it (its stock taken in car.mdb); the same front desk for as long with nothing
//   beside it. Each summed up beside and alone (count, median, longest, share over 100 ms): the
//   longest under 100 ms, and no more over 100 ms beside than alone (those two figures are
//   counts, printed in the ms fields);
// - a settlement at this workstation beside the first half minute of the catch-up, against as
//   many with nothing beside them;
// - the first dish statistics after the catch-up is done, over two years and over last month,
//   against the bare SQLite reading of the same store on a connection kept open (the whole
//   closed months from 月汇总菜品, the open parts from the lines); the target is the figure with
//   the sums in place after a normal day (each first reading the median of one after the
//   catch-up and a few after a change to the file). Its first run without the catch-up is
//   printed beside it.
#include "BareFile.h"
#include "BoardData.h"
#include "FrontDesk.h"
#include "HistoryData.h"
#include "PurchaseData.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"
#include "reports/DishStatistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace bench;
using namespace reports;

namespace {

// This workstation's settlements beside the catch-up's first half minute, and as many alone.
constexpr int kHereSettlements = 60;
// The front desk's steps prepared: more than two runs as long as a catch-up of five years take.
constexpr int kFrontDeskSteps = 2000;

void forgetSums() {
    monthsums::Clear(*db::Connection::open(LibDbPath()), QStringLiteral("main"));
    db::Connection::open(CarDbPath())->exec("DELETE FROM 月汇总");
}

struct CatchUpRun {
    double ms = 0;
    int units = 0, gaveWay = 0;
};

QStringList catchUpFiles;  // lib.mdb, and car.mdb unless --lib-only

// The catch-up in the background while `beside` runs; to its end when `whole`, else stopped then.
CatchUpRun catchUpBeside(bool whole, const std::function<void(const std::function<bool()>& running)>& beside) {
    monthsums::CatchUp c(catchUpFiles);
    QElapsedTimer e;
    e.start();
    c.start();
    beside([&] { return c.running(); });
    while (whole && c.running()) QThread::msleep(5);
    CatchUpRun r{double(e.nsecsElapsed()) / 1e6, c.total(), c.gaveWay()};
    c.stop();
    if (whole && c.summed() != c.total()) std::fprintf(stderr, "the catch-up summed %d months of %d\n", c.summed(), c.total());
    return r;
}

// On a connection of lib.mdb kept open, as ours reads on one.
double bareDishes(sqlite3* c, const DishFilter& f) {
    const QDate open = monthsums::FirstOpenMonth();
    const QDate firstWhole = f.from.day() == 1 ? f.from : QDate(f.from.year(), f.from.month(), 1).addMonths(1);
    const ReportQuery lines = DishStatisticsQuery(f);
    double sum = 0;
    if (f.from < firstWhole) {
        const ReportQuery head = lines.over(f.from, firstWhole.addDays(-1));
        sum += bareQuery(c, head.sql().toUtf8().constData(), head.params());
    }
    // The day after the last whole closed month of the range.
    const QDate lastWhole = std::min(open, f.to.addDays(1).day() == 1 ? f.to.addDays(1) : QDate(f.to.year(), f.to.month(), 1));
    sum += bareQuery(c,
                     "SELECT 名称, sum(数量), 单位, 单价, sum(小计), sum(毛利) FROM 月汇总菜品 WHERE 月份 >= ? AND 月份 < ? "
                     "GROUP BY 名称, 单位, 单价",
                     {firstWhole.toString("yyyy-MM-dd"), lastWhole.toString("yyyy-MM-dd")});
    if (lastWhole <= f.to) {
        const ReportQuery tail = lines.over(lastWhole, f.to);
        sum += bareQuery(c, tail.sql().toUtf8().constData(), tail.params());
    }
    return sum;
}

// A change to lib.mdb that alters no figure, made by a connection of its own and closed.
constexpr int kFirstReadings = 5;
void touchLib() {
    sqlite3* t = OpenBare(LibDbPath());
    sqlite3_busy_timeout(t, 5000);
    // A row added and taken away again: a write rewriting a row as it was commits nothing.
    sqlite3_exec(t,
                 "BEGIN; INSERT INTO libtab (台号, 部门) VALUES ('计时', ''); "
                 "DELETE FROM libtab WHERE rowid=last_insert_rowid(); COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_close(t);
}

QStringList dishes(db::Connection& lib, const DishFilter& f) {
    QStringList out;
    for (const DishRow& d : RunDishStatistics(lib, f))
        out << d.name + u'|' + QString::number(d.quantity) + u'|' + d.amount + u'|' + d.margin;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--front-desk") == 0) {
        QCoreApplication app(argc, argv);
        return frontDesk(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]),
                         QString::fromLocal8Bit(argv[5]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    int years = 5;
    bool withCar = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--years") == 0 && i + 1 < argc) years = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--lib-only") == 0) withCar = false;
    }
    const HistoryShape shape = YearsOfHistory(years);
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    QTemporaryDir dir;
    QElapsedTimer gen;
    gen.start();
    FreshFrontDeskFolder(dir.path(), shape, withCar, kFrontDeskSteps);
    catchUpFiles = withCar ? QStringList{LibDbPath(), CarDbPath()} : QStringList{LibDbPath()};
    const std::vector<QString> here = openBills(2 * kHereSettlements, QStringLiteral("S"));
    std::printf("# history of %d bills, %s to %s%s, generated in %.1f s\n", shape.bills,
                qPrintable(shape.firstDay.toString("yyyy-MM-dd")), qPrintable(today.toString("yyyy-MM-dd")),
                withCar ? " with car.mdb's purchasing over the same days" : "", double(gen.elapsed()) / 1000);
    std::fflush(stdout);
    bool ok = true;

    // This workstation's cashier settles while the catch-up runs its first half minute, then as
    // many alone.
    forgetSums();
    std::vector<double> beside, byItself;
    const CatchUpRun ran = catchUpBeside(false, [&](const std::function<bool()>& running) {
        for (int i = 0; running() && i < kHereSettlements; ++i) {
            beside.push_back(settle(here[std::size_t(i)]));
            QThread::msleep(kPaceMs);
        }
    });
    for (int i = kHereSettlements; i < 2 * kHereSettlements; ++i) {
        byItself.push_back(settle(here[std::size_t(i)]));
        QThread::msleep(kPaceMs);
    }
    const Summary a = summaryOf(byItself), b = summaryOf(beside);
    std::printf("# the catch-up's first %.1f s beside %d settlements here, gave way %d times; settlement median %.2f ms "
                "beside, %.2f alone (of %d)\n",
                ran.ms / 1000, b.n, ran.gaveWay, b.median, a.median, a.n);
    print("settlement_beside_catch_up_longest", b.longest, a.longest, 100, 3);
    ok = ok && b.longest < 100;

    // Another workstation's front desk beside the whole catch-up.
    forgetSums();
    CatchUpRun there;
    const Times besideTimes = frontDeskBeside(dir.path(), 0, [&] {
        there = catchUpBeside(true, [](const std::function<bool()>&) {});
    });
    std::printf("# catch-up of %d store months%s in %.1f s beside another workstation's front desk, gave way %d times\n",
                there.units, withCar ? " of lib.mdb and car.mdb" : " of lib.mdb", there.ms / 1000, there.gaveWay);
    std::fflush(stdout);

    // The first dish statistics after the catch-up, and after a normal day.
    auto lib = db::Connection::open(LibDbPath());
    const BareFile bareLib(LibDbPath());
    const QDate lastMonth = monthsums::FirstOpenMonth().addMonths(-1);
    struct Range {
        const char* name;
        DishFilter f;
        double target;
    };
    for (const Range& r : {Range{"2_years", {today.addYears(-2).addDays(1), today, {}, {}, {}}, 1000},
                           Range{"month", {lastMonth, lastMonth.addMonths(1).addDays(-1), {}, {}, {}}, 300}}) {
        // Bare's first reading of the same stored rows beside ours' first; then again after each of
        // a few changes to lib.mdb by another connection, which every connection's pages go stale
        // on as on the catch-up's last commit: the medians. Then both on a normal day, in turns.
        QStringList first;
        std::vector<double> oursFirsts, bareFirsts;
        for (int k = 0; k < kFirstReadings; ++k) {
            if (k > 0) touchLib();
            QElapsedTimer e;
            e.start();
            const QStringList listed = dishes(*lib, r.f);
            oursFirsts.push_back(double(e.nsecsElapsed()) / 1e6);
            if (k == 0) first = listed;
            e.restart();
            bareDishes(bareLib, r.f);
            bareFirsts.push_back(double(e.nsecsElapsed()) / 1e6);
        }
        const double ours = medianOfTimes(oursFirsts), bareFirst = medianOfTimes(bareFirsts);
        const auto [normalDay, bare] = medianPair([&] { dishes(*lib, r.f); }, [&] { bareDishes(bareLib, r.f); }, 3);
        QStringList lines;
        monthsums::SetEnabled(false);
        lines = dishes(*lib, r.f);
        monthsums::SetEnabled(true);
        if (first != lines || first.isEmpty()) {
            std::fprintf(stderr, "%s: the sums show other figures than the lines\n", r.name);
            ok = false;
        }
        const QByteArray name = QByteArray("dish_statistics_first_after_catch_up_") + r.name;
        print(name.constData(), ours, bareFirst, r.target, 1.5);
        std::printf("BENCH dish_statistics_%s_normal_day ours_ms=%.2f bare_ms=%.2f\n", r.name, normalDay, bare);
        ok = ok && ours < r.target;
    }

    // The same front desk for as long with nothing beside it.
    const Times aloneTimes = frontDeskBeside(dir.path(), besideTimes.next, [&] { QThread::msleep(ulong(there.ms)); });
    ok = judgeBesideAlone("settlement_of_another_workstation", "catch_up", "the catch-up", besideTimes.settlements, aloneTimes.settlements) && ok;
    ok = judgeBesideAlone("confirmation_of_another_workstation", "catch_up", "the catch-up", besideTimes.confirmations, aloneTimes.confirmations) && ok;

    // Without the catch-up the first report sums the months itself.
    monthsums::Clear(*lib, QStringLiteral("main"));
    QElapsedTimer e;
    e.start();
    dishes(*lib, {today.addYears(-2).addDays(1), today, {}, {}, {}});
    std::printf("BENCH dish_statistics_first_without_catch_up_2_years ours_ms=%.2f\n", double(e.nsecsElapsed()) / 1e6);
    return ok ? 0 : 1;
}
