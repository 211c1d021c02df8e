/*
 * Checks the sums of settled bills by day, month and year, first as plain query rows and then
 * through the analysis window. The first fixture writes bills into libtab, builds a query with
 * PeriodQuery and reads it with RunPeriodSums. The second adds the shared department, decimals and
 * stored start date that the window depends on. Window tests insert their bills before Form_Load,
 * then change a caption, an option or the department, trigger a new query and compare the grid and
 * chart. Those shared values outlive a test, so the fixture clears or restores them around each
 * one.
 */
#include "Fixture.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "reports/Frm收银营业分析.h"
#include "common/ReportQuery.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>

using namespace reports;

namespace {

class PeriodTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lib_ = db::Connection::open(LibDbPath());
    }
    // The connection is let go before the base fixture tears down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        lib_.reset();
        WindowTest::TearDown();
    }
    // The price is bound twice, as 价格 and as 实收, so the bill counts as fully received. The day is
    // text in the form yyyy-MM-dd.
    void bill(const QString& day, const QString& dept, double price) {
        lib_->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES ('1',?,?,?,1,?)",
                   {dept, price, price, day});
    }
    // An empty department is passed on as well and means no restriction: the month test gets 中餐
    // and 西餐 rows from the same call.
    db::Rows run(Period p, const QDate& from, const QDate& to, const QString& dept = {}) {
        ReportQuery q = PeriodQuery(p, "libtab", "统计日期", "价格", from, to);
        q.department("部门", dept);
        return RunPeriodSums(*lib_, q);
    }
    // The rows as "key=sum" texts.
    static QStringList texts(const db::Rows& r) {
        QStringList out;
        // QString::number keeps six significant digits, so 60.5 stays "60.5" but a sum of 1234567
        // would read "1.23457e+06". Keep the test amounts small.
        for (const auto& row : r.rows) out << row[0].toString() + u'=' + QString::number(row[1].toDouble());
        return out;
    }
    std::shared_ptr<db::Connection> lib_;
};

// The key holds year and month. Grouped by month number alone, January 2023 (1) and January 2024
// (100) would merge into 101 and leave 12 rows instead of 12 + 3 = 15.
TEST_F(PeriodTest, ByMonthTheSameMonthOfTwoYearsIsTwoRows) {
    // Every month of 2023 and the first three of 2024, and one bill on each side of the range.
    for (int m = 1; m <= 12; ++m) bill(QDate(2023, m, 15).toString("yyyy-MM-dd"), "中餐", m);
    bill("2024-01-01", "中餐", 100);
    bill("2024-02-29", "西餐", 200);
    bill("2024-03-31", "中餐", 300);
    // This day and 2024-04-01 lie one day outside the range, while the bill on 2024-03-31 lies on
    // its end and must count. The large amounts make a leak obvious.
    bill("2022-12-31", "中餐", 5000);
    bill("2024-04-01", "中餐", 7000);

    const db::Rows r = run(Period::Month, QDate(2023, 1, 1), QDate(2024, 3, 31));
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r.columns, QStringList({"Expr1000", "金额"}));
    EXPECT_EQ(texts(r).mid(0, 2), QStringList({"2023-01=1", "2023-02=2"}));
    EXPECT_EQ(texts(r).mid(11), QStringList({"2023-12=12", "2024-01=100", "2024-02=200", "2024-03=300"}));
    // Index 12 is the first row after the twelve months of 2023, with the key "2024-01"; the label
    // drops the leading zero of the month.
    EXPECT_EQ(PeriodLabel(Period::Month, r.rows[12][0]), "2024年1月");
    EXPECT_EQ(PeriodLabel(Period::Year, 2024), "2024");
    EXPECT_EQ(PeriodLabel(Period::Day, "2024-01-05"), "2024-01-05");

    // A range from November on: the months in the order of the calendar.
    EXPECT_EQ(texts(run(Period::Month, QDate(2023, 11, 1), QDate(2024, 2, 29))),
              QStringList({"2023-11=11", "2023-12=12", "2024-01=100", "2024-02=200"}));
    // One department, bound: the other's February is gone.
    EXPECT_EQ(texts(run(Period::Month, QDate(2024, 1, 1), QDate(2024, 3, 31), "中餐")),
              QStringList({"2024-01=100", "2024-03=300"}));
}

