// The reservation service on the real 收银表.mdb of a fresh program folder: the
// lookups by department, table and day, the banquet lists, the floor map's
// marking pass, a new reservation, the editor's save and 增台's checks, the
// query's list; failures half way and a board opening tables meanwhile.
#include "Fixture.h"
#include "TestRows.h"
#include "frontdesk/TableWrites.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "reception/Reservations.h"

#include <QDateTime>
#include <iostream>

using namespace reception;

namespace {

// Days are passed as yyyy-MM-dd text. kToday is handed to the service as the business date in
// these tests, so the machine's clock plays no part in which day counts as today.
const QString kDept = QStringLiteral("中餐");
const QString kOther = QStringLiteral("KTV");
const QString kToday = QStringLiteral("2026-12-17");
const QString kLater = QStringLiteral("2026-12-20");

// The insert and lastInsertId go through the one connection kept in c, so the id returned is the
// one of this row.
qint64 addTable(const QString& no, const QString& state = QStringLiteral("空"), const QString& dept = kDept) {
    auto c = cash();
    c->exec(QStringLiteral("INSERT INTO 台面表 (台号, 部门, 状态) VALUES (?,?,?)"), {no, dept, state});
    return c->lastInsertId();
}

// The column name is spliced into the SQL because a name cannot be bound as a parameter; the id is
// bound. Callers pass column names written out in this file.
QVariant column(qint64 id, const QString& col) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(col), {id});
}
void setColumn(qint64 id, const QString& col, const QVariant& v) {
    cash()->exec(QStringLiteral("UPDATE 台面表 SET %1=? WHERE 编号=?").arg(col), {v, id});
}
QString state(qint64 id) { return column(id, "状态").toString(); }

// Time 18:30:00, salesman 王 and deposit 300 are fixed here. The tests below compare against them,
// so changing one breaks expectations such as the 300.0 in 预付金额 after the marking pass.
qint64 addReservation(const QString& tableNo, const QString& day, const QString& banquet = {},
                      const QString& dept = kDept, bool arrived = false, const QString& customer = "李先生") {
    auto c = cash();
    c->exec(QStringLiteral("INSERT INTO 预订表 (台号, 部门, 预订日期, 预订时间, 到达, 宴席台面表, 业务员, 客户名称, 订金) "
                           "VALUES (?,?,?,'18:30:00',?,?,'王',?,300)"),
            {tableNo, dept, day, arrived, banquet, customer});
    return c->lastInsertId();
}

