// The member card list and the card editor on a fresh program folder: cards
// added, withdrawn, edited, deleted with their top-ups and charges, and the
// list read again after the top-up window (a stand-in here) changed a balance.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "members/Frm会员管理.h"
#include "members/Frm会员编辑.h"
#include "members/MemberCards.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

// `amount` is the stored balance and is not backed by a top-up or charge; tests that need those
// add them with the helpers below.
qint64 addCard(const QString& no, double amount = 0, const QString& name = {}) {
    auto c = card();
    c->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 登记日期, 有效日期, 金额, 折扣, 透支限额) "
            "VALUES (?, '有效', ?, '2026-01-05', '3010-01-01', ?, 0, 0)",
            {no, name, amount});
    return c->lastInsertId();
}
// Adds the row alone; the stored balance of the card stays as it was.
void topUp(const QString& no, double amount) {
    card()->exec("INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, '2026-02-01', ?)", {no, amount});
}
void charge(const QString& no, double amount) {
    card()->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 金额) VALUES (?, '2026-02-02', ?)", {no, amount});
}
int count(const QString& sql, const db::Params& p = {}) { return card()->scalar(sql, p).toInt(); }
// In the order the cards were added, which is also the order the list shows them in.
QStringList cardNos() {
    QStringList out;
    for (auto& r : card()->query("SELECT 卡号 FROM 会员表 ORDER BY 编号").rows) out << r[0].toString();
    return out;
}
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}
// Column 2 holds the card number; the result is that of the selected row.
QString cardAt(const Frm会员管理& w) { return w.MSFlexGrid1->textMatrix(w.MSFlexGrid1->row(), 2); }

class MemberListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MainWindowState = 0;
        // The list looks at this flag after a child window closes, so a value left by an earlier
        // test would cause a needless new read.
        DataChanged = false;
        RegisterAreaWindows();
    }
    void TearDown() override {
        UnregisterWindow("Frm会员充值");
        WindowTest::TearDown();
    }
    // Opens the list by class name and runs `drive` on it while it is on screen.
    static void withList(const std::function<void(Frm会员管理&)>& drive) {
        // Set by the handler and checked at the end, since a window that did not open would leave
        // `drive` and its checks unrun without a failure.
        bool shown = false;
        ui::OnModal("Frm会员管理", [&](QDialog* d) {
            shown = true;
            auto& w = *static_cast<Frm会员管理*>(d);
            drive(w);
            // Closes the list unless `drive` has already done so, as the test that leaves with Esc
            // does.
            if (w.isVisible()) w.SmartNetXpButton返回_Click();
        });
        EXPECT_TRUE(OpenWindow("Frm会员管理", QStringLiteral("会员管理")));
        EXPECT_TRUE(shown);
    }
};

