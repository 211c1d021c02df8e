// The branch list and the branch editor over 分店表, and the head-office reload.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "branches/Branches.h"
#include "branches/Frm分店汇总.h"
#include "branches/Frm分店编辑.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QFileDialog>
#include <QTemporaryDir>

namespace {

// Drives the branch list and the branch editor over 分店表 and checks both what the widgets show and
// what the table stores. A test fills the table first, since Form_Load is what brings the rows
// into the grid, then calls click handlers or presses keys as a user would. Modal handlers and
// scripted answers are set before the call that opens the dialog. Results also travel through
// shared globals such as DataChanged, DataRoot and the colours, so tests give these known values
// and check them afterwards. HeadOfficeTest adds a second data root to see what saving row 1 does
// to those settings.
class BranchTest : public WindowTest {
protected:
    // Rows of (name, path, remote name), replacing the shipped ones.
    static void fill(const std::vector<QStringList>& rows) {
        auto c = local();
        c->exec("DELETE FROM 分店表");
        for (const QStringList& r : rows)
            c->exec("INSERT INTO 分店表 (分店名称, 数据库路径, 远程文件名称) VALUES (?, ?, ?)", {r[0], r[1], r[2]});
    }
    static void fillNamed(int n) {
        std::vector<QStringList> rows;
        for (int i = 1; i <= n; ++i) rows.push_back({QStringLiteral("分店%1").arg(i), "", QString::number(i)});
        fill(rows);
    }
    // Reads one column in rowid order, so the result compares directly with the order given to
    // fill(). The column name is spliced into the SQL because an identifier cannot be bound, so
    // pass only fixed names.
    static QStringList stored(const char* column = "分店名称") {
        QStringList out;
        for (auto& r : local()->query(QStringLiteral("SELECT %1 FROM 分店表 ORDER BY rowid").arg(column)).rows)
            out << r[0].toString();
        return out;
    }
    // A folder holding mdb/收银表.mdb, as a branch's folder does.
    QString branchFolder() {
        const QString f = folders_.path();
        QDir().mkpath(f + "/mdb");
        // The file stays empty: the editor accepts this folder in the tests below, so its presence
        // is enough to pass the path check.
        QFile file(f + "/mdb/收银表.mdb");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return f;
    }
    // Selects a branch as a click would. Row 0 holds the headings, so row 1 is the first branch,
    // and changing the row loads that branch into the text boxes.
    static void pick(Frm分店编辑& w, int row) {
        w.MSFlexGrid1->setFocus();
        w.MSFlexGrid1->setRow(row);
    }
    // Removed with the fixture, which googletest builds anew for each test, so no folder carries
    // over to the next one.
    QTemporaryDir folders_;
};

TEST_F(BranchTest, ListOpensByClassNameWithTheTableInStoredOrder) {
    fill({{"总店", "/srv/head", "0"}, {"分店2", "", "2"}});
    RegisterAreaWindows();
    bool shown = false;
    // The expectations run inside this handler while the window is open. The flag proves that it
    // ran, as otherwise a window that never showed would skip them silently.
    ui::OnModal("Frm分店汇总", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm分店汇总*>(d);
        EXPECT_EQ(w.windowTitle(), "分店汇总");
        const std::vector<std::pair<ui::XpButton*, QString>> captions{
            {w.SmartNetXpButton返回, "返回(&Q)"},   {w.SmartNetXpButton编辑, "编辑(&E)"},
            {w.SmartNetXpButton汇总, "汇总(&T)"},   {w.SmartNetXpButton远程定义, "远程定义(&Y)"},
            {w.SmartNetXpButton上传, "传送(&U)"},   {w.SmartNetXpButton查询, "查询(&F)"},
            {w.SmartNetXpButton统计, "统计(&T)"}};
        for (auto& [b, c] : captions) EXPECT_EQ(b->text(), c);
        const QStringList heads{"", "编号", "分店名称", "数据库路径", "远程文件名称", "备注1", "备注2"};
        const int widths[] = {0, 0, 2000, 4500, 1300, 1000, 1000};
        for (int c = 1; c < 7; ++c) {
            EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, c), heads[c]);
            EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), widths[c]) << c;
        }
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
        // The heading row counts too: two branches give 3.
        EXPECT_EQ(w.MSFlexGrid1->rows(), 3);
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "/srv/head");
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        w.SmartNetXpButton返回_Click();
    });
    EXPECT_TRUE(OpenWindow("Frm分店汇总", QStringLiteral("分店汇总")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(BranchTest, EmptyListDisablesEveryButton) {
    fill({});
    Frm分店汇总 w;
    w.Form_Load();
    EXPECT_FALSE(w.Frame1->isEnabled());
    Frm分店编辑 e;
    e.Form_Load();
    EXPECT_FALSE(e.Frame1->isEnabled());
    // With no rows the editor locks only Frame1. Frame2 stays usable, and adding a first row
    // enables Frame1 again.
    EXPECT_TRUE(e.Frame2->isEnabled());
    e.SmartNetXpButton添加_Click();
    EXPECT_TRUE(e.Frame1->isEnabled());
}

TEST_F(BranchTest, TransferIsHandedTheChosenRowAndNeverADeletedOne) {
    fill({{"总店", "", "0"}, {"分店2", "/srv/b2", "2"}, {"分店3", "/srv/b3", "3"}});
    std::vector<branches::BranchRow> handed;
    // Stands in for the transfer window and copies TransferBranch at each opening, because the
    // next click overwrites that global. The lambda holds a reference to the local vector, hence
    // the unregistering at the end.
    RegisterWindow("Frm远程传送", [&] { handed.push_back(branches::TransferBranch); });
    Frm分店汇总 w;
    w.Form_Load();
    // No row has been picked yet, so this hands over row 1, the head office.
    w.SmartNetXpButton上传_Click();
    w.MSFlexGrid1->setRow(3);
    w.SmartNetXpButton上传_Click();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_TRUE(handed[0].headOffice);
    EXPECT_EQ(handed[0].remoteName, "0");
    EXPECT_FALSE(handed[1].headOffice);
    EXPECT_EQ(handed[1].remoteName, "3");
    EXPECT_EQ(handed[1].path, "/srv/b3");

    // The editor deletes row 3 without saving anything: the list still reads again.
    ui::OnModal("Frm分店编辑", [](QDialog* d) {
        auto& e = *static_cast<Frm分店编辑*>(d);
        e.MSFlexGrid1->setRow(3);
        // Queued before the click because the confirmation would otherwise be answered with its
        // default, No.
        ui::ScriptAnswers({ui::Answer::Yes});
        e.SmartNetXpButton删除_Click();
        e.SmartNetXpButton返回_Click();
    });
    w.SmartNetXpButton编辑_Click();
    // A delete leaves DataChanged false, so the list cannot use that flag to decide whether to
    // read again. Its grid drops from 4 rows to 3 with the headings, the selection falls from the
    // vanished row 3 to row 2, and the next transfer gets "2".
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(w.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    w.SmartNetXpButton上传_Click();
    EXPECT_EQ(handed.back().remoteName, "2");
    UnregisterWindow("Frm远程传送");
}

TEST_F(BranchTest, EditorShowsRowOneWithHelpLinesKeysAndColours) {
    fill({{"总店", "/srv/head", "0"}, {"分店2", "", "2"}});
    // Frame1 is expected in this colour once the focus is in the text boxes, and in 0xE0E0E0 while
    // the grid has it.
    GridColor = 0xFFFFFF;
    Frm分店编辑 w;
    w.Form_Load();
    // Qt delivers focus events only within the active window, and the status line and colours
    // checked below follow the focus.
    ASSERT_TRUE(ui::ShowActive(&w));
    EXPECT_EQ(w.windowTitle(), "分店编辑");
    EXPECT_EQ(w.Frame1->title(), "编辑");
    EXPECT_EQ(w.statusBar()->panelCount(), 2);
    const int widths[] = {0, 0, 2500, 5500, 1500, 0, 0};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), widths[c]) << c;
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "总店");
    EXPECT_EQ(w.Text2->text(), "/srv/head");
    EXPECT_EQ(w.Text3->text(), "0");
    EXPECT_FALSE(DataChanged);

    auto back = [](QWidget* x) { return ui::FromQColor(x->palette().color(x->backgroundRole())); };
    w.MSFlexGrid1->setFocus();
    // Called directly as well, since setFocus sends no event to a widget that already has the
    // focus.
    w.MSFlexGrid1_GotFocus();
    EXPECT_EQ(w.statusBar()->panelText(1), "回车:查询   ESC:返回 ");
    EXPECT_EQ(back(w.Frame1), 0xE0E0E0u);

    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text1);
    EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F2:切换窗口");
    EXPECT_EQ(back(w.Frame1), 0xFFFFFFu);
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text2);
    ui::PressKey(w.Text2, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text3);
    ui::PressKey(w.Text3, Qt::Key_F2);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // Typing not saved is replaced by the next row without a question.
    w.Text1->setText("改了");
    w.MSFlexGrid1->setRow(2);
    EXPECT_EQ(w.Text1->text(), "分店2");
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(stored(), QStringList({"总店", "分店2"}));
    w.SmartNetXpButton返回_Click();
}

