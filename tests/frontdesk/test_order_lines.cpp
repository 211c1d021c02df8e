// The ordered lines and the stock they take, on the real 菜单表.mdb and car.mdb of a
// fresh program folder: confirmation, changes after the board turned a line back,
// ticket stamps, failures after each write, and a confirming process killed midway.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

namespace {

const QDateTime kAt(QDate(2024, 5, 10), QTime(19, 30, 5));
const ConfirmStamp kConfirm{"2024-05-10", kAt, "张三", ""};

qint64 stockRow(double qty) {
    return AddStockRow({{"名称", "货"}, {"仓库", "主仓"}, {"数量", qty}});
}

// A dish using stock row `stock` (0: none).
qint64 dish(const QString& name, qint64 stock) {
    auto c = menu();
    c->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引, 折扣) VALUES (?, 10, '份', '中餐', ?, 0)", {name, stock});
    return c->lastInsertId();
}

qint64 line(qint64 dishId, double qty) {
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 菜单编号, 收银表序号, 台号, 部门, 确认, 输入员) "
            "VALUES ('菜', ?, 10, ?, 1, '8', '中餐', 0, '点菜员')",
            {qty, dishId});
    return c->lastInsertId();
}

double stockOf(qint64 row) { return car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {row}).toDouble(); }

QString col(qint64 lineId, const QString& column) {
    return menu()->scalar(QStringLiteral("SELECT %1 FROM 已点菜单表 WHERE 自动编号=?").arg(column), {lineId}).toString();
}

QStringList snapshot() {
    QStringList out;
    for (auto [c, t] : {std::pair{menu(), "已点菜单表"}, {car(), "库存表"}})
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
            out << cells.join(u'|');
        }
    return out;
}

class OrderLinesTest : public ProgramFolderTest {
protected:
    void TearDown() override {
        db::SetWriteHook({});
        db::SetBusyTimeout(db::kBusyTimeoutMs);
        ProgramFolderTest::TearDown();
    }
};

}  // namespace

// A and B use goods item 7 (10 in stock), C item 9 (4): confirming takes 5 and 1 at one stamp.
// The board turns B back, 修改 makes it 1 (2 go back), confirming again takes nothing more.
TEST_F(OrderLinesTest, AConfirmedLineTakesItsStockOnce) {
    const qint64 seven = stockRow(10), nine = stockRow(4);
    const qint64 a = line(dish("A", seven), 2), b = line(dish("B", seven), 3), c = line(dish("C", nine), 1);
    EXPECT_EQ(ConfirmLines({a, b, c}, kConfirm, Stock::Take), (std::vector<qint64>{a, b, c}));
    EXPECT_EQ(stockOf(seven), 5);
    EXPECT_EQ(stockOf(nine), 3);
    for (qint64 l : {a, b, c}) {
        EXPECT_EQ(col(l, "确认"), "1");
        EXPECT_EQ(col(l, "日期") + " " + col(l, "时间") + " " + col(l, "统计日期"), "2024-05-10 19:30:05 2024-05-10");
        EXPECT_EQ(col(l, "输入员"), "张三");
    }

    ASSERT_TRUE(ToggleLineConfirmed(b, true));
    EXPECT_EQ(stockOf(seven), 5);  // turning back moves no stock
    ASSERT_TRUE(ChangeLine(b, 1, false, "李四"));
    EXPECT_EQ(stockOf(seven), 7);
    EXPECT_EQ(col(b, "经办人"), "李四");
    ConfirmLines({b}, kConfirm, Stock::Take);
    EXPECT_EQ(stockOf(seven), 7);

    // Grown after being turned back: only the growth is taken; deleted: what it took goes back.
    ToggleLineConfirmed(b, true);
    ChangeLine(b, 4, true, "");
    EXPECT_EQ(stockOf(seven), 4);
    EXPECT_EQ(col(b, "折扣"), "3");
    ASSERT_TRUE(DeleteLine(b));
    EXPECT_EQ(stockOf(seven), 8);
    EXPECT_FALSE(DeleteLine(a));      // confirmed
    EXPECT_FALSE(ChangeLine(b, 1, false, ""));  // gone
}

