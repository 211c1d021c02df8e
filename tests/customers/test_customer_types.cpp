// The customer type tree on a fresh program folder: keys of 添加项 and 添加子项
// with four-digit children, deleting, storing in node order (or, on failure,
// not at all), the store question of 取消, and the type picker's hand-back.
#include "Fixture.h"

#include "common/CodeTree.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "customers/Frm客户类型选择.h"
#include "customers/Frm客户类型编辑.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QLineEdit>

namespace {

using Editor = Frm客户类型编辑;
using Picker = Frm客户类型选择;
using Rows = std::vector<codetree::Node>;

// Follows the customer type tree from stored rows into the editor or picker and back. Cases write
// rows with store, let Form_Load fill TreeView1, press buttons, and read the table again with
// stored, so a pass depends on what reached the database and not just on the widget. A finished
// label edit raises DataChanged, which makes 取消 ask whether to store; the picker uses the same
// flag, together with CustTypeName and CustTypeCode, to report its result.
std::shared_ptr<db::Connection> cust() { return db::Connection::open(CustomerDbPath()); }

class CustomerTypeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // 取消 decides by this flag whether to ask, so a value left over from another case would
        // bring up an unexpected question.
        DataChanged = false;
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // Storing replaces the whole tree, so a case can call this again halfway to start from other
    // rows.
    static void store(const Rows& rows) { customers::StoreTypes(*cust(), rows); }
    // Stored rows as "parent/key/name", in stored order.
    static QStringList stored() {
        QStringList out;
        // A top-level row has an empty parent and reads "/C1/所有类型"; a child reads "C1/C1-0001/批发".
        for (const auto& n : customers::LoadTypes(*cust(), codetree::Order::Stored))
            out << n.parent + "/" + n.key + "/" + n.name;
        return out;
    }
    std::unique_ptr<Editor> open() {
        auto w = std::make_unique<Editor>();
        w->Form_Load();
        return w;
    }
    // The tree as "key" lines, indented by level, in display order.
    static QStringList shape(const ui::TreeView* t) {
        QStringList out;
        // Visits a node before its children, with two spaces for each level. It is a std::function
        // because the lambda has to call itself by name.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* it, int level) {
            out << QString(level * 2, ' ') + t->keyOf(it);
            for (int i = 0; i < it->childCount(); ++i) walk(it->child(i), level + 1);
        };
        for (int i = 0; i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i), 0);
        return out;
    }
    // Finds the line edit that the tree opens over a label, skipping hidden ones. Null means no
    // label is being edited, so callers may use the result unchecked only right after adding a
    // node.
    static QLineEdit* labelEditor(Editor& w) {
        for (QLineEdit* ed : w.TreeView1->viewport()->findChildren<QLineEdit*>())
            if (!ed->isHidden()) return ed;
        return nullptr;
    }
    // Leaves C1-0003 and C1-0004 free to show that gaps stay open, and gives C2 and C3 no children
    // so that their first child key can be tested.
    const Rows basic{{"", "C1", "所有类型"}, {"C1", "C1-0001", "批发"}, {"C1", "C1-0002", "零售"},
                     {"C1", "C1-0005", "代理"}, {"", "C2", "供应商"}, {"", "C3", "其它"}};
};

