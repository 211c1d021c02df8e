// The top-up window of a card and the ledger of card charges, on a fresh
// program folder; both opened by class name as their callers open them.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "members/Frm会员充值.h"
#include "members/Frm会员消费表.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace {

// Read once at program start, in the yyyy-MM-dd form the tables keep their dates in. A new top-up
// and the date buttons of a card without charges are checked against it.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

// Starts at row 1 because row 0 holds the captions. A grid with nothing but captions gives an
// empty list, so comparing the result checks the number of rows and their order as well as the
// texts.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// Fixture for both windows. It starts from empty card tables, two known departments and two
// decimals, and its helpers write and read the tables directly, so what a window shows can be
// compared with what it stored. Windows take their input from globals such as TopUpCardNo and
// CurEmployeeId, which a test has to set before the step that reads them.
class LedgerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Must come before the assignments below, or TearDown would put the test's own values
        // back.
        saved_ = {Decimals, MoneyChars, TopUpCardNo, DetailSessionId};
        Decimals = 2;
        MoneyChars = 10;
        auto c = card();
        // Table names cannot be bound as SQL parameters, so they are put into the statement as
        // text. Emptying the tables keeps rows of the fresh folder out of the totals and row
        // numbers the tests count on.
        for (const char* t : {"会员表", "消费表", "预付款", "会员类型"}) c->exec(QStringLiteral("DELETE FROM %1").arg(t));
        // The departments are kept in another database than the cards, hence the second
        // connection.
        auto cash = db::Connection::open(CashDbPath());
        cash->exec("DELETE FROM 部门表");
        for (const char* d : {"大厅", "包房"}) cash->exec("INSERT INTO 部门表 (部门) VALUES (?)", {d});
    }
    void TearDown() override {
        // Same order as in SetUp: the tuple is matched by position.
        std::tie(Decimals, MoneyChars, TopUpCardNo, DetailSessionId) = saved_;
        RegisterAreaWindows();  // the real windows again after a stand-in
        WindowTest::TearDown();
    }
    // `stored` goes into the balance field as given and need not agree with the top-ups and
    // charges. Tests use the difference to tell a balance that is worked out from one that is
    // read.
    static qint64 addCard(const QString& no, const QString& name, const QString& type, double stored) {
        auto c = card();
        c->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 单位, 登记日期, 类型, 金额) VALUES (?, '有效', ?, '公司', "
                "'2026-01-02', ?, ?)",
                {no, name, type, stored});
        return c->lastInsertId();
    }
    static void topUp(const QString& no, double amount, const QString& day = "2026-03-01") {
        card()->exec("INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, ?, ?)", {no, day, amount});
    }
    // Writes the charge alone and leaves the card's stored balance as it is. Passing an empty
    // QVariant as `session` makes a charge without an occupancy.
    static qint64 charge(const QString& no, double amount, const QString& day = "2026-03-14",
                         const QString& dept = "大厅", const QVariant& session = 153) {
        // The connection is held in a variable because the last row id belongs to the connection
        // that did the insert.
        auto c = card();
        c->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) VALUES (?, ?, ?, 'A1', ?, "
                "'T9', ?)",
                {no, day, dept, amount, session});
        return c->lastInsertId();
    }
    // Reads the table and not the window, so a test can see whether a figure on screen was also
    // written.
    static double stored(const QString& no) {
        return card()->scalar("SELECT 金额 FROM 会员表 WHERE 卡号=?", {no}).toDouble();
    }
    // One "day=amount" text for each top-up in the order of rowid, for example "2026-03-20=12.5";
    // a whole amount comes without decimals, as "=100". One comparison thus covers the number of
    // top-ups, their order, days and amounts.
    static QStringList topUps(const QString& no) {
        QStringList out;
        for (auto& r : card()->query("SELECT 日期, 金额 FROM 预付款 WHERE 卡号=? ORDER BY rowid", {no}).rows)
            out << r[0].toString() + "=" + QString::number(r[1].toDouble());
        return out;
    }
    static int charges(const QString& no) {
        return card()->scalar("SELECT count(*) FROM 消费表 WHERE 会员卡号=?", {no}).toInt();
    }
    // Leaves a single employee, with or without the right 历史删除, and makes it the current one.
    // Tests call it while the ledger is already open, so the window has to look the right up at
    // each click and not once on loading.
    static void login(bool mayDelete) {
        auto car = db::Connection::open(CarDbPath());
        car->exec("DELETE FROM 员工档案");
        car->exec("INSERT INTO 员工档案 (姓名, 历史删除) VALUES ('王', ?)", {mayDelete ? 1 : 0});
        CurEmployeeId = std::int32_t(car->lastInsertId());
    }
    // Returns the panel texts in the order asked for. The cast lets a const window be passed
    // although its status bar is fetched through a non-const one; nothing is changed.
    static QStringList panels(const ui::Window& w, std::initializer_list<int> which) {
        QStringList out;
        for (int p : which) out << const_cast<ui::Window&>(w).statusBar()->panelText(p);
        return out;
    }

    // Top-ups 100, charges 200 and 50: the balance is -150.
    void minusOneFifty() {
        // The stored balance is 0 on purpose: it differs from the -150 the rows give, so a
        // rewritten balance shows.
        addCard("000005", "王小明", "金卡", 0);
        topUp("000005", 100);
        charge("000005", 200);
        // A later day and another department than the first charge, so the date range and the
        // department search have two values to tell apart.
        charge("000005", 50, "2026-03-15", "包房");
    }

