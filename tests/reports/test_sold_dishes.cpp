/*
 * Checks the list of sold dishes three ways: its totals, its filters, and the window that shows
 * it. SoldDishesTest writes lines to tdrink through add and reads totals back with
 * ReadSoldDishTotals, while the window tests compare grid and status bar with figures worked out
 * from the same lines. SoldDishesAsTheyCome opens the window over three months and uses HeldRead
 * to stop the read after its first slice, so a test can look at the window, start another query,
 * close it or let another process write in between. The window must be shown and its first read
 * finished before such a test begins.
 */
#include "Fixture.h"
#include "HeldRead.h"
#include "Interleaving.h"
#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/QueryFrame.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银销售菜单查询.h"
#include "reports/SoldDishes.h"
#include "reports/StaffPerformance.h"

#include <QApplication>
#include <QProcess>
#include <QThread>

using namespace reports;

namespace {

const QString kDay = QStringLiteral("2026-03-10");

// A test names just the fields it cares about. Designated initialisers must follow the order of
// declaration, so moving a field here breaks the calls that use it.
struct Line {
    QString name = QStringLiteral("宫保鸡丁");
    QString day = kDay;         // 日期, when it was ordered
    QString businessDay = kDay;  // 统计日期
    double qty = 1, amount = 0, cost = 0;
    // A QVariant and not a number, so that a test can also store an empty text as the percentage.
    QVariant percent = 0;
    QString dept = QStringLiteral("中餐"), staff = QStringLiteral("服甲"), category = QStringLiteral("C1");
};

class SoldDishesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keep_ = Decimals;
        Decimals = 2;
        CurDept.clear();
        lib_ = db::Connection::open(LibDbPath());
    }
    void TearDown() override {
        lib_.reset();
        Decimals = keep_;
        WindowTest::TearDown();
    }
    // The unit price is derived from amount and quantity, with 0 for a quantity of 0 to avoid the
    // division. For 3 pieces and an amount of 60 it is 20.
    void add(const Line& l) {
        lib_->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 价格, 成本, 提成, 部门, 经办人, 分类代码, 日期, 时间, 统计日期) "
                   "VALUES ('1',?,?,?,?,?,?,?,?,?,?,'12:00:00',?)",
                   {l.name, l.qty, l.qty == 0 ? 0.0 : l.amount / l.qty, l.amount, l.cost, l.percent, l.dept, l.staff,
                    l.category, l.day, l.businessDay});
    }
    SoldDishTotals totals(SoldDishFilter f) {
        // A filter without a start date means the day of kDay for both ends, so a test can leave
        // the dates out; a valid start leaves both ends as given.
        if (!f.from.isValid()) f.from = f.to = QDate(2026, 3, 10);
        return ReadSoldDishTotals(*lib_, f);
    }
    std::shared_ptr<db::Connection> lib_;
    std::int16_t keep_ = 0;
};

