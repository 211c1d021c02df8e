// Opening stock: the editor's set and its copy into another warehouse (their figures, the
// question, the refusal when another workstation moved the row, a failure or a kill midway,
// two processes at once) and the list under the category tree.
#include "goods/GoodsFixture.h"
#include "frontdesk/TableWrites.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "common/dialogs/Frm常用数据宽度.h"
#include "goods/StockFilter.h"
#include "goods/StockPosting.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "stock/Frm库存损益表.h"
#include "stock/Frm库存损益表编辑.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <iostream>

namespace {

using goods_test::GoodsTest;

// The figures of a stock row, as text, in one line.
QString figures(db::Connection& c, qint64 id) {
    // The column order fixes the order of the figures in the expected strings: "3 4 5 6 7 12" is
    // quantity 3, cost 4, the three prices 5, 6 and 7, and value 12.
    const db::Rows r = c.query("SELECT 数量, 成本, 批发价, 代理价, 另售价, 金额 FROM 库存表 WHERE 编号=?", {id});
    if (r.empty()) return "gone";
    QStringList out;
    for (const QVariant& v : r.rows[0]) out << ValueText(v);
    return out.join(' ');
}

// Gives each test two warehouses, one stock row in 总仓 and known price rates. open() has to run
// before confirm(), which types into the window that open() made.
class OpeningEditorTest : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        // Percentages put on top of the cost for the three prices: a cost of 2.5 gives 2.75, 3 and
        // 3.25. They are global, so TearDown puts them back to 0.
        PriceRates = {10, 20, 30};
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('分仓')");
        // Besides its figures the row carries columns a set must leave alone, such as 上期结余 and
        // 盘存日期. A copy has to reset some of these (上期结余, 盘盈数, 盘存日期) and take over others (上限,
        // 实际数量), so all of them start with values other than 0.
        cola_ = item("A1", "可乐", "总仓", 3,
                     {{"成本", 4}, {"金额", 12}, {"批发价", 5}, {"代理价", 6}, {"另售价", 7}, {"上期结余", 9},
                      {"盘盈数", 1}, {"盘存日期", "2026-01-05"}, {"上限", 50}, {"实际数量", 2}});
    }
    void TearDown() override {
        // The hook is global too; an empty one keeps a test's hook from acting on the writes of
        // the next test.
        db::SetWriteHook({});
        w_.reset();
        PriceRates = {0, 0, 0};
        GoodsTest::TearDown();
    }
    Frm库存损益表编辑& open(qint64 id) {
        // The editor's constructor takes no row. The id reaches it through the global StockId, so
        // this is set before the form loads.
        StockId = std::int32_t(id);
        w_ = std::make_unique<Frm库存损益表编辑>();
        w_->Form_Load();
        // The focus checks need this: Qt reports a focus widget only while one of the
        // application's windows is active.
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    // Types the two boxes and confirms, answering the question with `answer` when given.
    void confirm(const QString& qty, const QString& cost, std::optional<ui::Answer> answer = ui::Answer::Yes) {
        w_->Text2->setText(qty);
        w_->Text4->setText(cost);
        // Without an answer nothing is scripted. That suits texts refused before the question is
        // asked, and the case where the question's default answer is wanted.
        if (answer) ui::ScriptAnswers({*answer});
        w_->SmartNetXpButton确认_Click();
    }
    QString row(qint64 id) { return figures(*car(), id); }
    std::unique_ptr<Frm库存损益表编辑> w_;
    qint64 cola_ = 0;
};

