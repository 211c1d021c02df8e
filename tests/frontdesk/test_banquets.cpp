// Banquets on the real 收银表.mdb / 菜单表.mdb / lib.mdb of a fresh program folder:
// free tables joined, open tables merged with their lines, deposit and part payments,
// a sub-table taken out again, tables opened or joined meanwhile left alone, a failure
// after any write and a process killed midway leaving everything as it was.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/Banquets.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

namespace {

const QString kDept = QStringLiteral("大厅");
const QDateTime kNow(QDate(2024, 5, 10), QTime(20, 15, 30));

// A table with the given id; an open one holds `session` with its libtab row.
qint64 table(qint64 id, const QString& no, const QString& state = "空", qint64 session = 0, const QString& dept = kDept) {
    cash()->exec("INSERT INTO 台面表 (编号, 台号, 部门, 状态, 库编号, 收银员) VALUES (?,?,?,?,?, '早班')",
                 {id, no, dept, state, session});
    if (session != 0) lib()->exec("INSERT OR IGNORE INTO libtab (编号, 台号, 部门) VALUES (?,?,?)", {session, no, dept});
    return id;
}

void set(qint64 id, const QString& assignments) {
    cash()->exec(QStringLiteral("UPDATE 台面表 SET %1 WHERE 编号=?").arg(assignments), {id});
}

QString col(qint64 id, const QString& column) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(column), {id}).toString();
}

// 库编号/主台面/主台面编号 of a table.
QString links(qint64 id) { return col(id, "库编号") + "/" + col(id, "主台面") + "/" + col(id, "主台面编号"); }

void line(const QString& name, qint64 session, qint64 tableId, const QString& tableNo) {
    menu()->exec("INSERT INTO 已点菜单表 (名称, 台号, 份数, 单价, 库编号, 收银表序号) VALUES (?, ?, 1, 10, ?, ?)",
                 {name, tableNo, session, tableId});
}

// name 台号 库编号 收银表序号 of every line.
QStringList lines() {
    QStringList out;
    for (const auto& r : menu()->query("SELECT 名称, 台号, 库编号, 收银表序号 FROM 已点菜单表 ORDER BY 自动编号").rows)
        out << QStringLiteral("%1 %2 %3 %4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
    return out;
}

QStringList libtab() {
    QStringList out;
    for (const auto& r : lib()->query("SELECT 编号, 台号, 部门 FROM libtab ORDER BY 编号").rows)
        out << r[0].toString() + ":" + r[1].toString() + ":" + r[2].toString();
    return out;
}

QStringList snapshot() {
    QStringList out;
    for (auto [c, t] : {std::pair{cash(), "台面表"}, {menu(), "已点菜单表"}, {lib(), "libtab"}, {lib(), "帐单表"},
                        {db::Connection::open(CardDbPath()), "消费表"}})
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
            out << cells.join(u'|');
        }
    return out;
}

void clear() {
    cash()->exec("DELETE FROM 台面表");
    menu()->exec("DELETE FROM 已点菜单表");
    lib()->exec("DELETE FROM libtab");
    lib()->exec("DELETE FROM 帐单表");
    db::Connection::open(CardDbPath())->exec("DELETE FROM 消费表");
}

const BanquetMain kMain{108, "8", 41};

class BanquetTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        clear();
    }
    void TearDown() override {
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }
    // Main table 8 holding occupancy 41, with sub-tables A1, A2, A3 and lines on 8 and A2.
    void banquetOf8() {
        table(108, "8", "满", 41);
        set(108, "宴席台面表='A1,A2,A3'");
        for (auto [id, no] : {std::pair{101, "A1"}, {102, "A2"}, {103, "A3"}}) {
            table(id, no, "满", 41);
            set(id, "主台面='8', 主台面编号=108");
        }
        line("main", 41, 108, "8");
        line("two-a", 41, 102, "A2");
        line("two-b", 41, 102, "A2");
    }
    // Main 8 (41, deposit 100) and open table 5 (50, deposit 200, a part payment of 80) with
    // three lines of its own and one of its occupancy that names no table.
    void openTablesOf8And5() {
        table(108, "8", "满", 41);
        set(108, "预付金额=100");
        table(105, "5", "满", 50);
        set(105, "预付金额=200");
        line("main", 41, 108, "8");
        for (const char* n : {"f1", "f2", "f3"}) line(n, 50, 105, "5");
        line("loose", 50, 0, "");
        lib()->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式) VALUES (50, '1003', 80, '现金')");
        db::Connection::open(CardDbPath())->exec("INSERT INTO 消费表 (会员卡号, 金额, 库编号) VALUES ('M1', 30, 50)");
    }
};

}  // namespace

