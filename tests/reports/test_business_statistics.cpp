/*
 * Checks the business statistics as figures, in their window and on the printout, and finally
 * while another workstation settles bills. The fixture writes bills, order lines and payments
 * straight into the database; RunBusinessStatistics turns them into formatted texts, which the
 * window puts into boxes and grids and the printout takes from the window. That order matters:
 * rows first, then the query, then the printout form. The last test starts two registered workers
 * that share a go file and a done file, and judges their printed times and takings.
 */
#include "Fixture.h"
#include "Interleaving.h"
#include "../../bench/HistoryData.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "reports/BusinessStatistics.h"
#include "reports/Frm收银营业统计.h"
#include "reports/Frm收银营业统计打印.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <iostream>

using namespace reports;

namespace {

// A fixed day for the test rows. The window opens on the business date instead, so window tests
// that use this day set both captions to it and call SetSQL.
const QDate kDay(2026, 3, 10);

// Holds the connection for the test rows and sets the shared values that shape the output:
// Decimals for the amounts, CurDept for the department the window opens with, ShopName for the
// first printed line.
class BusinessStatisticsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keepDecimals_ = Decimals;
        Decimals = 2;
        CurDept.clear();
        ShopName.clear();
        lib_ = db::Connection::open(LibDbPath());
    }
    void TearDown() override {
        lib_.reset();
        // Put back because the value is shared by the whole process, not owned by this test.
        Decimals = keepDecimals_;
        CurDept.clear();
        ShopName.clear();
        WindowTest::TearDown();
    }

    // A settled bill; an empty variant stays Null.
    qint64 bill(const QDate& day, const QString& dept, QVariant price, QVariant received, QVariant discount = 0,
                QVariant roomFee = {}, QVariant deposit = 0) {
        lib_->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 优惠值, 房费值, 订金, 结清, 统计日期) VALUES ('1',?,?,?,?,?,?,1,?)",
                   {dept, price, received, discount, roomFee, deposit, day});
        // The key links payments to this bill. It has to be read before the next insert on the
        // connection replaces it.
        return lib_->lastInsertId();
    }
    // The amount is stored as given and not multiplied by the quantity, so a return passes both as
    // negative. A discount value of 3 marks a gift; 0 and 1 both count as sales. The bound values
    // follow the column order, not the parameter order.
    void line(const QDate& day, const QString& dept, const QString& category, double amount, int discount = 0,
              double qty = 1) {
        lib_->exec("INSERT INTO tdrink (名称, 份数, 分类, 折扣, 部门, 价格, 统计日期) VALUES ('菜',?,?,?,?,?,?)",
                   {qty, category, discount, dept, amount, day});
    }
    // A payment row carries no date or department of its own; it belongs to a range through the
    // bill it names.
    void payment(qint64 billId, const QString& type, double amount) {
        lib_->exec("INSERT INTO 帐单表 (库编号, 金额, 结帐方式) VALUES (?,?,?)", {billId, amount, type});
    }

    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, 1) + u'=' + g->textMatrix(r, 2);
        return out;
    }

    std::shared_ptr<db::Connection> lib_;
    std::int16_t keepDecimals_ = 0;
};

// ---- the figures

TEST_F(BusinessStatisticsTest, BillFiguresTellTakingsFromFreeBills) {
    const qint64 paid = bill(kDay, "中餐", 100, 100, 5, 30, 50);
    bill(kDay, "中餐", 40, 0, 0, {}, 20);          // free: 价格 to 免单总额 only
    bill(kDay, "中餐", 7, {}, 1);                  // no 实收: neither
    bill(kDay, "中餐", 9, -3);                     // negative 实收: neither
    bill(kDay.addDays(1), "中餐", 1000, 1000);     // after the range
    payment(paid, "现金", 60);
    payment(paid, "信用卡", 40);

    // Discounts and deposits are summed over all settled bills of the day, whatever was received:
    // 5 + 1 = 6 and 50 + 20 = 70. Takings need a positive 实收 and free bills a 实收 of exactly 0,
    // which leaves the 7 and the 9 out of both.
    const BusinessFigures f = RunBusinessStatistics(*lib_, {kDay, kDay, {}});
    EXPECT_EQ(f.takings, "100.00");
    EXPECT_EQ(f.freeBills, "40.00");
    EXPECT_EQ(f.discounts, "6.00");
    EXPECT_EQ(f.roomFees, "30.00");
    EXPECT_EQ(f.deposits, "70.00");
    ASSERT_EQ(f.payments.size(), 2u);
    EXPECT_EQ(f.paymentTotal, "100.00");
}

