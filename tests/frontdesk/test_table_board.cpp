/*
 * Drives the cashier's table board through its widgets: the tests seed tables and ordered dishes
 * in the databases, load the board, select a table, then check the widgets, the shared globals and
 * the stored rows. Selecting a table fills globals such as TableId, SessionId and the bill
 * figures, which the windows opened from the board then read. Those windows are either callbacks
 * registered under a class name or real dialogs worked by a modal driver. Rows are seeded before
 * load(), and scripted answers must be queued before the click or key that raises the question.
 */
#include "BoardFixture.h"

#include <QPaintEvent>

using namespace board_test;

// Example 1 on the board: the strip, the published figures, and a line confirmed by a double-click.
TEST_F(BoardTest, BillFiguresOfTheSelectedTable) {
    const qint64 id = addTable("8", "满");
    set(id, "库编号", 7);
    set(id, "折扣", 90);
    set(id, "最底消费", 300);
    set(id, "房间单价", 60);
    set(id, "开房日期", "2024-05-10");
    set(id, "开房时间", "18:30:00");
    // After the occupancy number come quantity, price, confirmed flag and a discount code. The
    // figures below show the codes at work: 0 takes the table's percentage, 1 is charged in full,
    // 3 is a gift and costs nothing.
    addLine(7, 2, 30, true, 0);
    addLine(7, 1, 50, true, 1);
    addLine(7, 1, 20, true, 3);
    const qint64 forty = addLine(7, 1, 40, false, 0);
    addLine(8, 1, 1000, true, 0);  // another occupancy's line

    Board& w = load();
    select(w, "8");
    EXPECT_EQ(TableId, id);
    EXPECT_EQ(SessionId, 7);
    // The gross sum is 2 × 30 + 50 = 110 for the confirmed dishes plus 90 for the room. The gift
    // of 20 and the unconfirmed 40 are left out.
    EXPECT_EQ(w.Text10->text(), "200");
    EXPECT_EQ(w.Text4->text(), "90");
    EXPECT_EQ(w.Text8->text(), "90");
    // 60 × 0.9 + 50 + 90 = 194: the 90 percent applies to the code 0 dish alone, not to the code 1
    // dish or the room charge.
    EXPECT_EQ(w.Text6->text(), "194");
    EXPECT_EQ(w.Text9->text(), "0");
    EXPECT_TRUE(NumbersEqual(BillDue, 194));
    // The minimum charge is reported beside the amount due and does not raise it while the table
    // is open: 194 stays 194 although the minimum is 300.
    EXPECT_TRUE(NumbersEqual(BillMinCharge, 300));
    ASSERT_EQ(w.MSFlexGrid2->rows(), 5);
    EXPECT_EQ(w.MSFlexGrid2->cellBackColor(4, 2), 0xC0FFFFu);  // the unconfirmed line
    // Column 11 carries the confirmation mark, 1 for confirmed and 2 for not; column 14 carries
    // mark 3 on a gift. Lines stand in the order they were added, so row 3 is the gift and row 4
    // the unconfirmed dish.
    EXPECT_EQ(w.MSFlexGrid2->cellPicture(4, 11).cacheKey(), BoardMark(2).cacheKey());
    EXPECT_EQ(w.MSFlexGrid2->cellPicture(3, 14).cacheKey(), BoardMark(3).cacheKey());
    EXPECT_EQ(w.MSFlexGrid2->cellPicture(1, 11).cacheKey(), BoardMark(1).cacheKey());

    // Confirming the line adds its full 40 to the gross sum but 40 × 0.9 = 36 to the amount due,
    // so 194 becomes 230.
    w.MSFlexGrid2_DblClickAt(4, 11);
    EXPECT_EQ(w.Text10->text(), "240");
    EXPECT_EQ(w.Text6->text(), "230");
    EXPECT_EQ(menu()->scalar("SELECT 确认 FROM 已点菜单表 WHERE 自动编号 = ?", {forty}).toInt(), 1);
    EXPECT_EQ(w.MSFlexGrid2->cellPicture(4, 11).cacheKey(), BoardMark(1).cacheKey());
    w.MSFlexGrid2_DblClickAt(4, 10);  // another column: nothing
    EXPECT_EQ(w.Text6->text(), "230");
    // The same double-click is a toggle: the line is unconfirmed again and its 36 leaves the bill.
    w.MSFlexGrid2_DblClickAt(4, 11);
    EXPECT_EQ(w.Text6->text(), "194");

    // The merged view sums every line per dish, gifts and unconfirmed included.
    ASSERT_EQ(w.MSFlexGrid5->rows(), 2);
    // 60 + 50 + 20 + 40 = 170 in the one row below the header; the line of occupancy 8 must not
    // slip in.
    EXPECT_EQ(w.MSFlexGrid5->textMatrix(1, 4), "170");
}

