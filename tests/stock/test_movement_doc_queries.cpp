// The stock movement document queries driven headless over car.mdb of a fresh
// program folder: transfers, requisitions, write-offs and internal in/out
// documents listed, narrowed, totalled and remembered as a person uses them.
#include "goods/GoodsFixture.h"
#include "stock/MovementFixture.h"

#include "common/Formats.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "stock/Frm库存调拨单查询.h"
#include "stock/Frm库存内部出入库单查询.h"
#include "stock/Frm库存报损单查询.h"
#include "stock/Frm库存领料单查询.h"

namespace {

using movement_test::MovementTest;

// Drives four document query windows against seeded rows and reads the results back from the grid,
// the date captions, the boxes and the status bar. Rows meant for the first listing go in before
// open(), because opening already runs a query. After that, box text takes effect when the query
// button is clicked, while a click on a kind box lists again at once. Grid row 0 holds the
// headings, so documents start at row 1. Pickers and goods windows are replaced by callbacks
// registered under the window's name, which answer through shared globals or add rows.
class TransferDocQueryTest : public MovementTest {
protected:
    // The default argument lets the transfer tests write plain open(), while the others name their
    // window. Form_Load is called by hand before the window is shown. The caller owns the result,
    // so the window is destroyed at the end of the caller's scope.
    template <class W = Frm库存调拨单查询>
    std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w.get()));
        return w;
    }
    // Gives an empty list when only the heading row is left, so one comparison checks the number
    // and order of the rows as well as their text.
    static QStringList listed(stock::DocQueryWindow& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
};

// Both totals come from T1 and T2: 2.5 + 1 = 3.5 and 10.5 + 4 = 14.5. The other two documents
// would show up in the sums too, as 10.5 with T3 counted or 12.5 with R1 counted.
TEST_F(TransferDocQueryTest, ListsPostedTransfersWithExactTotalsAndThePartsHeadings) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    inDoc("调拨", "T1", today, 2.5, 10.5, "东库");
    inDoc("调拨", "T2", today, 1, 4, "东库");
    inDoc("调拨", "T3", today, 7, 7, "东库", false);  // not posted
    inDoc("进货", "R1", today, 9, 9);
    auto w = open();
    EXPECT_EQ(listed(*w, 4), QStringList({"T1", "T2"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "3.5");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(14.5));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 11), FormatAmount(10.5));
    // A hidden column keeps its place in the grid with a width that is not positive, so the
    // headings are gathered by width and the column numbers used elsewhere still hold.
    QStringList visible;
    for (int c = 1; c < w->MSFlexGrid1->cols(); ++c)
        if (w->MSFlexGrid1->colWidthTwips(c) > 0) visible << w->MSFlexGrid1->textMatrix(0, c);
    EXPECT_EQ(visible, QStringList({"类型", "调拨单号", "调入仓库", "日期", "调出仓库", "总项数", "总数量", "金额", "仓管员",
                                    "摘要", "备注"}));
}

TEST_F(TransferDocQueryTest, NumberBeginsWithAndNamesMatchWhole) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // 312 contains 12 but does not begin with it, which tells a prefix match from a match
    // anywhere.
    for (const char* n : {"12", "120", "12A", "312"}) inDoc("调拨", n, today, 1, 1, "东库");
    // The apostrophe would end a quoted SQL literal early if the name were put into the query as
    // it stands.
    inDoc("调拨", "9", today, 1, 1, "O'Neil库");
    auto w = open();
    w->text("Text1")->setText("12");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"12", "120", "12A"}));
    // The boxes combine, so the number 12 left in place would filter out document 9.
    w->text("Text1")->clear();
    w->combo("DBCombo1")->setText("O'Neil库");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"9"}));
    // A leading part of the stored name finds nothing, and with no current document the lower grid
    // is hidden.
    w->combo("DBCombo1")->setText("O'Neil");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->totals().count, 0);
    EXPECT_FALSE(w->MSFlexGrid2->isVisible());
}

TEST_F(TransferDocQueryTest, AllDatesSpanTheTransfersAndSortByDateUntilClosed) {
    // B is inserted before A, so the expected A, B cannot come from insertion order. The 2010
    // purchase would pull the start date back if the range were taken over other kinds.
    inDoc("调拨", "B", "2024-05-02", 1, 1, "东库");
    inDoc("调拨", "A", "2019-12-30", 1, 1, "东库");
    inDoc("进货", "R", "2010-01-01", 1, 1);
    auto w = open();
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "2019-12-30");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2024-05-02");
    EXPECT_EQ(listed(*w, 4), QStringList({"A", "B"}));
    // A plain query after the all-dates button must keep the date order instead of falling back to
    // B, A.
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"A", "B"}));
}

