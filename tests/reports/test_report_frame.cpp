/*
 * Checks report queries, paging, month slices, merged groups, a report window and chart data
 * against small databases. The pager and merge tests fill an in-memory table and compare the
 * result with a sorted list or with one plain grouped statement. ReportDataTest puts five lines
 * into tdrink, and ReportFrameTest adds a small window whose SetSQL takes dates and department
 * through sliced reads and merged sums to the grid and chart. Globals such as Decimals, CurDept,
 * WorkDept and CurEmployeeId outlive a window, so fixtures and tests set them before use or put
 * them back afterwards.
 */
#include "Fixture.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/dialogs/Frm日期设置.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "common/GroupedOrder.h"
#include "common/ReportQuery.h"
#include "reports/ReportWindow.h"

#include <QApplication>

using namespace reports;

namespace {

const QString kKey = QStringLiteral("收银菜单统计开始日期");

// ---- the query

TEST(ReportQuery, ConditionsReachTheStatementAsBoundValuesInOrder) {
    ReportQuery q(QStringLiteral("SELECT 名称 FROM tdrink"));
    // The values join params in the same order as the question marks join the text, so swapping
    // two calls must move both. The apostrophe in A'B needs no doubling because it is bound and is
    // not part of the SQL.
    q.dateRange(QStringLiteral("统计日期"), QDate(2026, 3, 1), QDate(2026, 3, 31))
        .department(QStringLiteral("部门"), QStringLiteral("A'B"))
        .equals(QStringLiteral("台号"), QString())  // empty: no condition
        .equals(QStringLiteral("台号"), QStringLiteral(" A1"))
        .prefix(QStringLiteral("名称"), QStringLiteral("50%_\\"))
        .subtree(QStringLiteral("分类代码"), QStringLiteral("C1"))
        .subtree(QStringLiteral("分类代码"), QString())
        .orderBy(QStringLiteral("名称"));
    EXPECT_EQ(q.sql(), QStringLiteral("SELECT 名称 FROM tdrink WHERE 统计日期 >= ? AND 统计日期 <= ? AND 部门 = ? AND "
                                      "台号 = ? AND 名称 LIKE ? ESCAPE '\\' AND (分类代码 = ? OR 分类代码 LIKE ? "
                                      "ESCAPE '\\') ORDER BY 名称"));
    const db::Params want{"2026-03-01", "2026-03-31", "A'B", " A1", "50\\%\\_\\\\%", "C1", "C1-%"};
    EXPECT_EQ(q.params(), want);
    // Dates given as text are checked when the range is added, so abc throws here although no
    // statement is ever run.
    EXPECT_THROW(ReportQuery("SELECT 1").dateRange("统计日期", QStringLiteral("abc"), QStringLiteral("2026-01-01")),
                 db::Error);
}

TEST(ReportQuery, KeysetPageAfterTheLastKey) {
    ReportQuery q(QStringLiteral("SELECT a, b FROM t"));
    // The rows after key (5, 7) are those with a >= 5 and either a > 5 or b > 7: (5, 8) and (6, 1)
    // pass, (5, 7) does not. The caller's OR is put in brackets, since AND binds tighter and would
    // otherwise split it. The first key is bound twice, which gives 5, 5, 7.
    q.where(QStringLiteral("c = ? OR c = ?"), {1, 2}).after({"a", "b"}, {5, 7}).limit(200);
    EXPECT_EQ(q.sql(), "SELECT a, b FROM t WHERE (c = ? OR c = ?) AND a >= ? AND (a > ? OR b > ?) ORDER BY a, b LIMIT 200");
    EXPECT_EQ(q.params(), (db::Params{1, 2, 5, 5, 7}));
}

namespace {

using Keys = std::vector<std::pair<int, int>>;

// A table t of n rows keyed (a, b), a repeating every perKey rows; half of them have d = 'x':
// those in key order.
Keys KeyedRows(db::Connection& c, int n, int perKey) {
    // The table has no index or primary key. Since b is 3n - i, it is different in each row and
    // falls while a rises, so rows of one a are stored in the reverse of key order. With n = 95
    // and perKey = 3, rows 3 and 5 become (1, 282) and (1, 280), and a pager that relied on
    // insertion order would list them wrongly.
    c.exec("CREATE TABLE t (a INTEGER, b INTEGER, d TEXT)");
    Keys all;
    for (int i = 0; i < n; ++i) {
        c.exec("INSERT INTO t VALUES (?, ?, ?)", {i / perKey, 3 * n - i, i % 2 ? "x" : "y"});
        if (i % 2) all.emplace_back(i / perKey, 3 * n - i);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// The pager over the rows of d = 'x' by (a, b), pages of 10.
KeysetPager XPager() {
    ReportQuery q(QStringLiteral("SELECT a, b FROM t"));
    q.equals("d", "x");
    return KeysetPager(q, {"a", "b"}, {0, 1}, 10);
}

// The pager is taken by reference because it remembers pages already read and counts its
// statements; a copy would lose both between calls.
Keys PageKeys(KeysetPager& pager, db::Connection& c, int p) {
    Keys out;
    for (const auto& r : pager.page(c, p).rows) out.emplace_back(r[0].toInt(), r[1].toInt());
    return out;
}

// Both ends are clamped to the list's size, so a short last page gives what is left and a page
// past the end gives an empty list. For 95 keys page 9 is 90 to 95, and page 10 is 95 to 95.
Keys Slice(const Keys& all, int p) {
    return Keys(all.begin() + std::min<int>(p * 10, int(all.size())),
                all.begin() + std::min<int>(p * 10 + 10, int(all.size())));
}

}  // namespace

TEST(ReportQuery, KeysetPagesInAnyOrderGiveTheRowsOfTheirPlace) {
    auto c = db::Connection::memory();
    // Keys with repeats of the first key: (a, b) orders the rows.
    const Keys all = KeyedRows(*c, 95, 3);
    // One pager serves the whole test, so the cost of a page depends on the pages read before it.
    // Of the 95 rows 47 have d = 'x', which makes pages 0 to 3 full and page 4 seven rows long.
    KeysetPager pager = XPager();
    auto rowsOf = [&](int p) { return PageKeys(pager, *c, p); };
    auto want = [&](int p) { return Slice(all, p); };
    EXPECT_EQ(rowsOf(3), want(3));  // skipped to: one keys statement, one page
    EXPECT_EQ(pager.statements(), 2);
    EXPECT_EQ(rowsOf(4), want(4));  // after page 3's last key: one statement
    EXPECT_EQ(pager.statements(), 3);
    // Going back and jumping about must not disturb the place of a page. Pages 6 and 9 start
    // beyond the 47 rows and come out empty.
    EXPECT_EQ(rowsOf(0), want(0));
    EXPECT_EQ(rowsOf(2), want(2));
    EXPECT_EQ(rowsOf(1), want(1));
    EXPECT_EQ(rowsOf(6), want(6));
    EXPECT_TRUE(rowsOf(9).empty());
}

// With the list's length known, a page nearer the end than to a page read before is read
// backwards: the last page in one statement, the pages before it each in one more.
TEST(ReportQuery, KeysetPagesNearTheEndAreReadBackwardsFromIt) {
    auto c = db::Connection::memory();
    const Keys all = KeyedRows(*c, 190, 4);  // 95 rows: pages 0 to 8 of 10, page 9 of 5
    struct Case {
        const char* what;
        std::vector<int> pages;       // read in this order
        std::vector<int> statements;  // run after each
    };
    for (const Case& k : std::initializer_list<Case>{
             {"the last first, then back", {9, 8, 7}, {1, 2, 3}},
             {"a page before the last", {7, 8, 9}, {2, 3, 4}},
             {"nearer a later page read", {0, 9, 6, 5, 1}, {1, 2, 4, 5, 6}},
             {"past the end", {10}, {0}},
         }) {
        SCOPED_TRACE(k.what);
        // A new pager for each case starts with no remembered page and a statement count of 0,
        // which the expected counts rely on.
        KeysetPager pager = XPager();
        // Reading from the end needs the length of the filtered list, 95, and not the 190 rows of
        // the table.
        pager.setCount(qint64(all.size()));
        for (std::size_t i = 0; i < k.pages.size(); ++i) {
            const int p = k.pages[i];
            EXPECT_EQ(PageKeys(pager, *c, p), Slice(all, p)) << "page " << p;
            EXPECT_EQ(pager.statements(), k.statements[i]) << "page " << p;
        }
    }
}

TEST(ReportQuery, AmountFollowsTheDecimalsSettingAndRefusesOthers) {
    // Decimals is shared by the whole process. The checks in between are EXPECT and not ASSERT, so
    // a failed one still reaches the line that puts the old value back.
    const auto keep = Decimals;
    Decimals = 2;
    EXPECT_EQ(Amount("价格"), "Format(价格,'####0.#0')");
    Decimals = 3;
    EXPECT_THROW(Amount("价格"), db::Error);
    Decimals = keep;
}

// Holds five lines whose departments differ in one apostrophe or in letter case and whose dates
// sit at month ends, so a wrong filter or a wrong month border changes a sum. All five add up to
// 1150, and A'B with a'b up to 1 March gives 110.
class ReportDataTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keep_ = Decimals;
        Decimals = 2;
        lib_ = db::Connection::open(LibDbPath());
        const struct {
            const char* day;
            const char* dept;
            const char* name;
            double amount;
        } lines[] = {
            {"2026-01-31", "A'B", "茶", 10}, {"2026-02-01", "A'B", "茶", 20},  {"2026-02-28", "AB", "茶", 40},
            {"2026-03-01", "a'b", "酒", 80}, {"2026-03-02", "A'B", "茶", 1000},
        };
        for (const auto& l : lines)
            lib_->exec("INSERT INTO tdrink (统计日期, 日期, 部门, 名称, 价格) VALUES (?,?,?,?,?)",
                       {QString(l.day), QString(l.day), QString::fromUtf8(l.dept), QString::fromUtf8(l.name), l.amount});
    }
    void TearDown() override {
        // The connection is released before the base fixture tears down, in the reverse order of
        // SetUp.
        lib_.reset();
        Decimals = keep_;
        WindowTest::TearDown();
    }
    std::shared_ptr<db::Connection> lib_;
    std::int16_t keep_ = 0;
};

TEST_F(ReportDataTest, SlicedSumsMergeToTheOneQuerysSums) {
    ReportQuery q(QStringLiteral("SELECT 名称, sum(价格) FROM tdrink"));
    // The range touches three calendar months, though it has just one day of January and one of
    // March, so it runs as three slices. The 1000 of 2 March lies one day outside.
    q.dateRange("统计日期", QDate(2026, 1, 31), QDate(2026, 3, 1)).department("部门", "A'B").groupBy("名称");
    // The first list names the key column and the second the summed one. 茶 comes from two slices,
    // 10 and 20, and must end up as one row of 30.
    MergedSums merged({0}, {1});
    std::vector<int> seen;
    EXPECT_TRUE(q.runSliced(*lib_, [&](const db::Rows& r) { merged.add(r); },
                            [&](int done, int total) {
                                seen.push_back(done);
                                EXPECT_EQ(total, 3);
                                return true;
                            }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    // "A'B" is exactly its rows (the column ignores letter case: a'b is one of them); AB is not.
    ASSERT_EQ(merged.rows().size(), 2u);
    EXPECT_EQ(merged.rows().rows[0][0].toString(), "茶");
    EXPECT_DOUBLE_EQ(merged.rows().rows[0][1].toDouble(), 30);
    EXPECT_EQ(merged.rows().rows[1][0].toString(), "酒");
    EXPECT_DOUBLE_EQ(merged.rows().rows[1][1].toDouble(), 80);

    // Cancelled after the first slice: the rest never runs.
    int slices = 0;
    // The call with 0 done returns true and lets January run; the call with 1 done returns false,
    // so one slice is delivered and the run reports false.
    EXPECT_FALSE(q.runSliced(*lib_, [&](const db::Rows&) { ++slices; }, [](int done, int) { return done < 1; }));
    EXPECT_EQ(slices, 1);
}

// The last slice may be read beside the others on a connection of its own: never where that
// connection would read other rows (a transaction's own writes), and stopped when cancelled.
TEST_F(ReportDataTest, EverySliceReadsWhatItsConnectionSees) {
    ReportQuery q(QStringLiteral("SELECT 名称, sum(价格) FROM tdrink"));
    q.dateRange("统计日期", QDate(2026, 1, 31), QDate(2026, 3, 2)).groupBy("名称");
    const auto sums = [&] {
        MergedSums merged({0}, {1});
        EXPECT_TRUE(q.runSliced(*lib_, [&](const db::Rows& r) { merged.add(r); }));
        QStringList out;
        for (const auto& r : merged.rows().rows) out << r[0].toString() + '=' + QString::number(r[1].toDouble());
        return out.join(' ').toStdString();
    };
    EXPECT_EQ(sums(), "茶=1070 酒=80");
    {
        // The inserted 5 is visible only to lib_ until a commit. A slice read on a second
        // connection would miss it and give 80 instead of 85. The block ends without a commit,
        // which rolls the line back, so the sums after it are the old ones.
        db::Transaction t(*lib_);
        lib_->exec("INSERT INTO tdrink (统计日期, 日期, 部门, 名称, 价格) VALUES ('2026-03-02', '2026-03-02', 'A', '酒', 5)");
        EXPECT_EQ(sums(), "茶=1070 酒=85");
    }
    EXPECT_EQ(sums(), "茶=1070 酒=80");
    // With stopAt 0 the first progress call already refuses and no slice is delivered. With 2 the
    // third slice, which may have been started early, must not be delivered either.
    for (int stopAt = 0; stopAt < 3; ++stopAt) {
        int slices = 0;
        EXPECT_FALSE(q.runSliced(*lib_, [&](const db::Rows&) { ++slices; }, [&](int done, int) { return done < stopAt; }));
        EXPECT_EQ(slices, stopAt);
    }
}

// Grouped slices merged list as one grouped statement over all their rows: Null first, ASCII
// letters folded (É and é stay two groups), numbers by value, sums added, whether the slices
// come in that order or one does not.
TEST(ReportQuery, GroupedSlicesMergeAsOneGroupedStatementListsThem) {
    auto c = db::Connection::memory();
    c->exec("CREATE TABLE t (k1 TEXT COLLATE NOCASE, k2 TEXT COLLATE NOCASE, part INTEGER, n REAL, price REAL)");
    const char* k1s[] = {nullptr, "", "a", "A", "b", "é", "É", "茶", "Z"};
    const char* k2s[] = {nullptr, "x", "X", "y"};
    // Each i divisible by 5 is left out, so some groups are missing from some parts. The group of
    // two Nulls has i = 0, 1, 2: part 1 is skipped, parts 2 and 3 store 0.50 and 0.75, and the
    // merged sum must be 1.25. The sums are multiples of a quarter, which a double holds exactly,
    // so the order of adding cannot change them.
    int i = 0;
    for (const char* a : k1s)
        for (const char* b : k2s)
            for (int part = 1; part <= 3; ++part)
                if ((i++ * 7) % 5 != 0)
                    c->exec("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                            {a ? QVariant(QString::fromUtf8(a)) : QVariant(), b ? QVariant(QString::fromUtf8(b)) : QVariant(),
                             part, i * 0.25, std::vector<QVariant>{9, 12.5, 12, 100, QVariant()}[std::size_t(i % 5)]});
    // The condition is joined straight after the table name, so a caller passes it with a leading
    // blank, or passes an empty string for all parts.
    const auto grouped = [&](const QString& where) {
        return c->query("SELECT k1, k2, total(n) FROM t" + where + " GROUP BY k1, k2");
    };
    // Each row as its two keys and its sum; a folded spelling of a text key, so the statements'
    // picks of a spelling compare alike.
    const auto listed = [](const db::Rows& r, int key1 = 0, int key2 = 1, int sum = 2) {
        // Null is spelt out because an empty string is a group of its own here, and both would
        // otherwise print as nothing.
        const auto key = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("null")
                   : v.typeId() == QMetaType::QString ? QString::fromUtf8(NocaseOrder(v.toString()))
                                                      : v.toString();
        };
        QStringList out;
        for (const auto& row : r.rows)
            out << QStringLiteral("%1|%2|%3").arg(key(row[key1]), key(row[key2])).arg(row[sum].toDouble(), 0, 'f', 2);
        return out;
    };
    const QStringList one = listed(grouped({}));
    // Guards against comparing two empty or tiny lists. Case folding leaves 8 first keys and 3
    // second keys, so 24 groups are expected.
    ASSERT_GT(one.size(), 20);
    for (const bool ordered : {true, false}) {
        // The slices are built anew on each pass because MergeGrouped takes them by move.
        std::vector<db::Rows> slices;
        for (int part = 1; part <= 3; ++part) slices.push_back(grouped(QStringLiteral(" WHERE part = %1").arg(part)));
        // A reversed slice breaks the order that a plain merge of sorted lists depends on; the
        // result must still be the list of the single statement.
        if (!ordered) std::reverse(slices[1].rows.begin(), slices[1].rows.end());
        const db::Rows merged = MergeGrouped(std::move(slices), 2, {2});
        EXPECT_EQ(listed(merged), one) << (ordered ? "as listed" : "one slice out of order");
        // A key spelt in two cases keeps the first slice's spelling.
        const auto a = std::find_if(merged.rows.begin(), merged.rows.end(), [](const auto& row) {
            return row[0].toString().compare("a", Qt::CaseInsensitive) == 0 && row[1].isNull();
        });
        ASSERT_NE(a, merged.rows.end());
        EXPECT_EQ((*a)[0].toString(), grouped(" WHERE part = 1 AND k1 = 'a' AND k2 IS NULL").rows.at(0)[0].toString());
    }
    // Keys that are not the leading columns, one a price: 9 before 12 before 12.5 before 100.
    const auto byPrice = [&](const QString& where) {
        return c->query("SELECT k1, total(n), price FROM t" + where + " GROUP BY k1, price");
    };
    const auto priced = [&](const db::Rows& r) { return listed(r, 0, 2, 1); };
    const QStringList onePriced = priced(byPrice({}));
    // Makes sure that the price 9 prints as 9 and that its group is there before the merged lists
    // are compared. The sum is read from the database so that it need not be worked out by hand.
    ASSERT_TRUE(onePriced.contains(QStringLiteral("a|9|%1").arg(byPrice(" WHERE k1 = 'a' AND price = 9").rows.at(0)[1].toDouble(), 0, 'f', 2)));
    for (const bool ordered : {true, false}) {
        std::vector<db::Rows> slices;
        for (int part = 1; part <= 3; ++part) slices.push_back(byPrice(QStringLiteral(" WHERE part = %1").arg(part)));
        if (!ordered) std::reverse(slices[2].rows.begin(), slices[2].rows.end());
        // The keys are given as column numbers 0 and 2 with the sum between them, so the merge may
        // not assume that the keys come first. The list must have the order of the single
        // statement.
        EXPECT_EQ(priced(MergeGrouped(std::move(slices), {0, 2}, {1})), onePriced)
            << (ordered ? "as listed" : "one slice out of order");
    }
}

TEST_F(ReportDataTest, AllDatesAreTheFirstAndLastOfTheColumn) {
    // The empty 统计日期 sorts before any date text and would become the minimum if it were counted.
    // The same row has the earliest 日期, so the two columns must give different first days.
    lib_->exec("INSERT INTO tdrink (统计日期, 日期) VALUES ('', '2025-12-30')");
    auto b = DateBounds(*lib_, "tdrink", "统计日期");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->first, QDate(2026, 1, 31));
    EXPECT_EQ(b->second, QDate(2026, 3, 2));
    b = DateBounds(*lib_, "tdrink", "日期");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->first, QDate(2025, 12, 30));
    lib_->exec("DELETE FROM tdrink");
    // An empty table has no first or last day, so the result holds no value, and a caller must
    // test it before use.
    EXPECT_FALSE(DateBounds(*lib_, "tdrink", "统计日期"));
}

