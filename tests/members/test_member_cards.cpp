/*
 * Exercises the member-card functions against real database files: numbering, top-ups, charges,
 * deletion, renumbering and refusal. The fixture puts rows in by plain SQL or through the
 * program's own calls, then reads back the stored balance in 会员表, the rows of 预付款 and 消费表, or a
 * snapshot of the three. Top-ups and charges hang on the card number, not the card's id, so
 * several tests use similar or shared numbers. Two worker modes, registered before main runs, let
 * child processes work on a test's data folder at the same time.
 */
#include "../frontdesk/TableWrites.h"
#include "Fixture.h"
#include "TestRows.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "members/MemberCards.h"
#include "platform/db/Database.h"

#include <QSet>
#include <iostream>

using namespace members;

namespace {

// The business date for the whole suite; the text dates "2026-03-14" in the tests below have to
// stay equal to it.
const QDate kDay(2026, 3, 14);

class MemberCardsTest : public ProgramFolderTest {
protected:

    // Inserts a card directly, past AddCard, so a test can choose any number, even one already in
    // use or one that cannot be counted. The stored balance starts at 0; limit is the overdraft
    // limit.
    qint64 addCard(const QString& no, double limit = 0) {
        auto c = card();
        c->exec("INSERT INTO 会员表 (卡号, 性质, 金额, 折扣, 透支限额) VALUES (?,?,?,?,?)",
                {no, QStringLiteral("有效"), 0.0, 0.0, limit});
        // The id must be read from the connection that did the insert, which is why c is kept for
        // both steps.
        return c->lastInsertId();
    }
    // Adds the charge row alone and does not touch 金额 in 会员表. Tests look at the stored balance
    // only after a later program call, such as a top-up or a deletion, has brought it up to date.
    qint64 addCharge(const QString& no, double amount) {
        auto c = card();
        c->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 金额) VALUES (?,?,?)", {no, kDay, amount});
        return c->lastInsertId();
    }
    // A top-up takes two steps: AddTopUp opens a row with amount 0, ConfirmTopUp gives it its
    // amount and stores the card's new balance. The returned rowid lets a test confirm or delete
    // that row again.
    qint64 topUp(const QString& no, double amount) {
        const qint64 row = AddTopUp(no, kDay);
        EXPECT_TRUE(ConfirmTopUp(row, kDay, amount));
        return row;
    }
    double stored(qint64 cardId) {
        return card()->scalar("SELECT 金额 FROM 会员表 WHERE 编号=?", {cardId}).toDouble();
    }
    // Gives an empty string once the card is gone, which the delete tests use as their proof.
    QString cardNo(qint64 cardId) { return card()->scalar("SELECT 卡号 FROM 会员表 WHERE 编号=?", {cardId}).toString(); }
    int count(const QString& sql, const QString& no) { return card()->scalar(sql, {no}).toInt(); }
    int charges(const QString& no) { return count("SELECT count(*) FROM 消费表 WHERE 会员卡号=?", no); }
    int topUps(const QString& no) { return count("SELECT count(*) FROM 预付款 WHERE 卡号=?", no); }

    // The three tables whole, for a change that must be undone.
    QStringList snapshot() {
        // Fixed ordering makes two snapshots comparable as lists. The rowid of 预付款 is asked for by
        // name because SELECT * leaves it out in SQLite. A "--" closes each table, so three empty
        // tables give exactly three "--" entries.
        QStringList out;
        auto c = card();
        for (const char* sql : {"SELECT * FROM 会员表 ORDER BY 编号", "SELECT rowid, * FROM 预付款 ORDER BY rowid",
                                "SELECT * FROM 消费表 ORDER BY 编号"}) {
            for (const auto& row : c->query(sql).rows) {
                QStringList cells;
                for (const auto& v : row) cells << v.toString();
                out << cells.join('|');
            }
            out << "--";
        }
        return out;
    }
};

