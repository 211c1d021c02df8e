#include "BoardFixture.h"
#include "common/Formats.h"
#include "frontdesk/TableWrites.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"

#include <QApplication>

using namespace board_test;

namespace {

class EntryTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        limit_ = DiscountLimit;
        NetMode = true;  // the refresh timer runs on every table: its stops and restarts show
        grant(true);
    }
    void TearDown() override {
        db::SetWriteHook({});
        DiscountLimit = limit_;
        BoardTest::TearDown();
    }
    void grant(bool discount) {
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣操作 = ?", {discount ? 1 : 0});
    }
    // The board on screen and active, so the focus moves as a person sees it.
    Board& shown() {
        Board& w = load();
        w.Layout();  // as Run does: the view of this load, not of an earlier one
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(QApplication::activeWindow(), &w);
        return w;
    }
    // An occupied table whose lines come to 210, discounted to 90 %: 189 due.
    qint64 table189(const QString& no = "8", const QString& floor = "一楼", int session = 7) {
        const qint64 id = addTable(no, "满", floor);
        set(id, "库编号", session);
        set(id, "折扣", 90);
        addLine(session, 3, 70, true, 0);
        return id;
    }
    QVariant stored(qint64 id, const char* column) {
        return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号 = ?").arg(column), {id});
    }
    // The board's road through closing and settlement, at two decimals, for a cashier of `limit`.
    void roadAt(std::int16_t limit) {
        RegisterAreaWindows();
        Decimals = 2;
        DiscountLimit = limit;
    }
    // An occupied table of occupancy `session` with the history row its opening added.
    qint64 occupiedWithHistory(const QString& no, int session) {
        const qint64 id = addTable(no, "满");
        set(id, "库编号", session);
        db::Connection::open(LibDbPath())->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (?, ?, '大厅')", {session, no});
        return id;
    }
    // What lib.mdb holds of the occupancy once settled: its payments, then 价格|实收|优惠值 of its history row.
    static QString settled(int session) {
        auto lib = db::Connection::open(LibDbPath());
        return lib->scalar("SELECT group_concat(金额) FROM 帐单表 WHERE 库编号 = ?", {session}).toString() + " " +
               lib->scalar("SELECT 价格 || '|' || 实收 || '|' || 优惠值 FROM libtab WHERE 编号 = ?", {session}).toString();
    }
    static Colour back(const QLineEdit* box) { return ui::FromQColor(box->palette().color(QPalette::Base)); }
    static void type(QLineEdit* box, const QString& s) {
        box->selectAll();  // the first key typed replaces what the box holds
        ui::TypeText(box, s);
    }
    static void enter(QLineEdit* box) { ui::PressKey(box, Qt::Key_Return); }
    std::int16_t limit_ = 0;
};

}  // namespace

