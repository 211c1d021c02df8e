// The stock movement goods queries driven headless: transfer, requisition,
// write-off and internal in/out lines one by one and per goods item, narrowed
// by the boxes, kinds and the category tree, and their status-bar totals.
#include "stock/MovementFixture.h"

#include "common/Formats.h"
#include "common/Windows.h"
#include <QApplication>
#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"
#include "stock/Frm库存内部出入库商品查询.h"
#include "stock/Frm库存报损商品查询.h"
#include "stock/Frm库存调拨商品查询.h"
#include "stock/Frm库存领料商品查询.h"

namespace {

using movement_test::MovementTest;

// Checks four goods query windows in their two views: the detail, with a row per document line,
// and the totals, with a row per goods item. Tests seed documents and lines, open a window, set
// boxes, kinds or a category, and compare one grid column or the status bar. Switching the view
// lists again at once, and the boxes keep their text across the switch. A column number means
// different things in the two views: column 3 is the document number in the detail and the goods
// name in the totals, so the view must be known before a column is read.
class GoodsQueryTest : public MovementTest {
protected:
    template <class W>
    std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w.get()));
        return w;
    }
    static QStringList column(stock::GoodsQueryWindow& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
    // Clicks the option instead of calling a method, so the window's own handler switches the view
    // and refills the grid.
    static void totalsView(stock::GoodsQueryWindow& w) {
        w.Opt统计表->click();
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
};

TEST_F(GoodsQueryTest, TransferLinesByCategorySubtreeAndNameAnywhereWithExactTotals) {
    category("", "C8", "酒水");
    category("C8", "C8-0001", "啤酒");
    // C80 begins with the same characters as C8 but is not its child. A category filter built on a
    // bare prefix would wrongly bring in 米酒.
    category("", "C80", "其他");
    const qint64 t = inDoc("调拨", "T1", today, 1, 1, "东库");
    inLine(t, "C8", "白酒", 0.5, 2);
    inLine(t, "C8-0001", "白酒", 0.5, 2);
    inLine(t, "C80", "米酒", 3, 1);
    // 酒精 also contains 酒, so only its document kind keeps it out of the name search at the end.
    inLine(inDoc("进货", "R1", today, 1, 1), "C1", "酒精", 9, 1);
    auto w = open<Frm库存调拨商品查询>();
    EXPECT_EQ(column(*w, 11), QStringList({"白酒", "白酒", "米酒"}));
    w->TreeView1->selectKey("C8");
    w->TreeView1_Click();
    EXPECT_EQ(column(*w, 11), QStringList({"白酒", "白酒"}));
    // The subtree holds C8 and C8-0001: 0.5 + 0.5 = 1 in quantity and 0.5 × 2 + 0.5 × 2 = 2 in
    // amount.
    EXPECT_EQ(w->statusBar()->panelText(2), " 1");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(2));
    totalsView(*w);
    // The two lines lie in different categories, yet they merge into one goods row below the
    // heading.
    ASSERT_EQ(w->MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 5), "1");
    EXPECT_EQ(w->statusBar()->panelText(2), " 1");
    // Choosing this node lifts the C8 restriction, so 米酒 from C80 can be found again. The searched
    // character stands second in both names, which shows the match is not tied to the beginning.
    w->TreeView1->selectIndex(1);
    w->TreeView1_Click();
    w->text("Text1")->setText("酒");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, 3), QStringList({"白酒", "米酒"}));
}

TEST_F(GoodsQueryTest, RequisitionTotalsIgnoreTheBoxesTheDetailHonoursThem) {
    outLine(outDoc("L1", today, 1, 1, "D", "H"), "C1", "大米", 1, 2);
    outLine(outDoc("L2", today, 1, 1, "D", "X"), "C1", "大米", 2, 2);
    outLine(outDoc("L3", today, 1, 1, "E", "H"), "C1", "面粉", 4, 1);
    // If this document counted, the 大米 total would be 11 instead of 3.
    outLine(outDoc("L4", today, 1, 1, "D", "H", false), "C1", "大米", 8, 1);  // not issued
    auto w = open<Frm库存领料商品查询>();
    // Only L1 meets both boxes: L2 differs in the second, L3 in the first.
    w->combo("DBCombo3")->setText("D");
    w->combo("DBCombo4")->setText("H");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, 3), QStringList({"L1"}));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 3), "领料单号");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 18), "价格");
    // The boxes still hold D and H, but the totals take all issued lines: 1 + 2 = 3 for 大米, and 4
    // for 面粉, which neither box value pair would let through.
    totalsView(*w);
    EXPECT_EQ(column(*w, 3), QStringList({"大米", "面粉"}));
    EXPECT_EQ(column(*w, 5), QStringList({"3", "4"}));
}

