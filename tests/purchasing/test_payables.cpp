// What is owed to the suppliers over car.mdb and 客户库.mdb of a fresh program folder:
// the payables window, the account statement and the supplier document table driven
// by their handlers, their printouts read back, and the payables read while another
// process books payments.
#include "Fixture.h"
#include "Interleaving.h"
#include "MonthSumsTesting.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/db/Schema.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货供应商单据表.h"
#include "purchasing/Frm汽配进货供应商帐目.h"
#include "purchasing/Frm汽配进货供应商帐目打印.h"
#include "purchasing/Frm汽配进货应付款.h"
#include "purchasing/Frm汽配进货应付款打印.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierAccounts.h"
#include "purchasing/SupplierPayments.h"

#include "common/DbFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

using namespace purchasing;
using goods::PostedMark;

namespace {

// Taken once when the program starts, so the rows dated by default share one date even if a run
// passes midnight.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// The tests fill this with designated initialisers, which C++ accepts in declaration order alone:
// a new field has to stand where the existing calls still name theirs in order. A return is given
// as type 进货退货 with a negative amount. The default id 7 goes with the default supplier 甲, and it
// is the id the first test settles by.
struct Doc {
    QString type = "进货";
    QString supplier = "甲";
    double amount = 0;
    QString date = kToday;
    bool posted = true, settled = false;
    qint64 supplierId = 7;
    // A negative value means that no subtotal was given, and addDoc then stores the amount
    // instead: a return of -200 gets -200 in both columns. The document table test gives 1000
    // beside an amount of 950 to tell the two columns apart.
    double subtotal = -1;  // -1: the amount
    double discount = 0;
    QString number = "JH1";
};
// The row goes straight into 进库表, past the code that posts and settles. Posted and settled are
// therefore what the test says they are, whether or not payment rows bear them out.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 入库, 结清, 小计, 金额, 折扣, 业务员, 仓库) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '李四', '总仓')",
            {d.type, d.number, d.supplier, d.supplierId, d.date, d.posted, d.settled,
             d.subtotal < 0 ? d.amount : d.subtotal, d.amount, d.discount});
    // The last inserted id belongs to the connection that did the insert, so c is held for both
    // calls and not opened a second time.
    return c->lastInsertId();
}
// Writes a payment row directly, past SupplierPayments, so the 结清 of the document it names stays
// as it was. A doc of 0 names no document. A true mark sets 标志, which the supplier statement
// leaves out but the document table counts as paid on its document.
void addPayment(qint64 doc, double amount, const QString& date = kToday, bool mark = false, const QString& supplier = "甲",
                qint64 supplierId = 7) {
    car()->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商, 供应商编号, 本次付款, 结清, 标志) VALUES (?, ?, ?, ?, ?, 0, ?)",
                {date, doc, supplier, supplierId, amount, mark});
}
// The sign follows 期初金额: below 0 is owed to the supplier, above 0 is owed by him. An opening of
// -100 shows in the statement as 100.00 owed, one of 500 as -500.00.
void addSupplier(const QString& name, double opening) {
    db::Connection::open(CustomerDbPath())
        ->exec("INSERT INTO 客户表 (客户名称, 客户性质, 期初金额) VALUES (?, '供应商', ?)", {name, opening});
}

// Takes a path instead of CustomerDbPath(), so that a test can look into the program folder's file
// while DataRoot points somewhere else.
QStringList partners(const QString& path) {
    QStringList out;
    for (const auto& r : db::Connection::open(path)->query("SELECT 客户名称 FROM 客户表 ORDER BY 编号").rows)
        out << r[0].toString();
    return out;
}

// Both ends are included: 1 to 4 gives four cells. Column 0 is passed over by the callers.
QStringList gridRow(const ui::FlexGrid* g, int r, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << g->textMatrix(r, c);
    return out;
}
// Starts below the heading row but keeps a totals row, so the lists compared in the payables and
// statement tests end in 合计.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// Sets the shared formatting values after the base set-up, since the expected texts are written
// with two decimals. At the end a modal that came up without a handler from ui::OnModal fails the
// test, which is why the printout tests register theirs before they click.
class PayablesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
        QtyChars = 7;
        NameChars = 7;
    }
    void TearDown() override {
        // Looked at before the base class tears down, while the list still belongs to this test;
        // the joined names go into the failure message.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    template <typename W>
    static std::unique_ptr<W> open() {
        // The constructor does not stand for the load here: Form_Load is called by hand, and the
        // window returned has already read the database once. Rows added later show after a click
        // or a SetSQL.
        auto w = std::make_unique<W>();
        w->Form_Load();
        return w;
    }
};

// ---- payables ---------------------------------------------------------------

TEST_F(PayablesTest, PaidIsWhatWasPaidOnTheOpenDocuments) {
    // A 100, B 200, C 300 and a partial payment of 350: A and B settle, C keeps 50 of it.
    for (double a : {100.0, 200.0, 300.0}) addDoc({.amount = a});
    // The list is what a cashier would tick: the open documents with the balances just read, each
    // one ticked. SettleSupplier is given those balances along with the payment.
    std::vector<ListedDocument> listed;
    for (const auto& d : PaymentRecords::OpenDocuments(*car(), 7)) listed.push_back({d.id, d.balance(), true});
    Payment p;
    p.amount = 350;
    p.method = "现金";
    p.handler = "张三";
    p.date = QDate::currentDate();
    ASSERT_TRUE(SupplierPayments::SettleSupplier(7, listed, p).done());
    auto w = open<Frm汽配进货应付款>();
    // A settled document leaves both columns together with the money paid on it. Of 600 bought and
    // 350 paid, A and B take away 300 and 300, which leaves 300 less 50, or 250 owed.
    EXPECT_EQ(gridRow(w->MSFlexGrid1, 1, 1, 4), (QStringList{"甲", "300.00", "50.00", "250.00"}));
}

// Mixes documents that count with ones that do not. For 甲 the open ones are 500 - 100 = 400; the
// order of 90 and the receipt of 80 that is not posted add nothing. The supplier names hold an
// apostrophe, an asterisk and an empty text, so that grouping and filtering are tried on awkward
// values too.
TEST_F(PayablesTest, OpenPostedDocumentsLessWhatWasPaidOnThem) {
    const qint64 receipt = addDoc({.amount = 500});
    addDoc({.type = "进货退货", .amount = -100});
    addPayment(receipt, 150);
    addPayment(0, 999);                                   // naming no document: paid all the same
    addDoc({.amount = 70, .settled = true});              // settled
    addDoc({.amount = 80, .posted = false});              // not posted
    addDoc({.type = "订货", .amount = 90});               // an order
    addDoc({.supplier = "O'Brien*", .amount = 40, .supplierId = 8});
    addDoc({.supplier = "", .amount = 30, .supplierId = 0});
    addDoc({.supplier = "乙", .amount = 10, .supplierId = 9});
    auto w = open<Frm汽配进货应付款>();
    const ui::FlexGrid* g = w->MSFlexGrid1;
    EXPECT_EQ(gridRow(g, 0, 1, 4), (QStringList{"供应商", "总金额", "已付总额", "应付总额"}));
    EXPECT_EQ(column(g, 1), (QStringList{"", "O'Brien*", "乙", "甲", "合计"}));
    // 甲 owes 470 of his posted documents less 1149 paid; the settled 70 took 70 of what he was paid.
    EXPECT_EQ(gridRow(g, 4, 1, 4), (QStringList{"甲", "400.00", "1079.00", "-679.00"}));
    // The suppliers' amounts add up to 400 + 40 + 30 + 10 = 480. 甲 has been paid more than he is
    // owed, and his negative balance lowers the total: 480 - 1079 = -599.
    EXPECT_EQ(gridRow(g, 5, 1, 4), (QStringList{"合计", "480.00", "1079.00", "-599.00"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "-599.00");
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"", "O'Brien*", "乙", "甲"}));

    // Sorts by what is owed, largest first: 40, 30, 10, -679. The totals row is not sorted along
    // with the others and has to stay last, though -599 would fall above 甲.
    w->pop欠付供应商金额_Click();
    EXPECT_EQ(column(g, 1), (QStringList{"O'Brien*", "", "乙", "甲", "合计"}));
    EXPECT_EQ(g->textMatrix(5, 4), "-599.00");
    w->pop供应商_Click();
    EXPECT_EQ(g->textMatrix(g->rows() - 1, 1), "合计");

    // Typed text is a value; its "*" still acts.
    for (const auto& [typed, rows] : std::vector<std::pair<QString, QStringList>>{
             {"O'B", {"O'Brien*", "合计"}}, {"Br*n", {"O'Brien*", "合计"}}, {"没有", {"合计"}}}) {
        // The apostrophe must not break the query, and Br*n matches in the middle of O'Brien*, so
        // the text need not start the name. A filter that fits nothing still leaves the totals
        // row.
        w->Text2->setText(typed);
        w->SmartNetXpButton查询_Click();
        EXPECT_EQ(column(g, 1), rows) << typed.toStdString();
    }
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(g->rows(), 6);

    // The lambda captures nothing, so the copy has to be static for it to reach. PurListFilter is
    // shared, and it is copied at the moment the detail window would open.
    static PurListFilterT seen;
    RegisterWindow("Frm汽配进货明细清单", [] { seen = PurListFilter; });
    w->MSFlexGrid1->setRow(4);
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货明细清单");
    EXPECT_EQ(seen.supplier, "甲");
    // The payables hand on 2 and no start date, where the statement further down hands on 0
    // together with its start date. The two windows fill the same shared filter differently, so a
    // change to its fields concerns both.
    EXPECT_EQ(seen.settled, 2);
    EXPECT_TRUE(seen.startDate.isEmpty());
}

