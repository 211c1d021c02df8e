/*
 * Checks the menu category keys, the table 菜单分类 that stores them, and the two dialogs that edit
 * and pick them. The key tests call the menucat functions directly; the others work on the
 * database behind menu(), where store() writes rows and stored() reads them back as text. Editor
 * tests load the shared editor, call its button handlers, then compare the tree and the table,
 * since edits reach the table only through 存盘. Picker tests register an OnModal driver before
 * Run() and afterwards read the result from PickedMenuCatName and PickedMenuCatCode.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "setup/Frm系统设置菜单分类编辑.h"
#include "setup/Frm系统设置菜单分类选择.h"
#include "setup/MenuCategories.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <functional>

namespace {

using menucat::Category;

// ---- keys and subtrees

TEST(MenuCategoryKeys, FollowTheLastSiblingWithoutLeadingZeros) {
    // The second argument lists keys in use elsewhere. It is empty in this test, so the result
    // depends on the first argument alone.
    EXPECT_EQ(menucat::NextSiblingKey("C1", {}), "C2");
    EXPECT_EQ(menucat::NextSiblingKey("C3", {}), "C4");
    EXPECT_EQ(menucat::FirstChildKey("C1", {}), "C1-1");
    EXPECT_EQ(menucat::NextSiblingKey("C1-1", {}), "C1-2");
    // The last part counts as a number, not as text: 9 is followed by 10. In the next case 09
    // reads as 9, so the zero is dropped.
    EXPECT_EQ(menucat::NextSiblingKey("C1-9", {}), "C1-10");
    EXPECT_EQ(menucat::NextSiblingKey("C1-09", {}), "C1-10");
    EXPECT_EQ(menucat::NextSiblingKey("C2-4-1", {}), "C2-4-2");
    EXPECT_EQ(menucat::FirstChildKey("C2-4", {}), "C2-4-1");
    EXPECT_EQ(menucat::FirstTopKey({}), "C1");
}

// The new number is one above the highest found among the given sibling and the used keys with the
// same parent. For C1-2 with C1-3 in use that is 3 + 1, hence C1-4.
TEST(MenuCategoryKeys, StayAboveEveryNumberStillInUseAtTheLevel) {
    // C1-3 lives on in a dish, directly or through a key below it.
    EXPECT_EQ(menucat::NextSiblingKey("C1-2", {"C1-3"}), "C1-4");
    // Case is ignored, and a deeper key counts through its ancestor at this level: c1-3-2 occupies
    // number 3.
    EXPECT_EQ(menucat::NextSiblingKey("C1-2", {"c1-3-2"}), "C1-4");
    // Other levels and keys that only look alike do not count.
    EXPECT_EQ(menucat::NextSiblingKey("C1-2", {"C10-7", "C2-9", "C1-2x", "C1"}), "C1-3");
    // At the top level C11-1 occupies 11 but C1-40 only 1, so the next key is C12.
    EXPECT_EQ(menucat::NextSiblingKey("C2", {"C11-1", "C1-40"}), "C12");
    // C2-1 and C2-2-1 occupy 1 and 2 below C2. C20-5 has another parent and does not count.
    EXPECT_EQ(menucat::FirstChildKey("C2", {"C2-1", "C2-2-1", "C20-5"}), "C2-3");
    EXPECT_EQ(menucat::FirstTopKey({"C1", "C3-1"}), "C4");
}

// The SQL condition and InSubtree must pick the same keys from the same list. The hyphen in the
// pattern C1-% is what keeps C10, C11-1 and C1x out.
TEST(MenuCategoryKeys, SubtreeIsTheKeyAndTheKeysBelowIt) {
    auto c = db::Connection::memory();
    c->exec("CREATE TABLE t (k TEXT COLLATE NOCASE)");
    const QStringList keys{"C1", "C1-1", "C1-2", "C1-1-1", "C10", "C11-1", "C2", "C1x"};
    for (const QString& k : keys) c->exec("INSERT INTO t (k) VALUES (?)", {k});
    const menucat::SubtreeCondition w = menucat::SubtreeWhere("k", "C1");
    EXPECT_EQ(w.params, db::Params({QString("C1"), QString("C1-%")}));
    QStringList picked;
    // Ordering by rowid returns the rows as inserted, so the result can be compared as a list.
    for (const auto& r : c->query("SELECT k FROM t WHERE " + w.sql + " ORDER BY rowid", w.params).rows)
        picked << r[0].toString();
    EXPECT_EQ(picked, QStringList({"C1", "C1-1", "C1-2", "C1-1-1"}));

    QStringList inTree;
    for (const QString& k : keys)
        if (menucat::InSubtree(k, "C1")) inTree << k;
    EXPECT_EQ(inTree, QStringList({"C1", "C1-1", "C1-2", "C1-1-1"}));

    // A stored key with pattern characters matches only itself.
    c->exec("INSERT INTO t (k) VALUES ('C_'), ('CX-1')");
    // In LIKE an underscore matches any one character. Unescaped, C_-% would also match C1-1,
    // C1-2, C1-1-1 and CX-1, giving 5 rows instead of 1.
    const menucat::SubtreeCondition odd = menucat::SubtreeWhere("k", "C_");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t WHERE " + odd.sql, odd.params).toInt(), 1);
}

// Parents must come out ahead of their children. C2-1 waits for C2, while C9-1, whose parent C9
// does not exist, moves to the top level after the rest and takes C9-1-1 with it. The second C1
// and the row without a key are dropped, so eight rows become six.
TEST(MenuCategoryKeys, RowsThatCannotBePlacedInOnePassAreKept) {
    const std::vector<Category> rows{
        {"", "C1", "全部"}, {"C9", "C9-1", "无父"}, {"C9-1", "C9-1-1", "孙"}, {"C1", "C1-1", "甲"},
        {"", "C1", "重复"}, {"", "", "无键"}, {"C2", "C2-1", "先子"}, {"", "C2", "后父"}};
    QStringList got;
    for (const Category& r : menucat::PlaceableOrder(rows)) got << r.parent + "/" + r.key;
    EXPECT_EQ(got, QStringList({"/C1", "C1/C1-1", "/C2", "C2/C2-1", "/C9-1", "C9-1/C9-1-1"}));
}

// ---- the stored table

class MenuCategoryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
    }
    // A modal that no driver handled fails the test here. Drivers are then cleared so that none is
    // left to answer a dialog in a later test.
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // Replaces the whole table, so a second call discards the rows of the first.
    void store(const std::vector<Category>& rows) { menucat::SaveCategories(*menu(), rows); }
    // Stored rows as "parent/key/name", a Null parent as "<null>".
    QStringList stored() {
        // Reading by rowid makes the comparisons cover the order of storing too. A top-level row
        // with an empty parent starts with a bare slash, which keeps it apart from a Null one.
        QStringList out;
        for (const auto& r : menu()->query("SELECT 父代号, 代号, 名称 FROM 菜单分类 ORDER BY rowid").rows)
            out << (r[0].isNull() ? QString("<null>") : r[0].toString()) + "/" + r[1].toString() + "/" +
                       r[2].toString();
        return out;
    }
    // Puts a category key into use by a dish, whether or not the category table holds that key.
    void dish(const QString& key) {
        menu()->exec("INSERT INTO 菜单表 (名称, 分类代码, 分类) VALUES ('菜', ?, '旧')", {key});
    }
    // Makes storing the given key fail, after the old rows are already deleted.
    void failOn(const QString& key) {
        // SQLite allows no bound parameters inside a trigger, so the key is pasted into the text
        // and must not contain a quote. ABORT undoes only the failing statement; restoring the
        // rows deleted before it is left to the code that saves.
        menu()->exec(QString("CREATE TRIGGER refuse BEFORE INSERT ON 菜单分类 WHEN NEW.代号 = '%1' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(key));
    }
    const std::vector<Category> basic{{"", "C1", "全部"}, {"C1", "C1-1", "热菜"}, {"", "C2", "酒水"}};
};

TEST_F(MenuCategoryTest, ShippedTableIsEmptyWithItsThreeColumns) {
    auto c = menu();
    QStringList cols;
    for (const auto& col : c->columns("菜单分类")) cols << col.name;
    EXPECT_EQ(cols, QStringList({"父代号", "代号", "名称"}));
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 菜单分类").toInt(), 0);
}

TEST_F(MenuCategoryTest, SavingReplacesTheTableOrLeavesTheOldOneWhole) {
    store(basic);
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水"}));
    // Set after the first store so that only the second one fails. Its C1 row goes in before C3 is
    // refused, so both the delete and that insert have to be undone.
    failOn("C3");
    EXPECT_THROW(store({{"", "C1", "新"}, {"", "C3", "坏"}}), db::Error);
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水"}));
}

// ---- the tree editor

using Editor = Frm系统设置菜单分类编辑;

class MenuCategoryEditorTest : public MenuCategoryTest {
protected:
    // Loads the tree without a modal loop, so the handlers can be called directly. Repeated calls
    // reload the same shared editor, and a reference from an earlier call stays usable.
    Editor& open() {
        Editor& w = Editor::Instance();
        w.Form_Load();
        return w;
    }
    // Cancels first, so that the shared editor drops its edits while the base fixture is still set
    // up.
    void TearDown() override {
        Editor::Instance().SmartNetXpButton取消_Click();
        MenuCategoryTest::TearDown();
    }
    // The tree as "key" lines, indented by level, in display order.
    static QStringList shape(const ui::TreeView* t) {
        // Walks depth first with two spaces per level, so a node under the wrong parent changes
        // the text.
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* it, int level) {
            out << QString(level * 2, ' ') + t->keyOf(it);
            for (int i = 0; i < it->childCount(); ++i) walk(it->child(i), level + 1);
        };
        for (int i = 0; i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i), 0);
        return out;
    }
    // The open label editor; closed ones linger hidden until deleted.
    static QLineEdit* labelEditor(Editor& w) {
        for (QLineEdit* ed : w.TreeView1->viewport()->findChildren<QLineEdit*>())
            if (!ed->isHidden()) return ed;
        return nullptr;
    }
};

TEST_F(MenuCategoryEditorTest, OpensTheStoredTreeAndStoresItBackUnchanged) {
    store(basic);
    Editor& w = open();
    EXPECT_EQ(w.windowTitle(), "菜单分类编辑");
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-1", "C2"}));
    EXPECT_EQ(w.TreeView1->node("C1-1")->text(0), "热菜");
    EXPECT_EQ(w.statusBar()->panelCount(), 2);
    EXPECT_EQ(w.statusBar()->panelText(1), "F1:帮助");
    w.SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水"}));
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(MenuCategoryEditorTest, ShownModallyTheTopNodeIsSelectedForTheButtons) {
    store(basic);
    // The driver has to be registered before Run(), which returns only after the dialog has
    // closed.
    ui::OnModal("Frm系统设置菜单分类编辑", [](QDialog* d) {
        auto* w = static_cast<Editor*>(d);
        EXPECT_EQ(w->TreeView1->selectedKey(), "C1");
        ui::PressKey(w, Qt::Key_N, Qt::AltModifier);  // 添加子项
        // C1 already has the child C1-1, so the new node goes below that one and becomes C1-1-1.
        EXPECT_EQ(w->TreeView1->selectedKey(), "C1-1-1");
        ui::PressKey(w, Qt::Key_Q, Qt::AltModifier);  // 取消
    });
    Editor::Run();
    EXPECT_FALSE(Editor::Instance().isVisible());
    // Still the three original rows: the node added before cancelling was not stored.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(MenuCategoryEditorTest, AddItemFollowsTheLastSiblingAndOpensTheLabel) {
    store({{"", "C1", "全部"}, {"C1", "C1-1", "a"}, {"C1", "C1-2", "b"}, {"", "C2", "c"}, {"", "C3", "d"}});
    Editor& w = open();
    w.TreeView1->selectKey("C1-1");
    // The new key follows the last sibling, not the selected node: C1-1 is selected, C1-2 is last,
    // so C1-3 is added at the end of the level.
    w.SmartNetXpButton添加项_Click();
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-1", "  C1-2", "  C1-3", "C2", "C3"}));
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-3");
    EXPECT_EQ(w.TreeView1->node("C1-3")->text(0), "C1-3");
    ASSERT_NE(labelEditor(w), nullptr);

    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加项_Click();
    EXPECT_EQ(shape(w.TreeView1).last(), "C4");

    // Typed over the provisional label; stored even while the label is still open.
    labelEditor(w)->setText("凉菜");
    w.SmartNetXpButton存盘_Click();
    // Skips the five rows stored at the start. C1-3 was never renamed and keeps its key as its
    // name.
    EXPECT_EQ(stored().mid(5), QStringList({"C1/C1-3/C1-3", "/C4/凉菜"}));
}

TEST_F(MenuCategoryEditorTest, AddChildOpensALevelBelowTheDeepestFirstDescendant) {
    store({{"", "C1", "全部"}, {"C1", "C1-1", "a"}, {"C1", "C1-2", "b"}, {"", "C2", "c"}});
    Editor& w = open();
    w.TreeView1->selectKey("C1");
    // From C1 the handler goes down to the first child C1-1, which has no children, and adds
    // C1-1-1 there. C2 has none either, so it gets C2-1 directly.
    w.SmartNetXpButton添加子项_Click();
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加子项_Click();
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-1", "    C1-1-1", "  C1-2", "C2", "  C2-1"}));
    EXPECT_EQ(w.TreeView1->selectedKey(), "C2-1");
    // ASSERT ends the test here if no label is open, because the next lines use the pointer.
    ASSERT_NE(labelEditor(w), nullptr);
    ui::TypeText(labelEditor(w), "饮料");
    ui::PressKey(labelEditor(w), Qt::Key_Return);
    QCoreApplication::processEvents();  // the tree takes a typed label after the key
    EXPECT_EQ(w.TreeView1->node("C2-1")->text(0), "饮料");
}

TEST_F(MenuCategoryEditorTest, DeleteSparesTheFirstNodeAndTakesWholeBranches) {
    store({{"", "C1", "全部"}, {"C1", "C1-1", "a"}, {"C1-1", "C1-1-1", "b"}, {"C1", "C1-2", "c"}, {"", "C2", "d"}});
    Editor& w = open();
    w.TreeView1->selectKey("C1");
    // The first node cannot be deleted, so all five nodes remain.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(w.TreeView1->nodeCount(), 5);
    w.TreeView1->selectKey("C1-1");
    // Takes C1-1-1 along with C1-1, leaving three of the five nodes.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-2", "C2"}));
    EXPECT_EQ(stored().size(), 5);  // nothing written before 存盘
    w.SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-2/c", "/C2/d"}));
}

TEST_F(MenuCategoryEditorTest, NewKeysNeverReuseAKeyTheDishesStillCarry) {
    store({{"", "C1", "全部"}, {"C1", "C1-1", "a"}, {"C1", "C1-2", "b"}, {"C1", "C1-3", "c"}, {"", "C2", "d"}});
    dish("C1-3");
    // The tree has no C2-1, yet this dish occupies number 1 below C2, so the first child added
    // there becomes C2-2.
    dish("C2-1-4");
    Editor& w = open();
    w.TreeView1->selectKey("C1-3");
    w.SmartNetXpButton删除_Click();
    w.TreeView1->selectKey("C1-2");
    w.SmartNetXpButton添加项_Click();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-4");
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加子项_Click();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C2-2");
    // Without such dishes the old rule stands: the next after C1-2 is C1-3.
    menu()->exec("DELETE FROM 菜单表");
    // The dishes were deleted while the editor stayed open, and the next key already reflects it.
    // The keys in use must therefore be looked up when a node is added, not once at loading.
    w.TreeView1->selectKey("C1-4");
    w.SmartNetXpButton删除_Click();
    w.TreeView1->selectKey("C1-2");
    w.SmartNetXpButton添加项_Click();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-3");
}

TEST_F(MenuCategoryEditorTest, StoresInTheOrderOfAddingAndReopensTheSameTree) {
    store(basic);
    Editor& w = open();
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加子项_Click();
    w.TreeView1->selectKey("C1-1");
    w.SmartNetXpButton添加项_Click();
    w.SmartNetXpButton存盘_Click();
    // C2-1 was added before C1-2 and is stored before it, although the tree shows C1-2 higher up.
    // Loading sorts this out by parent, as the reopened shape confirms.
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水", "C2/C2-1/C2-1", "C1/C1-2/C1-2"}));
    w.SmartNetXpButton取消_Click();
    open();
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-1", "  C1-2", "C2", "  C2-1"}));
}

TEST_F(MenuCategoryEditorTest, CancelDiscardsEditsSinceTheLastStore) {
    store(basic);
    Editor& w = open();
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加项_Click();
    // Moves the point that cancelling falls back to: C3 survives below, while the later deletion
    // and renaming are lost.
    w.SmartNetXpButton存盘_Click();
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton删除_Click();
    w.TreeView1->node("C1")->setText(0, "改名");
    w.SmartNetXpButton取消_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水", "/C3/C3"}));
}

TEST_F(MenuCategoryEditorTest, AFailedStoreKeepsTheOldTableAndTheTree) {
    store(basic);
    failOn("C3");
    Editor& w = open();
    w.TreeView1->selectKey("C2");
    w.SmartNetXpButton添加项_Click();
    w.SmartNetXpButton存盘_Click();
    // The handler reports the failure in one message instead of letting the exception out. C3
    // stays in the tree, so the edit is not lost with the failed store.
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::LastMessage().startsWith("菜单分类没有存盘"));
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/热菜", "/C2/酒水"}));
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1", "  C1-1", "C2", "C3"}));
}

TEST_F(MenuCategoryEditorTest, AnEmptyTreeTakesAFirstTopLevelCategory) {
    Editor& w = open();
    EXPECT_EQ(w.TreeView1->nodeCount(), 0);
    // With no node to delete this must do nothing. Adding a child then has no parent to use and
    // creates the top-level C1.
    w.SmartNetXpButton删除_Click();
    w.SmartNetXpButton添加子项_Click();
    EXPECT_EQ(shape(w.TreeView1), QStringList({"C1"}));
    // No selectKey is needed in between: the node just added serves as the parent, giving C1-1.
    w.SmartNetXpButton添加子项_Click();
    w.SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/C1", "C1/C1-1/C1-1"}));
}

// ---- the picker

using Picker = Frm系统设置菜单分类选择;

class MenuCategoryPickerTest : public MenuCategoryTest {
protected:
    // The globals start with values that no stored row has, so a test can tell a cleared result
    // from an untouched one. C2 has an empty name for the test of unnamed nodes.
    void SetUp() override {
        MenuCategoryTest::SetUp();
        store({{"", "C1", "全部"}, {"C1", "C1-1", "热菜"}, {"C1", "C1-2", "凉菜"}, {"", "C2", ""}});
        PickedMenuCatName = "旧名";
        PickedMenuCatCode = "C9";
    }
    // The cast is valid only inside drivers registered under the picker's own name.
    static Picker* picker(QDialog* d) { return static_cast<Picker*>(d); }
};

TEST_F(MenuCategoryPickerTest, EnterHandsBackTheSelectedCategory) {
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) {
        Picker* p = picker(d);
        EXPECT_EQ(p->windowTitle(), "菜单分类选择");
        EXPECT_EQ(p->TreeView1->nodeCount(), 4);
        p->TreeView1->selectKey("C1-2");
        ui::PressKey(p->TreeView1, Qt::Key_Return);
    });
    Picker::Run();
    EXPECT_EQ(PickedMenuCatName, "凉菜");
    EXPECT_EQ(PickedMenuCatCode, "C1-2");
    EXPECT_FALSE(Picker::Instance().isVisible());
}

TEST_F(MenuCategoryPickerTest, FirstNodeAndUnnamedNodesAreChosenLikeAnyOther) {
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) {
        picker(d)->TreeView1->selectKey("C1");
        picker(d)->SmartNetXpButton确认_Click();
    });
    Picker::Run();
    EXPECT_EQ(PickedMenuCatCode, "C1");
    EXPECT_EQ(PickedMenuCatName, "全部");
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) {
        picker(d)->TreeView1->selectKey("C2");
        picker(d)->SmartNetXpButton确认_Click();
    });
    Picker::Run();
    EXPECT_EQ(PickedMenuCatCode, "C2");
    // An unnamed category is still a valid choice, so an empty name alone does not mean that
    // nothing was picked; the code tells the two apart.
    EXPECT_TRUE(PickedMenuCatName.isEmpty());
}

TEST_F(MenuCategoryPickerTest, EscCancelAndEveryOtherWayOutHandBackNothing) {
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) {
        picker(d)->TreeView1->selectKey("C1-1");
        ui::PressKey(picker(d)->TreeView1, Qt::Key_Escape);
    });
    Picker::Run();
    EXPECT_TRUE(PickedMenuCatName.isEmpty());
    EXPECT_TRUE(PickedMenuCatCode.isEmpty());

    // Refilled before each way out, so the empty values afterwards must come from that run and not
    // from the one before.
    PickedMenuCatName = "旧名";
    PickedMenuCatCode = "C9";
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) { picker(d)->SmartNetXpButton取消_Click(); });
    Picker::Run();
    EXPECT_TRUE(PickedMenuCatName.isEmpty() && PickedMenuCatCode.isEmpty());

    PickedMenuCatName = "旧名";
    PickedMenuCatCode = "C9";
    // Closes the window without going through either button or a key, and the old values must be
    // cleared all the same.
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) { d->close(); });
    Picker::Run();
    EXPECT_TRUE(PickedMenuCatName.isEmpty() && PickedMenuCatCode.isEmpty());
}

TEST_F(MenuCategoryPickerTest, AnEmptyTreeOffersNothingToChoose) {
    // Removes the four rows stored in SetUp. Confirming without a selection then has to clear the
    // old values just as cancelling does.
    store({});
    ui::OnModal("Frm系统设置菜单分类选择", [](QDialog* d) {
        EXPECT_EQ(picker(d)->TreeView1->nodeCount(), 0);
        picker(d)->SmartNetXpButton确认_Click();
    });
    Picker::Run();
    EXPECT_TRUE(PickedMenuCatName.isEmpty() && PickedMenuCatCode.isEmpty());
}

}  // namespace
