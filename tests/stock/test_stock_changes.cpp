// The stock change windows over car.mdb of a fresh program folder: the movement journal of
// one item, the goods stock change summary and the stock overview; the windows they open are
// stand-ins that record what they were handed. Two processes: the year's summary beside a
// workstation posting receipts and issues.
#include "goods/GoodsFixture.h"
#include "Interleaving.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/PurchaseDocuments.h"
#include "stock/Frm库存变动.h"
#include "stock/Frm库存变动明细.h"
#include "stock/Frm库存商品变动.h"
#include "stock/StockMovements.h"

#include <QElapsedTimer>
#include <iostream>

namespace {

// Dates relative to today as ISO text, the form in which they are stored and shown on the date
// buttons.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

class StockChangesTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        RegisterAreaWindows();
        for (const char* name : kStandIns)
            RegisterWindow(name, [this, name] {
                // Both document ids and the looked-up item are recorded on every opening, so a
                // test sees which variables a button set and which it left alone.
                opened << QString("%1 %2 %3 %4 %5").arg(name).arg(DocId).arg(SaleDocId).arg(LookupCode, LookupName);
            });
        LookupCode = "A1";
        LookupName = "机油";
    }
    void TearDown() override {
        for (const char* name : kStandIns) UnregisterWindow(name);
        journal_.reset();
        summary_.reset();
        overview_.reset();
        GoodsTest::TearDown();
    }
    static constexpr const char* kStandIns[] = {"Frm汽配进货单明细", "Frm汽配销售单明细", "Frm汽配库存",
                                                "Frm汽配进货流水帐", "Frm汽配销售流水帐", "Frm库存变动明细"};

    // A purchase-side document and its lines (code, quantity, price, name).
    struct Line {
        // The defaults allow a test to name just what matters to it: {.qty = 3} is 3 of A1 at 10.
        QString code = "A1";
        double qty = 1, price = 10;
        QString name = "机油";
    };
    // The partner's meaning depends on the type: the supplier for a purchase, the receiving
    // warehouse for 调拨, the composite's name for 拆分 and 捆绑. The last two arguments, units and
    // subtotal, are the composite's quantity and amount and matter only for those two kinds.
    qint64 doc(const QString& type, const std::vector<Line>& lines, const QString& store = "总仓", const QString& partner = "东方",
               bool posted = true, const QString& date = day(0), double units = 0, double subtotal = 0) {
        auto c = car();
        // Inserting with posted set marks the document as posted but moves no stock; the stock
        // rows are whatever the test gives item(). Splits and bundles carry A1 as their
        // composite's code.
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 业务员, 入库, 总数量, 小计, 订货单号) "
                "VALUES (?, ?, ?, ?, ?, '张三', ?, ?, ?, ?)",
                {type, QString("N%1").arg(++numbers_), partner, date, store, posted, units, subtotal,
                 type == "拆分" || type == "捆绑" ? QVariant("A1") : QVariant()});
        const qint64 id = c->lastInsertId();
        // The lines hold code and name but no stock row. Posting for real needs 库编号, which the
        // last test fills in afterwards.
        for (const Line& l : lines)
            c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 进货价, 仓库) VALUES (?, ?, ?, ?, ?, ?)",
                    {id, l.code, l.name, l.qty, l.price, store});
        return id;
    }
    // The issuing side. Returns are given as negative quantities, as they are stored, and issued
    // plays the part that posted has in doc().
    qint64 requisition(const QString& type, const std::vector<Line>& lines, bool issued = true,
                       const QString& store = "总仓", const QString& date = day(0)) {
        auto c = car();
        c->exec("INSERT INTO 出库表 (类型, 销售单号, 客户名称, 日期, 仓库, 业务员, 出库) VALUES (?, ?, '厨房', ?, ?, '李四', ?)",
                {type, QString("S%1").arg(++numbers_), date, store, issued});
        const qint64 id = c->lastInsertId();
        for (const Line& l : lines)
            c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单价, 仓库) VALUES (?, ?, ?, ?, ?, ?)",
                    {id, l.code, l.name, l.qty, l.price, store});
        return id;
    }
    // The start date is moved back 30 days before the window is shown, and the tests read the rows
    // straight after without pressing 查询. Documents have to be written before this call to be in
    // that first listing.
    Frm库存变动明细& openJournal() {
        journal_ = std::make_unique<Frm库存变动明细>();
        journal_->Form_Load();
        journal_->Cmd开始日期->setCaption(day(-30));
        EXPECT_TRUE(ui::ShowActive(journal_.get()));
        return *journal_;
    }
    Frm库存商品变动& openSummary() {
        summary_ = std::make_unique<Frm库存商品变动>();
        summary_->Form_Load();
        summary_->Cmd开始日期->setCaption(day(-30));
        EXPECT_TRUE(ui::ShowActive(summary_.get()));
        return *summary_;
    }
    Frm库存变动& openOverview() {
        overview_ = std::make_unique<Frm库存变动>();
        overview_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(overview_.get()));
        return *overview_;
    }
    // Row 0 holds the headings, so the rows read are 1 to the given count. The grid must have that
    // many.
    static QStringList column(const ui::FlexGrid* g, int col, int rows) {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << g->textMatrix(r, col);
        return out;
    }
    QStringList journalColumn(int col) { return column(journal_->MSFlexGrid1, col, journal_->listed()); }
    // Rights are column names of 员工档案. A placeholder cannot stand for a column, so the name is
    // joined into the statement.
    void logIn(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        for (const QString& r : rights) c->exec("UPDATE 员工档案 SET " + r + "=1 WHERE 编号=?", {CurEmployeeId});
    }

    QStringList opened;
    int numbers_ = 0;
    std::unique_ptr<Frm库存变动明细> journal_;
    std::unique_ptr<Frm库存商品变动> summary_;
    std::unique_ptr<Frm库存变动> overview_;
};

