/*
 * Drives the windows for departments, table types and payment types end to end: a test puts rows
 * in a database, loads a window, works its handlers, keys and boxes, and compares the grid, the
 * texts, the focus and the stored rows. What is particular to one window is tested on its
 * instance; what the three share runs through the Editor records that editors() builds, with
 * fill() setting the rows and stored() reading them back. The windows are reached through
 * Instance(), so their state outlives a test, and rows must be in place before Form_Load() or
 * Run() reads them. Message boxes are answered from a script.
 */
#include "Fixture.h"

#include "platform/sound/Sound.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "setup/Frm系统设置控制收款类型.h"
#include "setup/Frm系统设置台面类型.h"
#include "setup/Frm系统设置部门编辑.h"

#include <QFile>

namespace {

using Dept = Frm系统设置部门编辑;
using Types = Frm系统设置台面类型;
using Pay = Frm系统设置控制收款类型;

// What the three list editors have in common, so one case table drives them all.
struct Editor {
    // Labels a failure through SCOPED_TRACE and is also the name RunShowsEachModally gives to
    // ui::OnModal, so it has to match the name the window runs under.
    const char* window;
    // A function instead of a string, so the path is asked for when fill() or stored() opens the
    // database and is not fixed when the record is built.
    std::function<QString()> path;
    // Table and column are put into the SQL text as quoted identifiers, because SQL can bind
    // values but not names.
    const char* table;
    const char* column;
    std::function<ui::Window&()> open;  // loads the window afresh
    // Grid and box are borrowed from the window instance; the record does not own them.
    ui::FlexGrid* grid;
    QLineEdit* text1;
    std::function<void()> add, confirm, del, run;
    // Builds the delete question expected for a stored name.
    std::function<QString(const QString&)> question;
    const char* title;
    bool noRestoresFields;  // whether No to the delete question puts the stored values back
};

template <class W>
Editor make(const char* window, std::function<QString()> path, const char* table, const char* column,
            std::function<QString(const QString&)> question, const char* title, bool noRestores) {
    // The closures below capture this reference, so they depend on Instance() returning an object
    // that outlives the record.
    W& w = W::Instance();
    // The values follow the member order of Editor. The handlers for add, confirm, del and run
    // have one type, so the compiler would not notice two of them swapped.
    return {window,
            std::move(path),
            table,
            column,
            [&w]() -> ui::Window& {
                // Loading reads the table again, which is how rows written by fill() reach a
                // window that was already used by an earlier test or loop pass.
                w.Form_Load();
                return w;
            },
            w.MSFlexGrid1,
            w.Text1,
            [&w] { w.SmartNetXpButton添加_Click(); },
            [&w] { w.SmartNetXpButton确认_Click(); },
            [&w] { w.SmartNetXpButton删除_Click(); },
            [] { W::Run(); },
            std::move(question),
            title,
            noRestores};
}

// The first two records work on the cash database and the third on the car database. The third
// also differs in its question, its title and its last value: after a No it leaves the typed text
// in the box.
std::vector<Editor> editors() {
    // For the name B this gives 是否确定删除<B>?, while the payment types ask 是否确定删除当前B? without
    // brackets.
    auto angled = [](const QString& n) { return QStringLiteral("是否确定删除<") + n + QStringLiteral(">?"); };
    return {
        make<Dept>("Frm系统设置部门编辑", CashDbPath, "部门表", "部门", angled, "删除确认", true),
        make<Types>("Frm系统设置台面类型", CashDbPath, "类型表", "类型", angled, "删除确认", true),
        make<Pay>("Frm系统设置控制收款类型", CarDbPath, "付款方式", "付款方式",
                  [](const QString& n) { return QStringLiteral("是否确定删除当前") + n + QStringLiteral("?"); },
                  "请确认", false),
    };
}

// Fixture with the helpers that read a grid or a table into plain lists, so that a whole state is
// compared in one expectation and a failure prints both lists.
class VenueListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
    }
    void TearDown() override {
        // The window instances outlive the test, so one left visible by a failed expectation would
        // still be open in the next. The list type is spelled out because the three pointers have
        // different types and none could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{&Dept::Instance(), &Types::Instance(), &Pay::Instance()})
            w->hide();
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        WindowTest::TearDown();
    }
    static std::shared_ptr<db::Connection> db(const QString& path) { return db::Connection::open(path); }
    // Makes the given names the whole content of the editor's table. The delete matters even for a
    // new database, since the payment types start with 现金 and 记帐. Only the name column is set; the
    // others take the defaults of the table.
    void fill(const Editor& e, const QStringList& names) {
        auto c = db(e.path());
        // The delete and the inserts belong to one transaction, so the table is replaced as a
        // unit.
        db::Transaction t(*c);
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(e.table));
        // The names are inserted one by one, so their order in the list becomes the rowid order
        // that stored() reads by.
        for (const QString& n : names)
            c->exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(e.table, e.column), {n});
        t.commit();
    }
    // Stored values of some columns in stored order, one text per row; Null as "<null>".
    QStringList stored(const QString& path, const QString& table, const QString& columns) {
        QStringList out;
        // SQL promises no order without ORDER BY; with rowid the expected lists can be written in
        // the order of insertion.
        for (auto& r : db(path)->query(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns, table)).rows) {
            QStringList cells;
            // An empty text stays empty, so a blank name and a missing value remain
            // distinguishable: a row with '' and NULL becomes "|<null>".
            for (auto& v : r) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join('|');
        }
        return out;
    }
    // The other overload puts its columns into the SELECT unchanged, so the single name is quoted
    // here.
    QStringList stored(const Editor& e) { return stored(e.path(), e.table, QStringLiteral("\"%1\"").arg(e.column)); }
    // Row 0 holds the headings, so reading starts at 1 and an empty list, where rows() is 1, gives
    // an empty result. Column 2 is the default because the name stands there in all three grids.
    static QStringList shown(const ui::FlexGrid* g, int col = 2) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
    // Leaves out column 0, unlike widths(), so the list of widths is one longer than the list of
    // headings: four against three for the departments.
    static QStringList header(const ui::FlexGrid* g) {
        QStringList out;
        for (int c = 1; c < g->cols(); ++c) out << g->textMatrix(0, c);
        return out;
    }
    static QList<int> widths(const ui::FlexGrid* g) {
        QList<int> out;
        for (int c = 0; c < g->cols(); ++c) out << g->colWidthTwips(c);
        return out;
    }
};

