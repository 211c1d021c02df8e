// The yielding reader's own promises: a read beside others that is no longer wanted is stopped
// and waited for, whatever it was reading; a run in the background tells its progress and its end
// in the thread that started it, and ends when asked to; nothing above the platform goes round it.
#include "Interleaving.h"
#include "platform/db/LongRead.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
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

// Every long read gives way through the reader only: no file above src/platform speaks to SQLite or
// to the file locks on its own.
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