// Enter stores what the box holds, at the cent, from the operator's limit of the price before any
// reduction up to that price (210 before its 90 %: the limit 50 lets 105); any amount up to
// 99,999,999.99 can be typed. A refused amount is told and
// the box keeps it for correcting; one beyond the bill is told and the box offers the bill, which
// Enter then stores; one below the limit is told naming the lowest amount, and the box keeps it.
TEST_F(EntryTest, AmountReceivedIsStoredAndBecomesTheAmountDue) {
    const qint64 id = table189();
    DiscountLimit = 50;
    Board& w = shown();
    const struct {
        double before;
        const char* shows;  // on opening
        const char* typed;  // none: Enter at once
        std::int16_t decimals;
        double after;
        const char* message;
        const char* offered;  // the box after a refusal; none: what was typed
    } cases[] = {
        {0, "189", nullptr, 0, 189, "", nullptr},
        {50, "50", "0", 0, 0, "", nullptr},
        {50, "50", "-5", 0, 0, "", nullptr},
        {0, "189", "150.5", 0, 150.5, "", nullptr},
        {0, "189", "210", 0, 210, "", nullptr},  // the price without its discount
        {0, "189", "123456", 0, 0, "实收不能超过210,请重新输入!", "210"},
        {0, "189.00", "99999999.99", 2, 0, "实收不能超过210.00,请重新输入!", "210.00"},
        {0, "189.00", "120.675", 2, 120.68, "", nullptr},
        {50, "50", "100000000", 0, 50, "实收不能超过99999999.99,请重新输入!", nullptr},
        {0, "189.00", "150元", 2, 150, "", nullptr},
        {0, "189.00", "1元", 2, 0, "您的折扣权限为50,实收不能低于105.00,请重新输入!", nullptr},
        // half of 210, not of the discounted 189
        {0, "189", "104", 0, 0, "您的折扣权限为50,实收不能低于105,请重新输入!", nullptr},
        {150.25, "150.25", nullptr, 2, 150.25, "", nullptr},
        {50, "50", "abc", 0, 50, "实收必须是数字,请重新输入!", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.shows);
        Decimals = c.decimals;
        set(id, "实收", c.before);
        w.SetSQL();
        select(w, "8");
        ui::ClearShownMessages();
        w.SmartNetXpButton实收_Click();
        EXPECT_EQ(w.Text9->text(), c.shows);
        EXPECT_FALSE(w.Text9->isReadOnly());
        EXPECT_EQ(back(w.Text9), 0xFFFFFFu);
        EXPECT_TRUE(w.Text9->hasFocus());
        EXPECT_EQ(w.Text9->selectedText(), c.shows);
        EXPECT_EQ(w.statusBar()->panelText(3), "输入当前台号实收金额, 按回车确认");
        EXPECT_FALSE(w.Timer1->isEnabled());
        if (c.typed) type(w.Text9, c.typed);
        enter(w.Text9);
        double after = c.after;
        EXPECT_EQ(ui::LastMessage(), c.message);
        if (*c.message) {  // refused: nothing written, the box stays open
            EXPECT_TRUE(NumbersEqual(stored(id, "实收").toDouble(), c.before)) << stored(id, "实收").toDouble();
            EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Information);
            EXPECT_EQ(ui::ShownMessages().back().title, "提示");
            EXPECT_FALSE(w.Text9->isReadOnly());
            EXPECT_TRUE(w.Text9->hasFocus());
            EXPECT_EQ(w.Text9->selectedText(), c.offered ? c.offered : c.typed);
            EXPECT_EQ(w.statusBar()->panelText(3), "输入当前台号实收金额, 按回车确认");
            EXPECT_FALSE(w.Timer1->isEnabled());
            if (c.offered) {  // Enter takes the offered amount
                ui::ClearShownMessages();
                enter(w.Text9);
                EXPECT_TRUE(ui::ShownMessages().empty());
                after = QString::fromUtf8(c.offered).toDouble();
            } else {
                w.MSFlexGrid1->setFocus();  // leaving writes nothing
                after = c.before;
            }
        }
        EXPECT_TRUE(NumbersEqual(stored(id, "实收").toDouble(), after)) << stored(id, "实收").toDouble();
        if (!*c.message || c.offered) {
            EXPECT_TRUE(NumbersEqual(BillDue, after != 0 ? after : 189));
            EXPECT_EQ(w.Text9->text(), FormatAmount(after));
            EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
            EXPECT_EQ(w.statusBar()->panelText(3), "回车:结帐     ESC:返回");
        }
        EXPECT_TRUE(w.Text9->isReadOnly());
        EXPECT_EQ(back(w.Text9), 0xC0C0C0u);
        EXPECT_TRUE(w.Timer1->isEnabled());
        EXPECT_EQ(TableId, id);
    }
}

