/*
 * Drives the local-parameter window and the database-initialisation window through their own click
 * handlers, then checks the database files, the shared variables and the messages shown. Both
 * windows are reached through Instance() and keep their state between openings, so each test calls
 * Form_Load before it types or ticks anything. Message answers and modal drivers are queued before
 * the click that needs them. Files are read back through fresh objects, so an expectation sees
 * what was stored and not what a window still holds.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "app/Frm系统设置数据库初试化.h"
#include "app/Frm系统设置本地参数编辑.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QColorDialog>
#include <QDir>

namespace {

class SystemWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RunStartupReaders();
    }
    // Builds the table anew on each call, so a test sees the value now in the local file. Rows are
    // found by position: the tests use 5 for the network mode, 7 for the decimals, 16 for the
    // day-end time and 18 for the form colour.
    QString param(int row) { return PositionalTable(LocalDbPath(), "参数表", "内容").text(row); }
    std::shared_ptr<db::Connection> open(const QString& path) { return db::Connection::open(path); }
};

TEST_F(SystemWindowTest, LocalParametersAreWrittenAndAppliedAtOnce) {
    // Inserted before Form_Load because the load fills DBCombo1 from this table; the count of 1
    // below is this row.
    open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('大厅')");
    auto& w = Frm系统设置本地参数编辑::Instance();
    w.Form_Load();
    EXPECT_TRUE(w.Opt单机版本->isChecked());
    EXPECT_EQ(w.DBCombo1->count(), 1);
    w.DBCombo1->setText(QStringLiteral("大厅"));
    w.Text2->setText("5");  // outside 0 to 2: stored as 0
    w.Text3->setText("05:30");
    w.Text4->setText("3000");
    w.Opt网络版本->setChecked(true);
    w.ChkVOD点播用户->setChecked(true);
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
    EXPECT_EQ(param(2), QStringLiteral("大厅"));
    EXPECT_EQ(param(5), "1");
    EXPECT_EQ(param(7), "0");
    // The typed 05:30 is stored with seconds added, while DayEndTime below takes it as a time of
    // day.
    EXPECT_EQ(param(16), "05:30:00");
    EXPECT_EQ(param(21), "1");
    EXPECT_EQ(CurDept, QStringLiteral("大厅"));
    EXPECT_TRUE(NetMode);
    EXPECT_EQ(Decimals, 0);
    EXPECT_EQ(DayEndTime, QTime(5, 30));
    EXPECT_EQ(RefreshInterval, 3000);
    EXPECT_TRUE(VodUser);

    // Loading again must tick the mode just stored; saving the other option then proves that row 5
    // and NetMode also go back.
    w.Form_Load();
    EXPECT_TRUE(w.Opt网络版本->isChecked());
    w.Opt单机版本->setChecked(true);
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(param(5), "0");
    EXPECT_FALSE(NetMode);
}

TEST_F(SystemWindowTest, AnUnreachablePathOrABadRowWritesNothing) {
    DataRoot = home();  // a working data root that must survive the refusal
    DataRootSetting = home();
    auto& w = Frm系统设置本地参数编辑::Instance();
    w.Form_Load();
    // A valid change typed beside the bad path. Row 7 still reading 2 shows that the refusal held
    // back the whole save, not just the path.
    w.Text2->setText("1");
    w.Text5->setText(home() + "/nowhere");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("网络路径不能连通!"));
    // The refused text is replaced by the working path, so the box agrees with DataRoot again.
    EXPECT_EQ(w.Text5->text(), home());
    EXPECT_EQ(DataRoot, home());
    EXPECT_EQ(param(7), "2");

    // Clears the path message, so that the check after the next click can only be met by a new
    // refusal.
    ui::ClearShownMessages();
    w.Text5->setText("");
    w.Text3->setText("25:99");
    w.SmartNetXpButton确认_Click();
    EXPECT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(param(7), "2");  // nothing written before the bad row either
    w.Text3->setText("06:00:00");
    // The time is valid again, so the colour is now the bad row: eleven digits are more than a
    // 32-bit integer holds.
    w.Text7->setText("99999999999");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(param(7), "2");

    // A reachable path becomes the active data root at once, whatever the mode.
    QDir(home()).mkpath("share/mdb");
    QFile::copy(mdb("收银表.mdb"), home() + "/share/mdb/收银表.mdb");
    // Replaces the overflowing colour, which would otherwise refuse this save as well.
    w.Text7->setText("16777215");
    w.Text5->setText(home() + "/share");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(DataRoot, home() + "/share");
    EXPECT_EQ(param(3), home() + "/share");
    // DataRoot is shared by the whole program; left set, it would point later tests at this test's
    // folder.
    DataRoot.clear();
}

TEST_F(SystemWindowTest, ANumberSettingWithoutANumberIsRefusedAndNothingStored) {
    auto& w = Frm系统设置本地参数编辑::Instance();
    w.Form_Load();
    w.Text2->setText("1");
    w.SmartNetXpButton确认_Click();
    // The loop below proves that nothing changed, which means something only if 1 is both stored
    // and in use first; hence ASSERT.
    ASSERT_EQ(param(7), "1");
    ASSERT_EQ(Decimals, 1);
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {w.Text2, "a", "小数点位数必须是数字,请重新输入!"}, {w.Text2, "", "小数点位数必须是数字,请重新输入!"},
        {w.Text4, "1,000", "刷新间隔必须是数字,请重新输入!"}, {w.Text6, "天", "查询缺省天数必须是数字,请重新输入!"},
    };
    for (const auto& c : cases) {
        // Brings back the stored values, so the text of the case before is gone and one number box
        // is wrong at a time.
        w.Form_Load();
        ui::ClearShownMessages();
        c.box->setText(QString::fromUtf8(c.typed));
        // A valid new time goes along with each bad number; row 16 staying at 06:00:00 shows that
        // no other row was saved either.
        w.Text3->setText("05:00");
        w.SmartNetXpButton确认_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u) << c.typed;
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.typed));  // kept for correcting
        EXPECT_EQ(param(7), "1");
        EXPECT_EQ(param(16), "06:00:00");
        EXPECT_EQ(Decimals, 1);  // every price stays shown as it was
    }
    w.Form_Load();
    ui::ClearShownMessages();
    w.Text2->setText(QStringLiteral("2位"));  // the leading number is read, as ever
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
    EXPECT_EQ(param(7), "2");
    EXPECT_EQ(Decimals, 2);
}

TEST_F(SystemWindowTest, ColourChooserBlackOrCancelLeavesTheBox) {
    auto& w = Frm系统设置本地参数编辑::Instance();
    w.Form_Load();
    const QString before = w.Text7->text();
    // Set before the click, because the chooser is modal and the click returns only once the
    // driver has closed it.
    ui::OnModal("ColourChooser", [](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(Qt::black);
        d->accept();
    });
    w.ColourButton_Click(w.Text7);
    EXPECT_EQ(w.Text7->text(), before);
    ui::OnModal("ColourChooser", [](QDialog* d) { d->reject(); });
    w.ColourButton_Click(w.Text7);
    EXPECT_EQ(w.Text7->text(), before);
    ui::OnModal("ColourChooser", [](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 0, 0));
        d->accept();
    });
    w.ColourButton_Click(w.Text7);
    // Red lies in the lowest byte of the stored number: 255 + 0 * 256 + 0 * 65536 = 255.
    EXPECT_EQ(w.Text7->text(), "255");
    w.SmartNetXpButton取消_Click();
    // The box holds 255 by now, yet row 18 still equals the colour read at startup.
    EXPECT_EQ(param(18), QString::number(FormBackColor));  // cancel writes nothing
}

class InitTest : public SystemWindowTest {
protected:
    // Three business days with one tdrink row and one bill each, joined by 库编号, plus a libtab row
    // without a date. Tests that need empty files leave this call out.
    void fill() {
        auto lib = open(LibDbPath());
        lib->exec("INSERT INTO libtab (编号, 统计日期) VALUES (1, '2026-12-01')");
        lib->exec("INSERT INTO libtab (编号, 统计日期) VALUES (2, '2026-12-02')");
        lib->exec("INSERT INTO libtab (编号, 统计日期) VALUES (3, '2026-12-03')");
        lib->exec("INSERT INTO libtab (编号) VALUES (4)");  // an open table: no business date
        // Row id gets day id, so 2 becomes 2026-12-02 as in libtab. The bills carry no date here:
        // only 库编号 ties them to a day.
        for (int id : {1, 2, 3}) {
            lib->exec("INSERT INTO tdrink (库编号, 统计日期) VALUES (?, ?)", {id, QStringLiteral("2026-12-0%1").arg(id)});
            lib->exec("INSERT INTO 帐单表 (库编号) VALUES (?)", {id});
        }
        open(MenuDbPath())->exec("INSERT INTO 菜单表 (名称) VALUES ('可乐')");
        open(CashDbPath())->exec("INSERT INTO 部门表 (部门) VALUES ('大厅')");
    }
    int count(const QString& path, const QString& table) {
        return open(path)->scalar("SELECT count(*) FROM " + table).toInt();
    }
    // The window lives on between tests as it does between openings: start with no group ticked.
    static Frm系统设置数据库初试化& window() {
        auto& w = Frm系统设置数据库初试化::Instance();
        for (auto* box : w.findChildren<QCheckBox*>()) box->setChecked(false);
        return w;
    }
};

TEST_F(InitTest, GroupsAskEachAndEmptyTheirTablesWhole) {
    fill();
    auto& w = window();
    w.Form_Load();
    // The range runs from the earliest to the latest date; the undated row 4 does not affect it.
    EXPECT_EQ(w.Cmd开始日期->text(), "2026-12-01");
    EXPECT_EQ(w.Cmd结束日期->text(), "2026-12-03");
    w.Chk菜单数据库->setChecked(true);
    w.Chk收银数据库->setChecked(true);
    w.Chk会员数据库->setChecked(true);
    // 菜单 yes (and its notice), 会员 no, 收银 yes (and its notice); every box takes an answer.
    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No, ui::Answer::Yes, ui::Answer::Ok});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(count(MenuDbPath(), "菜单表"), 0);
    EXPECT_EQ(count(CashDbPath(), "部门表"), 0);
    // A group that was emptied loses its tick, while a declined one keeps it.
    EXPECT_FALSE(w.Chk菜单数据库->isChecked());
    EXPECT_TRUE(w.Chk会员数据库->isChecked());
    QStringList texts;
    for (auto& m : ui::ShownMessages()) texts << m.text;
    // The questions follow the window's own order, with 会员 before 收银 although it was ticked last.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("是否确定菜单数据库初试化? "), QStringLiteral("菜单数据库初始成功!"),
                                  QStringLiteral("是否确定会员数据库初试化? "), QStringLiteral("是否确定收银数据库初试化? "),
                                  QStringLiteral("收银数据库初始成功!")}));
    EXPECT_EQ(ui::ShownMessages()[0].title, QStringLiteral("初试化确认"));

    ui::ClearShownMessages();
    // The tick survived the No above; left on, 会员 would ask first and take the Yes meant for the
    // next group.
    w.Chk会员数据库->setChecked(false);
    w.Chk采购领料数据库初试化->setChecked(true);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("采购领料数据库初始成功!"));
}

TEST_F(InitTest, RangeDeleteTakesTheBillsOfThoseDaysWithTheirPayments) {
    fill();
    auto& w = window();
    w.Form_Load();
    w.Cmd开始日期->setText("2026-12-02");
    // Both ends belong to the range, so equal dates take exactly one day.
    w.Cmd结束日期->setText("2026-12-02");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().front().text, QStringLiteral("是否确认删除从2026-12-02到2026-12-02的历史营业数据?"));
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("历史数据库初始成功!"));
    // Of four rows one goes, and the undated open table stays; tdrink and the bills each drop from
    // three to two.
    EXPECT_EQ(count(LibDbPath(), "libtab"), 3);
    EXPECT_EQ(count(LibDbPath(), "tdrink"), 2);
    EXPECT_EQ(count(LibDbPath(), "帐单表"), 2);
    // The total cannot tell which bill went, so the deleted day's number is looked up itself.
    EXPECT_EQ(open(LibDbPath())->scalar("SELECT count(*) FROM 帐单表 WHERE 库编号=2").toInt(), 0);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(count(LibDbPath(), "libtab"), 3);
}

// Without fill() there is no date to offer: the start box falls back to today, and the end box and
// the delete button are disabled.
TEST_F(InitTest, NoBusinessDateDisablesTheRange) {
    auto& w = window();
    w.Form_Load();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w.Cmd开始日期->text(), today);
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w.Cmd结束日期->isEnabled());
}

// The stock file's group empties 库存表 alone: the purchase documents of the same file stay.
TEST_F(InitTest, TheStockGroupEmptiesTheStockTableAlone) {
    for (const char* code : {"1001", "1002"}) AddStockRow({{"编码", code}, {"仓库", "总仓"}, {"数量", 3.0}});
    InsertRow(*open(CarDbPath()), "进库表", {{"订货单号", "J1"}});
    auto& w = window();
    w.Form_Load();
    w.Chk库存数据库->setChecked(true);
    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Ok});
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(count(CarDbPath(), "库存表"), 0);
    EXPECT_EQ(count(CarDbPath(), "进库表"), 1);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("库存数据库初始成功!"));
    EXPECT_FALSE(w.Chk库存数据库->isChecked());
}

TEST_F(InitTest, AGroupThatFailsMidwayEmptiesNothing) {
    fill();
    open(LibDbPath())->exec("DROP TABLE 帐单表");  // the third statement of the history group fails
    auto& w = window();
    w.Form_Load();
    w.Chk历史数据->setChecked(true);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    // The statements that ran before the failing one must be undone too: all four libtab rows and
    // all three tdrink rows are back.
    EXPECT_EQ(count(LibDbPath(), "libtab"), 4);
    EXPECT_EQ(count(LibDbPath(), "tdrink"), 3);
    EXPECT_TRUE(w.Chk历史数据->isChecked());
}

}  // namespace
