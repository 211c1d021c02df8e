// The purchasing reports over car.mdb of a fresh program folder: the journal of an item,
// the business report and its printout, the document list an opener fills and the order
// completion; the windows they open are stand-ins that record what they were handed.
#include "Fixture.h"
#include "Interleaving.h"
#include "TestRows.h"

// Before the queries: their DocumentTotals function hides the documents' type of that name.
#include "purchasing/PurchaseDocuments.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货明细清单.h"
#include "purchasing/Frm汽配进货流水帐.h"
#include "purchasing/Frm汽配进货营业统计报告.h"
#include "purchasing/Frm汽配进货营业统计报告打印.h"
#include "purchasing/Frm汽配进货订单完成明细查询.h"
#include "purchasing/Frm汽配进货订单完成明细查询打印.h"
#include "purchasing/Frm汽配进货单查询打印.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PurchaseQuery.h"

#include <QElapsedTimer>
#include <iostream>
#include <map>
#include <tuple>

namespace {

// Dates are counted from the current day because the windows are handed a start date and documents
// dated today must fall inside their period.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

// Unlike an order's own row, a receipt carries its number in number and the order it fulfils in
// orderNo. The default date is worked out anew for each Doc.
struct Doc {
    QString type = "进货";
    QString number = "JH1";
    QString orderNo{};
    QString supplier = "东方配件";
    QString date = today();
    QString store = "总仓";
    QString clerk = "张三";
    bool posted = true;
    bool settled = false;
    double subtotal = 0, amount = 0;
};
// An empty orderNo is stored as NULL. For the supplier only a null QString becomes NULL, while ""
// is stored as an empty text, so a test can set up both kinds of missing supplier.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 订货单号, 供应商, 日期, 仓库, 业务员, 入库, 结清, 小计, 金额) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {d.type, d.number, d.orderNo.isEmpty() ? QVariant() : QVariant(d.orderNo),
             d.supplier.isNull() ? QVariant() : QVariant(d.supplier), d.date, d.store, d.clerk, d.posted, d.settled,
             d.subtotal, d.amount});
    return c->lastInsertId();
}
// The line's 仓库 is 总仓 whatever the document's is, and the taxed price is price × 1.17, so 10 gives
// 11.7. Totals in the document's row are not touched.
qint64 addLine(qint64 doc, const QString& code, double qty, double price = 10, const QString& name = "机油") {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 进货价, 含税单价, 单位, 仓库) VALUES (?, ?, ?, ?, ?, ?, '瓶', '总仓')",
            {doc, code, name, qty, price, price * 1.17});
    return c->lastInsertId();
}

// Row 0 holds the headings and is skipped; a 合计 row at the foot is included.
QStringList column(const ui::FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
    return out;
}

// Windows that a report opens are replaced by recorders that note name, DocId and DocMode at the
// moment of opening, so a test can see what was handed over even if the report changes the shared
// values afterwards.
class ReportWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        // These are shared variables, so they are set for each test; expected texts such as 10.00
        // and the heading 项1 rely on fixed values.
        Decimals = 2;
        QtyChars = 7;
        MoneyChars = 10;
        NameChars = 7;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        ItemCaption12 = "保质期";
        for (const char* name : kStandIns)
            RegisterWindow(name, [this, name] { opened << QString("%1 %2 %3").arg(name).arg(DocId).arg(DocMode); });
    }
    void TearDown() override {
        // The recorders hold this, so they must be gone before the fixture object is. After that,
        // a modal left unhandled by the test body counts as a failure.
        for (const char* name : kStandIns) UnregisterWindow(name);
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    static constexpr const char* kStandIns[] = {"Frm汽配进货单明细", "Frm汽配库存", "Frm汽配进货订单完成明细查询打印"};
    QStringList opened;
};

// ---- the printout's figures ----

