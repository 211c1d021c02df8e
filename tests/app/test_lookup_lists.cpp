/*
 * Drives the window that edits the program's simple name lists and checks each action twice, in
 * the grid and in the database table behind it. A test fills a table first and opens the window
 * afterwards, because the grid shows the rows read at loading. From there it calls the button
 * handlers or sends keys, with the answers to message boxes scripted before the click that asks.
 * The window is one shared instance, so loading it again is what gives each test a fresh start.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "app/Frm基本设置.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"


namespace {

using W = Frm基本设置;

// Replaces the window's alert sound with a counter and offers helpers to fill a list's table, read
// it back and open the window on it.
class LookupListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        W& w = W::Instance();
        sounds = 0;
        // Notes how many messages had been shown when the sound came, which lets a test prove that
        // the sound precedes the question.
        w.alertSound = [this] {
            ++sounds;
            messagesAtSound = int(ui::ShownMessages().size());
        };
    }
    void TearDown() override {
        // The window outlives the fixture, and the hook captures this; left in place it would call
        // into a destroyed object.
        W::Instance().alertSound = nullptr;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        WindowTest::TearDown();
    }
    // Replaces the whole table in one transaction; an empty names leaves it empty. Table and
    // column names can't be bound as parameters, so they are quoted into the SQL, while the values
    // are bound.
    void fill(const W::List& l, const QStringList& names) {
        auto c = car();
        db::Transaction t(*c);
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(l.table));
        for (const QString& n : names)
            c->exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(l.table, l.column), {n});
        t.commit();
    }
    // The stored names in stored order; Null as "<null>".
    QStringList stored(const W::List& l) {
        QStringList out;
        for (auto& r : car()->query(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(l.column, l.table)).rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    // Row 0 is the heading, so reading starts at 1; column 2 holds the name.
    QStringList shown(W& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 2);
        return out;
    }
    // Loads the window without showing it. Tests that depend on visibility or scrolling call
    // show() themselves.
    W& open() {
        W& w = W::Instance();
        w.Form_Load();
        return w;
    }
    // Opens on the default brand list, then switches by way of the list's own button, found by its
    // object name.
    W& openOn(const W::List& l) {
        W& w = open();
        w.findChild<ui::XpButton*>(l.button)->onClick();
        return w;
    }
    // The index relies on the order of W::Lists(); the table in AddEditDeleteInEveryList pairs 5
    // with 常用品牌 as well.
    static const W::List& brands() { return W::Lists()[5]; }

    int sounds = 0;
    // -1 means no sound yet, which keeps it distinct from a sound with 0 messages before it.
    int messagesAtSound = -1;
};

TEST_F(LookupListTest, OpensOnBrandListWithKeyHidden) {
    fill(brands(), {QStringLiteral("壳牌"), "Aa", QStringLiteral("博世")});
    W& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("基本设置"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("常用品牌"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("品牌"));
    EXPECT_EQ(shown(w), QStringList({QStringLiteral("壳牌"), "Aa", QStringLiteral("博世")}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("壳牌"));
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_EQ(w.MSFlexGrid1->cols(), 4);
    // Of the four columns only the name, column 2, has a width; the others stay in the grid at
    // width 0.
    for (int c : {0, 1, 3}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), 0) << c;
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 4000);
    EXPECT_EQ(w.statusBar()->panelText(1), QStringLiteral("翎岫软件"));
    EXPECT_EQ(w.statusBar()->panelText(2), QStringLiteral("回车:修改    ESC:返回"));
    EXPECT_EQ(w.MSFlexGrid1->property("helpTopic").toInt(), 120);
    EXPECT_EQ(w.Text1->property("helpTopic").toInt(), 120);
    EXPECT_EQ(w.Text1->maxLength(), 40);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// Takes each list through the same cycle: A, B becomes A, B, null on adding, A, B, C on
// confirming, C, B, C after the edit, and C, C after the deletion.
TEST_F(LookupListTest, AddEditDeleteInEveryList) {
    const struct {
        int list;
        const char *title, *label;
    } cases[] = {{0, "仓库", "仓库"},         {1, "职务", "职务"},         {2, "计量单位", "计量单位"},
                 {3, "商品产地", "产地"}, {4, "部门", "部门"},         {5, "常用品牌", "品牌"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const W::List& l = W::Lists()[std::size_t(c.list)];
        fill(l, {"A", "B"});
        W& w = openOn(l);
        EXPECT_EQ(w.Label1->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.Label2->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(shown(w), QStringList({"A", "B"}));

        // Add: a blank row is stored at once and the field opens on it.
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(stored(l), QStringList({"A", "B", "<null>"}));
        EXPECT_EQ(w.MSFlexGrid1->row(), 3);
        EXPECT_TRUE(w.Text1->isEnabled());
        EXPECT_EQ(w.Text1->text(), QString());
        w.Text1->setText("C");
        ui::PressKey(w.Text1, Qt::Key_Return);
        // Confirming fills in the null row already stored; a second insert would leave four rows.
        EXPECT_EQ(stored(l), QStringList({"A", "B", "C"}));
        EXPECT_FALSE(w.Text1->isEnabled());
        EXPECT_EQ(w.MSFlexGrid1->row(), 3);

        // Edit the first row; an empty or repeated name is stored as typed.
        w.MSFlexGrid1->setRow(1);
        EXPECT_EQ(w.Text1->text(), "A");
        w.SmartNetXpButton修改_Click();
        w.Text1->setText("C");
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(stored(l), QStringList({"C", "B", "C"}));
        EXPECT_EQ(shown(w), stored(l));

        // Delete the middle row: the selection stays on row 2, now the next row.
        w.MSFlexGrid1->setRow(2);
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton删除_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        const auto& m = ui::ShownMessages()[0];
        EXPECT_EQ(m.text, QStringLiteral("是否确定删除<B> ?"));
        EXPECT_EQ(m.title, QStringLiteral("删除确认"));
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(stored(l), QStringList({"C", "C"}));
        EXPECT_EQ(w.MSFlexGrid1->row(), 2);
        EXPECT_EQ(w.Text1->text(), "C");
        w.SmartNetXpButton返回_Click();
        ui::ClearShownMessages();
    }
}

TEST_F(LookupListTest, DeleteSoundsFirstAndNoLeavesTheRow) {
    fill(brands(), {"A", "B"});
    W& w = open();
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton删除_Click();  // nothing scripted: the default answer No
    EXPECT_EQ(sounds, 1);
    // 0 messages at the time of the sound: it came before the question box, not after it.
    EXPECT_EQ(messagesAtSound, 0);
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(stored(brands()), QStringList({"A", "B"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
}

TEST_F(LookupListTest, DeletingLastAndOnlyRows) {
    fill(brands(), {"A", "B"});
    W& w = open();
    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    // Row 2 was the last, so the selection falls back to row 1 and the field follows it.
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "A");
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(stored(brands()).isEmpty());
    // Only the heading row remains.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), QString());

    // An empty list: confirming and deleting do nothing.
    ui::ClearShownMessages();
    w.Text1->setText("X");
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    // Both sounds belong to the two real deletions; deleting in the empty list adds none.
    EXPECT_EQ(sounds, 2);
    EXPECT_TRUE(stored(brands()).isEmpty());
}

// The field holds an unconfirmed edit, yet the question names A, the value in the table, and that
// row is the one deleted.
TEST_F(LookupListTest, DeleteNamesTheStoredRowNotTheTypedText) {
    fill(brands(), {"A", "B"});
    W& w = open();
    w.SmartNetXpButton修改_Click();
    w.Text1->setText(QStringLiteral("改过"));
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("是否确定删除<A> ?"));
    EXPECT_EQ(stored(brands()), QStringList({"B"}));
}

TEST_F(LookupListTest, AddScrollsTheNewRowIntoView) {
    QStringList names;
    for (int i = 1; i <= 19; ++i) names << QString::number(i);
    fill(brands(), names);
    W& w = open();
    // Shown for real, so that the viewport has a size to scroll and to test the cell against.
    w.show();
    w.SmartNetXpButton添加_Click();
    // The heading, 19 names and the new row make 21, which puts the new row at index 20.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 21);
    EXPECT_EQ(w.MSFlexGrid1->row(), 20);
    // Ten rows above the new one, as far as the grid can scroll.
    EXPECT_GT(w.MSFlexGrid1->topRow(), 1);
    EXPECT_LE(w.MSFlexGrid1->topRow(), 9);
    const QRect cell = w.MSFlexGrid1->visualRect(w.MSFlexGrid1->model()->index(20, 2));
    EXPECT_TRUE(w.MSFlexGrid1->viewport()->rect().intersects(cell));

    fill(W::Lists()[2], {"1", "2", "3", "4"});
    w.SmartNetXpButton计量单位_Click();
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 5);
    // With only five names the new row needs no scrolling, and the position left by the long list
    // must not carry over.
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 1);
    w.hide();
}

TEST_F(LookupListTest, EscInFieldStoresNothingUntilConfirmed) {
    fill(brands(), {"A"});
    W& w = open();
    w.SmartNetXpButton修改_Click();
    w.Text1->setText("Z");
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_EQ(stored(brands()), QStringList({"A"}));
    // Esc leaves the field open with its text, so a later confirm still stores Z.
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_EQ(w.Text1->text(), "Z");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(brands()), QStringList({"Z"}));
}

TEST_F(LookupListTest, AddThenLeavingKeepsTheBlankRow) {
    fill(brands(), {"A"});
    W& w = open();
    w.SmartNetXpButton添加_Click();
    w.Text1->setText("typed");
    w.SmartNetXpButton职务_Click();
    // Switching lists drops the typed text but not the row, which was stored when it was added.
    EXPECT_EQ(stored(brands()), QStringList({"A", "<null>"}));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("职务"));
    EXPECT_EQ(w.Text1->text(), QString());
}

TEST_F(LookupListTest, GridKeys) {
    fill(brands(), {"A"});
    W& w = open();
    // Enter in the grid opens the field for editing, and the key hints in the status bar change
    // with it.
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_EQ(w.statusBar()->panelText(2), QStringLiteral("回车:确认    F1:帮助     ESC:切换窗口"));
    w.show();
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LookupListTest, ConfirmOnARowDeletedElsewhereSaysSo) {
    ExpectDbErrors();
    fill(brands(), {"A", "B"});
    W& w = open();
    // Removes the row behind the window's back: the grid still shows A, selected, when the edit
    // begins.
    car()->exec("DELETE FROM 常用品牌 WHERE 品牌='A'");
    w.SmartNetXpButton修改_Click();
    w.Text1->setText("new");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(stored(brands()), QStringList({"B"}));
    // After the single message the grid matches the table again, and "new" has been stored
    // nowhere.
    EXPECT_EQ(shown(w), QStringList({"B"}));
}

TEST_F(LookupListTest, RunShowsItModally) {
    fill(brands(), {"A"});
    bool driven = false;
    // The driver has to close the window itself, since Run holds the test until the modal window
    // ends. The flag shows that the driver really ran and found the brand list loaded.
    ui::OnModal("Frm基本设置", [&driven](QDialog* d) {
        auto& w = *static_cast<W*>(d);
        driven = w.Label1->text() == QStringLiteral("常用品牌") && w.Text1->text() == "A";
        w.SmartNetXpButton返回_Click();
    });
    W::Run();
    EXPECT_TRUE(driven);
}

}  // namespace
