/*
 * Fills the history tables with known bills, payments and bill lines, opens the windows on them
 * and compares grid texts, status bar and shared variables with figures worked out by hand. The
 * fixture writes rows through its own connection, and the windows read them back when Form_Load
 * and SetSQL run, so rows added or changed later show only after another query. Filters, paged
 * reading, reprinting, the detail dialog, stored column widths and key handling are covered in
 * turn. Results pass between windows through globals such as SessionId and the Bill variables, so
 * the order of clicks and checks matters. One test calls ReprintFigures directly, without a window
 * or database.
 */
#include "Fixture.h"
#include "HeldRead.h"
#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/BillHistory.h"
#include "reports/BillReprint.h"
#include "reports/Frm收银历史记录.h"
#include "reports/Frm收银历史记录明细.h"

#include <QApplication>

using namespace reports;

namespace {

// The default day of a bill and both ends of the default date range, so a bill added without a day
// falls inside the list that openOn shows.
const QString kDay = QStringLiteral("2026-03-10");

// Defaults let a test name just the fields it checks. The day serves as opening, closing and
// statistics date alike, so a bill cannot straddle two days here.
struct Bill {
    int id;
    QString table = QStringLiteral("A1");
    QString day = kDay;
    double price = 0, off = 0, roomFee = 0, received = 0, prepaid = 0;
    int discount = 0;
    QString dept = QStringLiteral("中餐"), salesman{}, card{};
};

// Keeps a second connection to the library database beside the windows' own access, so a test can
// change rows while a window is open. Decimals is shared by the whole program and is therefore
// saved and put back around each test.
class BillHistoryTest : public WindowTest {
protected:
    // The base SetUp runs first, before LibDbPath is asked for the database to open. Two decimals
    // are what the expected texts such as 100.00 rest on, and an empty CurDept keeps a department
    // left by an earlier test from narrowing the lists.
    void SetUp() override {
        WindowTest::SetUp();
        keep_ = Decimals;
        Decimals = 2;
        CurDept.clear();
        lib_ = db::Connection::open(LibDbPath());
    }
    // Undoes SetUp in reverse, dropping the connection before the base class tears down. Frm帐单 is
    // unregistered here because the reprint test registers a lambda that refers to a local vector,
    // which is gone once the test body ends.
    void TearDown() override {
        lib_.reset();
        Decimals = keep_;
        UnregisterWindow("Frm帐单");
        WindowTest::TearDown();
    }
    // The times and the cashier 收甲 are fixed, so an expected opening time of 18:00:00 or a
    // settling cashier comes from here. Payments are not derived from received; a test adds them
    // itself.
    void addBill(const Bill& b) {
        lib_->exec("INSERT INTO libtab (编号, 台号, 部门, 开房日期, 开房时间, 结束日期, 结束时间, 折扣, 价格, 优惠值, "
                   "房费值, 实收, 订金, 收银员, 业务员, 台卡号, 统计日期) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {b.id, b.table, b.dept, b.day, "18:00:00", b.day, "20:30:00", b.discount, b.price, b.off,
                    b.roomFee, b.received, b.prepaid, "收甲", b.salesman, b.card, b.day});
    }
    // Each call makes one row in the history list. The payment finds its bill by 库编号; the printed
    // number is separate, B7 for bill 7. The cashier may differ from the one stored with the bill.
    void addPayment(int bill, double amount, const QString& method, const QString& cashier = "收甲") {
        lib_->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员) VALUES (?,?,?,?,?)",
                   {bill, QStringLiteral("B%1").arg(bill), amount, method, cashier});
    }
    // The bill number goes into tdrink as text. The kind is stored in 折扣: 0 is discountable, 1
    // exempt from discount, 3 a gift. The statistics date stays kDay whatever day the bill has.
    void addLine(int bill, double price, double qty, int kind, bool confirmed = true) {
        lib_->exec("INSERT INTO tdrink (编号, 名称, 单价, 份数, 价格, 折扣, 确认, 统计日期) VALUES (?,?,?,?,?,?,?,?)",
                   {QString::number(bill), "菜", price, qty, price * qty, kind, confirmed ? 1 : 0, kDay});
    }
    // The captions must be set after Form_Load and before SetSQL, which takes the date range from
    // them. Rows arrive in parts, so without the wait a long list could still lack its later rows
    // and its total row.
    void openOn(Frm收银历史记录& w, const QString& from = kDay, const QString& to = kDay) {
        w.Form_Load();
        w.Cmd开始日期->setCaption(from);
        w.Cmd结束日期->setCaption(to);
        w.SetSQL();
        w.rowsAsTheyCome().waitForEnd();  // the whole list
    }
    // Holds only once the whole list is read: while a read is still under way the last row is an
    // ordinary payment.
    static int totalRow(const Frm收银历史记录& w) { return w.MSFlexGrid1->rows() - 1; }

    std::shared_ptr<db::Connection> lib_;
    std::int16_t keep_ = 0;
};

