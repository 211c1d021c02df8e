/*
 * Checks the department summary window against bills written straight into the lib database: the
 * totals per department in the grid, the bar or pie chart drawn from them, and what Esc in the
 * grid saves. The fixture stores a start date before a window loads, because Form_Load takes its
 * start date from that state. Captions changed afterwards take effect when the query runs again,
 * through SetSQL or the pie option.
 */
#include "Fixture.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "platform/db/Database.h"
#include "reports/Frm收银部门汇总.h"

#include <QApplication>
#include <QKeyEvent>

using namespace reports;

namespace {

class DepartmentSummaryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Decimals is shared by the whole test program, so the old value is kept for TearDown. The
        // expected amounts need two digits, as in 120.50.
        keepDecimals_ = Decimals;
        Decimals = 2;
        lib_ = db::Connection::open(LibDbPath());
        SetCashState("部门汇总开始日期", "2026-03-01");
    }
    void TearDown() override {
        lib_.reset();
        Decimals = keepDecimals_;
        WindowTest::TearDown();
    }
    // Writes one settled bill with the same figure as 价格 and 实收. An empty day is bound as NULL,
    // which no date range matches.
    void bill(const QString& day, const QString& dept, double price) {
        lib_->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES ('1',?,?,?,1,?)",
                   {dept, price, price, day.isEmpty() ? QVariant() : QVariant(day)});
    }
    // Leaves out column 0 and starts with the heading row, so an empty result still gives one
    // entry.
    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, 1) + u'=' + g->textMatrix(r, 2);
        return out;
    }
    std::shared_ptr<db::Connection> lib_;
    std::int16_t keepDecimals_ = 0;
};

// 中餐 comes to 100 + 20.5 = 120.50. The bills of 1000 and 3000 lie one day before and one day after
// the range, so a wrong bound at either end shows up in the sum.
TEST_F(DepartmentSummaryTest, EveryDepartmentOfTheRangeAsBarsOrPie) {
    bill("2026-03-01", "中餐", 100);
    bill("2026-03-02", "中餐", 20.5);
    bill("2026-04-30", "KTV", 50);  // a department first met in a later month
    bill("2026-05-31", "", 10);     // an empty department is a group of its own
    bill("2026-06-01", "中餐", 3000);
    bill("2026-02-28", "中餐", 1000);
    bill("", "中餐", 2000);  // still open: no business date

    Frm收银部门汇总 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "部门汇总");
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-03-01");
    EXPECT_EQ(w.Cmd结束日期->caption(), BusinessDate());
    EXPECT_TRUE(w.Opt直方图->isChecked());
    w.Cmd结束日期->setCaption("2026-05-31");
    w.SetSQL();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"部门=金额", "=10.00", "KTV=50.00", "中餐=120.50"}));
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(2), 6);
    // The shipped widths: 部门 and 单价.
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 1500);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1200);
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"", "KTV", "中餐"}));
    EXPECT_EQ(w.MSChart1->seriesCount(), 1);
    EXPECT_FALSE(w.MSChart1->legendVisible());

    // 饼图 runs the query again: the new bill is in; one slice per department, the last one too.
    bill("2026-03-05", "西餐", 5);
    w.Opt饼图->click();
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Pie);
    EXPECT_TRUE(w.MSChart1->legendVisible());
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"", "KTV", "中餐", "西餐"}));

    // A reversed range: the heading row; the pie shows no slice, the bars one unlabelled bar of 0.
    w.Cmd开始日期->setCaption("2027-01-01");
    w.SetSQL();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), QStringList{"部门=金额"});
    EXPECT_TRUE(w.MSChart1->categories().isEmpty());
    w.Opt直方图->click();
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
    EXPECT_EQ(w.MSChart1->seriesCount(), 1);

    // The same figures without the window, for one month.
    const auto totals = RunDepartmentSummary(*lib_, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].dept, "中餐");
    EXPECT_EQ(totals[0].amount, "120.50");
    EXPECT_EQ(totals[1].dept, "西餐");
}

TEST_F(DepartmentSummaryTest, EscInTheGridStoresStartDateAndWidths) {
    Frm收银部门汇总 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption("2026-02-15");
    w.MSFlexGrid1->setColWidthTwips(1, 1700);
    w.MSFlexGrid1->setColWidthTwips(2, 1800);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.MSFlexGrid1, &esc);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(GetCashState("部门汇总开始日期"), "2026-02-15");
    // The slots are cleared first, so that 1700 and 1800 can only come from what Esc stored.
    CashWidths["部门"] = 0;
    CashWidths["单价"] = 0;
    LoadCashWidth(QStringLiteral("部门汇总"));
    EXPECT_EQ(CashWidths["部门"], 1700);
    EXPECT_EQ(CashWidths["单价"], 1800);

    Frm收银部门汇总 again;
    again.Form_Load();
    EXPECT_EQ(again.Cmd开始日期->caption(), "2026-02-15");
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(1), 1700);
    EXPECT_TRUE(again.Opt直方图->isChecked());
}

}  // namespace
