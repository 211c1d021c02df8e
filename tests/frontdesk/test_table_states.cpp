// The table states service on the real 收银表.mdb / 菜单表.mdb of a fresh program
// folder: the department's list, the reservation pass, freeing tables and
// banquets, bill numbers, line confirmation; failures half way and two
// workstations at once.
#include "Fixture.h"
#include "TestRows.h"
#include "frontdesk/TableWrites.h"

#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"

#include <QDateTime>
#include <iostream>
#include <map>

namespace {

// Rows of another department or day are written with their own value, to prove that the service
// passes them over.
const QString kDept = QStringLiteral("中餐");
const QString kR1Day = QStringLiteral("2024-05-10");

// Returns the row's 编号, which the tests use as key because a 台号 may repeat in another department.
// The room price is always 60, so a test can see that freeing a table keeps it.
qint64 addTable(const QString& no, const QString& state = QStringLiteral("空"), const QString& dept = kDept,
                const QString& floor = QStringLiteral("一楼")) {
    auto c = cash();
    c->exec(QStringLiteral("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态, 房间单价) VALUES (?,?,?,?,60)"),
            {no, dept, floor, state});
    return c->lastInsertId();
}

// Only the value and the id are bound; the column name has to be spliced into the text, since SQL
// takes no parameter in place of a name.
void setColumn(qint64 id, const QString& col, const QVariant& v) {
    cash()->exec(QStringLiteral("UPDATE 台面表 SET %1=? WHERE 编号=?").arg(col), {v, id});
}

QVariant column(qint64 id, const QString& col) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(col), {id});
}

// The banquet argument is a comma-separated list of 台号, not of ids. The salesman 王, the customer
// 李先生 and the deposit of 500 are fixed, and the tests look for them on the tables that get marked.
void addReservation(const QString& tableNo, const QString& day, const QString& banquet = {},
                    const QString& dept = kDept, bool arrived = false) {
    cash()->exec(QStringLiteral("INSERT INTO 预订表 (台号, 部门, 预订日期, 到达, 宴席台面表, 业务员, 客户名称, 订金) "
                                "VALUES (?,?,?,?,?,'王','李先生',500)"),
                 {tableNo, dept, day, arrived, banquet});
}