// Bill 7 is paid twice and so fills two rows, each with the full 金额 of 100 and 优惠 of 5. The total
// must be 100 + 40 = 140, not 240, and the discount 5, not 10.
TEST_F(BillHistoryTest, APaymentARowTheTotalsCountEachBillOnce) {
    addBill({.id = 7, .price = 100, .off = 5, .received = 100});
    addPayment(7, 60, "现金");
    addPayment(7, 40, "刷卡");
    addBill({.id = 8, .price = 40, .off = 0, .received = 0});
    addPayment(8, 0, "免单");
    addBill({.id = 9, .day = "2026-03-11", .price = 1000});  // after the range
    addPayment(9, 1000, "现金");

    Frm收银历史记录 w;
    openOn(w);
    auto* g = w.MSFlexGrid1;
    EXPECT_EQ(w.windowTitle(), "历史记录");
    ASSERT_EQ(g->rows(), 5);  // heading, three payments, the total row
    // Grid column 0 has no entry in HistoryColumns, hence the shift by one.
    for (int c = 1; c <= 18; ++c) EXPECT_EQ(g->textMatrix(0, c), HistoryColumns()[c - 1]);
    EXPECT_EQ(g->textMatrix(1, hist::编号), "7");
    EXPECT_EQ(g->textMatrix(2, hist::编号), "7");
    EXPECT_EQ(g->textMatrix(1, hist::金额), "100.00");
    EXPECT_EQ(g->textMatrix(2, hist::优惠), "5.00");
    EXPECT_EQ(g->textMatrix(1, hist::已收金额), "60.00");
    EXPECT_EQ(g->textMatrix(2, hist::已收金额), "40.00");
    EXPECT_EQ(g->textMatrix(2, hist::结帐方式), "刷卡");
    EXPECT_EQ(g->textMatrix(3, hist::编号), "8");
    EXPECT_EQ(g->textMatrix(4, 2), "合计");
    EXPECT_EQ(g->textMatrix(4, hist::金额), "140.00");
    EXPECT_EQ(g->textMatrix(4, hist::优惠), "5.00");
    EXPECT_EQ(w.statusBar()->panelText(4), "140.00 元");
    EXPECT_EQ(g->colAlignmentCode(hist::金额), 6);
    EXPECT_EQ(g->colAlignmentCode(hist::台号), 3);

    // One bill only: its 金额 and 优惠 once, however many payments.
    w.Text1->setText("A1");
    // Both bills stood on table A1 by default. Moving bill 8 to A10 leaves the two payments of
    // bill 7, so four rows with heading and total, and shows that the filter does not match by
    // prefix.
    lib_->exec("UPDATE libtab SET 台号='A10' WHERE 编号=8");
    w.SetSQL();
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(3, hist::金额), "100.00");
    EXPECT_EQ(g->textMatrix(3, hist::优惠), "5.00");
    EXPECT_EQ(w.statusBar()->panelText(4), "100.00 元");

    // A start date after the end date: the total row of 0 alone.
    w.Text1->clear();
    w.Cmd开始日期->setCaption("2026-03-11");
    w.Cmd结束日期->setCaption("2026-03-10");
    w.SetSQL();
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 2), "合计");
    EXPECT_EQ(g->textMatrix(1, hist::金额), "0.00");
    EXPECT_EQ(w.statusBar()->panelText(4), "0.00 元");
    EXPECT_FALSE(w.currentBill());
}