TEST(MemberCardNumbers, NextNumberFromTheLastCard) {
    // Leading digits are counted as text and padded to six: "41abc" gives 42, while "A12" has none
    // and starts again at 1. 9007199254740993 is 2^53 + 1, which a double cannot hold, yet its
    // successor is right. Other notations go through a number: 12.5 + 1 = 13.5 rounds to 14, &H10
    // is 16 and gives 17, and -5 gives -4 with the sign before the six digits.
    const struct {
        std::optional<QString> last;
        std::optional<QString> next;
    } cases[] = {
        {std::nullopt, "000001"}, {"000041", "000042"}, {"999999", "1000000"}, {"A12", "000001"},
        {"", "000001"},           {"41abc", "000042"},  {"000000", "000001"},
        // Counted as digits, beyond what a double holds exactly.
        {"12345678901234567", "12345678901234568"}, {"12345678901234568", "12345678901234569"},
        {" 0099999999999999999999", "100000000000000000000"}, {"9007199254740993x", "9007199254740994"},
        // Written otherwise: a number while a double counts it exactly, else refused.
        {"-5", "-000004"}, {"12.5", "000014"}, {"&H10", "000017"}, {"1e30", std::nullopt}, {"1e999", std::nullopt},
        {"12345678901234567.0", std::nullopt},
    };
    for (const auto& t : cases) EXPECT_EQ(NextCardNo(t.last), t.next) << t.last.value_or("(none)").toStdString();
}

TEST_F(MemberCardsTest, AddCardNumbersAfterTheHighestRowAndStoresANewCard) {
    const NewCard first = AddCard(kDay);
    EXPECT_EQ(first.cardNo, "000001");
    const auto row = card()->query("SELECT 卡号, 性质, 登记日期, 有效日期, 金额, 折扣, 透支限额 FROM 会员表 WHERE 编号=?",
                                   {first.id});
    // Stops the test here if the card is missing, since the lines below index rows[0].
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.rows[0][1].toString(), "有效");
    EXPECT_EQ(row.rows[0][2].toString(), "2026-03-14");
    EXPECT_EQ(row.rows[0][3].toString(), "3010-01-01");
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(row.rows[0][i].toDouble(), 0.0);

    // The last row counts, not the highest number.
    addCard("000050");
    addCard("000041");
    EXPECT_EQ(AddCard(kDay).cardNo, "000042");
    addCard("999999");
    EXPECT_EQ(AddCard(kDay).cardNo, "1000000");
    addCard("A12");
    EXPECT_EQ(AddCard(kDay).cardNo, "000001");
}

// Two cards added after a long number take the two numbers after it; a last number that cannot
// be counted refuses the new card with a message and stores nothing.
TEST_F(MemberCardsTest, LongNumbersCountOnAndOneThatCannotBeCountedIsRefused) {
    addCard("12345678901234567");
    EXPECT_EQ(AddCard(kDay).cardNo, "12345678901234568");
    EXPECT_EQ(AddCard(kDay).cardNo, "12345678901234569");

    addCard("1e30");
    // Taken after the 1e30 card is in, so the comparison at the end covers the refused AddCard
    // alone.
    const QStringList before = snapshot();
    try {
        AddCard(kDay);
        // Reached only if AddCard returns, so a missing exception is recorded as a failure.
        ADD_FAILURE() << "numbered";
    } catch (const CardNoError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), NoNextCardNoText("1e30"));
        EXPECT_EQ(db::ErrorText(e), "卡号<1e30>之后无法自动编号,请修改最后一张卡的卡号!");
    }
    EXPECT_EQ(snapshot(), before);
}

