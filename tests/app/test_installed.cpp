// An installed program: its program folder when the executable sits in a system folder, and the
// first-use password asked on the first start.
#include "Fixture.h"

#include "app/Frm初试密码.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Starts from an empty environment, so a case sees just the variables it lists and the HOME of the
// person running the tests can't leak in.
QProcessEnvironment Env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment env;
    for (const auto& [name, value] : vars) env.insert(name, value);
    return env;
}

// Each row hands the function the same executable folder and changes only the writable flag and
// the environment. Precedence runs from MOREVA_HOME, even over a writable build folder, to the
// executable's own folder, then XDG_DATA_HOME, then HOME. With "/srv/li/data/" the trailing slash
// goes before "/moreva" is added, while the relative "data" is passed over and the HOME default
// applies.
TEST(InstalledProgramFolder, FollowsHomeThenTheExecutableThenTheUsersDataFolder) {
    struct Case {
        const char* what;
        bool writable;
        QProcessEnvironment env;
        QString folder;
    };
    const Case cases[] = {
        {"a build folder", true, Env({{"HOME", "/home/li"}}), "/work/moreva/build/bin"},
        {"installed", false, Env({{"HOME", "/home/li"}}), "/home/li/.local/share/moreva"},
        {"installed, own data folder", false, Env({{"HOME", "/home/li"}, {"XDG_DATA_HOME", "/srv/li/data/"}}),
         "/srv/li/data/moreva"},
        {"installed, relative data folder ignored", false, Env({{"HOME", "/home/li"}, {"XDG_DATA_HOME", "data"}}),
         "/home/li/.local/share/moreva"},
        {"one folder for every user", false, Env({{"HOME", "/home/li"}, {"MOREVA_HOME", "/var/lib/moreva/"}}),
         "/var/lib/moreva"},
        {"MOREVA_HOME over a build folder", true, Env({{"MOREVA_HOME", "/tmp/venue"}}), "/tmp/venue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderFor("/work/moreva/build/bin", c.writable, c.env), c.folder) << c.what;
}

TEST(InstalledProgramFolder, SystemFoldersAndMissingOnesDoNotHoldTheData) {
    QTemporaryDir build;
    EXPECT_TRUE(ExecutableFolderWritable(build.path()));
    // Even root, who may write there.
    EXPECT_FALSE(ExecutableFolderWritable("/usr/bin"));
    EXPECT_FALSE(ExecutableFolderWritable("/usr/local/bin"));
    // A path below the temporary folder that was not created: a missing folder counts as not
    // writable even though its parent is.
    EXPECT_FALSE(ExecutableFolderWritable(build.path() + "/gone"));
}

// Runs the first-use password check with MOREVA_FIRST_PASSWORD unset. A value inherited from the
// shell would satisfy the check without a dialog, and the tests that script the dialog would fail.
class FirstUsePasswordTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = qgetenv("MOREVA_FIRST_PASSWORD");
        qunsetenv("MOREVA_FIRST_PASSWORD");
    }
    void TearDown() override {
        // qgetenv gives an empty result for an unset variable as well as a blank one; both are
        // left unset here.
        if (saved_.isEmpty()) qunsetenv("MOREVA_FIRST_PASSWORD");
        else qputenv("MOREVA_FIRST_PASSWORD", saved_);
        WindowTest::TearDown();
    }
    // Each pair is typed into the two boxes and confirmed with Enter, while the dialog stays open;
    // then Esc if it is still open.
    void answer(std::vector<std::pair<QString, QString>> tries, std::vector<QString>* told) {
        // The driver runs later, when the dialog opens, so it takes its own copy of tries. told is
        // a bare pointer and must outlive the dialog.
        ui::OnModal("Frm初试密码", [tries, told](QDialog* d) {
            auto* first = d->findChild<QLineEdit*>("Text1");
            auto* again = d->findChild<QLineEdit*>("Text2");
            for (const auto& [a, b] : tries) {
                // An accepted pair closes the dialog, so the remaining tries and the final Esc are
                // skipped.
                if (!d->isVisible()) return;
                first->clear();
                again->clear();
                ui::TypeText(first, a);
                ui::PressKey(first, Qt::Key_Return);
                ui::TypeText(again, b);
                ui::PressKey(again, Qt::Key_Return);
                // Adds one entry per try, an empty string when no message came up. Clearing
                // afterwards keeps an old message from being counted for the next pair.
                told->push_back(ui::LastMessage());
                ui::ClearShownMessages();
            }
            if (d->isVisible()) ui::PressKey(first, Qt::Key_Escape);
        });
    }
    QByteArray saved_;
};

