// Several workstations on one set of files: record edits, deltas, units of work
// over files named in either order, and the super-journals of broken commits.
#include "Fixture.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Turns.h"
#include "Interleaving.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <iostream>
#include <csignal>
#include <sqlite3.h>
#include <thread>

using namespace db;

namespace {

const char* kStock = R"(
CREATE TABLE 库存 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 名称 TEXT COLLATE NOCASE, 数量 DOUBLE DEFAULT 0, 单价 DOUBLE);
INSERT INTO 库存 (名称, 数量, 单价) VALUES ('啤酒', 1000, 8);
)";

const QString kStale = QStringLiteral("数据已被其他工作站修改,请重新读取后再试!");

class SharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        a = dir.filePath("a.mdb");
        b = dir.filePath("b.mdb");
        InstallSchema(a, kStock, true);
        InstallSchema(b, kStock, true);
    }
    void TearDown() override { SetBusyTimeout(kBusyTimeoutMs); }
    QVariant stored(const QString& path, const QString& col) {
        return Connection::open(path)->scalar(QStringLiteral("SELECT %1 FROM 库存 WHERE 编号=1").arg(col));
    }
    // Another workstation's unit waiting for a, held here by holder, until it says it waits.
    bool startWaitingForGood(QProcess& child, Connection& holder) {
        holder.exec("BEGIN IMMEDIATE");
        child.start(TestExecutable(), {"--worker", "db-wait-for-good", a});
        if (!child.waitForStarted()) return false;
        const QStringList file{QFileInfo(a).canonicalFilePath()};
        QElapsedTimer waited;
        waited.start();
        while (!WriterWaits(file) && waited.elapsed() < BlockBoundMs()) QThread::msleep(1);
        return WriterWaits(file);
    }
    // Whether the child is stopped (its state in /proc is T) before `ms` have passed.
    static bool stoppedWithin(const QProcess& child, qint64 ms) {
        QElapsedTimer waited;
        waited.start();
        do {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child.processId()));
            if (stat.open(QIODevice::ReadOnly)) {
                const QByteArray s = stat.readAll();
                const qsizetype end = s.lastIndexOf(')');  // the name in brackets may hold spaces
                if (end >= 0 && s.size() > end + 2 && (s[end + 2] == 'T' || s[end + 2] == 't')) return true;
            }
            QThread::msleep(1);
        } while (waited.elapsed() < ms);
        return false;
    }
    QTemporaryDir dir;
    QString a, b;
};

// The default file system, the process ending without a word (as killed) at the nth write,
// sync, truncation or deletion of a file once armed.
struct DyingFiles {
    static void install(int n) {
        dieAt = n;
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.zName = "dying-files";
        vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
            File* mine = reinterpret_cast<File*>(f);
            mine->real = reinterpret_cast<sqlite3_file*>(mine + 1);
            const int rc = base->xOpen(base, name, mine->real, flags, out);
            if (rc != SQLITE_OK || !mine->real->pMethods) {
                f->pMethods = nullptr;
                return rc;
            }
            mine->methods = *mine->real->pMethods;
            mine->methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
                step();
                return real(f)->pMethods->xWrite(real(f), b, n, at);
            };
            mine->methods.xSync = [](sqlite3_file* f, int flags) {
                step();
                return real(f)->pMethods->xSync(real(f), flags);
            };
            mine->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                step();
                return real(f)->pMethods->xTruncate(real(f), size);
            };
            // Every other method passes the real file on.
            mine->methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            mine->methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
                return real(f)->pMethods->xRead(real(f), b, n, at);
            };
            mine->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            };
            mine->methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            mine->methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            mine->methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            mine->methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            mine->methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            mine->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            // No shared memory nor memory mapping: a rollback journal uses neither.
            mine->methods.iVersion = 1;
            f->pMethods = &mine->methods;
            return rc;
        };
        vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            step();
            return base->xDelete(base, name, syncDir);
        };
        sqlite3_vfs_register(&vfs, 1);
    }
    struct File {
        sqlite3_file base;
        sqlite3_io_methods methods;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static void step() {
        if (armed && ++done == dieAt) std::_Exit(9);
    }
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline int dieAt = 0, done = 0;
    static inline bool armed = false;
};

