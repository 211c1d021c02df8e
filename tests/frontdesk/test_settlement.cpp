// Settling bills on the real 收银表.mdb, 菜单表.mdb, lib.mdb and 会员卡.mdb of a fresh
// program folder: partial and final payments, card charges, banquets, failures after
// each write, a settling process killed midway and two workstations at once.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableClosing.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteHook.h"
#include "reports/BusinessStatistics.h"
#include "platform/db/Database.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <iostream>

namespace {

const QString kDept = QStringLiteral("中餐");
const QDateTime kAt(QDate(2024, 5, 10), QTime(22, 15, 30));

Payment pay(double amount, const QString& type = QStringLiteral("现金")) {
    return {type, amount, QStringLiteral("王"), QStringLiteral("2024-05-10"), kAt};
}

// A closed table with its occupancy row and lines (份数 × 单价 each).
BillToSettle closedTable(const QString& no, double due, std::initializer_list<std::pair<double, double>> lines = {},
                         const QString& state = QStringLiteral("结帐")) {
    auto l = lib();
    l->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {no, kDept});
    const qint64 session = l->lastInsertId();
    auto c = cash();
    c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 开房日期, 开房时间, 房费, 业务员) "
            "VALUES (?, ?, ?, ?, '2024-05-10', '19:00:00', 90, '李')",
            {no, kDept, state, session});
    const qint64 id = c->lastInsertId();
    auto m = menu();
    std::vector<std::pair<double, double>> stored(lines);
    if (stored.empty() && due != 0) stored.push_back({1, due});  // the stored lines come to the bill's due
    for (auto [qty, price] : stored)
        m->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) VALUES ('菜', ?, ?, 1, ?, ?, ?, ?)",
                {qty, price, session, id, no, kDept});
    return {id, session, kDept, due, due, 0, false, 0};
}

QString tableCol(qint64 id, const QString& column) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(column), {id}).toString();
}
QString libCol(qint64 session, const QString& column) {
    return lib()->scalar(QStringLiteral("SELECT %1 FROM libtab WHERE 编号=?").arg(column), {session}).toString();
}
QStringList payments(qint64 session) {
    QStringList out;
    for (const auto& r : lib()->query("SELECT 帐单编号, 金额, 结帐方式 FROM 帐单表 WHERE 库编号=? ORDER BY rowid", {session}).rows)
        out << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
    return out;
}
void setCounter(const QString& v) { menu()->exec("UPDATE 编号参数 SET 内容=? WHERE 名称='帐单编号'", {v}); }
QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(); }

void addCard(const QString& no, double topUp, double limit) {
    // A card as the card list adds it: valid, to the far date.
    card()->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 透支限额) VALUES (?, '有效', '陈', '3010-01-01', ?)",
                 {no, limit});
    card()->exec("INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, '2024-01-01', ?)", {no, topUp});
}

QStringList rowsOf(const std::shared_ptr<db::Connection>& c, const QString& table) {
    QStringList out;
    for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
        out << table + ":" + cells.join(u'|');
    }
    return out;
}

// Every row a settlement can touch, the bill counter included.
QStringList snapshot() {
    return rowsOf(cash(), "台面表") + rowsOf(menu(), "已点菜单表") + rowsOf(menu(), "编号参数") + rowsOf(lib(), "libtab") +
           rowsOf(lib(), "tdrink") + rowsOf(lib(), "帐单表") + rowsOf(card(), "消费表");
}

class SettlementTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        saved_ = Decimals;
        Decimals = 2;
    }
    void TearDown() override {
        db::SetWriteHook({});
        Decimals = saved_;
        ProgramFolderTest::TearDown();
    }
    std::int16_t saved_ = 0;
};

}  // namespace

