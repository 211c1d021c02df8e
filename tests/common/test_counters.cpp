// Counters counted in digits: long numbers, the stored width, a counter that holds no number
// (told once, the next number one no row holds), and numbers that never repeat, also with two
// workstations taking from one counter at once.
#include "Fixture.h"

#include "common/Counters.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TestMode.h"

#include <QCoreApplication>
#include <QSet>
#include <iostream>

namespace {

std::shared_ptr<db::Connection> open(const QString& path) { return db::Connection::open(path); }

class DigitCountersTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        SetCounterNoticeHook([this](const QString& text) { told << text; });
    }
    void setCash(int row, const QString& v) { WritePositional(MenuDbPath(), "编号参数", "内容", row, v); }
    void setDoc(int row, const QString& v) { WritePositional(CarDbPath(), "基本参数", "内容", row, v); }
    QString doc(int row) { return PositionalTable(CarDbPath(), "基本参数", "内容").text(row); }
    QString cash(int row) { return PositionalTable(MenuDbPath(), "编号参数", "内容").text(row); }
    QStringList told;
};

// Each style from one stored text: the voucher counter (keeps its width), a document counter
// (made whole first) and the bill counter (plain digits).
TEST_F(DigitCountersTest, TheNextNumberIsCountedInTheDigits) {
    const struct {
        QString stored, voucher, document, bill;
    } cases[] = {
        {"12345678901234567", "12345678901234568", "12345678901234568", "12345678901234568"},
        {"9007199254740992", "9007199254740993", "9007199254740993", "9007199254740993"},
        {"9223372036854775807", "9223372036854775808", "9223372036854775808", "9223372036854775808"},
        {"99999999999999999999999", "100000000000000000000000", "100000000000000000000000",
         "100000000000000000000000"},
        {"0099", "0100", "100", "100"},
        {"000123", "000124", "124", "124"},
        {"999", "1000", "1000", "1000"},
        {"7", "8", "8", "8"},
        {" 41 ", "0042", "42", "42"},
        {"41abc", "00042", "42", "42"},
        {"+5", "06", "6", "6"},
        // Written otherwise: counted as before while a double holds the number exactly.
        {"12.5", "0014", "13", "14"},
        {"13.5", "0014", "15", "14"},
        {"&H10", "0017", "17", "17"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored.toStdString());
        setDoc(29, k.stored);
        EXPECT_EQ(NextDocNo("采购凭证"), k.voucher);
        EXPECT_EQ(ReserveDocNo("采购凭证"), k.voucher);
        EXPECT_EQ(doc(29), k.voucher);
        setDoc(7, k.stored);
        EXPECT_EQ(ReserveDocumentNo(7), k.document);
        EXPECT_EQ(doc(7), k.document);
        setCash(1, k.stored);
        EXPECT_EQ(NextCashNo("帐单编号"), k.bill);
        EXPECT_EQ(ReserveCashNo("帐单编号"), k.bill);
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();

    // The card numbers count with the same digits.
    EXPECT_EQ(DigitsPlusOne("0099"), "0100");
    EXPECT_EQ(DigitsPlusOne("999"), "1000");
    EXPECT_EQ(CountedDigits(" 00 12 x"), "12");
    EXPECT_EQ(CountedDigits("000"), "0");
    for (const char* none : {"", "abc", "-4", "12.5", "1e3", "1e400", "１２"})
        EXPECT_EQ(CountedDigits(QString::fromUtf8(none)), std::nullopt) << none;
}

// A counter that holds no number counts on after the highest plain number its rows hold, so the
// number handed out is one no row holds; it is told once, naming the counter.
TEST_F(DigitCountersTest, ACounterWithoutANumberIsToldOnceAndCountsOnAfterItsRows) {
    auto car = open(CarDbPath());
    for (const char* v : {"1234", "A-99999", "00977", "1e9"})
        car->exec("INSERT INTO 进货结帐单 (帐单凭证) VALUES (?)", {QString::fromUtf8(v)});
    car->exec("INSERT INTO 进库表 (采购单号, 订货单号) VALUES ('500', '12345678901234567890')");
    car->exec("INSERT INTO 出库表 (销售单号) VALUES ('77')");
    car->exec("INSERT INTO 库存表 (编码) VALUES ('A1'), ('0099')");
    open(CashDbPath())->exec("INSERT INTO 台面表 (台号, 帐单编号) VALUES ('T1', '300')");
    open(LibDbPath())->exec("INSERT INTO 帐单表 (帐单编号) VALUES ('301')");
    open(MenuDbPath())->exec("INSERT INTO 已点菜单表 (菜单编号) VALUES (45)");

    const struct {
        QString stored;
        std::function<QString()> next;
        QString number, name;
    } cases[] = {
        {"abc", [] { return ReserveDocNo("采购凭证"); }, "1235", "采购凭证"},
        {"1e400", [] { return ReserveDocumentNo(7); }, "12345678901234567891", "进货单号"},
        {"", [] { return ReserveDocumentNo(8); }, "78", "销售单号"},
        {"1e30", [] { return ReserveDocNo("库存商品编号"); }, "0100", "库存商品编号"},
        {"12345678901234567.5", [] { return ReserveDocNo("库存商品编号"); }, "0000000000000000100", "库存商品编号"},
        {"-", [] { return ReserveCashNo("帐单编号"); }, "302", "帐单编号"},
        {"NaN", [] { return ReserveCashNo("菜单编号"); }, "46", "菜单编号"},
    };
    const int rows[] = {29, 7, 8, 31, 31, 1, 2};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.stored.toStdString());
        told.clear();
        if (i < 5) setDoc(rows[i], k.stored);
        else setCash(rows[i], k.stored);
        if (i == 0) { EXPECT_EQ(NextDocNo("采购凭证"), k.number); }  // the proposal, told already
        EXPECT_EQ(k.next(), k.number);
        EXPECT_EQ(told, QStringList{CounterNoticeText(k.name, k.stored)});
        EXPECT_EQ(i < 5 ? doc(rows[i]) : cash(rows[i]), k.number);  // counts on from here, untold
        EXPECT_NE(k.next(), k.number);
        EXPECT_EQ(told.size(), 1);
    }
    EXPECT_EQ(CounterNoticeText("采购凭证", "abc"), "编号<采购凭证>中的<abc>不是数字,新编号接着已用的最大编号!");

    // The same text again is not told again; without rows the count starts at 1.
    told.clear();
    setDoc(28, "abc");
    EXPECT_EQ(NextDocNo("销售凭证"), "001");
    EXPECT_EQ(NextDocNo("销售凭证"), "001");
    EXPECT_EQ(told.size(), 1);
}

