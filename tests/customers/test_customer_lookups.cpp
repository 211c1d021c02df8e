// The customer lookup lists (one of ten tables at a time, chosen by button
// only) and the contacts of one customer, with its note kept in 备注.
#include "Fixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "customers/Frm客户基本设置.h"
#include "customers/Frm客户管理联系人编辑.h"
#include "platform/db/Database.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace {

using Lists = Frm客户基本设置;
using Contacts = Frm客户管理联系人编辑;

// The tests read and write the tables through this, beside the window, so a check shows what was
// stored and not what the window holds.
std::shared_ptr<db::Connection> cust() { return db::Connection::open(CustomerDbPath()); }

// Counts by the grid's own rows, where row 0 is the heading; a grid with one row therefore gives
// an empty result.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

class CustomerLookupTest : public WindowTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // The table and its text column share one name, so a single argument fills every %1. The old
    // entries go first, which makes the expected lists independent of what the folder starts with.
    static void fill(const QString& table, const QStringList& entries) {
        auto c = cust();
        db::Transaction t(*c);
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        for (const QString& e : entries) c->exec(QStringLiteral("INSERT INTO \"%1\" (\"%1\") VALUES (?)").arg(table), {e});
        t.commit();
    }
    // Row order is the order of entry. NULL is written as <null> so that it can be told from an
    // entry holding an empty text.
    static QStringList stored(const QString& table) {
        QStringList out;
        for (auto& r : cust()->query(QStringLiteral("SELECT \"%1\" FROM \"%1\" ORDER BY rowid").arg(table)).rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    // Finds a button by its object name and gives null when there is none, which is why the caller
    // asserts it before clicking.
    static ui::XpButton* button(Lists& w, const char* name) { return w.findChild<ui::XpButton*>(name); }
};

TEST_F(CustomerLookupTest, OpensOn客户级别WithTheFirstEntryAndHelpLine) {
    fill("客户级别", {"A级", "B级"});
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm客户基本设置", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Lists*>(d);
        EXPECT_EQ(w.windowTitle(), "基本设置");
        EXPECT_EQ(w.Label1->text(), "客户级别");
        EXPECT_EQ(w.Label2->text(), "客户级别");
        EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"A级", "B级"}));
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 0);
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 3000);
        EXPECT_EQ(w.Text1->text(), "A级");
        // The first entry is shown in the field but can't be typed over until an edit begins.
        EXPECT_FALSE(w.Text1->isEnabled());
        EXPECT_EQ(w.statusBar()->panelText(1), "翎岫软件");
        EXPECT_EQ(w.statusBar()->panelText(2), "回车:修改    ESC:返回");
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        w.SmartNetXpButton帮助_Click();
        EXPECT_EQ(ui::LastHelpTopic(), 120);
        // Escape closes the dialog, so that OpenWindow can return.
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm客户基本设置", QStringLiteral("基本设置")));
    // The checks inside the driver count for nothing if it never runs, so the flag proves that it
    // did.
    EXPECT_TRUE(shown);
}

TEST_F(CustomerLookupTest, EachButtonShowsItsTableAndTheServiceButtonsTheOldNames) {
    Lists w;
    w.Form_Load();
    // Lists is the alias for the window class, and Lists::Lists() is its static function giving
    // the table and button pairs, not a constructor.
    ASSERT_EQ(Lists::Lists().size(), 10u);
    for (const Lists::List& l : Lists::Lists()) {
        const QString table = QString::fromUtf8(l.table);
        // Filled after the window has loaded, so the click itself must read the table. The entry
        // contains the table's name, and a button wired to another table would show the wrong
        // word.
        fill(table, {table + "词"});
        ui::XpButton* b = button(w, l.button);
        ASSERT_TRUE(b) << l.button;
        b->onClick();
        EXPECT_EQ(w.Label1->text(), table);
        EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({table + "词"}));
        EXPECT_EQ(w.Text1->text(), table + "词");
    }
    EXPECT_EQ(button(w, "SmartNetXpButton维修方式")->text(), "服务方式");
    EXPECT_EQ(button(w, "SmartNetXpButton维修主题")->text(), "服务主题");
    button(w, "SmartNetXpButton维修方式")->onClick();
    // The caption on the button and the table differ: 服务方式 stands on the button, while the label
    // and the stored data keep 维修方式.
    EXPECT_EQ(w.Label1->text(), "维修方式");
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"维修方式词"}));
}