TEST_F(PeriodTest, ByYearAndByDay) {
    bill("2023-06-01", "中餐", 10.5);
    bill("2023-06-01", "A'B", 20);
    bill("2023-07-02", "中餐", 30);
    bill("2024-01-05", "中餐", 40);
    bill("2024-01-05", "a'b", 1);
    bill("2024-01-05", "AB", 2);
    lib_->exec("INSERT INTO libtab (台号, 部门, 价格) VALUES ('9', '中餐', 999)");  // still open: no business date

    // The year 2023 adds up to 10.5 + 20 + 30 = 60.5 and 2024 to 40 + 1 + 2 = 43. Department A'B
    // finds 20 and, through a'b, 1, but not the 2 of AB.
    const struct {
        Period period;
        QDate from, to;
        QString dept;
        QStringList want;
        QString heading;
    } cases[] = {
        {Period::Year, {2023, 1, 1}, {2024, 12, 31}, {}, {"2023=60.5", "2024=43"}, "Expr1000"},
        {Period::Year, {2023, 6, 1}, {2023, 6, 30}, {}, {"2023=30.5"}, "Expr1000"},
        {Period::Day, {2023, 6, 1}, {2024, 1, 5}, {}, {"2023-06-01=30.5", "2023-07-02=30", "2024-01-05=43"}, "统计日期"},
        // A quote is part of the value; the column ignores letter case, as the department does everywhere.
        {Period::Day, {2023, 1, 1}, {2024, 12, 31}, "A'B", {"2023-06-01=20", "2024-01-05=1"}, "统计日期"},
        {Period::Day, {2024, 1, 5}, {2023, 6, 1}, {}, {}, "统计日期"},  // reversed: nothing
        {Period::Month, {2023, 1, 1}, {2024, 12, 31}, "无此部门", {}, "Expr1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from.toString() + " " + c.dept).toStdString());
        const db::Rows r = run(c.period, c.from, c.to, c.dept);
        EXPECT_EQ(texts(r), c.want);
        // A result without rows may come without columns too, and front() on an empty list is
        // undefined, so the heading is checked only when there is one.
        if (!r.columns.isEmpty()) { EXPECT_EQ(r.columns.front(), c.heading); }
    }
}

TEST_F(PeriodTest, AnyTableDateColumnAndSum) {
    // The lines by the day they were ordered, the sum an expression, through a qualified column.
    lib_->exec("INSERT INTO tdrink (名称, 份数, 成本, 日期, 统计日期) VALUES ('茶', 2, 8, '2024-03-01', '2024-03-02')");
    lib_->exec("INSERT INTO tdrink (名称, 份数, 成本, 日期, 统计日期) VALUES ('酒', 3, 5, '2024-03-01', '2024-03-01')");
    // Both lines were ordered on 2024-03-01, giving 2 × 8 + 3 × 5 = 31. Filtering by 统计日期 would
    // lose the first line and give 15.
    ReportQuery q = PeriodQuery(Period::Day, "tdrink", "tdrink.日期", "成本 * 份数", QDate(2024, 3, 1),
                                QDate(2024, 3, 1), "成本额");
    const db::Rows r = RunPeriodSums(*lib_, q);
    EXPECT_EQ(r.columns, QStringList({"日期", "成本额"}));
    EXPECT_EQ(texts(r), QStringList({"2024-03-01=31"}));

    // Cancelled before the second month: what was read, and not complete.
    bool complete = true;
    ReportQuery longer = PeriodQuery(Period::Month, "tdrink", "日期", "成本", QDate(2024, 3, 1), QDate(2024, 5, 1));
    // The callback returns true to go on. It turns false once one slice is done, with later months
    // of the range still to come. The flag starts as true, so the call itself has to write the
    // false.
    RunPeriodSums(*lib_, longer, [](int done, int) { return done < 1; }, &complete);
    EXPECT_FALSE(complete);
}

// ---- the window

class BusinessAnalysisTest : public PeriodTest {
protected:
    void SetUp() override {
        PeriodTest::SetUp();
        CurDept.clear();
        WorkDept.clear();
        keepDecimals_ = Decimals;
        Decimals = 2;
        // Form_Load takes its start date from this stored state, which makes the opening range
        // begin at a known day.
        SetCashState("收银营业分析开始日期", "2023-01-01");
    }
    void TearDown() override {
        CurDept.clear();
        WorkDept.clear();
        // Decimals is shared by the whole process; left at 2 it would change how later tests
        // format amounts.
        Decimals = keepDecimals_;
        PeriodTest::TearDown();
    }
    std::int16_t keepDecimals_ = 0;
    // Row 0 is the heading and is included, so a grid without data still gives one entry. Column 0
    // is left out.
    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, 1) + u'=' + g->textMatrix(r, 2);
        return out;
    }
};