TEST_F(BusinessStatisticsTest, LineAmountsByKindAndCategory) {
    // Gifts in three categories, a returned sale, a returned gift, a line not discountable.
    line(kDay, "中餐", "热菜", 100);
    line(kDay, "中餐", "热菜", -30, 0, -1);
    line(kDay, "中餐", "凉菜", 50, 1);
    line(kDay, "中餐", "热菜", 8, 3);
    line(kDay, "中餐", "凉菜", 4, 3);
    line(kDay, "中餐", "酒水", 2.5, 3);
    line(kDay, "中餐", "酒水", -1, 3, -1);
    // Gifts are 8 + 4 + 2.5 - 1 = 13.5, returns -30 - 1 = -31 and sales 100 - 30 + 50 = 120. The
    // returned gift counts in gifts and in returns. Categories hold sales only, so 酒水, which has
    // nothing but gifts, is missing, and 热菜 is 100 - 30 = 70.
    const BusinessFigures f = RunBusinessStatistics(*lib_, {kDay, kDay, {}});
    EXPECT_EQ(f.gifts, FormatAmount(13.5));
    EXPECT_EQ(f.returns, FormatAmount(-31));
    EXPECT_EQ(f.sales, FormatAmount(120));
    ASSERT_EQ(f.categories.size(), 2u);
    EXPECT_EQ(f.categories[0].name + f.categories[0].amount, "凉菜" + FormatAmount(50));
    EXPECT_EQ(f.categories[1].name + f.categories[1].amount, "热菜" + FormatAmount(70));
    EXPECT_EQ(f.categoryTotal, FormatAmount(120));
}

TEST_F(BusinessStatisticsTest, EmptyOrReversedRangeGivesZeroFigures) {
    bill(kDay, "中餐", 100, 100, 5);
    line(kDay, "中餐", "热菜", 100);
    line(kDay, "中餐", "热菜", 8, 3);
    // The first range lies after the data, the second ends before it starts; both must behave like
    // an empty day.
    for (const BusinessFilter& filter : {BusinessFilter{kDay.addDays(1), kDay.addDays(1), {}},
                                         BusinessFilter{kDay.addDays(1), kDay, {}}}) {
        const BusinessFigures f = RunBusinessStatistics(*lib_, filter);
        // Gifts and returns show a bare "0" when nothing was found, unlike the other boxes, which
        // show a formatted zero.
        EXPECT_EQ(f.gifts, "0");
        EXPECT_EQ(f.returns, "0");
        for (const QString& box : {f.takings, f.discounts, f.sales, f.roomFees, f.deposits, f.freeBills, f.categoryTotal,
                                   f.paymentTotal})
            EXPECT_EQ(box, FormatAmount(0));
        EXPECT_TRUE(f.categories.empty());
        EXPECT_TRUE(f.payments.empty());
    }
}

