/*
 * Tests the statistics and analysis of the cash book on two levels: RunStatistics, RunAnalysis and
 * PeriodLabels called directly, and the two report windows driven through their handlers and read
 * back from grid, chart and status bar. Entries and summary codes go in by SQL, AddEntry or
 * AddCashBook, then the sums are compared as "name=amount" strings. Decimals is a shared global
 * that shapes the amounts, so the first fixture sets it and puts it back. Modal windows need their
 * driver registered before the call that opens them. The second fixture keeps the shipped summary
 * code, where the first clears the code table.
 */
#include "Fixture.h"
#include "cashbook/CashBook.h"
#include "cashbook/CashBookSums.h"
#include "cashbook/Frm内部帐务分析.h"
#include "cashbook/Frm内部帐务统计.h"
#include "cashbook/Frm内部帐务登入.h"
#include "cashbook/Frm内部帐务编辑.h"
#include "common/Formats.h"
#include "common/Counters.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"
#include "reports/FreshSettings.h"

#include <QApplication>

using namespace cashbook;

namespace {

// Gives each test two decimals and an empty code table. Entries are not cleared here, so the exact
// sums in the tests count on the base fixture handing over a book without any.
class CashBookReportsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keepDecimals_ = Decimals;
        Decimals = 2;
        car_ = db::Connection::open(CarDbPath());
        // Codes present after the base set-up would add nodes beside those of tree() and change
        // which node a window selects first.
        car_->exec("DELETE FROM 内部帐务分类");
    }
    void TearDown() override {
        // The connection goes first, while what the base fixture set up is still in place.
        car_.reset();
        Decimals = keepDecimals_;
        WindowTest::TearDown();
    }
    void code(const QString& parent, const QString& key, const QString& name) {
        // A top-level code is stored with an empty parent, not with Null.
        car_->exec("INSERT INTO 内部帐务分类 (父代号, 代号, 名称) VALUES (?,?,?)", {parent, key, name});
    }
    // An empty amount stays Null.
    void entry(const QDate& day, const QString& code, QVariant amount) {
        car_->exec("INSERT INTO 内部帐务 (日期, 摘要代码, 金额) VALUES (?,?,?)", {day, code.isEmpty() ? QVariant() : code, amount});
    }
    // C1 stands for all; C2 with three sub-codes in text order, one with a child of its own.
    void tree() {
        // Text order puts C2-10 before C2-2, and the expected rows below follow it. C20 begins
        // with the text "C2" without lying below C2, so a plain prefix match would wrongly take it
        // in.
        code("", "C1", "全部");
        code("", "C2", "费用");
        code("C2", "C2-1", "房租");
        code("C2-1", "C2-1-3", "押金");
        code("C2", "C2-10", "水电");
        code("C2", "C2-2", "杂费");
        code("", "C20", "其他");
    }
    static QStringList rowsOf(const SubCodeSums& s) {
        QStringList out;
        // The amount is text already formatted with Decimals, so these comparisons check the
        // rounding and the trailing zeros too.
        for (const SubCodeSum& r : s.rows) out << r.name + "=" + r.amount;
        return out;
    }
    static QStringList rowsOf(const std::vector<PeriodSum>& rows) {
        QStringList out;
        // QString::number drops trailing zeros, so a sum of 15 reads "15" whatever Decimals says.
        for (const PeriodSum& r : rows) out << r.period + "=" + QString::number(r.sum);
        return out;
    }
    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        // Starts at row 0, so the heading row is part of the result; column 0 is left out.
        for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, 1) + "=" + g->textMatrix(r, 2);
        return out;
    }

    std::shared_ptr<db::Connection> car_;
    int keepDecimals_ = 2;
};

// The direct children of C2 as tree() stores them. Tests that pass this list need no rows in the
// code table, since RunStatistics gets its sub-codes from the caller.
const std::vector<SubCode> kSubs = {{"C2-1", "房租"}, {"C2-10", "水电"}, {"C2-2", "杂费"}};