// The stored balance is at the cent whatever noise the sums carry: 1,000 charges of 0.8, top-ups
// of 0.1 and 0.2; a charge or top-up of a part of a cent is stored at the cent.
TEST_F(MemberCardsTest, TheStoredBalanceIsAtTheCent) {
    const qint64 id = addCard("000005");
    topUp("000005", 1600);
    {
        auto c = card();
        db::Transaction t(*c);
        // 999 × 0.8 = 799.2 leaves 800.8 of the 1600; the charge through ChargeCard below takes
        // the last 0.8 and makes the program store the sum, 800.
        for (int i = 0; i < 999; ++i) c->exec("INSERT INTO 消费表 (会员卡号, 金额) VALUES ('000005', 0.8)");
        t.commit();
    }
    {
        // The unit of work opens the cash database with the card database attached as "card", and
        // ChargeCard is told that name to find its tables. The block ends it before stored() reads
        // over another connection.
        db::UnitOfWork u(CashDbPath(), {{QStringLiteral("card"), CardDbPath()}});
        ASSERT_EQ(ChargeCard(u.db(), {"000005", "2026-03-14", "大厅", "A1", "", 0.8, 1}, "card"), ChargeResult::Done);
        u.commit();
    }
    EXPECT_EQ(stored(id), 800.0);
    EXPECT_EQ(card()->scalar("SELECT 金额 FROM 会员表 WHERE 编号=?", {id}).toString(), "800");

    const qint64 small = addCard("000006");
    topUp("000006", 0.1);
    const qint64 last = topUp("000006", 0.2);
    // An exact comparison on purpose: 0.1 + 0.2 in doubles is 0.30000000000000004, which would
    // fail here if stored unrounded.
    EXPECT_EQ(stored(small), 0.3);
    // Confirming again replaces the 0.2 instead of adding to it. Halves go to the even cent: 0.125
    // becomes 0.12, so the balance is 0.1 + 0.12 = 0.22, and the charge of 0.015 below becomes
    // 0.02, leaving 0.2.
    ASSERT_TRUE(ConfirmTopUp(last, kDay, 0.125));
    EXPECT_EQ(stored(small), 0.22);
    EXPECT_EQ(card()->scalar("SELECT 金额 FROM 预付款 WHERE rowid=?", {last}).toDouble(), 0.12);
    {
        db::UnitOfWork u(CashDbPath(), {{QStringLiteral("card"), CardDbPath()}});
        ASSERT_EQ(ChargeCard(u.db(), {"000006", "2026-03-14", "大厅", "A1", "", 0.015, 2}, "card"), ChargeResult::Done);
        u.commit();
    }
    EXPECT_EQ(card()->scalar("SELECT 金额 FROM 消费表 WHERE 库编号=2").toDouble(), 0.02);
    EXPECT_EQ(stored(small), 0.2);
}

TEST_F(MemberCardsTest, StoredBalanceFollowsTopUpsAndCharges) {
    const qint64 id = addCard("000005", 1000);
    addCharge("000005", 200);
    addCharge("000005", 50);
    topUp("000005", 60);
    const qint64 forty = topUp("000005", 40);
    // 60 + 40 - 200 - 50 = -150. The balance may be negative, and the overdraft limit of 1000
    // leaves room for the charge of 30 that follows.
    EXPECT_DOUBLE_EQ(stored(id), -150);
    const auto listed = ListedBalances();
    ASSERT_TRUE(listed.count("000005"));
    EXPECT_DOUBLE_EQ(listed.at("000005").topUps, 100);
    EXPECT_DOUBLE_EQ(listed.at("000005").charges, 250);
    EXPECT_DOUBLE_EQ(listed.at("000005").balance(), -150);

    // The settlement's charge stores it in its own unit of work.
    {
        db::UnitOfWork u(CashDbPath(), {{QStringLiteral("card"), CardDbPath()}});
        const CardCharge charge{"000005", "2026-03-14", "大厅", "A1", "T1", 30, 77};
        ASSERT_EQ(ChargeCard(u.db(), charge, QStringLiteral("card")), ChargeResult::Done);
        u.commit();
    }
    EXPECT_DOUBLE_EQ(stored(id), -180);
    // ChargeCard reports a result, not a row id, so the charge is found by the 库编号 77 passed in
    // with it.
    const qint64 charge = card()->scalar("SELECT 编号 FROM 消费表 WHERE 库编号=77").toLongLong();
    EXPECT_TRUE(DeleteCharge(charge));
    EXPECT_DOUBLE_EQ(stored(id), -150);
    EXPECT_FALSE(DeleteCharge(charge));

    EXPECT_TRUE(DeleteTopUp(forty));
    // Without the 40 the sum is 60 - 250 = -190. The deleted row can no longer be confirmed, so
    // the next call returns false.
    EXPECT_DOUBLE_EQ(stored(id), -190);
    EXPECT_FALSE(ConfirmTopUp(forty, kDay, 5));
    // A new top-up of 0 leaves it; confirming it stores the new sum.
    const qint64 row = AddTopUp("000005", kDay);
    EXPECT_DOUBLE_EQ(stored(id), -190);
    // A negative amount is accepted and lowers the balance: -190 - 20 = -210.
    EXPECT_TRUE(ConfirmTopUp(row, kDay, -20));
    EXPECT_DOUBLE_EQ(stored(id), -210);
}

