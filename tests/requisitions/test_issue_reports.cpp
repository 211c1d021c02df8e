// The issue reports over car.mdb of a fresh program folder: the journal of one item, the
// issued sales-type documents an opener hands over, the document view and the sales price
// history, driven as an operator would; the stock window is a stand-in.
#include "RequisitionFixture.h"
#include "Interleaving.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/States.h"
#include "common/dialogs/Frm日期设置.h"
#include "common/Windows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "requisitions/Frm汽配销售商品历史价格.h"
#include "requisitions/Frm汽配销售单明细.h"
#include "requisitions/Frm汽配销售明细清单.h"
#include "requisitions/Frm汽配销售流水帐.h"
#include "requisitions/IssueReports.h"
#include "requisitions/Requisitions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <iostream>

using namespace requisition_test;

namespace {

// Defaults describe an issued, unsettled retail sale of today, so a test names just the fields it
// is about; designated initialisers must follow the order of declaration. The totals are stored as
// given and not worked out from the lines, so a test that reads them has to set them.
struct Doc {
    QString type = "零售";
    QString number = "X1";
    QString date = Day(0);
    QString store = "总仓";
    QString customer = "厨房";
    bool issued = true;
    bool settled = false;
    double subtotal = 0, amount = 0;
    int items = 0;
    double qty = 0;
};
// The order number is fixed at 'D9', which lets a test tell it from the sales number. The returned
// id is what addLn expects as its document.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 出库表 (类型, 销售单号, 订货单号, 日期, 时间, 仓库, 客户名称, 业务员, 仓管员, 出库, 结清, 小计, 金额, "
            "总项数, 总数量) VALUES (?, ?, 'D9', ?, '09:30:00', ?, ?, '张三', '李四', ?, ?, ?, ?, ?, ?)",
            {d.type, d.number, d.date, d.store, d.customer, d.issued, d.settled, d.subtotal, d.amount, d.items, d.qty});
    // Asked of the same connection that made the insert, because the last id belongs to a
    // connection.
    return c->lastInsertId();
}
// The tax price, cost and profit are QVariants so that a line can hold a null there, which differs
// from 0 on screen. The profit is that of the whole line, not of one unit.
struct Ln {
    QString code = "K1";
    double qty = 1, price = 10;
    QVariant taxPrice = 11.7, cost = 8, profit = 2;
    qint64 stockId = 0;
    QString name = "可乐";
};
// Leaves the header alone: adding lines does not change the document's stored totals.
qint64 addLn(qint64 doc, const Ln& l) {
    auto c = car();
    c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 型号, 规格, 数量, 单位, 单价, 含税单价, 单价成本, 毛利, 库编号) "
            "VALUES (?, ?, ?, 'M1', 'S1', ?, '瓶', ?, ?, ?, ?, ?)",
            {doc, l.code, l.name, l.qty, l.price, l.taxPrice, l.cost, l.profit, l.stockId});
    return c->lastInsertId();
}
// Skips the header row, so a grid without data gives an empty list.
QStringList column(const ui::FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
    return out;
}

class IssueReportsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        UseRequisitionSettings();
        NameChars = 7;
        // The employee holds the right 汽配采购. Together with switch 6 it decides whether cost and
        // profit are shown; one without the other hides the profit.
        car()->exec("INSERT INTO 员工档案 (编号, 姓名, 汽配采购) VALUES (1, '张三', 1)");
        CurEmployeeId = 1;
        // Notes the code in LookupCode at the moment the stock window is asked for, so a test can
        // check what was handed over without opening it.
        RegisterWindow("Frm汽配库存", [this] { opened << "库存 " + LookupCode; });
    }
    void TearDown() override {
        // The registered function captures this fixture, so it has to go before the fixture does.
        UnregisterWindow("Frm汽配库存");
        // A dialog that opened without a handler fails the test here, which is how tests that
        // expect nothing to open are checked.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // The item reaches the window through the two globals, so they must be set before Form_Load
    // reads them.
    std::unique_ptr<Frm汽配销售流水帐> journal(const QString& code, const QString& name = {}) {
        LookupCode = code;
        LookupName = name;
        auto w = std::make_unique<Frm汽配销售流水帐>();
        w->Form_Load();
        return w;
    }
    // The filter also travels in a global set before loading. The default start leaves out
    // documents older than 30 days; an empty start sets no lower bound.
    std::unique_ptr<Frm汽配销售明细清单> list(const QString& customer, const QString& from = Day(-30)) {
        SaleListFilter = {from, Day(0), QString(), customer, QString(), 0};
        auto w = std::make_unique<Frm汽配销售明细清单>();
        w->Form_Load();
        w->SetSQL();  // the first layout pass
        return w;
    }
    QStringList opened;
};