TEST_F(SoldDishesTest, CountAmountCostAndCommissionOfTheListedLines) {
    add({.qty = 3, .amount = 60, .cost = 8});                      // cost 24
    add({.amount = 100, .percent = 3});                            // commission 3
    add({.amount = 100, .percent = 2.5});                          // the exact percentage: 2.5
    add({.amount = 100, .percent = 1.25});                         // 1.25
    add({.amount = 100, .percent = QString()});                    // empty: 0
    add({.qty = -1, .amount = -50, .cost = 8, .percent = 10});     // a return lowers all three
    add({.day = "2026-03-11", .businessDay = kDay, .amount = 1000});  // ordered after the range
    add({.day = kDay, .businessDay = "2026-03-09", .amount = 7});     // settled the day before: still listed

    const SoldDishTotals t = totals({});
    // Six lines of the day plus the one settled the day before make 7: the range goes by 日期, not
    // by 统计日期. Cost is quantity times unit cost, 3 * 8 - 1 * 8 = 16, and commission is a
    // percentage of the amount, 3 + 2.5 + 1.25 - 5 = 1.75.
    EXPECT_EQ(t.rows, 7);
    EXPECT_DOUBLE_EQ(t.amount, 60 + 400 - 50 + 7);
    EXPECT_DOUBLE_EQ(t.cost, 24 - 8);
    EXPECT_DOUBLE_EQ(t.commission, 3 + 2.5 + 1.25 - 5);
    // The staff performance counts the same commission of the same lines.
    StaffFilter staff;
    staff.from = staff.to = QDate(2026, 3, 10);
    const std::vector<StaffRow> waiters = RunStaffList(*lib_, StaffList::Waiters, staff);
    ASSERT_EQ(waiters.size(), 1u);
    EXPECT_EQ(waiters[0].commission, FormatAmount(t.commission));
    // Paged in 日期 order: the list holds what the count says.
    KeysetPager pager = SoldDishPager({QDate(2026, 3, 10), QDate(2026, 3, 11)}, 3);
    int listed = 0;
    for (int p = 0; p < 3; ++p) listed += int(pager.page(*lib_, p).rows.size());
    EXPECT_EQ(listed, 8);
    EXPECT_EQ(pager.page(*lib_, 2).rows.back()[sold::价格 - 1].toDouble(), 1000);
}

