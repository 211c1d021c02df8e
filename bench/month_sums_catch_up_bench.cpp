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

const QString kDept = QStringLiteral("中餐厅");
// A settlement every half second: a far busier till than a venue's peak, so a run sees many.
constexpr int kPaceMs = 500;
constexpr int kLines = 10;
// What a person takes for a wait.
constexpr double kStallMs = 100;
// This workstation's settlements beside the catch-up's first half minute, and as many alone.
constexpr int kHereSettlements = 60;
// The front desk's steps prepared: more than two runs as long as a catch-up of five years take.
constexpr int kFrontDeskSteps = 2000;
constexpr int kWaiterTables = 20, kStockDishes = 500;

// Closed tables of 10 lines each with their occupancies, as table id:session; each file in one transaction.
std::vector<QString> openBills(int n, const QString& prefix) {
    std::vector<qint64> sessions, ids;
    auto lib = db::Connection::open(LibDbPath());
    db::Transaction l(*lib);
    for (int i = 0; i < n; ++i) {
        lib->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {prefix + QString::number(i), kDept});
        sessions.push_back(lib->lastInsertId());
    }
    l.commit();
    auto cash = db::Connection::open(CashDbPath());
    db::Transaction c(*cash);
    for (int i = 0; i < n; ++i) {
        cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, ?, '结帐', ?)",
                   {prefix + QString::number(i), kDept, sessions[std::size_t(i)]});
        ids.push_back(cash->lastInsertId());
    }
    c.commit();
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction m(*menu);
    std::vector<QString> out;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < kLines; ++k)
            menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 确认, 库编号, 收银表序号, 台号, 部门, 统计日期) "
                       "VALUES (?, 1, 30, '份', 1, ?, ?, ?, ?, ?)",
                       {HistoryDish(k * 37), sessions[std::size_t(i)], ids[std::size_t(i)], prefix + QString::number(i),
                        kDept, BusinessDate()});
        out.push_back(QStringLiteral("%1:%2").arg(ids[std::size_t(i)]).arg(sessions[std::size_t(i)]));
    }
    m.commit();
    return out;
}

BillToSettle billOf(const QString& bill) {
    return {bill.section(u':', 0, 0).toLongLong(), bill.section(u':', 1, 1).toLongLong(), kDept, 300, 300, 0, false, 0};
}

// One settlement in cash as the settlement window makes it: the bill read as the window opens,
// then the payment; its time in ms.
double settle(const QString& bill) {
    const BillToSettle b = billOf(bill);
    QElapsedTimer e;
    e.start();
    if (!ReadSettlement(b).found) std::fprintf(stderr, "bill %s not found\n", qPrintable(bill));
    const PaymentOutcome out =
        TakePayment(b, {QStringLiteral("现金"), 300, QStringLiteral("王"), BusinessDate(), QDateTime::currentDateTime()});
    if (out.result != PaymentResult::Settled) std::fprintf(stderr, "bill %s not settled\n", qPrintable(bill));
    return double(e.nsecsElapsed()) / 1e6;
}

// ---- the front desk of another workstation

// Dishes that take their stock from car.mdb's goods, each item holding more than any run takes.
void dishesTakeStock() {
    auto car = db::Connection::open(CarDbPath());
    car->exec("UPDATE 库存表 SET 数量=1000000");
    const db::Rows goods = car->query("SELECT 编号 FROM 库存表 ORDER BY 编号 LIMIT ?", {kStockDishes});
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    const db::Rows dishes = menu->query("SELECT 自动编号 FROM 菜单表 ORDER BY 自动编号 LIMIT ?", {kStockDishes});
    for (std::size_t i = 0; i < dishes.size() && i < goods.size(); ++i)
        menu->exec("UPDATE 菜单表 SET 库存索引=? WHERE 自动编号=?", {goods.rows[i][0], dishes.rows[i][0]});
    t.commit();
}

// What the front desk does in turn: a bill to settle (table id:session), then a waiter's order
// to confirm on an occupied table.
struct FrontDeskStep {
    QString bill;
    OrderTable table;
    std::vector<qint64> lines;
};

QString frontDeskFile(const QString& folder) { return folder + QStringLiteral("/front-desk.txt"); }
// Where the front desk writes its times: a pipe left unread while it runs could hold it up.
QString timesFile(const QString& folder) { return folder + QStringLiteral("/front-desk-times.txt"); }