// BillDue 268 paid with 300 cash: 32 change, the payment stored as 268, the history row
// completed, the lines moved to tdrink at their amounts, the table free.
TEST_F(SettlementTest, AFinalPaymentClosesTheBillIntoTheHistory) {
    BillToSettle b = closedTable("8", 268, {{2, 100}, {-2, 15}, {1, 98}});
    b.discount = 12;
    cash()->exec("UPDATE 台面表 SET 预付金额=0, 台卡号='K3', 客户='张', 会员卡号='' WHERE 编号=?", {b.tableId});
    const PaymentOutcome r = TakePayment(b, pay(300));
    ASSERT_EQ(r.result, PaymentResult::Settled);
    EXPECT_EQ(r.change, 32);
    EXPECT_EQ(payments(b.sessionId), (QStringList{"/268/现金"}));
    for (auto [col, v] : {std::pair{"价格", "268"}, {"实收", "268"}, {"类型", "现金"}, {"结清", "1"}, {"优惠值", "12"},
                          {"台号", "8"}, {"房费", "90"}, {"业务员", "李"}, {"台卡号", "K3"}, {"客户", "张"},
                          {"收银员", "王"}, {"统计日期", "2024-05-10"}, {"结束时间", "22:15:30"}})
        EXPECT_EQ(libCol(b.sessionId, col), v) << col;
    EXPECT_EQ(lib()->scalar("SELECT group_concat(价格) FROM tdrink WHERE 编号=?", {QString::number(b.sessionId)}).toString(),
              "200.0,-30.0,98.0");
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);
    EXPECT_EQ(tableCol(b.tableId, "状态"), "空");
    EXPECT_EQ(tableCol(b.tableId, "库编号"), "0");
    // Settled elsewhere meanwhile: nothing more is stored.
    EXPECT_EQ(TakePayment(b, pay(300)).result, PaymentResult::Gone);
    EXPECT_EQ(payments(b.sessionId).size(), 1);
}

// BillDue 500, deposit 100, counter 1000: 150 is a partial payment numbering the bill 1002;
// the remaining 250 charged to the card closes it.
TEST_F(SettlementTest, PartialPaymentsNumberTheBillAndACardChargeClosesIt) {
    setCounter("1000");
    BillToSettle b = closedTable("6", 500);
    b.prepaid = 100;
    cash()->exec("UPDATE 台面表 SET 预付金额=100, 会员卡号='M1' WHERE 编号=?", {b.tableId});
    addCard("M1", 1000, 0);
    EXPECT_EQ(ReadSettlement(b).due, 400);
    PaymentOutcome r = TakePayment(b, pay(150));
    ASSERT_EQ(r.result, PaymentResult::Partial);
    EXPECT_EQ(r.billNo, "1002");
    EXPECT_EQ(counter(), "1002");
    EXPECT_EQ(tableCol(b.tableId, "帐单编号"), "1002");
    EXPECT_EQ(ReadSettlement(b).due, 250);
    r = TakePayment(b, pay(250, kCardPayment));
    ASSERT_EQ(r.result, PaymentResult::Settled);
    EXPECT_EQ(payments(b.sessionId), (QStringList{"1002/150/现金", "1002/250/记帐"}));
    EXPECT_EQ(card()->scalar("SELECT group_concat(金额 || '/' || 台面 || '/' || 库编号) FROM 消费表").toString(),
              QString("250.0/6/%1").arg(b.sessionId));
    EXPECT_EQ(libCol(b.sessionId, "价格"), "500");
    EXPECT_EQ(libCol(b.sessionId, "订金"), "100");
    EXPECT_EQ(counter(), "1002");
}

