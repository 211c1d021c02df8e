#include "common/MonthSumsCatchUp.h"

#include "common/MonthSums.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace monthsums {

namespace {

// Every store, whichever file keeps it: a file without a store lists no month of it.
const QStringList& allStores() {
    static const QStringList s{kDishes,         kCategories,       kWaiters,           kBills,
                               kPayments,       kPurchaseGoods,    kPurchaseCategories, kPurchaseDocuments,
                               kStocktaking,    kRequisitionGoods, kSupplierDocuments, kSupplierPayments};
    return s;
}

std::atomic<int> minPauseMs{10}, maxPauseMs{200};
std::atomic<int> failAtStep{0};
std::function<bool(bool, bool)> stepHook;

// Engine instructions between two looks at the file: a few tens of microseconds of work.
constexpr int kStepInstructions = 1000;
// A month found changed by another workstation this many times is left to the reports; one
// dropped for waiting writers is taken up again for as long as it takes.
constexpr int kAttempts = 10;
// After giving way, the writer's next units of work go first.
constexpr int kAfterGivingWayMs = 50;
// How long the catch-up waits for a lock before it gives way.
constexpr int kLockWaitMs = 1000;
// SQLite's pending byte: a writer locks it while it waits for the readers to end, then commits.
constexpr off_t kPendingByte = 0x40000000;

// A descriptor of the file that only asks the system about other processes' locks. Never
// closed: closing any descriptor of a file drops every lock this process holds on it, the
// engine's own among them. One per file opened (path and inode).
int lockQueryFd(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return -1;
    const QString key = path + u'\n' + QString::number(quint64(st.st_ino));
    static std::mutex m;
    static QHash<QString, int> fds;
    std::lock_guard<std::mutex> lock(m);
    const auto it = fds.constFind(key);
    if (it != fds.cend()) return *it;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    fds.insert(key, fd);
    return fd;
}

}  // namespace

// While a unit runs on the connection: every few instructions the engine asks whether to go
// on. A read gives way when a writer waits for the file; any step ends when the run is asked to
// stop (and, in tests, at the step set to fail).
struct CatchUp::Yield {
    Yield(CatchUp& owner, db::Connection& c, bool runs = false)
        : owner(owner), c(c), probe(db::Connection::open(c.path())), fd(lockQueryFd(c.path())),
          files(db::FilesOf(c.handle())), runs(runs) {
        db::WaitForLocks(probe->handle(), 0);
        sqlite3_progress_handler(c.handle(), kStepInstructions, &Yield::step, this);
    }
    ~Yield() { sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr); }
    Yield(const Yield&) = delete;
    Yield& operator=(const Yield&) = delete;

    static int step(void* self) {
        auto& y = *static_cast<Yield*>(self);
        if (y.owner.stopping_) return 1;
        const int fail = failAtStep.load();
        if (fail > 0 && ++y.owner.steps_ == fail) {
            y.failed = true;
            return 1;
        }
        // A read looks for a writer that waits for the readers to end (its pending lock). The copy
        // of the sums holds the write lock, so a writer waits for it as for any unit of work and
        // says so (platform/db/Turns): the copy is dropped at once (rolled back) and made again later.
        const int state = sqlite3_txn_state(y.c.handle(), "main");
        if (state != SQLITE_TXN_READ && state != SQLITE_TXN_WRITE) return 0;
        const bool copying = state == SQLITE_TXN_WRITE;
        // A test's hook may hold the step here, as a long read or copy holds the file, looking all the while.
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now - y.lastLook >= std::chrono::milliseconds(1)) {
                y.lastLook = now;
                if (copying ? db::WriterWaits(y.files) : y.writerWaits()) {
                    y.gaveWay = true;
                    return 1;
                }
            }
            if (!stepHook || !stepHook(copying, y.runs) || y.owner.stopping_) return y.owner.stopping_ ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool writerWaits() {
        // Another process: its write lock on the pending byte.
        if (fd >= 0) {
            struct flock l {};
            l.l_type = F_RDLCK;
            l.l_whence = SEEK_SET;
            l.l_start = kPendingByte;
            l.l_len = 1;
            if (::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK) return true;
        }
        // This process: while one of its connections holds the pending lock no other one begins a read.
        const int rc = sqlite3_exec(probe->handle(), "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        return (rc & 0xff) == SQLITE_BUSY;
    }

    CatchUp& owner;
    db::Connection& c;
    std::shared_ptr<db::Connection> probe;
    int fd;
    QStringList files;  // canonical, as writers announce their waits
    bool runs;          // summing a year's runs, not a month
    std::chrono::steady_clock::time_point lastLook{};
    bool gaveWay = false, failed = false;
};

CatchUp::CatchUp(QStringList files) : files_(std::move(files)), home_(std::make_unique<QObject>()) {}

CatchUp::~CatchUp() { stop(); }

void CatchUp::SetPauses(int minMs, int maxMs) {
    minPauseMs = std::max(0, minMs);
    maxPauseMs = std::max(minPauseMs.load(), maxMs);
}

void CatchUp::FailAtStep(int n) { failAtStep = n; }
void CatchUp::SetStepHook(std::function<bool(bool copying, bool runs)> hook) { stepHook = std::move(hook); }

void CatchUp::start() {
    stop();
    stopping_ = false;
    running_ = true;
    inThread_ = true;
    thread_ = std::thread([this] {
        bool finished = false;
        try {
            finished = run();
        } catch (const std::exception& e) {
            // A failure of the background leaves the months to the reports.
            qWarning("month sums: the catch-up ended early: %s", e.what());
        } catch (...) {
            qWarning("month sums: the catch-up ended early");
        }
        // The end is posted before the run shows as ended: whoever sees it ended and then
        // takes its events gets the end too.
        finish(finished);
        running_ = false;
    });
}