private:
    // Decimals, MoneyChars, TopUpCardNo and DetailSessionId, in this order. Neighbours share a
    // type, so swapping two of them in SetUp or TearDown would still compile.
    std::tuple<std::int16_t, std::int16_t, QString, QString> saved_;
};

// ---- top-up window

TEST_F(LedgerTest, TopUpWindowShowsTheCardsFiguresAndWritesNothingOnOpening) {
    minusOneFifty();
    // The blanks around the number must not keep the window from finding card 000005.
    TopUpCardNo = " 000005 ";
    RegisterAreaWindows();
    // The checks below run inside the handler. If the window did not open they would be skipped
    // silently, so `shown` is checked afterwards.
    bool shown = false;
    ui::OnModal("Frm会员充值", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm会员充值*>(d);
        EXPECT_EQ(w.windowTitle(), "会员预付编辑");
        EXPECT_EQ(w.SmartNetXpButton充值->text(), "充值(&V)");
        EXPECT_EQ(w.SmartNetXpButton删除->text(), "删除(&D)");
        EXPECT_EQ(w.SmartNetXpButton返回->text(), "返回(&Q)");
        EXPECT_EQ(w.SmartNetXpButton确认->text(), "确认(&R)");
        EXPECT_EQ(w.Label1->text(), "金额");
        EXPECT_EQ(w.Label2->text(), "日期");
        // Captions and figures alternate. The charges are 200 + 50 = 250 and the top-ups 100, so
        // the balance shown is 100 - 250 = -150, although the card is stored with 0.
        EXPECT_EQ(panels(w, {1, 2, 3, 4, 5, 6}), QStringList({"余额", "-150.00", "累计消费", "250.00", "累计充值", "100.00"}));
        const ui::FlexGrid* g1 = w.MSFlexGrid1;
        EXPECT_EQ(g1->textMatrix(0, 3), "金额");
        EXPECT_EQ(column(g1, 1), QStringList({"000005"}));
        EXPECT_EQ(column(g1, 3), QStringList({"100"}));  // as stored
        // Widths of the grid name 会员充值: 卡号 1200, 日期 1300, 单价 1000; 时间 1100, 部门 1000, 台号 800, 编码 900.
        const std::vector<int> w1{0, 1200, 1300, 1000};
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g1->colWidthTwips(c), w1[std::size_t(c)]) << c;
        const ui::FlexGrid* g2 = w.MSFlexGrid2;
        EXPECT_EQ(column(g2, 6), QStringList({"200.00", "50.00"}));
        const std::vector<std::pair<int, int>> w2{{0, 0}, {1, 0}, {2, 0}, {3, 1100}, {4, 1000},
                                                  {5, 800}, {6, 1000}, {7, 900}, {8, 0}};
        for (auto [c, width] : w2) EXPECT_EQ(g2->colWidthTwips(c), width) << c;
        EXPECT_EQ(g2->colAlignmentCode(6), 6);
        EXPECT_EQ(g2->colAlignmentCode(5), 3);
        // The one top-up is selected and its amount and day are copied to the fields, but these
        // stay locked: opening the window must not start an edit.
        EXPECT_EQ(g1->row(), 1);
        EXPECT_EQ(w.Text1->text(), "100");
        EXPECT_EQ(w.DTPicker1->value(), QDate(2026, 3, 1));
        EXPECT_FALSE(w.Text1->isEnabled());
        EXPECT_FALSE(w.SmartNetXpButton确认->isEnabled());
        EXPECT_EQ(w.focusWidget(), g1);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm会员充值", QStringLiteral("会员充值")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_FALSE(DataChanged);
    // The status bar showed -150 meanwhile, so a write on opening or closing would have replaced
    // this 0.
    EXPECT_DOUBLE_EQ(stored("000005"), 0);  // opening and closing store nothing
}