TEST(BusinessFigures, PrintWithThousandsAndTwoDecimals) {
    // Rounding may carry into a new thousand: 999.995 becomes 1,000.00. A text that is no number,
    // such as 合计 or an empty one, passes through unchanged.
    struct {
        const char* text;
        const char* want;
    } cases[] = {{"1234.5", "1,234.50"}, {"-200", "-200.00"},     {"1235", "1,235.00"}, {"0", "0.00"},
                 {"999.995", "1,000.00"}, {"1234567.891", "1,234,567.89"}, {"-50", "-50.00"}, {"", ""},
                 {"合计", "合计"},         {"0.5", "0.50"}};
    for (const auto& c : cases)
        EXPECT_EQ(Frm汽配进货营业统计报告打印::PrintedFigure(c.text), c.want) << c.text;
    // The masks without "," keep their digits together.
    EXPECT_EQ(JetFormat(1234.5, "####0.#0"), "1234.50");
    EXPECT_EQ(JetFormat(-1234567, "#,##0"), "-1,234,567");
}

// ---- the business report ----

TEST_F(ReportWindowsTest, BusinessReportNetsReturnsAndCountsEachPaymentOnce) {
    // Returns are stored negative, so summing nets them: 1000 - 200 = 800 payable and 950 - 200 =
    // 750 after discount, which makes the discount 750 - 800 = -50. The unposted order D1 enters
    // the order total and no other figure.
    addDoc({.number = "R1", .clerk = "张三", .subtotal = 1000, .amount = 950});
    addDoc({.type = "进货退货", .number = "T1", .clerk = "张三", .subtotal = -200, .amount = -200});
    addDoc({.number = "R2", .clerk = "李四", .posted = false, .subtotal = 70, .amount = 70});  // counts nowhere
    addDoc({.type = "进货退货", .number = "T2", .posted = false, .subtotal = -30, .amount = -30});  // counts nowhere
    addDoc({.type = "订货", .number = "", .orderNo = "D1", .posted = false, .subtotal = 400, .amount = 400});
    addDoc({.number = "R0", .date = day(-40), .clerk = "王五", .subtotal = 5, .amount = 5});  // before the period
    // One payment over three documents, the last in part: its part (标志 true) and the whole.
    auto c = car();
    // The row of 30 is a share of the 300 and must not be added again, so the total is 300 + 50 +
    // 20 = 370.
    for (const auto& [amount, flag, method] : std::vector<std::tuple<double, bool, QString>>{
             {30, true, "现金"}, {300, false, "现金"}, {50, false, "支票"}})
        c->exec("INSERT INTO 进货结帐单 (日期, 本次付款, 付款方式, 标志) VALUES (?, ?, ?, ?)", {today(), amount, method, flag});
    // The flag is NULL here and the payment still counts, bringing cash to 320. A bare comparison
    // with false would lose it, since NULL equals nothing in SQL.
    c->exec("INSERT INTO 进货结帐单 (日期, 本次付款, 付款方式, 标志) VALUES (?, 20, '现金', NULL)", {today()});
    // Form_Load takes its start date from this state, so it has to be stored first; R0, forty days
    // back, then lies outside.
    SetState("采购营业统计报告开始日期", day(-10));

    Frm汽配进货营业统计报告 w;
    w.Form_Load();
    EXPECT_EQ(w.Text1->text(), "800.00");   // 应付总额: 1000 - 200
    EXPECT_EQ(w.Text2->text(), "-50.00");   // 折扣总额
    EXPECT_EQ(w.Text3->text(), "750.00");   // 实付总额
    EXPECT_EQ(w.Text6->text(), "400.00");   // 订单总额
    EXPECT_EQ(w.Text7->text(), "-200.00");  // 退单总额, the posted returns
    EXPECT_EQ(w.Text4->text(), "370.00");   // 已付总额
    EXPECT_EQ(column(w.MSFlexGrid3, 1), (QStringList{"支票", "现金", "合计"}));
    EXPECT_EQ(column(w.MSFlexGrid3, 2), (QStringList{"50.00", "320.00", "370.00"}));
    // Only 张三 has posted documents in the period, and his return is set against his receipt: 950 -
    // 200 = 750.
    EXPECT_EQ(column(w.MSFlexGrid2, 1), (QStringList{"张三", "合计"}));
    EXPECT_EQ(column(w.MSFlexGrid2, 2), (QStringList{"750.00", "750.00"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "370.00");
    EXPECT_EQ(w.statusBar()->panelText(5), "750.00");

    // Sorting keeps one 合计 row under each grid.
    addDoc({.number = "R3", .clerk = "阿强", .subtotal = 900, .amount = 900});
    // The new receipt is in the database only; the query has to run again before sorting can show
    // it.
    w.SetSQL();
    w.pop业务员名_Click();
    // Names go by character code, 张 (U+5F20) before 阿 (U+963F). 合 (U+5408) is lower than both, so
    // a 合计 row sorted along with the others would move to the top.
    EXPECT_EQ(column(w.MSFlexGrid2, 1), (QStringList{"张三", "阿强", "合计"}));
    w.pop业务员营业额_Click();
    // Turnover sorts from the largest down, and the total below follows the new receipt: 900 + 750
    // = 1650.
    EXPECT_EQ(column(w.MSFlexGrid2, 2), (QStringList{"900.00", "750.00", "1650.00"}));
    EXPECT_EQ(column(w.MSFlexGrid3, 1).count("合计"), 1);

    // The printout takes the six captions and texts as they stand.
    const BusinessReportRows rows{{{w.Label3->text(), "1234.5"}, {w.Label4->text(), w.Text2->text()},
                                   {w.Label9->text(), w.Text3->text()}, {w.Label5->text(), w.Text4->text()},
                                   {w.Label8->text(), w.Text7->text()}, {w.Label6->text(), w.Text6->text()}}};
    // The shop's name starts the printed title, so it must be set before Form_Load lays out the
    // page.
    ShopName = "东方";
    Frm汽配进货营业统计报告打印 p;
    p.Form_Load(rows);
    const QStringList texts = p.document().textsOnPage(1);
    for (const char* t : {"东方商品采购营业统计", "应付总额", "1,234.50", "折扣总额", "-50.00", "退单总额", "-200.00",
                          "订单总额", "400.00"})
        EXPECT_TRUE(texts.contains(t)) << t << " in " << texts.join('|').toStdString();

    // Esc in the payment grid closes and remembers the start date.
    w.Cmd开始日期->setCaption(day(-3));
    w.MSFlexGrid3->onKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(GetState("采购营业统计报告开始日期"), day(-3));
}

TEST_F(ReportWindowsTest, BusinessReportOfAnEmptyPeriodShowsZerosAndAllDatesSkipOrders) {
    // The order of 1999 must not stretch the span, yet the unposted receipt gives its start and
    // the 报损 of 2031 its end, so posting and kind otherwise make no difference here.
    addDoc({.type = "订货", .orderNo = "D1", .date = "1999-01-01"});
    addDoc({.number = "R1", .date = "2003-04-05", .posted = false});
    addDoc({.type = "报损", .number = "S1", .date = "2031-01-02"});
    SetState("采购营业统计报告开始日期", today());
    Frm汽配进货营业统计报告 w;
    w.Form_Load();
    // No document or payment falls in a period that starts today, and the figures must read 0.00
    // rather than stay blank. The grids keep their 合计 row.
    for (QLineEdit* t : {w.Text1, w.Text2, w.Text3, w.Text4, w.Text6, w.Text7}) EXPECT_EQ(t->text(), "0.00");
    EXPECT_EQ(column(w.MSFlexGrid2, 1), QStringList{"合计"});
    EXPECT_EQ(column(w.MSFlexGrid3, 2), QStringList{"0.00"});
    w.SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2003-04-05");
    EXPECT_EQ(w.Cmd结束日期->caption(), "2031-01-02");
}

// ---- the journal ----

TEST_F(ReportWindowsTest, JournalListsTheItemsPostedLinesNetAndOpensItsDocument) {
    // The item is identified through this stock row: the name handed over leads to the code A1,
    // and the lines are then found by that code.
    AddStockRow({{"编码", "A1"}, {"型号", "X"}, {"名称", "机油"}, {"仓库", "总仓"}});
    // Only R1 and T1 are to be listed. The others fail on one point each: B9 is another item, D1
    // an order, R9 unposted and R0 older than the start date.
    const qint64 r1 = addDoc({.number = "R1", .store = "总仓"});
    addLine(r1, "A1", 10, 10);
    addLine(r1, "B9", 3, 10);
    const qint64 t1 = addDoc({.type = "进货退货", .number = "T1", .store = "分仓"});
    addLine(t1, "A1", -4, 10);
    addLine(addDoc({.type = "订货", .number = "", .orderNo = "D1"}), "A1", 50);
    addLine(addDoc({.number = "R9", .posted = false}), "A1", 7);
    addLine(addDoc({.number = "R0", .date = day(-100)}), "A1", 1);
    SetState("商品采购流水帐开始日期", day(-30));
    SysChoice[4] = false;
    LookupCode = "";
    // With LookupCode empty the name decides, and the blanks around it must not prevent the match.
    LookupName = " 机油 ";  // handed over by name: selected by the stock row's code

    Frm汽配进货流水帐 w;
    w.Form_Load();
    EXPECT_TRUE(w.hasItem());
    EXPECT_EQ(w.Text1->text(), "A1");
    EXPECT_EQ(w.Label1->text(), "项1");
    EXPECT_EQ(column(w.MSFlexGrid1, 4), (QStringList{"R1", "T1"}));
    EXPECT_EQ(column(w.MSFlexGrid1, 6), (QStringList{"10", "-4"}));
    EXPECT_EQ(column(w.MSFlexGrid1, 7), (QStringList{"10.00", "10.00"}));
    // The foot nets the return: 10 - 4 = 6 pieces, and 10 × 10 - 4 × 10 = 60.00.
    EXPECT_EQ(w.statusBar()->panelText(2), " 6");
    EXPECT_EQ(w.statusBar()->panelText(4), "60.00");
    EXPECT_EQ(w.statusBar()->panelText(5), "");
    EXPECT_EQ(w.statusBar()->panelText(6), "");
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(8), 0);

    // T1 fails on both counts, being a return and booked to 分仓. Its line says 总仓, so the store
    // condition goes by the document.
    w.Combo1->setText("进货");
    w.Combo2->setText("总仓");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 4), QStringList{"R1"});
    // Clearing also runs the query again; no further click on 查询 is needed to get both rows back.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.listed(), 2);

    // The document opens in the receipts' mode; the mode of the windows behind comes back.
    DocMode = 3;
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton采购单表_Click();
    EXPECT_EQ(DocMode, 3);
    w.SmartNetXpButton库存_Click();
    EXPECT_EQ(opened, (QStringList{QString("Frm汽配进货单明细 %1 2").arg(t1), QString("Frm汽配库存 %1 3").arg(t1)}));

    w.SmartNetXpButton所有日期_Click();  // every document, orders and unposted ones too
    EXPECT_EQ(w.Cmd开始日期->caption(), day(-100));
    EXPECT_EQ(w.Cmd结束日期->caption(), today());
    // The dates widen to take in R0, but the row conditions hold: the order and the unposted R9
    // remain unlisted.
    EXPECT_EQ(w.listed(), 3);
    w.Cmd开始日期->setCaption(day(-5));
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetState("商品采购流水帐开始日期"), day(-5));
}

