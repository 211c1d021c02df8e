#pragma once
// A fresh program folder with the shipped databases, for one test.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const { return dir_.path(); }
    QString mdb(const QString& file) const { return dir_.path() + "/mdb/" + file; }

private:
    QTemporaryDir dir_;
};

// Worker modes the test executable runs in when started as a child process.
using WorkerMain = std::function<int(const QStringList& args)>;
void RegisterWorker(const QString& name, WorkerMain fn);
QString TestExecutable();