TEST_F(SettlementTest, TheAmountDueAndTheCardsLimit) {
    // The price by the closing rule (an amount received 实收 replaces the total, else the total
    // is raised to the minimum charge), less the payments and the deposit, never below 0.
    struct Case {
        double due, minCharge, received, paid, prepaid;
        bool free;
        double expected;
    } cases[] = {{100, 300, 0, 0, 0, false, 300},  {100, 300, 0, 200, 0, false, 100}, {500, 0, 0, 150, 100, false, 250},
                 {100, 0, 0, 0, 150, false, 0},    {99.6, 0, 0, 0, 0, true, 0},       {99.994, 0, 0, 0, 0, false, 99.99},
                 {180, 300, 180, 0, 50, false, 130}, {256, 300, 0, 0, 0, false, 300}};
    for (const Case& k : cases) {
        BillToSettle b;
        b.due = k.due;
        b.minCharge = k.minCharge;
        b.received = k.received;
        EXPECT_EQ(AmountDue(ShownPrice(b), k.paid, k.prepaid, k.free), k.expected) << k.due << " " << k.minCharge;
    }

    // Balance 100, limit 50: 151 is refused and stores nothing; 150 goes down to −50.
    addCard("M2", 100, 50);
    BillToSettle b = closedTable("9", 400);
    cash()->exec("UPDATE 台面表 SET 会员卡号='M2' WHERE 编号=?", {b.tableId});
    const QStringList before = snapshot();
    EXPECT_EQ(TakePayment(b, pay(151, kCardPayment)).result, PaymentResult::OverLimit);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(TakePayment(b, pay(150, kCardPayment)).result, PaymentResult::Partial);
    EXPECT_EQ(card()->scalar("SELECT sum(金额) FROM 消费表").toDouble(), 150);
    cash()->exec("UPDATE 台面表 SET 会员卡号='NOPE' WHERE 编号=?", {b.tableId});
    EXPECT_EQ(TakePayment(b, pay(10, kCardPayment)).result, PaymentResult::UnknownCard);

    // A free bill closes with a payment of 0 and nothing received.
    BillToSettle f = closedTable("10", 80);
    cash()->exec("UPDATE 台面表 SET 免单=1 WHERE 编号=?", {f.tableId});
    f.free = true;
    ASSERT_EQ(TakePayment(f, pay(0)).result, PaymentResult::Settled);
    EXPECT_EQ(libCol(f.sessionId, "实收"), "0");
    EXPECT_EQ(libCol(f.sessionId, "价格"), "80");
}

// A main table listing 8 and 9 frees them with itself; a sub-table settled alone frees itself.
TEST_F(SettlementTest, ClosingAMainTableFreesItsBanquetTables) {
    BillToSettle main = closedTable("5", 100);
    cash()->exec("UPDATE 台面表 SET 宴席台面表='8,9' WHERE 编号=?", {main.tableId});
    qint64 subs[2];
    for (int i = 0; i < 2; ++i) {
        auto c = cash();
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 主台面, 主台面编号) VALUES (?, ?, '结帐', ?, '5', ?)",
                {QString::number(8 + i), kDept, main.sessionId, main.tableId});
        subs[i] = c->lastInsertId();
    }
    BillToSettle lone = closedTable("12", 50);
    cash()->exec("UPDATE 台面表 SET 主台面='5', 主台面编号=? WHERE 编号=?", {main.tableId, lone.tableId});
    ASSERT_EQ(TakePayment(lone, pay(50)).result, PaymentResult::Settled);
    EXPECT_EQ(tableCol(subs[0], "状态"), "结帐");
    ASSERT_EQ(TakePayment(main, pay(100)).result, PaymentResult::Settled);
    for (qint64 id : {main.tableId, subs[0], subs[1]}) EXPECT_EQ(tableCol(id, "状态"), "空") << id;
}