TEST_F(LedgerTest, AddConfirmAndDeleteKeepTheStoredBalanceAtTopUpsLessCharges) {
    minusOneFifty();
    TopUpCardNo = "000005";
    // Made directly and not by class name, so the test has to call Form_Load itself and can call
    // the button methods one after another.
    Frm会员充值 w;
    w.Form_Load();

    // Confirming the first top-up as it stands stores -150.
    w.SmartNetXpButton确认_Click();
    // Worked out anew as 100 - 250. Adding the confirmed top-up to the stored 0 would give 100.
    EXPECT_DOUBLE_EQ(stored("000005"), -150);
    EXPECT_TRUE(DataChanged);

    DataChanged = false;
    w.SmartNetXpButton充值_Click();
    w.SmartNetXpButton充值_Click();  // a second one, last again
    // A new top-up is written at once, with today's date and amount 0, before anything is typed.
    // The window then selects it and unlocks the amount for typing.
    EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", kToday + "=0", kToday + "=0"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_EQ(w.Text1->text(), "0");
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.Text1);
    EXPECT_DOUBLE_EQ(stored("000005"), -150);  // a top-up of 0 changes nothing
    EXPECT_FALSE(DataChanged);

    // The number at the start is taken and the unit after it dropped, which gives 12.5.
    w.Text1->setText(QStringLiteral("12.5元"));
    w.DTPicker1->setValue(QDate(2026, 3, 20));
    // Return in the amount box confirms. The amount and the day go to the selected third top-up,
    // so the second keeps its 0.
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", kToday + "=0", "2026-03-20=12.5"}));
    // 100 + 0 + 12.5 - 250 = -137.5.
    EXPECT_DOUBLE_EQ(stored("000005"), -137.5);
    EXPECT_EQ(panels(w, {2, 4, 6}), QStringList({"-137.50", "250.00", "112.50"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
    EXPECT_TRUE(DataChanged);

    // Delete: No keeps it; Yes deletes the selected row and stores the balance.
    DataChanged = false;
    // No answer is scripted here, so the question gets No.
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除当前记录?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "删除确认");
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(topUps("000005").size(), 3);
    EXPECT_FALSE(DataChanged);
    // No transaction is open while the question shows: another connection can write.
    ui::OnMessage([](const ui::ShownMessage&) { card()->exec("UPDATE 会员表 SET 备注='x'"); });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", kToday + "=0"}));
    // Back to 100 + 0 - 250, worked out again after the row is gone.
    EXPECT_DOUBLE_EQ(stored("000005"), -150);
    EXPECT_EQ(panels(w, {2, 4, 6}), QStringList({"-150.00", "250.00", "100.00"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);  // the new last row
    EXPECT_TRUE(DataChanged);
}

TEST_F(LedgerTest, AnAmountWithoutALeadingNumberIsRefusedAndStoresNothing) {
    minusOneFifty();
    TopUpCardNo = "000005";
    Frm会员充值 w;
    w.Form_Load();
    w.SmartNetXpButton充值_Click();
    const QString notANumber = "金额必须是数字,请重新输入!", tooLarge = "金额不能超过99999999.99,请重新输入!";
    // "1,000" is refused outright and not read as 1. The last entry is half a cent past the limit
    // on the negative side: the limit holds for both signs, and cutting the amount to cents first
    // must not let it through.
    const std::pair<QString, QString> refused[] = {{"abc", notANumber},       {"", notANumber},
                                                   {"  ", notANumber},        {"元12", notANumber},
                                                   {"1,000", notANumber},     {"100000000", tooLarge},
                                                   {"-99999999.995", tooLarge}};
    for (const auto& [typed, message] : refused) {
        // Cleared on each turn, or a message left by the turn before could pass for this one's.
        ui::ClearShownMessages();
        DataChanged = false;
        w.Text1->setText(typed);
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), message) << typed.toStdString();
        EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", kToday + "=0"})) << typed.toStdString();
        // A refused amount must not even bring the stored balance up to date: it stays 0 and not
        // -150.
        EXPECT_DOUBLE_EQ(stored("000005"), 0);
        EXPECT_TRUE(w.Text1->isEnabled());
        EXPECT_EQ(w.focusWidget(), w.Text1);
        EXPECT_FALSE(DataChanged);
    }
    // Esc in the box puts back what it held when it got the focus.
    w.MSFlexGrid1->setFocus();
    // Set while the focus is elsewhere. Entering the box on the next step is what remembers "0";
    // text set after that counts as typing, which Esc undoes.
    w.Text1->setText("0");
    ui::Window::focusField(w.Text1);
    w.Text1->setText("99");
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_EQ(w.Text1->text(), "0");
    // A sign and a unit are read; the amount is stored at the cent.
    w.Text1->setText(" -20.005 ");
    w.SmartNetXpButton确认_Click();
    // The new top-up itself is overwritten and no row is added. The half cent is dropped: -20.005
    // is stored as -20, not as -20.01.
    EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", QDate::currentDate().toString("yyyy-MM-dd") + "=-20"}));
    // 100 - 20 - 250 = -170, compared exactly, so no trace of the half cent may be left in the
    // balance.
    EXPECT_EQ(stored("000005"), -170);
    // Blanks anywhere are passed over, as in the cash book: " 3 0" is 30.
    w.Text1->setText(" 3 0");
    w.SmartNetXpButton确认_Click();
    // The same row is still selected after the last confirming, so 30 replaces -20.
    EXPECT_EQ(topUps("000005"), QStringList({"2026-03-01=100", QDate::currentDate().toString("yyyy-MM-dd") + "=30"}));
}

// ---- ledger

TEST_F(LedgerTest, LedgerListsCardsWithTheirBalanceAndTotals) {
    minusOneFifty();
    // Needs no WHERE as long as 000005 is the single card, so it has to stand before the next card
    // is added.
    card()->exec("UPDATE 会员表 SET 金额=-150");
    addCard("000006", "李四", "银卡", 500);
    topUp("000006", 500);
    addCard("", "无号", "金卡", 77);  // never listed
    card()->exec("INSERT INTO 会员类型 (类型) VALUES ('金卡'), ('银卡')");
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm会员消费表", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm会员消费表*>(d);
        EXPECT_EQ(w.windowTitle(), "会员消费表");
        EXPECT_EQ(w.SmartNetXpButton消费明细->text(), "消费明细(&M)");
        EXPECT_EQ(w.SmartNetXpButton删除当前消费->text(), "删除当前消费(&D)");
        EXPECT_EQ(w.SmartNetXpButton删除所有消费->text(), "删除所有消费(&A)");
        EXPECT_EQ(w.SmartNetXpButton1->text(), "搜索(&S)");
        const ui::FlexGrid* g1 = w.MSFlexGrid1;
        EXPECT_EQ(g1->cols(), 12);
        EXPECT_EQ(g1->textMatrix(0, 11), "余额");
        EXPECT_EQ(column(g1, 2), QStringList({"000005", "000006"}));
        EXPECT_EQ(column(g1, 10), QStringList({"-150.00", "500.00"}));
        // The balance is top-ups less charges, not the stored amount less the charges again.
        EXPECT_EQ(column(g1, 11), QStringList({"-150.00", "500.00"}));
        // Both totals are -150 + 500 = 350; the 77 of the card without a number is left out. The
        // last figure is for the selected card alone: 200 + 50 = 250.
        EXPECT_EQ(panels(w, {1, 2, 3, 4, 6, 7}),
                  QStringList({"累计金额", "350.00", "累计余额", "350.00", "当前累计消费", "250.00"}));
        // Widths of the grid name 会员消费表.
        const std::vector<std::pair<int, int>> w1{{0, 0}, {1, 0}, {2, 1200}, {3, 0}, {4, 900},
                                                  {5, 1500}, {6, 1300}, {7, 0}, {8, 0}, {9, 900}};
        for (auto [c, width] : w1) EXPECT_EQ(g1->colWidthTwips(c), width) << c;
        EXPECT_GT(g1->colWidthTwips(10), 0);
        EXPECT_EQ(g1->colAlignmentCode(9), 3);
        EXPECT_EQ(g1->colAlignmentCode(11), 6);
        const ui::FlexGrid* g2 = w.MSFlexGrid2;
        const std::vector<std::pair<int, int>> w2{{1, 0}, {2, 0}, {3, 1100}, {4, 1000}, {5, 800}, {6, 1000}, {7, 900}, {8, 0}};
        for (auto [c, width] : w2) EXPECT_EQ(g2->colWidthTwips(c), width) << c;
        EXPECT_EQ(column(g2, 6), QStringList({"200.00", "50.00"}));
        // The two buttons take the days of the selected card's first and last charge.
        EXPECT_EQ(w.Cmd开始日期->caption(), "2026-03-14");
        EXPECT_EQ(w.Cmd结束日期->caption(), "2026-03-15");
        EXPECT_EQ(w.focusWidget(), g1);
        EXPECT_EQ(w.statusBar()->panelText(8), "空格:切换窗口     回车:查询编辑     ESC:返回     F1:帮助");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm会员消费表", QStringLiteral("会员卡查询")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(LedgerTest, LedgerFiltersCardsAndChargesByTheTypedText) {
    minusOneFifty();
    addCard("010001", "张王", "银卡", 0);
    // Has 01 at its end, not at its start, so it shows whether the search for 01 goes by the
    // beginning of the number.
    addCard("100001", "李", "金卡", 0);
    charge("010001", 40);
    Frm会员消费表 w;
    w.Form_Load();
    // The three texts narrow the list together, and an empty one sets no condition. For "0", "王"
    // and "银卡", card 000005 meets the first two but is a 金卡, so 010001 alone remains.
    const struct {
        QString no, name, type;
        QStringList listed;
    } cases[] = {
        {"01", "", "", {"010001"}},   // begins with, not contains
        {"", "王", "", {"000005", "010001"}},
        {"", "", "金卡", {"000005", "100001"}},
        {"0", "王", "银卡", {"010001"}},
        {"%", "", "", {}},  // typed text matches literally
        {"", "", "", {"000005", "010001", "100001"}},
    };
    for (const auto& t : cases) {
        w.Text1->setText(t.no);
        w.Text2->setText(t.name);
        w.DBCombo1->setText(t.type);
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(column(w.MSFlexGrid1, 2), t.listed) << t.no.toStdString() << t.name.toStdString();
    }
    w.Text1->setText("999");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(panels(w, {2, 4}), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(column(w.MSFlexGrid2, 6), QStringList({"200.00", "50.00"}));  // keeps what it showed
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 4);

    // One department's charges of the card; another card shows all its charges again.
    w.DBCombo2->setText("包房");
    w.SmartNetXpButton1_Click();
    EXPECT_EQ(column(w.MSFlexGrid2, 6), QStringList({"50.00"}));
    // The sum follows the search: 50 for the one department listed, no longer the card's 250.
    EXPECT_EQ(w.statusBar()->panelText(7), "50.00");
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);
    w.MSFlexGrid1->setRow(2);
    // This charge is in 大厅 while the box still says 包房: moving to another card does not apply the
    // department, the search button does.
    EXPECT_EQ(column(w.MSFlexGrid2, 6), QStringList({"40.00"}));
    w.MSFlexGrid1->setRow(3);  // no charges: today on both date buttons
    EXPECT_EQ(w.MSFlexGrid2->rows(), 1);
    EXPECT_EQ(w.statusBar()->panelText(7), "0.00");
    EXPECT_EQ(w.Cmd开始日期->caption(), kToday);
    EXPECT_EQ(w.Cmd结束日期->caption(), kToday);
}

