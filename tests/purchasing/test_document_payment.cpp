// Paying one purchase document through its window and the confirmation dialog: the
// discount, the checks, the confirmed payment and a settled document shown read only.
#include "Fixture.h"
#include "PaymentData.h"
#include "PaymentWindowTest.h"

#include "app/Areas.h"
#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货单结帐.h"
#include "purchasing/Frm汽配进货结帐确认单.h"
#include "purchasing/SupplierPayments.h"

#include <QPixmap>

namespace {

using namespace paydata;

// Drives one payment window over a fresh car.mdb holding a single unsettled purchase of 200. SetUp
// inserts the document and puts its id in the global DocId, which must happen before open(), since
// no id is passed to the window. confirm() has to be called before the pay button is clicked,
// because it registers the answer the dialog will get. Results are then read back from the
// document, payment and cash book tables, not only from the window.
class DocumentPaymentTest : public PaymentWindowTest {
protected:
    void SetUp() override {
        PaymentWindowTest::SetUp();
        auto c = car();
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 仓库, 小计, 金额, 入库, 结清) "
                "VALUES ('进货', '42', '甲', 7, '2026-12-01', '总仓', 200, 200, 1, 0)");
        // Asked of the connection that ran the insert, because a last insert id belongs to its
        // connection.
        doc = c->lastInsertId();
        DocId = std::int32_t(doc);
    }
    std::unique_ptr<Frm汽配进货单结帐> open() { return loaded<Frm汽配进货单结帐>(); }
    // The confirmation, answered; its owed-after field kept.
    void confirm(bool yes) {
        // The callback runs before the button is pressed, so the fields are filled for a cancelled
        // dialog too. It writes to members because it is called after confirm() has returned.
        answerConfirmation(yes, [this](Frm汽配进货结帐确认单& w) {
            owedAfter = w.Text13->text();
            settledTicked = w.Check1->isChecked();
        });
    }
    qint64 doc = 0;
    // Keeps the value of the last dialog shown; a click that raises no dialog leaves it unchanged.
    QString owedAfter;
    bool settledTicked = false;
};

TEST_F(DocumentPaymentTest, TheDiscountIsStoredAndAConfirmedPaymentSettlesTheDocument) {
    auto w = open();
    EXPECT_EQ(w->Text10->text(), "200.00");
    EXPECT_EQ(w->Text14->text(), "1");
    // 85 is a percentage: 200 x 85% = 170, so the discount is -30. Setting the text is followed by
    // the handler call, which applies it.
    w->Text2->setText("85");
    w->Text2_Enter();
    EXPECT_EQ(w->Text7->text(), "-30.00");
    EXPECT_EQ(w->Text1->text(), "170.00");
    // The discounted amount is in the document row before any payment is confirmed.
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表").toDouble(), 170);

    // Cancelling comes first: the dialog already shows nothing owed and settled ticked, yet no
    // payment row may exist.
    confirm(false);
    w->SmartNetXpButton结帐_Click();
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单").toInt(), 0);
    EXPECT_EQ(owedAfter, "0.00");
    EXPECT_TRUE(settledTicked);

    confirm(true);
    w->SmartNetXpButton结帐_Click();
    EXPECT_TRUE(DataChanged);
    EXPECT_TRUE(cell("SELECT 结清 FROM 进库表").toBool());
    EXPECT_EQ(cell("SELECT 摘要 FROM 进货结帐单").toString(), "【现金】付款给【甲】170.00元:张三");
    EXPECT_EQ(cell("SELECT 帐单凭证 || '/' || 结清 || '/' || 经手人 FROM 进货结帐单").toString(), "1/1/张三");
    EXPECT_DOUBLE_EQ(cell("SELECT 支出 FROM 内部帐务").toDouble(), 170);

    auto again = open();
    EXPECT_EQ(again->statusBar()->panelText(2), "本单据已结帐!     ESC:返回");
    EXPECT_FALSE(again->SmartNetXpButton结帐->isEnabled());
    // The heading row plus the one confirmed payment; the cancelled attempt adds none.
    EXPECT_EQ(again->MSFlexGrid2->rows(), 2);
}

TEST_F(DocumentPaymentTest, MissingEntriesOrTooMuchAreToldAndNothingIsStored) {
    auto w = open();
    struct Case {
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {[&] { w->DBCombo1->setText(""); }, "必须填入付款方式!"},
        {[&] { w->DBCombo2->setText(""); }, "必须填入经手人!"},
        {[&] { w->Text1->setText("abc"); }, "本次付款必须是数字,请重新输入!"},
        {[&] { w->Text1->setText("250"); }, "本次结帐只需200.00元!"},
    };
    // All three fields are made valid again before each case, so only the entry broken by
    // arrange() can cause the message.
    for (const Case& k : cases) {
        w->DBCombo1->setText("现金");
        w->DBCombo2->setText("张三");
        w->Text1->setText("200");
        k.arrange();
        w->SmartNetXpButton结帐_Click();
        EXPECT_EQ(ui::LastMessage(), k.message);
    }
    // The last case typed 250, so the refusal has also put the amount due back in the field.
    EXPECT_EQ(w->Text1->text(), "200.00");
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单").toInt(), 0);
}

