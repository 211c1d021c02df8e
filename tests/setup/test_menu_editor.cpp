/*
 * Drives the menu editor and its printout through their own handlers and checks the grid, the
 * databases, the shared variables and the drawn print document. A test first inserts its rows with
 * the fixture's helpers and then loads the editor, because the list is read on loading and on
 * later queries. The windows are single instances that outlive a test, so the fixture resets the
 * globals around them beforehand and hides them afterwards. A modal dialog is worked by a
 * callback, which has to be registered before the click that opens the dialog.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置菜单编辑器.h"
#include "setup/Frm系统设置菜单编辑器打印.h"
#include "setup/Frm系统设置菜单编辑表.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <array>

namespace {

using Editor = Frm系统设置菜单编辑器;
using Printout = Frm系统设置菜单编辑器打印;
using Dish = Frm系统设置菜单编辑表;

// Gives the tests two departments, a six-character pinyin dictionary and a print folder of their
// own. The values set here are what the expectations count on, such as two decimals and an empty
// venue name in the print heading.
class MenuEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test prints into a
        // folder that could not be created.
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        // The editor leaves its last query in this shared variable, so a filter from an earlier
        // test has to go before the next load.
        DishListWhere = {};
        DataChanged = false;
        VenueName.clear();
        MainWindowState = 0;
        GridFontSize = 0;
        Decimals = 2;
        cash()->exec("DELETE FROM 部门表");
        // The order matters: the editor opens on the first department, and the tests expect that
        // to be 中餐.
        for (const char* d : {"中餐", "酒吧"}) cash()->exec("INSERT INTO 部门表 (部门) VALUES (?)", {QString(d)});
        local()->exec("DELETE FROM 字典");
        // The letter for 烧 is in lower case on purpose. It shows that regeneration copies the
        // stored letter as it is, so 红烧肉 becomes HsR and not HSR.
        for (auto [ch, py] : {std::pair{"红", "H"}, {"烧", "s"}, {"肉", "R"}, {"排", "P"}, {"骨", "G"}, {"鱼", "Y"}})
            local()->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString(ch), QString(py)});
    }
    void TearDown() override {
        Editor::Instance().hide();
        // The editor is disabled while its printout is open. A test that breaks off in between
        // would otherwise hand a disabled window to the next one.
        Editor::Instance().setEnabled(true);
        Printout::Instance().hide();
        print::SetPrintFolder({});
        VenueName.clear();
        Decimals = 0;
        // A dialog that opened without a registered callback is listed here and fails the test,
        // even if all its other expectations held.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }

    // Inserts a dish straight into the table and returns its key. The code is "B" plus the name,
    // and the category name is "类" plus the category key, or empty without a key; the printout
    // test relies on both. Every dish made here has 有效 set to 1.
    qint64 dish(const QString& name, const QString& dept, double price = 10, const QString& catKey = {},
                const QString& pinyin = {}, bool market = false, int discount = 0) {
        // The insert and lastInsertId must go through the same connection, since the last key
        // belongs to the connection that inserted.
        auto c = menu();
        c->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 部门, 拼音, 有效, 时价) "
                "VALUES (?, ?, '份', ?, ?, ?, ?, ?, ?, 1, ?)",
                {name, "B" + name, price, catKey, catKey.isEmpty() ? QString() : "类" + catKey, discount, dept, pinyin,
                 market ? 1 : 0});
        return c->lastInsertId();
    }
    // Each row holds parent key, own key and name, and an empty parent key makes a top node.
    // Callers list a parent before its children.
    void categories(const std::vector<std::array<const char*, 3>>& rows) {
        for (const auto& r : rows)
            menu()->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?, ?, ?)",
                         {QString(r[0]), QString(r[1]), QString(r[2])});
    }
    // Reads one stored value of a dish. A column name cannot be bound as a parameter, so it is put
    // into the SQL text and must be a literal from the test. A dish that no longer exists gives a
    // null value, which the delete test uses.
    QVariant col(qint64 id, const char* column) {
        return menu()->scalar(QStringLiteral("SELECT %1 FROM 菜单表 WHERE 自动编号=?").arg(column), {id});
    }
    // Calls the load handler directly, without a modal loop, so the test goes on with a filled
    // window. Rows inserted after this call show up at the next query.
    Editor& open() {
        Editor& w = Editor::Instance();
        w.Form_Load();
        return w;
    }
    // Collects the name column in grid order. Row 0 holds the titles, so a grid with one row
    // yields an empty list.
    static QStringList names(Editor& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 2);
        return out;
    }
    // Opens the printout from the editor's 打印 and hands back what it drew.
    print::Document printFromEditor(Editor& w) {
        // Declared outside the callback so that the document outlives the closed dialog. The
        // callback runs inside the click below, which returns once the dialog has been left, so
        // capturing local variables by reference holds.
        print::Document doc;
        ui::OnModal("Frm系统设置菜单编辑器打印", [&](QDialog* d) {
            EXPECT_FALSE(w.isEnabled());
            doc = Printout::Instance().document();
            static_cast<Printout*>(d)->SmartNetXpButton退出_Click();
        });
        w.SmartNetXpButton打印_Click();
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.SmartNetXpButton打印->isEnabled());
        return doc;
    }
    // Printing is checked by counting the PDF files that arrive in the temporary print folder.
    QStringList pdfs() const { return QDir(prints_.path()).entryList({"*.pdf"}, QDir::Files); }

    // GoogleTest builds a new fixture object for each test, so each starts with an empty folder,
    // which is removed again with the object.
    QTemporaryDir prints_;
};

// ---- the query

TEST_F(MenuEditorTest, OpensOnTheFirstDepartmentAndNeverListsDishesWithoutOne) {
    dish("红烧肉", "中餐");
    dish("啤酒", "酒吧");
    // This dish must stay out of the list both under a chosen department and after the department
    // has been cleared.
    dish("无部门", "");
    Editor& w = open();
    EXPECT_EQ(w.windowTitle(), "菜单编辑");
    EXPECT_EQ(w.DBCombo2->text(), "中餐");
    EXPECT_EQ(WorkDept, "中餐");
    EXPECT_EQ(names(w), QStringList({"红烧肉"}));
    EXPECT_EQ(w.statusBar()->panelText(1), "翎岫软件");
    EXPECT_EQ(DishListWhere.dept, "中餐");

    // Clearing also runs the query again, which now spans both departments, and the shared filter
    // follows with an empty department.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.DBCombo2->text(), "");
    EXPECT_EQ(names(w), QStringList({"红烧肉", "啤酒"}));
    EXPECT_TRUE(DishListWhere.dept.isEmpty());
}

TEST_F(MenuEditorTest, TypedNameAndPinyinAreMatchedAsValuesFromTheStart) {
    // The quote in the name would end an SQL string if the typed text were pasted into the
    // statement, so this dish shows that the text is passed as a value.
    dish("'酸'菜鱼", "中餐", 10, {}, "scy");
    dish("酸菜鱼", "中餐", 10, {}, "SCY");
    dish("A*B拼盘", "中餐", 10, {}, "ap");
    dish("AXB拼盘", "中餐", 10, {}, "ax");
    dish("时价鱼", "中餐", 10, {}, "sjy", true);
    Editor& w = open();
    w.Text1->setText("'酸");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(names(w), QStringList({"'酸'菜鱼"}));
    // Taken as a wildcard, "A*" would list AXB拼盘 as well. Finding just A*B拼盘 shows that the star
    // stands for itself.
    w.Text1->setText("A*");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(names(w), QStringList({"A*B拼盘"}));

    w.Text1->clear();
    // Mixed case finds both "scy" and "SCY", while "sjy" shares just the first letter and stays
    // out.
    w.Text2->setText("sC");
    ui::PressKey(w.Text2, Qt::Key_Return);  // Enter in the pinyin box runs the query
    EXPECT_EQ(names(w), QStringList({"'酸'菜鱼", "酸菜鱼"}));
    w.Text2->clear();
    w.Chk时价->setChecked(true);
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(names(w), QStringList({"时价鱼"}));
}

TEST_F(MenuEditorTest, ANodeListsItsWholeSubtreeAndTheFirstNodeEverything) {
    // C20 begins with the same characters as C2 but is no child of it, so a plain prefix match on
    // the key would wrongly list 丙 under C2. C2-1-2 lies two levels down and has to be found.
    categories({{"", "C1", "全部"}, {"", "C2", "热菜"}, {"C2", "C2-1", "炒菜"}, {"C2-1", "C2-1-2", "小炒"}, {"", "C20", "凉菜"}});
    dish("甲", "中餐", 1, "C2");
    dish("乙", "中餐", 1, "C2-1-2");
    dish("丙", "中餐", 1, "C20");
    dish("丁", "中餐", 1, "C2-1");
    Editor& w = open();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    EXPECT_EQ(names(w), QStringList({"甲", "乙", "丙", "丁"}));
    w.TreeView1->selectKey("C2");
    w.TreeView1_Click();
    EXPECT_EQ(names(w), QStringList({"甲", "乙", "丁"}));
    EXPECT_EQ(DishListWhere.categoryKey, "C2");
    // No dish carries the key C1. The first node still lists all four dishes, because it stands
    // for the whole menu and not for its own key.
    w.TreeView1->selectKey("C1");
    w.TreeView1_Click();
    EXPECT_EQ(names(w).size(), 4);
}

TEST_F(MenuEditorTest, SortMenuOrdersByNameByCategoryThenNameAndByCreation) {
    // Creation order b, a, c differs from both sorted orders. By category, K1 puts c first, and
    // inside K2 the name decides, which gives c, a, b.
    dish("b", "中餐", 1, "K2");
    dish("a", "中餐", 1, "K2");
    dish("c", "中餐", 1, "K1");
    Editor& w = open();
    EXPECT_EQ(names(w), QStringList({"b", "a", "c"}));
    w.pop名称->trigger();
    EXPECT_EQ(names(w), QStringList({"a", "b", "c"}));
    w.pop分类->trigger();
    EXPECT_EQ(names(w), QStringList({"c", "a", "b"}));
    EXPECT_EQ(DishListWhere.sort, DishListFilter::Sort::ByCategory);
    w.pop次序->trigger();
    EXPECT_EQ(names(w), QStringList({"b", "a", "c"}));
}

// ---- the grid

TEST_F(MenuEditorTest, GridShowsTicksPricesInTheDecimalsAndSavedWidths) {
    // The half in 12.5 serves the rounding check further down, and the market and discount flags
    // decide which pictures appear.
    dish("红烧肉", "中餐", 12.5, {}, {}, true, 1);
    Editor& w = open();
    ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(g->textMatrix(1, 5), "12.50");
    EXPECT_EQ(g->cellPicture(1, 8).toImage(), w.Picture2.toImage());  // 折扣 1: not discountable
    EXPECT_EQ(g->cellPicture(1, 13).toImage(), w.Picture1.toImage());
    EXPECT_EQ(g->cellPicture(1, 14).toImage(), w.Picture1.toImage());
    // The flag is drawn as a picture alone; the cell must not show the number as text too.
    EXPECT_EQ(g->textMatrix(1, 8), "");
    EXPECT_EQ(g->colAlignment(5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g->colAlignment(7), Qt::AlignCenter);

    // The shipped widths of "菜单编辑"; fixed and unplaced columns hidden.
    const int tw = ui::PixelsToTwipsX(QFontMetrics(w.font()).horizontalAdvance('-'));
    EXPECT_EQ(g->colWidthTwips(0), 0);
    EXPECT_EQ(g->colWidthTwips(1), 0);
    EXPECT_EQ(g->colWidthTwips(2), 1800);
    EXPECT_EQ(g->colWidthTwips(3), 900);
    EXPECT_EQ(g->colWidthTwips(8), 5 * tw);
    EXPECT_EQ(g->colWidthTwips(16), 9 * tw);
    EXPECT_EQ(g->colWidthTwips(17), 0);
    for (int c = 18; c < g->cols(); ++c) EXPECT_EQ(g->colWidthTwips(c), 0) << c;

    // The decimals take effect when the list is queried again. 12.5 becomes 13, so a half is
    // rounded up; rounding to the even digit would give 12.
    Decimals = 0;
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(g->textMatrix(1, 5), "13");

    // A dragged width survives a query and is stored on leaving.
    g->setColWidthTwips(2, 2500);
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(g->colWidthTwips(2), 2500);
    w.SmartNetXpButton返回_Click();
    // Widths are stored in columns named after the fields. The dragged 名称 holds 2500, and 代码,
    // which nobody touched, still holds its 900.
    EXPECT_EQ(local()->scalar("SELECT 名称 FROM 收银显示宽度表 WHERE 内容='菜单编辑'").toInt(), 2500);
    EXPECT_EQ(local()->scalar("SELECT 代码 FROM 收银显示宽度表 WHERE 内容='菜单编辑'").toInt(), 900);
}

TEST_F(MenuEditorTest, WithoutAWidthRowOnlyTheFixedWidthsShowAndNothingIsStored) {
    local()->exec("DELETE FROM 收银显示宽度表 WHERE 内容='菜单编辑'");
    dish("红烧肉", "中餐");
    Editor& w = open();
    // These columns take their width from the stored row and collapse to zero without it. Those in
    // the next loop are sized from the font and stay visible.
    for (int c : {2, 3, 4, 5, 7, 9, 10, 12, 15}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), 0) << c;
    for (int c : {8, 11, 13, 14, 16}) EXPECT_GT(w.MSFlexGrid1->colWidthTwips(c), 0) << c;
    w.SmartNetXpButton返回_Click();
    // Leaving must not create the missing row, since that would store the zero widths for good.
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 收银显示宽度表 WHERE 内容='菜单编辑'").toInt(), 0);
}

// ---- adding, editing, deleting

TEST_F(MenuEditorTest, AddedDishTakesNodeAndDepartmentAndOpensInTheDishDialog) {
    categories({{"", "C1", "全部"}, {"", "C2", "热菜"}});
    dish("甲", "中餐", 1, "C2");
    Editor& w = open();
    w.TreeView1->selectKey("C2");
    w.TreeView1_Click();
    // Starts at a value no dish has, so the comparison below fails if the dialog does not open.
    qint64 shown = -1;
    ui::OnModal("Frm系统设置菜单编辑表", [&](QDialog* d) {
        shown = static_cast<Dish*>(d)->currentId();
        static_cast<Dish*>(d)->SmartNetXpButton取消_Click();
    });
    w.SmartNetXpButton添加_Click();
    // The dish is written before the dialog opens, so cancelling the dialog leaves the new row in
    // the table, where it has the highest key.
    const qint64 added = menu()->scalar("SELECT max(自动编号) FROM 菜单表").toLongLong();
    EXPECT_EQ(shown, added);
    EXPECT_EQ(DishId, added);
    EXPECT_EQ(col(added, "分类").toString(), "热菜");
    EXPECT_EQ(col(added, "分类代码").toString(), "C2");
    EXPECT_EQ(col(added, "部门").toString(), "中餐");
    EXPECT_EQ(col(added, "有效").toInt(), 1);
    EXPECT_EQ(col(added, "时价").toInt(), 0);
    EXPECT_EQ(col(added, "库存索引").toInt(), 0);
    EXPECT_TRUE(col(added, "名称").toString().isEmpty());
    EXPECT_EQ(w.listIds().back(), added);
    EXPECT_EQ(w.currentId(), added);

    // A name condition the new dish does not meet: the dialog still shows the new dish.
    w.Text1->setText("甲");
    w.SmartNetXpButton查询_Click();
    // The new dish has an empty name and so does not start with 甲. The dialog has to reach it by
    // its key and not through the filtered list.
    ui::OnModal("Frm系统设置菜单编辑表", [&](QDialog* d) {
        shown = static_cast<Dish*>(d)->currentId();
        static_cast<Dish*>(d)->SmartNetXpButton取消_Click();
    });
    w.SmartNetXpButton添加_Click();
    EXPECT_EQ(shown, menu()->scalar("SELECT max(自动编号) FROM 菜单表").toLongLong());
}

TEST_F(MenuEditorTest, EditingReReadsTheListAfterASaveAndKeepsTheRow) {
    dish("甲", "中餐");
    const qint64 b = dish("乙", "中餐");
    dish("丙", "中餐");
    Editor& w = open();
    w.MSFlexGrid1->setRow(2);
    // Called by hand after setRow so that the editor takes over the new row before Enter opens the
    // dialog.
    w.MSFlexGrid1_RowColChange();
    ui::OnModal("Frm系统设置菜单编辑表", [&](QDialog* d) {
        auto* dlg = static_cast<Dish*>(d);
        EXPECT_EQ(dlg->currentId(), b);
        dlg->Txt菜单->setText("乙二");
        dlg->SmartNetXpButton确认_Click();
    });
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(DishId, b);
    EXPECT_EQ(names(w), QStringList({"甲", "乙二", "丙"}));
    // The list was read afresh after the save, so the row number has to be restored; a plain
    // reload could leave another dish current.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
}

TEST_F(MenuEditorTest, DeleteAsksAndKeepsTheLastRowCurrent) {
    dish("甲", "中餐");
    const qint64 b = dish("乙", "中餐");
    Editor& w = open();
    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除乙?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "菜单删除确认");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(names(w).size(), 2);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    // The null value means that the row itself is gone, since the name was 乙 before.
    EXPECT_TRUE(col(b, "名称").isNull());
    EXPECT_EQ(names(w), QStringList({"甲"}));
    // Row 2 was the last one and no longer exists, so the selection moves up to row 1.
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(w.listIds().empty());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    // On an empty list nothing is asked.
    ui::ClearShownMessages();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// ---- pinyin

TEST_F(MenuEditorTest, PinyinRegenerationRewritesTheListedDishesAndLearnsMissingCharacters) {
    // The dictionary set up by the fixture lacks 鸡, and the five-character name is there to meet
    // the limit of four letters.
    const qint64 a = dish("红烧肉", "中餐", 1, {}, "old");
    const qint64 b = dish("Coke", "中餐", 1, {}, "old");
    const qint64 c = dish("红烧排骨肉", "中餐", 1, {}, "old");
    const qint64 d = dish("红鸡肉", "中餐", 1, {}, "old");
    const qint64 other = dish("鱼", "酒吧", 1, {}, "old");
    Editor& w = open();

    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton拼音生成_Click();
    EXPECT_EQ(ui::LastMessage(), "是否确定重新生成拼音?");
    EXPECT_EQ(col(a, "拼音").toString(), "old");

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton拼音生成_Click();
    EXPECT_EQ(col(a, "拼音").toString(), "HsR");
    // None of the characters in Coke adds a letter, so the old pinyin is replaced by an empty one
    // rather than kept.
    EXPECT_EQ(col(b, "拼音").toString(), "");
    // 红烧排骨肉 gives H, s, P, G and stops there, so the R of 肉 is dropped.
    EXPECT_EQ(col(c, "拼音").toString(), "HsPG");
    // A character missing from the dictionary leaves a space at its place in this run and is added
    // with an empty pinyin.
    EXPECT_EQ(col(d, "拼音").toString(), "H R");
    EXPECT_EQ(col(other, "拼音").toString(), "old");  // not listed
    EXPECT_EQ(local()->scalar("SELECT 拼音 FROM 字典 WHERE 字='鸡'"), QVariant(QString("")));
    // The panel shows the dish handled last, as name, two spaces and new pinyin.
    EXPECT_EQ(w.statusBar()->panelText(3), "红鸡肉  H R");

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton拼音生成_Click();
    // 鸡 is now found with its empty entry and adds nothing, so "H R" becomes "HR". The count below
    // shows that it is not inserted a second time.
    EXPECT_EQ(col(d, "拼音").toString(), "HR");
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 字典 WHERE 字='鸡'").toInt(), 1);
}

TEST_F(MenuEditorTest, PinyinRegenerationThatFailsChangesNothingAtAll) {
    const qint64 a = dish("红鸡", "中餐", 1, {}, "old");
    dish("坏鹅", "中餐", 1, {}, "old");
    // Lets the first dish through and refuses the second, so the run fails after it has already
    // changed something. ABORT undoes just the refused statement, which leaves the earlier changes
    // for the editor to roll back.
    menu()->exec("CREATE TRIGGER refuse BEFORE UPDATE OF 拼音 ON 菜单表 WHEN NEW.名称 = '坏鹅' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Editor& w = open();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton拼音生成_Click();
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
    // Told in words naming the file; the trigger's own text stays in the log.
    EXPECT_TRUE(ui::LastMessage().contains(mdb(QStringLiteral("菜单表.mdb"))) &&
                ui::LastMessage().contains(QStringLiteral("本次操作没有保存")))
        << ui::LastMessage().toStdString();
    EXPECT_EQ(col(a, "拼音").toString(), "old");
    // The learned characters go into another database than the dishes, so both have to be rolled
    // back together.
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 字典 WHERE 字 IN ('鸡', '鹅')").toInt(), 0);
}

// ---- the printout

TEST_F(MenuEditorTest, PrintoutPageHoldsHeadingTitlesAndPricesInTheDecimals) {
    VenueName = "翠园";
    dish("红烧肉", "中餐", 12.5, "C2");
    // Without a category this dish prints four texts instead of five, because an empty cell draws
    // nothing. The expected list therefore goes from "2.00" straight to the next name.
    dish("白饭", "中餐", 2);
    dish("啤酒", "酒吧", 8);
    Editor& w = open();
    w.pop名称->trigger();

    print::Document doc = printFromEditor(w);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.textsOnPage(1);
    bool header = false, footer = false;
    for (const print::Item& it : doc.itemsOnPage(1)) {
        if (it.kind == print::Item::Header) {
            header = true;
            EXPECT_EQ(it.text, "翠园菜单表:中餐");
            EXPECT_TRUE(it.font.bold);
            EXPECT_EQ(it.font.size, 16);  // the layout's title size
        }
        if (it.kind == print::Item::Footer) {
            footer = true;
            EXPECT_EQ(it.text, "第1页");
        }
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(footer);
    const int first = int(texts.indexOf("名称"));
    // Stops here if the titles were not drawn, since the slices below count from this position.
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts.mid(first, 5), QStringList({"名称", "编号", "单位", "价格", "分类"}));
    // Order by name as the editor lists; only the listed department.
    EXPECT_EQ(texts.mid(first + 5), QStringList({"白饭", "B白饭", "份", "2.00", "红烧肉", "B红烧肉", "份", "12.50", "类C2", "第1页"}));

    // The editor is not queried again, so the printout must format the prices itself each time it
    // opens. The list is searched for whole texts, so "2" would not be satisfied by "2.00".
    Decimals = 0;
    doc = printFromEditor(w);
    EXPECT_TRUE(doc.textsOnPage(1).contains("13"));
    EXPECT_TRUE(doc.textsOnPage(1).contains("2"));
    EXPECT_FALSE(doc.textsOnPage(1).contains("12.50"));
}

TEST_F(MenuEditorTest, PrintoutHeadingNamesTheDepartmentOfThePrintedRows) {
    dish("红烧肉", "中餐");
    dish("啤酒", "酒吧");
    Editor& w = open();
    w.SmartNetXpButton清空_Click();
    print::Document doc = printFromEditor(w);
    EXPECT_TRUE(doc.textsOnPage(1).contains("菜单表:"));
    EXPECT_TRUE(doc.textsOnPage(1).contains("啤酒"));
    // A department typed but not queried changes neither the rows nor their heading.
    w.DBCombo2->setText("中餐");
    doc = printFromEditor(w);
    EXPECT_TRUE(doc.textsOnPage(1).contains("菜单表:"));
    EXPECT_TRUE(doc.textsOnPage(1).contains("啤酒"));
}

TEST_F(MenuEditorTest, PrintButtonPrintsOnTheLayoutsPrinterAndReportsAnUnknownOne) {
    dish("红烧肉", "中餐");
    Editor& w = open();
    Printout& p = Printout::Instance();
    ui::OnModal("Frm系统设置菜单编辑器打印", [&](QDialog*) {
        p.SmartNetXpButton打印_Click();
        EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
        EXPECT_EQ(pdfs().size(), 1);
        p.SmartNetXpButton退出_Click();
    });
    w.SmartNetXpButton打印_Click();

    // Names a printer that does not exist in the layout row. The count of PDF files staying at one
    // shows that nothing was printed elsewhere instead.
    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='没有这台打印机' WHERE 内容='菜单表'");
    ui::OnModal("Frm系统设置菜单编辑器打印", [&](QDialog*) {
        p.SmartNetXpButton打印_Click();
        EXPECT_EQ(ui::LastMessage(), "打印机不存在: 没有这台打印机");
        EXPECT_EQ(pdfs().size(), 1);
        p.SmartNetXpButton退出_Click();
    });
    w.SmartNetXpButton打印_Click();
}

TEST_F(MenuEditorTest, LayoutDialogRedrawsOnlyAfterASave) {
    dish("红烧肉", "中餐");
    Editor& w = open();
    Printout& p = Printout::Instance();
    // Measures the width of the 名称 column indirectly: 编号 stands to its right, so its title moves
    // when that column grows. The result is -1 when the title is not on the page.
    auto nameX = [&] {
        for (const print::Item& it : p.document().itemsOnPage(1))
            if (it.kind == print::Item::Text && it.text == "编号") return it.x;
        return -1;
    };
    ui::OnModal("Frm系统设置菜单编辑器打印", [&](QDialog*) {
        const int before = nameX();
        ASSERT_GT(before, 0);
        ui::OnModal("Frm打印参数", [](QDialog* d) {
            auto* f = static_cast<Frm打印参数*>(d);
            EXPECT_EQ(PrintKey, "菜单表");
            f->box("名称")->setText("4000");
            // Cancelling drops the typed 4000, so the drawing has to stay where it was.
            f->SmartNetXpButton取消_Click();
        });
        p.SmartNetXpButton设置_Click();
        EXPECT_EQ(nameX(), before);
        ui::OnModal("Frm打印参数", [](QDialog* d) {
            auto* f = static_cast<Frm打印参数*>(d);
            f->box("名称")->setText("4000");
            f->SmartNetXpButton确认_Click();
        });
        p.SmartNetXpButton设置_Click();
        EXPECT_EQ(nameX(), before + 1000);  // the 名称 column grew from 3000 to 4000
        p.SmartNetXpButton退出_Click();
    });
    w.SmartNetXpButton打印_Click();
}

TEST_F(MenuEditorTest, EmptyListGivesAnEmptyPreviewThatCannotBePrinted) {
    Editor& w = open();
    Printout& p = Printout::Instance();
    ui::OnModal("Frm系统设置菜单编辑器打印", [&](QDialog*) {
        EXPECT_FALSE(p.drawn());
        EXPECT_TRUE(p.document().isEmpty());
        EXPECT_FALSE(p.SmartNetXpButton打印->isEnabled());
        // The handler is called directly, past the disabled button, so it must refuse an empty
        // document by itself.
        p.SmartNetXpButton打印_Click();
        EXPECT_TRUE(pdfs().isEmpty());
        p.SmartNetXpButton退出_Click();
    });
    w.SmartNetXpButton打印_Click();
}

TEST_F(MenuEditorTest, ALongMenuRunsOverPagesWithHeadingAndTitlesOnEach) {
    // Two-digit numbers from 00 to 79 give eighty distinct names, enough to fill more than one
    // page.
    for (int i = 0; i < 80; ++i) dish(QStringLiteral("菜%1").arg(i, 2, 10, QChar('0')), "中餐");
    Editor& w = open();
    print::Document doc = printFromEditor(w);
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList second = doc.textsOnPage(2);
    // The heading is drawn first and the page number last, so the ends of the text list show both
    // without a search by kind.
    EXPECT_EQ(second.front(), "菜单表:中餐");
    EXPECT_TRUE(second.contains("价格"));
    EXPECT_EQ(second.back(), "第2页");
}

}  // namespace