// With no documents the list is not empty: the heading and a totals row of zeros remain, and the
// chart gets one blank category. A failed read looks different, with the heading alone and blank
// status panels.
TEST_F(PayablesTest, NoOpenDocumentAndTheOwedOfTheShownAmounts) {
    auto w = open<Frm汽配进货应付款>();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 2);
    EXPECT_EQ(gridRow(w->MSFlexGrid1, 1, 1, 4), (QStringList{"合计", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "0.00");
    EXPECT_EQ(w->MSChart1->categories(), QStringList{""});
    w->Opt饼图->click();
    EXPECT_EQ(w->MSChart1->kind(), ui::Chart::Kind::Pie);
    EXPECT_FALSE(w->MSFlexGrid1->isVisibleTo(w.get()));

    // Shows that the owed figure comes from the amounts as shown. 100.006 shows as 100.01 and
    // 0.004 as 0.00, so the row gives 100.01; subtracting first would give 100.002 and show
    // 100.00, a row that does not add up.
    const qint64 d = addDoc({.amount = 100.006});
    addPayment(d, 0.004);
    // The document was added after the window had loaded, so this click must read the database
    // again as well as bring the grid back.
    w->Opt表格->click();
    EXPECT_EQ(gridRow(w->MSFlexGrid1, 1, 2, 4), (QStringList{"100.01", "0.00", "100.01"}));
}

TEST_F(PayablesTest, PrintoutCopiesTheListAsShown) {
    addDoc({.amount = 500});
    addDoc({.supplier = "乙", .amount = 20, .supplierId = 9});
    auto w = open<Frm汽配进货应付款>();
    // Sorts by the total amount, which puts 甲 with 500 above 乙 with 20. By name 乙 comes first, so
    // finding 甲 in the first printed row shows that the printout takes the order on screen and not
    // one of its own.
    w->pop供应商进货额_Click();
    int seen = 0;
    // The checks run inside the modal, while the print click is still waiting for it. The counter
    // is needed because a dialog that did not open would skip them all and the test would pass.
    ui::OnModal("Frm汽配进货应付款打印", [&](QDialog* d) {
        auto& p = *static_cast<Frm汽配进货应付款打印*>(d);
        ++seen;
        EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(p.list().grid.headings, (QStringList{"供应商", "总金额", "已付总额", "应付总额"}));
        ASSERT_EQ(p.list().grid.rows.size(), 3u);
        EXPECT_EQ(p.list().grid.rows[0][0], "甲");
        EXPECT_EQ(p.list().grid.rows[2], (QStringList{"合计", "520.00", "0.00", "520.00"}));
        const QString page = p.document().textsOnPage(1).join('|');
        EXPECT_TRUE(page.contains("商品采购应付款表"));
        // The positions in the joined page text stand for the order on paper: headings, then
        // suppliers, then the totals row.
        EXPECT_LT(page.indexOf("应付总额"), page.indexOf("甲"));
        EXPECT_LT(page.indexOf("乙"), page.lastIndexOf("合计"));
        EXPECT_EQ(p.SmartNetXpButton设置宽度, nullptr);
        p.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(w->isEnabled());
}

// ---- the account statement --------------------------------------------------

TEST_F(PayablesTest, StatementOpeningOwedIsWhatWasOwedAtTheStart) {
    // The window takes its start date from this saved state when it loads, so it has to be written
    // before the window is opened.
    SetState("采购供应商往来帐目表开始日期", "2026-01-01");
    addDoc({.amount = 1000, .date = "2026-02-01"});
    addDoc({.type = "进货退货", .amount = -200, .date = "2026-02-02"});
    addDoc({.amount = 5000, .date = "2026-02-03", .posted = false});
    addPayment(1, 300, "2026-02-05");
    addPayment(1, 50, "2026-02-06", true);  // 标志: part of a split, not counted by name
    // The cases build on each other and must run in this order. The first gives 100 + 800 - 300 =
    // 600. The second keeps that opening and adds what happened before the start date: 100 + 400 -
    // 150 = 350 as the opening owed, and 850 at the end.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList row;
    };
    const Case cases[] = {
        {"opening payable", [] { addSupplier("甲", -100); }, {"甲", "800.00", "300.00", "100.00", "600.00"}},
        {"earlier documents and payments",
         [] {
             addDoc({.amount = 400, .date = "2025-12-31"});
             addPayment(0, 150, "2025-12-30");
         },
         {"甲", "800.00", "300.00", "350.00", "850.00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.arrange();
        auto w = open<Frm汽配进货供应商帐目>();
        EXPECT_EQ(w->Cmd开始日期->caption(), "2026-01-01");
        EXPECT_EQ(gridRow(w->MSFlexGrid1, 1, 1, 5), k.row);
        EXPECT_EQ(gridRow(w->MSFlexGrid1, 2, 1, 5), (QStringList{"合计", k.row[1], k.row[2], k.row[3], k.row[4]}));
        EXPECT_EQ(w->statusBar()->panelText(6), k.row[4]);
    }
    // Clears away what the second case added before the start date, so that the opening owed is
    // the stored amount alone. With 500 owed by the supplier the row becomes -500 + 800 - 300 = 0.
    db::Connection::open(CustomerDbPath())->exec("UPDATE 客户表 SET 期初金额=500");
    car()->exec("DELETE FROM 进库表 WHERE 日期 < '2026-01-01'");
    car()->exec("DELETE FROM 进货结帐单 WHERE 日期 < '2026-01-01'");
    // A positive 期初金额 is owed by the supplier: it shows as stored, below 0.
    auto w = open<Frm汽配进货供应商帐目>();
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 4), "-500.00");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 5), "0.00");
}