// The rows are chosen so that a loose comparison would show: A10 begins with A1, a1 differs in
// case, A'1 and A'B hold a quote, and K% would match K1 and K2 too if it were taken as a pattern.
TEST_F(BillHistoryTest, EveryFilterIsTheWholeValueBoundAndClearKeepsTheDepartment) {
    const struct {
        int id;
        const char* table;
        const char* card;
        const char* dept;
        const char* salesman;
        const char* cashier;
    } bills[] = {
        {1, "A1", "K1", "中餐", "业甲", "收甲"}, {2, "A10", "K1", "中餐", "业乙", "收乙"},
        {3, "A'1", "K2", "A'B", "业甲", "收甲"}, {4, "a1", "K%", "AB", "业乙", "收甲"},
    };
    for (const auto& b : bills) {
        addBill({.id = b.id, .table = b.table, .price = 10, .dept = b.dept, .salesman = b.salesman, .card = b.card});
        addPayment(b.id, 10, "现金", b.cashier);
    }
    Frm收银历史记录 w;
    openOn(w);
    // Lists the bill numbers in grid order without heading and total row. A bill with two payments
    // would appear twice, but here each has one.
    auto ids = [&] {
        QStringList out;
        for (int r = 1; r < totalRow(w); ++r) out << w.MSFlexGrid1->textMatrix(r, hist::编号);
        return out.join(',');
    };
    EXPECT_EQ(ids(), "1,2,3,4");
    // Each case sets one field, a text box or a combo, and leaves the other pointer null.
    const struct {
        QLineEdit* text;
        ui::DataCombo* box;
        const char* value;
        const char* want;
    } cases[] = {
        {w.Text1, nullptr, "A1", "1,4"},  // not A10; letter case as the column compares
        {w.Text1, nullptr, "A'1", "3"},   // a quote is part of the value
        {w.Text2, nullptr, "K%", "4"},    // no pattern
        {nullptr, w.DBCombo1, "A'B", "3"},
        {nullptr, w.DBCombo2, "收乙", "2"},  // the payment's cashier
        {nullptr, w.DBCombo3, "业甲", "1,3"},
    };
    for (const auto& c : cases) {
        if (c.text) c.text->setText(c.value);
        if (c.box) c.box->setText(c.value);
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(ids(), c.want) << c.value;
        // Every bill costs 10, so the sum follows from the number of ids: "1,4" has one comma,
        // giving 10 + 10 = 20.00.
        EXPECT_EQ(w.statusBar()->panelText(4), FormatAmount(10.0 * QString(c.want).count(',') + 10) + " 元") << c.value;
        // Filters combine, so a value left in place would narrow the next case as well.
        if (c.text) c.text->clear();
        if (c.box) c.box->setText({});
    }
    EXPECT_EQ(WorkDept, "");
    w.DBCombo1->setText("中餐");
    w.Text1->setText("A1");
    w.DBCombo3->setText("业甲");
    // Before the click the three filters together fit bill 1 alone. Clearing also queries again,
    // and the department that stays lets through bills 1 and 2.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.DBCombo3->text(), "");
    EXPECT_EQ(w.DBCombo1->text(), "中餐");
    EXPECT_EQ(WorkDept, "中餐");
    EXPECT_EQ(ids(), "1,2");
}