// Every one of the six queries takes the department as a value: "A'B" is its own rows, not "AB".
TEST_F(BusinessStatisticsTest, ADepartmentWithAnApostropheSelectsExactlyItsRows) {
    for (const QString& dept : {QStringLiteral("A'B"), QStringLiteral("AB")}) {
        // The rows of AB are ten times as large, so one leaking into the result for A'B changes
        // its figure visibly.
        const double k = dept == "AB" ? 10 : 1;
        const qint64 b = bill(kDay, dept, 100 * k, 100 * k, 5 * k, 30 * k, 50 * k);
        bill(kDay, dept, 40 * k, 0);
        payment(b, "现金", 100 * k);
        line(kDay, dept, "热菜", 100 * k);
        line(kDay, dept, "热菜", 8 * k, 3);
        line(kDay, dept, "热菜", -3 * k, 0, -1);
    }
    const BusinessFigures f = RunBusinessStatistics(*lib_, {kDay, kDay, QStringLiteral("A'B")});
    const QStringList got{f.takings,  f.freeBills, f.discounts, f.roomFees,      f.deposits,
                          f.gifts,    f.returns,   f.sales,     f.categoryTotal, f.paymentTotal};
    // Sales and the category total are 100 - 3 = 97: the return lowers them, and the gift of 8
    // stays out.
    const QStringList want{"100.00", "40.00", "5.00", "30.00", "50.00", "8.00", "-3.00", "97.00", "97.00", "100.00"};
    EXPECT_EQ(got, want);
    const BusinessFigures all = RunBusinessStatistics(*lib_, {kDay, kDay, {}});
    // Without a department both sets count: 100 + 1000.
    EXPECT_EQ(all.takings, "1100.00");
}

// Month slices merge their sums before rounding: what one statement over the range would show.
TEST_F(BusinessStatisticsTest, SlicesAcrossMonthsAddUpBeforeRounding) {
    // The three days fall in three different months, so the range is read in more than one slice.
    const QDate days[] = {QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 3, 1)};
    for (const QDate& d : days) {
        line(d, "中餐", "茶", 0.004);
        line(d, "中餐", "茶", 0.004, 3);
        payment(bill(d, "中餐", 0.004, 0.004), "现金", 0.004);
    }
    const BusinessFigures f = RunBusinessStatistics(*lib_, {days[0], days[2], {}});
    // 3 × 0.004 = 0.012 shows as 0.01. Rounding each month first would give three times 0.00.
    for (const QString& v : {f.sales, f.gifts, f.takings, f.categoryTotal, f.paymentTotal}) EXPECT_EQ(v, "0.01");
    ASSERT_EQ(f.categories.size(), 1u);
    EXPECT_EQ(f.categories[0].amount, "0.01");
}

// ---- the window