TEST_F(BoardTest, ButtonsFollowTheTablesState) {
    // A banquet is linked from both sides: the main table lists its sub-tables by number, and a
    // sub-table holds the main table's number and row id. Number 6 has no table here, yet the
    // banquet text still shows it, because the stored list is printed as it stands.
    const qint64 main = addTable("8", "满");
    set(main, "宴席台面表", "5,6");
    const qint64 sub = addTable("5", "满");
    set(sub, "主台面", "8");
    set(sub, "主台面编号", main);
    addTable("1", "空");
    addTable("2", "结帐");
    addTable("3", "坏");

    Board::Instance().SmartNetXpButton结帐->setCaption("续单(&C)");  // left by an earlier opening
    Board& w = load();
    const std::vector<ui::XpButton*> all{w.SmartNetXpButton开机, w.SmartNetXpButton点菜, w.SmartNetXpButton结帐,
                                         w.SmartNetXpButton清台, w.SmartNetXpButton帐单, w.SmartNetXpButton折扣,
                                         w.SmartNetXpButton实收, w.SmartNetXpButton赠送, w.SmartNetXpButton换台,
                                         w.SmartNetXpButton编辑, w.SmartNetXpButton明细};
    auto enabled = [&] {
        QStringList on;
        // Dropping the 16 characters of "SmartNetXpButton" leaves the caption part of the object
        // name, which keeps the expected lists readable.
        for (ui::XpButton* b : all)
            if (b->isEnabled()) on << b->objectName().mid(16);
        return on.join(' ');
    };
    const struct {
        const char* no;
        const char* on;
        const char* banquet;
        const char* close;
    } cases[] = {
        {"1", "开机", "", "结帐(&C)"},
        {"8", "点菜 结帐 帐单 折扣 实收 赠送 换台 编辑 明细", "8是主台面,副台面表为:5,6", "结帐(&C)"},
        {"5", "点菜 折扣 实收 赠送 换台 编辑 明细", "5是副台面,主台面为:8", "结帐(&C)"},
        {"2", "结帐 清台 帐单 编辑 明细", "2是主台面", "续单(&C)"},
        {"3", "结帐 清台 帐单 编辑 明细", "3是主台面", "续单(&C)"},  // 坏 keeps what was shown
    };
    // The order of the cases matters: 3 has a state the board does not know, so its expected
    // buttons and caption are those left by 2. Only the banquet text is its own.
    for (const auto& c : cases) {
        select(w, c.no);
        SCOPED_TRACE(c.no);
        EXPECT_EQ(enabled(), QString::fromUtf8(c.on));
        EXPECT_EQ(w.Text15->text(), QString::fromUtf8(c.banquet));
        EXPECT_EQ(w.SmartNetXpButton结帐->text(), QString::fromUtf8(c.close));
    }
    // A trailing "*" marks a main table and "^" a sub-table.
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3", "5^", "8*"}));
}

// A box is shown for each floor in use and the list keeps the ticked floors; with no box ticked
// the filter is off instead of giving an empty list.
TEST_F(BoardTest, FloorBoxesFilterTheList) {
    addTable("1", "空", "一楼");
    addTable("2", "空", "二楼");
    addTable("3", "空", "三楼");
    addTable("零售", "空", "一楼");
    addTable("9", "空", "一楼", "包房");
    Board& w = load();
    // Positions are in twips, 1435 apart, and are converted to pixels for the comparison.
    const int lefts[] = {1000, 2435, 3870};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.Chk楼面[i]->isHidden());
        EXPECT_EQ(w.Chk楼面[i]->x(), ui::TwipsToPixelsX(lefts[i]));
    }
    EXPECT_TRUE(w.Chk楼面[3]->isHidden());
    // 零售 is kept off the board although it has a floor, and 9 belongs to another department.
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3"}));

    // The tick is changed before the handler runs, since the handler filters by the state the
    // boxes have at that moment.
    w.Chk楼面[0]->setChecked(false);
    w.Chk楼面_Click(0);
    EXPECT_EQ(listed(w), (QStringList{"2", "3"}));
    w.Chk楼面[2]->setChecked(false);
    w.Chk楼面_Click(2);
    EXPECT_EQ(listed(w), (QStringList{"2"}));
    // With the other tables filtered out, the selection lands on the one still listed.
    EXPECT_EQ(w.Text2->text(), "2");
    w.Chk楼面[1]->setChecked(false);
    w.Chk楼面_Click(1);
    EXPECT_EQ(listed(w), (QStringList{"1", "2", "3"}));  // none ticked: every table
    EXPECT_EQ(w.TableCount, 3);
}

