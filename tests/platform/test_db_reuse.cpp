// Statements reused over a run, triggers a schema ships, and Format over repeated values.
#include "platform/db/Database.h"
#include "platform/db/ReusedStatements.h"
#include "platform/db/Schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

const char* kScript = R"(
CREATE TABLE 行 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 数量 DOUBLE DEFAULT 0, 名称 TEXT COLLATE NOCASE);
CREATE TABLE 改动 (次数 INTEGER);
INSERT INTO 改动 VALUES (0);
CREATE TRIGGER 行_改动 AFTER UPDATE OF 数量 ON 行 BEGIN
    UPDATE 改动 SET 次数 = 次数 + 1;
END;
)";

// A fresh file of the script in dir.
QString installed(const QTemporaryDir& dir) {
    const QString path = dir.filePath("t.mdb");
    InstallSchema(path, kScript, true);
    return path;
}

TEST(ReusedStatements, RunAgainWithTheirNewValuesAndHoldNoLockBetweenRuns) {
    QTemporaryDir dir;
    const QString path = installed(dir);
    auto c = Connection::open(path);
    for (int i = 0; i < 3; ++i) c->exec("INSERT INTO 行 (数量, 名称) VALUES (?, ?)", {i, QString("n%1").arg(i)});
    auto other = Connection::open(path);
    {
        ReusedStatements reuse(*c);
        ReusedStatements nested(*c);  // leaves the outer one in charge
        for (int i = 0; i < 3; ++i) {
            c->exec("UPDATE 行 SET 数量 = ? WHERE 名称 = ?", {i * 10, QString("n%1").arg(i)});
            // the same text while it is being read: a statement of its own
            EXPECT_EQ(c->scalar("SELECT 数量 FROM 行 WHERE 名称 = ?", {QString("n%1").arg(i)}).toDouble(), i * 10);
            // a value left out is no value kept from the run before
            EXPECT_THROW(c->exec("UPDATE 行 SET 数量 = ? WHERE 名称 = ?", {1}), Error);
            // nothing open between runs: another connection writes at once
            other->exec("UPDATE 行 SET 名称 = 名称 WHERE 编号 = 1");
        }
        EXPECT_EQ(c->query("SELECT 数量 FROM 行 ORDER BY 编号").rows.size(), 3u);
        Transaction t(*c);  // commits with the statements kept
        c->exec("UPDATE 行 SET 数量 = 7 WHERE 编号 = 1");
        t.commit();
    }
    EXPECT_EQ(other->scalar("SELECT 数量 FROM 行 WHERE 编号 = 1").toDouble(), 7);
    EXPECT_EQ(other->scalar("SELECT 次数 FROM 改动").toInt(), 4);
}

TEST(SchemaTriggers, AFileGainsTheShippedTriggersAChangedOneIsReplacedAndAnOlderBuildPutsNoneBack) {
    QTemporaryDir dir;
    const QString path = installed(dir);
    // An older file: its trigger dropped, another of its own changed.
    {
        auto c = Connection::open(path);
        c->exec("DROP TRIGGER 行_改动");
    }
    const QString newer = "-- generation: 1\n" + QString::fromUtf8(kScript).replace("次数 + 1", "次数 + 2");
    InstallSchema(path, newer, false);
    auto c = Connection::open(path);
    c->exec("INSERT INTO 行 (数量) VALUES (1)");
    c->exec("UPDATE 行 SET 数量 = 2");
    EXPECT_EQ(c->scalar("SELECT 次数 FROM 改动").toInt(), 2);
    // A build of the earlier script meeting the file leaves the newer trigger in place.
    EXPECT_THROW(InstallSchema(path, QString::fromUtf8(kScript), false), NewerFileError);
    c = Connection::open(path);
    c->exec("UPDATE 行 SET 数量 = 3");
    EXPECT_EQ(c->scalar("SELECT 次数 FROM 改动").toInt(), 4);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").toInt(), 1);
    // The next generation's trigger replaces it.
    InstallSchema(path, "-- generation: 2\n" + QString::fromUtf8(kScript).replace("次数 + 1", "次数 + 3"), false);
    c = Connection::open(path);
    c->exec("UPDATE 行 SET 数量 = 4");
    EXPECT_EQ(c->scalar("SELECT 次数 FROM 改动").toInt(), 7);
}

TEST(FormatInQueries, RepeatedValuesFormatAsEachAloneDoes) {
    auto c = Connection::memory();
    c->exec("CREATE TABLE v (x)");
    const QVariant values[] = {1234.5, 1234.5, -0.0, 0.0, 1.005, 1.005, -3.333, QVariant(), 2.0, 1234.5};
    for (const QVariant& v : values) c->exec("INSERT INTO v VALUES (?)", {v});
    const Rows twice = c->query("SELECT Format(x, '####0.#0'), Format(x, '###,##0.#0'), Format(x, '####0') FROM v");
    ASSERT_EQ(twice.size(), std::size(values));
    for (std::size_t i = 0; i < twice.size(); ++i) {
        const Rows alone = c->query("SELECT Format(?, '####0.#0'), Format(?, '###,##0.#0'), Format(?, '####0')",
                                    {values[i], values[i], values[i]});
        EXPECT_EQ(twice.rows[i], alone.rows[0]) << i;
    }
    EXPECT_EQ(twice.rows[0][1].toString(), "1,234.50");
    EXPECT_EQ(twice.rows[4][0].toString(), "1.01");
}

}  // namespace