// Both ends of the period count: the documents of 2026-03-01 and 2026-03-31 are in, the one of
// 2026-04-01 is out, which is why 丙 has no row.
TEST_F(PayablesTest, StatementPeriodSortChartAndPrintout) {
    SetState("采购供应商往来帐目表开始日期", "2026-03-01");
    addDoc({.amount = 100, .date = "2026-03-01"});
    addDoc({.supplier = "乙", .amount = 900, .date = "2026-03-31", .supplierId = 9});
    addDoc({.supplier = "", .amount = 50, .date = "2026-03-15", .supplierId = 0});
    addPayment(0, 20, "2026-03-10", false, "", 0);  // naming no supplier: the empty row's
    addDoc({.supplier = "丙", .amount = 70, .date = "2026-04-01", .supplierId = 10});
    auto w = open<Frm汽配进货供应商帐目>();
    // Setting the caption changes the date alone; the list is read again by Sort_Click, which also
    // puts the largest first: 乙 900, 甲 100, and the nameless row 50 - 20 = 30.
    w->Cmd结束日期->setCaption("2026-03-31");
    w->Sort_Click(2);
    EXPECT_EQ(column(w->MSFlexGrid1, 1), (QStringList{"乙", "甲", "", "合计"}));
    EXPECT_EQ(gridRow(w->MSFlexGrid1, 3, 1, 5), (QStringList{"", "50.00", "20.00", "0.00", "30.00"}));
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"乙", "甲", ""}));
    w->Opt采购额->click();
    ASSERT_EQ(w->MSChart1->seriesCount(), 1);

    int seen = 0;
    ui::OnModal("Frm汽配进货供应商帐目打印", [&](QDialog* d) {
        auto& p = *static_cast<Frm汽配进货供应商帐目打印*>(d);
        ++seen;
        EXPECT_EQ(p.list().grid.headings, (QStringList{"供应商", "应付金额", "已付金额", "期初欠付", "欠付金额"}));
        // The nameless row is part of the totals: 100 + 900 + 50 = 1050 payable, less 20 paid,
        // makes 1030 owed.
        EXPECT_EQ(p.list().grid.rows.back(), (QStringList{"合计", "1050.00", "20.00", "0.00", "1030.00"}));
        const QString page = p.document().textsOnPage(1).join('|');
        EXPECT_TRUE(page.contains("供应商往来帐表"));
        EXPECT_TRUE(page.contains("开始日期:2026-03-01    结束日期:2026-03-31"));
        p.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(seen, 1);

    static PurListFilterT list;
    RegisterWindow("Frm汽配进货明细清单", [] { list = PurListFilter; });
    w->MSFlexGrid1->setRow(1);
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货明细清单");
    EXPECT_EQ(list.supplier, "乙");
    EXPECT_EQ(list.startDate, "2026-03-01");
    EXPECT_EQ(list.settled, 0);

    w->Cmd开始日期->setCaption("2026-04-02");
    w->Sort_Click(1);
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);  // start after end: empty, no totals row
    w->SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "2026-03-01");
    // The span runs from the first document, 2026-03-01, to the later of the last document and
    // today. The document table takes its last document's date instead, even when that is past.
    EXPECT_EQ(w->Cmd结束日期->caption(), std::max(QStringLiteral("2026-04-01"), kToday));
    w->Cmd开始日期->setCaption("2026-02-01");
    // Leaving the window saves the start date, even one that was set without reading the list
    // again.
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("采购供应商往来帐目表开始日期"), "2026-02-01");
}

// A read that fails must not look like nothing owed. Without the payments table the windows still
// load, but they show the heading row alone, with no 合计 of zeros, and their status panels stay
// blank instead of reading 0.00.
TEST_F(PayablesTest, AFailedReadIsToldAndShowsNoFigures) {
    ExpectDbErrors();
    addDoc({.amount = 100});
    car()->exec("DROP TABLE 进货结帐单");
    auto s = open<Frm汽配进货供应商帐目>();
    s->Text7->setText("甲");
    s->SetSQL();
    EXPECT_TRUE(s->Text7->text().isEmpty());  // emptied before the one retry
    EXPECT_EQ(s->MSFlexGrid1->rows(), 1);
    EXPECT_TRUE(s->statusBar()->panelText(2).isEmpty());
    auto p = open<Frm汽配进货应付款>();
    EXPECT_EQ(p->MSFlexGrid1->rows(), 1);
    EXPECT_TRUE(p->statusBar()->panelText(2).isEmpty());
    auto d = open<Frm汽配进货供应商单据表>();
    EXPECT_EQ(d->MSFlexGrid1->rows(), 1);
    EXPECT_TRUE(d->statusBar()->panelText(4).isEmpty());
}

// ---- the supplier document table ---------------------------------------------

TEST_F(PayablesTest, DocumentTablePaidAndOwingPerDocument) {
    SetState("进货供应商单据表开始日期", "2026-01-01");
    const qint64 open1 = addDoc({.amount = 950, .subtotal = 1000, .discount = 95, .number = "JH1"});
    const qint64 paid = addDoc({.amount = 950, .subtotal = 1000, .discount = 95, .number = "JH2"});
    addPayment(paid, 400, kToday, true);
    addPayment(paid, 550);
    addDoc({.amount = 950, .settled = true, .subtotal = 1000, .discount = 95, .number = "JH3"});
    addPayment(0, 950);  // the supplier settlement's row names no document
    addDoc({.type = "订货", .amount = 5, .number = "DH1"});
    addDoc({.amount = 5, .posted = false, .number = "JH4"});
    auto w = open<Frm汽配进货供应商单据表>();
    const ui::FlexGrid* g = w->MSFlexGrid1;
    // The heading and JH1, JH2 and JH3: the order and the receipt not posted are left out, and
    // this grid has no totals row. The sums stand in the status bar instead.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(0, 14), "已付金额");
    EXPECT_EQ(g->textMatrix(0, 15), "欠付金额");
    EXPECT_EQ(gridRow(g, 1, 8, 15), (QStringList{"1000.00", "950.00", "95", "50.00", "", QString::number(open1), "0.00", "950"}));
    EXPECT_EQ(g->cellPicture(1, 12).toImage(), PostedMark(false).toImage());
    EXPECT_EQ(gridRow(g, 2, 14, 15), (QStringList{"950.00", "0"}));
    EXPECT_EQ(gridRow(g, 3, 14, 15), (QStringList{"950.00", "0"}));
    EXPECT_EQ(g->cellPicture(3, 12).toImage(), PostedMark(true).toImage());
    // The sums over three like documents: subtotals 3 x 1000, amounts 3 x 950, paid 0 + 950 + 950,
    // and 2850 - 1900 = 950 still owing.
    EXPECT_EQ(w->statusBar()->panelText(4), "3000.00");
    EXPECT_EQ(w->statusBar()->panelText(6), "2850.00");
    EXPECT_EQ(w->statusBar()->panelText(8), "1900.00");
    EXPECT_EQ(w->statusBar()->panelText(10), "950.00");

    // The choice goes by the 结清 flag and not by the balance. JH2 is paid in full, yet it is listed
    // as open because nothing has settled it.
    w->Opt未结清->click();
    EXPECT_EQ(column(g, 4), (QStringList{"JH1", "JH2"}));
    w->Opt结清->click();
    EXPECT_EQ(column(g, 4), (QStringList{"JH3"}));
    w->Opt全部->click();
    w->Text2->setText("JH");
    // The apostrophe has to reach the query as a plain value. The 0.00 below tells that the query
    // ran and found nothing, since a failed one leaves that panel blank.
    w->Text1->setText("O'");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(g->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(4), "0.00");
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(g->rows(), 4);
}

TEST_F(PayablesTest, DocumentTablePaysViewsAndSpansAllDates) {
    // Only the two posted receipts count for the span of all dates: the order of 2010 and the
    // receipt of 2030 that is not posted widen it at neither end.
    SetState("进货供应商单据表开始日期", "2019-01-01");
    addDoc({.amount = 10, .date = "2019-06-01", .number = "A"});
    const qint64 second = addDoc({.amount = 20, .date = "2024-03-01", .number = "B"});
    addDoc({.type = "订货", .amount = 5, .date = "2010-01-01"});
    addDoc({.amount = 5, .date = "2030-01-01", .posted = false});
    auto w = open<Frm汽配进货供应商单据表>();
    w->SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "2019-06-01");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2024-03-01");
    ASSERT_EQ(w->MSFlexGrid1->rows(), 3);

    static qint64 paying = 0;
    // Stands in for the payment window. It books 5 on the document found in DocId and sets
    // DataChanged, as the sign to the table that its rows are out of date. The table must then
    // read again and keep row 2 chosen, now with 5 paid and 15 owing.
    RegisterWindow("Frm汽配进货单结帐", [] {
        paying = DocId;
        addPayment(DocId, 5);
        DataChanged = true;
    });
    w->MSFlexGrid1->setRow(2);
    w->SmartNetXpButton付款_Click();
    UnregisterWindow("Frm汽配进货单结帐");
    EXPECT_EQ(paying, second);
    EXPECT_EQ(w->MSFlexGrid1->row(), 2);
    EXPECT_EQ(gridRow(w->MSFlexGrid1, 2, 14, 15), (QStringList{"5.00", "15"}));

    static int viewed = 0;
    RegisterWindow("Frm汽配进货单明细", [] { ++viewed; });
    // The shared values are set beforehand so that the click has something to change: DocId must
    // go from 0 to the chosen row's document, while DocMode must still be 1 afterwards.
    DocMode = 1;
    DocId = 0;
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货单明细");
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(DocId, second);
    EXPECT_EQ(DocMode, 1);

    // The column width and the start date outlive the window, the end date does not: a new window
    // starts again with today.
    w->MSFlexGrid1->setColWidthTwips(1, 2345);
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("进货供应商单据表开始日期"), "2019-06-01");
    auto again = open<Frm汽配进货供应商单据表>();
    EXPECT_EQ(again->MSFlexGrid1->colWidthTwips(1), 2345);
    EXPECT_EQ(again->Cmd结束日期->caption(), kToday);
}

