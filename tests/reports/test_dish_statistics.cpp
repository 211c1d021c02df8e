/*
 * Tests the dish and the category statistics from the statement up to the printout. Lines are
 * written into tdrink and then read back through RunDishStatistics and RunCategoryStatistics,
 * through the two windows, or through the print window built on the category window. The windows
 * take their start date from a saved state at load and run their first query with the first
 * layout, so a test sets both dates before it shows the window. Department, shop name, employee,
 * decimals and column widths are globals shared by the tests; the fixture resets all but the
 * widths.
 */
#include "Fixture.h"
#include "MonthSumsTesting.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/dialogs/Frm打印参数.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银菜单分类统计.h"
#include "reports/Frm收银菜单分类统计打印.h"
#include "reports/Frm收银菜单统计.h"

#include <QApplication>

using namespace reports;

namespace {

// A fixed day keeps the expected figures independent of the clock.
const QDate kDay(2026, 3, 10);
const QString kDayText = QStringLiteral("2026-03-10");

// One tdrink line with defaults for a plain sale: one portion for 10 at no cost. A test names only
// the fields it is about. Lines that differ in name, unit or unit price land in different dish
// rows, so lines left at the defaults merge into one.
struct Line {
    const char* name = "菜";
    double qty = 1;
    double amount = 10;  // 价格
    double cost = 0;
    int discount = 0;
    const char* code = "C1";
    const char* dept = "中餐";
    QDate day = kDay;
    double price = 10;  // 单价
    const char* unit = "份";
};

// Gives each test an open lib database, an empty category table and no current department, shop
// name or employee. Tests that need a tree, a department or the right to switch departments set
// them up before they use them.
class DishStatisticsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keepDecimals_ = Decimals;
        Decimals = 2;
        CurDept.clear();
        ShopName.clear();
        CurEmployeeId = 0;
        lib_ = db::Connection::open(LibDbPath());
        auto menu = db::Connection::open(MenuDbPath());
        // The trees hold only what a test adds through categories(), so the first node and the row
        // counts are known.
        menu->exec("DELETE FROM 菜单分类");
    }
    void TearDown() override {
        lib_.reset();
        Decimals = keepDecimals_;
        CurDept.clear();
        ShopName.clear();
        CurEmployeeId = 0;
        // The journal test registers a lambda that refers to its own local variables. It must not
        // stay registered once that test has ended.
        UnregisterWindow("Frm流水单");
        WindowTest::TearDown();
    }

    // Puts the same day into 统计日期 and 日期; a test that has to tell the two apart changes 日期
    // afterwards.
    void add(const Line& l) {
        lib_->exec("INSERT INTO tdrink (名称, 份数, 单价, 单位, 价格, 成本, 折扣, 分类代码, 部门, 统计日期, 日期) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                   {QString::fromUtf8(l.name), l.qty, l.price, QString::fromUtf8(l.unit), l.amount, l.cost, l.discount,
                    QString::fromUtf8(l.code), QString::fromUtf8(l.dept), l.day, l.day});
    }
    // Category rows (parent, key, name), parents first.
    static void categories(std::initializer_list<std::array<const char*, 3>> rows) {
        auto menu = db::Connection::open(MenuDbPath());
        for (const auto& r : rows)
            menu->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?,?,?)",
                       {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    }
    // Adds an employee with 部门切换 set and makes him the current one. Without this call
    // CurEmployeeId stays 0 and the department buttons refuse.
    static void grantDepartments() {
        auto car = db::Connection::open(CarDbPath());
        car->exec("INSERT INTO 员工档案 (姓名, 部门切换) VALUES ('甲', 1)");
        CurEmployeeId = std::int32_t(car->lastInsertId());
    }
    // Joins the cells of each row from column 1 on, heading and total rows included. Hidden
    // columns are in the text too, so a column of width 0 still takes its place between two bars.
    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    static DishFilter day(LineKinds kinds = {}) { return {kDay, kDay, {}, {}, kinds}; }
    // The window on one day, shown: its first query comes with the first layout.
    template <class W>
    static void openOn(W& w, const QDate& from = kDay, const QDate& to = kDay) {
        SetCashState(w.frame().startKey, from.toString("yyyy-MM-dd"));
        w.Form_Load();
        w.Cmd结束日期->setCaption(to.toString("yyyy-MM-dd"));
        w.show();
        QApplication::processEvents();
    }

    std::shared_ptr<db::Connection> lib_;
    std::int16_t keepDecimals_ = 0;
};

// ---- the statements