// 700 bills with 70 second payments give 770 rows, or 772 with heading and total. Second payments
// are of 0, and the total of 700.00 counts each bill's price of 1 once.
TEST_F(BillHistoryTest, ALongListIsReadByPagesAndRowNStaysBillN) {
    // One transaction around the 1470 inserts saves a commit for each of them.
    lib_->exec("BEGIN");
    // The remainder spreads the bills over the 90 days from 1 January to 31 March, exactly the
    // range opened below. Bill 700 falls on 1 January and bill 1 on 11 March, 69 days later.
    for (int id = 1; id <= 700; ++id) {
        // Bills whose 编号 runs against their dates, and every tenth paid twice.
        addBill({.id = id, .day = QDate(2026, 1, 1).addDays((700 - id) % 90).toString("yyyy-MM-dd"), .price = 1});
        addPayment(id, 1, "现金");
        if (id % 10 == 0) addPayment(id, 0, "刷卡");
    }
    lib_->exec("COMMIT");
    Frm收银历史记录 w;
    openOn(w, "2026-01-01", "2026-03-31");
    auto* g = w.MSFlexGrid1;
    EXPECT_TRUE(g->paged());
    EXPECT_EQ(w.billRows(), 770);
    ASSERT_EQ(g->rows(), 772);
    // Even after the wait for the end just one page of rows has been read; the total comes without
    // reading the others. Looking at a cell further down fetches its page.
    EXPECT_EQ(g->pageReads(), 1);
    EXPECT_EQ(g->textMatrix(totalRow(w), hist::金额), "700.00");
    // Row n is the n-th payment in 编号 order, whichever page is read first.
    EXPECT_EQ(g->textMatrix(700, hist::编号), "637");  // 636 bills and 63 second payments before it
    // Rows 1 to 10 are bills 1 to 10, row 11 is the second payment of bill 10, so bill 11 stands
    // in row 12.
    EXPECT_EQ(g->textMatrix(12, hist::编号), "11");
    EXPECT_EQ(g->textMatrix(11, hist::结帐方式), "刷卡");
    EXPECT_EQ(g->textMatrix(770, hist::编号), "700");
    EXPECT_EQ(g->textMatrix(770, hist::结帐方式), "刷卡");
    g->setRow(700);
    ASSERT_TRUE(w.currentBill());
    EXPECT_EQ(w.currentBill()->id, "637");
}

TEST_F(BillHistoryTest, TheFirstScreenShowsBeforeTheMonthsAreCountedThenTheWholeList) {
    lib_->exec("BEGIN");
    for (int id = 1; id <= 300; ++id) {
        // 编号 against the dates, so the first screen holds bills of every month.
        addBill({.id = id, .day = QDate(2026, 1, 1).addDays((300 - id) % 90).toString("yyyy-MM-dd"), .price = 1});
        addPayment(id, 1, "现金");
    }
    lib_->exec("COMMIT");
    Frm收银历史记录 w;
    openOn(w, "2026-01-01", "2026-03-31");
    // The list is already complete from openOn. The hold has to be in place before the next
    // SetSQL, since it is that second read which is stopped after its first slice.
    HeldRead held(w.rowsAsTheyCome());
    w.SetSQL();
    held.firstIn();
    auto* g = w.MSFlexGrid1;
    EXPECT_EQ(held.slices, 1);
    ASSERT_EQ(g->rows(), 201);  // a screen's page, no totals row yet
    for (int r = 1; r <= 200; ++r) ASSERT_EQ(g->textMatrix(r, hist::编号), QString::number(r));
    EXPECT_EQ(w.statusBar()->panelText(4), "正在读取...");
    held.letGo();
    w.rowsAsTheyCome().waitForEnd();
    EXPECT_EQ(held.slices, 3);
    ASSERT_EQ(g->rows(), 302);
    EXPECT_EQ(g->textMatrix(300, hist::编号), "300");
    EXPECT_EQ(g->textMatrix(totalRow(w), hist::金额), "300.00");
    EXPECT_EQ(w.statusBar()->panelText(4), "300.00 元");
}

