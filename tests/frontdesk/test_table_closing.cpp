// Closing, reopening and the direct clear of a table on the real 收银表.mdb /
// 菜单表.mdb of a fresh program folder, banquets across floors, failures half
// way, two workstations closing one table; and the amount received and
// discount entry rules.
#include "Fixture.h"
#include "TestRows.h"
#include "frontdesk/TableWrites.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/TableClosing.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

#include <QDateTime>
#include <iostream>
#include <map>

namespace {

const QString kDept = QStringLiteral("中餐");
const QDateTime kNow = QDateTime::fromString("2024-05-10T20:00:00", Qt::ISODate);

void setColumn(qint64 id, const QString& col, const QVariant& v) {
    cash()->exec(QStringLiteral("UPDATE 台面表 SET %1=? WHERE 编号=?").arg(col), {v, id});
}

QVariant column(qint64 id, const QString& col) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(col), {id});
}

// An occupied table of occupancy `session`, at no room price, opened two hours before kNow.
qint64 occupied(const QString& no, qint64 session, const QString& floor = QStringLiteral("一楼")) {
    auto c = cash();
    c->exec(QStringLiteral("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态, 库编号, 房间单价, 开房日期, 开房时间, 优惠值) "
                           "VALUES (?,?,?,'满',?,0,'2024-05-10','18:00:00',-7)"),
            {no, kDept, floor, session});
    return c->lastInsertId();
}

qint64 addLine(qint64 session, int discountClass, double price, double quantity, const QVariant& confirmed = true) {
    auto m = menu();
    m->exec(QStringLiteral("INSERT INTO 已点菜单表 (名称, 库编号, 折扣, 单价, 份数, 确认) VALUES ('菜',?,?,?,?,?)"),
            {session, discountClass, price, quantity, confirmed});
    return m->lastInsertId();
}

QStringList rowsOf(db::Connection& c, const QString& table) {
    QStringList out;
    for (const auto& row : c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << table + u':' + cells.join(u'|');
    }
    return out;
}

// Every row of the three files a bill's change could touch, the bill counter included.
QStringList snapshot() {
    return rowsOf(*cash(), "台面表") + rowsOf(*menu(), "已点菜单表") + rowsOf(*menu(), "编号参数") +
           rowsOf(*db::Connection::open(LibDbPath()), "libtab") + rowsOf(*db::Connection::open(LibDbPath()), "tdrink");
}

QString states(std::initializer_list<qint64> ids) {
    QStringList s;
    for (qint64 id : ids) s << column(id, "状态").toString();
    return s.join(u' ');
}

class TableClosingTest : public ProgramFolderTest {
protected:
    void TearDown() override {
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }

    // Main table 8 listing "5,6", 6 on another floor, all of occupancy 81.
    void banquet() {
        t8 = occupied("8", 81);
        t5 = occupied("5", 81);
        t6 = occupied("6", 81, "二楼");
        setColumn(t8, "宴席台面表", "5,6");
        for (qint64 id : {t5, t6}) {
            setColumn(id, "主台面", "8");
            setColumn(id, "主台面编号", t8);
        }
    }
    qint64 t8 = 0, t5 = 0, t6 = 0;
};

}  // namespace

TEST_F(TableClosingTest, ClosingRefusesAnUnconfirmedLineThenFixesThePrice) {
    // 折扣 90 on 2×90, 1×27 not discountable, minimum 200: total 189, reduction 18.
    const qint64 t6 = occupied("6", 61);
    setColumn(t6, "折扣", 90);
    setColumn(t6, "最底消费", 200);
    addLine(61, 0, 90, 2);
    const qint64 line5 = addLine(61, 1, 27, 1, QVariant());  // 确认 empty
    const QStringList before = snapshot();
    EXPECT_EQ(CloseTableBill(t6, 61, 100, kNow), CloseResult::Unconfirmed);
    EXPECT_EQ(UnconfirmedMessage("6", "台"), "6号台所点菜还没确认,不能结帐!");
    EXPECT_EQ(snapshot(), before);

    ASSERT_TRUE(ToggleLineConfirmed(line5, false));
    const QStringList confirmed = snapshot();
    EXPECT_EQ(CloseQuestion("6", "台"), " 是否确定6号台结帐? 结帐后将不能再点单!");
    EXPECT_EQ(CloseTableBill(t6, 62, 100, kNow), CloseResult::Gone);  // another occupancy meanwhile
    EXPECT_EQ(snapshot(), confirmed);
    EXPECT_EQ(CloseTableBill(t6, 61, 100, kNow), CloseResult::Done);
    EXPECT_EQ(column(t6, "状态").toString(), "结帐");
    EXPECT_DOUBLE_EQ(column(t6, "价格").toDouble(), 200);
    EXPECT_DOUBLE_EQ(column(t6, "优惠值").toDouble(), -18);
    EXPECT_EQ(CloseTableBill(t6, 61, 100, kNow), CloseResult::WrongState);
}

