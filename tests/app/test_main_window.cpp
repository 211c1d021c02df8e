#include "Fixture.h"
#include "Interleaving.h"
#include "KioskScreen.h"

#include "app/FrmCash.h"
#include "app/Areas.h"
#include "app/SharedFilesCheck.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Windows.h"
#include "common/DbFiles.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/Mounts.h"
#include "platform/db/Schema.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

namespace {

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CurPassword.clear();
        CurEmployeeId = 0;
        FirstUseLogin = false;
        RegisterAreaWindows();
        SetFirstUsePassword("Start1");
    }
    void TearDown() override {
        // A login starts the month sums' catch-up; it must not read on into the next test's folder,
        // nor run while the program ends.
        if (monthsums::CatchUp* m = FrmCash::Instance().monthSums()) m->stop();
        if (backups::SharedFilesCheck* c = FrmCash::Instance().fileCheck()) c->stop();
        WindowTest::TearDown();
    }
    FrmCash& load() {
        FrmCash& w = FrmCash::Instance();
        EXPECT_TRUE(w.Form_Load());
        w.ShowGroup(2);
        return w;
    }
    // A data root holding the seven shared files as this program folder has them.
    void copySharedFilesTo(const QTemporaryDir& root) {
        ASSERT_TRUE(QDir().mkpath(root.filePath("mdb")));
        for (const DbFileInfo& f : DbFiles())
            if (f.shared) {
                ASSERT_TRUE(QFile::copy(mdb(f.fileName), root.filePath("mdb/" + f.fileName)));
            }
    }
    // The password dialog answers with these texts in turn; "" presses Esc.
    void type(std::initializer_list<QString> texts) {
        for (const QString& t : texts)
            ui::OnModal("Frm输入", [t](QDialog* d) {
                auto* box = d->findChild<QLineEdit*>("Text1");
                if (t.isEmpty()) {
                    ui::PressKey(box, Qt::Key_Escape);
                    return;
                }
                ui::TypeText(box, t);
                ui::PressKey(box, Qt::Key_Return);
            });
    }
    qint64 addStaff(const QString& name, const QString& password, std::initializer_list<const char*> rights) {
        auto c = db::Connection::open(CarDbPath());
        c->exec("INSERT INTO 员工档案 (姓名, 密码) VALUES (?, ?)", {name, HashPassword(password)});
        const qint64 id = c->lastInsertId();
        for (const char* r : rights) c->exec(QStringLiteral("UPDATE 员工档案 SET \"%1\"=1 WHERE 编号=?").arg(r), {id});
        return id;
    }
};

TEST_F(MainWindowTest, FirstUseLoginGroupsLettersAndExit) {
    FrmCash& w = load();
    EXPECT_EQ(w.StatusBar1->panelText(7), QStringLiteral("单机版"));
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("用户名称"));
    type({"wrong", "start1"});  // wrong text: asked again; the first-use password is case-blind
    ASSERT_TRUE(w.FirstLogin());
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("初试用户"));
    EXPECT_EQ(CurEmployeeName, QStringLiteral("初试用户"));
    EXPECT_TRUE(InputResult.isEmpty());  // the password does not linger

    EXPECT_EQ(w.visibleGroup(), 2);
    w.Text1_KeyDown('5', Qt::NoModifier);
    EXPECT_EQ(w.visibleGroup(), 5);
    w.Text1_KeyDown(96 + 3, Qt::NoModifier);  // the keypad's 3
    EXPECT_EQ(w.visibleGroup(), 3);
    w.Text1_KeyDown('2', Qt::ShiftModifier);
    EXPECT_EQ(w.visibleGroup(), 2);

    w.Text1_KeyDown('A', Qt::NoModifier);  // A.前台管理
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("您没有<收银操作>的权限"));
    ui::ClearShownMessages();
    w.Text1_KeyDown('A', Qt::ShiftModifier);
    w.Text1_KeyDown('D', Qt::NoModifier);  // D.出品控制 works only by mouse
    w.Text1_KeyDown('Z', Qt::NoModifier);
    EXPECT_TRUE(ui::ShownMessages().empty());

    ui::ScriptAnswers({ui::Answer::No});
    DishInputMode = 1;
    w.ExitSystem();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("退出系统前是否需备份当前数据库?"));
    EXPECT_EQ(ui::ShownMessages().back().title, QStringLiteral("备份确认"));
    EXPECT_TRUE(w.ended());
    EXPECT_EQ(PositionalTable(LocalDbPath(), "参数表", "内容").text(15), "1");
}