const bool registered = [] {
    // args: go file, database, times: lowers 数量 of row 1 by one, each time by a delta.
    RegisterWorker("db-lower", [](const QStringList& args) {
        auto rs = Recordset::table(args.value(1), "库存");
        WaitForGo(args.value(0));
        try {
            for (int i = 0; i < args.value(2).toInt(); ++i) {
                rs.moveFirst();
                rs.edit();
                rs.addToField("数量", -1);
                rs.update();
            }
        } catch (const Error& e) {
            std::cerr << e.message().toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    // args: go file, main file, attached file, times: one row into each file per unit of work.
    RegisterWorker("db-unit", [](const QStringList& args) {
        // A unit waiting on another for good would fail here, long before the usual timeout.
        SetBusyTimeout(5000);
        WaitForGo(args.value(0));
        try {
            for (int i = 0; i < args.value(3).toInt(); ++i) {
                UnitOfWork w(args.value(1), {{"o", args.value(2)}});
                w.db().exec("INSERT INTO 库存 (名称) VALUES ('x')");
                w.db().exec("INSERT INTO o.库存 (名称) VALUES ('x')");
                w.commit();
            }
        } catch (const Error& e) {
            std::cerr << e.message().toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    // args: go file, database, stop file, commits file: units of a few thousand row writes, one
    // right after the other until the stop file shows; one byte into the commits file per unit.
    // Prints how many of its commits found a writer waiting for the file, and the most of them
    // during one wait (the waiter's commits, in <commits file>-served, the same).
    RegisterWorker("db-back-to-back", [](const QStringList& args) {
        WaitForGo(args.value(0));
        return RunWorkerSteps([&] {
            QFile commits(args.value(3));
            if (!commits.open(QIODevice::Append | QIODevice::Unbuffered)) throw std::runtime_error("commits file");
            const QStringList file{QFileInfo(args.value(1)).canonicalFilePath()};
            int seen = 0, inRow = 0, most = 0, units = 0;
            qint64 served = -1;
            while (!QFileInfo::exists(args.value(2))) {
                UnitOfWork w(args.value(1));
                w.db().exec("INSERT INTO 库存 (名称) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                            "WHERE i<3000) SELECT 'y' FROM n");
                w.db().exec("DELETE FROM 库存 WHERE 名称='y'");
                w.commit();
                commits.write("c");
                ++units;
                const qint64 servedNow = QFile(args.value(3) + "-served").size();
                inRow = !WriterWaits(file) ? 0 : servedNow == served ? inRow + 1 : 1;
                served = servedNow;
                seen += inRow > 0;
                most = std::max(most, inRow);
            }
            std::cout << "seen " << seen << " most " << most << " units " << units << std::endl;
        });
    });
    // args: go file, database, stop file, commits file, units: each lowers row 1 by one, waiting
    // beside the back-to-back writer.
    RegisterWorker("db-waiter", [](const QStringList& args) {
        WaitForGo(args.value(0));
        SetBusyTimeout(int(BlockBoundMs()));
        return RunWorkerSteps([&] {
            while (QFile(args.value(3)).size() < 3) QThread::msleep(1);  // the other is at it
            QFile served(args.value(3) + "-served");
            if (!served.open(QIODevice::Append | QIODevice::Unbuffered)) throw std::runtime_error("served file");
            for (int i = 0; i < args.value(4).toInt(); ++i) {
                UnitOfWork w(args.value(1));
                w.db().exec("UPDATE 库存 SET 数量=数量-1 WHERE 编号=1");
                w.commit();
                served.write("s");
                QThread::msleep(2);
            }
            QFile(args.value(2)).open(QIODevice::WriteOnly);
        });
    });
    // args: database: whether a writer waits for the file as this fresh process first sees it, and
    // whether its first unit of work gave way, then that unit's write.
    RegisterWorker("db-turn-seen", [](const QStringList& args) {
        return RunWorkerSteps([&] {
            const QStringList file{QFileInfo(args.value(0)).canonicalFilePath()};
            std::cout << "waits " << WriterWaits(file) << " gave way " << GiveWayToWriters(file) << std::endl;
            UnitOfWork w(args.value(0));
            w.db().exec("UPDATE 库存 SET 数量=2 WHERE 编号=1");
            w.commit();
        });
    });
    // args: journal mode, main file, attached file, n: lowers row 1 of both files by one in one
    // unit of work and dies (exit code 9) at the nth file operation of its commit; prints
    // "committed" when the commit is over before that.
    RegisterWorker("db-commit-killed", [](const QStringList& args) {
        SetJournalMode(JournalMode(args.value(0).toInt()));
        DyingFiles::install(args.value(3).toInt());
        return RunWorkerSteps([&] {
            UnitOfWork w(args.value(1), {{"o", args.value(2)}});
            w.db().exec("UPDATE 库存 SET 数量=数量-1 WHERE 编号=1");
            w.db().exec("UPDATE o.库存 SET 数量=数量-1 WHERE 编号=1");
            DyingFiles::armed = true;
            w.commit();
            DyingFiles::armed = false;
            std::cout << "committed" << std::endl;
        });
    });
    // args: database: a unit that waits for the file (held by the test) until it is killed.
    RegisterWorker("db-wait-for-good", [](const QStringList& args) {
        SetBusyTimeout(600000);
        return RunWorkerSteps([&] {
            std::cout << "starting" << std::endl;
            UnitOfWork w(args.value(0));
        });
    });
    return true;
}();

TEST_F(SharingTest, TwoWorkstationsLoweringOneStockRowByDeltasLoseNothing) {
    ASSERT_TRUE(registered);
    const QString go = dir.filePath("go");
    const QStringList args{"db-lower", go, a, "500"};
    RunWorkersTogether(go, {args, args});
    EXPECT_DOUBLE_EQ(stored(a, "数量").toDouble(), 0.0);
}

TEST_F(SharingTest, DeltaShowsTheStoredResultAndCountsNullAsZero) {
    auto mine = Recordset::table(a, "库存");
    Connection::open(a)->exec("UPDATE 库存 SET 数量=数量-30 WHERE 编号=1");  // another workstation
    mine.edit();
    mine.addToField("数量", -5);
    mine.addToField("数量", -5);
    EXPECT_DOUBLE_EQ(mine.field("数量").toDouble(), 990.0);  // before the update: what was read, less 10
    mine.update();
    EXPECT_DOUBLE_EQ(mine.field("数量").toDouble(), 960.0);
    EXPECT_DOUBLE_EQ(stored(a, "数量").toDouble(), 960.0);

    Connection::open(a)->exec("UPDATE 库存 SET 数量=NULL WHERE 编号=1");
    mine.edit();
    mine.addToField("数量", 3);
    mine.update();
    EXPECT_DOUBLE_EQ(stored(a, "数量").toDouble(), 3.0);
}

TEST_F(SharingTest, AnEditOfAFieldChangedMeanwhileIsRefusedAndWritesNothing) {
    auto first = Recordset::table(a, "库存");
    auto second = Recordset::table(a, "库存");
    auto third = Recordset::table(a, "库存");
    first.edit();
    first.setField("单价", 9.5);
    first.update();

    // The same field, read before that change: refused, and none of its fields is written.
    second.edit();
    second.setField("单价", 7.0);
    second.setField("名称", QStringLiteral("黑啤"));
    try {
        second.update();
        FAIL() << "a stale edit was stored";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), kStale);
    }
    EXPECT_DOUBLE_EQ(stored(a, "单价").toDouble(), 9.5);
    EXPECT_EQ(stored(a, "名称").toString(), QStringLiteral("啤酒"));

    // Another field of the same row, and a field set to the value it had: no conflict, and
    // the price changed meanwhile is kept.
    third.edit();
    third.setField("名称", QStringLiteral("黑啤"));
    third.setField("单价", 8.0);
    third.update();
    EXPECT_EQ(stored(a, "名称").toString(), QStringLiteral("黑啤"));
    EXPECT_DOUBLE_EQ(stored(a, "单价").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(third.field("单价").toDouble(), 9.5);  // shows what is stored
}

TEST_F(SharingTest, UpdateInsideAnOpenTransactionJoinsIt) {
    auto c = Connection::open(a);
    {
        Transaction t(*c);
        auto rs = Recordset::table(c, "库存");
        auto early = Recordset::table(c, "库存");
        rs.edit();
        rs.addToField("数量", -1);
        rs.update();
        EXPECT_TRUE(c->inTransaction());
        // A refused edit inside it undoes only its own part.
        c->exec("UPDATE 库存 SET 单价=1");
        early.edit();
        early.setField("单价", 2.0);
        early.setField("名称", "y");
        EXPECT_THROW(early.update(), Error);
        EXPECT_TRUE(c->inTransaction());
        EXPECT_DOUBLE_EQ(c->scalar("SELECT 数量 FROM 库存").toDouble(), 999.0);
        EXPECT_EQ(c->scalar("SELECT 名称 FROM 库存").toString(), QStringLiteral("啤酒"));
    }
    EXPECT_DOUBLE_EQ(stored(a, "数量").toDouble(), 1000.0);  // rolled back with the transaction
}

TEST_F(SharingTest, ReadBackTakesTheRecordSetsOwnColumns) {
    auto c = Connection::open(a);
    // Columns in another order than the table's, and one that is no column of it.
    auto rs = Recordset::query(c, "SELECT rowid AS rowid, 单价, 数量 * 2 AS 双倍, 名称, 编号 FROM 库存", {}, "库存");
    rs.edit();
    rs.setField("名称", QStringLiteral("黑啤"));
    rs.update();
    EXPECT_EQ(rs.fields(), (QStringList{"单价", "双倍", "名称", "编号"}));
    EXPECT_DOUBLE_EQ(rs.field("单价").toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(rs.field("双倍").toDouble(), 2000.0);
    EXPECT_EQ(rs.text("名称"), QStringLiteral("黑啤"));
    EXPECT_EQ(rs.field("编号").toInt(), 1);
}

TEST_F(SharingTest, UnitsNamingTheSameFilesInOppositeOrderNeverWaitOnEachOther) {
    ASSERT_TRUE(registered);
    const QString go = dir.filePath("go");
    RunWorkersTogether(go, {{"db-unit", go, a, b, "150"}, {"db-unit", go, b, a, "150"}});
    for (const QString& f : {a, b})
        EXPECT_EQ(Connection::open(f)->scalar("SELECT count(*) FROM 库存 WHERE 名称='x'").toInt(), 300);
}

// Another workstation commits units back to back, each right after the last: a writer waiting
// beside it is let in as soon as the unit under way commits, and never refused.
TEST_F(SharingTest, AWaitingWriterIsServedBesideUnitsCommittedBackToBack) {
    ASSERT_TRUE(registered);
    const QString go = dir.filePath("go"), stop = dir.filePath("stop"), commits = dir.filePath("commits");
    const int units = 30;
    const auto out =
        RunWorkersTogether(go, {{"db-back-to-back", go, a, stop, commits}, {"db-waiter", go, a, stop, commits, "30"}});
    ASSERT_EQ(out.size(), 2u);
    // The waiter said it waited and got in every time, within its timeout; the other's units all
    // landed whole. How many of them came during one wait is the scheduler's to say.
    const QList<QByteArray> words = out[0].trimmed().split(' ');
    ASSERT_EQ(words.value(0), "seen");
    ASSERT_EQ(words.value(4), "units");
    EXPECT_GE(words.value(1).toInt(), 1);
    EXPECT_GE(words.value(5).toInt(), 3);
    EXPECT_EQ(QFile(commits).size(), words.value(5).toInt());
    EXPECT_EQ(Connection::open(a)->scalar("SELECT count(*) FROM 库存 WHERE 名称='y'").toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(a, "数量").toDouble(), 1000.0 - units);
}

// A writer's marker goes with its process, however it ends: a killed one holds nobody up. One
// that stays, while its writer waits for good, is given way to for a while only.
TEST_F(SharingTest, AKilledWaitersMarkerHoldsNobodyUp) {
    ASSERT_TRUE(registered);
    const QStringList file{QFileInfo(a).canonicalFilePath()};
    auto holder = Connection::open(a);
    QProcess child;
    EXPECT_TRUE(startWaitingForGood(child, *holder)) << "the waiting unit said nothing";
    EXPECT_TRUE(QFileInfo::exists(TurnFilePath(a)));
    EXPECT_TRUE(GiveWayToWriters(file));
    EXPECT_FALSE(WriterWaits(file)) << "a marker there for good is given way to for good";
    EXPECT_EQ(child.state(), QProcess::Running);
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(WriterWaits(file));
    holder->exec("ROLLBACK");
    EXPECT_FALSE(GiveWayToWriters(file));
    UnitOfWork w(a);
    w.db().exec("UPDATE 库存 SET 数量=1");
    w.commit();
    EXPECT_EQ(stored(a, "数量").toDouble(), 1);
}

// A writer frozen while it waits (its workstation suspended) keeps its marker: once that is held
// past the stuck time, a workstation started afterwards knows it stuck and does not give way to
// it, nor time it again.
TEST_F(SharingTest, AMarkerStuckBeforeAWorkstationStartsHoldsItNotUp) {
    ASSERT_TRUE(registered);
    const QStringList file{QFileInfo(a).canonicalFilePath()};
    auto holder = Connection::open(a);
    QProcess frozen;
    struct Thawed {
        QProcess& p;
        ~Thawed() {
            if (p.state() == QProcess::NotRunning) return;
            ::kill(pid_t(p.processId()), SIGCONT);
            p.kill();
            p.waitForFinished();
        }
    } thawed{frozen};
    ASSERT_TRUE(startWaitingForGood(frozen, *holder)) << "the waiting unit said nothing";
    ASSERT_EQ(::kill(pid_t(frozen.processId()), SIGSTOP), 0);
    // kill() returns before the child has stopped; on a busy machine it could still take the lock.
    ASSERT_TRUE(stoppedWithin(frozen, BlockBoundMs())) << "the waiting unit did not stop";
    holder->exec("ROLLBACK");
    // This process gives way to the marker for the stuck time, and then no longer.
    EXPECT_TRUE(GiveWayToWriters(file));
    QElapsedTimer waited;
    waited.start();
    while (WriterWaits(file) && waited.elapsed() < BlockBoundMs()) QThread::msleep(1);
    ASSERT_FALSE(WriterWaits(file)) << "a marker there for good is given way to for good";
    const QString go = dir.filePath("go");
    const auto out = RunWorkersTogether(go, {{"db-turn-seen", a}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].trimmed(), "waits 0 gave way 0");
    EXPECT_EQ(stored(a, "数量").toDouble(), 2);
}

// A read giving way is stopped when a writer starts waiting for its file, lets it commit and
// reads again: the writer, a unit of work, a transaction or a record saved, is never refused,
// however long the read would have taken; the read in autocommit mode or in a transaction of its
// own that fills a temporary table.
TEST_F(SharingTest, AReadGivingWayLetsAWaitingWriterCommitAndReadsAgain) {
    SetBusyTimeout(int(BlockBoundMs()));
    const struct Case {
        const char* what;
        std::function<void(double)> write;  // 数量 of row 1
    } cases[] = {
        {"unit of work",
         [this](double qty) {
             UnitOfWork w(a);
             w.db().exec("UPDATE 库存 SET 数量=? WHERE 编号=1", {qty});
             w.commit();
         }},
        {"transaction",
         [this](double qty) {
             auto c = Connection::open(a);
             Transaction t(*c);
             c->exec("UPDATE 库存 SET 数量=? WHERE 编号=1", {qty});
             t.commit();
         }},
        {"record saved",
         [this](double qty) {
             auto rs = Recordset::table(a, "库存");
             rs.edit();
             rs.setField("数量", qty);
             rs.update();
         }},
    };
    static std::atomic<bool> reading{false}, writerDone{false};
    double qty = 6;
    for (const bool ownTransaction : {false, true})
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.what) + (ownTransaction ? ", read in its own transaction" : ", plain read"));
        ++qty;
        auto reader = Connection::open(a);
        reading = writerDone = false;
        // One row a millisecond until the writer is through: the first read would take minutes.
        sqlite3_create_function(
            reader->handle(), "slowly", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** v) {
                reading = true;
                if (!writerDone) QThread::msleep(1);
                sqlite3_result_int64(ctx, sqlite3_value_int64(v[0]));
            },
            nullptr, nullptr);
        int rounds = 0;
        double seen = 0;
        std::thread read([&] {
            const QString slow = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200000) "
                                 "SELECT count(*) FROM n, 库存 WHERE slowly(i)";
            ReadGivingWay(*reader, [&] {
                ++rounds;
                if (!ownTransaction) {
                    if (rounds == 1) reader->query(slow);
                    seen = reader->scalar("SELECT 数量 FROM 库存 WHERE 编号=1").toDouble();
                    return;
                }
                reader->exec("DROP TABLE IF EXISTS temp.读出");
                reader->exec("BEGIN");
                try {
                    const StoppableTransaction stoppable(reader->handle());
                    reader->exec("CREATE TEMP TABLE 读出 AS SELECT 数量 FROM 库存 WHERE 编号=1");
                    if (rounds == 1) reader->exec("INSERT INTO temp.读出 " + slow);
                    reader->exec("COMMIT");
                } catch (const Error&) {
                    if (reader->inTransaction()) reader->exec("ROLLBACK");
                    throw;
                }
                seen = reader->scalar("SELECT 数量 FROM temp.读出 LIMIT 1").toDouble();
            });
        });
        while (!reading) QThread::msleep(1);
        bool stored = false;
        try {
            k.write(qty);
            stored = true;
        } catch (const Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        writerDone = true;
        read.join();
        EXPECT_TRUE(stored);
        EXPECT_GE(rounds, 2);
        EXPECT_EQ(seen, qty);
    }
}

// Counts the busy waits of every connection: the default file system with its sleep counted.
struct CountedSleeps {
    CountedSleeps() {
        base = sqlite3_vfs_find(nullptr);
        shim = *base;
        shim.zName = "counted-sleeps";
        shim.xSleep = [](sqlite3_vfs*, int us) {
            ++sleeps;
            return base->xSleep(base, us);
        };
        sqlite3_vfs_register(&shim, 1);
    }
    ~CountedSleeps() {
        sqlite3_vfs_unregister(&shim);
        sqlite3_vfs_register(base, 1);
    }
    static inline sqlite3_vfs* base = nullptr;
    static inline std::atomic<int> sleeps{0};
    sqlite3_vfs shim{};
};

TEST_F(SharingTest, AUnitWaitingForAFileHoldsNoFileThatComesAfterIt) {
    // a.mdb comes first, whatever the order named: a unit naming b.mdb first and waiting
    // for a.mdb must not sit on b.mdb meanwhile.
    ASSERT_LT(QFileInfo(a).canonicalFilePath(), QFileInfo(b).canonicalFilePath());
    CountedSleeps counted;
    auto holder = Connection::open(a);
    holder->exec("BEGIN IMMEDIATE");
    CountedSleeps::sleeps = 0;
    std::atomic<bool> stored{false};
    std::thread unit([&] {
        try {
            UnitOfWork w(b, {{"o", a}});
            w.db().exec("INSERT INTO o.库存 (名称) VALUES ('x')");
            w.commit();
            stored = true;
        } catch (const Error&) {
        }
    });
    while (CountedSleeps::sleeps == 0) QThread::msleep(1);  // the unit now waits for a.mdb
    SetBusyTimeout(0);
    bool bFree = false;
    try {
        auto other = Connection::open(b);
        other->exec("BEGIN IMMEDIATE");
        other->exec("ROLLBACK");
        bFree = true;
    } catch (const Error&) {
    }
    holder->exec("ROLLBACK");
    unit.join();
    EXPECT_TRUE(bFree);
    EXPECT_TRUE(stored);
}

TEST_F(SharingTest, AUnitHoldsTheWriteLockOfEveryFileFromItsStart) {
    UnitOfWork w(b, {{"o", a}});
    SetBusyTimeout(0);
    for (const QString& f : {a, b}) EXPECT_THROW(Connection::open(f)->exec("BEGIN IMMEDIATE"), Error);
}

// A unit changing more pages than the cache holds keeps them until its commit: meanwhile the
// files stay readable, and a writer that waits can still say so.
TEST_F(SharingTest, AUnitOutgrowingTheCacheLeavesItsFilesReadableUntilItCommits) {
    UnitOfWork w(b, {{"o", a}});
    for (const QString& schema : {QStringLiteral("main"), QStringLiteral("o")})
        w.db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) "
                                   "INSERT INTO %1.库存 (名称, 数量) SELECT hex(randomblob(500)), i FROM n")
                        .arg(schema));
    SetBusyTimeout(0);
    for (const QString& f : {a, b}) EXPECT_EQ(Connection::open(f)->scalar("SELECT count(*) FROM 库存").toInt(), 1) << qPrintable(f);
    w.commit();
    for (const QString& f : {a, b}) EXPECT_EQ(Connection::open(f)->scalar("SELECT count(*) FROM 库存").toInt(), 4001) << qPrintable(f);
}

