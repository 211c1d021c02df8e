// The touch table board on a fresh program folder: the grid of the department's
// tables, the selected table's figures, opening a free table (with its failures and
// two workstations at once), and the windows it opens.
#include "BoardFixture.h"
#include "TableWrites.h"

#include "common/Formats.h"
#include "frontdesk/BillPrint.h"
#include "frontdesk/Frm触摸交互选择控制.h"
#include "frontdesk/TouchTables.h"
#include "platform/db/WriteHook.h"

#include <iostream>

using namespace board_test;

namespace {

using Touch = Frm触摸交互选择控制;

// Each test fills table rows, calls load() to build the board, touches a cell or runs a button
// handler, then compares the shared variables, the window's texts and the stored rows. The board
// talks to other windows through process-wide variables, so the fixture saves and restores them
// around each test. Tests that claim nothing was written compare snapshot() before and after.
class TouchBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The order must match the std::tie in TearDown() and the types of savedVars_. Several
        // entries are QString, so two swapped names would still compile and put back each other's
        // value.
        savedVars_ = {DeptSuffix, OperatorName, WorkDept, TableId, TableNo, SessionId, BillMode};
        DeptSuffix = QStringLiteral("台");
        OperatorName = QStringLiteral("王");
        // A known bill counter lets a test show that opening a table takes no bill number: it must
        // still read 1000 afterwards.
        menu()->exec("UPDATE 编号参数 SET 内容='1000' WHERE 名称='帐单编号'");
    }
    void TearDown() override {
        // The board goes first, while the shared variables and databases it works with are still
        // in place.
        w_.reset();
        // The write hook is global; a test that stops early with a throwing hook set would
        // otherwise make writes of later tests fail.
        db::SetWriteHook({});
        for (const char* name : {"Frm触摸点菜", "Frm触摸交互选择控制"}) UnregisterWindow(name);
        std::tie(DeptSuffix, OperatorName, WorkDept, TableId, TableNo, SessionId, BillMode) = savedVars_;
        // These three are not in savedVars_; they go back to fixed values instead of the ones
        // found in SetUp().
        BillFree = false;
        BillPrepaid = 0;
        BillCashier.clear();
        BoardTest::TearDown();
    }
    // There is no WHERE, so every employee row gets the right, whichever operator the board looks
    // up.
    void grantOpening() { db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 开机操作 = 1"); }
    // A line ordered on the table (收银表序号), billed to its occupancy.
    void addTouchLine(qint64 tableId, double qty, double price, bool confirmed, int cls, int session = 0) {
        // cls goes into the line's 折扣 column, which holds a class number here (0, 1 or 3 in these
        // tests), while 折扣 in 台面表 is a percentage such as 90. The session goes into 库编号 and has to
        // equal the table's own 库编号 for the line to belong to its current occupancy.
        menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 折扣, 收银表序号, 库编号) VALUES ('菜', ?, ?, ?, ?, ?, ?)",
                     {qty, price, confirmed ? 1 : 0, cls, tableId, session});
    }
    Touch& load() {
        w_ = std::make_unique<Touch>();
        // The clock is replaced before Form_Load(), so whatever loading or a later opening stamps
        // comes from kNow and can be compared exactly.
        w_->clock = [] { return kNow; };
        // EXPECT is needed here because the ASSERT macros return without a value and cannot be
        // used in a function that returns a reference. The returned board lives until the next
        // load() or TearDown().
        EXPECT_TRUE(w_->Form_Load());
        return *w_;
    }
    // A touch on the cell at row r, column c.
    static void touch(Touch& w, int r, int c) {
        // The click handler takes no arguments and works on the grid's current cell, so row and
        // column must be set before it runs.
        w.MSFlexGrid3->setRow(r);
        w.MSFlexGrid3->setCol(c);
        w.MSFlexGrid3_Click();
    }
    // A touch on the table's cell.
    static void touch(Touch& w, const QString& no) {
        // A cell's text is the table number, a newline, then further lines, so the part before the
        // first newline is compared: "01\n大台\n李" matches "01". The search starts at column 1
        // because column 0 has no width and holds no table. A number that is not on the grid fails
        // the test instead of passing silently.
        for (int r = 0; r < w.MSFlexGrid3->rows(); ++r)
            for (int c = 1; c < w.MSFlexGrid3->cols(); ++c)
                if (w.MSFlexGrid3->textMatrix(r, c).section('\n', 0, 0) == no) return touch(w, r, c);
        ADD_FAILURE() << "no cell " << no.toStdString();
    }
    // One digit per button in the order open, order, bill: "011" means opening is disabled while
    // ordering and the bill are enabled.
    static QString buttons(Touch& w) {
        QString s;
        for (ui::XpButton* b : {w.SmartNetXpButton开机, w.SmartNetXpButton点菜, w.SmartNetXpButton帐单})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
    QString stored(qint64 id, const QString& column) {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; the id is
        // bound. A null value comes back as an empty string, which snapshot() keeps apart.
        return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号 = ?").arg(column), {id}).toString();
    }
    int libRows() { return db::Connection::open(LibDbPath())->scalar("SELECT count(*) FROM libtab").toInt(); }
    // Every row an opening could touch, the bill counter and lib's numbering included.
    QStringList snapshot() {
        QStringList out;
        // sqlite_sequence is where SQLite keeps its AUTOINCREMENT counters. With it in the list,
        // an occupancy that was inserted and then deleted, rather than rolled back, still shows as
        // a difference.
        const std::pair<std::shared_ptr<db::Connection>, const char*> tables[] = {
            {cash(), "台面表"}, {menu(), "已点菜单表"}, {menu(), "编号参数"},
            {db::Connection::open(LibDbPath()), "libtab"}, {db::Connection::open(LibDbPath()), "sqlite_sequence"}};
        for (const auto& [c, table] : tables)
            for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
                QStringList cells;
                // Null and empty text are written differently, so a change from one to the other
                // is noticed.
                for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
                out << table + (':' + cells.join('|'));
            }
        return out;
    }

    std::unique_ptr<Touch> w_;
    std::tuple<QString, QString, QString, std::int32_t, QString, std::int32_t, QString> savedVars_;
};

}  // namespace