TEST_F(MemberListTest, ListsTheCardColumnsByPositionWithTheStoredBalances) {
    // A file whose columns came in another order, with one more: the grid still shows them by position.
    card()->execScript(
        "DROP TABLE 会员表;"
        "CREATE TABLE 会员表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 备注 TEXT, 金额 DOUBLE, 卡号 TEXT, 附加 TEXT,"
        " 类型 TEXT, 姓名 TEXT, 性质 TEXT, 单位 TEXT, 透支限额 DOUBLE, 折扣 DOUBLE, 有效日期 DATETEXT,"
        " 联系电话 TEXT, 登记日期 DATETEXT);");
    // Every column gets a value of its own, so two swapped columns in the grid would show up in
    // the comparison below.
    card()->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 单位, 登记日期, 联系电话, 有效日期, 类型, 金额, 折扣, 透支限额, "
                 "备注, 附加) VALUES ('000001', '有效', '张三', '本店', '2026-01-05', '138', '3010-01-01', '金卡', 12.5, "
                 "95, 200, '老客', 'x')");
    // In floating point this sum is a little more than 0.3; the grid has to show it as 0.30.
    addCard("000002", 0.1 + 0.2);
    addCard("000003", -3);

    withList([](Frm会员管理& w) {
        EXPECT_EQ(w.windowTitle(), "会员管理");
        // The captions tell what the buttons do: the one named 系统初始化 adds a card.
        const std::vector<std::pair<ui::XpButton*, const char*>> buttons{
            {w.SmartNetXpButton系统初始化, "添加(&A)"}, {w.SmartNetXpButton删除, "删除(&D)"},
            {w.SmartNetXpButton编辑, "编辑(&E)"},       {w.SmartNetXpButton充值, "充值(&V)"},
            {w.SmartNetXpButton返回, "返回(&Q)"}};
        for (auto [b, caption] : buttons) EXPECT_EQ(b->text(), caption);
        const ui::FlexGrid* g = w.MSFlexGrid1;
        ASSERT_EQ(g->cols(), 14);
        // Grid column 0 holds no field, so grid column c belongs to entry c - 1 of the names.
        for (int c = 1; c <= 13; ++c) EXPECT_EQ(g->textMatrix(0, c), Frm会员管理::GridColumns()[c - 1]);
        // The fields in the grid's order, not the table's: the balance 12.5 is shown with two
        // decimals, the discount and the limit as they are stored. The extra field 附加 does not
        // appear.
        const QStringList first{"1",   "000001", "有效",  "张三", "本店", "2026-01-05", "138",
                                "3010-01-01", "金卡", "12.50", "95", "200", "老客"};
        for (int c = 1; c <= 13; ++c) EXPECT_EQ(g->textMatrix(1, c), first[c - 1]) << c;
        EXPECT_EQ(column(g, 10), QStringList({"12.50", "0.30", "-3.00"}));
        // The shipped widths of 会员管理; 0, 1 and 8 hidden.
        const std::vector<std::pair<int, int>> widths{{0, 0},    {1, 0},    {2, 1200}, {3, 700},  {4, 900},
                                                      {5, 1500}, {6, 1300}, {7, 1000}, {8, 0},    {9, 900},
                                                      {10, 1000}, {11, 1000}, {12, 700}, {13, 1500}};
        for (auto [c, width] : widths) EXPECT_EQ(g->colWidthTwips(c), width) << c;
        for (int c : {3, 6, 9, 11, 12}) EXPECT_EQ(g->colAlignmentCode(c), 3) << c;
        EXPECT_EQ(g->colAlignmentCode(10), 6);
        EXPECT_EQ(g->colAlignmentCode(2), 9);
        EXPECT_EQ(w.preferredGridWidth(), 12200 - 600);  // narrowed to the window less 400
        // The total is 12.5 + 0.3 - 3 = 9.8. The number of cards is shown with a blank before it.
        const QStringList panels{"", "会员数量", " 3", "总金额", "9.80", "F1:帮助     ESC:返回     回车:编辑"};
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(w.statusBar()->panelText(p), panels[p - 1]) << p;
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(w.focusWidget(), g);

        // Esc in the grid closes, storing the widths under the grid name.
        w.MSFlexGrid1->setColWidthTwips(2, 1400);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // Overwritten first, so the 1400 below can come only from what the closing window stored.
    CashWidths["卡号"] = 0;
    LoadCashWidth(QStringLiteral("会员管理"));
    EXPECT_EQ(CashWidths["卡号"], 1400);
    // The field the grid does not show has kept its value through opening and closing.
    EXPECT_EQ(count("SELECT count(*) FROM 会员表 WHERE 附加='x'"), 1);
}

// The total is of the stored balances, not of the cents they show: three balances of 0.004 each
// show 0.00 and total 0.01.
TEST_F(MemberListTest, TheTotalAddsTheStoredBalancesNotTheirShownCents) {
    for (const char* no : {"000001", "000002", "000003"}) addCard(no, 0.004);
    withList([](Frm会员管理& w) {
        EXPECT_EQ(column(w.MSFlexGrid1, 10), QStringList({"0.00", "0.00", "0.00"}));
        // The grid keeps the full value behind the shown 0.00, and that value is what goes into
        // the total: 3 × 0.004 = 0.012, shown as 0.01.
        EXPECT_DOUBLE_EQ(w.MSFlexGrid1->number(1, 10), 0.004);
        EXPECT_EQ(w.statusBar()->panelText(5), "0.01");
    });
    EXPECT_EQ(count("SELECT count(*) FROM 会员表 WHERE 金额=0.004"), 3);
}

TEST_F(MemberListTest, OnAnEmptyTableAddCreatesTheFirstCardAndOnlyAddWorks) {
    Frm会员管理 w;
    w.Form_Load();
    // With no card in the list these three clicks have to do nothing at all, neither ask a
    // question nor open a window.
    w.SmartNetXpButton编辑_Click();
    w.SmartNetXpButton充值_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(w.statusBar()->panelText(3), " 0");

    // 添加 then 确认: the card stays, with what the editor saved, and stays selected.
    bool edited = false;
    // The card is already in the table when the editor opens, with a number, a state and two dates
    // filled in. On an empty table the numbering starts at 000001.
    ui::OnModal("Frm会员编辑", [&](QDialog* d) {
        edited = true;
        auto& e = *static_cast<Frm会员编辑*>(d);
        EXPECT_EQ(e.windowTitle(), "会员编辑");
        EXPECT_EQ(e.Text1->text(), "000001");
        EXPECT_EQ(e.DBCombo2->text(), "有效");
        EXPECT_EQ(e.DTPicker1->value(), QDate::currentDate());
        EXPECT_EQ(e.DTPicker2->value(), QDate(3010, 1, 1));
        EXPECT_EQ(e.Text5->text(), "0");
        EXPECT_EQ(e.focusWidget(), e.Text1);
        e.Text2->setText(QStringLiteral("李四"));
        e.SmartNetXpButton确认->click();
    });
    // The handler above runs during this call, so the editor has been confirmed and the list read
    // again when it returns.
    w.SmartNetXpButton系统初始化_Click();
    EXPECT_TRUE(edited);
    EXPECT_EQ(cardNos(), QStringList({"000001"}));
    EXPECT_EQ(card()->scalar("SELECT 姓名 FROM 会员表").toString(), "李四");
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 4), "李四");
    EXPECT_EQ(w.statusBar()->panelText(3), " 1");
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(MemberListTest, AddThenCancelWithdrawsTheNewCardByItsOwnRow) {
    // The last card is 000004, so the new one gets 000005, which an older card already carries.
    addCard("000001");
    // The stored 70 agrees with its rows, 100 - 30, and has to be the same after the new card is
    // withdrawn.
    addCard("000005", 70);
    topUp("000005", 100);
    charge("000005", 30);
    addCard("000004");
    Frm会员管理 w;
    w.Form_Load();
    ui::OnModal("Frm会员编辑", [&](QDialog* d) {
        auto& e = *static_cast<Frm会员编辑*>(d);
        // The next number is counted from the card added last, 000004, and not from the highest
        // one, so it meets the older 000005.
        ASSERT_EQ(e.Text1->text(), "000005");
        e.SmartNetXpButton取消->click();  // the number is another card's: refused, still open
        EXPECT_EQ(ui::LastMessage(), "卡号<000005>重复，请重新修改卡号!");
        EXPECT_EQ(ui::ShownMessages().back().title, "选择");
        ASSERT_TRUE(e.isVisible());
        // Cancelling checks the number too, so a free one is needed before the editor closes,
        // although the card is about to be withdrawn.
        e.Text1->setText(QStringLiteral("000099"));
        e.SmartNetXpButton取消->click();
    });
    w.SmartNetXpButton系统初始化_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    // The new card is gone and the older 000005 is still there. A withdrawal by the number first
    // given would have taken both.
    EXPECT_EQ(cardNos(), QStringList({"000001", "000005", "000004"}));
    // The other card's top-up and charge stay with it.
    EXPECT_EQ(count("SELECT count(*) FROM 预付款 WHERE 卡号='000005'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM 消费表 WHERE 会员卡号='000005'"), 1);
    EXPECT_EQ(w.MSFlexGrid1->rows(), 4);
    // The withdrawn card stood on row 4, so the selection falls to the last row left.
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_EQ(cardAt(w), "000004");
    EXPECT_EQ(w.statusBar()->panelText(5), "70.00");
}