TEST_F(ReportWindowsTest, JournalWithoutAStockRowListsNothing) {
    // The line exists and is posted, but no stock row has the code Z1, so there is no item to
    // list. The grid is left with its heading row alone.
    addLine(addDoc({.number = "R1"}), "Z1", 5);
    LookupCode = "Z1";
    LookupName = "";
    Frm汽配进货流水帐 w;
    w.Form_Load();
    EXPECT_FALSE(w.hasItem());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.statusBar()->panelText(2), " 0");
    w.SmartNetXpButton采购单表_Click();  // nothing opens
    EXPECT_TRUE(opened.isEmpty());
}

// ---- the document list ----

TEST_F(ReportWindowsTest, DocumentListShowsWhatTheOpenerHandsOver) {
    const qint64 a = addDoc({.number = "A", .supplier = "O'Neil", .date = day(-50), .settled = false, .subtotal = 10, .amount = 9});
    addLine(a, "A1", 0.5);
    addLine(a, "A2", 0.5);
    // Neither helper fills these two columns, so they are set by hand to agree with the lines: two
    // lines of 0.5 make a quantity of 1.
    car()->exec("UPDATE 进库表 SET 总项数=2, 总数量=1 WHERE 编号=?", {a});
    const qint64 b = addDoc({.type = "进货退货", .number = "B", .supplier = "O'Neil", .date = day(-2), .subtotal = -4, .amount = -4});
    addLine(b, "B1", -2.5);
    car()->exec("UPDATE 进库表 SET 总项数=1, 总数量=-2.5 WHERE 编号=?", {b});
    // From here on each document differs in one respect the list has to notice: settled, an order,
    // unposted, another supplier, a NULL supplier and an empty one.
    addDoc({.number = "C", .supplier = "O'Neil", .settled = true});
    addDoc({.type = "订货", .number = "D", .supplier = "O'Neil", .posted = false});
    addDoc({.number = "E", .supplier = "O'Neil", .posted = false});
    addDoc({.number = "F", .supplier = "别家"});
    addDoc({.number = "G", .supplier = QString()});
    addDoc({.number = "H", .supplier = ""});

    // The filter reads from, to, clerk, supplier and settlement, where 0 takes both states, 1
    // settled and 2 unsettled. An empty supplier does not mean any supplier: it finds G and H,
    // stored as NULL and as "".
    struct Case {
        const char* what;
        PurListFilterT filter;
        QStringList numbers;
    } cases[] = {
        {"from the payables: no dates, unsettled", {"", "", "", "O'Neil", 2}, {"A", "B"}},
        {"a period, settled or not", {day(-10), today(), "", "O'Neil", 0}, {"B", "C"}},
        {"only a start: no date condition", {day(-10), "", "", "O'Neil", 1}, {"C"}},
        {"no supplier: those without one", {"", "", "", "", 0}, {"G", "H"}},
        {"a clerk", {"", "", "李四", "O'Neil", 0}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The opener hands its conditions over in this shared variable, so it has to be filled
        // before Form_Load.
        PurListFilter = k.filter;
        Frm汽配进货明细清单 w;
        w.Form_Load();
        EXPECT_EQ(column(w.MSFlexGrid1, 3), k.numbers);
        EXPECT_EQ(w.statusBar()->panelText(2), " " + QString::number(k.numbers.size()));
    }

    PurListFilter = {"", "", "", "O'Neil", 2};
    Frm汽配进货明细清单 w;
    w.Form_Load();
    EXPECT_EQ(w.Text2->text(), "O'Neil");
    // The foot adds A and B with the return negative: 2 + 1 = 3 items, 1 - 2.5 = -1.5 pieces, 10 -
    // 4 = 6.00 and 9 - 4 = 5.00.
    EXPECT_EQ(w.statusBar()->panelText(4), " 3");
    EXPECT_EQ(w.statusBar()->panelText(6), "-1.5");
    EXPECT_EQ(w.statusBar()->panelText(8), "6.00");
    EXPECT_EQ(w.statusBar()->panelText(10), "5.00");
    EXPECT_EQ(column(w.MSFlexGrid1, 10), (QStringList{"10.00", "-4.00"}));
    // This column shows its state as a picture and leaves the text empty, so code that reads the
    // cell's text learns nothing from it.
    EXPECT_FALSE(w.MSFlexGrid1->cellPicture(1, 11).isNull());
    EXPECT_TRUE(w.MSFlexGrid1->textMatrix(1, 11).isEmpty());
    // Loading selects the first document, so its lines are already in the lower grid. Setting
    // another row refills that grid without a click.
    EXPECT_EQ(column(w.MSFlexGrid2, 2), (QStringList{"A1", "A2"}));
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(0, 2), "项1");
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 11), "10.00");
    w.MSFlexGrid1->setRow(2);
    EXPECT_EQ(column(w.MSFlexGrid2, 2), QStringList{"B1"});
    DocMode = 5;
    w.SmartNetXpButton明细_Click();
    EXPECT_EQ(opened, QStringList{QString("Frm汽配进货单明细 %1 5").arg(b)});  // its mode left alone
}

