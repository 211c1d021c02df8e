#pragma once
// The front desk of another workstation, for the benchmarks that run something in the background
// beside it: a 10-line bill settled every half second as the settlement window settles it (the
// bill read as it opens, then the payment), and halfway between two a waiter's 10-line
// confirmation as order entry makes it (its stock taken in car.mdb), in another process; each
// one's time, beside the background run and for as long alone, summed up and judged.
#include "BoardData.h"
#include "HistoryData.h"
#include "PurchaseData.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline const QString kDept = QStringLiteral("中餐厅");
// A settlement every half second: a far busier till than a venue's peak, so a run sees many.
constexpr int kPaceMs = 500;
constexpr int kBillLines = 10;
// What a person takes for a wait.
constexpr double kStallMs = 100;
constexpr int kWaiterTables = 20, kStockDishes = 500;

// Closed tables of 10 lines each with their occupancies, as table id:session; each file in one transaction.
inline std::vector<QString> openBills(int n, const QString& prefix) {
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
        for (int k = 0; k < kBillLines; ++k)
            menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 确认, 库编号, 收银表序号, 台号, 部门, 统计日期) "
                       "VALUES (?, 1, 30, '份', 1, ?, ?, ?, ?, ?)",
                       {HistoryDish(k * 37), sessions[std::size_t(i)], ids[std::size_t(i)], prefix + QString::number(i),
                        kDept, BusinessDate()});
        out.push_back(QStringLiteral("%1:%2").arg(ids[std::size_t(i)]).arg(sessions[std::size_t(i)]));
    }
    m.commit();
    return out;
}

inline BillToSettle billOf(const QString& bill) {
    return {bill.section(u':', 0, 0).toLongLong(), bill.section(u':', 1, 1).toLongLong(), kDept, 300, 300, 0, false, 0};
}

// One settlement in cash as the settlement window makes it: the bill read as the window opens,
// then the payment; its time in ms.
inline double settle(const QString& bill) {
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
inline void dishesTakeStock() {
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

inline QString frontDeskFile(const QString& folder) { return folder + QStringLiteral("/front-desk.txt"); }
// Where the front desk writes its times: a pipe left unread while it runs could hold it up.
inline QString timesFile(const QString& folder) { return folder + QStringLiteral("/front-desk-times.txt"); }

// n steps written to the front desk's file: their bills closed, the waiters' tables occupied and
// their lines unconfirmed, each file in one transaction.
inline void prepareFrontDesk(const QString& folder, int n) {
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
        for (int k = 0; k < kBillLines; ++k) {
            const auto& dish = dishes.rows[std::size_t(i * kBillLines + k) % dishes.size()];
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

inline std::vector<FrontDeskStep> readFrontDesk(const QString& folder) {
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
inline double confirm(const FrontDeskStep& s) {
    const ConfirmStamp stamp{BusinessDate(), QDateTime::currentDateTime(), QStringLiteral("点菜员"), {}};
    QElapsedTimer e;
    e.start();
    const std::optional<ConfirmedLines> done = ConfirmOrderLines(s.table, s.lines, stamp, Stock::Take);
    if (!done || done->ids.size() != s.lines.size())
        std::fprintf(stderr, "order of table %s not confirmed\n", qPrintable(s.table.tableNo));
    return double(e.nsecsElapsed()) / 1e6;
}

// Waits until the clock shows ms; false once the stop file shows.
inline bool waitUntil(const QElapsedTimer& clock, qint64 ms, const QString& stop) {
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
        if (QFile::exists(stop)) return false;
        QThread::msleep(std::min<qint64>(left, 20));
    }
    return !QFile::exists(stop);
}

// The front desk of another workstation: from step `first` on, a settlement every paceMs and a
// waiter's confirmation halfway between two, until the stop file shows; prints each one's time
// ("S ms", "C ms") to the times file. The ready file shows once it is about to start.
inline int frontDesk(const QString& folder, int first, const QString& stop, const QString& ready, int paceMs = kPaceMs) {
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
        const qint64 at = qint64(i - first) * paceMs;
        if (!waitUntil(clock, at, stop)) break;
        std::fprintf(out, "S %.3f\n", settle(steps[std::size_t(i)].bill));
        if (!waitUntil(clock, at + paceMs / 2, stop)) break;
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

// The front desk in another process from step `first` on while `during` runs; then stopped. The
// process is this benchmark started with "--front-desk folder first stop ready paceMs".
inline Times frontDeskBeside(const QString& folder, int first, const std::function<void()>& during, int paceMs = kPaceMs) {
    const QString stop = folder + QStringLiteral("/stop"), ready = folder + QStringLiteral("/ready");
    QFile::remove(stop);
    QFile::remove(ready);
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--front-desk", folder, QString::number(first), stop, ready, QString::number(paceMs)});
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
inline Summary summaryOf(std::vector<double> t) {
    Summary s;
    if (t.empty()) return s;
    std::sort(t.begin(), t.end());
    s.n = int(t.size());
    s.median = t[t.size() / 2];
    s.longest = t.back();
    s.over = int(std::count_if(t.begin(), t.end(), [](double ms) { return ms > kStallMs; }));
    return s;
}

// Beside a run in the background (`beside`: its name in the figures, `besideText` in words) and
// alone: the summary, the longest against kStallMs, and how many went over it beside against how
// many alone (counts, printed in the figure's ms fields). False when outside.
inline bool judgeBesideAlone(const char* what, const char* beside, const char* besideText,
                             const std::vector<double>& besideTimes, const std::vector<double>& aloneTimes) {
    const Summary b = summaryOf(besideTimes), a = summaryOf(aloneTimes);
    std::printf("# %s beside %s: %d, median %.1f ms, longest %.1f ms, %d over %.0f ms (%.1f %%); "
                "alone: %d, median %.1f ms, longest %.1f ms, %d over %.0f ms (%.1f %%)\n",
                what, besideText, b.n, b.median, b.longest, b.over, kStallMs, b.share(), a.n, a.median, a.longest,
                a.over, kStallMs, a.share());
    std::printf("BENCH %s_beside_%s_longest ours_ms=%.2f bare_ms=%.2f target_ms=%.0f\n", what, beside, b.longest,
                a.longest, kStallMs);
    std::printf("INFO %s_beside_%s_count_over_100ms ours_ms=%d bare_ms=%d target_ratio=1\n", what, beside, b.over, a.over);
    std::printf("INFO %s_beside_%s_median ours_ms=%.2f bare_ms=%.2f\n", what, beside, b.median, a.median);
    return b.n > 0 && a.n > 0 && b.longest < kStallMs && b.over <= a.over;
}

// A fresh program folder in `folder` with the shape's settled business, car.mdb's purchasing over
// the same days (or its goods alone), the dishes taking their stock from car.mdb and `steps` of
// the front desk prepared. Returns the seconds it took.
inline double FreshFrontDeskFolder(const QString& folder, const HistoryShape& shape, bool withPurchasing, int steps) {
    FreshProgramFolder(folder);
    Decimals = 2;
    CurDept.clear();
    QElapsedTimer took;
    took.start();
    FillHistory(shape);
    if (withPurchasing) FillPurchasing(QDate::fromString(BusinessDate(), "yyyy-MM-dd"), shape.days);
    else FillPurGoods();
    dishesTakeStock();
    prepareFrontDesk(folder, steps);
    return double(took.elapsed()) / 1000;
}

}  // namespace bench
