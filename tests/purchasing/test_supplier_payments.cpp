// Paying suppliers over car.mdb of a fresh program folder: the allocation, the full and the
// partial settlement of a supplier, one document's payment and its discount, the voucher
// counter; each payment whole or not at all, also with two workstations at once.
#include "Fixture.h"
#include "PaymentData.h"
#include "WholeOrNothing.h"

#include "common/Counters.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

#include <QFile>
#include <iostream>

namespace {

using namespace purchasing;
using namespace paydata;

// A posted open receipt (a return when the amount is below 0) of supplier 7 甲.
qint64 addDoc(double amount, const QString& number, double subtotal = -1, qint64 supplier = 7) {
    auto c = car();
    // The sign of the amount picks receipt or return. A subtotal below 0 means "same as the
    // amount", so a 小计 that differs from 金额 can only be given as 0 or more. The name stays 甲 for
    // other supplier numbers too.
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 小计, 金额, 入库, 结清) "
            "VALUES (?, ?, '甲', ?, '2026-12-01', ?, ?, 1, 0)",
            {amount < 0 ? "进货退货" : "进货", number, supplier, subtotal < 0 ? amount : subtotal, amount});
    return c->lastInsertId();
}
// A payment row as an earlier payment would have left it. Document 0 stands for a row that covers
// the supplier as a whole.
void addRow(qint64 doc, double amount, bool settled = false, bool inSummary = false) {
    car()->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 供应商编号, 本次付款, 结清, 标志) "
                "VALUES ('2026-12-02', ?, '', '甲', 7, ?, ?, ?)",
                {doc, amount, settled, inSummary});
}
bool settled(qint64 doc) { return cell("SELECT 结清 FROM 进库表 WHERE 编号=?", {doc}).toBool(); }
double amountOf(qint64 doc) { return cell("SELECT 金额 FROM 进库表 WHERE 编号=?", {doc}).toDouble(); }
// The counter is found by position, the 29th row of 基本参数 in rowid order; clear() resets the same
// row, so the two offsets must stay equal.
QString voucherCounter() { return cell("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 28").toString(); }

void clear() {
    auto c = car();
    for (const char* t : {"进库表", "进货结帐单", "内部帐务"}) c->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
    // Forgetting the sequences lets 编号 start at 1 again, which the expected rows such as
    // "3:50:0:1" depend on.
    c->exec("DELETE FROM sqlite_sequence");
    c->exec("UPDATE 基本参数 SET 内容='0' WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 28)");
}

// Amounts shown with two decimals unless a test says otherwise: what is owed counts as shown.
class SupplierPaymentsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Decimals = 2;
    }
    void TearDown() override {
        // Decimals is shared by the whole program, and one test ends with it at 0; the next test
        // must not inherit that.
        Decimals = 2;
        ProgramFolderTest::TearDown();
    }
};

// Partial settlements: 350 over 100, 200 and 300 closes the first two and leaves 50 for the third.
// A balance below 0 adds to what can be handed out, so 100 paid over -300 and 500 gives the second
// 400.
TEST_F(SupplierPaymentsTest, TheAmountMeetsSmallerBalancesFirstAndPartialSettlementsWriteTheirRows) {
    struct Case {
        std::vector<double> balances;
        double amount;
        std::vector<double> shares;
        std::vector<bool> settled;
        // Each text reads document:本次付款:结清:标志. Once a document is closed, the whole amount stands
        // in a row of document 0, and the share of the one left open gets a row with 标志 1, even a
        // share of 0. Adding the rows with 标志 0 therefore gives the amount paid exactly once. With
        // nothing closed, as for 60, the share is an ordinary row and there is no summary row.
        QStringList rows;  // by document index + 1 (0: none)
    };
    const Case cases[] = {
        {{100, 200, 300}, 350, {100, 200, 50}, {true, true, false}, {"3:50:0:1", "0:350:0:0"}},
        {{100, 200}, 60, {60, 0}, {false, false}, {"1:60:0:0"}},
        {{100, 200}, 100, {100, 0}, {true, false}, {"2:0:0:1", "0:100:0:0"}},
        {{-300, 500}, 100, {-300, 400}, {true, false}, {"2:400:0:1", "0:100:0:0"}},
        // a refund that closes a document keeps its summary row
        {{-300, 500}, -150, {-300, 150}, {true, false}, {"2:150:0:1", "0:-150:0:0"}},
        // equal balances meet in ascending 编号
        {{200, 200}, 300, {200, 100}, {true, false}, {"2:100:0:1", "0:300:0:0"}},
    };
    for (const Case& k : cases) {
        // Every case needs documents numbered from 1 and no earlier payments, or neither ids nor
        // balances would match.
        clear();
        std::vector<qint64> ids;
        for (double b : k.balances) ids.push_back(addDoc(b, QString::number(ids.size() + 1)));
        const auto list = listed();
        // The allocation is checked by itself first, then the settlement is given the same list
        // and must reach the same result in the tables.
        const auto shares = Allocate(list, k.amount);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_DOUBLE_EQ(*shares[i], k.shares[i]) << k.amount;
        const PayResult r = SupplierPayments::SettleSupplier(7, list, payment(k.amount));
        ASSERT_TRUE(r.done());
        EXPECT_EQ(r.kind, SettleKind::Partial);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(settled(ids[i]), k.settled[i]) << k.amount << ' ' << i;
        EXPECT_EQ(rows(), k.rows) << k.amount;
        // The cash figure follows the amount with its sign, so the refund of 150 counts as -150.
        EXPECT_DOUBLE_EQ(cashOut(), k.amount);
    }
}