TEST_F(MemberCardsTest, DeletingAllChargesOfANumberStoresItsBalanceAndLeavesOtherNumbers) {
    const qint64 id = addCard("000009");
    // This number begins with the other one, so a deletion that matched by prefix would take its
    // charge too.
    addCard("0000090");
    topUp("000009", 100);
    addCharge("000009", 120);
    addCharge("000009", 80);
    addCharge("0000090", 5);
    // The result is the number of rows deleted, and 0 on the second call is no error. The balance
    // returns to the top-up of 100 alone.
    EXPECT_EQ(DeleteCharges("000009"), 2);
    EXPECT_DOUBLE_EQ(stored(id), 100);
    EXPECT_EQ(charges("000009"), 0);
    EXPECT_EQ(charges("0000090"), 1);
    EXPECT_EQ(DeleteCharges("000009"), 0);
    // A number no card carries: its charges go, nothing else changes.
    addCharge("777777", 9);
    EXPECT_EQ(DeleteCharges("777777"), 1);
    EXPECT_DOUBLE_EQ(stored(id), 100);
}

TEST_F(MemberCardsTest, DeleteCascadeComparesTheWholeNumberAndKeepsAnotherCardsRows) {
    const qint64 seven = addCard("000007");
    addCard("0000070");
    for (const char* no : {"000007", "0000070"}) {
        addCharge(no, 10);
        addCharge(no, 20);
        topUp(no, 30);
    }
    EXPECT_TRUE(DeleteCard(seven));
    EXPECT_EQ(cardNo(seven), "");
    EXPECT_EQ(charges("000007"), 0);
    EXPECT_EQ(topUps("000007"), 0);
    EXPECT_EQ(charges("0000070"), 2);
    EXPECT_EQ(topUps("0000070"), 1);
    EXPECT_FALSE(DeleteCard(seven));

    // Two cards on one number: the rows go with the last of them.
    const qint64 a = addCard("000008");
    const qint64 b = addCard("000008");
    addCharge("000008", 5);
    topUp("000008", 5);
    // Once b is withdrawn, a still carries 000008, so the charge and top-up stay until a is
    // deleted as well.
    EXPECT_TRUE(WithdrawCard(b));
    EXPECT_EQ(cardNo(a), "000008");
    EXPECT_EQ(charges("000008"), 1);
    EXPECT_EQ(topUps("000008"), 1);
    EXPECT_TRUE(DeleteCard(a));
    EXPECT_EQ(charges("000008"), 0);
    EXPECT_EQ(topUps("000008"), 0);
}

TEST_F(MemberCardsTest, RenumberingCarriesTopUpsAndChargesAndRefusesATakenNumber) {
    const qint64 one = addCard("000001");
    addCard("000002");
    addCharge("000001", 25);
    topUp("000001", 100);

    // Blanks around the number are ignored in the comparison, and a card's own number does not
    // count as taken.
    EXPECT_TRUE(CardNoTaken(one, " 000002 "));
    EXPECT_FALSE(CardNoTaken(one, "000001"));
    const QStringList before = snapshot();
    EXPECT_EQ(RenumberCard(one, "000002"), RenumberResult::Duplicate);
    EXPECT_EQ(DuplicateCardNoText("000002"), "卡号<000002>重复，请重新修改卡号!");
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(RenumberCard(one, " 000009 "), RenumberResult::Done);
    EXPECT_EQ(cardNo(one), "000009");
    EXPECT_EQ(charges("000009"), 1);
    EXPECT_EQ(topUps("000009"), 1);
    EXPECT_EQ(charges("000001") + topUps("000001"), 0);
    EXPECT_DOUBLE_EQ(stored(one), 75);
    // 000010 is free, so the result comes from the unknown id and not from a clash.
    EXPECT_EQ(RenumberCard(9999, "000010"), RenumberResult::UnknownCard);

    // The rows of a number another card still carries stay with it.
    const qint64 c = addCard("000003");
    addCard("000003");
    addCharge("000003", 7);
    EXPECT_EQ(RenumberCard(c, "000004"), RenumberResult::Done);
    EXPECT_EQ(cardNo(c), "000004");
    EXPECT_EQ(charges("000003"), 1);
    EXPECT_EQ(charges("000004"), 0);
}