TEST_F(CustomerTypeTest, NewKeysAtTheirLevelWithFourDigitChildren) {
    store(basic);
    // No type row has the key C2-0007, yet this customer does. Numbering from the tree alone would
    // give C2-0001; counting customers as well gives 7 + 1, hence C2-0008.
    cust()->exec("INSERT INTO 客户表 (客户名称, 客户性质代码) VALUES ('旧客户', 'C2-0007')");
    struct Case {
        const char* selected;
        bool child;
        const char* want;
    };
    const Case cases[] = {
        {"C3", false, "C4"},       {"C2", false, "C4"},  // one above every top-level number
        {"C1-0001", false, "C1-0006"}, {"C1-0005", false, "C1-0006"},  // gaps are not refilled
        {"C1", true, "C1-0001-0001"},  // under the deepest first descendant
        {"C3", true, "C3-0001"},
        {"C2", true, "C2-0008"},  // a key a customer still carries is not given out again
        {"", false, "C4"},        // nothing selected: a new top-level type
    };
    for (const Case& c : cases) {
        // Each case opens a new editor and never stores, so additions do not add up: C4 is the
        // right answer three times over.
        auto w = open();
        w->TreeView1->selectKey(c.selected);
        c.child ? w->SmartNetXpButton添加子项_Click() : w->SmartNetXpButton添加项_Click();
        EXPECT_EQ(w->TreeView1->selectedKey(), c.want) << c.selected;
        ASSERT_NE(w->TreeView1->node(c.want), nullptr) << c.selected;
        // Until the label is edited, a new node shows its own key as its name.
        EXPECT_EQ(w->TreeView1->node(c.want)->text(0), c.want);
        EXPECT_NE(labelEditor(*w), nullptr) << c.selected;
    }
    // Four digits are the least width, not a limit: 9999 + 1 gives C1-10000 without a message.
    store({{"", "C1", "全部"}, {"C1", "C1-9999", "满"}});
    auto w = open();
    w->TreeView1->selectKey("C1-9999");
    w->SmartNetXpButton添加项_Click();
    EXPECT_EQ(w->TreeView1->selectedKey(), "C1-10000");
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(CustomerTypeTest, TheEditorShowsKeysInTextOrderAndStoresNodeOrder) {
    // As text, C10 sorts before C2 because "1" is less than "2". The editor loads in that order,
    // and storing then makes it the stored order, although C2 was stored first here.
    store({{"", "C1", "全部"}, {"", "C2", "乙"}, {"", "C10", "甲"}, {"C1", "C1-0001", "丙"}});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "客户类型编辑");
    EXPECT_EQ(shape(w->TreeView1), QStringList({"C1", "  C1-0001", "C10", "C2"}));
    w->SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "C1/C1-0001/丙", "/C10/甲", "/C2/乙"}));
}

TEST_F(CustomerTypeTest, DeleteSparesTheFirstNodeAndStoreDropsTheBranch) {
    store({{"", "C1", "全部"}, {"C1", "C1-0001", "a"}, {"C1-0001", "C1-0001-0001", "b"}, {"", "C2", "c"}});
    auto w = open();
    w->TreeView1->selectKey("C1");
    // Deleting the first node is refused without a message, so its branch stays as well and the
    // count remains 4.
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->TreeView1->nodeCount(), 4);
    // Deleting C1-0001 takes its child C1-0001-0001 along.
    w->TreeView1->selectKey("C1-0001");
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(shape(w->TreeView1), QStringList({"C1", "C2"}));
    EXPECT_EQ(stored().size(), 4);  // nothing written before 存盘
    // Deleting alone asks nothing on 取消 and is lost.
    w->SmartNetXpButton取消_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(stored().size(), 4);
    w = open();
    w->TreeView1->selectKey("C1-0001");
    w->SmartNetXpButton删除_Click();
    w->SmartNetXpButton存盘_Click();
    EXPECT_EQ(stored(), QStringList({"/C1/全部", "/C2/c"}));
}

TEST_F(CustomerTypeTest, CancelAfterALabelEditAsksToStore) {
    store(basic);
    {
        auto w = open();
        w->TreeView1->selectKey("C3");
        w->SmartNetXpButton添加项_Click();
        EXPECT_FALSE(DataChanged);  // the label is still open
        // The text is typed but not committed. 取消 has to close the label first, because only that
        // raises DataChanged and leads to the question.
        labelEditor(*w)->setText("个人");
        // The answer is queued before the click, since the question is asked and answered while
        // the click is being handled.
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton取消_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        const auto& m = ui::ShownMessages()[0];
        EXPECT_EQ(m.text, "当前修改是否要存盘?");
        EXPECT_EQ(m.title, "存盘确认");
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(stored().last(), "/C4/个人");
    }
    ui::ClearShownMessages();
    {
        // After 存盘 the flag stays: 取消 asks again, and No stores nothing more.
        auto w = open();
        w->TreeView1->selectKey("C2");
        w->SmartNetXpButton添加子项_Click();
        labelEditor(*w)->setText("厂家");
        w->SmartNetXpButton存盘_Click();
        EXPECT_TRUE(DataChanged);
        w->TreeView1->selectKey("C4");
        w->SmartNetXpButton删除_Click();
        w->SmartNetXpButton取消_Click();  // No is the default
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
        // No keeps C4 although it was deleted in the tree. Node order is the order of creation,
        // not of display: C2-0001 appears under C2 but is stored last, after the six basic rows
        // and C4.
        EXPECT_EQ(stored().mid(6), QStringList({"/C4/个人", "C2/C2-0001/厂家"}));
    }
}

