// The card types list, on a fresh program folder, opened by class name as
// the main window opens it.
#include "Fixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "members/Frm会员卡类型编辑.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace {

std::shared_ptr<db::Connection> card() { return db::Connection::open(CardDbPath()); }

QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// ---- card types

class CardTypesTest : public WindowTest {
protected:
    static QStringList stored() {
        QStringList out;
        for (auto& r : card()->query("SELECT 类型 FROM 会员类型 ORDER BY rowid").rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    static void fill(const QStringList& types) {
        auto c = card();
        c->exec("DELETE FROM 会员类型");
        for (const QString& t : types) c->exec("INSERT INTO 会员类型 (类型) VALUES (?)", {t});
    }
    static void pick(Frm会员卡类型编辑& w, int row) {
        w.MSFlexGrid1->setFocus();
        w.MSFlexGrid1->setRow(row);
    }
};

TEST_F(CardTypesTest, OpensByClassNameOnTheFirstTypeInStoredOrder) {
    fill({"金卡", "银卡", "普通卡"});
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm会员卡类型编辑", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm会员卡类型编辑*>(d);
        EXPECT_EQ(w.windowTitle(), "会员卡类型编辑");
        EXPECT_EQ(w.Frame1->title(), "编辑");
        EXPECT_EQ(w.Label1->text(), "会员类型");
        EXPECT_EQ(w.SmartNetXpButton确认->text(), "确认(&R)");
        EXPECT_EQ(w.SmartNetXpButton添加->text(), "添加(&A)");
        EXPECT_EQ(w.SmartNetXpButton删除->text(), "删除(&D)");
        EXPECT_EQ(w.SmartNetXpButton返回->text(), "返回(&Q)");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 1), "类型");
        EXPECT_EQ(column(w.MSFlexGrid1, 1), QStringList({"金卡", "银卡", "普通卡"}));
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 3500);
        EXPECT_EQ(w.MSFlexGrid1->row(), 1);
        EXPECT_EQ(w.Text1->text(), "金卡");
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:编辑     F1:帮助     ESC:返回");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm会员卡类型编辑", QStringLiteral("会员卡类型编辑")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(CardTypesTest, AddedTypeIsLastAndStaysEmptyWhenLeftUnnamed) {
    fill({"金卡", "银卡"});
    {
        Frm会员卡类型编辑 w;
        w.Form_Load();
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->row(), 3);
        EXPECT_EQ(w.Text1->text(), "");
        EXPECT_EQ(w.focusWidget(), w.Text1);
        w.SmartNetXpButton返回_Click();
    }
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", ""}));

    // Named as typed, trailing blanks kept, by Enter in the box; the focus goes back to the list.
    Frm会员卡类型编辑 w;
    w.Form_Load();
    w.SmartNetXpButton添加_Click();
    w.Text1->setText(QStringLiteral("钻石卡  "));
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", "", "钻石卡  "}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 4);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
}

TEST_F(CardTypesTest, RenamingKeepsTheRowAndEscPutsBackTheBox) {
    fill({"金卡", "银卡", "普通卡"});
    Frm会员卡类型编辑 w;
    w.Form_Load();
    pick(w, 2);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    ASSERT_EQ(w.focusWidget(), w.Text1);
    w.Text1->setText(QStringLiteral("打错"));
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_EQ(w.Text1->text(), "银卡");
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", "普通卡"}));

    w.Text1->setText(QStringLiteral("金卡"));  // a repeated name is stored too
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(), QStringList({"金卡", "金卡", "普通卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "金卡");
}

TEST_F(CardTypesTest, DeleteAsksByNameAndKeepsTheRowNumber) {
    fill({"普通卡", "金卡", "银卡"});
    card()->exec("INSERT INTO 会员表 (卡号, 类型) VALUES ('000001', '金卡')");
    Frm会员卡类型编辑 w;
    w.Form_Load();
    pick(w, 2);
    w.Text1->setText(QStringLiteral("改过"));
    w.SmartNetXpButton删除_Click();  // the default answer: No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<金卡>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(stored(), QStringList({"普通卡", "金卡", "银卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "金卡");

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(), QStringList({"普通卡", "银卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "银卡");
    // The card keeps the name of its deleted type.
    EXPECT_EQ(card()->query("SELECT 类型 FROM 会员表").rows[0][0].toString(), "金卡");

    // The last row: the new last row; the only row: an empty list and box.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 1), QStringList({"普通卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "普通卡");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), "");

    // Nothing to confirm or delete.
    ui::ClearShownMessages();
    w.Text1->setText(QStringLiteral("新卡"));
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(stored().isEmpty());
}

}  // namespace
