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
#include "platform/db/Database.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QScreen>

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    // A second copy on this workstation ends at once.
    QDir().mkpath(ProgramFolder());
    QLockFile lock(ProgramFolder() + "/moreva.lock");
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return 0;
    try {
        // A restore cut off last time is settled before anything reads the files.
        backups::RecoverRestoreAtStart();
        // So is a branch download: each branch's car.mdb and lib.mdb both old or both new.
        const QString downloads = branches::SettleDownloadsAtStart();
        if (!downloads.isEmpty()) ui::Msg(downloads, QStringLiteral("提示"), ui::Icon::Information);
        EnsureProgramFolder();
    } catch (const db::Error& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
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
    w.showMaximized();
    return app.exec();
}