// ---- the journal ----

TEST_F(StockChangesTest, JournalListsATransferUnderBothWarehousesAndEachLineByItsSign) {
    // For a transfer the store is where the goods leave and the partner where they arrive: from A
    // to B.
    doc("调拨", {{.qty = 3}}, "A", "B");
    const qint64 back = doc("进货退货", {{.qty = -2}});
    requisition("领用", {{.qty = 4}});
    requisition("领用", {{.qty = -1}});
    Frm库存变动明细& w = openJournal();
    EXPECT_EQ(w.windowTitle(), "库存变动明细");
    EXPECT_EQ(journalColumn(4), (QStringList{"[A]调拨到[B]", "东方", "厨房", "厨房"}));
    // With no warehouse chosen the transfer of 3 counts on both sides. Otherwise the sign decides:
    // the return of -2 shows as 2 out, and the requisition of -1 as 1 in. In makes 3 + 1 = 4, out
    // 3 + 2 + 4 = 9.
    EXPECT_EQ(journalColumn(7), (QStringList{"3", "0", "0", "1"}));
    EXPECT_EQ(journalColumn(8), (QStringList{"3", "2", "4", "0"}));
    // The amount keeps the sign that the quantity columns drop: -2 x 10.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 10), "-20.00");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 11), QString::number(back));
    EXPECT_EQ(w.statusBar()->panelText(2), " 4");
    EXPECT_EQ(w.statusBar()->panelText(4), " 4");
    EXPECT_EQ(w.statusBar()->panelText(6), " 9");

    struct Case {
        const char* warehouse;
        QStringList in, out;
    } cases[] = {{"A", {"0"}, {"3"}}, {"B", {"3"}, {"0"}}};
    // Once a warehouse is chosen the transfer counts only on its side, out for A and in for B, and
    // the documents of 总仓 drop out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        w.DBCombo1->setText(c.warehouse);
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(journalColumn(4), QStringList{"[A]调拨到[B]"});
        EXPECT_EQ(journalColumn(7), c.in);
        EXPECT_EQ(journalColumn(8), c.out);
    }
}

TEST_F(StockChangesTest, JournalTotalsAreExactAndTheBoxesChooseTheKinds) {
    // Two halves, so that rounding each line would show: 1.5 + 1.5 is 3, whereas 2 + 2 would be 4.
    requisition("领用", {{.qty = 1.5}});
    requisition("领用", {{.qty = 1.5}});
    doc("进货", {{.qty = 5}, {.qty = 7, .name = "机油二"}});  // the code under another name is not this item
    doc("进货", {{.qty = 9}}, "总仓", "东方", false);         // not posted
    Frm库存变动明细& w = openJournal();
    // Purchase-side documents come before the issues, although the receipt was entered last.
    EXPECT_EQ(journalColumn(2), (QStringList{"进货", "领用", "领用"}));
    EXPECT_EQ(w.statusBar()->panelText(6), " 3");
    // The boxes start ticked and a click lists again at once. Requisitions hang on 商品领料单 alone, as
    // the next click shows.
    w.Chk销售退货单->click();  // 领用 stays
    EXPECT_EQ(w.listed(), 3);
    w.Chk商品领料单->click();
    EXPECT_EQ(journalColumn(2), QStringList{"进货"});
    w.Chk商品领料单->click();
    w.Chk采购入库单->click();
    EXPECT_EQ(journalColumn(2), (QStringList{"领用", "领用"}));
}

