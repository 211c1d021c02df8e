// The payment query over car.mdb of a fresh program folder: a partial settlement listed once by
// its summary row, the filters as a person sets them, all dates, the right to open it from the
// supplier settlement, the recovery, and the printout of the list.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/ListPrintout.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货结帐查询.h"
#include "purchasing/Frm汽配进货结帐查询打印.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using namespace purchasing;
using goods::PostedMark;

// The ISO text form is what the date columns store here and what the window's date captions show,
// so one string serves for inserting rows and for comparing.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// Adds a posted receipt that is still unsettled (入库 1, 结清 0), with 小计 and 金额 both at the full
// amount. The id is read from the same connection that did the insert, as it belongs to that
// connection's last row.
qint64 addDoc(qint64 supplierId, const QString& supplier, const QString& number, double amount) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 小计, 金额, 入库, 结清) "
            "VALUES ('进货', ?, ?, ?, ?, ?, ?, 1, 0)",
            {number, supplier, supplierId, today(), amount, amount});
    return c->lastInsertId();
}

// The supplier's documents paid as the settlement window pays them, all ticked.
void settle(qint64 supplierId, double amount, const QString& voucher) {
    std::vector<ListedDocument> list;
    auto c = car();
    // Each open document goes in with its remaining balance and a tick, so the payment is spread
    // over the supplier's whole debt.
    for (const auto& d : PaymentRecords::OpenDocuments(*c, supplierId)) list.push_back({d.id, d.balance(), true});
    Payment p;
    p.amount = amount;
    p.amountText = QString::number(amount);
    p.method = "现金";
    p.handler = "张三";
    p.date = QDate::currentDate();
    p.voucher = voucher;
    // A failed ASSERT leaves only this helper; the calling test runs on and then fails on its own
    // list checks as well.
    ASSERT_TRUE(SupplierPayments::SettleSupplier(supplierId, list, p).done());
}

// Writes a payment row straight into the table, bypassing the settlement, so that a test can
// choose its date. Document 0 and an empty order number give it the form of a summary row;
// inSummary sets 标志, which marks a split row that the list must leave out.
void addRow(const QString& date, const QString& supplier, double amount, bool inSummary = false) {
    car()->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 本次付款, 结清, 标志) VALUES (?, 0, '', ?, ?, 0, ?)",
                {date, supplier, amount, inSummary});
}

class PaymentQueryTest : public WindowTest {
protected:
    // The base set-up comes first, then the shared settings the expected texts rest on: with two
    // decimals 350 reads "350.00". The stored start date makes the window open on today's payments
    // alone.
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
        SetState("采购付款单查询开始日期", today());
    }
    // A modal that a test left unanswered fails it here by name, before the base class tears down.
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // Loads the form by hand without showing it. The list is filled during the load, so a test
    // must insert its rows before calling this.
    static std::unique_ptr<Frm汽配进货结帐查询> open() {
        auto w = std::make_unique<Frm汽配进货结帐查询>();
        w->Form_Load();
        return w;
    }
    // Starts at row 1 because row 0 holds the headings; a grid with headings alone gives an empty
    // list.
    static QStringList column(Frm汽配进货结帐查询& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
};