TEST_F(MemberCardsTest, AFailureAfterAnyWriteLeavesTheThreeTablesAsTheyWere) {
    const qint64 one = addCard("000001");
    addCharge("000001", 25);
    const qint64 row = topUp("000001", 100);
    const auto snap = [this] { return snapshot(); };

    // The numbers 2, 4 and 3 are the writes each operation makes, checked again by CountedWrites
    // below. A change that adds or drops a write in one of them has to update both places.
    ExpectEachWriteUndone("a top-up confirm", 2, [&] { ConfirmTopUp(row, kDay, 60); }, snap);
    ExpectEachWriteUndone("a renumbering", 4, [&] { RenumberCard(one, "000009"); }, snap);
    ExpectEachWriteUndone("the delete cascade", 3, [&] { DeleteCard(one); }, snap);

    // These runs take effect, so they follow the undone ones, and the deletion comes last. The
    // card is addressed by id, which the renumbering leaves alone, and afterwards all three tables
    // are empty.
    EXPECT_EQ(CountedWrites([&] { ConfirmTopUp(row, kDay, 60); }), 2);
    EXPECT_EQ(CountedWrites([&] { RenumberCard(one, "000009"); }), 4);
    EXPECT_EQ(CountedWrites([&] { DeleteCard(one); }), 3);
    EXPECT_EQ(snapshot(), QStringList({"--", "--", "--"}));
}

// The variable exists for its initializer, which registers the workers before main looks them up
// for --worker. What a worker returns becomes the exit code of its process.
const bool registered = [] {
    // args: go file, data root, how many: adds cards, printing their numbers.
    RegisterWorker("add-cards", [](const QStringList& args) {
        // Must be set before the first database call, so that the child works in the folder of the
        // test that started it. WaitForGo then holds it back until the go file lets both children
        // start together.
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        for (int i = 0; i < args.value(2).toInt(); ++i) std::cout << AddCard(kDay).cardNo.toStdString() << '\n';
        std::cout.flush();
        return 0;
    });
    // args: go file, data root, card number, how many: confirms top-ups of 1.
    RegisterWorker("top-ups", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        for (int i = 0; i < args.value(3).toInt(); ++i)
            if (!ConfirmTopUp(AddTopUp(args.value(2), kDay), kDay, 1)) return 1;
        return 0;
    });
    return true;
}();

TEST_F(MemberCardsTest, TwoWorkstationsAddingCardsNeverShareANumber) {
    const QString go = home() + "/go";
    // Both processes read the last number and insert after it. If those two steps could interleave
    // between processes, both would print the same number and the set below would be smaller than
    // the printed count.
    const auto out = RunWorkersTogether(go, {{"add-cards", go, home(), "50"}, {"add-cards", go, home(), "50"}});
    QSet<QString> numbers;
    int printed = 0;
    for (const auto& o : out)
        for (const auto& line : QString::fromUtf8(o).split('\n', Qt::SkipEmptyParts)) {
            numbers.insert(line.trimmed());
            ++printed;
        }
    EXPECT_EQ(printed, 100);
    EXPECT_EQ(numbers.size(), 100);
    EXPECT_EQ(card()->scalar("SELECT count(DISTINCT 卡号) FROM 会员表").toInt(), 100);
}

TEST_F(MemberCardsTest, TwoWorkstationsToppingUpOneCardLoseNoTopUp) {
    const qint64 id = addCard("000001");
    addCharge("000001", 30);
    const QString go = home() + "/go";
    RunWorkersTogether(go, {{"top-ups", go, home(), "000001", "50"}, {"top-ups", go, home(), "000001", "50"}});
    EXPECT_EQ(topUps("000001"), 100);
    // 100 confirmed top-ups of 1 less the charge of 30 make 70. A balance stored from a sum that
    // missed the other process's row would fall short of it.
    EXPECT_DOUBLE_EQ(stored(id), 100 - 30);
}

}  // namespace