// One row serves all the cases, so each case first puts it back to the same figures and then opens
// a new window, because a stored set closes the old one.
TEST_F(OpeningEditorTest, TheSetStoresQuantityCostPricesAndValueAtTheCent) {
    struct Case {
        const char *qty, *cost;
        std::array<double, 3> rates;
        const char* want;  // 数量 成本 批发价 代理价 另售价 金额
    };
    // Prices and value are rounded to the cent, the cost is kept as typed. For 7 at 0.333 the
    // prices 0.3663, 0.3996 and 0.4329 become 0.37, 0.4 and 0.43, and the value 2.331 becomes
    // 2.33. A rate of 0 gives the rounded cost itself, 3.333 to 3.33.
    const Case cases[] = {
        {"24", "2.5", {10, 20, 30}, "24 2.5 2.75 3 3.25 60"},
        {"7", "0.333", {10, 20, 30}, "7 0.333 0.37 0.4 0.43 2.33"},
        {"1", "3.333", {10, 0, 0}, "1 3.333 3.67 3.33 3.33 3.33"},
        // No cost above 0: cost and prices as stored, the value at the stored cost.
        {"5", "0", {10, 20, 30}, "5 4 5 6 7 20"},
        {"5", "", {10, 20, 30}, "5 4 5 6 7 20"},
        {"12abc", "", {10, 20, 30}, "12 4 5 6 7 48"},  // a unit after the number
        {".5", "", {10, 20, 30}, "0.5 4 5 6 7 2"},
        {"2.00005", "", {10, 20, 30}, "2 4 5 6 7 8"},  // at four decimals, the half to the even
        {"99999999.99", "", {10, 20, 30}, "99999999.99 4 5 6 7 399999999.96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " / " + c.cost);
        car()->exec("UPDATE 库存表 SET 数量=3, 成本=4, 批发价=5, 代理价=6, 另售价=7, 金额=12");
        PriceRates = c.rates;
        // Cleared for each case, so that the check below proves this set raised it and not the one
        // before.
        DataChanged = false;
        open(cola_);
        confirm(c.qty, c.cost);
        EXPECT_EQ(row(cola_), c.want);
        EXPECT_TRUE(DataChanged);
        EXPECT_FALSE(w_->isVisible());  // a stored set closes the window
    }
    // Only the figures change.
    const auto r = goods::FindItem(cola_);
    // Read after the last case: these columns still hold what SetUp stored, so none of the sets
    // wrote to them.
    EXPECT_EQ(r->text("上期结余"), "9");
    EXPECT_EQ(r->text("盘存日期"), "2026-01-05");
}

TEST_F(OpeningEditorTest, ATextThatIsNoNumberIsRefusedAndNothingIsStored) {
    const QString before = row(cola_);
    open(cola_);
    // Text after a number is let through elsewhere ("12abc" stores 12), but a grouped number is
    // not: "1,000" must be refused, since reading it as 1 would store a wrong stock.
    for (const char* typed : {"abc", "1 000", "", "1,000"}) {
        // No answer is scripted, as the check comes before the question. If the question were
        // shown, it would be the last message and the comparison would fail.
        confirm(typed, "2.5", std::nullopt);
        EXPECT_EQ(ui::LastMessage(), "实际数量必须是数字,请重新输入!") << typed;
        EXPECT_EQ(QApplication::focusWidget(), w_->Text2);
    }
    // An empty cost is valid and means the stored cost stays; only a text that is there and is no
    // number is refused.
    confirm("5", "x1", std::nullopt);
    EXPECT_EQ(ui::LastMessage(), "实际成本必须是数字,请重新输入!");
    // An opening stock is never below 0 nor beyond what a field takes; nor is its cost.
    const struct {
        const char *qty, *cost, *refusal;
    } limits[] = {{"-5", "", "实际数量不能为负数,请重新输入!"},
                  {"1e308", "", "实际数量不能超过99999999.99,请重新输入!"},
                  {"100000000", "2.5", "实际数量不能超过99999999.99,请重新输入!"},
                  {"5", "-1", "实际成本不能为负数,请重新输入!"},
                  {"5", "1e20", "实际成本不能超过99999999.99,请重新输入!"}};
    // 1e308 does read as a number, so it is the upper limit that refuses it. 100000000 lies 0.01
    // above the largest quantity allowed, 99999999.99, which the test before this one stores.
    for (const auto& l : limits) {
        confirm(l.qty, l.cost, std::nullopt);
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(l.refusal)) << l.qty << " / " << l.cost;
    }
    // Checked once after all the refusals, which went through the same open window: neither the
    // row nor the flag moved, and the user can still correct the texts.
    EXPECT_EQ(row(cola_), before);
    EXPECT_FALSE(DataChanged);
    EXPECT_TRUE(w_->isVisible());
}

TEST_F(OpeningEditorTest, TheQuestionNamesTheRowAndNoKeepsTheTypedTexts) {
    // A cost below 1 shows how the box writes it: ".5" without the leading zero, where figures()
    // gives "0.5".
    car()->exec("UPDATE 库存表 SET 成本=0.5 WHERE 编号=?", {cola_});
    Frm库存损益表编辑& w = open(cola_);
    EXPECT_EQ(w.Text2->text(), "3");
    EXPECT_EQ(w.Text4->text(), ".5");
    EXPECT_EQ(w.DBCombo2->text(), "总仓");
    EXPECT_EQ(w.Label2->text(), "可乐");
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    const QString before = row(cola_);

    confirm("24", "2.5", ui::Answer::No);
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确认'总仓' 中'可乐' 数量为:24,成本为:2.5");
    EXPECT_EQ(ui::ShownMessages().back().title, "添加确认");
    EXPECT_EQ(ui::ShownMessages().back().buttons, ui::Buttons::YesNo);
    // No stores nothing and leaves the window open with its texts, so the next confirm can go
    // through the same window.
    EXPECT_EQ(row(cola_), before);
    EXPECT_EQ(w.Text2->text(), "24");
    EXPECT_FALSE(DataChanged);
    EXPECT_TRUE(w.isVisible());

    confirm("24", "2.5", std::nullopt);  // Yes is the default
    EXPECT_EQ(row(cola_), "24 2.5 2.75 3 3.25 60");

    // 返回 right after opening changes nothing.
    open(cola_).SmartNetXpButton返回_Click();
    // The stored set above left the flag raised and the test does not lower it, so opening and
    // leaving the editor must do so. Otherwise a caller would take an old change for a new one.
    EXPECT_FALSE(DataChanged);
}