TEST_F(DishStatisticsTest, LineKindsReachTheStatementAsBoundValues) {
    ReportQuery q(QStringLiteral("SELECT 1 FROM tdrink"));
    // With all three kinds wanted no condition is added, so the statement stays as it was. With
    // returns alone, lines of discount 3 (gifts) and lines of a quantity above 0 are excluded.
    q.lineKinds({true, true, true});
    EXPECT_EQ(q.sql(), "SELECT 1 FROM tdrink");
    q.lineKinds({false, true, false});
    EXPECT_EQ(q.sql(), "SELECT 1 FROM tdrink WHERE (折扣 <> ? AND 份数 <= ?)");
    EXPECT_EQ(q.params(), (db::Params{3, 0}));
}

// Every combination of the three boxes over a sale, a return, a line of 份数 0, a gift and a returned gift.
TEST_F(DishStatisticsTest, EachCombinationOfTheBoxesKeepsItsLines) {
    add({.name = "售", .qty = 2});
    add({.name = "退", .qty = -1});
    add({.name = "零", .qty = 0});
    add({.name = "赠", .qty = 1, .discount = 3});
    add({.name = "赠退", .qty = -1, .discount = 3});
    const struct {
        LineKinds kinds;
        QStringList kept;  // in the groups' order
    } cases[] = {
        {{true, true, true}, {"售", "赠", "赠退", "退", "零"}},
        {{true, true, false}, {"售", "退", "零"}},
        {{true, false, true}, {"售", "赠", "赠退"}},
        {{true, false, false}, {"售"}},
        {{false, true, true}, {"赠", "赠退", "退", "零"}},
        {{false, true, false}, {"退", "零"}},
        {{false, false, true}, {"赠", "赠退", "零"}},
        {{false, false, false}, {"零"}},
    };
    for (const auto& c : cases) {
        // Names the failing combination in the test output, since all cases share the same
        // expectation.
        SCOPED_TRACE(c.kept.join(u',').toStdString());
        QStringList got;
        for (const DishRow& r : RunDishStatistics(*lib_, day(c.kinds))) got << r.name;
        EXPECT_EQ(got, c.kept);
    }
}

TEST_F(DishStatisticsTest, ADishRowSumsQuantityAmountAndMarginPerPortion) {
    add({.name = "宫保鸡丁", .qty = 2, .amount = 40, .cost = 8, .price = 20});
    add({.name = "宫保鸡丁", .qty = 1, .amount = 20, .cost = 8, .price = 20});
    // The cost is per portion, so the margin of this row is 25 - 8 × 1 = 17.
    add({.name = "宫保鸡丁", .qty = 1, .amount = 25, .cost = 8, .price = 25});  // another unit price: another row
    const std::vector<DishRow> rows = RunDishStatistics(*lib_, day());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "宫保鸡丁");
    EXPECT_EQ(rows[0].unit, "份");
    EXPECT_EQ(rows[0].quantity, 3);
    EXPECT_EQ(rows[0].price, 20);
    EXPECT_EQ(rows[0].amount, "60.00");
    EXPECT_EQ(rows[0].margin, "36.00");  // 60 - 8 × 3
    EXPECT_EQ(rows[1].price, 25);
    EXPECT_EQ(rows[1].margin, "17.00");
}

