/*
 * Drives the category editor and the category picker against the 商品分类 table of a fresh program
 * folder. Each editor test writes rows with tree(), loads an Editor from them, calls the button
 * handlers directly and reads the table back with stored(). The window edits only its own tree
 * until 存盘 replaces the whole table, so the tests look at the nodes and the rows separately. The
 * picker tests go through OpenWindow and read the choice from PickedCatName and PickedCatCode.
 */
#include "GoodsFixture.h"

#include "common/CodeTree.h"
#include "common/DbFiles.h"
#include "goods/Frm商品分类编辑.h"
#include "goods/Frm商品分类选择.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "app/Areas.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QTreeWidgetItem>

namespace {

using goods_test::GoodsTest;
using Editor = Frm商品分类编辑;

class CategoryEditorTest : public GoodsTest {
protected:
    // The table as stored: "parent>key=name" in key order.
    QString stored() {
        QStringList out;
        // Keys sort as text here, so C10 comes before C2 in an expected string. A NULL parent
        // prints the same as an empty one and has to be checked for by its own query.
        for (const auto& r : car()->query("SELECT 父代号, 代号, 名称 FROM 商品分类 ORDER BY 代号").rows)
            out << r[0].toString() + '>' + r[1].toString() + '=' + r[2].toString();
        return out.join('|');
    }
    void tree(const QStringList& keys) {
        // Removes the row a new folder starts with and those of an earlier case, so the table
        // holds just the given keys.
        car()->exec("DELETE FROM 商品分类");
        for (const QString& k : keys) {
            // The parent is the text before the last dash: C1-0001-0001 goes under C1-0001, while
            // C2 has no dash and becomes a top-level node.
            const int dash = int(k.lastIndexOf('-'));
            category(dash < 0 ? QString() : k.left(dash), k, "n" + k);
        }
    }
    // Loads the window without showing it. The rows must be in place first, because Form_Load
    // builds the tree from them.
    std::unique_ptr<Editor> open() {
        auto w = std::make_unique<Editor>();
        w->Form_Load();
        return w;
    }
};

// The next number is the level's highest plus one, compared as a number: C1, C2 and C10 give C11,
// and a gap as between 0002 and 0005 is not filled. Child numbers are padded to at least four
// digits, but the width is no limit, so C1-9999 is followed by C1-10000.
TEST_F(CategoryEditorTest, NewKeysFollowTheHighestNumberOfTheLevelWithFourDigitChildren) {
    struct Case {
        QStringList keys;
        QString selected;
        bool child;
        QString key, parent;
    } cases[] = {
        {{"C1", "C2", "C10"}, "C1", false, "C11", ""},
        {{"C1", "C1-0001", "C1-0002", "C1-0005"}, "C1-0001", false, "C1-0006", "C1"},
        {{"C1", "C1-9999"}, "C1-9999", false, "C1-10000", "C1"},
        {{"C1", "C2", "C3"}, "C3", true, "C3-0001", "C3"},
        {{"C1", "C1-0001", "C1-0002"}, "C1", true, "C1-0001-0001", "C1-0001"},
        {{"C1", "C2"}, "", false, "C3", ""},  // nothing selected: a new top-level node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        tree(c.keys);
        auto w = open();
        w->TreeView1->selectKey(c.selected);
        if (c.child) w->SmartNetXpButton添加子项_Click();
        else w->SmartNetXpButton添加项_Click();
        EXPECT_EQ(w->TreeView1->selectedKey(), c.key);
        QTreeWidgetItem* n = w->TreeView1->node(c.key);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->text(0), c.key);  // named by its key until renamed
        EXPECT_EQ(n->parent() ? w->TreeView1->keyOf(n->parent()) : QString(), c.parent);
        QTreeWidgetItem* last = n->parent() ? n->parent()->child(n->parent()->childCount() - 1)
                                            : w->TreeView1->topLevelItem(w->TreeView1->topLevelItemCount() - 1);
        EXPECT_EQ(last, n);  // the last node of its level
        w->SmartNetXpButton取消_Click();
    }
    // tree() rewrites the table for each case, so this sees the last one only: its C1 and C2,
    // without the cancelled C3.
    EXPECT_EQ(stored(), ">C1=nC1|>C2=nC2");  // nothing stored without 存盘
}

TEST_F(CategoryEditorTest, AKeyThatGoodsStillCarryIsNotGivenOutAgain) {
    tree({"C1", "C1-0001", "C1-0002"});
    // The tree ends at C1-0002 but a stock row carries C1-0004, so the next key is C1-0005.
    // Handing out 0003 and then 0004 would put that row into an unrelated new category.
    item("A1", "机油", "总仓", 1, {{"分类代码", "C1-0004"}});
    auto w = open();
    w->TreeView1->selectKey("C1-0002");
    w->SmartNetXpButton添加项_Click();
    EXPECT_EQ(w->TreeView1->selectedKey(), "C1-0005");
}

