// The code-tree editor frame with steps of the test's own: the delete
// question a window may ask, and a tree that was never read never replacing
// the table.
#include "Fixture.h"

#include "common/CodeTreeEditor.h"
#include "common/Paths.h"
#include "platform/ui/MessageBox.h"

namespace {

using Rows = std::vector<codetree::Node>;

class CodeTreeEditorTest : public WindowTest {
protected:
    void TearDown() override {
        ui::ClearShownMessages();
        WindowTest::TearDown();
    }
    // An editor over rows kept here; store calls are counted.
    std::unique_ptr<CodeTreeEditor> open(CodeTreeParams p) {
        p.path = CarDbPath;
        if (!p.load) p.load = [this](db::Connection&) { return rows; };
        p.store = [this](db::Connection&, const Rows& r) {
            ++stores;
            rows = r;
        };
        auto w = std::make_unique<CodeTreeEditor>("TestTree", "树", std::move(p));
        w->Form_Load();
        return w;
    }
    Rows rows{{"", "C1", "全部"}, {"C1", "C1-1", "热菜"}, {"C1-1", "C1-1-1", "炒"}, {"", "C2", "酒水"}};
    int stores = 0;
};

TEST_F(CodeTreeEditorTest, TheDeleteQuestionKeepsTheBranchOnNoAndNeverAsksForTheFirstNode) {
    CodeTreeParams p;
    p.deleteQuestion = [](const QString& name) { return "是否确定删除<" + name + ">?"; };
    auto w = open(p);
    w->TreeView1->selectKey("C1-1");
    w->SmartNetXpButton删除_Click();  // No is the preset answer
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<热菜>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->TreeView1->nodeCount(), 4);

    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->TreeView1->nodeCount(), 2);  // with C1-1-1

    w->TreeView1->selectKey("C1");
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(w->TreeView1->nodeCount(), 2);
    EXPECT_EQ(stores, 0);  // nothing written before 存盘
}

TEST_F(CodeTreeEditorTest, ATreeThatWasNeverReadIsNeverStored) {
    ExpectDbErrors();
    for (const QString& warning : {QStringLiteral("没有读出,不能存盘"), QString()}) {
        SCOPED_TRACE(warning.toStdString());
        ui::ClearShownMessages();
        CodeTreeParams p;
        p.load = [](db::Connection&) -> Rows { throw db::Error("disk I/O error"); };
        p.notRead = warning;
        auto w = open(p);
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::LastMessage(), "disk I/O error");
        w->SmartNetXpButton添加项_Click();  // a first node in the empty tree
        EXPECT_FALSE(w->SmartNetXpButton存盘_Click());
        EXPECT_EQ(stores, 0);
        EXPECT_EQ(ui::ShownMessages().size(), warning.isEmpty() ? 1u : 2u);
        if (!warning.isEmpty()) { EXPECT_EQ(ui::LastMessage(), warning); }
    }
    EXPECT_EQ(rows.size(), 4u);
}

}  // namespace