TEST_F(TouchBoardTest, FiguresOfTheSelectedTableCountItsConfirmedLinesByClass) {
    // Table 8 at 折扣 90: confirmed lines of each class and an unconfirmed one. A line of another table
    // counts nowhere; the amount received is handed on but takes nothing off the due, nor does the room price.
    const qint64 eight = addTable("8", "满");
    set(eight, "折扣", 90);
    set(eight, "最底消费", 30);
    set(eight, "实收", 100);
    set(eight, "房间单价", 60);
    set(eight, "开房日期", "2024-05-10");
    set(eight, "开房时间", "18:00:00");
    set(eight, "库编号", 80);
    addTouchLine(eight, 2, 10, true, 0, 80);
    addTouchLine(eight, 1, 5, true, 1, 80);
    addTouchLine(eight, 1, 8, true, 3, 80);
    addTouchLine(eight, 1, 100, false, 0, 80);
    const qint64 other = addTable("9", "满");
    set(other, "库编号", 90);
    // The amount is far larger than the others, so a figure that picked up the wrong table's line
    // would be plainly off.
    addTouchLine(other, 1, 1000, true, 0, 90);
    Decimals = 2;
    Touch& w = load();
    touch(w, "8");
    EXPECT_EQ(TableNo, "8");
    EXPECT_EQ(w.Text4->text(), "8");
    EXPECT_EQ(w.Text3->text(), "2024-05-10");
    EXPECT_EQ(w.Text5->text(), "18:00:00");
    EXPECT_EQ(w.Text13->text(), "90");
    EXPECT_EQ(w.Text10->text(), FormatAmount(23));
    EXPECT_EQ(w.Text8->text(), FormatAmount(23));
    const std::pair<const char*, double> figures[] = {
        {"BillSubtotal", BillSubtotal}, {"BillFixedSubtotal", BillFixedSubtotal}, {"BillDiscountPct", BillDiscountPct},
        {"BillDiscount", BillDiscount}, {"BillRoomFee", BillRoomFee},           {"BillTotal", BillTotal},
        {"BillDue", BillDue},           {"BillReceived", BillReceived},         {"BillGiftTotal", BillGiftTotal},
        {"BillMinCharge", BillMinCharge}};
    // Class 0 gives 2 x 10 = 20 and is the part reduced by the table's 90 percent, so the discount
    // is 2. Class 1 gives the fixed 5, class 3 the gift total 8, which is not charged. Total and
    // due are 20 - 2 + 5 = 23, and the minimum of 30 stays because 23 is below it. The order
    // follows the figures array.
    const double want[] = {20, 5, 90, 2, 0, 23, 23, 100, 8, 30};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(NumbersEqual(figures[i].second, want[i])) << figures[i].first << " " << figures[i].second;

    // The data work of one drawing and one selection gives the same figures.
    const TouchBoardView view = ReadTouchBoard(cash(), menu(), "大厅", 1, kNow);
    ASSERT_TRUE(view.selected);
    EXPECT_EQ(view.cells.size(), 2u);
    EXPECT_TRUE(NumbersEqual(view.figures.due, 23));
    // Positions count from 1 and the department has two tables, so position 3 selects nothing.
    EXPECT_FALSE(ReadTouchBoard(cash(), menu(), "大厅", 3, kNow).selected);
}

