// The bill says what was served, on the roads a cashier walks: gifts chosen in the quantity
// dialog at the retail counter and in touch ordering, room time over whole days, the touch
// board's lines of the table's own occupancy, a retail refund booked as a payment, and the
// direct clear into the history. The rows of lib.mdb and 菜单表.mdb are read after each step.
#include "BoardFixture.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/BillPrint.h"
#include "frontdesk/Frm收银结帐确认.h"
#include "frontdesk/Frm菜单登入.h"
#include "frontdesk/Frm触摸交互选择控制.h"
#include "frontdesk/Frm触摸点菜.h"
#include "frontdesk/Frm零售.h"

#include <QLineEdit>

using namespace board_test;

namespace {

enum class Kind { Order, Return, Gift };

// The quantity dialog answers with the quantity and the kind chosen.
void answerQuantity(const QString& qty, Kind kind = Kind::Order) {
    ui::OnModal("Frm输入份数", [=](QDialog* d) {
        auto* q = static_cast<Frm输入份数*>(d);
        q->Text1->setText(qty);
        if (kind == Kind::Return) q->Opt退单->click();
        if (kind == Kind::Gift) q->Opt赠送->click();
        q->SmartNetXpButton确认_Click();
    });
}

// The settlement dialog, opened by the window under test, pays `amount` in cash and says Yes.
// Records what it showed as 应收总额 and 实际应收.
struct Shown {
    QString due, toPay, proposed;  // 应收总额, 实际应收, 本次收款 as the dialog opened
};
void payInSettlement(const QString& amount, Shown* shown = nullptr) {
    ui::OnModal("Frm收银结帐确认", [=](QDialog* d) {
        auto* w = static_cast<Frm收银结帐确认*>(d);
        if (shown) *shown = {w->Text6->text(), w->Text7->text(), w->Text9->text()};
        w->Text9->setText(amount);
        w->DBCombo2->setText(QStringLiteral("现金"));
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton确认->click();
    });
}

// 名称 份数 单价 折扣 of the lines, in stored order.
QStringList linesOf(const std::shared_ptr<db::Connection>& c, const QString& sql, const db::Params& p = {}) {
    QStringList out;
    for (const auto& r : c->query(sql, p).rows)
        out << QStringLiteral("%1 %2 %3 %4").arg(ValueText(r[0]), ValueText(r[1]), ValueText(r[2]), ValueText(r[3]));
    return out;
}
QStringList openLines() {
    return linesOf(db::Connection::open(MenuDbPath()),
                   "SELECT 名称, 份数, 单价, 折扣 FROM 已点菜单表 ORDER BY 自动编号");
}
QStringList settledLines(qint64 session) {
    return linesOf(lib(), "SELECT 名称, 份数, 价格, 折扣 FROM tdrink WHERE 编号=? ORDER BY rowid", {QString::number(session)});
}
// 金额/结帐方式 of the occupancy's payments.
QStringList payments(qint64 session) {
    QStringList out;
    for (const auto& r : lib()->query("SELECT 金额, 结帐方式 FROM 帐单表 WHERE 库编号=? ORDER BY rowid", {session}).rows)
        out << ValueText(r[0]) + "/" + r[1].toString();
    return out;
}
QString history(qint64 session, const QString& columns) {
    const db::Rows r = lib()->query(QStringLiteral("SELECT %1 FROM libtab WHERE 编号=?").arg(columns), {session});
    if (r.empty()) return QStringLiteral("<none>");
    QStringList cells;
    for (const QVariant& v : r.rows[0]) cells << (v.isNull() ? QStringLiteral("<null>") : ValueText(v));
    return cells.join(u'|');
}

class ServedTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        savedVars_ = {DeptSuffix, OperatorName, WorkDept, TableId, TableNo, SessionId, ShopName, Decimals};
        DeptSuffix = QStringLiteral("台");
        OperatorName = QStringLiteral("王");
        Decimals = 2;
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 开机操作 = 1");
        menu()->exec("DELETE FROM 菜单表");
        RegisterAreaWindows();
        RegisterWindow("Frm收银台面编辑", [] {});  // the table dialog after an opening changes nothing
    }
    void TearDown() override {
        touchBoard_.reset();
        retail_.reset();
        for (const char* name : {"Frm触摸点菜", "Frm零售"}) UnregisterWindow(name);
        std::tie(DeptSuffix, OperatorName, WorkDept, TableId, TableNo, SessionId, ShopName, Decimals) = savedVars_;
        BillFree = false;
        BillPrepaid = 0;
        BoardTest::TearDown();
    }
    qint64 addDish(const QString& name, double price, const QString& code) {
        auto m = menu();
        m->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 出品, 部门, 有效, 库存索引, 成本, 提成) "
                "VALUES (?, ?, '份', ?, 'C1', '酒水', 0, '吧台', '大厅', 1, 0, 1, 0)",
                {name, code, price});
        return m->lastInsertId();
    }
    QString column(qint64 id, const QString& col) {
        return ValueText(cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(col), {id}));
    }
    qint64 session(qint64 id) { return column(id, "库编号").toLongLong(); }
    static void grantGifts(bool right) {
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣操作 = ?", {right ? 1 : 0});
    }

    // ---- the retail counter
    Frm零售& openRetail() {
        retail_ = std::make_unique<Frm零售>();
        EXPECT_TRUE(retail_->Form_Load());
        return *retail_;
    }
    static void sell(Frm零售& w, const QString& name, const QString& qty, Kind kind = Kind::Order) {
        for (int r = 1; r < w.MSFlexGrid2->rows(); ++r)
            if (w.MSFlexGrid2->textMatrix(r, 2) == name) w.MSFlexGrid2->setRow(r);
        answerQuantity(qty, kind);
        ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    }
    static void checkOut(Frm零售& w) {
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton结帐->click();
    }
    qint64 retailTable() { return cash()->scalar("SELECT 编号 FROM 台面表 WHERE 台号='零售'").toLongLong(); }

    // ---- the touch board and touch ordering
    Frm触摸交互选择控制& openTouchBoard() {
        touchBoard_ = std::make_unique<Frm触摸交互选择控制>();
        touchBoard_->clock = [] { return kNow; };
        EXPECT_TRUE(touchBoard_->Form_Load());
        return *touchBoard_;
    }
    // The touch board opened, table `no` touched and opened (开机) on it.
    Frm触摸交互选择控制& openByTouch(const QString& no) {
        Frm触摸交互选择控制& board = openTouchBoard();
        touchTable(board, no);
        ui::ScriptAnswers({ui::Answer::Yes});
        board.SmartNetXpButton开机_Click();
        return board;
    }
    static void touchTable(Frm触摸交互选择控制& w, const QString& no) {
        for (int r = 0; r < w.MSFlexGrid3->rows(); ++r)
            for (int c = 1; c < w.MSFlexGrid3->cols(); ++c)
                if (w.MSFlexGrid3->textMatrix(r, c).section('\n', 0, 0) == no) {
                    w.MSFlexGrid3->setRow(r);
                    w.MSFlexGrid3->setCol(c);
                    return w.MSFlexGrid3_Click();
                }
        ADD_FAILURE() << "no cell " << no.toStdString();
    }
    // 点菜 on the touch board: the touch screen orders each dish (by its row in the list) with
    // its quantity and kind, then 落单 Yes confirms them and closes it.
    struct TouchOrder {
        int row;
        QString qty;
        Kind kind;
    };
    void orderByTouch(Frm触摸交互选择控制& board, std::vector<TouchOrder> orders) {
        RegisterWindow("Frm触摸点菜", [orders] {
            Frm触摸点菜 w;
            w.clock = [] { return kNow; };
            ASSERT_TRUE(w.Form_Load());
            ASSERT_TRUE(ui::ShowActive(&w));
            const int h = w.MenuList.LinePitch();
            for (const TouchOrder& o : orders) {
                w.Form_MouseDown(w.MenuList.OKSX + 1, w.MenuList.OKSY + (o.row + 1) * h + h / 2);
                answerQuantity(o.qty, o.kind);
                w.SmartNetXpButton选中->click();
            }
            ui::ScriptAnswers({ui::Answer::Yes});
            w.SmartNetXpButton确认->click();
        });
        board.SmartNetXpButton点菜_Click();
    }

    std::unique_ptr<Frm零售> retail_;
    std::unique_ptr<Frm触摸交互选择控制> touchBoard_;
    std::tuple<QString, QString, QString, std::int32_t, QString, std::int32_t, QString, std::int16_t> savedVars_;
};

}  // namespace