// The total is rebuilt from the lines: 100 less 10 percent, plus 50 exempt, plus the room fee of
// 30, makes 170. The gift of 10 is reported separately, and the unconfirmed line and the line of
// bill 410 must not count.
TEST_F(BillHistoryTest, ReprintHandsTheFiguresToTheBillPreview) {
    // As settled: 优惠值 the 90% discount; a first payment taken by another cashier.
    addBill({.id = 41, .table = "B2", .price = 170, .off = 10, .roomFee = 30, .received = 170, .prepaid = 20,
             .discount = 90});
    addPayment(41, 100, "现金", "收乙");
    addPayment(41, 70, "刷卡");
    addLine(41, 50, 2, 0);          // discountable 100
    addLine(41, 25, 2, 1);          // exempt 50
    addLine(41, 10, 1, 3);          // a gift
    addLine(41, 99, 1, 0, false);   // not confirmed
    addLine(410, 1000, 1, 0);       // another bill's line
    // Differs from both cashiers on the bill, so 收甲 in the preview can only come from the stored
    // rows.
    CurEmployeeName = QStringLiteral("操作员");
    // A leftover of another bill; the reprint has to reset it to 0.
    BillMinCharge = 500;

    // Copies the shared variables at the moment the preview opens, because the next reprint
    // overwrites them.
    struct Seen {
        QString mode, payMethod, cashier, tableNo, open;
        int tableId;
        double discount, total, due, minCharge, gift, room, received, prepaid;
    };
    std::vector<Seen> seen;
    RegisterWindow("Frm帐单", [&] {
        seen.push_back({BillMode, BillPayMethod, BillCashier, TableNo, BillOpenDate + " " + BillOpenTime, TableId,
                        BillDiscount, BillTotal, BillDue, BillMinCharge, BillGiftTotal, BillRoomFee, BillReceived,
                        BillPrepaid});
    });
    Frm收银历史记录 w;
    openOn(w);
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton结帐单_Click();
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.mode, "2");
    EXPECT_EQ(s.tableId, 41);
    EXPECT_EQ(s.tableNo, "B2");
    EXPECT_EQ(s.payMethod, "刷卡");
    EXPECT_EQ(s.cashier, "收甲");  // who settled, not who reprints
    EXPECT_EQ(s.open, kDay + " 18:00:00");
    EXPECT_DOUBLE_EQ(s.discount, 10);
    EXPECT_DOUBLE_EQ(s.total, 170);
    EXPECT_DOUBLE_EQ(s.due, 170);
    EXPECT_DOUBLE_EQ(s.minCharge, 0);
    EXPECT_DOUBLE_EQ(s.gift, 10);
    EXPECT_DOUBLE_EQ(s.room, 30);
    EXPECT_DOUBLE_EQ(s.received, 170);
    EXPECT_DOUBLE_EQ(s.prepaid, 20);
    EXPECT_DOUBLE_EQ(BillSubtotal, 100);
    EXPECT_DOUBLE_EQ(BillFixedSubtotal, 50);
    EXPECT_FALSE(BillFree);

    // Without a discount; and from the total row nothing opens.
    lib_->exec("UPDATE libtab SET 折扣=0, 优惠值=0 WHERE 编号=41");
    w.SetSQL();
    w.MSFlexGrid1->setRow(1);
    w.SmartNetXpButton结帐单_Click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[1].discount, 0);
    // 100 + 50 + 30 without a discount. The stored 价格 is still 170, which shows that the total
    // comes from the lines.
    EXPECT_DOUBLE_EQ(seen[1].total, 180);
    EXPECT_EQ(seen[1].payMethod, "现金");
    // Row 1 is the payment 收乙 took, yet the bill carries the cashier stored with the bill itself.
    EXPECT_EQ(seen[1].cashier, "收甲");
    // The total row belongs to no bill, so both buttons must do nothing; a detail dialog opened
    // here would turn up among the unhandled modals.
    w.MSFlexGrid1->setRow(totalRow(w));
    w.SmartNetXpButton结帐单_Click();
    w.SmartNetXpButton明细_Click();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Without lines only the room fee of 30 is left and 90 percent takes nothing off. Nothing received
// on a price of 40 makes the bill free, though its total stays 40. A negative quantity takes away:
// 60 - 10 = 50, of which 50 percent leaves 25.
TEST(BillReprint, FiguresOfABillWithoutLinesAndOfAFreeBill) {
    const struct {
        ReprintRow row;
        std::vector<BillLine> lines;
        double total, discount;
        bool free;
    } cases[] = {
        {{.discountPct = 90, .roomFee = 30, .received = 30, .price = 30}, {}, 30, 0, false},
        {{.discountPct = 0, .received = 0, .price = 40}, {{true, 0, 20, 2}}, 40, 0, true},
        {{.discountPct = 50, .received = 25, .price = 25, .discount = 25}, {{true, 0, 20, 3}, {true, 0, 10, -1}}, 25, 25,
         false},
    };
    for (const auto& c : cases) {
        const BillFigures f = ReprintFigures(c.row, c.lines);
        EXPECT_DOUBLE_EQ(f.total, c.total);
        EXPECT_DOUBLE_EQ(f.due, c.total);
        EXPECT_DOUBLE_EQ(f.discount, c.discount);
        EXPECT_DOUBLE_EQ(f.received, c.row.received);
        EXPECT_EQ(f.free, c.free);
        EXPECT_DOUBLE_EQ(f.minCharge, 0);
    }
}