// Without the right the switch leaves the department and the list untouched. With it, the working
// department, the list, the status bar and the word for a seat in the button captions change
// together.
TEST_F(BoardTest, DepartmentSwitchNeedsItsRightAndTakesTheSeatWord) {
    addTable("1");
    addTable("9", "空", "", "包房");
    login(false);
    Board& w = load();
    w.DBCombo1->setText("包房");
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<部门切换>的权限");
    EXPECT_EQ(WorkDept, "大厅");
    EXPECT_EQ(listed(w), (QStringList{"1"}));

    // The name typed before the refusal is still in the box, so the second click needs no new
    // entry.
    login(true);
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(WorkDept, "包房");
    EXPECT_EQ(DeptSuffix, "房");
    EXPECT_EQ(listed(w), (QStringList{"9"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "包房");
    EXPECT_EQ(w.SmartNetXpButton开机->text(), "开房(&K)");
    EXPECT_EQ(w.SmartNetXpButton清台->text(), "清房(&L)");
    EXPECT_EQ(w.SmartNetXpButton换台->text(), "换房(&M)");
    EXPECT_EQ(w.SmartNetXpButton台号->text(), "房号(&T)");
    EXPECT_TRUE(w.Chk楼面[0]->isHidden());  // 包房 has no floors
    // Switching moves WorkDept alone; CurDept keeps the department the board was opened with.
    EXPECT_EQ(CurDept, "大厅");

    w.DBCombo1->setText("仓库");  // no such department
    w.SmartNetXpButton切换_Click();
    // A name that matches no department brings back the default word 台 and leaves the list empty,
    // without keeping the tables of the department before.
    EXPECT_EQ(DeptSuffix, "台");
    EXPECT_TRUE(listed(w).isEmpty());
}

TEST_F(BoardTest, UnknownDepartmentFallsToTheFirst) {
    addTable("1");
    // The name is not in the department table, so loading must replace it before the tables are
    // read; otherwise the list would be empty.
    CurDept = QStringLiteral("后厨");
    Board& w = load();
    EXPECT_EQ(CurDept, "大厅");
    EXPECT_EQ(WorkDept, "大厅");
    EXPECT_EQ(listed(w), (QStringList{"1"}));

    // With no department at all there is no first one to fall back on: the name becomes empty and
    // the seat word takes its default.
    cash()->exec("DELETE FROM 部门表");
    load();
    EXPECT_EQ(CurDept, "");
    EXPECT_EQ(DeptSuffix, "台");
}

// A missing database makes Form_Load return false after exactly one warning. The expected database
// errors are announced first.
TEST_F(BoardTest, AFileThatCannotBeReadKeepsTheBoardClosed) {
    ExpectDbErrors();
    ASSERT_TRUE(QFile::remove(CashDbPath()));
    EXPECT_FALSE(Board::Instance().Form_Load());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
}

// The timer runs when the selected table has a room price, whose charge grows with time, or when
// network mode is on. Otherwise it is stopped and its interval set to 0.
TEST_F(BoardTest, RefreshTimerByRoomPriceAndNetwork) {
    const qint64 timed = addTable("1", "满");
    set(timed, "房间单价", 60);
    addTable("2", "满");
    Board& w = load();
    select(w, "1");
    EXPECT_TRUE(w.Timer1->isEnabled());
    EXPECT_EQ(w.Timer1->interval(), 5000);
    select(w, "2");
    EXPECT_FALSE(w.Timer1->isEnabled());
    EXPECT_EQ(w.Timer1->interval(), 0);
    // Selecting the table again sets the timer anew, this time under network mode, so even a table
    // without a room price is refreshed every 5000 ms.
    NetMode = true;
    select(w, "2");
    EXPECT_TRUE(w.Timer1->isEnabled());
    EXPECT_EQ(w.Timer1->interval(), 5000);
}

// Today's reservations show at load: the main table with its deposit, its banquet tables as sub-tables.
TEST_F(BoardTest, TodaysReservationsAreMarkedAtLoad) {
    // Ending the business day at midnight lets the calendar date in the reservation below count as
    // today.
    DayEndTime = QTime(0, 0);
    addTable("8");
    addTable("9");
    addTable("10");
    cash()->exec("INSERT INTO 预订表 (预订日期, 部门, 台号, 业务员, 客户名称, 订金, 宴席台面表) "
                 "VALUES (?, '大厅', '8', '王', '李先生', 500, '9,10')",
                 {QDate::currentDate().toString("yyyy-MM-dd")});
    Board& w = load();
    // Numbers sort as text, so 10 comes before 8. The marks come from the reservation alone, as
    // the tables were added without any banquet link.
    EXPECT_EQ(listed(w), (QStringList{"10^", "8*", "9^"}));
    select(w, "8");
    EXPECT_TRUE(NumbersEqual(BillPrepaid, 500));
    EXPECT_EQ(w.Dat收银->text("业务员"), "王");
    EXPECT_EQ(w.Dat收银->text("客户"), "李先生");
    EXPECT_TRUE(w.SmartNetXpButton开机->isEnabled());
    // A reserved sub-table offers no button at all; the status bar sends the cashier to the main
    // table, which can be opened.
    select(w, "9");
    for (ui::XpButton* b : {w.SmartNetXpButton开机, w.SmartNetXpButton点菜, w.SmartNetXpButton结帐,
                            w.SmartNetXpButton清台, w.SmartNetXpButton帐单, w.SmartNetXpButton折扣,
                            w.SmartNetXpButton实收, w.SmartNetXpButton赠送, w.SmartNetXpButton换台,
                            w.SmartNetXpButton编辑, w.SmartNetXpButton明细})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w.statusBar()->panelText(3), "请到主台开台");
    EXPECT_EQ(w.Text15->text(), "9是副台面,主台面为:8");

    // The guests came: the next load no longer reserves the tables.
    select(w, "8");
    // Clearing acts on the selected table, so 8 is selected first; its sub-tables 9 and 10 lose
    // their marks along with it.
    w.ClearYUDing();
    load();
    EXPECT_EQ(listed(w), (QStringList{"10", "8", "9"}));
}

// Windows of later steps open by class name; without one the board tells so and goes on.
TEST_F(BoardTest, BillAndOrderEntryOpenByClassName) {
    const qint64 id = addTable("8", "满");
    set(id, "库编号", 7);
    Board& w = load();
    select(w, "8");
    w.SmartNetXpButton点菜_Click();
    EXPECT_EQ(ui::LastMessage(), "本版本尚未提供<点单>功能。");

    // Filled inside the callback, so the later comparison also proves that the bill window was
    // opened.
    QString seenTable;
    RegisterWindow("Frm帐单", [&] {
        seenTable = TableNo;
        EXPECT_EQ(BillMode, "1");
        BillNo = QStringLiteral("1005");
    });
    w.SmartNetXpButton帐单_Click();
    EXPECT_EQ(seenTable, "8");
    // The number that the window left in BillNo is written to the table's row once the window has
    // closed.
    EXPECT_EQ(cash()->scalar("SELECT 帐单编号 FROM 台面表 WHERE 编号 = ?", {id}).toString(), "1005");
}

namespace {
// Some column widths are multiples of a dash in the grid's own font, so the expected width is
// measured and does not depend on the fonts installed.
int dashTwips(QWidget* w) { return ui::PixelsToTwipsX(QFontMetrics(w->font()).horizontalAdvance('-')); }
int twipsX(QWidget* w) { return ui::PixelsToTwipsX(w->x()); }
}  // namespace

TEST_F(BoardTest, ListViewLayoutFollowsTheStoredWidths) {
    addTable("1");
    Board& w = load();
    // 11000 twips is below the board's minimum width, so Layout() widens it to 12000.
    w.resize(ui::TwipsToPixelsX(11000), ui::TwipsToPixelsY(9000));
    w.Layout();
    EXPECT_EQ(w.width(), ui::TwipsToPixelsX(12000));
    const int d = dashTwips(w.MSFlexGrid1);
    // The list is as wide as its visible columns, 800 for the number, 900 for the type and six
    // dashes for the state, plus 500.
    EXPECT_EQ(w.listWidth(), 800 + 900 + 6 * d + 500);  // the shipped 台号 and 类型 slots
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(10), 800);  // also before any line was shown
    EXPECT_EQ(w.MSFlexGrid5->colWidthTwips(1), 1800);
    // Positions are rounded to whole pixels, so the twips computed back from them may be slightly
    // off.
    EXPECT_NEAR(twipsX(w.MSFlexGrid2), 120 + w.listWidth() + 200, 30);
    EXPECT_EQ(w.Frame1->x(), w.MSFlexGrid2->x());
    EXPECT_EQ(w.MSFlexGrid5->geometry(), w.MSFlexGrid2->geometry());

    // Widths the cashier dragged are kept: the table number widens in both grids, the state column comes back.
    w.MSFlexGrid1->setColWidthTwips(2, 1200);
    w.MSFlexGrid1->setColWidthTwips(6, 0);
    w.MSFlexGrid2->setColWidthTwips(2, 0);
    // Leaving the board stores the widths, which the next load reads back.
    w.SmartNetXpButton返回_Click();
    Board& again = load();
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(2), 1200);
    // The dish grid's table number column takes its width from the list's, so 1200 appears in
    // both.
    EXPECT_EQ(again.MSFlexGrid2->colWidthTwips(10), 1200);
    EXPECT_EQ(again.MSFlexGrid2->colWidthTwips(2), 0);
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(6), 6 * d);
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(5), 0);
    EXPECT_EQ(again.listWidth(), 1200 + 900 + 6 * d + 500);
}