void CatchUp::stop() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    inThread_ = false;
    running_ = false;
}

bool CatchUp::pause(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void CatchUp::report(int done, int total) {
    if (!inThread_) {
        if (onProgress) onProgress(done, total);
        return;
    }
    QMetaObject::invokeMethod(
        home_.get(), [this, done, total] {
            if (onProgress) onProgress(done, total);
        },
        Qt::QueuedConnection);
}

void CatchUp::finish(bool finished) {
    if (!inThread_) {
        if (onEnd) onEnd(finished);
        return;
    }
    QMetaObject::invokeMethod(
        home_.get(), [this, finished] {
            if (onEnd) onEnd(finished);
        },
        Qt::QueuedConnection);
}

bool CatchUp::run() {
    total_ = summed_ = gaveWay_ = 0;
    steps_ = 0;
    struct Unit {
        std::size_t file;
        QString store;
        QDate month;
    };
    std::vector<std::shared_ptr<db::Connection>> files;
    std::vector<Unit> units;
    bool complete = true;
    for (const QString& path : files_) {
        try {
            auto c = db::Connection::open(path);
            // A file another workstation keeps locked is tried again later, not waited for.
            db::WaitForLocks(c->handle(), kLockWaitMs);
            for (const QString& store : allStores())
                for (const QDate& m : MonthsToSum(*c, store)) units.push_back({files.size(), store, m});
            files.push_back(c);
        } catch (const db::Error&) {
            complete = false;  // a file that cannot serve now: its reports sum their months
        }
    }
    // The newest months first: the ones the reports read most.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.month > b.month; });
    total_ = int(units.size());
    report(0, total_);
    bool failed = false;
    for (std::size_t i = 0; i < units.size() && !failed && !stopping_; ++i) {
        const Unit& u = units[i];
        db::Connection& c = *files[u.file];
        QElapsedTimer unit;
        unit.start();
        bool done = false;
        for (int changed = 0; changed < kAttempts && !done && !failed && !stopping_;) {
            QElapsedTimer took;
            took.start();
            bool gaveWay = false;
            try {
                // A report or another workstation may have summed it meanwhile.
                if (MonthsToSum(c, u.store, u.month, u.month).empty()) {
                    done = true;
                    break;
                }
                Yield yield(*this, c);
                try {
                    done = RecomputeMonth(c, u.store, u.month);
                    done ? ++summed_ : ++changed;
                } catch (const db::Error&) {
                    if (yield.failed) failed = true;
                    else if (yield.gaveWay) gaveWay = true;
                    else if (!stopping_) throw;
                }
            } catch (const db::Error& e) {
                if ((e.code() & 0xff) != SQLITE_BUSY) break;  // the file cannot serve now: the reports sum this month
                gaveWay = true;
            }
            if (done || failed || stopping_) break;
            int ms = std::clamp(int(took.elapsed()), minPauseMs.load(), maxPauseMs.load());
            if (gaveWay) {
                ++gaveWay_;
                ms = std::max(ms, kAfterGivingWayMs);
            }
            if (!pause(ms)) break;
        }
        if (!done) complete = false;
        if (failed || stopping_) break;
        report(int(i) + 1, total_);
        if (i + 1 < units.size() && !pause(std::clamp(int(unit.elapsed()), minPauseMs.load(), maxPauseMs.load()))) break;
    }
    // Then the runs of months within each year that the reports over years read, newest year first;
    // each is summed from its months alone.
    const int lastClosed = FirstOpenMonth().addMonths(-1).year();
    for (std::size_t f = 0; f < files.size() && !failed && !stopping_; ++f)
        for (const QString& store : allStores()) {
            if (failed || stopping_) break;
            db::Connection& c = *files[f];
            // Whether the file keeps the store's runs and from which year: a read that gives way to a
            // writer holding the file, and is taken up again, as a month is.
            QDate first;
            for (bool again = true; again && !stopping_;) {
                again = false;
                try {
                    if (KeepsYears(c, store))
                        first = QDate::fromString(
                            c.scalar(QStringLiteral("SELECT min(月份) FROM main.%1").arg(store)).toString().left(10),
                            Qt::ISODate);
                } catch (const db::Error& e) {
                    if ((e.code() & 0xff) == SQLITE_BUSY) {
                        again = true;
                        ++gaveWay_;
                        if (!pause(kAfterGivingWayMs)) break;
                    } else {
                        qWarning("month sums: the runs of %s in %s left to the reports: %s", qUtf8Printable(store),
                                 qUtf8Printable(c.path()), qUtf8Printable(e.message()));
                        complete = false;
                    }
                }
            }
            for (int year = lastClosed; first.isValid() && year >= first.year() && !stopping_; --year) {
                // A year dropped for a waiting writer is taken up again, as a month is.
                for (bool again = true; again && !failed && !stopping_;) {
                    again = false;
                    try {
                        Yield yield(*this, c, true);
                        try {
                            if (!RecomputeYear(c, store, year)) complete = false;
                        } catch (const db::Error&) {
                            if (yield.failed) failed = true;
                            else if (yield.gaveWay) again = !stopping_;
                            else if (!stopping_) throw;
                        }
                        failed = failed || yield.failed;
                    } catch (const db::Error& e) {
                        // A file another workstation holds is waited for after a pause, as for a month.
                        if ((e.code() & 0xff) == SQLITE_BUSY) again = true;
                        else complete = false;  // the reports sum this run when they need it
                    }
                    if (again) {
                        ++gaveWay_;
                        if (!pause(kAfterGivingWayMs)) break;
                    }
                }
                if (failed || !pause(minPauseMs.load())) break;
            }
        }
    return complete && !failed && !stopping_;
}

}  // namespace monthsums