TEST_F(LedgerTest, DeletingAChargeNeedsTheRightAndStoresTheBalance) {
    // Stored with 0 although its charge makes the balance -10. If deleting another card's charge
    // rewrote every card, this 0 would change.
    addCard("000004", "赵", "金卡", 0);
    charge("000004", 10);
    addCard("000005", "王小明", "金卡", -150);
    topUp("000005", 100);
    charge("000005", 220);
    charge("000005", 30, "2026-03-16");
    Frm会员消费表 w;
    w.Form_Load();
    // The second card, because keeping the place and falling back to row 1 would look the same on
    // the first.
    w.MSFlexGrid1->setRow(2);
    w.MSFlexGrid2->setFocus();
    w.MSFlexGrid2->setRow(2);

    // Changed with the window already open; the click below has to notice it.
    login(false);
    w.SmartNetXpButton删除当前消费_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<历史删除>的权限!");
    EXPECT_EQ(ui::ShownMessages()[0].title, "");
    EXPECT_EQ(ui::ShownMessages()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(charges("000005"), 2);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);

    login(true);
    ui::ClearShownMessages();
    w.SmartNetXpButton删除当前消费_Click();  // No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    // The question names the day of the selected charge, which is the second one, of 30.
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除2026-03-16的消费记录?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "删除确认");
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(charges("000005"), 2);

    ui::OnMessage([](const ui::ShownMessage&) { card()->exec("UPDATE 会员表 SET 备注='x'"); });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除当前消费_Click();
    EXPECT_EQ(charges("000005"), 1);
    // 100 - 220 = -120 after the 30 is gone; it was -150 before.
    EXPECT_DOUBLE_EQ(stored("000005"), -120);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);  // the same card
    // The list is read again and shows the new stored balance here, while 000004 keeps its stored
    // 0. The next column works the balance out from the rows and gives -10 for that card.
    EXPECT_EQ(column(w.MSFlexGrid1, 10), QStringList({"0.00", "-120.00"}));
    EXPECT_EQ(column(w.MSFlexGrid1, 11), QStringList({"-10.00", "-120.00"}));
    // The sum of the worked-out balances: -10 - 120 = -130.
    EXPECT_EQ(w.statusBar()->panelText(4), "-130.00");
    EXPECT_EQ(column(w.MSFlexGrid2, 6), QStringList({"220.00"}));
    EXPECT_EQ(w.MSFlexGrid2->row(), 1);  // the new last charge
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);
    EXPECT_EQ(charges("000004"), 1);
}