TEST_F(BoardTest, GraphicBoardCellsMapToTables) {
    std::vector<qint64> ids;
    // Padding to two digits makes the text order of the numbers equal to the numeric order, so
    // ids[i] is the table at position i + 1.
    for (int i = 1; i <= 12; ++i) ids.push_back(addTable(QStringLiteral("%1").arg(i, 2, 10, QChar('0')), "空"));
    set(ids[0], "状态", "满");
    set(ids[0], "类型", "大台");
    set(ids[0], "客户", "李先生");
    set(ids[1], "状态", "修");  // a word without a colour
    set(ids[2], "宴席台面表", "04");
    set(ids[2], "状态", "满");  // the reservation pass clears free tables
    set(ids[3], "主台面编号", ids[2]);
    set(ids[3], "宴席台面表", "x");  // a sub-table shows only "^"
    set(ids[3], "状态", "满");
    Board& w = load();
    w.resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(9000));
    w.Layout();
    w.ShowColorMan();  // twice: no doubled marker
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 2), "03*");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(4, 2), "04^");

    w.SmartNetXpButton导航_Click();
    ASSERT_TRUE(w.GraphicView);
    // A cell's position is row × BoardCols + column, counted from 1. With 11 columns, table 12
    // falls at row 1, column 1, as 1 × 11 + 1 = 12.
    EXPECT_EQ(w.BoardCols, 11);
    EXPECT_TRUE(w.MSFlexGrid1->isHidden());
    EXPECT_FALSE(w.MSFlexGrid3->isHidden());
    EXPECT_TRUE(w.Frame5->isHidden());
    EXPECT_EQ(TableId, ids[0]);  // the first table is selected
    // A cell holds the number, the type and the customer on separate lines, which is why the
    // checks below take just the first section.
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 1), "01\n大台\n李先生");
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(0, 1), 0xFFC0C0u);
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(0, 2), w.MSFlexGrid3->backColor());
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 3).section('\n', 0, 0), "03*");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 4).section('\n', 0, 0), "04^");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(1, 1).section('\n', 0, 0), "12");
    EXPECT_EQ(w.MSFlexGrid4->textMatrix(0, 2), "结帐");
    EXPECT_EQ(w.MSFlexGrid4->cellBackColor(0, 2), 0xC0FFFFu);

    w.resize(ui::TwipsToPixelsX(15000), ui::TwipsToPixelsY(9000));
    w.Layout();  // the board follows the new width
    // At 14 columns all twelve tables fit in row 0.
    EXPECT_EQ(w.BoardCols, 14);
    EXPECT_EQ(w.MSFlexGrid3->rows(), 1);
    w.resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(9000));
    w.Layout();
    EXPECT_EQ(w.BoardCols, 11);
    w.SetMsflexGridNo(12);
    EXPECT_EQ(w.MSFlexGrid3->row(), 1);
    EXPECT_EQ(w.MSFlexGrid3->col(), 1);
    EXPECT_EQ(TableId, ids[11]);
    // Position 11 could be row 0, column 11 or row 1, column 0; the board chooses the end of the
    // first row.
    w.SetMsflexGridNo(11);
    EXPECT_EQ(w.MSFlexGrid3->col(), 11);
    EXPECT_EQ(TableId, ids[10]);
    // Row 1, column 5 is position 16, beyond the twelve tables, and is brought back to the last
    // one.
    w.MSFlexGrid3->setCol(5);
    w.MSFlexGrid3->setRow(1);  // past the last table: the last one
    EXPECT_EQ(TableId, ids[11]);
    EXPECT_EQ(w.Text2->text(), "12");
    EXPECT_EQ(w.statusBar()->panelText(3), "回车:开台     ESC:返回");

    w.MSFlexGrid3->setCol(0);  // row 1, column 0: position 11
    EXPECT_EQ(TableId, ids[10]);
    w.MSFlexGrid3->setRow(0);  // cell 0: no table, the selection stays
    EXPECT_EQ(w.Get_MSFlexGridNo(), 0);
    EXPECT_EQ(TableId, ids[10]);
    w.SmartNetXpButton返回_Click();
    // Leaving stores which view was open, and the next load starts in it.
    EXPECT_EQ(GetCashStateInt("导航标志"), 1);
    EXPECT_TRUE(load().GraphicView);
    w.SmartNetXpButton导航_Click();
    EXPECT_FALSE(w.GraphicView);
    EXPECT_FALSE(w.MSFlexGrid1->isHidden());
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetCashStateInt("导航标志"), 0);
}

