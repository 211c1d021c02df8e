/*
 * Checks the code tree in three layers: the arithmetic that makes dash-separated keys, the working
 * copy that adds and removes nodes, and the passage of rows to and from a table and a tree view.
 * Rows travel between the layers as vectors of Node in a fixed order, and that order is part of
 * what the tests compare. Each test builds its own model, view or in-memory database, so the tests
 * depend on no order among themselves, though the calls within one test build on each other.
 */
#include "common/CodeTree.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

namespace {

using codetree::Node;
using codetree::TreeModel;

// A root has an empty parent and so shows as "/C1". Comparing one list therefore checks parentage
// and row order together; names are left out.
QStringList keys(const TreeModel& m) {
    QStringList out;
    for (const Node& n : m.rows()) out << n.parent + "/" + n.key;
    return out;
}

// Rows as a tree read back in ascending key text: C10 before C2.
std::vector<Node> byText(std::vector<Node> rows) {
    std::sort(rows.begin(), rows.end(), [](const Node& a, const Node& b) { return a.key < b.key; });
    return rows;
}

// The children are unpadded and in numeric order, so from ten on their order differs from text
// order: C1-10 sorts between C1-1 and C1-2.
std::vector<Node> plainChildren(int n) {
    std::vector<Node> rows{{"", "C1", "全部"}};
    for (int i = 1; i <= n; ++i) rows.push_back({"C1", QString("C1-%1").arg(i), "x"});
    return rows;
}

TEST(CodeTreeKeys, NextSiblingFirstChildAndWidth) {
    struct Case {
        QString sibling;
        QStringList used;
        int width;
        QString next;
    } cases[] = {
        {"C5", {}, 0, "C6"},
        {"C1-9", {}, 0, "C1-10"},
        {"C1-09", {}, 0, "C1-10"},
        {"C2-4-1", {}, 0, "C2-4-2"},
        {"C1-2", {"c1-3-2"}, 0, "C1-4"},  // a key below C1-3 still holds 3
        {"C1-2", {"C10-7", "C1-2x", "C1"}, 0, "C1-3"},
        {"C1-0002", {"C1-0001", "C1-0005"}, 4, "C1-0006"},
        {"C1-9999", {}, 4, "C1-10000"},
        {"C2", {"C10"}, 4, "C11"},  // top-level numbers stay plain
    };
    // The new number is one above the highest held under the same parent, not the first gap. In
    // the sixth case C10-7, C1-2x and C1 hold no number under C1, so C1-3 is free. Width is a
    // minimum that pads with zeros, so 9999 grows to five digits instead of wrapping.
    for (const Case& c : cases)
        EXPECT_EQ(codetree::NextSiblingKey(c.sibling, c.used, c.width), c.next) << c.sibling.toStdString();
    EXPECT_EQ(codetree::FirstChildKey("C3", {}), "C3-1");
    EXPECT_EQ(codetree::FirstChildKey("C3", {}, 4), "C3-0001");
    // C2-2-1 holds the number 2 although C2-2 itself is not listed, while C20-5 belongs to another
    // branch.
    EXPECT_EQ(codetree::FirstChildKey("C2", {"C2-1", "C2-2-1", "C20-5"}), "C2-3");
    EXPECT_EQ(codetree::FirstTopKey({"C1", "C3-1"}), "C4");
}

TEST(CodeTreeKeys, SubtreeConditionBindsTheKeyExactly) {
    auto c = db::Connection::memory();
    c->exec("CREATE TABLE t (k TEXT COLLATE NOCASE)");
    // In a LIKE pattern _ and % are wildcards and a quote would end an SQL literal. C1X1-1 and
    // C1AB1-2 are the rows that C1_1 and C1%1 would wrongly pick up if read as patterns; C1-10 is
    // the one a bare prefix test for C1-1 would add.
    const QStringList all{"C1", "C1-1", "C1-1-2", "C1-10", "C10", "C1-1x", "C1_1", "C1%1", "C1'1", "C1'1-1",
                          "C1_1-1", "C1X1-1", "C1%1-2", "C1AB1-2"};
    for (const QString& k : all) c->exec("INSERT INTO t (k) VALUES (?)", {k});
    auto picked = [&](const QString& key) {
        const codetree::SubtreeCondition w = codetree::SubtreeWhere("k", key);
        QStringList out;
        for (const auto& r : c->query("SELECT k FROM t WHERE " + w.sql + " ORDER BY rowid", w.params).rows)
            out << r[0].toString();
        return out;
    };
    EXPECT_EQ(picked("C1-1"), QStringList({"C1-1", "C1-1-2"}));
    EXPECT_EQ(picked("C1'1"), QStringList({"C1'1", "C1'1-1"}));
    EXPECT_EQ(picked("C1_1"), QStringList({"C1_1", "C1_1-1"}));
    EXPECT_EQ(picked("C1%1"), QStringList({"C1%1", "C1%1-2"}));
    // The in-memory test must agree with the SQL condition: a descendant needs a dash right after
    // the ancestor's key.
    EXPECT_TRUE(codetree::InSubtree("C1-1-2", "C1-1"));
    EXPECT_FALSE(codetree::InSubtree("C1-10", "C1-1"));
}

// ---- the editors' working copy

TEST(CodeTreeModel, AddItemFollowsTheLevelAboveEveryNumberItUses) {
    TreeModel top({{"", "C1", "a"}, {"", "C5", "b"}});
    // The new node joins the level of the key passed in, so beside a root it gets an empty parent.
    EXPECT_EQ(top.addItem("C5"), "C6");
    EXPECT_EQ(top.parentOf("C6"), "");
    EXPECT_EQ(top.nameOf("C6"), "C6");  // named by its key until renamed

    TreeModel nine(plainChildren(9));
    EXPECT_EQ(nine.addItem("C1-9"), "C1-10");
    EXPECT_EQ(nine.parentOf("C1-10"), "C1");

    // Read back in text order the level's last node is C1-9, yet C1-10 is taken.
    TreeModel ten(byText(plainChildren(10)));
    EXPECT_EQ(ten.childrenOf("C1").last(), "C1-9");
    // The key passed in only selects the level; the number comes from the highest child, 10,
    // wherever that row stands.
    EXPECT_EQ(ten.addItem("C1-1"), "C1-11");

    // Four-digit children, and a number only a row elsewhere still carries.
    TreeModel goods({{"", "C1", "全部"}, {"C1", "C1-0001", "a"}, {"C1", "C1-0002", "b"}, {"C1", "C1-0005", "c"}}, 4);
    EXPECT_EQ(goods.addItem("C1-0001"), "C1-0006");
    // The line before has just added C1-0006. The extra key raises the highest number to 9
    // although the model has no such row.
    EXPECT_EQ(goods.addItem("C1-0001", {"C1-0009-0001"}), "C1-0010");
    TreeModel last({{"", "C1", "全部"}, {"C1", "C1-9999", "a"}}, 4);
    EXPECT_EQ(last.addItem("C1-9999"), "C1-10000");

    TreeModel empty;
    EXPECT_EQ(empty.addItem({}), "C1");
    // An unknown key falls back to the top level, where the call before has already taken C1.
    EXPECT_EQ(empty.addItem("nothing"), "C2");
}

TEST(CodeTreeModel, AddChildGoesToTheDeepestFirstDescendant) {
    TreeModel m({{"", "C1", "全部"}, {"C1", "C1-1", "a"}, {"C1", "C1-2", "b"}, {"", "C3", "c"}});
    // The walk follows first children down to a leaf: C1 leads to C1-1, which has none, so the new
    // node goes there. The second call finds that node and goes one level deeper.
    EXPECT_EQ(m.addChild("C1"), "C1-1-1");
    EXPECT_EQ(m.parentOf("C1-1-1"), "C1-1");
    EXPECT_EQ(m.addChild("C1"), "C1-1-1-1");
    EXPECT_EQ(m.addChild("C3"), "C3-1");
    TreeModel goods({{"", "C1", "全部"}, {"C1", "C1-0001", "a"}}, 4);
    EXPECT_EQ(goods.addChild("C1"), "C1-0001-0001");
}

TEST(CodeTreeModel, DeleteTakesTheBranchButNeverTheFirstNode) {
    TreeModel m({{"", "C1", "全部"}, {"", "C2", "b"}, {"C2", "C2-1", "c"}, {"C2-1", "C2-1-1", "d"}, {"", "C3", "e"},
                 {"C1", "C1-1", "f"}});
    EXPECT_FALSE(m.remove("C1"));
    EXPECT_FALSE(m.remove("C9"));
    EXPECT_TRUE(m.remove("C2"));
    EXPECT_EQ(keys(m), QStringList({"/C1", "/C3", "C1/C1-1"}));
    // Positions count from 1: C3 is the second of the three remaining rows.
    EXPECT_EQ(m.indexOf("C3"), 2);
    // A key freed by the delete is given out again only above what remains.
    EXPECT_EQ(m.addItem("C3"), "C4");
}

// ---- the table and the tree view

class CodeTreeTable : public ::testing::Test {
protected:
    void SetUp() override {
        c = db::Connection::memory();
        c->exec("CREATE TABLE 代码表 (父代号 TEXT, 代号 TEXT, 名称 TEXT)");
    }
    QStringList stored() {
        QStringList out;
        for (const Node& n : codetree::Load(*c, "代码表", codetree::Order::Stored))
            out << n.parent + "/" + n.key + "/" + n.name;
        return out;
    }
    std::shared_ptr<db::Connection> c;
};

TEST_F(CodeTreeTable, StoreReplacesInNodeOrderAndLoadReadsEitherOrder) {
    TreeModel m({{"", "C1", "全部"}, {"C1", "C1-1", "甲"}, {"", "C2", "乙"}});
    m.addChild("C1");  // C1-1-1, after C2 in node order
    m.rename("C1-1-1", "丙");
    codetree::Store(*c, "代码表", m.rows());
    // Stored order is the order of the vector, so the child added last comes after C2 even though
    // its key sorts before it.
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/甲", "/C2/乙", "C1-1/C1-1-1/丙"}));
    QStringList sorted;
    for (const Node& n : codetree::Load(*c, "代码表", codetree::Order::ByKey)) sorted << n.key;
    EXPECT_EQ(sorted, QStringList({"C1", "C1-1", "C1-1-1", "C2"}));

    c->exec("UPDATE 代码表 SET 父代号 = NULL WHERE 代号 = 'C2'");  // a null parent reads as a root
    EXPECT_EQ(stored().at(2), "/C2/乙");
}

TEST_F(CodeTreeTable, AFailedStoreLeavesTheOldTreeWhole) {
    codetree::Store(*c, "代码表", {{"", "C1", "全部"}, {"C1", "C1-1", "甲"}, {"", "C2", "乙"}});
    // Fails on the third insert, after the delete and two new rows.
    c->exec("CREATE TRIGGER refuse BEFORE INSERT ON 代码表 WHEN NEW.代号 = 'C3' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(codetree::Store(*c, "代码表", {{"", "C1", "新"}, {"", "C2", "新"}, {"", "C3", "坏"}, {"", "C4", "x"}}),
                 db::Error);
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-1/甲", "/C2/乙"}));
    // A transaction left open would take in whatever the connection runs next.
    EXPECT_FALSE(c->inTransaction());
}

TEST(CodeTreeView, FillsEachRowUnderItsParentAndReadsBackInNodeOrder) {
    ui::TreeView tree("TreeView1");
    const std::vector<Node> rows{{"", "C1", "全部"}, {"C1", "C1-1", "甲"}, {"C9", "C9-1", "无父"}, {"", "C2", "乙"}};
    QTreeWidgetItem* last = codetree::FillTree(&tree, rows, 200);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(tree.keyOf(last), "C9-1");  // the orphan comes last, at the top level
    EXPECT_EQ(tree.node("C1-1")->parent(), tree.node("C1"));
    EXPECT_EQ(tree.node("C9-1")->parent(), nullptr);
    QStringList back;
    for (const Node& n : codetree::ViewRows(&tree)) back << n.parent + "/" + n.key + "/" + n.name;
    // The orphan reads back with an empty parent, so its link to C9 does not survive a pass
    // through the view.
    EXPECT_EQ(back, QStringList({"/C1/全部", "C1/C1-1/甲", "/C2/乙", "/C9-1/无父"}));
    // Filling with no rows also clears the nodes of the earlier fill.
    EXPECT_EQ(codetree::FillTree(&tree, {}, 200), nullptr);
    EXPECT_EQ(tree.nodeCount(), 0);
}

}  // namespace
