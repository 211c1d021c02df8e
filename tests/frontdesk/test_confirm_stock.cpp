// Every way lines are confirmed at the front desk takes their stock once: the local order
// ticket, touch ordering's 落单 and the KTV station, on one table's lines in a fresh program
// folder printing into a print folder. Confirmed again they take nothing; failing after any
// write they leave lines and stock as they were; short of stock a line not served yet is
// refused by name and the others go on, also when two workstations confirm at once, while a
// line a station printed is served and confirmed, its stock going below zero.
#include "BoardFixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/Counters.h"
#include "common/StockRule.h"
#include "frontdesk/FrmKTV出品控制.h"
#include "frontdesk/Frm打印ORDER单.h"
#include "frontdesk/Frm触摸点菜.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/WriteHook.h"
#include "platform/print/Printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

namespace {

using namespace board_test;
using Ids = std::vector<qint64>;

const QString kDept = QStringLiteral("大厅");
const QDateTime kAt(QDate(2024, 5, 10), QTime(21, 0, 5));

void setCounter(const QString& v) { menu()->exec("UPDATE 编号参数 SET 内容=? WHERE 名称='菜单编号'", {v}); }
QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='菜单编号'").toString(); }

// What a confirmation changes of the lines and the stock, without the moment it ran.
std::string linesAndStock() {
    QStringList out;
    for (const auto& r : menu()->query("SELECT 自动编号, 确认, 打印确认, 打印编号, 库存行, 库存数量, 输入员 "
                                         "FROM 已点菜单表 ORDER BY 自动编号").rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(u'|');
    }
    for (const auto& r : car()->query("SELECT 编号, 数量 FROM 库存表 ORDER BY 编号").rows)
        out << r[0].toString() + "=" + r[1].toString();
    return out.join(u'\n').toStdString();
}

class ConfirmStockTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        saved_ = {WorkDept, TableId, TableNo, SessionId, ShopName, VenueName, SlipParam, MainWindowState};
        WorkDept = kDept;
        ShopName = "小店";
        VenueName.clear();
        SlipParam = 10;
        MainWindowState = 0;
        menu()->exec("DELETE FROM 出品表");
        menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('吧台', '')");
        car()->exec("DELETE FROM 库存表");
        std::tie(table_, session_) = openTable("8");
        TableId = std::int32_t(table_);
        TableNo = "8";
        SessionId = std::int32_t(session_);
    }
    void TearDown() override {
        touch_.reset();
        Frm打印ORDER单::Instance().hide();
        db::SetWriteHook({});
        print::SetPrintFolder({});
        UnregisterWindow("Frm触摸点菜");
        std::tie(WorkDept, TableId, TableNo, SessionId, ShopName, VenueName, SlipParam, MainWindowState) = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        BoardTest::TearDown();
    }

    // An occupied table with its occupancy row.
    std::pair<qint64, qint64> openTable(const QString& no) {
        auto l = db::Connection::open(LibDbPath());
        l->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {no, kDept});
        const qint64 session = l->lastInsertId();
        const qint64 id = addTable(no, "满");
        set(id, "库编号", session);
        return {id, session};
    }
    qint64 stockRow(double qty) {
        return AddStockRow({{"名称", "货"}, {"仓库", "主仓"}, {"数量", qty}});
    }
    qint64 dish(const QString& name, qint64 stock) {
        auto c = menu();
        c->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引, 折扣, 有效) VALUES (?, 10, '瓶', ?, ?, 0, 1)",
                {name, kDept, stock});
        return c->lastInsertId();
    }
    // An open line of table 8 as order entry leaves it, for the bar: on the local ticket, in the
    // touch list and waiting for the KTV station alike.
    qint64 line(qint64 dishId, const QString& name, double qty) {
        auto c = menu();
        c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 出品, 台号, 部门, 收银表序号, 库编号, 菜单编号, 确认, 打印确认, "
                "输入员, 日期, 时间, 统计日期) VALUES (?, ?, 10, '瓶', '吧台', '8', ?, ?, ?, ?, 0, 0, '点菜员', "
                "'2024-05-09', '21:30:00', '2024-05-09')",
                {name, qty, kDept, table_, session_, dishId});
        return c->lastInsertId();
    }
    double stockOf(qint64 row) { return car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {row}).toDouble(); }
    QString col(qint64 id, const char* column) {
        return menu()
            ->scalar(QStringLiteral("SELECT %1 FROM 已点菜单表 WHERE 自动编号=?").arg(QString::fromUtf8(column)), {id})
            .toString();
    }
    int pdfs() const { return int(QDir(prints_.path()).entryList({"*.pdf"}, QDir::Files).size()); }

