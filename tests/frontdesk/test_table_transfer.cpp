// Moving an occupied table on the real 收银表.mdb / 菜单表.mdb / lib.mdb of a fresh
// program folder: what the target takes over, refusals, banquets, failures midway.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "frontdesk/TableTransfer.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

namespace {

const QString kDept = QStringLiteral("中餐");

// Every test starts with the bill counter at 1001, one priced table type and one occupancy, 41,
// which stands in lib.mdb under table 3. Tests whose main table is another one correct that row
// first.
class TableTransferTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The counter differs from the 1000 that occupied tables carry, so a first move must give
        // 1002; a kept or reused number would show.
        menu()->exec("UPDATE 编号参数 SET 内容='1001' WHERE 名称='帐单编号'");
        cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)");
        lib()->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (41, '3', ?)", {kDept});
    }
    void TearDown() override {
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }
    // A table with the given id; an occupied one holds occupancy 41 opened at 18:00.
    qint64 table(qint64 id, const QString& no, const QString& state = "空", const QString& type = "大厅",
                 const QString& dept = kDept) {
        // The caller chooses the id, so expected values can name it directly, as in "A 9 41 109".
        cash()->exec("INSERT INTO 台面表 (编号, 台号, 部门, 类型, 状态) VALUES (?,?,?,?,?)", {id, no, dept, type, state});
        if (state == "满")
            cash()->exec("UPDATE 台面表 SET 库编号=41, 开房日期='2024-05-10', 开房时间='18:00:00', 房间单价=30, "
                         "最底消费=100, 帐单编号='1000' WHERE 编号=?",
                         {id});
        return id;
    }
    void set(qint64 id, const QString& assignments) {
        cash()->exec(QStringLiteral("UPDATE 台面表 SET %1 WHERE 编号=?").arg(assignments), {id});
    }
    QString col(qint64 id, const QString& column) {
        return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(column), {id}).toString();
    }
    void line(const QString& name, qint64 session, qint64 tableId) {
        // The number 'x' matches no table, so a line that still shows it was not rewritten by the
        // move.
        menu()->exec("INSERT INTO 已点菜单表 (名称, 台号, 份数, 单价, 库编号, 收银表序号) VALUES (?, 'x', 1, 10, ?, ?)",
                     {name, session, tableId});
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
        for (const auto& r : lib()->query("SELECT 编号, 台号 FROM libtab ORDER BY 编号").rows)
            out << r[0].toString() + ":" + r[1].toString();
        return out;
    }
    QStringList snapshot() {
        QStringList out;
        // A move writes to three database files, so all four tables it touches are compared; a
        // change left behind in just one of them would be seen.
        for (auto [c, t] : {std::pair{cash(), "台面表"}, {menu(), "已点菜单表"}, {menu(), "编号参数"}, {lib(), "libtab"}})
            for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)).rows) {
                QStringList cells;
                for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
                out << cells.join(u'|');
            }
        return out;
    }
};

}  // namespace

// The target takes the bill whole, at its own type's prices and a new bill number; the
// occupancy and its row stay, only the source's own lines move.
TEST_F(TableTransferTest, TheTargetTakesTheBillAndTheOccupancyStays) {
    const qint64 t3 = table(103, "3", "满");
    const qint64 t9 = table(109, "9", "空", "包厢");
    set(t3, "预付金额=200, 折扣=90, 实收=50, 房费=12, 人数=4, 备注='生日', 业务员='李', 客户='陈', 台卡号='K1', "
            "会员卡号='M7', 免单=1");
    line("A", 41, t3);
    line("B", 41, 0);   // a line without a table is the occupancy's main table's
    line("C", 30, t3);  // an earlier bill of table 3
    const TransferOutcome r = TransferTable(t3, 41, t9, "王");
    ASSERT_EQ(r.result, TransferResult::Done);
    EXPECT_EQ(r.billNo, "1002");
    EXPECT_EQ(col(t9, "状态"), "满");
    EXPECT_EQ(col(t9, "帐单编号"), "1002");
    EXPECT_EQ(col(t9, "收银员"), "王");
    EXPECT_EQ(col(t9, "库编号"), "41");
    EXPECT_EQ(col(t9, "房间单价").toDouble(), 60);
    EXPECT_EQ(col(t9, "最底消费").toDouble(), 500);
    EXPECT_EQ(col(t9, "开房日期") + " " + col(t9, "开房时间"), "2024-05-10 18:00:00");
    for (auto [c, v] : {std::pair{"预付金额", "200"}, {"折扣", "90"}, {"实收", "50"}, {"房费", "12"}, {"人数", "4"},
                        {"备注", "生日"}, {"业务员", "李"}, {"客户", "陈"}, {"台卡号", "K1"}, {"会员卡号", "M7"}, {"免单", "1"}})
        EXPECT_EQ(col(t9, c), v) << c;
    EXPECT_EQ(col(t3, "状态"), "空");
    EXPECT_EQ(col(t3, "库编号"), "0");
    EXPECT_EQ(col(t3, "预付金额").toDouble(), 0);
    // A and B belong to occupancy 41 and get the target's number and id. C has the right table but
    // occupancy 30, so it keeps everything, including its 'x'.
    EXPECT_EQ(lines(), (QStringList{"A 9 41 109", "B 9 41 109", "C x 30 103"}));
    EXPECT_EQ(libtab(), (QStringList{"41:9"}));
    EXPECT_EQ(menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(), "1002");

    // A target whose type the type table lacks keeps the source's prices.
    const qint64 t5 = table(105, "5", "空", "无此类型");
    // The source is now table 9 with the same occupancy 41, so a moved bill can be moved again.
    // Its 60 carries over because no price is found for the target's type.
    ASSERT_EQ(TransferTable(t9, 41, t5, "王").result, TransferResult::Done);
    EXPECT_EQ(col(t5, "房间单价").toDouble(), 60);
}

