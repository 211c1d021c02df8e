#pragma once
// The month sums brought up to date in the background after start: after an upgrade, an
// initialisation or a history delete the closed months lack their sums, and the first report
// would sum them all while the cashier waits. The catch-up sums them beforehand, one month of
// one store per unit (MonthSums' own recomputation, which writes it a few thousand rows per
// transaction), newest month first, in a thread of its own with connections of its own.
//
// It runs on the yielding reader (platform/db/LongRead): it pauses between units as long as the
// unit took, and each unit's steps give way to a writer waiting for the file, reading or copying
// alike (db::YieldingSteps); a unit dropped so is taken up again after a pause. So a settlement
// beside it waits a few milliseconds at most.
//
// A report meanwhile stays correct without it: a month not yet summed is recomputed by the
// report itself, as when nothing runs in the background (and then skipped here).
#include "platform/db/LongRead.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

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
    bool running() const { return background_.running(); }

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
    void report(int done, int total);
    // The tests' hooks on the steps of one unit; `runs` for a year's runs.
    db::YieldingSteps::Hooks hooks(bool runs);
    bool stopping() const { return background_.stopping(); }

    QStringList files_;
    db::Background background_;
    std::atomic<int> total_{0}, summed_{0}, gaveWay_{0};
    int steps_ = 0;  // engine steps of this run, for FailAtStep
};

}  // namespace monthsums