// Both ends of the range count. An entry goes to the sub-code it carries or lies below, whatever
// the letter case; the entries of 1000 lie one day outside on either side and would stand out in
// any sum.
TEST_F(CashBookReportsTest, StatisticsGiveEachCodeToItsSubCodeOverTheWholeRange) {
    const QDate from(2024, 1, 31), to(2024, 3, 1);
    entry(from, "C2-1", 10);          // on the start date
    entry(to, "c2-1-3", 2.5);         // on the end date, below C2-1, another letter case
    entry({2024, 2, 10}, "C2-10", 7);
    entry({2024, 2, 11}, "C2-2", -3);
    entry({2024, 2, 12}, "C2", 100);   // the code itself: no row
    entry({2024, 2, 12}, "", 50);      // no code
    entry({2024, 2, 12}, "C20", 4);    // not below C2
    entry({2024, 2, 12}, "C2-2", {});  // no amount
    entry({2024, 3, 2}, "C2-1", 1000); // after the range
    entry({2024, 1, 30}, "C2-1", 1000);

    // C2-1 gets 10 + 2.5 = 12.50, C2-10 gets 7 and C2-2 gets -3, its Null amount adding nothing.
    // The total is 12.5 + 7 - 3 = 16.50, so the 100 on C2 itself, the 50 without a code and the 4
    // on C20 are in neither.
    const SubCodeSums s = RunStatistics(*car_, "C2", kSubs, from, to);
    EXPECT_EQ(rowsOf(s), (QStringList{"房租=12.50", "水电=7.00", "杂费=-3.00"}));
    EXPECT_EQ(s.total, "16.50");

    // Nothing in the range: every sub-code with the formatted zero.
    EXPECT_EQ(rowsOf(RunStatistics(*car_, "C2", kSubs, {2023, 1, 1}, {2023, 12, 31})),
              (QStringList{"房租=0.00", "水电=0.00", "杂费=0.00"}));
    // No sub-codes: no rows, total zero.
    const SubCodeSums none = RunStatistics(*car_, "C2-2", {}, from, to);
    // C2-2 does have an entry of -3 in this range, yet without sub-codes it makes no row and does
    // not reach the total.
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.total, "0.00");
}

// With no decimals each 0.4 is shown as 0. Adding the raw values would give 0.8 and a total of 1,
// which would not match the rows above it.
TEST_F(CashBookReportsTest, StatisticsTotalAddsTheRoundedRows) {
    Decimals = 0;
    entry({2024, 5, 1}, "C2-1", 0.4);
    entry({2024, 5, 1}, "C2-10", 0.4);
    const SubCodeSums s = RunStatistics(*car_, "C2", kSubs, {2024, 5, 1}, {2024, 5, 1});
    EXPECT_EQ(rowsOf(s), (QStringList{"房租=0", "水电=0", "杂费=0"}));
    EXPECT_EQ(s.total, "0");
    // Seven decimals make the call throw instead of returning figures. TearDown restores the
    // setting afterwards.
    Decimals = 7;
    EXPECT_THROW(RunStatistics(*car_, "C2", kSubs, {2024, 5, 1}, {2024, 5, 1}), std::exception);
}

// The range runs over a change of year and ends on a leap day that has an entry, so both the
// grouping and the last day are covered.
TEST_F(CashBookReportsTest, AnalysisByPeriodAcrossSlices) {
    tree();
    entry({2023, 11, 5}, "C2-1", 10);
    entry({2023, 11, 5}, "C2-10", 5);
    entry({2023, 12, 1}, "", 3);  // no code: counted for all only
    entry({2024, 1, 15}, "C2-1-3", 2);
    entry({2024, 2, 29}, "C20", 1);
    entry({2024, 11, 20}, "C2-2", 100);  // outside the range
    const QDate from(2023, 11, 1), to(2024, 2, 29);

    // An empty key takes in every entry, with or without a code. November 2023 is 10 + 5 = 15, and
    // the year 2023 adds December's 3 to make 18. For C2 the 3 without a code and the 1 on C20
    // drop out; for C2-1 only its own 10 and the 2 of C2-1-3 remain.
    struct Case {
        Period period;
        QString key;
        QStringList rows;
    } cases[] = {
        {Period::Month, "", {"2023年11月=15", "2023年12月=3", "2024年1月=2", "2024年2月=1"}},
        {Period::Year, "", {"2023=18", "2024=3"}},
        {Period::Day, "C2", {"2023-11-05=15", "2024-01-15=2"}},
        {Period::Day, "C2-1", {"2023-11-05=10", "2024-01-15=2"}},
        {Period::Month, "C20", {"2024年2月=1"}},
    };
    // The rows must come in time order, and a day without entries gets no row. The key is streamed
    // so that a failure tells which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(RunAnalysis(*car_, c.period, c.key, from, to)), c.rows) << c.key.toStdString();
    // November of two years: two rows.
    EXPECT_EQ(rowsOf(RunAnalysis(*car_, Period::Month, "", from, {2024, 11, 30})),
              (QStringList{"2023年11月=15", "2023年12月=3", "2024年1月=2", "2024年2月=1", "2024年11月=100"}));
}

