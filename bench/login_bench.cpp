// Start-up to the login prompt: program folder checked, settings read, main
// window built, laid out and shown, until the password dialog is on screen.
// Target: under 1 second with the shipped databases. Runs offscreen.
#include "app/FrmCash.h"
#include "app/Areas.h"
#include "common/Windows.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TestMode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer total;
    total.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    EnsureProgramFolder();  // a fresh folder: the first start, the slowest
    const double folderMs = double(total.nsecsElapsed()) / 1e6;
    ui::SetTestMode(true);
    double promptMs = -1;
    ui::OnModal("Frm输入", [&](QDialog* d) {
        promptMs = double(total.nsecsElapsed()) / 1e6;
        d->reject();
    });
    RegisterAreaWindows();
    FrmCash& w = FrmCash::Instance();
    if (!w.Form_Load()) return 2;
    w.showMaximized();
    w.FirstLogin();
    std::printf("program folder ready (fresh):          %.1f ms\n", folderMs);
    std::printf("start-up to the login prompt (< 1000): %.1f ms\n", promptMs);
    // Windows built and shown: no bare SQLite form of it, the target alone judges it.
    std::printf("BENCH startup_to_login_prompt ours_ms=%.1f bare_ms=0.00 target_ms=1000 target_ratio=0\n", promptMs);
    return promptMs >= 0 && promptMs < 1000 ? 0 : 1;
}