// A last card number that cannot be counted on is told by 添加, which adds nothing and opens no editor.
TEST_F(MemberListTest, AddAfterANumberThatCannotBeCountedOnIsToldAndAddsNothing) {
    ExpectDbErrors();
    // 1e30 is far beyond a 64-bit integer, which ends near 9.2e18, so there is no next number to
    // give.
    addCard("1e30");
    Frm会员管理 w;
    w.Form_Load();
    ui::ClearShownMessages();
    // The failure must end as a message inside the click; an exception passing out of a button
    // method would have no one to handle it here.
    EXPECT_NO_THROW(w.SmartNetXpButton系统初始化_Click());
    EXPECT_EQ(ui::LastMessage(), "卡号<1e30>之后无法自动编号,请修改最后一张卡的卡号!");
    EXPECT_EQ(cardNos(), QStringList({"1e30"}));
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(MemberListTest, DeleteAsksThenTakesTheCardWithItsTopUpsAndCharges) {
    addCard("000007", 50);
    topUp("000007", 80);
    charge("000007", 30);
    // This number begins with 000007, so a delete that matched by beginning would take its rows as
    // well.
    addCard("0000070", 5);
    topUp("0000070", 5);
    charge("0000070", 1);
    addCard("000008", 1);
    Frm会员管理 w;
    w.Form_Load();
    w.SmartNetXpButton删除_Click();  // the default answer: No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    // A copy, so the checks do not depend on the list of messages staying unchanged.
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<000007>卡及消费记录?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(cardNos(), QStringList({"000007", "0000070", "000008"}));
    EXPECT_EQ(count("SELECT count(*) FROM 预付款") + count("SELECT count(*) FROM 消费表"), 4);
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(cardNos(), QStringList({"0000070", "000008"}));
    EXPECT_EQ(count("SELECT count(*) FROM 预付款 WHERE 卡号='000007'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM 消费表 WHERE 会员卡号='000007'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM 预付款 WHERE 卡号='0000070'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM 消费表 WHERE 会员卡号='0000070'"), 1);
    // The place is kept by row: the next card has moved up to row 1 and is selected.
    EXPECT_EQ(cardAt(w), "0000070");
    EXPECT_EQ(w.statusBar()->panelText(3), " 2");
    // The two cards left hold 5 + 1 = 6.
    EXPECT_EQ(w.statusBar()->panelText(5), "6.00");

    // On the last row: the new last row.
    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(cardNos(), QStringList({"0000070"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(cardAt(w), "0000070");
}

TEST_F(MemberListTest, TopUpThatChangesTheBalanceReReadsAndKeepsThePlace) {
    // Forty cards numbered 000001 to 000040 with 10 each, 400 in all, enough rows for the grid to
    // scroll.
    for (int i = 1; i <= 40; ++i) addCard(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), 10);
    QString handed;
    bool store = true;
    // Stands in for the top-up window but stores through the same functions of members, so the
    // balance it leaves is a real one. `store` is captured by reference, and the test can later
    // switch the report off without registering again.
    RegisterWindow("Frm会员充值", [&] {
        handed = TopUpCardNo;
        const qint64 row = members::AddTopUp(TopUpCardNo, QDate(2026, 3, 1));
        members::ConfirmTopUp(row, QDate(2026, 3, 1), 25.5);
        CashWidths["卡号"] = 0;  // the top-up window's own widths
        DataChanged = store;
    });
    withList([&](Frm会员管理& w) {
        ui::FlexGrid* g = w.MSFlexGrid1;
        g->setRow(30);
        g->setTopRow(25);
        // Read back because the grid may settle on another top row than the one asked for. The
        // check after it makes sure the grid has scrolled at all, or keeping the place would prove
        // nothing.
        const int top = g->topRow();
        ASSERT_GT(top, 1);
        EXPECT_EQ(w.statusBar()->panelText(5), "400.00");
        w.SmartNetXpButton充值_Click();
        EXPECT_EQ(handed, "000030");
        EXPECT_EQ(g->row(), 30);
        EXPECT_EQ(g->topRow(), top);
        EXPECT_EQ(g->textMatrix(30, 10), "25.50");  // the stored balance: its top-ups less its charges
        // 39 × 10 + 25.5 = 415.5. The 10 this card was stored with had no top-up behind it and is
        // gone once the balance is worked out.
        EXPECT_EQ(w.statusBar()->panelText(5), "415.50");
        EXPECT_EQ(CashWidths["卡号"], 1200);  // its own widths loaded again
        EXPECT_EQ(w.focusWidget(), g);

        // Nothing reported: no re-read.
        store = false;
        w.SmartNetXpButton充值_Click();
        EXPECT_EQ(g->textMatrix(30, 10), "25.50");
        EXPECT_EQ(w.statusBar()->panelText(5), "415.50");
        EXPECT_EQ(g->row(), 30);
    });
}

TEST_F(MemberListTest, NarrowWindowIsWidenedAndTheGridFitsUntilTheWidthsAreShownAgain) {
    addCard("000001");
    Frm会员管理 w;
    w.Form_Load();
    w.resize(ui::TwipsToPixelsX(6000), w.height());
    // Called by hand so the test does not wait for a resize event. The window is brought back to
    // 12000 twips from 6000.
    w.Form_Resize();
    // Pixels hold whole twips only to the nearest pixel.
    const int px = ui::PixelsToTwipsX(1);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.width()), 12000, px);
    // 12000 - 400 = 11600. The grid is centred, which leaves (12000 - 11600) / 2 = 200 on its
    // left.
    EXPECT_EQ(w.preferredGridWidth(), 11600);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid1->width()), 11600, px);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid1->x()), 200, px);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.Frame1->width()), 11870, px);

    // Wider again, the grid keeps its narrowed width until the widths are shown again.
    w.resize(ui::TwipsToPixelsX(15000), w.height());
    w.Form_Resize();
    // Widening alone does not raise the preferred width again, although 15000 would leave room for
    // it.
    EXPECT_EQ(w.preferredGridWidth(), 11600);
    w.Form_DblClick();
    // The shipped widths add up to 11700, and the preferred width is 500 more. Centred in 15000,
    // the grid starts at (15000 - 12200) / 2 = 1400.
    EXPECT_EQ(w.preferredGridWidth(), 12200);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid1->width()), 12200, px);
    EXPECT_NEAR(ui::PixelsToTwipsX(w.MSFlexGrid1->x()), 1400, px);
}

