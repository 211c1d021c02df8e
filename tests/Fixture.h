#pragma once
// A fresh program folder with the shipped databases, for one test.
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

class QWidget;
namespace print {
class Document;
}

// Pictures of what a test drew, for a person to look at: kept only when the environment variable
// MOREVA_SHOTS names a folder, as <folder>/<name>.png or .pdf; without it nothing is written, so a run
// leaves no file behind. ShotPath is that file's path, or empty.
QString ShotPath(const QString& fileName);
void KeepShot(QWidget& w, const QString& name);                 // the widget as it draws itself
void KeepScreenShot(const QString& name);                       // the whole screen, window frames and all
void KeepPdf(const print::Document& doc, const QString& name);  // a printout as the printer gets it

// An environment variable set for a scope (child processes started meanwhile inherit it); its
// value before, or its absence, back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool was_;
    QByteArray before_;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const { return dir_.path(); }
    QString mdb(const QString& file) const { return dir_.path() + "/mdb/" + file; }

private:
    QTemporaryDir dir_;
};

// A fresh program folder for a test that drives windows: every shared variable at its
// start value, the ui layer in test mode, no scripted answers, modal drivers or recorded
// messages left over, and the kept windows made afresh on their first use. A database
// error told during the test fails it, unless the test said it expects one (ExpectDbErrors).
class WindowTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void ExpectDbErrors() { dbErrorsExpected_ = true; }

private:
    QStringList dbErrors_;
    bool dbErrorsExpected_ = false;
};

// Worker modes the test executable runs in when started as a child process.
using WorkerMain = std::function<int(const QStringList& args)>;
void RegisterWorker(const QString& name, WorkerMain fn);
QString TestExecutable();

// Child processes that start together: each worker calls WaitForGo(goFile) first;
// RunWorkersTogether starts one child per argument list (after "--worker"), creates
// goFile once all run, and returns each child's standard output. A child that fails
// or does not finish fails the test.
void WaitForGo(const QString& goFile);
// A worker's steps: 0 when they end, 1 with the failure's text on standard error.
int RunWorkerSteps(const std::function<void()>& steps);
std::vector<QByteArray> RunWorkersTogether(const QString& goFile, const std::vector<QStringList>& workerArgs);

// How many times a kill test kills its worker: MOREVA_KILLS when set, else `otherwise`.
int KillsToRun(int otherwise);
// A workstation killed anywhere inside a change, `runs` times over: each run `start` makes its rows
// and names the worker with its arguments (after "--worker"); the worker writes a line once ready.
// The first run is let finish, and must end well, and is timed; each later one is killed after a
// random part of that time. `check` then looks at the rows the run left. Returns the time the
// first run took (ms).
int KillAnywhere(int runs, const std::function<QStringList(int run)>& start, const std::function<void(int run)>& check);