// A file another workstation keeps locked past the busy timeout is told as in use, never as
// damaged: on opening it, reading it, writing it or running a script on it.
TEST_F(SharingTest, AFileLockedElsewhereIsToldAsInUseNeverAsDamaged) {
    SetBusyTimeout(50);
    const QString told = a + QStringLiteral("正被其他工作站使用,请稍后再试!");
    const struct Case {
        const char* holderLock;  // the other workstation's
        const char* what;
        std::function<void(const std::shared_ptr<Connection>&)> step;  // on a connection opened before the lock
    } cases[] = {
        {"BEGIN EXCLUSIVE", "open", [this](const auto&) { Connection::open(a); }},
        {"BEGIN EXCLUSIVE", "read", [](const auto& c) { c->query("SELECT * FROM 库存"); }},
        {"BEGIN EXCLUSIVE", "script", [](const auto& c) { c->execScript("SELECT 1 FROM 库存; SELECT 2"); }},
        {"BEGIN IMMEDIATE", "write", [](const auto& c) { c->exec("UPDATE 库存 SET 数量=1"); }},
        {"BEGIN IMMEDIATE", "unit", [this](const auto&) { UnitOfWork u(a); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto mine = Connection::open(a);
        auto holder = Connection::open(a);
        holder->exec(k.holderLock);
        try {
            k.step(mine);
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), told);
            EXPECT_EQ(ErrorText(e), told);
        }
        holder->exec("ROLLBACK");
        EXPECT_NO_THROW(mine->exec("UPDATE 库存 SET 数量=2"));  // free again, and sound
    }
}

