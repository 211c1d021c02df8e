/*
 * Runs the database layer against real SQLite files in a temporary folder: record sets, plain
 * connections, SQL functions, units of work over several files, schema upgrades, record saves and
 * the reuse of connections. The fixture installs a small schema, and the tests then open the same
 * path, often more than once, so that what one connection wrote is checked through another.
 * Failures are provoked too, and the stored rows are counted afterwards to show that nothing was
 * kept. The write hook belongs to no single connection, so the test that sets it must also clear
 * it.
 */
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

// The tests count on this content: two rows in 参数, which has no key, an empty 员工 with automatic
// numbers, and one row in 状态 whose value is Null. A row added here changes the counts they expect.
const char* kScript = R"(
-- @positional
CREATE TABLE 参数 (名称 TEXT COLLATE NOCASE, 内容 TEXT COLLATE NOCASE);
INSERT INTO 参数 VALUES ('a', '1');
INSERT INTO 参数 VALUES ('b', '2');
CREATE TABLE 员工 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 姓名 TEXT COLLATE NOCASE, 在职 BOOLEAN, 金额 DOUBLE DEFAULT 0);
CREATE TABLE 状态 (说明 TEXT COLLATE NOCASE NOT NULL UNIQUE, 内容 TEXT COLLATE NOCASE);
INSERT INTO 状态 VALUES ('k1', NULL);
)";

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest leave out the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.mdb");
        InstallSchema(path, kScript, true);
    }
    // The folder is deleted with the fixture, and gtest builds a new fixture for each test, so
    // files never carry over.
    QTemporaryDir dir;
    QString path;
};

TEST_F(DbTest, PositionalRowsFollowStoredOrderAndFieldsByNameOrPosition) {
    auto c = Connection::open(path);
    // An update must not move a row: positions are stored order, not value order.
    c->exec("UPDATE 参数 SET 名称='z' WHERE 内容='1'");
    auto rs = Recordset::table(c, "参数");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("名称").toString(), "z");
    EXPECT_EQ(rs.field(1).toString(), "1");
    rs.moveNext();
    EXPECT_EQ(rs.field("内容").toString(), "2");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // With two rows, the steps back from the end reach b, then z, then the place before the first
    // row. The move(1) after that gives b, the second row, not z.
    rs.movePrevious();
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.move(1);
    EXPECT_EQ(rs.text("名称"), "b");
}