// A target of another department is reported like one that does not exist, and the source itself
// counts as a target that is not free. No refusal may use up a bill number, which is why the
// snapshot includes the counter.
TEST_F(TableTransferTest, NothingMovesOntoATableThatIsNotFreeOrOfAnotherDepartment) {
    const qint64 t3 = table(103, "3", "满");
    const qint64 t4 = table(104, "4", "预");
    const qint64 other = table(105, "5", "空", "大厅", "西餐");
    const qint64 closed = table(106, "6", "结帐");
    line("A", 41, t3);
    const QStringList before = snapshot();
    struct Case {
        qint64 source, session, target;
        TransferResult result;
    } cases[] = {{t3, 41, t3, TransferResult::TargetNotFree},  {t3, 41, t4, TransferResult::TargetNotFree},
                 {t3, 41, other, TransferResult::TargetGone},  {t3, 41, 999, TransferResult::TargetGone},
                 {t3, 40, t4, TransferResult::SourceGone},     {closed, 0, t4, TransferResult::SourceGone}};
    for (const Case& k : cases) {
        EXPECT_EQ(TransferTable(k.source, k.session, k.target, "王").result, k.result) << k.target;
        EXPECT_EQ(snapshot(), before);
    }
}

// Main 8 lists 5 and 6. Moving sub-table 5 renames it in the list and leaves the banquet's
// occupancy row alone; moving the main table makes its sub-tables follow it.
TEST_F(TableTransferTest, BanquetLinksFollowTheMove) {
    // The fixture's row names table 3; here the occupancy belongs to main table 8.
    lib()->exec("UPDATE libtab SET 台号='8'");
    const qint64 t8 = table(108, "8", "满"), t5 = table(105, "5", "满"), t6 = table(106, "6", "满");
    const qint64 t9 = table(109, "9"), t7 = table(107, "7");
    set(t8, "宴席台面表='5,6'");
    for (qint64 sub : {t5, t6}) set(sub, "主台面='8', 主台面编号=108");
    line("main", 41, t8);
    line("five", 41, t5);

    ASSERT_EQ(TransferTable(t5, 41, t9, "王").result, TransferResult::Done);
    // The new number takes the old one's place in the list, so 5,6 becomes 9,6 and the order
    // stays.
    EXPECT_EQ(col(t8, "宴席台面表"), "9,6");
    EXPECT_EQ(col(t9, "主台面") + "/" + col(t9, "主台面编号") + "/" + col(t9, "库编号"), "8/108/41");
    EXPECT_EQ(libtab(), (QStringList{"41:8"}));
    // Only the sub-table's own line moves. Both lines share occupancy 41, so the table id has to
    // tell them apart.
    EXPECT_EQ(lines(), (QStringList{"main x 41 108", "five 9 41 109"}));

    ASSERT_EQ(TransferTable(t8, 41, t7, "王").result, TransferResult::Done);
    EXPECT_EQ(col(t7, "宴席台面表"), "9,6");
    // The sub-tables point at their main table by number and by id; both must change, or they
    // would stay tied to the freed table 8.
    for (qint64 sub : {t9, t6}) EXPECT_EQ(col(sub, "主台面") + "/" + col(sub, "主台面编号"), "7/107") << sub;
    EXPECT_EQ(col(t8, "状态"), "空");
    EXPECT_EQ(libtab(), (QStringList{"41:7"}));
    EXPECT_EQ(lines(), (QStringList{"main 7 41 107", "five 9 41 109"}));
}

TEST_F(TableTransferTest, AFailureAfterAnyWriteOfMovingAMainTableLeavesEverythingAsItWas) {
    // Rebuilds the whole scene with fixed ids, including the counter and the occupancy row,
    // because a completed move changes all of them.
    const auto banquet = [&] {
        cash()->exec("DELETE FROM 台面表");
        menu()->exec("DELETE FROM 已点菜单表");
        menu()->exec("UPDATE 编号参数 SET 内容='1001' WHERE 名称='帐单编号'");
        lib()->exec("UPDATE libtab SET 台号='8'");
        table(108, "8", "满"), table(105, "5", "满"), table(106, "6", "满"), table(109, "9", "空", "包厢");
        set(108, "宴席台面表='5,6'");
        for (qint64 sub : {105, 106}) set(sub, "主台面='8', 主台面编号=108");
        line("main", 41, 108);
    };
    const auto run = [] { TransferTable(108, 41, 109, "王"); };
    banquet();
    // Counting carries out the move for real, so the banquet is built again before the failing
    // runs.
    const int writes = CountedWrites(run);
    EXPECT_EQ(writes, 8);  // target, counter, stamp, source, lines, libtab, two sub-tables
    banquet();
    // Uses the counted number, so that a failure is tried at each write of the move, the last
    // sub-table's included.
    ExpectEachWriteUndone("moving a main table", writes, run, [&] { return snapshot(); });
}