TEST_F(BranchTest, FolderWithoutCashierDatabaseIsRefusedAndTheDataRootKept) {
    fill({{"总店", "", "0"}, {"分店2", "", "2"}});
    // A marker value: neither a refused save nor a save of row 2 may change it.
    DataRoot = "/srv/root";
    Frm分店编辑 w;
    w.Form_Load();
    pick(w, 2);
    w.Text1->setText("二店");
    // The message names what is missing, and the box keeps the path typed to be mended.
    const QString typos[] = {folders_.path(), folders_.path() + "/没有"};
    // Two separate checks: a folder that exists without the database is told with the full file
    // path, a folder that does not exist with the folder alone.
    const QString told[] = {"找不到收银数据库<" + folders_.path() + "/mdb/收银表.mdb>,请检查数据路径!",
                            "找不到数据路径<" + folders_.path() + "/没有>!"};
    for (int i = 0; i < 2; ++i) {
        w.Text2->setText(typos[i]);  // no mdb/收银表.mdb under it; a folder that is not there
        w.SmartNetXpButton确认_Click();
        // Messages pile up over the loop, so each refused save must add exactly one.
        ASSERT_EQ(ui::ShownMessages().size(), i + 1u);
        EXPECT_EQ(ui::ShownMessages()[i].text.toStdString(), told[i].toStdString());
        EXPECT_EQ(ui::ShownMessages()[i].title, "提示");
        EXPECT_EQ(w.Text2->text(), typos[i]);
        EXPECT_EQ(w.Text1->text(), "二店");
        EXPECT_EQ(stored(), QStringList({"总店", "分店2"}));
        EXPECT_EQ(DataRoot, "/srv/root");
        EXPECT_FALSE(DataChanged);
    }
    ui::ClearShownMessages();

    // A folder that passes is stored as typed, and so is an empty one, with no reload for row 2.
    const QString folder = branchFolder();
    // Another marker: a reload of the settings would overwrite it, so finding it intact later
    // shows that saving row 2 triggers none.
    FormBackColor = 0x123456;
    w.Text2->setText(folder);
    // Return in the last box saves just as the confirm button does, then gives the focus back to
    // the grid on the same row.
    ui::PressKey(w.Text3, Qt::Key_Return);
    EXPECT_EQ(stored("数据库路径"), QStringList({"", folder}));
    EXPECT_EQ(stored(), QStringList({"总店", "二店"}));
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
    w.Text2->clear();
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored("数据库路径"), QStringList({"", ""}));
    EXPECT_EQ(DataRoot, "/srv/root");
    EXPECT_EQ(FormBackColor, 0x123456u);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(BranchTest, ASaveRefusedByTheDatabaseKeepsWhatWasTyped) {
    fill({{"总店", "", "0"}, {"分店2", "", "2"}});
    const QString folder = branchFolder();
    Frm分店编辑 w;
    w.Form_Load();
    pick(w, 2);
    // Another workstation changes the row meanwhile: the save is refused and told.
    local()->exec("UPDATE 分店表 SET 数据库路径='/srv/other' WHERE 分店名称='分店2'");
    w.Text1->setText("二店");
    w.Text2->setText(folder);
    w.Text3->setText("7");
    // Has to precede the click, as that save is meant to fail in the database.
    ExpectDbErrors();
    w.SmartNetXpButton确认_Click();
    // The row was loaded with an empty path and now holds another, so nothing of the save is
    // written, neither the path nor the name or remote name.
    EXPECT_EQ(stored("数据库路径"), QStringList({"", "/srv/other"}));
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "二店");
    EXPECT_EQ(w.Text2->text(), folder);
    EXPECT_EQ(w.Text3->text(), "7");
    // Saved again, over the row as it now stands.
    w.SmartNetXpButton确认_Click();
    // No row was picked again in between: after the refusal a second confirm is enough to write
    // the text still in the boxes.
    EXPECT_EQ(stored("数据库路径"), QStringList({"", folder}));
    EXPECT_EQ(stored("远程文件名称"), QStringList({"0", "7"}));
    EXPECT_TRUE(DataChanged);
}