// ---- the card editor

class CardEditorTest : public WindowTest {
protected:
    // Card 000003 is the one edited; 000002 is there so that its number can be typed as a
    // duplicate. The top-up shows whether rows under the old number follow when the number
    // changes. MemberId is how the editor learns which card to load.
    void SetUp() override {
        WindowTest::SetUp();
        other_ = addCard("000002", 0, "王五");
        id_ = addCard("000003", 0, "赵六");
        topUp("000003", 40);
        MemberId = std::int32_t(id_);
    }
    // The editor loaded on the card; closed counts its closings.
    std::unique_ptr<Frm会员编辑> open() {
        // The editor is made but not run as a modal window, so its closing is noticed by the
        // finished signal. `closed` goes on counting over several editors; a test sets it to 0
        // before the closing it wants to count.
        auto e = std::make_unique<Frm会员编辑>();
        QObject::connect(e.get(), &QDialog::finished, [this] { ++closed; });
        e->Form_Load();
        return e;
    }
    // Finds the card by its row id, which stays the same when the test changes the card number.
    // The field name is put in as text because it cannot be bound.
    QVariant stored(const char* column) const {
        return card()->scalar(QStringLiteral("SELECT %1 FROM 会员表 WHERE 编号=?").arg(column), {id_});
    }
    qint64 other_ = 0, id_ = 0;
    int closed = 0;
};