TEST_F(GoodsQueryTest, WriteOffKindsCodesAndWarehouses) {
    // W2 is entered before W1, so line order and number order can be told apart further down.
    inLine(inDoc("报损", "W2", today, -5, -5), "C1", "啤酒", -5, 1, "P1", "A10");
    inLine(inDoc("报溢", "W1", today, 2, 2), "C1", "啤酒", 2, 1, "P1", "A1B");
    inLine(inDoc("报溢", "W3", today, 1, 1), "C1", "米酒", 1, 1, "P2", "BA1");
    auto w = open<Frm库存报损商品查询>();
    totalsView(*w);
    // A1 is matched from the beginning: A10 and A1B qualify and BA1 does not, which leaves one
    // goods item for the loop below.
    w->text("Text2")->setText("A1");
    struct Case {
        bool loss, overflow;
        const char* total;
    };
    // The loss of 5 and the overflow of 2 net to -3 when both kinds are ticked. Ticking neither
    // gives the same -3, since no tick means no restriction to one kind.
    for (const Case& c : {Case{true, true, "-3"}, Case{true, false, "-5"}, Case{false, true, "2"}, Case{false, false, "-3"}}) {
        w->kindBox("Chk报损")->setChecked(c.loss);
        w->kindBox("Chk报溢")->setChecked(c.overflow);
        w->SmartNetXpButton查询_Click();
        // Stops here if the goods row is missing, because the next line reads row 1. The message
        // names the case by its expected total.
        ASSERT_EQ(w->MSFlexGrid1->rows(), 2) << c.total;
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 5), c.total);
    }
    // The last case left both boxes unticked, so the detail lists both kinds.
    w->Opt明细表->click();
    EXPECT_EQ(column(*w, 3), QStringList({"W2", "W1"}));  // line order; BA1 is no A1
    // The detail by the document's warehouse, the totals by the line's.
    const qint64 d = inDoc("报损", "W4", today, -1, -1, {}, true, "东库");
    inLine(d, "C1", "啤酒", -1, 1, "P1", "A1", "总仓");
    w->combo("DBCombo2")->setText("东库");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, 3), QStringList({"W4"}));
    totalsView(*w);
    // Just the heading is left: the line's 总仓 does not match the 东库 in the box.
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    w->Opt明细表->click();
    // Emptying the boxes brings W3 back, whose code the A1 filter had shut out.
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w->combo("DBCombo2")->text(), "");
    EXPECT_EQ(w->text("Text2")->text(), "");
    EXPECT_EQ(column(*w, 3), QStringList({"W1", "W2", "W3", "W4"}));  // by date, then number
}

TEST_F(GoodsQueryTest, InternalKindsNetAndThePartnerMatchesWhole) {
    inLine(inDoc("赠进", "N1", today, 5, 5, "O'Neil"), "C1", "啤酒", 5, 1);
    inLine(inDoc("借出", "N2", today, -3, -3, "O'Neil"), "C1", "啤酒", -3, 1);
    inLine(inDoc("报损", "N3", today, -1, -1), "C1", "啤酒", -1, 1);
    inLine(inDoc("调拨", "N4", today, 7, 7), "C1", "啤酒", 7, 1);
    auto w = open<Frm库存内部出入库商品查询>();
    // 报损 and 调拨 are not internal kinds, so N3 and N4 stay out while the six kinds are ticked.
    EXPECT_EQ(column(*w, 15), QStringList({"5", "-3"}));
    EXPECT_EQ(w->statusBar()->panelText(2), " 2");
    totalsView(*w);
    EXPECT_EQ(column(*w, 5), QStringList({"2"}));
    // Leaves 借出 as the one ticked kind, so the total falls from 5 - 3 = 2 to -3.
    for (const char* k : {"Chk赠进", "Chk借入", "Chk借出归还", "Chk赠出", "Chk借入归还"}) w->kindBox(k)->click();
    EXPECT_EQ(w->statusBar()->panelText(2), "-3");
    w->kindBox("Chk借出")->click();  // none ticked
    EXPECT_EQ(column(*w, 5), QStringList({"1"}));  // every kind but 调拨: 5 - 3 - 1
    // The detail treats no ticks differently from the totals: it leaves out the six internal kinds
    // as well as 调拨, so only the write-off remains.
    w->Opt明细表->click();
    EXPECT_EQ(column(*w, 3), QStringList({"N3"}));
    w->kindBox("Chk赠进")->click();
    // O is a leading part of the partner's name and finds nothing. The full name finds N1, while
    // N2 of the same partner stays out because 借出 is unticked.
    w->text("Text2")->setText("O");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    w->text("Text2")->setText("O'Neil");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, 3), QStringList({"N1"}));
}

