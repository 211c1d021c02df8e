/*
 * Exercises stock price changes, the item captions, the stock lookup and the stock printout,
 * partly through the goods functions and partly through the handlers of their windows. A test
 * seeds 库存表 with stock(), scripts the answers to the questions a handler will ask, calls the
 * handler, then reads the rows back with column(), prices() or baseParam(). Windows take their
 * input from globals such as LookupCode, StockListWhere and CurEmployeeId, so these are set before
 * Form_Load, and the fixture resets them around each test. Checks that depend on focus, or on
 * lists filled when a window appears, call ShowActive first.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Convert.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "goods/Frm库存价格管理.h"
#include "goods/Frm库存查询.h"
#include "goods/Frm库存编辑.h"
#include "goods/Frm汽配库存.h"
#include "goods/Frm选择库存名称.h"
#include "goods/Frm库存查询单独.h"
#include "goods/Frm库存查询打印.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "goods/Frm项目名称编辑.h"
#include "goods/StockLookup.h"
#include "goods/StockPrices.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <bit>
#include <cmath>
#include <iostream>

namespace {

// The members are in the order the tests' brace lists use, so a new one belongs at the end with a
// default. The texts are UTF-8 literals, which stock() converts.
struct Stock {
    const char* code;
    const char* name;
    const char* warehouse;
    double qty;
    double cost = 0;
    const char* category = "";
    const char* abbr = "";
};

// Returns the 编号 of the new row, which is what column() and failAtRow() take to find it again.
qint64 stock(const Stock& s) {
    return AddStockRow({{"编码", QString::fromUtf8(s.code)}, {"名称", QString::fromUtf8(s.name)},
                        {"仓库", QString::fromUtf8(s.warehouse)}, {"数量", s.qty}, {"成本", s.cost},
                        {"分类代码", QString::fromUtf8(s.category)}, {"代码", QString::fromUtf8(s.abbr)}});
}

QVariant column(qint64 id, const QString& col) {
    return car()->scalar(QStringLiteral("SELECT \"%1\" FROM 库存表 WHERE 编号=?").arg(col), {id});
}

// Rows count from 1 in rowid order, so baseParam(14) skips 13 rows. The parameters are found by
// position alone, and a row inserted earlier in the table would shift them.
QString baseParam(int row) {
    return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET ?", {row - 1}).toString();
}

// Makes statements on 库存表 fail once they reach row `id`, as a failing disk would halfway.
void failAtRow(qint64 id) {
    // RAISE(ABORT) undoes what the failing statement has already changed but not earlier
    // statements of a transaction, so code that updates row by row still has to roll back itself.
    // The id is put in the text because SQLite allows no bound parameters inside a trigger.
    car()->exec(QStringLiteral("CREATE TRIGGER 测试失败 BEFORE UPDATE ON 库存表 WHEN old.编号=%1 "
                               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END").arg(id));
}

// One string per row in 编号 order, such as "12.5/11/20", so that two snapshots of the whole table
// compare with a single ==.
QStringList prices() {
    QStringList out;
    for (const auto& r : car()->query("SELECT 批发价, 代理价, 另售价 FROM 库存表 ORDER BY 编号").rows)
        out << r[0].toString() + '/' + r[1].toString() + '/' + r[2].toString();
    return out;
}

class StockMiscTest : public WindowTest {
protected:
    // These globals outlive a test, so they get known values before a window is built. DataChanged
    // has to start false for the tests that check it was left alone.
    void SetUp() override {
        WindowTest::SetUp();
        PriceRates = {0, 0, 0};
        LookupCode.clear();
        LookupName.clear();
        DataChanged = false;
        QtyChars = 7;
        MoneyChars = 10;
    }
    void TearDown() override {
        // A test below registers a callback that holds a reference to one of its local variables.
        // Dropping it here keeps a later test from calling it after that variable is gone.
        UnregisterWindow("Frm汽配库存");
        PriceRates = {0, 0, 0};
        ItemCaptions = {};
        CurEmployeeId = 0;
        QtyChars = MoneyChars = 0;
        Decimals = 0;
        ShopName.clear();
        goods::StockListWhere = {};
        WindowTest::TearDown();
    }
};

// ---- price management

TEST_F(StockMiscTest, RecomputeMarksUpEveryRowFromItsCostRoundedToTwoDecimals) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    const qint64 b = stock({"A1", "可乐", "分仓", 0, 3.333});
    const qint64 z = stock({"Z0", "赠品", "总仓", 1, 0});
    // The count covers the row with no stock and the row with no cost as well. For cost 8 the
    // prices are 8 × 1.1 = 8.8, 8 × 1.2 = 9.6 and 8 × 1.3 = 10.4; for 3.333 the first is 3.6663,
    // stored as 3.67.
    EXPECT_EQ(goods::RecomputePrices(*car(), {10, 20, 30}), 3);
    EXPECT_DOUBLE_EQ(column(a, "批发价").toDouble(), 8.8);
    EXPECT_DOUBLE_EQ(column(a, "代理价").toDouble(), 9.6);
    EXPECT_DOUBLE_EQ(column(a, "另售价").toDouble(), 10.4);
    EXPECT_DOUBLE_EQ(column(b, "批发价").toDouble(), 3.67);
    for (const char* p : {"批发价", "代理价", "另售价"}) EXPECT_DOUBLE_EQ(column(z, p).toDouble(), 0) << p;
}

TEST_F(StockMiscTest, WindowStoresTheMarkupsLoadsThemAndRecomputesOnYes) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    Frm库存价格管理 w;
    w.Form_Load();
    EXPECT_EQ(w.Text1->text(), "15");  // as shipped: 批发价, 代理价, 零售价
    EXPECT_EQ(w.Text3->text(), "30");
    w.Text1->setText("10");
    w.Text2->setText("20");
    w.Text3->setText("30");
    // The answer has to be queued before the click, because the handler asks its question while it
    // runs.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "确定所有库存的新价格? 确定后数据不能再恢复!");
    EXPECT_EQ(ui::ShownMessages().back().title, "调整确认");
    // Rows 14 to 16 of 基本参数 hold the three mark-ups in the order of Text1 to Text3, which is also
    // the order of PriceRates.
    EXPECT_EQ(baseParam(14), "10");
    EXPECT_EQ(baseParam(16), "30");
    EXPECT_EQ(PriceRates, (std::array<double, 3>{10, 20, 30}));
    EXPECT_DOUBLE_EQ(column(a, "另售价").toDouble(), 10.4);
    EXPECT_TRUE(DataChanged);
}

// A mark-up too large to be a number is told and stores nothing; the handler never throws.
TEST_F(StockMiscTest, AMarkupTooLargeToBeANumberIsToldAndStoresNothing) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    Frm库存价格管理 w;
    w.Form_Load();
    const QString before = baseParam(15);
    // 1e999 is written like a number but exceeds the range of a double, so checking the characters
    // alone would let it through.
    w.Text2->setText("1e999");
    ui::ClearShownMessages();
    EXPECT_NO_THROW(w.SmartNetXpButton确认_Click());
    EXPECT_EQ(ui::LastMessage(), "代理价必须是数字,请重新输入!");
    // Exactly one message means the handler stopped at the refusal and did not go on to ask for
    // confirmation.
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(baseParam(15), before);
    EXPECT_DOUBLE_EQ(column(a, "代理价").toDouble(), 0);
    EXPECT_FALSE(DataChanged);
}

TEST_F(StockMiscTest, NoToTheRecomputeKeepsTheNewMarkupsButEveryPrice) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    // Three different prices, so a price that was recomputed or written to the wrong column would
    // show.
    car()->exec("UPDATE 库存表 SET 批发价=1, 代理价=2, 另售价=3");
    Frm库存价格管理 w;
    w.Form_Load();
    w.Text1->setText("abc");  // no number: counts as 0
    w.Text2->setText("20");
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton确认_Click();
    // The mark-up is stored as it was typed, while PriceRates holds the number read from it, here
    // 0.
    EXPECT_EQ(baseParam(14), "abc");
    EXPECT_EQ(PriceRates[0], 0);
    EXPECT_EQ(PriceRates[1], 20);
    EXPECT_DOUBLE_EQ(column(a, "批发价").toDouble(), 1);
    EXPECT_FALSE(DataChanged);
}

TEST_F(StockMiscTest, RaiseChangesOnlyTheTickedPriceOfEveryWarehouseAtTheCent) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    const qint64 b = stock({"A1", "可乐", "分仓", 2, 8});
    car()->exec("UPDATE 库存表 SET 批发价=12.5, 代理价=11, 另售价=20");
    const qint64 empty = stock({"N1", "空价", "总仓", 1, 1});
    car()->exec("UPDATE 库存表 SET 批发价=NULL WHERE 编号=?", {empty});
    Frm库存价格管理 w;
    w.Form_Load();
    w.Text4->setText("10");
    // Only 批发价 stays ticked. Each of the two clicks asks once, hence the two answers queued below.
    w.Chk零售价->setChecked(false);
    w.Chk代理价->setChecked(false);
    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
    w.SmartNetXpButton1_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确任库存价格调整10% ?");
    // 12.5 × 1.1 = 13.75 is exact to the cent; the second raise starts from this stored price and
    // gives 15.125, which has to be rounded.
    for (qint64 id : {a, b}) EXPECT_DOUBLE_EQ(column(id, "批发价").toDouble(), 13.75);
    w.SmartNetXpButton1_Click();
    for (qint64 id : {a, b}) {
        EXPECT_EQ(column(id, "批发价").toDouble(), 15.12);  // 15.125, the half to the even cent
        EXPECT_DOUBLE_EQ(column(id, "代理价").toDouble(), 11);
        EXPECT_DOUBLE_EQ(column(id, "另售价").toDouble(), 20);
    }
    EXPECT_TRUE(column(empty, "批发价").isNull());
}

// Raised in one statement, every price is bit for bit what reading each row and writing back
// CentAmount(price + price × percent / 100) by its 编号 gives, an empty price staying empty.
TEST_F(StockMiscTest, RaisedPricesAreExactlyThoseOfTheCentRuleAppliedRowByRow) {
    // The values cover halves of a cent, sums that are inexact in binary, both signs, both zeros,
    // amounts too large for a double to hold cents, and an empty price. 1e307 tests the order of
    // the arithmetic: times 100/3 it leaves the range of a double before the division by 100 can
    // bring it back.
    const std::vector<QVariant> cases{0.125, 1.005, 2.675, 10.045, 15.125, 0.3, 0.1 + 0.2, -2.675, -0.125, -15.125,
                                      0.0, -0.0, 0.005, -0.005, 12.5, 99999999.99, 12345678.905, 1e15 + 0.5,
                                      1e300, 1e307, QVariant()};
    std::vector<qint64> ids;
    for (std::size_t i = 0; i < cases.size(); ++i) ids.push_back(stock({"T1", "试价", "总仓", 1, 1}));
    const auto arrange = [&] {
        // Each row's three prices are three cases, so every case is raised in every column.
        for (std::size_t i = 0; i < ids.size(); ++i)
            car()->exec("UPDATE 库存表 SET 另售价=?, 代理价=?, 批发价=? WHERE 编号=?",
                        {cases[i], cases[(i + 1) % cases.size()], cases[(i + 2) % cases.size()], ids[i]});
    };
    // Flattens the table to three values per row in 编号 order, so price i belongs to row i / 3 and
    // column i % 3: price 7 is the 代理价 of the third row.
    const auto stored = [&] {
        std::vector<QVariant> out;
        for (const auto& row : car()->query("SELECT 另售价, 代理价, 批发价 FROM 库存表 ORDER BY 编号").rows)
            out.insert(out.end(), row.begin(), row.end());
        return out;
    };
    // The reference result, computed in C++ from the row as read. The SELECT lists the prices in
    // the order of the SET list, and 编号 is pushed last because it fills the final placeholder.
    const auto rowByRow = [&](double percent) {
        auto c = car();
        db::Transaction t(*c);
        for (const auto& row : c->query("SELECT 编号, 另售价, 代理价, 批发价 FROM 库存表").rows) {
            db::Params values;
            for (std::size_t k = 1; k < row.size(); ++k)
                values.push_back(row[k].isNull() ? QVariant()
                                                 : QVariant(CentAmount(row[k].toDouble() + row[k].toDouble() * percent / 100)));
            values.push_back(row[0]);
            c->exec("UPDATE 库存表 SET 另售价=?, 代理价=?, 批发价=? WHERE 编号=?", values);
        }
        t.commit();
    };
    // At 0 percent the prices are still rounded to the cent, 100.0 / 3 has no exact double, and
    // -100 takes the whole price away.
    for (const double percent : {10.0, 1.0, 0.0, -3.5, 7.77, 100.0 / 3, -100.0}) {
        SCOPED_TRACE(percent);
        arrange();
        rowByRow(percent);
        const auto expected = stored();
        // The reference run has overwritten the prices, so they are set again and both methods
        // start from the same values.
        arrange();
        EXPECT_EQ(goods::RaisePrices(*car(), percent, {true, true, true}), int(cases.size()));
        const auto raised = stored();
        // The loop below indexes both lists with one counter, so a difference in length has to end
        // the test here.
        ASSERT_EQ(raised.size(), expected.size());
        for (std::size_t i = 0; i < raised.size(); ++i) {
            // Null as Null, a number to the last bit.
            EXPECT_EQ(raised[i].typeId(), expected[i].typeId()) << "price " << i;
            // Comparing the bits tells 0.0 from -0.0, which == treats as equal, and lets two
            // identical NaN patterns match, which == would not.
            EXPECT_EQ(std::bit_cast<quint64>(raised[i].toDouble()), std::bit_cast<quint64>(expected[i].toDouble()))
                << "price " << i << ": " << raised[i].toString().toStdString() << " instead of "
                << expected[i].toString().toStdString();
        }
    }
    arrange();
    goods::RaisePrices(*car(), 10, {true, true, true});
    EXPECT_EQ(column(ids[2], "另售价").toDouble(), 2.94);  // 2.9425
    EXPECT_EQ(column(ids[4], "另售价").toDouble(), 16.64);  // 16.6375
    EXPECT_TRUE(column(ids[cases.size() - 1], "另售价").isNull());
}

TEST_F(StockMiscTest, RaiseWithAnEmptyPercentageOrNoAsksNothingOrChangesNothing) {
    const qint64 a = stock({"A1", "可乐", "总仓", 5, 8});
    car()->exec("UPDATE 库存表 SET 批发价=12.5");
    Frm库存价格管理 w;
    w.Form_Load();
    w.SmartNetXpButton1_Click();
    // With the percentage field still empty the handler returns without a question, so no answer
    // needs to be queued for this click.
    EXPECT_TRUE(ui::ShownMessages().empty());
    w.Text4->setText("10");
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton1_Click();
    EXPECT_DOUBLE_EQ(column(a, "批发价").toDouble(), 12.5);
    // A percentage the entry rule refuses is told and asks nothing.
    w.Text4->setText("1,000");
    // Clears the question from the click before, so that the count of 1 further down speaks only
    // for the refused entry.
    ui::ClearShownMessages();
    w.SmartNetXpButton1_Click();
    EXPECT_EQ(ui::LastMessage(), "调整系数必须是数字,请重新输入!");
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_DOUBLE_EQ(column(a, "批发价").toDouble(), 12.5);
}

TEST_F(StockMiscTest, AFailureHalfwayLeavesEveryPriceAsItWasAndIsTold) {
    ExpectDbErrors();
    std::vector<qint64> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(stock({"A1", "可乐", "总仓", 1, 8}));
    car()->exec("UPDATE 库存表 SET 批发价=12.5, 代理价=11, 另售价=20");
    // The sixth of ten rows fails, so an update working in 编号 order has already passed five rows
    // when the error comes.
    failAtRow(ids[5]);
    const QStringList before = prices();
    EXPECT_THROW(goods::RecomputePrices(*car(), {10, 20, 30}), db::Error);
    EXPECT_THROW(goods::RaisePrices(*car(), 10, {true, true, true}), db::Error);
    EXPECT_EQ(prices(), before);

    Frm库存价格管理 w;
    w.Form_Load();
    w.Text4->setText("10");
    // The recompute click uses up this answer, so another is queued before the raise. Both
    // handlers have to turn the db::Error into a warning instead of letting it escape.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton1_Click();
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
    EXPECT_EQ(prices(), before);
    EXPECT_FALSE(DataChanged);
}

// The initialiser runs during static initialisation, so the worker's name is known before main
// starts. The arguments are the program folder and the path of the go signal, and the folder is
// set before CarDbPath() is asked for. The worker prints the number of rows it raised, which the
// parent reads from its output.
const bool raiseWorker = [] {
    RegisterWorker("raise-wholesale", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        auto c = db::Connection::open(CarDbPath());
        std::cout << goods::RaisePrices(*c, 10, {false, false, true}) << '\n';
        return 0;
    });
    return true;
}();

TEST_F(StockMiscTest, TwoWorkstationsRaisingAtOnceBothCount) {
    ASSERT_TRUE(raiseWorker);
    {
        // The block commits the rows and gives up this handle before the workers start. One
        // transaction also spares 2000 separate commits.
        auto c = car();
        db::Transaction t(*c);
        for (int i = 0; i < 2000; ++i)
            AddStockRow(*c, {{"编码", QString("G%1").arg(i)}, {"仓库", "总仓"}, {"批发价", 12.5}});
        t.commit();
    }
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"raise-wholesale", home(), go}, {"raise-wholesale", home(), go}});
    for (const QByteArray& o : out) EXPECT_EQ(o.trimmed(), "2000");
    const db::Rows r = car()->query("SELECT 批发价 FROM 库存表");
    ASSERT_EQ(r.size(), 2000u);
    // Two raises give 12.5, then 13.75, then 15.125 stored as 15.12. If one workstation overwrote
    // the other's work from an old reading, a row would be left at 13.75.
    for (const auto& row : r.rows) ASSERT_EQ(row[0].toDouble(), 15.12);
}

TEST_F(StockMiscTest, MarkupFieldsCycleAndEscPutsBackTheTextAsItWasOnEntering) {
    Frm库存价格管理 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    w.Text2->setFocus();
    // The focus event has to be handled before the text changes, since the text present on
    // entering is what Esc brings back.
    QApplication::processEvents();
    w.Text2->setText("99");
    // The second Esc finds the text already restored and has to leave it, and the window, as they
    // are.
    ui::PressKey(w.Text2, Qt::Key_Escape);
    ui::PressKey(w.Text2, Qt::Key_Escape);
    EXPECT_EQ(w.Text2->text(), "10");
    EXPECT_EQ(w.Text2->selectedText(), "10");
    w.Text1->setFocus();
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Text3);
    ui::PressKey(w.Text3, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    EXPECT_TRUE(w.isVisible());  // Esc never closes the window
}

// ---- goods item captions

TEST_F(StockMiscTest, CaptionTableShipsItsFlagsAndAnOlderFileGainsThemByPosition) {
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 商品项目表 WHERE 餐饮娱乐<>0").toInt(), 12);
    EXPECT_EQ(car()->scalar("SELECT 名称 FROM 商品项目表 WHERE 餐饮娱乐=0").toString(), "车型");
    {
        // Turns the table into that of an older file: the flag columns are dropped, one caption is
        // changed by the user, and user_version goes back to 0 so the schema script is applied as
        // an upgrade.
        auto c = car();
        for (const char* col : {"餐饮娱乐", "商业管理", "汽车行业"})
            c->exec(QStringLiteral("ALTER TABLE 商品项目表 DROP COLUMN %1").arg(QString::fromUtf8(col)));
        c->exec("UPDATE 商品项目表 SET 显示='货号' WHERE rowid=(SELECT min(rowid) FROM 商品项目表)");
        c->exec("PRAGMA user_version = 0");
    }
    const DbFileInfo* carFile = nullptr;
    for (const auto& f : DbFiles())
        if (f.fileName == "car.mdb") carFile = &f;
    ASSERT_TRUE(carFile);
    db::InstallSchema(mdb("car.mdb"), SchemaScript(*carFile), false);
    const db::Rows r = car()->query("SELECT 名称, 显示, 餐饮娱乐, 汽车行业 FROM 商品项目表 ORDER BY rowid");
    ASSERT_EQ(r.size(), 13u);
    // The upgrade fills in the flags but must not overwrite a caption the user has changed.
    EXPECT_EQ(r.rows[0][1].toString(), "货号");
    for (const auto& row : r.rows) {
        EXPECT_EQ(row[2].toInt(), row[0].toString() == "车型" ? 0 : 1) << row[0].toString().toStdString();
        EXPECT_EQ(row[3].toInt(), 1);
    }
}

TEST_F(StockMiscTest, RenamedCaptionIsSavedInPlaceAndReachesEveryGoodsWindowAfter返回) {
    // Loads the captions first, so that ItemCaptions[1] holds the old text and the check before 返回
    // means something.
    LoadItemCaptions();
    Frm项目名称编辑 w;
    w.Form_Load();
    ASSERT_EQ(w.listed(), 12);  // 车型 is not listed
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), "内容");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(6, 2), "单位");
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 0);
    EXPECT_EQ(w.Label1->text(), "编码");
    w.Text1->setText("货号");
    w.Text1_KeyDown(Qt::Key_Return);
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "货号");
    EXPECT_EQ(car()->scalar("SELECT 显示 FROM 商品项目表 ORDER BY rowid LIMIT 1").toString(), "货号");
    EXPECT_EQ(ItemCaptions[1], "编码");  // until 返回
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(ItemCaptions[1], "货号");

    Frm库存查询单独 look;
    look.Form_Load();
    EXPECT_EQ(look.Label1->text(), "货号");
    EXPECT_EQ(look.MSFlexGrid1->textMatrix(0, 1), "货号");
    // The editor is checked straight after construction, without Form_Load, so its labels have to
    // take the captions in the constructor.
    Frm库存编辑 editor;
    EXPECT_EQ(editor.Label编码->text(), "货号");
    // The caption's column differs from grid to grid, so the whole heading row is searched.
    auto headed = [](const ui::FlexGrid* g) {
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c) == "货号") return true;
        return false;
    };
    PickMode = 0;
    Frm选择库存名称 picker;
    picker.Form_Load();
    picker.Form_Resize();
    EXPECT_TRUE(headed(picker.MSFlexGrid1));
    Frm库存查询 list;
    list.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&list));
    EXPECT_TRUE(headed(list.MSFlexGrid1));
    LookupCode = "A1";
    Frm汽配库存 spread;
    spread.Form_Load();
    EXPECT_EQ(spread.Label1->text(), "货号");
}

TEST_F(StockMiscTest, EscInTheCaptionDiscardsTheTypedTextAndAHiddenRowKeepsItsCaption) {
    car()->exec("UPDATE 商品项目表 SET 显示='款式' WHERE 名称='车型'");
    Frm项目名称编辑 w;
    w.Form_Load();
    w.MSFlexGrid1->setRow(2);
    w.MSFlexGrid1_RowColChange();
    EXPECT_EQ(w.Label1->text(), "型号");
    w.Text1->setText("款号");
    w.Text1_KeyDown(Qt::Key_Escape);
    w.MSFlexGrid1->setRow(3);
    // Leaving the row is a point where typed text could still be saved, so the table is read only
    // after this move.
    w.MSFlexGrid1_RowColChange();
    EXPECT_EQ(car()->scalar("SELECT 显示 FROM 商品项目表 WHERE 名称='型号'").toString(), "型号");
    w.SmartNetXpButton返回_Click();
    // ItemCaptions follows the position in the table, and the row the editor does not list keeps
    // its place, here 6. Counting only the listed rows would shift the captions after it.
    EXPECT_EQ(ItemCaptions[6], "款式");
}

// ---- stock lookup

TEST_F(StockMiscTest, LookupAddsWarehousesWhoseListedColumnsAgreeAndLeavesOutRowsNotInStock) {
    // With equal cost the lines merge to 5 + 3 = 8, and with different cost they stay apart. A
    // negative row is left out before adding, so 5 and -2 give 5 and not 3.
    struct Case {
        const char* what;
        std::vector<Stock> rows;
        QStringList expected;  // 个数 of each line
    };
    const Case cases[] = {
        {"same cost", {{"A1", "可乐", "甲", 5, 2}, {"A1", "可乐", "乙", 3, 2}}, {"8"}},
        {"other cost", {{"A1", "可乐", "甲", 5, 2}, {"A1", "可乐", "乙", 3, 2.5}}, {"5", "3"}},
        {"negative", {{"A1", "可乐", "甲", 5, 2}, {"A1", "可乐", "乙", -2, 2}}, {"5"}},
        {"zero", {{"A1", "可乐", "甲", 0, 2}}, {}},
    };
    for (const Case& c : cases) {
        car()->exec("DELETE FROM 库存表");
        for (const Stock& s : c.rows) stock(s);
        QStringList got;
        for (const auto& r : goods::LookupLines(*car(), {}).rows) got << r[goods::lookup::个数].toString();
        // Both lists are sorted because the order of the lines is not what this test checks.
        got.sort();
        QStringList want = c.expected;
        want.sort();
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST_F(StockMiscTest, LookupFiltersMatchFromTheStartAnywhereOrInTheSubtreeAndTakeQuotesLiterally) {
    stock({"A100", "可乐", "甲", 1, 0, "C2", "KL"});
    stock({"XA1", "雪碧", "甲", 1, 0, "C2-0001", "XB"});
    stock({"B1", "奥's 饼", "甲", 1, 0, "C20", "AS"});
    auto codes = [](const goods::LookupFilter& f) {
        QStringList out;
        for (const auto& r : goods::LookupLines(*car(), f).rows) out << r[goods::lookup::编码].toString();
        return out;
    };
    goods::LookupFilter f;
    f.codePrefix = "A1";
    EXPECT_EQ(codes(f), QStringList{"A100"});
    f = {};
    // The subtree is the key itself and keys that continue it with a hyphen: C2 takes in C2-0001
    // but not C20, which a plain prefix match would include.
    f.categoryKey = "C2";
    EXPECT_EQ(codes(f), (QStringList{"A100", "XA1"}));
    f = {};
    f.nameContains = "'s";
    EXPECT_EQ(codes(f), QStringList{"B1"});
    f = {};
    // The lower-case x finds the abbreviation XB, so letter case is ignored here as well.
    f.abbrPrefix = "x*";  // the pattern character keeps its meaning
    EXPECT_EQ(codes(f), QStringList{"XA1"});
    f = {};
    f.sort = goods::LookupSort::Name;
    EXPECT_EQ(codes(f).size(), 3);
}

TEST_F(StockMiscTest, LookupWindowListsOnShowFiltersAtEveryAbbreviationKeystrokeAndShowsPrices) {
    const qint64 a = stock({"A1", "可乐", "甲", 5, 2, "", "KL"});
    stock({"B1", "雪碧", "甲", 2, 3, "", "XB"});
    car()->exec("UPDATE 库存表 SET 另售价=4.5, 批发价=3.5, 代理价=3 WHERE 编号=?", {a});
    Frm库存查询单独 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    EXPECT_EQ(w.listed(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "A1");
    EXPECT_EQ(w.Text4->text(), "4.5");
    EXPECT_EQ(w.Text5->text(), "3.5");
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(9), 0);  // no 汽配采购
    w.Text2->setText("X");
    EXPECT_EQ(w.listed(), 1);
    w.Text1->setText("Z");  // 编码 waits for 搜索
    EXPECT_EQ(w.listed(), 1);
    // The search combines the fields: code Z and abbreviation X together match nothing, and the
    // price boxes empty with the list.
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.listed(), 0);
    EXPECT_EQ(w.Text4->text(), "");
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.listed(), 2);
}

TEST_F(StockMiscTest, DistributionGetsTheLinesCodeAndNameSoALineWithoutACodeShowsItsOwnItem) {
    stock({"", "散装糖", "甲", 5});
    stock({"A1", "可乐", "甲", 3});
    QStringList seen;
    // Stands in for the real window and records both globals at the moment it would open, which
    // shows they were set before the call and not after.
    RegisterWindow("Frm汽配库存", [&] { seen << LookupCode + '|' + LookupName; });
    // A leftover code has to be replaced even when the chosen line's own code is empty, or the
    // window would show another item.
    LookupCode = "OLD";
    Frm库存查询单独 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    ASSERT_EQ(w.listed(), 2);
    w.MSFlexGrid1->setRow(1);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Space);
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton分部_Click();
    EXPECT_EQ(seen, (QStringList{"|散装糖", "A1|可乐"}));
}

TEST_F(StockMiscTest, LookupRemembersTheNodeOnlyWhenLeftWith返回) {
    // IF NOT EXISTS and OR IGNORE let the setup work whether or not the database already has the
    // table or some of these nodes.
    car()->exec("CREATE TABLE IF NOT EXISTS 商品分类 (父代号 TEXT COLLATE NOCASE, 代号 TEXT COLLATE NOCASE UNIQUE, "
                "名称 TEXT COLLATE NOCASE)");
    car()->exec("INSERT OR IGNORE INTO 商品分类 (父代号, 代号, 名称) VALUES ('', 'C1', '全部'), ('', 'C2', '饮料'), "
                "('C2', 'C2-0001', '果汁')");
    stock({"A1", "可乐", "甲", 1, 0, "C2"});
    stock({"B1", "面包", "甲", 1, 0, "C3"});
    {
        Frm库存查询单独 w;
        w.Form_Load();
        ASSERT_TRUE(ui::ShowActive(&w));
        EXPECT_EQ(w.listed(), 2);  // the first node stands for all
        w.TreeView1->selectKey("C2");
        w.TreeView1_Click();
        EXPECT_EQ(w.listed(), 1);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    }
    // The state holds the index of the node, 2 for C2, and a new window selects that node and
    // filters by it on its first listing.
    EXPECT_EQ(GetStateInt("库存品种查询分类索引"), 2);
    Frm库存查询单独 again;
    again.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&again));
    EXPECT_EQ(again.TreeView1->selectedKey(), "C2");
    EXPECT_EQ(again.listed(), 1);
}

TEST_F(StockMiscTest, CostColumnWithThePurchasingRightShowsTheFormattedCost) {
    auto c = car();
    c->exec("INSERT INTO 员工档案 (姓名, 汽配采购) VALUES ('甲', 1)");
    CurEmployeeId = std::int32_t(c->lastInsertId());
    stock({"A1", "可乐", "甲", 1, 12.5});
    Decimals = 1;
    Frm库存查询单独 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    EXPECT_GT(w.MSFlexGrid1->colWidthTwips(9), 0);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 9), "12.5");
    // isVisible() is false for a child of any window that is not shown, so this says something
    // only after ShowActive.
    EXPECT_FALSE(w.Text4->isVisible());  // no 汽配销售: no price fields
}

// ---- stock list printout

// Every text drawn on the printout's first page: header, heading row, rows and footer.
QStringList pageTexts(const Frm库存查询打印& w) { return w.document().textsOnPage(1); }

TEST_F(StockMiscTest, PrintoutHasOneRowPerWarehouseInTheListsOrderUnderTheBusinessName) {
    stock({"A1", "可乐", "甲", 5});
    stock({"A1", "可乐", "乙", 0});
    stock({"A1", "可乐", "丙", -2});
    stock({"B1", "雪碧", "甲", 1});
    goods::StockListWhere.code = "A";
    goods::StockListWhere.sort = goods::SortEntry;
    Frm库存查询打印 w;
    w.Form_Load();
    ASSERT_TRUE(w.drawn());
    const QStringList t = pageTexts(w);
    EXPECT_EQ(t.count("库存表"), 1);
    EXPECT_TRUE(t.contains("甲") && t.contains("乙"));
    EXPECT_FALSE(t.contains("丙"));   // a negative quantity is never listed
    EXPECT_FALSE(t.contains("雪碧"));
    EXPECT_FALSE(t.contains("价格"));  // no 汽配采购: eleven columns
    // SortEntry keeps the order of entry, and 甲 was stored before 乙.
    EXPECT_LT(t.indexOf("甲"), t.indexOf("乙"));
    EXPECT_TRUE(t.contains("第1页"));

    ShopName = "翎岫";
    w.ShowImage();
    EXPECT_TRUE(pageTexts(w).contains("翎岫库存表"));
}

TEST_F(StockMiscTest, PrintoutCarriesTheFormattedCostWithThePurchasingRightAndHidesZeroWidthColumns) {
    auto c = car();
    c->exec("INSERT INTO 员工档案 (姓名, 汽配采购) VALUES ('甲', 1)");
    CurEmployeeId = std::int32_t(c->lastInsertId());
    stock({"A1", "可乐", "甲", 5, 2.456});
    car()->exec("UPDATE 库存表 SET 车型='轿车'");
    Decimals = 2;
    Frm库存查询打印 w;
    w.Form_Load();
    ASSERT_TRUE(w.drawn());
    QStringList t = pageTexts(w);
    EXPECT_TRUE(t.contains("价格"));
    EXPECT_TRUE(t.contains("2.46"));
    EXPECT_FALSE(t.contains("轿车"));  // 车型 has width 0
    EXPECT_TRUE(t.contains("可乐"));

    // The layout changed in its dialog redraws at once; 名称 at width 0 no longer prints.
    ui::OnModal("Frm常用数据打印宽度", [](QDialog* d) {
        auto* dlg = dynamic_cast<Frm常用数据打印宽度*>(d);
        dlg->box("名称")->setText("0");
        dlg->SmartNetXpButton确认_Click();
    });
    // The dialog is modal and would hold up this call, so the hook that fills it in and confirms
    // it has to be registered first.
    w.SmartNetXpButton设置宽度_Click();
    EXPECT_FALSE(pageTexts(w).contains("可乐"));
}

TEST_F(StockMiscTest, AnEmptySelectionDrawsNothing) {
    stock({"A1", "可乐", "甲", 5});
    // The stock row is in 甲, so the table is not empty; only the selection is.
    goods::StockListWhere.warehouse = "乙";
    Frm库存查询打印 w;
    w.Form_Load();
    EXPECT_FALSE(w.drawn());
    EXPECT_TRUE(w.document().isEmpty());
}

}  // namespace