TEST_F(BusinessStatisticsTest, WindowOpensOnTheBusinessDateAndFillsBoxesAndGrids) {
    CurDept = QStringLiteral("中餐");
    // The window opens on the business date, so the rows are written for that same day rather than
    // for a fixed one.
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    const qint64 b = bill(today, "中餐", 100, 100, 5);
    bill(today, "中餐", 40, 0);
    payment(b, "现金", 60);
    payment(b, "现金", 40);
    line(today, "中餐", "热菜", 140);
    // A line of another department: it must stay out of the first figures and appear once all
    // departments are chosen.
    line(today, "西餐", "热菜", 1000);

    Frm收银营业统计 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "营业统计");
    EXPECT_EQ(w.Cmd开始日期->caption(), BusinessDate());
    EXPECT_EQ(w.Cmd结束日期->caption(), BusinessDate());
    EXPECT_EQ(w.DBCombo1->text(), "中餐");
    EXPECT_EQ(w.statusBar()->panelText(1), "部门");
    EXPECT_EQ(w.statusBar()->panelText(2), "中餐");
    EXPECT_EQ(w.Text1->text(), "100.00");
    EXPECT_EQ(w.Text8->text(), "40.00");
    EXPECT_EQ(w.Text2->text(), "5.00");
    EXPECT_TRUE(w.Text1->isReadOnly());
    // Two payments of the same kind become one row: 60 + 40.
    EXPECT_EQ(gridRows(w.MSFlexGrid3), (QStringList{"结帐方式=金额小计", "现金=100.00", "合计=100.00"}));
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"分类=金额", "热菜=140.00", "合计=140.00"}));
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(2), 6);
    EXPECT_EQ(w.MSFlexGrid3->colAlignmentCode(2), 6);
    // The shipped widths: 编码 and 单价 for the category grid, 名称 and 提成 for the payments.
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 1200);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1000);
    EXPECT_EQ(w.MSFlexGrid3->colWidthTwips(1), 1200);
    EXPECT_EQ(w.MSFlexGrid3->colWidthTwips(2), 1000);

    // All departments; then a department typed and a date picked queries it without 切换部门.
    w.SmartNetXpButton所有部门_Click();
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(w.statusBar()->panelText(2), "所有部门");
    // 140 of 中餐 and 1000 of 西餐 share the category and are added into one row.
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"分类=金额", "热菜=1140.00", "合计=1140.00"}));
    w.DBCombo1->setText(QStringLiteral("西餐"));
    w.Cmd开始日期->setCaption(today.addDays(-1).toString("yyyy-MM-dd"));
    // SetSQL reads the department from the combo box here, and WorkDept keeps its old value, as
    // the last check shows.
    w.SetSQL();
    EXPECT_EQ(w.statusBar()->panelText(2), "西餐");
    EXPECT_EQ(w.Text1->text(), "0.00");
    EXPECT_EQ(gridRows(w.MSFlexGrid1), (QStringList{"分类=金额", "热菜=1000.00", "合计=1000.00"}));
    // 西餐 has order lines but no bill, so the payment grid keeps just its heading and a total of
    // zero.
    EXPECT_EQ(gridRows(w.MSFlexGrid3), (QStringList{"结帐方式=金额小计", "合计=0.00"}));
    EXPECT_EQ(WorkDept, "中餐");
}

TEST_F(BusinessStatisticsTest, EscInThePaymentGridStoresBothGridsWidths) {
    Frm收银营业统计 w;
    w.Form_Load();
    w.MSFlexGrid1->setColWidthTwips(1, 1500);
    w.MSFlexGrid1->setColWidthTwips(2, 1600);
    w.MSFlexGrid3->setColWidthTwips(1, 1700);
    w.MSFlexGrid3->setColWidthTwips(2, 1800);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.MSFlexGrid3, &esc);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The slots are zeroed first, so the values checked below can only come from what Esc stored.
    for (const char* slot : {"编码", "单价", "名称", "提成"}) CashWidths[slot] = 0;
    LoadCashWidth(QStringLiteral("营业统计"));
    EXPECT_EQ(CashWidths["编码"], 1500);
    EXPECT_EQ(CashWidths["单价"], 1600);
    EXPECT_EQ(CashWidths["名称"], 1700);
    EXPECT_EQ(CashWidths["提成"], 1800);

    // Without its width row every column of both grids is hidden.
    db::Connection::open(mdb("local.mdb"))->exec("DELETE FROM 收银显示宽度表 WHERE 内容='营业统计'");
    // A new window is needed because the widths are read while it loads.
    Frm收银营业统计 again;
    again.Form_Load();
    for (const ui::FlexGrid* g : {again.MSFlexGrid1, again.MSFlexGrid3})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g->colWidthTwips(c), 0) << c;
}

TEST_F(BusinessStatisticsTest, CancelledRunShowsNoFigures) {
    const qint64 b = bill(QDate(2026, 1, 5), "中餐", 100, 100);
    payment(b, "现金", 100);
    Frm收银营业统计 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption("2026-01-01");
    w.Cmd结束日期->setCaption("2026-06-30");
    w.SetSQL();
    // The uncancelled run proves that the bill is found, so the empty boxes below come from
    // cancelling.
    EXPECT_EQ(w.Text1->text(), "100.00");
    // Cancels after the second of several slices. The January bill has been read by then, so there
    // are partial sums that must not be shown.
    w.onSliceDone = [&](int done, int) {
        if (done == 2) w.cancelButton()->click();
    };
    w.SetSQL();
    EXPECT_FALSE(w.Figures.has_value());
    EXPECT_EQ(w.Text1->text(), "");
    // The total is blank, not 0.00: a cancelled run must not look like a day without takings.
    EXPECT_EQ(gridRows(w.MSFlexGrid3), (QStringList{"结帐方式=金额小计", "合计="}));
    EXPECT_FALSE(w.running());
}

