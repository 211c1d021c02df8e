#include "Fixture.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/SharedVars.h"

#include <QCoreApplication>

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    DataRoot.clear();
    DataRootSetting.clear();
    CurEmployeeId = 0;
    EnsureProgramFolder();
}

void ProgramFolderTest::TearDown() {
    SetProgramFolder({});
    DataRoot.clear();
}

std::map<QString, WorkerMain>& workers() {
    static std::map<QString, WorkerMain> w;
    return w;
}

void RegisterWorker(const QString& name, WorkerMain fn) { workers()[name] = std::move(fn); }

QString TestExecutable() { return QCoreApplication::applicationFilePath(); }