// Month slices merge before rounding and keep the order one statement's groups have.
TEST_F(DishStatisticsTest, SlicesAcrossMonthsMergeInTheGroupsOrder) {
    // The two parts of b add up to 0.008, which is shown as 0.01; rounding each month first would
    // have given 0.00. b is also the first dish met, in January, yet has to come last in the
    // result.
    add({.name = "b", .qty = 1, .amount = 0.004, .day = QDate(2026, 1, 31)});
    add({.name = "b", .qty = 1, .amount = 0.004, .day = QDate(2026, 2, 1)});
    add({.name = "A", .qty = 1, .amount = 0.004, .day = QDate(2026, 3, 1)});
    add({.name = "a", .qty = 1, .amount = 1, .day = QDate(2026, 3, 1), .unit = "斤"});
    const std::vector<DishRow> rows = RunDishStatistics(*lib_, {QDate(2026, 1, 1), QDate(2026, 3, 31), {}, {}, {}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name + rows[0].unit, "A份");
    EXPECT_EQ(rows[1].name + rows[1].unit, "a斤");
    EXPECT_EQ(rows[2].name, "b");
    EXPECT_EQ(rows[2].quantity, 2);
    EXPECT_EQ(rows[2].amount, "0.01");
}

// A key holding a quote or a LIKE wildcard selects exactly its subtree, and C1 is not C10.
TEST_F(DishStatisticsTest, ASubtreeKeySelectsExactlyItsSubtree) {
    // The near misses are chosen for the ways a match can go wrong. C10 and C1X2 begin with C1 but
    // lack the dash after it. Used as a LIKE pattern, C'%_1 would also take in C'a_1, and its
    // subtree C'%b1-1.
    for (const char* code : {"C1", "C1-2", "C1-2-5", "C10", "C1X2", "C'%_1", "C'%_1-1", "C'a_1", "C'%b1-1"}) add({.name = code, .code = code});
    const auto dishes = [&](const QString& key) {
        QStringList got;
        DishFilter f = day();
        f.category = key;
        for (const DishRow& r : RunDishStatistics(*lib_, f)) got << r.name;
        // Sorted here, so the comparison is about which dishes are found and not about their
        // order.
        got.sort();
        return got;
    };
    EXPECT_EQ(dishes("C1"), (QStringList{"C1", "C1-2", "C1-2-5"}));
    EXPECT_EQ(dishes("C'%_1"), (QStringList{"C'%_1", "C'%_1-1"}));
    EXPECT_EQ(dishes("c1-2"), (QStringList{"C1-2", "C1-2-5"}));  // keys ignore letter case
}

// A child's figures take in everything below its key: 甲 has 2 + 1 = 3 portions and 20 + 7.5 =
// 27.50. C1-10 begins with the same text as C1-1 but counts under 丁 alone. The lines of another
// department, another day or another node carry an amount of 100, so one counted by mistake stands
// out.
TEST_F(DishStatisticsTest, CategoryRowsCountEachChildsWholeSubtreeAndTheNodesOwnLinesInOneStatement) {
    add({.qty = 2, .amount = 30, .cost = 5, .code = "C1"});         // the node's own key: a row of its own
    add({.qty = 2, .amount = 20, .cost = 3, .code = "C1-1"});
    add({.qty = 1, .amount = 7.5, .cost = 1, .code = "C1-1-5"});
    add({.qty = 3, .amount = 9, .cost = 1, .code = "C1-10"});
    add({.qty = 1, .amount = 4, .code = "C1-2"});
    add({.qty = -1, .amount = -4, .code = "C1-2"});                 // a sale and its return: quantity 0
    add({.qty = 1, .amount = 100, .code = "C10-1"});                // another node
    add({.qty = 1, .amount = 100, .code = "C1-1", .dept = "西餐"});
    add({.qty = 1, .amount = 100, .code = "C1-1", .day = kDay.addDays(1)});
    CategoryFilter f{kDay, kDay, QStringLiteral("中餐"), QStringLiteral("C1"),
                     {{"C1-1", "甲"}, {"C1-2", "乙"}, {"C1-3", "丙"}, {"C1-10", "丁"}}, {}, QStringLiteral("菜品")};
    // The four children add no placeholder of their own to these five.
    EXPECT_EQ(CategoryStatisticsQuery(f).sql().count(u'?'), 5);  // dates, department, the subtree's two
    const std::vector<CategoryRow> rows = RunCategoryStatistics(*lib_, f);
    ASSERT_EQ(rows.size(), 5u);
    const auto row = [&](std::size_t i) { return rows[i].name + u'|' + rows[i].quantity + u'|' + rows[i].amount + u'|' + rows[i].margin; };
    EXPECT_EQ(row(0), "菜品(本类)|2|30.00|20.00");
    EXPECT_EQ(rows[0].key, "C1");
    EXPECT_EQ(row(1), "甲|3|27.50|20.50");  // 27.5 - (3 × 2 + 1 × 1)
    // The sale and the return cancel out, 1 - 1 and 4 - 4. The row stays all the same, as does 丙,
    // which has no line at all: children are listed whether or not they sold anything.
    EXPECT_EQ(row(2), "乙|0|0.00|0.00");
    EXPECT_EQ(row(3), "丙|0|0.00|0.00");
    EXPECT_EQ(row(4), "丁|3|9.00|6.00");
    // Gifts only: none here, and the node's own row is not shown without lines.
    f.kinds = {false, false, true};
    const std::vector<CategoryRow> gifts = RunCategoryStatistics(*lib_, f);
    EXPECT_EQ(gifts.size(), 4u);
    for (const CategoryRow& r : gifts) EXPECT_EQ(r.amount, "0.00");
    // Over the whole closed month the month's sums give what the lines give.
    f.kinds = {};
    f.from = QDate(kDay.year(), kDay.month(), 1);
    // The first of the next month less one day gives the month's last day, here 31 March, so no
    // month length is written down.
    f.to = f.from.addMonths(1).addDays(-1);
    const auto texts = [&] {
        QStringList out;
        for (const CategoryRow& r : RunCategoryStatistics(*lib_, f)) out << r.name + u'|' + r.quantity + u'|' + r.amount;
        return out;
    };
    // 甲 grows by the line of the following day: 3 + 1 = 4 portions and 27.50 + 100 = 127.50. The
    // 西餐 line stays out.
    EXPECT_EQ(texts(), (QStringList{"菜品(本类)|2|30.00", "甲|4|127.50", "乙|0|0.00", "丙|0|0.00", "丁|3|9.00"}));
    EXPECT_EQ(texts(), monthsums_test::FromTheLinesAlone(texts));
}

// The statements read the range's lines from one index alone, in date order.
TEST_F(DishStatisticsTest, BothStatementsReadFromTheDateIndexAlone) {
    // The filters set dates, department, category and line kinds together, so the index has to
    // serve all conditions at once.
    DishFilter d{kDay, kDay, QStringLiteral("中餐"), QStringLiteral("C1"), {true, false, false}};
    CategoryFilter c{kDay, kDay, QStringLiteral("中餐"), QStringLiteral("C1"), {{"C1-1", "甲"}}, {false, true, true}};
    for (const ReportQuery& q : {DishStatisticsQuery(d), CategoryStatisticsQuery(c)}) {
        QStringList plan;
        // The last column of SQLite's plan output is the readable description of the step.
        for (const auto& r : lib_->query("EXPLAIN QUERY PLAN " + q.sql(), q.params()).rows) plan << r.back().toString();
        const QString all = plan.join(u'\n');
        // COVERING means that SQLite answers from the index without reading the table rows. A
        // statement that starts to use a column the index lacks loses the word and fails here.
        EXPECT_TRUE(all.contains("COVERING INDEX tdrink_统计日期明细 (统计日期>? AND 统计日期<?)")) << all.toStdString();
    }
}

// ---- the dish statistics window

TEST_F(DishStatisticsTest, DishWindowShowsRowsTotalsAndChartsAndRunsOnceForRepeatedResizes) {
    CurDept = QStringLiteral("中餐");
    add({.name = "宫保鸡丁", .qty = 2, .amount = 40, .cost = 8, .price = 20});
    add({.name = "宫保鸡丁", .qty = 1, .amount = 20, .cost = 8, .price = 20});
    add({.name = "宫保鸡丁", .qty = 1, .amount = 20, .cost = 8, .dept = "西餐", .price = 20});
    Frm收银菜单统计 w;
    SetCashState(w.frame().startKey, kDayText);
    w.Form_Load();
    EXPECT_EQ(w.queries(), 0);  // not at load: with the first layout
    EXPECT_EQ(w.windowTitle(), "菜单统计");
    w.Cmd结束日期->setCaption(kDayText);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.queries(), 1);
    for (int i = 0; i < 4; ++i) {
        // Each turn really changes the size, and events are processed so that the layout takes
        // place; the query count has to stay at 1 throughout.
        w.resize(w.width() + 40, w.height() + 20);
        QApplication::processEvents();
    }
    EXPECT_EQ(w.queries(), 1);
    // The grid gets what the tree leaves of the window, less 800 twips. The tolerance of 30 twips
    // allows for rounding to whole pixels.
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid2->width()),
                ui::PixelsToTwipsX(w.width()) - ui::PixelsToTwipsX(w.TreeView1->width()) - 800, 30);

    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"名称|数量|单位|单价|小计|毛利", "宫保鸡丁|3|份|20.00|60.00|36.00",
                                                    "合计|3.00|||60.00|36.00"}));
    EXPECT_EQ(w.MSFlexGrid2->colAlignmentCode(2), 3);
    EXPECT_EQ(w.MSFlexGrid2->colAlignmentCode(6), 6);
    const QStringList panels{w.statusBar()->panelText(1), w.statusBar()->panelText(2), w.statusBar()->panelText(3),
                             w.statusBar()->panelText(4), w.statusBar()->panelText(5), w.statusBar()->panelText(6),
                             w.statusBar()->panelText(7)};
    EXPECT_EQ(panels, (QStringList{"菜单统计", "60.00", "毛利统计", "36.00", "部门", "中餐", "F1:帮助     ESC:返回"}));
    EXPECT_TRUE(w.MSFlexGrid2->isVisible());
    EXPECT_FALSE(w.MSChart1->isVisible());
    EXPECT_FALSE(w.Frame5->isVisible());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);

    // The options lay out and redraw without a query: the pie of 金额, then the bar of 毛利.
    w.Opt饼图->click();
    w.Opt金额->click();
    EXPECT_EQ(w.queries(), 1);
    EXPECT_FALSE(w.MSFlexGrid2->isVisible());
    EXPECT_TRUE(w.MSChart1->isVisible());
    EXPECT_TRUE(w.Frame5->isVisible());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Pie);
    EXPECT_TRUE(w.MSChart1->legendVisible());
    EXPECT_EQ(w.MSChart1->categories(), QStringList{"宫保鸡丁"});

    // A box clicked queries again: with none ticked only the non-gift lines of 份数 0 remain.
    add({.name = "零", .qty = 0, .amount = 0});
    add({.name = "赠", .qty = 0, .amount = 5, .discount = 3});
    // Each click unticks one box and runs one query, which makes 1 + 3 = 4. The order of the
    // clicks does not matter for the final state, only that all three end up clear.
    for (QCheckBox* c : {w.Chk销售, w.Chk退货, w.Chk赠送}) c->click();
    EXPECT_EQ(w.queries(), 4);
    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"名称|数量|单位|单价|小计|毛利", "零|0|份|10.00|0.00|0.00",
                                                    "合计|0.00|||0.00|0.00"}));
    // A greyed box counts as clear.
    w.Chk赠送->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(w.kinds().gifts);

    // No dish row: the pie shows no slice; the bar chart its one unlabelled bar of 0.
    w.Cmd开始日期->setCaption("2020-01-01");
    w.Cmd结束日期->setCaption("2020-01-01");
    w.SetSQL();
    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"名称|数量|单位|单价|小计|毛利", "合计|0.00|||0.00|0.00"}));
    EXPECT_TRUE(w.MSChart1->categories().isEmpty());
    w.Opt直方图->click();
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
    EXPECT_EQ(w.statusBar()->panelText(2), "0.00");
}