// Covers the save of row 1, which also reloads the settings: 本地参数 gives the data root, colours and
// names, and car.mdb under that root gives the numbers. The helpers build such a root, set marker
// values and perform the save.
class HeadOfficeTest : public BranchTest {
public:
    // 本地参数 pointing at another data root (blanks around it) whose car.mdb holds the base rows.
    QString otherRoot(const QString& row22 = "1") {
        const QString root = folders_.path() + "/head";
        QDir().mkpath(root + "/mdb");
        // QFile::copy neither creates folders nor overwrites a file, so the path is made first and
        // an earlier head folder must be gone before this is called again in the same test.
        EXPECT_TRUE(QFile::copy(mdb("car.mdb"), root + "/mdb/car.mdb"));
        auto car = db::Connection::open(root + "/mdb/car.mdb");
        // Row numbers count from 1 while OFFSET counts from 0, so row 22 is reached with offset
        // 21. After a reload these three appear as Decimals 1, SalesPrintRows 5 and GridFontSize
        // 12.
        const std::pair<int, QString> rows[] = {{22, row22}, {24, "5"}, {26, "12"}};
        for (auto& [n, v] : rows)
            car->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET ?)",
                      {v, n - 1});
        auto c = local();
        // Position decides the meaning: data root, then form, grid, area and menu colours,
        // workstation and warehouse. The blanks around the root must be trimmed by the reload, as
        // DataRoot is compared with the bare path.
        const QString values[] = {"  " + root + " ", "255", "65280", "16711680", "8421504", "吧台2", "二号仓"};
        for (int n = 1; n <= 7; ++n)
            c->exec("UPDATE 本地参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 本地参数 ORDER BY rowid LIMIT 1 OFFSET ?)",
                    {values[n - 1], n - 1});
        return root;
    }
    // Each value differs from what otherRoot() supplies, for example Decimals 2 against 1, so a
    // setting that was reloaded cannot pass for one that was kept.
    static void settingsBefore() {
        DataRoot = "/srv/before";
        FormBackColor = GridColor = AreaColor = MenuColor = GridIdleColor = 0x010101;
        WorkstationName = "旧机";
        CurWarehouse = "旧仓";
        Decimals = 2;
        SalesPrintRows = 0;
        GridFontSize = 9;
    }
    static void expectBefore() {
        EXPECT_EQ(DataRoot, "/srv/before");
        EXPECT_EQ(FormBackColor, 0x010101u);
        EXPECT_EQ(GridColor, 0x010101u);
        EXPECT_EQ(GridIdleColor, 0x010101u);
        EXPECT_EQ(WorkstationName, "旧机");
        EXPECT_EQ(CurWarehouse, "旧仓");
        EXPECT_EQ(Decimals, 2);
        EXPECT_EQ(SalesPrintRows, 0);
        EXPECT_EQ(GridFontSize, 9);
    }
    // An empty path passes the folder check, so the save itself succeeds. The row stays stored and
    // DataChanged is set even when the reload that follows fails.
    void saveRow1() {
        Frm分店编辑 w;
        w.Form_Load();
        pick(w, 1);
        w.Text2->clear();
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(stored("数据库路径").value(0), "");
        EXPECT_TRUE(DataChanged);
    }
};

