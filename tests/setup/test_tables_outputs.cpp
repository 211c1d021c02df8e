/*
 * Drives the table editor and the output station editor through their own widgets and click
 * handlers, then checks both what the windows show and what the databases hold. A test inserts its
 * rows first and then calls open(), which runs Form_Load by hand on the shared Instance(), so the
 * list is read with those rows in place. Answers to message boxes are queued before the click that
 * asks, and the boxes shown are read back afterwards. Two tests open the windows with Run()
 * instead and press keys from a modal handler, logging what they see and comparing the log once
 * the window has closed.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置出品定义.h"
#include "setup/Frm系统设置台面编辑.h"

#include <QApplication>

namespace {

using Tables = Frm系统设置台面编辑;
using Outputs = Frm系统设置出品定义;

// Seeds two departments, two table types and three floors in the database behind cash(). One
// department name holds a single quote, so SQL that pastes the name in unescaped fails in the
// tests that switch to it.
class TablesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // This global also affects the window's size, and the key test sets it to 2, so each test
        // here starts from a known value.
        MainWindowState = 0;
        auto c = cash();
        // The names are bound as parameters, so the quote in the second one needs no escaping
        // here.
        for (const char* d : {"大厅", "包'房"}) c->exec("INSERT INTO 部门表 (部门) VALUES (?)", {QString::fromUtf8(d)});
        for (const char* t : {"小台", "大台"}) c->exec("INSERT INTO 类型表 (类型) VALUES (?)", {QString::fromUtf8(t)});
        // Written as a literal, the quote has to be doubled to store the same name as the bound
        // insert above. The floors alternate between departments, so a floor list that ignored the
        // department would show 二楼 in the wrong place.
        c->exec("INSERT INTO 楼面名称 (部门, 楼面名称) VALUES ('大厅', '一楼'), ('包''房', '二楼'), ('大厅', '三楼')");
    }
    void TearDown() override {
        // A modal left without a handler fails the test that opened it, before the base class
        // tears the windows down.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        WindowTest::TearDown();
    }
    // Type and floor are fixed at 小台 and 一楼 whatever the department. The connection is kept in c
    // so that lastInsertId() is asked of the one that did the insert; the result is used as 编号 by
    // the callers.
    qint64 addTable(const QString& dept, const QString& no, const QString& state = QStringLiteral("空")) {
        auto c = cash();
        c->exec("INSERT INTO 台面表 (部门, 台号, 类型, 楼面名称, 状态) VALUES (?, ?, '小台', '一楼', ?)", {dept, no, state});
        return c->lastInsertId();
    }
    // Reads the database and not the grid, in order of 编号, so the expected lists follow the order
    // of insertion.
    QStringList storedNos(const QString& dept) {
        QStringList out;
        for (auto& r : cash()->query("SELECT 台号 FROM 台面表 WHERE 部门 = ? ORDER BY 编号", {dept}).rows)
            out << r[0].toString();
        return out;
    }
    // Row 0 holds the headings, so reading starts at 1 and a grid with rows() == 1 gives an empty
    // list. Column 2 is 台号.
    static QStringList shown(Tables& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 2);
        return out;
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // The window is not shown, so its load handler is called directly. Rows added to the database
    // after this call are not in the grid until the window reads its list again.
    Tables& open() {
        Tables& w = Tables::Instance();
        w.Form_Load();
        return w;
    }
    // The names must match those in SetUp; 大厅 is inserted first and is the department the window
    // opens on.
    const QString hall = QStringLiteral("大厅");
    const QString rooms = QStringLiteral("包'房");
};

// The other department's table is inserted between the two of 大厅, so A1, A2 proves both the filter
// and the order.
TEST_F(TablesTest, OpensOnFirstDepartmentWithItsTablesAndFloors) {
    addTable(hall, "A1");
    addTable(rooms, "V1");
    addTable(hall, "A2");
    Tables& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("台面编辑"));
    EXPECT_EQ(w.DBCombo1->text(), hall);
    EXPECT_EQ(items(w.DBCombo1), QStringList({hall, rooms}));
    EXPECT_EQ(items(w.DBCombo2), QStringList({QStringLiteral("小台"), QStringLiteral("大台")}));
    EXPECT_EQ(items(w.DBCombo3), QStringList({QStringLiteral("一楼"), QStringLiteral("三楼")}));
    EXPECT_EQ(shown(w), QStringList({"A1", "A2"}));
    // An assertion that stops the test, because the headings read below reach up to column 14.
    ASSERT_EQ(w.MSFlexGrid1->cols(), 15);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), QStringLiteral("台号"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 3), QStringLiteral("类型"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 4), QStringLiteral("楼面名称"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 7), QStringLiteral("状态"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 14), QStringLiteral("主台面编号"));
    // Three columns are visible: 1200 twips for column 2 and 1500 each for 3 and 4. The rest have
    // width 0 and only carry data for the code. The column number is printed on failure.
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), c == 2 ? 1200 : (c == 3 || c == 4) ? 1500 : 0) << c;
    EXPECT_EQ(w.Text1->text(), "A1");
    EXPECT_EQ(w.DBCombo2->text(), QStringLiteral("小台"));
    EXPECT_EQ(w.DBCombo3->text(), QStringLiteral("一楼"));
    EXPECT_EQ(w.Text1->maxLength(), 10);
    EXPECT_EQ(w.statusBar()->panelText(1), QStringLiteral("翎岫软件"));
    EXPECT_EQ(w.statusBar()->panel(1)->width(), ui::TwipsToPixelsX(900));
    EXPECT_EQ(w.helpTopic(), 2040);
    EXPECT_EQ(w.SmartNetXpButton切换->caption(), QStringLiteral("切换(&H)"));
    // The grid follows the window's height, 1000 twips above the bottom.
    w.resize(w.width(), ui::TwipsToPixelsY(9000));
    w.Form_Resize();  // a hidden window gets its resize event only when shown
    // 9000 - 2520 - 1000 leaves 5480 twips for the grid. Twips are rounded to whole pixels at
    // several points, hence the slack of 2.
    EXPECT_NEAR(w.MSFlexGrid1->height(), ui::TwipsToPixelsY(9000 - 2520 - 1000), 2);

    // 切换 to a department whose name holds a quote: its tables and its floors.
    w.DBCombo1->setText(rooms);
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(shown(w), QStringList({"V1"}));
    EXPECT_EQ(items(w.DBCombo3), QStringList({QStringLiteral("二楼")}));
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// 添加 writes its row to the database at once, before anything is typed; 确认 later fills in number,
// type and floor. The occupied table is there to show that the other columns survive a save.
TEST_F(TablesTest, AddStoresAFreeTableAndConfirmWritesOnlyIdentity) {
    const qint64 busy = addTable(hall, "A1", QStringLiteral("满"));
    // Values unlike the defaults, so a save that rewrote the whole row would be noticed at the end
    // of the test.
    cash()->exec("UPDATE 台面表 SET 库编号 = 7, 人数 = 4 WHERE 编号 = ?", {busy});
    Tables& w = open();
    w.SmartNetXpButton添加_Click();
    // The highest 编号 belongs to the row that was just added.
    auto r = cash()->query("SELECT 台号, 状态, 部门, 类型, 楼面名称, xx, yy, ww, hh, whtype, 库编号, 主台面编号 "
                           "FROM 台面表 ORDER BY 编号 DESC LIMIT 1").rows[0];
    EXPECT_EQ(r[0].toString(), "");
    EXPECT_EQ(r[1].toString(), QStringLiteral("空"));
    EXPECT_EQ(r[2].toString(), hall);
    // Checked with isNull() because toString() would give an empty text for a null and for an
    // empty string alike.
    EXPECT_TRUE(r[3].isNull());
    EXPECT_TRUE(r[4].isNull());
    // toInt() reads a null as 0, so the zeros accept either; the two 800s must really be stored.
    EXPECT_EQ(QList<int>({r[5].toInt(), r[6].toInt(), r[7].toInt(), r[8].toInt(), r[9].toInt(), r[10].toInt(),
                          r[11].toInt()}),
              QList<int>({0, 0, 800, 800, 0, 0, 0}));
    EXPECT_EQ(shown(w), QStringList({"A1", ""}));
    // The added table becomes the current row, so the boxes filled in next belong to it without
    // another setRow.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "");

    w.Text1->setText("A2");
    w.DBCombo2->setText(QStringLiteral("大台"));
    w.DBCombo3->setText(QStringLiteral("三楼"));
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(storedNos(hall), QStringList({"A1", "A2"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);

    // Renaming and moving an occupied table keeps its occupancy.
    w.MSFlexGrid1->setRow(1);
    w.Text1->setText("A9");
    w.DBCombo3->setText({});
    w.SmartNetXpButton确认_Click();
    auto b = cash()->query("SELECT 台号, 楼面名称, 状态, 库编号, 人数 FROM 台面表 WHERE 编号 = ?", {busy}).rows[0];
    EXPECT_EQ(b[0].toString(), "A9");
    EXPECT_EQ(b[1].toString(), "");
    EXPECT_EQ(b[2].toString(), QStringLiteral("满"));
    EXPECT_EQ(b[3].toInt(), 7);
    EXPECT_EQ(b[4].toInt(), 4);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// The number is compared with the rows stored at the moment of saving, within the one department,
// ignoring letter case and leaving out the row being saved. Each of these rules has its own step
// below.
TEST_F(TablesTest, NumberMustBeUniqueAmongStoredTablesOfTheDepartment) {
    addTable(hall, "A1");
    addTable(rooms, "V1");
    Tables& w = open();
    // Two new tables with an empty number: the first cannot keep it.
    w.SmartNetXpButton添加_Click();
    w.SmartNetXpButton添加_Click();
    // The grid now holds A1 and two empty numbers. Confirming row 2 unchanged is refused because
    // row 3 has the same empty number.
    w.MSFlexGrid1->setRow(2);
    w.SmartNetXpButton确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("台号不能重复"));
    EXPECT_EQ(ui::ShownMessages()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);

    // A number another workstation stored after the list was read is seen too.
    addTable(hall, "A7");
    // Cleared so that the message read next can only come from the following click.
    ui::ClearShownMessages();
    w.Text1->setText("A7");
    // The type is changed along with the number to show that a refusal drops the whole edit: the
    // type box is empty again afterwards.
    w.DBCombo2->setText(QStringLiteral("大台"));
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("台号不能重复"));
    EXPECT_EQ(w.Text1->text(), "");  // the stored row is shown again
    EXPECT_EQ(w.DBCombo2->text(), "");
    // Neither empty row has changed, and A7 comes last because it was inserted last.
    EXPECT_EQ(storedNos(hall), QStringList({"A1", "", "", "A7"}));

    w.Text1->setText("a7");  // numbers compare regardless of letter case
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("台号不能重复"));

    // Its own unchanged number, and a number of another department, are accepted.
    ui::ClearShownMessages();
    // Loads A1 back into the boxes; saving it would be refused if the row were compared with
    // itself.
    w.MSFlexGrid1->setRow(1);
    w.SmartNetXpButton确认_Click();
    w.MSFlexGrid1->setRow(2);
    // V1 exists in the other department only, so it is free to use here.
    w.Text1->setText("V1");
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(storedNos(hall), QStringList({"A1", "V1", "", "A7"}));
}

// Two departments are in play: the one in the box, which 添加 uses at once, and the one listed in
// the grid, which changes only with 切换. listedDept() gives the second.
TEST_F(TablesTest, DepartmentBoxActsOnlyThroughSwitch) {
    addTable(hall, "A1");
    Tables& w = open();
    w.DBCombo1->setText(rooms);
    EXPECT_EQ(shown(w), QStringList({"A1"}));
    w.SmartNetXpButton添加_Click();  // the new table is of the box's department
    EXPECT_EQ(shown(w), QStringList({"A1"}));
    EXPECT_EQ(storedNos(rooms), QStringList({""}));
    w.SmartNetXpButton切换_Click();
    EXPECT_EQ(shown(w), QStringList({""}));
    EXPECT_EQ(w.listedDept(), rooms);

    // A department without tables: empty list and no floors; 添加 makes its first table.
    cash()->exec("INSERT INTO 部门表 (部门) VALUES ('外卖')");
    w.DBCombo1->setText(QStringLiteral("外卖"));
    w.SmartNetXpButton切换_Click();
    // Only the heading row is left, so there is no current table for 确认 or 删除 to work on.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.DBCombo3->count(), 0);
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());  // both do nothing on an empty list
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(shown(w), QStringList({""}));
}

// After a deletion the same row number stays current and so shows the following table; if the last
// row went, the number drops by one.
TEST_F(TablesTest, DeleteAsksAndKeepsTheRowNumber) {
    for (const char* n : {"A1", "A2", "A3"}) addTable(hall, n);
    addTable(hall, "A4", QStringLiteral("坏"));
    Tables& w = open();
    w.MSFlexGrid1->setRow(2);
    // Typed but not saved, to show that the question names the stored A2 and not the text in the
    // box.
    w.Text1->setText("changed");
    // The question is asked inside the click, so its answer must be queued beforehand.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const auto& m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, QStringLiteral("是否删除 A2 ? "));
    EXPECT_EQ(m.title, QStringLiteral("台面删除确认"));
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w.Text1->text(), "A2");  // the unsaved edit is undone
    EXPECT_EQ(storedNos(hall).size(), 4);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(storedNos(hall), QStringList({"A1", "A3", "A4"}));
    // Row 2 was A2 and is now A3, which moved up.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "A3");

    // The last row, out of order but not in use: the new last row becomes current.
    w.MSFlexGrid1->setRow(3);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(storedNos(hall), QStringList({"A1", "A3"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
}

// A table is refused for its state or for belonging to a banquet, judged by what is stored at the
// click and not by what the grid read earlier.
TEST_F(TablesTest, TablesInUseAreNotDeleted) {
    const qint64 busy = addTable(hall, "T1", QStringLiteral("满"));
    addTable(hall, "T2", QStringLiteral("结帐"));
    addTable(hall, "T3", QStringLiteral("预"));
    const qint64 main = addTable(hall, "T4");
    const qint64 sub = addTable(hall, "T5");
    const qint64 later = addTable(hall, "T6");
    // T4 is the main table and T5 its partner, each marked by different columns. Both keep the
    // state 空, so only the banquet link can cause their refusal.
    cash()->exec("UPDATE 台面表 SET 宴席台面表 = 'T5' WHERE 编号 = ?", {main});
    cash()->exec("UPDATE 台面表 SET 主台面 = 'T4', 主台面编号 = ? WHERE 编号 = ?", {main, sub});
    Tables& w = open();
    // The front desk opens T6 after the list was read: the stored state counts.
    cash()->exec("UPDATE 台面表 SET 状态 = '满' WHERE 编号 = ?", {later});

    // Listed in row order; the loop uses row - 1 because grid row 0 is the heading.
    const QStringList expected{
        QStringLiteral("台号<T1>已开台,正在使用,不能删除"), QStringLiteral("台号<T2>已结帐,尚未清台,不能删除"),
        QStringLiteral("台号<T3>已预订,不能删除"),          QStringLiteral("台号<T4>属于宴席台面,不能删除"),
        QStringLiteral("台号<T5>属于宴席台面,不能删除"),   QStringLiteral("台号<T6>已开台,正在使用,不能删除")};
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        ui::ClearShownMessages();
        w.MSFlexGrid1->setRow(row);
        // A Yes is queued although no question is expected: if one were asked, the table would be
        // deleted and the count of six below would fail.
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton删除_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);  // refused before any question
        EXPECT_EQ(ui::ShownMessages()[0].text, expected[row - 1]);
        EXPECT_EQ(ui::ShownMessages()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(w.MSFlexGrid1->row(), row);
    }
    ui::ClearShownMessages();
    EXPECT_EQ(storedNos(hall).size(), 6);
    // Called directly for cases no row above has: a state without a wording of its own is quoted
    // in the message, and an empty state without banquet links gives an empty reason, which means
    // the table may go.
    EXPECT_EQ(Tables::NotFreeReason("T6", QStringLiteral("服务"), {}, {}, 0),
              QStringLiteral("台号<T6>的状态为<服务>,不能删除"));
    EXPECT_TRUE(Tables::NotFreeReason("T6", {}, {}, {}, 0).isEmpty());

    // Freed in the meantime (settled): now it goes after the question.
    cash()->exec("UPDATE 台面表 SET 状态 = '空' WHERE 编号 = ?", {busy});
    w.MSFlexGrid1->setRow(1);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("是否删除 T1 ? "));
    EXPECT_EQ(storedNos(hall), QStringList({"T2", "T3", "T4", "T5", "T6"}));
}

// Walks the grid, number, type and floor by keyboard. The handler only logs; the expected list
// after Run() names each stop in the same order, with "?" where the focus was elsewhere.
TEST_F(TablesTest, KeysMoveBetweenFieldsAndEscRestores) {
    addTable(hall, "A1");
    addTable(hall, "A2");
    // With these two values the window is expected to be 8900 twips high, 100 less than the main
    // height; the last log entry checks it.
    MainWindowState = 2;
    MainHeight = 9000;
    QStringList log;
    bool closedByEsc = false;
    // Registered before Run(), which returns only when the window closes, so the handler has to
    // end by closing it.
    ui::OnModal("Frm系统设置台面编辑", [&](QDialog* d) {
        auto& w = *static_cast<Tables*>(d);
        // The focus may sit on an inner widget of a box, such as a combo's line edit, so a focused
        // descendant counts as the box itself.
        auto at = [&](QWidget* f) { return QApplication::focusWidget() == f || f->isAncestorOf(QApplication::focusWidget()); };
        log << (at(w.MSFlexGrid1) ? "grid" : "?") << w.statusBar()->panelText(2);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Down);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        log << (at(w.Text1) ? "no" : "?") << w.Text1->selectedText() << w.statusBar()->panelText(2);
        // Return selected the whole number, so the X replaces A2 and Escape has something to undo.
        ui::TypeText(w.Text1, "X");
        ui::PressKey(w.Text1, Qt::Key_Escape);
        log << w.Text1->text();
        ui::PressKey(w.Text1, Qt::Key_Down);
        log << (at(w.DBCombo2) ? "type" : "?") << w.statusBar()->panelText(2);
        ui::PressKey(w.DBCombo2, Qt::Key_F3);
        log << (at(w.Text1) ? "no" : "?");
        ui::PressKey(w.Text1, Qt::Key_Return);
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
        log << (at(w.DBCombo3) ? "floor" : "?") << w.statusBar()->panelText(2);
        ui::PressKey(w.DBCombo3, Qt::Key_Delete);
        log << w.DBCombo3->text();
        // From the floor box F3 goes to the number box, not to the type box before it.
        ui::PressKey(w.DBCombo3, Qt::Key_F3);
        log << (at(w.Text1) ? "no" : "?");
        ui::PressKey(w.Text1, Qt::Key_F2);
        log << (at(w.MSFlexGrid1) ? "grid" : "?");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        ui::PressKey(w.Text1, Qt::Key_Return);
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
        ui::PressKey(w.DBCombo3, Qt::Key_Delete);
        ui::PressKey(w.DBCombo3, Qt::Key_Return);  // saves: the floor emptied
        log << (at(w.MSFlexGrid1) ? "grid" : "?");
        log << QString::number(ui::PixelsToTwipsY(w.height()));
        ui::PressKey(w.MSFlexGrid1, Qt::Key_F1);
        // In the grid Escape closes the window, whereas in the number box it only restored the
        // text.
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        closedByEsc = !w.isVisible();
    });
    Tables::Run();
    // Put back for the tests that follow, since OutputsTest::SetUp does not set it.
    MainWindowState = 0;
    EXPECT_TRUE(closedByEsc);
    // The height is converted to pixels and back because 8900 twips need not be a whole number of
    // pixels.
    EXPECT_EQ(log, QStringList({"grid", QStringLiteral("回车:查询编辑     ESC:返回     F1:帮助"), "no", "A2",
                                QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), "A2", "type",
                                QStringLiteral("回车:确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单"),
                                "no", "floor",
                                QStringLiteral("回车:确认     F2:切换窗口     F3:上一项     F4:下拉菜单"), "", "no",
                                "grid", "grid", QString::number(ui::PixelsToTwipsY(ui::TwipsToPixelsY(8900)))}));
    EXPECT_EQ(ui::LastHelpTopic(), 2040);
    auto r = cash()->query("SELECT 台号, 楼面名称 FROM 台面表 ORDER BY 编号").rows;
    EXPECT_EQ(r[1][0].toString(), "A2");
    EXPECT_EQ(r[1][1].toString(), "");
    // The other table keeps its floor: only the current row was saved.
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("一楼"));
}

// ---- output stations

class OutputsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Must be in place before open(), since loading the window fills Combo1 from this list.
        Outputs::Instance().printerList = [] { return QStringList({"Kitchen", "Bar"}); };
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        WindowTest::TearDown();
    }
    void fill(const QList<QPair<QString, QString>>& rows) {
        for (auto& r : rows) menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES (?, ?)", {r.first, r.second});
    }
    // Writes each row as name|printer and marks nulls, because a freshly added row holds nulls
    // while a saved empty printer is an empty string: "<null>|<null>" against "吧台|".
    QStringList stored() {
        QStringList out;
        for (auto& r : menu()->query("SELECT 出品地点, 打印机 FROM 出品表 ORDER BY rowid").rows)
            out << (r[0].isNull() ? "<null>" : r[0].toString()) + "|" + (r[1].isNull() ? "<null>" : r[1].toString());
        return out;
    }
    Outputs& open() {
        Outputs& w = Outputs::Instance();
        w.Form_Load();
        return w;
    }
};

// Follows the list from empty to two rows and back to empty, checking at each end that the window
// copes without a current row.
TEST_F(OutputsTest, EmptyListThenAddConfirmAndDelete) {
    Outputs& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("系统设置出品定义"));
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Text1->maxLength(), 15);
    ASSERT_EQ(w.MSFlexGrid1->cols(), 4);
    EXPECT_EQ(QList<int>({w.MSFlexGrid1->colWidthTwips(0), w.MSFlexGrid1->colWidthTwips(1),
                          w.MSFlexGrid1->colWidthTwips(2), w.MSFlexGrid1->colWidthTwips(3)}),
              QList<int>({0, 0, 2800, 2500}));
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->itemText(0), "Kitchen");
    EXPECT_EQ(w.statusBar()->panelCount(), 2);
    EXPECT_EQ(w.statusBar()->panel(1)->width(), ui::TwipsToPixelsX(5000));
    w.SmartNetXpButton确认_Click();  // nothing to store
    EXPECT_TRUE(stored().isEmpty());

    w.SmartNetXpButton添加_Click();
    // A second unnamed station is accepted: adding does not look for duplicates.
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(stored(), QStringList({"<null>|<null>", "<null>|<null>"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    w.Text1->setText(QStringLiteral("厨房"));
    w.Combo1->setText("Kitchen");
    w.SmartNetXpButton确认_Click();
    // Going back to the first row shows that 确认 writes to the current row and not to the latest
    // one.
    w.MSFlexGrid1->setRow(1);
    w.Text1->setText(QStringLiteral("吧台"));
    w.Combo1->setText("");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(), QStringList({QStringLiteral("吧台|"), QStringLiteral("厨房|Kitchen")}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_TRUE(ui::ShownMessages().empty());

    // Deleting the last row makes the new last row current.
    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    const auto& m = ui::ShownMessages().at(0);
    EXPECT_EQ(m.text, QStringLiteral("是否确定删除<厨房> ?"));
    EXPECT_EQ(m.title, QStringLiteral("请确认"));
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(stored().size(), 2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(), QStringList({QStringLiteral("吧台|")}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("吧台"));
    EXPECT_EQ(w.Combo1->text(), "");

    // Deleting the only row leaves an empty grid and an empty name box.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), "");
}

// An unknown printer name is saved all the same; the warning only tells the user that this machine
// lacks it.
TEST_F(OutputsTest, PrinterNotInstalledHereIsStoredWithAWarning) {
    fill({{QStringLiteral("厨房"), "Kitchen"}});
    Outputs& w = open();
    EXPECT_EQ(w.Combo1->text(), "Kitchen");
    // Differs from Kitchen in its first letter and a trailing space, and is stored exactly as
    // typed, untrimmed.
    w.Combo1->setText("kitchen ");  // a typo: not a name the print layer knows
    w.SmartNetXpButton确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("本机没有安装打印机<kitchen >,在本机打印出品单时将提示打印机不存在"));
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(stored(), QStringList({QStringLiteral("厨房|kitchen ")}));

    ui::ClearShownMessages();
    // An installed printer and an empty one are both saved without a warning.
    w.Combo1->setText("Bar");
    w.SmartNetXpButton确认_Click();
    w.Combo1->setText("");
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(stored(), QStringList({QStringLiteral("厨房|")}));
}

// The same handler-and-log scheme as the table editor's key test, but here Return in the name box
// saves at once instead of moving to a next field.
TEST_F(OutputsTest, KeysOfGridAndNameBox) {
    fill({{QStringLiteral("厨房"), "Kitchen"}, {QStringLiteral("吧台"), ""}});
    QStringList log;
    bool closed = false;
    ui::OnModal("Frm系统设置出品定义", [&](QDialog* d) {
        auto& w = *static_cast<Outputs*>(d);
        log << (QApplication::focusWidget() == w.MSFlexGrid1 ? "grid" : "?") << w.statusBar()->panelText(1);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Down);
        log << w.Text1->text() << w.Combo1->text();
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        log << (QApplication::focusWidget() == w.Text1 ? "name" : "?") << w.Text1->selectedText()
            << w.statusBar()->panelText(2);
        ui::TypeText(w.Text1, QStringLiteral("酒"));
        ui::PressKey(w.Text1, Qt::Key_Escape);
        log << w.Text1->text();
        ui::PressKey(w.Text1, Qt::Key_F1);
        // The stored result is exactly 酒吧, so the text restored by Escape is selected again and
        // typing replaces it.
        ui::TypeText(w.Text1, QStringLiteral("酒吧"));
        ui::PressKey(w.Text1, Qt::Key_Return);  // stores
        log << (QApplication::focusWidget() == w.MSFlexGrid1 ? "grid" : "?");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        // F2 goes back to the grid as well, this time without an edit to store.
        ui::PressKey(w.Text1, Qt::Key_F2);
        log << (QApplication::focusWidget() == w.MSFlexGrid1 ? "grid" : "?");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        closed = !w.isVisible();
    });
    Outputs::Run();
    EXPECT_TRUE(closed);
    EXPECT_EQ(log, QStringList({"grid", QStringLiteral("回车:编辑     ESC:返回     F1:帮助"), QStringLiteral("吧台"), "",
                                "name", QStringLiteral("吧台"), QStringLiteral("回车:确认     F1:帮助     F2:切换窗口"),
                                QStringLiteral("吧台"), "grid", "grid"}));
    EXPECT_EQ(ui::LastHelpTopic(), 2010);
    EXPECT_EQ(stored(), QStringList({QStringLiteral("厨房|Kitchen"), QStringLiteral("酒吧|")}));
}

}  // namespace
