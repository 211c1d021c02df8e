/*
 * Checks the sums of card charges by card type over a date range, first from the query itself and
 * then as the window shows them in its grid, chart and status bar. The fixture's cards and charges
 * give the expected figures: 150 and 30, 180 together. The window reads in slices that arrive
 * after SetSQL, so the tests wait on rowsAsTheyCome() before they look, and one of them holds the
 * reading after its first slice to see the state in between. The start date passes from one window
 * to the next through the cash state, written on closing.
 */
#include "Fixture.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "HeldRead.h"
#include "members/Frm会员统计.h"
#include "members/MemberStatistics.h"
#include "platform/db/Database.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>

using namespace members;

namespace {

// January and March each give a single day to this range, which makes the first slice of a reading
// by months easy to predict.
const QDate kFrom(2026, 1, 31), kTo(2026, 3, 1);

// Three charges count: 100 and 50 on two cards of one type, 30 on another. Those outside, and the
// cards' own 金额, are 1000 each, so one counted by mistake cannot be overlooked.
class MemberStatisticsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        decimals_ = Decimals;
        Decimals = 2;
        auto c = db::Connection::open(CardDbPath());
        for (const auto& [no, type] : {std::pair{"000001", "金卡"}, {"000002", "银卡"}, {"000003", "金卡"}})
            c->exec("INSERT INTO 会员表 (卡号, 类型, 性质, 金额) VALUES (?,?,?,?)",
                    {QString(no), QString::fromUtf8(type), QStringLiteral("有效"), 1000.0});
        const struct {
            const char* card;
            QDate day;
            const char* dept;
            double amount;
        } charges[] = {
            {"000001", kFrom, "中餐", 100},                  // first day of the range, last of January
            {"000003", kTo, "KTV", 50},                      // last day of the range
            {"000002", QDate(2026, 2, 1), "中餐", 30},       // first day after the month border
            {"000001", kFrom.addDays(-1), "中餐", 1000},     // before the range
            {"000002", kTo.addDays(1), "中餐", 1000},        // after it
            {"999999", QDate(2026, 2, 10), "中餐", 1000},    // no card carries the number
        };
        for (const auto& x : charges)
            c->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 金额) VALUES (?,?,?,?)",
                    {QString(x.card), x.day, QString::fromUtf8(x.dept), x.amount});
    }
    // Decimals is shared by the program and goes back to its earlier value for the tests that
    // follow.
    void TearDown() override {
        Decimals = decimals_;
        WindowTest::TearDown();
    }

private:
    std::int16_t decimals_ = 0;
};

TEST_F(MemberStatisticsTest, ChargesOfTheRangeByCardTypeEndsIncludedBorderOnce) {
    // An empty department means all of them. 金卡 gets 100 + 50 from two cards, 银卡 its 30.
    const ChargeStatistics all = ChargesByCardType(kFrom, kTo, {});
    ASSERT_EQ(all.rows.size(), 2u);
    EXPECT_EQ(all.rows[0].type, "金卡");
    EXPECT_DOUBLE_EQ(all.rows[0].sum, 150);
    EXPECT_EQ(all.rows[1].type, "银卡");
    EXPECT_DOUBLE_EQ(all.rows[1].sum, 30);
    EXPECT_DOUBLE_EQ(all.total, 180);

    // Leaves out the 50 spent in KTV: 100 + 30 = 130.
    const ChargeStatistics dept = ChargesByCardType(kFrom, kTo, QStringLiteral("中餐"));
    ASSERT_EQ(dept.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(dept.rows[0].sum, 100);
    EXPECT_DOUBLE_EQ(dept.total, 130);

    // A type without charges gets no row at all, rather than a row with zero.
    EXPECT_TRUE(ChargesByCardType(QDate(2026, 6, 1), QDate(2026, 6, 30), {}).rows.empty());
    // A time after the day still counts on that day.
    db::Connection::open(CardDbPath())
        ->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 金额) VALUES ('000002', '2026-03-01 21:30:00', 5)");
    // 180 + 5. Compared as plain text, "2026-03-01 21:30:00" comes after "2026-03-01", so a simple
    // "up to the end date" would lose this charge.
    EXPECT_DOUBLE_EQ(ChargesByCardType(kFrom, kTo, {}).total, 185);
}