// Clearing hands a closed table to the settlement; the board re-reads whatever it did.
TEST_F(BoardTest, ClearingHandsTheClosedTableToTheSettlement) {
    const qint64 eight = addTable("8", "结帐");
    set(eight, "库编号", 41);
    set(eight, "帐单编号", "1001");
    const qint64 five = addTable("5", "结帐");
    set(five, "主台面", "8");
    set(five, "主台面编号", eight);
    const qint64 nine = addTable("9", "满");
    int opened = 0;
    // Captured by reference, so one registered window first acts as cancelled and later as paid.
    bool pay = false;
    RegisterWindow("Frm收银结帐确认", [&] {
        ++opened;
        EXPECT_EQ(TableNo, "8");
        EXPECT_EQ(SessionId, 41);
        if (pay) ResetTableRow(TableId, SessionId);
    });
    Board& w = load();

    select(w, "8");
    w.SmartNetXpButton清台_Click();  // cancelled
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_EQ(w.SmartNetXpButton结帐->text(), "续单(&C)");

    pay = true;
    w.MSFlexGrid1_KeyDown(Qt::Key_Return);  // Enter on a closed table clears it
    EXPECT_EQ(opened, 2);
    // The list was read again after the payment, yet the same table stays selected.
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "空");
    EXPECT_TRUE(w.SmartNetXpButton开机->isEnabled());

    select(w, "5");
    w.SmartNetXpButton清台_Click();
    // A sub-table is not cleared by itself, so the settlement window is not opened; the count
    // stays at 2 below.
    EXPECT_EQ(ui::LastMessage(), "请到主台面<8>清台!");
    select(w, "9");
    w.MSFlexGrid1_KeyDown(Qt::Key_F5);  // an occupied table: nothing
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {nine}).toString(), "满");

    // The right is looked up at the click, so the change counts without a new login. It is checked
    // before the sub-table rule: table 5 now gets the refusal about rights, not the hint to go to
    // table 8.
    auto car = db::Connection::open(CarDbPath());
    car->exec("UPDATE 员工档案 SET 收银操作 = 0");
    select(w, "5");
    w.SmartNetXpButton清台_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<收银操作>的权限");
}