// The minimum is a figure beside the due and is never added to it: table 1 ends with a due of 23
// and a minimum of 30. It turns to 0 once the due is greater, as with 40 against 30.
TEST_F(TouchBoardTest, MinimumChargeStaysUntilTheDueExceedsIt) {
    const struct {
        const char* no;
        double minimum, line;
        double shown;
    } cases[] = {
        {"1", 30, 23, 30},   // below the minimum: it stays
        {"2", 30, 40, 0},    // above: none
        {"3", 30, 30, 30},   // equal: it stays
        {"4", 12, 0, 12},    // no line: the table's minimum
        {"5", -5, 0, 0},     // ... 0 when negative
    };
    int session = 100;
    for (const auto& c : cases) {
        // Each table gets its own 库编号, 101 to 105, so a line counts for one table alone.
        const qint64 id = addTable(c.no, "满");
        set(id, "最底消费", c.minimum);
        set(id, "库编号", ++session);
        // For a zero amount no row is stored at all, so tables 4 and 5 are occupancies without
        // lines, not occupancies with a line of price 0.
        if (c.line != 0) addTouchLine(id, 1, c.line, true, 0, session);
    }
    Touch& w = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        touch(w, c.no);
        EXPECT_TRUE(NumbersEqual(BillMinCharge, c.shown)) << BillMinCharge;
        EXPECT_TRUE(NumbersEqual(BillDue, c.line));
        EXPECT_EQ(w.Text8->text(), FormatAmount(c.line));
    }
}