// A unit over several files names the file another workstation keeps busy, not its main file:
// whether the lock could not be taken at the start (a writer there) or at the commit (a reader there).
TEST_F(SharingTest, AUnitRefusedForABusyFileNamesThatFile) {
    const QString menu = dir.filePath(QStringLiteral("菜单表.mdb")), car = dir.filePath(QStringLiteral("car.mdb"));
    InstallSchema(menu, kStock, true);
    InstallSchema(car, kStock, true);
    SetBusyTimeout(50);
    const struct Case {
        const char* what;
        QString held;
        const char* lock;  // elsewhere: a read transaction (BEGIN and a read), a write lock, or a commit under way
    } cases[] = {
        {"car written elsewhere", car, "BEGIN IMMEDIATE"},
        {"car read elsewhere", car, "BEGIN"},
        {"car committed elsewhere", car, "BEGIN EXCLUSIVE"},
        {"menu written elsewhere", menu, "BEGIN IMMEDIATE"},
        {"menu read elsewhere", menu, "BEGIN"},
        {"menu committed elsewhere", menu, "BEGIN EXCLUSIVE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto holder = Connection::open(k.held);
        holder->exec(k.lock);
        holder->query("SELECT * FROM 库存");
        try {
            UnitOfWork w(menu, {{"car", car}});
            w.db().exec("UPDATE 库存 SET 数量=数量-1");
            w.db().exec("UPDATE car.库存 SET 数量=数量-1");
            w.commit();
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), k.held + QStringLiteral("正被其他工作站使用,请稍后再试!"));
            EXPECT_EQ(e.path(), k.held);
        }
        holder->exec("ROLLBACK");
        for (const QString& f : {menu, car}) EXPECT_EQ(stored(f, "数量").toDouble(), 1000);  // nothing landed
    }
}

