/*
 * Gives tests a temporary program folder, a clean window layer, optional pictures of what they
 * draw, and child processes to race or kill. The window fixture builds on the folder fixture, and
 * its teardown runs in reverse, so windows go while their folder still exists. Workers are the
 * test executable started again with "--worker", and they report through exit code and standard
 * error. Race workers are held back by a file that appears once the parent has tried to start them
 * all; kill workers signal readiness by their first output.
 */
#include "Fixture.h"

#include "common/Counters.h"
#include "common/DbFiles.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

QString ShotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("MOREVA_SHOTS");
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

void KeepShot(QWidget& w, const QString& name) {
    if (const QString path = ShotPath(name + ".png"); !path.isEmpty()) w.grab().save(path);
}

void KeepScreenShot(const QString& name) {
    const QString path = ShotPath(name + ".png");
    if (path.isEmpty()) return;
    // Lets pending paint events run first, so the grab doesn't catch a window half drawn.
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

void KeepPdf(const print::Document& doc, const QString& name) {
    if (const QString path = ShotPath(name + ".pdf"); !path.isEmpty()) print::printToPdf(doc, path);
}

ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : name_(name), was_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv() {
    if (was_)
        qputenv(name_, before_);
    else
        qunsetenv(name_);
}

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    // These are globals, so a value left by an earlier test in the same process would carry over
    // into this one.
    DataRoot.clear();
    DataRootSetting.clear();
    CurEmployeeId = 0;
    // A test that looks for a counter's message takes it itself.
    SetCounterNoticeHook([](const QString&) {});
    EnsureProgramFolder();
}

void ProgramFolderTest::TearDown() {
    SetCounterNoticeHook({});
    SetProgramFolder({});
    DataRoot.clear();
}

void WindowTest::SetUp() {
    ui::DropKeptWindows();
    ResetSharedVars();
    ProgramFolderTest::SetUp();
    ui::SetTestMode(true);
    ui::ClearShownMessages();
    ui::ClearModalDrivers();
    // The hook captures this fixture, so TearDown has to take it out before the object is
    // destroyed.
    SetDbErrorHook([this](const QString& text) { dbErrors_ << text; });
}

void WindowTest::TearDown() {
    // While this test's folder is still there: what a window does as it goes stays in it.
    ui::DropKeptWindows();
    // Removed only after the windows are dropped, so an error raised while they close is still
    // collected and fails the test below.
    SetDbErrorHook({});
    if (!dbErrorsExpected_) {
        EXPECT_TRUE(dbErrors_.isEmpty()) << "database errors told: " << dbErrors_.join(" | ").toStdString();
    }
    ui::ClearModalDrivers();
    ui::ClearShownMessages();
    ProgramFolderTest::TearDown();
}

std::map<QString, WorkerMain>& workers() {
    // A local static is built on first use, so registering works even from another file's static
    // initializer.
    static std::map<QString, WorkerMain> w;
    return w;
}

void RegisterWorker(const QString& name, WorkerMain fn) {
    // Two test files of one binary naming their workers alike would run each other's steps.
    if (workers().contains(name)) {
        std::fprintf(stderr, "worker %s registered twice\n", qPrintable(name));
        std::abort();
    }
    workers()[name] = std::move(fn);
}

QString TestExecutable() { return QCoreApplication::applicationFilePath(); }

void WaitForGo(const QString& goFile) {
    while (!QFileInfo::exists(goFile)) QThread::msleep(1);
}

// Only exceptions derived from std::exception become exit code 1; anything else passes through to
// the caller.
int RunWorkerSteps(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& e) {
        std::cerr << db::ErrorText(e).toStdString() << '\n';
        return 1;
    }
    return 0;
}

int KillsToRun(int otherwise) {
    // An unset variable or one that isn't a number reads as 0, so these, like 0 and negative
    // numbers, fall back to `otherwise`.
    const int told = qEnvironmentVariableIntValue("MOREVA_KILLS");
    return told > 0 ? told : otherwise;
}

int KillAnywhere(int runs, const std::function<QStringList(int run)>& start, const std::function<void(int run)>& check) {
    int spanMs = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const QStringList args = start(run);
        QProcess child;
        child.start(TestExecutable(), QStringList{"--worker"} + args);
        // The clock starts only after this first output, so process startup is left out of the
        // measured span and the kills are spread over the work itself.
        if (!child.waitForReadyRead(20000)) {
            ADD_FAILURE() << "worker not ready: " << args.join(' ').toStdString();
            return spanMs;
        }
        QElapsedTimer clock;
        clock.start();
        if (run == 0) {
            if (!child.waitForFinished(60000)) {
                ADD_FAILURE() << "worker did not finish: " << args.join(' ').toStdString();
                return spanMs;
            }
            spanMs = int(clock.elapsed());
            if (child.exitCode() != 0) {
                ADD_FAILURE() << child.readAllStandardError().toStdString();
                return spanMs;
            }
        } else {
            // The upper bound is exclusive, hence the + 1: a span of 40 ms gives delays from 0 to
            // 40, and a span of 0 still leaves a valid range.
            QThread::msleep(QRandomGenerator::global()->bounded(0, spanMs + 1));
            child.kill();
            // Waits for the killed process to go before `check` looks at what it left. A child
            // that had already ended by itself is checked the same way.
            child.waitForFinished();
        }
        check(run);
    }
    return spanMs;
}

std::vector<QByteArray> RunWorkersTogether(const QString& goFile, const std::vector<QStringList>& workerArgs) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QStringList& args : workerArgs) {
        auto p = std::make_unique<QProcess>();
        p->start(TestExecutable(), QStringList{"--worker"} + args);
        if (!p->waitForStarted()) ADD_FAILURE() << "worker did not start: " << args.join(' ').toStdString();
        children.push_back(std::move(p));
    }
    QFile go(goFile);
    // Failures here and above are recorded without returning, so the remaining children are still
    // released and collected.
    if (!go.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot create " << goFile.toStdString();
    go.close();
    std::vector<QByteArray> out;
    for (auto& p : children) {
        if (!p->waitForFinished(180000)) ADD_FAILURE() << "worker did not finish";
        if (p->exitCode() != 0) ADD_FAILURE() << p->readAllStandardError().toStdString();
        // Added even for a failed child, so out[i] always belongs to workerArgs[i].
        out.push_back(p->readAllStandardOutput());
    }
    return out;
}