TEST_F(StockChangesTest, JournalListsSplitsAndBundlesOnlyWithThePurchaseBoxesUnticked) {
    // A split of 2 units of A1, 3 of the component B1 per unit; a bundle alike.
    doc("拆分", {{.code = "B1", .qty = 3, .price = 2, .name = "滤芯"}}, "总仓", "机油", true, day(0), 2, 20);
    doc("捆绑", {{.code = "B1", .qty = 3, .price = 2, .name = "滤芯"}}, "总仓", "机油", true, day(0), 2, 20);
    doc("拆分", {{.code = "B1", .qty = 3, .name = "滤芯"}}, "总仓", "机油", false, day(0), 2, 20);  // unposted
    Frm库存变动明细& w = openJournal();
    // Splits and bundles have no box of their own, so with the purchase boxes ticked nothing is
    // listed although two posted documents concern A1.
    EXPECT_EQ(w.listed(), 0);
    for (QCheckBox* b : {w.Chk采购入库单, w.Chk采购退货单, w.Chk商品调拨单, w.Chk报损报溢单, w.Chk内部出入单}) b->click();
    EXPECT_EQ(journalColumn(2), (QStringList{"拆分", "捆绑"}));
    // For the composite a split is an issue and a bundle a receipt, each of the header's 2 units.
    // The amount is the header's subtotal of 20 with the matching sign.
    EXPECT_EQ(journalColumn(7), (QStringList{"0", "2"}));
    EXPECT_EQ(journalColumn(8), (QStringList{"2", "0"}));
    EXPECT_EQ(journalColumn(10), (QStringList{"-20.00", "20.00"}));
    // The journal takes its item from these two variables when 查询 is pressed, so changing them is
    // enough to turn the open window to the component.
    LookupCode = "B1";
    LookupName = "滤芯";
    w.SmartNetXpButton查询_Click();
    // For the component the direction turns round, and the quantity is units times quantity per
    // unit: 2 x 3 = 6.
    EXPECT_EQ(journalColumn(7), (QStringList{"6", "0"}));
    EXPECT_EQ(journalColumn(8), (QStringList{"0", "6"}));
    // One purchase box ticked again is enough to hide both kinds.
    w.Chk采购入库单->click();
    EXPECT_EQ(w.listed(), 0);
}

TEST_F(StockChangesTest, JournalOpensTheDocumentOfItsFamilyAndTheStockAndKeepsItsStartDate) {
    const qint64 in = doc("进货", {{.qty = 2}});
    const qint64 out = requisition("领用", {{.qty = 1}});
    Frm库存变动明细& w = openJournal();
    ASSERT_EQ(w.listed(), 2);
    EXPECT_EQ(w.Text1->text(), "A1");
    EXPECT_EQ(w.Text2->text(), "机油");
    EXPECT_EQ(w.Label3->text(), ItemCaptions[1]);
    // Both are cleared so that the first record shows which of them the button set.
    DocId = 0;
    SaleDocId = 0;
    // Row 2 is the requisition, the purchase side being listed first. Its button sets SaleDocId
    // and leaves DocId at 0; row 1 then sets DocId while SaleDocId still holds the earlier value,
    // hence both ids in the later records.
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton单据明细_Click();
    w.MSFlexGrid1->setRow(1);
    w.SmartNetXpButton单据明细_Click();
    w.SmartNetXpButton分部_Click();
    EXPECT_EQ(opened, (QStringList{QString("Frm汽配销售单明细 0 %1 A1 机油").arg(out),
                                   QString("Frm汽配进货单明细 %1 %2 A1 机油").arg(in).arg(out),
                                   QString("Frm汽配库存 %1 %2 A1 机油").arg(in).arg(out)}));
    // Nothing listed: 明细 opens nothing and the panels read 0.
    w.Cmd开始日期->setCaption(day(1));
    // The start now lies after the end, so nothing can match.
    w.SmartNetXpButton查询_Click();
    opened.clear();
    w.SmartNetXpButton单据明细_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.statusBar()->panelText(2), " 0");
    EXPECT_EQ(w.statusBar()->panelText(6), " 0");
    w.Cmd开始日期->setCaption(day(-7));
    // 返回 stores the start date under the window's own state key; no 查询 is needed for the new date
    // to be kept.
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetState("库存变动明细开始日期"), day(-7));
}