TEST_F(PayablesTest, FitTheCashierScreen) {
    // Holds functions that make the windows, not the windows themselves, so one is built when its
    // turn comes and is gone before the next.
    const std::vector<std::function<std::unique_ptr<QWidget>()>> windows{
        [] { return std::unique_ptr<QWidget>(open<Frm汽配进货应付款>()); },
        [] { return std::unique_ptr<QWidget>(open<Frm汽配进货供应商帐目>()); },
        [] { return std::unique_ptr<QWidget>(open<Frm汽配进货供应商单据表>()); }};
    for (const auto& make : windows) {
        auto w = make();
        w->showNormal();
        w->resize(1024, 768);
        // Only direct children are measured, because the geometry of a widget is relative to its
        // parent and that of a nested one could not be held against the window's width.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisibleTo(w.get()) && c->parentWidget() == w.get()) {
                EXPECT_LE(c->geometry().right(), 1024) << c->objectName().toStdString() << " of "
                                                      << w->objectName().toStdString();
            }
    }
}

// ---- one fixture over two years: the payables and the statement owe alike ------

// Suppliers with opening balances owed either way, receipts and returns, write-offs and
// payments made through the payment services. By hand, owed now: 甲 2000 + 1000 - 200 + 3000
// - 2000 = 3800; 乙 -300 + 750 + 600 - 750 = 300; 丙 5000 of his opening balance alone; 丁
// 1400 (a write-off of 100 on 1500) - 300 - 1400 = -300; 戊 400 - 400 = 0; 客户A a customer.
class TwoYearsTest : public PayablesTest {
protected:
    // The documents come first and the payments after them, since a settlement spreads over the
    // documents open at that moment. 甲, 乙 and 丁 get the ids 1, 2 and 4 from the order in which
    // they are added, and the supplierId of their documents must match, because OpenDocuments is
    // asked by id.
    void SetUp() override {
        PayablesTest::SetUp();
        addSupplier("甲", -2000);
        addSupplier("乙", 300);
        addSupplier("丙", -5000);
        addSupplier("丁", 0);
        addSupplier("客户A", 800);
        const qint64 d1 = addDoc({.supplier = "甲", .amount = 1000, .date = "2025-03-10", .supplierId = 1});
        addDoc({.type = "进货退货", .supplier = "甲", .amount = -200, .date = "2025-04-01", .supplierId = 1});
        const qint64 d3 = addDoc({.supplier = "乙", .amount = 800, .date = "2025-06-15", .supplierId = 2});
        addDoc({.supplier = "丁", .amount = 1500, .date = "2025-11-20", .supplierId = 4});
        const qint64 d9 = addDoc({.supplier = "戊", .amount = 400, .date = "2025-08-01", .supplierId = 5});
        addDoc({.supplier = "甲", .amount = 3000, .date = "2026-02-01", .supplierId = 1});
        addDoc({.supplier = "乙", .amount = 600, .date = "2026-03-05", .supplierId = 2});
        addDoc({.type = "进货退货", .supplier = "丁", .amount = -300, .date = "2026-04-10", .supplierId = 4});
        addDoc({.supplier = "丁", .amount = 700, .date = "2026-05-01", .posted = false, .supplierId = 4});
        addDoc({.type = "订货", .supplier = "甲", .amount = 999, .date = "2026-05-02", .supplierId = 1});

        payDocument(d1, 1000, 1000, "2025-05-01");
        // A document of 800 closed at 750. The statement for 2025 then shows 750 payable and 750
        // paid for 乙, so the 50 does not linger as owed.
        payDocument(d3, 800, 750, "2025-12-01", true);  // settled at what was paid: 50 written off
        payDocument(d9, 400, 400, "2026-01-15");
        // 1000 over the return and the receipt of 3000: the return settles, 1200 stands on the receipt.
        settle(1, {}, 1000, "2026-03-01", false);
        // The receipt of 1500 settled at 1400 paid; the return stays open.
        settle(4, {true, false}, 1400, "2026-04-20", true);
    }
    static Payment payment(double amount, const QString& date, bool atPaid) {
        Payment p;
        p.amount = amount;
        p.atPaid = atPaid;
        p.method = "现金";
        p.handler = "张三";
        p.date = QDate::fromString(date, Qt::ISODate);
        return p;
    }
    static void payDocument(qint64 doc, double owed, double amount, const QString& date, bool atPaid = false) {
        ASSERT_TRUE(SupplierPayments::PayDocument(doc, owed, payment(amount, date, atPaid)).done());
    }
    // An empty list of ticks means that everything is ticked. A list that is not empty needs an
    // entry for each open document, in the order OpenDocuments returns them, since the index is
    // not checked. Within push_back, listed.size() is still the index of the document being added.
    static void settle(qint64 supplierId, std::vector<bool> ticks, double amount, const QString& date, bool atPaid) {
        std::vector<ListedDocument> listed;
        for (const auto& d : PaymentRecords::OpenDocuments(*car(), supplierId))
            listed.push_back({d.id, d.balance(), ticks.empty() || ticks[listed.size()]});
        ASSERT_TRUE(SupplierPayments::SettleSupplier(supplierId, listed, payment(amount, date, atPaid)).done());
    }
    // Form_Load has already read with the saved dates, so SetSQL is needed to read again once both
    // captions are set.
    std::unique_ptr<Frm汽配进货供应商帐目> statement(const QString& from, const QString& to) {
        auto w = open<Frm汽配进货供应商帐目>();
        w->Cmd开始日期->setCaption(from);
        w->Cmd结束日期->setCaption(to);
        w->SetSQL();
        return w;
    }
    // Every supplier row of the grid, the totals row last.
    static std::vector<QStringList> rows(const ui::FlexGrid* g, int last) {
        std::vector<QStringList> out;
        for (int r = 1; r < g->rows(); ++r) out.push_back(gridRow(g, r, 1, last));
        return out;
    }
    // The totals row is the sum of the rows above it, column by column.
    static void expectRowsAddUp(const ui::FlexGrid* g, int last) {
        // Adds the cells as they are shown, not the figures behind them, so a total rounded on its
        // own that differs from its column by a cent would be caught.
        const int totals = g->rows() - 1;
        ASSERT_EQ(g->textMatrix(totals, 1), "合计");
        for (int c = 2; c <= last; ++c) {
            double sum = 0;
            for (int r = 1; r < totals; ++r) sum += g->textMatrix(r, c).toDouble();
            EXPECT_EQ(FormatAmount(sum), g->textMatrix(totals, c)) << "column " << c;
        }
    }
};