TEST_F(FirstUsePasswordTest, AskedTwiceUntilBothMatchAndKeptAsItsHash) {
    std::vector<QString> told;
    answer({{"", ""}, {"Start1", "Start2"}, {"Start1", "Start1"}}, &told);
    ASSERT_TRUE(EnsureFirstUsePassword());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], QStringLiteral("初试密码不能为空!"));
    EXPECT_EQ(told[1], QStringLiteral("两次输入的密码不一致,请重新输入!"));
    EXPECT_EQ(told[2], QString());
    // Typed as "Start1" but accepted as "start1": the check ignores case. The stored setting is
    // therefore searched without regard to case too.
    EXPECT_TRUE(CheckFirstUsePassword("start1"));
    EXPECT_FALSE(CheckFirstUsePassword("Start2"));
    EXPECT_FALSE(GetInstallSetting("初试密码").contains("Start1", Qt::CaseInsensitive));
    // Asked once: the next start finds it.
    EXPECT_TRUE(EnsureFirstUsePassword());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// The box says what it is: a title and what the password is for, before the first staff member.
TEST_F(FirstUsePasswordTest, TheBoxSaysWhatThePasswordIsFor) {
    QString title, sentence;
    QSize size;
    ui::OnModal("Frm初试密码", [&](QDialog* d) {
        title = d->windowTitle();
        if (auto* l = d->findChild<QLabel*>("Label3")) sentence = l->text();
        size = d->size();
        // Esc closes the dialog without a password, which is why the call below returns false.
        ui::PressKey(d->findChild<QLineEdit*>("Text1"), Qt::Key_Escape);
    });
    EXPECT_FALSE(EnsureFirstUsePassword());
    EXPECT_EQ(title, QStringLiteral("设置初试密码"));
    EXPECT_EQ(sentence, QStringLiteral("这个密码用于进入系统,直到录入第一位员工为止。"));
    EXPECT_LE(size.width(), 1024);
    EXPECT_LE(size.height(), 768);
}

TEST_F(FirstUsePasswordTest, GivingNoneEndsTheStart) {
    std::vector<QString> told;
    // The two entries differ only in case and are still refused, although the later password check
    // ignores case. The driver then presses Esc, and nothing is stored.
    answer({{"Start1", "start1"}}, &told);
    EXPECT_FALSE(EnsureFirstUsePassword());
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("两次输入的密码不一致,请重新输入!")});
    EXPECT_FALSE(HasFirstUsePassword());
}

TEST_F(FirstUsePasswordTest, NotAskedWithStaffOrFromTheEnvironment) {
    db::Connection::open(CarDbPath())->exec("INSERT INTO 员工档案 (姓名, 密码) VALUES (?, ?)",
                                            {QStringLiteral("老板"), HashPassword("boss")});
    EXPECT_TRUE(EnsureFirstUsePassword());
    EXPECT_FALSE(HasFirstUsePassword());
    // With the staff row gone, only the environment variable can satisfy the second call.
    db::Connection::open(CarDbPath())->exec("DELETE FROM 员工档案");
    qputenv("MOREVA_FIRST_PASSWORD", "Venue9");
    EXPECT_TRUE(EnsureFirstUsePassword());
    EXPECT_TRUE(CheckFirstUsePassword("venue9"));
    // No driver is registered in this test, so a dialog opened by either call would be listed
    // here.
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

}  // namespace
