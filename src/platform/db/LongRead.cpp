#include "platform/db/LongRead.h"
#include "platform/Log.h"
#include "platform/db/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QObject>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace db {

namespace {

// Engine instructions between two looks at the file: a few tens of microseconds of work.
constexpr int kStepInstructions = 1000;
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

// Pages the copy in the background takes in its first step; each next one is sized to last kCopyStepMs.
constexpr int kFirstCopyPages = 16;
// A step copies at most this many pages (4 MB at 4 KB), cached or not.
constexpr int kMostCopyPages = 1024;

// Another process's writer waiting for the readers to end: its write lock on the pending byte.
bool pendingElsewhere(int fd) {
    if (fd < 0) return false;
    struct flock l {};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kPendingByte;
    l.l_len = 1;
    return ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

}  // namespace

bool Busy(const Error& e) { return (e.code() & 0xff) == SQLITE_BUSY; }

void LongRead::slice(const std::function<void()>& read) {
    if (!files_) files_ = FilesOf(c_.handle());
    ReadGivingWay(c_, *files_, read);
}

bool ReadBeside::ReadsAlike(const Connection& c) {
    const char* file = sqlite3_db_filename(c.handle(), "main");
    return !c.path().isEmpty() && file && *file && c.asOpened();
}

ReadBeside::ReadBeside(const QString& path, std::function<Rows(Connection&)> read) {
    rows_ = std::async(std::launch::async, [this, path, read = std::move(read)] {
        const std::shared_ptr<Connection> twin = Connection::open(path);
        {
            std::lock_guard lock(m_);
            if (stop_) return Rows{};
            running_ = twin.get();
        }
        struct Done {
            ReadBeside* a;
            ~Done() {
                std::lock_guard lock(a->m_);
                a->running_ = nullptr;
            }
        } done{this};
        Rows rows;
        ReadGivingWay(*twin, [&] { rows = read(*twin); });
        return rows;
    });
}

ReadBeside::~ReadBeside() {
    if (!rows_.valid()) return;
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    // The connection stays open while it runs (running_ is cleared before it closes).
    while (rows_.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        std::lock_guard lock(m_);
        if (running_) sqlite3_interrupt(running_->handle());
    }
    try {
        rows_.get();
    } catch (const std::exception& e) {
        // Unread: it was stopped, or failed after the caller had stopped needing it.
        if (const auto* d = dynamic_cast<const Error*>(&e); !d || !Stopped(*d))
            qCWarning(lcDb, "long read: a slice read beside others, left unread, failed: %s", e.what());
    }
}

YieldingSteps::YieldingSteps(Connection& c, const std::atomic<bool>& stopping, Hooks hooks)
    : c_(c), stopping_(stopping), hooks_(std::move(hooks)), probe_(Connection::open(c.path())),
      fd_(lockQueryFd(c.path())), files_(FilesOf(c.handle())) {
    WaitForLocks(probe_->handle(), 0);
    sqlite3_progress_handler(c.handle(), kStepInstructions, &YieldingSteps::step, this);
    sqlite3_commit_hook(c.handle(), &YieldingSteps::committing, this);
    sqlite3_rollback_hook(c.handle(), &YieldingSteps::rolledBack, this);
}

YieldingSteps::~YieldingSteps() {
    sqlite3_progress_handler(c_.handle(), 0, nullptr, nullptr);
    sqlite3_commit_hook(c_.handle(), nullptr, nullptr);
    sqlite3_rollback_hook(c_.handle(), nullptr, nullptr);
}

int YieldingSteps::committing(void* self) {
    static_cast<YieldingSteps*>(self)->writingSince_.reset();
    return 0;
}

void YieldingSteps::rolledBack(void* self) { static_cast<YieldingSteps*>(self)->writingSince_.reset(); }

int YieldingSteps::step(void* self) {
    auto& y = *static_cast<YieldingSteps*>(self);
    if (y.stopping_) return 1;
    if (y.hooks_.failHere && y.hooks_.failHere()) {
        y.failed_ = true;
        return 1;
    }
    // A read looks for a writer that waits for the readers to end (its pending lock). A copy holds
    // the write lock, so a writer waits for it as for any unit of work and says so (Turns): the
    // copy is dropped at once (rolled back) and made again later.
    const int state = sqlite3_txn_state(y.c_.handle(), "main");
    if (state != SQLITE_TXN_READ && state != SQLITE_TXN_WRITE) return 0;
    const bool copying = state == SQLITE_TXN_WRITE;
    if (copying && !y.writingSince_) y.writingSince_ = std::chrono::steady_clock::now();
    // A test's hook may hold the step here, as a long read or copy holds the file, looking all the while.
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now - y.lastLook_ >= std::chrono::milliseconds(kStepLookMs)) {
            y.lastLook_ = now;
            const bool shortWrite = copying && now - *y.writingSince_ < std::chrono::milliseconds(kShortWriteMs);
            if (copying ? !shortWrite && WriterWaits(y.files_) : y.readerBlocksWriter()) {
                y.gaveWay_ = true;
                return 1;
            }
        }
        if (!y.hooks_.holdHere || !y.hooks_.holdHere(copying) || y.stopping_) return y.stopping_ ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool YieldingSteps::readerBlocksWriter() {
    // Another process: its write lock on the pending byte.
    if (pendingElsewhere(fd_)) return true;
    // This process: while one of its connections holds the pending lock no other one begins a read.
    const int rc = sqlite3_exec(probe_->handle(), "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    return (rc & 0xff) == SQLITE_BUSY;
}

namespace {

// The copy of CheckGivingWay into dst, whose file is also open as dstFd: false when it did not finish now.
bool copyGivingWay(Connection& src, Connection& dst, int dstFd, const std::atomic<bool>& stopping) {
    const QString failText = QStringLiteral("数据库文件无法复制: %1 (%2)");
    // A step that meets a lock gives way at once rather than wait inside the engine.
    WaitForLocks(src.handle(), 0);
    const QStringList files = FilesOf(src.handle());
    const int fd = lockQueryFd(src.path());
    sqlite3_backup* b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
    if (!b) throw Error(failText.arg(dst.path(), QString::fromUtf8(sqlite3_errmsg(dst.handle()))), dst.path());
    const auto pause = [&](int ms) {
        for (int i = 0; i < ms && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    int pages = kFirstCopyPages, restarts = 0, left = -1, lockedMs = 0, stepMs = kCopyStepMs, rc = SQLITE_OK;
    bool done = false;
    while (!stopping && restarts < kCopyRestarts && lockedMs < kBusyTimeoutMs) {
        if (WriterWaits(files) || pendingElsewhere(fd)) {
            pause(kAfterGivingWayMs);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        rc = sqlite3_backup_step(b, pages);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (rc == SQLITE_DONE) {
            done = true;
            break;
        }
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            lockedMs += kAfterGivingWayMs;
            pause(kAfterGivingWayMs);
            continue;
        }
        if (rc != SQLITE_OK) break;
        lockedMs = 0;
        // More pages left than after the step before: another connection committed, the copy began again.
        const int remaining = sqlite3_backup_remaining(b);
        if (left >= 0 && remaining > left) {
            ++restarts;
            stepMs = std::min(2 * stepMs, kCopyStepMaxMs);
        }
        left = remaining;
        // Sized to the last step's pace, at most twice as many: pages not yet in the cache come from the disk
        // many times slower, and a step sized on cached ones would hold the lock for that long.
        pages = std::clamp(int(pages * stepMs / std::max(ms, 0.05)), 1, std::min(2 * pages, kMostCopyPages));
        // The copy's pages go to the disk step by step: hundreds of megabytes left for the system to write
        // at once would make a cashier's commit wait seconds for its own sync behind them.
        if (dstFd >= 0 && ::fdatasync(dstFd) != 0)
            qCDebug(lcDb, "scratch copy %s not synced: %s", qUtf8Printable(dst.path()), std::strerror(errno));
        pause(kStepLookMs);
    }
    const int frc = sqlite3_backup_finish(b);
    if (!done && rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
        throw Error(failText.arg(src.path(), QString::fromUtf8(sqlite3_errstr(rc))), src.path(), rc);
    if (done && frc != SQLITE_OK)
        throw Error(failText.arg(dst.path(), QString::fromUtf8(sqlite3_errstr(frc))), dst.path(), frc);
    if (!done)
        qCDebug(lcDb, "copy of %s for its check not finished now: %d restarts, stopped %d", qUtf8Printable(src.path()),
                restarts, int(stopping.load()));
    return done;
}

}  // namespace

std::optional<QString> CheckGivingWay(const QString& from, const QString& scratch, const std::atomic<bool>& stopping) {
    std::optional<QString> why;
    RemoveDatabaseFile(scratch);
    try {
        const std::shared_ptr<Connection> src = Connection::open(from);
        // The scratch copy on a connection of its own, closed before the file goes: a kept idle one
        // would hold its disk space.
        std::shared_ptr<Connection> dst = Connection::create(scratch);
        // Its own descriptor of the copy, to sync it by; closed only once the connection is, so it drops no lock.
        const int dstFd = ::open(QFile::encodeName(scratch).constData(), O_RDONLY | O_CLOEXEC);
        struct Closed {
            std::shared_ptr<Connection>& c;
            int fd;
            ~Closed() {
                c.reset();
                if (fd >= 0) ::close(fd);
            }
        } closed{dst, dstFd};
        dst->exec("PRAGMA synchronous=OFF");  // a power cut only loses the copy
        // Few pages kept back, so each step's pages reach the file by its end.
        dst->exec("PRAGMA cache_size=256");
        dst->exec("PRAGMA cache_spill=256");
        if (copyGivingWay(*src, *dst, dstFd, stopping)) {
            QStringList found;
            for (const auto& r : dst->query("PRAGMA integrity_check").rows) found << r[0].toString();
            why = found == QStringList{"ok"} ? QString() : found.join("; ");
        }
    } catch (const Error& e) {
        RemoveDatabaseFile(scratch);
        if (!Damaged(e)) throw;
        why = e.message();
    }
    RemoveDatabaseFile(scratch);
    return why;
}

void LowestPriority() {
    const pid_t thread = pid_t(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, id_t(thread), 19) != 0)
        qCDebug(lcDb, "background thread keeps its processor priority: %s", std::strerror(errno));
    // The idle class of the disk scheduler (ioprio_set has no wrapper in the C library).
    constexpr int kWhoProcess = 1, kClassIdle = 3, kClassShift = 13;
    if (::syscall(SYS_ioprio_set, kWhoProcess, thread, kClassIdle << kClassShift) != 0)
        qCDebug(lcDb, "background thread keeps its disk priority: %s", std::strerror(errno));
}

Background::Background() : home_(std::make_unique<QObject>()) {}

Background::~Background() { stop(); }

void Background::start(std::function<bool()> run, std::function<void(bool finished)> end) {
    stop();
    stopping_ = false;
    running_ = true;
    inThread_ = true;
    thread_ = std::thread([this, run = std::move(run), end = std::move(end)] {
        bool finished = false;
        try {
            finished = run();
        } catch (...) {
            qCWarning(lcDb, "long read: a run in the background ended early: %s", qUtf8Printable(CurrentFailure()));
        }
        // The end is posted before the run shows as ended: whoever sees it ended and then
        // takes its events gets the end too.
        tell([end, finished] {
            if (end) end(finished);
        });
        running_ = false;
    });
}

void Background::stop() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    inThread_ = false;
    running_ = false;
}

bool Background::pause(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void Background::tell(std::function<void()> call) {
    if (!inThread_) {
        call();
        return;
    }
    QMetaObject::invokeMethod(home_.get(), std::move(call), Qt::QueuedConnection);
}

Retried Background::retry(Connection& c, const RetryRule& rule, const std::function<bool()>& needed,
                          const std::function<bool()>& attempt) {
    Retried out;
    for (int changed = 0; !stopping_;) {
        QElapsedTimer took;
        took.start();
        bool gaveWay = false;
        try {
            if (needed && !needed()) return out;
            if (!rule.steps) {
                if (attempt()) return out;
                ++changed;
            } else {
                const YieldingSteps yield(c, stopping_, *rule.steps);
                bool done = false, dropped = false;
                try {
                    done = attempt();
                } catch (const Error&) {
                    if (!yield.failed() && !yield.gaveWay() && !stopping_) throw;
                    dropped = true;
                }
                if (yield.failed()) {
                    out.end = Retried::End::Failed;
                    return out;
                }
                if (done) return out;
                if (dropped) gaveWay = yield.gaveWay();
                else ++changed;
            }
        } catch (const Error& e) {
            if (!Busy(e)) {
                out.end = Retried::End::Left;
                out.failure = e.message();
                return out;
            }
            gaveWay = true;  // another workstation holds the file
        }
        if (stopping_) break;
        if (changed >= rule.attempts) {
            out.end = Retried::End::Left;
            out.failure = QStringLiteral("changed meanwhile, %1 times").arg(changed);
            return out;
        }
        int ms = std::clamp(int(took.elapsed()), rule.minPauseMs, std::max(rule.minPauseMs, rule.maxPauseMs));
        if (gaveWay) {
            ++out.gaveWay;
            if (rule.gaveWay) rule.gaveWay();
            ms = std::max(ms, kAfterGivingWayMs);
        }
        if (!pause(ms)) break;
    }
    out.end = Retried::End::Stopped;
    return out;
}

void Answering::answer() {
    if (at_.isValid() && at_.elapsed() < kAnswerEveryMs) return;
    QCoreApplication::processEvents();
    at_.start();
}

}  // namespace db