TEST_F(CardEditorTest, AnotherCardsNumberIsRefusedByBothButtons) {
    // With blanks around it the number is still the other card's: the comparison is made on the
    // trimmed text, while the message quotes the text as typed.
    for (const QString& typed : {QString("000002"), QString(" 000002 ")}) {
        // Both buttons check the number, so cancelling is refused just like confirming.
        for (bool confirm : {true, false}) {
            SCOPED_TRACE(typed.toStdString() + (confirm ? " 确认" : " 取消"));
            ui::ClearShownMessages();
            closed = 0;
            DataChanged = true;  // left over from an earlier child window
            auto e = open();
            e->Text1->setText(typed);
            e->Text2->setText(QStringLiteral("改过"));
            (confirm ? e->SmartNetXpButton确认 : e->SmartNetXpButton取消)->click();
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text, "卡号<" + typed + ">重复，请重新修改卡号!");
            EXPECT_EQ(ui::ShownMessages()[0].title, "选择");
            EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
            EXPECT_EQ(closed, 0);
            EXPECT_FALSE(DataChanged);  // still the 0 of the opening
            EXPECT_EQ(stored("卡号").toString(), "000003");
            EXPECT_EQ(stored("姓名").toString(), "赵六");
        }
    }
}

TEST_F(CardEditorTest, ConfirmStoresTheTrimmedNumberAndTheFieldsAsTyped) {
    auto e = open();
    EXPECT_EQ(e->Text1->text(), "000003");
    // The blanks come off the card number but stay in the unit below, which is stored as typed.
    e->Text1->setText(QStringLiteral(" 000009 "));
    e->Text2->setText(QString());
    e->Text3->setText(QStringLiteral(" 本店 "));
    e->Text6->setText(QStringLiteral("138"));
    e->Text4->setText(QStringLiteral("备注"));
    // Read up to the unit as 9.5, while the empty limit in the next step counts as 0 and is not
    // refused.
    e->Text5->setText(QStringLiteral("9.5折"));
    e->Text7->setText(QString());
    // A type that is not among the entries of the box is accepted and stored.
    e->DBCombo1->setText(QStringLiteral("不在列表"));
    e->DBCombo2->setText(QStringLiteral("挂失"));
    e->DTPicker1->setValue(QDate(2026, 4, 1));
    e->DTPicker2->setValue(QDate(2027, 4, 1));
    e->SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(DataChanged);
    // The fields are selected in the order of `want`, since the two are compared by position. Both
    // sides are compared as text, so 0.0 and a stored 0 are equal.
    auto r = card()->query("SELECT 卡号, 姓名, 单位, 联系电话, 备注, 折扣, 透支限额, 类型, 性质, 登记日期, 有效日期 "
                           "FROM 会员表 WHERE 编号=?",
                           {id_});
    const std::vector<QVariant> want{"000009", "", " 本店 ", "138", "备注", 9.5, 0.0, "不在列表", "挂失",
                                     "2026-04-01", "2027-04-01"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(r.rows[0][i].toString(), want[i].toString()) << i;
    // The loop cannot see this, as NULL and an empty string both read as "". A cleared name has to
    // be stored as an empty string.
    EXPECT_FALSE(r.rows[0][1].isNull());
    // Its top-up went with the number.
    EXPECT_EQ(count("SELECT count(*) FROM 预付款 WHERE 卡号='000009'"), 1);

    // Its own number again passes; a number field without its number is refused, nothing stored.
    closed = 0;
    e = open();
    // Text without a number is refused, unlike the empty field above, which gives 0.
    e->Text7->setText(QStringLiteral("abc"));
    e->SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "透支限额必须是数字,请重新输入!");
    EXPECT_EQ(closed, 0);
    e->Text7->setText(QStringLiteral("100000000"));  // an amount
    e->SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "透支限额不能超过99999999.99,请重新输入!");
    EXPECT_EQ(closed, 0);
    e->Text7->setText(QStringLiteral("300.005"));
    e->SmartNetXpButton确认_Click();
    EXPECT_EQ(closed, 1);
    // The limit is kept at the cent like an amount: 300.005 becomes 300.
    EXPECT_EQ(stored("透支限额").toDouble(), 300);
    EXPECT_EQ(stored("卡号").toString(), "000009");
}