TEST_F(SupplierPaymentsTest, AFullSettlementClosesTheTickedAndTheSummaryRowsNeverAnUntickedOnes) {
    // With the 200 and 10 paid below, the balances are 300, 300 and 40. Equal balances go by 编号,
    // so the first gets its full 300 and the second the remaining 100, which becomes its 金额.
    const qint64 a = addDoc(500, "1"), b = addDoc(300, "2"), c = addDoc(50, "3");
    addRow(a, 200);
    addRow(c, 10);
    addRow(0, 900);  // an earlier summary row
    // 实付结清 at 400: the first keeps 500 (share 300), the second is cut to 100.
    const PayResult r = SupplierPayments::SettleSupplier(7, listed({true, true, false}), payment(400, true));
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.kind, SettleKind::Full);
    EXPECT_DOUBLE_EQ(amountOf(a), 500);
    EXPECT_DOUBLE_EQ(amountOf(b), 100);
    EXPECT_TRUE(settled(a) && settled(b));
    EXPECT_FALSE(settled(c));
    // Closing the first document also closes its earlier row of 200, and the older summary row of
    // 900 is closed with it. The row of the unticked third document stays open.
    EXPECT_EQ(rows(), (QStringList{"1:200:1:0", "3:10:0:0", "0:900:1:0", "0:400:1:0"}));
    // One document left: the full-payment row names it.
    EXPECT_TRUE(SupplierPayments::SettleSupplier(7, listed(), payment(40)).done());
    EXPECT_EQ(rows().last(), "3:40:1:0");
    // Paying the last 40 (50 - 10) closes the third document's earlier row as well. coalesce makes
    // a row without a 结清 value count as open.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单 WHERE coalesce(结清,0)=0").toInt(), 0);
}

TEST_F(SupplierPaymentsTest, TooMuchAChangeMeanwhileOrNoAmountWritesNothing) {
    struct Owed {
        double amount, owed;
        bool exceeds;
    };
    // For a supplier who owes money back, only the exact balance passes: against -300, both -400
    // and -100 are refused. Against a positive balance, anything from 0 up to it is accepted here.
    for (const Owed& k : {Owed{350, 300, true}, Owed{300, 300, false}, Owed{0, 100, false}, Owed{-400, -300, true},
                          Owed{-100, -300, true}, Owed{-300, -300, false}})
        EXPECT_EQ(ExceedsOwed(k.amount, k.owed), k.exceeds) << k.amount << ' ' << k.owed;
    EXPECT_EQ(OnlyNeedsMessage("-300"), "本次结帐只需-300元!");

    const qint64 a = addDoc(-300, "1");
    const std::string before = snapshot();
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, listed(), payment(-400)).status, PayStatus::TooMuch);
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, listed(), payment(0)).status, PayStatus::TooMuch);
    // The amount itself would be accepted, so the refusal comes from the empty method alone.
    Payment noMethod = payment(-300);
    noMethod.method.clear();
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, listed(), noMethod).status, PayStatus::Nothing);
    // This list must be read before the row below is added: it still shows -300 when only -200 is
    // left, which is the state a second workstation works from.
    const auto shown = listed();
    addRow(a, -100);  // another workstation paid meanwhile
    const std::string paidMeanwhile = snapshot();
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, shown, payment(-300)).status, PayStatus::Changed);
    // A single document is guarded the same way, here by the balance passed in as it was shown.
    EXPECT_EQ(SupplierPayments::PayDocument(a, -300, payment(-300)).status, PayStatus::Changed);
    EXPECT_EQ(snapshot(), paidMeanwhile);
    // Shows that the snapshot does notice a payment row; without this the equality above could
    // hold for a snapshot that sees nothing.
    EXPECT_NE(before, paidMeanwhile);
}