// ---- the order completion ----

TEST_F(ReportWindowsTest, OrderCompletionSumsEveryReceiptOfTheOrder) {
    // The order keeps its number in 订货单号 and receipts name it in the same column. Received are 4 +
    // 6 = 10 of A1, 5 of B1 and, as JH9 is not posted, 0 of C1; what is left is ordered minus
    // received: 0, -2 and 2.
    const qint64 o = addDoc({.type = "订货", .number = "", .orderNo = "DH1", .supplier = "东方配件", .posted = false});
    addLine(o, "A1", 10);
    addLine(o, "B1", 3);
    addLine(o, "C1", 2);
    const qint64 r1 = addDoc({.number = "JH7", .orderNo = "DH1"});
    addLine(r1, "A1", 4);
    const qint64 r2 = addDoc({.number = "JH8", .orderNo = "DH1"});
    addLine(r2, "A1", 6);
    addLine(r2, "B1", 5);  // more than ordered
    addLine(addDoc({.number = "JH9", .orderNo = "DH1", .posted = false}), "C1", 2);  // not posted
    // This order lies outside the first period and has a quote in its number; being posted, unlike
    // DH1, it also shows that orders are listed either way.
    const qint64 o2 = addDoc({.type = "订货", .number = "", .orderNo = "XD'2", .supplier = "西方", .date = day(-400)});
    addLine(o2, "A1", 1, 10, "刹车片");
    SetState("采购订单完成明细查询开始日期", day(-30));

    Frm汽配进货订单完成明细查询 w;
    w.Form_Load();
    EXPECT_EQ(column(w.MSFlexGrid1, 4), (QStringList{"A1", "B1", "C1"}));
    // Each order line stays one row however many receipts it had: A1 names JH7 alone, though its
    // quantity includes JH8.
    EXPECT_EQ(column(w.MSFlexGrid1, 10), (QStringList{"JH7", "JH8", ""}));
    EXPECT_EQ(column(w.MSFlexGrid1, 11), (QStringList{"10", "5", "0"}));
    EXPECT_EQ(column(w.MSFlexGrid1, 12), (QStringList{"0", "-2", "2"}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 4), "项1");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 11), "入库数");
    // Ordered 10 + 3 + 2 = 15 and received 10 + 5 = 15. The remainder is a plain sum, so the two
    // surplus pieces of B1 cancel the two missing of C1.
    EXPECT_EQ(w.statusBar()->panelText(4), "15");
    EXPECT_EQ(w.statusBar()->panelText(6), "15");
    EXPECT_EQ(w.statusBar()->panelText(8), "0");

    struct Case {
        const char* what;
        std::function<void()> set;
        int rows;
    } cases[] = {
        {"code equals", [&] { w.Text3->setText("A"); }, 0},
        {"code", [&] { w.Text3->setText("B1"); }, 1},
        {"supplier contains", [&] { w.Text2->setText("方配"); }, 3},
        {"number begins", [&] { w.Text1->setText("H1"); }, 0},
        {"a quote is a quote", [&] { w.Text1->setText("XD'"); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clearing empties the texts of the case before, which would otherwise narrow this one as
        // well. The dates stay as they are.
        w.SmartNetXpButton清空_Click();
        k.set();
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(w.listed(), k.rows);
    }
    // The last case left the list empty, which is what this click needs.
    w.SmartNetXpButton打印_Click();  // an empty list prints nothing
    EXPECT_TRUE(opened.isEmpty());

    w.SmartNetXpButton所有日期_Click();  // the orders' span, whatever the year, then by date
    EXPECT_EQ(w.Cmd开始日期->caption(), day(-400));
    EXPECT_EQ(w.Cmd结束日期->caption(), today());
    // The older order comes first now, so its single line stands above the three of DH1.
    EXPECT_EQ(column(w.MSFlexGrid1, 1), (QStringList{"XD'2", "DH1", "DH1", "DH1"}));
    w.Text1->setText("XD'");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 6), QStringList{"刹车片"});

    w.SmartNetXpButton清空_Click();
    w.SmartNetXpButton打印_Click();
    ASSERT_EQ(opened.size(), 1);
    // The recorder opened in place of the print window does not collect the data, so the test
    // takes what was handed over itself.
    const OrderCompletionPrint p = purchasing::TakeHanded<OrderCompletionPrint>();
    // Positions here are one less than in the grid: the receipt number of column 10 is value 9.
    // Row 1 is the first line of DH1, and the ordered total is 1 + 10 + 3 + 2 = 16.
    EXPECT_EQ(p.headings.value(8), "订货数");
    EXPECT_EQ(p.rows.size(), 4u);
    EXPECT_EQ(p.rows[1].value(9), "JH7");
    EXPECT_EQ(p.ordered, "16");
    EXPECT_EQ(p.first, day(-400));
    // The report must accept input again once its print window has been opened.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ReportWindowsTest, TheReportsAreRegistered) {
    // The names were registered in SetUp; other windows look reports up by these texts, so a
    // renamed one would show as a null pointer.
    for (const char* name : {"Frm汽配进货流水帐", "Frm汽配进货营业统计报告", "Frm汽配进货明细清单", "Frm汽配进货订单完成明细查询"})
        EXPECT_NE(FindWindow(name), nullptr) << name;
}