// Every stored value of every table, to see that a failed change left all as it was.
QStringList snapshot() {
    QStringList out;
    for (const auto& row : cash()->query(QStringLiteral("SELECT * FROM 台面表 ORDER BY 编号")).rows) {
        QStringList cells;
        // NULL is spelled out, so that a column that went from NULL to an empty string still
        // counts as a difference.
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

// The board's marker of a table: "^" on a banquet's sub-table, "*" on its main table.
QString marked(qint64 id) {
    // Gives state, number and marker in one string, such as "预 9^". The link to a main table is
    // tested first, so a row with both a link and a list reads as a sub-table; a NULL link
    // converts to 0 and counts as none.
    QString s = column(id, "状态").toString() + ' ' + column(id, "台号").toString();
    if (column(id, "主台面编号").toLongLong() > 0) return s + '^';
    if (!column(id, "宴席台面表").toString().isEmpty()) return s + '*';
    return s;
}

class TableStatesTest : public ProgramFolderTest {
protected:
    void TearDown() override {
        // The write hook and DayEndTime outlive a single test, so both go back to their neutral
        // values here; otherwise a test that ends early would pass its failing writes or its 06:00
        // day change on to the next one.
        db::SetWriteHook({});
        DayEndTime = QTime(0, 0, 0);
        ProgramFolderTest::TearDown();
    }
};

}  // namespace

// 台号 sorts as text, which puts 10 and 12 before 3 and 8. An empty floor list means every floor,
// while an empty department yields no rows at all. Table 3 shows that the state 坏 does not hide a
// table.
TEST_F(TableStatesTest, DepartmentTablesListTheDepartmentByNumberWithoutTheRetailRow) {
    addTable("8");
    addTable(kRetailTableNo);
    addTable("10", "满", kDept, "二楼");
    addTable("12", "空", kDept, "三楼");
    addTable("9", "空", QStringLiteral("KTV"));
    addTable("3", "坏");
    struct Case {
        QString dept;
        QStringList floors;
        QString numbers;
    } cases[] = {
        {kDept, {}, "10,12,3,8"},
        {kDept, {"二楼", "三楼"}, "10,12"},
        {kDept, {"一楼"}, "3,8"},
        {kDept, {"四楼"}, ""},
        {"KTV", {}, "9"},
        {"", {}, ""},
    };
    for (const Case& k : cases) {
        db::Recordset rs = DepartmentTables(k.dept, k.floors);
        QStringList got;
        // An empty result has to be at its end right after moveFirst, so that 四楼 and the empty
        // department give an empty string.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) got << rs.text("台号");
        EXPECT_EQ(got.join(','), k.numbers) << k.dept.toStdString() << ' ' << k.floors.join(',').toStdString();
    }
    // Every column in the table's order, so the board's grid finds 台号, 类型 and 状态 at 2, 3 and 6.
    db::Recordset rs = DepartmentTables(kDept);
    // The grid column is the field index plus one: 台号 is field 1 and column 2, 状态 is field 5 and
    // column 6. A new column put in front of these would shift them all.
    EXPECT_EQ(rs.fields().mid(0, 6), QStringList({"编号", "台号", "类型", "楼面名称", "部门", "状态"}));
}

// Every write to a table's row, whoever makes it and however, marks that table above every earlier mark;
// a write rolled back marks nothing; an older file gains the marks at its upgrade.
TEST_F(TableStatesTest, EveryWriteToATableMarksItAndAnOlderFileGainsTheMarks) {
    {
        // Takes the fresh file back to the shape it had without change marks. The triggers and
        // their table go, and version 0 makes InstallSchema treat the file as an older one.
        auto c = cash();
        for (const char* t : {"台面表_变更_增", "台面表_变更_改", "台面表_变更_改号", "台面表_变更_删"})
            c->exec(QStringLiteral("DROP TRIGGER %1").arg(QString::fromUtf8(t)));
        c->exec("DROP TABLE 台面变更");
        c->exec("PRAGMA user_version=0");
    }
    const qint64 before = addTable("01");  // written before the upgrade: never marked
    const DbFileInfo* info = nullptr;
    for (const DbFileInfo& f : DbFiles())
        if (f.fileName == QStringLiteral("收银表.mdb")) info = &f;
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(db::InstallSchema(CashDbPath(), SchemaScript(*info), false), db::SchemaResult::Upgraded);
    auto c = cash();
    // The upgrade adds the triggers but marks no existing row, so table 01 leaves the mark at 0.
    EXPECT_EQ(TablesChangeMark(*c), 0);

    const qint64 two = addTable("02"), three = addTable("03");
    // Runs one write and returns the ids reported as changed since the mark taken just before it.
    // The ids are sorted because their order is not part of what is tested. Inside this test the
    // name hides the marked(id) helper above.
    const auto marked = [&](const std::function<void()>& write) {
        const qint64 mark = TablesChangeMark(*c);
        write();
        EXPECT_GT(TablesChangeMark(*c), mark);
        std::vector<qint64> ids = TablesChangedSince(*c, mark);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    using Ids = std::vector<qint64>;
    // 04 is inserted straight after 03, so its id is the next one.
    EXPECT_EQ(marked([&] { addTable("04"); }), Ids{three + 1});
    EXPECT_EQ(marked([&] { setColumn(two, "状态", "满"); }), Ids{two});
    // One statement over two rows must mark both, and 01 gets its first mark here although it was
    // written before the upgrade.
    EXPECT_EQ(marked([&] { c->exec("UPDATE 台面表 SET 客户='李' WHERE 编号 IN (?, ?)", {before, three}); }),
              (Ids{before, three}));
    // A changed 编号 marks the old id as well as the new one; with only 99 reported, a reader would
    // keep showing the row under its former id.
    EXPECT_EQ(marked([&] { c->exec("UPDATE 台面表 SET 编号=99 WHERE 编号=?", {three}); }), (Ids{three, 99}));
    EXPECT_EQ(marked([&] { c->exec("DELETE FROM 台面表 WHERE 编号=?", {two}); }), Ids{two});
    EXPECT_EQ(marked([&] { ASSERT_TRUE(ResetTableRow(before)); }), Ids{before});

    const qint64 mark = TablesChangeMark(*c);
    {
        // The transaction ends without a commit. The marks its update caused were written inside
        // it, so they are undone together with the states.
        db::Transaction t(*c);
        c->exec("UPDATE 台面表 SET 状态='坏'");
    }  // rolled back
    EXPECT_EQ(TablesChangeMark(*c), mark);
    EXPECT_TRUE(TablesChangedSince(*c, mark).empty());
    // The next write takes the next mark, above the last one a reader saw.
    EXPECT_EQ(marked([&] { setColumn(99, "状态", "满"); }), Ids{99});
}

TEST_F(TableStatesTest, ReservationsOfTheBusinessDayMarkTheirFreeTablesAndBanquets) {
    // The business date follows the day-change time: 02:00 on the 11th is still the 10th.
    DayEndTime = QTime(6, 0);
    const QString lateNight = BusinessDateAt(QDateTime(QDate(2024, 5, 11), QTime(2, 0)));
    ASSERT_EQ(lateNight, kR1Day);
    // The same scene runs twice, with the date as a literal and with the date worked out from
    // 02:00 on the 11th. Both tables are emptied first so that the second round starts from
    // nothing.
    for (const QString& day : {kR1Day, lateNight}) {
        SCOPED_TRACE(day.toStdString());
        cash()->exec("DELETE FROM 台面表");
        cash()->exec("DELETE FROM 预订表");
        const qint64 t8 = addTable("8"), t9 = addTable("9"), t10 = addTable("10");
        // The pass has to clear what old reservations left behind before it marks today's; this
        // row carries a state, a customer, a list and a deposit to be cleared.
        const qint64 stale = addTable("5", "预");  // left by an earlier day's reservation
        setColumn(stale, "客户", "张");
        setColumn(stale, "宴席台面表", "6");
        setColumn(stale, "预付金额", 200);
        const qint64 busy = addTable("7", "满");  // its reservation and banquet list change nothing
        setColumn(busy, "库编号", 41);
        const qint64 t11 = addTable("11");
        setColumn(t11, "客户", "旧");  // free, with a customer left over
        const qint64 t12 = addTable("12");
        const qint64 other = addTable("9", "空", QStringLiteral("KTV"));
        addReservation("8", day, "9,10");            // R1
        addReservation("8", day, "11");              // second for the same table: passed over whole
        addReservation("7", day, "12");              // occupied table
        addReservation("5", "2024-05-09");           // another day
        addReservation("11", day, {}, kDept, true);  // arrived
        addReservation("12", day, " 11,99");         // " 11" is no table, 99 neither: 12 alone

        // Counts the tables marked: 8 with its sub-tables 9 and 10, and 12. Freeing 5 and clearing
        // the customer of 11 add nothing.
        EXPECT_EQ(MarkTodaysReservations(kDept, day), 4);

        EXPECT_EQ(marked(t8), "预 8*");
        EXPECT_EQ(column(t8, "业务员").toString(), "王");
        EXPECT_EQ(column(t8, "客户").toString(), "李先生");
        EXPECT_DOUBLE_EQ(column(t8, "预付金额").toDouble(), 500.0);
        EXPECT_EQ(column(t8, "宴席台面表").toString(), "9,10");
        // Sub-tables take the customer and the link to the main table, but neither the deposit nor
        // the salesman, so the 500 stands on one row only.
        for (qint64 sub : {t9, t10}) {
            EXPECT_EQ(marked(sub), "预 " + column(sub, "台号").toString() + '^');
            EXPECT_EQ(column(sub, "主台面").toString(), "8");
            EXPECT_EQ(column(sub, "主台面编号").toLongLong(), t8);
            EXPECT_EQ(column(sub, "客户").toString(), "李先生");
            EXPECT_DOUBLE_EQ(column(sub, "预付金额").toDouble(), 0.0);
            EXPECT_EQ(column(sub, "业务员").toString(), "");
        }
        EXPECT_EQ(marked(stale), "空 5");
        EXPECT_EQ(column(stale, "客户").toString(), "");
        EXPECT_DOUBLE_EQ(column(stale, "预付金额").toDouble(), 0.0);
        EXPECT_EQ(marked(busy), "满 7");
        EXPECT_EQ(column(busy, "库编号").toLongLong(), 41);
        EXPECT_EQ(marked(t11), "空 11");
        EXPECT_EQ(column(t11, "客户").toString(), "");
        // The star comes from the list, which is stored as the reservation has it even though
        // neither of its entries matches a table.
        EXPECT_EQ(marked(t12), "预 12*");
        EXPECT_EQ(marked(other), "空 9");
        EXPECT_DOUBLE_EQ(column(t8, "房间单价").toDouble(), 60.0);  // the reset keeps the room price

        // The opening marks the first reservation arrived; the next load leaves the table free.
        EXPECT_TRUE(MarkReservationArrived(kDept, "8", day));
        // Table 8 has two reservations for this day, and only one of them may be marked by a
        // single opening.
        EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 预订表 WHERE 台号='8' AND 到达").toInt(), 1);
        EXPECT_FALSE(MarkReservationArrived(kDept, "8", "2024-05-11"));
        EXPECT_EQ(MarkTodaysReservations(kDept, day), 3);  // the second reservation of 8 with 11, and 12
        EXPECT_EQ(marked(t8), "预 8*");
        EXPECT_EQ(column(t8, "宴席台面表").toString(), "11");
        // No open reservation names table 9 any more, so the new pass frees it, although the pass
        // before had reserved it.
        EXPECT_EQ(marked(t9), "空 9");
        EXPECT_EQ(marked(t11), "预 11^");
    }
}

// Each case is run with its writes failing and must leave the rows as they were; then it runs
// undisturbed. The cases build on each other: close sets no link to the main table, because 9 and
// 10 still carry theirs when the banquet reset begins.
TEST_F(TableStatesTest, AFailureHalfWayLeavesEveryRowAsItWas) {
    const qint64 t8 = addTable("8"), t9 = addTable("9"), t10 = addTable("10");
    addTable("5", "预");
    setColumn(addTable("6"), "客户", "张");
    addReservation("8", kR1Day, "9,10");
    for (qint64 id : {t9, t10}) {  // a closed banquet, one sub-table on another floor
        setColumn(id, "主台面", "8");
        setColumn(id, "主台面编号", t8);
    }
    setColumn(t10, "楼面名称", "二楼");
    const auto close = [&] {
        for (qint64 id : {t8, t9, t10}) {
            setColumn(id, "状态", "结帐");
            setColumn(id, "库编号", 77);
        }
        setColumn(t8, "宴席台面表", "9,10");
    };
    struct Case {
        const char* change;
        std::function<void()> prepare;
        std::function<void()> run;
        // The number of writes one undisturbed run makes. The banquet reset needs 3, one for each
        // of its tables; a change in how the service groups its statements has to be followed
        // here.
        int writes;
    } cases[] = {
        {"reservation pass", [] {}, [] { MarkTodaysReservations(kDept, kR1Day); }, 4},
        {"banquet reset", close, [&] { ResetBanquet(t8, 77); }, 3},
    };
    for (const Case& k : cases) {
        k.prepare();
        // Taken after prepare, so that the preparation itself does not count as a change.
        const QStringList before = snapshot();
        ExpectEachWriteUndone(k.change, k.writes, [&] { k.run(); }, [&] { return snapshot(); });
        // The undisturbed run shows that the failures were tested on real work: it makes the
        // expected number of writes and does change the rows.
        EXPECT_EQ(CountedWrites([&] { k.run(); }), k.writes) << k.change;
        EXPECT_NE(snapshot(), before) << k.change;
    }
    for (qint64 id : {t8, t9, t10}) EXPECT_EQ(marked(id), "空 " + column(id, "台号").toString());
}

// Being listed is not enough to be freed. Table 7 is on the list but has occupancy 90 and no link
// to the main table, so it stays; 99 matches no table and is passed over. Sub-table 5 is freed on
// its other floor, while the 5 of KTV is left alone.
TEST_F(TableStatesTest, ABanquetIsFreedWholeAcrossFloorsAndOnlyWhileItHoldsItsOccupancy) {
    const qint64 main = addTable("8", "结帐");
    const qint64 sub1 = addTable("5", "结帐", kDept, "二楼");
    const qint64 sub2 = addTable("6", "结帐");
    const qint64 elsewhere = addTable("5", "满", QStringLiteral("KTV"));
    const qint64 lone = addTable("3", "满");
    const qint64 left = addTable("7", "满");  // left the banquet and was opened on its own
    setColumn(left, "库编号", 90);
    setColumn(main, "宴席台面表", "5,6,99,7");
    for (qint64 id : {main, sub1, sub2}) setColumn(id, "库编号", 77);
    for (qint64 id : {sub1, sub2}) {
        setColumn(id, "主台面", "8");
        setColumn(id, "主台面编号", main);
    }
    const QStringList before = snapshot();
    // The second argument is the occupancy the caller believes it is closing. The row holds 77, so
    // a call with 78 is refused and writes nothing, to the sub-tables either.
    EXPECT_FALSE(ResetBanquet(main, 78));  // settled meanwhile and opened again elsewhere
    EXPECT_FALSE(ResetBanquet(9999));
    EXPECT_EQ(snapshot(), before);

    EXPECT_TRUE(ResetBanquet(main, 77));
    for (qint64 id : {main, sub1, sub2}) {
        EXPECT_EQ(marked(id), "空 " + column(id, "台号").toString());
        EXPECT_EQ(column(id, "库编号").toLongLong(), 0);
        EXPECT_EQ(column(id, "主台面").toString(), "");
        EXPECT_DOUBLE_EQ(column(id, "房间单价").toDouble(), 60.0);
    }
    EXPECT_EQ(marked(elsewhere), "满 5");
    EXPECT_EQ(marked(left), "满 7");
    EXPECT_EQ(column(left, "库编号").toLongLong(), 90);

    setColumn(lone, "库编号", 12);
    setColumn(lone, "帐单编号", "1004");
    // A single table has the same guard: 11 does not match the stored 12, so the row keeps its
    // state and its bill.
    EXPECT_FALSE(ResetTableRow(lone, 11));
    EXPECT_EQ(marked(lone), "满 3");
    EXPECT_TRUE(ResetTableRow(lone, 12));
    EXPECT_EQ(marked(lone), "空 3");
    EXPECT_EQ(column(lone, "帐单编号").toString(), "");
    EXPECT_TRUE(column(lone, "开房日期").isNull());
}

// A bill number is stored only if it is not empty, the occupancy matches and the table is not
// free. The cases share one row, so the two refused ones must leave the 1005 of the first.
TEST_F(TableStatesTest, BillNumberAndLineConfirmationFollowTheStoredRow) {
    const qint64 t = addTable("8", "结帐");
    setColumn(t, "库编号", 77);
    setColumn(t, "帐单编号", "1004");
    struct BillCase {
        qint64 session;
        QString number;
        bool stored;
        QString after;
    } bills[] = {{77, "1005", true, "1005"}, {77, "", false, "1005"}, {78, "1006", false, "1005"}};
    for (const BillCase& k : bills) {
        EXPECT_EQ(StoreBillNo(t, k.session, k.number), k.stored) << k.number.toStdString();
        EXPECT_EQ(column(t, "帐单编号").toString(), k.after);
    }
    setColumn(t, "状态", "空");
    // Occupancy 77 is still in the row and matches; the state 空 alone makes the call fail.
    EXPECT_FALSE(StoreBillNo(t, 77, "1007"));

    auto menu = db::Connection::open(MenuDbPath());
    // The new value is the opposite of what the person saw, not of what is stored. Stored true and
    // shown false gives 1, so two people confirming the same line do not cancel each other out. A
    // NULL counts as not confirmed.
    struct LineCase {
        QVariant stored;  // what the file holds
        bool shown;       // what the person saw
        int after;
    } lines[] = {
        {false, false, 1}, {true, true, 0}, {QVariant(), false, 1},
        {true, false, 1},  // another workstation confirmed it meanwhile: stays confirmed
        {false, true, 0},
    };
    for (const LineCase& k : lines) {
        menu->exec("INSERT INTO 已点菜单表 (名称, 库编号, 确认) VALUES ('茶', 77, ?)", {k.stored});
        const qint64 line = menu->lastInsertId();
        EXPECT_TRUE(ToggleLineConfirmed(line, k.shown));
        EXPECT_EQ(menu->scalar("SELECT 确认 FROM 已点菜单表 WHERE 自动编号=?", {line}).toInt(), k.after)
            << k.stored.toString().toStdString() << ' ' << k.shown;
    }
    // With no such line nothing is changed, and the result says so.
    EXPECT_FALSE(ToggleLineConfirmed(99999, false));
}

namespace {

// Also the number of free tables the test prepares, 20 to 39, because the occupying worker opens
// one in each pass.
const int kPasses = 20;

// The constant exists for its initialiser, which registers the worker under its name before the
// test asks for it.
const bool registered = [] {
    // args: go file, data root, done file; "occupy": after each pass also opens the next free
    // table 20, 21, ... and at the end creates the done file, until which the other keeps loading.
    RegisterWorker("board-load", [](const QStringList& args) {
        // The database paths depend on DataRoot, so it is set before the first pass opens a file.
        DataRoot = args.value(1);
        const bool occupy = args.value(3) == "occupy";
        WaitForGo(args.value(0));
        try {
            // The occupying worker makes a fixed number of passes; the other has no count of its
            // own and goes on until the done file exists.
            for (int i = 0; occupy ? i < kPasses : !QFile::exists(args.value(2)); ++i) {
                MarkTodaysReservations(kDept, kR1Day);
                if (!occupy) continue;
                auto c = db::Connection::open(CashDbPath());
                db::Transaction t(*c);
                // The condition on 空 makes the opening fail if the table was touched meanwhile.
                // Pass 0 gives table 20 occupancy 500, pass 19 gives table 39 occupancy 519.
                c->exec("UPDATE 台面表 SET 状态='满', 库编号=? WHERE 台号=? AND 部门=? AND 状态='空'",
                        {500 + i, QString::number(20 + i), kDept});
                if (c->changes() != 1) throw std::runtime_error("the table was not free");
                t.commit();
            }
            // Created only after the last opening is committed, so that the other worker is still
            // loading during all of them.
            if (occupy) QFile(args.value(2)).open(QIODevice::WriteOnly);
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

// A pass that decided on stale rows could free a table opened in between or reserve one twice.
// Both workers wait for the go file so that their passes overlap.
TEST_F(TableStatesTest, TwoBoardsLoadingAtOnceMarkOnceAndKeepTablesOpenedMeanwhile) {
    ASSERT_TRUE(registered);
    const qint64 t8 = addTable("8"), t9 = addTable("9"), t10 = addTable("10");
    std::vector<qint64> opened;
    for (int i = 0; i < kPasses; ++i) opened.push_back(addTable(QString::number(20 + i)));
    addReservation("8", kR1Day, "9,10");
    const QString go = home() + "/go";
    const QString done = home() + "/done";
    RunWorkersTogether(go, {{"board-load", go, home(), done}, {"board-load", go, home(), done, "occupy"}});
    EXPECT_EQ(marked(t8), "预 8*");
    EXPECT_EQ(marked(t9), "预 9^");
    EXPECT_EQ(marked(t10), "预 10^");
    EXPECT_EQ(column(t9, "主台面编号").toLongLong(), t8);
    // Only 8, 9 and 10 may be reserved, however many passes ran.
    EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 台面表 WHERE 状态='预'").toInt(), 3);
    for (int i = 0; i < kPasses; ++i) {
        EXPECT_EQ(column(opened[i], "状态").toString(), "满") << 20 + i;
        EXPECT_EQ(column(opened[i], "库编号").toLongLong(), 500 + i);
    }
}