TEST_F(StockChangesTest, JournalStacksItsDatesBesideTheKindsOnAWideWindow) {
    Frm库存变动明细& w = openJournal();
    w.resize(ui::TwipsToPixelsX(9000), w.height());
    // The window refuses to go below 12000 twips. The margin of 20 allows for twips being rounded
    // to whole pixels.
    EXPECT_NEAR(ui::PixelsToTwipsX(w.width()), 12000, 20);  // never narrower
    EXPECT_FALSE(w.wideDates());
    w.resize(ui::TwipsToPixelsX(16000), w.height());
    EXPECT_TRUE(w.wideDates());
    // In the wide layout the dates stand to the right of the kinds, with the end date below the
    // start date instead of beside it.
    EXPECT_GT(w.Frame5->x(), w.Frame1->x() + w.Frame1->width());
    EXPECT_GT(w.Cmd结束日期->y(), w.Cmd开始日期->y());
}

// ---- the summary ----

TEST_F(StockChangesTest, SummaryAddsPostedReceiptsReturnsSalesAndSalesReturnsOnly) {
    // The categories are replaced by known ones. C10 begins with the letters of C1 without lying
    // under it, so choosing C1 below must not bring in B1.
    car()->exec("DELETE FROM 商品分类");
    for (auto [parent, key] : std::initializer_list<std::pair<QString, QString>>{{"", "C0"}, {"", "C1"}, {"", "C10"}})
        category(parent, key, QStringLiteral("类") + key);
    // The same code, name and model in two warehouses make one row with a stock of 4 + 1.5 = 5.5.
    item("A1", "机油", "总仓", 4, {{"分类代码", "C1"}, {"型号", "X"}, {"规格", "1L"}});
    item("A1", "机油", "分仓", 1.5, {{"分类代码", "C1"}, {"型号", "X"}, {"规格", "1L"}});
    item("B1", "滤芯", "总仓", 2, {{"分类代码", "C10"}});
    item("Z1", "静物", "总仓", 9, {{"分类代码", "C1"}});  // no movement: not listed
    doc("进货", {{.qty = 10}, {.code = "B1", .qty = 3, .name = "滤芯"}});
    doc("进货退货", {{.qty = -5}});
    doc("进货", {{.qty = 100}}, "总仓", "东方", false);  // unposted
    // From here on come movements the summary leaves out: transfer, loss, split and requisition.
    // Any of them counted would change the exact figures expected for A1.
    doc("调拨", {{.qty = 7}}, "总仓", "分仓");
    doc("报损", {{.qty = -1}});
    doc("拆分", {{.qty = 2}}, "总仓", "机油", true, day(0), 1, 10);
    requisition("领用", {{.qty = 6}});
    requisition("零售", {{.qty = 2}});
    requisition("销售退货", {{.qty = -0.5}});
    requisition("批发", {{.qty = 8}}, false);  // not issued

    Frm库存商品变动& w = openSummary();
    EXPECT_EQ(w.windowTitle(), "商品变动");
    ASSERT_EQ(w.listed(), 2);
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(g->textMatrix(0, 1), ItemCaptions[1]);
    EXPECT_EQ(g->textMatrix(0, 6), "采购入库数");
    EXPECT_EQ(column(g, 1, 2), (QStringList{"A1", "B1"}));
    EXPECT_EQ(column(g, 5, 2), (QStringList{"5.5", "2"}));
    EXPECT_EQ(column(g, 6, 2), (QStringList{" 10", " 3"}));
    // Returns are stored as negative numbers and shown without the sign, each in its own column:
    // -5 as 5 here, and the sales return of -0.5 as 0.5 further down.
    EXPECT_EQ(column(g, 7, 2), (QStringList{" 5", " 0"}));
    EXPECT_EQ(column(g, 8, 2), (QStringList{" 2", " 0"}));
    EXPECT_EQ(column(g, 9, 2), (QStringList{" 0.5", " 0"}));
    // The stock adds up to 5.5 + 2 = 7.5 and the receipts to 10 + 3 = 13. Unlike the cells for
    // movements, the totals have no leading space.
    const QStringList totals{w.total(2), w.total(4), w.total(6), w.total(8), w.total(10)};
    EXPECT_EQ(totals, (QStringList{"7.5", "13", "5", "2", "0.5"}));

    w.TreeView1->selectKey("C1");
    // Selecting the key in code is followed by the click handler, as a user's click would be; the
    // handler does the listing.
    w.TreeView1_Click();
    EXPECT_EQ(column(g, 1, w.listed()), QStringList{"A1"});

    // Nothing found: the plain headings and the totals back at 0.
    w.Text3->setText("无此货");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.listed(), 0);
    EXPECT_EQ(g->rows(), 1);
    // With nothing found, the headings are the fixed words instead of those in ItemCaptions.
    EXPECT_EQ((QStringList{g->textMatrix(0, 1), g->textMatrix(0, 2), g->textMatrix(0, 3), g->textMatrix(0, 4)}),
              (QStringList{"编码", "型号", "名称", "规格"}));
    EXPECT_EQ(w.total(2), "0");
    EXPECT_EQ(w.total(4), "0");
    w.SmartNetXpButton明细_Click();  // nothing opens without a row
    EXPECT_TRUE(opened.isEmpty());

    // Clearing empties the box and lists again under the node still chosen, so A1 is back as the
    // current row and the two buttons below have something to open.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.Text3->text(), "");
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");  // the tree stays
    w.SmartNetXpButton明细_Click();
    w.SmartNetXpButton分部_Click();
    EXPECT_EQ(opened, (QStringList{"Frm库存变动明细 0 0 A1 机油", "Frm汽配库存 0 0 A1 机油"}));
    w.Cmd开始日期->setCaption(day(-3));
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetState("库存商品变动开始日期"), day(-3));
}

