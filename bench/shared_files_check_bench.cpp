// The shared files checked whole in the background after a login with 系统设置
// (backups::SharedFilesCheck: each file copied by the online backup in short steps that give way
// to a waiting writer, the copy checked), over two years of settled business in lib.mdb, 1,500
// lines a day (HistoryData.h), and car.mdb's purchasing over the same days (PurchaseData.h);
// `--years N`, `--seconds N` for how long the checks run beside the front desk, `--pace-ms N` for
// its pace (a settlement every half second unless set). Figures:
// - the front desk of another workstation (FrontDesk.h: a settlement every half second and a
//   waiter's confirmation between two) beside the check, and for as long alone: the longest under 100 ms, and no more over 100 ms beside than alone (those
//   two figures are counts, printed in the ms fields);
// - the check of the seven files beside the front desk (stopped after `seconds`) and alone, and
//   how many files each checked to its end (a file committed to faster than it can be copied is
//   tried again after growing pauses, for about ten minutes);
// - bare: PRAGMA integrity_check on the live lib.mdb, as long as a check there would keep every
//   writer out.
#include "BoardData.h"
#include "FrontDesk.h"
#include "HistoryData.h"
#include "PurchaseData.h"
#include "app/SharedFilesCheck.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/TestMode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>

using namespace bench;

namespace {

// The front desk's steps prepared: more than the two runs take at kPaceMs.
constexpr int kFrontDeskSteps = 2000;

// A check in its own thread, as the program runs it after a login, waited for to its end.
void runInBackground(backups::SharedFilesCheck& check) {
    check.start();
    while (check.running()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--front-desk") == 0) {
        QCoreApplication app(argc, argv);
        return frontDesk(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]),
                         QString::fromLocal8Bit(argv[5]), argc > 6 ? std::atoi(argv[6]) : kPaceMs);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    int years = 2, seconds = 60, paceMs = kPaceMs;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pace-ms") == 0) paceMs = std::max(100, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--years") == 0) years = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(5, std::atoi(argv[i + 1]));
    }
    const HistoryShape shape = YearsOfHistory(years);
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    QTemporaryDir dir;
    const double generated = FreshFrontDeskFolder(dir.path(), shape, true, kFrontDeskSteps);
    qint64 bytes = 0;
    for (const QString& f : backups::SharedFilesCheck::Files()) bytes += QFileInfo(f).size();
    std::printf("# history of %d bills, %s to %s, lib.mdb %.0f MB, car.mdb %.0f MB, the seven shared files %.0f MB, "
                "generated in %.1f s\n",
                shape.bills, qPrintable(shape.firstDay.toString("yyyy-MM-dd")), qPrintable(today.toString("yyyy-MM-dd")),
                double(QFileInfo(LibDbPath()).size()) / 1e6, double(QFileInfo(CarDbPath()).size()) / 1e6,
                double(bytes) / 1e6, generated);
    std::fflush(stdout);
    const int files = int(backups::SharedFilesCheck::Files().size());
    bool ok = true;

    // A check beside the front desk of another workstation, as long as it takes, at most `seconds`.
    backups::SharedFilesCheck check;
    check.onDamaged = [](const QString&) { std::fprintf(stderr, "the check found a sound file damaged\n"); };
    QElapsedTimer besideFor;
    const Times beside = frontDeskBeside(dir.path(), 0, [&] {
        besideFor.start();
        check.start();
        while (check.running() && besideFor.elapsed() < qint64(seconds) * 1000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        check.stop();
    }, paceMs);
    const qint64 besideMs = besideFor.elapsed();
    const int besideChecked = check.checked();
    const Times alone = frontDeskBeside(dir.path(), beside.next, [&] { QThread::msleep(ulong(besideMs)); }, paceMs);

    // A check with nothing beside it, and bare SQLite's check of the live file.
    QElapsedTimer e;
    e.start();
    runInBackground(check);
    const double aloneCheck = double(e.nsecsElapsed()) / 1e6;
    const int aloneChecked = check.checked();
    e.restart();
    const QString bare = db::Connection::open(LibDbPath())->scalar("PRAGMA integrity_check").toString();
    const double bareLib = double(e.nsecsElapsed()) / 1e6;
    if (bare != "ok") std::fprintf(stderr, "lib.mdb fails its check: %s\n", qPrintable(bare));

    std::printf("# the check beside another workstation's front desk settling every %d ms: %d of the %d shared files "
                "checked in %.1f s%s; alone: %d files in %.1f s\n",
                paceMs, besideChecked, files, double(besideMs) / 1000,
                besideChecked < files ? " (stopped there; the rest would be tried again after a pause)" : "",
                aloneChecked, aloneCheck / 1000);
    std::printf("BENCH shared_files_check_beside_front_desk ours_ms=%.2f bare_ms=%.2f\n", double(besideMs), aloneCheck);
    std::printf("INFO shared_files_checked_beside_front_desk ours_ms=%d bare_ms=%d\n", besideChecked, aloneChecked);
    std::printf("INFO shared_files_check_alone ours_ms=%.2f\n", aloneCheck);
    std::printf("INFO integrity_check_on_the_live_lib_mdb bare_ms=%.2f\n", bareLib);
    ok = judgeBesideAlone("settlement_of_another_workstation", "shared_files_check", "the shared files' check",
                          beside.settlements, alone.settlements) && ok;
    ok = judgeBesideAlone("confirmation_of_another_workstation", "shared_files_check", "the shared files' check",
                          beside.confirmations, alone.confirmations) && ok;
    ok = ok && aloneChecked == files;
    return ok ? 0 : 1;
}