// F4 closes with its question and opens the bill; on a closed table it reopens; 0 to charge offers the clear.
TEST_F(BoardTest, CloseCommandClosesReopensAndClearsByTheStoredBill) {
    const qint64 six = addTable("6", "满");
    set(six, "库编号", 61);
    set(six, "折扣", 90);
    set(six, "最底消费", 200);
    addLine(61, 2, 90, true, 0);
    const qint64 line5 = addLine(61, 1, 27, false, 1);
    const qint64 eight = addTable("8", "满");
    set(eight, "库编号", 81);
    set(eight, "宴席台面表", "5");
    const qint64 five = addTable("5", "满");
    set(five, "库编号", 81);
    set(five, "主台面", "8");
    set(five, "主台面编号", eight);
    // The banquet's only line is a gift, so tables 8 and 5, which share occupancy 81, have nothing
    // to charge.
    addLine(81, 1, 88, true, 3);
    int bills = 0;
    RegisterWindow("Frm帐单", [&] { ++bills; });
    const auto state = [&](qint64 id) {
        return cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {id}).toString();
    };
    Board& w = load();

    select(w, "6");
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    EXPECT_EQ(ui::LastMessage(), "6号台所点菜还没确认,不能结帐!");
    // The line is now confirmed, directly in the database, and the table is selected again so that
    // the board picks it up. The next F4 gets past the check and asks its question.
    ToggleLineConfirmed(line5, false);
    select(w, "6");
    ui::ScriptAnswers({ui::Answer::No});
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    EXPECT_EQ(ui::LastMessage(), " 是否确定6号台结帐? 结帐后将不能再点单!");
    EXPECT_EQ(state(six), "满");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    EXPECT_EQ(state(six), "结帐");
    // 2 × 90 × 0.9 + 27 = 189 is below the minimum charge of 200, so closing stores 200.
    EXPECT_EQ(cash()->scalar("SELECT 价格 FROM 台面表 WHERE 编号 = ?", {six}).toDouble(), 200);
    EXPECT_EQ(bills, 1);
    EXPECT_EQ(w.SmartNetXpButton结帐->text(), "续单(&C)");
    w.SmartNetXpButton结帐_Click();  // 续单, no question
    EXPECT_EQ(state(six), "满");

    select(w, "5");
    w.SmartNetXpButton结帐_Click();
    EXPECT_EQ(ui::LastMessage(), "请到主台面<8>结帐!");
    select(w, "8");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton结帐_Click();
    EXPECT_EQ(ui::LastMessage(), "8号台没有消费，直接清台!");
    // Closing a bill of nothing clears the main table together with its sub-table, and no bill
    // window opens.
    EXPECT_EQ(state(eight) + state(five), "空空");
    EXPECT_EQ(bills, 1);
}

// The table dialog re-reads the list only when it changed something; gifts always re-read it.
TEST_F(BoardTest, DialogsReadTheListAgainAsTheirResultSays) {
    addTable("1", "满");
    const qint64 two = addTable("2", "满");
    Board& w = load();
    bool changed = false;
    // Stands for a change made by the dialog: the row is written both times, but DataChanged tells
    // the board whether to read it.
    auto elsewhere = [&] {
        cash()->exec("UPDATE 台面表 SET 客户 = ? WHERE 编号 = ?", {QString("客%1").arg(int(changed)), two});
        DataChanged = changed;
    };
    RegisterWindow("Frm收银台面编辑", elsewhere);
    RegisterWindow("Frm菜单赠送", [&] { cash()->exec("UPDATE 台面表 SET 客户 = '赠' WHERE 编号 = ?", {two}); });
    db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣操作 = 1");  // the gifts' right
    select(w, "2");
    // The grid's column 0 is not a field, so field positions are shifted by one.
    const int customer = w.Dat收银->fieldIndex("客户") + 1;
    w.SmartNetXpButton编辑_Click();
    // The database already holds 客0, but the dialog reported no change and the list was not read
    // again.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, customer), "");
    changed = true;
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, customer), "客1");
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(TableNo, "2");
    // The gift window leaves DataChanged alone, and its change must appear all the same.
    w.SmartNetXpButton赠送_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, customer), "赠");
    EXPECT_EQ(w.Text2->text(), "2");
}