// 15 tables at 14 cells a row, the retail counter's row among them, each cell coloured by its state.
TEST_F(TouchBoardTest, GridListsEveryTableOfTheDepartmentInRowsOfFourteen) {
    // Numbers are padded to two digits, 01 to 14, so insertion, text and numeric order agree and
    // position i is table i. Table 03 is the occupied one whose colour is checked below.
    for (int i = 1; i <= 14; ++i) addTable(QString("%1").arg(i, 2, 10, QChar('0')), i == 3 ? "满" : "空");
    const qint64 retail = addTable(kRetailTableNo);
    set(retail, "类型", "");
    // The loop above drops the ids addTable() returns, so the first table's id is read back by its
    // number.
    const qint64 first = cash()->scalar("SELECT 编号 FROM 台面表 WHERE 台号='01'").toLongLong();
    set(first, "类型", "大台");
    set(first, "客户", "李");
    // Table 77 belongs to another department. It would take the cell after the retail counter's,
    // which is why cell (1, 2) is expected to be empty.
    addTable("77", "空", "一楼", "包房");
    Touch& w = load();
    ASSERT_EQ(w.CellsPerRow, 14);
    // Fourteen table columns plus column 0, which is kept at width 0.
    EXPECT_EQ(w.MSFlexGrid3->cols(), 15);
    EXPECT_EQ(w.MSFlexGrid3->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid3->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid3->colWidthTwips(1), 1000);
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 1), "01\n大台\n李");
    // Number, type and customer each keep their line in the cell, so empty ones leave their
    // newlines behind.
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 14), "14\n\n");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(1, 1), "零售\n\n");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(1, 2), "");
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(0, 3), *TableStateColor("满"));
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(0, 4), *TableStateColor("空"));
    EXPECT_GE(w.MSFlexGrid3->rowHeightTwips(0), 650);
    // The board starts on the first table.
    EXPECT_EQ(w.selectedPosition(), 1);
    EXPECT_EQ(TableNo, "01");

    touch(w, 1, 2);  // after the last table: the selection stays
    EXPECT_EQ(w.selectedPosition(), 1);
    EXPECT_EQ(w.Text4->text(), "01");
    touch(w, 1, 1);
    // Row 1, column 1 is position 1 x 14 + 1 = 15, the retail counter's row.
    EXPECT_EQ(w.selectedPosition(), 15);
    EXPECT_EQ(TableNo, kRetailTableNo);
}

// A state the board does not know, such as 坏, offers nothing rather than falling back to another
// state's buttons. The retail row is 空 like table 1, yet its number rules out opening.
TEST_F(TouchBoardTest, ButtonsFollowTheSelectedTablesState) {
    const struct {
        const char* no;
        const char* state;
        const char* buttons;  // 开机设置, 点菜, 帐单
    } cases[] = {
        {"1", "空", "100"}, {"2", "满", "011"}, {"3", "结帐", "001"},
        {"4", "预", "000"}, {"5", "坏", "000"}, {"零售", "空", "000"},  // none of them is open: nothing offered
    };
    for (const auto& c : cases) addTable(c.no, c.state);
    Touch& w = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        touch(w, c.no);
        EXPECT_EQ(buttons(w), c.buttons);
    }
}

TEST_F(TouchBoardTest, DepartmentWithoutTablesShowsNothingAndTheButtonsDoNothing) {
    addTable("8", "满");  // of 大厅
    CurDept = QStringLiteral("包房");
    // With the right granted, a click that went on without a table would get past the permission
    // check and show a question or write something, which the checks below would catch.
    grantOpening();
    RegisterWindow("Frm触摸点菜", [] { ADD_FAILURE() << "ordering opened"; });
    RegisterWindow("Frm帐单", [] { ADD_FAILURE() << "bill opened"; });
    Touch& w = load();
    // Loading carries CurDept over into WorkDept, the variable handed to the windows opened from
    // the board.
    EXPECT_EQ(WorkDept, "包房");
    EXPECT_EQ(w.MSFlexGrid3->rows(), 0);
    EXPECT_EQ(w.selectedPosition(), 0);
    const QStringList before = snapshot();
    w.SmartNetXpButton开机_Click();
    w.SmartNetXpButton点菜_Click();
    w.SmartNetXpButton帐单_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TouchBoardTest, OpeningNeedsTheRightAndAsksFirst) {
    const qint64 eight = addTable("8");
    Touch& w = load();
    const QStringList before = snapshot();
    // No touch is needed first, because loading has already selected table 8. The single message
    // shows that the right is checked before the question is asked.
    w.SmartNetXpButton开机_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages().back().text, "您没有<开机操作>的权限");
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Information);
    EXPECT_EQ(snapshot(), before);

    grantOpening();
    // Answers are queued before the click, since the message box is answered while the handler is
    // still running.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton开机_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    const ui::ShownMessage& asked = ui::ShownMessages().back();
    EXPECT_EQ(asked.text, " 是否确定8号台开机? ");
    EXPECT_EQ(asked.title, "开机确认");
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stored(eight, "状态"), "空");
}