TEST_F(CardEditorTest, FieldsMoveByKeysAndEscPutsBackTheTextHeldOnEntry) {
    // A card without an end date: the picker cannot be empty and shows 2020-01-01 instead.
    card()->exec("UPDATE 会员表 SET 有效日期=NULL WHERE 编号=?", {id_});
    Frm会员编辑 e;
    e.Form_Load();
    EXPECT_EQ(e.DTPicker2->value(), QDate(2020, 1, 1));
    // Keys and focus work on the window that is shown and active, so this one is put on screen,
    // unlike those made by open().
    ASSERT_TRUE(ui::ShowActive(&e));
    ui::Window::focusField(e.Text2);
    e.Text2->setText(QStringLiteral("打错"));
    ui::PressKey(e.Text2, Qt::Key_Escape);
    EXPECT_EQ(e.Text2->text(), "赵六");
    // Esc in a field undoes the typing there and must not close the editor as well.
    EXPECT_TRUE(e.isVisible());
    // Each entry is the field left, the key pressed and the field that must get the focus. Return
    // and Down go forward, Up goes back, and Return in the type box leads round to the card
    // number.
    const std::vector<std::tuple<QWidget*, int, QWidget*>> moves{
        {e.Text2, Qt::Key_Return, e.Text3}, {e.Text3, Qt::Key_Down, e.Text6}, {e.Text6, Qt::Key_Up, e.Text3},
        {e.Text7, Qt::Key_Return, e.DBCombo1}, {e.DBCombo1, Qt::Key_F3, e.Text4},
        {e.DBCombo1, Qt::Key_Return, e.Text1}};
    auto holds = [&](QWidget* field) {
        QWidget* f = e.focusWidget();
        return f == field || (f && f->parentWidget() == field);  // a combo box's own text box
    };
    for (auto [from, key, to] : moves) {
        ui::Window::focusField(from);
        ui::PressKey(from, key);
        EXPECT_TRUE(holds(to)) << from->objectName().toStdString() << " " << key;
    }
    // The text as it was when the field was entered, not the stored one.
    ui::Window::focusField(e.Text3);
    e.Text3->setText(QStringLiteral("新单位"));
    // Leaving with Return keeps the new text. The next entry remembers it, so the Esc further down
    // goes back to 新单位 and not to what the table holds.
    ui::PressKey(e.Text3, Qt::Key_Return);
    ui::Window::focusField(e.Text3);
    e.Text3->setText(QStringLiteral("又错"));
    ui::PressKey(e.Text3, Qt::Key_Escape);
    EXPECT_EQ(e.Text3->text(), "新单位");
    e.SmartNetXpButton确认_Click();
    // The date shown in place of the missing one is stored on confirming, although the picker was
    // not touched.
    EXPECT_EQ(stored("有效日期").toString(), "2020-01-01");
    EXPECT_EQ(stored("单位").toString(), "新单位");
}

}  // namespace

