// Paying a supplier through its settlement window: the listed suppliers and documents, ticks
// and figures, the discount for all documents, 分配 and a confirmed settlement, the checks,
// 查询 and 明细; and a payment process killed inside a full, a partial or a one-document payment.
#include "Fixture.h"
#include "PaymentData.h"
#include "PaymentWindowTest.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货结帐.h"
#include "purchasing/Frm汽配进货结帐确认单.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <iostream>

namespace {

using namespace purchasing;
using namespace paydata;

// A document of supplier `supplier` (7 甲 unless told): posted and open unless told.
qint64 addDoc(double amount, const QString& number, qint64 supplier = 7, double subtotal = -1, double discount = 0,
              const QString& type = "进货", bool posted = true) {
    auto c = car();
    // A negative subtotal means "same as the amount", so a refund of -300 is stored with 小计 -300
    // too. The amount is stored as given, not worked out from 折扣: a caller wanting 90 % of 100
    // passes amount 90, subtotal 100 and discount 90. Suppliers other than 7 are all named 乙,
    // including number 0.
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 小计, 折扣, 金额, 入库, 结清) "
            "VALUES (?, ?, ?, ?, '2026-12-01', ?, ?, ?, ?, 0)",
            {type, number, supplier == 7 ? "甲" : "乙", supplier, subtotal < 0 ? amount : subtotal, discount, amount,
             posted});
    // Read from the same handle that ran the insert; the tests use this number to find the
    // document again in 进库表.
    return c->lastInsertId();
}
// Document 0 stands for money paid to the supplier as a whole. The row starts with 结清 and 标志 at 0,
// and 进库表 is left alone, so what a document still owes has to come from its 金额 less these rows.
void addPayment(qint64 doc, double amount, const QString& number = "") {
    car()->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 供应商编号, 本次付款, 经手人, 结清, 标志) "
                "VALUES ('2026-12-02', ?, ?, '甲', 7, ?, '李四', 0, 0)",
                {doc, number, amount});
}

// Shared ground for the settlement window tests: documents go in first, then the window is loaded
// and reads them, and answers to the confirmation are prepared before the click that raises it.
// The texts seen in the confirmation are kept in the fixture, because that dialog is gone by the
// time the click returns.
class SupplierSettlementTest : public PaymentWindowTest {
protected:
    std::unique_ptr<Frm汽配进货结帐> open() { return loaded<Frm汽配进货结帐>(); }
    // The confirmation, answered; what it showed kept.
    void confirm(bool yes) {
        answerConfirmation(yes, [this](Frm汽配进货结帐确认单& w) {
            shown = {w.Text1->text(), w.Text6->text(), w.Text7->text(), w.Text13->text()};
        });
    }
    // Row 0 is the heading, so a grid without data has rows() == 1 and yields an empty list.
    static QStringList column(const ui::FlexGrid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
        return out;
    }
    // In order: subtotals, discount, amount after discount, already paid, still owed, and the
    // payment offered. The first two add up to the third, and the third less the fourth is the
    // fifth.
    static QStringList totals(const Frm汽配进货结帐& w) {
        return {w.Text6->text(), w.Text7->text(), w.Text8->text(), w.Text9->text(), w.Text10->text(), w.Text1->text()};
    }
    QStringList shown;  // 采购单号, 供应商, 本次付款, 欠付金额 of the confirmation
};

