// A waiter at the front desk beside the back office, two processes on one program folder over
// two years of purchasing (bench/PurchaseData.h): 10-line confirmations (the lines in 菜单表.mdb,
// their stock in car.mdb) one after the other at random moments, while another process
// (a) confirms 2,000-line stocktaking sheets back to back, or (b) reads the purchase detail
// query's count and totals over the whole history in a loop. The figure is the longest
// confirmation; none may be refused. Bare: the same confirmation's statements on bare SQLite
// (its own busy handler, no turn taking) beside the same load.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "frontdesk/OrderLines.h"
#include "purchasing/PurchaseReports.h"
#include "stock/Stocktaking.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>

using namespace bench;

namespace {

const QDate kLast(2026, 12, 16);
constexpr int kSheets = 8, kSheetLines = 2000, kDishes = 500, kLinesPerConfirmation = 10;
constexpr int kOurs = 150, kBare = 25;
constexpr int kBareTimeoutMs = 5000;

void settings() {
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
}

// ---- the other workstation: args --load <folder> stocktaking|report <stop file> <ready file>

purchasing::LineFilter wholeHistory() {
    purchasing::LineFilter f;
    f.from = kLast.addDays(-kPurDays + 1);
    f.to = kLast;
    return f;
}

int load(const QStringList& args) {
    SetProgramFolder(args.value(2));
    settings();
    const QString kind = args.value(3), stop = args.value(4), ready = args.value(5);
    int runs = 0;
    double longest = 0, shortest = 1e9;
    std::vector<double> each;
    const auto mark = [&](const QElapsedTimer& t) {
        const double ms = double(t.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        shortest = std::min(shortest, ms);
        each.push_back(ms);
        if (++runs == 1) QFile(ready).open(QIODevice::WriteOnly);
    };
    const auto median = [&] {
        std::sort(each.begin(), each.end());
        return each.empty() ? 0 : each[each.size() / 2];
    };
    if (kind == "stocktaking") {
        for (int sheet = 1; !QFileInfo::exists(stop); sheet = sheet % kSheets + 1) {
            QElapsedTimer t;
            t.start();
            if (stock::Stocktaking::Confirm(sheet) != stock::SheetStatus::Done) {
                std::fprintf(stderr, "sheet %d not confirmed\n", sheet);
                return 1;
            }
            mark(t);
            // Open again for its next round: another short unit, right after.
            db::UnitOfWork u(CarDbPath());
            u.db().exec("UPDATE 盘点表 SET 确认=0 WHERE 编号=?", {sheet});
            u.commit();
        }
        std::printf("# stocktaking: %d confirmations of %d lines back to back, each %.0f-%.0f ms (median %.0f)\n", runs,
                    kSheetLines, shortest, longest, median());
    } else {
        auto car = db::Connection::open(CarDbPath());
        const purchasing::LineFilter f = wholeHistory();
        // One month's slice alone, for the record.
        purchasing::LineFilter month = f;
        month.from = QDate(kLast.year(), kLast.month(), 1).addMonths(-1);
        month.to = month.from.addMonths(1).addDays(-1);
        std::vector<double> slice;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            purchasing::DetailTotalsOf(*car, month);
            slice.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(slice.begin(), slice.end());
        while (!QFileInfo::exists(stop)) {
            QElapsedTimer t;
            t.start();
            purchasing::DetailTotalsOf(*car, f);
            mark(t);
        }
        std::printf("# report: %d runs of the detail totals over %d months, each %.0f-%.0f ms (median %.0f); a month's "
                    "slice alone %.0f ms\n",
                    runs, int(MonthSlices(f.from, f.to).size()), shortest, longest, median(), slice[slice.size() / 2]);
    }
    return 0;
}

// ---- the waiter

void fillFrontDeskAndSheets() {
    // Dishes taking stock from goods spread over the 20,000 of 总仓.
    auto menu = db::Connection::open(MenuDbPath());
    {
        db::Transaction t(*menu);
        for (int d = 0; d < kDishes; ++d)
            menu->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引, 折扣) VALUES (?, 10, '份', '中餐', ?, 0)",
                       {QStringLiteral("菜%1").arg(d), 1 + (d * 37) % kPurGoods});
        t.commit();
    }
    FillStocktakingSheets(kLast, kSheets, kSheetLines, 100000);
}

// Ten new unconfirmed lines, written before the timing starts.
std::vector<qint64> newLines() {
    auto menu = db::Connection::open(MenuDbPath());
    std::vector<qint64> ids;
    db::Transaction t(*menu);
    for (int i = 0; i < kLinesPerConfirmation; ++i) {
        const int dish = 1 + QRandomGenerator::global()->bounded(kDishes);
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 菜单编号, 收银表序号, 台号, 部门, 确认, 输入员) "
                   "VALUES ('菜', 1, 10, ?, 1, '8', '中餐', 0, '点菜员')",
                   {dish});
        ids.push_back(menu->lastInsertId());
    }
    t.commit();
    return ids;
}

