#pragma once
// The month sums brought up to date in the background after start: after an upgrade, an
// initialisation or a history delete the closed months lack their sums, and the first report
// would sum them all while the cashier waits. The catch-up sums them beforehand, one month of
// one store per unit of work (MonthSums' own recomputation), newest month first, in a thread of
// its own with connections of its own.
//
// It is a reader that yields to writers: it pauses between units as long as the unit took, and
// while it reads a month it looks every millisecond whether a writer of another connection waits
// for the file (its pending lock, in this process or in another one); then it drops the read at
// once and takes the month up again after a pause. While it copies a month's sums in (holding
// the write lock) it looks likewise for a writer that says it waits (platform/db/Turns) and
// drops the copy for it. So a settlement beside it waits a few milliseconds at most.
//
// A report meanwhile stays correct without it: a month not yet summed is recomputed by the
// report itself, as when nothing runs in the background (and then skipped here).
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace monthsums {

class CatchUp {
public:
    // The database files whose stores are summed (lib.mdb, car.mdb); a file that cannot be
    // opened is left to the reports.
    explicit CatchUp(QStringList files);
    ~CatchUp();  // stops the run and waits for it
    CatchUp(const CatchUp&) = delete;
    CatchUp& operator=(const CatchUp&) = delete;

    // Called in the thread that started the run, through its event loop (directly when run()
    // runs in the caller's thread): units done of all, and once at the end whether every
    // month listed was summed.
    std::function<void(int done, int total)> onProgress;
    std::function<void(bool finished)> onEnd;

    // The run in a thread of its own; a run still going is stopped first.
    void start();
    // Asks the run to end after what it is doing (a read in progress is dropped) and waits.
    void stop();
    bool running() const { return running_; }

    // The whole run in the calling thread. True when every month listed is summed now.
    bool run();

    // What the last run did: units listed, units summed by it, reads it dropped for a writer.
    int total() const { return total_; }
    int summed() const { return summed_; }
    int gaveWay() const { return gaveWay_; }

    // The pause between units is the time the unit took, within these bounds (ms).
    static void SetPauses(int minMs, int maxMs);
    // Tests: the run fails (as a disk or a crash would) at its n-th step inside the engine
    // counted from the start; 0 for never.
    static void FailAtStep(int n);
    // Tests: called at each step of a read, or of the copy of sums (`copying`), of a month or of a
    // year's runs (`runs`); while it answers true the step is held there (as a long one would
    // hold the file), looking for a waiting writer every millisecond.
    static void SetStepHook(std::function<bool(bool copying, bool runs)> hook);

private:
    struct Yield;
    void report(int done, int total);
    void finish(bool finished);
    bool pause(int ms);  // false when asked to stop

    QStringList files_;
    std::unique_ptr<QObject> home_;  // lives in the starting thread, carries the calls back there
    std::thread thread_;
    std::atomic<bool> stopping_{false}, running_{false}, inThread_{false};
    std::mutex m_;
    std::condition_variable wake_;
    std::atomic<int> total_{0}, summed_{0}, gaveWay_{0};
    int steps_ = 0;  // engine steps of this run, for FailAtStep
};

}  // namespace monthsums