TEST_F(SoldDishesTest, FiltersSelectByNameStartDepartmentStaffAndSubtree) {
    // The amounts are powers of two, so a sum tells exactly which lines were chosen: 13 can only
    // be 1 + 4 + 8.
    add({.name = "宫保鸡丁", .amount = 1, .category = "C1"});
    add({.name = "鸡丁宫保", .amount = 2, .category = "C1-2"});
    add({.name = "宫'保%_", .amount = 4, .category = "C1-2-5"});
    add({.name = "宫X保", .amount = 8, .dept = "西'餐", .category = "C10"});
    add({.name = "汤", .amount = 16, .staff = "服'乙", .category = "C1_2"});
    struct Case {
        SoldDishFilter f;
        double amount;
    } cases[] = {
        {{.name = "宫"}, 1 + 4 + 8},
        {{.name = "宫'保%"}, 4},      // quote, % and _ are the text itself
        {{.name = "宫_"}, 0},
        {{.dept = "西'餐"}, 8},
        {{.staff = "服'乙"}, 16},
        {{.category = "C1"}, 1 + 2 + 4},  // not C10, not C1_2
        {{.category = "C1-2"}, 2 + 4},
        {{.category = "C1_2"}, 16},
        {{.name = "宫", .category = "C1-2"}, 4},
        {{}, 31},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(totals(c.f).amount, c.amount) << c.f.name.toStdString() << c.f.category.toStdString();
}

TEST_F(SoldDishesTest, WindowShowsTheLinesAndTotalsAndRunsOnceAfterResizes) {
    {
        auto menu = db::Connection::open(MenuDbPath());
        menu->exec("DELETE FROM 菜单分类");
        menu->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES ('', 'C0', '全部'), ('', 'C1', '热菜'), "
                   "('C1', 'C1-2', '炒菜'), ('', 'C10', '凉菜')");
    }
    add({.qty = 3, .amount = 60, .cost = 8, .percent = 5, .category = "C1-2"});
    add({.qty = 1, .amount = 12.5, .cost = 2, .category = "C10"});
    SetCashState("历史消费查询开始日期", kDay);
    Frm收银销售菜单查询 w;
    w.Form_Load();
    w.Cmd结束日期->setCaption(kDay);
    EXPECT_EQ(w.windowTitle(), "消费项目查询(已结帐)");
    // Loading alone must not query; the count is taken again only after the window is shown and
    // events have run.
    EXPECT_EQ(w.queriesRun(), 0);  // the first query comes with the first layout
    ASSERT_TRUE(ui::ShowActive(&w));
    QApplication::processEvents();
    const int shown = w.queriesRun();
    EXPECT_GE(shown, 1);
    // Both resizes happen before events are processed, so they must add one query together and not
    // one each.
    w.resize(w.width() + 10, w.height());
    w.resize(w.width() + 10, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.queriesRun(), shown + 1);
    EXPECT_EQ(w.TreeView1->selectedIndex(), 1);  // the first node: every category
    auto* g = w.MSFlexGrid1;
    ASSERT_EQ(g->rows(), 3);
    // Grid columns start at 1 because column 0 is not one of the list's own, while SoldDishColumns
    // starts at 0.
    for (int c = 1; c <= 22; ++c) EXPECT_EQ(g->textMatrix(0, c), SoldDishColumns()[c - 1]);
    EXPECT_EQ(g->textMatrix(1, sold::单价), "20.00");
    EXPECT_EQ(g->textMatrix(1, sold::价格), "60.00");
    EXPECT_EQ(g->textMatrix(2, sold::价格), "12.50");
    // The grid shows the unit cost of 8, but the cost panel multiplies it by the quantity: 3 * 8 +
    // 1 * 2 = 26.00. The commission of 3.00 is 5 percent of 60.
    EXPECT_EQ(g->textMatrix(1, sold::成本), "8");
    EXPECT_EQ(g->colAlignmentCode(sold::份数), 3);
    EXPECT_EQ(g->colAlignmentCode(sold::成本), 6);
    EXPECT_EQ(g->colWidthTwips(sold::输入员), 0);
    EXPECT_EQ(g->colWidthTwips(sold::名称), 1800);
    const QStringList panels = {w.statusBar()->panelText(2), w.statusBar()->panelText(4),
                                w.statusBar()->panelText(6), w.statusBar()->panelText(8)};
    EXPECT_EQ(panels, (QStringList{"2", "72.50", "26.00", "3.00"}));
    EXPECT_EQ(w.statusBar()->panelText(1), "记录总数");

    // C1 has no line of its own; the one found belongs to C1-2 below it, and the line of C10 must
    // stay out.
    w.TreeView1->selectKey("C1");
    w.TreeView1_Click();
    EXPECT_EQ(w.statusBar()->panelText(2), "1");
    // The start now lies after the end date, so only the header row is left and the totals are
    // zero, not blank.
    w.Cmd开始日期->setCaption("2026-03-11");
    w.SetSQL();
    EXPECT_EQ(g->rows(), 1);
    EXPECT_EQ(w.statusBar()->panelText(2), "0");
    for (int p : {4, 6, 8}) EXPECT_EQ(w.statusBar()->panelText(p), FormatAmount(0));

    // 所有日期 over an empty tdrink: today's calendar date at both ends.
    lib_->exec("DELETE FROM tdrink");
    w.SmartNetXpButton所有日期_Click();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w.Cmd开始日期->caption(), today);
    EXPECT_EQ(w.Cmd结束日期->caption(), today);

    // Enter in the grid goes to the name box; Esc closes and stores the start date and the widths.
    w.Cmd开始日期->setCaption("2026-02-01");
    g->setColWidthTwips(sold::名称, 2100);
    g->setFocus();
    ui::PressKey(g, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    EXPECT_EQ(w.statusBar()->panelText(9), "回车:下一项     F2:切换窗口");
    ui::PressKey(g, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetCashState("历史消费查询开始日期"), "2026-02-01");
    LoadCashWidth("销售菜单查询");
    EXPECT_EQ(CashWidths["名称"], 2100);
}

TEST_F(SoldDishesTest, LongListIsReadByPagesInOrderedDayOrder) {
    for (int i = 0; i < 450; ++i)
        add({.day = QDate(2026, 3, 1).addDays(i % 9).toString("yyyy-MM-dd"), .amount = double(i)});
    Frm收银销售菜单查询 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption("2026-03-01");
    w.Cmd结束日期->setCaption("2026-03-31");
    w.SetSQL();
    auto* g = w.MSFlexGrid1;
    ASSERT_EQ(g->rows(), 451);
    EXPECT_EQ(w.statusBar()->panelText(2), "450");
    // The last page read first, then the first: each row where the day order puts it.
    EXPECT_EQ(g->textMatrix(450, sold::日期), "2026-03-09");
    EXPECT_EQ(g->textMatrix(450, sold::价格), "449.00");
    EXPECT_EQ(g->textMatrix(1, sold::价格), "0.00");
    EXPECT_EQ(g->textMatrix(51, sold::日期), "2026-03-02");
    EXPECT_EQ(g->textMatrix(51, sold::价格), "1.00");
}

