// The yielding reader's own promises: a read beside others that is no longer wanted is stopped
// and waited for, whatever it was reading; a run in the background tells its progress and its end
// in the thread that started it, and ends when asked to; nothing above the platform goes round it.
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
        while (!started) QThread::msleep(1);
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

// Every long read gives way through the reader only: no file above src/platform speaks to SQLite or
// to the file locks on its own.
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

TEST(LongReadRule, NothingAboveThePlatformSpeaksToSqliteOrToFileLocks) {
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    const QRegularExpression direct(QStringLiteral(R"(#\s*include\s*<(sqlite3|fcntl)\.h>|\bsqlite3_\w+\s*\(|\bfcntl\s*\()"));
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