TEST_F(TwoYearsTest, PayablesOweWhatTheStatementOwes) {
    auto p = open<Frm汽配进货应付款>();
    // The opening payable stands in the row with the open documents; 丙 owes his opening balance alone.
    const std::vector<QStringList> payables{{"丁", "-300.00", "0.00", "-300.00"},
                                            {"丙", "5000.00", "0.00", "5000.00"},
                                            {"乙", "300.00", "0.00", "300.00"},
                                            {"甲", "5000.00", "1200.00", "3800.00"},
                                            {"合计", "10000.00", "1200.00", "8800.00"}};
    // For 甲 the return is settled and gone: 2000 of opening plus the open receipt of 3000 makes
    // 5000, and 1200 stands paid on it, his payment of 1000 and the return's 200. 戊 has nothing
    // open and no opening balance, so he has no row.
    EXPECT_EQ(rows(p->MSFlexGrid1, 4), payables);
    expectRowsAddUp(p->MSFlexGrid1, 4);
    EXPECT_EQ(p->statusBar()->panelText(2), "8800.00");

    // 2026: 戊 has no document in it, only his payment and his opening owed.
    auto y2 = statement("2026-01-01", "2026-12-31");
    // The columns are payable, paid, opening owed and owed now, and in a row the last is opening
    // plus payable less paid: 甲 1800 + 3000 - 1000 = 3800. The opening comes from the documents
    // and payments of 2025 and the opening balance, 甲 2000 + 800 - 1000.
    const std::vector<QStringList> year2{{"丁", "-300.00", "1400.00", "1400.00", "-300.00"},
                                         {"丙", "0.00", "0.00", "5000.00", "5000.00"},
                                         {"乙", "600.00", "0.00", "-300.00", "300.00"},
                                         {"戊", "0.00", "400.00", "400.00", "0.00"},
                                         {"甲", "3000.00", "1000.00", "1800.00", "3800.00"},
                                         {"合计", "3300.00", "2800.00", "8300.00", "8800.00"}};
    EXPECT_EQ(rows(y2->MSFlexGrid1, 5), year2);
    expectRowsAddUp(y2->MSFlexGrid1, 5);
    EXPECT_EQ(y2->statusBar()->panelText(2), "3300.00");
    EXPECT_EQ(y2->statusBar()->panelText(4), "2800.00");
    EXPECT_EQ(y2->statusBar()->panelText(6), "8800.00");

    // Each supplier owes the same in both; one listed by the statement alone owes nothing now.
    QHash<QString, QString> owedNow;
    // The last row is taken in too, so the two 合计 are compared like a supplier. 戊 stands in the
    // statement alone and is held against 0.00.
    for (int r = 1; r < p->MSFlexGrid1->rows(); ++r) owedNow[p->MSFlexGrid1->textMatrix(r, 1)] = p->MSFlexGrid1->textMatrix(r, 4);
    for (int r = 1; r < y2->MSFlexGrid1->rows(); ++r)
        EXPECT_EQ(owedNow.value(y2->MSFlexGrid1->textMatrix(r, 1), "0.00"), y2->MSFlexGrid1->textMatrix(r, 5))
            << y2->MSFlexGrid1->textMatrix(r, 1).toStdString();

    // 2025 ends owing what 2026 opens with; 丙 and 乙 stand by their opening balances.
    auto y1 = statement("2025-01-01", "2025-12-31");
    // 丁 shows 1400 here and not 1500, though the receipt was settled in April 2026: the 100
    // written off lowers the document itself and so counts at the document's date, not at the
    // payment's.
    const std::vector<QStringList> year1{{"丁", "1400.00", "0.00", "0.00", "1400.00"},
                                         {"丙", "0.00", "0.00", "5000.00", "5000.00"},
                                         {"乙", "750.00", "750.00", "-300.00", "-300.00"},
                                         {"戊", "400.00", "0.00", "0.00", "400.00"},
                                         {"甲", "800.00", "1000.00", "2000.00", "1800.00"},
                                         {"合计", "3350.00", "1750.00", "6700.00", "8300.00"}};
    EXPECT_EQ(rows(y1->MSFlexGrid1, 5), year1);
    expectRowsAddUp(y1->MSFlexGrid1, 5);

    // The filter narrows the opening balances and the payments as it narrows the documents.
    y2->Text7->setText("戊");
    y2->SetSQL();
    EXPECT_EQ(rows(y2->MSFlexGrid1, 5), (std::vector<QStringList>{year2[3], {"合计", "0.00", "400.00", "400.00", "0.00"}}));
    p->Text2->setText("丙");
    p->SmartNetXpButton查询_Click();
    EXPECT_EQ(rows(p->MSFlexGrid1, 4), (std::vector<QStringList>{payables[1], {"合计", "5000.00", "0.00", "5000.00"}}));
}