TEST_F(OpeningEditorTest, ASetOfARowAnotherWorkstationMovedIsRefusedWithTheRuleMessage) {
    const char* moves[] = {"UPDATE 库存表 SET 数量=数量+1, 金额=金额+4 WHERE 编号=?",  // a receipt meanwhile
                           "UPDATE 库存表 SET 成本=4.5 WHERE 编号=?"};
    for (const char* move : moves) {
        open(cola_);
        // Plays the other workstation: the row changes after the window has read it and before the
        // user confirms.
        car()->exec(move, {cola_});
        const QString moved = row(cola_);
        // The set is checked against the row as it was read on opening, not against the typed
        // text. In the first move the stored quantity is 4 by now; storing 3 would silently drop
        // that receipt.
        confirm("3", "", ui::Answer::Yes);  // the same quantity typed: still refused
        EXPECT_EQ(ui::LastMessage(), db::ChangedMeanwhileMessage());
        EXPECT_EQ(row(cola_), moved);
        EXPECT_FALSE(DataChanged);
        // Undoes either move, so the second one starts from the figures of SetUp again.
        car()->exec("UPDATE 库存表 SET 数量=3, 成本=4, 金额=12");
    }
    // A change of another column is no obstacle.
    open(cola_);
    // 上限 is not among the values compared, so the set goes through: 10 at the stored cost 4 gives
    // the value 40.
    car()->exec("UPDATE 库存表 SET 上限=80 WHERE 编号=?", {cola_});
    confirm("10", "", ui::Answer::Yes);
    EXPECT_EQ(row(cola_), "10 4 5 6 7 40");
}

TEST_F(OpeningEditorTest, ARowGoneShowsEmptyBoxesAndStoresNothing) {
    // A second item, deleted before the editor opens on its id. The editor has to cope with an id
    // that finds no row.
    const qint64 gone = item("B1", "雪碧", "总仓", 1);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    Frm库存损益表编辑& w = open(gone);
    EXPECT_EQ(w.Text2->text(), "");
    EXPECT_EQ(w.Label2->text(), "");
    confirm("5", "1", std::nullopt);
    EXPECT_EQ(ui::LastMessage(), "该记录已被其他工作站删除!");
    // With no row behind the window there is nothing to copy; the one row counted next is the item
    // from SetUp.
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);

    // Gone after opening: told, nothing stored.
    open(cola_);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {cola_});
    // The first half ended with the same text. Without clearing, the check below could pass on
    // that old message.
    ui::ClearShownMessages();
    confirm("5", "1", ui::Answer::Yes);
    EXPECT_EQ(ui::LastMessage(), "该记录已被其他工作站删除!");
    EXPECT_FALSE(DataChanged);
}

// ---- the copy into another warehouse ----

TEST_F(OpeningEditorTest, TheCopyAsksThenAddsAnEmptyRowWithTheItemsPricesAndEditsIt) {
    Frm库存损益表编辑& w = open(cola_);
    // The warehouse box names the target of the copy; the source is the row the window was opened
    // on.
    w.DBCombo2->setText("分仓");
    w.SmartNetXpButton切换_Click();  // No is the default
    EXPECT_EQ(ui::LastMessage(), "'可乐' 在仓库'分仓' 中还没有定义，是否添加?");
    EXPECT_EQ(ui::ShownMessages().back().title, "添加确认");
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);
    EXPECT_FALSE(DataChanged);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton切换_Click();
    const auto added = goods::FindItem("A1", "分仓");
    ASSERT_TRUE(added);
    // StockId moves on to the new row. The confirm further down relies on the window having done
    // the same, or it would overwrite the source row.
    EXPECT_EQ(StockId, added->id());
    EXPECT_TRUE(DataChanged);
    // What belongs to the stock in a warehouse starts empty: quantity, cost, value, carried
    // balance, surplus and count date. What belongs to the item comes along: name, prices, 上限 and
    // 实际数量.
    const std::pair<const char*, const char*> want[] = {
        {"名称", "可乐"}, {"数量", "0"}, {"成本", "0"}, {"金额", "0"}, {"上期结余", "0"}, {"盘盈数", "0"},
        {"盘存日期", ""}, {"批发价", "5"}, {"代理价", "6"}, {"另售价", "7"}, {"上限", "50"}, {"实际数量", "2"}};
    for (auto [col, value] : want) EXPECT_EQ(added->text(col), QString::fromUtf8(value)) << col;
    EXPECT_EQ(goods::FindItem(cola_)->text("金额"), "12");  // the source as it was
    // The window goes on with the new row.
    EXPECT_EQ(w.Text2->text(), "0");
    EXPECT_EQ(w.Text4->text(), "0");
    EXPECT_EQ(w.Label13->text(), "分仓");
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    // A set on the copied row works like any other: 6 at 2 gives 12, and the rates give 2.2, 2.4
    // and 2.6. The source keeps its own figures.
    confirm("6", "2", ui::Answer::Yes);
    EXPECT_EQ(row(added->id()), "6 2 2.2 2.4 2.6 12");
    EXPECT_EQ(row(cola_), "3 4 5 6 7 12");
}