TEST_F(CategoryEditorTest, DeleteKeepsTheFirstNodeAndStoreReplacesTheTable) {
    tree({"C1", "C2", "C2-0001", "C2-0001-0001", "C3"});
    item("A1", "机油", "总仓", 1, {{"分类", "nC2-0001"}, {"分类代码", "C2-0001"}});
    auto w = open();
    w->TreeView1->selectKey("C1");
    w->SmartNetXpButton删除_Click();
    EXPECT_TRUE(w->TreeView1->node("C1"));
    // Deleting a node takes its whole subtree along; the deepest key, two levels down, is the one
    // checked.
    w->TreeView1->selectKey("C2");
    w->SmartNetXpButton删除_Click();
    EXPECT_FALSE(w->TreeView1->node("C2-0001-0001"));
    w->TreeView1->selectKey("C3");
    w->SmartNetXpButton添加子项_Click();
    w->TreeView1->node("C3-0001")->setText(0, "新类");
    w->SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), ">C1=nC1|>C3=nC3|C3>C3-0001=新类");
    EXPECT_EQ(car()->scalar("SELECT 分类代码 FROM 库存表").toString(), "C2-0001");  // goods keep their copy
    w->SmartNetXpButton存盘_Click();  // again: the same rows
    EXPECT_EQ(stored(), ">C1=nC1|>C3=nC3|C3>C3-0001=新类");
    // stored() cannot tell NULL from an empty parent, so top-level rows are counted here to hold
    // an empty text.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 商品分类 WHERE 父代号 IS NULL").toInt(), 0);
}

TEST_F(CategoryEditorTest, SpaceOpensTheLabelAndANameBeingTypedIsStored) {
    tree({"C1", "C2"});
    ui::OnModal("Frm商品分类编辑", [](QDialog* d) {
        auto* w = static_cast<Editor*>(d);
        w->TreeView1->selectKey("C2");
        ui::PressKey(w->TreeView1, Qt::Key_Space);
        // The label is edited in a QLineEdit inside the tree's viewport. Its text is not in the
        // node yet when 存盘 runs, so storing has to take it over first or C2 keeps its old name.
        auto* ed = w->TreeView1->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(ed);
        ed->setText("饮料");
        w->SmartNetXpButton存盘_Click();  // still typing
        ui::PressKey(w->TreeView1, Qt::Key_Escape);
    });
    Editor::Run();
    EXPECT_EQ(stored(), ">C1=nC1|>C2=饮料");
}

TEST_F(CategoryEditorTest, AStoreThatFailsHalfwayLeavesTheOldTree) {
    ExpectDbErrors();
    tree({"C1", "C2", "C3"});
    auto w = open();
    w->TreeView1->selectKey("C3");
    // The added node becomes the selected one, so the second click continues on the same level:
    // C4, then C5.
    w->SmartNetXpButton添加项_Click();
    w->SmartNetXpButton添加项_Click();
    // The delete and the first inserts have run when C3 is refused.
    car()->exec("CREATE TRIGGER refuse BEFORE INSERT ON 商品分类 WHEN NEW.代号 = 'C3' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    w->SmartNetXpButton存盘_Click();
    // Told in words naming the file; the trigger's own text stays in the log.
    EXPECT_TRUE(ui::LastMessage().contains(mdb(QStringLiteral("car.mdb"))) &&
                ui::LastMessage().contains(QStringLiteral("本次操作没有保存")))
        << ui::LastMessage().toStdString();
    EXPECT_EQ(stored(), ">C1=nC1|>C2=nC2|>C3=nC3");
    // The failed store leaves the window's nodes alone, so the same window can store all five once
    // the trigger is gone. The new ones are still named by their keys.
    car()->exec("DROP TRIGGER refuse");
    w->SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), ">C1=nC1|>C2=nC2|>C3=nC3|>C4=C4|>C5=C5");
}

TEST_F(CategoryEditorTest, AnOlderCarMdbGainsTheTableWithItsFirstRow) {
    auto c = car();
    c->exec("DROP TABLE 商品分类");
    // With the version back at 0 and the table gone, EnsureProgramFolder has to build the table
    // again and put the one starting category in it.
    c->exec("PRAGMA user_version=0");
    c.reset();
    EnsureProgramFolder();
    EXPECT_EQ(stored(), ">C1=所有商品");
}

// ---- the category picker of the item editor

TEST_F(CategoryEditorTest, ThePickerHandsBackAnyConfirmedNodeAndEmptyTextsOnCancel) {
    tree({"C1", "C1-0001", "C2"});
    // OpenWindow finds the picker by its name, so the windows must be registered before the loop.
    RegisterAreaWindows();
    struct Case {
        QString selected;
        bool confirm;
        QString name, key;
    } cases[] = {
        {"C1-0001", true, "nC1-0001", "C1-0001"},
        {"C1", true, "nC1", "C1"},  // the first node, and one with children
        {"C2", false, "", ""},
        {"", true, "", ""},  // nothing chosen: 确认 keeps the picker open, Esc then cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        // Old texts are put in so that a cancel must actively empty both; merely leaving them
        // untouched would fail.
        PickedCatName = "旧";
        PickedCatCode = "旧";
        bool shown = false;
        ui::OnModal("Frm商品分类选择", [&](QDialog* d) {
            shown = true;
            auto& p = *static_cast<Frm商品分类选择*>(d);
            EXPECT_EQ(p.windowTitle(), "商品分类选择");
            EXPECT_EQ(p.TreeView1->topLevelItemCount(), 2);
            if (!c.selected.isEmpty()) p.TreeView1->selectKey(c.selected);
            if (c.confirm) p.SmartNetXpButton确认_Click();
            // A successful 确认 has already closed the picker. It is still visible only when nothing
            // was confirmed or chosen, and then it must be cancelled for OpenWindow to return.
            if (p.isVisible()) p.SmartNetXpButton取消_Click();
        });
        EXPECT_TRUE(OpenWindow("Frm商品分类选择", "商品分类选择"));
        EXPECT_TRUE(shown);
        EXPECT_EQ(PickedCatName, c.name);
        EXPECT_EQ(PickedCatCode, c.key);
    }
}

}  // namespace
