// The month sums brought up to date in the background after an initialisation (the sums gone,
// as after an upgrade): two years of settled business, 1,500 lines a day (HistoryData.h;
// `--years N`). Figures:
// - a settlement at this workstation (its whole TakePayment) beside the running catch-up: the
//   longest of those made while it ran, against the longest of as many with nothing beside them;
// - the same settlements made by another process (another workstation) beside the catch-up;
// - the first dish statistics after the catch-up is done, over two years and over last month,
//   against the bare SQLite reading of the same store (the whole closed months from 月汇总菜品,
//   the open parts from the lines); the target is the figure with the sums in place after a
//   normal day (each first reading the median of one after the catch-up and a few after a change
//   to the file). Its first run without the catch-up is printed beside it.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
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

// Closed tables of 10 lines each with their occupancies, as table id:session; each file in one transaction.
std::vector<QString> openBills(int n) {
    std::vector<qint64> sessions, ids;
    auto lib = db::Connection::open(LibDbPath());
    db::Transaction l(*lib);
    for (int i = 0; i < n; ++i) {
        lib->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {QStringLiteral("S%1").arg(i), kDept});
        sessions.push_back(lib->lastInsertId());
    }
    l.commit();
    auto cash = db::Connection::open(CashDbPath());
    db::Transaction c(*cash);
    for (int i = 0; i < n; ++i) {
        cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, ?, '结帐', ?)",
                   {QStringLiteral("S%1").arg(i), kDept, sessions[std::size_t(i)]});
        ids.push_back(cash->lastInsertId());
    }
    c.commit();
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction m(*menu);
    std::vector<QString> out;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 10; ++k)
            menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 确认, 库编号, 收银表序号, 台号, 部门, 统计日期) "
                       "VALUES (?, 1, 30, '份', 1, ?, ?, ?, ?, ?)",
                       {HistoryDish(k * 37), sessions[std::size_t(i)], ids[std::size_t(i)], QStringLiteral("S%1").arg(i),
                        kDept, BusinessDate()});
        out.push_back(QStringLiteral("%1:%2").arg(ids[std::size_t(i)]).arg(sessions[std::size_t(i)]));
    }
    m.commit();
    return out;
}

// One settlement in cash; its time in ms.
double settle(const QString& bill) {
    const BillToSettle b{bill.section(u':', 0, 0).toLongLong(), bill.section(u':', 1, 1).toLongLong(), kDept, 300, 300,
                         0, false, 0};
    QElapsedTimer e;
    e.start();
    const PaymentOutcome out =
        TakePayment(b, {QStringLiteral("现金"), 300, QStringLiteral("王"), BusinessDate(), QDateTime::currentDateTime()});
    if (out.result != PaymentResult::Settled) std::fprintf(stderr, "bill %s not settled\n", qPrintable(bill));
    return double(e.nsecsElapsed()) / 1e6;
}

struct Waits {
    double longest = 0, median = 0;
    int n = 0;
};
Waits waitsOf(std::vector<double> t) {
    if (t.empty()) return {};
    std::sort(t.begin(), t.end());
    return {t.back(), t[t.size() / 2], int(t.size())};
}

// The settler of another workstation: the bills given, one every kPaceMs until the stop file
// shows; prints each settlement's time.
int settler(const QString& folder, const QStringList& bills, const QString& stop) {
    SetProgramFolder(folder);
    Decimals = 2;
    for (const QString& b : bills) {
        if (QFile::exists(stop)) break;
        std::printf("%.3f\n", settle(b));
        std::fflush(stdout);
        QThread::msleep(kPaceMs);
    }
    return 0;
}

void forgetSums() {
    monthsums::Clear(*db::Connection::open(LibDbPath()), QStringLiteral("main"));
    db::Connection::open(CarDbPath())->exec("DELETE FROM 月汇总");
}

struct CatchUpRun {
    double ms = 0;
    int units = 0, gaveWay = 0;
};

// The catch-up in the background while `beside` runs as long as it does.
CatchUpRun catchUpBeside(const std::function<void(const std::function<bool()>& running)>& beside) {
    monthsums::CatchUp c({LibDbPath(), CarDbPath()});
    QElapsedTimer e;
    e.start();
    c.start();
    beside([&] { return c.running(); });
    while (c.running()) QThread::msleep(5);
    CatchUpRun r{double(e.nsecsElapsed()) / 1e6, c.total(), c.gaveWay()};
    c.stop();
    if (c.summed() != c.total()) std::fprintf(stderr, "the catch-up summed %d months of %d\n", c.summed(), c.total());
    return r;
}