// Taking A2 out of "A1,A2,A3": its own occupancy row, its two lines with it, the main
// table's lines stay on the banquet's bill, and the list names the others only.
TEST_F(BanquetTest, TakingA2OutGivesItAnOccupancyOfItsOwnAndShortensTheList) {
    banquetOf8();
    EXPECT_EQ(SplitQuestion("A2"), "是否确认当前台面A2取消合并?");
    const SplitOutcome r = SplitBanquetTable(102, 41);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(col(108, "宴席台面表"), "A1,A3");
    EXPECT_EQ(r.mainList, "A1,A3");
    EXPECT_EQ(libtab(), (QStringList{"41:8:大厅", QStringLiteral("%1:A2:大厅").arg(r.sessionId)}));
    EXPECT_EQ(links(102), QStringLiteral("%1//0").arg(r.sessionId));
    EXPECT_EQ(col(102, "状态") + col(102, "收银员"), "满早班");
    const QString s = QString::number(r.sessionId);
    EXPECT_EQ(lines(), (QStringList{"main 8 41 108", "two-a A2 " + s + " 102", "two-b A2 " + s + " 102"}));
    for (qint64 other : {101, 103}) EXPECT_EQ(links(other), "41/8/108");

    // Only a sub-table holding the banquet's occupancy is taken out: A2 again, or the main table, store nothing.
    const QStringList before = snapshot();
    EXPECT_FALSE(SplitBanquetTable(102, r.sessionId).done);
    EXPECT_FALSE(SplitBanquetTable(102, 41).done);
    EXPECT_FALSE(SplitBanquetTable(108, 41).done);
    EXPECT_FALSE(SplitBanquetTable(101, 40).done);
    EXPECT_EQ(snapshot(), before);
}

// The list loses exactly the table's own entry.
TEST_F(BanquetTest, TakingATableOutRemovesOnlyItsOwnEntry) {
    const struct Case {
        const char *list, *no, *after;
    } cases[] = {{"1,2,3", "2", "1,3"}, {"12,2,23", "2", "12,23"}, {"A2", "A2", ""}, {"", "A2", ""},
                 {"A1,A3", "A2", "A1,A3"}, {"A1,a2,A3", "A2", "A1,A3"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        clear();
        table(108, "8", "满", 41);
        set(108, QStringLiteral("宴席台面表='%1'").arg(k.list));
        table(102, k.no, "满", 41);
        set(102, "主台面='8', 主台面编号=108");
        ASSERT_TRUE(SplitBanquetTable(102, 41).done);
        EXPECT_EQ(col(108, "宴席台面表"), k.after);
        EXPECT_EQ(col(108, "库编号"), "41");
    }
}

// Free tables join the main table's occupancy, opened now by the cashier; a table opened
// meanwhile, one of another department, the retail row and unknown numbers are skipped.
TEST_F(BanquetTest, AddingFreeTablesOpensThemUnderTheMainTablesOccupancy) {
    table(108, "8", "满", 41);
    table(101, "A1");
    table(102, "A2");
    table(103, "A3", "满", 50);  // opened by another workstation after the chooser listed it
    table(104, "A4", "空", 0, "包房");
    table(105, "零售");
    const QStringList libBefore = libtab();

    const JoinOutcome r = AddBanquetTables(kMain, kDept, "A1,a2,A3,A4,零售,X9", "王", kNow);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.joined, (QStringList{"A1", "A2"}));
    EXPECT_EQ(r.skipped, (QStringList{"A3", "A4", "零售", "X9"}));
    EXPECT_EQ(col(108, "宴席台面表"), "A1,A2");
    EXPECT_EQ(r.banquetList, "A1,A2");
    for (qint64 id : {101, 102}) {
        EXPECT_EQ(col(id, "状态") + " " + col(id, "开房日期") + " " + col(id, "开房时间") + " " + col(id, "收银员"),
                  "满 2024-05-10 20:15:30 王");
        EXPECT_EQ(links(id), "41/8/108");
    }
    EXPECT_EQ(links(103), "50//0");
    EXPECT_EQ(col(103, "收银员"), "早班");
    EXPECT_EQ(col(104, "状态") + col(105, "状态"), "空空");
    EXPECT_EQ(libtab(), libBefore);  // a joined table has no occupancy row of its own

    // A list that holds a number already is extended after it.
    table(106, "A6");
    EXPECT_EQ(AddBanquetTables(kMain, kDept, "A6", "王", kNow).banquetList, "A1,A2,A6");

    // A main table that no longer holds the occupancy joins nothing.
    table(107, "A7");
    const QStringList before = snapshot();
    EXPECT_FALSE(AddBanquetTables({108, "8", 40}, kDept, "A7", "王", kNow).done);
    EXPECT_FALSE(AddBanquetTables({101, "A1", 41}, kDept, "A7", "王", kNow).done);  // a sub-table heads no banquet
    EXPECT_EQ(snapshot(), before);
}