// ---- the journal ----

TEST_F(IssueReportsTest, JournalOfAnEmptyPeriodShowsZerosAndOffersNoOrders) {
    // No document exists, so the name and specification shown can only come from this stock row.
    // The spaces around the code passed below must not prevent the match.
    AddStockRow({{"编码", "K1"}, {"型号", "M1"}, {"名称", "可乐"}, {"规格", "S1"}, {"仓库", "总仓"}});
    car()->exec("INSERT INTO 出库类型 (类型) VALUES ('调拨')");
    // Needed for the profit panel to read 0.00; with the switch off it would be blank.
    SysChoice[6] = true;
    auto w = journal("  K1 ");
    EXPECT_EQ(w->Text3->text(), "可乐");
    EXPECT_EQ(w->Text4->text(), "S1");
    EXPECT_EQ(w->journal().size(), 0u);
    EXPECT_EQ(w->statusBar()->panelText(2), " 0");
    for (int p : {4, 6, 8}) EXPECT_EQ(w->statusBar()->panelText(p), "0.00") << p;
    // findText gives -1 for a text not in the box. 调拨 is offered because it was added to the type
    // table; orders are left out.
    EXPECT_EQ(w->Combo1->findText("订货"), -1);
    EXPECT_NE(w->Combo1->findText("调拨"), -1);
    EXPECT_NE(w->Combo1->findText("领用"), -1);
    // 销售单 on an empty journal opens nothing.
    w->SmartNetXpButton采购单表_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(IssueReportsTest, JournalListsTheItemsLinesOfEveryTypeButOrdersAndTransfers) {
    AddStockRow({{"编码", "K'1"}, {"名称", "可乐"}, {"仓库", "总仓"}});
    const qint64 a = addDoc({.number = "A", .store = "O'Neil仓"});
    // Together with the line of B, the totals are 0.5 × 10 + 0.5 × 12 = 11.00 for the amount and 1
    // + 3 = 4.00 for the profit, which is not multiplied by the quantity. The tax total is 0.5 ×
    // 11.7 = 5.85, since B's empty tax price adds nothing.
    addLn(a, {.code = "K'1", .qty = 0.5, .price = 10, .taxPrice = 11.7, .cost = 8, .profit = 1});
    addLn(a, {.code = "K2", .qty = 5});  // another item
    const qint64 b = addDoc({.type = "领用", .number = "B", .issued = false});  // not issued: listed
    addLn(b, {.code = "K'1", .qty = 0.5, .price = 12, .taxPrice = QVariant(), .cost = QVariant(), .profit = 3});
    addLn(addDoc({.type = "订货", .number = "C"}), {.code = "K'1", .qty = 9});
    addLn(addDoc({.type = "调拨", .number = "D"}), {.code = "K'1", .qty = 9});
    addLn(addDoc({.number = "E", .date = Day(-60)}), {.code = "K'1", .qty = 9});  // before the period
    // The window opens on this remembered start date, which puts document E, 60 days old, outside
    // the period.
    SetState("销售流水帐开始日期", Day(-10));
    SysChoice[4] = true;
    SysChoice[6] = true;
    auto w = journal("K'1");
    EXPECT_EQ(column(w->MSFlexGrid2, 4), (QStringList{"A", "B"}));
    EXPECT_EQ(column(w->MSFlexGrid2, 7), (QStringList{"10.00", "12.00"}));
    EXPECT_EQ(column(w->MSFlexGrid2, 8), (QStringList{"11.70", ""}));  // an empty price stays empty
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 9), "单价成本");
    // Exact sums: 0.5 and 0.5 make 1.
    EXPECT_EQ(w->statusBar()->panelText(2), " 1");
    EXPECT_EQ(w->statusBar()->panelText(4), "11.00");
    EXPECT_EQ(w->statusBar()->panelText(6), "5.85");
    EXPECT_EQ(w->statusBar()->panelText(8), "4.00");
    EXPECT_GT(w->MSFlexGrid2->colWidthTwips(9), 0);

    // Warehouse and type as typed text, apostrophes and all.
    w->Combo2->setText("O'Neil仓");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(w->MSFlexGrid2, 4), QStringList{"A"});
    w->Combo2->setText({});
    // Choosing a type narrows the journal on top of its fixed exclusions, so asking for transfers
    // gives nothing although one exists for this item.
    w->Combo1->setText("调拨");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->journal().size(), 0u);
    w->Combo1->setText("领用");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(w->MSFlexGrid2, 4), QStringList{"B"});
    // Clearing empties the type and queries again without a further click: both lines are back.
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(w->Combo1->text(), "");
    EXPECT_EQ(w->journal().size(), 2u);

    // 所有日期 spans every document, orders and transfers included; the journal still leaves them out.
    w->SmartNetXpButton所有日期_Click();
    // The start moves to the oldest document, so E joins in. It comes last although it is the
    // oldest, so the rows do not run by ascending date.
    EXPECT_EQ(w->Cmd开始日期->caption(), Day(-60));
    EXPECT_EQ(column(w->MSFlexGrid2, 4), (QStringList{"A", "B", "E"}));
    w->SmartNetXpButton库存_Click();
    EXPECT_EQ(opened, QStringList{"库存 K'1"});

    // Esc in the grid remembers the start date.
    w->Cmd开始日期->setCaption(Day(-3));
    // Leaving stores the caption as it stands, even though no query was run with it.
    w->MSFlexGrid2->onKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(GetState("销售流水帐开始日期"), Day(-3));
}