TEST_F(SettlementTest, AFailureAfterAnyWriteLeavesEveryFileAsItWas) {
    setCounter("1000");
    addCard("M3", 1000, 0);
    BillToSettle b = closedTable("8", 300, {{1, 100}, {2, 100}});
    cash()->exec("UPDATE 台面表 SET 会员卡号='M3', 宴席台面表='9' WHERE 编号=?", {b.tableId});
    cash()->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 主台面, 主台面编号) VALUES ('9', ?, '结帐', ?, '8', ?)",
                 {kDept, b.sessionId, b.tableId});
    const auto partial = [&] { TakePayment(b, pay(100, kCardPayment)); };
    const auto final = [&] { TakePayment(b, pay(300, kCardPayment)); };
    // A partial payment: the charge and the card's balance, the counter twice, the bill number, the payment row.
    ExpectEachWriteUndone("a partial payment", 6, partial, snapshot);
    ExpectEachWriteUndone("a final payment", 8, final, snapshot);
    // Run to the end, each stores once.
    EXPECT_EQ(CountedWrites(partial), 6);
    // charge, balance, payment, history row, tdrink, lines, the main table and its sub-table
    EXPECT_EQ(CountedWrites(final), 8);
    EXPECT_EQ(payments(b.sessionId), (QStringList{"1002/100/记帐", "1002/200/记帐"}));
    EXPECT_EQ(card()->scalar("SELECT sum(金额) FROM 消费表").toDouble(), 300);
}

namespace {

const bool registered = [] {
    // args: go file (empty: start at once), data root, bills as tableId:sessionId:due separated by commas.
    RegisterWorker("settle", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        if (!args.value(0).isEmpty()) WaitForGo(args.value(0));
        else db::SetWriteHook([](int) { QThread::usleep(3000); });  // slow, so a kill lands inside
        std::cout << "ready" << std::endl;
        try {
            for (const QString& t : args.value(2).split(u',')) {
                BillToSettle b;
                b.tableId = t.section(':', 0, 0).toLongLong();
                b.sessionId = t.section(':', 1, 1).toLongLong();
                b.due = t.section(':', 2, 2).toDouble();
                b.dept = kDept;
                TakePayment(b, pay(b.due / 2));
                TakePayment(b, pay(b.due));
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

QString arg(const BillToSettle& b) { return QString("%1:%2:%3").arg(b.tableId).arg(b.sessionId).arg(b.due); }

}  // namespace

// Killed anywhere inside a closing, the bill is still closed-unpaid with none of the final
// payment's rows, or settled with each row once; settling again after the kill charges once.
TEST_F(SettlementTest, AClosingKilledMidwayIsAllOrNothing) {
    ASSERT_TRUE(registered);
    int settled = 0, open = 0;
    for (int run = 0; run < 6; ++run) {
        const BillToSettle b = closedTable(QString("K%1").arg(run), 100, {{1, 60}, {1, 40}});
        QProcess child;
        child.start(TestExecutable(), {"--worker", "settle", "", home(), arg(b)});
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::msleep(QRandomGenerator::global()->bounded(2, 90));
        child.kill();
        child.waitForFinished();
        const int lines = menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号=?", {b.sessionId}).toInt();
        const int moved = lib()->scalar("SELECT count(*) FROM tdrink WHERE 库编号=?", {b.sessionId}).toInt();
        const double paid = lib()->scalar("SELECT coalesce(sum(金额),0) FROM 帐单表 WHERE 库编号=?", {b.sessionId}).toDouble();
        if (tableCol(b.tableId, "状态") == "空") {
            ++settled;
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(moved, 2);
            EXPECT_EQ(paid, 100);
        } else {
            ++open;
            EXPECT_EQ(lines, 2);
            EXPECT_EQ(moved, 0);
            EXPECT_LT(paid, 100);
            // Settled again: the rest is paid once.
            BillToSettle again = b;
            TakePayment(again, pay(100));
            EXPECT_EQ(lib()->scalar("SELECT sum(金额) FROM 帐单表 WHERE 库编号=?", {b.sessionId}).toDouble(), 100);
            EXPECT_EQ(lib()->scalar("SELECT count(*) FROM tdrink WHERE 库编号=?", {b.sessionId}).toInt(), 2);
        }
    }
    std::cout << "killed closings: " << open << " before the commit, " << settled << " after\n";
}

// Two workstations settle 50 bills each at once, and one bill both: distinct bill numbers,
// each line once in tdrink, the shared bill paid once.
TEST_F(SettlementTest, TwoWorkstationsSettlingAtOnce) {
    ASSERT_TRUE(registered);
    setCounter("0");
    QStringList first, second;
    for (int i = 0; i < 50; ++i) first << arg(closedTable(QString("A%1").arg(i), 100, {{1, 100}}));
    for (int i = 0; i < 50; ++i) second << arg(closedTable(QString("B%1").arg(i), 100, {{1, 100}}));
    const BillToSettle shared = closedTable("S", 100, {{2, 50}});
    first << arg(shared);
    second << arg(shared);
    const QString go = home() + "/go";
    RunWorkersTogether(go, {{"settle", go, home(), first.join(',')}, {"settle", go, home(), second.join(',')}});
    // Each bill numbered once, by its first partial payment, and no number given twice.
    EXPECT_EQ(lib()->scalar("SELECT count(DISTINCT 帐单编号) FROM 帐单表").toInt(), 101);
    EXPECT_EQ(lib()->scalar("SELECT count(DISTINCT 库编号 || '/' || 帐单编号) FROM 帐单表").toInt(), 101);
    EXPECT_EQ(counter(), "202");
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);
    EXPECT_EQ(lib()->scalar("SELECT count(*) FROM tdrink").toInt(), 101);
    EXPECT_EQ(lib()->scalar("SELECT count(DISTINCT 库编号) FROM tdrink").toInt(), 101);
    EXPECT_EQ(lib()->scalar("SELECT sum(金额) FROM 帐单表 WHERE 库编号=?", {shared.sessionId}).toDouble(), 100);
    EXPECT_EQ(lib()->scalar("SELECT sum(金额) FROM 帐单表").toDouble(), 101 * 100);
}

namespace {

// The bill as the board publishes it to the dialog: the figures of the stored row and lines.
BillToSettle boardBill(qint64 tableId, qint64 sessionId) {
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}});
    const auto t = ReadStoredTable(u.db(), tableId, sessionId);
    if (!t) return {};
    const BillFigures f = ComputeBillFigures(t->bill, t->lines, QDateTime::currentDateTime());
    return {tableId, sessionId, t->dept, f.due, f.total, f.discount, f.free, f.prepaid, f.received, f.minCharge};
}

}  // namespace