TEST_F(CustomerLookupTest, AddConfirmAndDeleteStoreAtOnce) {
    fill("客户来源", {"介绍", "广告"});
    Lists w;
    w.Form_Load();
    button(w, "SmartNetXpButton客户来源")->onClick();

    // 添加 stores an empty entry and opens it; Enter stores the text as typed.
    w.SmartNetXpButton添加_Click();
    // The new entry is an empty text, not NULL, and is in the table before anything is typed.
    EXPECT_EQ(stored("客户来源"), QStringList({"介绍", "广告", ""}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.Text1);
    EXPECT_EQ(w.statusBar()->panelText(2), "回车:确认    ESC:切换窗口");
    w.Text1->setText(QStringLiteral("介绍"));  // a repeat is stored too
    ui::PressKey(w.Text1, Qt::Key_Return);
    // Confirming rewrites row 3 in place: the count stays at three, and no check for duplicates
    // stops the second 介绍.
    EXPECT_EQ(stored("客户来源"), QStringList({"介绍", "广告", "介绍"}));
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // Esc while editing stores nothing; a row change discards the text.
    w.MSFlexGrid1->setRow(2);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    w.Text1->setText(QStringLiteral("打错"));
    ui::PressKey(w.Text1, Qt::Key_Escape);
    // Escape leaves the mistyped text standing in the field. Moving to row 1 is what loads a
    // stored entry over it.
    EXPECT_EQ(w.Text1->text(), "打错");
    w.MSFlexGrid1->setRow(1);
    EXPECT_EQ(w.Text1->text(), "介绍");
    EXPECT_EQ(stored("客户来源"), QStringList({"介绍", "广告", "介绍"}));

    // Delete names the field's text; No (the default) keeps the row.
    w.MSFlexGrid1->setRow(3);
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<介绍> ?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(stored("客户来源"), QStringList({"介绍", "广告", "介绍"}));

    // Deleting the last row selects the new last one.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored("客户来源"), QStringList({"介绍", "广告"}));
    // Row 3 is gone, so the selection falls back to row 2 and the field follows it to 广告.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "广告");
}

TEST_F(CustomerLookupTest, AnEmptyListConfirmsAndDeletesNothing) {
    fill("费用内容", {});
    // The window opens on 客户级别 before the button switches it. Its entry must survive, which shows
    // that nothing is written to the table shown earlier.
    fill("客户级别", {"A级"});
    Lists w;
    w.Form_Load();
    button(w, "SmartNetXpButton费用内容")->onClick();
    EXPECT_EQ(w.Text1->text(), "");
    w.SmartNetXpButton修改_Click();
    w.Text1->setText(QStringLiteral("餐费"));
    // With no row selected, the typed text is neither stored in a row nor added as a new one, and
    // deleting asks no question.
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(stored("费用内容"), QStringList());
    EXPECT_EQ(stored("客户级别"), QStringList({"A级"}));
}

// ---- contacts

class ContactsTest : public CustomerLookupTest {
protected:
    // The row of customer 8 lies between the two of customer 7, so a list without the customer
    // filter would show it in the middle. CustId is how the window learns whose contacts to show.
    void SetUp() override {
        CustomerLookupTest::SetUp();
        auto c = cust();
        c->exec("INSERT INTO 客户联系人 (客户编号, 姓名, 电话, 部门, 职务, 备注) VALUES (7, '张三', '111', '采购部', '经理', '老客户')");
        c->exec("INSERT INTO 客户联系人 (客户编号, 姓名) VALUES (8, '外人')");
        c->exec("INSERT INTO 客户联系人 (客户编号, 姓名, 电话) VALUES (7, '李四', '222')");
        CustId = 7;
    }
    static QStringList names(qint64 cust) {
        QStringList out;
        // The parameter hides the function of the same name, so the connection has to be fetched
        // with ::cust().
        for (auto& r : ::cust()->query("SELECT 姓名 FROM 客户联系人 WHERE 客户编号=? ORDER BY rowid", {cust}).rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    static std::unique_ptr<Contacts> open() {
        auto w = std::make_unique<Contacts>();
        w->Form_Load();
        return w;
    }
};

TEST_F(ContactsTest, ListsOnlyTheCustomersRowsAndShowsTheFirst) {
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm客户管理联系人编辑", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Contacts*>(d);
        EXPECT_EQ(w.windowTitle(), "联系人编辑");
        EXPECT_EQ(column(w.MSFlexGrid1, 3), QStringList({"张三", "李四"}));
        // The three leading columns have no width, so the name in column 3 is the first one
        // visible.
        for (int c : {0, 1, 2}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), 0);
        EXPECT_GT(w.MSFlexGrid1->colWidthTwips(3), 0);
        EXPECT_EQ(w.Text1->text(), "张三");
        EXPECT_EQ(w.Text2->text(), "111");
        EXPECT_EQ(w.DBCombo1->text(), "采购部");
        EXPECT_EQ(w.DBCombo2->text(), "经理");
        EXPECT_EQ(w.Text4->text(), "老客户");
        EXPECT_EQ(w.DBCombo1->count(), 4);  // the 部门 list
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm客户管理联系人编辑", QStringLiteral("联系人编辑")));
    EXPECT_TRUE(shown);
}

TEST_F(ContactsTest, ConfirmedNoteIsThereAgainOnReopenAndEditsAreDiscardedByARowChange) {
    {
        // The inner block destroys this window before the next one opens, so the second can show
        // the note only if it was stored.
        auto w = open();
        w->MSFlexGrid1->setRow(2);
        ui::PressKey(w->MSFlexGrid1, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->Text1);
        // The trailing space is deliberate: the name must come back exactly as typed, without
        // trimming.
        w->Text1->setText(QStringLiteral("李四 "));
        w->Text4->setText(QStringLiteral("周末联系"));
        ui::Window::focusField(w->Text4);
        // Enter in the note confirms the whole contact, so the changed name is stored along with
        // the note.
        ui::PressKey(w->Text4, Qt::Key_Return);  // 确认
        EXPECT_EQ(w->focusWidget(), w->MSFlexGrid1);
        EXPECT_EQ(w->MSFlexGrid1->row(), 2);

        // Typed but not confirmed: a move shows the stored row again.
        w->Text4->setText(QStringLiteral("丢掉"));
        w->MSFlexGrid1->setRow(1);
        EXPECT_EQ(w->Text4->text(), "老客户");
        w->SmartNetXpButton退出_Click();
    }
    auto w = open();
    w->MSFlexGrid1->setRow(2);
    EXPECT_EQ(w->Text1->text(), "李四 ");
    EXPECT_EQ(w->Text4->text(), "周末联系");
    EXPECT_EQ(cust()->scalar("SELECT 备注 FROM 客户联系人 WHERE 姓名='李四 '").toString(), "周末联系");
}

TEST_F(ContactsTest, DeleteAsksByTheStoredNameAndAddSetsOnlyTheCustomer) {
    auto w = open();
    // The question must name 张三 as stored, although the field says 改过. The lookup lists differ
    // here, since they ask by the text in the field.
    w->Text1->setText(QStringLiteral("改过"));
    w->SmartNetXpButton删除_Click();  // the default: No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<张三>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->Text1->text(), "张三");  // No shows the stored row again
    EXPECT_EQ(names(7), QStringList({"张三", "李四"}));

    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(names(7), QStringList({"李四"}));
    // The contact of customer 8 must survive a delete made for customer 7.
    EXPECT_EQ(names(8), QStringList({"外人"}));
    EXPECT_EQ(w->Text1->text(), "李四");

    w->SmartNetXpButton添加_Click();
    // Adding fills in the customer number alone, so the name is NULL, where a lookup list stores
    // an empty text. The focus also stays on the grid instead of opening the field.
    EXPECT_EQ(names(7), QStringList({"李四", "<null>"}));
    EXPECT_EQ(w->MSFlexGrid1->row(), 2);
    EXPECT_EQ(w->focusWidget(), w->MSFlexGrid1);
}

TEST_F(ContactsTest, ACustomerWithoutContactsConfirmsAndDeletesNothing) {
    CustId = 9;
    auto w = open();
    // The one remaining row is the heading, so there is no contact to confirm or delete.
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    w->Text1->setText(QStringLiteral("王五"));
    w->SmartNetXpButton确认_Click();
    w->SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(names(9), QStringList());
}

TEST_F(ContactsTest, EnterRunsThroughTheFieldsAndEscPutsBackTheFieldsText) {
    RegisterAreaWindows();
    ui::OnModal("Frm客户管理联系人编辑", [&](QDialog* d) {
        auto& w = *static_cast<Contacts*>(d);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        ASSERT_EQ(w.focusWidget(), w.Text1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项");
        w.Text1->setText(QStringLiteral("打错"));
        ui::PressKey(w.Text1, Qt::Key_Escape);
        // Escape restores the name, which also lets the final query find the contact as 张三.
        EXPECT_EQ(w.Text1->text(), "张三");
        EXPECT_EQ(w.focusWidget(), w.Text1);
        w.Text2->setText(QStringLiteral("333"));
        // Five Enters lead from Text1 to Text4. After three the status bar offers the F4
        // drop-down, and two more reach the note.
        for (int i = 0; i < 3; ++i) ui::PressKey(w.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项    F3:上一项     F4:下拉菜单");
        for (int i = 0; i < 2; ++i) ui::PressKey(w.focusWidget(), Qt::Key_Return);
        ASSERT_EQ(w.focusWidget(), w.Text4);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:  确认");
        ui::PressKey(w.Text4, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:编辑     ESC:返回");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm客户管理联系人编辑", QStringLiteral("联系人编辑")));
    // Text2 was filled several fields earlier, so finding 333 in the table shows that the confirm
    // in Text4 stores the other fields too.
    EXPECT_EQ(cust()->scalar("SELECT 电话 FROM 客户联系人 WHERE 姓名='张三'").toString(), "333");
}

}  // namespace
