#include "platform/db/LongRead.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QObject>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (fd_ >= 0) {
        struct flock l {};
        l.l_type = F_RDLCK;
        l.l_whence = SEEK_SET;
        l.l_start = kPendingByte;
        l.l_len = 1;
        if (::fcntl(fd_, F_GETLK, &l) == 0 && l.l_type != F_UNLCK) return true;
    }
    // This process: while one of its connections holds the pending lock no other one begins a read.
    const int rc = sqlite3_exec(probe_->handle(), "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    return (rc & 0xff) == SQLITE_BUSY;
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