TEST_F(BillHistoryTest, DetailShowsTheMarkedBillAndStoresWidthsOnlyOnDoubleClick) {
    addBill({.id = 12, .table = "C3", .price = 88, .received = 80, .prepaid = 5, .discount = 95, .card = "K9"});
    addPayment(12, 80, "现金");
    addLine(12, 8, 11, 0);
    addLine(12, 1, 1, 1);
    std::vector<QStringList> shown;
    // Runs while the dialog is open inside the click on 明细. It has to close the dialog itself, or
    // the click would not return.
    ui::OnModal("Frm收银历史记录明细", [&](QDialog* d) {
        auto& dw = static_cast<Frm收银历史记录明细&>(*d);
        QStringList s{QString::number(SessionId)};
        // The numbers count from 1 and the array from 0. Box 1 shows the table C3, 3 the day, 7
        // the card, 11 the price 88, 12 the percentage 95, 13 the received 80 and 14 the deposit
        // 5.
        for (int t : {1, 3, 7, 11, 12, 13, 14}) s << dw.Text[std::size_t(t - 1)]->text();
        s << QString::number(dw.MSFlexGrid1->rows()) << dw.MSFlexGrid1->textMatrix(1, 2) << dw.MSFlexGrid1->textMatrix(1, 3);
        shown.push_back(s);
        EXPECT_TRUE(dw.Text[0]->isReadOnly());
        dw.SmartNetXpButton返回_Click();
    });
    Frm收银历史记录 w;
    openOn(w);
    w.SmartNetXpButton明细_Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (QStringList{"12", "C3", kDay, "K9", "88", "95", "80", "5", "3", "菜", "11"}));

    // A number that names no bill: empty boxes, the heading row alone.
    SessionId = 999;
    Frm收银历史记录明细 none;
    none.Form_Load();
    EXPECT_EQ(none.Text[0]->text(), "");
    EXPECT_EQ(none.MSFlexGrid1->rows(), 1);

    // Esc closes without storing; the double-click on the background stores and fits the grid.
    SessionId = 12;
    LoadCashWidth("历史记录明细");
    // Taken right after loading, so this is the stored width, the base for both the unchanged and
    // the changed case.
    const int saved = CashWidths["名称"];
    Frm收银历史记录明细 d;
    d.Form_Load();
    d.show();
    d.MSFlexGrid1->setColWidthTwips(2, saved + 600);
    d.MSFlexGrid1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.MSFlexGrid1, &esc);
    EXPECT_FALSE(d.isVisible());
    // CashWidths is a copy in memory; only loading it again shows what was really stored.
    LoadCashWidth("历史记录明细");
    EXPECT_EQ(CashWidths["名称"], saved);
    Frm收银历史记录明细 d2;
    d2.Form_Load();
    d2.show();
    d2.MSFlexGrid1->setColWidthTwips(2, saved + 600);
    d2.Form_DblClick();
    LoadCashWidth("历史记录明细");
    EXPECT_EQ(CashWidths["名称"], saved + 600);
    // The expected width is 500 plus columns 1 to 21, added up after the double-click so that the
    // widened name column is included.
    int fitted = 500;
    for (int c = 1; c <= 21; ++c) fitted += d2.MSFlexGrid1->colWidthTwips(c);
    EXPECT_EQ(d2.fittedWidth(), fitted);
}