// ---- the printout

QString amountLine(QString label, double amount) {
    // PadRight changes its argument, which is why the label is taken by value. It counts a Chinese
    // character as two columns, so "现金" gets 16 blanks before the amount.
    PadRight(label, 20);
    return label + FormatWidth(amount, 7);
}

TEST_F(BusinessStatisticsTest, PrintoutLinesFollowTheWindow) {
    const qint64 b = bill(kDay, "中餐", 100, 100, 5, 30, 0);
    bill(kDay, "中餐", 40, 0);
    payment(b, "现金", 100);
    line(kDay, "中餐", "热菜", 140);
    line(kDay, "中餐", "一个很长很长的分类名称", 10);  // 22 columns: printed whole, no padding
    Frm收银营业统计 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption(kDay.toString("yyyy-MM-dd"));
    w.Cmd结束日期->setCaption(kDay.toString("yyyy-MM-dd"));
    w.SetSQL();

    // Built only after SetSQL, since the printout takes its figures from the window.
    Frm收银营业统计打印 p(w);
    p.Form_Load();
    const QString rule(30, u'-');
    // The category total is 10 + 140 = 150, and the takings stay at 100 because the free bill has
    // its own line.
    const QStringList want{
        QString(16, u' '),  // no business name: a blank first line
        rule,
        QStringLiteral("一个很长很长的分类名称") + FormatWidth(10, 7),
        amountLine("热菜", 140),
        amountLine("合计", 150),
        rule,
        amountLine("优惠总额:", 5),
        amountLine("免单总额:", 40),
        amountLine("计时总额:", 30),
        rule,
        amountLine("营业总额:", 100),
        rule,
        amountLine("现金", 100),
        amountLine("合计", 100),
    };  // 已收订金 of 0: no last rule
    EXPECT_EQ(p.document().textsOnPage(1), want);
    const auto items = p.document().itemsOnPage(1);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].x, 100);
    EXPECT_EQ(items[0].y, 200);
    // Lines are 200 units apart, beginning at 200.
    EXPECT_EQ(items[1].y, 400);
    EXPECT_EQ(items[1].x, 100);

    // A deposit adds its lines; a long business name starts at the margin.
    ShopName = QStringLiteral("一二三四五六七八九十一二三四五");
    // Changing the box is enough, without a new query: the printout reads its deposit from the
    // window's text.
    w.Text7->setText("20.00");
    Frm收银营业统计打印 again(w);
    again.Form_Load();
    const QStringList texts = again.document().textsOnPage(1);
    EXPECT_EQ(texts.first(), ShopName);
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{rule, amountLine("已收订金:", 20)}));
    // 打印 sends it to the printer (a print folder here) and the preview still shows it.
    const QString prints = home() + "/prints";
    QDir().mkpath(prints);
    print::SetPrintFolder(prints);
    again.SmartNetXpButton打印_Click();
    // The folder is a shared setting; clearing it keeps later prints from landing there.
    print::SetPrintFolder({});
    EXPECT_EQ(QDir(prints).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(again.document().textsOnPage(1), texts);
}