TEST_F(GoodsQueryTest, TheInternalGoodsPickerKeepsItsLightGreyAndThePartnerPickerTakesTheAreaColour) {
    // Set before the windows are opened, so they can take it up while loading.
    AreaColor = 0x00C0FF;
    // A button that is not found yields 0, which equals neither expected colour, so a renamed
    // button fails the check instead of crashing the test.
    auto face = [](QWidget& w, const char* name) {
        auto* b = w.findChild<ui::XpButton*>(name);
        return b ? b->faceColor() : 0u;
    };
    auto internal = open<Frm库存内部出入库商品查询>();
    EXPECT_EQ(face(*internal, "Command1"), 0xE0E0E0u);
    EXPECT_EQ(face(*internal, "Command2"), 0x00C0FFu);
    auto requisition = open<Frm库存领料商品查询>();
    EXPECT_EQ(face(*requisition, "Command2"), 0x00C0FFu);  // the goods picker elsewhere follows the area
}

TEST_F(GoodsQueryTest, TheWideDateLayoutStandsBesideTheKindsAndStays) {
    auto w = open<Frm库存内部出入库商品查询>();
    w->resize(ui::TwipsToPixelsX(15360), w->height());
    ASSERT_TRUE(w->wideDates());
    // The expected gap is 50 twips. Where a pixel is 15 twips, the tolerance of 30 allows two
    // pixels, one of which goes to QRect::right() lying one pixel inside the true edge.
    EXPECT_NEAR(ui::PixelsToTwipsX(w->Frame5->x()), ui::PixelsToTwipsX(w->Frame3->geometry().right()) + 50, 30);
    // Narrowing the window must not switch the layout back, and the date frame still has to fit
    // inside the smaller width.
    w->resize(ui::TwipsToPixelsX(12000), w->height());
    EXPECT_TRUE(w->wideDates());
    EXPECT_LE(w->Frame5->geometry().right(), w->width());
}

TEST_F(GoodsQueryTest, EnterWalksTheBoxesAndF12PicksTheGoods) {
    auto w = open<Frm库存领料商品查询>();
    QWidget* at = w->text("Text1");
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        // Each step presses Enter in whichever control has the focus by then, so the list records
        // the real path and not four separate hops.
        ui::PressKey(at, Qt::Key_Return);
        at = QApplication::focusWidget();
        walked << (at ? at->objectName() : QString());
    }
    EXPECT_EQ(walked, QStringList({"DBCombo1", "DBCombo4", "DBCombo2", "DBCombo3"}));
    // F3 goes one box back along the same path.
    ui::PressKey(w->combo("DBCombo3"), Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), w->combo("DBCombo2"));
    w->text("Text1")->setText("米");
    // Stands in for a user choosing an item: the picker hands back its answer through the globals
    // StockName and PickOK.
    RegisterWindow("Frm选择库存名称", [] {
        StockName = "大米";
        PickOK = true;
    });
    ui::PressKey(w->text("Text1"), Qt::Key_F12);
    EXPECT_EQ(PickMode, 2);
    EXPECT_EQ(w->text("Text1")->text(), "大米");
    RegisterWindow("Frm选择库存名称", [] {});  // closed without a pick
    w->Command2_Click();
    UnregisterWindow("Frm选择库存名称");
    EXPECT_EQ(w->text("Text1")->text(), "大米");
}

TEST_F(GoodsQueryTest, AQueryThatFailsTwiceIsToldAndListsNothing) {
    ExpectDbErrors();
    inLine(inDoc("调拨", "T1", today, 1, 1, "东库"), "C1", "啤酒", 1, 1);
    auto w = open<Frm库存调拨商品查询>();
    w->text("Text1")->setText("啤");
    // The date is not one of the filters that the retry drops, so the second attempt fails on it
    // too. The grid is then left with its heading, although the seeded line would match 啤.
    w->Cmd开始日期->setCaption("不是日期");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->text("Text1")->text(), "");  // the retry ran without the filters
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), " 0");
}

TEST_F(GoodsQueryTest, PerGoodsTotalsOverMonthsAreOneRowPerItemInGroupOrder) {
    const QDate first = QDate::currentDate().addMonths(-2);
    // The codes p1 and P1 count as one item, shown in the spelling of the first line. The two
    // lines lie two months apart and still give one row: 2 + 3 = 5, and 5 × 1.5 = 7.5.
    inLine(inDoc("调拨", "T1", first.toString(Qt::ISODate), 1, 1, "东库"), "C1", "啤酒", 2, 1.5, "p1");
    inLine(inDoc("调拨", "T2", today, 1, 1, "东库"), "C1", "啤酒", 3, 1.5, "P1");
    inLine(inDoc("调拨", "T3", today, 1, 1, "东库"), "C1", "白酒", 1, 10, "A9");
    auto w = open<Frm库存调拨商品查询>();
    // The start is moved back to the date of T1, so that its 2 are sure to be within the range.
    w->Cmd开始日期->setCaption(first.toString(Qt::ISODate));
    totalsView(*w);
    EXPECT_EQ(column(*w, 1), QStringList({"A9", "p1"}));
    EXPECT_EQ(column(*w, 5), QStringList({"1", "5"}));
    EXPECT_EQ(column(*w, 7), QStringList({FormatAmount(10), FormatAmount(7.5)}));
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(17.5));
}

}  // namespace