// Eleven rows keep the full date. Once there are more than that, the year is cut off to make room,
// but only from labels long enough.
TEST_F(CashBookReportsTest, DayLabelsShortenFromTwelveRows) {
    std::vector<PeriodSum> rows;
    for (int d = 1; d <= 11; ++d) rows.push_back({QDate(2024, 5, d).toString("yyyy-MM-dd"), 1});
    EXPECT_EQ(PeriodLabels(rows).front(), "2024-05-01");
    // These two are written without leading zeros. The first has 8 characters and stays whole; the
    // second has 9 and loses "2006-", leaving "5-17".
    rows.push_back({"2006-5-7", 1});
    rows.push_back({"2006-5-17", 1});
    const QStringList labels = PeriodLabels(rows);
    EXPECT_EQ(labels.front(), "05-01");
    EXPECT_EQ(labels[11], "2006-5-7");
    EXPECT_EQ(labels[12], "5-17");
}

// Walks one window through its three views and several nodes. The grid is filled in every view,
// even while hidden, which is why its cells can be compared before the table is chosen.
TEST_F(CashBookReportsTest, StatisticsWindowTableBarsPieAndEmptyNode) {
    tree();
    const QDate today = QDate::currentDate();
    entry(today, "C2-1", 10);
    entry(today, "C2-1-3", 2.5);
    entry(today, "C2-2", -3);
    AddCashBook("采购", "现金", 80, "张三", "货款");  // no code: counts nowhere

    Frm内部帐务统计 w;
    w.Form_Load();
    w.show();
    EXPECT_EQ(w.windowTitle(), "内部帐务统计");
    EXPECT_TRUE(w.Opt直方图->isChecked());
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    EXPECT_EQ(w.DTPicker1->value(), today);  // nothing remembered
    EXPECT_EQ(w.statusBar()->panelText(1), "合计金额");

    // The handler is called by hand after the selection. The payment written by AddCashBook has no
    // code, so it does not appear below C2, and the total is 12.50 + 0 - 3 = 9.50.
    w.TreeView1->selectKey("C2");
    w.TreeView1_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"摘要=金额", "房租=12.50", "水电=0.00", "杂费=-3.00"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "9.50");
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(2), 6);
    EXPECT_FALSE(w.MSFlexGrid1->isVisible());
    // Bars only for the rows above 0.
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), QStringList{"房租"});

    w.Opt饼图->click();
    // The pie keeps all three sub-codes, also the zero and the negative one that the bars leave
    // out.
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Pie);
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"房租", "水电", "杂费"}));
    w.Opt表格->click();
    EXPECT_TRUE(w.MSFlexGrid1->isVisible());
    EXPECT_EQ(w.statusBar()->panelText(2), "9.50");
    // In the table view the chart stands to the right of the grid instead of over it.
    EXPECT_GT(w.MSChart1->x(), w.MSFlexGrid1->x() + w.MSFlexGrid1->width());

    // A node without sub-codes stands among its siblings.
    w.Opt直方图->click();
    w.TreeView1->selectKey("C2-2");
    w.TreeView1_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"摘要=金额", "房租=12.50", "水电=0.00", "杂费=-3.00"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "9.50");
    // No node: the heading row, total zero, one unlabelled bar of 0; the pie has no slices.
    w.TreeView1->clearSelection();
    w.TreeView1_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), QStringList{"摘要=金额"});
    EXPECT_EQ(w.statusBar()->panelText(2), "0.00");
    EXPECT_EQ(w.MSChart1->categories(), QStringList{""});
    w.Opt饼图->click();
    EXPECT_TRUE(w.MSChart1->categories().isEmpty());

    // A changed date queries at once.
    w.TreeView1->selectKey("C2");
    // No click handler follows here: setting the picker is enough. All entries are dated today, so
    // a range starting tomorrow brings the total to zero.
    w.DTPicker1->setValue(today.addDays(1));
    EXPECT_EQ(w.statusBar()->panelText(2), "0.00");
}