// A confirmation refused for a file another workstation keeps busy names that file, whichever of
// the two it is and however it is held; nothing of it is written.
TEST_F(OrderLinesTest, AConfirmationRefusedForABusyFileNamesThatFile) {
    const qint64 item = stockRow(10);
    const qint64 l = line(dish("A", item), 2);
    const QStringList before = snapshot();
    db::SetBusyTimeout(50);
    const struct Case {
        const char* what;
        QString held;
        const char* lock;  // BEGIN with a read: a reader; IMMEDIATE: a writer; EXCLUSIVE: a commit under way
    } cases[] = {
        {"car read", CarDbPath(), "BEGIN"},
        {"car written", CarDbPath(), "BEGIN IMMEDIATE"},
        {"car committing", CarDbPath(), "BEGIN EXCLUSIVE"},
        {"menu read", MenuDbPath(), "BEGIN"},
        {"menu written", MenuDbPath(), "BEGIN IMMEDIATE"},
        {"menu committing", MenuDbPath(), "BEGIN EXCLUSIVE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto holder = db::Connection::open(k.held);
        holder->exec(k.lock);
        holder->query("SELECT * FROM sqlite_master");
        try {
            ConfirmLines({l}, kConfirm, Stock::Take);
            ADD_FAILURE() << "not refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), k.held + QStringLiteral("正被其他工作站使用,请稍后再试!"));
        }
        holder->exec("ROLLBACK");
        EXPECT_EQ(snapshot(), before);
    }
    db::SetBusyTimeout(db::kBusyTimeoutMs);
}

// Stock 1, a return of 1 and 3 more: 3 is more than the 2 then held, so nothing of the
// confirmation is written; at 2 the stock is taken to the last portion.
TEST_F(OrderLinesTest, LinesWithoutStockReturnsAndStockFallingShort) {
    const qint64 item = stockRow(1), gone = stockRow(5);
    const qint64 ret = line(dish("退", item), -1);
    const qint64 big = line(dish("多", item), 3);
    const qint64 noLink = line(0, 2);
    const qint64 noGoods = line(dish("无货", 0), 2);
    const qint64 deleted = line(dish("删货", gone), 2);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    const QStringList before = snapshot();
    EXPECT_THROW(ConfirmLines({ret, big, noLink, noGoods, deleted}, kConfirm, Stock::Take), StockShortError);
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(ChangeLine(big, 2, false, ""));
    ConfirmLines({ret, big, noLink, noGoods, deleted}, kConfirm, Stock::Take);
    EXPECT_EQ(stockOf(item), 0);  // 1 + 1 − 2: never below zero
    for (qint64 l : {noLink, noGoods, deleted}) {
        EXPECT_EQ(col(l, "确认"), "1");
        EXPECT_EQ(col(l, "库存行"), "0");
    }
    EXPECT_EQ(ConfirmLines({99999}, kConfirm, Stock::Take), std::vector<qint64>{});
}

// A ticket stamps its number on lines still open and takes no stock; the confirmation after
// it takes the stock once and keeps the number.
TEST_F(OrderLinesTest, ATicketStampsOnlyOpenLinesAndTakesNoStock) {
    const qint64 item = stockRow(10);
    const qint64 a = line(dish("A", item), 2), b = line(dish("B", item), 1);
    ConfirmLines({b}, kConfirm, Stock::Leave);
    const ConfirmStamp ticket{"2024-05-10", kAt, "", "101"};
    EXPECT_EQ(ConfirmLines({a, b}, ticket, Stock::Leave), std::vector<qint64>{a});
    EXPECT_EQ(col(a, "打印编号"), "101");
    EXPECT_EQ(col(b, "打印编号"), "");
    EXPECT_EQ(col(a, "输入员"), "点菜员");
    EXPECT_EQ(stockOf(item), 10);
    ConfirmLines({a, b}, kConfirm, Stock::Take);
    EXPECT_EQ(stockOf(item), 7);
    EXPECT_EQ(col(a, "打印编号"), "101");
    ConfirmLines({a, b}, kConfirm, Stock::Take);
    EXPECT_EQ(stockOf(item), 7);
}

TEST_F(OrderLinesTest, AFailureAfterAnyWriteLeavesLinesAndStockAsTheyWere) {
    const qint64 seven = stockRow(10), nine = stockRow(4);
    const qint64 a = line(dish("A", seven), 2), b = line(dish("B", seven), 3), c = line(dish("C", nine), 1);
    const auto confirm = [&] { ConfirmLines({a, b, c}, kConfirm, Stock::Take); };
    const QStringList before = snapshot();
    const int writes = CountedWrites(confirm);
    EXPECT_EQ(writes, 6);
    // Back to the start: the lines open and the stock as it was.
    menu()->exec("UPDATE 已点菜单表 SET 确认=0, 库存行=0, 库存数量=0, 日期=NULL, 时间=NULL, 统计日期=NULL, 输入员='点菜员'");
    car()->exec("UPDATE 库存表 SET 数量=CASE 编号 WHEN ? THEN 10 ELSE 4 END", {seven});
    ASSERT_EQ(snapshot(), before);
    ExpectEachWriteUndone("confirming", writes, confirm, snapshot);

    // Changing and deleting a line that took stock, after the board turned it back.
    confirm();
    ToggleLineConfirmed(b, true);
    ExpectEachWriteUndone("changing", 2, [&] { ChangeLine(b, 1, false, ""); }, snapshot);
    ExpectEachWriteUndone("deleting", 2, [&] { DeleteLine(b); }, snapshot);
}

namespace {

const bool registered = [] {
    // args: data root, line ids separated by commas. Each write takes a moment, so a kill lands inside.
    RegisterWorker("confirm-lines", [](const QStringList& args) {
        DataRoot = args.value(0);
        std::vector<qint64> ids;
        for (const QString& id : args.value(1).split(u',')) ids.push_back(id.toLongLong());
        db::SetWriteHook([](int) { QThread::usleep(500); });
        std::cout << "ready" << std::endl;
        ConfirmLines(ids, kConfirm, Stock::Take);
        std::cout << "done" << std::endl;
        return 0;
    });
    return true;
}();

}  // namespace

// Killed anywhere, a confirmation of 100 lines has confirmed all of them with their stock, or none.
TEST_F(OrderLinesTest, AConfirmationKilledMidwayIsAllOrNothing) {
    ASSERT_TRUE(registered);
    const qint64 item = stockRow(1000);
    const qint64 d = dish("A", item);
    QStringList ids;
    for (int i = 0; i < 100; ++i) ids << QString::number(line(d, 1 + i % 3));
    const double sum = menu()->scalar("SELECT sum(份数) FROM 已点菜单表").toDouble();
    const QString root = home();
    int all = 0, none = 0;
    for (int run = 0; run < 8; ++run) {
        menu()->exec("UPDATE 已点菜单表 SET 确认=0, 库存行=0, 库存数量=0");
        car()->exec("UPDATE 库存表 SET 数量=1000");
        QProcess child;
        child.start(TestExecutable(), {"--worker", "confirm-lines", root, ids.join(',')});
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::msleep(QRandomGenerator::global()->bounded(5, 400));
        child.kill();
        child.waitForFinished();
        const int confirmed = menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 确认").toInt();
        const double stock = stockOf(item);
        if (confirmed == 100) {
            ++all;
            EXPECT_EQ(stock, 1000 - sum);
        } else {
            ++none;
            EXPECT_EQ(confirmed, 0);
            EXPECT_EQ(stock, 1000);
        }
    }
    std::cout << "killed runs: " << none << " before the commit, " << all << " after\n";
}

// 3 portions at 折扣 1 that took their stock: giving 1 away leaves 2 and splits off a gift of 1
// with its share of the stock record; giving 3 or more turns the whole line.
TEST_F(OrderLinesTest, GivingPortionsAwaySplitsTheLineAndItsStockRecord) {
    const qint64 item = stockRow(10);
    const qint64 d = dish("可乐", item);
    menu()->exec("UPDATE 菜单表 SET 折扣=1 WHERE 自动编号=?", {d});
    const qint64 l = line(d, 3);
    menu()->exec("UPDATE 已点菜单表 SET 折扣=1, 出品='吧台', 打印确认=1 WHERE 自动编号=?", {l});
    ConfirmLines({l}, kConfirm, Stock::Take);
    ToggleLineConfirmed(l, true);  // open again: the gift keeps that

    EXPECT_EQ(GiveAwayPortions(l, 1), GiftResult::Split);
    const db::Rows rows = menu()->query(
        "SELECT 份数, 折扣, 确认, 出品, 打印确认, 库存行, 库存数量, 收银表序号 FROM 已点菜单表 ORDER BY 自动编号");
    ASSERT_EQ(rows.size(), 2u);
    const auto text = [](const std::vector<QVariant>& r) {
        QStringList s;
        for (const QVariant& v : r) s << v.toString();
        return s.join(' ');
    };
    EXPECT_EQ(text(rows.rows[0]), QString("2 1 0 吧台 1 %1 2 1").arg(item));
    EXPECT_EQ(text(rows.rows[1]), QString("1 3 0 吧台 1 %1 1 1").arg(item));
    EXPECT_EQ(stockOf(item), 7);
    ConfirmLines({l, menu()->scalar("SELECT max(自动编号) FROM 已点菜单表").toLongLong()}, kConfirm, Stock::Take);
    EXPECT_EQ(stockOf(item), 7);  // neither part takes again

    EXPECT_EQ(GiveAwayPortions(l, 5), GiftResult::WholeLine);
    EXPECT_EQ(col(l, "折扣"), "3");
    EXPECT_EQ(col(l, "份数"), "2");
    ASSERT_TRUE(SetLineGift(l, false));
    EXPECT_EQ(col(l, "折扣"), "1");  // the dish's own code
    menu()->exec("DELETE FROM 菜单表 WHERE 自动编号=?", {d});
    SetLineGift(l, true);
    SetLineGift(l, false);
    EXPECT_EQ(col(l, "折扣"), "0");  // the dish is gone
    EXPECT_EQ(GiveAwayPortions(99999, 1), GiftResult::Gone);
    EXPECT_ANY_THROW(GiveAwayPortions(l, 0));

    ExpectEachWriteUndone("splitting a gift", 2, [&] { GiveAwayPortions(l, 1); }, snapshot);
}

namespace {

const bool splitter = [] {
    // args: go file, data root, line ids separated by commas: one portion of each given away.
    RegisterWorker("split-gifts", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            for (const QString& id : args.value(2).split(u',')) GiveAwayPortions(id.toLongLong(), 1);
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

// Two workstations give one portion of the same 20 lines away at once: nothing is lost or made up.
TEST_F(OrderLinesTest, TwoWorkstationsSplittingGiftsOffTheSameLines) {
    ASSERT_TRUE(splitter);
    QStringList ids;
    for (int i = 0; i < 20; ++i) ids << QString::number(line(0, 1 + i % 4));  // 1 to 4 portions
    const double ordered = menu()->scalar("SELECT sum(份数) FROM 已点菜单表").toDouble();
    const QString go = home() + "/go";
    RunWorkersTogether(go, {{"split-gifts", go, home(), ids.join(',')}, {"split-gifts", go, home(), ids.join(',')}});
    EXPECT_EQ(menu()->scalar("SELECT sum(份数) FROM 已点菜单表").toDouble(), ordered);
    // Each line gave 2 portions away, or all it had when that was less.
    const double given = menu()->scalar("SELECT sum(份数) FROM 已点菜单表 WHERE 折扣=3").toDouble();
    EXPECT_EQ(given, 5 * (1 + 2 + 2 + 2));
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 份数 <= 0").toInt(), 0);
}