TEST_F(SupplierPaymentsTest, OneDocumentTakesANegativeAmountOnlyAsARefundOfItsBalance) {
    struct Case {
        double amount, owed;
        DocumentAmount check;
    };
    // Unlike a supplier's settlement, one document may be refunded in part: -5 of -20 is within,
    // -25 goes beyond it. A positive amount on a negative balance is too much, and a negative one
    // on a balance of 0 or more is refused as negative.
    for (const Case& k : {Case{-5, 100, DocumentAmount::Negative}, Case{-5, -20, DocumentAmount::Within},
                          Case{-25, -20, DocumentAmount::TooMuch}, Case{5, -20, DocumentAmount::TooMuch},
                          Case{-20, -20, DocumentAmount::Within}, Case{0, -20, DocumentAmount::Within},
                          Case{0, 0, DocumentAmount::Within}, Case{-1, 0, DocumentAmount::Negative},
                          Case{100, 100, DocumentAmount::Within}, Case{101, 100, DocumentAmount::TooMuch}})
        EXPECT_EQ(CheckDocumentAmount(k.amount, k.owed), k.check) << k.amount << ' ' << k.owed;
    const qint64 d = addDoc(100, "1");
    const std::string before = snapshot();
    EXPECT_EQ(SupplierPayments::PayDocument(d, 100, payment(-5)).status, PayStatus::Negative);
    EXPECT_EQ(snapshot(), before);
    const qint64 r = addDoc(-20, "2");
    ASSERT_TRUE(SupplierPayments::PayDocument(r, -20, payment(-5)).done());
    EXPECT_EQ(rows().last(), QString("%1:-5:0:0").arg(r));
    EXPECT_DOUBLE_EQ(cashOut(), -5);
    // -15 of the refund is still to come, so the return stays open.
    EXPECT_FALSE(settled(r));
}

// What is owed counts as the windows show it: with no decimals, 300 settles 300.40.
TEST_F(SupplierPaymentsTest, TheFigureShownSettlesAtWhatIsPaid) {
    struct Case {
        int decimals;
        std::vector<double> balances;
        double amount;
        SettleKind kind;
        std::vector<double> amountsAfter;  // each document's 金额
        std::vector<bool> settled;
    };
    // Without decimals, 100.20 + 200.20 = 300.40 is shown as 300, so 300 settles in full: the
    // first keeps 100.20 and the second is cut to 300 - 100.20 = 199.80. With two decimals the
    // same 300 falls 0.40 short, so the second document keeps its 金额 and stays open.
    const Case cases[] = {
        {0, {100.20, 200.20}, 300, SettleKind::Full, {100.20, 199.80}, {true, true}},
        {0, {170.40}, 170, SettleKind::Full, {170}, {true}},
        {0, {170.40}, 170.40, SettleKind::Full, {170.40}, {true}},
        {0, {170.40}, 160, SettleKind::Partial, {170.40}, {false}},
        {1, {170.44}, 170.4, SettleKind::Full, {170.40}, {true}},
        {2, {100.20, 200.20}, 300, SettleKind::Partial, {100.20, 200.20}, {true, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        clear();
        // Set before the settlement, as the number of decimals decides whether the amount counts
        // as the whole balance.
        Decimals = std::int16_t(k.decimals);
        std::vector<qint64> ids;
        for (double b : k.balances) ids.push_back(addDoc(b, QString::number(ids.size() + 1)));
        const PayResult r = SupplierPayments::SettleSupplier(7, listed(), payment(k.amount));
        ASSERT_TRUE(r.done());
        EXPECT_EQ(r.kind, k.kind);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_DOUBLE_EQ(amountOf(ids[i]), k.amountsAfter[i]) << i;
            EXPECT_EQ(settled(ids[i]), k.settled[i]) << i;
        }
        // The one document's payment by the same rule.
        if (ids.size() != 1) continue;
        // The settlement above has already closed the document, so it is built again unpaid before
        // PayDocument is tried on it.
        clear();
        const qint64 d = addDoc(k.balances[0], "1");
        const PayResult one = SupplierPayments::PayDocument(d, k.balances[0], payment(k.amount));
        ASSERT_TRUE(one.done());
        EXPECT_EQ(one.settled, k.settled[0]);
        EXPECT_DOUBLE_EQ(amountOf(d), k.amountsAfter[0]);
    }
    // A figure shown above what is owed (171 for 170.60) asks too much.
    clear();
    Decimals = 0;
    const qint64 d = addDoc(170.60, "1");
    // Rounding only helps downwards: 171 is the figure shown, but it would pay 0.40 more than the
    // 170.60 owed.
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, listed(), payment(171)).status, PayStatus::TooMuch);
    EXPECT_EQ(SupplierPayments::PayDocument(d, 170.60, payment(171)).status, PayStatus::TooMuch);
}