// A failing run leaves the figures of the last one: told after a click, not after a resize or a date pick.
TEST_F(DishStatisticsTest, AFailingRunKeepsTheFiguresAndIsToldOnlyAfterAClick) {
    ExpectDbErrors();
    add({.name = "茶"});
    Frm收银菜单统计 w;
    openOn(w);
    const QStringList shown = gridRows(w.MSFlexGrid2);
    // The heading, the one dish and the total row.
    ASSERT_EQ(shown.size(), 3);
    // A caption that is no date makes every following run fail until it is replaced.
    w.Cmd开始日期->setCaption("不是日期");
    w.resize(w.width() + 50, w.height());
    QApplication::processEvents();
    w.Relayout();
    EXPECT_TRUE(ui::ShownMessages().empty());
    // Has to be set up before the click, because the date dialog is modal and the click returns
    // only after it has closed. Rejecting it leaves the captions as they are.
    ui::OnModal("Frm日期设置", [](QDialog* d) { d->reject(); });
    w.Cmd结束日期->click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    // Ticking a box is the user's own request for new figures, so this failure is told, once. The
    // grid and the total in the status bar still show the earlier run.
    w.Chk赠送->click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(gridRows(w.MSFlexGrid2), shown);
    EXPECT_EQ(w.statusBar()->panelText(2), "10.00");
}

