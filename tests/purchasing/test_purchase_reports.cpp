// The purchasing reports over car.mdb of a fresh program folder: the detail query's
// filters, tree and totals, the inbound statistics with its 合计 row, sort and
// printout, the category statistics per sub-category, and the reports beside
// receipts posted and reversed at another workstation.
#include "Fixture.h"
#include "Interleaving.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货入库明细统计.h"
#include "purchasing/Frm汽配进货入库明细统计打印.h"
#include "purchasing/Frm汽配进货分类统计.h"
#include "purchasing/Frm汽配进货明细查询.h"
#include "purchasing/Frm汽配进货明细查询打印.h"
#include "purchasing/Frm汽配进货单查询打印.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/PurchaseQuery.h"
#include "purchasing/PurchaseReports.h"

#include <QElapsedTimer>
#include <QThread>
#include <iostream>

namespace {

// Taken once at program start, in the yyyy-MM-dd form that SQLite's date() also returns, so test
// rows and the dates shifted by SQL further down stay comparable.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Writes a document header directly and returns its row number, which addLine takes as 总单编号. The
// posted flag just fills the 入库 column: no stock moves, because PurchaseDocuments::Post is not
// involved. The number is read from the connection that did the insert, since SQLite keeps the
// last row id per connection.
qint64 addDoc(const QString& type, const QString& number, const QString& supplier = "东方配件",
              const QString& date = kToday, const QString& warehouse = "总仓", bool posted = true) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库) VALUES (?, ?, ?, ?, ?, ?)",
            {type, number, supplier, date, warehouse, posted});
    return c->lastInsertId();
}

// Meant for designated initializers, so a test names the fields it cares about and the rest keep
// their defaults: {} is one A1 at 10. C++ wants the named fields in the order they are declared
// here, so moving a field breaks callers.
struct Line {
    QString code = "A1", name = "机油", key = "C1", lookup = "JY";
    double qty = 1, price = 10;
    QString warehouse = "总仓";
};

// Adds one line under a header made by addDoc. The taxed price is derived as 1.1 times the price,
// so a line at 10 carries 含税单价 11 and a test can tell which of the two prices a column shows.
qint64 addLine(qint64 doc, const Line& l) {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 分类代码, 代码, 数量, 进货价, 含税单价, 仓库, 单位) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '个')",
            {doc, l.code, l.name, l.key, l.lookup, l.qty, l.price, l.price * 1.1, l.warehouse});
    return c->lastInsertId();
}

// Empties the table first, so the tree holds exactly the given keys whatever a fresh database
// brings. The name is 类 plus the key, which is where expected texts such as 类C1-0001 come from.
void addCategories(const std::vector<std::pair<QString, QString>>& keys) {  // key, parent
    auto c = car();
    c->exec("DELETE FROM 商品分类");
    for (const auto& [key, parent] : keys)
        c->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, QStringLiteral("类") + key});
}

// Gives the tests one known category tree and known display settings. A key spells out its path,
// so C1-0001-0002 lies under C1-0001, which lies under C1.
class PurchaseReportsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // These are globals of the whole process, so they are set again before each test instead
        // of relying on what an earlier test left behind.
        Decimals = 2;
        MoneyChars = 10;
        QtyChars = 7;
        NameChars = 7;
        SysChoice[4] = false;
        // C10 is there to catch a careless prefix match: its text begins with C1, yet it is a
        // sibling of C1 and not a child. A subtree test by bare prefix would pull its lines into
        // C1.
        addCategories({{"C0", ""}, {"C1", ""}, {"C1-0001", "C1"}, {"C1-0001-0002", "C1-0001"},
                       {"C1-0001-0003", "C1-0001"}, {"C1-0002", "C1"}, {"C10", ""}});
    }
    // A dialog that no test step answered fails the test here. The check comes before the base
    // class takes its part of the fixture down.
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // Loads a window without showing it. SetSQL is called by hand because no layout happens on a
    // hidden window; without it the grid and panels would not yet hold the query's result.
    template <class W>
    static std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->Form_Load();
        w->SetSQL();  // what the first layout runs
        return w;
    }
    // Row 0 is the header, so reading starts at 1 and a grid with rows() == 1 gives an empty list.
    static QStringList column(const ui::FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
};

// ---- the shared steps

TEST(PanelNumber, CountsAndQuantitiesTakeABlankForTheSign) {
    // The blank stands where a minus would, so 6 and -4 take the same width. 0.5 + 0.5 must read
    // as a whole 1 without decimals, while 2.5 keeps its fraction.
    const std::pair<double, const char*> cases[] = {{6, " 6"}, {-4, "-4"}, {0, " 0"}, {0.5 + 0.5, " 1"}, {2.5, " 2.5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(PanelNumber(value), QString::fromUtf8(text)) << value;
}

// ---- detail query

TEST_F(PurchaseReportsTest, DetailQueryListsTheSubtreeAndNetsReturns) {
    // The first four lines should count, O1 and U1 should not: one is an order, the other is not
    // posted. R2 has quantity 0 and still counts as a line, so the line count and the quantity are
    // checked independently.
    addLine(addDoc("进货", "R1"), {.key = "C1", .qty = 10});
    addLine(addDoc("进货退货", "T1"), {.key = "C1-0001", .qty = -4});
    addLine(addDoc("进货", "R2"), {.key = "C1-0001-0002", .qty = 0});
    addLine(addDoc("进货", "R3"), {.key = "C10", .qty = 100});
    addLine(addDoc("订货", "O1"), {.key = "C1", .qty = 100});
    addLine(addDoc("进货", "U1", "东方配件", kToday, "总仓", false), {.key = "C1", .qty = 100});
    auto w = open<Frm汽配进货明细查询>();
    EXPECT_EQ(w->statusBar()->panelText(2), " 4");  // no node: every category
    // Under C1 the lines R1, T1 and R2 remain, R3 being in C10. The quantity is 10 - 4 + 0 = 6 and
    // the amount 6 * 10 = 60.00.
    w->TreeView1->selectKey("C1");
    w->TreeView1_Click();
    EXPECT_EQ(column(w->MSFlexGrid1, 3), (QStringList{"R1", "T1", "R2"}));
    EXPECT_EQ(w->statusBar()->panelText(2), " 3");
    EXPECT_EQ(w->statusBar()->panelText(4), " 6");
    EXPECT_EQ(w->statusBar()->panelText(6), "60.00");
    EXPECT_TRUE(w->statusBar()->panelText(7).isEmpty());
    // R1 is 10 pieces at 10, so this column can be neither the amount, 100.00, nor the taxed
    // price, 11.00.
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 20), "10.00");
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(21), 0);
    // The first node stands for all goods.
    w->TreeView1->selectIndex(1);
    w->TreeView1_Click();
    EXPECT_EQ(column(w->MSFlexGrid1, 3), (QStringList{"R1", "T1", "R2", "R3"}));
    // The click unticks receipts, so the return T1 is left alone and the quantity panel shows its
    // minus where the blank stood.
    w->Chk进货->click();
    EXPECT_EQ(column(w->MSFlexGrid1, 3), (QStringList{"T1"}));
    EXPECT_EQ(w->statusBar()->panelText(4), "-4");
}