TEST_F(StockChangesTest, SummaryPeriodIncludesBothEndsAndAddsAllLinesOfTheCode) {
    item("A1", "机油", "总仓", 1);
    // Receipts on the first day, the last day and one day before the first: 1 + 2 = 3, with the 4
    // left out.
    doc("进货", {{.qty = 1}}, "总仓", "东方", true, day(-30));
    // The summary goes by code alone, so a line under an old name still counts. The journal
    // differs: there code and name must both match.
    doc("进货", {{.qty = 2, .name = "机油(旧名)"}}, "总仓", "东方", true, day(0));
    doc("进货", {{.qty = 4}}, "总仓", "东方", true, day(-31));
    Frm库存商品变动& w = openSummary();
    ASSERT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 6), " 3");
    // A start after the end gives an empty list and zero totals, not an error.
    w.Cmd开始日期->setCaption(day(1));
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.listed(), 0);
    EXPECT_EQ(w.total(4), "0");
}

TEST_F(StockChangesTest, SummaryTotalsCountACodeListedOnSeveralRowsOnce) {
    // A1 under two names and models, in two warehouses: two rows, each with the code's figures.
    item("A1", "机油", "总仓", 4, {{"型号", "X"}});
    // Name and model differ from the first row, so the two cannot be joined as they are in the
    // test above.
    item("A1", "机油(大)", "分仓", 1.5, {{"型号", "Y"}});
    item("B1", "滤芯", "总仓", 2);
    doc("进货", {{.qty = 10}, {.code = "B1", .qty = 3, .name = "滤芯"}});
    doc("进货退货", {{.qty = -5}});
    requisition("零售", {{.qty = 2}});
    requisition("销售退货", {{.qty = -0.5}});
    Frm库存商品变动& w = openSummary();
    ASSERT_EQ(w.listed(), 3);
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(column(g, 1, 3), (QStringList{"A1", "A1", "B1"}));
    // Movements are known per code, not per name or warehouse, so each of the two A1 rows shows
    // all of them. Adding the column up would give 23 received; the total has to count A1 once and
    // give 13.
    EXPECT_EQ(column(g, 6, 3), (QStringList{" 10", " 10", " 3"}));
    EXPECT_EQ(column(g, 7, 3), (QStringList{" 5", " 5", " 0"}));
    EXPECT_EQ(column(g, 8, 3), (QStringList{" 2", " 2", " 0"}));
    EXPECT_EQ(column(g, 9, 3), (QStringList{" 0.5", " 0.5", " 0"}));
    // What moved: 13 received, 5 returned, 2 sold, 0.5 back; the stock of every row.
    const QStringList totals{w.total(2), w.total(4), w.total(6), w.total(8), w.total(10)};
    EXPECT_EQ(totals, (QStringList{"7.5", "13", "5", "2", "0.5"}));
}