class SoldDishesAsTheyCome : public SoldDishesTest {
protected:
    // 250 lines over January to March, 200 of them a screen; a line's amount its number.
    void SetUp() override {
        SoldDishesTest::SetUp();
        // One transaction around the 250 inserts saves a commit for each line.
        lib_->exec("BEGIN");
        for (int i = 1; i <= 250; ++i)
            add({.day = QDate(2026, 1, 1).addDays((i - 1) * 90 / 250).toString("yyyy-MM-dd"), .amount = double(i)});
        lib_->exec("COMMIT");
        w_ = std::make_unique<Frm收银销售菜单查询>();
        w().Form_Load();
        w().show();
        // The query of the first layout read, before the test's own.
        QApplication::processEvents();
        // Without this wait the read started by showing the window could still be running and mix
        // with the one a test starts.
        w().rowsAsTheyCome().waitForEnd();
        on("2026-01-01", "2026-03-31");
    }
    // Changes only the captions; nothing is read until the test calls SetSQL.
    void on(const QString& from, const QString& to) {
        w().Cmd开始日期->setCaption(from);
        w().Cmd结束日期->setCaption(to);
    }
    // The list as one statement reads it, every line at once: 日期 and 价格 of each row.
    QStringList whole(const QDate& from, const QDate& to) {
        QStringList out;
        ReportQuery q = SoldDishList({from, to});
        // Many lines share a day, so rowid settles their order; without it the comparison with the
        // grid would depend on chance.
        for (const auto& r : q.orderBy("日期, rowid").run(*lib_).rows)
            out << r[sold::日期 - 1].toString() + " " + FormatAmount(r[sold::价格 - 1].toDouble());
        return out;
    }
    QStringList shown() {
        QStringList out;
        for (int r = 1; r < w().MSFlexGrid1->rows(); ++r)
            out << w().MSFlexGrid1->textMatrix(r, sold::日期) + " " + w().MSFlexGrid1->textMatrix(r, sold::价格);
        return out;
    }
    void TearDown() override {
        // The window goes first, before the base class gives up the connection and the fixture's
        // folder.
        w_.reset();
        SoldDishesTest::TearDown();
    }
    Frm收银销售菜单查询& w() { return *w_; }
    std::unique_ptr<Frm收银销售菜单查询> w_;
};

TEST_F(SoldDishesAsTheyCome, TheFirstScreenShowsBeforeTheMonthsAreReadThenTheWholeAsOneStatementGivesIt) {
    HeldRead held(w().rowsAsTheyCome());
    w().SetSQL();
    held.firstIn();
    // One month of three read, the rest held: the first screen shows, the count is still coming.
    EXPECT_TRUE(w().rowsAsTheyCome().reading());
    EXPECT_EQ(held.slices, 1);
    EXPECT_EQ(w().MSFlexGrid1->rows(), 201);
    // January holds only 87 of the lines, so the 200 rows on screen cannot come from its slice
    // alone: the screen is filled without waiting for the months.
    EXPECT_EQ(shown(), whole(QDate(2026, 1, 1), QDate(2026, 3, 31)).mid(0, 200));
    EXPECT_EQ(w().statusBar()->panelText(2), "正在读取...");
    EXPECT_EQ(w().statusBar()->panelText(4), "");
    EXPECT_TRUE(w().isEnabled() && w().Text1->isEnabled());  // the person may go on meanwhile
    held.letGo();
    w().rowsAsTheyCome().waitForEnd();
    EXPECT_EQ(held.slices, 3);
    EXPECT_EQ(shown(), whole(QDate(2026, 1, 1), QDate(2026, 3, 31)));
    EXPECT_EQ(w().statusBar()->panelText(2), "250");
    // The amounts are 1 to 250, which add up to 31375.
    EXPECT_EQ(w().statusBar()->panelText(4), FormatAmount(250 * 251 / 2));
}