public:
    // ---- the three confirmations, as the person starts each

    void printLocally() {
        Frm打印ORDER单& w = Frm打印ORDER单::Instance();
        w.Form_Load();
        w.SmartNetXpButton打印_Click();
    }
    void confirmByTouch() {
        touch_ = std::make_unique<Frm触摸点菜>();
        touch_->clock = [] { return kAt; };
        ASSERT_TRUE(touch_->Form_Load());
        ASSERT_TRUE(ui::ShowActive(touch_.get()));
        ui::ScriptAnswers({ui::Answer::Yes});
        touch_->SmartNetXpButton确认_Click();
    }
    void ktvTick() {
        ktv_ = std::make_unique<FrmKTV出品控制>();
        ktv_->Form_Load();
        ktv_->SmartNetXpButton开始_Click();
        ktv_->Timer1_Timer();
    }

protected:
    qint64 table_ = 0, session_ = 0;
    std::unique_ptr<Frm触摸点菜> touch_;
    std::unique_ptr<FrmKTV出品控制> ktv_;
    QTemporaryDir prints_;
    std::tuple<QString, std::int32_t, QString, std::int32_t, QString, QString, std::int16_t, std::int32_t> saved_;
};

struct Path {
    const char* name;
    void (ConfirmStockTest::*confirm)();
};
const Path kPaths[] = {
    {"本地打印", &ConfirmStockTest::printLocally},
    {"触摸落单", &ConfirmStockTest::confirmByTouch},
    {"KTV出品", &ConfirmStockTest::ktvTick},
};

}  // namespace

// 啤酒 2 and 可乐 3 use goods item S (10), 花生 none: each way takes 5 of S once, at one go.
// A line turned back (the board) and confirmed again by the same way takes nothing more.
// Failing after any write, each way leaves the lines and the stock as they were.
TEST_F(ConfirmStockTest, EachConfirmationTakesTheStockOnceWholeOrNothing) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        menu()->exec("DELETE FROM 已点菜单表");
        car()->exec("DELETE FROM 库存表");
        const qint64 s = stockRow(10);
        const qint64 beer = dish("啤酒", s), cola = dish("可乐", s), nuts = dish("花生", 0);
        const Ids lines{line(beer, "啤酒", 2), line(cola, "可乐", 3), line(nuts, "花生", 1)};
        const auto arrange = [&] {
            menu()->exec("UPDATE 已点菜单表 SET 确认=0, 打印确认=0, 打印编号=NULL, 库存行=0, 库存数量=0, 输入员='点菜员'");
            car()->exec("UPDATE 库存表 SET 数量=10");
            setCounter("100");
        };
        const auto confirm = [&] { (this->*path.confirm)(); };

        ExpectDbErrors();
        const int writes = ExpectWholeOrNothing(arrange, confirm, linesAndStock);
        EXPECT_GE(writes, 5);  // three lines, two takes
        db::SetWriteHook({});

        EXPECT_EQ(stockOf(s), 5);
        for (qint64 l : lines) EXPECT_EQ(col(l, "确认"), "1");
        EXPECT_EQ(col(lines[1], "库存行").toLongLong(), s);
        EXPECT_EQ(col(lines[1], "库存数量"), "3");
        EXPECT_EQ(col(lines[2], "库存行"), "0");

        // Turned back (and waiting for the station again), confirmed again: nothing more.
        menu()->exec("UPDATE 已点菜单表 SET 确认=0, 打印确认=0 WHERE 自动编号=?", {lines[1]});
        confirm();
        EXPECT_EQ(col(lines[1], "确认"), "1");
        EXPECT_EQ(stockOf(s), 5);
        // Nothing left open: a further confirmation finds nothing and takes nothing.
        confirm();
        EXPECT_EQ(stockOf(s), 5);
    }
}