TEST_F(SupplierPaymentsTest, OneDocumentIsDiscountedAndPaidUntilItIsSettled) {
    const qint64 d = addDoc(200, "9");
    // 折扣 is the percentage that remains to be paid: 200 x 85 / 100 = 170. It is applied to 小计, not
    // to the 金额 already reduced, which is why the 120 below can bring back 200.
    EXPECT_DOUBLE_EQ(*SupplierPayments::ApplyDocumentDiscount(d, 85), 170);
    EXPECT_DOUBLE_EQ(cell("SELECT 折扣 FROM 进库表 WHERE 编号=?", {d}).toDouble(), 85);
    EXPECT_DOUBLE_EQ(*SupplierPayments::ApplyDocumentDiscount(d, 120), 200);  // out of range: none
    EXPECT_DOUBLE_EQ(*SupplierPayments::ApplyDocumentDiscount(d, 85), 170);

    Payment part = payment(100);
    // An empty summary is replaced by a text made of method, supplier, amount and handler, and the
    // result returns it.
    part.summary.clear();
    // The second argument is the balance the caller believes is open, so it has to follow each
    // payment: 170 first, 70 after the 100.
    PayResult r = SupplierPayments::PayDocument(d, 170, part);
    ASSERT_TRUE(r.done());
    EXPECT_FALSE(r.settled);
    EXPECT_EQ(r.summary, "【现金】付款给【甲】100元:张三");
    EXPECT_EQ(SupplierPayments::PayDocument(d, 70, payment(80)).status, PayStatus::TooMuch);
    r = SupplierPayments::PayDocument(d, 70, payment(70));
    ASSERT_TRUE(r.done());
    EXPECT_TRUE(r.settled && settled(d));
    // The payment that settles the document also closes the row of the earlier part payment.
    EXPECT_EQ(rows(), (QStringList{"1:100:1:0", "1:70:1:0"}));
    EXPECT_EQ(cell("SELECT group_concat(经手人) FROM 进货结帐单").toString(), "张三,张三");
    EXPECT_DOUBLE_EQ(cashOut(), 170);
    EXPECT_EQ(SupplierPayments::PayDocument(d, 0, payment(0)).status, PayStatus::Changed);  // settled: not paid again
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单").toInt(), 2);
}

TEST_F(SupplierPaymentsTest, AProposedVoucherIsTakenFromTheCounterATypedOneStoredBack) {
    addDoc(100, "1");
    // Supplier 8 keeps this document out of the settlement of supplier 7, so the typed voucher can
    // be tried on a balance of 100.
    const qint64 d = addDoc(100, "2", -1, 8);
    Payment proposed = payment(30);
    // NextDocNo only proposes the number and does not take it; ReserveDocNo below does, which
    // makes the proposal out of date.
    proposed.voucher = NextDocNo("采购凭证");
    proposed.voucherProposed = true;
    EXPECT_EQ(proposed.voucher, "1");
    ReserveDocNo("采购凭证");  // another workstation took 1 meanwhile
    // The voucher in the result is the one really used, so it must be read from there and not from
    // the payment that was handed in.
    EXPECT_EQ(SupplierPayments::SettleSupplier(7, listed(), proposed).voucher, "2");
    EXPECT_EQ(voucherCounter(), "2");
    Payment typed = payment(30);
    typed.voucher = "A-77";
    EXPECT_EQ(SupplierPayments::PayDocument(d, 100, typed).voucher, "A-77");
    EXPECT_EQ(voucherCounter(), "2");  // not a number to count on from
    EXPECT_EQ(cell("SELECT group_concat(帐单凭证) FROM 进货结帐单").toString(), "2,A-77");
}