TEST_F(DishStatisticsTest, TheTreesFirstNodeKeepsEveryCategoryAndANodeItsSubtree) {
    categories({{"", "C1", "热菜"}, {"C1", "C1-2", "炒菜"}, {"", "C10", "酒水"}});
    add({.name = "甲", .code = "C1-2"});
    add({.name = "乙", .code = "C10"});
    Frm收银菜单统计 w;
    openOn(w);
    // The first node is selected on opening and filters nothing: 乙 is listed although it belongs
    // to C10 and the selected node is C1.
    EXPECT_EQ(w.TreeView1->selectedIndex(), 1);
    EXPECT_EQ(w.MSFlexGrid2->rows(), 4);  // both dishes and the total row
    w.TreeView1->selectKey("C10");
    // The selection is set in code here, so the click handler is called directly to bring the
    // figures up to date.
    w.TreeView1_Click();
    // mid(1, 1) takes the first row below the heading.
    EXPECT_EQ(gridRows(w.MSFlexGrid2).mid(1, 1), QStringList{"乙|1|份|10.00|10.00|10.00"});
    w.TreeView1->selectKey("C1-2");
    w.TreeView1_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid2).mid(1, 1), QStringList{"甲|1|份|10.00|10.00|10.00"});
}

TEST_F(DishStatisticsTest, DepartmentButtonsNeedTheRightAndOnlyTheyApplyTheBox) {
    CurDept = QStringLiteral("中餐");
    // The doubled quote is SQL for the name 西'餐. A name with a quote shows whether the department
    // reaches the statements as a value and not as part of their text.
    db::Connection::open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('中餐'), ('西''餐')");
    add({.amount = 10});
    add({.amount = 1000, .dept = "西'餐"});
    Frm收银菜单统计 dish;
    openOn(dish);
    Frm收银菜单分类统计 cat;  // the same frame rule; its figures are checked below
    openOn(cat);
    // Both windows are driven through their common base class, so the same checks hold for each.
    for (LineStatisticsWindow* w : std::initializer_list<LineStatisticsWindow*>{&dish, &cat}) {
        const QStringList before = gridRows(w->MSFlexGrid2);
        const int runs = w->queries();
        // Only the text of the box changes. The department in force is WorkDept, which the two
        // buttons set after checking the right.
        w->DBCombo1->setText(QStringLiteral("西'餐"));
        for (ui::XpButton* b : {w->SmartNetXpButton查询, w->SmartNetXpButton清空}) {
            ui::ClearShownMessages();
            b->click();
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages().back().text, "您没有<部门切换>的权限");
            EXPECT_EQ(ui::ShownMessages().back().title, "提示");
            EXPECT_EQ(w->DBCombo1->text(), "西'餐");
            EXPECT_EQ(WorkDept, "中餐");
            EXPECT_EQ(gridRows(w->MSFlexGrid2), before);
        }
        // The box alone changes nothing, not even when a box is ticked.
        w->Chk销售->click();
        w->Chk销售->click();
        EXPECT_EQ(gridRows(w->MSFlexGrid2), before);
        EXPECT_EQ(w->queries(), runs + 2);
    }
    // The windows were opened before the right is granted and are not reloaded, so the buttons
    // have to look the right up at each click.
    grantDepartments();
    dish.SmartNetXpButton查询->click();
    EXPECT_EQ(WorkDept, "西'餐");
    EXPECT_EQ(dish.statusBar()->panelText(6), "西'餐");
    EXPECT_EQ(dish.MSFlexGrid2->textMatrix(1, 5), "1000.00");
    dish.SmartNetXpButton清空->click();
    EXPECT_EQ(WorkDept, "");
    EXPECT_EQ(dish.DBCombo1->text(), "");
    EXPECT_EQ(dish.statusBar()->panelText(6), "所有部门");
    // Row 2 is the total row. Both lines share name, unit and price, so without a department they
    // form one dish row, 10 + 1000 = 1010.
    EXPECT_EQ(dish.MSFlexGrid2->textMatrix(2, 5), "1010.00");
}