// The three documents put AB at the start of a field, inside it or nowhere, so a filter that
// compares in the wrong way picks a different set of numbers. Supplier XAB, for example, contains
// AB but does not begin with it, and code AB1 begins with AB but does not equal it.
TEST_F(PurchaseReportsTest, DetailFiltersCompareAsTheirFieldsSay) {
    addLine(addDoc("进货", "1", "AB01"), {.code = "AB", .name = "XABY", .lookup = "AB1"});
    addLine(addDoc("进货", "2", "XAB"), {.code = "AB1", .name = "机油", .lookup = "XAB"});
    addLine(addDoc("进货", "3", "O'B"), {.code = "C", .name = "AB", .lookup = "C"});
    auto w = open<Frm汽配进货明细查询>();
    struct Case {
        QLineEdit* box;
        const char* text;
        QStringList numbers;
    } cases[] = {
        {w->Text2, "AB", {"1"}},           // supplier begins with
        {w->Txt名称, "AB", {"1", "3"}},     // name contains
        {w->Text3, "AB", {"1"}},           // code equals
        {w->Text1, "AB", {"1"}},           // lookup code begins with
        {w->Text2, "O'B", {"3"}},          // a quote is a character
    };
    // The boxes are cleared before each case, otherwise the filters would add up and a later case
    // would be narrowed by an earlier one.
    for (const Case& c : cases) {
        w->SmartNetXpButton清空_Click();
        c.box->setText(QString::fromUtf8(c.text));
        w->SmartNetXpButton查询_Click();
        EXPECT_EQ(column(w->MSFlexGrid1, 3), c.numbers) << c.box->objectName().toStdString() << " " << c.text;
    }
    w->SmartNetXpButton清空_Click();
    EXPECT_TRUE(w->Text2->text().isEmpty());
    // No document or line uses 分仓 here, so the result is empty: the header row stays, and the
    // panels are written with zeros instead of keeping the previous totals.
    w->DBCombo2->setText("分仓");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), " 0");
    EXPECT_EQ(w->statusBar()->panelText(6), "0.00");
}

// The order O is older than both receipts but must not widen the range, so the start date becomes
// 1999-12-31 and not 1990-01-01. B is inserted before A, so the expected list also shows that
// insertion order does not decide.
TEST_F(PurchaseReportsTest, DetailAllDatesSortPrintAndClosing) {
    addLine(addDoc("进货", "B", "东方配件", "2031-05-06"), {.name = "乙"});
    addLine(addDoc("进货", "A", "东方配件", "1999-12-31"), {.name = "甲"});
    addLine(addDoc("订货", "O", "东方配件", "1990-01-01"), {});
    auto w = open<Frm汽配进货明细查询>();
    // No line is named 丙, so a filter left standing would give an empty list. The button has to
    // clear it as well as widen the dates.
    w->Txt名称->setText("丙");
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_TRUE(w->Txt名称->text().isEmpty());
    EXPECT_EQ(w->Cmd开始日期->caption(), "1999-12-31");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2031-05-06");
    EXPECT_EQ(column(w->MSFlexGrid1, 3), (QStringList{"A", "B"}));
    // The names sort by character code: 乙 is U+4E59 and 甲 is U+7532, so 乙 comes first, although 甲
    // would lead by pronunciation.
    w->Sort_Click("名称");
    EXPECT_EQ(column(w->MSFlexGrid1, 12), (QStringList{"乙", "甲"}));
    // The printout is handed the list and waits while the window is disabled.
    static bool disabled = false;
    // Static, so that the captureless lambda below can reach them. The disabled state has to be
    // noted inside it, because the window is enabled again by the time the click returns.
    static ReceiptLinePrint handed;
    static Frm汽配进货明细查询* self = nullptr;
    self = w.get();
    RegisterWindow("Frm汽配进货明细查询打印", [] {
        disabled = !self->isEnabled();
        handed = purchasing::TakeHanded<ReceiptLinePrint>();
    });
    w->SmartNetXpButton打印_Click();
    UnregisterWindow("Frm汽配进货明细查询打印");
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(handed.first, "1999-12-31");
    EXPECT_EQ(handed.quantity, " 2");
    // What is handed over is a query and not its rows, so the printout runs it on a connection of
    // its own choosing. Here it must find the same two lines as the grid.
    EXPECT_EQ(handed.lines.run(*car()).rows.size(), 2u);
    // The line detail gets the current line.
    static int opened = 0;
    RegisterWindow("Frm汽配进货配件明细表", [] { ++opened; });
    // Row 2 is the second data row. The line number reaches the detail window through the global
    // LineId, which must match column 9 of that row.
    w->MSFlexGrid1->setRow(2);
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货配件明细表");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(LineId, w->MSFlexGrid1->textMatrix(2, 9).toInt());
    // Closing keeps the start date and the node.
    w->TreeView1->selectKey("C1");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetState("采购入库明细查询开始日期"), "1999-12-31");
    // The node is stored by its place in the tree and not by its key: C1 comes right after the
    // first node, which has index 1.
    EXPECT_EQ(GetStateInt("采购入库明细查询分类索引"), 2);
    // A new window object can know the date and the node only from the stored state. The node is
    // restored by a call of its own after Form_Load, once there is a tree to select in.
    auto again = std::make_unique<Frm汽配进货明细查询>();
    again->Form_Load();
    again->restoreTreeNode();
    EXPECT_EQ(again->TreeView1->selectedKey(), "C1");
    EXPECT_EQ(again->Cmd开始日期->caption(), "1999-12-31");
}