// Several columns share one stored width. Closing with 返回 stores them, and a second window then
// shows 1300, set on 已收金额, for all four amount columns and 1100, set on 收银员, for both staff
// columns.
TEST_F(BillHistoryTest, WidthsSharedBySlotsTheLaterColumnWinsAndNarrowWindowsWiden) {
    addBill({.id = 1, .price = 1});
    addPayment(1, 1, "现金");
    Frm收银历史记录 w;
    openOn(w);
    auto* g = w.MSFlexGrid1;
    EXPECT_EQ(g->colWidthTwips(0), 0);
    EXPECT_EQ(g->colWidthTwips(hist::计时费), 0);
    EXPECT_EQ(g->colWidthTwips(hist::订金), 0);
    g->setColWidthTwips(hist::金额, 900);
    g->setColWidthTwips(hist::已收金额, 1300);
    g->setColWidthTwips(hist::业务员, 700);
    g->setColWidthTwips(hist::收银员, 1100);
    w.SmartNetXpButton返回_Click();
    EXPECT_FALSE(w.isVisible());
    Frm收银历史记录 again;
    openOn(again);
    for (int c : {hist::金额, hist::优惠, hist::实收金额, hist::已收金额}) EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(c), 1300);
    for (int c : {hist::业务员, hist::收银员}) EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(c), 1100);

    again.show();
    again.resize(ui::TwipsToPixelsX(9000), again.height());
    // Twips are converted to whole pixels and back, so 15 twips, one pixel at 96 dpi, are allowed
    // for rounding.
    EXPECT_GE(ui::PixelsToTwipsX(again.width()), kReportMinWidth - 15);
    EXPECT_EQ(again.Frame1->width(), again.MSFlexGrid1->width());
}

// Enter leads from the grid through Text2, Text1, DBCombo2 and DBCombo1 to DBCombo3, where it runs
// the query. F3 goes one field back and F2 jumps to the grid.
TEST_F(BillHistoryTest, FilterKeysWalkTheFieldsAndHelpLinesFollowTheFocus) {
    addBill({.id = 1, .table = "A1", .price = 10});
    addPayment(1, 10, "现金");
    addBill({.id = 2, .table = "A2", .price = 10, .salesman = "业乙"});
    addPayment(2, 10, "现金");
    Frm收银历史记录 w;
    openOn(w);
    // Qt reports a focus widget only for an active window, so the checks below need this to
    // succeed.
    ASSERT_TRUE(ui::ShowActive(&w));
    // Sets the focus before each key, so a step does not depend on where the one before it ended,
    // and returns the widget that has the focus afterwards.
    auto key = [&](QWidget* at, int k) {
        at->setFocus();
        ui::PressKey(at, k);
        return QApplication::focusWidget();
    };
    // A combo may pass the focus to a child such as its edit line, so a widget inside the field
    // counts as the field.
    auto in = [](QWidget* focus, QWidget* field) { return focus == field || field->isAncestorOf(focus); };
    EXPECT_TRUE(in(key(w.MSFlexGrid1, Qt::Key_Return), w.Text2));
    EXPECT_EQ(w.statusBar()->panelText(5), "回车:下一项     F1:帮助     F2:切换窗口");
    EXPECT_TRUE(in(key(w.Text2, Qt::Key_Return), w.Text1));
    EXPECT_TRUE(in(key(w.Text1, Qt::Key_Down), w.DBCombo2));
    EXPECT_TRUE(in(key(w.DBCombo2, Qt::Key_F3), w.Text1));
    EXPECT_TRUE(in(key(w.DBCombo2, Qt::Key_Return), w.DBCombo1));
    EXPECT_EQ(w.statusBar()->panelText(5), "回车:下一项       F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
    EXPECT_TRUE(in(key(w.DBCombo1, Qt::Key_Return), w.DBCombo3));
    EXPECT_TRUE(in(key(w.DBCombo3, Qt::Key_F2), w.MSFlexGrid1));
    EXPECT_EQ(w.statusBar()->panelText(5), "回车:查询编辑     F1:帮助     ESC:返回");
    w.DBCombo3->setText("业乙");
    key(w.DBCombo3, Qt::Key_Delete);
    EXPECT_EQ(w.DBCombo3->text(), "");
    w.DBCombo3->setText("业乙");
    key(w.DBCombo3, Qt::Key_Return);  // the last field queries
    EXPECT_EQ(w.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, hist::编号), "2");
    // Esc in a filter field does not close; in the grid it does.
    key(w.Text1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    key(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Windows are found by name at run time; a missing registration would show only when the button is
// pressed.
TEST_F(BillHistoryTest, RegisteredForTheMainWindowsButton) {
    RegisterAreaWindows();
    EXPECT_TRUE(FindWindow("Frm收银历史记录"));
}

}  // namespace