// ---- opening

TEST_F(VenueListTest, DepartmentsOpenOnTheFirstRowWithTheKeyHidden) {
    auto c = db(CashDbPath());
    // The rows go in before Form_Load(), which fills the grid from the table.
    c->exec("INSERT INTO 部门表 (部门, 后缀) VALUES ('大厅', '台'), ('包房', '房')");
    Dept& w = Dept::Instance();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("部门编辑"));
    EXPECT_EQ(header(w.MSFlexGrid1), QStringList({"编号", "部门", "后缀"}));
    // The key column 编号 has a heading but width 0, so it is present for the code and hidden from
    // the user.
    EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>({0, 0, 2000, 800}));
    EXPECT_EQ(shown(w.MSFlexGrid1), QStringList({"大厅", "包房"}));
    // Loading also selects the first data row, and the selection is what the boxes below show.
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("大厅"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("台"));
    EXPECT_EQ(w.Text1->maxLength(), 15);
    EXPECT_EQ(w.Text2->maxLength(), 15);
    EXPECT_EQ(w.statusBar()->panelCount(), 2);
    EXPECT_EQ(w.statusBar()->panelText(1), QString());
    // The topic is a property of the single widget, so each one is checked, and the object name in
    // the failure text tells which one is wrong.
    for (QWidget* f : std::initializer_list<QWidget*>{w.MSFlexGrid1, w.Text1, w.Text2})
        EXPECT_EQ(f->property("helpTopic").toInt(), 2000) << f->objectName().toStdString();
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(VenueListTest, TableTypesOpenWithTheirWidthsAndPanel) {
    // 人数 is stored as text and the two prices as numbers, yet the boxes must show them alike, as
    // 10, 80 and 500.
    db(CashDbPath())->exec("INSERT INTO 类型表 (类型, 人数, 房费单价, 最底消费) VALUES ('大包', '10', 80, 500)");
    Types& w = Types::Instance();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("台面类型"));
    EXPECT_EQ(header(w.MSFlexGrid1), QStringList({"编号", "类型", "人数", "房费单价", "最底消费"}));
    EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>({0, 0, 1500, 1500, 830, 830}));
    EXPECT_EQ(w.statusBar()->panelText(1), QStringLiteral("翎岫软件"));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("编辑"));
    EXPECT_EQ(QList<int>({w.Text1->maxLength(), w.Text2->maxLength(), w.Text3->maxLength(), w.Text4->maxLength()}),
              QList<int>({20, 20, 32767, 32767}));  // the prices' limit is a typing limit
    EXPECT_EQ(QStringList({w.Text1->text(), w.Text2->text(), w.Text3->text(), w.Text4->text()}),
              QStringList({"大包", "10", "80", "500"}));
    for (QWidget* f : std::initializer_list<QWidget*>{w.MSFlexGrid1, w.Text1, w.Text2, w.Text3, w.Text4})
        EXPECT_EQ(f->property("helpTopic").toInt(), 2030) << f->objectName().toStdString();
}