// ---- a report beside a posting workstation ----

const bool registered = [] {
    // args: program folder, go file, document ids: posts and reverses each in turn, printing the slowest ms.
    RegisterWorker("report-poster", [](const QStringList& args) {
        // The folder has to be set before the first database access. Waiting for the go file then
        // lets both workers start together.
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            qint64 slowest = 0;
            // Every document is reversed right after posting, so it is unposted again when the
            // next round reaches it. Ten ids over six rounds make 120 commits.
            for (int round = 0; round < 6; ++round)
                for (const QString& id : args.value(2).split(',')) {
                    // The clock covers the posting or reversing alone. NoteCommit runs after the
                    // reading and the timer is restarted, so its cost is not counted.
                    QElapsedTimer t;
                    t.start();
                    // A refused posting ends the work with an error; otherwise it could pass for a
                    // very quick one.
                    if (!purchasing::PurchaseDocuments::Post(id.toLongLong()).done()) throw std::runtime_error("not posted");
                    slowest = std::max(slowest, t.elapsed());
                    NoteCommit(args.value(0));
                    t.restart();
                    if (!purchasing::PurchaseDocuments::Reverse(id.toLongLong()).done())
                        throw std::runtime_error("not reversed");
                    slowest = std::max(slowest, t.elapsed());
                    NoteCommit(args.value(0));
                }
            std::cout << "slowest " << slowest << std::endl;
        });
    });
    // args: program folder, go file, lines per document: the two-year journal and figures in a loop;
    // a document listed with some of its lines is a torn read.
    RegisterWorker("report-reader", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const int lines = args.value(2).toInt();
            int torn = 0, runs = 0;
            purchasing::JournalFilter f;
            f.from = QDate::currentDate().addYears(-2);
            f.to = QDate::currentDate();
            f.code = "A1";
            ReaderRuns seen(args.value(0));
            for (; runs < 40; ++runs) {
                // Each run opens its own connection, and begin and end enclose the four queries on
                // it, so commits can be matched to the run they fell into.
                auto c = db::Connection::open(CarDbPath());
                seen.begin(*c);
                std::map<qint64, int> perDoc;
                // Position 8 of a journal row is the document's id, so this counts the lines seen
                // of each document.
                for (const auto& row : purchasing::JournalQuery(f).run(*c).rows) ++perDoc[row[8].toLongLong()];
                // Three lines out of five is a torn read. A moving document that is missing
                // altogether is not counted, since it may simply be unposted at that moment.
                for (const auto& [doc, n] : perDoc) torn += n != lines;
                // The results of these three are not looked at; they run so that the poster meets
                // the longer reads too.
                purchasing::CompletionQuery({.from = f.from, .to = f.to}).run(*c);
                purchasing::BusinessFigures(*c, f.from, f.to);
                purchasing::PurchaserSums(*c, f.from, f.to);
                seen.end(*c);
            }
            std::cout << "runs " << runs << " torn " << torn << '\n' << seen.text() << std::endl;
        });
    });
    // The value only gives the initialiser a reason to run at program start, which registers both
    // workers before any test body; the test below asserts it.
    return true;
}();