// The later entry is inserted first, so the range must come from the smallest and largest date and
// not from the order of the rows.
TEST_F(CashBookReportsTest, AllDatesTakesTheFirstAndLastEntryInBothWindows) {
    tree();
    entry({2021, 3, 1}, "C2-1", 4);
    entry({2019, 6, 1}, "C2-1", 6);

    Frm内部帐务统计 s;
    s.Form_Load();
    s.show();
    s.TreeView1->selectKey("C2");
    s.SmartNetXpButton所有日期_Click();
    EXPECT_EQ(s.DTPicker1->value(), QDate(2019, 6, 1));
    EXPECT_EQ(s.DTPicker2->value(), QDate(2021, 3, 1));
    // Both entries are on C2-1, the first sub-code: 4 + 6 = 10.
    EXPECT_EQ(s.MSFlexGrid1->textMatrix(1, 2), "10.00");
    // The start date is remembered by 返回, read at the next opening.
    s.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetState("内部帐务统计开始日期"), "2019-06-01");
    // A second window object, so the date can only come from the stored state and not from a field
    // of the first.
    Frm内部帐务统计 again;
    again.Form_Load();
    EXPECT_EQ(again.DTPicker1->value(), QDate(2019, 6, 1));

    Frm内部帐务分析 a;
    a.Form_Load();
    a.show();
    a.SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(a.Cmd开始日期->caption(), "2019-06-01");
    EXPECT_EQ(a.Cmd结束日期->caption(), "2021-03-01");
    EXPECT_EQ(a.MSChart1->categories(), (QStringList{"2019-06-01", "2021-03-01"}));

    // With an empty book there is no first entry to take, and the start date falls back to today.
    car_->exec("DELETE FROM 内部帐务");
    a.SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(a.Cmd开始日期->caption(), QDate::currentDate().toString("yyyy-MM-dd"));
}

// The window opens on a range beginning 300 days back. The entry on that day counts, and the 1000
// one day earlier must not appear.
TEST_F(CashBookReportsTest, AnalysisWindowOpensOnTheLastDaysAndSwitchesChartsWithoutQuerying) {
    tree();
    const QDate today = QDate::currentDate();
    entry(today, "C2-1", 10);
    entry(today.addDays(-300), "C20", 5);
    entry(today.addDays(-301), "C2-1", 1000);

    Frm内部帐务分析 a;
    a.Form_Load();
    a.show();
    EXPECT_EQ(a.windowTitle(), "内部帐务分析");
    EXPECT_TRUE(a.Opt按日分析->isChecked());
    EXPECT_TRUE(a.Opt折条图->isChecked());
    EXPECT_FALSE(a.MSFlexGrid1->isVisible());
    EXPECT_EQ(a.Cmd开始日期->caption(), today.addDays(-300).toString("yyyy-MM-dd"));
    EXPECT_EQ(a.MSChart1->kind(), ui::Chart::Kind::Line);
    // The entry on C20 is listed, so the node selected at the start stands for all codes.
    EXPECT_EQ(rowsOf(a.Rows), (QStringList{today.addDays(-300).toString("yyyy-MM-dd") + "=5",
                                           today.toString("yyyy-MM-dd") + "=10"}));

    a.TreeView1->selectKey("C2");
    a.TreeView1_Click();
    // Below C2 only today's 10 is left, which gives a single day.
    EXPECT_EQ(a.Rows.size(), 1u);
    car_->exec("DELETE FROM 内部帐务");  // a redraw that queried would find nothing
    a.Opt直方图->click();
    EXPECT_EQ(a.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(a.MSChart1->categories(), QStringList{today.toString("yyyy-MM-dd")});
    // Unlike the chart type, a change of period does query again. The entries were deleted above,
    // so the chart is now empty.
    a.Opt按年分析->click();
    EXPECT_TRUE(a.MSChart1->categories().isEmpty());
}

}  // namespace