TEST_F(IssueReportsTest, JournalTotalsAreExactAndProfitShowsOnlyWithItsColumn) {
    // The item has an empty code, so its lines must be found by name, with the spaces around the
    // name ignored.
    AddStockRow({{"编码", ""}, {"名称", "散装油"}, {"仓库", "总仓"}});
    const qint64 a = addDoc({.number = "A"});
    // Two identical lines must both count: 1.5 + 1.5 = 3 in quantity and 2 + 2 = 4.00 in profit.
    addLn(a, {.code = "", .qty = 1.5, .profit = 2, .name = "散装油"});
    addLn(a, {.code = "", .qty = 1.5, .profit = 2, .name = "散装油"});
    // Taking away either the right or the switch blanks the profit, so both are needed.
    struct {
        bool right, costSwitch;
        const char* panel8;
    } cases[] = {{true, true, "4.00"}, {false, true, ""}, {true, false, ""}};
    for (const auto& c : cases) {
        car()->exec("UPDATE 员工档案 SET 汽配采购=?", {c.right});
        SysChoice[6] = c.costSwitch;
        // Right and switch are set first and a new window is loaded for every case, so nothing
        // carries over from the last one.
        auto w = journal("", " 散装油 ");
        EXPECT_EQ(w->statusBar()->panelText(2), " 3");
        EXPECT_EQ(w->statusBar()->panelText(8), c.panel8) << c.right << c.costSwitch;
        // A width of 0 is how a column is hidden. Panel and column must agree, or the total would
        // give away what the column hides.
        EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(10) > 0, QString(c.panel8) != "");
    }
}