// 可乐 3 twice on one table, 5 in stock. The local ticket refuses before its paper goes out,
// naming the dish with the quantity dialog's own message, and the lines stay open; touch
// ordering confirms the first, refuses the second by name and stays open with it; the KTV
// station's ticket is out, so both are served and confirmed, the stock going to −1, and its
// status bar says which dish is below zero.
TEST_F(ConfirmStockTest, ShortStockRefusesByNameWhatIsNotServedYet) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        menu()->exec("DELETE FROM 已点菜单表");
        car()->exec("DELETE FROM 库存表");
        const qint64 s = stockRow(5);
        const qint64 cola = dish("可乐", s);
        const Ids lines{line(cola, "可乐", 3), line(cola, "可乐", 3)};
        setCounter("100");
        const int before = pdfs();
        ui::ClearShownMessages();
        (this->*path.confirm)();

        const std::string name = path.name;
        if (name == "KTV出品") {
            EXPECT_EQ(pdfs(), before + 1);
            EXPECT_EQ(stockOf(s), -1);
            for (qint64 l : lines) EXPECT_EQ(col(l, "确认") + col(l, "打印确认") + col(l, "打印编号"), "11101");
            EXPECT_EQ(col(lines[1], "库存行").toLongLong(), s);
            EXPECT_EQ(col(lines[1], "库存数量"), "3");
            ASSERT_EQ(ktv_->sent().size(), 1u);
            EXPECT_EQ(ktv_->sent()[0].belowZero, Ids{lines[1]});
            EXPECT_EQ(ktv_->statusBar()->panelText(6), "8: 可乐 已出品, 库存余量已低于零!");
            continue;
        }
        ASSERT_FALSE(ui::ShownMessages().empty());
        const ui::ShownMessage& told = ui::ShownMessages().back();
        EXPECT_EQ(told.text, "可乐 库存中余量不足!");
        EXPECT_EQ(told.title, "");
        EXPECT_EQ(told.icon, ui::Icon::None);
        EXPECT_EQ(counter(), "100");  // no ticket number
        EXPECT_EQ(pdfs(), before);    // and no paper for what cannot be served
        if (name == "本地打印") {
            EXPECT_EQ(stockOf(s), 5);
            EXPECT_EQ(col(lines[0], "确认") + col(lines[1], "确认"), "00");
        } else {
            EXPECT_EQ(stockOf(s), 2);
            EXPECT_EQ(col(lines[0], "确认") + col(lines[1], "确认"), "10");
            EXPECT_EQ(col(lines[1], "库存行") + col(lines[1], "输入员"), "0点菜员");
            ASSERT_TRUE(touch_);
            EXPECT_TRUE(touch_->isVisible());  // the refused line stays listed
        }

        // The refused one changed to 2: served to the last bottle.
        ASSERT_TRUE(ChangeLine(lines[1], 2, false, ""));
        ui::ClearShownMessages();
        (this->*path.confirm)();
        EXPECT_EQ(stockOf(s), 0);
        EXPECT_EQ(col(lines[0], "确认") + col(lines[1], "确认"), "11");
        if (touch_) { EXPECT_FALSE(touch_->isVisible()); }
        touch_.reset();
    }
}