TEST_F(SupplierSettlementTest, OpenPostedDocumentsAreListedTickedWithWhatTheyOweAndTicksChangeTheFigures) {
    const qint64 a = addDoc(90, "A1", 7, 100, 90);
    addDoc(50, "A2");
    addDoc(70, "R1", 7, -1, 0, "进货退货");
    addDoc(40, "X", 8, -1, 0, "进货", false);  // not posted
    addDoc(40, "Y", 0);                        // no supplier number
    addDoc(40, "Z", 9, -1, 0, "采购订单");      // not a receipt
    addPayment(a, 30, "A1");
    addPayment(0, 500);  // not tied to one document: never listed

    auto w = open();
    // The three documents that must stay out belong to 乙, so one that slipped through would show
    // up here as a second supplier.
    EXPECT_EQ(column(w->MSFlexGrid3, 1), QStringList{"甲"});
    EXPECT_EQ(column(w->MSFlexGrid1, 2), (QStringList{"A1", "A2", "R1"}));
    EXPECT_EQ(column(w->MSFlexGrid1, 13), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column(w->MSFlexGrid1, 9), (QStringList{"30.00", "0.00", "0.00"}));
    // A1 owes its discounted 90 less the 30 paid. The return counts with the sign it is stored
    // with, here plus 70.
    EXPECT_EQ(column(w->MSFlexGrid1, 10), (QStringList{"60.00", "50.00", "70.00"}));
    // The heading and the 30 paid on A1; the untied 500 is neither here nor in the totals below.
    EXPECT_EQ(w->MSFlexGrid2->rows(), 2);
    // 100 + 50 + 70 = 220, less 10 discount is 210, less 30 paid is 180, which is also offered as
    // the payment.
    EXPECT_EQ(totals(*w), (QStringList{"220.00", "-10.00", "210.00", "30.00", "180.00", "180.00"}));
    EXPECT_EQ(w->Text3->text(), "1");
    EXPECT_TRUE(w->Frame2->isVisibleTo(w.get()));

    // Leftover entries, put in to prove that a tick overwrites the payment with the new sum owed
    // and empties Text4.
    w->Text1->setText("5");
    w->Text4->setText("x");
    w->ToggleTick(1);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 13), "0");
    // An unticked row drops its payments as well: A1 goes back to 0.00 paid and 90.00 owed, and
    // the totals keep only 50 + 70 = 120.
    EXPECT_EQ(column(w->MSFlexGrid1, 9), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 10), "90.00");
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    EXPECT_EQ(totals(*w), (QStringList{"120.00", "0.00", "120.00", "0.00", "120.00", "120.00"}));
    EXPECT_EQ(w->Text4->text(), "");
    w->ToggleTick(1);
    EXPECT_EQ(totals(*w), (QStringList{"220.00", "-10.00", "210.00", "30.00", "180.00", "180.00"}));
}