// After the first login the closed months' sums are brought up to date in the background, the
// progress in the status bar's last panel, which fits the kiosk's screen and is cleared at the end.
TEST_F(MainWindowTest, TheMonthSumsAreSummedAfterTheLoginWithTheirProgressInTheStatusBar) {
    if (!OnKioskScreen()) return;
    auto lib = db::Connection::open(LibDbPath());
    for (int back : {1, 2}) {
        const QString day = monthsums::FirstOpenMonth().addMonths(-back).addDays(4).toString("yyyy-MM-dd");
        lib->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES ('1', '中餐', 30, 30, 1, ?)", {day});
        lib->exec("INSERT INTO tdrink (名称, 份数, 价格, 部门, 统计日期, 库编号) VALUES ('鱼', 1, 30, '中餐', ?, ?)",
                  {day, lib->lastInsertId()});
    }
    FrmCash& w = load();
    type({"Start1"});
    ASSERT_TRUE(w.FirstLogin());
    monthsums::CatchUp* c = w.monthSums();
    ASSERT_NE(c, nullptr);
    QStringList shown;
    const auto show = c->onProgress;
    c->onProgress = [&](int done, int total) {
        show(done, total);
        shown << w.StatusBar1->panelText(FrmCash::kMonthSumsPanel);
    };
    const auto end = c->onEnd;
    bool ended = false;
    c->onEnd = [&](bool finished) {
        end(finished);
        ended = finished;
    };
    w.resize(kKiosk);
    w.show();
    QElapsedTimer e;
    e.start();
    while (!ended && e.elapsed() < BlockBoundMs()) {
        QApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_TRUE(ended);
    // Two closed months of the five stores of lib.mdb; car.mdb has nothing to sum.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown.front(), QStringLiteral("正在整理月汇总 0/10"));
    EXPECT_EQ(shown[9], QStringLiteral("正在整理月汇总 9/10"));
    EXPECT_EQ(shown.back(), QString());
    EXPECT_EQ(w.StatusBar1->panelText(FrmCash::kMonthSumsPanel), QString());
    const QLabel* panel = w.StatusBar1->panel(FrmCash::kMonthSumsPanel);
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(QStringLiteral("正在整理月汇总 999/999")) + 2 * panel->frameWidth(),
              panel->width());
    EXPECT_LE(panel->geometry().right(), w.StatusBar1->width());
    EXPECT_TRUE(monthsums::MonthsToSum(*lib, monthsums::kDishes).empty());
    w.hide();
}

TEST_F(MainWindowTest, FirstUseUserMayEnterTheFirstStaffMemberOnly) {
    FrmCash& w = load();
    type({"Start1"});
    ASSERT_TRUE(w.FirstLogin());
    w.ShowGroup(1);
    bool opened = false;
    ui::OnModal("Frm员工档案管理", [&](QDialog* d) {
        opened = true;
        d->reject();
    });
    w.Text1_KeyDown(113, Qt::NoModifier);  // F2 counts as A: 初始化 needs 系统设置 too
    ui::ClearModalDrivers();
    ui::OnModal("Frm员工档案管理", [&](QDialog* d) {
        opened = true;
        d->reject();
    });
    w.Text1_KeyDown('B', Qt::NoModifier);
    EXPECT_TRUE(opened);
    addStaff("老板", "boss", {"系统设置"});
    ui::ClearShownMessages();
    w.Text1_KeyDown('B', Qt::NoModifier);
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("您没有<系统设置>的权限"));
}

TEST_F(MainWindowTest, StaffLoginByPasswordAlone) {
    addStaff("张三", "Zs'1", {"收银操作"});
    const qint64 boss = addStaff("李四", "ls2", {"系统设置", "库存管理"});
    db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣限制=85 WHERE 编号=?", {boss});
    FrmCash& w = load();
    type({"", "x"});  // Esc at the first login: nobody logged in, the program ends
    EXPECT_FALSE(w.FirstLogin());
    ui::ClearModalDrivers();
    type({"Start1", "LS2"});  // the first-use password no longer works once staff exist
    ASSERT_TRUE(w.FirstLogin());
    EXPECT_EQ(CurEmployeeName, QStringLiteral("李四"));
    EXPECT_EQ(CurEmployeeId, boss);
    EXPECT_EQ(DiscountLimit, 85);
    EXPECT_FALSE(FirstUseLogin);

    type({""});  // Esc at a re-login keeps the operator
    w.Relogin();
    EXPECT_EQ(CurEmployeeName, QStringLiteral("李四"));
    type({"zs'1"});
    w.Relogin();
    EXPECT_EQ(CurEmployeeName, QStringLiteral("张三"));
    EXPECT_EQ(DiscountLimit, 100);
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("张三"));
}