TEST_F(TableClosingTest, ThePriceIsTheAmountReceivedElseTheTotalRaisedToTheMinimum) {
    const struct Case {
        const char* name;
        double received, minCharge, roomPrice;
        double price, reduction, roomFee;
    } cases[] = {
        {"received 80", 80, 0, 0, 80, -20, 0},
        {"minimum 150", 0, 150, 0, 150, -7, 0},   // no discount: 优惠值 as it was
        {"minimum equal", 0, 100, 0, 100, -7, 0},
        {"received under the minimum", 135, 150, 0, 135, -15, 0},  // let off the minimum, not the lines
        {"room fee to the fen", 0, 0, 0.7, 101.4, -7, 1.4},  // 0.7 an hour for 2 h
        {"room fee rounded", 0, 0, 0.013, 100.03, -7, 0.03},  // the price at the cent, from the fee as frozen
    };
    qint64 session = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = occupied(QString::number(session), session);
        setColumn(id, "实收", k.received);
        setColumn(id, "最底消费", k.minCharge);
        setColumn(id, "房间单价", k.roomPrice);
        addLine(session, 1, 100, 1);
        ASSERT_EQ(CloseTableBill(id, session, 80, kNow), CloseResult::Done);
        EXPECT_NEAR(column(id, "价格").toDouble(), k.price, 1e-9);
        EXPECT_NEAR(column(id, "优惠值").toDouble(), k.reduction, 1e-9);
        EXPECT_NEAR(column(id, "房费值").toDouble(), k.roomFee, 1e-9);
        ++session;
    }
}

TEST_F(TableClosingTest, ABanquetClosesReopensAndClearsWithItsMainTableAcrossFloors) {
    banquet();
    addLine(81, 1, 50, 1);
    EXPECT_EQ(CloseTableBill(t5, 81, 100, kNow), CloseResult::SubTable);
    EXPECT_EQ(SubTableMessage(column(t5, "主台面").toString()), "请到主台面<8>结帐!");
    ASSERT_EQ(CloseTableBill(t8, 81, 100, kNow), CloseResult::Done);
    EXPECT_EQ(states({t8, t5, t6}), "结帐 结帐 结帐");
    EXPECT_DOUBLE_EQ(column(t5, "价格").toDouble(), 0);  // a sub-table takes only the state
    EXPECT_EQ(ReopenTableBill(t5, 81), CloseResult::SubTable);

    setColumn(t8, "结束日期", "2024-05-10");
    ASSERT_EQ(ReopenTableBill(t8, 81), CloseResult::Done);
    EXPECT_EQ(states({t8, t5, t6}), "满 满 满");
    EXPECT_DOUBLE_EQ(column(t8, "价格").toDouble(), 0);
    EXPECT_DOUBLE_EQ(column(t8, "房费值").toDouble(), 0);
    EXPECT_TRUE(column(t8, "结束日期").isNull());
    EXPECT_EQ(ReopenTableBill(t8, 81), CloseResult::WrongState);
}