// Three lines, 可乐 2 of 1 in stock between 啤酒 and 花生: touch ordering confirms the two and
// refuses 可乐 in one unit of work; failing after any of its writes it leaves lines and stock
// as they were. The KTV station, its ticket out, confirms all three with 可乐 below zero,
// whole or nothing as well.
TEST_F(ConfirmStockTest, OneLineShortAmongThreeWholeOrNothing) {
    struct Case {
        Path path;
        const char* confirmed;  // 确认 of 啤酒, 可乐, 花生
        double cola, beer;      // the stock rows afterwards
    };
    const Case cases[] = {{kPaths[1], "101", 1, 8}, {kPaths[2], "111", -1, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path.name);
        menu()->exec("DELETE FROM 已点菜单表");
        car()->exec("DELETE FROM 库存表");
        const qint64 sb = stockRow(10), sc = stockRow(1);
        const Ids lines{line(dish("啤酒", sb), "啤酒", 2), line(dish("可乐", sc), "可乐", 2),
                        line(dish("花生", 0), "花生", 1)};
        const auto arrange = [&] {
            menu()->exec("UPDATE 已点菜单表 SET 确认=0, 打印确认=0, 打印编号=NULL, 库存行=0, 库存数量=0, 输入员='点菜员'");
            car()->exec("UPDATE 库存表 SET 数量=CASE 编号 WHEN ? THEN 10 ELSE 1 END", {sb});
            setCounter("100");
        };
        ExpectDbErrors();
        const int writes = ExpectWholeOrNothing(arrange, [&] { (this->*k.path.confirm)(); }, linesAndStock);
        EXPECT_GE(writes, 3);
        db::SetWriteHook({});
        QString confirmed;
        for (qint64 l : lines) confirmed += col(l, "确认");
        EXPECT_EQ(confirmed, k.confirmed);
        EXPECT_EQ(stockOf(sb), k.beer);
        EXPECT_EQ(stockOf(sc), k.cola);
        touch_.reset();
    }
}

// The KTV station prints 可乐 with none in stock: served, so confirmed and the stock at −1. A
// line an older station left printed but open for want of stock is confirmed by the next 落单
// of the table, with the dish ordered since, and the waiter is told it is below zero: the
// table's later orders are never blocked by it.
TEST_F(ConfirmStockTest, APrintedLineShortOfStockNeverBlocksTheTablesNextConfirmation) {
    const qint64 s = stockRow(0), sb = stockRow(10);
    const qint64 cola = dish("可乐", s), beer = dish("啤酒", sb);
    const qint64 printed = line(cola, "可乐", 1);
    ktvTick();
    EXPECT_EQ(col(printed, "确认") + col(printed, "打印确认"), "11");
    EXPECT_EQ(stockOf(s), -1);
    EXPECT_EQ(ktv_->statusBar()->panelText(6), "8: 可乐 已出品, 库存余量已低于零!");

    // As the station left it before: printed and numbered, not confirmed, nothing taken.
    const qint64 left = line(cola, "可乐", 2);
    menu()->exec("UPDATE 已点菜单表 SET 打印确认=1, 打印编号='77' WHERE 自动编号=?", {left});
    const qint64 later = line(beer, "啤酒", 3);
    menu()->exec("UPDATE 已点菜单表 SET 打印确认=1 WHERE 自动编号=?", {later});
    ui::ClearShownMessages();
    confirmByTouch();
    EXPECT_EQ(col(left, "确认") + col(later, "确认"), "11");
    EXPECT_EQ(col(left, "打印编号"), "77");
    EXPECT_EQ(stockOf(s), -3);
    EXPECT_EQ(stockOf(sb), 7);
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(ui::ShownMessages()[1].text, "可乐 已出品, 库存余量已低于零!");
    EXPECT_EQ(ui::ShownMessages()[1].title, "");
    EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::None);
    EXPECT_FALSE(touch_->isVisible());
}