// The bad start date makes the query fail with the filter and again without it. So the window may
// clear the filters and retry one time, then has to report the error and stop. It ends with an
// empty list and a count of 0, not with the row that was there before.
TEST_F(PurchaseReportsTest, AFailingQueryClearsTheFiltersOnceThenTells) {
    addLine(addDoc("进货", "1"), {});
    auto w = open<Frm汽配进货明细查询>();
    ExpectDbErrors();
    w->Txt名称->setText("机");
    w->Cmd开始日期->setCaption("no date");  // fails with or without the filters
    w->SmartNetXpButton查询_Click();
    EXPECT_TRUE(w->Txt名称->text().isEmpty());
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), " 0");
}

// ---- inbound statistics

TEST_F(PurchaseReportsTest, InboundStatisticsNetsReturnsAndKeepsItsTotalsRowLast) {
    addLine(addDoc("进货", "1"), {.code = "A1", .name = "机油", .qty = 10});
    addLine(addDoc("进货退货", "2"), {.code = "A1", .name = "机油", .qty = -3});
    addLine(addDoc("进货", "3"), {.code = "B1", .name = "刹车片", .qty = 0.5, .price = 100});
    addLine(addDoc("进货", "4"), {.code = "B2", .name = "雨刷", .qty = 0.5, .price = 1});
    auto w = open<Frm汽配进货入库明细统计>();
    const ui::FlexGrid* g = w->MSFlexGrid2;
    EXPECT_EQ(column(g, 3), (QStringList{"机油", "刹车片", "雨刷", ""}));
    EXPECT_EQ(column(g, 1).last(), "合计");
    EXPECT_EQ(column(g, 8), (QStringList{"7", "0.5", "0.5", "8"}));
    EXPECT_EQ(g->textMatrix(1, 9), "70.00");
    EXPECT_EQ(w->statusBar()->panelText(4), "8");
    EXPECT_EQ(w->statusBar()->panelText(6), "120.50");
    EXPECT_TRUE(w->statusBar()->panelText(8).isEmpty());
    // By amount the order is descending, 70, 50, 0.5, and so looks unchanged. The sort by name
    // below does move rows.
    w->pop进货金额_Click();
    EXPECT_EQ(column(g, 3), (QStringList{"机油", "刹车片", "雨刷", ""}));
    w->pop汽配名称_Click();
    // Ascending by character code: 刹, 机, 雨. The 合计 row has an empty name, which would sort to the
    // top if that row took part in the sort.
    EXPECT_EQ(column(g, 3), (QStringList{"刹车片", "机油", "雨刷", ""}));
    EXPECT_EQ(column(g, 1).last(), "合计");
    // Header, three items and one totals row: sorting twice must not add a second 合计 row or leave
    // out the first.
    EXPECT_EQ(g->rows(), 5);
    EXPECT_EQ(g->textMatrix(4, 9), "120.50");
    // Only the returns; then the two halves alone make 1.
    w->Chk进货->click();
    EXPECT_EQ(column(g, 8), (QStringList{"-3", "-3"}));
    w->Chk进货->click();
    // B finds both B1 and B2, so the code box here does not ask for an exact code as the one in
    // the detail query does. The two halves must be shown as 1, without decimals.
    w->Text3->setText("B");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->statusBar()->panelText(4), "1");
    // The journal of the current item; nothing on the 合计 row.
    static int opened = 0;
    RegisterWindow("Frm汽配进货流水帐", [] { ++opened; });
    // With the filter on B the rows are B1, B2 and 合计, so row 1 opens the journal for B1 and row 3
    // is the totals row. The counter staying at 1 shows that the second click opened nothing.
    w->MSFlexGrid2->setRow(1);
    w->SmartNetXpButton流水帐_Click();
    EXPECT_EQ(LookupCode, "B1");
    EXPECT_EQ(LookupName, "刹车片");
    w->MSFlexGrid2->setRow(3);
    w->SmartNetXpButton流水帐_Click();
    UnregisterWindow("Frm汽配进货流水帐");
    EXPECT_EQ(opened, 1);
}

TEST_F(PurchaseReportsTest, InboundChartViewsAndAnEmptyList) {
    addLine(addDoc("进货", "1"), {.code = "A1", .name = "机油", .qty = 2});
    auto w = open<Frm汽配进货入库明细统计>();
    EXPECT_EQ(w->MSChart1->categories(), QStringList{"机油"});
    w->Opt饼图->setChecked(true);
    w->Opt金额->setChecked(true);
    w->SetSQL();
    EXPECT_EQ(w->MSChart1->kind(), ui::Chart::Kind::Pie);
    w->Opt直方图->setChecked(true);
    // A start date of tomorrow lies after the only line, which empties the list while the window
    // and its chart stay in use.
    w->Cmd开始日期->setCaption(QDate::currentDate().addDays(1).toString(Qt::ISODate));
    w->SetSQL();
    EXPECT_EQ(w->MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w->MSChart1->categories(), QStringList{QString()});  // one bar of 0
    EXPECT_EQ(column(w->MSFlexGrid2, 1), QStringList{"合计"});
    w->SmartNetXpButton打印_Click();  // nothing on an empty list
    w->SmartNetXpButton流水帐_Click();
}