TEST_F(HeadOfficeTest, SavingRowOneReloadsTheSettingsOfTheOtherRoot) {
    fill({{"总店", "/srv/x", "0"}, {"分店2", "", "2"}});
    const QString root = otherRoot();
    settingsBefore();
    // The second round starts with DataRoot already at the other root and must end with the same
    // settings.
    for (int twice = 0; twice < 2; ++twice) {
        saveRow1();
        EXPECT_TRUE(ui::ShownMessages().empty());
        EXPECT_EQ(DataRoot, root);
        EXPECT_EQ(FormBackColor, 255u);
        EXPECT_EQ(GridColor, 65280u);
        EXPECT_EQ(AreaColor, 16711680u);
        EXPECT_EQ(MenuColor, 8421504u);
        EXPECT_EQ(WorkstationName, "吧台2");
        EXPECT_EQ(CurWarehouse, "二号仓");
        EXPECT_EQ(Decimals, 1);
        EXPECT_EQ(SalesPrintRows, 5);
        EXPECT_EQ(GridFontSize, 12);
        // otherRoot() writes no such value and settingsBefore() left 0x010101, so the reload
        // itself sets this one.
        EXPECT_EQ(GridIdleColor, 0xE0E0E0u);
        EXPECT_EQ(QtyChars, 7);
        EXPECT_EQ(MoneyChars, 10);
    }
}