TEST_F(TwoYearsTest, StatementPrintoutKeepsTheOwedColumnAndEveryTotal) {
    auto w = statement("2026-01-01", "2026-12-31");
    w->Sort_Click(2);
    int seen = 0;
    ui::OnModal("Frm汽配进货供应商帐目打印", [&](QDialog* d) {
        auto& p = *static_cast<Frm汽配进货供应商帐目打印*>(d);
        ++seen;
        const print::Document& doc = p.document();
        const QStringList texts = doc.textsOnPage(1);
        const QStringList headings{"供应商", "应付金额", "已付金额", "期初欠付", "欠付金额"};
        // indexOf compares whole texts, so the title 供应商往来帐表 is not taken for the heading 供应商. The
        // searches below start from h for the same table.
        const qsizetype h = texts.indexOf("供应商");
        ASSERT_GE(h, 0);
        EXPECT_EQ(texts.mid(h, 5), headings);
        // Sorted by what is owed, the totals row last with every column's total.
        const qsizetype first = texts.indexOf("甲", h);
        EXPECT_EQ(texts.mid(first, 5), (QStringList{"甲", "3000.00", "1000.00", "1800.00", "3800.00"}));
        const qsizetype totals = texts.lastIndexOf("合计");
        EXPECT_EQ(texts.mid(totals, 5), (QStringList{"合计", "3300.00", "2800.00", "8300.00", "8800.00"}));
        EXPECT_LT(first, texts.indexOf("丁", h));
        // The five columns stand within the page's margins.
        for (const print::Item& it : doc.itemsOnPage(1)) {
            if (it.kind == print::Item::Text) {
                EXPECT_LE(it.x + it.w, doc.pageWidth() - doc.rightMargin()) << it.text.toStdString();
            }
        }
        p.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(seen, 1);
}

// ---- the kept sums per supplier and month -------------------------------------

QString isoDay(const QDate& d) { return d.toString(Qt::ISODate); }
// The tests use this as the first day of a month: going back a month and then a day gives the last
// day of an earlier month. Months before it count as closed and can have kept sums.
QDate openMonth() { return monthsums::FirstOpenMonth(); }
QDate businessDay() { return QDate::fromString(BusinessDate(), Qt::ISODate); }

// What the payables and the statements show, at the cent: all suppliers and a filter, over a
// day in the open month, a day in a closed one, whole closed months, ranges across both and
// the whole history.
QStringList owedFigures() {
    QStringList out;
    auto c = car();
    auto customers = db::Connection::open(CustomerDbPath());
    const QDate open = openMonth(), today = businessDay();
    // With an open month of June 2026 these are today, 10 April, March and April as whole months,
    // and 15 February to today. Two fixed ranges across 2025 and 2026 follow, one on month borders
    // and one off them. The last has no start date and takes in the whole history.
    const std::vector<std::pair<QDate, QDate>> ranges{{today, today},
                                                      {open.addMonths(-2).addDays(9), open.addMonths(-2).addDays(9)},
                                                      {open.addMonths(-3), open.addMonths(-1).addDays(-1)},
                                                      {open.addMonths(-4).addDays(14), today},
                                                      {QDate(2025, 3, 1), QDate(2026, 2, 28)},
                                                      {QDate(2025, 4, 2), QDate(2026, 4, 19)},
                                                      {QDate(), today}};
    for (const QString& filter : {QString(), QString("甲"), QString("乙")}) {
        for (const SupplierPayable& p : OpenPayables(*c, *customers, filter))
            out << QStringList{"payable", filter, p.supplier, FormatAmount(p.amount), FormatAmount(p.paid)}.join('|');
        for (const auto& [from, to] : ranges)
            for (const SupplierAccount& a : SupplierStatement(*c, *customers, from, to, filter))
                out << QStringList{"statement", filter, isoDay(from), isoDay(to), a.supplier, FormatAmount(a.opening),
                                   FormatAmount(a.payable), FormatAmount(a.paid), FormatAmount(a.owed())}
                           .join('|');
    }
    return out;
}

QStringList validMonths(const QString& store) {
    QStringList out;
    for (const auto& r : car()->query("SELECT 月份 FROM 月汇总 WHERE 汇总=? AND 有效=1 ORDER BY 月份", {store}).rows)
        out << r[0].toString();
    return out;
}

// The two years and, beside them, documents and payments naming no supplier, undated ones,
// a payment's per-document part, an unposted receipt and an order in closed months and
// receipts and payments in the open month.
class KeptSupplierSumsTest : public TwoYearsTest {
protected:
    // Adds rows that are easily lost when sums are kept by supplier and month: suppliers that are
    // empty or NULL, rows without a date, orders, and payments with 标志 set. Several of the
    // amounts, such as 900, 250, 40 and 77, serve later as the way to find their row again, so
    // another document with one of them would be changed along with it.
    void SetUp() override {
        TwoYearsTest::SetUp();
        const QDate open = openMonth();
        addDoc({.supplier = "", .amount = 250, .date = isoDay(open.addMonths(-2).addDays(3)), .supplierId = 0});
        car()->exec("INSERT INTO 进库表 (类型, 供应商, 日期, 入库, 金额) VALUES ('进货', NULL, ?, 1, 40)",
                    {isoDay(open.addMonths(-1).addDays(5))});
        addPayment(0, 90, isoDay(open.addMonths(-2).addDays(20)), false, "", 0);
        addDoc({.supplier = "乙", .amount = 900, .date = isoDay(open.addMonths(-1).addDays(1)), .posted = false,
                .supplierId = 2});
        addDoc({.type = "订货", .supplier = "乙", .amount = 77, .date = isoDay(open.addMonths(-1).addDays(2)),
                .supplierId = 2});
        addDoc({.supplier = "甲", .amount = 500, .date = isoDay(businessDay()), .supplierId = 1});
        addPayment(0, 100, isoDay(businessDay()), false, "甲", 1);
        addPayment(0, 35, isoDay(open.addMonths(-3).addDays(6)), true, "甲", 1);
        car()->exec("INSERT INTO 进库表 (类型, 供应商, 入库, 金额) VALUES ('进货', '乙', 1, 70)");
        car()->exec("INSERT INTO 进货结帐单 (进货单编号, 供应商, 本次付款, 标志) VALUES (0, '乙', 20, 0)");
    }
    // As a member it is built before SetUp and lasts until the fixture is gone, so months gone
    // stale are summed again without a wait throughout the test.
    const monthsums_test::NoRecomputePause recomputeAtOnce;
};

// Reads once as the program does and once from the rows alone, and wants the same text. The check
// for an empty list is there because two empty readings would agree as well.
void expectAsTheRows(const std::string& when) {
    SCOPED_TRACE(when);
    const QStringList kept = owedFigures();
    EXPECT_EQ(kept, monthsums_test::FromTheLinesAlone(owedFigures));
    EXPECT_FALSE(kept.isEmpty());
}

TEST_F(KeptSupplierSumsTest, KeptSumsOweWhatTheRowsOweThroughEveryChange) {
    expectAsTheRows("first read");
    // The closed months with documents or payments are kept; the open month is not.
    for (const auto& [store, closed] : {std::pair{monthsums::kSupplierDocuments, "2025-03-01"},
                                         std::pair{monthsums::kSupplierPayments, "2025-05-01"}}) {
        const QStringList months = validMonths(store);
        EXPECT_TRUE(months.contains(closed)) << store.toStdString();
        EXPECT_FALSE(months.contains(isoDay(openMonth()))) << store.toStdString();
    }
    // They are what is read: a kept figure altered, in the month and in the runs within its year that
    // hold it, shows until its month is summed again.
    const QStringList shown = owedFigures();
    // Raises one month by 1 wherever it is contained: in its own sum, in the sums from January for
    // the months March to December, and in the sums up to December for January to March. The
    // reading must change, or the kept sums were not what it used.
    car()->exec("UPDATE 月汇总供应商单据 SET 金额 = 金额 + 1 WHERE 月份 = '2025-03-01'");
    car()->exec("UPDATE 年初汇总供应商单据 SET 金额 = 金额 + 1 WHERE 月份 >= '2025-03-01' AND 月份 <= '2025-12-01'");
    car()->exec("UPDATE 年末汇总供应商单据 SET 金额 = 金额 + 1 WHERE 月份 >= '2025-01-01' AND 月份 <= '2025-03-01'");
    EXPECT_NE(owedFigures(), shown);
    // Without its entry in 月汇总 the month no longer counts as valid. The next reading sums it again
    // from the rows, which also puts right the altered runs that hold it.
    car()->exec("DELETE FROM 月汇总 WHERE 汇总 = ? AND 月份 = '2025-03-01'", {monthsums::kSupplierDocuments});
    EXPECT_EQ(owedFigures(), shown);
    // So are the running sums from the first month, which the payables and the opening owed read.
    EXPECT_FALSE(validMonths("月汇总供应商结余").isEmpty());
    car()->exec("UPDATE 月汇总供应商结余 SET 付款 = 付款 + 1");
    EXPECT_NE(owedFigures(), shown);
    car()->exec("DELETE FROM 月汇总 WHERE 汇总 = '月汇总供应商结余'");
    EXPECT_EQ(owedFigures(), shown);

    const QString closed1 = isoDay(openMonth().addMonths(-1).addDays(11));
    const QString closed3 = isoDay(openMonth().addMonths(-3).addDays(4));
    // One statement and what it stands for. The flag customers sends it to the file behind
    // CustomerDbPath(); the others go to car.mdb.
    struct Change {
        const char* what;
        const char* sql;
        db::Params params;
        bool customers = false;
    };
    // The changes pile up, so their order matters: the receipt of 900 is posted before it is
    // reversed, and the payments of 45 and 46 must be inserted before later entries change them.
    const std::vector<Change> changes{
        {"a receipt posted in a closed month", "UPDATE 进库表 SET 入库 = 1 WHERE 金额 = 900", {}},
        {"a return added to a closed month",
         "INSERT INTO 进库表 (类型, 供应商, 日期, 入库, 金额) VALUES ('进货退货', '丁', ?, 1, -120)", {closed3}},
        {"a receipt moved to another closed month", "UPDATE 进库表 SET 日期 = ? WHERE 金额 = 1000", {closed1}},
        {"a receipt moved to another supplier", "UPDATE 进库表 SET 供应商 = '乙' WHERE 供应商 = '丁' AND 日期 = '2025-11-20'", {}},
        {"a receipt moved into the open month", "UPDATE 进库表 SET 日期 = ? WHERE 日期 = '2025-06-15'", {isoDay(businessDay())}},
        {"a receipt moved out of the open month", "UPDATE 进库表 SET 日期 = ? WHERE 金额 = 500", {closed3}},
        {"a receipt's amount changed", "UPDATE 进库表 SET 金额 = 633.33 WHERE 日期 = '2026-03-05'", {}},
        {"a return settled", "UPDATE 进库表 SET 结清 = 1 WHERE 日期 = '2026-04-10'", {}},
        {"a receipt no longer settled", "UPDATE 进库表 SET 结清 = 0 WHERE 金额 = 1000", {}},
        {"a receipt without a supplier deleted", "DELETE FROM 进库表 WHERE 金额 = 250", {}},
        {"a receipt made an order", "UPDATE 进库表 SET 类型 = '订货' WHERE 金额 = 40", {}},
        {"an order made a receipt", "UPDATE 进库表 SET 类型 = '进货' WHERE 金额 = 77", {}},
        {"a receipt reversed", "UPDATE 进库表 SET 入库 = 0 WHERE 金额 = 900", {}},
        {"a receipt left undated", "UPDATE 进库表 SET 日期 = NULL WHERE 日期 = '2026-02-01'", {}},
        {"a payment naming no supplier in a closed month",
         "INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商, 本次付款, 标志) VALUES (?, 0, '', 45, 0)", {closed1}},
        {"a payment with an empty supplier in a closed month",
         "INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商, 本次付款, 标志) VALUES (?, 0, NULL, 46, 0)", {closed3}},
        {"a payment moved to another supplier", "UPDATE 进货结帐单 SET 供应商 = '丙' WHERE 本次付款 = 90", {}},
        {"a payment moved to another month", "UPDATE 进货结帐单 SET 日期 = ? WHERE 本次付款 = 400", {closed1}},
        {"a payment made a per-document part", "UPDATE 进货结帐单 SET 标志 = 1 WHERE 本次付款 = 45", {}},
        {"a part made a payment", "UPDATE 进货结帐单 SET 标志 = 0 WHERE 本次付款 = 35", {}},
        {"a payment's amount changed", "UPDATE 进货结帐单 SET 本次付款 = 47 WHERE 本次付款 = 46", {}},
        {"a payment deleted", "DELETE FROM 进货结帐单 WHERE 本次付款 = 1000", {}},
        {"an opening payable changed", "UPDATE 客户表 SET 期初金额 = -2500 WHERE 客户名称 = '甲'", {}, true},
        {"a supplier renamed", "UPDATE 客户表 SET 客户名称 = '庚' WHERE 客户名称 = '丙'", {}, true},
    };
    for (const Change& c : changes) {
        auto file = c.customers ? db::Connection::open(CustomerDbPath()) : car();
        file->exec(QString::fromUtf8(c.sql), c.params);
        // A statement that touches no row would leave the two readings equal and prove nothing, so
        // it stops the test.
        ASSERT_GT(file->changes(), 0) << c.what;
        // Lets go of the connection that made the change before the figures are read.
        file.reset();
        expectAsTheRows(c.what);
    }
}

// The runs of months within a year that a span of years reads, as 月汇总 holds them valid.
QStringList validRuns() {
    // The pattern takes in the runs from January, 年初, and those up to December, 年末, and leaves out
    // the monthly and running sums, whose names start with 月. A line holds the name, a space and
    // the month, which the test below splits again.
    QStringList out;
    for (const auto& r : car()->query("SELECT 汇总 || ' ' || 月份 FROM 月汇总 WHERE 汇总 LIKE '年%汇总供应商%' AND 有效=1 "
                                      "ORDER BY 汇总, 月份")
                             .rows)
        out << r[0].toString();
    return out;
}

TEST_F(KeptSupplierSumsTest, YearRunsOweWhatTheRowsOweAndGoStaleWithTheirMonths) {
    // The spans a person asks for: a day, a month, one across a year's end, the whole history; each
    // through the runs kept within its years and the months between them.
    auto customers = db::Connection::open(CustomerDbPath());
    const QDate open = openMonth();
    const std::vector<std::pair<QDate, QDate>> spans{{businessDay(), businessDay()},
                                                     {open.addMonths(-1), open.addDays(-1)},
                                                     {QDate(2025, 2, 1), QDate(2026, 3, 31)},
                                                     {QDate(2025, 11, 1), QDate(2026, 2, 28)},
                                                     {QDate(), businessDay()}};
    // Adds the spans to the usual figures, so that both the kept reading and the one from the rows
    // go through them. It reads afresh at each call.
    const auto figures = [&] {
        QStringList out = owedFigures();
        for (const auto& [from, to] : spans)
            for (const SupplierAccount& a : SupplierStatement(*car(), *customers, from, to))
                out << QStringList{isoDay(from), isoDay(to), a.supplier, FormatAmount(a.opening), FormatAmount(a.payable),
                                   FormatAmount(a.paid), FormatAmount(a.owed())}
                           .join('|');
        return out;
    };
    const QStringList shown = figures();
    EXPECT_EQ(shown, monthsums_test::FromTheLinesAlone(figures));
    // Both stores keep runs from January and up to December of 2025 and 2026.
    for (const char* run : {"年末汇总供应商单据 2025-03-01", "年末汇总供应商付款 2025-03-01", "年初汇总供应商单据 2026-02-01",
                            "年初汇总供应商付款 2026-03-01"})
        EXPECT_TRUE(validRuns().contains(run)) << run << ": " << validRuns().join(", ").toStdString();
    // The runs are what is read: a kept figure altered shows, until its run is summed again.
    car()->exec("UPDATE 年末汇总供应商单据 SET 金额 = 金额 + 1 WHERE 月份 = '2025-03-01'");
    EXPECT_NE(figures(), shown);
    car()->exec("DELETE FROM 月汇总 WHERE 汇总 = '年末汇总供应商单据' AND 月份 = '2025-03-01'");
    EXPECT_EQ(figures(), shown);

    // A change in an old month takes the runs holding it along; the next reading is right again.
    struct Change {
        const char* what;
        const char* sql;
        const char* month;  // the month changed
        const char* store;  // the runs it takes along: of the documents or of the payments
    };
    const std::vector<Change> changes{
        {"a receipt posted", "INSERT INTO 进库表 (类型, 供应商, 日期, 入库, 金额) VALUES ('进货', '乙', '2025-07-10', 1, 330)",
         "2025-07-01", "供应商单据"},
        {"a payment", "INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商, 本次付款, 标志) VALUES ('2025-09-03', 0, '甲', 210, 0)",
         "2025-09-01", "供应商付款"},
        {"a receipt reversed", "UPDATE 进库表 SET 入库 = 0 WHERE 日期 = '2025-06-15'", "2025-06-01", "供应商单据"},
        {"a payment deleted", "DELETE FROM 进货结帐单 WHERE 日期 = '2026-01-15'", "2026-01-01", "供应商付款"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const QString month = c.month;
        // The valid runs that contain the changed month, within its year and its store. A 年初 run
        // reaches from January to its month, a 年末 run from its month to December: July is in the
        // 年初 run of September but not in that of March. The months are ISO texts, so comparing
        // them as strings gives their order.
        const auto holding = [&] {
            QStringList out;
            for (const QString& r : validRuns()) {
                const QString key = r.section(' ', 1);
                if (key.left(4) != month.left(4) || !r.section(' ', 0, 0).endsWith(QString::fromUtf8(c.store))) continue;
                if ((r.startsWith("年初") && key >= month) || (r.startsWith("年末") && key <= month)) out << r;
            }
            return out;
        };
        // There must be valid runs beforehand, or finding none after the change would mean
        // nothing.
        EXPECT_FALSE(holding().isEmpty());
        car()->exec(QString::fromUtf8(c.sql));
        ASSERT_GT(car()->changes(), 0);
        // The runs have to be invalid as soon as the row is written, before anything reads. The
        // change is plain SQL, so this cannot rest on the payment or posting code having been
        // called.
        EXPECT_EQ(holding(), QStringList());
        const QStringList now = figures();
        EXPECT_EQ(now, monthsums_test::FromTheLinesAlone(figures));
        EXPECT_NE(now, shown);
        // The reading just done has built the runs again, which also readies them for the next
        // change.
        EXPECT_FALSE(holding().isEmpty());
    }
}

// A car.mdb of the generation before the runs: it reads its month sums alone, and upgraded it gains
// the runs' tables and reads the same figures through them.
TEST_F(KeptSupplierSumsTest, AnUpgradedFileReadsTheSameFiguresThroughItsRuns) {
    const QStringList runs{"年初汇总供应商单据", "年末汇总供应商单据", "年初汇总供应商付款", "年末汇总供应商付款"};
    const QStringList fromLines = monthsums_test::FromTheLinesAlone(owedFigures);
    {
        // The inner block closes this connection before the figures are read through others. The
        // lower user_version makes the file count as one of an earlier generation.
        auto c = db::Connection::open(mdb("car.mdb"));
        for (const QString& t : runs) c->exec(QStringLiteral("DROP TABLE %1").arg(t));
        c->exec("PRAGMA user_version=1");
    }
    // Without the runs' tables the figures must still come out right. The month sums are kept as
    // usual and no run is recorded as valid.
    EXPECT_EQ(owedFigures(), fromLines);
    EXPECT_FALSE(validMonths(monthsums::kSupplierDocuments).isEmpty());
    EXPECT_TRUE(validRuns().isEmpty());

    const DbFileInfo* carFile = DbFileNamed("car.mdb");
    ASSERT_TRUE(carFile);
    EXPECT_EQ(db::InstallSchema(mdb("car.mdb"), SchemaScript(*carFile), false), db::SchemaResult::Upgraded);
    auto c = db::Connection::open(mdb("car.mdb"));
    EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), db::ScriptGeneration(SchemaScript(*carFile)));
    for (const QString& t : runs) EXPECT_TRUE(c->hasTable(t)) << t.toStdString();
    // The running sums dropped, so that the whole history is read through the runs.
    car()->exec("DELETE FROM 月汇总 WHERE 汇总 = '月汇总供应商结余'");
    // This reading has to build the runs and the one after it finds them kept; both must agree
    // with the figures taken from the rows before the tables were dropped.
    EXPECT_EQ(owedFigures(), fromLines);
    EXPECT_FALSE(validRuns().isEmpty());
    EXPECT_EQ(owedFigures(), fromLines);
}

TEST_F(KeptSupplierSumsTest, APaymentFailingAfterAnyWriteLeavesSumsAndRowsAgreeing) {
    // The payment must meet closed months that are already kept, since stale sums are what could
    // disagree with the rows after a failure.
    owedFigures();  // the closed months kept
    const QString saved = home() + "/car.saved";
    ASSERT_TRUE(QFile::copy(mdb("car.mdb"), saved));
    const auto arrange = [&] {
        // QFile::copy does not overwrite, so the file has to go first. Each attempt then starts
        // from the same rows and the same kept sums.
        QFile::remove(mdb("car.mdb"));
        ASSERT_TRUE(QFile::copy(saved, mdb("car.mdb")));
    };
    // Besides returning the state to compare, it checks at each call that the kept figures match
    // the rows, so a failure halfway may not leave the sums wrong either.
    const auto snapshot = [] {
        const QStringList shown = owedFigures();
        EXPECT_EQ(shown, monthsums_test::FromTheLinesAlone(owedFigures));
        return shown.join('\n').toStdString();
    };
    // 甲 pays into a closed month over his open receipts: a payment and every settled document.
    const auto pay = [] {
        std::vector<ListedDocument> listed;
        for (const auto& d : PaymentRecords::OpenDocuments(*car(), 1)) listed.push_back({d.id, d.balance(), true});
        SupplierPayments::SettleSupplier(1, listed, payment(1700, isoDay(openMonth().addMonths(-1).addDays(3)), false));
    };
    EXPECT_GT(ExpectWholeOrNothing(arrange, pay, snapshot), 1);
}

// ---- a second workstation on the same data root --------------------------------

const bool secondRegistered = [] {
    // args: its program folder, the data root, go file; prints the partners it reads, then the statement's rows.
    RegisterWorker("second-workstation", [](const QStringList& args) {
        // The worker makes a program folder of its own and turns to the shared root after that, so
        // its readings come from the root's files. It is a separate process and has none of the
        // fixture's settings, hence Decimals.
        SetProgramFolder(args.value(0));
        EnsureProgramFolder();
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(2));
        return RunWorkerSteps([] {
            auto customers = db::Connection::open(CustomerDbPath());
            for (const auto& r : customers->query("SELECT 客户名称, 期初金额 FROM 客户表 ORDER BY 编号").rows)
                printf("partner %s %s\n", qPrintable(r[0].toString()), qPrintable(NumberText(r[1].toDouble())));
            auto c = db::Connection::open(CarDbPath());
            for (const SupplierAccount& a : SupplierStatement(*c, *customers, QDate(2026, 1, 1), QDate(2026, 12, 31)))
                printf("owed %s %s\n", qPrintable(a.supplier), qPrintable(NumberText(a.owed())));
        });
    });
    return true;
}();