// ---- the window frame

// A small report window over tdrink: a date range, the department box with its
// two buttons under 部门切换, the tree, a grid with a total row and a chart.
class FrmTestReport : public ReportWindow {
public:
    explicit FrmTestReport(const QString& gridName = QStringLiteral("菜单统计"))
        : ReportWindow("FrmTestReport", "测试报表",
                       FrameParams{.startKey = kKey, .gridName = gridName, .deptRight = "部门切换",
                                   .deptSetsWorkDept = true}) {
        resize(ui::TwipsToPixelsX(9000), ui::TwipsToPixelsY(7000));
        Frame1 = new QFrame(this);
        Frame2 = new QFrame(this);
        makeDateButton("Cmd开始日期", Frame1);
        makeDateButton("Cmd结束日期", Frame1);
        DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
        SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", "返回(&Q)", Frame2);
        // Goes through the same CloseButton_Click that stores the start date and the column
        // widths, so closing by button and closing by Esc leave the same state.
        SmartNetXpButton返回->onClick = [this] { CloseButton_Click(); };
        makeTree(this);
        auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
        useGrid(grid, 2);
        // The frames of the first list take MenuColor and those of the second AreaColor, as the
        // load test checks.
        useFrames({Frame2}, {Frame1});
        useWidths({{1, "名称"}, {2, "单价"}}, {{1, "名称"}, {2, "单价"}}, true);
        useAllDates("tdrink", "统计日期");
        useRecords(&Dat);
        MSChart1 = new ui::Chart("MSChart1", this);
    }
    // Departments and dates are loaded before SetSQL because its query reads the department box
    // and both date captions.
    void Form_Load() {
        LoadLooks();
        LoadDepartments();
        LoadDates();
        SetTreeShow();
        SetSQL();
        SetShow();
    }
    void SetSQL() override {
        ++queries;
        ReportQuery q(QStringLiteral("SELECT 名称, sum(价格) AS 金额 FROM tdrink"));
        q.dateRange("统计日期", startDate(), endDate()).department("部门", department()).groupBy("名称").orderBy("名称");
        auto lib = db::Connection::open(LibDbPath());
        // Month slices repeat a name, so the sums are merged before a grid row is made. The total
        // is added up from the unrounded sums and not from the formatted texts.
        MergedSums m({0}, {1});
        runSliced(*lib, q, [&](const db::Rows& r) { m.add(r); });
        Dat = db::Recordset::query(lib, q.sql(), q.params());
        std::vector<std::vector<QVariant>> rows;
        double total = 0;
        for (const auto& r : m.rows().rows) {
            rows.push_back({r[0], FormatAmount(r[1].toDouble())});
            total += r[1].toDouble();
        }
        // The total row is added even when nothing was found, so an empty range still shows one
        // row of 0.00.
        rows.push_back({QStringLiteral("合计"), FormatAmount(total)});
        MSFlexGrid1->bind({"名称", "金额"}, rows);
        DrawChart(MSChart1, GridChartRows(*MSFlexGrid1, 1, {2}, true), ui::Chart::Kind::Bar);
    }
    using ReportWindow::runSliced;
    using ReportWindow::RunsInARow;
    QFrame *Frame1, *Frame2;
    ui::XpButton* SmartNetXpButton返回;
    ui::Chart* MSChart1;
    std::optional<db::Recordset> Dat;
    int queries = 0;
};

