/*
 * Drives the stock item editor against the car database through its click, Enter and lost-focus
 * handlers and through key presses, then checks what it shows, what it stored and which message it
 * gave. A test inserts rows, and open() hands the editor its list filter and row through the
 * globals goods::ListWhere and StockId before loading it. The editor reports back the same way:
 * StockId follows the row shown, and StockChanged tells that stock data was touched. Because these
 * globals outlive a test, the fixture resets them around each one. The closing test calls the
 * abbreviation function directly, without a window.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/Frm库存编辑.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <functional>

namespace {

// OFFSET 30 skips thirty rows, so this is the 31st parameter in rowid order. The adding test sets
// that same row to 1000 and expects 1001 here after one new item.
QString counter() { return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30").toString(); }

// A column name cannot be bound as a parameter, so it is spliced in between double quotes while
// the id is bound. Pass only literal column names.
QVariant column(qint64 id, const QString& col) {
    return car()->scalar(QStringLiteral("SELECT \"%1\" FROM 库存表 WHERE 编号=?").arg(col), {id});
}

// One stock row: code, name, warehouse, quantity; the rest as the test sets it afterwards.
qint64 item(const QString& code, const QString& name, const QString& warehouse = "总仓", double qty = 0) {
    // The amount is twice the quantity, so a row of 5 holds 10; the walking test relies on this to
    // see that a save leaves both alone.
    return AddStockRow({{"编码", code}, {"名称", name}, {"仓库", warehouse}, {"数量", qty}, {"金额", qty * 2}});
}

// Sets characters up in the local dictionary. The old entry is deleted first, so repeated calls
// leave no duplicates, and a null pinyin leaves the character with no entry at all, as the
// learning test needs.
void dictionary(std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto l = local();
    for (auto [ch, pinyin] : rows) {
        l->exec("DELETE FROM 字典 WHERE 字=?", {QString::fromUtf8(ch)});
        if (pinyin) l->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString::fromUtf8(ch), QString::fromUtf8(pinyin)});
    }
}

// Owns the one editor a test has open at a time and keeps the globals it shares with its opener
// from leaking between tests.
class ItemEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        goods::ListWhere = {};
        StockId = 0;
        StockChanged = false;
        PriceRates = {0, 0, 0};
        SysChoice = {};
    }
    void TearDown() override {
        UnregisterWindow("Frm商品分类选择");
        goods::ListWhere = {};
        StockId = 0;
        PriceRates = {0, 0, 0};
        SysChoice = {};
        w_.reset();
        WindowTest::TearDown();
    }
    // The editor as its opener loads it, on the list and the row given.
    Frm库存编辑& open(qint64 id, goods::ItemFilter list = {}) {
        // Filter and row id must be in place before Form_Load, which picks the row to show from
        // them.
        goods::ListWhere = std::move(list);
        StockId = std::int32_t(id);
        // The new window is built before the assignment destroys the previous one. A reference
        // returned by an earlier open() dangles from here on, so a test that opens twice must go
        // on with the new one.
        w_ = std::make_unique<Frm库存编辑>();
        w_->Form_Load();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    std::unique_ptr<Frm库存编辑> w_;
};

// ---- opening and showing ----

TEST_F(ItemEditorTest, OpensOnTheNamedRowOfTheListWithTheFocusInTheCode) {
    item("A1", "可乐");
    const qint64 b = item("B2", "雪碧");
    // item() fills only five columns, so the fields checked below are written directly. 特价结束日期 is
    // left out on purpose of the date check further down.
    car()->exec("UPDATE 库存表 SET 成本=2.5, 另售价=4, 营业额提成率=3, 颜色='红', 车型='轿车', 特价开始日期='2026-02-03' "
                "WHERE 编号=?", {b});
    car()->exec("INSERT INTO 颜色 (颜色) VALUES ('红'), ('蓝')");
    Frm库存编辑& w = open(b);
    EXPECT_EQ(w.windowTitle(), "库存编辑");
    EXPECT_EQ(w.Text编码->text(), "B2");
    EXPECT_EQ(w.Text名称->text(), "雪碧");
    EXPECT_EQ(w.Text成本->text(), "2.5");
    EXPECT_EQ(w.Text另售价->text(), "4");
    EXPECT_EQ(w.Text营业额提成率->text(), "3");
    EXPECT_EQ(w.DBCombo颜色->text(), "红");
    // Both rows of the colour table are offered, not just the colour the item has.
    EXPECT_EQ(w.DBCombo颜色->count(), 2);
    EXPECT_EQ(w.DBCombo车型->text(), "轿车");
    EXPECT_FALSE(w.DBCombo车型->isVisible());
    EXPECT_EQ(w.DTPicker开始日期->value(), QDate(2026, 2, 3));
    EXPECT_EQ(w.DTPicker结束日期->value(), QDate::currentDate());  // empty dates show today
    EXPECT_FALSE(w.Text特价->isEnabled());  // 启动特价 not ticked
    EXPECT_EQ(w.statusBar()->panelText(1), "翎岫软件");
    EXPECT_EQ(QApplication::focusWidget(), w.Text编码);
    // Positions count from zero: A1 is 0 and B2 is 1, which shows that the editor found the row
    // within the list and did not simply load it alone.
    EXPECT_EQ(w.listPosition(), 1);
    EXPECT_FALSE(StockChanged);

    w.Check启动特价->click();
    EXPECT_TRUE(w.Text特价->isEnabled());
    EXPECT_TRUE(w.DTPicker结束时间->isEnabled());

    // The picker's 新增 is opened by name.
    RegisterAreaWindows();
    EXPECT_NE(FindWindow("Frm库存编辑"), nullptr);
}

// ---- saving and walking ----

TEST_F(ItemEditorTest, WalkingSavesEachRowAsTypedAndStaysAtBothEnds) {
    const qint64 a = item("A1", "可乐", "总仓", 5);
    const qint64 b = item("B2", "雪碧");
    item("C3", "芬达", "分仓");  // outside the list
    goods::ItemFilter list;
    list.where("仓库=?", {"总仓"});
    Frm库存编辑& w = open(0, list);  // 0: the first row of the list
    EXPECT_EQ(StockId, a);

    // Text that starts with a number is stored as that number, an empty field as 0, and
    // surrounding blanks are ignored. Text with no number in front is a different case, refused
    // further down.
    struct Case { QString typed; double stored; } prices[] = {{"12abc", 12}, {"", 0}, {" 7.5 ", 7.5}};
    for (const Case& k : prices) {
        w.Text批发价->setText(k.typed);
        w.Text名称->setText("可口可乐");
        // There is no row before the first, so this command works as a plain save and the loop can
        // go on with the same row.
        w.SmartNetXpButton向前_Click();  // the first row: saved, and it stays
        EXPECT_EQ(StockId, a);
        EXPECT_DOUBLE_EQ(column(a, "批发价").toDouble(), k.stored) << k.typed.toStdString();
    }
    EXPECT_EQ(column(a, "名称").toString(), "可口可乐");
    EXPECT_DOUBLE_EQ(column(a, "数量").toDouble(), 5);  // the stock stays as it was
    EXPECT_DOUBLE_EQ(column(a, "金额").toDouble(), 10);
    EXPECT_TRUE(StockChanged);

    w.SmartNetXpButton向后_Click();
    EXPECT_EQ(StockId, b);
    EXPECT_EQ(w.Text编码->text(), "B2");
    // After a walk the focus is in 型号, whereas opening the window puts it in 编码.
    EXPECT_EQ(QApplication::focusWidget(), w.Text型号);
    w.Text型号->setText("M1");
    w.SmartNetXpButton向后_Click();  // the last row of the list: saved, and it stays
    EXPECT_EQ(StockId, b);
    EXPECT_EQ(column(b, "型号").toString(), "M1");

    // A price without any number is refused with its message, and nothing is stored.
    w.Text代理价->setText("abc");
    w.Text型号->setText("M2");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "代理价必须是数字,请重新输入!");
    EXPECT_TRUE(w.isVisible());
    // 型号 was valid, yet it still reads M1: one refused field holds back the whole row, not just
    // itself.
    EXPECT_EQ(column(b, "型号").toString(), "M1");
    w.Text代理价->setText("3");
    w.SmartNetXpButton确认_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(column(b, "型号").toString(), "M2");
}

// The prices, the cost and the commission per unit are amounts: stored at the cent, refused above
// 99,999,999.99 and typed that long; the stock limits are quantities, refused above the same
// ("1e20" fits their four characters).
TEST_F(ItemEditorTest, MoneyAndLimitFieldsAreStoredAtTheirDecimalsAndRefusedAboveTheLargestAmount) {
    const qint64 a = item("A1", "可乐", "总仓", 5);
    Frm库存编辑& w = open(a);
    // Each box is a pointer to the window's member, so the table can be written without a window
    // and w.*k.box yields the actual field. Halves are not rounded away from zero: 12.345 is
    // stored as 12.34 and -0.005 as 0. Refused cases expect the 0 the column already held, so 1e99
    // for 上限 has to come before 9999; the other way round the column would still hold 9999.
    const struct Case {
        QLineEdit* Frm库存编辑::*box;
        const char* column;
        const char *typed, *message;
        double stored;
    } cases[] = {
        {&Frm库存编辑::Text另售价, "另售价", "12.345", "", 12.34},
        {&Frm库存编辑::Text代理价, "代理价", "99999999.99", "", 99999999.99},
        {&Frm库存编辑::Text成本, "成本", "-0.005", "", 0},
        {&Frm库存编辑::Text数量提成额, "数量提成额", "100000000", "数量提成额不能超过99999999.99,请重新输入!", 0},
        {&Frm库存编辑::Text批发价, "批发价", "99999999.995", "批发价不能超过99999999.99,请重新输入!", 0},
        {&Frm库存编辑::Text上限, "上限", "1e99", "上限不能超过99999999.99,请重新输入!", 0},
        {&Frm库存编辑::Text上限, "上限", "9999", "", 9999},
        {&Frm库存编辑::Text下限, "下限", "1e20", "下限不能超过99999999.99,请重新输入!", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Accepted cases expect an empty last message, which only works if the previous case's
        // refusal is cleared first.
        ui::ClearShownMessages();
        (w.*k.box)->selectAll();
        // The text is typed over the selection as a user would, so a field too short for its
        // largest value would show up in the next check as a cut text.
        ui::TypeText(w.*k.box, k.typed);
        EXPECT_EQ((w.*k.box)->text(), k.typed);  // typed whole
        // The list has a single row, so walking back saves it and stays on it.
        w.SmartNetXpButton向前_Click();
        EXPECT_EQ(ui::LastMessage(), k.message);
        EXPECT_EQ(column(a, k.column).toDouble(), k.stored);
        (w.*k.box)->setText("0");
    }
}

// Even 取消 is held back by a missing code or warehouse, so it is no way out of a half-filled form.
// Each refusal leaves the window open, which lets one window serve all twelve combinations.
TEST_F(ItemEditorTest, TheCodeAndTheWarehouseAreRequiredBeforeEveryCommand) {
    const qint64 a = item("A1", "可乐");
    Frm库存编辑& w = open(a);
    // A code made of blanks counts as missing, just like an empty one.
    struct Case { QString code, warehouse, message; } cases[] = {
        {"", "总仓", "您必须输入商品的编号!"}, {"  ", "总仓", "您必须输入商品的编号!"}, {"A1", "", "您必须选择仓库名称!"}};
    for (const Case& k : cases) {
        w.Text编码->setText(k.code);
        w.DBCombo仓库->setText(k.warehouse);
        for (auto command : {&Frm库存编辑::SmartNetXpButton取消_Click, &Frm库存编辑::SmartNetXpButton确认_Click,
                             &Frm库存编辑::SmartNetXpButton向后_Click, &Frm库存编辑::SmartNetXpButton添加_Click}) {
            ui::ClearShownMessages();
            (w.*command)();
            EXPECT_EQ(ui::LastMessage(), k.message);
            EXPECT_TRUE(w.isVisible());
        }
    }
    // 添加 was among the refused commands; a count of 1 shows that it inserted nothing.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);
    EXPECT_EQ(column(a, "编码").toString(), "A1");
    EXPECT_EQ(column(a, "仓库").toString(), "总仓");
    EXPECT_FALSE(StockChanged);
}

// The form was loaded with 可乐, and the name is changed in the database behind its back. The save
// must then neither overwrite 雪碧 nor keep the typed 芬达: the form reloads the stored row.
TEST_F(ItemEditorTest, ASaveRefusedForAnotherWorkstationsChangeShowsTheStoredRow) {
    const qint64 a = item("A1", "可乐");
    Frm库存编辑& w = open(a);
    w.Text名称->setText("芬达");
    car()->exec("UPDATE 库存表 SET 名称='雪碧' WHERE 编号=?", {a});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "数据已被其他工作站修改,请重新读取后再试!");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text名称->text(), "雪碧");
    EXPECT_EQ(column(a, "名称").toString(), "雪碧");
}

// ---- adding ----

TEST_F(ItemEditorTest, AddingSavesTheRowFirstAndTheNewItemInheritsItsClassification) {
    const qint64 a = item("A1", "可乐");
    car()->exec("UPDATE 库存表 SET 车型='轿车', 成本=3 WHERE 编号=?", {a});
    // Sets the row that counter() reads, so the next code handed out is 1001.
    car()->exec("UPDATE 基本参数 SET 内容='1000' WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30)");
    // Stands in for the category picker: instead of showing a window it sets the two globals from
    // which the editor takes the choice.
    RegisterWindow("Frm商品分类选择", [] {
        PickedCatName = "饮料";
        PickedCatCode = "C1-0002";
    });
    Frm库存编辑& w = open(a);
    w.Command分类_Click();
    EXPECT_EQ(w.Text分类->text(), "饮料");
    // These values are only typed, not yet stored. The new item can inherit them only because 添加
    // saves the edited row first.
    w.DBCombo仓库->setText("分仓");
    w.DBCombo产地->setText("广州");
    w.DBCombo品牌->setText("可口");
    w.DBCombo单位->setText("瓶");
    w.SmartNetXpButton添加_Click();

    EXPECT_EQ(column(a, "分类代码").toString(), "C1-0002");  // the edited row saved first
    EXPECT_EQ(column(a, "仓库").toString(), "分仓");
    ASSERT_NE(StockId, a);
    const goods::StockRow added = *goods::FindItem(StockId);
    EXPECT_EQ(added.text("编码"), "1001");
    EXPECT_EQ(counter(), "1001");
    // Compared with the stored source row rather than with literals, so this covers both the
    // values just typed and 车型, which was set in the database and has no visible field.
    for (const char* col : {"分类", "分类代码", "仓库", "车型", "产地", "品牌", "单位"})
        EXPECT_EQ(added.text(col), goods::FindItem(a)->text(col)) << col;
    EXPECT_EQ(added.text("名称"), "");
    // The source row has a cost of 3, so the 0 here proves that amounts are not carried over with
    // the classification.
    for (const char* col : {"成本", "数量", "金额", "另售价", "特价"}) EXPECT_EQ(added.number(col), 0) << col;
    EXPECT_EQ(w.Text编码->text(), "1001");
    EXPECT_EQ(w.Text分类->text(), "饮料");
    EXPECT_EQ(QApplication::focusWidget(), w.Text编码);
    EXPECT_TRUE(StockChanged);

    // The new row is walked and saved like any other.
    w.Text名称->setText("新货");
    // The new row comes after the old one in the list, so walking back saves it and lands on the
    // first item.
    w.SmartNetXpButton向前_Click();
    EXPECT_EQ(goods::FindItem(added.id())->text("名称"), "新货");
    EXPECT_EQ(StockId, a);
}

TEST_F(ItemEditorTest, ARowJustAddedAndLeftAsItCameGoesAgainOnCancel) {
    const qint64 a = item("A1", "可乐");
    const auto count = [] { return car()->scalar("SELECT count(*) FROM 库存表").toInt(); };
    // 添加, Esc in the code field, 取消: no empty goods row is left.
    Frm库存编辑& w = open(a);
    w.SmartNetXpButton添加_Click();
    ASSERT_EQ(count(), 2);
    // Esc in an untouched field already acts as 取消, so the call after it runs on a window that has
    // been left. The count must end at 1: the added row goes once and the old one stays.
    ui::PressKey(w.Text编码, Qt::Key_Escape);
    w.SmartNetXpButton取消_Click();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(StockChanged);
    // A name typed into it: the row stays as it was stored, unsaved typing dropped as 取消 drops it.
    Frm库存编辑& again = open(a);
    again.SmartNetXpButton添加_Click();
    const qint64 added = StockId;
    // The typed name is never stored, but it is enough to count the row as filled in, so the row
    // is kept.
    again.Text名称->setText("新货");
    again.SmartNetXpButton取消_Click();
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(goods::FindItem(added));
    // A row the stock window has just added, opened on and left untouched, goes as well.
    const qint64 listed = item("B1", "");
    // Marks the row as new from outside the editor, the way its own 添加 is not involved here. The
    // mark is what lets 取消 remove it.
    MarkNewRow("库存表", listed);
    open(listed).SmartNetXpButton取消_Click();
    EXPECT_FALSE(goods::FindItem(listed));
    // An old row is never taken for a new one.
    open(a).SmartNetXpButton取消_Click();
    EXPECT_TRUE(goods::FindItem(a));
}

TEST_F(ItemEditorTest, EveryWayOutOfARowJustAddedAndNeverFilledTakesItAway) {
    const qint64 a = item("A1", "可乐");
    const auto count = [] { return car()->scalar("SELECT count(*) FROM 库存表").toInt(); };
    // Each way leaves a window that shows a freshly added, untouched row; the loop below then
    // makes the same checks for all of them.
    struct Way {
        const char* what;
        std::function<void(Frm库存编辑&)> leave;
    } ways[] = {
        // Esc off the fields never closes the editor: the new row stays shown, and the way out
        // that follows takes it.
        {"Esc at the window, then the close button", [](Frm库存编辑& w) {
             // Moves the focus off the fields first, because Esc in an untouched field would leave
             // the editor.
             w.SmartNetXpButton取消->setFocus();
             ui::PressKey(&w, Qt::Key_Escape);
             ui::PressKey(w.SmartNetXpButton取消, Qt::Key_Escape);
             EXPECT_TRUE(w.isVisible());
             EXPECT_EQ(w.shownId(), StockId);
             static_cast<QWidget&>(w).close();
         }},
        // Esc in a field with nothing to put back is 取消.
        {"Esc in the code field as it came", [](Frm库存编辑& w) { ui::PressKey(w.Text编码, Qt::Key_Escape); }},
        {"Esc in the name field, typed into and put back, then Esc again", [](Frm库存编辑& w) {
             // The field must get the focus before the text changes, since Esc puts back what it
             // held at that moment. The first Esc restores the empty name, and the second finds
             // nothing to restore and leaves.
             w.Text名称->setFocus();
             w.Text名称->setText("乱打");
             ui::PressKey(w.Text名称, Qt::Key_Escape);
             EXPECT_TRUE(w.isVisible());
             ui::PressKey(w.Text名称, Qt::Key_Escape);
         }},
        {"the close button", [](Frm库存编辑& w) { static_cast<QWidget&>(w).close(); }},
        {"Esc at the window, then 取消", [](Frm库存编辑& w) {
             ui::PressKey(&w, Qt::Key_Escape);
             w.SmartNetXpButton取消_Click();
         }},
        {"取消", [](Frm库存编辑& w) { w.SmartNetXpButton取消_Click(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        StockChanged = false;
        // Starts again from the old row with a new window each time, so the count before leaving
        // is 2 only if the previous way cleaned up after itself.
        Frm库存编辑& w = open(a);
        w.SmartNetXpButton添加_Click();
        ASSERT_EQ(count(), 2);
        const qint64 added = StockId;
        way.leave(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(goods::FindItem(added));
        EXPECT_TRUE(goods::FindItem(a));
        EXPECT_TRUE(StockChanged);
    }
    // A row filled in stays whichever way the window is left.
    Frm库存编辑& w = open(a);
    w.SmartNetXpButton添加_Click();
    const qint64 added = StockId;
    w.Text名称->setText("新货");
    static_cast<QWidget&>(w).close();
    EXPECT_TRUE(goods::FindItem(added));
}

// ---- deleting ----

TEST_F(ItemEditorTest, OnlyARowWithoutStockIsDeletedAndTheWindowMovesOnOrCloses) {
    const qint64 a = item("A1", "可乐");
    const qint64 b = item("B2", "雪碧", "总仓", 5);
    const qint64 c = item("C3", "芬达");
    Frm库存编辑& w = open(b);
    // A quantity of 5 blocks the deletion whatever the user would answer, so no answer is scripted
    // here.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "'雪碧' 必须数量为零才能删除!");
    EXPECT_TRUE(goods::FindItem(b));
    EXPECT_FALSE(StockChanged);

    // The last row of the list: after it goes, the one before it is shown.
    w.SmartNetXpButton向后_Click();
    ASSERT_EQ(StockId, c);
    // Reset after the walk, so that the flag checked below can only come from the commands that
    // follow.
    StockChanged = false;
    // The answer has to be scripted before the click, because the confirmation is asked inside the
    // handler.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除'芬达'");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_TRUE(goods::FindItem(c));
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_FALSE(goods::FindItem(c));
    EXPECT_EQ(StockId, b);
    EXPECT_EQ(w.Text名称->text(), "雪碧");
    EXPECT_TRUE(StockChanged);

    // The first row: the next one takes its place.
    car()->exec("UPDATE 库存表 SET 数量=0 WHERE 编号=?", {b});
    w.SmartNetXpButton向前_Click();
    ASSERT_EQ(StockId, a);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(StockId, b);
    // The only row left: the window closes.
    ui::ScriptAnswers({ui::Answer::Yes});
    StockChanged = false;
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 0);
    EXPECT_FALSE(w.isVisible());
    // Closing because nothing is left to show counts as rejected, yet StockChanged is still set,
    // so the opener cannot judge by the result alone whether rows changed.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(StockChanged);
}

// ---- the code test ----

TEST_F(ItemEditorTest, ACodeAnotherRowOfTheWarehouseHoldsIsWarnedAboutAndStillSaved) {
    item("A100", "可乐", "分仓");
    const qint64 mine = item("B1", "雪碧", "总仓");
    Frm库存编辑& w = open(mine);
    w.Text编码->setFocus();

    // Another warehouse's code passes.
    ui::ClearShownMessages();
    w.Text编码->setText("A100");
    ui::PressKey(w.Text编码, Qt::Key_Return);
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(QApplication::focusWidget(), w.Text型号);

    // The switch off: no test at all.
    item("A100", "芬达", "总仓");
    w.Text编码->setFocus();
    ui::PressKey(w.Text编码, Qt::Key_Return);
    EXPECT_TRUE(ui::ShownMessages().empty());

    // Element 8 of SysChoice turns the duplicate test on; SetUp leaves it off.
    SysChoice[8] = true;
    w.Text编码->setFocus();
    // The blanks are trimmed before the lookup, as the message with <A100> shows. The warning also
    // returns the focus to the code instead of letting Enter move on to 型号.
    w.Text编码->setText(" A100 ");
    ui::PressKey(w.Text编码, Qt::Key_Return);
    EXPECT_EQ(ui::LastMessage(), "<A100>编码已存在,请设置新的编码!");
    EXPECT_EQ(QApplication::focusWidget(), w.Text编码);
    EXPECT_EQ(StockId, mine);  // the row edited is still the one shown

    // With the warehouse field empty any warehouse counts; leaving it empty also warns about the code.
    w.DBCombo仓库->setText("");
    ui::ClearShownMessages();
    w.Text编码_LostFocus();
    EXPECT_EQ(ui::LastMessage(), "<A100>编码已存在,请设置新的编码!");
    w.Text编码->setText("");
    w.Text编码_LostFocus();
    EXPECT_EQ(ui::LastMessage(), "您必须输入商品的编号!");

    w.Text编码->setText("A100");
    w.DBCombo仓库->setText("总仓");
    // The duplicate test only warns: 确认 stores the code although another row of 总仓 has it.
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(column(mine, "编码").toString(), "A100");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// ---- computed fields ----

TEST_F(ItemEditorTest, EnterInTheCostSetsThePricesByTheMarkupsAndInTheNameTheAbbreviation) {
    const qint64 a = item("A1", "可乐");
    Frm库存编辑& w = open(a);
    // The rates are percentages added to the cost, in the order wholesale, agent, retail. A cost
    // of 10 at 20, 30 and 50 gives 12.00, 13.00 and 15.00; zero rates give the cost itself.
    // "3.2abc" is read as 3.2, so 15, 10 and 30 give 3.68, 3.52 and 4.16.
    struct Case { std::array<double, 3> rates; QString cost, wholesale, agent, retail; } cases[] = {
        {{20, 30, 50}, "10", "12.00", "13.00", "15.00"},
        {{0, 0, 0}, "10", "10.00", "10.00", "10.00"},
        {{15, 10, 30}, "3.2abc", "3.68", "3.52", "4.16"}};
    for (const Case& k : cases) {
        PriceRates = k.rates;
        w.Text成本->setText(k.cost);
        w.Text成本_Enter();
        EXPECT_EQ(w.Text批发价->text(), k.wholesale);
        EXPECT_EQ(w.Text代理价->text(), k.agent);
        EXPECT_EQ(w.Text另售价->text(), k.retail);
        EXPECT_EQ(QApplication::focusWidget(), w.Text另售价);
    }

    dictionary({{"苹", "ping"}, {"果", "guo"}, {"汁", "zhi"}});
    // An old abbreviation is put in to show that Enter in the name replaces it. The letters A and
    // B add nothing, and the three characters give their initials: ping, guo, zhi become pgz.
    w.Text代码->setText("old");
    w.Text名称->setText("AB苹果汁");
    w.Text名称_Enter();
    EXPECT_EQ(w.Text代码->text(), "pgz");
    EXPECT_EQ(QApplication::focusWidget(), w.Text规格);
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(column(a, "代码").toString(), "pgz");
    // The retail price from the last case above, which reaches the database only with this save.
    EXPECT_DOUBLE_EQ(column(a, "另售价").toDouble(), 4.16);
}

TEST_F(ItemEditorTest, TheCategoryComesFromThePickerAndDeleteEmptiesIt) {
    const qint64 a = item("A1", "可乐");
    car()->exec("UPDATE 库存表 SET 分类='酒水', 分类代码='C2' WHERE 编号=?", {a});
    // Captured by reference, so the test can change the picker's reply between two calls. An empty
    // answer plays the cancelled picker.
    QString answer;
    RegisterWindow("Frm商品分类选择", [&] {
        PickedCatName = answer;
        PickedCatCode = answer.isEmpty() ? "" : "C3-0001";
    });
    Frm库存编辑& w = open(a);
    w.Command分类_Click();  // cancelled: unchanged
    EXPECT_EQ(w.Text分类->text(), "酒水");
    answer = "果汁";
    w.Command分类_Click();
    EXPECT_EQ(w.Text分类->text(), "果汁");
    EXPECT_EQ(QApplication::focusWidget(), w.Text分类);
    // With one row in the list this saves and stays, so the next step can go on with the same
    // window.
    w.SmartNetXpButton向后_Click();
    EXPECT_EQ(column(a, "分类").toString(), "果汁");
    EXPECT_EQ(column(a, "分类代码").toString(), "C3-0001");

    w.Text分类->setFocus();
    // One key press empties the whole field, and the hidden category code goes with it; otherwise
    // the row would keep a code without a name.
    ui::PressKey(w.Text分类, Qt::Key_Delete);
    EXPECT_EQ(w.Text分类->text(), "");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(column(a, "分类").toString(), "");
    EXPECT_EQ(column(a, "分类代码").toString(), "");
}

TEST_F(ItemEditorTest, EscPutsBackWhatTheFieldHeldWhenItGotTheFocus) {
    const qint64 a = item("A1", "可乐");
    Frm库存编辑& w = open(a);
    w.Text名称->setFocus();
    w.Text名称->setText("乱打");
    ui::PressKey(w.Text名称, Qt::Key_Escape);
    EXPECT_EQ(w.Text名称->text(), "可乐");
    EXPECT_TRUE(w.isVisible());
    // With nothing to put back, Esc leaves as 取消 does, storing nothing.
    w.Text名称->setText("乱打");
    // The first Esc only restores 可乐, the second leaves. The typed text must not reach the
    // database on either.
    ui::PressKey(w.Text名称, Qt::Key_Escape);
    ui::PressKey(w.Text名称, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(goods::FindItem(a)->text("名称"), "可乐");
}

// ---- the abbreviation rule ----

TEST_F(ProgramFolderTest, AbbreviationsSkipSingleByteCharactersAndLearnUnknownOnes) {
    // 夨 is given no entry, so the first lookup below meets a character that the dictionary does
    // not know.
    dictionary({{"苹", "ping"}, {"果", "guo"}, {"汁", "zhi"}, {"夨", nullptr}});
    EXPECT_EQ(PinyinAbbreviation("苹果汁"), "pgz");
    EXPECT_EQ(PinyinAbbreviation("AB苹果汁"), "pgz");
    // An unknown character leaves a blank in its place the first time and is entered in the
    // dictionary with an empty pinyin. The next call finds that entry and adds nothing, hence "p
    // g" first and "pg" afterwards; the order of these checks matters.
    EXPECT_EQ(PinyinAbbreviation("苹夨果"), "p g");
    EXPECT_TRUE(local()->scalar("SELECT 拼音 FROM 字典 WHERE 字='夨'").toString().isEmpty());
    EXPECT_EQ(PinyinAbbreviation("苹夨果"), "pg");
    // The stock window looks at the first 8 characters only.
    EXPECT_EQ(PinyinAbbreviation("ABCDEFGH苹果", 8), "");
    EXPECT_EQ(PinyinAbbreviation("ABCDEFGH苹果"), "pg");
    // Skipped letters still use up the limit: 苹 and 果 are the seventh and eighth characters here,
    // and 汁, the ninth, is left out.
    EXPECT_EQ(PinyinAbbreviation("ABCDEF苹果汁", 8), "pg");
    EXPECT_EQ(PinyinAbbreviation("苹果汁苹果", 8), "pgzp");
}

}  // namespace