// A negative amount only refunds a document that owes the venue, and no more than it owes.
TEST_F(DocumentPaymentTest, ANegativeAmountIsARefundOfANegativeBalanceOnly) {
    struct Case {
        double balance;
        QString typed, message;  // message: empty when stored
        double owedAfter;
    };
    const Case cases[] = {
        {100, "-5", "本次付款不能小于0!", 100},
        {-20, "-5", "", -15},
        {-20, "-20", "", 0},
        {-20, "-25", "本次结帐只需-20.00元!", -20},
        {-20, "5", "本次结帐只需-20.00元!", -20},
        {0, "-1", "本次付款不能小于0!", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString() + " on " + std::to_string(k.balance));
        auto c = car();
        // The checks below sum and count whole tables, so rows of the previous case must go.
        for (const char* t : {"进货结帐单", "内部帐务"}) c->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        c->exec("UPDATE 进库表 SET 小计=?, 金额=?, 结清=0 WHERE 编号=?", {k.balance, k.balance, doc});
        auto w = open();
        w->Text1->setText(k.typed);
        ui::ClearShownMessages();
        confirm(true);
        w->SmartNetXpButton结帐_Click();
        const double paid = cell("SELECT coalesce(sum(本次付款),0) FROM 进货结帐单").toDouble();
        // Owed is amount minus payments: -20 - (-5) = -15. A refused case keeps its starting
        // balance.
        EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表").toDouble() - paid, k.owedAfter);
        if (!k.message.isEmpty()) {
            // A refused payment never reached the dialog, so its unused answer is dropped before
            // the next case.
            ui::ClearModalDrivers();
            EXPECT_EQ(ui::LastMessage(), k.message);
            EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单").toInt(), 0);
            EXPECT_EQ(cell("SELECT count(*) FROM 内部帐务").toInt(), 0);
            // An earlier stored case left this true and the test does not clear it, so the window
            // must do so itself.
            EXPECT_FALSE(DataChanged);
            continue;
        }
        EXPECT_TRUE(DataChanged);
        EXPECT_DOUBLE_EQ(paid, LeadingNumber(k.typed));
        EXPECT_DOUBLE_EQ(cashOut(), LeadingNumber(k.typed));  // the refund is a negative expense
        // Settled only at exactly zero: refunding -20 of -20 closes the document, refunding -5
        // leaves it open.
        EXPECT_EQ(cell("SELECT 结清 FROM 进库表").toBool(), k.owedAfter == 0);
    }
}

// With no decimals shown, paying the 170 shown for 170.40 settles the document at what is paid.
TEST_F(DocumentPaymentTest, PayingTheFigureShownSettlesTheDocument) {
    struct Case {
        int decimals;
        double balance;
        QString shown, typed;
        bool settled;
        double amountAfter;  // the document's 金额
    };
    // At no decimals 170 matches the figure shown, so the remaining 0.40 is dropped from the
    // document's amount. At two decimals the same 170 leaves 0.40 owed and the amount stays
    // 170.40.
    const Case cases[] = {
        {0, 170.40, "170", "170", true, 170},
        {0, 170.40, "170", "170.4", true, 170.40},
        {0, -20.40, "-20", "-20", true, -20},
        {0, 170.40, "170", "160", false, 170.40},
        {2, 170.40, "170.40", "170", false, 170.40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString() + " at " + std::to_string(k.decimals));
        // Set before open(), because the window formats its figures while loading.
        Decimals = std::int16_t(k.decimals);
        auto c = car();
        c->exec("DELETE FROM 进货结帐单");
        c->exec("UPDATE 进库表 SET 小计=?, 金额=?, 结清=0 WHERE 编号=?", {k.balance, k.balance, doc});
        auto w = open();
        EXPECT_EQ(w->Text10->text(), k.shown);
        w->Text1->setText(k.typed);
        confirm(true);
        w->SmartNetXpButton结帐_Click();
        EXPECT_TRUE(DataChanged);
        EXPECT_EQ(cell("SELECT 结清 FROM 进库表").toBool(), k.settled);
        EXPECT_EQ(cell("SELECT min(结清) FROM 进货结帐单").toBool(), k.settled);
        EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表").toDouble(), k.amountAfter);
        if (k.settled) {
            EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表").toDouble(), cell("SELECT sum(本次付款) FROM 进货结帐单").toDouble());
        }
    }
    // Decimals is a global that outlives this test.
    Decimals = 2;
}

TEST_F(DocumentPaymentTest, TheConfirmationShowsWhatStaysOwed) {
    // With atPaid the document is closed at what has been paid: 200 + 500 = 700 becomes the actual
    // amount, and the missing 300 becomes discount.
    purchasing::PaymentSlip s{
        .figures = {.purchase = 1000, .discount = 0, .actual = 1000, .paid = 200, .amount = 500, .owed = 800},
        .atPaid = true};
    purchasing::SlipTexts f = purchasing::ShownTexts(s);
    EXPECT_EQ(f.owedAfter, "0.00");
    EXPECT_EQ(f.discount, "-300.00");
    EXPECT_EQ(f.actual, "700.00");
    EXPECT_EQ(f.due, "500.00");
    EXPECT_TRUE(f.settled);
    // Without atPaid the rest stays owed: 800 - 500 = 300.
    s.atPaid = false;
    f = purchasing::ShownTexts(s);
    EXPECT_EQ(f.owedAfter, "300.00");
    EXPECT_FALSE(f.settled);
}

TEST_F(DocumentPaymentTest, TheWindowsFitTheCashiersScreen) {
    FormBackColor = AreaColor = 0xE0E0E0;
    MenuColor = 0xC0C0C0;
    auto w = open();
    Frm汽配进货结帐确认单 d;
    d.Form_Load();
    // The casts give both windows one pointer type, which the braced list needs.
    for (QWidget* x : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&d)}) {
        EXPECT_LE(x->width(), 1024);
        EXPECT_LE(x->height(), 768);
        KeepShot(*x, x->objectName());
    }
}

}  // namespace