class ReportFrameTest : public ReportDataTest {
protected:
    void SetUp() override {
        ReportDataTest::SetUp();
        CurDept.clear();  // a test that picks a department leaves it for the next window otherwise
        WorkDept.clear();
    }
};

TEST_F(ReportFrameTest, LoadsDatesDepartmentAndClosesRememberingTheStart) {
    SetCashState(kKey, "2026-01-31");
    CurDept = QStringLiteral("A'B");
    // Red is the lowest byte of these colour values, so 0x0000FF is red and not blue; the palette
    // checks below rely on that.
    AreaColor = 0x00FF00;
    MenuColor = 0x0000FF;
    db::Connection::open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('A''B'), ('AB')");
    {
        auto menu = db::Connection::open(MenuDbPath());
        menu->exec("DELETE FROM 菜单分类");
        menu->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES ('', 'C1', '饮料'), ('C1', 'C1-1', '茶')");
    }
    FrmTestReport w;
    w.Form_Load();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-01-31");
    EXPECT_EQ(w.Cmd结束日期->caption(), BusinessDate());
    EXPECT_EQ(w.DBCombo1->text(), "A'B");
    EXPECT_EQ(w.DBCombo1->count(), 2);
    EXPECT_EQ(WorkDept, "A'B");
    EXPECT_EQ(w.TreeView1->nodeCount(), 2);
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(w.Frame2->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(w.fittedWidth(), 500 + w.MSFlexGrid1->colWidthTwips(1) + w.MSFlexGrid1->colWidthTwips(2));
    {
        // No widths stored under a grid name: its columns start hidden; the fitted width is 500.
        FrmTestReport unnamed(QStringLiteral("无此表格"));
        unnamed.Form_Load();
        EXPECT_EQ(unnamed.MSFlexGrid1->colWidthTwips(1), 0);
        EXPECT_EQ(unnamed.MSFlexGrid1->colWidthTwips(2), 0);
        EXPECT_EQ(unnamed.fittedWidth(), 500);
    }

    w.Cmd结束日期->setCaption("2026-03-01");
    w.SetSQL();
    // Header, 茶, 酒 and the total make four rows, so the total is in row 3.
    ASSERT_EQ(w.MSFlexGrid1->rows(), 4);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 2), "110.00");  // 10 + 20 + 80: A'B and a'b, not AB

    // A reversed range: the total row of 0, and the chart's stand-in row.
    w.Cmd开始日期->setCaption("2026-03-02");
    w.SetSQL();
    ASSERT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "0.00");
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});

    // The date dialog closed without a pick keeps the caption and queries again.
    const int before = w.queries;
    // The answer is registered before the click, because the click does not return until the modal
    // dialog has closed.
    ui::OnModal("Frm日期设置", [](QDialog* d) { d->reject(); });
    w.Cmd开始日期_Click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-03-02");
    EXPECT_EQ(w.queries, before + 1);

    // Esc in the grid closes as 返回 does: start date and widths stored.
    w.show();
    w.MSFlexGrid1->setColWidthTwips(1, 1500);
    w.MSFlexGrid1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.MSFlexGrid1, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetCashState(kKey), "2026-03-02");
    // Read back from storage by column name, which shows that closing saved the width of 1500 and
    // did not just keep it in the grid.
    LoadCashWidth("菜单统计");
    EXPECT_EQ(CashWidths["名称"], 1500);

    // A second window sees the start date and the width the first one stored, not the 2026-01-31
    // the test began with.
    FrmTestReport again;
    again.Form_Load();
    EXPECT_EQ(again.Cmd开始日期->caption(), "2026-03-02");
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(1), 1500);
}