TEST_F(DishStatisticsTest, DishJournalGetsTheMarkedDishAndTheRangeButNotFromTheTotalRow) {
    CurDept = QStringLiteral("中餐");
    add({.name = "茶", .unit = "壶"});
    add({.name = "酒", .unit = "瓶"});
    QStringList handed;
    // Stands in for the journal window and notes the shared journal variables at the moment it is
    // opened. They must therefore be filled before the window is called up, and the size of the
    // list tells how often it was.
    RegisterWindow("Frm流水单", [&] {
        handed << JournalDish + u'|' + JournalUnit + u'|' + JournalFrom.date().toString("yyyy-MM-dd") + u'|' +
                      JournalTo.date().toString("yyyy-MM-dd") + u'|' + WorkDept;
        CashWidths["名称"] = 1;  // the journal keeps its own widths in the same slots
    });
    Frm收银菜单统计 w;
    openOn(w, kDay.addDays(-3), kDay);
    const int nameWidth = w.MSFlexGrid2->colWidthTwips(1);
    // Rows follow the names, with 茶 in row 1 and 酒 in row 2.
    w.MSFlexGrid2->setRow(2);
    w.SmartNetXpButton流水单->click();
    EXPECT_EQ(handed, QStringList{"酒|瓶|2026-03-07|2026-03-10|中餐"});
    // The grid has to keep its own width although the shared slot now holds 1.
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(1), nameWidth);
    w.MSFlexGrid2->setRow(3);  // 合计
    w.SmartNetXpButton流水单->click();
    EXPECT_EQ(handed.size(), 1);
    // A day without lines leaves just the heading and the total row, so there is no dish to hand
    // over.
    w.Cmd开始日期->setCaption("2020-01-01");
    w.Cmd结束日期->setCaption("2020-01-01");
    w.SetSQL();
    w.SmartNetXpButton流水单->click();
    EXPECT_EQ(handed.size(), 1);
}

// The two windows use the same CashWidths slots under different layout names. The dish window's
// 2345 is stored and found again; the category window must load its own 1800 over it, and its grid
// width changed by hand must be gone after Esc.
TEST_F(DishStatisticsTest, EscInTheGridStoresTheStartDateAndOnlyTheDishWindowsWidths) {
    Frm收银菜单统计 dish;
    openOn(dish, kDay.addDays(-5));
    dish.MSFlexGrid2->setColWidthTwips(1, 2345);
    dish.MSFlexGrid2->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dish.MSFlexGrid2, &esc);
    EXPECT_FALSE(dish.isVisible());
    EXPECT_EQ(GetCashState("收银菜单统计开始日期"), "2026-03-05");
    LoadCashWidth("菜单统计");
    EXPECT_EQ(CashWidths["名称"], 2345);

    Frm收银菜单分类统计 cat;
    openOn(cat, kDay.addDays(-6));
    EXPECT_EQ(cat.MSFlexGrid2->colWidthTwips(1), 1800);
    EXPECT_EQ(cat.MSFlexGrid2->colWidthTwips(2), 0);
    // This comes to 5000 twips; the 分类代码 column has width 0 and adds nothing.
    EXPECT_EQ(cat.fittedWidth(), 500 + 1800 + 700 + 1000 + 1000);
    cat.MSFlexGrid2->setColWidthTwips(1, 2345);
    cat.MSFlexGrid2->setFocus();
    QApplication::sendEvent(cat.MSFlexGrid2, &esc);
    EXPECT_FALSE(cat.isVisible());
    EXPECT_EQ(GetCashState("收银菜单分类统计开始日期"), "2026-03-04");
    LoadCashWidth("菜单分类统计");
    EXPECT_EQ(CashWidths["名称"], 1800);
}