TEST_F(ReportWindowsTest, ReportsBesideAPostingWorkstationReadWholeDocuments) {
    ASSERT_TRUE(registered);
    // Two years of posted receipts of the item, and ten more that the other workstation posts and reverses.
    constexpr int kLines = 5;
    // Thirty days apart, the oldest is 690 days back and so inside the reader's two years. These
    // stay posted throughout.
    for (int m = 0; m < 24; ++m) {
        const qint64 d = addDoc({.number = QString("H%1").arg(m), .date = day(-30 * m)});
        for (int k = 0; k < kLines; ++k) addLine(d, "A1", 1);
    }
    // Posting and reversing the moving receipts changes the stock of A1, so the item needs a row;
    // each receipt accounts for 5 × 2 = 10 pieces.
    AddStockRow({{"编码", "A1"}, {"名称", "机油"}, {"单位", "瓶"}, {"仓库", "总仓"}, {"数量", 1000}});
    QStringList moving;
    for (int i = 0; i < 10; ++i) {
        // Unposted at first, as the poster begins by posting, and dated up to 630 days back so
        // that they fall among the fixed ones in the journal.
        const qint64 d = addDoc({.number = QString("M%1").arg(i), .date = day(-70 * i), .posted = false});
        for (int k = 0; k < kLines; ++k) addLine(d, "A1", 2);
        moving << QString::number(d);
    }
    const QString go = home() + "/go";
    // The arguments after the worker's name arrive as args 0, 1 and 2 in this order, and the
    // outputs come back in the order of this list.
    const auto out = RunWorkersTogether(go, {{"report-poster", home(), go, moving.join(',')},
                                             {"report-reader", home(), go, QString::number(kLines)}});
    const QString poster = QString::fromUtf8(out[0]).trimmed(), reader = QString::fromUtf8(out[1]).trimmed();
    ASSERT_TRUE(poster.startsWith("slowest ")) << poster.toStdString();
    // The poster prints "slowest " and a number, so the figure starts at character 8. This bounds
    // how long reports may hold up a single posting or reversal.
    EXPECT_LT(poster.mid(8).toInt(), BlockBoundMs()) << poster.toStdString();
    EXPECT_EQ(reader.section('\n', 0, 0), "runs 40 torn 0");
    // Without this, zero torn reads could merely mean that the two workers never overlapped.
    EXPECT_TRUE(CommitsLandedInsideRuns(out[1])) << reader.toStdString();
}

}  // namespace