// An open table merged: its lines (also one of its occupancy that named no table) bill on
// the main occupancy and stay marked with the table; its occupancy row goes; its deposit
// and part payment count on the banquet's bill.
TEST_F(BanquetTest, MergingAnOpenTableMovesItsLinesDepositAndPaymentsOntoTheMainBill) {
    openTablesOf8And5();
    const JoinOutcome r = MergeBanquetTables(kMain, kDept, "5");
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.joined, QStringList{"5"});
    EXPECT_EQ(col(108, "宴席台面表"), "5");
    EXPECT_EQ(links(105), "41/8/108");
    EXPECT_EQ(col(105, "状态") + col(105, "收银员"), "满早班");
    EXPECT_EQ(col(105, "预付金额").toDouble(), 0);
    EXPECT_EQ(col(108, "预付金额").toDouble(), 300);
    EXPECT_EQ(lines(), (QStringList{"main 8 41 108", "f1 5 41 105", "f2 5 41 105", "f3 5 41 105", "loose 5 41 105"}));
    EXPECT_EQ(libtab(), QStringList{"41:8:大厅"});
    const db::Rows paid = lib()->query("SELECT 库编号, 金额 FROM 帐单表");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid.rows[0][0].toLongLong(), 41);
    EXPECT_EQ(paid.rows[0][1].toDouble(), 80);
    EXPECT_EQ(db::Connection::open(CardDbPath())->scalar("SELECT 库编号 FROM 消费表").toLongLong(), 41);

    // Taking it out again takes its own lines along; the deposit stays on the banquet's bill.
    const SplitOutcome s = SplitBanquetTable(105, 41);
    ASSERT_TRUE(s.done);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号=?", {s.sessionId}).toInt(), 4);
    EXPECT_EQ(col(108, "宴席台面表"), "");
}

// Only open tables of their own are merged: the main table itself, a sub-table, a main
// table, a free or closed table, one of another department, and one merged twice are skipped.
TEST_F(BanquetTest, MergingSkipsTablesThatAreNotOpenOnTheirOwnAnyMore) {
    openTablesOf8And5();
    table(106, "6", "满", 60);
    set(106, "主台面='7', 主台面编号=107");  // joined elsewhere meanwhile
    table(107, "7", "满", 60);
    set(107, "宴席台面表='6'");
    table(109, "9");
    table(110, "10", "结帐", 70);
    table(111, "11", "满", 80, "包房");
    const JoinOutcome r = MergeBanquetTables(kMain, kDept, "8,6,7,9,10,11,5,5");
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.joined, QStringList{"5"});
    EXPECT_EQ(r.skipped, (QStringList{"8", "6", "7", "9", "10", "11", "5"}));
    EXPECT_EQ(col(108, "宴席台面表"), "5");
    EXPECT_EQ(links(106), "60/7/107");
    EXPECT_EQ(links(107), "60//0");
    EXPECT_EQ(links(110), "70//0");
    EXPECT_EQ(libtab(), (QStringList{"41:8:大厅", "60:6:大厅", "70:10:大厅", "80:11:包房"}));
}