// The table's type has a room price and a minimum: the touch opening charges neither.
TEST_F(TouchBoardTest, OpeningStampsTheTableWithAnOccupancyAndNoBillOrLines) {
    // Table 7 takes position 1, so table 8 stands at position 2. A board that jumped back to the
    // first table after an opening would be noticed.
    const qint64 seven = addTable("7");
    const qint64 eight = addTable("8");
    set(eight, "类型", "包厢");
    set(eight, "房间单价", 60);
    set(eight, "最底消费", 500);
    set(eight, "人数", 4);
    set(eight, "折扣", 90);
    cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)");
    // An automatic line for this department exists, so the count of 0 ordered lines below shows
    // that touch opening does not add it.
    menu()->exec("INSERT INTO 自动点菜表 (名称, 台面类型, 部门, 份数, 单价, 折扣) VALUES ('茶位', '', '大厅', 1, 5, 1)");
    grantOpening();
    Touch& w = load();
    touch(w, "8");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();

    EXPECT_EQ(stored(eight, "状态"), "满");
    EXPECT_EQ(stored(eight, "开房日期"), "2024-05-10");
    EXPECT_EQ(stored(eight, "开房时间"), "20:00:00");
    EXPECT_EQ(stored(eight, "收银员"), "王");
    // The 60 and 500 set above are overwritten with 0, while the number of guests and the discount
    // percentage stay as they were.
    EXPECT_EQ(stored(eight, "房间单价"), "0");
    EXPECT_EQ(stored(eight, "最底消费"), "0");
    EXPECT_EQ(stored(eight, "人数"), "4");
    EXPECT_EQ(stored(eight, "折扣"), "90");
    EXPECT_EQ(stored(eight, "帐单编号"), "");
    EXPECT_EQ(menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(), "1000");
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);
    auto lib = db::Connection::open(LibDbPath());
    const db::Rows occupancy = lib->query("SELECT 编号, 台号, 部门 FROM libtab");
    ASSERT_EQ(occupancy.size(), 1u);
    // The table's 库编号 is the number of the new libtab row. That link ties ordered lines to this
    // occupancy, so both must be written or neither.
    EXPECT_EQ(stored(eight, "库编号"), occupancy.rows[0][0].toString());
    EXPECT_EQ(occupancy.rows[0][1].toString(), "8");
    EXPECT_EQ(occupancy.rows[0][2].toString(), "大厅");
    EXPECT_EQ(stored(seven, "状态"), "空");

    // The board shows it open, on the same table.
    EXPECT_EQ(w.selectedPosition(), 2);
    EXPECT_EQ(w.Text4->text(), "8");
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(0, 2), *TableStateColor("满"));
    EXPECT_EQ(buttons(w), "011");
    // Opening an open table again does nothing.
    const QStringList before = snapshot();
    // The opening question is still in the message list, so the count is compared instead of
    // expecting an empty list.
    const std::size_t shown = ui::ShownMessages().size();
    // Calling the handler directly reaches it although the button is disabled, so the handler
    // itself has to turn down an open table.
    w.SmartNetXpButton开机_Click();
    EXPECT_EQ(ui::ShownMessages().size(), shown);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TouchBoardTest, OpeningFailingAfterAnyWriteLeavesTheTableFree) {
    ExpectDbErrors();
    const qint64 seven = addTable("7");
    const qint64 eight = addTable("8");
    // Opening table 7 normally gives the number of writes to fail at. There are two, since an
    // opening adds a libtab row and updates the table's row.
    const int writes = CountedWrites([&] { ASSERT_TRUE(OpenTouchTable(seven, "大厅", "王", kNow).opened); });
    EXPECT_EQ(writes, 2);
    const auto tableAndOccupancies = [&] {
        return QStringList{stored(eight, "状态"), stored(eight, "库编号"), QString::number(libRows())} + snapshot();
    };
    // Table 8 is opened with a failure after each of the two writes in turn, and the stored rows
    // must read as they did before.
    ExpectEachWriteUndone("touch opening", writes, [&] { OpenTouchTable(eight, "大厅", "王", kNow); },
                          tableAndOccupancies);
    EXPECT_EQ(stored(eight, "状态"), "空");
    // The one row left belongs to table 7, which was opened above without a failure.
    EXPECT_EQ(libRows(), 1);

    // On the board the failure is told and the table still shows free.
    grantOpening();
    Touch& w = load();
    touch(w, "8");
    db::SetWriteHook([](int n) {
        // The hook gets the number of writes made so far. Throwing at 2 means both changes were
        // already made, so the opening has to take back all its work, not just skip the rest.
        if (n == 2) throw std::runtime_error("disk gone");
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    db::SetWriteHook({});
    EXPECT_EQ(ui::LastMessage(), "disk gone");
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
    EXPECT_EQ(stored(eight, "状态"), "空");
    EXPECT_EQ(libRows(), 1);
    EXPECT_EQ(w.Text4->text(), "8");
    EXPECT_EQ(buttons(w), "100");
}

TEST_F(TouchBoardTest, OpeningATableAnotherWorkstationOpenedMeanwhileOpensNothing) {
    const qint64 eight = addTable("8");
    grantOpening();
    Touch& w = load();
    touch(w, "8");
    // The board was drawn before this and still shows table 8 as free, so its click gets as far as
    // the opening itself. The stored state has to decide there, not the one on the screen.
    ASSERT_TRUE(OpenTouchTable(eight, "大厅", "李", kNow).opened);  // the other workstation
    const QStringList before = snapshot();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    // Nothing differs, so no second occupancy was added and the table still points to the first
    // one.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stored(eight, "收银员"), "李");
    EXPECT_EQ(buttons(w), "011");  // the board now shows it open
    // The retail counter's row is never opened by touch.
    const qint64 retail = addTable(kRetailTableNo);
    // The row is 空, so it is refused for its number and not for its state. The refusal comes back
    // as a result, not as an exception.
    EXPECT_FALSE(OpenTouchTable(retail, "大厅", "李", kNow).opened);
    EXPECT_EQ(stored(retail, "状态"), "空");
}

namespace {

// Initialising this constant registers the worker as a side effect, so no test body has to run for
// the name to be known. The test that uses it checks the constant first.
const bool registered = [] {
    // args: go file, data root, table ids separated by commas; prints "opened <id>" for each table it opened.
    RegisterWorker("touch-open", [](const QStringList& args) {
        // DataRoot comes before anything that opens a database, because the paths are derived from
        // it. The wait comes last before the loop, so that both workers start opening at the same
        // moment.
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            for (const QString& id : args.value(2).split(u','))
                if (OpenTouchTable(id.toLongLong(), "大厅", "王", kNow).opened) std::cout << "opened " << id.toStdString() << '\n';
        } catch (const std::exception& e) {
            // Errors go to stderr, which keeps stdout to the "opened" lines, and the return value
            // of 1 marks the failure.
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

TEST_F(TouchBoardTest, TwoWorkstationsOpeningOneFreeTableOpenItOnce) {
    ASSERT_TRUE(registered);
    QStringList first, second;
    for (int i = 0; i < 10; ++i) first << QString::number(addTable(QString::number(100 + i)));
    for (int i = 0; i < 10; ++i) second << QString::number(addTable(QString::number(200 + i)));
    const QString shared = QString::number(addTable("8"));
    // The shared table is first in both lists, so the two workers reach for it right after the go
    // signal, when they are most likely to collide.
    first.prepend(shared);
    second.prepend(shared);
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"touch-open", go, home(), first.join(',')},
                                             {"touch-open", go, home(), second.join(',')}});
    const QString all = QString::fromUtf8(out[0] + out[1]);
    // The newline is part of the pattern because one id can be the beginning of another: without
    // it "opened 2" would also match "opened 21".
    EXPECT_EQ(all.count("opened " + shared + '\n'), 1);
    // The shared table once plus ten of each worker's own is 21, so a collision must not cost
    // either worker its other openings.
    EXPECT_EQ(all.count("opened "), 21);
    auto lib = db::Connection::open(LibDbPath());
    EXPECT_EQ(lib->scalar("SELECT count(*) FROM libtab WHERE 台号='8'").toInt(), 1);
    EXPECT_EQ(libRows(), 21);
    // The table must point to the single occupancy stored for it; a loser that overwrote 库编号 would
    // break this link.
    EXPECT_EQ(stored(shared.toLongLong(), "库编号"), lib->scalar("SELECT 编号 FROM libtab WHERE 台号='8'").toString());
}

// Ordering hands over the table; the board reads its figures afresh when ordering returns.
TEST_F(TouchBoardTest, OrderingOpensTheTouchScreenForTheOpenTable) {
    const qint64 seven = addTable("7", "满");
    set(seven, "库编号", 41);
    addTable("8");
    QStringList handed;
    // The callback takes the place of the ordering window. It adds its line through the shared
    // TableId and SessionId, so the board's new figure of 2 x 15 = 30 depends on both having been
    // handed over correctly.
    RegisterWindow("Frm触摸点菜", [&] {
        handed << QStringLiteral("%1 %2 %3 %4").arg(TableId).arg(TableNo).arg(SessionId).arg(WorkDept);
        addTouchLine(TableId, 2, 15, true, 0, SessionId);
    });
    Touch& w = load();
    touch(w, "8");
    w.SmartNetXpButton点菜_Click();  // a free table is not ordered on
    EXPECT_TRUE(handed.isEmpty());
    touch(w, "7");
    EXPECT_EQ(w.Text8->text(), "0");
    w.SmartNetXpButton点菜_Click();
    // One entry in the list also shows that the earlier click on the free table opened nothing.
    EXPECT_EQ(handed, QStringList{QStringLiteral("%1 7 41 大厅").arg(seven)});
    EXPECT_EQ(w.Text10->text(), "30");
    EXPECT_EQ(w.Text8->text(), "30");
    EXPECT_EQ(w.selectedPosition(), 1);

    UnregisterWindow("Frm触摸点菜");
    // With no window registered under that name the click ends in a message instead of an error.
    w.SmartNetXpButton点菜_Click();
    EXPECT_EQ(ui::LastMessage(), "本版本尚未提供<点菜>功能。");
}

// The bill window finds the table's occupancy and its header through the shared variables.
TEST_F(TouchBoardTest, BillShowsTheOccupancysLinesWithTheTablesHeader) {
    const qint64 eight = addTable("8", "满");
    set(eight, "库编号", 52);
    set(eight, "收银员", "赵");
    set(eight, "开房日期", "2024-05-10");
    set(eight, "开房时间", "18:30:00");
    set(eight, "预付金额", 50);
    set(eight, "折扣", 90);
    addTouchLine(eight, 2, 10, true, 0, 52);
    addTouchLine(eight, 1, 5, true, 1, 52);
    addTouchLine(eight, 1, 100, false, 0, 52);
    addTable("9");
    QStringList handed;
    RegisterWindow("Frm帐单", [&] {
        QStringList groups;
        // The two confirmed lines come back as separate groups, 菜 20 and 菜 5, and the unconfirmed
        // 100 is in neither.
        for (const BillGroup& g : BillGroups({0, 1})) groups << g.name + ' ' + NumberText(g.amount);
        handed << QStringList{BillMode, TableNo, QString::number(TableId), QString::number(SessionId), BillCashier,
                              BillOpenDate, BillOpenTime, NumberText(BillPrepaid), NumberText(BillDue),
                              NumberText(BillDiscount), groups.join(',')}
                      .join(' ');
    });
    Touch& w = load();
    touch(w, "9");
    w.SmartNetXpButton帐单_Click();  // neither open nor closed
    EXPECT_TRUE(handed.isEmpty());
    touch(w, "8");
    w.SmartNetXpButton帐单_Click();
    // The due of 23 is 20 less 10 percent plus the fixed 5. The prepaid 50 is handed over beside
    // it and not taken off.
    EXPECT_EQ(handed, QStringList{QStringLiteral("1 8 %1 52 赵 2024-05-10 18:30:00 50 23 2 菜 20,菜 5").arg(eight)});
    EXPECT_EQ(w.selectedPosition(), 1);

    // The right is withdrawn after the board was loaded, so the refusal shows that it is read at
    // the click.
    db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 收银操作 = 0");
    w.SmartNetXpButton帐单_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<收银操作>的权限");
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(TouchBoardTest, MainWindowOpensTheBoardAndEscOrReturnClosesIt) {
    addTable("8");
    RegisterAreaWindows();
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "返回");
        bool shown = false;
        // The handler has to be in place before OpenWindow(), which does not return until the
        // dialog closes. It is set again in each pass, once for Esc and once for the button.
        ui::OnModal("Frm触摸交互选择控制", [&](QDialog* d) {
            shown = true;
            auto* w = static_cast<Touch*>(d);
            EXPECT_EQ(w->windowTitle(), "交互选择");
            EXPECT_EQ(w->Text4->text(), "8");
            if (esc) ui::PressKey(w->MSFlexGrid3, Qt::Key_Escape);
            else w->SmartNetXpButton返回->click();
        });
        EXPECT_TRUE(OpenWindow("Frm触摸交互选择控制", "触摸点菜"));
        // The checks inside the handler prove nothing if it never ran, so the flag is checked as
        // well.
        EXPECT_TRUE(shown);
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    }
}

// Opened and ordered by touch, then confirmed: the lines carry the table's occupancy, so the cashier
// board shows that table's figures as the touch board does.
TEST_F(TouchBoardTest, ATableOrderedByTouchShowsTheSameFiguresOnTheCashierBoard) {
    const qint64 eight = addTable("8");
    const TouchOpening o = OpenTouchTable(eight, "大厅", "王", kNow);
    ASSERT_TRUE(o.opened);
    auto m = menu();
    m->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 折扣) VALUES ('鱼', 30, '条', '大厅', 0)");
    db::Recordset dish = db::Recordset::query(m, "SELECT * FROM 菜单表 WHERE 名称='鱼'");
    dish.moveFirst();
    const OrderTable table{eight, "8", o.sessionId, "大厅"};
    const LineStamp stamp{"", "2024-05-10", kNow};
    // Elements of a braced list are evaluated from left to right, so the line of 2 is stored
    // before the line of 1. Together they make 3 x 30 = 90, the total expected below.
    const std::vector<qint64> ids{AddSaleLine(dish, table, 2, SaleEntry::Touch, "", "", stamp),
                                  AddSaleLine(dish, table, 1, SaleEntry::Touch, "", "", stamp)};
    ConfirmLines(ids, {"2024-05-10", kNow, "小店", ""}, Stock::Leave);
    EXPECT_EQ(m->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号=? AND 确认", {o.sessionId}).toInt(), 2);

    const TouchBoardView touch = ReadTouchBoard(cash(), m, "大厅", 1, kNow);
    ASSERT_TRUE(touch.selected);
    EXPECT_EQ(touch.figures.total, 90);
    // load() of this class hides the one in BoardTest, so the qualified name is needed to get the
    // cashier board.
    Board& w = BoardTest::load();
    select(w, "8");
    EXPECT_EQ(w.figures.subtotal, touch.figures.subtotal);
    EXPECT_EQ(w.figures.total, touch.figures.total);
}