TEST_F(HeadOfficeTest, AReloadThatWouldFailKeepsEverySettingAndNamesTheProblem) {
    fill({{"总店", "", "0"}});
    // One way to break the reload: spoil builds the other root and damages one thing, and named is
    // the text the message must contain.
    struct Case {
        const char* what;
        std::function<void(HeadOfficeTest&)> spoil;
        QString named;
    };
    // The case with six local rows has to stay last: nothing in the loop puts the deleted row
    // back, so a later case would fail for that reason too.
    const std::vector<Case> cases{
        {"row 22 no number", [](HeadOfficeTest& t) { t.otherRoot("x"); }, "基本参数第22行"},
        {"no car.mdb", [](HeadOfficeTest& t) { QFile::remove(t.otherRoot() + "/mdb/car.mdb"); }, "car.mdb"},
        {"six local rows",
         [](HeadOfficeTest& t) {
             t.otherRoot();
             local()->exec("DELETE FROM 本地参数 WHERE rowid=(SELECT max(rowid) FROM 本地参数)");
         },
         "本地参数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy left by the case before, which would make the copy in otherRoot() fail.
        QDir(folders_.path() + "/head").removeRecursively();
        c.spoil(*this);
        settingsBefore();
        ui::ClearShownMessages();
        saveRow1();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_TRUE(ui::ShownMessages()[0].text.contains(c.named)) << ui::ShownMessages()[0].text.toStdString();
        // The reload must check everything before it assigns anything. With row 22 unreadable the
        // new root and colours were already available, yet none of them may show.
        expectBefore();
    }
}

TEST_F(BranchTest, DeleteRefusesTheHeadOfficeAndAsksForOthers) {
    fill({{"总店", "", ""}, {"分店2", "", "2"}, {"分店3", "", "3"}});
    Frm分店编辑 w;
    w.Form_Load();
    // Row 1 is current after loading. Its remote name is empty here, so the refusal cannot depend
    // on a "0" in that column.
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "总店记录不能删除!");
    EXPECT_EQ(ui::ShownMessages()[0].title, "提示");

    // No is the default answer.
    pick(w, 2);
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(ui::ShownMessages()[1].text, "是否确定删除<分店2>记录");
    EXPECT_EQ(ui::ShownMessages()[1].title, "删除确认");
    EXPECT_EQ(ui::ShownMessages()[1].answer, ui::Answer::No);
    EXPECT_EQ(stored().size(), 3);

    pick(w, 3);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(), QStringList({"总店", "分店2"}));
    // The deleted row was the last, so the selection moves up to row 2 and the text boxes follow
    // it.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "分店2");
    EXPECT_FALSE(DataChanged);
}

TEST_F(BranchTest, AddedRowIsEmptyLastAndShownTenRowsBelowTheTop) {
    // Pairs of stored rows and expected top row. With 30 rows the new one is row 31 and the top is
    // 31 - 10 = 21; with 5 it is row 6, where 6 - 10 would be negative, so the top stays at 1.
    const std::pair<int, int> cases[] = {{30, 21}, {5, 1}};
    for (auto [rows, top] : cases) {
        SCOPED_TRACE(rows);
        fillNamed(rows);
        Frm分店编辑 w;
        w.Form_Load();
        ASSERT_TRUE(ui::ShowActive(&w));
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->row(), rows + 1);
        EXPECT_EQ(w.MSFlexGrid1->topRow(), top);
        EXPECT_EQ(w.Text1->text(), "");
        EXPECT_EQ(w.focusWidget(), w.Text1);
        // The filled rows all have names, so only the added one matches. It is in the table at
        // once, before anything is confirmed.
        EXPECT_EQ(local()->scalar("SELECT count(*) FROM 分店表 WHERE 分店名称 IS NULL AND 数据库路径 IS NULL").toInt(), 1);
        EXPECT_FALSE(DataChanged);
        w.SmartNetXpButton返回_Click();
    }
}

TEST_F(BranchTest, FolderChooserFillsThePathBoxOnlyWhenAFolderIsChosen) {
    fill({{"总店", "/srv/head", ""}});
    const QString folder = branchFolder();
    Frm分店编辑 w;
    w.Form_Load();
    // Cancelling must leave the path box as it was.
    ui::OnModal("FolderChooser", [](QDialog* d) { d->reject(); });
    w.Command1_Click();
    EXPECT_EQ(w.Text2->text(), "/srv/head");
    ui::OnModal("FolderChooser", [&](QDialog* d) {
        auto* dlg = static_cast<QFileDialog*>(d);
        // Accepting without selecting an entry returns the directory the dialog stands in.
        dlg->setDirectory(folder);
        d->accept();
    });
    w.Command1_Click();
    EXPECT_EQ(w.Text2->text(), folder);
    // The chooser fills only the text box; the table keeps the old path until the row is
    // confirmed.
    EXPECT_EQ(stored("数据库路径"), QStringList({"/srv/head"}));
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

}  // namespace