TEST_F(DishStatisticsTest, AllDatesOverAnEmptyTableIsTodayAndOtherwiseTheBusinessDates) {
    Frm收银菜单分类统计 w;
    openOn(w);
    w.SmartNetXpButton所有日期->click();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w.Cmd开始日期->caption(), today);
    EXPECT_EQ(w.Cmd结束日期->caption(), today);
    // The last bill ordered before the day change and settled after it: its business date is the later day.
    add({.qty = 1, .day = QDate(2026, 2, 2)});
    add({.qty = 2, .day = QDate(2026, 2, 9)});
    // Moves 日期 one day back so that the two columns differ. A range taken from 日期 would run from
    // 2026-02-01 to 2026-02-08 and miss the later bill.
    lib_->exec("UPDATE tdrink SET 日期 = date(统计日期, '-1 day')");
    w.SmartNetXpButton所有日期->click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-02-02");
    EXPECT_EQ(w.Cmd结束日期->caption(), "2026-02-09");
    Frm收银菜单统计 dish;
    openOn(dish);
    dish.SmartNetXpButton所有日期->click();
    EXPECT_EQ(dish.Cmd结束日期->caption(), "2026-02-09");
    EXPECT_EQ(dish.MSFlexGrid2->textMatrix(1, 2), "3");  // both bills
}

// ---- the category statistics window

TEST_F(DishStatisticsTest, CategoryWindowShowsTheChildrenOfTheCurrentNodeWithItsBarChart) {
    categories({{"", "C1", "菜品"}, {"C1", "C1-1", "热菜"}, {"C1-1", "C1-1-5", "炒菜"}, {"C1", "C1-2", "凉菜"},
                {"", "C10", "酒水"}});
    add({.qty = 2, .amount = 40, .cost = 8, .code = "C1-1"});
    add({.qty = 1, .amount = 20, .cost = 8, .code = "C1-1-5"});
    add({.qty = 1, .amount = 500, .code = "C10"});
    add({.qty = 1, .amount = 300, .code = "C1"});
    Frm收银菜单分类统计 w;
    openOn(w);
    EXPECT_EQ(w.windowTitle(), "菜单分类统计");
    EXPECT_EQ(w.queries(), 1);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    // C1's own dish has a row of its own, so the rows add up to C1's whole subtree.
    EXPECT_EQ(gridRows(w.MSFlexGrid2),
              (QStringList{"分类|分类代码|数量|金额|毛利", "菜品(本类)||1.00|300.00|300.00", "热菜||3.00|60.00|36.00",
                           "凉菜||0.00|0.00|0.00", "合计||4.00|360.00|336.00"}));
    EXPECT_EQ(w.statusBar()->panelCount(), 6);
    EXPECT_EQ(w.statusBar()->panelText(2), "360.00");
    EXPECT_EQ(w.statusBar()->panelText(4), "336.00");
    // The table with its bar chart beside it, of 数量.
    EXPECT_TRUE(w.MSFlexGrid2->isVisible());
    EXPECT_TRUE(w.MSChart1->isVisible());
    EXPECT_TRUE(w.Frame5->isVisible());
    // Beside a chart the table is only as wide as its columns need, and the chart begins where it
    // ends.
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid2->width()), w.fittedWidth(), 15);
    EXPECT_GE(w.MSChart1->x(), w.MSFlexGrid2->x() + w.MSFlexGrid2->width());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"菜品(本类)", "热菜", "凉菜"}));
    for (int i = 0; i < 3; ++i) {
        w.resize(w.width() + 30, w.height());
        QApplication::processEvents();
    }
    w.Opt毛利->click();
    w.Opt饼图->click();
    EXPECT_EQ(w.queries(), 1);
    EXPECT_FALSE(w.MSFlexGrid2->isVisible());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Pie);

    // A node without children stands among its siblings: the top level, C1's own line in C1's subtree.
    w.Opt直方图->click();
    w.TreeView1->selectKey("C10");
    w.TreeView1_Click();
    // 菜品 stands for the whole of C1, 300 + 60 = 360, so the total is 360 + 500 = 860. Its name has
    // no (本类) here, since it is a child of the top level and not the node itself.
    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"分类|分类代码|数量|金额|毛利", "菜品||4.00|360.00|336.00",
                                                    "酒水||1.00|500.00|500.00", "合计||5.00|860.00|836.00"}));
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"菜品", "酒水"}));
    // No node (an empty category table): the totals row of 0, and (as bars) the one unlabelled bar of 0.
    db::Connection::open(MenuDbPath())->exec("DELETE FROM 菜单分类");
    // The tree is rebuilt from the emptied table first; the click handler then has no node to work
    // with.
    w.SetTreeShow();
    w.TreeView1_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"分类|分类代码|数量|金额|毛利", "合计||0.00|0.00|0.00"}));
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
    w.Opt饼图->click();
    EXPECT_TRUE(w.MSChart1->categories().isEmpty());
}

