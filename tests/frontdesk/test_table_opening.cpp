// Opening a table on the real 收银表.mdb / 菜单表.mdb / lib.mdb of a fresh program
// folder: the stamp, the bill counter, the automatic lines, a reserved banquet;
// failures after every write and two workstations at once.
#include "Fixture.h"
#include "TestRows.h"
#include "frontdesk/TableStates.h"

#include "common/Counters.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "frontdesk/TableOpening.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

#include <QRegularExpression>
#include <iostream>
#include <set>

namespace {

const QString kDept = QStringLiteral("中餐");
const QString kDay = QStringLiteral("2024-05-10");
// Fixed, so the opening stamp can be compared exactly: the date ends up in 开房日期 and 19:30:05 in
// 开房时间.
const QDateTime kNow(QDate(2024, 5, 10), QTime(19, 30, 5));

// Returns the 编号 that OpenTable and column() take. 台号 does not identify a row here: one test below
// adds two tables numbered 8. The id is read on the connection that did the insert, because SQLite
// keeps the last row id per connection.
qint64 addTable(const QString& no, const QString& state = QStringLiteral("空"), const QString& type = QStringLiteral("包厢"),
                const QString& banquet = {}) {
    auto c = cash();
    c->exec(QStringLiteral("INSERT INTO 台面表 (台号, 部门, 类型, 状态, 宴席台面表) VALUES (?,?,?,?,?)"),
            {no, kDept, type, state, banquet});
    return c->lastInsertId();
}

// A column name cannot be bound as an SQL parameter, so it is spliced into the text; the id is
// bound.
QVariant column(qint64 id, const QString& col) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(col), {id});
}

QString counter() { return menu()->scalar(QStringLiteral("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'")).toString(); }

// The counter at 1000, type 包厢 at 60 an hour with a minimum of 500, and three automatic rows:
// A for every table, B for 包厢 of this department, C for 包厢 of another.
void standardData() {
    // The counter holds the last number given out, so the first opening takes 1001 and leaves 1001
    // behind. This is an UPDATE, so the row must already be there.
    menu()->exec(QStringLiteral("UPDATE 编号参数 SET 内容='1000' WHERE 名称='帐单编号'"));
    cash()->exec(QStringLiteral("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)"));
    auto m = menu();
    // A names 西餐 and is still expected on a 中餐 table: with an empty 台面类型 the department does not
    // count. B and C share a type and differ in department, so only the department can keep C off
    // the bill.
    const char* rows[][4] = {{"A", "", "西餐", "12"}, {"B", "包厢", "中餐", "10"}, {"C", "包厢", "西餐", "30"}};
    for (auto& r : rows)
        m->exec(QStringLiteral("INSERT INTO 自动点菜表 (名称, 台面类型, 部门, 份数, 单价, 折扣) VALUES (?,?,?,1,?,1)"),
                {QString(r[0]), QString(r[1]), QString(r[2]), QString(r[3]).toDouble()});
}

// Rows come in rowid order so that two dumps of unchanged data are equal. NULL is spelled out,
// because toString would make it look like an empty string, and the table name in front keeps rows
// of different tables apart once the lists are joined.
QStringList rowsOf(db::Connection& c, const QString& table) {
    QStringList out;
    for (const auto& row : c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << table + ':' + cells.join(u'|');
    }
    return out;
}

// Every row an opening can touch in the three files, the counter and lib's row numbering included.
QStringList snapshot() {
    // sqlite_sequence is included because a row inserted and then deleted would leave libtab
    // looking the same while its next number had moved on.
    return rowsOf(*cash(), "台面表") + rowsOf(*cash(), "预订表") + rowsOf(*menu(), "已点菜单表") +
           rowsOf(*menu(), "编号参数") + rowsOf(*lib(), "libtab") + rowsOf(*lib(), "sqlite_sequence");
}

// One string per ordered line, in the order of entry: name, table number, c for 确认 and p for 打印确认
// (a dash where not set), then 收银表序号. A confirmed and printed A on table 8 with 编号 12 reads "A 8
// cp 12".
QStringList lines(qint64 session) {
    QStringList out;
    for (const auto& r : menu()->query(QStringLiteral("SELECT 名称, 台号, 确认, 打印确认, 收银表序号 FROM 已点菜单表 "
                                                      "WHERE 库编号=? ORDER BY 自动编号"),
                                       {session})
                             .rows)
        out << QStringLiteral("%1 %2 %3%4 %5")
                   .arg(r[0].toString(), r[1].toString(), r[2].toBool() ? "c" : "-", r[3].toBool() ? "p" : "-",
                        r[4].toString());
    return out;
}

