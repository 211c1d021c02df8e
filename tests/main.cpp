// Test runner: a QApplication for the widgets and sounds, and the worker
// modes that tests start as child processes (--worker NAME ARGS...).
#include "Fixture.h"

#include "platform/ui/Dispatch.h"

#include <QApplication>
#include <gtest/gtest.h>

std::map<QString, WorkerMain>& workers();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "--worker") {
        auto it = workers().find(args[2]);
        if (it == workers().end()) return 2;
        return it->second(args.mid(3));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