TEST_F(ReportFrameTest, DepartmentButtonsAskTheRightFirst) {
    CurDept = QString();
    FrmTestReport w;
    w.Form_Load();
    w.Cmd开始日期->setCaption("2026-01-01");
    w.Cmd结束日期->setCaption("2026-12-31");
    w.DBCombo1->setText("AB");
    const int before = w.queries;
    // Without the right the click shows the message and stops before the query, and WorkDept stays
    // as it was.
    w.DepartmentApply_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<部门切换>的权限");
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(w.queries, before);
    EXPECT_EQ(WorkDept, "");

    auto car = db::Connection::open(CarDbPath());
    car->exec("INSERT INTO 员工档案 (姓名, 部门切换) VALUES ('甲', 1)");
    // The new row's id makes this employee the current one. It is read on the connection that did
    // the insert, since SQLite keeps the last id per connection.
    CurEmployeeId = std::int32_t(car->lastInsertId());
    w.DepartmentApply_Click();
    EXPECT_EQ(WorkDept, "AB");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "40.00");
    w.DepartmentsAll_Click();
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(WorkDept, "");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(w.MSFlexGrid1->rows() - 1, 2), "1150.00");
    // Later tests share this global, so it goes back to nobody.
    CurEmployeeId = 0;
}

TEST_F(ReportFrameTest, AllDatesTakeTheColumnsEndsOrTodayAndNarrowWindowsWiden) {
    FrmTestReport w;
    w.Form_Load();
    w.SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-01-31");
    EXPECT_EQ(w.Cmd结束日期->caption(), "2026-03-02");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(w.MSFlexGrid1->rows() - 1, 2), "1150.00");
    lib_->exec("DELETE FROM tdrink");
    w.SmartNetXpButton所有日期_Click();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w.Cmd开始日期->caption(), today);
    EXPECT_EQ(w.Cmd结束日期->caption(), today);

    w.show();
    w.resize(ui::TwipsToPixelsX(8000), w.height());
    // One pixel is 15 twips at 96 dpi, so the margin allows for rounding when the width is turned
    // into pixels and back.
    EXPECT_GE(ui::PixelsToTwipsX(w.width()), kReportMinWidth - 15);
}

