/*
 * Pins down how a table's settings and its order lines become a bill, using one worked table whose
 * total is 194. Confirmed lines are split by discount class, room time is added by the minute, and
 * an amount received takes the place of the total as the sum due. Cases change a few fields, run
 * ComputeBillFigures with a fixed time and compare the numbers, often also the texts that
 * BillStripOf makes of them. The later tests cover the room fee alone, the shared globals that
 * PublishBillFigures fills, and the same worked case read from stored rows.
 */
#include "Fixture.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/BillFigures.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

namespace {

// The member initializer reads the old setting before the constructor body overwrites it, and the
// destructor restores it even when a failed ASSERT leaves the test early.
struct DecimalsGuard {
    std::int16_t saved = Decimals;
    explicit DecimalsGuard(std::int16_t d) { Decimals = d; }
    ~DecimalsGuard() { Decimals = saved; }
};

const QDateTime kNow = QDateTime::fromString("2024-05-10T20:00:00", Qt::ISODate);

// The worked table: 折扣 90, 最底消费 300, 60 an hour, opened 1 h 30 min before kNow.
BillTable exampleTable() {
    BillTable t;
    t.state = QStringLiteral("满");
    // 90 means that 90 % is paid, so 10 % comes off. The percentage is held as a number and as
    // text; the variants below change only the number and do not compare the strip's discount.
    t.discountPct = 90;
    t.discountText = "90";
    t.minCharge = 300;
    t.roomPrice = 60;
    t.openDate = "2024-05-10";
    t.openTime = "18:30:00";
    return t;
}

// 2×30 class 0, 1×50 class 1, 1×20 gift, 1×40 unconfirmed class 0.
std::vector<BillLine> exampleLines() {
    // The fields run confirmed, class, price, quantity, so the first entry is 2 × 30. Cases
    // address lines by position: index 3 is the unconfirmed 40.
    return {{true, 0, 30, 2}, {true, 1, 50, 1}, {true, 3, 20, 1}, {false, 0, 40, 1}};
}

// Compares through NumbersEqual because the figures are doubles. A mismatch does not stop the
// test, so the remaining figures are still reported.
void expectNear(double got, double want, const char* what) {
    EXPECT_TRUE(NumbersEqual(got, want)) << what << ": " << got << " want " << want;
}

}  // namespace

TEST(BillFigures, WorkedExample) {
    DecimalsGuard d(0);
    const BillTable t = exampleTable();
    const BillFigures f = ComputeBillFigures(t, exampleLines(), kNow);
    // Class 0 gives 60, less 10 % is 54; with 50 exempt and 90 for an hour and a half this makes
    // 194. The gift is summed apart, and the unconfirmed 40 enters no figure.
    expectNear(f.subtotal, 60, "subtotal");
    expectNear(f.fixedSubtotal, 50, "fixed");
    expectNear(f.giftTotal, 20, "gift");
    expectNear(f.discount, 6, "discount");
    expectNear(f.roomFee, 90, "room fee");
    expectNear(f.total, 194, "total");
    expectNear(f.due, 194, "due");
    expectNear(f.received, 0, "received");
    // The minimum is reported beside the bill and not worked into it: due stays 194 although 300
    // is higher.
    expectNear(f.minCharge, 300, "minimum");
    EXPECT_EQ(f.discountPct, 90);
    const BillStrip s = BillStripOf(t, f);
    // The strip's subtotal is the price before the discount with room time included, 60 + 50 + 90.
    // Its discount is the percentage, not the 6 taken off.
    EXPECT_EQ(s.subtotal, "200");
    EXPECT_EQ(s.roomFee, "90");
    EXPECT_EQ(s.discount, "90");
    EXPECT_EQ(s.total, "194");
    EXPECT_EQ(s.received, "0");
}

