/*
 * Drives the staff list window and its modal editor against the staff table in car.mdb, then
 * checks the stored rows, the grid and the messages shown. A test queues the editor's actions or
 * the answers to questions first and presses a list button afterwards, since the button returns
 * only when the dialog it opened has closed. The windows are shared instances, so a test reloads
 * the list after writing to the table directly. The last test carries a right given in the editor
 * through to posting a purchasing receipt.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "app/Frm员工档案管理.h"
#include "app/Frm员工档案编辑.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货确认单.h"

#include <QApplication>
#include <QDate>

namespace {

using Editor = Frm员工档案编辑;
using List = Frm员工档案管理;

// Shared helpers for the staff tests. Table reads and writes go straight to car.mdb, past the
// windows, so a check sees what was stored rather than what a window shows.
class StaffTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
    }
    void TearDown() override {
        // A dialog that opened without a queued driver fails the test here, so tests can rely on
        // this to catch an editor or confirmation nobody expected.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // The password argument is stored as given, so pass a hash, not plain text; left out, it
    // stores NULL. The returned 编号 comes from the same connection that made the insert.
    qint64 addStaff(const QString& name, bool admin, const QVariant& passwordHash = {}) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名, 系统设置, 密码) VALUES (?, ?, ?)", {name, admin ? 1 : 0, passwordHash});
        return c->lastInsertId();
    }
    int staffCount() { return car()->scalar("SELECT COUNT(*) FROM 员工档案").toInt(); }
    // A column name cannot be bound as a parameter, so it is put into the SQL in quotes; only the
    // 编号 is bound.
    QVariant column(qint64 id, const QString& col) {
        return car()->scalar(QStringLiteral("SELECT \"%1\" FROM 员工档案 WHERE 编号=?").arg(col), {id});
    }
    // The editor's next opening runs this, then presses 确认 or 取消.
    void onEditor(std::function<void(Editor&)> fill, bool confirm) {
        // Must be queued before the button that opens the editor is pressed. The fill may press 确认
        // itself, as the duplicate password test does.
        ui::OnModal("Frm员工档案编辑", [fill, confirm](QDialog* d) {
            auto& e = *static_cast<Editor*>(d);
            if (fill) fill(e);
            if (confirm) e.SmartNetXpButton确认_Click();
            // A refused 确认 leaves the editor open; cancelling it then ends the modal call, which
            // would otherwise not return to the test.
            if (e.isVisible()) e.SmartNetXpButton取消_Click();
        });
    }
    List& openList() {
        List& l = List::Instance();
        l.Form_Load();
        return l;
    }
    // Starts at row 1 because row 0 holds the headings, and matches the 编号 kept as text in column
    // 1. With no match the current row stays where it was.
    void selectRow(List& l, qint64 id) {
        for (int r = 1; r < l.MSFlexGrid1->rows(); ++r)
            if (l.MSFlexGrid1->textMatrix(r, 1) == QString::number(id)) l.MSFlexGrid1->setRow(r);
    }
};

TEST_F(StaffTest, AddEditCancelDelete) {
    addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    // The heading row counts too: one employee makes two rows.
    ASSERT_EQ(l.MSFlexGrid1->rows(), 2);

    onEditor(
        [](Editor& e) {
            EXPECT_EQ(e.Text1->text(), QString());
            EXPECT_EQ(e.Text2->text(), QString());
            EXPECT_EQ(e.DTPicker出生日期->value(), QDate::currentDate());
            e.Text1->setText(QStringLiteral("李四"));
            e.Text6->setText(QStringLiteral("长安街1号"));
            e.Text2->setText("85");
            e.Chk收银操作->setChecked(true);
            e.Chk采购结帐->setChecked(true);
        },
        true);
    l.SmartNetXpButton添加_Click();
    ASSERT_EQ(l.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(l.MSFlexGrid1->row(), 2);
    EXPECT_EQ(l.MSFlexGrid1->textMatrix(2, 2), QStringLiteral("李四"));
    const qint64 id = l.MSFlexGrid1->textMatrix(2, 1).toLongLong();
    // No box was ticked for this right, so a new employee gets it from the add itself.
    EXPECT_EQ(column(id, "汽配销售").toInt(), 1);
    EXPECT_EQ(column(id, "汽配结帐").toInt(), 1);  // the box captioned 采购结帐
    // The box's name and the column's differ: ticking Chk采购结帐 writes 汽配结帐 and must leave the
    // column 采购结帐 at 0.
    EXPECT_EQ(column(id, "采购结帐").toInt(), 0);
    EXPECT_EQ(column(id, "收银操作").toInt(), 1);
    EXPECT_EQ(column(id, "折扣限制").toInt(), 85);

    // Cancel leaves the row as it was.
    onEditor([](Editor& e) { e.Text1->setText(QStringLiteral("王五")); }, false);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(column(id, "姓名").toString(), QStringLiteral("李四"));

    onEditor([](Editor& e) { e.Text8->setText("12345"); }, true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(column(id, "电话").toString(), "12345");
    // Saving refreshes the grid without losing the selection; the delete below acts on this row.
    EXPECT_EQ(l.MSFlexGrid1->row(), 2);

    // No keeps the row; Yes deletes it after the standard question.
    ui::ScriptAnswers({ui::Answer::No});
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 2);
    ASSERT_FALSE(ui::ShownMessages().empty());
    const ui::ShownMessage& q = ui::ShownMessages().back();
    EXPECT_EQ(q.text, QStringLiteral("是否确定删除<李四>档案?"));
    EXPECT_EQ(q.title, QStringLiteral("档案删除确认"));
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    ui::ScriptAnswers({ui::Answer::Yes});
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 1);
    EXPECT_EQ(l.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(l.MSFlexGrid1->row(), 1);  // the deleted row was the last
}

TEST_F(StaffTest, AddThenCancelLeavesNoRow) {
    addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    onEditor([](Editor& e) { e.Text1->setText(QStringLiteral("临时")); }, false);
    l.SmartNetXpButton添加_Click();
    EXPECT_EQ(staffCount(), 1);
    EXPECT_EQ(l.MSFlexGrid1->rows(), 2);
    // The grid is checked as well as the table, so a cancelled add may not leave a stray line on
    // screen either.
    EXPECT_EQ(l.MSFlexGrid1->textMatrix(1, 2), QStringLiteral("张三"));
    // A refused confirm followed by cancel is a cancel too.
    onEditor([](Editor& e) { e.Text2->setText("abc"); }, true);
    l.SmartNetXpButton添加_Click();
    EXPECT_EQ(staffCount(), 1);
}

TEST_F(StaffTest, PasswordStoredHashedCaseBlindAndNeverInGrid) {
    addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    onEditor([](Editor& e) { e.Text5->setText("Secret7"); }, true);
    l.SmartNetXpButton编辑_Click();
    // The only employee was added first, so the row has 编号 1.
    const QString hash = column(1, "密码").toString();
    EXPECT_NE(hash, "Secret7");
    EXPECT_TRUE(VerifyPassword("secret7", hash));
    EXPECT_TRUE(VerifyPassword("SECRET7", hash));
    EXPECT_FALSE(VerifyPassword("Secret8", hash));

    // Empty field keeps the stored password; the editor never shows it.
    onEditor(
        [](Editor& e) {
            EXPECT_TRUE(e.Text5->text().isEmpty());
            EXPECT_EQ(e.Text5->echoMode(), QLineEdit::Password);
            e.Text1->setText(QStringLiteral("张三丰"));
        },
        true);
    l.SmartNetXpButton编辑_Click();
    // The whole stored string is compared: saving a new name with an empty password field must not
    // touch the old hash.
    EXPECT_EQ(column(1, "密码").toString(), hash);

    EXPECT_FALSE(List::GridColumns().contains(QStringLiteral("密码")));
    EXPECT_EQ(l.MSFlexGrid1->cols(), 40);
    EXPECT_EQ(l.MSFlexGrid1->textMatrix(0, 13), QStringLiteral("密级"));  // later columns keep their places
    // Column 12 stays as a place of zero width, which is why 密级 is still at 13 although the
    // password is not among the grid's columns.
    EXPECT_EQ(l.MSFlexGrid1->colWidthTwips(12), 0);
    // Headings and hidden columns are searched too, because a column of zero width still holds
    // text that can be read.
    for (int r = 0; r < l.MSFlexGrid1->rows(); ++r)
        for (int c = 0; c < l.MSFlexGrid1->cols(); ++c) {
            const QString t = l.MSFlexGrid1->textMatrix(r, c);
            EXPECT_FALSE(t.contains("Secret7", Qt::CaseInsensitive) || t.contains(hash) || t.contains("$argon2"))
                << r << "," << c;
        }
}

TEST_F(StaffTest, DuplicatePasswordRefused) {
    addStaff(QStringLiteral("张三"), true, HashPassword("pass1"));
    const qint64 b = addStaff(QStringLiteral("李四"), false);
    List& l = openList();
    selectRow(l, b);
    bool stayedOpen = false;
    onEditor(
        [&](Editor& e) {
            e.Text5->setText("PASS1");
            e.SmartNetXpButton确认_Click();
            // Noted inside the fill, before the helper's 取消 closes the editor; after the button
            // returns it would be too late to tell a refusal from a save.
            stayedOpen = e.isVisible();
        },
        false);
    l.SmartNetXpButton编辑_Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("该密码已被其他员工使用,请换一个密码!"));
    // 李四 had no password before, so NULL shows that the refused save wrote nothing.
    EXPECT_TRUE(column(b, "密码").isNull());
    // Its own password again is no clash.
    onEditor([](Editor& e) { e.Text5->setText("pass2"); }, true);
    l.SmartNetXpButton编辑_Click();
    // The first save stores pass2 and this one enters it again, so the search for a clash has to
    // leave out the employee being edited.
    onEditor([](Editor& e) { e.Text5->setText("pass2"); }, true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_TRUE(VerifyPassword("pass2", column(b, "密码").toString()));
}

TEST_F(StaffTest, LastSystemSettingsRowProtected) {
    const qint64 a = addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    ui::ScriptAnswers({ui::Answer::Yes});
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 1);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("至少要保留一个有<系统设置>权限的员工!"));
    EXPECT_EQ(ui::ShownMessages().size(), 1u);  // refused before any question

    onEditor([](Editor& e) { e.Chk系统设置->setChecked(false); }, true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(column(a, "系统设置").toInt(), 1);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("至少要保留一个有<系统设置>权限的员工!"));

    // With a second holder either may go.
    const qint64 b = addStaff(QStringLiteral("李四"), true);
    // 李四 was inserted behind the window's back; without this reload the grid has no row to select
    // for him.
    l.Form_Load();
    onEditor([](Editor& e) { e.Chk系统设置->setChecked(false); }, true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(column(a, "系统设置").toInt(), 0);
    selectRow(l, b);
    ui::ScriptAnswers({ui::Answer::Yes});
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 2);  // b is now the last holder
    selectRow(l, a);
    ui::ScriptAnswers({ui::Answer::Yes});
    // 张三 gave up the right above, so deleting him leaves 李四 as holder and is allowed.
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 1);
}

// While a question or a refusal is on screen, another workstation can write car.mdb.
TEST_F(StaffTest, NoMessageWaitsWhileCarMdbIsLocked) {
    // Puts the message hook and the timeout back however the test ends. The hook captures this
    // test's locals and must not outlive them.
    struct Restore {
        ~Restore() {
            ui::OnMessage(nullptr);
            db::SetBusyTimeout(db::kBusyTimeoutMs);
        }
    } restore;
    // A short wait makes a lock held during a message show up quickly as an error in the hook,
    // instead of being waited out.
    db::SetBusyTimeout(100);
    const qint64 a = addStaff(QStringLiteral("张三"), true, HashPassword("pass1"));
    const qint64 b = addStaff(QStringLiteral("李四"), true);
    QStringList lockedDuring;
    // Runs while a message is on screen. BEGIN IMMEDIATE asks for the write lock at once, so it
    // fails if the window still holds a transaction open; the text is then kept to name the
    // message at fault.
    ui::OnMessage([&](const ui::ShownMessage& m) {
        try {
            auto other = car();
            other->exec("BEGIN IMMEDIATE");
            // Asked to delete 张三, another workstation withdraws 李四's right meanwhile.
            if (m.text.startsWith(QStringLiteral("是否确定删除")))
                other->exec("UPDATE 员工档案 SET 系统设置=0 WHERE 编号=?", {b});
            other->exec("COMMIT");
        } catch (const db::Error&) {
            lockedDuring << m.text;
        }
    });
    List& l = openList();
    selectRow(l, a);
    // Both employees hold the right when the question is asked, so the first check passes. The
    // hook then takes it from 李四, and the Yes meets a changed table.
    ui::ScriptAnswers({ui::Answer::Yes});
    l.SmartNetXpButton删除_Click();
    EXPECT_EQ(staffCount(), 2);  // checked again after the question: 张三 is now the last holder
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("至少要保留一个有<系统设置>权限的员工!"));

    // The order of the cases matters. The first needs 张三 as last holder, the second needs his
    // pass1 to clash with, and the third deletes him while his editor is open.
    struct Case {
        std::function<void(Editor&)> fill;
        QString message;
    } cases[] = {
        {[](Editor& e) { e.Chk系统设置->setChecked(false); }, QStringLiteral("至少要保留一个有<系统设置>权限的员工!")},
        {[](Editor& e) { e.Text5->setText("pass1"); }, QStringLiteral("该密码已被其他员工使用,请换一个密码!")},
        {[&](Editor&) { car()->exec("DELETE FROM 员工档案 WHERE 编号=?", {a}); }, QStringLiteral("该员工档案已不存在!")},
    };
    for (const Case& c : cases) {
        // The password case edits 李四, since 张三 entering his own pass1 would be no clash.
        selectRow(l, c.message.contains(QStringLiteral("密码")) ? b : a);
        onEditor(c.fill, true);
        l.SmartNetXpButton编辑_Click();
        EXPECT_EQ(ui::LastMessage(), c.message);
    }
    EXPECT_EQ(column(b, "密码"), QVariant());
    EXPECT_TRUE(lockedDuring.isEmpty()) << lockedDuring.join('\n').toStdString();
}

TEST_F(StaffTest, DiscountLimitEmptyStaysNullAndRange) {
    const qint64 a = addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    // Starts as a text the editor would not show, so an empty result proves the fill ran and read
    // the field.
    QString shown = "x";
    onEditor([&](Editor& e) { shown = e.Text2->text(); }, true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(shown, QString());
    EXPECT_TRUE(column(a, "折扣限制").isNull());

    // One value over the range, one below it, and three that are not whole numbers; 9a must not be
    // read as 9.
    for (const char* bad : {"150", "abc", "9a", "-5", "8.5"}) {
        onEditor([bad](Editor& e) { e.Text2->setText(bad); }, true);
        l.SmartNetXpButton编辑_Click();
        EXPECT_TRUE(column(a, "折扣限制").isNull()) << bad;
    }
    onEditor([](Editor& e) { e.Text2->setText("0"); }, true);
    l.SmartNetXpButton编辑_Click();
    // Zero is a limit of its own, distinct from NULL for none entered, and the reopened editor
    // must show it as 0 rather than empty.
    EXPECT_EQ(column(a, "折扣限制"), QVariant(qlonglong(0)));
    onEditor([&](Editor& e) { shown = e.Text2->text(); }, false);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(shown, "0");
}

TEST_F(StaffTest, WidthsKeptAndAddGoesToLastRow) {
    // Twenty employees fill rows 1 to 20, so the added one is expected at row 21.
    for (int i = 0; i < 20; ++i) addStaff(QStringLiteral("员工%1").arg(i), i == 0);
    List& l = openList();
    EXPECT_EQ(l.MSFlexGrid1->colWidthTwips(2), 900);  // 姓名 takes the width 经办人
    EXPECT_GT(l.MSFlexGrid1->colWidthTwips(4), 0);
    // The 编号 column is hidden, yet its text is what the tests look rows up by.
    EXPECT_EQ(l.MSFlexGrid1->colWidthTwips(1), 0);
    onEditor([](Editor& e) { e.Text1->setText(QStringLiteral("新人")); }, true);
    l.SmartNetXpButton添加_Click();
    EXPECT_EQ(l.MSFlexGrid1->row(), 21);
    EXPECT_EQ(l.MSFlexGrid1->textMatrix(21, 2), QStringLiteral("新人"));

    // The width set by hand must survive leaving the list and loading it again, instead of falling
    // back to 900.
    l.MSFlexGrid1->setColWidthTwips(2, 1500);
    l.SmartNetXpButton返回_Click();
    openList();
    EXPECT_EQ(l.MSFlexGrid1->colWidthTwips(2), 1500);
}

TEST_F(StaffTest, EditorKeysMoveAndEscRestores) {
    addStaff(QStringLiteral("张三"), true);
    car()->exec("UPDATE 员工档案 SET 地址='旧址'");
    List& l = openList();
    QWidget *afterEnter = nullptr, *afterDown = nullptr;
    QString afterEsc;
    bool open = false;
    onEditor(
        [&](Editor& e) {
            // Focus is recorded inside the fill because it moves away once the editor closes.
            // Enter leads from DBCombo4 to Text1, and Down from there to Text6.
            ui::Window::focusField(e.DBCombo4);
            ui::PressKey(e.DBCombo4, Qt::Key_Return);
            afterEnter = QApplication::focusWidget();
            ui::PressKey(e.Text1, Qt::Key_Down);
            afterDown = QApplication::focusWidget();
            e.Text6->setText(QStringLiteral("新址"));
            ui::PressKey(e.Text6, Qt::Key_Escape);
            afterEsc = e.Text6->text();
            open = e.isVisible();
        },
        false);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(afterEnter, static_cast<QWidget*>(Editor::Instance().Text1));
    EXPECT_EQ(afterDown, static_cast<QWidget*>(Editor::Instance().Text6));
    EXPECT_EQ(afterEsc, QStringLiteral("旧址"));
    EXPECT_TRUE(open);  // Esc never closes the editor
}

// A clerk of a new venue, given 审核出入库 in the editor, posts a receipt from the purchasing list;
// without it the posting is refused.
TEST_F(StaffTest, TheAuditBoxGivesTheRightToPostAReceipt) {
    RegisterAreaWindows();
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
    addStaff(QStringLiteral("张三"), true);
    List& l = openList();
    onEditor(
        [](Editor& e) {
            EXPECT_EQ(e.Chk汽配审核->text(), QStringLiteral("审核出入库"));
            EXPECT_EQ(e.Chk汽配审核->parentWidget(), static_cast<QWidget*>(e.Frame后台管理权限));
            EXPECT_FALSE(e.Chk汽配审核->isChecked());
            e.Text1->setText(QStringLiteral("李四"));
            e.Chk汽配审核->setChecked(true);
        },
        true);
    l.SmartNetXpButton添加_Click();
    const qint64 clerk = l.MSFlexGrid1->textMatrix(2, 1).toLongLong();
    ASSERT_EQ(l.MSFlexGrid1->textMatrix(2, 2), QStringLiteral("李四"));
    EXPECT_EQ(column(clerk, "汽配审核").toInt(), 1);
    EXPECT_EQ(column(clerk, "采购结帐").toInt(), 0);
    // Stands in for a login. It stays the same for both postings, so the later refusal can come
    // only from the right changed in the table.
    CurEmployeeId = std::int32_t(clerk);

    auto c = car();
    const qint64 stock = AddStockRow(*c, {{"编码", "A1"}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", "总仓"}, {"数量", 0},
                                          {"金额", 0}, {"成本", 0}});
    // Makes an unposted receipt for 4 bottles at 2.5. Its number is taken before the detail line
    // is inserted, which would replace the last insert id.
    auto receipt = [&c](const QString& number) {
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 结清) VALUES ('进货', ?, '东方配件', ?, '总仓', 0, 0)",
                {number, QDate::currentDate().toString(Qt::ISODate)});
        const qint64 doc = c->lastInsertId();
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价) VALUES (?, 'A1', '苹果汁', 4, '瓶', 2.5)", {doc});
        return doc;
    };
    // Builds a fresh list for each posting so that it loads the receipt just inserted; DocMode is
    // set before that load.
    auto post = [](qint64 doc) {
        DocMode = 2;
        auto list = std::make_unique<Frm汽配进货>();
        list->Form_Load();
        // Walks the rows until the list's current document is the wanted one, calling the row
        // change handler by hand after each move.
        for (int r = 1; r <= list->listed() && list->currentId() != doc; ++r) {
            list->MSFlexGrid1->setRow(r);
            list->MSFlexGrid1_RowColChange();
        }
        EXPECT_EQ(list->currentId(), doc);
        ui::ClearShownMessages();
        list->SmartNetXpButton入库_Click();
    };
    auto stockQty = [&c, stock] { return c->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {stock}).toDouble(); };

    // Confirms the first posting only. The driver is cleared afterwards, so a confirmation opened
    // by the refused posting would have no driver and fail in TearDown.
    ui::OnModal("Frm汽配进货确认单", [](QDialog* d) { static_cast<Frm汽配进货确认单*>(d)->SmartNetXpButton确认_Click(); });
    const qint64 first = receipt("R1");
    post(first);
    EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
    // The stock began at 0 and the receipt brings 4.
    EXPECT_EQ(stockQty(), 4);
    EXPECT_EQ(c->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {first}).toInt(), 1);
    ui::ClearModalDrivers();

    // Unticked again in the editor: the next posting is refused before its confirmation.
    selectRow(l, clerk);
    onEditor(
        [](Editor& e) {
            EXPECT_TRUE(e.Chk汽配审核->isChecked());
            e.Chk汽配审核->setChecked(false);
        },
        true);
    l.SmartNetXpButton编辑_Click();
    EXPECT_EQ(column(clerk, "汽配审核").toInt(), 0);
    const qint64 second = receipt("R2");
    post(second);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("您没有<审核出入库>的权限!"));
    // A second posting would have made it 8; the receipt also stays unposted.
    EXPECT_EQ(stockQty(), 4);
    EXPECT_EQ(c->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {second}).toInt(), 0);
}

}  // namespace
