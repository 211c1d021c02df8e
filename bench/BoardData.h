#pragma once
// The table board's synthetic venue shared by its benchmarks: 900 tables in 3
// departments, 20,000 ordered lines, 50,000 reservations of which 40 are for
// today; the goods categories of the back-office benchmarks; a benchmark's run and the
// timing and bare SQLite helpers.
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bench {

// A program folder of its own with the shipped databases, for one benchmark run.
inline void FreshProgramFolder(const QString& folder) {
    SetProgramFolder(folder);
    EnsureProgramFolder();
}

// A benchmark's run: the application offscreen and in test mode, on a fresh program folder.
class BenchRun {
public:
    BenchRun(int& argc, char** argv) : app_(argc, argv) {
        ui::SetTestMode(true);
        FreshProgramFolder(dir_.path());
    }
    QString folder() const { return dir_.path(); }

private:
    struct Offscreen {
        Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    } offscreen_;
    QApplication app_;
    QTemporaryDir dir_;
};

constexpr int kDepts = 3, kTablesPerDept = 300, kLines = 20000, kReservations = 50000, kToday = 40;
constexpr int kBusyTable = 1, kBusyLines = 100;
constexpr int kRuns = 15;

// The median of times in ms (0 when there are none).
inline double medianOfTimes(std::vector<double> t) {
    if (t.empty()) return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The median of f's runs, each after an untimed setup (the change another workstation makes first).
template <typename S, typename F>
double medianAfter(S&& setup, F&& f, int runs = kRuns) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        setup();
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(double(e.nsecsElapsed()) / 1e6);
    }
    return medianOfTimes(std::move(t));
}

template <typename F>
double medianMs(F&& f, int runs = kRuns) {
    return medianAfter([] {}, std::forward<F>(f), runs);
}

// Ours and bare run in turns, a run of one beside a run of the other and each first in every
// other pair: a machine that slows for a while (a neighbour's load) slows both sides alike, where
// two series run one after the other could meet different machines.
template <typename O, typename B>
void inTurns(O&& ours, B&& bare, int runs = kRuns) {
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            ours();
            bare();
        } else {
            bare();
            ours();
        }
    }
}

// The medians of ours and bare timed in turns, each run after its untimed setup.
template <typename S, typename O, typename B>
std::pair<double, double> medianPairAfter(S&& setup, O&& ours, B&& bare, int runs = kRuns) {
    std::vector<double> a, b;
    const auto timed = [&](auto& f, std::vector<double>& into) {
        setup();
        QElapsedTimer e;
        e.start();
        f();
        into.push_back(double(e.nsecsElapsed()) / 1e6);
    };
    inTurns([&] { timed(ours, a); }, [&] { timed(bare, b); }, runs);
    return {medianOfTimes(std::move(a)), medianOfTimes(std::move(b))};
}

template <typename O, typename B>
std::pair<double, double> medianPair(O&& ours, B&& bare, int runs = kRuns) {
    return medianPairAfter([] {}, std::forward<O>(ours), std::forward<B>(bare), runs);
}

// The medians of ours' and bare's posting and reversal (or issue and reversal), {ours post, bare
// post, ours reversal, bare reversal}: each side posts and reverses in one cycle, as one reversal
// undoes its own posting, and the two sides' cycles come in turns, each first in every other pair,
// so both meet the same machine. After ours' posting and after its reversal `checkPost` and
// `checkBack` run, untimed.
template <typename OP, typename OB, typename BP, typename BB, typename CP, typename CB>
std::array<double, 4> cyclesInTurns(OP&& oursPost, OB&& oursBack, BP&& barePostRun, BB&& bareBackRun, CP&& checkPost,
                                    CB&& checkBack) {
    std::array<std::vector<double>, 4> t;
    const auto timed = [](auto& f, std::vector<double>& into) {
        QElapsedTimer e;
        e.start();
        f();
        into.push_back(double(e.nsecsElapsed()) / 1e6);
    };
    const auto ours = [&] {
        timed(oursPost, t[0]);
        checkPost();
        timed(oursBack, t[2]);
        checkBack();
    };
    const auto bare = [&] {
        timed(barePostRun, t[1]);
        timed(bareBackRun, t[3]);
    };
    inTurns(ours, bare);
    return {medianOfTimes(std::move(t[0])), medianOfTimes(std::move(t[1])), medianOfTimes(std::move(t[2])),
            medianOfTimes(std::move(t[3]))};
}

// The median of a given number of runs, for figures that run fewer or more times.
template <typename F>
double medianOf(int runs, F&& f) {
    return medianMs(std::forward<F>(f), runs);
}

// The rollback journal's mode as a pragma names it.
inline QString JournalModeText(db::JournalMode m) {
    switch (m) {
    case db::JournalMode::Delete: return QStringLiteral("delete");
    case db::JournalMode::Truncate: return QStringLiteral("truncate");
    case db::JournalMode::Persist: return QStringLiteral("persist");
    }
    return {};
}

