// The cashier reports on two years of settled business (HistoryData.h): the
// bill history's first screen with its count and totals, over one month and
// the two years, with the process's peak memory; the business statistics
// window's six queries with both grids filled, over one day, one month and the
// two years. Ours runs them as the windows do, in month slices merged in
// memory; bare SQLite runs the same statements once over the whole range,
// stepping every column (the statistics: the statements of their slices, the
// same stored sums ours reads for the closed months). Beside each two-year report, the longest wait of a
// settlement's write on lib.mdb while another thread runs that report in a loop
// (the dish statistics' two years too), beside the same write with nothing
// else running; last, the longest wait of a settlement while another process
// runs the two-year statistics in a loop on the same files, beside a
// settlement's time with nothing else running.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/Settlement.h"
#include "platform/ui/TestMode.h"
#include "platform/db/Database.h"
#include "reports/BillHistory.h"
#include "reports/BusinessStatistics.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银历史记录.h"
#include "reports/Frm收银营业统计.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

using namespace bench;

namespace {

// The six queries' statements in their slices, each once: the lines of the partial and open
// months, the same stored sums ours reads for the closed ones.
double bareStatistics(const BareFile& lib, const reports::BusinessFilter& f) {
    const reports::BusinessStatistics s(f);
    std::vector<ReportQuery> queries;
    for (int i = 0; i < reports::BusinessStatistics::kQueries; ++i) queries.push_back(s.query(i));
    return BareSliced(lib, queries);
}

// The statements of the history's first screen: its totals, then its first page.
double bareHistory(const BareFile& lib, const reports::HistoryFilter& f) {
    const ReportQuery totals = reports::HistoryTotalsQuery(f);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = totals.sql().toUtf8();
    sqlite3_prepare_v2(lib, sql.constData(), -1, &st, nullptr);
    const db::Params p = totals.params();
    for (int i = 0; i < int(p.size()); ++i) {
        const QByteArray b = p[std::size_t(i)].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    qint64 first = 0, last = 0;
    bool any = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_int64(st, 2) == 0) continue;
        const qint64 lo = sqlite3_column_int64(st, 4), hi = sqlite3_column_int64(st, 5);
        first = any ? std::min(first, lo) : lo;
        last = any ? std::max(last, hi) : hi;
        any = true;
    }
    sqlite3_finalize(st);
    ReportQuery page = reports::HistoryList(f);
    page.where(QStringLiteral("libtab.编号 >= ? AND libtab.编号 <= ?"), {first, last})
        .orderBy(QStringLiteral("libtab.编号, 帐单表.rowid"))
        .limit(200);
    return bareQuery(lib, page.sql().toUtf8().constData(), page.params());
}