TEST_F(SoldDishesAsTheyCome, ANewQueryDuringTheFirstDropsTheFirstsRows) {
    HeldRead held(w().rowsAsTheyCome());
    w().SetSQL();
    held.firstIn();
    // The first read goes on to its end meanwhile; its months must not reach the window.
    held.letGo();
    ASSERT_TRUE(WaitUntil([&] { return held.slices >= 3; })) << "the first read reached slice " << held.slices;
    w().rowsAsTheyCome().afterSlice = {};
    on("2026-03-01", "2026-03-31");
    w().SetSQL();
    // Gives anything the first read may still have queued the chance to arrive, so that a stale
    // row or total would show up in the checks below.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    w().rowsAsTheyCome().waitForEnd();
    EXPECT_EQ(shown(), whole(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    // Read by a separate statement, so the window's figures are not compared with themselves.
    const SoldDishTotals march = totals({QDate(2026, 3, 1), QDate(2026, 3, 31)});
    EXPECT_EQ(w().statusBar()->panelText(2), QString::number(march.rows));
    EXPECT_EQ(w().statusBar()->panelText(4), FormatAmount(march.amount));

    // The same over two months, read as they come, and the window closed during it.
    HeldRead again(w().rowsAsTheyCome());
    on("2026-02-01", "2026-03-31");
    w().SetSQL();
    again.firstIn();
    again.letGo();
    w().SmartNetXpButton退出_Click();
    EXPECT_FALSE(w().rowsAsTheyCome().reading());
    // Events keep running after the close, so a late result would still be delivered here if the
    // closed window took any.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(w().statusBar()->panelText(2), "正在读取...");  // the totals never came
}

// Runs while the program's globals are set up, so a process started from this same executable with
// --worker finds the writer registered before any test would run.
const bool registered = [] {
    // args: program folder. One line written to tdrink in a unit of work of its own.
    RegisterWorker("sold-dishes-writer", [](const QStringList& args) {
        // The folder must be set before LibDbPath is asked, or the worker would not open the
        // database of the test that started it.
        SetProgramFolder(args.value(0));
        return RunWorkerSteps([] {
            auto lib = db::Connection::open(LibDbPath());
            db::Transaction t(*lib);
            lib->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 价格, 日期, 时间, 统计日期) "
                      "VALUES ('1', '汤', 1, 1000, 1000, '2026-02-15', '23:00:00', '2026-02-15')");
            t.commit();
        });
    });
    return true;
}();

TEST_F(SoldDishesAsTheyCome, AWriterOfAnotherWorkstationGetsInBetweenTwoMonths) {
    ASSERT_TRUE(registered);
    HeldRead held(w().rowsAsTheyCome());
    w().SetSQL();
    held.firstIn();
    QProcess writer;
    writer.start(TestExecutable(), {"--worker", "sold-dishes-writer", home()});
    // The result is kept and asserted only after letGo, because an ASSERT that fails here would
    // leave the test with the read still held.
    const bool through = writer.waitForFinished(30000);
    held.letGo();
    ASSERT_TRUE(through);
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    w().rowsAsTheyCome().waitForEnd();
    // Written before February was read: counted with it.
    EXPECT_EQ(w().statusBar()->panelText(2), "251");
    EXPECT_EQ(w().statusBar()->panelText(4), FormatAmount(250 * 251 / 2 + 1000));
}

TEST_F(SoldDishesTest, RegisteredForTheMainWindowsButton) {
    // The window can be found by name only after the registration has run, so the order of these
    // two lines matters.
    RegisterAreaWindows();
    EXPECT_TRUE(FindWindow("Frm收银销售菜单查询"));
}

}  // namespace