class TableOpeningTest : public ProgramFolderTest {
protected:
    // The base comes first, since standardData writes into the databases of the folder it
    // prepares.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        standardData();
    }
    void TearDown() override {
        // A test can end with its fault hook still set, for instance on an unexpected exception.
        // Clearing it before the base teardown keeps it from firing there or in the next test.
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(TableOpeningTest, AFreeTableOpensWithItsTypesPricesABillNumberAndItsAutomaticLines) {
    const qint64 t8 = addTable("8");
    const OpeningResult r = OpenTable(t8, kDept, "张三", kDay, kNow);
    ASSERT_TRUE(r.opened);
    EXPECT_FALSE(r.banquet);
    EXPECT_EQ(column(t8, "状态").toString(), "满");
    EXPECT_EQ(column(t8, "帐单编号").toString(), "1001");
    EXPECT_EQ(counter(), "1001");
    EXPECT_EQ(column(t8, "房间单价").toDouble(), 60);
    EXPECT_EQ(column(t8, "最底消费").toDouble(), 500);
    EXPECT_EQ(column(t8, "收银员").toString(), "张三");
    EXPECT_EQ(column(t8, "开房日期").toString(), "2024-05-10");
    EXPECT_EQ(column(t8, "开房时间").toString(), "19:30:05");
    EXPECT_EQ(column(t8, "库编号").toLongLong(), r.sessionId);
    // Comparing the whole result also proves that there is exactly one occupancy. Its 编号 is the
    // session id that the table row and the ordered lines carry as 库编号, which ties the three files
    // together.
    EXPECT_EQ(lib()->query("SELECT 编号, 台号, 部门 FROM libtab").rows,
              (std::vector<std::vector<QVariant>>{{r.sessionId, "8", kDept}}));
    const QString id = QString::number(t8);
    // C is absent because its department differs, and 收银表序号 holds the table's 编号.
    EXPECT_EQ(lines(r.sessionId), QStringList({"A 8 cp " + id, "B 8 cp " + id}));
    EXPECT_EQ(r.autoLines, 2);
}

TEST_F(TableOpeningTest, ATypeMissingFromTheTypeTableOpensAtNoPrice) {
    const qint64 t = addTable("3", "空", "大厅");
    ASSERT_TRUE(OpenTable(t, kDept, "张三", kDay, kNow).opened);
    EXPECT_EQ(column(t, "房间单价").toDouble(), 0);
    EXPECT_EQ(column(t, "最底消费").toDouble(), 0);
}

TEST_F(TableOpeningTest, AReservedBanquetOpensItsFreeListedTablesUnderOneOccupancy) {
    // The list covers four situations: 9 is reserved, 10 is free, 11 is occupied and 77 does not
    // exist. The first two are opened along with 8, the others are passed over without failing the
    // opening.
    const qint64 t8 = addTable("8", "预", "包厢", "9,10,11,77");
    const qint64 t9 = addTable("9", "预");
    const qint64 t10 = addTable("10");
    const qint64 t11 = addTable("11", "满");  // occupied by another bill: passed over
    // Recognisable values, so that an overwrite of the other bill would show in the checks on t11
    // below.
    cash()->exec("UPDATE 台面表 SET 库编号=5, 帐单编号='900' WHERE 编号=?", {t11});
    cash()->exec("INSERT INTO 预订表 (台号, 部门, 预订日期, 到达, 宴席台面表) VALUES ('8',?,?,0,'9,10,11,77')", {kDept, kDay});
    const OpeningResult r = OpenTable(t8, kDept, "张三", kDay, kNow);
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.banquet);
    EXPECT_EQ(lib()->scalar("SELECT count(*) FROM libtab").toInt(), 1);
    // The tables share one session id but each takes its own bill number, the reserved table first
    // and then the listed ones in list order. Three tables move the counter from 1000 to 1003.
    const std::pair<qint64, QString> expected[] = {{t8, "1001"}, {t9, "1002"}, {t10, "1003"}};
    for (auto& [id, bill] : expected) {
        EXPECT_EQ(column(id, "状态").toString(), "满") << id;
        EXPECT_EQ(column(id, "库编号").toLongLong(), r.sessionId) << id;
        EXPECT_EQ(column(id, "帐单编号").toString(), bill) << id;
    }
    EXPECT_EQ(column(t11, "库编号").toLongLong(), 5);
    EXPECT_EQ(column(t11, "帐单编号").toString(), "900");
    EXPECT_EQ(counter(), "1003");
    // A banquet gets no automatic lines, although an ordinary opening of a 包厢 table here would add
    // A and B.
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);
    EXPECT_TRUE(cash()->scalar("SELECT 到达 FROM 预订表").toBool());
}