TEST_F(OpeningEditorTest, TheCopyLooksForCodeNameAndWarehouseExactly) {
    // Both near matches stand in the target warehouse before the copy. A looser comparison would
    // take one of them for the item and add nothing.
    item("A1", "可乐'", "分仓", 0);   // another name: not the item
    item("a1", "可乐", "分仓", 0);    // another letter case: not the item either
    Frm库存损益表编辑& w = open(cola_);
    w.SmartNetXpButton切换_Click();  // its own warehouse: nothing, no word
    EXPECT_TRUE(ui::ShownMessages().empty());
    w.DBCombo2->setText("分仓");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton切换_Click();
    // The two near matches and the row just added.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表 WHERE 仓库='分仓'").toInt(), 3);
    // Now it stands there: nothing more, no word.
    const qint64 there = StockId;
    // The last copy moved StockId to the new row, so the source is opened again to try the same
    // copy a second time.
    open(cola_);
    w_->DBCombo2->setText("分仓");
    ui::ClearShownMessages();
    w_->SmartNetXpButton切换_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表 WHERE 仓库='分仓'").toInt(), 3);
    EXPECT_EQ(goods::FindItemExactly("A1", "可乐", "分仓")->id(), there);
    // A trailing space makes it another name; the lookup trims nothing.
    EXPECT_FALSE(goods::FindItemExactly("A1", "可乐 ", "分仓"));
}

TEST_F(OpeningEditorTest, ACopyThatFailsIsToldAndAddsNothing) {
    ExpectDbErrors();
    // Makes the database itself refuse the insert, so the failure comes out of the copy's own
    // write. It is created after SetUp, whose inserts have to succeed.
    car()->exec("CREATE TRIGGER refused BEFORE INSERT ON 库存表 BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    Frm库存损益表编辑& w = open(cola_);
    w.DBCombo2->setText("分仓");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton切换_Click();
    // Told in words naming the file; the trigger's own text stays in the log.
    EXPECT_TRUE(ui::LastMessage().contains(mdb(QStringLiteral("car.mdb"))) &&
                ui::LastMessage().contains(QStringLiteral("本次操作没有保存")))
        << ui::LastMessage().toStdString();
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);
    EXPECT_FALSE(DataChanged);
    // The window still stands on the source row; it moves on only once the copy is stored.
    EXPECT_EQ(w.Label13->text(), "总仓");
}

TEST_F(OpeningEditorTest, AFailureAfterAnyWriteLeavesTheRowsAsTheyWere) {
    // Takes every column of every row, sorted by id, so that a change anywhere in the table shows
    // up, not only one in the figures.
    const auto snapshot = [this] {
        QStringList rows;
        for (const auto& r : car()->query("SELECT * FROM 库存表 ORDER BY 编号").rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << ValueText(v);
            rows << cells.join('|');
        }
        return rows;
    };
    // Read once and used by each set below. A set is accepted only while the stored row still
    // agrees with this copy.
    const goods::StockRow read = *goods::FindItem(cola_);
    const auto set = [&] { goods::StockPosting::SetOpening(cola_, 24, 2.5, read); };
    const auto copy = [&] { goods::StockPosting::CopyToWarehouse(cola_, "分仓"); };
    // One write each is the count handed to ExpectEachWriteUndone below; a set or copy that gains
    // a write needs that number raised.
    EXPECT_EQ(CountedWrites(set), 1);
    // The counted set went through and changed the row. Without putting the figures back, the next
    // sets would be refused as changed meanwhile and would not reach the write that is to fail.
    car()->exec("UPDATE 库存表 SET 数量=3, 成本=4, 批发价=5, 代理价=6, 另售价=7, 金额=12");
    ExpectEachWriteUndone("set", 1, set, snapshot);
    ExpectEachWriteUndone("copy", 1, copy, snapshot);
    // Counted last, because this copy succeeds and leaves its row behind; a further copy would
    // find it and write nothing.
    EXPECT_EQ(CountedWrites(copy), 1);
    EXPECT_EQ(snapshot().size(), 2);
}

}  // namespace

// ---- a process killed inside, and two processes at once ----

namespace {

// The initializer runs before main, so a child started from the same executable with --worker
// finds these names already registered.
const bool registered = [] {
    // args: program folder, "set" or "copy", row, then for a set the quantity and cost.
    // Each write waits a moment before the commit, so a kill lands inside.
    RegisterWorker("opening-slow", [](const QStringList& args) {
        // Points the child at the parent's folder, so both work on the same database. It has to
        // come before the first lookup.
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(2).toLongLong();
        // The row is read before the hook and before "ready", so the parent's waiting time covers
        // the write and not the start of the program.
        const goods::StockRow read = *goods::FindItem(id);
        db::SetWriteHook([](int) { QThread::msleep(150); });
        // endl flushes. Into a pipe the text would otherwise stay in the buffer, and the parent
        // would wait for it in vain.
        std::cout << "ready" << std::endl;
        if (args.value(1) == "set") goods::StockPosting::SetOpening(id, args.value(3).toDouble(), args.value(4).toDouble(), read);
        else goods::StockPosting::CopyToWarehouse(id, "分仓");
        std::cout << "done" << std::endl;
        return 0;
    });
    // args: program folder, row, receipts, go file. One receipt of 1 at 5 every few milliseconds.
    RegisterWorker("opening-receipts", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        const int n = args.value(2).toInt();
        WaitForGo(args.value(3));
        return RunWorkerSteps([&] {
            for (int i = 0; i < n; ++i) {
                // One transaction per receipt, so that the other process can get in between two of
                // them. A receipt adds 1 to the quantity and 5 to the value, which keeps the value
                // at five times the quantity.
                db::UnitOfWork u(CarDbPath());
                goods::ReceiveStock(u.db(), id, 1, 5);
                u.commit();
                QThread::msleep(3);
            }
        });
    });
    // args: program folder, row, go file. Sets 1000 at 5 on the row as read, until one lands;
    // prints the quantity it read for the set that landed, or "refused".
    RegisterWorker("opening-sets", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            for (int attempt = 0; attempt < 400; ++attempt) {
                // Read afresh on each attempt. A refusal means the row has moved since, and a set
                // with the old reading would be refused again and again.
                const goods::StockRow read = *goods::FindItem(id);
                // Waits between about 0.5 and 4 ms after the reading, which gives a receipt a real
                // chance to land in between and provoke a refusal.
                QThread::usleep(QRandomGenerator::global()->bounded(500, 4000));
                if (goods::StockPosting::SetOpening(id, 1000, 5, read) == goods::SaveResult::Saved) {
                    // The parent takes the number from behind "saved ", so the word and the one
                    // space are part of the format.
                    std::cout << "saved " << read.number("数量") << std::endl;
                    return;
                }
            }
            std::cout << "refused" << std::endl;
        });
    });
    RegisterWorker("opening-copy", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] { goods::StockPosting::CopyToWarehouse(id, "分仓"); });
    });
    return true;
}();

