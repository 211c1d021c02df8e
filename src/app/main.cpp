// Moreva: one copy per workstation; the program folder is made usable first
// (databases with their shipped rows), then the main window loads and logs
// the operator in.
#include "app/FrmCash.h"
#include "app/Backups.h"
#include "app/Frm初试密码.h"
#include "app/Areas.h"
#include "branches/Transfer.h"
#include "common/Windows.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#ifndef MOREVA_VERSION
#define MOREVA_VERSION "0.1"
#endif

namespace {

// --version and --help are answered on the terminal, before any window; the rest goes to Qt.
bool answeredOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("moreva %s\n", MOREVA_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: moreva [--version | --help]\n"
                        "Management system of a restaurant and entertainment venue (man moreva).\n\n"
                        "  --version  print the version and end\n"
                        "  --help     print these options and end\n\n"
                        "Environment: MOREVA_HOME (the program folder), MOREVA_FIRST_PASSWORD (the first-use\n"
                        "password of a new installation), XDG_DATA_HOME (the user's data folder).\n");
            return true;
        }
    }
    return false;
}

// The box closes by itself too, so a second copy never stays behind waiting for a click.
void tellAlreadyRunning() {
    const QString text = QStringLiteral("本系统已经在这台工作站上运行,请使用已经打开的窗口。");
    std::fprintf(stderr, "moreva: %s\n", text.toUtf8().constData());
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok);
    box.setObjectName("AlreadyRunning");
    QTimer::singleShot(8000, &box, &QMessageBox::accept);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredOption(argc, argv)) return 0;
    ui::Application app(argc, argv);
    // The words of a refused file name this build by it.
    QCoreApplication::setApplicationVersion(QStringLiteral(MOREVA_VERSION));
    // A second copy on this workstation says why no new window comes, and ends.
    QDir().mkpath(ProgramFolder());
    QLockFile lock(ProgramFolder() + "/moreva.lock");
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        tellAlreadyRunning();
        return 0;
    }
    try {
        // A restore cut off last time is settled before anything reads the files.
        backups::RecoverRestoreAtStart();
        // So is a branch download: each branch's car.mdb and lib.mdb both old or both new.
        const QString downloads = branches::SettleDownloadsAtStart();
        if (!downloads.isEmpty()) ui::Msg(downloads, QStringLiteral("提示"), ui::Icon::Information);
        EnsureProgramFolder();
    } catch (const db::Error& e) {
        qCCritical(lcApp, "start stopped: %s", e.what());
        const QString damaged = backups::DamagedFileWords(e);
        ui::Msg(damaged.isEmpty() ? e.message() : damaged + QStringLiteral("\n程序将退出。"), QStringLiteral("提示"),
                ui::Icon::Critical);
        return 1;
    }
    RegisterAreaWindows();
    FrmCash& w = FrmCash::Instance();
    if (!w.Form_Load()) return 1;
    // A new installation without staff gets its first-use password before anyone can log in.
    try {
        if (!EnsureFirstUsePassword()) return 0;
    } catch (const db::Error& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
        return 1;
    }
    // Without a window manager a maximize request does nothing: take the whole screen ourselves.
    if (QScreen* screen = QGuiApplication::primaryScreen()) w.setGeometry(screen->availableGeometry());
    // For the technician (and tools/package-check): which build reached the login on which folder.
    qInfo("moreva %s: at the login, program folder %s", MOREVA_VERSION, qPrintable(ProgramFolder()));
    w.showMaximized();
    return app.exec();
}