TEST_F(TableOpeningTest, ATableNeitherFreeNorReservedIsNotOpened) {
    for (const QString state : {"满", "结帐"}) {
        const qint64 t = addTable("8", state);
        // Taken after the table is added, so any difference afterwards comes from OpenTable. A
        // refusal must not use up a bill number or an occupancy number either.
        const QStringList before = snapshot();
        const OpeningResult r = OpenTable(t, kDept, "张三", kDay, kNow);
        EXPECT_FALSE(r.opened) << state.toStdString();
        EXPECT_EQ(r.state, state);
        EXPECT_EQ(snapshot(), before) << state.toStdString();
    }
    // An id without a row is reported as not opened, not thrown as an error.
    EXPECT_FALSE(OpenTable(999, kDept, "张三", kDay, kNow).opened);
}

TEST_F(TableOpeningTest, AFailureAfterAnyWriteLeavesTheThreeFilesAndTheCounterAsTheyWere) {
    struct Case {
        const char* name;
        QString state, banquet;
    } cases[] = {{"ordinary", "空", ""}, {"banquet", "预", "9,10"}};
    for (const Case& k : cases) {
        // The previous case ends with its table opened, so each case starts from new table and
        // reservation rows. The counter and the occupancies carry over, which is harmless because
        // the snapshot is taken anew for each case.
        cash()->exec("DELETE FROM 台面表");
        cash()->exec("DELETE FROM 预订表");
        const qint64 t8 = addTable("8", k.state, "包厢", k.banquet);
        addTable("9", "预");
        addTable("10");
        cash()->exec("INSERT INTO 预订表 (台号, 部门, 预订日期, 到达) VALUES ('8',?,?,0)", {kDept, kDay});
        const QStringList before = snapshot();
        // The number of the write that fails. Each failed pass must restore everything, so the
        // next one starts from the same data, and the loop ends with the first pass that has no
        // write n. With five writes, passes 1 to 5 fail and pass 6 opens the table.
        int n = 1;
        for (;; ++n) {
            db::SetWriteHook([n](int writes) {
                if (writes == n) throw std::runtime_error("fault");
            });
            try {
                OpenTable(t8, kDept, "张三", kDay, kNow);
            } catch (const std::runtime_error&) {
                EXPECT_EQ(snapshot(), before) << k.name << " after write " << n;
                continue;
            }
            break;
        }
        db::SetWriteHook({});
        EXPECT_GE(n, 4) << k.name;  // occupancy, counter, table and at least one more
        EXPECT_EQ(column(t8, "状态").toString(), "满") << k.name;
    }
}

