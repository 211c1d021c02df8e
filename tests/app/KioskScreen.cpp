/*
 * Reruns a test in a child process when the screen has the wrong size, because Qt sets up its
 * platform and screens once, as the application object starts. The child passes the size check and
 * runs the test body; the parent only judges the child's result.
 */
#include "KioskScreen.h"

#include "Fixture.h"

#include "app/Areas.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

bool OnKioskScreen() {
    // This also ends the recursion: the child takes this exit.
    if (QGuiApplication::primaryScreen()->geometry().size() == kKiosk) return true;
    QTemporaryDir dir;
    QFile config(dir.filePath("kiosk.json"));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "kiosk", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(kKiosk.width())
                     .arg(kKiosk.height())
                     .toUtf8());
    // Closing flushes the buffered JSON before the child reads it.
    config.close();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(TestExecutable(), {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    EXPECT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Exit code 0 alone proves little, since a skipped test also gives it but counts as 0 passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return false;
}

void KioskWindowTest::SetUp() {
    WindowTest::SetUp();
    RunStartupReaders();
    RegisterAreaWindows();
    // At 96 dpi a pixel is 15 twips, so 1024 pixels are 15360.
    MainWidth = ui::PixelsToTwipsX(kKiosk.width());
    MainHeight = ui::PixelsToTwipsY(kKiosk.height());
}
