/*
 * Fills the library database with bills and drink lines, drives the staff performance window and
 * its printout over them, and checks grids, chart, buttons, printed page and remembered settings.
 * The fixture pins two decimals, a 5% sales commission and an empty department; bill() feeds the
 * cashier and salesman lists, line() the waiter list. Window tests load the form, set the date
 * captions and then query, in that order, because loading puts the remembered start date into its
 * caption. One test calls RunStaffList without a window.
 */
#include "Fixture.h"
#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Modal.h"
#include "reports/Frm收银业绩统计.h"
#include "reports/Frm收银业绩统计打印.h"
#include "reports/StaffPerformance.h"

#include <QApplication>
#include <QDir>

using namespace reports;

namespace {

const QString kDay = QStringLiteral("2026-03-10");

// Starts at column 1, so column 0 is left out, but keeps row 0: a grid without data still yields
// one string, its header.
QStringList gridRows(const ui::FlexGrid* g) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->cols(); ++c) cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

class StaffPerformanceTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Both settings are process-wide, so their old values are kept for TearDown to put back;
        // otherwise later tests would run with these.
        keep_ = Decimals;
        keepCommission_ = SalesCommission;
        Decimals = 2;
        SalesCommission = 5;
        CurDept.clear();
        lib_ = db::Connection::open(LibDbPath());
    }
    void TearDown() override {
        lib_.reset();
        Decimals = keep_;
        SalesCommission = keepCommission_;
        // Undoes the folder the printout test sets, which would otherwise outlive it.
        print::SetPrintFolder({});
        WindowTest::TearDown();
    }
    // The cashier is a QVariant so that a test can store a null one. Values are bound, so a
    // department such as 西'餐 arrives with its quote intact.
    void bill(double price, const QVariant& cashier, const QString& salesman, const QString& day = kDay,
              const QString& dept = "中餐") {
        lib_->exec("INSERT INTO libtab (价格, 收银员, 业务员, 统计日期, 部门) VALUES (?,?,?,?,?)",
                   {price, cashier, salesman, day, dept});
    }
    // The commission percentage is stored with the line, whereas salesmen are paid by the one rate
    // in SalesCommission.
    void line(double price, const QString& waiter, int percent, const QString& day = kDay, const QString& dept = "中餐") {
        lib_->exec("INSERT INTO tdrink (价格, 经办人, 提成, 统计日期, 部门) VALUES (?,?,?,?,?)",
                   {price, waiter, percent, day, dept});
    }
    void openOn(Frm收银业绩统计& w, const QString& from = kDay, const QString& to = kDay) {
        w.Form_Load();
        w.Cmd开始日期->setCaption(from);
        w.Cmd结束日期->setCaption(to);
        w.SetSQL();
    }
    std::shared_ptr<db::Connection> lib_;
    std::int16_t keep_ = 0, keepCommission_ = 0;
};