// Starts with a single row whose figures each test chooses. The work itself is done by child
// processes, and the test then reads what they left in the database.
class OpeningProcessesTest : public goods_test::NoMarkupTest {
protected:
    qint64 row(double qty, double value, double cost) {
        return AddStockRow({{"编码", "A1"}, {"名称", "可乐"}, {"仓库", "总仓"}, {"数量", qty}, {"金额", value}, {"成本", cost}});
    }
};

// Killed anywhere, a set has landed whole or not at all, and a copy added its whole row or none.
TEST_F(OpeningProcessesTest, AProcessKilledInsideASetOrACopyLeavesNoHalfRow) {
    ASSERT_TRUE(registered);
    const qint64 id = row(3, 12, 4);
    int landed = 0, not_ = 0;
    for (int run = 0; run < 12; ++run) {
        // Even runs kill a set and odd runs a copy, six of each.
        const bool set = run % 2 == 0;
        car()->exec("DELETE FROM 库存表 WHERE 编号<>?", {id});
        // The prices go to 0 as well, so the figures before a set are exactly "3 4 0 0 0 12" and
        // differ from a stored set in each place.
        car()->exec("UPDATE 库存表 SET 数量=3, 金额=12, 成本=4, 批发价=0, 代理价=0, 另售价=0");
        QProcess child;
        child.start(TestExecutable(), {"--worker", "opening-slow", home(), set ? "set" : "copy", QString::number(id), "24", "2.5"});
        // Waits up to 20 seconds for "ready", so that the random delay below is counted from just
        // before the write.
        ASSERT_TRUE(child.waitForReadyRead(20000));
        // 20 to 299 ms lies on both sides of the 150 ms the child waits in its write, so some
        // kills come before the commit and some after it.
        QThread::msleep(QRandomGenerator::global()->bounded(20, 300));
        child.kill();
        child.waitForFinished();
        const QString now = figures(*car(), id);
        const int rows = car()->scalar("SELECT count(*) FROM 库存表").toInt();
        if (set) {
            // The child runs with rates of 0, so a stored set has the cost 2.5 as each price and
            // 24 times 2.5, 60, as its value. A mix of old and new figures matches neither string.
            EXPECT_TRUE(now == "3 4 0 0 0 12" || now == "24 2.5 2.5 2.5 2.5 60") << now.toStdString();
            (now == "3 4 0 0 0 12" ? not_ : landed) += 1;
        } else {
            // A copy must leave its source alone, whether it landed or not.
            EXPECT_EQ(now, "3 4 0 0 0 12");
            ASSERT_LE(rows, 2);
            if (rows == 2) {
                ++landed;
                EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表 WHERE 仓库='分仓' AND 名称='可乐' AND 数量=0 AND 金额=0")
                              .toInt(),
                          1);
            } else {
                ++not_;
            }
        }
    }
    // Printed and not checked: how the runs divide depends on timing.
    std::cout << "killed runs: " << not_ << " before the commit, " << landed << " after\n";
}

TEST_F(OpeningProcessesTest, ASetBesideReceiptsLandsOnTheRowItReadAndEveryReceiptIsKept) {
    ASSERT_TRUE(registered);
    const qint64 id = row(0, 0, 5);
    const int receipts = 150;
    const QString go = home() + "/go";
    // Both workers wait for the go file, so neither has a head start. The outputs come back in the
    // order of the list, the set's being out[1].
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"opening-receipts", home(), QString::number(id), QString::number(receipts), go},
             {"opening-sets", home(), QString::number(id), go}});
    const QString said = QString::fromUtf8(out[1]).trimmed();
    const double qty = car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble();
    const double value = car()->scalar("SELECT 金额 FROM 库存表 WHERE 编号=?", {id}).toDouble();
    EXPECT_DOUBLE_EQ(value, qty * 5);  // never a quantity without its value
    if (said.startsWith("saved")) {
        const double read = said.mid(6).toDouble();
        // A set replaces the quantity it read by 1000 and the other receipts add to that. If it
        // read 40, then 110 receipts came after it and the row ends at 1000 + 150 - 40 = 1110. A
        // lost receipt would leave less.
        EXPECT_DOUBLE_EQ(qty, 1000 + receipts - read) << said.toStdString();
    } else {
        EXPECT_EQ(said, "refused");
        // If each attempt met a moved row, the receipts alone count: 150.
        EXPECT_DOUBLE_EQ(qty, receipts);
    }
    std::cout << "the set: " << said.toStdString() << '\n';
}