TEST_F(SupplierSettlementTest, NoSupplierWithOpenDocumentsLeavesEverythingEmpty) {
    addDoc(40, "X", 8, -1, 0, "进货", false);
    auto w = open();
    EXPECT_EQ(w->MSFlexGrid3->rows(), 1);
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_FALSE(w->Frame2->isVisibleTo(w.get()));
    // With no supplier chosen the three buttons must return quietly, without a message or a
    // dialog.
    w->SmartNetXpButton结帐_Click();
    w->SmartNetXpButton明细_Click();
    w->SmartNetXpButton分配_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(SupplierSettlementTest, EachRowChangeWritesItsOwnHelpLine) {
    addDoc(90, "A1");
    addDoc(50, "A2");
    auto w = open();
    EXPECT_EQ(w->statusBar()->panelText(2), "回车:结帐编辑     F1:帮助     F2:切换到采购单");
    w->MSFlexGrid1->setRow(2);
    // The handler is called directly after the row is set. It swaps the line shown after loading
    // for the one of the document list, where F2 leads back to the supplier box.
    w->MSFlexGrid1_RowColChange();
    EXPECT_EQ(w->statusBar()->panelText(2), "回车:结帐编辑     空格:结帐切换     F2:切换到单位选择框");
}

// With no decimals shown the totals read "301"; the confirmation is handed the figures themselves.
TEST_F(SupplierSettlementTest, TheConfirmationIsHandedTheFiguresNotTheirTexts) {
    // Set before the window loads, since its texts are formatted with it. The sum 300.8 then reads
    // "301", and a payment of 300.8 checked against that text would seem to leave 0.2 owing.
    Decimals = 0;
    addDoc(100.4, "1");
    addDoc(200.4, "2");
    auto w = open();
    EXPECT_EQ(w->Text8->text(), "301");
    w->Text1->setText("300.8");
    // Cancelling is enough: the figures handed over can still be read from ShownPayment()
    // afterwards.
    confirm(false);
    w->SmartNetXpButton结帐_Click();
    const PaymentFigures& n = ShownPayment().figures;
    EXPECT_DOUBLE_EQ(n.purchase, 300.8);
    EXPECT_DOUBLE_EQ(n.actual, 300.8);
    EXPECT_DOUBLE_EQ(n.paid, 0);
    EXPECT_DOUBLE_EQ(n.owed, 300.8);
    EXPECT_DOUBLE_EQ(n.amount, 300.8);
    EXPECT_DOUBLE_EQ(FiguresOf(ShownPayment()).owedAfter, 0);
    EXPECT_EQ(shown, (QStringList{"", "甲", "300.8", "0"}));
    // Decimals is shared by the whole program, so it is put back for the tests that follow.
    Decimals = 2;
}

TEST_F(SupplierSettlementTest, TheAmountIsAllocatedAndAConfirmedPartialSettlementBooksItOnce) {
    const qint64 a = addDoc(100, "1"), b = addDoc(200, "2"), c = addDoc(300, "3");
    auto w = open();
    w->Text1->setText("350");
    w->SmartNetXpButton分配_Click();
    // Filled from the top of the list: 100 and 200 in full, then the 50 left of 350 goes to the
    // third.
    EXPECT_EQ(column(w->MSFlexGrid1, 11), (QStringList{"100.00", "200.00", "50.00"}));

    confirm(false);
    w->SmartNetXpButton结帐_Click();
    EXPECT_EQ(shown, (QStringList{"", "甲", "350", "250.00"}));
    EXPECT_EQ(ShownPayment().documents.size(), 3u);
    // The cancelled confirmation has written no payment row, so the confirmed click below starts
    // from the same state.
    EXPECT_TRUE(rows().isEmpty());

    confirm(true);
    w->SmartNetXpButton结帐_Click();
    EXPECT_TRUE(cell("SELECT 结清 FROM 进库表 WHERE 编号=?", {a}).toBool());
    EXPECT_TRUE(cell("SELECT 结清 FROM 进库表 WHERE 编号=?", {b}).toBool());
    EXPECT_FALSE(cell("SELECT 结清 FROM 进库表 WHERE 编号=?", {c}).toBool());
    // Fully paid documents get no row of their own, just their 结清 flag. The third gets a row for
    // its share of 50 with 标志 1, beside the row for the whole 350 with 标志 0; adding up both kinds
    // would count the 50 twice.
    EXPECT_EQ(rows(), (QStringList{QString("%1:50:0:1").arg(c), "0:350:0:0"}));
    EXPECT_DOUBLE_EQ(cashOut(), 350);
    EXPECT_EQ(cell("SELECT 摘要 FROM 进货结帐单 WHERE 进货单编号=0").toString(), "【现金】付款给【甲】350:张三");
    EXPECT_EQ(cell("SELECT group_concat(帐单凭证 || '/' || 经手人) FROM 进货结帐单").toString(), "1/张三,1/张三");
    // Read again: the third document owes 250, the next payment is offered the next voucher.
    EXPECT_EQ(column(w->MSFlexGrid1, 10), QStringList{"250.00"});
    EXPECT_EQ(w->Text1->text(), "250.00");
    EXPECT_EQ(w->Text3->text(), "2");

    // The rest settles the supplier in full; it leaves the list.
    confirm(true);
    w->SmartNetXpButton结帐_Click();
    EXPECT_EQ(w->MSFlexGrid3->rows(), 1);
    // Paying the remaining 250 also closes the rows left open by the first, partial payment.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货结帐单 WHERE coalesce(结清,0)=0").toInt(), 0);
    EXPECT_DOUBLE_EQ(cashOut(), 600);
}

TEST_F(SupplierSettlementTest, RefusedEntriesAreToldAndNothingIsBooked) {
    addDoc(-300, "R");
    auto w = open();
    struct Case {
        std::function<void()> arrange;
        QString message, amountAfter;
    };
    const Case cases[] = {
        {[&] { w->DBCombo1->setText(""); }, "必须填入付款方式!", "-300"},
        {[&] { w->DBCombo2->setText(""); }, "必须填入经手人!", "-300"},
        {[&] { w->Text1->setText("abc"); }, "本次付款必须是数字,请重新输入!", "abc"},
        // A larger refund is refused too; the settlement goes on with what is owed, here cancelled.
        {[&] { w->Text1->setText("-400"); }, "本次结帐只需-300.00元!", "-300.00"},
    };
    // One answer serves the whole loop: the first three cases stop before the confirmation, and
    // just the last one reaches it.
    confirm(false);
    for (const Case& k : cases) {
        ui::ClearShownMessages();
        // Each case spoils one entry, so all three are made valid again before the next is
        // arranged; otherwise an earlier message would hide the one expected.
        w->DBCombo1->setText("现金");
        w->DBCombo2->setText("张三");
        w->Text1->setText("-300");
        k.arrange();
        w->SmartNetXpButton结帐_Click();
        EXPECT_EQ(ui::LastMessage(), k.message);
        EXPECT_EQ(w->Text1->text(), k.amountAfter);
    }
    // Nothing to pay without 实付结清: nothing happens.
    ui::ClearShownMessages();
    // Unticking the one document brings the sum owed to zero, so 0 is the full amount and not an
    // underpayment.
    w->ToggleTick(1);
    w->Text1->setText("0");
    w->SmartNetXpButton结帐_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_DOUBLE_EQ(cashOut(), 0);
}

TEST_F(SupplierSettlementTest, OneDiscountForAllDocumentsIsStoredAtOnceAfterYes) {
    const qint64 a = addDoc(100, "1"), b = addDoc(200, "2");
    auto w = open();
    // Leaves document 2 unticked to show that the discount reaches it all the same.
    w->ToggleTick(2);
    struct Case {
        QString typed;
        ui::Answer answer;
        double percent, amountA, amountB;
        QString shownAfter;
    };
    // The order matters, as each case starts from what the last one stored. After 90 the amounts
    // are 90 and 180; "abc" brings back 100 and 200, which shows that they are worked out from 小计
    // and not from the current 金额. A No leaves the stored discount as it was and empties the box.
    const Case cases[] = {
        {"90", ui::Answer::Yes, 90, 90, 180, "90"},
        {"abc", ui::Answer::Yes, 0, 100, 200, "0"},
        {"120", ui::Answer::Yes, 0, 100, 200, "0"},  // out of range: none
        {"80", ui::Answer::No, 0, 100, 200, ""},
    };
    for (const Case& k : cases) {
        ui::ClearShownMessages();
        w->Text2->setText(k.typed);
        // The question is asked inside Text2_Enter, so its answer has to be waiting beforehand.
        ui::ScriptAnswers({k.answer});
        w->Text2_Enter();
        EXPECT_EQ(ui::LastMessage(), "是否确定当前全部采购单的折扣为" + k.typed + "?");
        EXPECT_DOUBLE_EQ(cell("SELECT 折扣 FROM 进库表 WHERE 编号=?", {b}).toDouble(), k.percent) << k.typed.toStdString();
        EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表 WHERE 编号=?", {a}).toDouble(), k.amountA) << k.typed.toStdString();
        EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表 WHERE 编号=?", {b}).toDouble(), k.amountB) << k.typed.toStdString();
        EXPECT_EQ(w->Text2->text(), k.shownAfter);
        EXPECT_EQ(column(w->MSFlexGrid1, 13), (QStringList{"1", "1"}));  // all ticked afresh
    }
    // One typed but not confirmed is applied at 结帐 first; the operator then sees the new figures.
    w->Text2->setText("50");
    // Yes is for the discount question. The settlement is offered a yes as well, yet no row may
    // appear: this click stops after storing the discount and showing 50 + 100 = 150.
    ui::ScriptAnswers({ui::Answer::Yes});
    confirm(true);
    w->SmartNetXpButton结帐_Click();
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 进库表 WHERE 编号=?", {b}).toDouble(), 100);
    EXPECT_EQ(w->Text1->text(), "150.00");
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(SupplierSettlementTest, QueryNeedsItsRightAndBothViewersOpenByName) {
    const qint64 a = addDoc(100, "1");
    addDoc(100, "2");
    int queries = 0;
    RegisterWindow("Frm汽配进货结帐查询", [&] { ++queries; });
    auto w = open();
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<商品查询>的权限!");
    EXPECT_EQ(queries, 0);
    // The right is given while the window is already open, so it has to be looked up at the click
    // and not at loading.
    car()->exec("INSERT INTO 员工档案 (编号, 姓名, 汽配查询) VALUES (5, '张三', 1)");
    CurEmployeeId = 5;
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(queries, 1);
    // The registered function refers to a local variable of this test and must not outlive it.
    UnregisterWindow("Frm汽配进货结帐查询");

    std::int32_t viewed = 0;
    ui::OnModal("Frm汽配进货单明细", [&](QDialog* d) {
        // DocId is read while the viewer is open, as that is how the window tells it which
        // document to show.
        viewed = DocId;
        d->reject();
    });
    w->MSFlexGrid1->setCurrentCell(1, 2);
    w->SmartNetXpButton明细_Click();
    EXPECT_EQ(viewed, a);
}

TEST_F(SupplierSettlementTest, TheWindowFitsTheCashiersScreen) {
    FormBackColor = AreaColor = 0xE0E0E0;
    MenuColor = 0xC0C0C0;
    GridColor = 0xFFFFFF;
    MoneyChars = 10;
    NameChars = QtyChars = 7;
    for (int i = 0; i < 8; ++i) addDoc(100 + i, QString("P%1").arg(i), 7 + i % 2);
    addPayment(1, 20, "P0");
    auto w = open();
    w->show();
    for (QWidget* x : w->findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so just direct children can be measured against
        // the window's own size.
        if (!x->isVisibleTo(w.get()) || x->parentWidget() != w.get()) continue;
        EXPECT_LE(x->geometry().right(), w->width()) << x->objectName().toStdString();
        EXPECT_LE(x->geometry().bottom(), w->height()) << x->objectName().toStdString();
    }
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    KeepShot(*w, "Frm汽配进货结帐");
}

// ---- a payment process killed inside ----

// As offered: the voucher is taken from the counter.
Payment pay(double amount) {
    Payment p = payment(amount);
    p.voucherProposed = true;
    return p;
}

// args: program folder, "full" | "partial" | "doc" <id>.
const bool registered = [] {
    // Registered while the program's globals are set up, so the child, which is this same
    // executable, knows the name by the time it handles --worker.
    RegisterWorker("pay-killed", [](const QStringList& args) {
        // The child is a separate process and shares no variables with the test; folder and
        // decimals have to be set again here.
        SetProgramFolder(args.value(0));
        Decimals = 2;
        db::SetWriteHook([](int) { QThread::usleep(4000); });  // slow, so a kill lands inside
        // endl flushes the line at once; the parent waits for it before it starts counting down to
        // the kill.
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] {
            const QString kind = args.value(1);
            if (kind == "doc") SupplierPayments::PayDocument(args.value(2).toLongLong(), 300, pay(300));
            else SupplierPayments::SettleSupplier(7, listed(), pay(kind == "full" ? 600 : 350));
        });
    });
    return true;
}();