// The amount due is the bill's price by the closing rule less payments and deposit, and the
// history records that price: 实收 180 under a minimum of 300 with a deposit of 50 asks 130
// and records 180; a total of 256 under a minimum of 300 is paid and recorded 300.
TEST_F(SettlementTest, TheSettlementAsksAndRecordsTheBillsPrice) {
    const struct Case {
        const char* name;
        double lines, received, minCharge, deposit;
        double asked, price;
    } cases[] = {{"received under a minimum", 194, 180, 300, 50, 130, 180},
                 {"raised to the minimum", 256, 0, 300, 0, 300, 300},
                 {"above the minimum", 320, 0, 300, 20, 300, 320}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BillToSettle b = closedTable(k.name, 0, {{1, k.lines}});
        cash()->exec("UPDATE 台面表 SET 实收=?, 最底消费=?, 预付金额=? WHERE 编号=?",
                     {k.received, k.minCharge, k.deposit, b.tableId});
        b = boardBill(b.tableId, b.sessionId);
        EXPECT_EQ(ShownPrice(b), k.price);
        EXPECT_EQ(ReadSettlement(b).due, k.asked);
        Payment p = pay(k.asked);
        p.discountLimit = 60;  // 180 of the minimum of 300
        const PaymentOutcome r = TakePayment(b, p);
        ASSERT_EQ(r.result, PaymentResult::Settled);
        EXPECT_EQ(libCol(b.sessionId, "价格").toDouble(), k.price);
        EXPECT_EQ(libCol(b.sessionId, "实收").toDouble(), k.price);
        EXPECT_EQ(payments(b.sessionId), (QStringList{"/" + QString::number(k.asked) + "/现金"}));
    }
    // The night's statistics: takings and the payment types agree with what was collected.
    auto l = lib();
    const reports::BusinessFigures f = reports::RunBusinessStatistics(*l, {QDate(2024, 5, 10), QDate(2024, 5, 10), {}});
    EXPECT_EQ(f.takings.toDouble(), 180 + 300 + 320);
    EXPECT_EQ(f.paymentTotal.toDouble(), 130 + 300 + 300);  // the deposits of 50 and 20 were taken before
    EXPECT_EQ(f.deposits.toDouble(), 70);
}