// A bare connection's files set up as the program sets up each file it opens or attaches:
// rollback journal in the program's mode, full sync, a unit's changed pages kept until its commit.
inline void AsTheProgramOpens(sqlite3* db, std::initializer_list<const char*> schemas = {"main"}) {
    for (const char* s : schemas) {
        const QByteArray sql = QStringLiteral("PRAGMA %1.journal_mode=%3; PRAGMA %1.synchronous=FULL; "
                                              "PRAGMA %1.cache_spill=%2")
                                   .arg(QLatin1String(s))
                                   .arg(db::kSpillAfterPages)
                                   .arg(JournalModeText(db::CurrentJournalMode()))
                                   .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

// A bare connection to a file, set up as the program sets up each file it opens.
inline sqlite3* OpenBare(const QString& path, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    AsTheProgramOpens(db);
    return db;
}

// Many rows written straight through SQLite: one prepared statement in one transaction.
inline void bulk(const QString& path, const char* sql, int n, const std::function<void(sqlite3_stmt*, int)>& bind) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

inline void text(sqlite3_stmt* st, int col, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, col, b.constData(), b.size(), SQLITE_TRANSIENT);
}

inline void fill(const QString& today) {
    auto cash = db::Connection::open(CashDbPath());
    {
        db::Transaction t(*cash);
        cash->exec("DELETE FROM 部门表");
        cash->exec("DELETE FROM 台面表");
        cash->exec("DELETE FROM 预订表");
        for (int d = 0; d < kDepts; ++d) {
            const QString dept = QStringLiteral("部门%1").arg(d);
            cash->exec("INSERT INTO 部门表 (部门, 后缀) VALUES (?, '台')", {dept});
            for (int i = 1; i <= kTablesPerDept; ++i)
                cash->exec("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态, 库编号, 房间单价) VALUES (?, ?, '一楼', ?, ?, 60)",
                           {QStringLiteral("%1").arg(i, 3, 10, QChar('0')), dept,
                            i % 3 == 0 ? QStringLiteral("满") : QStringLiteral("空"), i % 3 == 0 ? d * 1000 + i : 0});
        }
        const QDate day = QDate::fromString(today, "yyyy-MM-dd");
        for (int r = 0; r < kReservations; ++r) {
            const bool isToday = r < kToday;
            const QString date = isToday ? today : day.addDays(-1 - r % 700).toString("yyyy-MM-dd");
            cash->exec("INSERT INTO 预订表 (预订日期, 部门, 台号, 业务员, 客户名称, 订金, 到达) VALUES (?, ?, ?, '王', '客', 100, ?)",
                       {date, QStringLiteral("部门%1").arg(r % kDepts),
                        QStringLiteral("%1").arg(1 + (r * 3 + 1) % kTablesPerDept, 3, 10, QChar('0')),
                        isToday ? 0 : 1});
        }
        t.commit();
    }
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    menu->exec("DELETE FROM 已点菜单表");
    for (int i = 0; i < kLines; ++i) {
        const int session = i < kBusyLines ? kBusyTable * 3 : (i % (kDepts * kTablesPerDept)) + 5000;
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 确认, 折扣, 库编号) VALUES (?, 1, ?, '份', ?, ?, ?, ?)",
                   {QStringLiteral("菜%1").arg(i % 50), 10 + i % 7, QStringLiteral("类%1").arg(i % 5), i % 4 != 0,
                    i % 3, session});
    }
    t.commit();
}

// 12 top categories, 3 below each, 7 below each of those: 300 in all; returns the leaves.
inline QStringList FillGoodsCategories(db::Connection& car) {
    QStringList leaves;
    car.exec("DELETE FROM 商品分类");
    const auto add = [&](const QString& parent, const QString& key) {
        car.exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, QStringLiteral("类") + key});
    };
    for (int a = 1; a <= 12; ++a) {
        const QString top = QStringLiteral("C%1").arg(a);
        add({}, top);
        for (int b = 1; b <= 3; ++b) {
            const QString mid = top + QStringLiteral("-%1").arg(b, 4, 10, QChar('0'));
            add(top, mid);
            for (int c = 1; c <= 7; ++c) {
                const QString leaf = mid + QStringLiteral("-%1").arg(c, 4, 10, QChar('0'));
                add(mid, leaf);
                leaves << leaf;
            }
        }
    }
    return leaves;
}

// Peak resident memory of the process since it started or since the last ResetPeak, in MB.
inline double PeakMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Bare SQLite: prepare, bind, step to the end, touching every column.
inline double bareQuery(sqlite3* db, const char* sql, const std::vector<QVariant>& params = {}) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < int(params.size()); ++i) {
        if (params[i].typeId() == QMetaType::QString) {
            const QByteArray b = params[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else if (params[i].typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, params[i].toDouble());
        } else {
            sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
        }
    }
    double sum = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) sum += sqlite3_column_double(st, c) + sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    return sum;
}

// Whether a figure meets its target and its ratio to bare (ratio 0: judged by its target alone).
inline bool Within(double ours, double bare, double target, double ratio) {
    return ours < target && (ratio <= 0 || ours <= ratio * bare);
}

inline void print(const char* figure, double ours, double bare, double target, double ratio) {
    std::printf("BENCH %s ours_ms=%.2f bare_ms=%.2f target_ms=%.0f target_ratio=%g\n", figure, ours, bare, target,
                ratio);
}

}  // namespace bench