TEST_F(OpeningProcessesTest, TwoProcessesCopyingOneItemIntoOneWarehouseAddOneRow) {
    ASSERT_TRUE(registered);
    const qint64 id = row(3, 12, 4);
    for (int run = 0; run < 3; ++run) {
        car()->exec("DELETE FROM 库存表 WHERE 编号<>?", {id});
        // A new name for each run, so that a go file from the run before cannot release the
        // workers early.
        const QString go = home() + QStringLiteral("/go%1").arg(run);
        const QStringList args{"opening-copy", home(), QString::number(id), go};
        RunWorkersTogether(go, {args, args});
        // Whichever process comes second has to find the first one's row and add nothing, though
        // both looked at about the same time.
        EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表 WHERE 仓库='分仓'").toInt(), 1);
    }
}

}  // namespace

// ---- the list ----

namespace {

class OpeningListTest : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        MainWindowState = 0;
        ItemCaptions = {};
        // Numbered captions show which setting a header or label takes its text from.
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        auto c = car();
        c->exec("INSERT INTO 仓库表 (仓库) VALUES ('分仓')");
        // Removes the categories already there, so that the node numbers the tests rely on come
        // from the list below alone.
        c->exec("DELETE FROM 商品分类");
        // A parent comes before its children. C10 starts with the text C1 but is no child of it,
        // which catches a filter that merely compares beginnings.
        for (auto [parent, key] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"", "C0"}, {"", "C1"}, {"C1", "C1-0001"}, {"C1-0001", "C1-0001-0003"}, {"", "C10"}, {"C10", "C10-0001"}})
            category(parent, key, QStringLiteral("类") + key);
        RegisterWindow("Frm库存损益表编辑", [this] {
            ++edits_;
            editedId_ = StockId;
            DataChanged = changeInEditor_;
        });
    }
    void TearDown() override {
        // Both callbacks refer to objects that end with the test, so they must not stay
        // registered.
        UnregisterWindow("Frm库存损益表编辑");
        UnregisterWindow("Frm选择库存名称");
        w_.reset();
        GoodsTest::TearDown();
    }
    Frm库存损益表& open() {
        w_ = std::make_unique<Frm库存损益表>();
        w_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    QStringList listed(int col = 2) {
        QStringList out;
        // Row 0 holds the captions, so the data starts at 1. Column 2 is the item code.
        for (int r = 1; r <= w_->listed(); ++r) out << w_->MSFlexGrid1->textMatrix(r, col);
        return out;
    }
    qint64 row(const QString& code, const QString& name, const QString& cat = {}, double qty = 0,
               const QString& warehouse = "总仓") {
        return item(code, name, warehouse, qty, {{"分类代码", cat}, {"代码", code.toLower()}});
    }
    std::unique_ptr<Frm库存损益表> w_;
    int edits_ = 0;
    qint64 editedId_ = 0;
    bool changeInEditor_ = false;
};

// Runs the filter's own SQL without a window, so that condition, order and parameters are tested
// together as one statement.
QStringList codesOf(const goods::StockFilter& f) {
    QStringList out;
    auto c = db::Connection::open(CarDbPath());
    for (const auto& r : c->query("SELECT 编码 FROM 库存表" + f.whereClause() + f.orderClause(), f.params()).rows)
        out << r[0].toString();
    return out;
}

TEST_F(OpeningListTest, TheFilterListsAnyQuantityLeavesNamelessRowsOutAndMatchesLiterally) {
    row("A01", "可口可乐", "C1", -2);
    row("01", "O'Neil", "C1-0001", 0, "分仓");
    row("B7", "雪碧", "C1-0001-0003", 5);
    row("C9", "芬达", "C10", 1);
    row("C8", "", "C1", 1);
    AddStockRow({{"编码", "C7"}, {"仓库", "总仓"}, {"数量", 1}});  // 名称 Null
    using F = goods::StockFilter;
    const struct {
        // Category C1 takes in the nodes below it but not C10. Code "01" does not find A01, while
        // a name is found in its middle, as 可乐 in 可口可乐. The quote in O'Neil must be taken as a
        // plain character.
        F f;
        QStringList codes;
    } cases[] = {
        {F{.openingStock = true}, {"A01", "01", "B7", "C9"}},
        {F{.categoryKey = "C1", .openingStock = true}, {"A01", "01", "B7"}},
        {F{.code = "01", .openingStock = true}, {"01"}},
        {F{.name = "'", .openingStock = true}, {"01"}},
        {F{.name = "可乐", .openingStock = true}, {"A01"}},
        {F{.abbr = "b", .openingStock = true}, {"B7"}},
        {F{.warehouse = "分仓", .openingStock = true}, {"01"}},
        {F{.sort = goods::SortCode, .openingStock = true}, {"01", "A01", "B7", "C9"}},
        {F{.sort = goods::SortName, .openingStock = true}, {"01", "A01", "C9", "B7"}},  // O', 可, 芬, 雪
        {F{.sort = goods::SortCategory, .openingStock = true}, {"A01", "01", "B7", "C9"}},  // no order
        {F{}, {"01", "B7", "C9", "C8", "C7"}},  // the stock window's list: no negative, names not needed
    };
    for (const auto& c : cases) EXPECT_EQ(codesOf(c.f), c.codes) << c.f.code.toStdString() << c.f.sort;
}