TEST_F(LedgerTest, DeletingAllChargesOfACardNeedsTheRightAndStoresTheBalance) {
    addCard("000004", "赵", "金卡", 0);
    charge("000004", 10);
    minusOneFifty();
    Frm会员消费表 w;
    w.Form_Load();
    w.MSFlexGrid1->setRow(2);

    login(false);
    w.SmartNetXpButton删除所有消费_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<历史删除>的权限!");
    EXPECT_EQ(charges("000005"), 2);

    login(true);
    ui::ClearShownMessages();
    w.SmartNetXpButton删除所有消费_Click();  // No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除<000005>所有消费记录?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "请确认");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(charges("000005"), 2);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除所有消费_Click();
    EXPECT_EQ(charges("000005"), 0);
    EXPECT_EQ(charges("000004"), 1);
    // With no charges left the balance is the top-ups alone, 100 - 0.
    EXPECT_DOUBLE_EQ(stored("000005"), 100);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(column(w.MSFlexGrid1, 11), QStringList({"-10.00", "100.00"}));
    EXPECT_EQ(w.MSFlexGrid2->rows(), 1);
    EXPECT_EQ(w.Cmd开始日期->caption(), kToday);
    EXPECT_EQ(w.Cmd结束日期->caption(), kToday);
    // The focus goes to the cards, as the charges grid has no row left to stand on.
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // No charge listed: nothing to delete, nothing asked.
    ui::ClearShownMessages();
    w.SmartNetXpButton删除所有消费_Click();
    // The employee still has the right here, so the silence comes from the empty list and not from
    // a refusal.
    w.SmartNetXpButton删除当前消费_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(LedgerTest, TheSettledBillGetsTheChargesOccupancy) {
    addCard("000005", "王小明", "金卡", 0);
    charge("000005", 20, "2026-03-14", "大厅", 153);
    charge("000005", 30, "2026-03-15", "大厅", QVariant());
    QStringList opened;
    RegisterWindow("Frm会员消费明细", [&] { opened << DetailSessionId; });
    Frm会员消费表 w;
    w.Form_Load();
    w.MSFlexGrid2->setFocus();
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({"153"}));
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);
    w.MSFlexGrid2->setRow(2);
    w.SmartNetXpButton消费明细_Click();  // no occupancy: no bill
    // Still one entry: the second charge did not open the window again with the 153 left in
    // DetailSessionId.
    EXPECT_EQ(opened, QStringList({"153"}));
}

}  // namespace