// The heading text is checked on its own first, then on the printed page. The slash goes with the
// returns, so it also appears when receipts are off, and an empty warehouse reads as 所有仓库.
TEST_F(PurchaseReportsTest, InboundPrintoutReadsTheKindsWarehouseAndTotals) {
    addLine(addDoc("进货", "1"), {.code = "A1", .name = "机油", .qty = 10, .warehouse = "总仓"});
    addLine(addDoc("进货退货", "2"), {.code = "A1", .name = "机油", .qty = -3, .warehouse = "总仓"});
    EXPECT_EQ(Frm汽配进货入库明细统计打印::KindsLine(true, true, "总仓"), "出库类型:采购进货/采购退货    仓库:总仓");
    EXPECT_EQ(Frm汽配进货入库明细统计打印::KindsLine(false, true, ""), "出库类型:/采购退货    仓库:所有仓库");
    EXPECT_EQ(Frm汽配进货入库明细统计打印::KindsLine(false, false, ""), "出库类型:    仓库:所有仓库");
    auto w = open<Frm汽配进货入库明细统计>();
    w->DBCombo1->setText("总仓");
    w->SetSQL();
    w->pop汽配名称_Click();
    int seen = 0;
    // The handler runs while the dialog is open, inside the print click further down, so it may
    // use this test's locals by reference. It has to close the dialog itself, or the click would
    // not return.
    ui::OnModal("Frm汽配进货入库明细统计打印", [&](QDialog* d) {
        auto& p = *static_cast<Frm汽配进货入库明细统计打印*>(d);
        ++seen;
        EXPECT_FALSE(w->isEnabled());
        // The receipt and the return of A1 merge into one row of 10 - 3 = 7 pieces. The totals are
        // not among rows(); they show up only in the text of the page.
        ASSERT_EQ(p.rows().size(), 1u);
        EXPECT_EQ(p.rows()[0][7], "7");
        EXPECT_EQ(p.rows()[0][8], "70.00");
        const QString page = p.document().textsOnPage(1).join('\n');
        EXPECT_TRUE(page.contains("出库类型:采购进货/采购退货    仓库:总仓")) << page.toStdString();
        EXPECT_TRUE(page.contains("入库明细统计"));
        EXPECT_TRUE(page.contains("合计"));
        p.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(w->isEnabled());
}

// ---- category statistics

TEST_F(PurchaseReportsTest, CategoryStatisticsSumsEachChildWithEverythingBelowIt) {
    addLine(addDoc("进货", "1"), {.key = "C1-0001-0003", .qty = 10, .price = 2});
    addLine(addDoc("进货退货", "2"), {.key = "C1-0001", .qty = -4, .price = 2});
    addLine(addDoc("进货", "3"), {.key = "C1", .qty = 100});          // the node's own key: a row of its own
    addLine(addDoc("调拨", "4"), {.key = "C1-0002", .qty = 100});     // never counted
    // The warehouse 分仓 is on the header while the line keeps the default 总仓. That the row drops to
    // 0 once 总仓 is chosen shows that this report filters by the document's warehouse and not by
    // the line's.
    addLine(addDoc("进货", "5", "东方配件", kToday, "分仓"), {.key = "C1-0002", .qty = 2.5, .price = 1});
    auto w = open<Frm汽配进货分类统计>();
    w->show();  // the first layout opens on the first node
    EXPECT_EQ(w->TreeView1->selectedIndex(), 1);
    w->TreeView1->selectKey("C1");
    w->SetSQL();
    const ui::FlexGrid* g = w->MSFlexGrid1;
    EXPECT_EQ(column(g, 1), (QStringList{"类C1(本类)", "类C1-0001", "类C1-0002"}));
    EXPECT_EQ(column(g, 3), (QStringList{"100", "6", "2.5"}));
    EXPECT_EQ(column(g, 4), (QStringList{"1000.00", "12.00", "2.50"}));
    EXPECT_EQ(w->statusBar()->panelText(2), " 108.5");
    EXPECT_EQ(w->statusBar()->panelText(4), "1014.50");
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"类C1(本类)", "类C1-0001", "类C1-0002"}));
    w->DBCombo1->setText("总仓");
    w->SmartNetXpButton查询_Click();
    // A child without matching lines keeps its row with 0 in the grid, so the rows do not change
    // with the filter.
    EXPECT_EQ(column(g, 3), (QStringList{"100", "6", "0"}));
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"类C1(本类)", "类C1-0001"}));  // zero rows are not charted
    w->TreeView1->selectKey("C1-0001");
    // One level down, the -4 becomes the node's own row and the 10 moves to its child, where the
    // level above showed them together as 6.
    w->SetSQL();
    EXPECT_EQ(column(g, 1), (QStringList{"类C1-0001(本类)", "类C1-0001-0002", "类C1-0001-0003"}));
    EXPECT_EQ(column(g, 3), (QStringList{"-4", "0", "10"}));
    // A leaf: the header only, a zero total and one bar of 0.
    w->TreeView1->selectKey("C10");
    w->SetSQL();
    EXPECT_EQ(g->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), " 0");
    EXPECT_EQ(w->statusBar()->panelText(4), "0.00");
    EXPECT_EQ(w->MSChart1->categories(), QStringList{QString()});
    EXPECT_EQ(w->MSChart1->seriesCount(), 1);
    w->Cmd开始日期->setCaption("2026-01-05");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetState("采购分类统计开始日期"), "2026-01-05");
}

// ---- the cashier's screen

template <class W>
void expectFits() {
    W w;
    w.Form_Load();
    w.resize(1024, 768);
    w.show();
    for (QWidget* c : w.template findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || c->parentWidget() != &w) continue;
        EXPECT_LE(c->geometry().right(), 1024) << w.objectName().toStdString() << " " << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), 768) << w.objectName().toStdString() << " " << c->objectName().toStdString();
    }
    KeepShot(w, w.objectName());
}

TEST_F(PurchaseReportsTest, TheReportsFitTheCashierScreen) {
    expectFits<Frm汽配进货明细查询>();
    expectFits<Frm汽配进货入库明细统计>();
    expectFits<Frm汽配进货分类统计>();
}