TEST_F(BusinessAnalysisTest, ByMonthOverTwoYearsEachMonthOfEachYearIsARowOfOneSeries) {
    for (int m = 1; m <= 12; ++m) bill(QDate(2023, m, 10).toString("yyyy-MM-dd"), "中餐", 10 * m);
    bill("2024-01-20", "西餐", 1.5);
    bill("2024-03-31", "中餐", 3);
    bill("2024-04-01", "中餐", 1000);

    Frm收银营业分析 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "营业分析");
    EXPECT_EQ(w.Cmd开始日期->caption(), "2023-01-01");
    EXPECT_EQ(w.Cmd结束日期->caption(), BusinessDate());
    EXPECT_TRUE(w.Opt按日分析->isChecked());
    EXPECT_TRUE(w.Opt折条图->isChecked());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Line);
    EXPECT_EQ(w.statusBar()->panelText(1), "F1:帮助     ESC:返回");
    EXPECT_EQ(w.helpTopic(), 2190);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 1), "统计日期");

    w.Cmd结束日期->setCaption("2024-03-31");
    w.Opt按月分析->click();
    // One heading, twelve months of 2023 and two of 2024: February has no bill yet and gets no
    // row, so March 2024 follows January at row 14.
    ASSERT_EQ(w.MSFlexGrid1->rows(), 15);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), "金额");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "2023年1月");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "10.00");  // each January alone, as an amount
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(12, 1), "2023年12月");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(13, 1), "2024年1月");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(13, 2), "1.50");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(14, 1), "2024年3月");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(14, 2), "3.00");
    EXPECT_EQ(w.MSChart1->seriesCount(), 1);
    EXPECT_EQ(w.MSChart1->categories().size(), 14);
    EXPECT_EQ(w.MSChart1->categories().front(), "2023年1月");

    // 直方图 changes the chart type only; the period option keeps it.
    const QStringList before = gridRows(w.MSFlexGrid1);
    // This bill is added behind the window's back. If the chart option queried again, a row for
    // 2024年2月 would appear and the comparison with the earlier grid would fail.
    bill("2024-02-01", "中餐", 500);
    w.Opt直方图->click();
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(gridRows(w.MSFlexGrid1), before);
    EXPECT_EQ(w.MSChart1->categories().size(), 14);
    w.Opt按年分析->click();
    // The year option does query again and picks up the 500: 1.5 + 500 + 3 = 504.50. For 2023 it
    // is 10 × (1 + … + 12) = 780.
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"Expr1000=金额", "2023=780.00", "2024=504.50"}));
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"2023", "2024"}));

    // Without a row: the heading row and one unlabelled bar of 0.
    w.Cmd开始日期->setCaption("2025-01-01");
    // The end date is still 2024-03-31, so the range is reversed and finds nothing.
    w.Opt按日分析->click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), QStringList{"统计日期=金额"});
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
    EXPECT_EQ(w.MSChart1->seriesCount(), 1);
}

TEST_F(BusinessAnalysisTest, TheDepartmentInForceIsWorkDept) {
    bill("2024-05-01", "中餐", 10);
    bill("2024-05-01", "O'Neil", 20);
    bill("2024-05-02", "o'neil", 5);
    bill("2024-05-02", "西餐", 40);
    // The value stands inside an SQL literal here, so its apostrophe is doubled; the stored name
    // is O'Neil.
    db::Connection::open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('中餐'), ('O''Neil')");
    // This must be set before Form_Load, which copies it into WorkDept and the combo box.
    CurDept = QStringLiteral("中餐");

    Frm收银营业分析 w;
    w.Form_Load();
    EXPECT_EQ(WorkDept, "中餐");
    EXPECT_EQ(w.DBCombo1->text(), "中餐");
    w.Cmd开始日期->setCaption("2024-05-01");
    w.Cmd结束日期->setCaption("2024-05-31");
    w.SetSQL();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"统计日期=金额", "2024-05-01=10.00"}));

    // A typed department counts only once 切换部门 takes it; no right is asked.
    w.DBCombo1->setText("O'Neil");
    w.SetSQL();
    // Heading and one row: SetSQL still filters by WorkDept, 中餐. O'Neil would have given three
    // entries.
    EXPECT_EQ(gridRows(w.MSFlexGrid1).size(), 2);
    w.SmartNetXpButton查询_Click();
    EXPECT_TRUE(ui::LastMessage().isEmpty());
    EXPECT_EQ(WorkDept, "O'Neil");
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"统计日期=金额", "2024-05-01=20.00", "2024-05-02=5.00"}));
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(WorkDept, "");
    // With WorkDept empty the days add up over all departments: 10 + 20 = 30 and 5 + 40 = 45.
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"统计日期=金额", "2024-05-01=30.00", "2024-05-02=45.00"}));
}

TEST_F(BusinessAnalysisTest, AllDatesAndEscInTheChart) {
    bill("2023-02-03", "中餐", 1);
    bill("2024-11-30", "中餐", 2);
    lib_->exec("INSERT INTO libtab (台号, 部门, 价格) VALUES ('9', '中餐', 999)");  // open: no business date
    Frm收银营业分析 w;
    w.Form_Load();
    // 所有日期: the first and last business date of the settled bills; none: today's calendar date.
    w.SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2023-02-03");
    EXPECT_EQ(w.Cmd结束日期->caption(), "2024-11-30");
    EXPECT_EQ(w.MSFlexGrid1->rows(), 3);
    lib_->exec("DELETE FROM libtab");
    w.SmartNetXpButton显示所有日期_Click();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w.Cmd开始日期->caption(), today);
    EXPECT_EQ(w.Cmd结束日期->caption(), today);

    w.Cmd开始日期->setCaption("2024-06-01");
    w.show();
    w.MSChart1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the chart, not the window, so this covers Esc while a child has the focus.
    // sendEvent returns after handling, so the results can be checked at once and the event may
    // live on the stack.
    QApplication::sendEvent(w.MSChart1, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(GetCashState("收银营业分析开始日期"), "2024-06-01");
}

}  // namespace