TEST_F(IssueReportsTest, JournalOpensTheLinesDocumentAndPutsTheModeBack) {
    AddStockRow({{"编码", "K1"}, {"名称", "可乐"}, {"仓库", "总仓"}});
    const qint64 a = addDoc({.type = "领用", .number = "L-7", .customer = "厨房"});
    addLn(a, {});
    auto w = journal("K1");
    int seen = 0;
    // The handler runs while the view is open, the moment at which DocMode must be 2. Escape then
    // closes the view so that the click below can return.
    ui::OnModal("Frm汽配销售单明细", [&](QDialog* d) {
        auto& v = *static_cast<Frm汽配销售单明细*>(d);
        ++seen;
        EXPECT_EQ(DocMode, 2);
        EXPECT_EQ(v.Label[1]->text(), "销售单号");
        EXPECT_EQ(v.Text[1]->text(), "L-7");
        EXPECT_EQ(v.Label[7]->text(), "领用部门");
        v.MSFlexGrid1->onKeyDown(Qt::Key_Escape, Qt::NoModifier);
    });
    w->SmartNetXpButton采购单表_Click();
    // Without this count the checks inside the handler could be skipped unnoticed if the view did
    // not open.
    EXPECT_EQ(seen, 1);
    // The document id stays set after the view closes; the mode alone is put back.
    EXPECT_EQ(SaleDocId, a);
    EXPECT_EQ(DocMode, 10);  // the requisition windows behind keep their mode
}

// ---- the document view ----