// A line confirmed (or a figure changed) after the dialog opened: the payment stores nothing,
// tells the new amount, and the next payment with the new figures settles it all.
TEST_F(SettlementTest, ABillChangedSinceTheDialogOpenedStoresNothing) {
    const BillToSettle shown = closedTable("8", 100);
    menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) VALUES ('酒', 1, 38, 1, ?, ?, '8', ?)",
                 {shown.sessionId, shown.tableId, kDept});
    const QStringList before = snapshot();
    for (double tendered : {50.0, 100.0}) {
        const PaymentOutcome r = TakePayment(shown, pay(tendered));
        EXPECT_EQ(r.result, PaymentResult::Changed);
        EXPECT_EQ(r.price, 138);
        EXPECT_EQ(r.due, 138);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(BillChangedMessage(), "账单已变动,请重新核对应收金额!");
    const BillToSettle now = boardBill(shown.tableId, shown.sessionId);
    ASSERT_EQ(TakePayment(now, pay(138)).result, PaymentResult::Settled);
    EXPECT_EQ(libCol(shown.sessionId, "价格"), "138");
    EXPECT_EQ(lib()->scalar("SELECT sum(价格) FROM tdrink WHERE 库编号=?", {shown.sessionId}).toDouble(), 138);
}

// 58 received on a 58 bill, then 400 more: the closing and the settlement refuse the 58 for a
// cashier of limit 90 in words that give the bill as it is now and the 58, and the box is to open
// on the whole bill, never on the lowest amount allowed. Nothing is stored either time.
TEST_F(SettlementTest, AnAmountReceivedTheBillHasOutgrownIsToldWithBothAmounts) {
    BillToSettle b = closedTable("8", 0, {{1, 58}}, QStringLiteral("满"));
    cash()->exec("UPDATE 台面表 SET 实收=58 WHERE 编号=?", {b.tableId});
    const auto more = [&] {
        menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) "
                     "VALUES ('酒', 1, 400, 1, ?, ?, '8', ?)",
                     {b.sessionId, b.tableId, kDept});
    };
    more();
    ReceivedRefusal refused;
    ASSERT_EQ(CloseTableBill(b.tableId, b.sessionId, 90, kAt, &refused), CloseResult::ReceivedRefused);
    EXPECT_EQ(refused.message, "帐单已变为458.00,原实收58.00超出您的折扣权限(90),请重新输入实收");
    EXPECT_EQ(refused.offered, "458.00");
    EXPECT_EQ(tableCol(b.tableId, "状态"), "满");

    // Closed at 412.20 of 458 by a cashier of limit 90; 100 more confirmed afterwards.
    cash()->exec("UPDATE 台面表 SET 实收=412.2 WHERE 编号=?", {b.tableId});
    ASSERT_EQ(CloseTableBill(b.tableId, b.sessionId, 90, kAt), CloseResult::Done);
    b = boardBill(b.tableId, b.sessionId);
    Payment p = pay(412.2);
    p.discountLimit = 85;
    menu()->exec("UPDATE 已点菜单表 SET 单价=500 WHERE 单价=400");
    const QStringList before = snapshot();
    PaymentOutcome r = TakePayment(b, p);
    ASSERT_EQ(r.result, PaymentResult::ReceivedRefused);
    EXPECT_EQ(r.receivedRefusal, "帐单已变为558.00,原实收412.20超出您的折扣权限(85),请续单后重新输入实收");
    EXPECT_EQ(snapshot(), before);
    // The bill as it closed, a cashier of a narrower limit: the bill is not said to have changed.
    menu()->exec("UPDATE 已点菜单表 SET 单价=400 WHERE 单价=500");
    p.discountLimit = 95;
    r = TakePayment(b, p);
    ASSERT_EQ(r.result, PaymentResult::ReceivedRefused);
    EXPECT_EQ(r.receivedRefusal, "帐单为458.00,实收412.20超出您的折扣权限(95),请续单后重新输入实收");
    p.discountLimit = 90;
    EXPECT_EQ(TakePayment(b, p).result, PaymentResult::Settled);
}