// ---- two workstations

constexpr int kLinesPerDoc = 5;

// A receipt still unposted, with five lines of one A1, ready for the worker to post and reverse.
// It needs the stock row that stockOfA1 puts down.
qint64 postableReceipt(int n) {
    const qint64 d = addDoc("进货", QString::number(n), "东方配件", kToday, "总仓", false);
    for (int i = 0; i < kLinesPerDoc; ++i) addLine(d, {.code = "A1", .key = "C1-0001", .qty = 1});
    return d;
}

// The initializer runs for its side effect: the workers are known by name from static
// initialisation on, before a test asks for them. The tests check the flag before starting any.
const bool registered = [] {
    // Arguments are the program folder, the number of rounds, the go file and the document number.
    // The go file is waited for before the first round, so both workers start together.
    RegisterWorker("reports-post-receipts", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int rounds = args.value(1).toInt();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            const qint64 d = args.value(3).toLongLong();
            qint64 slowest = 0;
            for (int i = 0; i < rounds; ++i) {
                QElapsedTimer t;
                t.start();
                // Even rounds post and odd rounds reverse the same document, so an even number of
                // rounds leaves it unposted. A refusal throws, because every later round would
                // then meet the document in the wrong state.
                const bool ok = i % 2 == 0 ? purchasing::PurchaseDocuments::Post(d).done()
                                           : purchasing::PurchaseDocuments::Reverse(d).done();
                // The time covers the whole call, including any wait for the reading worker's
                // locks, and that wait is what the tests bound.
                slowest = std::max(slowest, t.elapsed());
                if (!ok) throw std::runtime_error("posting refused");
                // Noted after a success only, so that the test can later check that commits fell
                // inside the reader's runs. Without such overlap, a count of no broken reads would
                // prove nothing.
                NoteCommit(args.value(0));
                QThread::msleep(3);
            }
            std::cout << "slowest " << slowest << '\n';
        });
    });
    RegisterWorker("run-reports", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int rounds = args.value(1).toInt();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            purchasing::LineFilter lines;
            lines.from = QDate::currentDate().addYears(-2);
            lines.to = QDate::currentDate();
            purchasing::InboundFilter inbound;
            inbound.from = lines.from;
            inbound.to = lines.to;
            // The empty third field leaves the warehouse open. C1-0001 comes first because it
            // holds the history and the posted lines, and the check below reads entry 0.
            purchasing::CategoryFilter categories{lines.from, lines.to, {}, {"C1-0001", "C1-0002"}};
            int broken = 0;
            ReaderRuns seen(args.value(0));
            for (int i = 0; i < rounds; ++i) {
                auto c = car();
                // begin and end enclose all the reads of one round. A read moved outside them
                // would no longer be covered by the proof that commits landed during the runs.
                seen.begin(*c);
                // every month slice counts a document's lines all or none
                purchasing::LineQuery(QStringLiteral("SELECT count(*) FROM 进库表 JOIN 进货明细 ON 进库表.编号 = "
                                                     "进货明细.总单编号"),
                                      lines)
                    .runSliced(*c, [&](const db::Rows& r) { broken += r.rows[0][0].toInt() % kLinesPerDoc != 0; });
                // Each comparison adds 0 or 1, so broken counts failed checks and not missing
                // lines.
                const purchasing::DetailTotals t = purchasing::DetailTotalsOf(*c, lines);
                broken += t.count % kLinesPerDoc != 0;
                for (const auto& row : purchasing::InboundRows(*c, inbound).rows)
                    broken += qint64(row[7].toDouble()) % kLinesPerDoc != 0;
                broken += qint64(purchasing::CategorySums(*c, categories)[0].quantity) % kLinesPerDoc != 0;
                seen.end(*c);
            }
            // The test reads the first line by itself and looks for the run record in the whole
            // text, so broken must stay on the first line.
            std::cout << "broken " << broken << '\n' << seen.text() << '\n';
        });
    });
    return true;
}();

// Posting a receipt of A1 needs its row in 总仓. The figures agree with one another: 100 pieces
// worth 1000 at a cost of 10.
void stockOfA1() {
    AddStockRow({{"编码", "A1"}, {"名称", "机油"}, {"单位", "个"}, {"仓库", "总仓"}, {"数量", 100}, {"金额", 1000}, {"成本", 10}});
}

// The history is 40 lines of 5 pieces: 40 lines and 200 pieces, both multiples of 5. With the
// receipt posted they become 45 and 205, so either complete state passes and a partial one does
// not.
TEST_F(PurchaseReportsTest, ReportsBesideReceiptsPostedAtAnotherWorkstation) {
    ASSERT_TRUE(registered);
    stockOfA1();
    for (int i = 0; i < 40; ++i) addLine(addDoc("进货", QString("H%1").arg(i)), {.key = "C1-0001", .qty = 5});
    const qint64 d = postableReceipt(1);
    const QString go = home() + "/go";
    const std::vector<QByteArray> out =
        RunWorkersTogether(go, {{"reports-post-receipts", home(), "40", go, QString::number(d)}, {"run-reports", home(), "40", go}});
    ASSERT_EQ(out.size(), 2u);
    const QByteArray posting = out[0].trimmed(), reports = out[1].trimmed();
    ASSERT_TRUE(posting.startsWith("slowest ")) << posting.toStdString();
    // The prefix "slowest " is 8 characters long, so the number of milliseconds starts at position
    // 8.
    EXPECT_LT(posting.mid(8).toInt(), BlockBoundMs()) << posting.toStdString();
    EXPECT_EQ(reports.split('\n').first(), "broken 0");
    EXPECT_TRUE(CommitsLandedInsideRuns(reports)) << reports.toStdString();
}

// ---- the month sums beside the lines

QDate sumsMonth(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
// The end of the open range comes from the program's business date and not from the computer's
// clock.
QDate businessDay() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }
QString isoDay(const QDate& d) { return d.toString(Qt::ISODate); }