TEST_F(IssueReportsTest, ViewCaptionsFollowTheModeAndTheTypeAndTheSwitchesHideColumns) {
    const qint64 r = addDoc({.type = "领用", .number = "L1", .customer = "厨房", .subtotal = 12.5, .amount = 12.5});
    // The tax price has four decimals so that rounding to the two set in Decimals shows: 7.3125
    // appears as 7.31.
    addLn(r, {.qty = 2, .price = 6.25, .taxPrice = 7.3125});
    const qint64 s = addDoc({.type = "批发", .number = "P1", .customer = "东方"});
    // The mode picks the number and its label: mode 1 shows the order number D9, modes 2 and 3 the
    // sales number. The customer label goes by type first: 领用 gives 领用部门 in modes 2 and 3 alike,
    // and a 批发 document gets 入库仓库 in mode 3 but 客户名称 in mode 1.
    struct {
        qint64 doc;
        int mode;
        bool sw4, sw5;
        const char* numberLabel;
        const char* number;
        const char* customerLabel;
        bool tax;
    } cases[] = {
        {r, 2, true, false, "销售单号", "L1", "领用部门", false},  // switch 5 off hides the tax, whatever 4 says
        {r, 3, false, true, "调拨单号", "L1", "领用部门", true},   // 领用 wins over 入库仓库
        {s, 3, true, true, "调拨单号", "P1", "入库仓库", true},
        {s, 1, true, true, "订货单号", "D9", "客户名称", true},
    };
    for (const auto& c : cases) {
        // Document, mode and switches are all globals read on loading, so they are set before the
        // window of each case is loaded.
        SaleDocId = std::int32_t(c.doc);
        DocMode = std::int16_t(c.mode);
        SysChoice[4] = c.sw4;
        SysChoice[5] = c.sw5;
        Frm汽配销售单明细 v;
        v.Form_Load();
        EXPECT_EQ(v.Label[1]->text(), c.numberLabel) << c.mode;
        EXPECT_EQ(v.Text[1]->text(), c.number);
        EXPECT_EQ(v.Label[7]->text(), c.customerLabel);
        EXPECT_EQ(v.MSFlexGrid1->colWidthTwips(17) > 0, c.tax);
        EXPECT_EQ(v.MSFlexGrid1->colWidthTwips(18) > 0, c.tax);
        EXPECT_EQ(v.MSFlexGrid1->colWidthTwips(8), 0);  // 车型 never shows
        EXPECT_EQ(v.windowTitle(), "销售单明细");
    }
    SaleDocId = std::int32_t(r);
    DocMode = 2;
    Frm汽配销售单明细 v;
    v.Form_Load();
    // The header field shows the number without padding, while grid cells are padded to the set
    // decimals, as 10.00 elsewhere.
    EXPECT_EQ(v.Text[10]->text(), "12.5");
    EXPECT_EQ(v.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(v.MSFlexGrid1->textMatrix(1, 13), "6.25");
    EXPECT_EQ(v.MSFlexGrid1->textMatrix(1, 18), "7.31");
    // The caption comes from the first entry of ItemCaptions, which the fixture's settings fill
    // from index 1.
    EXPECT_EQ(v.MSFlexGrid1->textMatrix(0, 3), "项1");
    EXPECT_TRUE(v.Text[13]->isEnabled());
    EXPECT_FALSE(v.Text[4]->isEnabled());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(IssueReportsTest, ViewOfADocumentGoneSaysSoAndShowsNoLine) {
    const qint64 kept = addDoc({.number = "K"});
    addLn(kept, {});
    // An id beyond the last one handed out stands for a deleted document. The kept document has a
    // line, so a view that fell back to another document would show it.
    SaleDocId = std::int32_t(kept + 1);
    Frm汽配销售单明细 v;
    v.Form_Load();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, requisitions::kDocumentGoneMessage);
    EXPECT_EQ(v.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(v.Text[1]->text(), "");
}

// ---- the price history ----

TEST_F(IssueReportsTest, PriceHistoryCountsAndAveragesTheIssuedSalesOfTheCode) {
    {
        Frm汽配销售商品历史价格 w;
        // The code is set after construction, so the window must take it up in Form_Load.
        SaleHistCode = "K'1";
        w.Form_Load();
        // With no sales the code field stays empty although a code was given, and the average is a
        // plain 0, not a division by the count of 0.
        EXPECT_EQ(w.Text4->text(), "");
        EXPECT_EQ(w.statusBar()->panelText(2), "0");
        EXPECT_EQ(w.statusBar()->panelText(4), FormatAmount(0));
    }
    addLn(addDoc({.type = "零售", .number = "A", .date = Day(-2)}), {.code = "K'1", .price = 12});
    addLn(addDoc({.type = "批发", .number = "B", .date = Day(-5)}), {.code = "K'1", .price = 10});
    // This line and the next three each miss one condition: the type 领用, not issued, a return,
    // another code. Their price of 99 would shift the average if one slipped in.
    addLn(addDoc({.type = "领用", .number = "C"}), {.code = "K'1", .price = 99});
    addLn(addDoc({.type = "零售", .number = "D", .issued = false}), {.code = "K'1", .price = 99});
    addLn(addDoc({.type = "销售退货", .number = "E"}), {.code = "K'1", .price = 99});
    addLn(addDoc({.type = "代理", .number = "F"}), {.code = "K1", .price = 99});
    Frm汽配销售商品历史价格 w;
    w.Form_Load();
    EXPECT_EQ(w.Text4->text(), "K'1");
    EXPECT_EQ(w.Text1->text(), "可乐");
    // Oldest first, although the newer sale was inserted before the older one.
    EXPECT_EQ(column(w.MSFlexGrid1, 1), (QStringList{Day(-5), Day(-2)}));
    EXPECT_EQ(column(w.MSFlexGrid1, 6), (QStringList{"10.00", "12.00"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "2");
    // (12 + 10) / 2 = 11.00.
    EXPECT_EQ(w.statusBar()->panelText(4), "11.00");
    // The dates narrow nothing.
    ui::OnModal("Frm日期设置", [](QDialog* d) {
        // Yesterday lies after both sales, so a start date that filtered would empty the history.
        static_cast<Frm日期设置&>(*d).Calendar1_Click(QDate::currentDate().addDays(-1));
    });
    w.Cmd开始日期_Click();
    EXPECT_EQ(w.history().size(), 2u);
    w.SmartNetXpButton退出_Click();
    EXPECT_EQ(GetState("销售商品历史价格开始日期"), Day(-1));
}

// ---- the sales-type list ----

TEST_F(IssueReportsTest, ListShowsTheIssuedSalesOfTheCustomerWithTotalsMarksAndStock) {
    // The two balances differ in sign, which the stock message shows differently.
    const qint64 stock = AddStock("可乐", 24), short_ = AddStock("雪碧", -3);
    // The totals come from the headers: 2 + 1 = 3 items, 1.5 + 2 = 3.5 in quantity, 10 + 20.5 =
    // 30.50 and 9 + 20.5 = 29.50. A's two lines of quantity 1 would add up to 2, not 1.5, so
    // summing lines would fail.
    const qint64 a = addDoc({.number = "A", .settled = true, .subtotal = 10, .amount = 9, .items = 2, .qty = 1.5});
    addLn(a, {.stockId = stock});
    addLn(a, {.stockId = short_});
    const qint64 b = addDoc({.type = "批发", .number = "B", .subtotal = 20.5, .amount = 20.5, .items = 1, .qty = 2});
    addLn(b, {.stockId = stock + 100});  // its stock row is gone
    // Each of these six breaks one condition of the list: three by type, then one not issued, one
    // for another customer and one before the start date.
    addDoc({.type = "领用", .number = "N1"});
    addDoc({.type = "订货", .number = "N2"});
    addDoc({.type = "报价", .number = "N3"});
    addDoc({.number = "N4", .issued = false});
    addDoc({.number = "N5", .customer = "吧台"});
    addDoc({.number = "N6", .date = Day(-40)});
    SysChoice[6] = true;
    auto w = list("厨房");
    EXPECT_EQ(w->listed(), 2);
    EXPECT_EQ(column(w->MSFlexGrid1, 6), (QStringList{"A", "B"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    EXPECT_EQ(w->statusBar()->panelText(4), "3");
    EXPECT_EQ(w->statusBar()->panelText(6), "3.5");
    EXPECT_EQ(w->statusBar()->panelText(8), "30.50");
    EXPECT_EQ(w->statusBar()->panelText(10), "29.50");
    EXPECT_EQ(column(w->MSFlexGrid1, 9), (QStringList{"10.00", "20.50"}));
    // Settlement is marked by a picture, so the cell text is empty for the settled and the
    // unsettled document alike.
    EXPECT_EQ(column(w->MSFlexGrid1, 17), (QStringList{"", ""}));
    EXPECT_FALSE(w->MSFlexGrid1->cellPicture(1, 17).isNull());
    // The last document is current; its line's stock row is gone.
    EXPECT_EQ(w->currentDocument(), b);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 2);
    EXPECT_EQ(w->statusBar()->panelText(3), "");
    // Moving the row changes the current document: the lower grid reloads with A's two lines and
    // the stock message follows its first line.
    w->MSFlexGrid1->setRow(1);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 3);
    // A positive number keeps a blank where the sign would be, while -3 fills it.
    EXPECT_EQ(w->statusBar()->panelText(3), "<可乐>库存数为 24");
    w->MSFlexGrid2->setRow(2);
    EXPECT_EQ(w->statusBar()->panelText(3), "<雪碧>库存数为-3");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 24), "项12");

    // Opened from the requisition list the cost stays hidden, also after a view.
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(22), 0);
    ui::OnModal("Frm汽配销售单明细", [&](QDialog* d) {
        EXPECT_EQ(DocMode, 2);
        EXPECT_EQ(SaleDocId, a);
        static_cast<Frm汽配销售单明细*>(d)->SmartNetXpButton退出_Click();
    });
    // Row 1 is still current, so the view must open A and not the last document.
    w->SmartNetXpButton明细_Click();
    EXPECT_EQ(DocMode, 10);
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(22), 0);
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(23), 0);

    // Opened in another mode the cost shows to whom may see it.
    DocMode = 0;
    auto other = list("厨房");
    EXPECT_GT(other->MSFlexGrid2->colWidthTwips(22), 0);
}

