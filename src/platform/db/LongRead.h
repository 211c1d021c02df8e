#pragma once
// The one yielding reader. Every long read runs on it: a report's month slices and the slice read
// beside them, the month sums caught up in the background, a window waiting on its rows. It alone
// says when a read gives way to a writer that waits (the turn markers of platform/db/Turns, a
// commit's pending lock), how long a writer may wait for it, how a read is stopped, when a unit
// dropped so is taken up again, and how progress and the end come back to the thread that started it.
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace db {

// How long a writer may wait for a long read, besides kGiveWayMs and kStuckMarkerMs (Turns):
// a step in the background looks this often whether a writer waits, and drops what it does for it;
constexpr int kStepLookMs = 1;
// after giving way in the background, the writer's next units of work go first;
constexpr int kAfterGivingWayMs = 50;
// a copy in the background that has held the write lock for less than this is let finish by a
// writer waiting for it: a part of a few thousand rows commits within it, and dropping it would
// throw away the read it was made from;
constexpr int kShortWriteMs = 20;
// a background read waits this long for a file another workstation holds before it gives way;
constexpr int kBackgroundLockWaitMs = 1000;
// a window waiting on a long read answers its person (paints, takes 取消) this often.
constexpr int kAnswerEveryMs = 15;

// Whether the failure is a file another workstation holds.
bool Busy(const Error& e);

// A read of several slices on one connection, one after the other, each read to its end and
// finished before the next, so no lock is held between two. Should a writer start waiting for one
// of the files while a slice reads, the slice is stopped, gives way and is read again
// (ReadGivingWay); read must then be able to run again from its start.
class LongRead {
public:
    explicit LongRead(Connection& c) : c_(c) {}
    void slice(const std::function<void()>& read);

private:
    Connection& c_;
    std::optional<QStringList> files_;  // found once: resolving a path costs more than a small slice
};

// One read on a connection of its own in a thread of its own, while the caller reads others: it
// gives way as every slice does. Ending unread (cancelled, or a failure before it), it is stopped
// and waited for.
class ReadBeside {
public:
    // Whether a connection of its own to c's file reads what c would: c is left as opened, on a file.
    static bool ReadsAlike(const Connection& c);
    ReadBeside(const QString& path, std::function<Rows(Connection&)> read);
    ~ReadBeside();
    ReadBeside(const ReadBeside&) = delete;
    ReadBeside& operator=(const ReadBeside&) = delete;
    Rows rows() { return rows_.get(); }

private:
    std::mutex m_;
    bool stop_ = false;
    Connection* running_ = nullptr;
    std::future<Rows> rows_;
};

// The steps of one unit of work in the background, read and copy alike, while it lives on c:
// every few engine instructions it asks whether to go on. A read gives way when a writer waits for
// the readers to end (its pending lock, in this process or in another one); a copy holding the
// write lock gives way when a writer says it waits (Turns), once it has held the lock for
// kShortWriteMs. Either is stopped at once; the unit fails, and its owner takes it up again later.
// Any step ends when `stopping` is set.
class YieldingSteps {
public:
    struct Hooks {
        // Tests: true at the step that is to fail, as a disk or a crash would.
        std::function<bool()> failHere;
        // Tests: while it answers true the step is held (as a long one would hold the file), still
        // looking for a waiting writer; `copying` for a step holding the write lock.
        std::function<bool(bool copying)> holdHere;
    };
    YieldingSteps(Connection& c, const std::atomic<bool>& stopping, Hooks hooks = {});
    // A flag passed by value would be a copy that nobody ever sets.
    YieldingSteps(Connection& c, bool stopping, Hooks hooks = {}) = delete;
    ~YieldingSteps();
    YieldingSteps(const YieldingSteps&) = delete;
    YieldingSteps& operator=(const YieldingSteps&) = delete;
    bool gaveWay() const { return gaveWay_; }
    bool failed() const { return failed_; }

private:
    static int step(void* self);
    static int committing(void* self);
    static void rolledBack(void* self);
    bool readerBlocksWriter();

    Connection& c_;
    const std::atomic<bool>& stopping_;
    Hooks hooks_;
    std::shared_ptr<Connection> probe_;
    int fd_;
    QStringList files_;  // canonical, as writers announce their waits
    std::chrono::steady_clock::time_point lastLook_{};
    std::optional<std::chrono::steady_clock::time_point> writingSince_;  // the write lock held since
    bool gaveWay_ = false, failed_ = false;
};

// How Background::retry takes a unit up again.
struct RetryRule {
    // Tries that find the rows changed meanwhile (the try answers false) before the unit is left.
    int attempts = 1;
    // The pause after a try is the time it took within these bounds (ms), and at least
    // kAfterGivingWayMs after one that gave way.
    int minPauseMs = 0, maxPauseMs = 0;
    // The tries' steps give way to a waiting writer (YieldingSteps, with these hooks); without,
    // a try is a plain read that gives way only to a file another workstation holds.
    std::optional<YieldingSteps::Hooks> steps;
    // Told at each try given way, as it happens: a run that shows how often it gave way shows it
    // while a unit waits, not only once the unit has ended.
    std::function<void()> gaveWay{};
};

// How a unit ended in Background::retry.
struct Retried {
    enum class End {
        Done,
        Left,     // the rows kept changing, or the file cannot serve now (failure says why)
        Failed,   // a step failed as a disk or a crash would: the run ends
        Stopped,  // the run was asked to stop
    };
    End end = End::Done;
    int gaveWay = 0;  // tries dropped for a writer waiting or a file another workstation held
    QString failure;
};

// The whole file at `from` checked in the background beside the workstations that write to it: a
// check reads every page, and on the live file would hold its read lock, so every writer out, for
// as long as it runs. So it is copied into `scratch` by the online backup in short steps, each
// holding the read lock on `from` for about kCopyStepMs and none held between two, no step
// starting while a writer waits for the file, and the private copy is checked (and removed).
// Another connection's commit to `from` starts the copy again; each time the steps may take twice
// as long, up to kCopyStepMaxMs, so a large file busy with commits is still copied between two of
// them. Empty when the file is sound, else why not; nullopt when `stopping` was set, or `from`
// changed under the copy kCopyRestarts times or stayed locked for kBusyTimeoutMs (too busy now:
// its owner tries again later). Other failures are db::Error naming the file.
constexpr int kCopyStepMs = 2;
constexpr int kCopyStepMaxMs = 20;
constexpr int kCopyRestarts = 20;
std::optional<QString> CheckGivingWay(const QString& from, const QString& scratch, const std::atomic<bool>& stopping);

// The calling thread at the lowest processor and disk priority, for a run in the background that
// nobody waits for: what it reads and writes of its own files goes after a cashier's work.
void LowestPriority();

// A long read in a thread of its own. What it tells (progress, its end) is carried to the thread
// that started it, through that thread's event loop; run in the caller's thread, it is told
// directly.
class Background {
public:
    Background();
    ~Background();  // stops the run and waits for it
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // run in a thread of its own (a run still going is stopped first); its result handed to end
    // in the starting thread. A failure of run is logged and ends it as unfinished.
    void start(std::function<bool()> run, std::function<void(bool finished)> end);
    // Asks the run to end after what it is doing and waits for it.
    void stop();
    bool running() const { return running_; }
    const std::atomic<bool>& stopping() const { return stopping_; }
    // Waits up to ms; false when asked to stop meanwhile.
    bool pause(int ms);
    // Calls told in the starting thread.
    void tell(std::function<void()> call);
    // One unit of work on c, tried until it ends: a try dropped to give way to a waiting writer,
    // or meeting a file another workstation holds, is taken up again after a pause, however
    // often; one that answers false (its rows changed meanwhile) as often as the rule says.
    // `needed` (optional) is read first, outside the steps: false when nothing is left to do.
    Retried retry(Connection& c, const RetryRule& rule, const std::function<bool()>& needed,
                  const std::function<bool()>& attempt);

private:
    std::unique_ptr<QObject> home_;  // lives in the starting thread, carries the calls back there
    std::thread thread_;
    std::atomic<bool> stopping_{false}, running_{false}, inThread_{false};
    std::mutex m_;
    std::condition_variable wake_;
};

// A window waiting on a long read in its own thread: answer() lets it answer its person (paint,
// take 取消) every kAnswerEveryMs, however often it is called.
class Answering {
public:
    void answer();
    void restart() { at_.invalidate(); }

private:
    QElapsedTimer at_;
};

}  // namespace db