// A gift takes a line off the bill: 赠送 needs the right 折扣操作. Refused, it is told and the gift
// window does not open; granted, the window marks the line a gift and the bill loses it.
TEST_F(BoardTest, TheGiftButtonNeedsTheDiscountRight) {
    RegisterAreaWindows();
    const qint64 eight = addTable("8", "满");
    set(eight, "库编号", 41);
    const qint64 line = addLine(41, 1, 58, true, 0);
    addLine(41, 1, 20, true, 1);
    Board& w = load();
    for (bool granted : {false, true}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣操作 = ?", {granted ? 1 : 0});
        select(w, "8");
        ASSERT_TRUE(w.SmartNetXpButton赠送->isEnabled());
        bool opened = false;
        ui::OnModal("Frm菜单赠送", [&](QDialog* d) {
            opened = true;
            auto* grid = d->findChild<ui::FlexGrid*>("MSFlexGrid1");
            grid->setRow(1);
            // Queued before Enter, because the question is answered while the key press is still
            // being handled.
            ui::ScriptAnswers({ui::Answer::Yes});
            ui::PressKey(grid, Qt::Key_Return);
            ui::PressKey(grid, Qt::Key_Escape);
        });
        ui::ClearShownMessages();
        w.SmartNetXpButton赠送_Click();
        // The driver refers to opened, which ends with this round. In the refused round it is
        // never used, so it has to be removed here.
        ui::ClearModalDrivers();
        EXPECT_EQ(opened, granted);
        EXPECT_EQ(menu()->scalar("SELECT 折扣 FROM 已点菜单表 WHERE 自动编号 = ?", {line}).toInt(), granted ? 3 : 0);
        // A gift is marked on the line and not deleted, so both lines remain.
        EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号 = 41").toInt(), 2);
        // 58 + 20 = 78 while refused; once 58 is a gift, 20 remains due.
        EXPECT_TRUE(NumbersEqual(BillDue, granted ? 20 : 78)) << BillDue;
        if (granted) {
            EXPECT_TRUE(NumbersEqual(BillGiftTotal, 58));
        } else {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<折扣操作>的权限");
            EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
            EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
        }
    }
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// On a free table, order entry and the bill do nothing, even with an old bill number stored. A
// closed table can show its bill, and the stored number changes only if the window produced a new
// one.
TEST_F(BoardTest, OrderEntryAndBillOnlyForTheirStates) {
    const qint64 free = addTable("1", "空");
    set(free, "帐单编号", "999");
    const qint64 closed = addTable("2", "结帐");
    set(closed, "帐单编号", "1004");
    int orders = 0, bills = 0;
    QString printed;
    RegisterWindow("Frm菜单登入", [&] { ++orders; });
    RegisterWindow("Frm帐单", [&] {
        ++bills;
        BillNo = printed;
    });
    Board& w = load();
    select(w, "1");
    w.MSFlexGrid1_KeyDown(Qt::Key_F3);
    EXPECT_EQ(orders, 0);
    EXPECT_EQ(w.Text2->text(), "1");

    select(w, "2");
    // printed is still empty here, and an empty BillNo must not overwrite the stored 1004.
    w.SmartNetXpButton帐单_Click();  // closed without printing
    EXPECT_EQ(bills, 1);
    EXPECT_EQ(cash()->scalar("SELECT 帐单编号 FROM 台面表 WHERE 编号 = ?", {closed}).toString(), "1004");
    printed = "1005";
    w.SmartNetXpButton帐单_Click();
    EXPECT_EQ(cash()->scalar("SELECT 帐单编号 FROM 台面表 WHERE 编号 = ?", {closed}).toString(), "1005");
    select(w, "1");
    w.SmartNetXpButton帐单_Click();
    EXPECT_EQ(bills, 2);

    login(true);
    db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 菜单登入 = 0");
    // On this free table F3 did nothing before; now the refusal appears, so the right is checked
    // ahead of the table's state.
    w.MSFlexGrid1_KeyDown(Qt::Key_F3);
    EXPECT_EQ(ui::LastMessage(), "您没有<菜单登入>的权限");
}

// The main window's 收银管理 opens the board by its class name; Esc leaves it and remembers the view.
TEST_F(BoardTest, OpensByClassNameAndLeavesOnEscape) {
    addTable("1");
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm收银系统", [&](QDialog* d) {
        auto* w = static_cast<Board*>(d);
        shown = true;
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 2), "1");
        EXPECT_GE(w->width(), ui::TwipsToPixelsX(12000));
        // OpenWindow returns only after the dialog has closed, so the driver has to end it with
        // Esc.
        ui::PressKey(w->MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm收银系统", "前台管理"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetCashStateInt("导航标志"), 0);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Check O1 on the board: the question, No writes nothing, Yes opens the table and selects it again.

// The whole road of a bill on the board: closed with F4 (its bill window shown), then cleared through the
// settlement dialog, which takes the board's figures, stores the payment and frees the table.
TEST_F(BoardTest, ABillClosedOnTheBoardIsSettledThroughTheSettlementDialog) {
    RegisterAreaWindows();
    const qint64 eight = addTable("8", "满");
    set(eight, "库编号", 41);
    // The settlement writes its price into this occupancy's row, so the row must exist beforehand.
    db::Connection::open(LibDbPath())->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (41, '8', '大厅')");
    addLine(41, 2, 60, true, 0);
    addLine(41, 1, 80, true, 1);
    Board& w = load();
    select(w, "8");
    ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    ASSERT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "结帐");

    QString due;
    ui::OnModal("Frm收银结帐确认", [&](QDialog* d) {
        due = d->findChild<QLineEdit*>("Text7")->text();
        auto* amount = d->findChild<QLineEdit*>("Text9");
        // Selecting the content first makes the typed amount replace it instead of being added to
        // it.
        amount->selectAll();
        ui::TypeText(amount, "250");
        d->findChild<ui::XpButton*>("SmartNetXpButton确认")->click();
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton清台_Click();
    EXPECT_EQ(due, "200");
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "空");
    auto lib = db::Connection::open(LibDbPath());
    // The sum stored is the 200 due, 2 × 60 + 80, and not the 250 handed over.
    EXPECT_EQ(lib->scalar("SELECT 金额 FROM 帐单表 WHERE 库编号 = 41").toDouble(), 200);
    EXPECT_EQ(lib->scalar("SELECT 价格 FROM libtab WHERE 编号 = 41").toDouble(), 200);
    // Settling moves both dish lines out of the open orders into tdrink.
    EXPECT_EQ(lib->scalar("SELECT count(*) FROM tdrink WHERE 库编号 = 41").toInt(), 2);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_TRUE(w.SmartNetXpButton开机->isEnabled());
}

namespace {
// What a widget repainted, by its paint events.
struct Repainted : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        // Regions are added up, as one change may arrive as several paint events.
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the widget go on and paint itself.
        return false;
    }
};
}  // namespace