TEST_F(ReportFrameTest, ALongRangeRunsWithProgressAndCancels) {
    FrmTestReport w;
    w.Form_Load();
    w.show();
    w.Cmd开始日期->setCaption("2025-01-01");
    w.Cmd结束日期->setCaption("2026-12-31");
    std::vector<int> done;
    bool disabledMeanwhile = false;
    // Set after Form_Load, so the slices of the load's own query are not recorded.
    w.onSliceDone = [&](int n, int total) {
        done.push_back(n);
        EXPECT_EQ(total, 24);
        EXPECT_TRUE(w.running());
        EXPECT_TRUE(w.progressFrame()->isVisible());
        disabledMeanwhile = !w.MSFlexGrid1->isEnabled() && w.cancelButton()->isEnabled();
        // Cancelling during the second of 24 slices must stop the run before a third is reported,
        // hence the list 1, 2.
        if (n == 2) w.cancelButton()->click();
    };
    w.SetSQL();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_FALSE(w.running());
    EXPECT_FALSE(w.progressFrame()->isVisible());
    EXPECT_TRUE(w.MSFlexGrid1->isEnabled());
}

TEST_F(ReportFrameTest, RunsInARowWaitAsOneAndACancelStopsTheRest) {
    FrmTestReport w;
    w.Form_Load();
    w.show();
    auto lib = db::Connection::open(LibDbPath());
    ReportQuery year(QStringLiteral("SELECT 名称, sum(价格) FROM tdrink"));
    year.dateRange("统计日期", QDate(2025, 1, 1), QDate(2025, 12, 31)).groupBy("名称");
    const ReportQuery day = year.on(QDate(2025, 6, 1));
    int slices = 0;
    const auto count = [&](const db::Rows&) { ++slices; };
    bool waitingBetween = false;
    {
        // While this object lives the window stays in its waiting state between runs, and a cancel
        // applies to the runs that follow as well. Leaving the block ends both.
        const FrmTestReport::RunsInARow row(w);
        EXPECT_TRUE(w.runSliced(*lib, year, count));
        EXPECT_EQ(slices, 12);
        waitingBetween = w.running() && w.progressFrame()->isVisible() && !w.MSFlexGrid1->isEnabled();
        w.onSliceDone = [&](int n, int) {
            if (n == 3) w.cancelButton()->click();
        };
        EXPECT_FALSE(w.runSliced(*lib, year, count));
        // Taken after the cancelled run, so the equal count below proves that neither the one-day
        // query nor the year read another slice.
        const int read = slices;
        EXPECT_FALSE(w.runSliced(*lib, day, count));
        EXPECT_FALSE(w.runSliced(*lib, year, count));
        EXPECT_EQ(slices, read);
    }
    EXPECT_TRUE(waitingBetween);
    EXPECT_FALSE(w.running());
    EXPECT_FALSE(w.progressFrame()->isVisible());
    EXPECT_TRUE(w.MSFlexGrid1->isEnabled());
    // The next run starts afresh.
    w.onSliceDone = {};
    EXPECT_TRUE(w.runSliced(*lib, year, count));
}