TEST_F(DbTest, AddNewGivesAutomaticNumberAndFindIgnoresCase) {
    auto rs = Recordset::table(path, "员工");
    EXPECT_TRUE(rs.bof() && rs.eof());
    rs.addNew();
    rs.setField("姓名", "Alice");
    rs.update();
    const qint64 first = rs.lastAddedId();
    // After update() the added row is the current one, so its number can be read without a search.
    EXPECT_EQ(rs.field("编号").toLongLong(), first);
    EXPECT_DOUBLE_EQ(rs.field("金额").toDouble(), 0.0);  // default applied
    EXPECT_TRUE(rs.field("在职").isNull());               // Null is not False
    rs.addNew();
    rs.setField("姓名", "bob");
    rs.setField("在职", false);
    rs.update();
    EXPECT_EQ(rs.lastAddedId(), first + 1);

    EXPECT_TRUE(rs.findFirst("姓名", "ALICE"));
    EXPECT_EQ(rs.absolutePosition(), 0);
    // The search goes on from the row after the current one and does not wrap round to Alice at
    // position 0.
    EXPECT_FALSE(rs.findNext("姓名", "alice"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.absolutePosition(), 0);  // a failed find keeps the current row

    rs.findFirst("姓名", "bob");
    rs.edit();
    rs.setField("姓名", "Bobby");
    rs.update();
    // Reads the rows again, so the search below finds the stored name and not one left over from
    // the edit.
    rs.requery();
    EXPECT_TRUE(rs.findFirst("姓名", "bobby"));
    EXPECT_EQ(rs.field("在职").toInt(), 0);

    // A deleted number is never given again.
    rs.deleteCurrent();
    rs.addNew();
    rs.update();
    // first + 1 was the highest number when its row was deleted. A plain INTEGER PRIMARY KEY would
    // hand it out again; AUTOINCREMENT goes on to first + 2.
    EXPECT_EQ(rs.lastAddedId(), first + 2);

    // Text comparison in queries ignores letter case, and Like takes escaped patterns.
    auto c = Connection::open(path);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 员工 WHERE 姓名=?", {"ALICE"}).toInt(), 1);
    // SQLite's own GLOB tells letter case apart and takes no notice of the column's NOCASE, so a*
    // matching Alice depends on this layer.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 员工 WHERE 姓名 GLOB ?", {JetLikeToGlob("a*")}).toInt(), 1);
    // Left unescaped, the percent sign would be a wildcard and match Alice; escaped, it stands for
    // itself and no name has one.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 员工 WHERE 姓名 LIKE ? ESCAPE '\\'", {ContainsPattern("%")}).toInt(), 0);
}

TEST_F(DbTest, PositionOfFindsARowByItsRowIdAfterARequery) {
    auto c = Connection::open(path);
    auto rs = Recordset::table(c, "员工");
    for (const char* name : {"a", "b", "c"}) {
        rs.addNew();
        rs.setField("姓名", name);
        rs.update();
    }
    // The three numbers follow one another and c has the last, so b is one below it.
    const qint64 b = rs.lastAddedId() - 1;
    c->exec("DELETE FROM 员工 WHERE 姓名='a'");
    rs.requery();
    EXPECT_EQ(rs.positionOf(b), 0);
    EXPECT_EQ(rs.positionOf(b + 1), 1);
    // The number of the deleted row gives -1, not the place of a neighbour.
    EXPECT_EQ(rs.positionOf(b - 1), -1);
    // This query does not select the row's number, so there is nothing to look up and the call
    // throws instead of answering -1.
    EXPECT_THROW(Recordset::query(c, "SELECT 姓名 FROM 员工").positionOf(b), Error);
}

TEST_F(DbTest, CancelledAddLeavesNoRowAndUpdateOfVanishedRowFails) {
    auto rs = Recordset::table(path, "员工");
    rs.addNew();
    rs.setField("姓名", "x");
    rs.cancelUpdate();
    EXPECT_EQ(Connection::open(path)->scalar("SELECT count(*) FROM 员工").toInt(), 0);

    rs.addNew();
    rs.update();
    // Deletes the row through another connection while rs still holds it as its current row.
    Connection::open(path)->exec("DELETE FROM 员工");
    rs.edit();
    rs.setField("姓名", "y");
    // The update finds no row to change. That must be an error, or the user's edit would be lost
    // without a word.
    EXPECT_THROW(rs.update(), Error);
}

TEST_F(DbTest, JetPatternsMatchAsJetDoes) {
    // A pattern must cover the whole text, so A# takes A1 but not A12. The signs % and _ are plain
    // characters here, a sign in brackets stands for itself, and a bracket that is never closed is
    // matched as written.
    struct { const char* pattern; const char* text; bool match; } cases[] = {
        {"A#", "A1", true},       {"A#", "AB", false},     {"A#", "A12", false},   {"#*", "7号", true},
        {"a*", "Alice", true},    {"?LICE", "alice", true}, {"张*", "张三", true},   {"*三", "李四", false},
        {"[a-c]x", "Bx", true},   {"[!a-c]x", "bx", false}, {"[!a-c]x", "dx", true}, {"[*]a", "*a", true},
        {"[*]a", "ba", false},    {"50%", "50%", true},    {"5_", "5x", false},    {"a[b", "a[b", true},
        {"[?]", "?", true},       {"[#]", "#", true},      {"[#]", "1", false},
    };
    auto c = Connection::open(path);
    // Matching is left to the engine, so translation and GLOB are tested together. The text is the
    // left operand, the pattern the right.
    for (const auto& k : cases)
        EXPECT_EQ(c->scalar("SELECT ? GLOB ?", {QString::fromUtf8(k.text), JetLikeToGlob(QString::fromUtf8(k.pattern))})
                      .toInt(),
                  k.match ? 1 : 0)
            << k.pattern << " ~ " << k.text;
}

TEST_F(DbTest, ATextOfSeveralStatementsIsRefusedWhole) {
    auto c = Connection::open(path);
    const char* refused[] = {"INSERT INTO 参数 VALUES ('x', '1'); INSERT INTO 参数 VALUES ('y', '2')",
                             "INSERT INTO 参数 VALUES ('x', '1'); -- note\n DELETE FROM 参数"};
    for (const char* sql : refused) {
        EXPECT_THROW(c->exec(QString::fromUtf8(sql)), Error) << sql;
        EXPECT_THROW(c->query(QString::fromUtf8(sql)), Error) << sql;
    }
    // Reading statements are held to the same rule, though running the first one would change
    // nothing.
    EXPECT_THROW(c->query("SELECT 1; SELECT 2"), Error);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 参数").toInt(), 2);  // not even the first ran
    // Blanks, comments and empty statements after the one statement are fine.
    c->exec("INSERT INTO 参数 VALUES ('x', '1'); -- note\n /* more */ ;  ");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 参数 /* tail */").toInt(), 3);
}

// Each storage class comes back as its own type and value, bytes and text whole past a NUL.
TEST_F(DbTest, ValuesReadBackAsTheyAreStored) {
    auto c = Connection::open(path);
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // the first byte.
    const QByteArray blob("a\0b\xff", 4);
    const Rows r = c->query("SELECT 42, 2.5, NULL, '名称', '', ?, X'', 'x' || char(0) || 'y'", {blob});
    ASSERT_EQ(r.size(), 1u);
    const std::vector<QVariant>& v = r.rows[0];
    EXPECT_EQ(v[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(v[0].toLongLong(), 42);
    EXPECT_EQ(v[1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(v[1].toDouble(), 2.5);
    // A stored Null comes back as an invalid QVariant, which keeps it apart from the empty text
    // and the empty blob below.
    EXPECT_FALSE(v[2].isValid());
    EXPECT_EQ(v[3].typeId(), QMetaType::QString);
    EXPECT_EQ(v[3].toString(), QStringLiteral("名称"));
    EXPECT_EQ(v[4].typeId(), QMetaType::QString);
    EXPECT_TRUE(v[4].toString().isEmpty());
    EXPECT_EQ(v[5].typeId(), QMetaType::QByteArray);
    EXPECT_EQ(v[5].toByteArray(), blob);
    EXPECT_EQ(v[6].typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(v[6].toByteArray().isEmpty());
    EXPECT_EQ(v[7].toString(), QString::fromUtf8("x\0y", 3));
}

TEST_F(DbTest, FormatAndValWorkInsideQueries) {
    auto c = Connection::open(path);
    EXPECT_EQ(c->scalar("SELECT Format(12.5, '####0.#0')").toString(), "12.50");
    EXPECT_EQ(c->scalar("SELECT Format(1234.6, '####0')").toString(), "1235");
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_DOUBLE_EQ(c->scalar("SELECT Val(' 7abc')").toDouble(), 7.0);
    EXPECT_TRUE(c->scalar("SELECT Format(NULL, '0')").isNull());
}

// Qty: a quantity as rows store it, also for a change made in the statement, so a thousand
// tenths added one by one hold 100; a value that is no number fails the statement.
TEST_F(DbTest, QtyStoresAQuantityAtFourDecimalsInsideQueries) {
    auto c = Connection::open(path);
    // As doubles, 0.1 + 0.2 is slightly more than 0.3. EXPECT_EQ compares exactly, so this passes
    // only if the sum was rounded.
    EXPECT_EQ(c->scalar("SELECT Qty(0.1 + 0.2)").toDouble(), 0.3);
    // In ten-thousandths this is 1.5 and the next is 2.5; a half goes to the even neighbour, so
    // both become 2.
    EXPECT_EQ(c->scalar("SELECT Qty(0.00015)").toDouble(), 0.0002);
    EXPECT_EQ(c->scalar("SELECT Qty(0.00025)").toDouble(), 0.0002);
    EXPECT_EQ(c->scalar("SELECT Qty(' 2.5abc')").toDouble(), 2.5);
    EXPECT_TRUE(c->scalar("SELECT Qty(NULL)").isNull());
    try {
        // The product is beyond the range of a double and becomes infinity, which must raise an
        // error and not reach a row.
        c->scalar("SELECT Qty(1e308 * 10)");
        ADD_FAILURE() << "an infinity was stored";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "溢出");
    }
    c->exec("INSERT INTO 员工 (姓名, 金额) VALUES ('甲', 0)");
    {
        UnitOfWork u(path);
        // Each statement rounds its own sum, so the small error of 0.1 cannot build up over the
        // thousand additions.
        for (int i = 0; i < 1000; ++i) u.db().exec("UPDATE 员工 SET 金额=Qty(金额+?)", {0.1});
        u.commit();
    }
    EXPECT_EQ(c->scalar("SELECT 金额 FROM 员工").toDouble(), 100.0);
}

// Cents: an amount as rows store it, the half (as its 15-digit text reads) to the even cent.
TEST_F(DbTest, CentsStoresAnAmountAtTheCentInsideQueries) {
    auto c = Connection::open(path);
    // 0.125 is 12.5 cents and goes to the even 12, while 0.135 is 13.5 and goes to 14. The double
    // nearest to 2.675 lies a little below it, but its 15-digit text reads 2.675, so it counts as
    // a half and gives 2.68.
    const struct {
        const char* expression;
        double cents;
    } cases[] = {{"0.125", 0.12}, {"0.135", 0.14}, {"2.675", 2.68}, {"-2.675", -2.68}, {"0.1 + 0.2", 0.3},
                 {"-0.001", 0.0}, {"12", 12.0}, {"99999999.994", 99999999.99}};
    // The expression is put into the SQL text and not bound, so that SQLite itself works out 0.1 +
    // 0.2 before the rounding.
    for (const auto& k : cases)
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT Cents(%1)").arg(k.expression)).toDouble(), k.cents) << k.expression;
    EXPECT_TRUE(c->scalar("SELECT Cents(NULL)").isNull());
}

TEST_F(DbTest, UnitOfWorkOverSeveralFilesCommitsWholeOrNotAtAll) {
    const QString other = dir.filePath("o.mdb");
    InstallSchema(other, kScript, true);
    {
        // The second file is attached under the name o, so one transaction spans both and
        // statements reach its tables as o.员工.
        UnitOfWork w(path, {{"o", other}});
        w.db().exec("INSERT INTO 员工 (姓名) VALUES ('a')");
        w.db().exec("INSERT INTO o.员工 (姓名) VALUES ('b')");
        // A failure midway: the unit is never committed.
        EXPECT_THROW(w.db().exec("INSERT INTO o.没有的表 VALUES (1)"), Error);
    }
    // Both inserts had succeeded before the failure; leaving the block without commit() undoes
    // them in both files.
    EXPECT_EQ(Connection::open(path)->scalar("SELECT count(*) FROM 员工").toInt(), 0);
    EXPECT_EQ(Connection::open(other)->scalar("SELECT count(*) FROM 员工").toInt(), 0);
    {
        UnitOfWork w(path, {{"o", other}});
        w.db().exec("INSERT INTO 员工 (姓名) VALUES ('a')");
        w.db().exec("INSERT INTO o.员工 (姓名) VALUES ('b')");
        w.commit();
    }
    EXPECT_EQ(Connection::open(path)->scalar("SELECT count(*) FROM 员工").toInt(), 1);
    EXPECT_EQ(Connection::open(other)->scalar("SELECT count(*) FROM 员工").toInt(), 1);
}

// The whole-or-nothing tests rely on this count: every statement that changed rows inside a
// transaction, from the first of the thread's transactions opened to the last one closed.
TEST_F(DbTest, TheWritesOfAnOpenUnitAreCountedAndAThrowingHookUndoesThem) {
    const QString other = dir.filePath("o.mdb");
    InstallSchema(other, kScript, true);
    std::vector<int> seen;
    // The hook keeps a reference to seen, so it must be replaced before this test ends.
    SetWriteHook([&](int n) { seen.push_back(n); });
    auto c = Connection::open(path);
    c->exec("UPDATE 参数 SET 内容='x' WHERE 名称='a'");  // outside a transaction: not a unit's write
    {
        UnitOfWork w(path, {{"o", other}});
        w.db().exec("INSERT INTO 员工 (姓名) VALUES ('a')");
        w.db().exec("UPDATE 员工 SET 姓名='b' WHERE 0");        // changed nothing
        w.db().query("SELECT count(*) FROM 员工");            // reads
        w.db().exec("INSERT INTO o.员工 (姓名) VALUES ('b')");
        {
            // A second connection's transaction inside the unit counts on.
            auto third = Connection::memory();
            Transaction t(*third);
            // Creating a table is not counted as a write; only the insert after it is.
            third->exec("CREATE TABLE x (a)");
            third->exec("INSERT INTO x VALUES (1)");
            t.commit();
        }
        w.db().exec("DELETE FROM 员工");
        w.commit();
    }
    // The four are the insert of a, the insert into o, the insert into x on the third connection
    // and the delete. The update that matched nothing, the query and the CREATE TABLE add no
    // number.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    seen.clear();
    {
        // The next unit counts from 1 again.
        Transaction t(*c);
        c->exec("INSERT INTO 员工 (姓名) VALUES ('c')");
        t.commit();
    }
    EXPECT_EQ(seen, std::vector<int>{1});

    SetWriteHook([](int n) {
        // The second write of the unit below is the one into the attached file, so by then the
        // main file already has an uncommitted row to undo.
        if (n == 2) throw std::runtime_error("injected");
    });
    {
        UnitOfWork w(path, {{"o", other}});
        w.db().exec("INSERT INTO 员工 (姓名) VALUES ('d')");
        EXPECT_THROW(w.db().exec("INSERT INTO o.员工 (姓名) VALUES ('d')"), std::runtime_error);
    }
    // Without this the hook would stay in place and throw in the middle of later tests.
    SetWriteHook({});
    EXPECT_EQ(Connection::open(path)->scalar("SELECT count(*) FROM 员工 WHERE 姓名='d'").toInt(), 0);
    EXPECT_EQ(Connection::open(other)->scalar("SELECT count(*) FROM 员工 WHERE 姓名='d'").toInt(), 0);
}

TEST_F(DbTest, MissingOrForeignFileIsAClearErrorNamingTheFile) {
    const QString missing = dir.filePath("none.mdb");
    try {
        // SQLite by default creates a file that is not there. Here a wrong path has to fail
        // instead of giving an empty database.
        Connection::open(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(Connection::open(junk.fileName()), Error);
    // A file that is no database is refused, not written over, even with the flag the fixture uses
    // to make a new one.
    EXPECT_THROW(InstallSchema(junk.fileName(), kScript, true), Error);
}

TEST_F(DbTest, FileIsSharedSafeRollbackJournal) {
    auto c = Connection::open(path);
    // The write-ahead log needs memory shared by all users of the file, which does not work across
    // a network; the rollback journal has no such need.
    EXPECT_EQ(c->scalar("PRAGMA journal_mode").toString(), "delete");
    // 2 is FULL: SQLite waits for the disk at the critical moments of a commit.
    EXPECT_EQ(c->scalar("PRAGMA synchronous").toInt(), 2);
}

TEST_F(DbTest, UpgradeAddsWhatIsMissingAndKeepsEveryRow) {
    {
        auto c = Connection::open(path);
        c->exec("INSERT INTO 员工 (姓名) VALUES ('kept')");
        c->exec("UPDATE 状态 SET 内容='mine' WHERE 说明='k1'");
    }
    QString newer = QString(kScript) + R"(
CREATE TABLE 新表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 名称 TEXT COLLATE NOCASE);
INSERT INTO 新表 (名称) VALUES ('shipped');
INSERT INTO 状态 VALUES ('k2', 'v2');
INSERT INTO 参数 VALUES ('c', '3');
)";
    // The column is added by replacing text, so this must match the line in kScript letter for
    // letter. If it does not, nothing is replaced and the check of 备注 fails.
    newer.replace("金额 DOUBLE DEFAULT 0)", "金额 DOUBLE DEFAULT 0, 备注 TEXT COLLATE NOCASE DEFAULT '')");
    // The generation has to stand on the very first line; further down it is not read.
    newer.prepend("-- generation: 1\n");
    EXPECT_EQ(InstallSchema(path, newer, false), SchemaResult::Upgraded);
    EXPECT_EQ(InstallSchema(path, newer, false), SchemaResult::UpToDate);

    auto c = Connection::open(path);
    EXPECT_EQ(c->scalar("SELECT 姓名 FROM 员工").toString(), "kept");
    EXPECT_EQ(c->scalar("SELECT 备注 FROM 员工").toString(), "");
    // The script still ships k1 with Null, but a row already in the file keeps the venue's value.
    EXPECT_EQ(c->scalar("SELECT 内容 FROM 状态 WHERE 说明='k1'").toString(), "mine");
    EXPECT_EQ(c->scalar("SELECT 内容 FROM 状态 WHERE 说明='k2'").toString(), "v2");
    // 参数 has no key to tell its rows apart, yet a and b are not added a second time; only the
    // third row is new, and it goes to the end.
    EXPECT_EQ(c->scalar("SELECT group_concat(内容) FROM (SELECT 内容 FROM 参数 ORDER BY rowid)").toString(), "1,2,3");
    EXPECT_EQ(c->scalar("SELECT 名称 FROM 新表").toString(), "shipped");
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file remembers the generation it was brought to: a build upgrades every older one (and one made
// before generations, its user_version a fingerprint, or marked and then started on by such a build)
// and leaves a newer one byte for byte alone.
TEST_F(DbTest, AFileIsUpgradedFromEveryOlderGenerationAndANewerOneIsLeftAlone) {
    // The only difference from generation 1 is 新表, so its presence shows whether an upgrade ran.
    const QString second = "-- generation: 2\n" + QString(kScript) + "CREATE TABLE 新表 (名称 TEXT COLLATE NOCASE);\n";
    struct Case {
        const char* what;
        int applicationId;
        int userVersion;
        SchemaResult expected;  // UpToDate with newer: refused
        bool newer;
    };
    // user_version counts as a generation only in a file marked with kApplicationId and only from
    // 1 to kMaxGeneration. Any other number is taken for an older file and upgraded:
    // kMaxGeneration itself is refused as newer, one more than that is upgraded.
    const Case cases[] = {
        {"before generations", 0, 0x2bc4a1f3, SchemaResult::Upgraded, false},
        {"generation 1", kApplicationId, 1, SchemaResult::Upgraded, false},
        {"generation 2", kApplicationId, 2, SchemaResult::UpToDate, false},
        {"generation 3", kApplicationId, 3, SchemaResult::UpToDate, true},
        {"the highest generation", kApplicationId, kMaxGeneration, SchemaResult::UpToDate, true},
        {"marked, then a fingerprint", kApplicationId, 0x2bc4a1f3, SchemaResult::Upgraded, false},
        {"marked, above every generation", kApplicationId, kMaxGeneration + 1, SchemaResult::Upgraded, false},
        {"marked, below every generation", kApplicationId, -5, SchemaResult::Upgraded, false},
    };
    for (const Case& c : cases) {
        // The distance from the start of the array is the case's index, giving g0.mdb, g1.mdb and
        // so on. The loop variable must stay a reference for this to work.
        const QString file = dir.filePath(QStringLiteral("g%1.mdb").arg(&c - cases));
        // Every file starts with the same generation 1 tables; only the two header numbers set
        // below make it look like its case.
        InstallSchema(file, "-- generation: 1\n" + QString(kScript), true);
        {
            auto f = Connection::open(file);
            f->exec(QStringLiteral("PRAGMA application_id=%1").arg(c.applicationId));
            f->exec(QStringLiteral("PRAGMA user_version=%1").arg(c.userVersion));
        }
        const QByteArray before = bytesOf(file);
        if (c.newer) {
            // The check can be made on its own before an install, and InstallSchema makes it again
            // itself.
            EXPECT_THROW(RefuseNewer(file, second), NewerFileError) << c.what;
            try {
                InstallSchema(file, second, false);
                ADD_FAILURE() << c.what;
            } catch (const NewerFileError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("数据库文件%1已由较新版本的系统升级(结构版本%2),本工作站的系统(版本%3)只能使用"
                                         "结构版本2及以前的文件,没有改动任何文件。\n请在本工作站安装其他工作站正在使用的"
                                         "版本(在其他工作站上运行 moreva --version 可以看到是哪个版本),然后再启动本系统。")
                              .arg(file, QString::number(c.userVersion), QCoreApplication::applicationVersion()));
                EXPECT_EQ(e.fileGeneration(), c.userVersion);
                EXPECT_EQ(e.buildGeneration(), 2);
            }
            // Comparing bytes catches what a count of rows would miss, such as a header number
            // rewritten before the refusal.
            EXPECT_EQ(bytesOf(file), before) << c.what;
            continue;
        }
        EXPECT_NO_THROW(RefuseNewer(file, second)) << c.what;
        EXPECT_EQ(InstallSchema(file, second, false), c.expected) << c.what;
        auto f = Connection::open(file);
        EXPECT_EQ(f->scalar("PRAGMA application_id").toInt(), kApplicationId) << c.what;
        EXPECT_EQ(f->scalar("PRAGMA user_version").toInt(), 2) << c.what;
        // The generation 2 file was built without 新表 and still lacks it afterwards: the number
        // alone decides, and the tables of an up-to-date file are not compared with the script.
        EXPECT_EQ(f->hasTable("新表"), c.expected == SchemaResult::Upgraded) << c.what;
    }
    // Another program's database is not taken for one of ours.
    const QString foreign = dir.filePath("foreign.mdb");
    // 7 is neither our mark nor the 0 of a file made before the marks, so the install must stop.
    Connection::create(foreign)->exec("PRAGMA application_id=7");
    EXPECT_THROW(InstallSchema(foreign, second, false), Error);
    EXPECT_EQ(ScriptGeneration("-- generation: 12\n-- x\nCREATE TABLE a (b);"), 12);
    // Zero means the script names no generation, here because the line is not the first.
    EXPECT_EQ(ScriptGeneration("-- x\n-- generation: 12\n"), 0);
}

}  // namespace

// The record-save rule: only what differs from the value read is written, and only where the
// stored value is still the one read; the rest of a refused save is not written either.
TEST_F(DbTest, ARecordSaveWritesWhatChangedWhereNobodyElseChangedIt) {
    auto c = Connection::open(path);
    c->exec("INSERT INTO 员工 (姓名, 在职, 金额) VALUES ('甲', 1, 10)");
    const qint64 id = c->lastInsertId();
    const RecordRef row{"员工", "编号", id};
    // These values are not read again during the test, so every later save is judged against 甲, 1
    // and 10, however the row has changed since. The dereference needs the row to exist.
    const auto read = *ReadRecord(*c, row, {"姓名", "在职", "金额"});
    // Unchanged as stored: the same number typed as text, true for 1, the empty text over a Null.
    EXPECT_TRUE(SameStoredValue(QStringLiteral("10"), 10.0));
    EXPECT_TRUE(SameStoredValue(true, qint64(1)));
    EXPECT_TRUE(SameStoredValue(QDate(2026, 3, 1), QStringLiteral("2026-03-01")));
    // The plain comparison tells the empty text from a Null; it is EditsOf, on the next line, that
    // turns an empty text over a Null back into a Null.
    EXPECT_FALSE(SameStoredValue(QStringLiteral(""), QVariant()));
    EXPECT_EQ(EditsOf({{"备注", QVariant()}}, {{"备注", QStringLiteral("")}})[0].value, QVariant());

    c->exec("UPDATE 员工 SET 姓名='乙' WHERE 编号=?", {id});  // another workstation
    // 甲 is what was read, so the name is no edit and the other workstation's 乙 stays. The amount
    // goes from 10 to 12, and the delta of 0 adds nothing to it.
    EXPECT_EQ(SaveRecord(*c, row, EditsOf(read, {{"姓名", "甲"}, {"金额", 12.0}}), {{"金额", 0}}), SaveOutcome::Saved);
    EXPECT_EQ(c->scalar("SELECT 姓名 || '/' || 金额 FROM 员工 WHERE 编号=?", {id}).toString(), "乙/12.0");
    // The name was read as 甲 but is now 乙, so the save is refused. 在职 had no conflict and is still
    // not written, as the next check shows.
    EXPECT_EQ(SaveRecord(*c, row, EditsOf(read, {{"姓名", "丙"}, {"在职", false}})), SaveOutcome::ChangedMeanwhile);
    EXPECT_EQ(c->scalar("SELECT 姓名 || '/' || 在职 FROM 员工 WHERE 编号=?", {id}).toString(), "乙/1");
    // Inside a caller's transaction a refusal leaves the caller's own writes, and a delta adds to what is stored.
    {
        Transaction t(*c);
        c->exec("UPDATE 员工 SET 在职=0 WHERE 编号=?", {id});
        EXPECT_THROW(SaveRecordOrThrow(*c, row, EditsOf(read, {{"姓名", "丁"}})), Error);
        // A delta needs no value read before: 0.5 is added to the stored 12 and gives 12.5.
        SaveRecordOrThrow(*c, row, {}, {{"金额", 0.5}});
        t.commit();
    }
    EXPECT_EQ(c->scalar("SELECT 姓名 || '/' || 在职 || '/' || 金额 FROM 员工 WHERE 编号=?", {id}).toString(), "乙/0/12.5");
    c->exec("DELETE FROM 员工 WHERE 编号=?", {id});
    EXPECT_EQ(SaveRecord(*c, row, EditsOf(read, {{"姓名", "戊"}})), SaveOutcome::Gone);
}

// Connections are kept for reuse: a reused one must be the file now at the path, and one
// left with a transaction, an attached file or a temporary table is never handed out again.
TEST_F(DbTest, AReusedConnectionIsTheFileAtThePathAndAsFreshlyOpened) {
    Connection::open(path)->exec("CREATE TABLE 旧 (a)");
    const QString other = dir.filePath("other.mdb");
    InstallSchema(other, "CREATE TABLE 新 (a);", true);
    // The rename puts a different file at the same path, while a connection kept from before would
    // still have the replaced one open.
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    {
        auto c = Connection::open(path);
        EXPECT_TRUE(c->hasTable("新"));
        EXPECT_FALSE(c->hasTable("旧"));
        c->exec("CREATE TEMP TABLE 临时 (a)");
        const QString second = dir.filePath("t2.mdb");
        InstallSchema(second, "CREATE TABLE 第二 (a);", true);
        // The temporary table and the attached file belong to the connection, not to the file, so
        // they would show up for the next user if it were handed out again.
        c->attach(second, "x");
    }
    {
        auto c = Connection::open(path);
        // Begun with plain SQL, so no Transaction object ends it. The statement takes the write
        // lock at once, and a connection kept in this state would block the inserts below.
        c->exec("BEGIN IMMEDIATE");  // left open: the connection is closed, its lock let go
    }
    // Several rounds, so that a connection given back by one round can be the one the next
    // receives.
    for (int i = 0; i < 3; ++i) {
        auto c = Connection::open(path);
        EXPECT_FALSE(c->inTransaction());
        EXPECT_TRUE(c->query("SELECT 1 FROM pragma_database_list WHERE name='x'").empty());
        EXPECT_FALSE(c->hasTable("临时", "temp"));
        c->exec("INSERT INTO 新 VALUES (?)", {i});
    }
    // All three inserts went into the file now at the path and were committed, none left inside a
    // forgotten transaction.
    EXPECT_EQ(Connection::open(path)->scalar("SELECT count(*) FROM 新").toInt(), 3);
}