// The second workstation: the two-year statistics again and again until the stop
// file shows, then once more; prints each run's takings.
int statisticsLoop(const QString& root, const QString& stop, const HistoryShape& shape) {
    DataRoot = root;
    Decimals = 2;
    for (bool last = false; !last;) {
        last = QFile::exists(stop);
        auto lib = db::Connection::open(LibDbPath());
        const reports::BusinessFigures f =
            reports::RunBusinessStatistics(*lib, {shape.firstDay, shape.firstDay.addDays(shape.days - 1), {}});
        std::printf("%s\n", f.takings.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}

double settle(const QString& bill) {
    const BillToSettle b{bill.section(u':', 0, 0).toLongLong(), bill.section(u':', 1, 1).toLongLong(),
                         QStringLiteral("中餐"), 100, 100, 0, false, 0};
    QElapsedTimer e;
    e.start();
    const PaymentOutcome out = TakePayment(
        b, {QStringLiteral("现金"), 100, QStringLiteral("王"), QStringLiteral("2024-06-15"), QDateTime::currentDateTime()});
    if (out.result != PaymentResult::Settled) std::fprintf(stderr, "bill %s not settled\n", qPrintable(bill));
    return double(e.nsecsElapsed()) / 1e6;
}

// A settlement's write on lib.mdb, one insert in a unit of work as the settlement writes (it says
// when it waits, so the readers give way); its time in ms.
double settleWrite() {
    QElapsedTimer e;
    e.start();
    db::UnitOfWork u(LibDbPath());
    u.db().exec(QStringLiteral("INSERT INTO bench_settlements (at) VALUES (?)"), {QDateTime::currentDateTime()});
    u.commit();
    return double(e.nsecsElapsed()) / 1e6;
}

// The longest of 20 such writes while another thread runs the report again and
// again on its own connection, beside the median write with nothing else
// running; true when the longest stays under the target.
bool settleWaitBeside(const char* figure, const std::function<void(db::Connection&)>& report, double kTargetMs = 300) {
    auto lib = db::Connection::open(LibDbPath());
    lib->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_settlements (at TEXT)"));
    std::vector<double> alone;
    for (int i = 0; i < 5; ++i) alone.push_back(settleWrite());
    std::sort(alone.begin(), alone.end());
    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
    std::thread other([&] {
        auto own = db::Connection::open(LibDbPath());
        while (!stop) {
            report(*own);
            ++runs;
        }
    });
    QThread::msleep(200);
    double longest = 0;
    for (int i = 0; i < 20; ++i) {
        longest = std::max(longest, settleWrite());
        QThread::msleep(50);
    }
    stop = true;
    other.join();
    if (runs == 0) std::fprintf(stderr, "%s: the report did not finish once\n", figure);
    print(figure, longest, alone[alone.size() / 2], kTargetMs, 0);
    return longest < kTargetMs && runs > 0;
}

struct Figure {
    const char* name;
    QDate from, to;
    double targetMs;
    int runs;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    const HistoryShape shape;
    if (argc == 4 && QByteArray(argv[1]) == "--statistics-loop")
        return statisticsLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), shape);
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();

    QElapsedTimer gen;
    gen.start();
    FillHistory(shape);
    std::printf("history of %d bills generated in %.1f s\n", shape.bills, double(gen.elapsed()) / 1000);
    // Bare reads lib.mdb kept open, as ours reads it through the pooled connections.
    const BareFile bareLib(LibDbPath());

    bool ok = true;
    const QDate lastDay = shape.firstDay.addDays(shape.days - 1);
    const Figure history[] = {
        {"bill_history_first_screen_month", QDate(2024, 6, 1), QDate(2024, 6, 30), 150, 15},
        {"bill_history_first_screen_2_years", shape.firstDay, lastDay, 1000, 5},
    };
    double historyPeak = 0;
    {
        Frm收银历史记录 h;
        h.Form_Load();
        for (const Figure& fig : history) {
            h.Cmd开始日期->setCaption(fig.from.toString("yyyy-MM-dd"));
            h.Cmd结束日期->setCaption(fig.to.toString("yyyy-MM-dd"));
            // The peak is ours' alone: taken after each run of ours, reset before every run.
            bool oursRan = false;
            const auto takePeak = [&] {
                if (oursRan) historyPeak = std::max(historyPeak, PeakMb());
                oursRan = false;
            };
            const auto [ours, bare] = medianPairAfter(
                [&] {
                    takePeak();
                    ResetPeak();
                },
                [&] {
                    h.SetSQL();
                    h.rowsAsTheyCome().waitForEnd();  // the count and totals too, as before (first_screen_bench)
                    oursRan = true;
                },
                [&] { bareHistory(bareLib, {fig.from, fig.to}); }, fig.runs);
            takePeak();
            if (h.billRows() == 0 || h.MSFlexGrid1->textMatrix(1, 1).isEmpty())
                std::fprintf(stderr, "%s: nothing listed\n", fig.name);
            print(fig.name, ours, bare, fig.targetMs, 1.5);
            ok = ok && ours < fig.targetMs && ours <= 1.5 * bare;
        }
    }
    ok = settleWaitBeside("settle_wait_during_bill_history_2_years", [&](db::Connection& lib) {
             const reports::HistoryFilter f{shape.firstDay, lastDay};
             reports::HistoryPager(f, reports::ReadHistoryTotals(lib, f)).page(lib, 0);
         }) && ok;
    std::printf("BENCH bill_history_peak_memory_mb ours_mb=%.0f target_mb=200\n", historyPeak);
    ok = ok && historyPeak < 200;

    const Figure figures[] = {
        {"business_statistics_day", QDate(2024, 6, 15), QDate(2024, 6, 15), 20, 15},
        {"business_statistics_month", QDate(2024, 6, 1), QDate(2024, 6, 30), 200, 15},
        {"business_statistics_2_years", shape.firstDay, lastDay, 3000, 15},
    };
    Frm收银营业统计 w;
    w.Form_Load();
    for (const Figure& fig : figures) {
        w.Cmd开始日期->setCaption(fig.from.toString("yyyy-MM-dd"));
        w.Cmd结束日期->setCaption(fig.to.toString("yyyy-MM-dd"));
        const auto [ours, bare] =
            medianPair([&] { w.SetSQL(); }, [&] { bareStatistics(bareLib, {fig.from, fig.to, {}}); }, fig.runs);
        if (!w.Figures || w.MSFlexGrid1->rows() < 2) std::fprintf(stderr, "%s: no figures\n", fig.name);
        // Where bare reads its stored sums within a few milliseconds, the window's own work (five
        // reads' turns, two grids, eight boxes) is most of ours: judged by the target alone there.
        const double ratio = bare >= 5 ? 1.5 : 0;
        print(fig.name, ours, bare, fig.targetMs, ratio);
        ok = ok && Within(ours, bare, fig.targetMs, ratio);
    }
    ok = settleWaitBeside("settle_wait_during_statistics_2_years_thread", [&](db::Connection& lib) {
             reports::RunBusinessStatistics(lib, {shape.firstDay, lastDay, {}});
         }) && ok;
    // The first runs sum the closed months (a month's slice at a time); then they read the sums.
    const auto dishStatistics = [&](db::Connection& lib) {
        reports::RunDishStatistics(lib, {shape.firstDay, lastDay, {}, {}, {}});
    };
    ok = settleWaitBeside("settle_wait_during_dish_statistics_2_years", dishStatistics) && ok;
    ok = settleWaitBeside("settle_wait_during_dish_statistics_2_years_summed", dishStatistics, 100) && ok;

    // Settling while the statistics run: 5 bills alone, then 20 beside the loop.
    constexpr int kAlone = 5, kBeside = 20;
    QStringList bills;
    for (int i = 0; i < kAlone + kBeside; ++i) bills << OpenHistoryBill(i, 100);
    std::vector<double> alone;
    for (int i = 0; i < kAlone; ++i) alone.push_back(settle(bills[i]));
    std::sort(alone.begin(), alone.end());
    double takings = 0;
    for (int b = 0; b < shape.bills; ++b) {
        const double price = HistoryBillPrice(shape, b);
        if (!HistoryBillAt(shape, b).free && price > 0) takings += price;
    }
    const QString stop = dir.path() + "/stop";
    QProcess loop;
    loop.start(QCoreApplication::applicationFilePath(), {"--statistics-loop", dir.path(), stop});
    loop.waitForStarted();
    QThread::msleep(500);
    double longest = 0;
    for (int i = kAlone; i < kAlone + kBeside; ++i) {
        longest = std::max(longest, settle(bills[i]));
        QThread::msleep(100);
    }
    QFile(stop).open(QIODevice::WriteOnly);
    loop.waitForFinished(120000);
    const QList<QByteArray> runs = loop.readAllStandardOutput().trimmed().split('\n');
    const QString counted = QString::fromUtf8(runs.last());
    const QString want = FormatAmount(takings + (kAlone + kBeside) * 100);
    if (counted != want) std::fprintf(stderr, "last run counted %s, not %s\n", qPrintable(counted), qPrintable(want));
    std::printf("statistics runs beside the settlements: %lld\n", qlonglong(runs.size()));
    print("settle_wait_during_statistics_2_years", longest, alone[alone.size() / 2], 300, 0);
    ok = ok && longest < 300 && counted == want && runs.size() >= 2;
    return ok ? 0 : 1;
}