// Gives the whole table as text, one line a row in 编号 order, so two states compare with a plain
// ==. NULL is written as <null>, which keeps a column that went from NULL to empty text visible as
// a change.
QStringList snapshot() {
    QStringList out;
    for (const auto& row : cash()->query(QStringLiteral("SELECT * FROM 台面表 ORDER BY 编号")).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

// Reads the table through MapTables, the way the service itself shows it. It looks in kDept only:
// the id of another department's table comes back as a default MapTable, not as an error.
MapTable mapTable(qint64 id) {
    for (const MapTable& t : MapTables(*cash(), kDept))
        if (t.id == id) return t;
    return {};
}

class ReservationsTest : public ProgramFolderTest {
protected:
    // The empty hook goes in before the base class tears down, so a hook that a test left behind
    // cannot act on writes made from here on.
    void TearDown() override {
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(ReservationsTest, ADaysReservationIsFoundByItsOwnDepartmentTableAndDay) {
    const qint64 first = addReservation("8", kToday, "9,10");
    const qint64 second = addReservation("8", kToday, "11");     // a second of the same table: found by its list only
    // Same table number and day as the first two, so only the department can tell it from them.
    const qint64 other = addReservation("8", kToday, "12", kOther);
    const qint64 arrived = addReservation("5", kToday, {}, kDept, true);
    const qint64 timed = addReservation("6", kToday + " 00:00:00");  // a date written with a time
    addReservation("7", kLater, " 13 , 14");

    const DayReservations day = ReservationsOfDay(kToday);
    ASSERT_EQ(day.rows().size(), 5u);
    // The fifth row is the one stored as "2026-12-17 00:00:00": the time part must not keep it out
    // of the day, and it is dropped from the date handed back.
    EXPECT_EQ(day.rows()[4].date, kToday);
    struct Case {
        QString dept, table;
        // In both id columns 0 stands for "nothing found"; the loop turns a null pointer or an
        // empty optional into the same 0.
        qint64 found;      // find
        qint64 banquet;    // banquetHolding
    } cases[] = {
        {kDept, "8", first, 0},
        {kOther, "8", other, 0},
        {kDept, "5", arrived, 0},
        {kDept, "6", timed, 0},
        {kDept, "7", 0, 0},           // reserved on a later day only
        {kDept, "9", 0, first},
        {kDept, "11", 0, second},
        {kDept, "12", 0, 0},          // another department's list names that department's 12
        {kOther, "12", 0, other},
        {kOther, "9", 0, 0},
    };
    // Each table is asked for twice, in the day's rows already read and directly in the database,
    // and both must name the same reservation. For 中餐 8 that is the first of the two stored.
    for (const Case& k : cases) {
        SCOPED_TRACE((k.dept + ' ' + k.table).toStdString());
        const Reservation* f = day.find(k.dept, k.table);
        EXPECT_EQ(f ? f->id : 0, k.found);
        const Reservation* b = day.banquetHolding(k.dept, k.table);
        EXPECT_EQ(b ? b->id : 0, k.banquet);
        const auto stored = FindReservation(k.dept, k.table, kToday);
        EXPECT_EQ(stored ? stored->id : 0, k.found);
    }
    // Lists are read with the blanks around their entries dropped.
    const DayReservations later = ReservationsOfDay(kLater);
    EXPECT_NE(later.banquetHolding(kDept, "14"), nullptr);
    // Empty entries go as well as blanks: the two trailing commas add nothing, so the list has two
    // entries and not four.
    EXPECT_EQ(BanquetEntries(" 13 , 14,,"), QStringList({"13", "14"}));
    EXPECT_TRUE(ReservationsOfDay("2026-12-18").empty());
    EXPECT_FALSE(ReadReservation(9999).has_value());
    EXPECT_EQ(ReadReservation(first)->time, "18:30:00");
}

TEST_F(ReservationsTest, ATableClickIsJudgedByTheShownDepartmentsReservationOfThatDay) {
    const qint64 free8 = addTable("8"), t9 = addTable("9", "预"), busy = addTable("12", "满");
    const qint64 main10 = addTable("10", "预");
    // No marking pass runs in this test, so the columns that tie 9 to its main table 10 are
    // written by hand.
    setColumn(t9, "主台面", "10");
    setColumn(main10, "宴席台面表", "9,11");
    const qint64 r10 = addReservation("10", kToday, "9,11");
    addReservation("8", kLater, {}, kOther);     // another department's 8 that day
    addReservation("8", "2026-12-21");           // its own 8 on a still later day
    // Table 12 is 满 today but has this reservation on the later day. It shows that today's state
    // does not count for another day: nothing can be done with 12 today, yet its reservation can
    // be edited on 2026-12-20.
    const qint64 r12 = addReservation("12", kLater, "15");
    addReservation("20", kLater, "8", kOther);   // another department's banquet naming 8

    struct Case {
        const char* what;
        qint64 table;
        QString day;
        bool reserve, edit;
        QString text;
        qint64 id;
    } cases[] = {
        {"business date, free", free8, kToday, true, false, "", 0},
        {"business date, sub-table", t9, kToday, false, false, "当前9是副台面,其主台面是:10", 0},
        {"business date, main table", main10, kToday, false, true, "当前10是主台面,其副台面是:9,11", r10},
        {"business date, occupied", busy, kToday, false, false, "", 0},
        {"later day, others' 8 only", free8, kLater, true, false, "", 0},
        {"later day, own banquet", busy, kLater, false, true, "当前12是主台面,其副台面是:15", r12},
        {"later day, no reservation of 10", main10, kLater, true, false, "", 0},
    };
    // On the business date the table's own state decides: 空 may be reserved and 满 may not. On a
    // later day the day's reservations decide, so table 10, 预 today, is open for reserving on
    // 2026-12-20.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const TableChoice c = JudgeTable(mapTable(k.table), kDept, ReservationsOfDay(k.day), kToday);
        EXPECT_EQ(c.reserveOn, k.reserve);
        EXPECT_EQ(c.editOn, k.edit);
        EXPECT_EQ(c.banquetText, k.text);
        EXPECT_EQ(c.reservationId, k.id);
    }
    // A table of the shown department's banquet that day: neither button.
    const qint64 t15 = addTable("15");
    // Table 15 is 空 and has no reservation of its own; it is held back only because the list of 12
    // names it on that day.
    const TableChoice c = JudgeTable(mapTable(t15), kDept, ReservationsOfDay(kLater), kToday);
    EXPECT_FALSE(c.reserveOn);
    EXPECT_FALSE(c.editOn);
    EXPECT_EQ(c.banquetText, "当前15是副台面,其主台面是:12");
    // A table 预 that no reservation claims (a cancelled 增台) has nothing to edit.
    const qint64 left = addTable("30", "预");
    EXPECT_FALSE(JudgeTable(mapTable(left), kDept, ReservationsOfDay(kToday), kToday).editOn);
}

TEST_F(ReservationsTest, TheMarkingPassMarksTheBusinessDatesTablesOfTheDepartmentOnly) {
    const qint64 t8 = addTable("8"), t9 = addTable("9"), t10 = addTable("10");
    const qint64 stale = addTable("5", "预");  // left by a deleted reservation
    setColumn(stale, "业务员", "张");
    setColumn(stale, "主台面", "4");
    const qint64 busy = addTable("7", "满");
    const qint64 t11 = addTable("11"), t12 = addTable("12");
    const qint64 other8 = addTable("8", "空", kOther);
    const qint64 retail = addTable(kRetailTableNo);
    addReservation("8", kToday, "9, 10,99");
    addReservation("7", kToday, "11");                // occupied main table: its list is still marked
    addReservation("12", kToday, {}, kDept, true);    // arrived counts too
    addReservation("5", kLater);
    addReservation(kRetailTableNo, kToday);
    addReservation("9", kToday, "12");   // 9 is already 8's; its list still marks 12 (already marked: nothing)
    const qint64 a1 = addTable("A1");
    addReservation("a1", kToday);        // 台号 compares without letter case

    // The six are 8, 12 and A1 for their own reservations, and 9, 10 and 11 from the lists of 8
    // and 7. Entry 99 has no table and is passed over, 7 stays 满, and the retail table is left out
    // although it has a reservation.
    EXPECT_EQ(MarkFloorMap(kDept, kToday), 6);
    EXPECT_EQ(state(t8), "预");
    EXPECT_EQ(column(t8, "业务员").toString(), "王");
    EXPECT_EQ(column(t8, "宴席台面表").toString(), "9, 10,99");
    EXPECT_DOUBLE_EQ(column(t8, "预付金额").toDouble(), 300.0);
    // A table from a list gets the number of the reservation's main table in 主台面: 11 points to 7
    // even though 7 itself is occupied and was not marked.
    for (qint64 sub : {t9, t10, t11}) {
        EXPECT_EQ(state(sub), "预");
        EXPECT_EQ(column(sub, "主台面").toString(), sub == t11 ? "7" : "8");
    }
    EXPECT_EQ(state(t12), "预");
    EXPECT_EQ(state(a1), "预");
    EXPECT_EQ(column(t9, "业务员").toString(), "");  // marked by 8's banquet first
    EXPECT_EQ(state(busy), "满");
    EXPECT_EQ(state(stale), "空");
    EXPECT_EQ(column(stale, "业务员").toString(), "张");  // only the state goes back
    EXPECT_EQ(column(stale, "主台面").toString(), "4");
    EXPECT_EQ(state(other8), "空");
    EXPECT_EQ(state(retail), "空");

    // Run again it comes to the same marks, and another department's pass leaves these alone.
    const QStringList once = snapshot();
    // The count is six again although these tables were 预 already: the pass puts the department's
    // marks back to 空 and sets them anew, so it counts marks set and not differences.
    EXPECT_EQ(MarkFloorMap(kDept, kToday), 6);
    EXPECT_EQ(snapshot(), once);
    // The KTV has no reservation that day, so nothing is marked, and the reset inside its pass
    // must not reach the marks of 中餐.
    EXPECT_EQ(MarkFloorMap(kOther, kToday), 0);
    EXPECT_EQ(snapshot(), once);

    // ReadFloorMap: the pass, then the tables as it left them and the shown day's reservations.
    cash()->exec("DELETE FROM 预订表 WHERE 台号 IN ('12','9')");
    const FloorMapData d = ReadFloorMap(kDept, kLater, kToday);
    EXPECT_TRUE(d.markError.isEmpty());
    // Nine is the eight numbered tables of 中餐 plus the retail table, which is listed though it is
    // not marked. The KTV's 8 is not among them.
    EXPECT_EQ(d.tables.size(), 9u);
    EXPECT_EQ(d.shown.rows().size(), 1u);
    // Both claims on 12 are gone, its own reservation and the list of 9. The pass works on the
    // business date, not on the later day being shown, so 12 falls back to 空 here.
    EXPECT_EQ(state(t12), "空");
}

TEST_F(ReservationsTest, AFailedMarkingPassLeavesEveryTableAsItWasAndTheMapStillReads) {
    addTable("8");
    addTable("9");
    addTable("10");
    const qint64 stale = addTable("5", "预");
    addTable("7", "满");
    addReservation("8", kToday, "9,10");
    addReservation("7", kToday);
    // The number counts write statements, not tables: 9 and 10 are both marked by the third write.
    // A statement added to the pass has to be counted here too.
    const int writes = 3;  // the reset, the main tables, the banquets' tables
    ExpectEachWriteUndone("marking pass", writes, [] { MarkFloorMap(kDept, kToday); }, [] { return snapshot(); });
    EXPECT_EQ(state(stale), "预");
    // This pass runs through undisturbed. Its count proves that the failures above covered each
    // write, and only now does the old mark on 5 go.
    EXPECT_EQ(CountedWrites([] { MarkFloorMap(kDept, kToday); }), writes);
    EXPECT_EQ(state(stale), "空");

    // A file locked by another workstation: the pass fails whole, the caller still gets the map.
    db::SetBusyTimeout(50);
    auto holder = cash();
    // The update below takes the write lock inside this transaction, and nothing commits it, so
    // the file stays locked for other writers while ReadFloorMap runs. The short timeout set above
    // keeps that wait brief.
    db::Transaction lock(*holder);
    holder->exec("UPDATE 台面表 SET 备注='x' WHERE 编号=?", {stale});
    const FloorMapData d = ReadFloorMap(kDept, kToday, kToday);
    // The failed pass is reported in markError instead of being thrown, and the tables and the
    // day's two reservations are read all the same.
    EXPECT_FALSE(d.markError.isEmpty());
    EXPECT_EQ(d.tables.size(), 5u);
    EXPECT_EQ(d.shown.rows().size(), 2u);
    // The normal waiting time is put back so that the tests after this one do not give up after 50
    // ms.
    db::SetBusyTimeout(db::kBusyTimeoutMs);
}

TEST_F(ReservationsTest, ANewReservationSavedWithADepositMarksItsFreeTableWithIt) {
    const qint64 t8 = addTable("8"), busy = addTable("12", "满");
    // The 300 milliseconds are there to be dropped: the stored times must read 14:05:09.
    const QDateTime now(QDate(2026, 12, 17), QTime(14, 5, 9, 300));
    // The row is stored at once with the entry fields empty or 0, and the time of the meal starts
    // out as the time of registering. The editor then fills in and saves this same row.
    const qint64 id = AddReservation(kDept, "8", kToday, now);
    Reservation r = *ReadReservation(id);
    EXPECT_EQ(r.registerDate, kToday);
    EXPECT_EQ(r.registerTime, "14:05:09");
    EXPECT_EQ(r.time, "14:05:09");
    EXPECT_EQ(r.customer, "");
    EXPECT_EQ(r.guests, 0);
    EXPECT_DOUBLE_EQ(r.deposit, 0.0);
    EXPECT_FALSE(r.arrived);
    EXPECT_EQ(r.banquetList, "");

    r.customer = "赵";
    r.deposit = 200;
    r.salesman = "钱";
    r.guests = 6;
    // The save has to come before the mark. MarkNewReservation is given only the id, so the
    // deposit of 200 and the salesman it writes to the table come from the stored row.
    EXPECT_TRUE(SaveReservation(r));
    EXPECT_TRUE(MarkNewReservation(id, kToday));
    EXPECT_EQ(state(t8), "预");
    EXPECT_DOUBLE_EQ(column(t8, "预付金额").toDouble(), 200.0);
    EXPECT_EQ(column(t8, "业务员").toString(), "钱");
    MarkFloorMap(kDept, kToday);  // the redraw after it keeps the mark and the deposit
    EXPECT_EQ(state(t8), "预");
    EXPECT_DOUBLE_EQ(column(t8, "预付金额").toDouble(), 200.0);
    EXPECT_FALSE(MarkNewReservation(id, kToday));  // not free any more

    // Another day, an occupied table, or a deleted reservation: no mark.
    const qint64 later = AddReservation(kDept, "8", kLater, now);
    const qint64 onBusy = AddReservation(kDept, "12", kToday, now);
    EXPECT_FALSE(MarkNewReservation(later, kToday));
    EXPECT_FALSE(MarkNewReservation(onBusy, kToday));
    EXPECT_EQ(state(busy), "满");
    EXPECT_TRUE(DeleteReservation(later));
    // The result tells whether a row was really removed, so a second delete of the same id answers
    // false and does not fail.
    EXPECT_FALSE(DeleteReservation(later));
    EXPECT_FALSE(MarkNewReservation(later, kToday));

    // A row gone meanwhile: the save writes nothing, and adds nothing.
    const int rows = cash()->scalar("SELECT count(*) FROM 预订表").toInt();
    // The copy carries good data but the id of the deleted row. Saving must find no row to change
    // and must not insert a new one, or a reservation deleted elsewhere would come back.
    Reservation gone = r;
    gone.id = later;
    EXPECT_FALSE(SaveReservation(gone));
    EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 预订表").toInt(), rows);
}

TEST_F(ReservationsTest, AddingABanquetTableChecksItInTheReservationsOwnDepartment) {
    const qint64 t8 = addTable("8"), t9 = addTable("9"), t10 = addTable("10"), t12 = addTable("12", "满");
    // Table 9 is free in 中餐 and occupied in the KTV, and 14 exists in the KTV only. A check that
    // mixed up the departments would give the wrong answer for either.
    addTable("9", "满", kOther);
    addTable("14", "空", kOther);
    const qint64 today = addReservation("8", kToday);
    const qint64 later = addReservation("8", kLater);
    addReservation("20", kLater, "15,16");
    addReservation("9", kLater, {}, kOther);
    addReservation("17", kLater, "18", kOther);
    WorkDept = kOther;  // left by another window: plays no part

    ASSERT_FALSE(ReservationTable(addReservation("99", kToday)).has_value());  // no such main table
    const auto mainToday = ReservationTable(today);
    const auto mainLater = ReservationTable(later);
    ASSERT_TRUE(mainToday && mainLater);
    EXPECT_EQ(mainToday->tableId, t8);
    EXPECT_EQ(mainToday->dept, kDept);

    // The cases run in order and depend on it: adding 10 for today sets that table to 预, which is
    // why the next case is refused. For today the table's state decides; for another day only
    // reservations and lists do, so even 77, which has no table, is accepted.
    struct Case {
        const char* what;
        const ReservedTable* main;
        QString answer, day, list;
        AddTableOutcome::Kind kind;
        QString after;  // the list, or the message
    } cases[] = {
        {"today, occupied", &*mainToday, "12", kToday, "", AddTableOutcome::Refused, "12当天2026-12-17为<满>,不可预订!"},
        {"today, no such table here", &*mainToday, "14", kToday, "", AddTableOutcome::Ignored, ""},
        {"today, free", &*mainToday, " 10", kToday, "9", AddTableOutcome::Added, "9,10"},
        {"today, already added", &*mainToday, "10", kToday, "9,10", AddTableOutcome::Refused,
         "10当天2026-12-17为<预>,不可预订!"},
        {"blank answer", &*mainToday, "  ", kToday, "", AddTableOutcome::Ignored, ""},
        {"later, its own main table", &*mainLater, "8", kLater, "", AddTableOutcome::Refused, "8在2026-12-20已预订!"},
        {"later, in a banquet list", &*mainLater, "16 ", kLater, "", AddTableOutcome::Refused, "16在2026-12-20已预订!"},
        {"later, in its own list", &*mainLater, "9", kLater, "9", AddTableOutcome::Refused, "9在2026-12-20已预订!"},
        {"later, another department's 9", &*mainLater, "9", kLater, "", AddTableOutcome::Added, "9"},
        {"later, in another department's list", &*mainLater, "18", kLater, "", AddTableOutcome::Added, "18"},
        {"later, blanks around it", &*mainLater, " 10", kLater, "9", AddTableOutcome::Added, "9,10"},
        {"later, no table at all", &*mainLater, "77", kLater, "", AddTableOutcome::Added, "77"},
        {"later, main table of a day without it", &*mainLater, "20", "2026-12-21", "", AddTableOutcome::Added, "20"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The list is passed in as the editor holds it, not read from the stored row. That row has
        // no list, so the refusal of 9 as already in "its own list" can only come from this
        // argument.
        const AddTableOutcome o = AddBanquetTable(*k.main, k.answer, k.day, k.list, kToday);
        EXPECT_EQ(o.kind, k.kind);
        if (k.kind == AddTableOutcome::Refused) {
            EXPECT_EQ(o.message, k.after);
            // A refusal hands the list back unchanged, so the caller can take over banquetList
            // without looking at the kind first.
            EXPECT_EQ(o.banquetList, k.list);
        } else if (k.kind == AddTableOutcome::Added) {
            EXPECT_EQ(o.banquetList, k.after);
        }
    }
    // Only today's free table changed, and only its state; another day touches no table.
    EXPECT_EQ(state(t10), "预");
    // The link to the main table is still empty at this point; it is the marking pass that fills
    // 主台面, from the list in the stored reservation.
    EXPECT_EQ(column(t10, "主台面").toString(), "");
    EXPECT_EQ(state(t9), "空");
    EXPECT_EQ(state(t8), "空");
    EXPECT_EQ(state(t12), "满");
    // WorkDept is shared by the whole program, so it is emptied again for the tests that follow.
    WorkDept.clear();
}

TEST_F(ReservationsTest, TheQueryListsASpanByDepartmentCustomerAndArrivalInDateAndTimeOrder) {
    auto c = cash();
    // The rows are added out of date and time order, so the expected id lists hold only if the
    // query sorts.
    const auto add = [&](const QString& day, const QString& time, const QString& dept, const QString& customer,
                         bool arrived) {
        c->exec("INSERT INTO 预订表 (预订日期, 预订时间, 部门, 客户名称, 到达, 台号) VALUES (?,?,?,?,?,'8')",
                {day, time, dept, customer, arrived});
        return c->lastInsertId();
    };
    const qint64 a = add("2026-12-17", "19:00:00", kDept, "李先生", false);
    const qint64 b = add("2026-12-17", "11:00:00", kOther, "li's", false);
    const qint64 d = add("2026-12-18", "09:00:00", kDept, "王", false);
    const qint64 e = add("2026-12-16", "09:00:00", kDept, "李", false);
    const qint64 f = add("2026-12-17", "12:00:00", kDept, "李四", true);
    c->exec("UPDATE 预订表 SET 到达=-1 WHERE 编号=?", {f});  // as Jet wrote True
    // The filter gives first day, last day, department, start of the customer's name, and arrived.
    // The last is a choice of one or the other: false leaves f out of the first case. Department
    // and name ignore letter case, ? stands for one character, and a reversed span or an
    // unreadable date gives an empty list.
    struct Case {
        ReservationFilter filter;
        std::vector<qint64> ids;
    } cases[] = {
        {{"2026-12-17", "2026-12-18", {}, {}, false}, {b, a, d}},
        {{"2026-12-17", "2026-12-17", {}, {}, true}, {f}},
        {{"2026-12-16", "2026-12-18", "中餐", "李", false}, {e, a}},
        {{"2026-12-16", "2026-12-18", "ktv", {}, false}, {b}},
        {{"2026-12-16", "2026-12-18", {}, "LI'", false}, {b}},
        {{"2026-12-16", "2026-12-18", {}, "李?生", false}, {a}},
        {{"2026-12-18", "2026-12-17", {}, {}, false}, {}},
        {{"bad", "2026-12-18", {}, {}, false}, {}},
    };
    for (const Case& k : cases) {
        db::Recordset rs = ReservationList(k.filter);
        std::vector<qint64> got;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) got.push_back(rs.field("编号").toLongLong());
        EXPECT_EQ(got, k.ids) << k.filter.from.toStdString() << ' ' << k.filter.customerPrefix.toStdString();
    }
    // Every column in the table's order: 订金 11th, 到达 12th.
    db::Recordset rs = ReservationList({"2026-12-17", "2026-12-17", {}, {}, false});
    EXPECT_EQ(rs.fields().size(), 17);
    EXPECT_EQ(rs.fields()[10], "订金");
    EXPECT_EQ(rs.fields()[11], "到达");
    // The main table counts as well: an empty list makes 1, and "12,15" makes 1 + 2 = 3.
    EXPECT_EQ(ReservedTableCount(""), 1);
    EXPECT_EQ(ReservedTableCount("12,15"), 3);
}

namespace {

// The test creates tables numbered 1 to this, and the opening worker looks up the same numbers, so
// both take the limit from here.
const int kTables = 12;

// The initialiser runs while the program's statics are set up, before main, so the worker's name
// is known by the time it is asked for.
const bool registered = [] {
    // args: go file, data root, done file, role. "mark" runs the floor map's pass until the done
    // file appears; "open" opens tables 1 to kTables one by one and then creates it.
    RegisterWorker("floor-map-vs-board", [](const QStringList& args) {
        // The data root is set before anything is read or written, so both workers use the test's
        // own program folder.
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            if (args.value(3) == "mark") {
                while (!QFile::exists(args.value(2))) MarkFloorMap(kDept, kToday);
                return 0;
            }
            auto c = db::Connection::open(CashDbPath());
            for (int i = 1; i <= kTables; ++i) {
                // The worker receives no ids, so it finds each table by number and department. A
                // missing table would give id 0.
                const qint64 id = c->scalar("SELECT 编号 FROM 台面表 WHERE 台号=? AND 部门=?", {QString::number(i), kDept})
                                      .toLongLong();
                const OpeningResult r = OpenTable(id, kDept, "收银", kToday, QDateTime::currentDateTime());
                if (!r.opened) throw std::runtime_error("table " + std::to_string(i) + " not opened");
            }
            // Opening for writing is enough to create the empty file; the temporary closes it at
            // the end of the statement.
            QFile(args.value(2)).open(QIODevice::WriteOnly);
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            // The file is created after a failure too. Otherwise the marking worker would wait for
            // it without end and the test would hang instead of failing.
            QFile(args.value(2)).open(QIODevice::WriteOnly);
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

TEST_F(ReservationsTest, TablesOpenedWhileTheFloorMapMarksStayOpen) {
    ASSERT_TRUE(registered);
    std::vector<qint64> tables;
    for (int i = 1; i <= kTables; ++i) tables.push_back(addTable(QString::number(i)));
    // The odd tables reserved today, the even ones free.
    for (int i = 1; i <= kTables; i += 2) addReservation(QString::number(i), kToday);
    // This first pass turns the odd tables to 预, so the board has to open reserved and free tables
    // alike while passes keep running.
    MarkFloorMap(kDept, kToday);
    const QString go = home() + "/go", done = home() + "/done";
    RunWorkersTogether(go, {{"floor-map-vs-board", go, home(), done, "mark"},
                            {"floor-map-vs-board", go, home(), done, "open"}});
    // One more pass after both workers have ended: the odd tables are still reserved today, and
    // even so none may go from 满 back to 预. An opening overwritten during the race would also show
    // below.
    MarkFloorMap(kDept, kToday);
    for (int i = 0; i < kTables; ++i) EXPECT_EQ(state(tables[i]), "满") << i + 1;
}