TEST_F(SupplierPaymentsTest, AFailureAfterAnyWriteOfAPaymentLeavesItAllBeforeOrAllAfter) {
    qint64 one = 0;
    // Run again for each attempt, so it rebuilds everything from clear(). The row of 20 leaves
    // balances of 100, 180 and 300, together 580, the amounts the cases pay in full or in part.
    const auto arrange = [&] {
        clear();
        addDoc(100, "1");
        one = addDoc(200, "2");
        addDoc(300, "3");
        addRow(one, 20);
        addRow(0, 500);
    };
    const auto proposed = [](double amount, bool atPaid = false) {
        Payment p = payment(amount, atPaid);
        // A proposed voucher moves the counter too, so that write has to stand or fall with the
        // rest of the payment.
        p.voucherProposed = true;
        return p;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"full", [&] { SupplierPayments::SettleSupplier(7, listed(), proposed(580, true)); }},
        {"partial", [&] { SupplierPayments::SettleSupplier(7, listed(), proposed(350)); }},
        {"one document", [&] { SupplierPayments::PayDocument(one, 180, proposed(180)); }},
        {"one document typed", [&] { SupplierPayments::PayDocument(one, 180, payment(50)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The lower bound keeps a payment that is refused early, and so writes next to nothing,
        // from passing as whole.
        EXPECT_GE(ExpectWholeOrNothing(arrange, k.change, snapshot), 3);
    }
}

// Initialising this constant registers the worker before any test body runs, so a process started
// in that role can find it by name.
const bool registered = [] {
    // args: program folder, go file, "doc" <id> <owed> or "supplier".
    RegisterWorker("supplier-pay", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // The folder is set first, then both processes wait for the go file, so that their
        // payments overlap as closely as possible.
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            Payment p = payment(args.value(2) == "doc" ? args.value(4).toDouble() : 0);
            p.voucherProposed = true;
            PayResult r;
            if (args.value(2) == "doc") {
                r = SupplierPayments::PayDocument(args.value(3).toLongLong(), args.value(4).toDouble(), p);
            } else {
                const auto list = listed();
                double owed = 0;
                for (const auto& d : list) owed += d.balance;
                // The supplier's worker offers exactly what its own list shows. If the other one
                // has already finished, the list is empty, the amount is 0 and the payment is
                // refused.
                p.amount = owed;
                r = SupplierPayments::SettleSupplier(7, list, p);
            }
            // The test counts the word "paid" in the output, so the text for a refusal must not
            // contain it.
            std::cout << (r.done() ? "paid " + r.voucher.toStdString() : std::string("refused")) << '\n';
        });
    });
    return true;
}();

TEST_F(SupplierPaymentsTest, TwoWorkstationsPayOneDocumentAndOneSupplierOnce) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    // Supplier 9, so that this document is not part of supplier 7's settlement further down.
    const qint64 d = addDoc(100, "1", -1, 9);
    auto outputs = RunWorkersTogether(go, {{"supplier-pay", home(), go, "doc", QString::number(d), "100"},
                                           {"supplier-pay", home(), go, "doc", QString::number(d), "100"}});
    // Which process wins is open, so both outputs are searched together for a single payment.
    EXPECT_EQ((outputs[0] + outputs[1]).count("paid"), 1);
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单").toInt(), 1);

    for (int i = 0; i < 5; ++i) addDoc(100 + i, QString::number(i + 2));
    // A go file left over from the first pair would let the next two start without waiting for
    // each other.
    QFile::remove(go);
    outputs = RunWorkersTogether(go, {{"supplier-pay", home(), go, "supplier"}, {"supplier-pay", home(), go, "supplier"}});
    EXPECT_EQ((outputs[0] + outputs[1]).count("paid"), 1);
    EXPECT_EQ(cell("SELECT count(*) FROM 进库表 WHERE 结清=1").toInt(), 6);
    // The five receipts are 100 to 104, together 510, on top of the single document's 100.
    EXPECT_DOUBLE_EQ(cashOut(), 100 + 510);
    EXPECT_DOUBLE_EQ(cell("SELECT sum(本次付款) FROM 进货结帐单").toDouble(), cashOut());
    EXPECT_EQ(cell("SELECT count(DISTINCT 帐单凭证) FROM 进货结帐单").toInt(), 2);
    // Two payments took two numbers; the refused workers must not have used one up.
    EXPECT_EQ(voucherCounter(), "2");
}

}  // namespace