TEST_F(OpeningListTest, TheListShowsThePartsColumnsAtTheirPlacesWithCaptionsAndWidths) {
    row("A1", "可乐", "C1", 2);
    // A different value in each column, so that two columns exchanged by mistake would show.
    car()->exec("UPDATE 库存表 SET 型号='M', 规格='S', 颜色='红', 单位='瓶', 品牌='牌', 金额=9");
    Frm库存损益表& w = open();
    ASSERT_EQ(w.listed(), 1);
    const std::pair<int, const char*> cells[] = {{2, "A1"}, {3, "M"}, {4, "可乐"}, {8, "牌"}, {9, "S"},
                                                 {11, "红"}, {12, "2"}, {13, "瓶"}, {17, "9"}, {18, "总仓"}};
    for (auto [col, text] : cells) EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, col), QString::fromUtf8(text)) << col;
    const std::pair<int, QString> headers[] = {{2, "项1"}, {3, "项2"}, {4, "项3"}, {9, "项4"}, {11, "颜色"},
                                               {12, "数量"}, {13, "项7"}, {17, "金额"}, {18, "项9"}};
    // Some headers come from the captions (项4 over 规格), others are fixed words such as 颜色, 数量 and
    // 金额.
    for (const auto& [col, text] : headers) EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, col), text) << col;
    EXPECT_EQ(w.Label5->text(), "项3");
    EXPECT_EQ(w.Label8->text(), "项11");
    // The shipped widths; 品牌 hidden whatever is saved, the figures as wide as their hyphens.
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1000);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(4), 1800);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(8), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(18), 900);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(17), w.MSFlexGrid1->colWidthTwips(12) * 10 / 7);
    for (int col : {0, 1, 5, 10, 14, 19, 40}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(col), 0) << col;
    // The natural width is 500 plus the widths of columns 1 to 28, in twips; hidden columns add 0.
    int sum = 500;
    for (int c = 1; c <= 28; ++c) sum += w.MSFlexGrid1->colWidthTwips(c);
    EXPECT_EQ(w.naturalWidth(), sum);
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(12), 4);
    EXPECT_EQ(w.statusBar()->panelText(1), "翎岫软件");
    EXPECT_EQ(w.statusBar()->panelText(2), QStringLiteral("回车:编辑     F1:帮助     F2:切换到查询编辑     F3:切换到商品分类     ESC:返回"));
}

TEST_F(OpeningListTest, ClosingRemembersSortAndNodeAndEveryResizeSelectsTheRememberedNode) {
    row("B", "Beta", "C1-0001");
    row("A", "Alpha", "C1-0001-0003");
    row("C", "Gamma", "C10");
    {
        Frm库存损益表& w = open();
        EXPECT_EQ(w.TreeView1->selectedIndex(), 1);  // nothing remembered: the first node
        EXPECT_EQ(w.listed(), 3);
        w.TreeView1->selectKey("C1-0001");
        // Sorting by name puts Alpha before Beta, although Beta was added first. Node C1-0001 also
        // lists the row of its child C1-0001-0003.
        w.pop名称_Click();
        EXPECT_EQ(listed(), (QStringList{"A", "B"}));
        // Escape closes by the way that stores the sort and the node, unlike the close box at the
        // end of this test.
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(GetStateInt("库存盘存排序"), 3);
    // Nodes are counted from 1 in the order they were added: C0, C1, C1-0001.
    EXPECT_EQ(GetStateInt("库存盘存表分类索引"), 3);
    Frm库存损益表& w = open();
    EXPECT_EQ(w.sortChoice(), 3);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-0001");
    w.TreeView1->selectKey("C10");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(), (QStringList{"C"}));
    // A resize goes back to the node stored at the last closing, not to the one now selected: C10
    // was chosen in this window but has not been stored.
    w.resize(w.width() + 20, w.height());
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-0001");
    EXPECT_EQ(listed(), (QStringList{"A", "B"}));
    // The close box stores nothing.
    w.pop次序_Click();
    w.reject();
    EXPECT_EQ(GetStateInt("库存盘存排序"), 3);
}