TEST_F(MainWindowTest, AnUnreadableStaffTableLetsNobodyIn) {
    FrmCash& w = load();
    QFile::remove(mdb("car.mdb"));
    type({"Start1", "Start1"});
    ui::ScriptAnswers({ui::Answer::Retry, ui::Answer::Cancel});
    EXPECT_FALSE(w.FirstLogin());
    EXPECT_TRUE(CurPassword.isEmpty());
    EXPECT_TRUE(ui::LastMessage().startsWith(QStringLiteral("无法读取员工档案")));
}

TEST_F(MainWindowTest, RefusalsInOrderAndFunctionsNotYetBuilt) {
    addStaff("王五", "w5", {"内部帐务", "汽配采购"});
    FrmCash& w = load();
    type({"w5"});
    ASSERT_TRUE(w.FirstLogin());
    w.ShowGroup(6);
    DocMode = 77;
    w.Text1_KeyDown('G', Qt::NoModifier);  // G:现金帐统计: 内部帐务 then 汽配统计
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("您没有<商品统计>的权限!"));
    EXPECT_EQ(DocMode, 77);
    ui::ClearShownMessages();
    UnregisterWindow(QStringLiteral("Frm内部帐务登入"));  // as a build without the cash book
    w.Text1_KeyDown('F', Qt::NoModifier);  // 现金帐: allowed, but its window is not in this build
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_TRUE(ui::LastMessage().contains(QStringLiteral("尚未提供"))) << ui::LastMessage().toStdString();
}

// D.出品控制 on a workstation whose KTV output is off says so and where it is switched on, and
// opens nothing; switched on, it opens the station without a word.
TEST_F(MainWindowTest, TheKtvStationSwitchedOffSaysWhereItIsSwitchedOn) {
    FrmCash& w = load();
    type({"start1"});
    ASSERT_TRUE(w.FirstLogin());
    int opened = 0;
    RegisterWindow("FrmKTV出品控制", [&] { ++opened; });
    const std::int16_t saved = KtvOutputOn;
    auto* button = w.findChild<ui::XpButton*>("SmartNetXpButtonKTV出品");
    ASSERT_NE(button, nullptr);
    for (std::int16_t on : {0, 1}) {
        SCOPED_TRACE(on);
        KtvOutputOn = on;
        ui::ClearShownMessages();
        button->click();
        EXPECT_EQ(opened, on);
        if (on) {
            EXPECT_TRUE(ui::ShownMessages().empty());
            continue;
        }
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages().back().title, "提示");
        EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Information);
        for (const char* said : {"没有开启KTV出品控制", "local.mdb", "参数表第27行(KTV出品)设为1"})
            EXPECT_TRUE(ui::LastMessage().contains(QString::fromUtf8(said))) << ui::LastMessage().toStdString();
    }
    KtvOutputOn = saved;
}

TEST_F(MainWindowTest, NetworkFailureIsToldAtStart) {
    WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
    WritePositional(LocalDbPath(), "参数表", "内容", 3, home() + "/gone");
    FrmCash& w = FrmCash::Instance();
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.StatusBar1->panelText(7), QStringLiteral("网络版:连接失败,本地数据库"));
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_TRUE(ui::LastMessage().startsWith(QStringLiteral("网络版:连接失败,本地数据库")));
    EXPECT_TRUE(DataRoot.isEmpty());
}

// A data root a newer build upgraded: the start is refused before the login and no shared file is touched.
TEST_F(MainWindowTest, ADataRootOfANewerGenerationRefusesTheStart) {
    QTemporaryDir root;
    ASSERT_NO_FATAL_FAILURE(copySharedFilesTo(root));
    db::Connection::open(root.filePath("mdb/lib.mdb"))->exec("PRAGMA user_version=0");  // older: would be upgraded
    const QString car = root.filePath("mdb/car.mdb");
    db::Connection::open(car)->exec(QStringLiteral("PRAGMA user_version=%1").arg(
        db::ScriptGeneration(SchemaScript(*DbFileNamed("car.mdb"))) + 1));
    auto bytes = [&] {
        QStringList out;
        for (const QString& name : QDir(root.filePath("mdb")).entryList(QDir::Files)) {
            QFile f(root.filePath("mdb/" + name));
            out << name + ":" + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString());
        }
        return out;
    };
    const QStringList before = bytes();
    WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
    WritePositional(LocalDbPath(), "参数表", "内容", 3, root.path());
    EXPECT_FALSE(FrmCash::Instance().Form_Load());
    EXPECT_TRUE(ui::LastMessage().startsWith(QStringLiteral("数据库文件%1已由较新版本的系统升级").arg(car)))
        << ui::LastMessage().toStdString();
    EXPECT_EQ(bytes(), before);
}