TEST_F(PayablesTest, ASecondWorkstationSeesTheSuppliersTheFirstAdded) {
    QTemporaryDir root, second;
    ASSERT_TRUE(QDir().mkpath(root.path() + "/mdb"));
    // The copies are made while mdb() names the program folder's files and DataRoot is still
    // unset. From the next line on, the helpers write to the copies under the root.
    for (const char* f : {"收银表.mdb", "car.mdb", "客户库.mdb"}) ASSERT_TRUE(QFile::copy(mdb(f), root.path() + "/mdb/" + f));
    DataRoot = root.path();
    // This workstation adds a supplier with his opening payable and books a receipt from him.
    addSupplier("新供应商", -250);
    addDoc({.supplier = "新供应商", .amount = 100, .date = "2026-06-01", .supplierId = 3});
    EXPECT_TRUE(partners(mdb("客户库.mdb")).isEmpty());  // nothing in the program folder's file
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"second-workstation", second.path(), root.path(), go}});
    // The opening of -250 is 250 owed to the supplier, and the receipt of 100 makes it 350.
    EXPECT_EQ(out[0].trimmed().split('\n'), (QList<QByteArray>{"partner 新供应商 -250", "owed 新供应商 350"}));
    // DataRoot is shared by the whole program, and the folder it names is deleted when this test
    // ends, so it must not be left for later tests.
    DataRoot.clear();
}