TEST_F(EntryTest, DiscountWithinTheOperatorsLimit) {
    const qint64 id = table189();
    Board& w = shown();
    const struct {
        std::int16_t limit;
        int before;
        const char* typed;  // none: Enter at once
        int after;
        const char* message;
        const char* boxAfter;  // refused: what the open box offers
    } cases[] = {
        {80, 90, "95", 95, "", ""},
        {80, 90, "80", 80, "", ""},
        {80, 90, "0", 0, "", ""},
        {80, 90, "-5", 0, "", ""},
        {80, 90, ".5", 0, "", ""},
        {80, 90, "79", 90, "您的折扣权限为80", "80"},
        {80, 90, "100", 90, "您的折扣权限为80", "80"},  // typed as 10
        {80, 90, "x", 90, "折扣必须是数字,请重新输入!", "x"},
        {100, 90, "95", 90, "您的折扣权限为100", "100"},
        {100, 100, nullptr, 100, "", ""},
        {100, 90, "0", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + (c.typed ? c.typed : "kept"));
        DiscountLimit = c.limit;
        set(id, "折扣", c.before);
        w.SetSQL();
        select(w, "8");
        ui::ClearShownMessages();
        w.SmartNetXpButton折扣_Click();
        EXPECT_EQ(w.Text8->text(), QString::number(c.before));
        EXPECT_FALSE(w.Text8->isReadOnly());
        EXPECT_TRUE(w.Text8->hasFocus());
        EXPECT_EQ(w.statusBar()->panelText(3), "输入当前台号的折扣 按回车确认");
        if (c.typed) type(w.Text8, c.typed);
        enter(w.Text8);
        EXPECT_EQ(stored(id, "折扣").toInt(), c.after);
        EXPECT_EQ(ui::LastMessage(), c.message);
        if (*c.message) {
            EXPECT_EQ(w.Text8->text(), c.boxAfter);
            EXPECT_EQ(w.Text8->selectedText(), c.boxAfter);
            EXPECT_FALSE(w.Text8->isReadOnly());
            EXPECT_TRUE(w.Text8->hasFocus());
            EXPECT_EQ(w.statusBar()->panelText(3), "输入当前台号的折扣 按回车确认");
            EXPECT_FALSE(w.Timer1->isEnabled());
            if (QString(c.boxAfter) == QString::number(c.limit)) {  // Enter confirms the offered limit
                enter(w.Text8);
                EXPECT_EQ(stored(id, "折扣").toInt(), c.limit);
            } else {
                w.MSFlexGrid1->setFocus();
            }
        } else {
            const double due = 210.0 * (c.after == 0 ? 100 : c.after) / 100;
            EXPECT_TRUE(NumbersEqual(BillDue, due)) << BillDue;
            EXPECT_EQ(w.Text8->text(), QString::number(c.after));
            EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
        }
        EXPECT_TRUE(w.Text8->isReadOnly());
        EXPECT_EQ(back(w.Text8), 0xE0E0E0u);
        EXPECT_TRUE(w.Timer1->isEnabled());
    }
}

// Only an occupied table opens the amount and discount boxes, for an operator with the discount right.
TEST_F(EntryTest, BoxesThatDoNotOpen) {
    table189("8");
    addTable("1", "空");
    addTable("2", "结帐");
    addTable("3", "预");
    Board& w = shown();
    EXPECT_EQ(back(w.Text9), 0xC0C0C0u);  // as the board opens
    EXPECT_EQ(back(w.Text8), 0xC0C0C0u);
    EXPECT_EQ(back(w.Text2), 0xE0E0E0u);
    const struct {
        const char* no;
        bool right;
        std::int16_t limit;
        bool graphic;
        bool amountOpens, discountOpens;
        const char* message;
    } cases[] = {
        {"8", false, 80, false, false, false, "您没有<折扣操作>的权限"},
        {"1", true, 80, false, false, false, ""},
        {"2", true, 80, false, false, false, ""},
        {"3", true, 80, false, false, false, ""},
        {"8", true, 0, false, true, false, ""},
        {"1", true, 80, true, false, false, ""},
        {"8", true, 80, true, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.no) + (c.graphic ? " graphic" : " list"));
        grant(c.right);
        DiscountLimit = c.limit;
        if (c.graphic != w.GraphicView) w.SmartNetXpButton导航_Click();
        if (c.graphic) w.SetMsflexGridNo(int(listed(w).indexOf(c.no)) + 1);
        else select(w, c.no);
        const qint64 selected = TableId;
        for (auto [click, box, opens] :
             {std::tuple<std::function<void()>, QLineEdit*, bool>{[&] { w.SmartNetXpButton实收_Click(); }, w.Text9,
                                                                  c.amountOpens},
              {[&] { w.SmartNetXpButton折扣_Click(); }, w.Text8, c.discountOpens}}) {
            SCOPED_TRACE(box->objectName().toStdString());
            ui::ClearShownMessages();
            click();
            EXPECT_EQ(ui::LastMessage(), c.message);
            EXPECT_EQ(!box->isReadOnly(), opens);
            EXPECT_EQ(TableId, selected);
            if (opens) {
                enter(box);
                continue;
            }
            EXPECT_TRUE(w.Timer1->isEnabled());  // restarted
            if (!*c.message) {
                EXPECT_TRUE((c.graphic ? w.MSFlexGrid3 : w.MSFlexGrid1)->hasFocus());
            }
        }
    }
}