// The confirmation's statements on bare SQLite: the line and its dish read, the stock row read and
// lowered, the line stamped, in one transaction.
struct BareWaiter {
    sqlite3* db = nullptr;
    BareWaiter() {
        sqlite3_open_v2(MenuDbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, kBareTimeoutMs);
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS car").arg(CarDbPath()).toUtf8();
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
        AsTheProgramOpens(db, {"main", "car"});
    }
    ~BareWaiter() { sqlite3_close(db); }
    // False when refused.
    bool confirm(const std::vector<qint64>& ids) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_stmt *line = nullptr, *held = nullptr, *take = nullptr, *stamp = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT coalesce(l.确认,0), coalesce(l.份数,0), coalesce(l.库存行,0), coalesce(l.库存数量,0), "
                           "coalesce(m.库存索引,0), l.名称, coalesce(l.打印确认,0) FROM 已点菜单表 l LEFT JOIN 菜单表 m "
                           "ON m.自动编号=l.菜单编号 AND coalesce(l.菜单编号,0)<>0 WHERE l.自动编号=?",
                           -1, &line, nullptr);
        sqlite3_prepare_v2(db, "SELECT coalesce(数量,0) FROM car.库存表 WHERE 编号=?", -1, &held, nullptr);
        sqlite3_prepare_v2(db, "UPDATE car.库存表 SET 数量=round(coalesce(数量,0)-?, 4) WHERE 编号=?", -1, &take, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE 已点菜单表 SET 确认=1, 统计日期=?, 日期=?, 时间=?, 库存行=?, 库存数量=?, 输入员=? "
                           "WHERE 自动编号=?",
                           -1, &stamp, nullptr);
        bool ok = true;
        for (const qint64 id : ids) {
            sqlite3_bind_int64(line, 1, id);
            ok = ok && sqlite3_step(line) == SQLITE_ROW;
            const double qty = sqlite3_column_double(line, 1);
            const sqlite3_int64 row = sqlite3_column_int64(line, 4);
            sqlite3_reset(line);
            sqlite3_bind_int64(held, 1, row);
            ok = ok && sqlite3_step(held) == SQLITE_ROW;
            sqlite3_reset(held);
            sqlite3_bind_double(take, 1, qty);
            sqlite3_bind_int64(take, 2, row);
            ok = ok && sqlite3_step(take) == SQLITE_DONE;
            sqlite3_reset(take);
            sqlite3_bind_text(stamp, 1, "2026-12-16", -1, SQLITE_STATIC);
            sqlite3_bind_text(stamp, 2, "2026-12-16", -1, SQLITE_STATIC);
            sqlite3_bind_text(stamp, 3, "19:30:05", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stamp, 4, row);
            sqlite3_bind_double(stamp, 5, qty);
            sqlite3_bind_text(stamp, 6, "张三", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stamp, 7, id);
            ok = ok && sqlite3_step(stamp) == SQLITE_DONE;
            sqlite3_reset(stamp);
        }
        for (sqlite3_stmt* st : {line, held, take, stamp}) sqlite3_finalize(st);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }
};

struct Waits {
    std::vector<double> ms;
    int refused = 0;
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double at(double fraction) const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[std::size_t(fraction * double(s.size() - 1))];
    }
    double median() const { return at(0.5); }
};

template <typename F>
Waits waiter(int runs, F&& confirm) {
    Waits w;
    for (int i = 0; i < runs; ++i) {
        const std::vector<qint64> ids = newLines();
        // A random moment of the other's work: a few confirmations a second, as at a busy front desk.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(180));
        QElapsedTimer t;
        t.start();
        if (confirm(ids)) w.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        else ++w.refused;
    }
    return w;
}

Waits ours(int runs) {
    const ConfirmStamp stamp{"2026-12-16", QDateTime(kLast, QTime(19, 30, 5)), "张三", ""};
    return waiter(runs, [&](const std::vector<qint64>& ids) {
        try {
            return ConfirmLines(ids, stamp, Stock::Take).size() == ids.size();
        } catch (const db::Error& e) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(e.message()));
            return false;
        }
    });
}

Waits bare(int runs) {
    BareWaiter b;
    return waiter(runs, [&](const std::vector<qint64>& ids) { return b.confirm(ids); });
}

// The waiter beside the other process's load; false when ours is refused or waits too long.
bool beside(const QString& folder, const char* kind, const char* figure, const Waits& alone) {
    const QString stop = folder + "/stop", ready = folder + "/ready";
    QFile::remove(stop);
    QFile::remove(ready);
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(), {"--load", folder, kind, stop, ready});
    other.waitForStarted();
    while (!QFileInfo::exists(ready)) QThread::msleep(5);
    const Waits o = ours(kOurs);
    const Waits b = bare(kBare);
    QFile(stop).open(QIODevice::WriteOnly);
    other.waitForFinished(300000);
    std::printf("%s", other.readAllStandardOutput().constData());
    std::printf("# %s: ours median %.1f ms, 95th %.1f, of %zu (alone median %.1f, max %.1f), refused %d; bare median "
                "%.1f ms of %zu, refused %d (after %d ms each)\n",
                figure, o.median(), o.at(0.95), o.ms.size(), alone.median(), alone.max(), o.refused, b.median(),
                b.ms.size(), b.refused, kBareTimeoutMs);
    print(figure, o.max(), b.max(), 100, 0);
    return o.refused == 0 && o.max() < 100 && other.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--load") == 0) {
        QCoreApplication app(argc, argv);
        return load(app.arguments());
    }
    BenchRun run(argc, argv);
    settings();
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(kLast);
    fillFrontDeskAndSheets();
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    // Bare ratio not judged (target_ratio=0): bare is the same write without turn taking, so the
    // figure shows what the turns buy, and the target alone judges it.
    ours(10);  // the files read in once
    const Waits alone = ours(30);
    bool ok = beside(run.folder(), "stocktaking", "waiter_beside_stocktaking_max", alone);
    ok = beside(run.folder(), "report", "waiter_beside_report_max", alone) && ok;
    return ok ? 0 : 1;
}