TEST(BillFigures, VariantsOfTheWorkedTable) {
    DecimalsGuard d(0);
    const struct Case {
        const char* name;
        std::function<void(BillTable&, std::vector<BillLine>&)> change;
        // Expected figures in the order the cases list them. The minimum turns to 0 once the total
        // is above it: 193.99 against 194 gives 0, while 194 against 194 stays.
        double discount, total, due, received, minCharge;
        const char* shownSubtotal;
        const char* shownTotal;
    } cases[] = {
        // An amount received: the discount is all it lets off the price before any reduction (here
        // the minimum of 300), the percentage's 6 included; 合计 still shows the total.
        {"received 180", [](BillTable& t, auto&) { t.received = 180; }, 120, 194, 180, 180, 300, "200", "194"},
        {"received 200", [](BillTable& t, auto&) { t.received = 200; }, 100, 194, 200, 200, 300, "200", "194"},
        {"received 180 without a minimum",
         [](BillTable& t, auto&) {
             // With no minimum the discount is measured from the full price of 200, so 180
             // received lets off 20.
             t.received = 180;
             t.minCharge = 0;
         },
         20, 194, 180, 180, 0, "200", "194"},
        {"received above the price",
         [](BillTable& t, auto&) {
             // The difference is not cut off at zero: 250 received for a price of 200 gives a
             // discount of -50.
             t.received = 250;
             t.minCharge = 0;
         },
         -50, 194, 250, 250, 0, "200", "194"},
        {"minimum 150", [](BillTable& t, auto&) { t.minCharge = 150; }, 6, 194, 194, 0, 0, "200", "194"},
        {"minimum equal", [](BillTable& t, auto&) { t.minCharge = 194; }, 6, 194, 194, 0, 194, "200", "194"},
        {"minimum a fen below", [](BillTable& t, auto&) { t.minCharge = 193.99; }, 6, 194, 194, 0, 0, "200", "194"},
        // Confirming the 40 line.
        {"40 confirmed", [](BillTable&, auto& l) { l[3].confirmed = true; }, 10, 230, 230, 0, 300, "240", "230"},
        {"no discount", [](BillTable& t, auto&) { t.discountPct = 0; }, 0, 200, 200, 0, 300, "200", "200"},
        {"discount 100", [](BillTable& t, auto&) { t.discountPct = 100; }, 0, 200, 200, 0, 300, "200", "200"},
        // 20 % off the discountable lines only, never off class 1 or the room fee.
        {"discount 80", [](BillTable& t, auto&) { t.discountPct = 80; }, 12, 188, 188, 0, 300, "200", "188"},
        {"unknown classes count nowhere",
         [](BillTable&, auto& l) {
             // Both lines are confirmed, yet classes other than 0, 1 and 3 add to no figure, so
             // the total stays 194.
             l.push_back({true, 2, 99, 1});
             l.push_back({true, -1, 77, 1});
         },
         6, 194, 194, 0, 300, "200", "194"},
        {"a return lowers the subtotal", [](BillTable&, auto& l) { l.push_back({true, 0, 30, -1}); }, 3, 167, 167, 0,
         300, "170", "167"},
    };
    // Table and lines are built anew for each case, so changes do not add up. In the return case
    // class 0 drops to 30, 3 comes off, and 27 + 50 + 90 gives 167.
    for (const Case& c : cases) {
        BillTable t = exampleTable();
        std::vector<BillLine> lines = exampleLines();
        c.change(t, lines);
        const BillFigures f = ComputeBillFigures(t, lines, kNow);
        SCOPED_TRACE(c.name);
        expectNear(f.discount, c.discount, "discount");
        expectNear(f.total, c.total, "total");
        expectNear(f.due, c.due, "due");
        expectNear(f.received, c.received, "received");
        expectNear(f.minCharge, c.minCharge, "minimum");
        // No case touches the gift line, so its 20 must survive every change.
        expectNear(f.giftTotal, 20, "gift");
        const BillStrip s = BillStripOf(t, f);
        EXPECT_EQ(s.subtotal, c.shownSubtotal);
        EXPECT_EQ(s.total, c.shownTotal);
    }
}