TEST_F(BanquetTest, AFailureAfterAnyWriteOfABanquetStepLeavesEverythingAsItWas) {
    const struct Case {
        const char* step;
        std::function<void()> data;
        std::function<void()> run;
        int writes;
    } cases[] = {
        {"adding free tables",
         [] {
             table(108, "8", "满", 41);
             set(108, "宴席台面表='A0'");
             table(101, "A1");
             table(102, "A2");
         },
         [] { AddBanquetTables(kMain, kDept, "A1,A2", "王", kNow); }, 3},  // two tables, the list
        {"merging an open table",
         [this] { openTablesOf8And5(); },
         [] { MergeBanquetTables(kMain, kDept, "5"); }, 7},  // table, deposit, lines, payment, card, libtab, list
        {"taking a table out",
         [this] { banquetOf8(); },
         [] { SplitBanquetTable(102, 41); }, 4},  // libtab, table, lines, list
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        clear();
        k.data();
        const int writes = CountedWrites(k.run);
        EXPECT_EQ(writes, k.writes);
        clear();
        k.data();
        ExpectEachWriteUndone(k.step, writes, k.run, snapshot);
    }
}

namespace {

constexpr int kMerged = 30;

// Main table 8 and kMerged open tables, each with two lines and its occupancy row.
void manyOpenTables() {
    clear();
    table(108, "8", "满", 41);
    for (int i = 1; i <= kMerged; ++i) {
        const QString no = QStringLiteral("T%1").arg(i);
        table(200 + i, no, "满", 500 + i);
        line("a", 500 + i, 200 + i, no);
        line("b", 500 + i, 200 + i, no);
    }
}

QString allNumbers() {
    QStringList nos;
    for (int i = 1; i <= kMerged; ++i) nos << QStringLiteral("T%1").arg(i);
    return nos.join(',');
}

const bool registered = [] {
    // args: data root. Each write takes a moment, so a kill lands inside.
    RegisterWorker("merge-banquet", [](const QStringList& args) {
        DataRoot = args.value(0);
        db::SetWriteHook([](int) { QThread::usleep(3000); });
        std::cout << "ready" << std::endl;
        MergeBanquetTables(kMain, kDept, allNumbers());
        std::cout << "done" << std::endl;
        return 0;
    });
    return true;
}();

}  // namespace

// Killed anywhere, a merge of 30 tables has merged all of them with their lines and
// occupancy rows, or none.
TEST_F(BanquetTest, AMergeKilledMidwayIsAllOrNothing) {
    ASSERT_TRUE(registered);
    int all = 0, none = 0;
    for (int run = 0; run < 8; ++run) {
        manyOpenTables();
        QProcess child;
        child.start(TestExecutable(), {"--worker", "merge-banquet", home()});
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::msleep(QRandomGenerator::global()->bounded(5, 700));
        child.kill();
        child.waitForFinished();
        const int joined = cash()->scalar("SELECT count(*) FROM 台面表 WHERE 主台面编号=108 AND 库编号=41").toInt();
        const int moved = menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号=41").toInt();
        const int rows = lib()->scalar("SELECT count(*) FROM libtab").toInt();
        const QString list = col(108, "宴席台面表");
        if (joined == kMerged) {
            ++all;
            EXPECT_EQ(moved, 2 * kMerged);
            EXPECT_EQ(rows, 1);
            EXPECT_EQ(list, allNumbers());
        } else {
            ++none;
            EXPECT_EQ(joined, 0);
            EXPECT_EQ(moved, 0);
            EXPECT_EQ(rows, kMerged + 1);
            EXPECT_EQ(list, "");
        }
    }
    std::cout << "killed runs: " << none << " before the commit, " << all << " after\n";
}