TEST_F(PaymentQueryTest, APartialSettlementIsListedOnceAndTheFiltersNarrowTheList) {
    for (double b : {100, 200, 300}) addDoc(7, "东方配件", QString::number(b), b);
    settle(7, 350, "88");  // two settled, 50 on the third: a split row and the summary row
    const qint64 one = addDoc(8, "O'B汽配", "B1", 80);
    settle(8, 80, "99");  // in full, the supplier's only document
    auto w = open();

    // The 350 pays 100 and 200 in full and 50 of the 300, yet supplier 7 appears once, with the
    // whole 350. With the 80 of supplier 8 the total is 430; counting the split row too would give
    // more.
    EXPECT_EQ(column(*w, 4), (QStringList{"东方配件", "O'B汽配"}));
    EXPECT_EQ(w->statusBar()->panelText(2), FormatAmount(430));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 6), "350.00");
    // The summary row stands for several documents, so it carries document 0 and no order number,
    // and there is no single receipt for the detail button to open. Row 2 pays one document and
    // enables it.
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 1), "0");
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(1, 3).isEmpty());
    EXPECT_TRUE(w->MSFlexGrid1->cellPicture(1, 8).toImage() == PostedMark(false).toImage());
    EXPECT_FALSE(w->SmartNetXpButton明细->isEnabled());
    w->MSFlexGrid1->setRow(2);
    EXPECT_TRUE(w->SmartNetXpButton明细->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 3), "B1");
    EXPECT_TRUE(w->MSFlexGrid1->cellPicture(2, 8).toImage() == PostedMark(true).toImage());
    static int viewed = 0;
    RegisterWindow("Frm汽配进货单明细", [] { ++viewed; });
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货单明细");
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(DocId, one);

    struct Case {
        QRadioButton* option;
        const char *supplier, *number, *voucher, *handler;
        QStringList listed;
    };
    // Built after the window is open, since the cases point at its own option buttons.
    const Case cases[] = {
        {w->Opt结清, "", "", "", "", {"O'B汽配"}},
        {w->Opt未结清, "", "", "", "", {"东方配件"}},
        {w->Opt全部, "东?配", "", "", "", {"东方配件"}},  // ? stands for one character
        {w->Opt全部, "O'B", "", "", "", {"O'B汽配"}},     // the apostrophe is itself
        {w->Opt全部, "配", "B1", "", "", {"O'B汽配"}},
        {w->Opt全部, "", "B", "", "", {}},                // the whole number
        {w->Opt全部, "", "", "88", "", {"东方配件"}},
        {w->Opt全部, "", "", "", "张三", {"东方配件", "O'B汽配"}},  // the handler takes no part
    };
    // All four texts are set anew in each pass, so nothing is left over from the case before. The
    // click comes last because it runs the query. Six cases in a row click the same option, so a
    // click must query again even when the option is already chosen.
    for (const Case& c : cases) {
        w->Text1->setText(c.supplier);
        w->Text2->setText(c.number);
        w->Text3->setText(c.voucher);
        w->DBCombo1->setText(c.handler);
        c.option->click();
        EXPECT_EQ(column(*w, 4), c.listed) << c.supplier << '/' << c.number << '/' << c.voucher;
    }
    // Sorting by supplier reverses the first order of the two rows. The new query with a later end
    // date must keep that sorting and not fall back.
    w->SmartNetXpButton清空_Click();
    w->Sort_Click("按供应商");
    w->Cmd结束日期->setCaption(QDate::currentDate().addDays(1).toString(Qt::ISODate));
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, 4), (QStringList{"O'B汽配", "东方配件"}));  // the order stays
}

TEST_F(PaymentQueryTest, AllDatesSpanTheFirstToTheLastPayment) {
    // The later payment is inserted first, so the ascending dates expected below come from the
    // query's order and not from the order of insertion.
    addRow("2031-05-06", "乙", 20);
    addRow("1999-12-31", "甲", 10);
    addRow("2010-01-01", "甲", 5, true);  // inside a summary row: not listed
    auto w = open();
    // Headings only: none of the three dates is today, the one day the window opens on.
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    // No row has this supplier, so the two rows can appear only if the all-dates button also
    // empties the filter. The total is 20 + 10; the 5 inside a summary row stays out.
    w->Text1->setText("丙");
    w->SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "1999-12-31");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2031-05-06");
    EXPECT_TRUE(w->Text1->text().isEmpty());
    EXPECT_EQ(column(*w, 5), (QStringList{"1999-12-31", "2031-05-06"}));
    EXPECT_EQ(w->statusBar()->panelText(2), FormatAmount(30));

    // With no payments there is no first or last date, and both captions fall back to today.
    car()->exec("DELETE FROM 进货结帐单");
    w->SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), today());
    EXPECT_EQ(w->Cmd结束日期->caption(), today());
    EXPECT_EQ(w->statusBar()->panelText(2), FormatAmount(0));
    w->SmartNetXpButton打印_Click();  // nothing to print
    // Leaving the window stores the start date from the caption, without a query having to run
    // first.
    w->Cmd开始日期->setCaption("2026-02-01");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("采购付款单查询开始日期"), "2026-02-01");
}