namespace {

TEST_F(CashBookReportsTest, LongRangesOpenModallyAndCancelShowsNoFigures) {
    tree();
    const QDate today = QDate::currentDate();
    entry(today.addDays(-200), "C2-1", 10);
    entry(today, "C2-1", 5);
    // The stored start date makes the statistics window open over a whole year, far enough back to
    // hold the entry of 200 days ago.
    SetState("内部帐务统计开始日期", today.addDays(-365).toString("yyyy-MM-dd"));

    // Opened as the main window opens them, over ranges of many month slices.
    QStringList seen;
    // The driver is found by the window's name and runs while Run() is in its modal loop. It has
    // to close the dialog itself, or Run() would not return.
    ui::OnModal("Frm内部帐务统计", [&](QDialog* d) {
        seen << static_cast<Frm内部帐务统计*>(d)->statusBar()->panelText(2);
        d->reject();
    });
    ui::OnModal("Frm内部帐务分析", [&](QDialog* d) {
        seen << QString::number(static_cast<Frm内部帐务分析*>(d)->Rows.size());
        d->reject();
    });
    Frm内部帐务统计::Run();
    Frm内部帐务分析::Run();
    EXPECT_EQ(seen, (QStringList{"15.00", "2"}));  // the first node C1 has no sub-codes: the top level
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());

    Frm内部帐务统计 w;
    w.Form_Load();
    w.show();
    w.TreeView1->selectKey("C2");
    w.TreeView1_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "15.00");
    // The hook is called after a slice and cancels the query while others are still to come. The
    // same query has just given 15.00, so the zero below comes from the cancel and not from
    // missing entries.
    w.onSliceDone = [&](int, int) { w.cancelButton()->click(); };
    w.TreeView1_Click();
    // Only the heading row is left: sums over a part of the range must not pass for the result.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.statusBar()->panelText(2), "0.00");
}

}  // namespace

namespace {

// A fresh program folder: the shipped summary code 所有摘要 (C1) and nothing below it.
class FreshCashBookTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The settings are built after the base set-up and destroyed before its teardown; holding
        // them in an optional allows that order.
        settings_.emplace();
    }
    void TearDown() override {
        settings_.reset();
        WindowTest::TearDown();
    }
    static QStringList rowsOf(const SubCodeSums& s) {
        QStringList out;
        for (const SubCodeSum& r : s.rows) out << r.name + "=" + r.amount;
        return out;
    }
    static QStringList rowsOf(const std::vector<PeriodSum>& rows) {
        QStringList out;
        for (const PeriodSum& r : rows) out << r.period + "=" + QString::number(r.sum);
        return out;
    }
    std::optional<FreshSettings> settings_;
};

TEST_F(FreshCashBookTest, StatisticsShowAnEntryJustSavedUnderTheShippedCode) {
    auto car = db::Connection::open(CarDbPath());
    // As the list's 添加 and the editor save it: under the selected code, today, then its amount.
    const qint64 id = AddEntry(*car, QDate::currentDate(), QStringLiteral("所有摘要"), QStringLiteral("C1"), {});
    // AddEntry writes the row without an amount. It is filled in by loading, changing and saving
    // the entry, as two separate steps.
    Entry e = *LoadEntry(*car, id);
    e.amount = 25.5;
    ASSERT_TRUE(SaveEntry(*car, e));

    Frm内部帐务统计 w;
    w.Form_Load();
    w.show();
    // Lets the events queued by show() run before the window is read.
    QApplication::processEvents();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    w.Opt表格->click();
    // One heading row and one for C1, which has no sub-codes and therefore stands among its
    // siblings, here itself alone. ASSERT stops the test before a missing row is read.
    ASSERT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "所有摘要");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "25.50");
    EXPECT_EQ(w.statusBar()->panelText(2), "25.50");
    EXPECT_EQ(w.MSChart1->categories(), QStringList{"所有摘要"});
}