// 赠送 in the quantity dialog gives the line away (折扣 3): at the retail counter the sale's total
// and the settlement leave it out and the history keeps it as a gift; in touch ordering the
// board's total and its bill leave it out, the gift total shows it.
TEST_F(ServedTest, AGiftChosenInTheQuantityDialogIsGivenAtTheRetailCounterAndInTouchOrdering) {
    addDish("啤酒", 10, "01");
    addDish("果盘", 8, "02");
    grantGifts(true);

    // The retail counter: two beers sold, a fruit plate given, one beer changed into a gift.
    Frm零售& w = openRetail();
    const qint64 sale = SessionId;
    sell(w, "啤酒", "2");
    sell(w, "果盘", "1", Kind::Gift);
    sell(w, "啤酒", "1");
    EXPECT_EQ(openLines(), QStringList({"啤酒 2 10 0", "果盘 1 8 3", "啤酒 1 10 0"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "30.00");
    w.MSFlexGrid1->setRow(3);
    w.MSFlexGrid1_RowColChange();
    answerQuantity("1", Kind::Gift);
    w.SmartNetXpButton份数_Click();
    EXPECT_EQ(openLines(), QStringList({"啤酒 2 10 0", "果盘 1 8 3", "啤酒 1 10 3"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "20.00");

    Shown shown;
    payInSettlement("20", &shown);
    checkOut(w);
    EXPECT_EQ(shown.due, "20.00");
    EXPECT_EQ(payments(sale), QStringList({"20/现金"}));
    EXPECT_EQ(history(sale, "价格, 实收, 结清"), "20|20|1");
    EXPECT_EQ(settledLines(sale), QStringList({"啤酒 2 20 0", "果盘 1 8 3", "啤酒 1 10 3"}));
    EXPECT_TRUE(openLines().isEmpty());
    retail_.reset();

    // Touch ordering on table 8, opened on the touch board: a beer ordered, a fruit plate given.
    const qint64 eight = addTable("8");
    Frm触摸交互选择控制& board = openByTouch("8");
    const qint64 occupancy = session(eight);
    ASSERT_NE(occupancy, 0);
    orderByTouch(board, {{0, "3", Kind::Order}, {1, "2", Kind::Gift}});
    EXPECT_EQ(linesOf(menu(), "SELECT 名称, 份数, 确认, 折扣 FROM 已点菜单表 WHERE 库编号=? ORDER BY 自动编号", {occupancy}),
              QStringList({"啤酒 3 1 0", "果盘 2 1 3"}));
    EXPECT_EQ(board.Text8->text(), "30.00");
    EXPECT_TRUE(NumbersEqual(BillGiftTotal, 16));

    QStringList billed;
    RegisterWindow("Frm帐单", [&] {
        for (const BillGroup& g : BillGroups({0, 1})) billed << g.name + ' ' + NumberText(g.amount);
        for (const BillGroup& g : BillGroups({3})) billed << "赠 " + g.name + ' ' + NumberText(g.amount);
        billed << NumberText(BillDue);
    });
    board.SmartNetXpButton帐单_Click();
    EXPECT_EQ(billed, QStringList({"啤酒 30", "赠 果盘 16", "30"}));
}

// 赠送 in the quantity dialog needs the discount right, as the board's gift button does, in every
// window that opens the dialog: without it the choice is refused and goes back to 点单, and the dish
// is ordered at its price. Order entry on table 8, the retail counter, touch ordering on table 9.
TEST_F(ServedTest, AGiftInTheQuantityDialogNeedsTheDiscountRightInEveryWindow) {
    addDish("啤酒", 10, "01");
    grantGifts(false);
    const QString refusal = QStringLiteral("您没有<折扣操作>的权限");
    const auto refused = [&] {
        for (const auto& m : ui::ShownMessages())
            if (m.text == refusal && m.title == "提示" && m.icon == ui::Icon::Information) return true;
        return false;
    };

    const qint64 eight = addTable("8", "满");
    cash()->exec("UPDATE 台面表 SET 库编号 = 81 WHERE 编号 = ?", {eight});
    TableId = std::int32_t(eight);
    TableNo = QStringLiteral("8");
    SessionId = 81;
    WorkDept = QStringLiteral("大厅");
    {
        Frm菜单登入 entry;
        ASSERT_TRUE(entry.Form_Load());
        for (int r = 1; r < entry.MSFlexGrid2->rows(); ++r)
            if (entry.MSFlexGrid2->textMatrix(r, 2) == "啤酒") entry.MSFlexGrid2->setRow(r);
        ui::ClearShownMessages();
        answerQuantity("2", Kind::Gift);
        ui::PressKey(entry.MSFlexGrid2, Qt::Key_Return);
        EXPECT_TRUE(refused());
        EXPECT_EQ(linesOf(menu(), "SELECT 名称, 份数, 单价, 折扣 FROM 已点菜单表 WHERE 库编号 = 81"),
                  QStringList({"啤酒 2 10 0"}));
    }

    Frm零售& w = openRetail();
    const qint64 sale = SessionId;
    ui::ClearShownMessages();
    sell(w, "啤酒", "1", Kind::Gift);
    EXPECT_TRUE(refused());
    EXPECT_EQ(linesOf(menu(), "SELECT 名称, 份数, 单价, 折扣 FROM 已点菜单表 WHERE 库编号 = ?", {sale}),
              QStringList({"啤酒 1 10 0"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "10.00");
    retail_.reset();

    const qint64 nine = addTable("9");
    Frm触摸交互选择控制& board = openByTouch("9");
    ui::ClearShownMessages();
    orderByTouch(board, {{0, "3", Kind::Gift}});
    EXPECT_TRUE(refused());
    EXPECT_EQ(linesOf(menu(), "SELECT 名称, 份数, 确认, 折扣 FROM 已点菜单表 WHERE 库编号 = ?", {session(nine)}),
              QStringList({"啤酒 3 1 0"}));
    EXPECT_TRUE(NumbersEqual(BillGiftTotal, 0));
}

// Room time runs from the opening date and time over every day since: a table of 60 an hour
// opened on the board is shown, closed and settled for the whole time it was open.
TEST_F(ServedTest, RoomTimeIsTheWholeTimeSinceTheOpening) {
    cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 0)");
    const struct Case {
        const char* open;
        qint64 minutes;
        const char* fee;
    } cases[] = {
        {"30 min", 30, "30.00"},
        {"23 h", 23 * 60, "1380.00"},
        {"25 h", 25 * 60, "1500.00"},
        {"49 h", 49 * 60, "2940.00"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.open);
        const QString no = QString::number(++n);
        const qint64 room = addTable(no);
        set(room, "类型", "包厢");
        Board& w = load();
        select(w, no);
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton开机_Click();
        const qint64 occupancy = session(room);
        ASSERT_EQ(column(room, "状态"), "满");
        const QDateTime opened(QDate::fromString(column(room, "开房日期").left(10), "yyyy-MM-dd"),
                               QTime::fromString(column(room, "开房时间"), "HH:mm:ss"));
        ASSERT_TRUE(opened.isValid());
        const QDateTime later = opened.addSecs(k.minutes * 60 + 59);  // the seconds beyond a minute are not charged
        w.clock = [later] { return later; };

        select(w, no);
        EXPECT_EQ(w.Text4->text(), k.fee);
        EXPECT_EQ(w.Text6->text(), k.fee);

        ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
        ui::ScriptAnswers({ui::Answer::Yes});
        w.MSFlexGrid1_KeyDown(Qt::Key_F4);
        EXPECT_EQ(column(room, "状态"), "结帐");
        EXPECT_EQ(column(room, "房费值"), QString(k.fee).remove(".00"));
        EXPECT_EQ(column(room, "价格"), QString(k.fee).remove(".00"));

        Shown shown;
        payInSettlement(k.fee, &shown);
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton清台_Click();
        EXPECT_EQ(shown.due, k.fee);
        EXPECT_EQ(column(room, "状态"), "空");
        EXPECT_EQ(history(occupancy, "房费值, 价格, 结清"), QString(k.fee).remove(".00") + "|" + QString(k.fee).remove(".00") + "|1");
        EXPECT_EQ(payments(occupancy), QStringList({QString(k.fee).remove(".00") + "/现金"}));
    }
}

// A line left on table 8 by an earlier, settled occupancy belongs to that bill: the next guests'
// touch total, their bill and their settlement count only their own occupancy's lines.
TEST_F(ServedTest, TheTouchBoardCountsOnlyTheLinesOfTheTablesCurrentOccupancy) {
    addDish("茶", 4, "01");
    const qint64 eight = addTable("8");
    lib()->exec("INSERT INTO libtab (编号, 台号, 部门, 结清) VALUES (70, '8', '大厅', 1)");
    menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 折扣, 收银表序号, 库编号, 台号, 部门) "
                 "VALUES ('旧酒', 1, 38, 1, 0, ?, 70, '8', '大厅')",
                 {eight});

    Frm触摸交互选择控制& board = openTouchBoard();
    touchTable(board, "8");
    ui::ScriptAnswers({ui::Answer::Yes});
    board.SmartNetXpButton开机_Click();
    const qint64 occupancy = session(eight);
    ASSERT_NE(occupancy, 0);
    EXPECT_EQ(board.Text8->text(), "0.00");
    orderByTouch(board, {{0, "1", Kind::Order}});
    EXPECT_EQ(board.Text10->text(), "4.00");
    EXPECT_EQ(board.Text8->text(), "4.00");
    EXPECT_TRUE(NumbersEqual(BillDue, 4));

    QStringList billed;
    RegisterWindow("Frm帐单", [&] {
        for (const BillGroup& g : BillGroups({0, 1})) billed << g.name + ' ' + NumberText(g.amount);
    });
    board.SmartNetXpButton帐单_Click();
    EXPECT_EQ(billed, QStringList({"茶 4"}));
    touchBoard_.reset();

    // The cashier closes and settles the table: 4 is asked and paid, the old line stays with its own bill.
    Board& w = load();
    select(w, "8");
    ui::OnModal("Frm帐单", [](QDialog* d) { d->reject(); });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    Shown shown;
    payInSettlement("4", &shown);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton清台_Click();
    EXPECT_EQ(shown.due, "4.00");
    EXPECT_EQ(payments(occupancy), QStringList({"4/现金"}));
    EXPECT_EQ(settledLines(occupancy), QStringList({"茶 1 4 0"}));
    EXPECT_EQ(openLines(), QStringList({"旧酒 1 38 0"}));
}

// A retail sale of returns only pays the guest back: the settlement shows the refund as 实际应收
// and proposes it as 本次收款 (-20.00), takes no more back than that, books the refund as its
// payment, so the cash out is counted, and the history's price is the negative total.
TEST_F(ServedTest, ARetailSaleOfReturnsOnlyBooksItsRefundAsAPayment) {
    addDish("杯", 10, "01");
    Frm零售& w = openRetail();
    const qint64 sale = SessionId;
    sell(w, "杯", "2", Kind::Return);
    EXPECT_EQ(openLines(), QStringList({"杯 -2 10 0"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "-20.00");

    Shown shown;
    QStringList told;
    QString change;
    ui::OnModal("Frm收银结帐确认", [&](QDialog* d) {
        auto* s = static_cast<Frm收银结帐确认*>(d);
        shown = {s->Text6->text(), s->Text7->text(), s->Text9->text()};
        s->Text9->setText("-30");
        ui::ClearShownMessages();
        s->SmartNetXpButton确认->click();  // more than the refund: refused, nothing stored
        for (const auto& m : ui::ShownMessages()) told << m.text;
        told << QString::number(payments(sale).size());
        s->Text9->setText(shown.proposed);  // Enter on what the box proposed
        ui::ScriptAnswers({ui::Answer::Yes});
        s->SmartNetXpButton确认->click();
        change = s->Text5->text();
    });
    checkOut(w);
    EXPECT_EQ(shown.due, "-20.00");
    EXPECT_EQ(shown.toPay, "-20.00");
    EXPECT_EQ(shown.proposed, "-20.00");
    EXPECT_EQ(told, QStringList({"本次收款不能小于-20.00,请重新输入!", "0"}));
    EXPECT_EQ(change, "0.00");
    EXPECT_EQ(payments(sale), QStringList({"-20/现金"}));
    EXPECT_EQ(history(sale, "价格, 实收, 类型, 结清"), "-20|-20|现金|1");
    EXPECT_EQ(settledLines(sale), QStringList({"杯 -2 -20 0"}));
    EXPECT_TRUE(openLines().isEmpty());
    EXPECT_EQ(column(retailTable(), "状态"), "空");
    EXPECT_NE(SessionId, sale);  // the next sale has begun
}

// A table whose bill is gifts only is cleared directly (the first way of the close command):
// its lines and its bill go to the history as a settlement takes them, with no payment, and
// nothing of it is left for the next guests.
TEST_F(ServedTest, ADirectClearMovesTheLinesAndTheBillToTheHistory) {
    const qint64 dish = addDish("果盘", 88, "01");
    const qint64 eight = addTable("8");
    Board& w = load();
    select(w, "8");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    const qint64 occupancy = session(eight);
    ASSERT_NE(occupancy, 0);
    EXPECT_EQ(history(occupancy, "结清"), "0");

    // Order entry's services: the fruit plate given and confirmed.
    const db::Recordset plate = db::Recordset::query(menu(), "SELECT * FROM 菜单表 WHERE 自动编号=?", {dish});
    const OrderTable table{eight, "8", occupancy, "大厅"};
    const QDateTime at = kNow;
    const qint64 line = AddDishLine(plate, table, 1, true, {}, {}, {"王", "2024-05-10", at});
    ASSERT_NE(line, 0);
    ASSERT_TRUE(ConfirmOrderLines(table, {line}, {"2024-05-10", at, "王", {}}, Stock::Take));
    EXPECT_EQ(openLines(), QStringList({"果盘 1 88 3"}));

    select(w, "8");
    EXPECT_EQ(w.Text6->text(), "0.00");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.MSFlexGrid1_KeyDown(Qt::Key_F4);
    EXPECT_EQ(ui::ShownMessages().back().text, "8号台没有消费，直接清台!");
    EXPECT_EQ(column(eight, "状态"), "空");
    EXPECT_EQ(column(eight, "库编号"), "0");
    EXPECT_TRUE(openLines().isEmpty());
    EXPECT_EQ(settledLines(occupancy), QStringList({"果盘 1 88 3"}));
    EXPECT_EQ(history(occupancy, "台号, 部门, 收银员, coalesce(类型,''), 价格, 实收, 优惠值, 结清, 统计日期 IS NOT NULL, "
                                 "结束日期 IS NOT NULL"),
              "8|大厅|王||0|0|0|1|1|1");
    EXPECT_TRUE(payments(occupancy).isEmpty());

    // The next guests start from nothing.
    select(w, "8");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    EXPECT_NE(session(eight), occupancy);
    select(w, "8");
    EXPECT_EQ(w.Text6->text(), "0.00");
}