TEST_F(TableClosingTest, ATableWithNothingToChargeIsClearedDirectlyATimedRoomIsClosed) {
    banquet();
    menu()->exec(QStringLiteral("DELETE FROM 已点菜单表"));
    addLine(81, 3, 88, 1);  // a gift only
    EXPECT_EQ(CloseTableBill(t8, 81, 100, kNow), CloseResult::NothingToCharge);
    EXPECT_EQ(ClearWithoutChargeQuestion("8", "台"), "8号台没有消费，直接清台!");
    EXPECT_EQ(ClearWithoutCharge(t5, 81, "王", kNow), CloseResult::SubTable);
    ASSERT_EQ(ClearWithoutCharge(t8, 81, "王", kNow), CloseResult::Done);
    EXPECT_EQ(states({t8, t5, t6}), "空 空 空");
    // The gift goes to the history with the bill, as a settlement takes it.
    EXPECT_EQ(menu()->scalar(QStringLiteral("SELECT count(*) FROM 已点菜单表 WHERE 库编号=81")).toInt(), 0);
    EXPECT_EQ(db::Connection::open(LibDbPath())->scalar(QStringLiteral("SELECT count(*) FROM tdrink WHERE 编号='81'")).toInt(),
              1);

    const qint64 t9 = occupied("9", 91);
    setColumn(t9, "房间单价", 60);
    EXPECT_EQ(ClearWithoutCharge(t9, 91, "王", kNow), CloseResult::Charged);
    EXPECT_EQ(column(t9, "状态").toString(), "满");
    ASSERT_EQ(CloseTableBill(t9, 91, 100, kNow), CloseResult::Done);
    EXPECT_DOUBLE_EQ(column(t9, "价格").toDouble(), 120);
    EXPECT_DOUBLE_EQ(column(t9, "房费值").toDouble(), 120);
}

TEST_F(TableClosingTest, AFailureAfterAnyWriteLeavesEveryRowAsItWas) {
    banquet();
    const qint64 gift = addLine(81, 3, 88, 1);
    const qint64 dish = addLine(81, 1, 50, 1);
    const struct Case {
        const char* change;
        std::function<void()> prepare;
        std::function<CloseResult()> run;
        int writes;
    } cases[] = {
        {"closing", [] {}, [&] { return CloseTableBill(t8, 81, 100, kNow); }, 3},
        {"reopening", [] {}, [&] { return ReopenTableBill(t8, 81); }, 3},
        // libtab, tdrink, the lines deleted, the banquet's three tables freed
        {"direct clear", [&] { menu()->exec(QStringLiteral("DELETE FROM 已点菜单表 WHERE 自动编号=?"), {dish}); },
         [&] { return ClearWithoutCharge(t8, 81, "王", kNow); }, 6},
    };
    (void)gift;
    db::Connection::open(LibDbPath())->exec(QStringLiteral("INSERT INTO libtab (编号, 台号, 部门) VALUES (81, '8', ?)"), {kDept});
    for (const Case& k : cases) {
        k.prepare();
        ExpectEachWriteUndone(k.change, k.writes, [&] { k.run(); }, [&] { return snapshot(); });
        CloseResult result = CloseResult::Gone;
        const int written = CountedWrites([&] { result = k.run(); });
        EXPECT_EQ(result, CloseResult::Done) << k.change;
        EXPECT_EQ(written, k.writes) << k.change;
    }
    EXPECT_EQ(states({t8, t5, t6}), "空 空 空");
}

