// The yielding reader's own promises: a read beside others that is no longer wanted is stopped
// and waited for, whatever it was reading; a run in the background tells its progress and its end
// in the thread that started it, and ends when asked to; nothing above the platform goes round it.
#include "Interleaving.h"
#include "platform/db/LongRead.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

class LongReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.mdb");
        InstallSchema(path, "CREATE TABLE 库存 (编号 INTEGER PRIMARY KEY, 数量 DOUBLE);", true);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(LongReadTest, AReadBesideLeftUnreadIsStoppedWhateverItReads) {
    std::atomic<bool> started{false};
    {
        ReadBeside endless(path, [&](Connection& c) {
            started = true;
            // Would count for hours: only a stop ends it.
            return c.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT count(*) FROM n");
        });
        ASSERT_TRUE(WaitUntil([&] { return started.load(); })) << "the read beside never started";
    }
    // The file is free again: a writer gets in at once.
    auto c = Connection::open(path);
    WaitForLocks(c->handle(), 0);
    c->exec("INSERT INTO 库存 VALUES (1, 2)");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 库存").toInt(), 1);
}

TEST_F(LongReadTest, ABackgroundRunTellsInItsStartingThreadAndEndsWhenAsked) {
    Background run;
    std::vector<int> told;
    std::optional<bool> finished;
    bool allHere = true;
    QThread* here = QThread::currentThread();
    run.start(
        [&] {
            for (int i = 1; i <= 3; ++i)
                run.tell([&, i] {
                    allHere = allHere && QThread::currentThread() == here;
                    told.push_back(i);
                });
            // Waits until asked to stop.
            while (run.pause(1000)) {
            }
            return false;
        },
        [&](bool f) {
            allHere = allHere && QThread::currentThread() == here;
            finished = f;
        });
    EXPECT_TRUE(run.running());
    run.stop();
    EXPECT_FALSE(run.running());
    QCoreApplication::processEvents();
    EXPECT_TRUE(allHere);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(*finished);
}

// A unit in the background is taken up again while another workstation holds its file, however
// often; one whose rows keep changing is left after its attempts, another failure at once with
// why, and none is tried once the run is asked to stop.
TEST_F(LongReadTest, AUnitIsTakenUpAgainWhileItsFileIsHeldAndLeftWhenItKeepsChanging) {
    auto c = Connection::open(path);
    Background run;
    const RetryRule rule{.attempts = 3, .steps = std::nullopt};
    int tries = 0;
    Retried r = run.retry(*c, rule, {}, [&] {
        if (++tries < 3) throw Error(QStringLiteral("database is locked"), path, SQLITE_BUSY);
        return true;
    });
    EXPECT_EQ(r.end, Retried::End::Done);
    EXPECT_EQ(r.gaveWay, 2);
    EXPECT_EQ(tries, 3);

    tries = 0;
    r = run.retry(*c, rule, {}, [&] { return ++tries < 0; });
    EXPECT_EQ(r.end, Retried::End::Left);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(r.gaveWay, 0);

    r = run.retry(*c, rule, [] { return false; }, [] { return ADD_FAILURE() << "nothing was left to do", true; });
    EXPECT_EQ(r.end, Retried::End::Done);

    tries = 0;
    r = run.retry(*c, rule, {}, [&]() -> bool {
        ++tries;
        throw Error(QStringLiteral("disk I/O error"), path, SQLITE_IOERR);
    });
    EXPECT_EQ(r.end, Retried::End::Left);
    EXPECT_EQ(r.failure, QStringLiteral("disk I/O error"));
    EXPECT_EQ(tries, 1);

    run.stop();
    r = run.retry(*c, rule, {}, [] { return ADD_FAILURE() << "tried after the stop", true; });
    EXPECT_EQ(r.end, Retried::End::Stopped);
}

// The whole-file check in the background: its copy takes the file's read lock in short steps only,
// so a writer committing all the while never waits long for it; a sound file checks sound (or
// too busy now), a damaged one says why, and the scratch copy never stays.
TEST_F(LongReadTest, ACheckBesideAWriterLetsItInAndFindsAPageZeroedDeepInTheFile) {
    {
        auto c = Connection::open(path);
        c->exec("CREATE TABLE 填充 (t TEXT)");
        Transaction t(*c);
        for (int i = 0; i < 1500; ++i) c->exec("INSERT INTO 填充 VALUES (?)", {QString(2000, QChar('a' + i % 26))});
        t.commit();
    }
    const QString scratch = dir.filePath("t.check");
    std::atomic<bool> stopping{false}, writing{true};
    std::optional<QString> beside;
    std::thread check([&] {
        while (writing) beside = CheckGivingWay(path, scratch, stopping);
    });
    int commits = 0;
    {
        auto w = Connection::open(path);
        // Far longer than a step holds the lock: only a read held for the whole copy would exceed it.
        WaitForLocks(w->handle(), 1000);
        for (; commits < 300; ++commits) {
            w->exec("UPDATE 库存 SET 数量 = coalesce(数量, 0) + 1 WHERE 编号 = 1");
            w->exec("INSERT OR REPLACE INTO 库存 VALUES (1, ?)", {commits});
            QThread::msleep(2);
        }
    }
    writing = false;
    check.join();
    EXPECT_EQ(commits, 300);
    EXPECT_TRUE(!beside || beside->isEmpty()) << beside->toStdString();
    EXPECT_EQ(CheckGivingWay(path, scratch, stopping), QString());
    EXPECT_FALSE(QFileInfo::exists(scratch));

    // A page deep in the file zeroed, its change counter moved as another process's write would.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b[27] = char(b[27] + 1);
        b[99] = b[27];
        std::fill(b.begin() + (b.size() / 4096 / 2) * 4096, b.begin() + (b.size() / 4096 / 2 + 1) * 4096, '\0');
        f.seek(0);
        f.write(b);
    }
    const std::optional<QString> why = CheckGivingWay(path, scratch, stopping);
    ASSERT_TRUE(why.has_value());
    EXPECT_FALSE(why->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scratch));
    stopping = true;
    EXPECT_EQ(CheckGivingWay(path, scratch, stopping), std::nullopt);
}

// Every long read gives way through the reader only: no file above src/platform speaks to SQLite or
// to the file locks on its own, nor takes a connection's engine handle to do so.
TEST(LongReadRule, NothingAboveThePlatformSpeaksToSqliteOrToFileLocks) {
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    const QRegularExpression direct(QStringLiteral(
        R"(#\s*include\s*<(sqlite3|fcntl)\.h>|\bsqlite3_\w+\s*\(|\bfcntl\s*\(|(\.|->)\s*handle\s*\(\s*\))"));
    for (const char* call : {"db::FilesOf(c.handle())", "WaitForLocks(c->handle (), 0)", "#include <sqlite3.h>"})
        EXPECT_TRUE(direct.match(QString::fromUtf8(call)).hasMatch()) << call;
    EXPECT_FALSE(direct.match(QStringLiteral("db::FilesOf(c)")).hasMatch());
    QStringList found;
    int files = 0;
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = QFileInfo(it.next()).canonicalFilePath();
        if (path.contains(QStringLiteral("/src/platform/"))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        if (const auto m = direct.match(QString::fromUtf8(f.readAll())); m.hasMatch())
            found << QFileInfo(path).fileName() + ": " + m.captured(0);
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