TEST_F(IssueReportsTest, ListWithoutAMatchShowsZerosAndNoLines) {
    addLn(addDoc({.number = "A"}), {});
    // The apostrophe must be taken as part of the name; the result is an empty list and not an
    // error.
    auto w = list("O'Brien");
    EXPECT_EQ(w->listed(), 0);
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    for (int p : {2, 4, 6}) EXPECT_EQ(w->statusBar()->panelText(p), "0") << p;
    for (int p : {8, 10}) EXPECT_EQ(w->statusBar()->panelText(p), FormatAmount(0)) << p;
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(3), "");
    // No handler is set for the view, so if one opened, TearDown would report it.
    w->SmartNetXpButton明细_Click();  // does nothing
    // An empty customer narrows nothing; neither does an empty start date.
    auto all = list("", "");
    EXPECT_EQ(all->listed(), 1);
}

// Every control of a window lies inside it, and the window inside the cashier's screen.
void ExpectFits(QWidget& w) {
    // Shown first, because sizes and positions are settled by the layout when a window is shown.
    w.show();
    EXPECT_LE(w.width(), 1024) << w.objectName().toStdString();
    EXPECT_LE(w.height(), 768) << w.objectName().toStdString();
    const QRect inside = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Hidden controls may lie anywhere, and a child that is a window of its own is not bound
        // to this one.
        if (!c->isVisibleTo(&w) || c->isWindow()) continue;
        // A control's own position is relative to its direct parent, so it is mapped to the window
        // before comparing.
        const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(inside.contains(at)) << w.objectName().toStdString() << " " << c->objectName().toStdString();
    }
    KeepShot(w, w.objectName());
}