// Below zero already (issued elsewhere), a portion is refused by name and a return still
// passes; a line whose goods item is gone is confirmed without stock.
TEST_F(ConfirmStockTest, NegativeStockRefusesPortionsButTakesReturns) {
    const qint64 s = stockRow(-1), gone = stockRow(4);
    const qint64 cola = dish("可乐", s), old = dish("旧货", gone);
    const qint64 one = line(cola, "可乐", 1), back = line(cola, "可乐", -1), lost = line(old, "旧货", 9);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    const ConfirmStamp stamp{"2024-05-10", kAt, "王", ""};
    const OrderTable t{table_, "8", session_, kDept};
    EXPECT_EQ(ShortLines({one}), (std::vector<NamedLine>{{one, "可乐"}}));
    EXPECT_EQ(ShortLines({back, one}), (std::vector<NamedLine>{{one, "可乐"}}));  // back to 0 is still short of 1
    EXPECT_TRUE(ShortLines({back, lost}).empty());
    try {
        CheckLinesStock({one, back});
        ADD_FAILURE() << "not refused";
    } catch (const StockShortError& e) {
        EXPECT_EQ(e.message(), "库存中余量不足!");
        EXPECT_EQ(e.lineName, "可乐");
    }
    const auto done = ConfirmOrderLines(t, {back, one, lost}, stamp, Stock::Take);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->ids, (Ids{back, lost}));
    EXPECT_EQ(done->refused, (std::vector<NamedLine>{{one, "可乐"}}));
    EXPECT_TRUE(done->belowZero.empty());
    EXPECT_EQ(RefusedLinesMessage(done->refused), "可乐 库存中余量不足!");
    EXPECT_EQ(stockOf(s), 0);
    EXPECT_EQ(col(one, "确认") + col(one, "库存行") + col(one, "输入员"), "00点菜员");
    EXPECT_EQ(col(lost, "确认") + col(lost, "库存行"), "10");
}

namespace {

const bool raceRegistered = [] {
    // args: go file, data root, table id, 台号, occupancy, line id. Prints "ok" or what refused it.
    RegisterWorker("confirm-race", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        try {
            const auto done = ConfirmOrderLines({args.value(2).toLongLong(), args.value(3), args.value(4).toLongLong(), kDept},
                                                {args.value(5).toLongLong()}, {"2024-05-10", kAt, "王", ""}, Stock::Take);
            if (done && done->ids.size() == 1)
                std::cout << "ok" << std::endl;
            else
                std::cout << (done ? RefusedLinesMessage(done->refused).toStdString() : "nothing") << std::endl;
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

// Two workstations confirm 3 可乐 each on their own table, 5 in stock, at the same moment:
// one is served, the other told "可乐 库存中余量不足!"; the stock ends at 2, never −1.
TEST_F(ConfirmStockTest, TwoWorkstationsOrderingMoreThanTheStockTogetherGetOneRefused) {
    ASSERT_TRUE(raceRegistered);
    const auto [nine, nineSession] = openTable("9");
    const qint64 s = stockRow(5);
    const qint64 cola = dish("可乐", s);
    const qint64 a = line(cola, "可乐", 3);
    const qint64 b = line(cola, "可乐", 3);
    menu()->exec("UPDATE 已点菜单表 SET 台号='9', 收银表序号=?, 库编号=? WHERE 自动编号=?", {nine, nineSession, b});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        menu()->exec("UPDATE 已点菜单表 SET 确认=0, 库存行=0, 库存数量=0");
        car()->exec("UPDATE 库存表 SET 数量=5");
        const QString go = home() + QStringLiteral("/go%1").arg(round);
        const auto out = RunWorkersTogether(
            go, {{"confirm-race", go, home(), QString::number(table_), "8", QString::number(session_), QString::number(a)},
                 {"confirm-race", go, home(), QString::number(nine), "9", QString::number(nineSession),
                  QString::number(b)}});
        QStringList said{QString::fromUtf8(out[0]).trimmed(), QString::fromUtf8(out[1]).trimmed()};
        said.sort();
        EXPECT_EQ(said, QStringList({"ok", "可乐 库存中余量不足!"}));
        EXPECT_EQ(stockOf(s), 2);
        EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 确认").toInt(), 1);
    }
}