// ---- the overview ----

TEST_F(StockChangesTest, OverviewGroupsWarehousesByCostAndPriceAndTotalsExactly) {
    // Set before the window opens, to see amounts rounded to whole numbers while quantities keep
    // their halves.
    Decimals = 0;
    // Equal cost and price join the two warehouses into one row: 2.5 + 0.5 = 3 in stock, and 6.3 +
    // 6.3 = 12.6 in value, shown as 13.
    item("A1", "机油", "总仓", 2.5, {{"成本", 4}, {"另售价", 6}, {"金额", 6.3}, {"分类", "油品"}, {"单位", "瓶"}});
    item("A1", "机油", "分仓", 0.5, {{"成本", 4}, {"另售价", 6}, {"金额", 6.3}, {"分类", "油品"}, {"单位", "瓶"}});
    item("B1", "滤芯", "总仓", 1, {{"成本", 2}, {"另售价", 3}, {"金额", 2}});
    // The same item at a cost of 2.5 instead of 2 is kept apart, so B1 takes two rows.
    item("B1", "滤芯", "分仓", 1, {{"成本", 2.5}, {"另售价", 3}, {"金额", 2.4}});
    // An employee with no rights, so that the cost column can be seen hidden first.
    logIn({});
    Frm库存变动& w = openOverview();
    EXPECT_EQ(w.windowTitle(), "库存变动");
    ASSERT_EQ(w.listed(), 3);
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(column(g, 1, 3), (QStringList{"A1", "B1", "B1"}));
    EXPECT_EQ(g->textMatrix(1, 5), "3");
    EXPECT_EQ(g->textMatrix(1, 9), "13");  // 12.6 at no decimals
    EXPECT_EQ(g->textMatrix(0, 5), "库存量");
    EXPECT_EQ(g->textMatrix(0, 6), ItemCaptions[7]);
    EXPECT_EQ(g->textMatrix(0, 10), ItemCaptions[10]);
    // 3 + 1 + 1, the quantities of the three rows.
    EXPECT_EQ(w.statusBar()->panelText(2), "5");
    EXPECT_EQ(w.statusBar()->panelText(4), "17");  // 13 + 2 + 2 as shown
    // Without the purchasing right the unit cost is hidden; the value shows.
    EXPECT_EQ(g->colWidthTwips(7), 0);
    EXPECT_GT(g->colWidthTwips(9), 0);
    // The right is looked up again whenever the columns are laid out, so SetShow shows the change
    // without the window being opened anew.
    car()->exec("UPDATE 员工档案 SET 汽配采购=1 WHERE 编号=?", {CurEmployeeId});
    w.SetShow();
    EXPECT_GT(g->colWidthTwips(7), 0);

    w.Text3->setText("滤");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.listed(), 2);
    EXPECT_EQ(w.statusBar()->panelText(2), "2");
    // The buttons act on the current row; it is set to a known one of the two B1 rows.
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton采购流水帐_Click();
    w.SmartNetXpButton销售流水帐_Click();
    w.SmartNetXpButton明细_Click();
    EXPECT_EQ(opened, (QStringList{"Frm汽配进货流水帐 0 0 B1 滤芯", "Frm汽配销售流水帐 0 0 B1 滤芯",
                                   "Frm库存变动明细 0 0 B1 滤芯"}));
}