TEST_F(IssueReportsTest, TheWindowsFitTheCashierScreen) {
    AddStockRow({{"编码", "K1"}, {"名称", "可乐"}, {"仓库", "总仓"}});
    const qint64 a = addDoc({.number = "A"});
    addLn(a, {});
    // These are 768 × 15 and 1024 × 15: the screen size ExpectFits checks against, in twips at 15
    // to the pixel.
    MainHeight = 11520;
    MainWidth = 15360;
    auto j = journal("K1");
    ExpectFits(*j);
    auto l = list("厨房");
    ExpectFits(*l);
    SaleDocId = std::int32_t(a);
    Frm汽配销售单明细 v;
    v.Form_Load();
    ExpectFits(v);
    SaleHistCode = "K1";
    Frm汽配销售商品历史价格 h;
    h.Form_Load();
    ExpectFits(h);
}

TEST_F(IssueReportsTest, TheReportsAreRegistered) {
    for (const char* name : {"Frm汽配销售流水帐", "Frm汽配销售明细清单", "Frm汽配销售单明细", "Frm汽配销售商品历史价格"})
        EXPECT_NE(FindWindow(name), nullptr) << name;
}

// ---- the reports beside an issuing workstation ----

const bool registered = [] {
    // args: program folder, go file, requisitions to add: each added and issued with a line of
    // K1 in turn, printing the slowest ms.
    RegisterWorker("issuerep-issuer", [](const QStringList& args) {
        // The folder comes first because CarDbPath depends on it. Waiting for the go file lets
        // both workers start on the same signal.
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            qint64 slowest = 0;
            for (int i = 0; i < args.value(2).toInt(); ++i) {
                QElapsedTimer t;
                t.start();
                // Adding and issuing are timed separately, so the figure printed is the longest
                // single step and not their sum.
                const qint64 id = requisitions::Add("总仓", "前台").id;
                slowest = std::max(slowest, t.elapsed());
                NoteCommit(args.value(0));
                t.restart();
                // The line, the issued mark and the stock change commit together, so a reader sees
                // the whole issue or none of it, and the journal grows by one line per round.
                db::UnitOfWork u(CarDbPath());
                u.db().exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单价, 审核) VALUES (?, 'K1', '可乐', 1, 5, 1)", {id});
                u.db().exec("UPDATE 出库表 SET 出库=1, 客户名称='厨房' WHERE 编号=?", {id});
                u.db().exec("UPDATE 库存表 SET 数量=数量-1 WHERE 编码='K1'");
                u.commit();
                slowest = std::max(slowest, t.elapsed());
                NoteCommit(args.value(0));
                // Comes after the last timing, so the pause does not count towards the slowest
                // step.
                QThread::msleep(20);
            }
            std::cout << "slowest " << slowest << std::endl;
        });
    });
    // args: program folder, go file, lines expected at the end: the two-year journal and list in a
    // loop until the journal shows them all; a journal shorter than the last one is a lost issue.
    RegisterWorker("issuerep-reader", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const std::size_t expected = args.value(2).toULongLong();
            // Two years back covers the oldest document of the test, which is 30 × 23 = 690 days
            // old.
            requisitions::JournalFilter f{QDate::currentDate().addYears(-2), QDate::currentDate(), "K1", "可乐", {}, {}};
            const requisitions::SalesListFilter l{Day(-730), Day(0), {}, "厨房", {}, 0};
            std::size_t last = 0;
            int runs = 0, shrunk = 0;
            ReaderRuns seen(args.value(0));
            QElapsedTimer t;
            t.start();
            // Ends when the last journal read shows the expected lines. The 60 second limit keeps
            // a missing line from looping without end; the test then sees too small a count.
            while (last < expected && t.elapsed() < 60000) {
                // A new connection in each round, with all three reads between begin and end, so
                // that commits can be matched to the round they fell into.
                auto c = db::Connection::open(CarDbPath());
                seen.begin(*c);
                const std::size_t n = requisitions::ReadJournal(*c, f).size();
                // Lines are only added during the test, so a count below the previous one is an
                // error even if a later round recovers.
                shrunk += n < last;
                last = n;
                const requisitions::SalesListTotals totals = requisitions::ReadSalesListTotals(*c, l);
                requisitions::SalesListPager(l, totals).page(*c, 0);
                seen.end(*c);
                ++runs;
            }
            // Prints whether there was more than one round, as 1 or 0, and not how many, so the
            // test can compare the line with a fixed text.
            std::cout << "seen " << last << " shrunk " << shrunk << " runs " << (runs > 1) << '\n' << seen.text() << std::endl;
        });
    });
    // The value exists so that the initialiser registers both workers at program start, before a
    // test asks for them.
    return true;
}();