// The only document is a purchase, so there is no first or last transfer to take dates from and
// both captions fall back to today instead of 2010.
TEST_F(TransferDocQueryTest, AllDatesWithoutTransfersShowToday) {
    inDoc("进货", "R", "2010-01-01", 1, 1);
    auto w = open();
    w->SmartNetXpButton显示所有日期_Click();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->Cmd开始日期->caption(), today);
    EXPECT_EQ(w->Cmd结束日期->caption(), today);
}

// The stored state outlives a window, so the close-box half has to run first: once the return
// button has stored 2024-01-05, the check for an empty state could no longer pass.
TEST_F(TransferDocQueryTest, ReturnStoresTheStartDateTheCloseBoxNothing) {
    {
        auto w = open();
        w->Cmd开始日期->setCaption("2024-01-05");
        w->close();
    }
    EXPECT_TRUE(GetState("库存调拨单查询开始日期").isEmpty());
    auto w = open();
    w->Cmd开始日期->setCaption("2024-01-05");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetState("库存调拨单查询开始日期"), "2024-01-05");
}

TEST_F(TransferDocQueryTest, TheLinesOfTheCurrentTransferShowBelow) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const qint64 d = inDoc("调拨", "T1", today, 3, 6, "东库");
    // The lines agree with the document's own figures: 1 + 2 = 3 in quantity and 1 × 2 + 2 × 2 = 6
    // in amount.
    inLine(d, "C1", "啤酒", 1, 2);
    inLine(d, "C1", "白酒", 2, 2);
    auto w = open();
    // No row has been clicked, so a document is already current when the window opens. Three rows
    // are the heading and two lines.
    ASSERT_TRUE(w->MSFlexGrid2->isVisible());
    ASSERT_EQ(w->MSFlexGrid2->rows(), 3);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 5), "啤酒");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(2, 13), FormatAmount(2));
}

TEST_F(TransferDocQueryTest, RequisitionsByDepartmentPartAndWholeNames) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The earliest requisition, X9, has a higher 编号 than X5, so the start date must come from the
    // dates and not from the first record. S1 is older still but is a sale, and must not move the
    // start to 2020.
    car()->exec("INSERT INTO 出库表 (编号, 类型, 销售单号, 日期, 出库) VALUES (5, '领用', 'X5', '2024-06-01', 1), "
                "(9, '领用', 'X9', '2023-01-01', 1), (11, '销售', 'S1', '2020-01-01', 1)");
    outDoc("L1", today, 1, 1, "财务", "张三");
    outDoc("L2", today, 1, 1, "财务部", "张三");
    outDoc("L3", today, 1, 1, "总财务室", "张三丰");
    outDoc("L4", today, 1, 1, "厨房", "张三");
    outDoc("L5", today, 1, 1, "财务", "张三", false);
    auto w = open<Frm库存领料单查询>();
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 6), "领料单号");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 8), "领料部门");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 15), "经办人");
    // The department matches anywhere in the name, so 财务 finds 财务部 and 总财务室 as well. L5 has the
    // same department but is not posted.
    w->combo("DBCombo1")->setText("财务");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 6), QStringList({"L1", "L2", "L3"}));
    // The person must match whole: 张三丰 on L3 drops out, although the department box still admits
    // it.
    w->combo("DBCombo3")->setText("张三");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 6), QStringList({"L1", "L2"}));
    // Besides widening the range from X9 to today's documents, the button empties the boxes.
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "2023-01-01");
    EXPECT_EQ(w->Cmd结束日期->caption(), today);
    EXPECT_EQ(w->combo("DBCombo1")->text(), "");
}

TEST_F(TransferDocQueryTest, BackFromTheGoodsQueryOnlyTheTransfersReadTheirLinesAgain) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const qint64 transfer = inDoc("调拨", "T1", today, 1, 1, "东库");
    inLine(transfer, {}, "甲", 1, 1);
    const qint64 requisition = outDoc("L1", today, 1, 1, "财务");
    outLine(requisition, {}, "甲", 1, 1);
    // The goods query stands in: while it is open a line is added to the document shown.
    auto lineAfterGoods = [&](auto& w, const char* goodsWindow, std::function<void()> addLine) {
        // The callback runs inside the click, so the new line is in the database before the click
        // returns, and the change in row count tells whether the lower grid was read again. It is
        // unregistered afterwards because it captures the caller's locals by reference.
        RegisterWindow(goodsWindow, addLine);
        const int before = w.MSFlexGrid2->rows();
        w.GoodsButton_Click();
        UnregisterWindow(goodsWindow);
        return w.MSFlexGrid2->rows() - before;
    };
    auto t = open();
    EXPECT_EQ(lineAfterGoods(*t, "Frm库存调拨商品查询", [&] { inLine(transfer, {}, "乙", 1, 1); }), 1);
    auto r = open<Frm库存领料单查询>();
    // The requisition window keeps the lines it had, so the added line does not appear and the
    // difference is 0.
    EXPECT_EQ(lineAfterGoods(*r, "Frm库存领料商品查询", [&] { outLine(requisition, {}, "乙", 1, 1); }), 0);
}