// Only a card whose 性质 is 有效 and whose 有效日期 (its last day) has not passed may be charged or
// give its discount; a charge to any other stores nothing, and the refusal names the card and why.
TEST_F(MemberCardsTest, OnlyAValidCardWithinItsDateIsCharged) {
    // An empty refusal goes with a usable card. 000005 is both 注销 and past its date, and the state
    // decides, so the text does not mention the date. 000007 shows that a trailing blank in the
    // state and a time after the date do no harm.
    const struct Case {
        const char *no, *state, *lastDay;
        CardStanding standing;
        const char* refusal;
    } cases[] = {
        {"000001", "有效", "2026-03-14", CardStanding::Usable, ""},  // its last day is the business date
        {"000002", "有效", "3010-01-01", CardStanding::Usable, ""},
        {"000003", "有效", "2026-03-13", CardStanding::Expired, "会员卡<000003>已过有效日期2026-03-13,不能使用!"},
        {"000004", "挂失", "3010-01-01", CardStanding::NotValid, "会员卡<000004>已挂失,不能使用!"},
        {"000005", "注销", "2026-03-13", CardStanding::NotValid, "会员卡<000005>已注销,不能使用!"},
        {"000006", "", "3010-01-01", CardStanding::NotValid, "会员卡<000006>不是有效卡,不能使用!"},
        {"000007", "有效 ", "2026-03-14 00:00:00", CardStanding::Usable, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.no);
        const qint64 id = addCard(k.no, 100);
        // addCard writes 有效 and no last day, so the case's own state and date are put in before
        // ReadCard.
        card()->exec("UPDATE 会员表 SET 性质=?, 有效日期=? WHERE 编号=?", {k.state, k.lastDay, id});
        const std::optional<Card> c = ReadCard(k.no);
        ASSERT_TRUE(c);
        EXPECT_EQ(StandingOn(*c, kDay), k.standing);
        EXPECT_EQ(UnusableCardText(*c, StandingOn(*c, kDay)), QString::fromUtf8(k.refusal));
        EXPECT_EQ(CardRefusal(c, kDay.toString("yyyy-MM-dd")), QString::fromUtf8(k.refusal));

        const QStringList before = snapshot();
        auto conn = card();
        // The caller owns the transaction and commits it even after a refusal, so an unchanged
        // snapshot proves that ChargeCard wrote nothing, not that a rollback hid it. The
        // connection is to the card database itself, hence "main" as the schema name.
        db::Transaction t(*conn);
        QString why;
        const ChargeResult r =
            ChargeCard(*conn, {k.no, kDay.toString("yyyy-MM-dd"), "大厅", "8", "K1", 30, 41}, "main", &why);
        t.commit();
        EXPECT_EQ(r, k.standing == CardStanding::Usable ? ChargeResult::Done : ChargeResult::Unusable);
        EXPECT_EQ(why, QString::fromUtf8(k.refusal));
        if (r == ChargeResult::Done) {
            EXPECT_EQ(charges(k.no), 1);
            // The card has no top-ups, so the charge of 30 goes entirely against its overdraft
            // limit of 100.
            EXPECT_EQ(stored(id), -30);
        } else {
            EXPECT_EQ(snapshot(), before);
        }
    }
    // The day after its last day the card is refused; a number no card has is refused as unknown.
    EXPECT_EQ(StandingOn(*ReadCard("000001"), kDay.addDays(1)), CardStanding::Expired);
    EXPECT_EQ(CardRefusal(ReadCard("000001"), kDay.addDays(1).toString("yyyy-MM-dd")),
              "会员卡<000001>已过有效日期2026-03-14,不能使用!");
    // ReadCard gives no card here, and CardRefusal takes the empty optional and answers with the
    // text for an unknown number.
    EXPECT_EQ(CardRefusal(ReadCard("999999"), kDay.toString("yyyy-MM-dd")), "非法卡号!请重新输入");
}