TEST_F(StockChangesTest, OverviewSearchTakesTextLiterallyAndAResizeReturnsTheTreeToItsFirstNode) {
    car()->exec("DELETE FROM 商品分类");
    // C1-0001 is a child of C1, and C10 is a sibling with similar letters. Choosing C1 must find
    // the item in its child and leave out the one in C10.
    for (auto [parent, key] : std::initializer_list<std::pair<QString, QString>>{
             {"", "C0"}, {"", "C1"}, {"C1", "C1-0001"}, {"", "C10"}})
        category(parent, key, QStringLiteral("类") + key);
    item("A100", "O'油", "总仓", 1, {{"分类代码", "C1-0001"}});
    item("BA1", "机油", "总仓", 1, {{"分类代码", "C10"}});
    // An item without a category, which appears only while the tree does not narrow the list.
    item("C5", "无类", "总仓", 1);
    Frm库存变动& w = openOverview();
    EXPECT_EQ(w.listed(), 3);
    w.TreeView1->selectKey("C1");
    w.TreeView1_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 1, w.listed()), QStringList{"A100"});
    w.Text2->setText("A1");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.listed(), 1);
    // Any change of size rebuilds enough to send the tree back to its first node and list again
    // with the boxes as they are.
    w.resize(w.width() + 40, w.height());
    EXPECT_EQ(w.TreeView1->selectedIndex(), 1);
    // BA1 is no longer kept out by the tree, yet it stays out although it contains "A1": codes are
    // matched from their beginning.
    EXPECT_EQ(column(w.MSFlexGrid1, 1, w.listed()), QStringList{"A100"});  // the search text stays
    w.Text2->setText("");
    // The quote is part of the text searched for and must not end the text in the statement.
    w.Text3->setText("O'");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 3, w.listed()), QStringList{"O'油"});
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.listed(), 3);
}

TEST_F(StockChangesTest, AnUnreadableStockTableIsToldOnceAndListsNothing) {
    item("A1", "机油", "总仓", 2);
    doc("进货", {{.qty = 1}});
    // All three windows open while the tables can still be read, so the failures below belong to
    // the new queries alone.
    Frm库存变动& o = openOverview();
    Frm库存商品变动& s = openSummary();
    Frm库存变动明细& j = openJournal();
    ASSERT_EQ(o.listed(), 1);
    ExpectDbErrors();
    // Renaming both tables reaches every window: the overview reads 库存表, the journal 进货明细.
    car()->exec("ALTER TABLE 库存表 RENAME TO 库存表旧");
    car()->exec("ALTER TABLE 进货明细 RENAME TO 进货明细旧");
    o.Text3->setText("机");
    ui::ClearShownMessages();
    o.SmartNetXpButton查询_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);  // tried twice, told once
    // The failed search also empties its box, and the rows and totals of the last good listing do
    // not stay on show.
    EXPECT_TRUE(o.Text3->text().isEmpty());
    EXPECT_EQ(o.listed(), 0);
    EXPECT_EQ(o.statusBar()->panelText(2), "0");
    s.SmartNetXpButton查询_Click();
    j.SmartNetXpButton查询_Click();
    // One more message for each of the other two windows, 1 + 2 = 3.
    EXPECT_EQ(ui::ShownMessages().size(), 3u);
    EXPECT_EQ(s.listed(), 0);
    EXPECT_EQ(s.total(2), "0");
    EXPECT_EQ(j.listed(), 0);
}

TEST_F(StockChangesTest, TheWindowsAreRegistered) {
    UnregisterWindow("Frm库存变动明细");
    RegisterAreaWindows();
    for (const char* name : {"Frm库存变动", "Frm库存商品变动", "Frm库存变动明细"}) EXPECT_NE(FindWindow(name), nullptr) << name;
}

// ---- the summary beside a posting workstation ----

const bool registered = [] {
    // args: program folder, go file, receipts, requisitions: posts each receipt and issues each
    // requisition (stock moved in the same unit of work), printing the slowest ms.
    RegisterWorker("stockchg-poster", [](const QStringList& args) {
        // A worker is a process of its own and knows nothing of the test's folder until told;
        // CarDbPath depends on this.
        SetProgramFolder(args.value(0));
        // Both workers wait for the same file, so that neither has finished before the other
        // starts.
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            qint64 slowest = 0;
            const QStringList receipts = args.value(2).split(','), issues = args.value(3).split(',');
            // Receipts and issues are paired by position, so the two lists must be of equal
            // length.
            for (int i = 0; i < receipts.size(); ++i) {
                QElapsedTimer t;
                t.start();
                if (!purchasing::PurchaseDocuments::Post(receipts[i].toLongLong()).done())
                    throw std::runtime_error("not posted");
                slowest = std::max(slowest, t.elapsed());
                // Noted after the time is taken, so that writing the note is not counted. The
                // notes and the reader's runs share the program folder and are compared at the
                // end.
                NoteCommit(args.value(0));
                t.restart();
                {
                    // The mark and the stock movement go into one unit of work, so no reader sees
                    // one without the other. The block ends before the clock is read, so closing
                    // the unit is timed as well.
                    db::UnitOfWork u(CarDbPath());
                    u.db().exec("UPDATE 出库表 SET 出库=1 WHERE 编号=? AND 出库=0", {issues[i].toLongLong()});
                    // The lines must carry 库编号; their quantity is negated because the goods leave.
                    for (const auto& l : u.db().query("SELECT 库编号, 数量 FROM 出库明细 WHERE 总单编号=?",
                                                      {issues[i].toLongLong()}).rows)
                        goods::MoveStockAtCost(u.db(), l[0].toLongLong(), -l[1].toDouble());
                    u.commit();
                }
                slowest = std::max(slowest, t.elapsed());
                NoteCommit(args.value(0));
            }
            std::cout << "slowest " << slowest << std::endl;
        });
    });
    // args: program folder, go file: the year's summary in a loop.
    RegisterWorker("stockchg-reader", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            int runs = 0;
            ReaderRuns seen(args.value(0));
            // Thirty runs, to still be reading while the poster commits. Each opens its own
            // connection, so every run starts afresh and sees what was committed by then.
            for (; runs < 30; ++runs) {
                auto c = db::Connection::open(CarDbPath());
                seen.begin(*c);
                stock::Summarise(*c, {}, QDate::currentDate().addYears(-1), QDate::currentDate());
                seen.end(*c);
            }
            // The first line is checked for the count, and the rest is the record of the runs that
            // the test compares with the commits.
            std::cout << "runs " << runs << '\n' << seen.text() << std::endl;
        });
    });
    return true;
}();