// ---- the printout

TEST_F(DishStatisticsTest, PrintoutCopiesTheTableAndDatesAndRedrawsAfterASavedLayout) {
    categories({{"", "C1", "菜品"}, {"C1", "C1-1", "热菜"}, {"C1", "C1-2", "凉菜"}});
    add({.qty = 2, .amount = 40, .cost = 8, .code = "C1-1"});
    Frm收银菜单分类统计 w;
    openOn(w, kDay.addDays(-1));
    // The print window is built on the open statistics window and takes the table and both dates
    // from it, so that window has to have run its query before.
    Frm收银菜单分类统计打印 p(w);
    p.Form_Load();
    EXPECT_EQ(p.windowTitle(), "单分类统计打印");
    const QStringList texts = p.document().textsOnPage(1);
    EXPECT_TRUE(texts.contains("菜单分类统计表"));
    EXPECT_TRUE(texts.contains("开始日期:2026-03-09     结束日期:2026-03-10"));
    // 24.00 is the margin of 热菜, 40 - 8 × 2, and 2.00 its quantity.
    for (const char* t : {"分类", "数量", "金额", "毛利", "热菜", "凉菜", "合计", "40.00", "24.00", "2.00"}) EXPECT_TRUE(texts.contains(t)) << t;
    EXPECT_FALSE(texts.contains("分类代码"));  // width 0 on paper
    EXPECT_EQ(p.MSFlexGrid2->colWidthTwips(1), 3000);
    EXPECT_EQ(p.MSFlexGrid2->colWidthTwips(3), 1500);
    EXPECT_EQ(p.MSFlexGrid2->colWidthTwips(5), 2000);
    EXPECT_EQ(p.document().topMargin(), 800);

    // A saved layout redraws; a cancelled one leaves the page.
    ui::OnModal("Frm打印参数", [](QDialog* d) {
        auto* dlg = static_cast<Frm打印参数*>(d);
        // Width 0 takes the column off the paper, while 上眉 becomes the top margin. Both are
        // checked on the redrawn page below.
        dlg->box("数量")->setText("0");
        dlg->box("上眉")->setText("1200");
        dlg->SmartNetXpButton确认_Click();
    });
    p.SmartNetXpButton设置_Click();
    EXPECT_EQ(PrintKey, "菜单分类统计");
    EXPECT_EQ(p.document().topMargin(), 1200);
    EXPECT_FALSE(p.document().textsOnPage(1).contains("数量"));
    ui::OnModal("Frm打印参数", [](QDialog* d) { static_cast<Frm打印参数*>(d)->SmartNetXpButton取消_Click(); });
    // The stored margin is changed behind the window's back. If cancelling read the layout again,
    // the page would show 300; it has to stay at 1200.
    db::Connection::open(MenuDbPath())->exec("UPDATE 餐饮打印宽度 SET 上眉=300 WHERE 内容='菜单分类统计'");
    p.SmartNetXpButton设置_Click();
    EXPECT_EQ(p.document().topMargin(), 1200);

    // 打印 sends the page to the layout's printer (a print folder here).
    const QString prints = home() + "/prints";
    QDir().mkpath(prints);
    print::SetPrintFolder(prints);
    p.SmartNetXpButton打印_Click();
    // The print folder is a program-wide setting, so it is cleared at once and does not reach
    // later printouts.
    print::SetPrintFolder({});
    EXPECT_EQ(QDir(prints).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(ui::ShownMessages().empty());

    ShopName = QStringLiteral("好再来");
    // A second print window is made because the shop name goes into the title when the page is
    // drawn, in front of 菜单分类统计表.
    Frm收银菜单分类统计打印 named(w);
    named.Form_Load();
    EXPECT_TRUE(named.document().textsOnPage(1).contains("好再来菜单分类统计表"));
}

}  // namespace