namespace {

const bool servedRegistered = [] {
    // args: go file, data root, tables as tableId:sessionId:台号 separated by commas.
    // The waiter orders and confirms one 38.00 line on each table; prints "<table> added|refused".
    RegisterWorker("waiter", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        return RunWorkerSteps([&] {
            auto menuDb = db::Connection::open(MenuDbPath());
            const db::Recordset dish = db::Recordset::query(menuDb, "SELECT * FROM 菜单表 WHERE 名称='酒'");
            for (const QString& t : args.value(2).split(u',')) {
                const OrderTable table{t.section(':', 0, 0).toLongLong(), t.section(':', 2), t.section(':', 1, 1).toLongLong(),
                                       kDept};
                const QDateTime now = QDateTime::currentDateTime();
                const qint64 id = AddDishLine(dish, table, 1, false, {}, {}, {"张", "2024-05-10", now});
                const bool confirmed =
                    id != 0 && ConfirmOrderLines(table, {id}, {"2024-05-10", now, "张", {}}, Stock::Take).has_value();
                std::cout << (table.tableNo + (confirmed ? " added" : " refused")).toStdString() << std::endl;
            }
        });
    });
    // The cashier closes each table and settles it with the figures the board shows, again
    // with the new figures when the bill changed meanwhile; prints how often it had to.
    RegisterWorker("cashier", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        int changed = 0;
        const int done = RunWorkerSteps([&] {
            for (const QString& t : args.value(2).split(u',')) {
                const qint64 id = t.section(':', 0, 0).toLongLong(), session = t.section(':', 1, 1).toLongLong();
                CloseResult c;
                while ((c = CloseTableBill(id, session, 100)) == CloseResult::Unconfirmed) QThread::usleep(500);
                if (c != CloseResult::Done) throw std::runtime_error("not closed: " + t.toStdString());
                for (;;) {
                    const BillToSettle b = boardBill(id, session);
                    const PaymentOutcome r = TakePayment(b, pay(ShownPrice(b)));
                    if (r.result == PaymentResult::Settled) break;
                    if (r.result != PaymentResult::Changed) throw std::runtime_error("not settled: " + t.toStdString());
                    ++changed;
                }
            }
        });
        std::cout << "changed " << changed << std::endl;
        return done;
    });
    return true;
}();

}  // namespace