TEST_F(StaffPerformanceTest, ThreeListsWithTheirCommissionChartAndButtons) {
    // Expected from these bills: 销甲 gets 100 + 200 = 300, and 5% of that is 15.00. The cashier
    // list carries no commission.
    bill(100, "收甲", "销甲");
    bill(200, "收乙", "销甲");
    bill(50, QVariant(), "");                 // no cashier: a row with an empty name; no salesman: none
    bill(999, "收甲", "销甲", "2026-03-11");  // after the range
    // 服甲 ends at 100 - 20 = 80 and 10 - 2 = 8.00 commission. 服乙 at 0% is still listed, with 0.00.
    line(100, "服甲", 10);
    line(-20, "服甲", 10);  // a return lowers amount and commission
    line(30, "服乙", 0);
    line(40, "", 10);        // no waiter
    Frm收银业绩统计 w;
    openOn(w);
    EXPECT_EQ(w.windowTitle(), "业绩统计");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);

    // The waiter list shows first.
    EXPECT_EQ(w.shownGrid(), w.MSFlexGrid2);
    EXPECT_TRUE(w.MSFlexGrid1->isHidden());
    EXPECT_EQ(gridRows(w.MSFlexGrid2), (QStringList{"经办人|金额|提成额", "服乙|30.00|0.00", "服甲|80.00|8.00"}));
    EXPECT_TRUE(w.SmartNetXpButton打印->isEnabled());
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"服乙", "服甲"}));
    EXPECT_EQ(w.MSFlexGrid2->colAlignmentCode(1), 3);
    EXPECT_EQ(w.MSFlexGrid2->colAlignmentCode(3), 6);

    w.Option业务员->click();
    EXPECT_EQ(w.shownGrid(), w.MSFlexGrid3);
    EXPECT_FALSE(w.Label5->isHidden());
    EXPECT_EQ(w.Label5->text(), "业务员业绩统计表 提成额=5%");
    EXPECT_EQ(gridRows(w.MSFlexGrid3), (QStringList{"业务员|金额|提成额", "销甲|300.00|15.00"}));
    EXPECT_TRUE(w.SmartNetXpButton打印->isEnabled());

    w.Opt收银员->click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"收银员|金额", "|50.00", "收乙|200.00", "收甲|100.00"}));
    // Printing is off for cashiers even though the list has rows, while sorting stays available.
    EXPECT_FALSE(w.SmartNetXpButton打印->isEnabled());
    EXPECT_TRUE(w.SmartNetXpButton按金额排序->isEnabled());
    // Sorting by amount puts the largest first: 200, 100, then the unnamed 50.
    w.SmartNetXpButton按金额排序_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "收乙");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 1), "收甲");
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"", "收乙", "收甲"}));  // the chart keeps the query's order
    w.SmartNetXpButton姓名排序_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 1), "收甲");

    // A department in the box counts only after 切换部门; a quote is part of the value.
    bill(7, "收丙", "销乙", kDay, "西'餐");
    w.DBCombo1->setText("西'餐");
    // Still the header and three cashiers: typing a department does not query by itself.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 4);
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"收银员|金额", "收丙|7.00"}));
    EXPECT_EQ(WorkDept, "");

    // A range without bills: one unlabelled bar of 0, 打印 and both sorts disabled.
    w.SmartNetXpButton所有部门_Click();
    w.Cmd开始日期->setCaption("2026-04-01");
    w.Cmd结束日期->setCaption("2026-04-30");
    // The captions changed without a query, so it is the click on the option that must bring in
    // the empty range. The one remaining row is the header.
    for (QRadioButton* o : {w.Opt收银员, w.Opt服务员, w.Option业务员}) {
        o->click();
        EXPECT_EQ(w.shownGrid()->rows(), 1);
        EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
        EXPECT_FALSE(w.SmartNetXpButton打印->isEnabled());
        EXPECT_FALSE(w.SmartNetXpButton姓名排序->isEnabled());
        EXPECT_FALSE(w.SmartNetXpButton按金额排序->isEnabled());
    }
}

// The range covers three months and each name has rows in more than one of them or in just one. 服甲
// must come out once, with 100 + 200 = 300 and 3 + 6 = 9.00 commission.
TEST_F(StaffPerformanceTest, MonthSlicesMergeIntoOneRowPerName) {
    line(100, "服甲", 3, "2026-01-31");
    line(50, "服乙", 0, "2026-02-01");
    line(200, "服甲", 3, "2026-03-01");
    bill(100, "收甲", "Ab", "2026-01-10");
    bill(100, "收甲", "aB", "2026-02-10");  // names group ignoring letter case, as one statement does
    // The last value is the salesman rate, given here directly: 10% of 200 is 20.00, where the
    // fixture's 5% would give 10.00.
    const StaffFilter f{QDate(2026, 1, 1), QDate(2026, 3, 31), {}, 10};
    const std::vector<StaffRow> waiters = RunStaffList(*lib_, StaffList::Waiters, f);
    ASSERT_EQ(waiters.size(), 2u);
    EXPECT_EQ(waiters[0].name, "服乙");
    EXPECT_EQ(waiters[1].amount, "300.00");
    EXPECT_EQ(waiters[1].commission, "9.00");
    const std::vector<StaffRow> sales = RunStaffList(*lib_, StaffList::Salesmen, f);
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].amount, "200.00");
    EXPECT_EQ(sales[0].commission, "20.00");
}