// n steps written to the front desk's file: their bills closed, the waiters' tables occupied and
// their lines unconfirmed, each file in one transaction.
void prepareFrontDesk(const QString& folder, int n) {
    const std::vector<QString> bills = openBills(n, QStringLiteral("F"));
    std::vector<OrderTable> tables;
    {
        auto lib = db::Connection::open(LibDbPath());
        auto cash = db::Connection::open(CashDbPath());
        for (int i = 0; i < kWaiterTables; ++i) {
            const QString no = QStringLiteral("W%1").arg(i);
            lib->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {no, kDept});
            const qint64 session = lib->lastInsertId();
            cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, ?, ?, ?)",
                       {no, kDept, tablestate::Occupied(), session});
            tables.push_back({cash->lastInsertId(), no, session, kDept});
        }
    }
    auto menu = db::Connection::open(MenuDbPath());
    const db::Rows dishes = menu->query("SELECT 自动编号, 名称 FROM 菜单表 WHERE coalesce(库存索引,0)<>0 ORDER BY 自动编号");
    QFile f(frontDeskFile(folder));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    db::Transaction t(*menu);
    for (int i = 0; i < n; ++i) {
        const OrderTable& table = tables[std::size_t(i % kWaiterTables)];
        QStringList ids;
        for (int k = 0; k < kLines; ++k) {
            const auto& dish = dishes.rows[std::size_t(i * kLines + k) % dishes.size()];
            menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 菜单编号, 确认, 库编号, 收银表序号, 台号, 部门, 输入员) "
                       "VALUES (?, 1, 30, '份', ?, 0, ?, ?, ?, ?, '点菜员')",
                       {dish[1], dish[0], table.sessionId, table.tableId, table.tableNo, kDept});
            ids << QString::number(menu->lastInsertId());
        }
        f.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                    .arg(bills[std::size_t(i)])
                    .arg(table.tableId)
                    .arg(table.sessionId)
                    .arg(table.tableNo, ids.join(u','))
                    .toUtf8());
    }
    t.commit();
}

std::vector<FrontDeskStep> readFrontDesk(const QString& folder) {
    QFile f(frontDeskFile(folder));
    f.open(QIODevice::ReadOnly);
    std::vector<FrontDeskStep> out;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QStringList p = QString::fromUtf8(l).split(u' ');
        if (p.size() < 5) continue;
        FrontDeskStep s{p[0], {p[1].toLongLong(), p[3], p[2].toLongLong(), kDept}, {}};
        for (const QString& id : p[4].split(u',')) s.lines.push_back(id.toLongLong());
        out.push_back(std::move(s));
    }
    return out;
}

// A waiter's confirmation of the order's lines as order entry makes it, their stock taken; its time in ms.
double confirm(const FrontDeskStep& s) {
    const ConfirmStamp stamp{BusinessDate(), QDateTime::currentDateTime(), QStringLiteral("点菜员"), {}};
    QElapsedTimer e;
    e.start();
    const std::optional<ConfirmedLines> done = ConfirmOrderLines(s.table, s.lines, stamp, Stock::Take);
    if (!done || done->ids.size() != s.lines.size())
        std::fprintf(stderr, "order of table %s not confirmed\n", qPrintable(s.table.tableNo));
    return double(e.nsecsElapsed()) / 1e6;
}

// Waits until the clock shows ms; false once the stop file shows.
bool waitUntil(const QElapsedTimer& clock, qint64 ms, const QString& stop) {
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
        if (QFile::exists(stop)) return false;
        QThread::msleep(std::min<qint64>(left, 20));
    }
    return !QFile::exists(stop);
}

// The front desk of another workstation: from step `first` on, a settlement every kPaceMs and a
// waiter's confirmation halfway between two, until the stop file shows; prints each one's time
// ("S ms", "C ms") to the times file. The ready file shows once it is about to start.
int frontDesk(const QString& folder, int first, const QString& stop, const QString& ready) {
    SetProgramFolder(folder);
    Decimals = 2;
    const std::vector<FrontDeskStep> steps = readFrontDesk(folder);
    std::FILE* out = std::fopen(QFile::encodeName(timesFile(folder)).constData(), "w");
    if (!out) return 1;
    QFile(ready).open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    int i = first;
    for (; i < int(steps.size()); ++i) {
        const qint64 at = qint64(i - first) * kPaceMs;
        if (!waitUntil(clock, at, stop)) break;
        std::fprintf(out, "S %.3f\n", settle(steps[std::size_t(i)].bill));
        if (!waitUntil(clock, at + kPaceMs / 2, stop)) break;
        std::fprintf(out, "C %.3f\n", confirm(steps[std::size_t(i)]));
    }
    std::fclose(out);
    if (i == int(steps.size())) std::fprintf(stderr, "the front desk ran out of bills\n");
    return 0;
}