TEST_F(BusinessStatisticsTest, LongPrintoutGoesOnToANextPage) {
    // The number is padded to two digits so that the names sort as text in counting order; without
    // it 类10 would come before 类2.
    for (int i = 0; i < 60; ++i) line(kDay, "中餐", QStringLiteral("类%1").arg(i, 2, 10, QChar('0')), 1);
    Frm收银营业统计 w;
    w.Form_Load();
    w.Cmd开始日期->setCaption(kDay.toString("yyyy-MM-dd"));
    w.Cmd结束日期->setCaption(kDay.toString("yyyy-MM-dd"));
    w.SetSQL();
    Frm收银营业统计打印 p(w);
    p.Form_Load();
    ASSERT_EQ(p.document().pageCount(), 2);
    QStringList all;
    for (int page = 1; page <= 2; ++page) {
        for (const print::Item& item : p.document().itemsOnPage(page)) {
            // A line takes 200 units, so its lower edge as well as its top has to fit on the page.
            EXPECT_LE(item.y + 200, Frm收银营业统计打印::kPageHeight);
            all << item.text;
        }
    }
    EXPECT_EQ(p.document().itemsOnPage(2).front().y, 200);
    // In order: name and rule, 60 categories with their total, a rule, three amounts, a rule, the
    // takings, a rule and the payment total, 71 lines in all. The deposit is 0 and adds none.
    EXPECT_EQ(all.size(), 2 + 61 + 1 + 3 + 1 + 1 + 1 + 1);  // no payments: their 合计 only
    EXPECT_EQ(all[2], amountLine("类00", 1));
    EXPECT_EQ(all[62], amountLine("合计", 60));
}

// ---- two workstations: the statistics over two years in a loop while bills are settled

constexpr int kSettled = 12;
// Each settlement raises the takings by exactly this amount, so a difference in takings divided by
// it gives the number of settlements counted.
constexpr double kDue = 100;