TEST_F(StaffPerformanceTest, PrintoutRunsTheWindowsQueriesAgainInTheirOwnOrder) {
    // The amounts oppose the name order: by amount 服甲 (30) leads, by name 服乙 (10). 服丙 would turn
    // up only if the printout dropped the department.
    line(30, "服甲", 10, kDay, "西'餐");
    line(10, "服乙", 10, kDay, "西'餐");
    line(500, "服丙", 10, kDay, "中餐");
    bill(100, "收甲", "销甲", kDay, "西'餐");
    Frm收银业绩统计 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption(kDay);
    w.Cmd结束日期->setCaption(kDay);
    w.DBCombo1->setText("西'餐");
    w.SmartNetXpButton查询_Click();
    w.SmartNetXpButton按金额排序_Click();
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 1), "服甲");
    // The box changed without a query: the printout still prints the department listed.
    w.DBCombo1->setText({});
    {
        Frm收银业绩统计打印 p(w);
        p.Form_Load();
        ASSERT_TRUE(p.drawn());
        const QStringList texts = p.document().textsOnPage(1);
        EXPECT_EQ(texts, (QStringList{"经办人业绩统计", "经办人", "金额", "提成额", "服乙", "10.00", "1.00", "服甲",
                                      "30.00", "3.00"}));
        // Starts at -1 so that a title missing from the page fails the check below.
        int titleY = -1;
        for (const print::Item& it : p.document().itemsOnPage(1))
            if (it.kind == print::Item::Text && it.text == "经办人业绩统计") titleY = it.y;
        EXPECT_EQ(titleY, 1000);
        // 打印 prints the page it shows and keeps showing it.
        print::SetPrintFolder(home() + "/print");
        p.SmartNetXpButton打印_Click();
        EXPECT_EQ(QDir(home() + "/print").entryList(QDir::Files).size(), 1);
        EXPECT_EQ(p.document().textsOnPage(1), texts);
    }
    w.Option业务员->setChecked(true);
    {
        Frm收银业绩统计打印 p(w);
        p.Form_Load();
        const QStringList texts = p.document().textsOnPage(1);
        EXPECT_EQ(texts, (QStringList{"业务员业绩统计", "业务员", "金额", "提成额", "销甲", "100.00", "5.00"}));
        // The title sits lower here than on the waiters' page, 1500 against 1000. The text
        // comparison above already proves that it is on the page.
        for (const print::Item& it : p.document().itemsOnPage(1))
            if (it.text == "业务员业绩统计") {
                EXPECT_EQ(it.y, 1500);
            }
    }
}

TEST_F(StaffPerformanceTest, CloseStoresTheStartDateAndTheTwoGridsWidths) {
    Frm收银业绩统计 w;
    openOn(w, "2026-02-01");
    EXPECT_EQ(w.MSFlexGrid3->colWidthTwips(1), w.MSFlexGrid1->colWidthTwips(1));
    // Three different widths show which grid each stored value comes from: the name width from the
    // first grid, the commission width from the second.
    w.MSFlexGrid1->setColWidthTwips(1, 1500);
    w.MSFlexGrid2->setColWidthTwips(3, 1700);
    w.MSFlexGrid3->setColWidthTwips(3, 2500);  // never stored
    ui::PressKey(w.MSFlexGrid3, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(GetCashState("收银业绩统计开始日期"), "2026-02-01");
    LoadCashWidth("业绩统计");
    EXPECT_EQ(CashWidths["名称"], 1500);
    EXPECT_EQ(CashWidths["提成"], 1700);
    Frm收银业绩统计 again;
    again.Form_Load();
    EXPECT_EQ(again.Cmd开始日期->caption(), "2026-02-01");
    EXPECT_EQ(again.MSFlexGrid3->colWidthTwips(1), 1500);
    // Neither the 2500 set on this grid nor the 1700 stored from the second grid reaches this
    // column.
    EXPECT_EQ(again.MSFlexGrid3->colWidthTwips(3), 1200);
}

TEST_F(StaffPerformanceTest, RegisteredForTheMainWindowsButton) {
    RegisterAreaWindows();
    EXPECT_TRUE(FindWindow("Frm收银业绩统计"));
}

}  // namespace