TEST_F(OpeningListTest, TheEditorGetsTheRowAndAStoredChangeReadsTheListAgainOnTheSamePlace) {
    {
        auto c = car();
        // One transaction for the 300 rows, as a commit for each would be slow.
        db::Transaction t(*c);
        for (int i = 0; i < 300; ++i)
            AddStockRow(*c, {{"编码", QString::number(1000 + i)}, {"名称", "货"}, {"仓库", "总仓"}});
        t.commit();
    }
    Frm库存损益表& w = open();
    ASSERT_EQ(w.listed(), 300);
    w.MSFlexGrid1->setRow(250);
    w.MSFlexGrid1->setTopRow(240);
    // Taken before the editor opens, to prove that the editor gets the row under the cursor.
    const qint64 at250 = w.currentId();
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(edits_, 1);
    EXPECT_EQ(editedId_, at250);
    EXPECT_EQ(w.MSFlexGrid1->row(), 250);
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 240);

    // Stored: the list read again (a row added before it), the same row number and top row.
    changeInEditor_ = true;
    AddStockRow({{"编号", 0}, {"编码", "0999"}, {"名称", "货"}, {"仓库", "总仓"}});
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(w.listed(), 301);
    EXPECT_EQ(w.MSFlexGrid1->row(), 250);
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 240);
    // The place is kept by row number, not by item. Row 250 held 1249; with 0999 now in front, it
    // holds 1248.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(250, 2), "1248");
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);

    // An empty list opens nothing.
    w.Text6->setText("无此货");
    w.SmartNetXpButton查询_Click();
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(edits_, 2);
}

TEST_F(OpeningListTest, ThePickerFillsTheNameBoxWithoutAQueryAndClearingKeepsNodeAndSort) {
    row("A", "甲", "C1");
    row("B", "乙", "C10");
    bool pick = true;
    RegisterWindow("Frm选择库存名称", [&] {
        // The list tells the picker what to pick through PickMode, and the answer comes back
        // through PickOK and StockName.
        EXPECT_EQ(PickMode, 2);
        PickOK = pick;
        if (pick) StockName = "乙";
    });
    Frm库存损益表& w = open();
    w.Command1_Click();
    EXPECT_EQ(w.Text6->text(), "乙");
    EXPECT_EQ(w.listed(), 2);  // the query waits
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(), (QStringList{"B"}));
    pick = false;
    w.Text6->setFocus();
    ui::PressKey(w.Text6, Qt::Key_F12);
    // F12 opens the same picker, this time left without a choice: the name stays and is selected,
    // ready to be typed over.
    EXPECT_EQ(w.Text6->text(), "乙");
    EXPECT_EQ(w.Text6->selectedText(), "乙");

    w.TreeView1->selectKey("C10");
    w.pop编码_Click();
    w.Text3->setText("B");
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.Text6->text(), "");
    EXPECT_EQ(w.Text3->text(), "");
    // Only the boxes are emptied. With the node cleared too, both rows would be listed.
    EXPECT_EQ(listed(), (QStringList{"B"}));  // the node stays
    EXPECT_EQ(w.sortChoice(), goods::SortCode);
    // Delete empties the warehouse box without a query; Enter there queries.
    w.DBCombo1->setText("分仓");
    ui::PressKey(w.DBCombo1, Qt::Key_Delete);
    EXPECT_EQ(w.DBCombo1->text(), "");
    w.DBCombo1->setText("分仓");
    ui::PressKey(w.DBCombo1, Qt::Key_Return);
    // Both items stand in 总仓, so the query for 分仓 finds none.
    EXPECT_EQ(w.listed(), 0);
}

TEST_F(OpeningListTest, TheColumnsButtonOpensTheColumnDialogOnTheListsWidths) {
    row("A1", "可乐", "C1", 1);
    Frm库存损益表& w = open();
    ASSERT_EQ(w.MSFlexGrid1->textMatrix(0, 3), "项2");
    ASSERT_GT(w.MSFlexGrid1->colWidthTwips(3), 0);
    // Leaving without confirming comes first, since the confirmed pass hides the column for good.
    for (bool confirm : {false, true}) {
        int opened = 0;
        // The dialog is modal, so the click below returns only after it has closed. What is to
        // happen inside has to be set up beforehand, anew for each pass.
        ui::OnModal("Frm常用数据宽度", [&](QDialog* d) {
            ++opened;
            auto& dlg = *static_cast<Frm常用数据宽度*>(d);
            EXPECT_EQ(GridKey, "库存损益表");
            for (auto& b : dlg.boxes)
                if (QString::fromUtf8(b.field) == "型号") b.chk->setChecked(false);
            confirm ? dlg.SmartNetXpButton确认_Click() : dlg.SmartNetXpButton返回_Click();
        });
        ui::ClearShownMessages();
        w.SmartNetXpButton宽度_Click();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
        // The column has width 0 exactly when the dialog was confirmed; the list takes the new
        // widths without being opened again.
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(3) == 0, confirm) << confirm;
    }
}

TEST_F(OpeningListTest, TheRealEditorOpensOnTheRowAndTheListShowsWhatItStored) {
    UnregisterWindow("Frm库存损益表编辑");
    RegisterWindow("Frm库存损益表编辑", [] { Frm库存损益表编辑::Run(); });
    row("A", "甲", "C1", 1);
    Frm库存损益表& w = open();
    ui::OnModal("Frm库存损益表编辑", [](QDialog* d) {
        auto* e = static_cast<Frm库存损益表编辑*>(d);
        EXPECT_EQ(e->Label2->text(), "甲");
        e->Text2->setText("8");
        // An empty cost leaves the stored one, so only the quantity and the value depend on this
        // set.
        e->Text4->setText("");
        ui::ScriptAnswers({ui::Answer::Yes});
        e->SmartNetXpButton确认_Click();
    });
    w.SmartNetXpButton编辑_Click();
    // The new quantity appears without a query by hand: the editor raised DataChanged and the list
    // read its rows again.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 12), "8");
}

}  // namespace