TEST_F(StockChangesTest, PostingsBesideTheYearsSummaryCommitQuickly) {
    // Also makes sure that the workers were registered before the test calls them by name.
    ASSERT_TRUE(registered);
    const qint64 stock = item("A1", "机油", "总仓", 1000);
    // A year of history for the summary to work through: 12 x 20 lines on each side, the oldest
    // 330 days back and so inside the period. It is written as already posted and leaves the stock
    // at 1000.
    for (int m = 0; m < 12; ++m) {
        doc("进货", std::vector<Line>(20, Line{}), "总仓", "东方", true, day(-30 * m));
        requisition("零售", std::vector<Line>(20, Line{}), true, "总仓", day(-30 * m));
    }
    QStringList receipts, issues;
    for (int i = 0; i < 10; ++i) {
        // Ten open receipts of 2 and ten open issues of 1, spread over the same year so that they
        // fall into the period being summed.
        receipts << QString::number(doc("进货", {{.qty = 2}}, "总仓", "东方", false, day(-35 * i)));
        const qint64 r = requisition("零售", {{.qty = 1}}, false, "总仓", day(-35 * i));
        car()->exec("UPDATE 出库明细 SET 库编号=? WHERE 总单编号=?", {stock, r});
        issues << QString::number(r);
    }
    // Ties every purchase line to the stock row that posting will move. The history's lines get it
    // too, without effect, since those documents are not posted again.
    car()->exec("UPDATE 进货明细 SET 库编号=?", {stock});
    const QString go = home() + "/go";
    // The outputs come back in the order of the workers given: poster first, reader second.
    const auto out = RunWorkersTogether(go, {{"stockchg-poster", home(), go, receipts.join(','), issues.join(',')},
                                             {"stockchg-reader", home(), go}});
    const QString poster = QString::fromUtf8(out[0]).trimmed(), reader = QString::fromUtf8(out[1]).trimmed();
    ASSERT_TRUE(poster.startsWith("slowest ")) << poster.toStdString();
    // mid(8) skips the word "slowest" and its space, leaving the milliseconds. A commit held up by
    // the reader would show here.
    EXPECT_LT(poster.mid(8).toInt(), BlockBoundMs()) << poster.toStdString();
    EXPECT_EQ(reader.section('\n', 0, 0), "runs 30");
    // Without commits during a run the times would prove nothing, so the overlap is checked as
    // well.
    EXPECT_TRUE(CommitsLandedInsideRuns(out[1])) << reader.toStdString();
    EXPECT_EQ(car()->query("SELECT count(*) FROM 进库表 WHERE 入库=0").rows[0][0].toInt(), 0);
    EXPECT_EQ(car()->query("SELECT count(*) FROM 出库表 WHERE 出库=0").rows[0][0].toInt(), 0);
    // Ten receipts of 2 and ten issues of 1 leave 1010; a movement lost or made twice would show.
    EXPECT_DOUBLE_EQ(car()->query("SELECT 数量 FROM 库存表 WHERE 编号=?", {stock}).rows[0][0].toDouble(), 1000 + 20 - 10);
}

}  // namespace