double bareDishes(const DishFilter& f) {
    const QDate open = monthsums::FirstOpenMonth();
    const QDate firstWhole = f.from.day() == 1 ? f.from : QDate(f.from.year(), f.from.month(), 1).addMonths(1);
    const ReportQuery lines = DishStatisticsQuery(f);
    auto c = db::Connection::open(LibDbPath());
    double sum = 0;
    if (f.from < firstWhole) {
        const ReportQuery head = lines.over(f.from, firstWhole.addDays(-1));
        sum += bareQuery(c->handle(), head.sql().toUtf8().constData(), head.params());
    }
    // The day after the last whole closed month of the range.
    const QDate lastWhole = std::min(open, f.to.addDays(1).day() == 1 ? f.to.addDays(1) : QDate(f.to.year(), f.to.month(), 1));
    sum += bareQuery(c->handle(),
                     "SELECT 名称, sum(数量), 单位, 单价, sum(小计), sum(毛利) FROM 月汇总菜品 WHERE 月份 >= ? AND 月份 < ? "
                     "GROUP BY 名称, 单位, 单价",
                     {firstWhole.toString("yyyy-MM-dd"), lastWhole.toString("yyyy-MM-dd")});
    if (lastWhole <= f.to) {
        const ReportQuery tail = lines.over(lastWhole, f.to);
        sum += bareQuery(c->handle(), tail.sql().toUtf8().constData(), tail.params());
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
    if (argc >= 5 && std::strcmp(argv[1], "--settler") == 0) {
        QCoreApplication app(argc, argv);
        return settler(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).split(u','),
                       QString::fromLocal8Bit(argv[4]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    int years = 2;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--years") == 0) years = std::max(1, std::atoi(argv[i + 1]));
    const HistoryShape shape = YearsOfHistory(years);
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();
    QElapsedTimer gen;
    gen.start();
    FillHistory(shape);
    const std::vector<QString> bills = openBills(600);
    // The bills of each phase: settled here beside the catch-up, alone, by another process.
    const std::vector<QString> here(bills.begin(), bills.begin() + 200), alone(bills.begin() + 200, bills.begin() + 300);
    QStringList theirs;
    for (std::size_t i = 300; i < bills.size(); ++i) theirs << bills[i];
    std::printf("history of %d bills, %s to %s, and %zu closed tables generated in %.1f s\n", shape.bills,
                qPrintable(shape.firstDay.toString("yyyy-MM-dd")), qPrintable(today.toString("yyyy-MM-dd")), bills.size(),
                double(gen.elapsed()) / 1000);
    std::fflush(stdout);
    bool ok = true;

    // This workstation's cashier settles while the catch-up runs.
    forgetSums();
    std::vector<double> beside;
    const CatchUpRun ran = catchUpBeside([&](const std::function<bool()>& running) {
        for (std::size_t i = 0; running() && i < here.size(); ++i) {
            beside.push_back(settle(here[i]));
            QThread::msleep(kPaceMs);
        }
    });
    std::vector<double> byItself;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        byItself.push_back(settle(alone[i]));
        QThread::msleep(kPaceMs);
    }
    const Waits a = waitsOf(byItself), b = waitsOf(beside);
    std::printf("catch-up of %d store months in %.1f s beside %d settlements here, gave way %d times; "
                "settlement median %.2f ms beside, %.2f alone (of %d)\n",
                ran.units, ran.ms / 1000, b.n, ran.gaveWay, b.median, a.median, a.n);
    print("settlement_beside_catch_up_longest", b.longest, a.longest, 100, 3);
    ok = ok && b.longest < 100;

    // Another workstation settles while the catch-up runs.
    forgetSums();
    const QString stop = dir.filePath("stop");
    QProcess other;
    const CatchUpRun there = catchUpBeside([&](const std::function<bool()>& running) {
        other.start(QCoreApplication::applicationFilePath(), {"--settler", dir.path(), theirs.join(u','), stop});
        other.waitForStarted();
        while (running()) QThread::msleep(20);
        QFile f(stop);
        f.open(QIODevice::WriteOnly);
    });
    other.waitForFinished(-1);
    std::vector<double> times;
    for (const QByteArray& l : other.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty()) times.push_back(l.toDouble());
    const Waits o = waitsOf(times);
    std::printf("catch-up of %d store months in %.1f s beside %d settlements of another process, gave way %d times; "
                "settlement median %.2f ms beside\n",
                there.units, there.ms / 1000, o.n, there.gaveWay, o.median);
    print("settlement_of_another_workstation_beside_catch_up_longest", o.longest, a.longest, 100, 3);
    ok = ok && o.longest < 100 && o.n > 0;

    // The first dish statistics after the catch-up, and after a normal day.
    auto lib = db::Connection::open(LibDbPath());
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
            bareDishes(r.f);
            bareFirsts.push_back(double(e.nsecsElapsed()) / 1e6);
        }
        const double ours = medianOfTimes(oursFirsts), bareFirst = medianOfTimes(bareFirsts);
        const auto [normalDay, bare] = medianPair([&] { dishes(*lib, r.f); }, [&] { bareDishes(r.f); }, 3);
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
    // Without the catch-up the first report sums the months itself.
    monthsums::Clear(*lib, QStringLiteral("main"));
    QElapsedTimer e;
    e.start();
    dishes(*lib, {today.addYears(-2).addDays(1), today, {}, {}, {}});
    std::printf("BENCH dish_statistics_first_without_catch_up_2_years ours_ms=%.2f\n", double(e.nsecsElapsed()) / 1e6);
    return ok ? 0 : 1;
}