// Documents over three closed months and the open one: receipts, returns, orders and unposted
// receipts, lines of several items, warehouses, categories and lookup codes.
void purchaseHistory() {
    int n = 0;
    std::vector<QDate> days;
    for (int back = 3; back >= 1; --back)
        for (int day : {1, 9, 28}) days.push_back(sumsMonth(back).addDays(day - 1));
    for (QDate d = sumsMonth(0); d <= businessDay(); d = d.addDays(9)) days.push_back(d);
    for (const QDate& day : days) {
        ++n;
        const QString type = n % 5 == 0 ? "进货退货" : n % 7 == 0 ? "订货" : "进货";
        const double sign = type == "进货退货" ? -1 : 1;
        // Orders stay unposted whatever n is; of the others, every eleventh is left unposted too,
        // to show that the reports pass it over.
        const qint64 d = addDoc(type, QString("S%1").arg(n), n % 2 ? "东方配件" : "西方配件", isoDay(day),
                                n % 3 ? "总仓" : "分仓", type == "订货" ? false : n % 11 != 0);
        // Subtotal and amount are made to differ unless n is a multiple of 4: document 6 has 600
        // and 600 - 2 * 2.5 = 595. A report that mixed up the two columns would show it.
        car()->exec("UPDATE 进库表 SET 小计=?, 金额=?, 业务员=? WHERE 编号=?",
                    {100.0 * n, 100.0 * n - n % 4 * 2.5, n % 2 ? "王" : "李", d});
        addLine(d, {.code = "A1", .name = "机油", .key = "C1-0001", .lookup = "JY", .qty = sign * (1 + n % 3), .price = 10.25});
        // The line's warehouse follows n by 2 while the header's follows n by 3, so they often
        // differ: document 2 has 总仓 on the header and 分仓 on this line. The price grows with n, so
        // an item has no single price over the months.
        addLine(d, {.code = "A2", .name = "机滤", .key = "C1-0001-0002", .lookup = "JL", .qty = sign * 0.5,
                    .price = 3.5 + n, .warehouse = n % 2 ? "总仓" : "分仓"});
        addLine(d, {.code = "B1", .name = "轮胎", .key = "C1-0002", .lookup = "LT", .qty = sign * 2, .price = 120});
        if (n % 4 == 0) addLine(d, {.code = "C9", .name = "雨刷", .key = "C10", .lookup = "YS", .qty = sign, .price = 8});
    }
}

// What the inbound and category statistics and the business report show over the range.
QStringList purchaseFigures(const QDate& from, const QDate& to) {
    QStringList out;
    auto c = car();
    // Five filters: none, receipts only, returns only, then name, lookup code and warehouse
    // together, then code with category. Each must give the same rows from the month sums as from
    // the lines.
    std::vector<purchasing::InboundFilter> inbound(5);
    inbound[1].returns = false;
    inbound[2].receipts = false;
    inbound[3].goodsName = "机";
    inbound[3].lookupCode = "J";
    inbound[3].warehouse = "分仓";
    inbound[4].code = "A";
    inbound[4].categoryKey = "C1-0001";
    for (auto& f : inbound) {
        f.from = from;
        f.to = to;
        for (const auto& r : purchasing::InboundRows(*c, f).rows)
            out << QStringList{"inbound", r[0].toString(), r[2].toString(), QString::number(r[7].toDouble()),
                               FormatAmount(r[8].toDouble()), FormatAmount(r[9].toDouble())}
                       .join('|');
    }
    for (const QString warehouse : {"", "分仓"}) {
        const auto sums = purchasing::CategorySums(*c, {from, to, warehouse, {"C1", "C1-0001", "C10"}});
        for (const auto& s : sums)
            out << QStringList{"category", QString::number(s.quantity), FormatAmount(s.amount), QString::number(s.lines)}
                       .join('|');
    }
    const purchasing::BusinessSums b = purchasing::BusinessFigures(*c, from, to);
    out << QStringList{"business", QString::number(b.received), FormatAmount(b.subtotal), FormatAmount(b.amount),
                       FormatAmount(b.discount), FormatAmount(b.orders), FormatAmount(b.returns)}
               .join('|');
    for (const auto& p : purchasing::PurchaserSums(*c, from, to)) out << "purchaser " + p.clerk + "|" + FormatAmount(p.amount);
    return out;
}

// Reads the same figures with the month sums switched off, as the yardstick for the other way. The
// switch holds for the whole process and ends up on, whatever it was before.
QStringList purchaseLinesOnly(const QDate& from, const QDate& to) {
    monthsums::SetEnabled(false);
    const QStringList out = purchaseFigures(from, to);
    monthsums::SetEnabled(true);
    return out;
}

// From the start of a closed month to today, exactly one closed month, and a start on the 13th. In
// the last range the first month is cut, so a sum over that whole month would be too much.
const std::vector<std::pair<QDate, QDate>> sumsRanges() {
    return {{sumsMonth(3), businessDay()},
            {sumsMonth(2), sumsMonth(1).addDays(-1)},
            {sumsMonth(3).addDays(12), businessDay()}};
}

// Besides comparing, this brings the sums up to date: reading through them fills in the closed
// months, and the tests count on finding those valid afterwards.
void expectPurchasesAsTheLines(const std::string& when) {
    for (const auto& [from, to] : sumsRanges()) {
        SCOPED_TRACE(when + ": " + isoDay(from).toStdString() + " to " + isoDay(to).toStdString());
        EXPECT_EQ(purchaseFigures(from, to), purchaseLinesOnly(from, to));
    }
}

// Lists the months whose sum is marked valid for one store, oldest first. A month missing here has
// no usable sum yet or has gone stale.
QStringList carValidMonths(const QString& store) {
    QStringList out;
    for (const auto& r : car()->query("SELECT 月份 FROM 月汇总 WHERE 汇总=? AND 有效=1 ORDER BY 月份", {store}).rows)
        out << r[0].toString();
    return out;
}