TEST(BillFigures, WithoutLinesTheRoomTimeAndReceivedStillCount) {
    DecimalsGuard d(0);
    BillTable t = exampleTable();
    t.openTime = "18:00:00";  // 2 h
    // Two hours at 60 give 120. The percentage finds no class 0 lines to reduce, so the discount
    // is 0 and the strip's subtotal equals the room fee.
    BillFigures f = ComputeBillFigures(t, {}, kNow);
    expectNear(f.roomFee, 120, "room fee");
    expectNear(f.total, 120, "total");
    expectNear(f.discount, 0, "discount");
    EXPECT_EQ(BillStripOf(t, f).roomFee, "120");
    EXPECT_EQ(BillStripOf(t, f).subtotal, "120");

    t.received = 100;
    f = ComputeBillFigures(t, {}, kNow);
    expectNear(f.due, 100, "due");
    expectNear(f.discount, 200, "discount");  // let off the minimum of 300

    // Without price, lines or an amount received nothing is left to charge, but 300 is still above
    // that total and so is still reported.
    t.roomPrice = 0;
    t.received = 0;
    f = ComputeBillFigures(t, {}, kNow);
    expectNear(f.total, 0, "total");
    expectNear(f.minCharge, 300, "minimum stays over a zero total");
    EXPECT_EQ(BillStripOf(t, f).total, "0");
}

TEST(BillFigures, TouchBoardLeavesOutRoomFeeAndReceived) {
    BillTable t = exampleTable();
    t.received = 180;
    // The last argument switches off room time and the received amount. That leaves 54 + 50 = 104,
    // and the discount is the percentage's 6 again, although the table holds 180 as received.
    const BillFigures f = ComputeBillFigures(t, exampleLines(), kNow, {false, false});
    expectNear(f.roomFee, 0, "room fee");
    expectNear(f.total, 104, "total");
    expectNear(f.due, 104, "due");
    expectNear(f.discount, 6, "discount");
    expectNear(f.received, 0, "received");
}

// The figures carry the date and time of kNow in place of the empty ones, so there is no span to
// charge.
TEST(BillFigures, EmptyOpeningTakesNowAndChargesNoTime) {
    BillTable t = exampleTable();
    t.openDate.clear();
    t.openTime.clear();
    const BillFigures f = ComputeBillFigures(t, exampleLines(), kNow);
    expectNear(f.roomFee, 0, "room fee");
    EXPECT_EQ(f.openDate, "2024-05-10");
    EXPECT_EQ(f.openTime, "20:00:00");
}

// The fee is the hourly price times the whole minutes divided by 60, with left-over seconds
// dropped: 37 min 59 s at 50 counts as 37 minutes, 30.83. A negative span or a missing date or
// time gives 0.
TEST(ValRoom, ChargesTheWholeSpanInWholeMinutes) {
    const struct {
        const char* openDate;
        const char* openTime;
        const char* now;
        double price;
        std::int16_t decimals;
        const char* shown;
    } cases[] = {
        {"2024-05-10", "22:30:00", "2024-05-11T01:15:40", 80, 0, "220"},  // 165 minutes
        {"2024-05-10", "22:30:00", "2024-05-12T01:15:40", 80, 0, "2140"},  // 26 h 45: every day counts
        {"2024-05-10", "12:00:00", "2024-05-10T12:37:59", 50, 2, "30.83"},
        {"2024-05-10", "23:50:00", "2024-05-11T00:20:00", 60, 0, "30"},
        {"2024-05-10", "19:00:00", "2024-05-10T20:29:59", 60, 0, "89"},
        {"2024-05-10", "19:00:00", "2024-05-10T19:00:59", 60, 0, "0"},
        {"2024-05-10", "19:00:00", "2024-05-10T18:00:00", 60, 0, "0"},  // clock set back
        {"2024-05-10", "", "2024-05-10T20:00:00", 60, 0, "0"},
        {"", "19:00:00", "2024-05-10T20:00:00", 60, 0, "0"},
    };
    for (const auto& c : cases) {
        // Made inside the loop because FormatAmount rounds by the global setting and the cases
        // differ in it.
        DecimalsGuard d(c.decimals);
        BillTable t;
        // The state has to be an open one; a table in 结帐 would return its frozen fee instead of
        // counting time.
        t.state = QStringLiteral("满");
        t.openDate = c.openDate;
        t.openTime = c.openTime;
        t.roomPrice = c.price;
        EXPECT_EQ(FormatAmount(ValRoom(t, QDateTime::fromString(c.now, Qt::ISODate))), c.shown)
            << c.openDate << " " << c.openTime << " -> " << c.now;
    }
}