// ---- the payables while another process books payments -----------------------

const bool registered = [] {
    // args: program folder, go file, document, payments, their date
    RegisterWorker("payables-book", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const qint64 doc = args.value(2).toLongLong();
            qint64 slowest = 0;
            // Books one payment of 1 after another. The amount owed is read anew each time from a
            // fixed 1000, which has to match the document the test creates. That connection is let
            // go before the clock starts, so the time measured is that of PayDocument alone.
            for (int i = 0; i < args.value(3).toInt(); ++i) {
                Payment p;
                p.amount = 1;
                p.method = "现金";
                p.handler = "张三";
                p.date = QDate::fromString(args.value(4), Qt::ISODate);
                auto c = db::Connection::open(CarDbPath());
                const double owed = 1000 - PaymentRecords::PaidAmount(*c, doc);
                c.reset();
                QElapsedTimer t;
                t.start();
                if (!SupplierPayments::PayDocument(doc, owed, p).done()) throw std::runtime_error("not booked");
                slowest = std::max(slowest, t.elapsed());
            }
            printf("slowest %lld\n", static_cast<long long>(slowest));
        });
    });
    // args: program folder, go file, reads; prints each owed total read
    RegisterWorker("payables-read", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        Decimals = 2;
        // The other process makes a kept month stale with each booking into it, so this reader
        // would otherwise meet the pause between recomputations.
        monthsums::SetRecomputePause(0);  // every month gone stale summed again at once
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            // Opens both files anew for each reading and prints the sum over the suppliers, one
            // line per reading, for the test to count.
            for (int i = 0; i < args.value(2).toInt(); ++i) {
                auto c = db::Connection::open(CarDbPath());
                auto customers = db::Connection::open(CustomerDbPath());
                double owed = 0;
                for (const SupplierPayable& p : OpenPayables(*c, *customers)) owed += p.amount - p.paid;
                printf("owed %s\n", qPrintable(NumberText(owed)));
            }
        });
    });
    return true;
}();

TEST_F(PayablesTest, EveryReadIsACommittedStateWhilePaymentsAreBooked) {
    // In the open month, and into a closed one whose kept sums each payment drops while they are read.
    for (const QDate& day : {QDate::currentDate(), monthsums::FirstOpenMonth().addMonths(-2).addDays(4)}) {
        SCOPED_TRACE(isoDay(day).toStdString());
        // The second pass starts again from empty tables, so that the total of 3000 holds for both
        // days.
        for (const char* table : {"进库表", "进货结帐单"}) car()->exec(QStringLiteral("DELETE FROM %1").arg(table));
        // At 1000 it stays far from settled by 60 payments of 1, so it is among the open documents
        // in each reading. The 200 others add 10 apiece, 2000 together.
        const qint64 doc = addDoc({.amount = 1000, .date = isoDay(day)});
        for (int i = 0; i < 200; ++i)
            addDoc({.supplier = QString("供%1").arg(i), .amount = 10, .date = isoDay(day), .supplierId = 100 + i});
        const QString go = home() + "/go";
        const auto out = RunWorkersTogether(go, {{"payables-book", home(), go, QString::number(doc), "60", isoDay(day)},
                                                 {"payables-read", home(), go, "150"}});
        const QList<QByteArray> slowest = out[0].trimmed().split(' ');
        // A worker that failed would not print the two words, so this is checked before the second
        // is read. It is the longest a booking took while the other process was reading, in
        // milliseconds.
        ASSERT_EQ(slowest.size(), 2);
        EXPECT_LT(slowest[1].toLongLong(), BlockBoundMs());
        int reads = 0;
        for (const QByteArray& line : out[1].split('\n')) {
            if (!line.startsWith("owed ")) continue;
            ++reads;
            // After 12 bookings a reading must give 2988, which is 12 booked. A value outside 0 to
            // 60, or one that is not whole, matches no state between two bookings.
            const double owed = line.mid(5).toDouble();
            // 1000 less a whole number of bookings of 1, plus the 200 others
            const double booked = 3000 - owed;
            EXPECT_GE(booked, 0);
            EXPECT_LE(booked, 60);
            EXPECT_DOUBLE_EQ(booked, std::round(booked)) << line.toStdString();
        }
        // Lines that do not start with owed are skipped above, so the count makes sure that no
        // reading was lost on the way.
        EXPECT_EQ(reads, 150);
        EXPECT_DOUBLE_EQ(PaymentRecords::PaidAmount(*car(), doc), 60);
    }
}

}  // namespace