// The initialiser runs while static objects are set up, which registers both workers before a test
// starts. The value itself just gives the lambda something to initialise.
const bool registered = [] {
    // args: go file, data root, done file; prints "<start ms> <end ms> <takings>" per run.
    RegisterWorker("statistics-loop", [](const QStringList& args) {
        // A worker does not go through the fixture, so it sets the data root and decimals itself
        // before opening a database.
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        try {
            for (bool last = false; !last;) {
                // Looked up before the run, not after it: the final run therefore starts when all
                // settlements are back and must count every one of them.
                last = QFile::exists(args.value(2));
                // Taken before the database is opened, and the end time after the figures are
                // there, so the two times enclose everything the run read.
                const qint64 start = QDateTime::currentMSecsSinceEpoch();
                auto lib = db::Connection::open(LibDbPath());
                const BusinessFigures f = RunBusinessStatistics(*lib, {QDate(2023, 1, 1), QDate(2024, 12, 31), {}});
                std::cout << start << ' ' << QDateTime::currentMSecsSinceEpoch() << ' ' << f.takings.toStdString()
                          << std::endl;
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    // args: go file, data root, done file, "table:occupancy" pairs; prints "<call ms> <return ms>" per settlement.
    RegisterWorker("settle-bills", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        try {
            for (const QString& pair : args.value(3).split(u',')) {
                // The pauses spread twelve settlements over at least 480 ms, so that statistics
                // runs fall between and beside them.
                QThread::msleep(40);
                const BillToSettle b{pair.section(u':', 0, 0).toLongLong(), pair.section(u':', 1, 1).toLongLong(),
                                     QStringLiteral("中餐"), kDue, kDue, 0, false, 0};
                const qint64 call = QDateTime::currentMSecsSinceEpoch();
                const PaymentOutcome out = TakePayment(
                    b, {QStringLiteral("现金"), kDue, QStringLiteral("王"), QStringLiteral("2024-06-15"),
                        QDateTime::currentDateTime()});
                const qint64 back = QDateTime::currentMSecsSinceEpoch();
                // The return codes tell the failures apart: 1 for an exception, 2 for a done file
                // that could not be written, 3 for a bill that was not settled.
                if (out.result != PaymentResult::Settled) return 3;
                std::cout << call << ' ' << back << std::endl;
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        // Written only after the last settlement has returned; the statistics loop takes it as the
        // sign to do one more run and stop.
        QFile done(args.value(2));
        return done.open(QIODevice::WriteOnly) ? 0 : 2;
    });
    return true;
}();

TEST_F(BusinessStatisticsTest, SettlementsCommitWhileTheStatisticsRunAndTheNextRunCountsThem) {
    ASSERT_TRUE(registered);
    lib_.reset();
    const bench::HistoryShape shape{2000, 3, 731, QDate(2023, 1, 1)};
    bench::FillHistory(shape);
    double before = 0;  // the takings: bills received, not free, above 0
    for (int b = 0; b < shape.bills; ++b) {
        const double price = bench::HistoryBillPrice(shape, b);
        // The expected takings come from the generator, not from the database, and follow the same
        // rule as the statistics: free bills and prices not above 0 do not count.
        if (!bench::HistoryBillAt(shape, b).free && price > 0) before += price;
    }
    {
        auto lib = db::Connection::open(LibDbPath());
        // Makes sure the starting sum agrees before anything runs side by side; otherwise every
        // count below would be off.
        ASSERT_EQ(RunBusinessStatistics(*lib, {QDate(2023, 1, 1), QDate(2024, 12, 31), {}}).takings, FormatAmount(before));
    }
    QStringList bills;
    // Each entry is a "table:occupancy" pair, which the settling worker splits at the colon after
    // splitting the list at the commas.
    for (int i = 0; i < kSettled; ++i) bills << bench::OpenHistoryBill(i, kDue);
    const QString go = home() + "/go", done = home() + "/done";
    const auto out = RunWorkersTogether(go, {{"statistics-loop", go, home(), done},
                                             {"settle-bills", go, home(), done, bills.join(u',')}});
    ASSERT_EQ(out.size(), 2u);
    std::vector<std::pair<qint64, qint64>> settled;  // call, return
    for (const QByteArray& l : out[1].split('\n'))
        if (!l.isEmpty()) settled.emplace_back(l.split(' ')[0].toLongLong(), l.split(' ')[1].toLongLong());
    ASSERT_EQ(int(settled.size()), kSettled);
    qint64 longest = 0;
    for (auto [call, back] : settled) longest = std::max(longest, back - call);
    EXPECT_LT(longest, BlockBoundMs());  // the runs below show the settlements went through beside the statistics

    int runs = 0, beside = 0;  // beside: runs started before the last settlement was back
    qint64 lastBack = 0;
    for (auto [call, back] : settled) lastBack = std::max(lastBack, back);
    QString last;
    for (const QByteArray& l : out[0].split('\n')) {
        if (l.isEmpty()) continue;
        const QList<QByteArray> v = l.split(' ');
        const qint64 start = v[0].toLongLong(), end = v[1].toLongLong();
        // Settlements back before the run started are in it; none begun after it ended.
        int surely = 0, maybe = 0;
        // For a run from 1000 to 1300 and settlements at 900–950, 1100–1150 and 1400–1450, surely
        // is 1 and maybe is 2: the first must be counted, the second may be, the third cannot.
        for (auto [call, back] : settled) {
            surely += back < start;
            maybe += call < end;
        }
        // Takings of 50300 over a start of 50000 mean three settlements. The small tolerance in
        // the two checks absorbs floating-point error.
        const double counted = (JetVal(QString::fromUtf8(v[2])) - before) / kDue;
        EXPECT_GE(counted, surely - 1e-6) << l.toStdString();
        EXPECT_LE(counted, maybe + 1e-6) << l.toStdString();
        ++runs;
        beside += start < lastBack;
        last = QString::fromUtf8(v[2]);
    }
    EXPECT_GE(beside, 1);  // however slow the machine, the statistics ran while bills were settled
    EXPECT_GE(runs, 2);
    // The last line belongs to the run started after the done file was seen, so it holds all
    // twelve settlements: 1200 more than before.
    EXPECT_EQ(last, FormatAmount(before + kSettled * kDue));
}

}  // namespace