TEST_F(CustomerTypeTest, AFailedStoreLeavesTheOldTreeAndTheEditorOpen) {
    store(basic);
    // Fails on the fifth insert: after the delete and four new rows.
    cust()->exec("CREATE TRIGGER refuse BEFORE INSERT ON 客户性质 WHEN NEW.代号 = 'C2' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ui::OnModal("Frm客户类型编辑", [this](QDialog* d) {
        auto* w = static_cast<Editor*>(d);
        w->TreeView1->selectKey("C1-0002");
        w->SmartNetXpButton添加项_Click();
        labelEditor(*w)->setText("新");
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton取消_Click();
        // The first message is the question, the second the report of the failure.
        ASSERT_EQ(ui::ShownMessages().size(), 2u);
        EXPECT_TRUE(ui::LastMessage().startsWith("客户类型没有存盘")) << ui::LastMessage().toStdString();
        EXPECT_TRUE(w->isVisible());  // the edits are still there to store again
        EXPECT_EQ(w->TreeView1->node("C1-0006")->text(0), "新");
        EXPECT_EQ(stored(), QStringList({"/C1/所有类型", "C1/C1-0001/批发", "C1/C1-0002/零售", "C1/C1-0005/代理",
                                         "/C2/供应商", "/C3/其它"}));
        // With the trigger gone, the second 取消 asks again, stores and closes the dialog, which
        // lets Run return. The six old rows and the new one make seven.
        cust()->exec("DROP TRIGGER refuse");
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton取消_Click();
    });
    Editor::Run();
    EXPECT_EQ(stored().size(), 7);
    EXPECT_TRUE(stored().contains("C1/C1-0006/新"));
}

TEST_F(CustomerTypeTest, ThePickerHandsBackTheStoredNameAndKeyOrTwoEmptyTexts) {
    // The leading space and the quote in the name check that the picker hands it back exactly as
    // stored, neither trimmed nor escaped.
    store({{"", "C1", "所有类型"}, {"", "C10", " 甲 '类"}, {"", "C2", "乙"}, {"C10", "C10-0001", "丙"}});
    // Old values are planted to show that a cancel overwrites both texts with empty ones instead
    // of leaving them.
    CustTypeName = "旧";
    CustTypeCode = "C9";
    ui::OnModal("Frm客户类型选择", [](QDialog* d) {
        auto* p = static_cast<Picker*>(d);
        EXPECT_EQ(p->windowTitle(), "客户类型选择");
        // C10 is the second row stored, so keyAt counts from 1.
        EXPECT_EQ(p->TreeView1->keyAt(2), "C10");  // stored order
        EXPECT_EQ(p->TreeView1->selectedKey(), "C1");  // the first node when none was chosen
        p->SmartNetXpButton取消_Click();
    });
    DataChanged = true;
    Picker::Run();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(CustTypeName, "");
    EXPECT_EQ(CustTypeCode, "");

    ui::OnModal("Frm客户类型选择", [](QDialog* d) {
        auto* p = static_cast<Picker*>(d);
        p->TreeView1->selectKey("C10");
        ui::PressKey(p->TreeView1, Qt::Key_Return);
    });
    Picker::Run();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(CustTypeName, " 甲 '类");
    EXPECT_EQ(CustTypeCode, "C10");

    // Escape counts as a cancel and must also wipe the name and key left by the confirmed pick
    // just before.
    ui::OnModal("Frm客户类型选择", [](QDialog* d) { ui::PressKey(d, Qt::Key_Escape); });
    Picker::Run();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(CustTypeCode, "");
}

}  // namespace