TEST_F(VenueListTest, PaymentTypesListCarMdb) {
    Pay& w = Pay::Instance();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("收款类型定义"));
    EXPECT_EQ(header(w.MSFlexGrid1), QStringList({"编号", "付款方式"}));
    EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>({0, 0, 2500}));
    // Nothing was inserted by this test: the two names are what the fixture's database already
    // holds.
    EXPECT_EQ(shown(w.MSFlexGrid1), QStringList({"现金", "记帐"}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("现金"));
    EXPECT_EQ(w.Text1->maxLength(), 15);
    EXPECT_EQ(w.MSFlexGrid1->property("helpTopic").toInt(), 2050);
    EXPECT_EQ(w.Text1->property("helpTopic").toInt(), 2050);
}

// ---- adding and confirming

TEST_F(VenueListTest, AddingADepartmentStoresItAtOnceThenTheTypedValues) {
    auto c = db(CashDbPath());
    c->exec("INSERT INTO 部门表 (部门, 后缀) VALUES ('大厅', '台')");
    Dept& w = Dept::Instance();
    w.Form_Load();
    // The handler inserts the row before anything is typed. The name is stored as empty text and
    // 后缀 is not set, hence the expected "|<null>".
    w.SmartNetXpButton添加_Click();
    // Closing now would leave this blank row behind.
    EXPECT_EQ(stored(CashDbPath(), "部门表", "部门, 后缀"), QStringList({"大厅|台", "|<null>"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), QString());
    EXPECT_EQ(w.focusWidget(), w.Text1);

    // Enter in 部门 moves on, Enter in 后缀 confirms; a repeated name is kept.
    w.Text1->setText(QStringLiteral("大厅"));
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text2);
    w.Text2->setText(QStringLiteral("桌"));
    ui::PressKey(w.Text2, Qt::Key_Return);
    EXPECT_EQ(stored(CashDbPath(), "部门表", "部门, 后缀"), QStringList({"大厅|台", "大厅|桌"}));
    EXPECT_EQ(shown(w.MSFlexGrid1), QStringList({"大厅", "大厅"}));
    EXPECT_EQ(shown(w.MSFlexGrid1, 3), QStringList({"台", "桌"}));
    // Confirming keeps the edited row selected and returns the focus to the grid.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // A change left unconfirmed is dropped by choosing another row.
    w.Text1->setText(QStringLiteral("改过"));
    // Selecting a row refills the boxes from it, which is why the unconfirmed text disappears and
    // reaches neither row.
    w.MSFlexGrid1->setRow(1);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("大厅"));
    EXPECT_EQ(stored(CashDbPath(), "部门表", "部门"), QStringList({"大厅", "大厅"}));
}

TEST_F(VenueListTest, AddEditsItsOwnRowWhenAnotherWorkstationAddedOneToo) {
    auto c = db(CashDbPath());
    c->exec("INSERT INTO 部门表 (部门) VALUES ('A')");
    // Another workstation's row arrives right after ours.
    c->exec("CREATE TRIGGER other AFTER INSERT ON 部门表 WHEN NEW.部门 = '' "
            "BEGIN INSERT INTO 部门表 (部门) VALUES ('别处'); END");
    Dept& w = Dept::Instance();
    w.Form_Load();
    // The trigger fires within this insert, so the table now holds A, the blank row and 别处, and
    // our row is not the last. Choosing the last row would select 3 and let the confirm overwrite
    // 别处; the row just inserted has to be found instead.
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    w.Text1->setText("B");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(CashDbPath(), "部门表", "部门"), QStringList({"A", "B", "别处"}));
}