// The list's 添加 with the top node 所有摘要 selected, the amount typed in the editor: the
// entry is filed under the list's first code, so the statistics show it.
TEST_F(FreshCashBookTest, AnEntryAddedUnderTheTopNodeCarriesTheFirstCode) {
    Frm内部帐务登入 list;
    list.Form_Load();
    list.SetSQL();
    // Tree positions count from 1, so this is the top node.
    ASSERT_EQ(list.TreeView1->selectedIndex(), 1);
    // Registered before the add button is pressed, because that call opens the editor and comes
    // back only when it is closed.
    ui::OnModal("Frm内部帐务编辑", [](QDialog* d) {
        auto* e = static_cast<Frm内部帐务编辑*>(d);
        EXPECT_EQ(e->Text5->text(), "C1");
        e->Text3->setText("25.5");
        e->SmartNetXpButton确认明细_Click();
    });
    list.SmartNetXpButton添加_Click();
    const db::Rows r = db::Connection::open(CarDbPath())->query("SELECT 摘要代码, 金额 FROM 内部帐务");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), "C1");
    EXPECT_EQ(r.rows[0][1].toDouble(), 25.5);

    Frm内部帐务统计 w;
    w.Form_Load();
    w.show();
    QApplication::processEvents();
    w.Opt表格->click();
    ASSERT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "25.50");
    EXPECT_EQ(w.statusBar()->panelText(2), "25.50");
}

// A supplier payment (支出 30) and a sale (收入 7.50) that AddCashBook wrote count beside an
// entry of 10 typed in the list: in the list, its total, the printout, the statistics and the
// analysis. The editor shows the payment's 30 and saving keeps it, counted once.
TEST_F(FreshCashBookTest, RowsTheBookWroteCountWithTheirPaymentOrSale) {
    auto car = db::Connection::open(CarDbPath());
    // None of the three entries of this test has a code, so every figure also shows that entries
    // without one are not lost.
    const qint64 typed = AddEntry(*car, QDate::currentDate(), QStringLiteral("杂费"), {}, {});
    Entry e = *LoadEntry(*car, typed);
    e.amount = 10;
    ASSERT_TRUE(SaveEntry(*car, e));
    AddCashBook("采购", "现金", 30, "王", "供应商甲");
    AddCashBook("销售", "现金", 7.5, "王", "零售");
    // The payment is found again by its content, as AddCashBook is not asked for a row number
    // here.
    const qint64 payment = car->scalar("SELECT 编号 FROM 内部帐务 WHERE 内容='采购'").toLongLong();

    const QDate today = QDate::currentDate();
    const ListFilter all{today, today, {}, {}, Sort::Input};
    // Compares every way to the total: 10 + 30 + 7.5 = 47.5. It runs before and after the payment
    // is saved in the editor, and the trace names the step that failed.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(ListTotal(*car, all), 47.5);
        EXPECT_DOUBLE_EQ(ReadListTotals(*car, all).amount, 47.5);
        QStringList printed;
        for (const QStringList& row : PrintRows(*car, all)) printed << row.value(3);
        EXPECT_EQ(printed, QStringList({"10.00", "30.00", "7.50"}));
        // At the top level the entries without a code count under the first code, C1.
        const SubCodeSums top = RunStatistics(*car, {}, {{"C1", "所有摘要"}}, today, today);
        EXPECT_EQ(rowsOf(top), QStringList{"所有摘要=47.50"});
        EXPECT_EQ(top.total, "47.50");
        EXPECT_EQ(rowsOf(RunAnalysis(*car, Period::Day, {}, today, today)),
                  QStringList{today.toString("yyyy-MM-dd") + "=47.5"});
    };
    check("as written");

    Frm内部帐务登入 list;
    list.Form_Load();
    list.SetSQL();
    EXPECT_EQ(list.statusBar()->panelText(2), "47.50");
    QStringList cells;
    for (int row = 1; row < list.MSFlexGrid1->rows(); ++row) cells << list.MSFlexGrid1->textMatrix(row, col::金额 + 1);
    EXPECT_EQ(cells, QStringList({"10.00", "30.00", "7.50"}));

    Entry p = *LoadEntry(*car, payment);
    EXPECT_DOUBLE_EQ(p.amount, 30);
    // Saving writes the 30 into the entry's own amount. If the payment were then still added to
    // it, the second check would find 77.5.
    ASSERT_TRUE(SaveEntry(*car, p));
    EXPECT_DOUBLE_EQ(car->scalar("SELECT 金额 FROM 内部帐务 WHERE 编号=?", {payment}).toDouble(), 30);
    check("saved in the editor");

    // Below the top node a row without a code is the top node's own: in no sub-code.
    car->exec("INSERT INTO 内部帐务分类 (父代号, 代号, 名称) VALUES ('C1', 'C1-1', '房租')");
    EXPECT_EQ(rowsOf(RunStatistics(*car, "C1", {{"C1-1", "房租"}}, today, today)), QStringList{"房租=0.00"});
}

}  // namespace