class KilledPaymentTest : public ProgramFolderTest {};

// Killed anywhere inside, a payment has booked nothing or everything (cash book, rows, flags,
// counter); paying again after the kill books it once.
TEST_F(KilledPaymentTest, APaymentKilledInsideBooksNothingOrEverythingAndARetryBooksOnce) {
    ASSERT_TRUE(registered);
    Decimals = 2;
    int none = 0, all = 0;
    for (const QString kind : {"full", "partial", "doc"}) {
        for (int run = 0; run < 4; ++run) {
            SCOPED_TRACE((kind + QString::number(run)).toStdString());
            auto c = car();
            // Emptied for each run, so the counts below belong to one payment. The voucher counter
            // is not reset, which is why the vouchers are checked for being the same and not for a
            // value.
            for (const char* t : {"进库表", "进货结帐单", "内部帐务"}) c->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
            addDoc(100, "1");
            addDoc(200, "2");
            const qint64 third = addDoc(300, "3");
            // The list as it stood before the child ran. The retry uses it on purpose, like an
            // operator whose window has not been read again.
            const auto shown = listed();
            const std::string before = snapshot();
            QProcess child;
            child.start(TestExecutable(), {"--worker", "pay-killed", home(), kind, QString::number(third)});
            ASSERT_TRUE(child.waitForReadyRead(20000));
            // 1 to 59 ms against about 4 ms for each write, so the kills fall at different points
            // of the payment.
            QThread::msleep(QRandomGenerator::global()->bounded(1, 60));
            child.kill();
            // The child must be gone before the database is looked at, or it could still be
            // writing.
            child.waitForFinished();

            // The cash book tells which side of the commit the kill fell on; the checks after the
            // retry would expose a payment that was half written.
            const int cash = cell("SELECT count(*) FROM 内部帐务").toInt();
            const PayResult again = kind == "doc" ? SupplierPayments::PayDocument(third, 300, pay(300))
                                                  : SupplierPayments::SettleSupplier(7, shown, pay(kind == "full" ? 600 : 350));
            if (cash == 0) {
                ++none;
                EXPECT_TRUE(again.done());
            } else {
                ++all;
                EXPECT_EQ(again.status, PayStatus::Changed);  // settled meanwhile: not paid again
            }
            EXPECT_NE(snapshot(), before);
            const double amount = kind == "full" ? 600 : kind == "doc" ? 300 : 350;
            EXPECT_EQ(cell("SELECT count(*) FROM 内部帐务").toInt(), 1);
            EXPECT_DOUBLE_EQ(cashOut(), amount);
            // Rows with 标志 1 are left out, so the partial payment gives 350 and not 400.
            EXPECT_DOUBLE_EQ(cell("SELECT coalesce(sum(本次付款),0) FROM 进货结帐单 WHERE coalesce(标志,0)=0").toDouble(), amount);
            EXPECT_EQ(cell("SELECT count(DISTINCT 帐单凭证) FROM 进货结帐单").toInt(), 1);
            // A partial 350 closes the documents of 100 and 200 but not the third, which still
            // owes 250.
            EXPECT_EQ(cell("SELECT count(*) FROM 进库表 WHERE 结清=1").toInt(), kind == "full" ? 3 : kind == "doc" ? 1 : 2);
        }
    }
    // Printed and not checked, since the random delay may put all the kills on one side.
    std::cout << "killed payments: " << none << " before the commit, " << all << " after\n";
}

}  // namespace