TEST_F(VenueListTest, TableTypeWithRoomPriceAndMinimumCharge) {
    Types& w = Types::Instance();
    w.Form_Load();
    w.SmartNetXpButton添加_Click();
    const QString cols = "类型, 人数, 房费单价, 最底消费";
    // Here the new row has empty texts and zero prices, with no NULL among them.
    EXPECT_EQ(stored(CashDbPath(), "类型表", cols), QStringList({"||0|0"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.focusWidget(), w.Text1);

    ui::TypeText(w.Text1, QStringLiteral("豪华包"));
    ui::PressKey(w.Text1, Qt::Key_Return);
    // From here on the text goes to whichever widget has the focus. If Enter did not move on, the
    // values would land in the wrong box and the stored row would differ.
    ui::TypeText(w.focusWidget(), "8");
    ui::PressKey(w.focusWidget(), Qt::Key_Return);
    ui::TypeText(w.focusWidget(), "60");
    ui::PressKey(w.focusWidget(), Qt::Key_Return);
    ui::TypeText(w.focusWidget(), "300");
    ui::PressKey(w.focusWidget(), Qt::Key_Return);  // Enter in 最低消费 confirms

    const auto rows = db(CashDbPath())->query("SELECT 类型, 人数, 房费单价, 最底消费 FROM 类型表").rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("豪华包"));
    EXPECT_EQ(rows[0][1].toString(), "8");
    EXPECT_EQ(rows[0][2].toDouble(), 60.0);
    EXPECT_EQ(rows[0][3].toDouble(), 300.0);
    // The heading and one row: the confirm updated the row made by the add and did not insert a
    // second.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(QStringList({w.MSFlexGrid1->textMatrix(1, 2), w.MSFlexGrid1->textMatrix(1, 3),
                           w.MSFlexGrid1->textMatrix(1, 4), w.MSFlexGrid1->textMatrix(1, 5)}),
              QStringList({"豪华包", "8", "60", "300"}));
    EXPECT_EQ(QStringList({w.Text3->text(), w.Text4->text()}), QStringList({"60", "300"}));
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
}

TEST_F(VenueListTest, TableTypePricesStoreTheNumberTheTextBeginsWith) {
    db(CashDbPath())->exec("INSERT INTO 类型表 (类型, 人数) VALUES ('散台', '')");
    Types& w = Types::Instance();
    w.Form_Load();
    // A text without a leading number, or cut at a thousands separator, is refused and stores nothing.
    const struct {
        // The cases depend on their order, because a refused one expects the value left by the
        // last accepted one: 12, still 12 after abc, 2.5, still 2.5 after the empty text, 7, still
        // 7 after 1,00, then 80.12 twice.
        const char* typed;
        double stored;
        // Text left in the box: the stored number after a success, the refused text untouched
        // after a refusal so that it can be corrected.
        const char* shown;
        bool refused;
        // Only the last case, which exceeds the largest amount, gives its own message. The 80.125
        // before it lies exactly between two cents and comes out as 80.12, not 80.13.
        const char* message = "计时单价必须是数字,请重新输入!";
    } cases[] = {{"12元", 12, "12", false}, {"abc", 12, "abc", true}, {"2.5", 2.5, "2.5", false},
                 {"", 2.5, "", true},       {" 7 ", 7, "7", false},    {"1,00", 7, "1,00", true},
                 {"80.125", 80.12, "80.12", false},
                 {"100000000", 80.12, "100000000", true, "计时单价不能超过99999999.99,请重新输入!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages add up over the loop, so they are cleared for the count below to belong to this
        // case alone.
        ui::ClearShownMessages();
        // setText() sets the text without key presses, so this tests what the confirm accepts and
        // not what typing lets through.
        w.Text3->setText(QString::fromUtf8(c.typed));
        w.Text4->setText(QString::fromUtf8(c.typed));
        w.SmartNetXpButton确认_Click();
        const auto row = db(CashDbPath())->query("SELECT 房费单价, 最底消费 FROM 类型表").rows.at(0);
        EXPECT_EQ(row[0].toDouble(), c.stored);
        EXPECT_EQ(row[1].toDouble(), c.stored);
        EXPECT_EQ(w.Text3->text(), QString::fromUtf8(c.shown));
        // The grid goes on showing the stored number even while the box holds a refused text.
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 4), QString::number(c.stored));
        // Both boxes hold the bad text, yet only one message may appear.
        EXPECT_EQ(ui::ShownMessages().size(), c.refused ? 1u : 0u);
        if (c.refused) { EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(c.message)); }
    }
    // A sum's binary noise shows neither in the grid nor in the box.
    db(CashDbPath())->exec("UPDATE 类型表 SET 房费单价=?, 最底消费=?", {0.1 + 0.2, 0.1 + 0.2 - 0.3});
    // In doubles 0.1 + 0.2 is 0.30000000000000004, and taking away 0.3 leaves about 5.6e-17, so
    // the display has to round to reach 0.3 and 0. The update went past the window, hence the
    // reload.
    w.Form_Load();
    EXPECT_EQ(QStringList({w.MSFlexGrid1->textMatrix(1, 4), w.MSFlexGrid1->textMatrix(1, 5), w.Text3->text(),
                           w.Text4->text()}),
              QStringList({"0.3", "0", "0.3", "0"}));
    // Typed up to the largest amount with its sign; a key past that is refused with a beep.
    w.Text3->clear();
    // The counter keeps running, so only the difference from this point is compared.
    const int beeps = BeepCount();
    // The first twelve characters give -99999999.99; the thirteenth would be a third decimal and
    // is the one key refused.
    ui::TypeText(w.Text3, "-99999999.999");
    EXPECT_EQ(w.Text3->text(), "-99999999.99");
    EXPECT_EQ(BeepCount() - beeps, 1);
}