// Inside a caller's unit of work the rows are read in it and a rollback leaves the counter as it
// was; the message waits until the unit has ended and is shown once.
TEST_F(DigitCountersTest, TheMessageWaitsUntilTheUnitOfWorkHasEnded) {
    ui::SetTestMode(true);
    ui::ClearShownMessages();
    SetCounterNoticeHook({});
    open(CarDbPath())->exec("INSERT INTO 进库表 (采购单号) VALUES ('41')");
    setDoc(7, "1e400");
    {
        db::UnitOfWork u(CarDbPath());
        u.db().exec("INSERT INTO 进库表 (采购单号) VALUES ('42')");
        EXPECT_EQ(ReserveDocumentNo(u.db(), 7), "43");  // sees the row of its own unit
        EXPECT_TRUE(ui::ShownMessages().empty());
    }  // rolled back
    EXPECT_EQ(doc(7), "1e400");
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, CounterNoticeText("进货单号", "1e400"));
    {
        db::UnitOfWork u(CarDbPath());
        EXPECT_EQ(ReserveDocumentNo(u.db(), 7), "42");
        u.commit();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);  // the same counter text, told once
    EXPECT_EQ(doc(7), "42");
    ui::ClearShownMessages();
}

// Numbers taken one after another from past the point where doubles repeat never repeat.
TEST_F(DigitCountersTest, ManyNumbersTakenNeverRepeat) {
    for (const char* start : {"9007199254740990", "9223372036854775800", "12345678901234567", "999999999999999990"}) {
        SCOPED_TRACE(start);
        setDoc(7, start);
        setDoc(29, start);
        QSet<QString> documents, vouchers;
        for (int i = 0; i < 40; ++i) {
            documents.insert(ReserveDocumentNo(7));
            vouchers.insert(ReserveDocNo("采购凭证"));
        }
        EXPECT_EQ(documents.size(), 40);
        EXPECT_EQ(vouchers.size(), 40);
        QString last = start;
        for (int i = 0; i < 40; ++i) last = DigitsPlusOne(last);
        EXPECT_EQ(doc(7), last);
        EXPECT_EQ(doc(29), last);
        EXPECT_TRUE(documents.contains(last) && vouchers.contains(last));
    }
    setDoc(7, "9223372036854775806");
    EXPECT_EQ(ReserveDocumentNo(7), "9223372036854775807");
    EXPECT_EQ(ReserveDocumentNo(7), "9223372036854775808");
    EXPECT_EQ(ReserveDocumentNo(7), "9223372036854775809");
}

const bool registered = [] {
    RegisterWorker("reserve-document", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            for (int i = 0; i < n; ++i) std::cout << ReserveDocumentNo(7).toStdString() << '\n';
        });
    });
    return true;
}();

// Two workstations taking document numbers at once, past 2^53: every number once.
TEST_F(DigitCountersTest, TwoWorkstationsTakingLongNumbersNeverShareOne) {
    ASSERT_TRUE(registered);
    setDoc(7, "9007199254740990");
    const QString go = home() + "/go";
    const QStringList args{"reserve-document", home(), "100", go};
    QSet<QString> seen;
    int total = 0;
    for (const QByteArray& out : RunWorkersTogether(go, {args, args}))
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty()) {
                seen.insert(QString::fromUtf8(line));
                ++total;
            }
    EXPECT_EQ(total, 200);
    EXPECT_EQ(seen.size(), 200);
    EXPECT_EQ(doc(7), "9007199254741190");
    EXPECT_TRUE(seen.contains("9007199254740991") && seen.contains("9007199254741190"));
}

}  // namespace