TEST_F(TransferDocQueryTest, WriteOffsNetByTheKindsTicked) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const qint64 loss = inDoc("报损", "W1", today, -3, -6);
    inDoc("报溢", "W2", today, 1, 2);
    inDoc("调拨", "T1", today, 1, 2);
    // The line has 税率, 含税单价 and 保质期 filled in, so the width checks below do not rest on empty
    // values.
    car()->exec("INSERT INTO 进货明细 (总单编号, 名称, 数量, 进货价, 税率, 含税单价, 保质期) VALUES (?, '啤酒', -3, 2, 17, 3, '2025-01-01')",
                {loss});
    // The option and the stored width are both set before the window opens, and the column widths
    // are read after it.
    SysChoice[4] = true;
    // The shipped row keeps 保质期 out of the dialog (-200); a row with a width shows it.
    db::Connection::open(LocalDbPath())->exec("UPDATE 显示宽度表 SET 保质期 = 900 WHERE 内容 = '报损溢单查询'");
    auto w = open<Frm库存报损单查询>();
    EXPECT_EQ(listed(*w, 4), QStringList({"W1", "W2"}));
    // Losses are stored as negative quantities, so the total nets to -3 + 1 = -2. The transfer is
    // left out.
    EXPECT_EQ(w->statusBar()->panelText(2), "-2");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 11), "金    额");
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(17), 0);
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(18), 0);
    EXPECT_GT(w->MSFlexGrid2->colWidthTwips(21), 0);
    // W fits both numbers, so any narrowing that follows comes from the kind boxes alone.
    w->text("Text1")->setText("W");
    w->kindBox("Chk报溢")->click();  // 报损 only, the number kept
    EXPECT_EQ(listed(*w, 4), QStringList({"W1"}));
    EXPECT_EQ(w->text("Text1")->text(), "W");
    w->kindBox("Chk报损")->click();  // none ticked: both kinds
    EXPECT_EQ(listed(*w, 4), QStringList({"W1", "W2"}));
    w->kindBox("Chk报损")->click();
    // Showing all dates leaves the ticks as they are, so W2 stays out although its date is in
    // range.
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_TRUE(w->kindBox("Chk报损")->isChecked());
    EXPECT_FALSE(w->kindBox("Chk报溢")->isChecked());
    EXPECT_EQ(listed(*w, 4), QStringList({"W1"}));
}

TEST_F(TransferDocQueryTest, InternalDocumentsByKindAndExactPartner) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    inDoc("借出", "N1", today, -2, -8, "O'Neil");
    inDoc("借出归还", "N2", today, 2, 8, "O'Neil");
    inDoc("赠进", "N3", today, 1, 1, "O'Neil Ltd");
    inDoc("进货", "R1", today, 1, 1);
    inDoc("调拨", "T1", today, 1, 1);
    auto w = open<Frm库存内部出入库单查询>();
    EXPECT_EQ(listed(*w, 4), QStringList({"N1", "N2", "N3"}));
    // Unticking four kinds leaves 借出 and 借出归还, whose figures cancel: -2 + 2 = 0 and -8 + 8 = 0.
    // The rows are listed all the same.
    for (const char* k : {"Chk赠进", "Chk借入", "Chk赠出", "Chk借入归还"}) w->kindBox(k)->click();
    EXPECT_EQ(listed(*w, 4), QStringList({"N1", "N2"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "0");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(0));
    // With nothing ticked, the list turns to documents that are neither one of the six kinds nor
    // 调拨, which leaves R1.
    for (const char* k : {"Chk借出", "Chk借出归还"}) w->kindBox(k)->click();
    EXPECT_EQ(listed(*w, 4), QStringList({"R1"}));
    // Ticks all six kinds again, so the partner alone narrows the query below.
    for (const char* k : {"Chk赠进", "Chk借入", "Chk借出归还", "Chk赠出", "Chk借出", "Chk借入归还"}) w->kindBox(k)->click();
    // A picked partner fills the box; a cancelled pick keeps it.
    RegisterWindow("Frm选择客户名称", [] {
        PartnerName = "O'Neil";
        PartnerOK = true;
    });
    w->Command2_Click();
    EXPECT_EQ(w->text("Text2")->text(), "O'Neil");
    EXPECT_EQ(PartnerKind, 1);
    RegisterWindow("Frm选择客户名称", [] { PartnerName = "别人"; });
    w->Command2_Click();
    UnregisterWindow("Frm选择客户名称");
    EXPECT_EQ(w->text("Text2")->text(), "O'Neil");
    // The partner matches whole, so N3 of O'Neil Ltd is not listed.
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"N1", "N2"}));
    w->SmartNetXpButton清空_Click();
    EXPECT_TRUE(w->kindBox("Chk借出")->isChecked());
}

}  // namespace