TEST_F(VenueListTest, TableTypeFieldKeys) {
    Types& w = Types::Instance();
    w.Form_Load();
    // The table is empty at this point, so the add supplies a row to edit.
    w.SmartNetXpButton添加_Click();
    QLineEdit* f[] = {w.Text1, w.Text2, w.Text3, w.Text4};
    const struct {
        int from, key, to;  // field indexes; -1 the grid
    } cases[] = {{0, Qt::Key_Down, 1}, {0, Qt::Key_Up, 2},  {1, Qt::Key_Down, 2}, {1, Qt::Key_Up, 0},
                 {2, Qt::Key_Down, 3}, {2, Qt::Key_Up, 1},  {3, Qt::Key_Up, 2},   {3, Qt::Key_Down, 3},
                 {0, Qt::Key_F2, -1},  {3, Qt::Key_F2, -1}, {2, Qt::Key_Return, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        // The focus is set anew for each case, so a case does not depend on where the one before
        // it ended.
        ui::Window::focusField(f[c.from]);
        ui::PressKey(f[c.from], c.key);
        // The cast gives both branches a common type, as a grid pointer and a line edit pointer
        // have none of their own.
        EXPECT_EQ(w.focusWidget(), c.to < 0 ? static_cast<QWidget*>(w.MSFlexGrid1) : f[c.to]);
    }
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text1);
    // F1 opens the topic that the opening test found in the helpTopic property of this box.
    ui::PressKey(w.Text1, Qt::Key_F1);
    EXPECT_EQ(ui::LastHelpTopic(), 2030);
}

// ---- the same behaviour in all three editors

TEST_F(VenueListTest, DeleteKeepsTheRowNumberOrMovesToTheNewLast) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.window);
        // Three rows let the deletions below meet a middle row, the last row and the only row in
        // turn.
        fill(e, {"A", "B", "C"});
        e.open();
        ui::ClearShownMessages();

        e.grid->setRow(2);
        // One scripted answer serves one question, so each deletion below scripts its own Yes.
        ui::ScriptAnswers({ui::Answer::Yes});
        e.del();
        // An assertion, because the next line reads element 0 and an empty list has none.
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        const ui::ShownMessage m = ui::ShownMessages()[0];
        EXPECT_EQ(m.text, e.question("B"));
        EXPECT_EQ(m.title, QString::fromUtf8(e.title));
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(stored(e), QStringList({"A", "C"}));
        // C has moved up from row 3 to row 2, so the number stays while the name changes.
        EXPECT_EQ(e.grid->row(), 2);
        EXPECT_EQ(e.text1->text(), "C");

        ui::ScriptAnswers({ui::Answer::Yes});
        e.del();
        EXPECT_EQ(shown(e.grid), QStringList({"A"}));
        // Row 2 was the last one this time, so the selection falls back to row 1.
        EXPECT_EQ(e.grid->row(), 1);
        EXPECT_EQ(e.text1->text(), "A");

        // The only row: the grid empties, the field keeps the deleted name, and
        // confirming and deleting then do nothing.
        ui::ScriptAnswers({ui::Answer::Yes});
        e.del();
        EXPECT_TRUE(stored(e).isEmpty());
        // Only the heading row is left.
        EXPECT_EQ(e.grid->rows(), 1);
        EXPECT_EQ(e.text1->text(), "A");
        ui::ClearShownMessages();
        e.text1->setText("X");
        e.confirm();
        e.del();
        EXPECT_TRUE(ui::ShownMessages().empty());
        EXPECT_TRUE(stored(e).isEmpty());
    }
}