namespace {

const bool registered = [] {
    // args: go file, data root, "table:occupancy" pairs separated by commas; prints each table closed.
    RegisterWorker("close-tables", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            for (const QString& pair : args.value(2).split(u',')) {
                if (CloseTableBill(pair.section(u':', 0, 0).toLongLong(), pair.section(u':', 1, 1).toLongLong(), 100, kNow) ==
                    CloseResult::Done)
                    std::cout << pair.section(u':', 0, 0).toStdString() << '\n';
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

// Both workstations close the same tables in the same order: each table, a banquet among them, closes once.
TEST_F(TableClosingTest, TwoWorkstationsClosingOneTableAtOnceCloseItOnce) {
    ASSERT_TRUE(registered);
    banquet();
    addLine(81, 1, 50, 1);
    QStringList tables{QStringLiteral("%1:81").arg(t8)};
    std::vector<qint64> ids{t8};
    for (int i = 0; i < 30; ++i) {
        const qint64 session = 100 + i;
        ids.push_back(occupied(QString::number(session), session));
        addLine(session, 1, 100, 1);
        tables << QStringLiteral("%1:%2").arg(ids.back()).arg(session);
    }
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"close-tables", go, home(), tables.join(u',')},
                                             {"close-tables", go, home(), tables.join(u',')}});
    std::map<qint64, int> closed;
    for (const QString& id : QString::fromUtf8(out[0] + out[1]).split(u'\n', Qt::SkipEmptyParts)) ++closed[id.toLongLong()];
    EXPECT_EQ(closed.size(), ids.size());
    for (qint64 id : ids) {
        EXPECT_EQ(closed[id], 1) << id;
        EXPECT_EQ(column(id, "状态").toString(), "结帐") << id;
        EXPECT_DOUBLE_EQ(column(id, "价格").toDouble(), id == t8 ? 50 : 100) << id;
    }
    EXPECT_EQ(states({t5, t6}), "结帐 结帐");
}

TEST(TableEntryRules, AmountReceivedAndDiscount) {
    const struct Case {
        const char* text;
        int limit;  // -1: the amount received
        std::optional<double> value;
        const char* refusal;
        const char* box;
    } cases[] = {
        {"189", -1, 189, "", "189"},
        {"12345.67", -1, 12345.67, "", "12345.67"},
        {"99999999.99", -1, 99999999.99, "", "99999999.99"},
        {"0.125", -1, 0.12, "", "0.125"},
        {"99999999.995", -1, std::nullopt, "实收不能超过99999999.99,请重新输入!", "99999999.995"},
        {"99.5元", -1, 99.5, "", "99.5元"},
        {"-5", -1, 0, "", "-5"},
        {"", -1, 0, "", ""},
        {"abc", -1, std::nullopt, "实收必须是数字,请重新输入!", "abc"},
        {"79", 80, std::nullopt, "您的折扣权限为80", "80"},
        {"95", 80, 95, "", "95"},
        {"80", 80, 80, "", "80"},
        {".5", 80, 0, "", ".5"},
        {"0", 100, 0, "", "0"},
        {"95", 100, std::nullopt, "您的折扣权限为100", "100"},
        {"100", 100, 100, "", "100"},
        {"-3", 80, 0, "", "-3"},
        {"150", 80, 0, "", "150"},
        {"x", 80, std::nullopt, "折扣必须是数字,请重新输入!", "x"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " limit " + std::to_string(k.limit));
        const EntryValue e = k.limit < 0 ? ReadAmountReceived(k.text) : ReadDiscount(k.text, k.limit);
        EXPECT_EQ(e.value, k.value);
        EXPECT_EQ(e.refusal, QString::fromUtf8(k.refusal));
        EXPECT_EQ(e.boxText, QString::fromUtf8(k.box));
    }
}

TEST_F(TableClosingTest, AmountAndDiscountAreStoredOnlyOnTheOccupiedTable) {
    const qint64 id = occupied("8", 81);
    addLine(81, 1, 0.1, 3);  // a bill of 0.1 × 3
    EXPECT_EQ(StoreAmountReceived(id, 81, 0.1 + 0.2, 100, kNow).result, ReceivedResult::Stored);
    EXPECT_EQ(column(id, "实收").toDouble(), 0.3);  // at the cent
    addLine(81, 1, 12345.37, 1);
    EXPECT_EQ(StoreAmountReceived(id, 81, 12345.67, 100, kNow).result, ReceivedResult::Stored);
    EXPECT_TRUE(StoreDiscount(id, 81, 95));
    EXPECT_DOUBLE_EQ(column(id, "实收").toDouble(), 12345.67);
    EXPECT_EQ(column(id, "折扣").toInt(), 95);
    EXPECT_FALSE(StoreDiscount(id, 82, 80));  // another occupancy
    EXPECT_EQ(StoreAmountReceived(id, 82, 5, 1, kNow).result, ReceivedResult::Gone);
    setColumn(id, "状态", "结帐");
    EXPECT_EQ(StoreAmountReceived(id, 81, 12345.67, 1, kNow).result, ReceivedResult::Gone);
    EXPECT_EQ(column(id, "折扣").toInt(), 95);
    EXPECT_DOUBLE_EQ(column(id, "实收").toDouble(), 12345.67);
}

// The amount received may not make the bill dearer, nor cheaper than the operator's discount limit
// lets: it is held against the bill as stored (the total raised to the minimum charge) at the moment
// it is entered. A refusal writes nothing and names the nearest amount allowed.
TEST_F(TableClosingTest, TheAmountReceivedStaysWithinTheBillAndTheOperatorsLimit) {
    const struct Case {
        double total, minimum;
        int limit;
        double typed;
        std::int16_t decimals;
        double stored;        // what 实收 holds afterwards (it held 0 before)
        const char* refusal;  // none: stored
        const char* allowed;  // the nearest amount allowed, named or offered; it is taken
    } cases[] = {
        {1000, 0, 90, 1000, 2, 1000, "", ""},
        {1000, 0, 90, 900, 2, 900, "", ""},
        {1000, 0, 90, 950.5, 2, 950.5, "", ""},
        {1000, 0, 90, 899.99, 2, 0, "您的折扣权限为90,实收不能低于900.00,请重新输入!", "900.00"},
        {1000, 0, 90, 1, 2, 0, "您的折扣权限为90,实收不能低于900.00,请重新输入!", "900.00"},
        {58, 0, 90, 12345, 2, 0, "实收不能超过58.00,请重新输入!", "58.00"},
        {58, 0, 90, 58.01, 2, 0, "实收不能超过58.00,请重新输入!", "58.00"},
        {1000, 0, 90, 0, 2, 0, "", ""},  // none: the total is due again
        // A limit of 100 lets the amount received only stand for the bill as it is.
        {1000, 0, 100, 1000, 2, 1000, "", ""},
        {1000, 0, 100, 999.99, 2, 0, "您的折扣权限为100,实收不能低于1000.00,请重新输入!", "1000.00"},
        // An operator without a discount limit may reduce nothing either.
        {1000, 0, 0, 999, 2, 0, "您的折扣权限为100,实收不能低于1000.00,请重新输入!", "1000.00"},
        {1000, 0, 0, 1000, 2, 1000, "", ""},
        // The minimum charge is the bill's price while the total stays below it.
        {58, 100, 90, 100, 2, 100, "", ""},
        {58, 100, 90, 89, 2, 0, "您的折扣权限为90,实收不能低于90.00,请重新输入!", "90.00"},
        {58, 100, 90, 100.5, 2, 0, "实收不能超过100.00,请重新输入!", "100.00"},
        // Rounded as the board shows the bill: its shown total is taken, and the offered amount too.
        {189.5, 0, 100, 190, 0, 190, "", ""},
        {189.5, 0, 100, 189.5, 0, 189.5, "", ""},
        {189.5, 0, 90, 170, 0, 0, "您的折扣权限为90,实收不能低于171,请重新输入!", "171"},
        {189.5, 0, 90, 171, 0, 171, "", ""},
        {189.5, 0, 90, 170.55, 0, 170.55, "", ""},
    };
    std::int16_t decimals = Decimals;
    qint64 session = 300;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2 limit %3").arg(k.typed).arg(k.total).arg(k.limit).toStdString());
        Decimals = k.decimals;
        ++session;
        const qint64 id = occupied(QString::number(session), session);
        setColumn(id, "最底消费", k.minimum);
        addLine(session, 1, k.total, 1);
        const ReceivedOutcome r = StoreAmountReceived(id, session, k.typed, k.limit, kNow);
        EXPECT_EQ(r.result, *k.refusal ? ReceivedResult::Refused : ReceivedResult::Stored);
        EXPECT_EQ(r.refusal, QString::fromUtf8(k.refusal));
        // Above the bill the box offers the bill; below the limit it keeps what was typed.
        const bool below = QString::fromUtf8(k.refusal).contains(QStringLiteral("不能低于"));
        EXPECT_EQ(r.boxText, below ? QString() : QString::fromUtf8(k.allowed));
        EXPECT_DOUBLE_EQ(column(id, "实收").toDouble(), k.stored);
        if (*k.allowed) {  // the amount named or offered is taken
            EXPECT_EQ(StoreAmountReceived(id, session, QString::fromUtf8(k.allowed).toDouble(), k.limit, kNow).result,
                      ReceivedResult::Stored);
        }
    }

    // Held against the bill as stored: a line confirmed since the table was shown counts.
    Decimals = 2;
    const qint64 id = occupied("77", 77);
    addLine(77, 0, 100, 1);
    const qint64 later = addLine(77, 0, 100, 1, false);
    EXPECT_EQ(StoreAmountReceived(id, 77, 150, 90, kNow).refusal, "实收不能超过100.00,请重新输入!");
    menu()->exec("UPDATE 已点菜单表 SET 确认=1 WHERE 自动编号=?", {later});
    EXPECT_EQ(StoreAmountReceived(id, 77, 150, 90, kNow).refusal, "您的折扣权限为90,实收不能低于180.00,请重新输入!");
    EXPECT_EQ(StoreAmountReceived(id, 77, 180, 90, kNow).result, ReceivedResult::Stored);
    Decimals = decimals;
}