TEST_F(PaymentQueryTest, TheSettlementOpensItOnlyWithTheQueryRight) {
    static int opened = 0;
    RegisterWindow("Frm汽配进货结帐查询", [] { ++opened; });
    // Sounds are counted from here, so that exactly one more is owed to the refusal. The ASSERT
    // below guards back(), which must not be called on an empty list.
    const int sounds = int(PlayedSounds().size());
    EXPECT_FALSE(Frm汽配进货结帐查询::RunWithQueryRight());
    EXPECT_EQ(ui::LastMessage(), "您没有<商品查询>的权限!");
    ASSERT_EQ(int(PlayedSounds().size()), sounds + 1);
    EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));
    EXPECT_EQ(opened, 0);

    auto c = car();
    // The right is the 汽配查询 column of the current employee's record, which the message calls 商品查询.
    c->exec("INSERT INTO 员工档案 (姓名, 汽配查询) VALUES ('王五', 1)");
    CurEmployeeId = std::int32_t(c->lastInsertId());
    EXPECT_TRUE(Frm汽配进货结帐查询::RunWithQueryRight());
    EXPECT_EQ(opened, 1);
    UnregisterWindow("Frm汽配进货结帐查询");
}

TEST_F(PaymentQueryTest, ASecondFailureShowsTheEmptyListAndTheError) {
    addRow(today(), "甲", 10);
    auto w = open();
    ASSERT_EQ(w->MSFlexGrid1->rows(), 2);
    ExpectDbErrors();
    // With the table renamed the repeated attempt fails like the first, which leads to the reset:
    // filters emptied, headings only and a total of zero.
    car()->exec("ALTER TABLE 进货结帐单 RENAME TO 进货结帐单旧");
    w->Text1->setText("甲");
    ui::ClearShownMessages();
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);  // tried twice, told once
    EXPECT_TRUE(w->Text1->text().isEmpty());
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), FormatAmount(0));
}

TEST_F(PaymentQueryTest, ThePrintoutListsTheQueryUnderItsPeriodWithTheWindowsTotal) {
    for (double b : {100, 200, 300}) addDoc(7, "东方配件", QString::number(b), b);
    settle(7, 350, "88");
    addDoc(8, "O'B汽配", "B1", 80.5);
    settle(8, 80.5, "99");
    auto w = open();
    // Puts O'B汽配 first, and the printout must follow the window's order. The 80.5 checks the
    // decimals: 350 + 80.5 gives 430.5.
    w->Sort_Click("按供应商");
    int seen = 0;
    // The handler is set before the print click, because the dialog is modal and the click returns
    // only once it is closed. The handler therefore makes its checks and closes the dialog itself.
    ui::OnModal("Frm汽配进货结帐查询打印", [&](QDialog* d) {
        auto& p = *static_cast<Frm汽配进货结帐查询打印*>(d);
        ++seen;
        EXPECT_EQ(p.windowTitle(), "进货结帐查询打印");
        ASSERT_EQ(p.rows().size(), 2u);
        EXPECT_EQ(p.rows()[0], (QStringList{"99", "B1", "O'B汽配", today(), "80.50", "现金", ""}));
        EXPECT_EQ(p.rows()[1][4], "350.00");
        const QStringList texts = p.document().textsOnPage(1);
        EXPECT_TRUE(texts.contains("采购付款表"));
        EXPECT_TRUE(texts.contains("开始日期:" + today() + "    结束日期:" + today()));
        EXPECT_TRUE(texts.contains("合计"));
        EXPECT_TRUE(texts.contains(FormatAmount(430.5)));
        KeepPdf(p.document(), p.objectName());
        p.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    // Without this count the test would pass even if the dialog never opened and its checks never
    // ran.
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(PaymentQueryTest, FitsTheCashierScreen) {
    auto w = open();
    w->resize(1024, 768);
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so only direct children can be measured against
        // the window. isVisibleTo() answers for a window that was never shown. The controls in
        // Frame1 are measured against the frame's width below.
        if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
        EXPECT_LE(c->geometry().right(), 1024) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), 768) << c->objectName().toStdString();
    }
    for (QWidget* c : w->Frame1->findChildren<QWidget*>())
        EXPECT_LE(c->geometry().right(), w->Frame1->width()) << c->objectName().toStdString();
}

}  // namespace