TEST_F(VenueListTest, NoToTheDeleteQuestion) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.window);
        fill(e, {"A", "B"});
        e.open();
        ui::ClearShownMessages();
        // Typed text and stored name now differ, so the question shows which of them it was built
        // from.
        e.text1->setText(QStringLiteral("改过"));
        e.del();  // nothing scripted: the default answer
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
        EXPECT_EQ(ui::LastMessage(), e.question("A"));  // the stored name, not the typed one
        EXPECT_EQ(stored(e), QStringList({"A", "B"}));
        EXPECT_EQ(e.grid->window()->focusWidget(), e.grid);
        if (e.noRestoresFields) {
            EXPECT_EQ(e.text1->text(), "A");
        } else {
            EXPECT_EQ(e.text1->text(), QStringLiteral("改过"));
            // The typed text survived the No, so confirming now stores it in the row that was not
            // deleted.
            e.confirm();
            EXPECT_EQ(stored(e), QStringList({QStringLiteral("改过"), "B"}));
        }
    }
}

TEST_F(VenueListTest, AddStoresABlankNameAsTheLastRow) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.window);
        fill(e, {"A"});
        e.open();
        e.add();
        EXPECT_EQ(stored(e), QStringList({"A", ""}));
        EXPECT_EQ(e.grid->row(), 2);
        EXPECT_EQ(e.grid->window()->focusWidget(), e.text1);
    }
}

TEST_F(VenueListTest, EscClosesFromTheGridOnly) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.window);
        fill(e, {"A"});
        ui::Window& w = e.open();
        // open() only loads the window; it has to be shown for the visibility checks to mean
        // anything.
        w.show();
        // Left unconfirmed on purpose: the check after closing proves that Esc stores nothing.
        e.text1->setText("Z");
        ui::PressKey(e.text1, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        ui::PressKey(e.grid, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored(e), QStringList({"A"}));
    }
}

TEST_F(VenueListTest, RunShowsEachModally) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.window);
        fill(e, {"A"});
        // Filled inside the modal handler and compared after run() returns. If the handler were
        // not called it would stay empty and the comparison would fail.
        QString seen;
        ui::OnModal(e.window, [&](QDialog* d) {
            seen = static_cast<ui::Window*>(d)->findChild<QLineEdit*>("Text1")->text();
            // Esc in the grid closes the window, which lets run() return.
            ui::PressKey(d->findChild<ui::FlexGrid*>("MSFlexGrid1"), Qt::Key_Escape);
        });
        e.run();
        EXPECT_EQ(seen, "A");
    }
}

// ---- failures are told, not swallowed

TEST_F(VenueListTest, ConfirmOnATypeDeletedElsewhereSaysSo) {
    ExpectDbErrors();
    db(CashDbPath())->exec("INSERT INTO 类型表 (类型, 人数) VALUES ('A', ''), ('B', '')");
    Types& w = Types::Instance();
    w.Form_Load();
    // Removed behind the window's back, after it loaded the row and while it is still selected.
    db(CashDbPath())->exec("DELETE FROM 类型表 WHERE 类型='A'");
    w.Text1->setText("new");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    // The confirm must not bring the deleted type back, nor write the new name to B.
    EXPECT_EQ(stored(CashDbPath(), "类型表", "类型"), QStringList({"B"}));
    // The list was read again, so the vanished type is gone from the grid too.
    EXPECT_EQ(shown(w.MSFlexGrid1), QStringList({"B"}));
}

TEST_F(VenueListTest, MissingDatabaseIsToldAndTheWindowDoesNothing) {
    ExpectDbErrors();
    // An assertion, because with the file still in place the rest would test nothing.
    ASSERT_TRUE(QFile::remove(CashDbPath()));
    Dept& w = Dept::Instance();
    w.Form_Load();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    // With nothing loaded, add and delete return without a second message, so the count stays at
    // 1.
    w.SmartNetXpButton添加_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
}

}  // namespace