// A receipt of A1 dated in a closed month, ready to post from 总仓's stock row.
qint64 lateReceipt(const QDate& day) {
    const qint64 d = addDoc("进货", "LATE", "东方配件", isoDay(day), "总仓", false);
    for (int i = 0; i < kLinesPerDoc; ++i) addLine(d, {.code = "A1", .key = "C1-0001", .qty = 3, .price = 11});
    return d;
}

// Every change read at once: the months recomputed as often as they go stale.
struct NoRecomputePause {
    NoRecomputePause() { monthsums::SetRecomputePause(0); }
    ~NoRecomputePause() { monthsums::SetRecomputePause(2000); }
};

// Follows one late receipt through insert, posting and reversal, then changes the tables directly,
// comparing sums with lines after each step that can alter the figures.
TEST_F(PurchaseReportsTest, MonthSumsShowWhatTheLinesShowAcrossPostingsIntoClosedMonths) {
    const NoRecomputePause recomputeAtOnce;
    stockOfA1();
    purchaseHistory();
    expectPurchasesAsTheLines("first read");
    const QStringList closed{isoDay(sumsMonth(3)), isoDay(sumsMonth(2)), isoDay(sumsMonth(1))};
    for (const QString& store : {monthsums::kPurchaseGoods, monthsums::kPurchaseCategories, monthsums::kPurchaseDocuments})
        EXPECT_EQ(carValidMonths(store), closed) << store.toStdString();
    const QStringList before = purchaseFigures(sumsMonth(3), businessDay());

    // Posted into a closed month between two reads: that month only is stale, read again right.
    const qint64 late = lateReceipt(sumsMonth(2).addDays(4));
    EXPECT_EQ(carValidMonths(monthsums::kPurchaseGoods), closed);  // not posted yet: nothing counts
    ASSERT_TRUE(purchasing::PurchaseDocuments::Post(late).done());
    // The receipt is dated in the middle one of the three months, so the first and the last stay
    // valid: a posting must not throw away sums it does not touch.
    EXPECT_EQ(carValidMonths(monthsums::kPurchaseGoods), (QStringList{closed[0], closed[2]}));
    expectPurchasesAsTheLines("after a late posting");
    // Shows that the posting really reaches the figures; otherwise the agreement just checked
    // could come from both ways overlooking it. After the reversal the list must be exactly the
    // earlier one again.
    EXPECT_NE(purchaseFigures(sumsMonth(3), businessDay()), before);
    ASSERT_TRUE(purchasing::PurchaseDocuments::Reverse(late).done());
    expectPurchasesAsTheLines("after its reversal");
    EXPECT_EQ(purchaseFigures(sumsMonth(3), businessDay()), before);

    // Any other change of a closed month's lines or documents, by whatever writer.
    const char* changes[] = {
        "UPDATE 进货明细 SET 数量 = 数量 + 1 WHERE 编码 = 'B1' AND 总单编号 = (SELECT min(编号) FROM 进库表)",
        "UPDATE 进库表 SET 日期 = date(日期, '+1 month') WHERE 编号 = (SELECT min(编号) FROM 进库表)",
        "UPDATE 进库表 SET 仓库 = '分仓', 金额 = 金额 + 7 WHERE 编号 = (SELECT min(编号) + 1 FROM 进库表)",
        "DELETE FROM 进货明细 WHERE 编码 = 'A2' AND 总单编号 = (SELECT min(编号) + 2 FROM 进库表)",
        "DELETE FROM 进库表 WHERE 编号 = (SELECT min(编号) + 3 FROM 进库表)",
    };
    // The changes go round PurchaseDocuments, so the stale month has to be noticed from the change
    // to the table itself. They pile up on the first documents, all in closed months. The second
    // moves a document a month on, which touches two months, and the last removes a header and
    // leaves its lines behind.
    for (const char* sql : changes) {
        car()->exec(QString::fromUtf8(sql));
        expectPurchasesAsTheLines(sql);
    }
}

TEST_F(PurchaseReportsTest, APostingFailingAfterAnyWriteLeavesSumsAndLinesAgreeing) {
    const NoRecomputePause recomputeAtOnce;
    qint64 late = 0;
    // Rebuilds the starting state from nothing, stock included, so it can be run again after any
    // attempt. The receipt gets a new number in the process, which is why late is captured by
    // reference.
    const auto arrange = [&] {
        for (const char* table : {"进库表", "进货明细", "库存表"}) car()->exec(QStringLiteral("DELETE FROM %1").arg(table));
        stockOfA1();
        purchaseHistory();
        late = lateReceipt(sumsMonth(1).addDays(2));
        // The result is dropped; the reading is what matters. With the closed months already
        // summed, a failed posting has valid sums it could leave disagreeing with the lines.
        purchaseFigures(sumsMonth(3), businessDay());  // the closed months summed
    };
    // Checks the agreement of sums and lines in whatever state it finds, then returns the figures
    // as one text so that states can be compared.
    const auto snapshot = [] {
        const QStringList shown = purchaseFigures(sumsMonth(3), businessDay());
        EXPECT_EQ(shown, purchaseLinesOnly(sumsMonth(3), businessDay()));
        return shown.join('\n').toStdString();
    };
    EXPECT_GT(ExpectWholeOrNothing(arrange, [&] { purchasing::PurchaseDocuments::Post(late); }, snapshot), 1);
}

const bool lateRegistered = [] {
    RegisterWorker("perf-read-month-sums", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int rounds = args.value(1).toInt();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            purchasing::InboundFilter inbound;
            inbound.from = sumsMonth(3);
            inbound.to = businessDay();
            // Limited to A1, the item of the late receipt. Its quantity over the range is 30
            // without the receipt and 45 with it.
            inbound.code = "A1";
            int broken = 0;
            ReaderRuns seen(args.value(0));
            for (int i = 0; i < rounds; ++i) {
                auto c = car();
                seen.begin(*c);
                // The late document's lines all or none: A1's quantity over the history is fixed but for them.
                for (const auto& row : purchasing::InboundRows(*c, inbound).rows)
                    broken += qint64(std::llround(row[7].toDouble())) % kLinesPerDoc != 0;
                seen.end(*c);
            }
            std::cout << "broken " << broken << '\n' << seen.text() << '\n';
        });
    });
    return true;
}();