TEST_F(SharingTest, EveryFileOpenedOrAttachedUsesTheRollbackJournal) {
    const QString wal = dir.filePath("wal.mdb");
    auto put = [&] {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(wal.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS t(x);", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    };
    put();
    {
        auto c = Connection::open(a);
        c->attach(wal, "w");
        EXPECT_EQ(c->scalar("PRAGMA w.journal_mode").toString(), "delete");
        EXPECT_EQ(c->scalar("PRAGMA w.synchronous").toInt(), 2);
    }
    put();
    {
        UnitOfWork w(a, {{"w", wal}});
        EXPECT_EQ(w.db().scalar("PRAGMA w.journal_mode").toString(), "delete");
    }
    put();
    EXPECT_EQ(Connection::open(wal)->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_FALSE(QFile::exists(wal + "-wal"));
}

// A workstation killed at any file operation of a commit across two files leaves both files as
// they were or both changed, whichever journal mode it and the next workstation use: a hot
// journal left in one mode is played back by a workstation in another (an older build ends its
// commits by deleting the journal), and the super-journal keeps the two files together.
TEST_F(SharingTest, ACommitKilledAnywhereIsWholeOrUndoneWhateverModeTheNextOneUses) {
    ASSERT_TRUE(registered);
    struct Pair {
        JournalMode killed, next;
    };
    const Pair pairs[] = {{ProgramJournalMode(), JournalMode::Delete},
                          {JournalMode::Delete, ProgramJournalMode()},
                          {JournalMode::Truncate, JournalMode::Delete},
                          {JournalMode::Delete, JournalMode::Truncate},
                          {JournalMode::Persist, JournalMode::Delete},
                          {JournalMode::Delete, JournalMode::Persist}};
    double expected = 1000;
    for (const Pair& p : pairs) {
        int undone = 0, whole = 0, withSuperJournal = 0;
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 500) << "the commit never ended";
            QProcess child;
            child.start(TestExecutable(),
                        {"--worker", "db-commit-killed", QString::number(int(p.killed)), a, b, QString::number(n)});
            ASSERT_TRUE(child.waitForFinished(60000));
            const bool committed = child.exitCode() == 0 && child.readAllStandardOutput().contains("committed");
            ASSERT_TRUE(committed || child.exitCode() == 9) << child.readAllStandardError().toStdString();
            withSuperJournal += !QDir(dir.path()).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).isEmpty();
            SetJournalMode(p.next);
            double inA = 0, inB = 0;
            {
                auto c = Connection::open(a);
                c->attach(b, "o");
                inA = c->scalar("SELECT 数量 FROM 库存 WHERE 编号=1").toDouble();
                inB = c->scalar("SELECT 数量 FROM o.库存 WHERE 编号=1").toDouble();
                // The next one writes in its own mode over whatever the killed one left.
                UnitOfWork w(a, {{"o", b}});
                w.db().exec("UPDATE 库存 SET 单价=单价+1 WHERE 编号=1");
                w.db().exec("UPDATE o.库存 SET 单价=单价+1 WHERE 编号=1");
                w.commit();
            }
            SetJournalMode(ProgramJournalMode());
            ASSERT_EQ(inA, inB) << "killed at operation " << n;
            ASSERT_TRUE(inA == expected || inA == expected - 1) << "killed at operation " << n;
            (inA == expected ? undone : whole)++;
            expected = inA;
            if (committed) break;
        }
        std::cout << "killed in mode " << int(p.killed) << ", next in " << int(p.next) << ": " << undone
                  << " undone, " << whole - 1 << " whole, " << withSuperJournal << " with a super-journal\n";
        EXPECT_GT(undone, 0);
        EXPECT_GT(whole, 1);  // killed after its commit point, and the run let finish
        EXPECT_GT(withSuperJournal, 0);  // killed with the two journals tied by their super-journal
    }
    RemoveStaleSuperJournals(dir.path());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Connection::open(a)->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Connection::open(b)->scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(SharingTest, StaleSuperJournalsGoAndOnesStillNamedOrInUseStay) {
    const QString stale = a + "-mj0A1B2C9D3";
    const QString named = a + "-mj11111190F";
    const QString orphan = dir.filePath("gone.mdb-mj22222290E");  // its database is no more
    for (const QString& f : {stale, named, orphan}) {
        QFile mj(f);
        ASSERT_TRUE(mj.open(QIODevice::WriteOnly));
        mj.write(b.toUtf8() + '\0');
    }
    {
        // A hot journal ends with the name of its super-journal.
        QFile j(b + "-journal");
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(QByteArray(2048, '\0') + named.toUtf8() + QByteArray(16, '\1'));
    }
    {
        // While a.mdb is write-locked a commit may be under way: nothing of it is touched.
        auto busy = Connection::open(a);
        busy->exec("BEGIN IMMEDIATE");
        EXPECT_EQ(RemoveStaleSuperJournals(dir.path()), 1);
        EXPECT_TRUE(QFile::exists(stale));
        EXPECT_FALSE(QFile::exists(orphan));
    }
    EXPECT_EQ(RemoveStaleSuperJournals(dir.path()), 1);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_TRUE(QFile::exists(b + "-journal"));
}

class DataRootTest : public ProgramFolderTest {};

TEST_F(DataRootTest, OpeningTheFoldersClearsStaleSuperJournals) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath("mdb")));
    const QString shared = root.filePath("mdb/car.mdb-mj0A1B2C9D3");
    const QString local = mdb("local.mdb-mj0A1B2C9D3");
    for (const QString& f : {shared, local}) {
        QFile mj(f);
        ASSERT_TRUE(mj.open(QIODevice::WriteOnly));
    }
    EnsureProgramFolder();
    EXPECT_FALSE(QFile::exists(local));
    UpgradeSharedFiles(root.path());
    EXPECT_FALSE(QFile::exists(shared));
}

}  // namespace
