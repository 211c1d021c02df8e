#pragma once
// The shared database files checked whole in the background, once after each login of a person
// with 系统设置: damage that no read of the day has met yet (a page deep in car.mdb) is told while
// a sound backup can still bring the file back, before receipts go on into it. A check reads
// every page; done on the live file it would hold its read lock, and with it every writer, for as
// long as it runs. So each file is first copied in short steps of the online backup that give way
// to a waiting writer (db::CopyGivingWay), and the private copy is checked.
#include "platform/db/LongRead.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace backups {

class SharedFilesCheck {
public:
    SharedFilesCheck() = default;
    ~SharedFilesCheck();  // stops the run and waits for it
    SharedFilesCheck(const SharedFilesCheck&) = delete;
    SharedFilesCheck& operator=(const SharedFilesCheck&) = delete;

    // Once at the end of a run that found damaged files, in the thread that started it: the
    // words of DamagedFileWords for all of them.
    std::function<void(const QString& words)> onDamaged;

    // The run in a thread of its own; a run still going is stopped first.
    void start();
    void stop();
    bool running() const { return background_.running(); }
    // The whole run in the calling thread: the damaged files. A file that could not be copied now
    // (busy the whole time, unreachable) is logged and counts as not damaged. The paths are
    // composed by the caller's thread: Files() when none are given.
    QStringList run(QStringList files = {});
    // Files the last run checked to their end (sound or not).
    int checked() const { return checked_; }

    // The live shared files, as the paths give them now.
    static QStringList Files();

private:
    db::Background background_;
    std::atomic<int> checked_{0};
};

}  // namespace backups