// Two workstations edit one card: different fields, both are kept; the same field, the
// second is refused with the rule's message and nothing of it is stored.
TEST_F(CardEditorTest, TwoWorkstationsEditingOneCardKeepBothOrRefuseTheSecond) {
    ExpectDbErrors();
    // Both are loaded before either one stores, so the second still holds the old telephone
    // number.
    auto first = open(), second = open();
    first->Text6->setText(QStringLiteral("139"));
    first->SmartNetXpButton确认_Click();
    second->Text4->setText(QStringLiteral("常客"));
    second->SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    // The second editor confirmed with the old number in its field. Writing every field back would
    // have undone the 139, so a field it did not change has to be left alone.
    EXPECT_EQ(stored("联系电话").toString(), "139");
    EXPECT_EQ(stored("备注").toString(), "常客");

    // Loaded afresh, so both start from the same name and the clash comes from the edits below
    // alone.
    auto a = open(), b = open();
    a->Text2->setText(QStringLiteral("赵七"));
    a->SmartNetXpButton确认_Click();
    // Forgets the closings so far, that of `a` among them, so the check below is about `b` alone.
    closed = 0;
    b->Text2->setText(QStringLiteral("赵八"));
    b->Text3->setText(QStringLiteral("分店"));
    b->SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "数据已被其他工作站修改,请重新读取后再试!");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(stored("姓名").toString(), "赵七");
    // No one else had changed the unit, yet it is not stored either: one clashing field refuses
    // the whole edit.
    EXPECT_NE(stored("单位").toString(), "分店");
}