// The table keeps its price and opening time, so a fee counted to three days later would be far
// above 45. The bill must take the same frozen amount.
TEST(ValRoom, AClosedBillKeepsItsFrozenFee) {
    BillTable t = exampleTable();
    t.state = QStringLiteral("结帐");
    t.frozenRoomFee = 45;
    expectNear(ValRoom(t, kNow.addDays(3)), 45, "frozen");
    expectNear(ComputeBillFigures(t, {}, kNow.addSecs(7200)).roomFee, 45, "in the bill");
}

// Received, prepaid and free are set together to show that they stay separate: due is the 180
// received, not reduced by the 500 prepaid or cleared by the free flag, and the total remains 194.
TEST(BillFigures, PublishedForTheWindowsThatReadThem) {
    BillTable t = exampleTable();
    t.received = 180;
    t.prepaid = 500;
    t.free = true;
    PublishBillFigures(ComputeBillFigures(t, exampleLines(), kNow));
    expectNear(BillSubtotal, 60, "BillSubtotal");
    expectNear(BillFixedSubtotal, 50, "BillFixedSubtotal");
    expectNear(BillGiftTotal, 20, "BillGiftTotal");
    expectNear(BillDiscount, 120, "BillDiscount");
    expectNear(BillRoomFee, 90, "BillRoomFee");
    expectNear(BillTotal, 194, "BillTotal");
    expectNear(BillReceived, 180, "BillReceived");
    expectNear(BillDue, 180, "BillDue");
    expectNear(BillMinCharge, 300, "BillMinCharge");
    expectNear(BillPrepaid, 500, "BillPrepaid");
    EXPECT_EQ(BillDiscountPct, 90);
    EXPECT_TRUE(BillFree);
    EXPECT_EQ(BillOpenDate, "2024-05-10");
    EXPECT_EQ(BillOpenTime, "18:30:00");
}

// Only the test on stored rows needs a program folder; the others work on values in memory.
class BillRecords : public ProgramFolderTest {};

// The figures read from stored rows, empty values included.
TEST_F(BillRecords, ReadFromTheTableRowAndItsLines) {
    DecimalsGuard d(0);
    auto cash = db::Connection::open(CashDbPath());
    // The deposit is NULL on purpose. The 7 in 库编号 is the number the order lines below are stored
    // under.
    cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, 开房日期, 开房时间, 房间单价, 最底消费, 库编号, 折扣, 实收, 预付金额, "
               "免单) VALUES ('8', '大厅', '满', '2024-05-10', '18:30:00', 60, 300, 7, 90, 0, NULL, 1)");
    auto menu = db::Connection::open(MenuDbPath());
    const char* insert = "INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 折扣, 库编号) VALUES (?, ?, ?, ?, ?, 7)";
    menu->exec(insert, {"a", 2, 30, 1, 0});
    menu->exec(insert, {"b", 1, 50, 1, 1});
    menu->exec(insert, {"c", 1, 20, 1, 3});
    menu->exec(insert, {"d", 1, 40, 0, 0});
    menu->exec(insert, {"e", 1, 99, 1, QVariant()});  // no class: counts nowhere

    auto table = db::Recordset::query(cash, "SELECT * FROM 台面表 WHERE 台号 = ?", {"8"});
    // BillTableOf is handed a set already placed on its row, while BillLinesOf walks its set to
    // the end, which the eof check confirms.
    table.moveFirst();
    auto lines = db::Recordset::query(menu, "SELECT * FROM 已点菜单表 WHERE 库编号 = ?", {7});
    const BillTable t = BillTableOf(table);
    const std::vector<BillLine> l = BillLinesOf(lines);
    EXPECT_TRUE(lines.eof());
    // Fatal on a mismatch, since the next line reads the fifth element.
    ASSERT_EQ(l.size(), 5u);
    // An empty class must become -1 and not 0; as class 0 the 99 would be discounted and raise the
    // total by 89.1.
    EXPECT_EQ(l[4].discountClass, -1);
    const BillFigures f = ComputeBillFigures(t, l, kNow);
    expectNear(f.total, 194, "total");
    expectNear(f.prepaid, 0, "empty deposit");
    EXPECT_TRUE(f.free);
    EXPECT_EQ(BillStripOf(t, f).discount, "90");
}