// Leaving a box by the mouse or Tab writes nothing; Esc does not close the board; F1 opens its help topic.
TEST_F(EntryTest, LeavingABoxClosesItUnwritten) {
    const qint64 id = table189();
    DiscountLimit = 50;
    Board& w = shown();
    for (auto [open, box, closed] :
         {std::tuple<std::function<void()>, QLineEdit*, Colour>{[&] { w.SmartNetXpButton实收_Click(); }, w.Text9, 0xC0C0C0},
          {[&] { w.SmartNetXpButton折扣_Click(); }, w.Text8, 0xE0E0E0},
          {[&] { w.SmartNetXpButton台号_Click(); }, w.Text2, 0xE0E0E0}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        open();
        ASSERT_FALSE(box->isReadOnly());
        EXPECT_FALSE(w.Timer1->isEnabled());
        type(box, "60");
        ui::PressKey(box, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        ui::PressKey(box, Qt::Key_F1);
        EXPECT_EQ(ui::LastHelpTopic(), 2110);
        w.MSFlexGrid1->setFocus();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(back(box), closed);
        EXPECT_TRUE(w.Timer1->isEnabled());
        ui::PressKey(box, Qt::Key_Return);  // a closed box ignores Enter
    }
    EXPECT_EQ(stored(id, "实收").toDouble(), 0);
    EXPECT_EQ(stored(id, "折扣").toInt(), 90);
    EXPECT_EQ(TableId, id);

    // From one box straight into another: the first closes, the timer stays stopped for the second.
    w.SmartNetXpButton台号_Click();
    w.SmartNetXpButton实收_Click();
    EXPECT_TRUE(w.Text2->isReadOnly());
    EXPECT_FALSE(w.Text9->isReadOnly());
    EXPECT_TRUE(w.Text9->hasFocus());
    EXPECT_FALSE(w.Timer1->isEnabled());
}

TEST_F(EntryTest, TableNumberMovesTheSelection) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 40; ++i) ids.push_back(addTable(QStringLiteral("%1").arg(i, 2, 10, QChar('0'))));
    addTable("77", "空", "一楼", "包房");
    addTable("零售");
    Board& w = shown();
    w.resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8400));
    const struct {
        const char* typed;
        bool graphic;
        int table;  // 1-based position in the list; 0: the selection stays
        int top;
    } cases[] = {
        {"30", false, 30, 4}, {"05", false, 5, 1}, {"77", false, 0, 0}, {"零售", false, 0, 0},
        {"3", false, 0, 0},   {"40", false, 40, 14}, {"12", true, 12, 0}, {"99", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.graphic != w.GraphicView) w.SmartNetXpButton导航_Click();
        if (c.graphic) w.SetMsflexGridNo(7);
        else {
            w.MSFlexGrid1->setRow(7);
            w.MSFlexGrid1->setTopRow(2);
        }
        w.SmartNetXpButton台号_Click();
        EXPECT_FALSE(w.Text2->isReadOnly());
        EXPECT_EQ(w.Text2->selectedText(), "07");
        EXPECT_EQ(w.statusBar()->panelText(3), "输入台号 按回车确认");
        EXPECT_FALSE(w.Timer1->isEnabled());
        type(w.Text2, c.typed);
        enter(w.Text2);
        const int k = c.table ? c.table : 7;
        EXPECT_EQ(TableId, ids[k - 1]);
        EXPECT_EQ(w.Text2->text(), QStringLiteral("%1").arg(k, 2, 10, QChar('0')));
        if (c.graphic) {
            EXPECT_EQ(w.Get_MSFlexGridNo(), k);
            EXPECT_TRUE(w.MSFlexGrid3->hasFocus());
        } else {
            EXPECT_EQ(w.MSFlexGrid1->row(), k);
            EXPECT_EQ(w.MSFlexGrid1->topRow(), c.table ? c.top : 2);
            EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
        }
        EXPECT_TRUE(w.Text2->isReadOnly());
        EXPECT_EQ(back(w.Text2), 0xE0E0E0u);
        EXPECT_EQ(w.statusBar()->panelText(3), "回车:开台     ESC:返回");
        EXPECT_TRUE(ui::ShownMessages().empty());
    }
}