TEST_F(IssueReportsTest, ReportsBesideAnIssuingWorkstationSeeEveryIssue) {
    ASSERT_TRUE(registered);
    constexpr int kIssues = 12;
    // Two years of issued sales and requisitions of the item.
    AddStock("可乐", 1000);
    // 24 documents of 5 lines make 120; with the 12 issues the reader has to reach 132.
    for (int m = 0; m < 24; ++m) {
        const qint64 d = addDoc({.number = QString("H%1").arg(m), .date = Day(-30 * m)});
        for (int k = 0; k < 5; ++k) addLn(d, {});
    }
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"issuerep-issuer", home(), go, QString::number(kIssues)},
                                             {"issuerep-reader", home(), go, QString::number(24 * 5 + kIssues)}});
    const QString issuer = QString::fromUtf8(out[0]).trimmed(), reader = QString::fromUtf8(out[1]).trimmed();
    ASSERT_TRUE(issuer.startsWith("slowest ")) << issuer.toStdString();
    // The number follows the 8 characters of "slowest ". The bound shows that the reports do not
    // hold up the issuing side for long.
    EXPECT_LT(issuer.mid(8).toInt(), BlockBoundMs()) << issuer.toStdString();
    // Compares the first line of the output; the rest is the record of rounds examined next.
    EXPECT_EQ(reader.section('\n', 0, 0), QString("seen %1 shrunk 0 runs 1").arg(24 * 5 + kIssues));
    // Requires commits to have landed during a round of reads; without such overlap the counts
    // above would prove little.
    EXPECT_TRUE(CommitsLandedInsideRuns(out[1])) << reader.toStdString();
}

}  // namespace