TEST_F(PurchaseReportsTest, MonthSumsBesideAWorkstationPostingIntoAClosedMonth) {
    ASSERT_TRUE(registered && lateRegistered);
    stockOfA1();
    // A1 over three closed months: a multiple of the late document's line count.
    for (int back = 3; back >= 1; --back)
        addLine(addDoc("进货", QString("H%1").arg(back), "东方配件", isoDay(sumsMonth(back).addDays(3))),
                {.key = "C1-0001", .qty = double(kLinesPerDoc * back)});
    // Dated in the middle closed month, so the posting worker keeps making a month stale while the
    // other worker reads its sum. After 30 rounds, an even number, the receipt is reversed again.
    const qint64 d = lateReceipt(sumsMonth(2).addDays(10));
    const QString go = home() + "/go";
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"reports-post-receipts", home(), "30", go, QString::number(d)}, {"perf-read-month-sums", home(), "30", go}});
    ASSERT_EQ(out.size(), 2u);
    const QByteArray posting = out[0].trimmed(), reports = out[1].trimmed();
    ASSERT_TRUE(posting.startsWith("slowest ")) << posting.toStdString();
    EXPECT_LT(posting.mid(8).toInt(), BlockBoundMs()) << posting.toStdString();
    EXPECT_EQ(reports.split('\n').first(), "broken 0");
    EXPECT_TRUE(CommitsLandedInsideRuns(reports)) << reports.toStdString();
    expectPurchasesAsTheLines("after both");
}

}  // namespace

// ---- runs of months within a year beside the month sums

namespace {

// Receipts and returns in the two years before the open one, an item's code in other letter case
// in a later month than its first (the lines show the first spelling), lines without a lookup code (Null).
void purchaseYears() {
    const int y = sumsMonth(0).year();
    int n = 0;
    for (const QDate& day : {QDate(y - 2, 11, 3), QDate(y - 2, 12, 30), QDate(y - 1, 1, 5), QDate(y - 1, 2, 14),
                             QDate(y - 1, 6, 1), QDate(y - 1, 12, 31)}) {
        ++n;
        const QString type = n % 3 == 0 ? "进货退货" : "进货";
        const double sign = type == "进货退货" ? -1 : 1;
        const qint64 d = addDoc(type, QString("Y%1").arg(n), "东方配件", isoDay(day), n % 2 ? "总仓" : "分仓", true);
        addLine(d, {.code = n == 5 ? "a1" : "A1", .name = "机油", .key = "C1-0001", .lookup = "JY", .qty = sign * n,
                    .price = 10.25});
        addLine(d, {.code = "B1", .name = "轮胎", .key = "C1-0002", .lookup = "LT", .qty = sign * 2, .price = 120.0 + n});
        // Set by a separate update because addLine writes a text for the lookup code, and an empty
        // text is not the same as Null.
        car()->exec("UPDATE 进货明细 SET 代码 = NULL WHERE 总单编号 = ? AND 编码 = 'B1'", {d});
    }
}

// In turn: from the middle of a month two years back to today, a span over a year's end, one full
// calendar year, and February to November, which touches neither end of its year. The first range
// must leave out the document of 3 November, though its month is partly inside.
std::vector<std::pair<QDate, QDate>> yearRanges() {
    const int y = sumsMonth(0).year();
    return {{QDate(y - 2, 11, 15), businessDay()},
            {QDate(y - 2, 11, 1), QDate(y - 1, 2, 28)},
            {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)},
            {QDate(y - 1, 2, 1), QDate(y - 1, 11, 30)}};
}

void expectYearsAsTheLines(const std::string& when) {
    for (const auto& [from, to] : yearRanges()) {
        SCOPED_TRACE(when + ": " + isoDay(from).toStdString() + " to " + isoDay(to).toStdString());
        EXPECT_EQ(purchaseFigures(from, to), purchaseLinesOnly(from, to));
    }
}

}  // namespace

// Reads the long ranges, makes a closed year stale by a posting and then by a direct change, and
// compares with the lines each time.
TEST_F(PurchaseReportsTest, SpansOfYearsReadTheirRunsAcrossPostingsIntoAClosedYear) {
    const NoRecomputePause recomputeAtOnce;
    stockOfA1();
    purchaseHistory();
    purchaseYears();
    expectYearsAsTheLines("first read");
    // December's entry is the one to watch: the June posting below makes it stale, so it covers
    // the earlier months of its year too.
    const QString lastYear = isoDay(QDate(sumsMonth(0).year() - 1, 12, 1));
    for (const QString store : {"年初汇总进货商品", "年初汇总进货分类", "年初汇总进货单据"})
        EXPECT_TRUE(carValidMonths(store).contains(lastYear)) << store.toStdString();

    // A receipt posted into June of the closed year: the year's runs holding June are stale,
    // whichever writer posted it; read again, they agree with the lines.
    const qint64 late = lateReceipt(QDate(sumsMonth(0).year() - 1, 6, 20));
    ASSERT_TRUE(purchasing::PurchaseDocuments::Post(late).done());
    EXPECT_FALSE(carValidMonths("年初汇总进货商品").contains(lastYear));
    expectYearsAsTheLines("after a posting into a closed year");
    // The comparison just above has read the year again, and that reading made December's entry
    // valid once more.
    EXPECT_TRUE(carValidMonths("年初汇总进货商品").contains(lastYear));
    // Y2 is dated 30 December of the earlier year, so this change touches the other closed year,
    // which the first two ranges reach into.
    car()->exec("UPDATE 进货明细 SET 数量 = 数量 + 1 WHERE 编码 = 'B1' AND 总单编号 = (SELECT 编号 FROM 进库表 WHERE 采购单号 = 'Y2')");
    expectYearsAsTheLines("after a line of a closed year changed");
}