TEST(ReportChart, GridRowsBecomeSeriesWithoutTheTotalRow) {
    ui::FlexGrid g("g");
    g.bind({"名称", "金额", "数量"}, {{"茶", "10.50", "2"}, {"酒", "3", "1"}, {"合计", "13.50", "3"}});
    // Column 1 gives the labels, columns 2 and 3 one series each, and true leaves out the last
    // row, so the 13.50 of 合计 is not drawn beside its own parts.
    ChartRows rows = GridChartRows(g, 1, {2, 3}, true);
    EXPECT_EQ(rows.labels, QStringList({"茶", "酒"}));
    ASSERT_EQ(rows.series.size(), 2u);
    EXPECT_EQ(rows.series[0], (std::vector<double>{10.5, 3}));
    EXPECT_EQ(rows.series[1], (std::vector<double>{2, 1}));
    EXPECT_EQ(rows.dataRows, 2);
    ui::Chart pie("c");
    DrawChart(&pie, GridChartRows(g, 1, {2}, false), ui::Chart::Kind::Pie);
    EXPECT_EQ(pie.categories(), QStringList({"茶", "酒", "合计"}));
    EXPECT_TRUE(pie.legendVisible());
    // An empty grid gives one unnamed point of 0 so that the chart has something to draw; dataRows
    // stays 0 and tells it from a real row.
    g.bind({"名称", "金额"}, {});
    rows = GridChartRows(g, 1, {2}, false);
    EXPECT_EQ(rows.labels, QStringList{QString()});
    EXPECT_EQ(rows.series[0], std::vector<double>{0});
    EXPECT_EQ(rows.dataRows, 0);
}

}  // namespace
