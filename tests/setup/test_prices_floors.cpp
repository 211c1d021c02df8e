/*
 * Checks two setup windows, the market price editor and the floor name editor, by comparing what
 * their grids and text boxes show with what the databases hold. Both follow one pattern: loading
 * fills the grid, the current row fills the text box, and confirming writes the box back to that
 * row. Tests insert their rows before loading. The windows are single instances shared by the
 * tests, so the common fixture hides them and restores the globals. Keyboard tests also need an
 * active window, because they follow the focus between grid and box.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置控制时价编辑.h"
#include "setup/Frm系统设置楼面名称.h"

#include <QApplication>

namespace {

using Prices = Frm系统设置控制时价编辑;
using Floors = Frm系统设置楼面名称;

// Common ground for both windows. The derived fixtures add the helpers that write and read the
// rows of their own window.
class SetupWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Remembered before it is overwritten, so that TearDown can give the value back to tests
        // that run later.
        decimals_ = Decimals;
        Decimals = 2;
        MainWindowState = 0;
    }
    void TearDown() override {
        Prices::Instance().hide();
        Floors::Instance().hide();
        // One test shortens the waiting time for a locked database. Restoring it here covers that
        // test even if it breaks off early.
        db::SetBusyTimeout(db::kBusyTimeoutMs);
        Decimals = decimals_;
        MainWindowState = 0;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    static void enter(QWidget* w) { ui::PressKey(w, Qt::Key_Return); }
    std::int16_t decimals_ = 0;
    // A window shown earlier in the run and hidden again is not made active
    // again by the offscreen platform on its own.
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        // A window that is not active gets no keyboard focus, and the hasFocus checks after this
        // call would fail for that reason alone. The assertion leaves just this helper; the caller
        // carries on.
        ASSERT_EQ(QApplication::activeWindow(), w);
    }
};

// ---- market prices

class PriceEditorTest : public SetupWindowTest {
protected:
    // Inserts a dish and returns its key, read from the connection that inserted it. The market
    // flag decides whether the price editor lists the dish.
    qint64 addDish(const QString& name, double price, bool market, const QString& unit = QStringLiteral("斤")) {
        auto c = menu();
        c->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 时价, 有效) VALUES (?, ?, ?, ?, 1)", {name, price, unit, market ? 1 : 0});
        return c->lastInsertId();
    }
    // Reads the price from the table, so a test sees what was stored and not what the grid
    // displays.
    double price(qint64 id) { return menu()->scalar("SELECT 单价 FROM 菜单表 WHERE 自动编号=?", {id}).toDouble(); }
    Prices& open() {
        Prices& w = Prices::Instance();
        w.Form_Load();
        return w;
    }
    // The name stands in column 1 here. Row 0 holds the titles and is skipped.
    static QStringList names(Prices& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 1);
        return out;
    }
};

TEST_F(PriceEditorTest, ListsMarketDishesInCreationOrderAndDropsClearedOnes) {
    const qint64 c = addDish(QStringLiteral("丙鱼"), 30, true);
    // An ordinary dish between the market dishes, which the list has to leave out.
    addDish(QStringLiteral("白饭"), 2, false);
    addDish(QStringLiteral("甲虾"), 88.5, true, QStringLiteral("只"));
    addDish(QStringLiteral("乙蟹"), 120, true);
    Prices& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("时价编辑"));
    EXPECT_EQ(names(w), QStringList({QStringLiteral("丙鱼"), QStringLiteral("甲虾"), QStringLiteral("乙蟹")}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), QStringLiteral("单价"));
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 1800);  // the shipped row 时价编辑
    // The expected text comes from the same formatting function and so follows the current number
    // of decimals.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 2), FormatAmount(88.5));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 3), QStringLiteral("只"));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), FormatAmount(30));

    // Moving the row is enough to bring its price into the box; no further handler is called.
    w.MSFlexGrid1->setRow(3);
    EXPECT_EQ(w.Text1->text(), FormatAmount(120));

    menu()->exec("UPDATE 菜单表 SET 时价=0 WHERE 自动编号=?", {c});
    MainWindowState = 2;  // maximised: as tall as the main window
    MainHeight = 9000;
    // Loading the same instance again has to drop the dish whose flag was cleared and take up the
    // new size. The height is 9000 - 100 = 8900 twips, and the grid ends 800 twips above the lower
    // edge.
    open();
    EXPECT_EQ(names(w), QStringList({QStringLiteral("甲虾"), QStringLiteral("乙蟹")}));
    EXPECT_EQ(w.height(), ui::TwipsToPixelsY(8900));
    EXPECT_EQ(w.MSFlexGrid1->height(), w.height() - w.MSFlexGrid1->y() - ui::TwipsToPixelsY(800));
}

TEST_F(PriceEditorTest, EnterStoresThePriceAndKeepsRowAndTopRow) {
    std::vector<qint64> ids;
    // The keys are counted from 0 and the grid rows from 1, so row 14 belongs to ids[13].
    for (int i = 1; i <= 30; ++i) ids.push_back(addDish(QStringLiteral("鱼%1").arg(i), i, true));
    Prices& w = open();
    ASSERT_TRUE(ui::ShowActive(&w));
    w.MSFlexGrid1->setTopRow(10);
    w.MSFlexGrid1->setRow(14);
    // Read back instead of assuming 10, since the grid may settle on another top row. The check
    // that it lies beyond 1 makes sure the list is really scrolled; otherwise keeping the position
    // would prove nothing.
    const int top = w.MSFlexGrid1->topRow();
    ASSERT_GT(top, 1);
    enter(w.MSFlexGrid1);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    w.Text1->setText("38");
    // Enter in the grid leads to the box, and Enter in the box stores and leads back, so prices
    // can be typed row by row without a mouse.
    enter(w.Text1);
    EXPECT_EQ(price(ids[13]), 38);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(14, 2), FormatAmount(38));
    EXPECT_EQ(w.Text1->text(), FormatAmount(38));
    EXPECT_EQ(w.MSFlexGrid1->row(), 14);
    EXPECT_EQ(w.MSFlexGrid1->topRow(), top);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
    EXPECT_TRUE(ui::ShownMessages().empty());
    w.hide();
}

TEST_F(PriceEditorTest, LeadingNumberIsStoredAndATextWithoutOneIsRefused) {
    const qint64 id = addDish(QStringLiteral("龙虾"), 200, true);
    Prices& w = open();
    // The number at the start counts and the rest is ignored, so this stores 12.5 without a
    // message.
    w.Text1->setText(QStringLiteral("12.5元"));
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(price(id), 12.5);
    EXPECT_TRUE(ui::ShownMessages().empty());

    // Empty text, text without a number and mere blanks must all be refused. Read as zero, they
    // would overwrite the price with 0.
    for (const QString& typed : {QString(), QStringLiteral("今天"), QStringLiteral("  ")}) {
        // Cleared in every round so that exactly one message can be expected for each input.
        ui::ClearShownMessages();
        w.Text1->setText(typed);
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(price(id), 12.5) << typed.toStdString();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::LastMessage(), QStringLiteral("时价必须是数字,请重新输入!"));
        EXPECT_EQ(w.Text1->text(), typed);  // kept for correcting
    }
}

TEST_F(PriceEditorTest, ADishDeletedMeanwhileIsToldNotStored) {
    ExpectDbErrors();
    const qint64 a = addDish("A", 10, true);
    addDish("B", 20, true);
    Prices& w = open();
    // Deleted after loading, so the grid still shows a dish that the table no longer has. The
    // update then finds no row, which has to be reported and not passed over.
    menu()->exec("DELETE FROM 菜单表 WHERE 自动编号=?", {a});
    w.Text1->setText("15");
    w.SmartNetXpButton确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::LastMessage().contains(QStringLiteral("已被其他工作站删除")));
    // The list has been read again, so B moves up to be the current row and the box shows its
    // price instead of the typed 15.
    EXPECT_EQ(names(w), QStringList({"B"}));
    EXPECT_EQ(w.Text1->text(), FormatAmount(20));
}

TEST_F(PriceEditorTest, EscInTheGridStoresWidthsAndCloses) {
    addDish("A", 10, true);
    // The callback works the window while Run below waits for it to close. Its last key press,
    // Escape in the grid, is what ends that wait.
    ui::OnModal("Frm系统设置控制时价编辑", [](QDialog* d) {
        auto& w = *static_cast<Prices*>(d);
        activate(d);
        ui::PressKey(w.Text1, Qt::Key_Escape);  // nothing in the price box
        ASSERT_TRUE(w.isVisible());
        ui::PressKey(w.Text1, Qt::Key_F2);
        EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
        w.MSFlexGrid1->setColWidthTwips(1, 2400);
        w.MSFlexGrid1->setColWidthTwips(2, 1500);
        w.MSFlexGrid1->setColWidthTwips(3, 900);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    Prices::Run();
    EXPECT_FALSE(Prices::Instance().isVisible());
    // Read through a connection of its own, so the widths must really have been written. Grid
    // columns 1, 2 and 3 correspond to 名称, 单价 and 单位.
    auto row = db::Connection::open(LocalDbPath())
                   ->query("SELECT 名称, 单价, 单位 FROM 收银显示宽度表 WHERE 内容='时价编辑'");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toInt(), 2400);
    EXPECT_EQ(row.rows[0][1].toInt(), 1500);
    EXPECT_EQ(row.rows[0][2].toInt(), 900);
    // Loading again must take the stored widths and not fall back to the shipped ones.
    Prices& w = open();
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 2400);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1500);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(3), 900);
}

// ---- floors

class FloorEditorTest : public SetupWindowTest {
protected:
    void SetUp() override {
        SetupWindowTest::SetUp();
        // Runs after the common setup. 大厅 comes first and is therefore the department the window
        // opens on.
        depts({QStringLiteral("大厅"), "KTV"});
    }
    // Replaces the whole department table in one transaction. An empty list leaves the table
    // empty, which one test needs.
    void depts(const QStringList& names) {
        auto c = cash();
        db::Transaction t(*c);
        c->exec("DELETE FROM 部门表");
        for (const QString& n : names) c->exec("INSERT INTO 部门表 (部门) VALUES (?)", {n});
        t.commit();
    }
    // Adds to the floors already there. The order of the calls fixes the stored order, even across
    // departments.
    void floors(const QString& dept, const QStringList& names) {
        auto c = cash();
        db::Transaction t(*c);
        for (const QString& n : names) c->exec("INSERT INTO 楼面名称 (部门, 楼面名称) VALUES (?, ?)", {dept, n});
        t.commit();
    }
    // The stored floors of a department in stored order; Null as "<null>".
    QStringList stored(const QString& dept) {
        QStringList out;
        // Keeps a null name apart from an empty one, so a test can tell that a new floor is stored
        // with an empty string.
        for (auto& r : cash()->query("SELECT 楼面名称 FROM 楼面名称 WHERE 部门=? ORDER BY rowid", {dept}).rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    static QStringList shown(Floors& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 2);
        return out;
    }
    Floors& open() {
        Floors& w = Floors::Instance();
        w.Form_Load();
        return w;
    }
};

TEST_F(FloorEditorTest, ShowsTheFirstDepartmentsFloorsAndSwitchesOnlyOnRequest) {
    floors(QStringLiteral("大厅"), {QStringLiteral("一楼"), QStringLiteral("二楼")});
    floors("KTV", {QStringLiteral("三楼")});
    // Stored after the KTV floor, so the floors of 大厅 do not lie next to each other and still have
    // to be listed in their order.
    floors(QStringLiteral("大厅"), {QStringLiteral("顶楼")});
    Floors& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("楼面名称编辑"));
    EXPECT_EQ(w.DBCombo1->text(), QStringLiteral("大厅"));
    EXPECT_EQ(shown(w), QStringList({QStringLiteral("一楼"), QStringLiteral("二楼"), QStringLiteral("顶楼")}));
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 2800);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), QStringLiteral("楼面名称"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("一楼"));

    w.DBCombo1->setText("KTV");
    // A changed text in the department box alone leaves the list as it is; the switch button reads
    // it.
    EXPECT_EQ(shown(w).size(), 3);
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(shown(w), QStringList({QStringLiteral("三楼")}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("三楼"));
}

TEST_F(FloorEditorTest, AddStoresAnEmptyFloorAndConfirmStoresNamesAsTyped) {
    floors(QStringLiteral("大厅"), {QStringLiteral("一楼")});
    Floors& w = open();
    // Adding writes the empty floor at once and makes it current. Confirm then names an existing
    // row instead of inserting one.
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({QStringLiteral("一楼"), ""}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "");

    w.SmartNetXpButton确认_Click();  // an empty name is kept as it is
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({QStringLiteral("一楼"), ""}));
    w.Text1->setText(QStringLiteral("一楼"));  // a second floor of that name
    w.SmartNetXpButton确认_Click();
    // Two floors of one department may share a name, so nothing may rely on the name being unique.
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({QStringLiteral("一楼"), QStringLiteral("一楼")}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->maxLength(), 20);
}

TEST_F(FloorEditorTest, AddForAnotherDepartmentInTheBoxNamesTheNewFloorOnly) {
    floors(QStringLiteral("大厅"), {QStringLiteral("一楼"), QStringLiteral("二楼")});
    Floors& w = open();
    // The list still shows 大厅 when the add button is pressed. The department in the box decides,
    // so the floor goes to KTV and the list switches along with it.
    w.DBCombo1->setText("KTV");
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(w.shownDept(), "KTV");
    EXPECT_EQ(shown(w), QStringList({""}));
    w.Text1->setText(QStringLiteral("包厢区"));
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored("KTV"), QStringList({QStringLiteral("包厢区")}));
    // The name must land on the new floor alone; a row number left over from the old list could
    // have renamed a floor of 大厅.
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({QStringLiteral("一楼"), QStringLiteral("二楼")}));
}

TEST_F(FloorEditorTest, DeleteAsksAndKeepsTheRowOrTheNewLast) {
    floors(QStringLiteral("大厅"), {"F1", "F2", "F3", "F4", "F5"});
    Floors& w = open();
    // The last row is deleted first: row 5 is gone afterwards, so row 4 with F4 becomes current.
    w.MSFlexGrid1->setRow(5);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& m = ui::ShownMessages().back();
    EXPECT_EQ(m.text, QStringLiteral("是否确定删除<F5>?"));
    EXPECT_EQ(m.title, QStringLiteral("删除确认"));
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(w.MSFlexGrid1->row(), 4);
    EXPECT_EQ(w.Text1->text(), "F4");

    // Deleting from the middle keeps the row number, and the next floor moves up into it, so row 2
    // now shows F3.
    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({"F1", "F3", "F4"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "F3");

    w.Text1->setText(QStringLiteral("打了一半"));
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({"F1", "F3", "F4"}));
    // Answering No keeps the floor but puts the stored name back into the box, so half-typed text
    // is lost.
    EXPECT_EQ(w.Text1->text(), "F3");
    // The default answer is No.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(QStringLiteral("大厅")).size(), 3);
}

TEST_F(FloorEditorTest, AddScrollsEightRowsAboveTheNewFloor) {
    QStringList names;
    for (int i = 1; i <= 11; ++i) names << QString::number(i);
    floors(QStringLiteral("大厅"), names);
    floors("KTV", {"1", "2"});
    Floors& w = open();
    ASSERT_TRUE(ui::ShowActive(&w));
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 12);
    // The new floor is row 12, and 12 - 8 = 4 becomes the top row. In the short list below, 3 - 8
    // would be negative, so the top row stays at 1, the first row under the titles.
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);

    w.DBCombo1->setText("KTV");
    w.SmartNetXpButton切换_Click();
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 1);
    w.hide();
}

TEST_F(FloorEditorTest, EscClosesFromTheListOnly) {
    floors(QStringLiteral("大厅"), {QStringLiteral("一楼")});
    ui::OnModal("Frm系统设置楼面名称", [](QDialog* d) {
        auto& w = *static_cast<Floors*>(d);
        activate(d);
        enter(w.MSFlexGrid1);
        ASSERT_TRUE(w.Text1->hasFocus());
        // Escape in the box must leave the window open. F2 leads back to the grid, where the same
        // key closes it.
        ui::PressKey(w.Text1, Qt::Key_Escape);
        ASSERT_TRUE(w.isVisible());
        ui::PressKey(w.Text1, Qt::Key_F2);
        ASSERT_TRUE(w.MSFlexGrid1->hasFocus());
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    Floors::Run();
    EXPECT_FALSE(Floors::Instance().isVisible());
}

TEST_F(FloorEditorTest, WithoutDepartmentsFloorsHaveAnEmptyDepartment) {
    depts({});
    floors("", {QStringLiteral("一楼")});
    Floors& w = open();
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(shown(w), QStringList({QStringLiteral("一楼")}));
    w.SmartNetXpButton添加_Click();
    // The new floor is found under an empty department. Had it been stored as null, the comparison
    // in this query would not match it.
    EXPECT_EQ(stored(""), QStringList({QStringLiteral("一楼"), ""}));
}

TEST_F(FloorEditorTest, AFailedAddIsToldAndStoresNothing) {
    ExpectDbErrors();
    floors(QStringLiteral("大厅"), {QStringLiteral("一楼")});
    // The add has to wait for the lock and then give up; a short limit keeps that wait from
    // slowing the run.
    db::SetBusyTimeout(50);
    Floors& w = open();
    {
        // The second connection holds its transaction just for this block. The lock has to be gone
        // before the table is read below.
        auto other = cash();
        db::Transaction lock(*other);  // another workstation holds the file
        w.SmartNetXpButton添加_Click();
    }
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    // The grid and the box must keep their old state, without a row for the floor that could not
    // be stored.
    EXPECT_EQ(shown(w), QStringList({QStringLiteral("一楼")}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("一楼"));
    EXPECT_EQ(stored(QStringLiteral("大厅")), QStringList({QStringLiteral("一楼")}));
}

}  // namespace