// Selecting a table on a long list repaints only the rows of the tables selected before and now,
// and the new table's lines; only its lines are shown.
TEST_F(BoardTest, SelectingATableRepaintsItsRowAndTheOneBeforeAndShowsOnlyItsLines) {
    // Table k has occupancy 100 + k and k % 4 + 1 lines priced 10 + k, so the lines shown reveal
    // which table they belong to.
    for (int k = 1; k <= 60; ++k) {
        const qint64 id = addTable(QStringLiteral("%1").arg(k, 3, 10, QChar('0')), "满");
        set(id, "库编号", 100 + k);
        for (int i = 0; i < k % 4 + 1; ++i) addLine(100 + k, 1, 10 + k, true, 0);
    }
    Board& w = load();
    w.resize(1280, 1000);
    // A hidden widget gets no paint events, so the board has to be shown.
    w.show();
    select(w, "003");
    // Lets the painting caused by showing and by the first selection finish before the filters
    // start to record.
    QApplication::processEvents();
    Repainted list, lines;
    w.MSFlexGrid1->viewport()->installEventFilter(&list);
    w.MSFlexGrid2->viewport()->installEventFilter(&lines);
    w.MSFlexGrid1->setRow(7);  // as the cashier's click: the grid's change of current row
    QApplication::processEvents();
    w.MSFlexGrid1->viewport()->removeEventFilter(&list);
    w.MSFlexGrid2->viewport()->removeEventFilter(&lines);

    const auto rowRect = [&](int r) {
        return QRect(0, w.MSFlexGrid1->rowViewportPosition(r), w.MSFlexGrid1->viewport()->width(),
                     w.MSFlexGrid1->rowHeight(r));
    };
    EXPECT_FALSE(list.region.isEmpty());
    // Whatever is left after taking away rows 3 and 7 was repainted needlessly. The check above
    // keeps this one from passing on an empty region.
    EXPECT_TRUE(list.region.subtracted(QRegion(rowRect(3)) + rowRect(7)).isEmpty());
    EXPECT_FALSE(lines.region.isEmpty());
    EXPECT_EQ(SessionId, 107);
    // Table 7 has 7 % 4 + 1 = 4 lines of 17 below the header, so five rows and a sum of 68.
    ASSERT_EQ(w.MSFlexGrid2->rows(), 1 + 7 % 4 + 1);
    for (int r = 1; r < w.MSFlexGrid2->rows(); ++r) EXPECT_EQ(w.MSFlexGrid2->textMatrix(r, 4), "17");
    EXPECT_EQ(w.Text2->text(), "007");
    EXPECT_EQ(w.Text10->text(), QString::number(17 * (7 % 4 + 1)));
}