TEST_F(EntryTest, TableNumberOnAnEmptyListOnlyCloses) {
    addTable("1");
    CurDept = QStringLiteral("包房");
    Board& w = shown();
    ASSERT_EQ(w.TableCount, 0);
    w.SmartNetXpButton台号_Click();
    EXPECT_FALSE(w.Text2->isReadOnly());
    type(w.Text2, "1");
    enter(w.Text2);
    EXPECT_TRUE(w.Text2->isReadOnly());
    EXPECT_EQ(back(w.Text2), 0xE0E0E0u);
    EXPECT_EQ(w.TableCount, 0);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// The list is read again with its floor filter: the same table stays selected, in both views.
TEST_F(EntryTest, StoringKeepsTheFloorFilterAndTheTable) {
    table189("1", "一楼", 7);
    const qint64 upstairs = table189("5", "二楼", 8);
    addTable("2", "空", "二楼");
    DiscountLimit = 50;
    Board& w = shown();
    w.Chk楼面[0]->setChecked(false);
    w.Chk楼面_Click(0);
    ASSERT_EQ(listed(w), (QStringList{"2", "5"}));
    for (bool graphic : {false, true}) {
        SCOPED_TRACE(graphic ? "graphic" : "list");
        if (graphic) {
            w.SmartNetXpButton导航_Click();
            w.SetMsflexGridNo(2);
        } else {
            select(w, "5");
        }
        ASSERT_EQ(TableId, upstairs);
        w.SmartNetXpButton实收_Click();
        type(w.Text9, graphic ? "150" : "160");  // within the limit of the bill before its discount
        enter(w.Text9);
        EXPECT_EQ(stored(upstairs, "实收").toDouble(), graphic ? 150 : 160);
        w.SmartNetXpButton折扣_Click();
        type(w.Text8, "60");
        enter(w.Text8);
        EXPECT_EQ(stored(upstairs, "折扣").toInt(), 60);
        EXPECT_EQ(listed(w), (QStringList{"2", "5"}));
        EXPECT_EQ(TableId, upstairs);
        EXPECT_TRUE(NumbersEqual(BillDue, graphic ? 150 : 160));
    }
}

// A failing write is told; the row keeps its values and the box closes.
TEST_F(EntryTest, AFailedWriteIsToldAndLeavesTheRow) {
    ExpectDbErrors();
    const qint64 id = table189();
    DiscountLimit = 50;
    Board& w = shown();
    for (auto [open, box, typed] :
         {std::tuple<std::function<void()>, QLineEdit*, const char*>{[&] { w.SmartNetXpButton实收_Click(); }, w.Text9, "150"},
          {[&] { w.SmartNetXpButton折扣_Click(); }, w.Text8, "60"}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        open();
        type(box, typed);
        db::SetWriteHook([](int) { throw std::runtime_error("disk gone"); });
        ui::ClearShownMessages();
        enter(box);
        db::SetWriteHook({});
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(stored(id, "实收").toDouble(), 0);
        EXPECT_EQ(stored(id, "折扣").toInt(), 90);
        EXPECT_TRUE(w.Timer1->isEnabled());
    }
}

// The road of a bill whose guest pays less: a cashier of limit 90 cannot settle a 1000 bill for 1,
// nor take 12345 on a 58 bill; 900 is taken, the bill closes at 900 and the settlement records it
// in lib.mdb with the 100 let off.
TEST_F(EntryTest, AnAmountReceivedWithinTheLimitIsWhatTheBillIsSettledFor) {
    roadAt(90);
    const qint64 eight = occupiedWithHistory("8", 41);
    addLine(41, 4, 250, true, 1);
    const qint64 nine = addTable("9", "满");
    set(nine, "库编号", 42);
    addLine(42, 1, 58, true, 0);
    Board& w = shown();
    const auto typeReceived = [&](const char* no, const char* typed) {
        select(w, no);
        w.SmartNetXpButton实收_Click();
        type(w.Text9, typed);
        ui::ClearShownMessages();
        enter(w.Text9);
        const QString told = ui::ShownMessages().empty() ? QString() : ui::ShownMessages().back().text;
        w.MSFlexGrid1->setFocus();
        return told;
    };
    EXPECT_EQ(typeReceived("8", "1"), "您的折扣权限为90,实收不能低于900.00,请重新输入!");
    EXPECT_EQ(typeReceived("9", "12345"), "实收不能超过58.00,请重新输入!");
    EXPECT_EQ(stored(eight, "实收").toDouble() + stored(nine, "实收").toDouble(), 0);
    EXPECT_EQ(typeReceived("8", "900"), "");
    EXPECT_EQ(stored(eight, "实收").toDouble(), 900);
    EXPECT_TRUE(NumbersEqual(BillDue, 900));

    ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
    ui::ScriptAnswers({ui::Answer::Yes});
    select(w, "8");
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    ASSERT_EQ(stored(eight, "状态").toString(), "结帐");
    EXPECT_EQ(stored(eight, "价格").toDouble(), 900);
    QString due;
    ui::OnModal("Frm收银结帐确认", [&](QDialog* d) {
        due = d->findChild<QLineEdit*>("Text7")->text();
        auto* amount = d->findChild<QLineEdit*>("Text9");
        amount->selectAll();
        ui::TypeText(amount, "900");
        d->findChild<ui::XpButton*>("SmartNetXpButton确认")->click();
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton清台_Click();
    ui::ClearModalDrivers();
    EXPECT_EQ(due, "900.00");
    EXPECT_EQ(settled(41), "900.0 900.0|900.0|100.0");
    EXPECT_EQ(stored(eight, "状态").toString(), "空");
}

// The road of an amount received typed on a small bill: 50 on a 58 bill, then 400 more ordered.
// Closing holds it against the bill as it closes: 50 of 458 is beyond a limit of 80, so nothing is
// written, the words name both amounts and the box opens again on the bill as it is, 458.00; 366.40
// typed, the bill closes at 366.40 with all of the 91.60 let off as its discount, in 台面表 and in
// lib.mdb. A cashier of limit 90 cannot settle it (nothing stored); the cashier of limit 80 settles it.
TEST_F(EntryTest, AnAmountReceivedIsHeldAgainstTheBillItClosesAndIsSettled) {
    roadAt(80);
    const qint64 eight = occupiedWithHistory("8", 41);
    addLine(41, 1, 58, true, 0);
    Board& w = shown();
    select(w, "8");
    w.SmartNetXpButton实收_Click();
    type(w.Text9, "50");
    enter(w.Text9);
    ASSERT_EQ(stored(eight, "实收").toDouble(), 50);

    addLine(41, 1, 400, true, 0);  // ordered and confirmed later
    w.SetSQL();
    select(w, "8");
    EXPECT_TRUE(NumbersEqual(BillDue, 50));
    const auto close = [&] {
        ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
        ui::ScriptAnswers({ui::Answer::Yes});
        ui::ClearShownMessages();
        select(w, "8");
        w.SmartNetXpButton结帐_Click();
    };
    close();
    EXPECT_EQ(ui::LastMessage(), "帐单已变为458.00,原实收50.00超出您的折扣权限(80),请重新输入实收");
    EXPECT_EQ(stored(eight, "状态").toString(), "满");
    EXPECT_EQ(stored(eight, "实收").toDouble(), 50);
    EXPECT_EQ(stored(eight, "价格").toDouble(), 0);
    EXPECT_FALSE(w.Text9->isReadOnly());  // typed again
    EXPECT_TRUE(w.Text9->hasFocus());
    EXPECT_EQ(w.Text9->selectedText(), "458.00");  // the bill as it is: Enter by habit lets nothing off
    EXPECT_FALSE(w.Timer1->isEnabled());
    type(w.Text9, "366.40");
    enter(w.Text9);
    EXPECT_EQ(stored(eight, "实收").toDouble(), 366.4);
    EXPECT_TRUE(w.Timer1->isEnabled());

    close();
    ASSERT_EQ(stored(eight, "状态").toString(), "结帐");
    EXPECT_EQ(stored(eight, "价格").toDouble(), 366.4);
    EXPECT_EQ(stored(eight, "优惠值").toDouble(), -91.6);

    const auto settle = [&](std::int16_t limit) {
        DiscountLimit = limit;
        QStringList told;
        ui::OnModal("Frm收银结帐确认", [&](QDialog* d) {
            auto* amount = d->findChild<QLineEdit*>("Text9");
            amount->selectAll();
            ui::TypeText(amount, "366.40");
            ui::ScriptAnswers({ui::Answer::Yes});
            ui::ClearShownMessages();
            d->findChild<ui::XpButton*>("SmartNetXpButton确认")->click();
            for (const auto& m : ui::ShownMessages()) told << m.text;
            if (d->isVisible()) d->findChild<ui::XpButton*>("SmartNetXpButton退出")->click();
        });
        select(w, "8");
        w.SmartNetXpButton清台_Click();
        ui::ClearModalDrivers();
        return told;
    };
    EXPECT_EQ(settle(90), QStringList({"是否确认结帐?", "帐单为458.00,实收366.40超出您的折扣权限(90),请续单后重新输入实收"}));
    auto lib = db::Connection::open(LibDbPath());
    EXPECT_EQ(lib->scalar("SELECT count(*) FROM 帐单表 WHERE 库编号 = 41").toInt(), 0);
    EXPECT_EQ(lib->scalar("SELECT coalesce(结清, 0) FROM libtab WHERE 编号 = 41").toInt(), 0);
    EXPECT_EQ(stored(eight, "状态").toString(), "结帐");
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号 = 41").toInt(), 2);

    EXPECT_EQ(settle(80), QStringList({"是否确认结帐?"}));
    EXPECT_EQ(settled(41), "366.4 366.4|366.4|91.6");
    EXPECT_EQ(lib->scalar("SELECT sum(价格) FROM tdrink WHERE 库编号 = 41").toDouble(), 458);
    EXPECT_EQ(stored(eight, "状态").toString(), "空");
}

// An amount received stands for every reduction: its lower bound is the limit of the price before
// the percentage discount (90 % of 210, not of the discounted 189), and the discount recorded is all
// it let off that price, so the night's discounts add up to what the guests did not pay.
TEST_F(EntryTest, AnAmountReceivedOnADiscountedBillRecordsAllItLetsOff) {
    roadAt(90);
    const qint64 id = table189();  // 210 at 90 %
    auto lib = db::Connection::open(LibDbPath());
    lib->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (7, '8', '大厅')");
    Board& w = shown();
    select(w, "8");
    w.SmartNetXpButton实收_Click();
    type(w.Text9, "170.10");  // 90 % of the discounted 189: 81 % of the bill
    ui::ClearShownMessages();
    enter(w.Text9);
    EXPECT_EQ(ui::LastMessage(), "您的折扣权限为90,实收不能低于189.00,请重新输入!");
    EXPECT_EQ(w.Text9->selectedText(), "170.10");
    EXPECT_EQ(stored(id, "实收").toDouble(), 0);
    w.MSFlexGrid1->setFocus();

    DiscountLimit = 80;
    w.SmartNetXpButton实收_Click();
    type(w.Text9, "180");
    enter(w.Text9);
    ASSERT_EQ(stored(id, "实收").toDouble(), 180);
    EXPECT_TRUE(NumbersEqual(BillDiscount, 30));  // 21 of the percentage and 9 more
    EXPECT_TRUE(NumbersEqual(BillDue, 180));

    ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton结帐_Click();
    ASSERT_EQ(stored(id, "状态").toString(), "结帐");
    EXPECT_EQ(stored(id, "价格").toDouble(), 180);
    EXPECT_EQ(stored(id, "优惠值").toDouble(), -30);
    ui::OnModal("Frm收银结帐确认", [](QDialog* d) {
        ui::ScriptAnswers({ui::Answer::Yes});
        d->findChild<ui::XpButton*>("SmartNetXpButton确认")->click();
    });
    select(w, "8");
    w.SmartNetXpButton清台_Click();
    ui::ClearModalDrivers();
    EXPECT_EQ(settled(7), "180.0 180.0|180.0|30.0");
    EXPECT_EQ(lib->scalar("SELECT sum(价格) FROM tdrink WHERE 库编号 = 7").toDouble(),
              lib->scalar("SELECT 实收 + 优惠值 FROM libtab WHERE 编号 = 7").toDouble());
    EXPECT_EQ(stored(id, "状态").toString(), "空");
}