struct Times {
    std::vector<double> settlements, confirmations;
    int next = 0;  // the first step the next run takes
};

// The front desk in another process from step `first` on while `during` runs; then stopped.
Times frontDeskBeside(const QString& folder, int first, const std::function<void()>& during) {
    const QString stop = folder + QStringLiteral("/stop"), ready = folder + QStringLiteral("/ready");
    QFile::remove(stop);
    QFile::remove(ready);
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--front-desk", folder, QString::number(first), stop, ready});
    other.waitForStarted();
    while (!QFile::exists(ready) && other.state() == QProcess::Running) QThread::msleep(5);
    during();
    QFile(stop).open(QIODevice::WriteOnly);
    other.waitForFinished(-1);
    Times t;
    t.next = first;
    QFile f(timesFile(folder));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("S ")) {
            t.settlements.push_back(l.mid(2).toDouble());
            ++t.next;
        } else if (l.startsWith("C ")) {
            t.confirmations.push_back(l.mid(2).toDouble());
        }
    }
    return t;
}

struct Summary {
    int n = 0, over = 0;
    double median = 0, longest = 0;
    double share() const { return n ? 100.0 * over / n : 0; }
};
Summary summaryOf(std::vector<double> t) {
    Summary s;
    if (t.empty()) return s;
    std::sort(t.begin(), t.end());
    s.n = int(t.size());
    s.median = t[t.size() / 2];
    s.longest = t.back();
    s.over = int(std::count_if(t.begin(), t.end(), [](double ms) { return ms > kStallMs; }));
    return s;
}

// Beside the catch-up and alone: the summary, the longest against kStallMs, and how many went over
// it beside against how many alone (counts, printed in the figure's ms fields). False when outside.
bool judgeBesideAlone(const char* what, const std::vector<double>& besideTimes, const std::vector<double>& aloneTimes) {
    const Summary b = summaryOf(besideTimes), a = summaryOf(aloneTimes);
    std::printf("# %s beside the catch-up: %d, median %.1f ms, longest %.1f ms, %d over %.0f ms (%.1f %%); "
                "alone: %d, median %.1f ms, longest %.1f ms, %d over %.0f ms (%.1f %%)\n",
                what, b.n, b.median, b.longest, b.over, kStallMs, b.share(), a.n, a.median, a.longest, a.over, kStallMs,
                a.share());
    std::printf("BENCH %s_beside_catch_up_longest ours_ms=%.2f bare_ms=%.2f target_ms=%.0f\n", what, b.longest, a.longest,
                kStallMs);
    std::printf("INFO %s_beside_catch_up_count_over_100ms ours_ms=%d bare_ms=%d target_ratio=1\n", what, b.over, a.over);
    std::printf("INFO %s_beside_catch_up_median ours_ms=%.2f bare_ms=%.2f\n", what, b.median, a.median);
    return b.n > 0 && a.n > 0 && b.longest < kStallMs && b.over <= a.over;
}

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
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();
    QElapsedTimer gen;
    gen.start();
    FillHistory(shape);
    if (withCar) FillPurchasing(today, shape.days);
    else FillPurGoods();
    catchUpFiles = withCar ? QStringList{LibDbPath(), CarDbPath()} : QStringList{LibDbPath()};
    dishesTakeStock();
    const std::vector<QString> here = openBills(2 * kHereSettlements, QStringLiteral("S"));
    prepareFrontDesk(dir.path(), kFrontDeskSteps);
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
    ok = judgeBesideAlone("settlement_of_another_workstation", besideTimes.settlements, aloneTimes.settlements) && ok;
    ok = judgeBesideAlone("confirmation_of_another_workstation", besideTimes.confirmations, aloneTimes.confirmations) && ok;

    // Without the catch-up the first report sums the months itself.
    monthsums::Clear(*lib, QStringLiteral("main"));
    QElapsedTimer e;
    e.start();
    dishes(*lib, {today.addYears(-2).addDays(1), today, {}, {}, {}});
    std::printf("BENCH dish_statistics_first_without_catch_up_2_years ours_ms=%.2f\n", double(e.nsecsElapsed()) / 1e6);
    return ok ? 0 : 1;
}