// A waiter confirms a 38.00 line on each of 50 tables while the cashier closes and settles
// them: every line is in a paid bill or was refused, and payments, bill prices and the
// settled lines agree bill by bill.
TEST_F(SettlementTest, ALineOrderedWhileTheTableIsSettledIsPaidOrRefused) {
    ASSERT_TRUE(servedRegistered);
    menu()->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 折扣) VALUES ('酒', 38, '瓶', ?, 0)", {kDept});
    QStringList tables;
    std::vector<BillToSettle> bills;
    for (int i = 0; i < 50; ++i) {
        const BillToSettle b = closedTable(QString::number(100 + i), 100, {}, QStringLiteral("满"));
        bills.push_back(b);
        tables << QString("%1:%2:%3").arg(b.tableId).arg(b.sessionId).arg(100 + i);
    }
    // The waiter goes from the other end, so they meet midway: some tables closed first, some ordered first.
    QStringList reversed(tables.rbegin(), tables.rend());
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"waiter", go, home(), reversed.join(',')}, {"cashier", go, home(), tables.join(',')}});
    QStringList said = QString::fromUtf8(out[0]).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), 50);
    std::reverse(said.begin(), said.end());
    int added = 0;
    for (int i = 0; i < 50; ++i) {
        const BillToSettle& b = bills[std::size_t(i)];
        SCOPED_TRACE(said[i].toStdString());
        const bool paid38 = said[i].endsWith("added");
        added += paid38;
        const double price = paid38 ? 138 : 100;
        EXPECT_EQ(tableCol(b.tableId, "状态"), "空");
        EXPECT_EQ(libCol(b.sessionId, "价格").toDouble(), price);
        EXPECT_EQ(lib()->scalar("SELECT sum(金额) FROM 帐单表 WHERE 库编号=?", {b.sessionId}).toDouble(), price);
        EXPECT_EQ(lib()->scalar("SELECT sum(价格) FROM tdrink WHERE 库编号=?", {b.sessionId}).toDouble(), price);
    }
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 0);  // no line left unpaid
    std::cout << "lines paid: " << added << " of 50, refused " << 50 - added << "; " << out[1].trimmed().toStdString()
              << '\n';
}

// 记帐 charges only a card that is 有效 and within its date on the business date: a card past its
// date, lost or cancelled is refused with the reason, and nothing is stored in lib.mdb or
// 会员卡.mdb; a card whose last day is the business date is charged and the bill closed.
TEST_F(SettlementTest, ACardLostCancelledOrPastItsDateIsNotCharged) {
    const struct Case {
        const char *no, *state, *lastDay;
        const char* refusal;  // none: charged
    } cases[] = {
        {"C1", "有效", "2024-05-09", "会员卡<C1>已过有效日期2024-05-09,不能使用!"},
        {"C2", "挂失", "3010-01-01", "会员卡<C2>已挂失,不能使用!"},
        {"C3", "注销", "3010-01-01", "会员卡<C3>已注销,不能使用!"},
        {"C4", "有效", "2024-05-10", ""},
    };
    int table = 20;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.no);
        addCard(k.no, 500, 0);
        card()->exec("UPDATE 会员表 SET 性质=?, 有效日期=? WHERE 卡号=?", {k.state, k.lastDay, k.no});
        BillToSettle b = closedTable(QString::number(++table), 120);
        cash()->exec("UPDATE 台面表 SET 会员卡号=? WHERE 编号=?", {k.no, b.tableId});
        const QStringList before = snapshot() + rowsOf(card(), "会员表");
        const PaymentOutcome r = TakePayment(b, pay(120, kCardPayment));
        if (*k.refusal) {
            EXPECT_EQ(r.result, PaymentResult::UnusableCard);
            EXPECT_EQ(r.cardRefusal, QString::fromUtf8(k.refusal));
            EXPECT_EQ(snapshot() + rowsOf(card(), "会员表"), before);
            EXPECT_EQ(tableCol(b.tableId, "状态"), "结帐");
            // Another payment type settles the bill all the same.
            EXPECT_EQ(TakePayment(b, pay(120)).result, PaymentResult::Settled);
            EXPECT_EQ(payments(b.sessionId), (QStringList{"/120/现金"}));
        } else {
            ASSERT_EQ(r.result, PaymentResult::Settled);
            EXPECT_EQ(payments(b.sessionId), (QStringList{"/120/记帐"}));
            EXPECT_EQ(libCol(b.sessionId, "结清"), "1");
            EXPECT_EQ(tableCol(b.tableId, "状态"), "空");
        }
        EXPECT_EQ(card()->scalar("SELECT count(*) FROM 消费表 WHERE 会员卡号=?", {k.no}).toInt(), *k.refusal ? 0 : 1);
        EXPECT_EQ(card()->scalar("SELECT 金额 FROM 会员表 WHERE 卡号=?", {k.no}).toDouble(), *k.refusal ? 0 : 380);
    }
}