// A table's 路径 and where this workstation finds it; "" cannot be reached.
TEST_F(TableOpeningTest, RoomSharesLieUnderTheRoomShareFolder) {
    // Either slash style is accepted, and host and share become the first two folders under the
    // root. An absolute local path is kept as it is. A segment that is empty, "." or ".." rejects
    // the whole path instead of being resolved, so a result cannot climb out of its share; a
    // trailing backslash counts as an empty segment. A host without a share, a drive letter and a
    // relative path are rejected too.
    const struct Case {
        const char* path;
        const char* found;
    } cases[] = {
        {R"(\\h\s)", "/mnt/rooms/h/s"},
        {R"(\\h\s\sub)", "/mnt/rooms/h/s/sub"},
        {"//h/s/sub", "/mnt/rooms/h/s/sub"},
        {"/abs/room8", "/abs/room8"},
        {"", ""},
        {R"(\\h\..\x)", ""},
        {R"(\\..\x)", ""},
        {R"(\\h\s\..)", ""},
        {R"(\\h\.\x)", ""},
        {R"(\\h\\x)", ""},
        {R"(\\h\s\)", ""},
        {R"(\\\s)", ""},
        {R"(\\h)", ""},
        {R"(D:\rooms\8)", ""},
        {R"(rooms\8)", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RoomSharePath(QString::fromUtf8(k.path)), QString::fromUtf8(k.found)) << k.path;

    // The slash at the end of the setting must not be doubled in the result.
    SetInstallSetting("包房共享目录", "/srv/ktv/");
    EXPECT_EQ(RoomSharePath(R"(\\h\s)"), "/srv/ktv/h/s");
    EXPECT_EQ(RoomSharePath(R"(\\h\..\..\etc)"), "");
    // A local.mdb from before the row was shipped.
    db::Connection::open(LocalDbPath())->exec("DELETE FROM 安装设置 WHERE 名称='包房共享目录'");
    // With the row gone the default root applies again, so the value set above must not be
    // remembered between calls.
    EXPECT_EQ(RoomSharePath(R"(\\h\s)"), "/mnt/rooms/h/s");
}

TEST_F(TableOpeningTest, TheStartFileIsWrittenOnlyWhereTheMarkerIs) {
    SetInstallSetting("包房共享目录", home() + "/rooms");
    const QString rooms = home() + "/rooms";
    ASSERT_TRUE(QDir().mkpath(rooms + "/k1/r8/mdb"));   // the marker
    ASSERT_TRUE(QDir().mkpath(rooms + "/k1/r9/mdb"));   // no marker
    ASSERT_TRUE(QDir().mkpath(rooms + "/k1/r10"));      // no mdb folder at all
    // The marker is left empty: its presence is what counts, not its content.
    QFile marker(rooms + "/k1/r8/mdb/收银路径.mdb");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QFile old(rooms + "/k1/r8/mdb/start.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Two lines, so that leftovers show. A new line is also 12 bytes long; appended, or written
    // over the start without truncating, it would leave an old line in the file and fail the
    // pattern at the end.
    old.write("\"01:02:03\"\r\n\"04:05:06\"\r\n");
    old.close();

    // The path with ".." would lead to r8 and its marker if it were resolved, yet it must count as
    // unreachable. A table without a path is no error and gives an empty message.
    const struct Case {
        const char* path;
        RoomStart start;
        const char* message;
    } cases[] = {
        {"", RoomStart::NoRoom, ""},
        {R"(\\k1\r9)", RoomStart::Unreachable, "8包房网络断开,不能控制对应包房操作!"},
        {R"(\\k1\r10)", RoomStart::Unreachable, "8包房网络断开,不能控制对应包房操作!"},
        {R"(\\k1\..\k1\r8)", RoomStart::Unreachable, "8包房网络断开,不能控制对应包房操作!"},
        {R"(\\k1\r8)", RoomStart::Started, "8开房成功!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        const RoomStart start = StartRoom(QString::fromUtf8(k.path));
        EXPECT_EQ(start, k.start);
        EXPECT_EQ(RoomStartMessage("8", start), QString::fromUtf8(k.message));
    }
    // A refused start must leave nothing behind, not even a newly created mdb folder.
    EXPECT_FALSE(QFile::exists(rooms + "/k1/r9/mdb/start.txt"));
    EXPECT_FALSE(QFile::exists(rooms + "/k1/r10/mdb"));
    QFile start(rooms + "/k1/r8/mdb/start.txt");
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QRegularExpression(R"(^"\d\d:\d\d:\d\d"\r\n$)").match(QString::fromLatin1(start.readAll())).hasMatch());
}

namespace {

// The initialiser registers the worker during static initialisation, before any test asks for it
// by name. The value only gives the test below something to assert.
const bool registered = [] {
    // args: go file, data root, table ids separated by commas; prints each opened table's bill number.
    RegisterWorker("open-tables", [](const QStringList& args) {
        // The worker must use the test's folder, so the root is set before the first table is
        // opened.
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            for (const QString& id : args.value(2).split(u',')) {
                const OpeningResult r = OpenTable(id.toLongLong(), kDept, "张三", kDay, kNow);
                // A refused table prints nothing, so the number of output lines is the number of
                // tables opened.
                if (r.opened) std::cout << r.tables.front().billNo.toStdString() << '\n';
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

TEST_F(TableOpeningTest, TwoWorkstationsOpeningAtOnceTakeDistinctBillsAndOpenATableOnce) {
    ASSERT_TRUE(registered);
    QStringList first, second;
    for (int i = 0; i < 25; ++i) first << QString::number(addTable(QString::number(100 + i)));
    for (int i = 0; i < 25; ++i) second << QString::number(addTable(QString::number(200 + i)));
    // Both lists end with this table, after 25 of their own, so the two workers reach it at about
    // the same time.
    const QString shared = QString::number(addTable("8"));
    first << shared;
    second << shared;
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"open-tables", go, home(), first.join(',')},
                                             {"open-tables", go, home(), second.join(',')}});
    const QStringList bills = QString::fromUtf8(out[0] + out[1]).split('\n', Qt::SkipEmptyParts);
    // 25 + 25 + 1: of 52 attempts, the second one on the shared table must be refused. The refusal
    // must not take a number, so the counter ends at 1000 + 51.
    EXPECT_EQ(bills.size(), 51);
    EXPECT_EQ(std::set<QString>(bills.begin(), bills.end()).size(), 51u);
    EXPECT_EQ(counter(), "1051");
    EXPECT_EQ(lib()->scalar("SELECT count(*) FROM libtab").toInt(), 51);
    // As many distinct table numbers as occupancies: the shared table was not entered twice.
    EXPECT_EQ(lib()->scalar("SELECT count(DISTINCT 台号) FROM libtab").toInt(), 51);
    // Each opened table: A and B once, under its own occupancy.
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 102);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM (SELECT 库编号, 名称 FROM 已点菜单表 GROUP BY 库编号, 名称 "
                             "HAVING count(*)>1)")
                  .toInt(),
              0);
    EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 台面表 WHERE 状态='满'").toInt(), 51);
}