// A data root on a share mounted with byte-range locks kept on the client: told once, after the login.
TEST_F(MainWindowTest, ADataRootOnAnUnsafeNetworkFolderIsToldOnceAfterTheLogin) {
    QTemporaryDir root;
    ASSERT_NO_FATAL_FAILURE(copySharedFilesTo(root));
    const QString mountInfo = home() + "/mountinfo";
    {
        QFile f(mountInfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        f.write(QStringLiteral("95 22 0:52 / %1 rw,relatime shared:60 - cifs //nas/moreva "
                               "rw,vers=3.1.1,cache=strict,nobrl,actimeo=1\n")
                    .arg(QFileInfo(root.path()).canonicalFilePath())
                    .toUtf8());
    }
    db::SetMountInfoFile(mountInfo);
    WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
    WritePositional(LocalDbPath(), "参数表", "内容", 3, root.path());
    FrmCash& w = FrmCash::Instance();
    ASSERT_TRUE(w.Form_Load());
    db::SetMountInfoFile({});
    EXPECT_EQ(w.StatusBar1->panelText(7), QStringLiteral("网络版:连接成功"));
    EXPECT_TRUE(ui::ShownMessages().empty());  // nothing before the login
    type({"Start1"});
    ASSERT_TRUE(w.FirstLogin());
    const QString warning = QStringLiteral(
        "数据目录所在的网络文件夹//nas/moreva的挂载选项(nobrl,cache=strict,actimeo=1)让工作站自己缓存文件或加锁,"
        "多台工作站同时使用可能损坏数据。请按帮助“两台工作站共用一个数据目录”重新挂载。");
    EXPECT_EQ(ui::LastMessage(), warning);
    ui::ClearShownMessages();
    type({"Start1"});
    ASSERT_TRUE(w.FirstLogin());  // once only
    EXPECT_TRUE(ui::ShownMessages().empty());
    DataRoot.clear();
}

TEST_F(MainWindowTest, AboutBox) {
    auto& a = Frm软件版本::Instance();
    a.Form_Load();
    EXPECT_EQ(a.Label2->text(), "Moreva");
    EXPECT_EQ(a.Text6->text(), QStringLiteral("V3.2  2006-09-05"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("软件版本介绍"));
}

}  // namespace

#include <QCoreApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace {

TEST(SingleInstance, ASecondCopyEndsAtOnceAndTheFirstRunsOn) {
    QTemporaryDir home;
    const QString exe = QCoreApplication::applicationDirPath() + "/moreva";
    if (!QFile::exists(exe)) GTEST_SKIP() << "program not built";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MOREVA_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first, second;
    first.setProcessEnvironment(env);
    second.setProcessEnvironment(env);
    first.start(exe);
    ASSERT_TRUE(first.waitForStarted());
    // The first copy holds the lock before it makes its databases, and waits at its login prompt.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() &&
           !(QFile::exists(home.path() + "/moreva.lock") && QFile::exists(home.path() + "/mdb/back.mdb")))
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(home.path() + "/moreva.lock"));
    second.start(exe);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // It said why no window came (its box closes by itself).
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("本系统已经在这台工作站上运行")));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

}  // namespace

// Without a window manager nobody hands the keyboard on: when the first login's box closes,
// the main window is active with the focus in it, not left with no window at all.
TEST_F(MainWindowTest, TheMainWindowHasTheKeyboardAfterTheFirstLogin) {
    FrmCash& w = FrmCash::Instance();
    w.LoadFlag = false;
    w.show();  // not loaded yet, so that showing leaves the login to this test
    load();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);  // as on a station whose window system gave nobody the keyboard
    QT_WARNING_POP
    type({"Start1"});
    ASSERT_TRUE(w.FirstLogin());
    EXPECT_EQ(QApplication::activeWindow(), &w);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &w);
    w.hide();
}