TEST_F(MemberStatisticsTest, WindowListsChartsAndTotalsAndRemembersTheStart) {
    // Written before Form_Load, which takes the start date from here.
    SetCashState(QStringLiteral("会员统计开始日期"), kFrom.toString("yyyy-MM-dd"));
    Frm会员统计 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "会员统计");
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-01-31");
    EXPECT_EQ(w.Cmd结束日期->caption(), QDate::currentDate().toString("yyyy-MM-dd"));
    // Set after Form_Load, which puts today's date in the end button.
    w.Cmd结束日期->setCaption(kTo.toString("yyyy-MM-dd"));
    w.SetSQL();
    // SetSQL only starts the reading; grid, chart and totals are complete once it has ended.
    w.rowsAsTheyCome().waitForEnd();

    auto* g = w.MSFlexGrid1;
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(0, 1), "类型");
    EXPECT_EQ(g->textMatrix(0, 2), "小计");
    EXPECT_EQ(g->textMatrix(1, 1), "金卡");
    EXPECT_EQ(g->textMatrix(1, 2), "150.00");
    EXPECT_EQ(g->textMatrix(2, 1), "银卡");
    EXPECT_EQ(g->textMatrix(2, 2), "30.00");
    EXPECT_EQ(g->colWidthTwips(1), 1000);
    EXPECT_EQ(g->colWidthTwips(2), 1200);

    auto* bar = w.statusBar();
    ASSERT_EQ(bar->panelCount(), 7);
    const QStringList panels{"消费累计", "180.00", "实收累计", "", "优惠累计", "", "F1:帮助     ESC:返回"};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(bar->panelText(p), panels[p - 1]) << p;

    EXPECT_EQ(w.MSChart1->categories(), QStringList({"金卡", "银卡"}));
    ASSERT_EQ(w.MSChart1->seriesCount(), 1);
    const auto series = w.MSChart1->chart()->series();
    ASSERT_EQ(series.size(), 1);
    // The cast gives null for another kind of series, hence the check before its bars are used.
    // They follow the order of the grid rows.
    auto* bars = qobject_cast<QBarSeries*>(series[0]);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 1);
    ASSERT_EQ(bars->barSets()[0]->count(), 2);
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 150);
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(1), 30);

    // One department, then Delete in the box: all departments again.
    w.DBCombo1->setText(QStringLiteral("KTV"));
    // Choosing a department starts a new reading by itself; KTV has one charge in the range, the
    // 50.
    w.DBCombo1_Click();
    w.rowsAsTheyCome().waitForEnd();
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 2), "50.00");
    EXPECT_EQ(bar->panelText(2), "50.00");
    w.DBCombo1->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(w.DBCombo1, &del);
    w.rowsAsTheyCome().waitForEnd();
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(bar->panelText(2), "180.00");

    // No charge in the range: only the heading, no chart rows, a zero total.
    w.Cmd开始日期->setCaption("2026-06-01");
    w.Cmd结束日期->setCaption("2026-06-30");
    w.SetSQL();
    w.rowsAsTheyCome().waitForEnd();
    EXPECT_EQ(g->rows(), 1);
    // The bars of the previous range must go too, not just the grid rows.
    EXPECT_TRUE(w.MSChart1->categories().isEmpty());
    EXPECT_EQ(bar->panelText(2), FormatAmount(0));

    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetCashState(QStringLiteral("会员统计开始日期")), "2026-06-01");

    // Esc in the grid closes and remembers as 返回 does.
    Frm会员统计 again;
    again.Form_Load();
    EXPECT_EQ(again.Cmd开始日期->caption(), "2026-06-01");
    again.Cmd开始日期->setCaption("2026-02-01");
    // Shown first, otherwise the check that Esc hides it would pass without proving anything.
    again.show();
    again.MSFlexGrid1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(again.MSFlexGrid1, &esc);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(GetCashState(QStringLiteral("会员统计开始日期")), "2026-02-01");
}

// Stops a reading halfway to see what the user sees meanwhile, then lets it finish and compares it
// with the query over the whole range.
TEST_F(MemberStatisticsTest, TheTypesShowAsTheMonthsComeAndTheTotalOnceAllAreIn) {
    Frm会员统计 w;
    w.Form_Load();
    w.show();
    // The reading begun by Form_Load has to end first, or the hold below could catch its slices
    // instead.
    w.rowsAsTheyCome().waitForEnd();
    w.Cmd开始日期->setCaption(kFrom.toString("yyyy-MM-dd"));
    w.Cmd结束日期->setCaption(kTo.toString("yyyy-MM-dd"));
    // The hold is in place before SetSQL, so the first slice cannot slip by.
    HeldRead held(w.rowsAsTheyCome());
    w.SetSQL();
    held.firstIn();
    // January's one day read, February and March held: its type so far, the total still coming.
    EXPECT_EQ(held.slices, 1);
    ASSERT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "金卡");
    // The 100 of 31 January alone. The other 50 of this type falls in March, and 银卡 has no row yet
    // because its charge is in February.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "100.00");
    EXPECT_EQ(w.statusBar()->panelText(2), "正在读取...");
    held.letGo();
    w.rowsAsTheyCome().waitForEnd();
    // The whole as one read of the range gives it.
    const ChargeStatistics all = ChargesByCardType(kFrom, kTo, {});
    ASSERT_EQ(w.MSFlexGrid1->rows(), int(all.rows.size()) + 1);
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) {
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 1), all.rows[std::size_t(r - 1)].type);
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 2), FormatAmount(all.rows[std::size_t(r - 1)].sum));
    }
    // The total replaces the waiting text once the last slice is in.
    EXPECT_EQ(w.statusBar()->panelText(2), FormatAmount(all.total));
    EXPECT_EQ(w.MSChart1->categories(), QStringList({"金卡", "银卡"}));
}

}  // namespace
