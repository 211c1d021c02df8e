/*
 * Drives the dish edit dialog, the dish picker and the window for automatic order lines against
 * the menu table. The windows talk through shared variables: DishId names the dish to open or the
 * one picked, DataChanged reports a change or a pick, and DishListWhere and CurDept decide which
 * dishes are listed, so a test sets them before Form_Load() or Run(). Calls to other windows go
 * through hooks, which tests replace with functions that set the variables a picker would set.
 * Tests that need real focus or closing work inside a ui::OnModal handler while Run() is waiting.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置自动赠送编辑.h"
#include "setup/Frm系统设置菜单编辑表.h"
#include "setup/Frm系统设置选择菜单.h"
#include "setup/MenuCategories.h"

#include <QApplication>

namespace {

using Dish = Frm系统设置菜单编辑表;
using Picker = Frm系统设置选择菜单;
using Lines = Frm系统设置自动赠送编辑;

// Base fixture of all tests here. It puts the shared variables into a known state, keeps the
// windows' hooks, and offers helpers that insert a dish and read it back from the table instead of
// from the dialog.
class DishTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // An earlier test may have left a filter, a flag or a department behind, and these
        // variables steer what the windows list and report.
        DishListWhere = {};
        DataChanged = false;
        CurDept.clear();
        MainWindowState = 0;
        Decimals = 2;
        // Tests overwrite the hooks on window instances that outlive them, so the originals are
        // kept for TearDown().
        catHook_ = Dish::Instance().openMenuCategoryPicker;
        stockHook_ = Dish::Instance().openStockPicker;
        pickHook_ = Lines::Instance().openDishPicker;
    }
    void TearDown() override {
        // A test's hook may capture its local variables or the fixture itself by reference or
        // pointer. Left in place, it would be called by a later test after those are gone.
        Dish::Instance().openMenuCategoryPicker = catHook_;
        Dish::Instance().openStockPicker = stockHook_;
        Lines::Instance().openDishPicker = pickHook_;
        // The names of the modals that nobody handled go into the failure text.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        Decimals = 0;
        WindowTest::TearDown();
    }
    // Inserts a dish and returns its id. The extra columns and their values must match in number
    // and order: "单价, 单位" with {20, "份"} becomes (名称, 部门, 单价, 单位) VALUES (?, ?, ?, ?). Columns not
    // named take the defaults of the table.
    qint64 dish(const QString& name, const QString& dept, const QString& extra = {}, const db::Params& values = {}) {
        auto c = menu();
        const QString cols = extra.isEmpty() ? QString() : ", " + extra;
        // One mark for each value; the round brackets choose the constructor that takes a count
        // and a text.
        QStringList marks(values.size(), "?");
        // Name and department come first here because they come first in the column list.
        db::Params p{name, dept};
        p.insert(p.end(), values.begin(), values.end());
        c->exec(QStringLiteral("INSERT INTO 菜单表 (名称, 部门%1) VALUES (?, ?%2)")
                    .arg(cols, marks.isEmpty() ? QString() : ", " + marks.join(',')),
                p);
        // The id is asked of the same connection that did the insert, since the last id belongs to
        // a connection.
        return c->lastInsertId();
    }
    // The column name becomes part of the SQL text, so it may be any expression; only the id is
    // bound.
    QVariant col(qint64 id, const QString& column) {
        return menu()->scalar(QStringLiteral("SELECT %1 FROM 菜单表 WHERE 自动编号=?").arg(column), {id});
    }
    // Gives the stored names in the order of the ids passed in, so two dishes can be compared as
    // one text such as "宫保|宫爆".
    QString names(const std::vector<qint64>& ids) {
        QStringList out;
        for (qint64 id : ids) out << col(id, "名称").toString();
        return out.join('|');
    }
    // Opens the dialog without running it modally. It returns the one instance, so a reference
    // from an earlier call shows the newly opened dish as well.
    Dish& openDish(qint64 id) {
        // Has to come before Form_Load(), which takes the dish to show from DishId.
        DishId = std::int32_t(id);
        Dish& d = Dish::Instance();
        d.Form_Load();
        return d;
    }

    // The hooks as they were before the test.
    std::function<void()> catHook_, stockHook_, pickHook_;
};

// ---- dish edit dialog -------------------------------------------------------

TEST_F(DishTest, OpensOnTheDishAndReturnLeavesEverythingAsItWas) {
    // These two places are the choices the combo box is expected to offer further down.
    menu()->exec("INSERT INTO 出品表 (出品地点) VALUES ('厨房'), ('酒吧')");
    const qint64 a = dish("  宫保鸡丁 ", "川菜", "单价, 提成, 折扣, 有效, 时价, 库存索引, 出品, 单位",
                          {28, QVariant(), 1, 1, 0, 7, "酒吧", "份"});
    dish("鱼香肉丝", "川菜");
    // A picture of every column of both dishes, so that the comparison at the end would catch any
    // write, even to a field not shown.
    const db::Rows before = menu()->query("SELECT * FROM 菜单表 ORDER BY 自动编号");
    Dish& d = openDish(a);
    // Shown without the surrounding spaces. The stored name still has them, and the last
    // comparison proves that opening and leaving did not tidy it.
    EXPECT_EQ(d.Txt菜单->text(), "宫保鸡丁");
    EXPECT_EQ(d.Txt单价->text(), "28");
    EXPECT_EQ(d.Text3->text(), "0");  // no commission shows as 0
    // The box is the reverse of the column: 折扣 is stored as 1 here and the box is unchecked.
    EXPECT_FALSE(d.Chk折扣->isChecked());
    EXPECT_TRUE(d.Chk有效->isChecked());
    EXPECT_FALSE(d.Chk时价->isChecked());
    EXPECT_EQ(d.Text4->text(), "7");
    EXPECT_EQ(d.DBCombo1->text(), "酒吧");
    EXPECT_EQ(d.DBCombo1->count(), 2);
    EXPECT_EQ(d.Label自动编号->text(), QString::number(a));
    EXPECT_FALSE(DataChanged);
    d.SmartNetXpButton取消_Click();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(menu()->query("SELECT * FROM 菜单表 ORDER BY 自动编号").rows, before.rows);
}

TEST_F(DishTest, TheListFilterIsValuesAndTheDialogStepsThroughTheSameRows) {
    // The first three rows share the prefix and the department, once in the other letter case. The
    // next three miss by department, by an empty department and by the leading quote.
    const qint64 q1 = dish("'宫保", "A", "拼音, 分类代码", {"gb", "C1"});
    const qint64 q2 = dish("'宫*", "A", "拼音, 分类代码", {"GBX", "C1-1"});
    const qint64 q3 = dish("'宫x", "a", "拼音, 分类代码", {"gx", "C10"});
    dish("'宫保", "B");
    dish("'宫空", "");
    dish("宫保", "A");

    // A quote and an asterisk stand for themselves; letter case is ignored.
    auto listed = [&](const DishListFilter& f) {
        db::Params p;
        std::vector<qint64> ids;
        // DishListSql() returns the statement and puts its values into p; the id is the first
        // column of the result.
        for (const auto& r : menu()->query(DishListSql(f, p), p).rows) ids.push_back(r[0].toLongLong());
        return ids;
    };
    DishListFilter f;
    f.dept = "A";
    f.namePrefix = "'宫";
    f.sort = DishListFilter::Sort::ByName;
    // After the common beginning the names differ in *, x and 保, which sort in this order by
    // character code.
    EXPECT_EQ(listed(f), (std::vector<qint64>{q2, q3, q1}));
    f.namePrefix = "'宫*";
    // As a wildcard the asterisk would have matched the other two names as well.
    EXPECT_EQ(listed(f), std::vector<qint64>{q2});
    f.namePrefix = "'宫";
    f.pinyinPrefix = "gB";
    // The prefix gB finds gb and GBX but not gx, still in the order of the names.
    EXPECT_EQ(listed(f), (std::vector<qint64>{q2, q1}));
    f.pinyinPrefix.clear();
    f.categoryKey = "C1";  // the subtree: C1 and C1-1, not C10
    f.sort = DishListFilter::Sort::ById;
    EXPECT_EQ(listed(f), (std::vector<qint64>{q1, q2}));

    // The dialog lists the same rows and steps through them, storing as it goes.
    f.categoryKey.clear();
    f.sort = DishListFilter::Sort::ByName;
    // Must be set before the dialog opens, because loading builds the list that the step buttons
    // walk through.
    DishListWhere = f;
    Dish& d = openDish(q3);
    EXPECT_EQ(d.listIds(), (std::vector<qint64>{q2, q3, q1}));
    d.Txt单价->setText("12.5元");
    // Stepping stores the shown dish first and then moves on: q3 is in the middle of q2, q3, q1,
    // so the next is q1.
    d.SmartNetXpButton后面_Click();
    EXPECT_EQ(d.currentId(), q1);
    EXPECT_DOUBLE_EQ(col(q3, "单价").toDouble(), 12.5);
    EXPECT_TRUE(DataChanged);
    d.Txt单位->setText("碗");
    d.SmartNetXpButton后面_Click();  // the last dish is stored and stays shown
    EXPECT_EQ(d.currentId(), q1);
    EXPECT_EQ(d.Txt菜单->text(), "'宫保");
    EXPECT_EQ(col(q1, "单位").toString(), "碗");
    // Three steps back from the last of three: to q3, to q2, and the third stays on q2.
    d.SmartNetXpButton前面_Click();
    d.SmartNetXpButton前面_Click();
    d.SmartNetXpButton前面_Click();
    EXPECT_EQ(d.currentId(), q2);
    d.SmartNetXpButton取消_Click();
}

TEST_F(DishTest, SaveStoresTheBoxesAsTypedAndThePickersOnlyFillBoxes) {
    const qint64 a = dish("宫保", "川菜", "分类, 分类代码, 库存索引", {"热菜", "C1", 3});
    Dish& d = openDish(a);
    // Category picker: a pick fills both boxes, a cancel leaves them.
    d.openMenuCategoryPicker = [] {
        PickedMenuCatName = "凉菜";
        PickedMenuCatCode = "C2";
    };
    d.Command2_Click();
    EXPECT_EQ(d.Text5->text(), "凉菜");
    EXPECT_EQ(d.Text6->text(), "C2");
    d.openMenuCategoryPicker = [] {};
    d.Command2_Click();
    EXPECT_EQ(d.Text5->text(), "凉菜");
    // Stock picker: mode 3, and the box takes the picked number only when one was picked.
    int mode = 0;
    // The replacement notes the mode that the dialog set before calling and answers as a picker
    // would, through PickOK and StockId.
    d.openStockPicker = [&] {
        mode = PickMode;
        PickOK = true;
        StockId = 42;
    };
    d.Command1_Click();
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(d.Text4->text(), "42");
    d.openStockPicker = [] {};
    d.Command1_Click();
    EXPECT_EQ(d.Text4->text(), "42");
    // This button takes the stock position away, which the box shows as 0.
    d.Command3_Click();
    EXPECT_EQ(d.Text4->text(), "0");
    d.Text4->setText("42");

    // The number at the start of the text counts, so 5% is stored as 5.
    d.Text3->setText("5%");
    // Together with the check of the column below this fixes the reversal when saving: unchecked
    // is stored as 1.
    d.Chk折扣->setChecked(false);
    d.Chk时价->setChecked(true);
    d.Chk有效->setChecked(false);
    // A price without a number, or cut at a thousands separator, stores nothing and keeps the dialog open.
    for (const char* typed : {"abc", "", "1,000"}) {
        ui::ClearShownMessages();
        d.Txt单价->setText(QString::fromUtf8(typed));
        d.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), QStringLiteral("单价必须是数字,请重新输入!")) << typed;
        // The category was changed in its box earlier but not saved. Finding the old 热菜 here shows
        // that a refused price holds back the whole save and not just the price.
        EXPECT_EQ(col(a, "分类").toString(), QStringLiteral("热菜")) << typed;
        EXPECT_EQ(d.Txt单价->text(), QString::fromUtf8(typed));
    }
    // An amount above the largest is refused as such; the largest is typed whole.
    ui::ClearShownMessages();
    d.Txt单价->clear();
    // Typed key by key, the third decimal is accepted, so the text arrives whole. It lies above
    // 99999999.99 and gets the message about the limit, not the one about a missing number.
    ui::TypeText(d.Txt单价, "99999999.995");
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("单价不能超过99999999.99,请重新输入!"));
    EXPECT_EQ(col(a, "分类").toString(), QStringLiteral("热菜"));
    d.Txt单价->setText(QStringLiteral("18元"));
    d.SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    // The accepted save writes at once what the refused ones held back, including the values that
    // came from the pickers.
    EXPECT_EQ(col(a, "分类").toString(), "凉菜");
    EXPECT_EQ(col(a, "分类代码").toString(), "C2");
    EXPECT_EQ(col(a, "库存索引").toInt(), 42);
    EXPECT_EQ(col(a, "单价").toDouble(), 18);
    EXPECT_EQ(col(a, "提成").toDouble(), 5);
    EXPECT_EQ(col(a, "折扣").toInt(), 1);
    EXPECT_EQ(col(a, "时价").toInt(), 1);
    EXPECT_EQ(col(a, "有效").toInt(), 0);
    EXPECT_EQ(col(a, "部门").toString(), "川菜");  // never written by a save

    // Reads the saved dish into the same dialog, so d below refers to the reloaded window.
    openDish(a);
    d.Chk折扣->setChecked(true);
    ui::PressKey(d.Text5, Qt::Key_Delete);  // Del clears the category and its key
    EXPECT_TRUE(d.Text5->text().isEmpty() && d.Text6->text().isEmpty());
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(col(a, "折扣").toInt(), 0);
    EXPECT_TRUE(col(a, "分类代码").toString().isEmpty());
}

TEST_F(DishTest, TheGoodsPickerIsReachedByItsClassName) {
    RegisterWindow("Frm选择库存名称", [] {
        // Reports a pick only in mode 3, so the 77 below also proves that the dialog set the mode
        // first. No hook is replaced in this test, so the call takes the dialog's ordinary route
        // to the registered window.
        PickOK = PickMode == 3;
        StockId = 77;
    });
    const qint64 a = dish("宫保", "川菜");
    Dish& d = openDish(a);
    d.Command1_Click();
    EXPECT_EQ(d.Text4->text(), "77");
    // The registration would otherwise go on handing out 77 after this test, so it is replaced by
    // one that picks nothing.
    RegisterWindow("Frm选择库存名称", [] { PickOK = false; });
    d.SmartNetXpButton取消_Click();
}

TEST_F(DishTest, AnAddedDishTakesTheLoadedValuesAndStaysTheOneSavedUnderAFilter) {
    const qint64 a = dish("宫保", "川菜", "分类, 分类代码, 单位", {"热菜", "C1", "份"});
    const qint64 b = dish("宫爆", "川菜");
    // Both conditions matter later: the added dish gets the department but a name outside the
    // prefix.
    DishListWhere.dept = "川菜";
    DishListWhere.namePrefix = "宫";
    Dish& d = openDish(a);
    d.openMenuCategoryPicker = [] {
        PickedMenuCatName = "凉菜";
        PickedMenuCatCode = "C2";
    };
    // Changes the boxes only. The add that follows has to store this in the shown dish and still
    // give the new dish the category that was loaded.
    d.Command2_Click();
    d.SmartNetXpButton添加_Click();
    EXPECT_EQ(col(a, "分类").toString(), "凉菜");  // the shown dish was stored first
    const qint64 n = d.currentId();
    // The new dish has the highest id, so it is neither of the two that were there before.
    ASSERT_GT(n, b);
    EXPECT_TRUE(DataChanged);
    EXPECT_TRUE(d.Txt菜单->text().isEmpty());
    const db::Rows row = menu()->query(
        "SELECT 分类, 分类代码, 部门, 单位, 单价, 折扣, 提成, 有效, 时价, 库存索引 FROM 菜单表 WHERE 自动编号=?", {n});
    ASSERT_EQ(row.size(), 1u);
    // Category, key, department and unit are those the first dish had when it was loaded: 热菜 and
    // C1, not the 凉菜 and C2 picked since. The rest are starting values, with the new dish valid
    // and without a price.
    EXPECT_EQ(row.rows[0],
              (std::vector<QVariant>{"热菜", "C1", "川菜", "份", 0.0, qint64(0), 0.0, qint64(1), qint64(0), qint64(0)}));

    // Its name leaves the list's conditions, yet every save writes this dish.
    d.Txt菜单->setText("新菜");
    // Stepping away stores the name. The dish now fails the filter, since 新菜 does not begin with
    // 宫.
    d.SmartNetXpButton前面_Click();
    EXPECT_EQ(col(n, "名称").toString(), "新菜");
    EXPECT_NE(d.currentId(), n);
    // Coming back works because the dialog steps through the list it holds and does not query
    // again with the filter.
    d.SmartNetXpButton后面_Click();
    EXPECT_EQ(d.currentId(), n);
    d.Txt菜单->setText("新菜2");
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(col(n, "名称").toString(), "新菜2");
    // The neighbours kept their names, so no save went to the wrong dish.
    EXPECT_EQ(names({a, b}), "宫保|宫爆");
    // Named with the mouse, never through Enter: saved with the pinyin of its name all the same.
    EXPECT_EQ(col(n, "拼音").toString(), PinyinAbbreviation("新菜2").left(4));
    // Without this the comparison above would also pass if both abbreviations were empty.
    EXPECT_FALSE(col(n, "拼音").toString().isEmpty());
}

TEST_F(DishTest, DeleteAsksThenMovesOnAndTheLastDeletionClosesTheDialog) {
    const qint64 a = dish("宫保", "川菜");
    const qint64 b = dish("鱼香", "川菜");
    const qint64 c = dish("回锅", "川菜");
    // Set directly instead of through openDish(), because Run() below does the loading.
    DishId = std::int32_t(b);
    // Starts as true, so the check after Run() also fails if the handler was never called.
    bool stillOpen = true;
    ui::OnModal("Frm系统设置菜单编辑表", [&](QDialog*) {
        Dish& d = Dish::Instance();
        ui::ScriptAnswers({ui::Answer::No});
        d.SmartNetXpButton删除_Click();
        const ui::ShownMessage m = ui::ShownMessages().back();
        EXPECT_EQ(m.text, "是否确定删除鱼香?");
        EXPECT_EQ(m.title, "菜单删除确认");
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_FALSE(DataChanged);
        // Two answers for the two deletions that follow; they are used up in order.
        ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
        d.SmartNetXpButton删除_Click();
        // The list was a, b, c. Deleting b leads to c, deleting c leads back to a, and deleting a
        // leaves nothing to show.
        EXPECT_EQ(d.currentId(), c);  // the next one
        d.SmartNetXpButton删除_Click();
        EXPECT_EQ(d.currentId(), a);  // the last went, so the previous one
        EXPECT_EQ(d.Txt菜单->text(), "宫保");
        ui::ScriptAnswers({ui::Answer::Yes});
        d.SmartNetXpButton删除_Click();
        // Read while the handler is still running, so it shows that the deletion itself closed the
        // dialog and not the end of the handler.
        stillOpen = d.isVisible();
    });
    Dish::Run();
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(menu()->scalar("SELECT COUNT(*) FROM 菜单表").toInt(), 0);
}

TEST_F(DishTest, FieldKeysPinyinOnEnterAndEscPutsBackTheFocusText) {
    const QString name = QStringLiteral("宫保鸡丁");
    const QString expected = PinyinAbbreviation(name);
    // Conditions for the last check: a save keeps at most four characters of an abbreviation, so
    // only one of this length and without spaces can be compared unchanged.
    ASSERT_EQ(expected.size(), 4);
    ASSERT_FALSE(expected.contains(' '));
    // The stored abbreviation is wrong for the name on purpose, so it can be seen whether a key
    // recomputed it.
    const qint64 a = dish(name, "川菜", "拼音, 单位", {"zz", "份"});
    DishId = std::int32_t(a);
    ui::OnModal("Frm系统设置菜单编辑表", [&](QDialog*) {
        Dish& d = Dish::Instance();
        // Real keyboard focus needs a shown window, which is why this test works inside the modal
        // run.
        EXPECT_EQ(QApplication::focusWidget(), d.Txt菜单);
        ui::Window::focusField(d.Txt编号);  // leaving by Tab or mouse keeps the abbreviation
        EXPECT_EQ(d.Text2->text(), "zz");
        ui::Window::focusField(d.Txt菜单);
        EXPECT_EQ(d.statusBar()->panelText(1), "F1:帮助     回车:下一项");
        // Enter does two things here: it recomputes the abbreviation from the name and moves to
        // the next field.
        ui::PressKey(d.Txt菜单, Qt::Key_Return);
        EXPECT_EQ(d.Text2->text(), expected);
        EXPECT_EQ(QApplication::focusWidget(), d.Txt编号);
        ui::PressKey(d.Txt编号, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d.Txt单位);
        d.Txt单位->setText("碗");
        // Puts back the text the field had when it got the focus, which is 份, the stored unit.
        ui::PressKey(d.Txt单位, Qt::Key_Escape);
        EXPECT_EQ(d.Txt单位->text(), "份");
        EXPECT_TRUE(d.isVisible());  // Esc never closes the dialog
        ui::PressKey(d.Txt单位, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), d.Txt编号);
        // The hint in the status bar depends on the field; this one also names the keys for
        // choosing and removing a stock position.
        ui::Window::focusField(d.Text4);
        EXPECT_EQ(d.statusBar()->panelText(1),
                  "回车:下一项     F1:帮助     F12:选择库存位置     Del:取消库存位置");
        ui::PressKey(d.Text4, Qt::Key_Delete);
        EXPECT_EQ(d.Text4->text(), "0");
        // From this field Enter goes round to the first one.
        ui::PressKey(d.Text4, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.Txt菜单);
        // Confirming closes the dialog and lets Run() return; the recomputed abbreviation is then
        // looked up in the table.
        d.SmartNetXpButton确认_Click();
    });
    Dish::Run();
    EXPECT_EQ(col(a, "拼音").toString(), expected);
}

// ---- dish picker ------------------------------------------------------------

class DishPickerTest : public DishTest {
protected:
    // The departments are in the cash database while the dishes are in the menu database; the
    // picker's combo box offers these two.
    void SetUp() override {
        DishTest::SetUp();
        db::Connection::open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('川菜'), ('粤菜')");
    }
};

TEST_F(DishPickerTest, ListsTheCurrentDepartmentAndHandsBackThePick) {
    // Two dishes of the current department, one of them not valid, one of another department and
    // one without any, so each choice in the combo box has its own result.
    const qint64 d1 = dish("宫保", "川菜", "有效", {0});
    const qint64 d2 = dish("鱼香", "川菜");
    const qint64 d3 = dish("白切鸡", "粤菜");
    const qint64 d4 = dish("无部门", "");
    CurDept = "川菜";
    ui::OnModal("Frm系统设置选择菜单", [&](QDialog*) {
        Picker& p = Picker::Instance();
        EXPECT_EQ(p.listIds(), (std::vector<qint64>{d1, d2}));  // not valid is listed too
        EXPECT_EQ(p.DBCombo1->count(), 2);
        EXPECT_EQ(QApplication::focusWidget(), p.MSFlexGrid1);
        EXPECT_EQ(p.MSFlexGrid1->colWidthTwips(2), 1800);  // 名称 of the row 选择菜单
        EXPECT_EQ(p.MSFlexGrid1->colWidthTwips(3), 0);
        EXPECT_EQ(p.MSFlexGrid1->textMatrix(1, 2), "宫保");
        // Row 2 is the second dish listed, and Enter in the grid picks it.
        p.MSFlexGrid1->setRow(2);
        ui::PressKey(p.MSFlexGrid1, Qt::Key_Return);
    });
    Picker::Run();
    // The picker reports through these two variables: the flag says whether a dish was picked,
    // DishId which one.
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(DishId, d2);

    ui::OnModal("Frm系统设置选择菜单", [&](QDialog*) {
        Picker& p = Picker::Instance();
        p.DBCombo1->setText("粤菜");
        EXPECT_EQ(p.listIds(), std::vector<qint64>{d3});
        // The empty department is a choice of its own and lists the dishes without one, not the
        // dishes of all departments.
        p.DBCombo1->setText("");
        EXPECT_EQ(p.listIds(), std::vector<qint64>{d4});
        // The quote belongs to the value looked for. No department has this name, so the list is
        // empty and no error arises.
        p.DBCombo1->setText("川'菜");
        EXPECT_TRUE(p.listIds().empty());
        p.SmartNetXpButton确认_Click();  // nothing to pick: stays open
        EXPECT_TRUE(p.isVisible());
        ui::PressKey(p.MSFlexGrid1, Qt::Key_Escape);
    });
    Picker::Run();
    // The first run left the flag true, so the false here shows that leaving with Esc is reported
    // as no pick. DishId keeps the earlier dish, so a caller has to look at the flag first.
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(DishId, d2);
}

// A dish list that cannot be read is told, so an empty list never passes for a department without dishes.
TEST_F(DishPickerTest, ADishListThatCannotBeReadIsToldNotShownAsEmpty) {
    ExpectDbErrors();
    const qint64 d1 = dish("宫保", "川菜");
    CurDept = "川菜";
    ui::OnModal("Frm系统设置选择菜单", [&](QDialog*) {
        Picker& p = Picker::Instance();
        EXPECT_EQ(p.listIds(), std::vector<qint64>{d1});
        EXPECT_TRUE(ui::ShownMessages().empty());
        // Renaming the table while the picker is open makes its next query fail, although opening
        // succeeded.
        menu()->exec("ALTER TABLE 菜单表 RENAME TO 菜单表旧");
        p.DBCombo1->setText("粤菜");
        EXPECT_TRUE(p.listIds().empty());
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Warning);
        // With the table back, choosing a department reads the list normally again, and the count
        // of messages stays at 1.
        menu()->exec("ALTER TABLE 菜单表旧 RENAME TO 菜单表");
        p.DBCombo1->setText("川菜");
        EXPECT_EQ(p.listIds(), std::vector<qint64>{d1});
        EXPECT_EQ(ui::ShownMessages().size(), 1u);
        ui::PressKey(p.MSFlexGrid1, Qt::Key_Escape);
    });
    Picker::Run();
    EXPECT_FALSE(DataChanged);
}

TEST_F(DishPickerTest, OpensAtTheTopWithTheMainWindowsHeightWhenItIsMaximized) {
    // In this state the picker takes its height from the main window: 9000 twips less 100 gives
    // the 8900 expected below.
    MainWindowState = 2;
    MainHeight = 9000;
    Picker& p = Picker::Instance();
    p.Form_Load();
    EXPECT_EQ(p.height(), ui::TwipsToPixelsY(8900));
    EXPECT_TRUE(p.frameGeometry().top() <= 0 && p.geometry().top() <= 0);  // at the top of the screen
    // The grid reaches from its own top to 600 twips above the lower edge, so it grows with the
    // window.
    EXPECT_EQ(p.MSFlexGrid1->height(), p.height() - p.MSFlexGrid1->y() - ui::TwipsToPixelsY(600));
    MainWindowState = 0;
}

// ---- automatic order lines --------------------------------------------------

class AutoLinesTest : public DishTest {
protected:
    void SetUp() override {
        DishTest::SetUp();
        // Two table types for the combo box, in addition to its empty text, which means no
        // particular type.
        db::Connection::open(CashDbPath())->exec("INSERT INTO 类型表 (类型) VALUES ('大厅'), ('包房')");
        // Takes the place of the dish picker and answers in the same way, through DataChanged and
        // DishId. It captures the fixture, so the original hook has to be back before the fixture
        // is destroyed; the inherited TearDown() does that.
        Lines::Instance().openDishPicker = [this] {
            DataChanged = pick_ != 0;
            if (pick_) DishId = std::int32_t(pick_);
        };
    }
    // One text per stored line, values joined by commas, in the order the lines were added.
    // valueText() writes the numbers, so 12.5 appears as 12.5 and a quantity of one as 1.
    QStringList lines(const QString& cols) {
        QStringList out;
        for (const auto& r : menu()->query(QStringLiteral("SELECT %1 FROM 自动点菜表 ORDER BY rowid").arg(cols)).rows) {
            QStringList v;
            for (const QVariant& x : r) v << ui::FlexGrid::valueText(x);
            out << v.join(',');
        }
        return out;
    }
    // Id that the hook hands out as the picked dish; 0 stands for leaving the picker without a
    // pick.
    qint64 pick_ = 0;
};

TEST_F(AutoLinesTest, AddCopiesThePickedDishIntoANewLastLine) {
    // Sets a value in each column that the line is expected to copy, so a column left out would
    // show.
    const qint64 d = dish("宫保", "川菜", "单价, 单位, 分类, 分类代码, 出品, 折扣, 成本, 编号, 拼音",
                          {12.5, "份", "热菜", "C1", "厨房", 1, 5, "A01", "gb"});
    pick_ = d;
    ui::OnModal("Frm系统设置自动赠送编辑", [&](QDialog*) {
        Lines& w = Lines::Instance();
        // Forty lines do not fit the grid, so the scrolling after an add can be checked as well.
        for (int i = 0; i < 40; ++i) w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->rows(), 41);
        EXPECT_EQ(w.MSFlexGrid1->row(), 40);
        // Scrolled towards row 32 (40 less 8), as far as the grid scrolls.
        EXPECT_GT(w.MSFlexGrid1->topRow(), 1);
        EXPECT_LE(w.MSFlexGrid1->topRow(), 32);
        // A new line is ready for its quantity, which starts at 1.
        EXPECT_EQ(QApplication::focusWidget(), w.Text1);
        EXPECT_EQ(w.Text1->text(), "1");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(40, 3), FormatAmount(12.5));
        EXPECT_EQ(w.MSFlexGrid1->cellPicture(40, 7).toImage(), w.Picture2.toImage());   // not discountable
        EXPECT_EQ(w.MSFlexGrid1->cellPicture(40, 12).toImage(), w.Picture2.toImage());  // not per guest
        EXPECT_TRUE(w.DBCombo1->text().isEmpty());

        // No pick, or a dish deleted after it was picked: nothing is added, nothing is said.
        w.MSFlexGrid1->setRow(3);
        // A row away from the last one is selected first, so an add that wrongly went ahead would
        // be seen by the selection moving.
        pick_ = 0;
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->row(), 3);
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
        // No dish has this id, so the hook reports a pick that can no longer be found in the menu.
        pick_ = 9999;
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->rows(), 41);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    Lines::Run();
    EXPECT_TRUE(ui::ShownMessages().empty());
    const QStringList stored = lines("名称, 份数, 单价, 单位, 分类, 分类代码, 出品, 折扣, 部门, 成本, 编号, 菜单编号, 人数, 台面类型");
    ASSERT_EQ(stored.size(), 40);
    // 菜单编号 holds the id of the dish, while 编号 is the dish's own code A01. The text ends in a comma
    // because the last column, the table type, is empty.
    EXPECT_EQ(stored[0], QStringLiteral("宫保,1,12.5,份,热菜,C1,厨房,1,川菜,5,A01,%1,0,").arg(d));
}

TEST_F(AutoLinesTest, ConfirmStoresQuantityTypeAndFlagAndRefusesNoQuantity) {
    pick_ = dish("宫保", "川菜");
    Lines& w = Lines::Instance();
    w.Form_Load();
    w.SmartNetXpButton添加_Click();
    w.SmartNetXpButton添加_Click();
    // The row is chosen before the boxes are filled, because choosing a row loads its values into
    // them.
    w.MSFlexGrid1->setRow(2);
    w.Text1->setText("2.5");
    w.DBCombo1->setText("包房");
    w.Check1->setChecked(true);
    w.SmartNetXpButton确认_Click();
    // Only the selected line changed; the first keeps its quantity, empty type and flag.
    EXPECT_EQ(lines("份数, 台面类型, 人数"), (QStringList{"1,,0", "2.5,包房,1"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    // The flag is shown as a picture in column 12, so the grid must have been refreshed after the
    // save.
    EXPECT_EQ(w.MSFlexGrid1->cellPicture(2, 12).toImage(), w.Picture1.toImage());
    EXPECT_TRUE(ui::ShownMessages().empty());

    // Two kinds of refusal: a number that is not above 0, and a text that is no number, which
    // includes one cut at a thousands separator.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"0", "份数必须大于0,请重新输入!"}, {"-1", "份数必须大于0,请重新输入!"},
                   {"abc", "份数必须是数字,请重新输入!"}, {"", "份数必须是数字,请重新输入!"},
                   {"1,000", "份数必须是数字,请重新输入!"}};
    for (const auto& [typed, message] : refused) {
        ui::ClearShownMessages();
        w.Text1->setText(QString::fromUtf8(typed));
        // Another type is chosen too, so the unchanged stored line proves that a refused quantity
        // holds back the type as well.
        w.DBCombo1->setText("大厅");
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(message)) << typed;
        EXPECT_EQ(lines("份数, 台面类型, 人数"), (QStringList{"1,,0", "2.5,包房,1"})) << typed;
    }
    w.Text1->setText("3");
    w.DBCombo1->setText("");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(lines("份数, 台面类型"), (QStringList{"1,", "3,"}));  // empty type: every table type
    w.SmartNetXpButton返回_Click();
}

TEST_F(AutoLinesTest, DeleteAsksKeepsTheRowNumberAndNoRestoresTheFields) {
    pick_ = dish("宫保", "川菜");
    Lines& w = Lines::Instance();
    w.Form_Load();
    for (int i = 0; i < 3; ++i) w.SmartNetXpButton添加_Click();
    w.MSFlexGrid1->setRow(3);
    // Typed but not confirmed, so a No can be seen to put the stored quantity 1 back.
    w.Text1->setText("9");
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "是否删除<宫保>? ");
    EXPECT_EQ(ui::ShownMessages().back().title, "台面删除确认");
    EXPECT_EQ(w.Text1->text(), "1");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 3);
    // Row 3 was deleted and two lines are left, so the selection moves to 2.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);  // the new last row
    // One answer for each of the two deletions that empty the list.
    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(lines("名称").isEmpty());
    ui::ClearShownMessages();
    w.SmartNetXpButton删除_Click();  // an empty list: nothing is asked or stored
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(lines("名称").isEmpty());
    w.SmartNetXpButton返回_Click();
}

TEST_F(AutoLinesTest, KeysMoveBetweenGridAndFieldsAndEscInTheGridCloses) {
    pick_ = dish("宫保", "川菜");
    // Inserted directly with quantity 2, which differs from the 1 of an added line, so a restored
    // text is known to come from the table.
    menu()->exec("INSERT INTO 自动点菜表 (名称, 份数) VALUES ('宫保', 2)");
    // Starts as true, so the test fails if the handler does not run.
    bool open = true;
    ui::OnModal("Frm系统设置自动赠送编辑", [&](QDialog*) {
        Lines& w = Lines::Instance();
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
        EXPECT_EQ(w.DBCombo1->count(), 2);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.Text1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F1:帮助     F2:切换窗口");
        w.Text1->setText("7");
        // In a field Esc puts the stored text back; in the grid, further down, it closes the
        // window.
        ui::PressKey(w.Text1, Qt::Key_Escape);
        EXPECT_EQ(w.Text1->text(), "2");
        ui::PressKey(w.Text1, Qt::Key_Return);
        // An editable combo box passes the focus to its inner line edit, so both the box and its
        // child are accepted.
        EXPECT_TRUE(w.DBCombo1->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == w.DBCombo1);
        ui::PressKey(w.DBCombo1, Qt::Key_F3);
        EXPECT_EQ(QApplication::focusWidget(), w.Text1);
        ui::PressKey(w.Text1, Qt::Key_F2);
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
        w.Text1->setText("5");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);  // closes without storing the fields
        // Taken right after the key, before the handler ends, so the closing is known to come from
        // Esc.
        open = w.isVisible();
    });
    Lines::Run();
    EXPECT_FALSE(open);
    EXPECT_EQ(lines("份数"), QStringList{"2"});
}

}  // namespace

// Another workstation saved the dish while it was shown here: a field it did not change here
// keeps the other's value; one changed at both is refused, told, and nothing of this save is stored.
TEST_F(DishTest, ASaveKeepsAnotherWorkstationsChangeOrIsRefusedOnTheSameField) {
    // Price and unit are given so that each side can change a different field in the first half
    // and the same one in the second.
    const qint64 a = dish("宫保", "川菜", "单价, 单位", {20, "份"});
    Dish& d = openDish(a);
    // Written after the dialog has loaded the dish, so the dialog still shows 份.
    menu()->exec("UPDATE 菜单表 SET 单位='盘' WHERE 自动编号=?", {a});
    d.Txt单价->setText("22");
    d.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(col(a, "单价").toDouble(), 22);
    // The unit was not touched in the dialog, so its outdated 份 is not written over the newer 盘.
    EXPECT_EQ(col(a, "单位").toString(), "盘");

    // Loads the dish again, so the save below is compared with 22 and 盘 and not with the values
    // from the first opening.
    Dish& again = openDish(a);
    menu()->exec("UPDATE 菜单表 SET 单价=25 WHERE 自动编号=?", {a});
    again.Txt单价->setText("24");
    // Only the price collides. The name was changed here alone, and that it stays 宫保 shows the
    // save is refused as a whole.
    again.Txt菜单->setText("宫保鸡丁");
    again.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "数据已被其他工作站修改,请重新读取后再试!");
    EXPECT_EQ(col(a, "单价").toDouble(), 25);
    EXPECT_EQ(col(a, "名称").toString(), "宫保");
}
