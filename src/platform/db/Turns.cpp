#include "platform/db/Turns.h"
#include "platform/Log.h"

#include "platform/db/Database.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QHash>
#include <QSet>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

QString turnOf(const QString& canonicalPath) { return canonicalPath + QStringLiteral("-turn"); }

// One turn file as this process uses it. Every lock of the process on the file goes through
// this one descriptor: closing any other descriptor of the file would drop them. It is only
// closed while the process holds none.
struct Marker {
    int fd = -1;
    bool writable = false;
    int holders = 0;                      // threads of this process waiting for the file
    std::optional<Clock::time_point> seenSince;  // another's marker, present since
};

std::mutex markersMutex;
std::map<QString, Marker> markers;  // by turn file
thread_local QHash<QString, int> ownHolds;

constexpr std::size_t kMarkersKept = 64;

bool lockByte(int fd, short type, int cmd, struct flock* out = nullptr) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    const bool ok = ::fcntl(fd, cmd, &fl) == 0;
    if (out) *out = fl;
    return ok;
}

// The marker file holds when its byte was last locked (ms since the epoch, little-endian), so a
// process that comes upon a marker held past kStuckMarkerMs knows it stuck at once, rather than
// timing it from when it first saw it. Workstations' clocks are taken to agree within a second.
void noteTaken(int fd) {
    const qint64 now = qToLittleEndian(QDateTime::currentMSecsSinceEpoch());
    if (::pwrite(fd, &now, sizeof now, 0) != qint64(sizeof now))
        qCWarning(lcDb, "turns: the time a marker was taken could not be written");
}

bool takenLongAgo(int fd) {
    qint64 at = 0;
    if (fd < 0 || ::pread(fd, &at, sizeof at, 0) != qint64(sizeof at)) return false;  // an older build's marker
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - qFromLittleEndian(at);
    return age >= kStuckMarkerMs;
}

void forgetIdle() {
    if (markers.size() <= kMarkersKept) return;
    for (auto it = markers.begin(); it != markers.end();) {
        // One this process holds, or another's it is timing, stays.
        if (it->second.holders == 0 && !it->second.seenSince) {
            if (it->second.fd >= 0) ::close(it->second.fd);
            it = markers.erase(it);
        } else {
            ++it;
        }
    }
}

// The descriptor of the turn file, opened on first use; -1 when there is none (no writer
// ever waited for the file) or it cannot be opened. `create` makes it, to lock it.
int descriptor(const QString& turn, Marker& m, bool create) {
    if (m.fd >= 0 && (m.writable || !create)) return m.fd;
    const QByteArray name = QFile::encodeName(turn);
    if (create) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The read-only descriptor held no lock (locks are taken writable only): closing it drops none.
            if (m.fd >= 0) ::close(m.fd);
            m.fd = fd;
            m.writable = true;
            return fd;
        }
    }
    if (m.fd < 0) m.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return m.fd;
}

// Whether a writer other than this thread holds the file's marker; under markersMutex.
bool othersHold(const QString& turn, Marker& m) {
    if (m.holders - ownHolds.value(turn) > 0) return true;  // another thread of this process
    const int fd = descriptor(turn, m, false);
    if (fd < 0) return false;
    struct flock fl {};
    // Locks of this process do not show here: only another process's marker does.
    return lockByte(fd, F_WRLCK, F_GETLK, &fl) && fl.l_type != F_UNLCK;
}

bool hold(const QString& turn) {
    std::lock_guard lock(markersMutex);
    Marker& m = markers[turn];
    if (m.holders == 0) {
        const int fd = descriptor(turn, m, true);
        if (fd < 0 || !m.writable || !lockByte(fd, F_RDLCK, F_SETLK)) return false;
        noteTaken(fd);
    }
    ++m.holders;
    ++ownHolds[turn];
    return true;
}

void release(const QString& turn) {
    std::lock_guard lock(markersMutex);
    Marker& m = markers[turn];
    if (--ownHolds[turn] == 0) ownHolds.remove(turn);
    if (--m.holders == 0) {
        lockByte(m.fd, F_UNLCK, F_SETLK);
        forgetIdle();
    }
}

thread_local WaitingToWrite* waitingNow = nullptr;
thread_local int unitsHeld = 0;

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

QString TurnFilePath(const QString& databasePath) { return turnOf(canonical(databasePath)); }

bool WriterWaits(const QStringList& paths) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(markersMutex);
    bool waits = false;
    for (const QString& path : paths) {
        const QString turn = turnOf(path);
        Marker& m = markers[turn];
        if (!othersHold(turn, m)) {
            m.seenSince.reset();
            continue;
        }
        if (!m.seenSince) m.seenSince = now;
        // Stuck once this process has seen it for the stuck time, or once it was taken that long ago.
        if (now - *m.seenSince < std::chrono::milliseconds(kStuckMarkerMs) && !takenLongAgo(m.fd)) waits = true;
    }
    forgetIdle();
    return waits;
}

bool GiveWayToWriters(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    const Clock::time_point start = Clock::now();
    bool waited = false;
    while (WriterWaits(paths) && Clock::now() - start < std::chrono::milliseconds(kGiveWayMs)) {
        waited = true;
        pause();
    }
    return waited;
}

WaitingToWrite::WaitingToWrite(QStringList paths) : paths_(std::move(paths)), outer_(waitingNow) {
    waitingNow = this;
}

WaitingToWrite::WaitingToWrite(sqlite3* db) : db_(db), outer_(waitingNow) { waitingNow = this; }

WaitingToWrite::~WaitingToWrite() {
    waitingNow = outer_;
    if (!announced_) return;
    for (const QString& path : paths_) release(turnOf(path));
}

void WaitingToWrite::announce() {
    if (announced_) return;
    if (db_) paths_ = FilesOf(db_);
    QStringList held;
    for (const QString& path : paths_)
        if (hold(turnOf(path))) held << path;
    paths_ = held;  // a marker that could not be made (a folder not writable here) is not withdrawn either
    announced_ = true;
}

void WaitingForLocks() {
    if (waitingNow) waitingNow->announce();
}

UnitTurn::UnitTurn(const QStringList& paths) {
    if (unitsHeld == 0) GiveWayToWriters(paths);
    ++unitsHeld;
}

UnitTurn::~UnitTurn() { --unitsHeld; }

QStringList FilesOf(sqlite3* db) {
    QStringList out;
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema) break;
        if (i == 1) continue;  // temp
        const char* file = sqlite3_db_filename(db, schema);
        if (file && *file) out << canonical(QString::fromUtf8(file));
    }
    return out;
}

QStringList FilesOf(const Connection& c) { return FilesOf(c.handle()); }

namespace {

// A read watching for waiting writers, looking every few milliseconds.
struct Watch {
    sqlite3* db = nullptr;
    QStringList paths;
    Clock::time_point next;
    bool stopped = false;
};

constexpr auto kWatchEvery = std::chrono::milliseconds(5);
constexpr int kWatchSteps = 1000;  // engine steps between looks at the clock

thread_local QHash<sqlite3*, int> stoppableTransactions;

// Only a read: stopping a write would lose it, and a statement stopped inside a transaction that
// nobody rolls back would keep its locks.
bool mayStop(sqlite3* db) {
    if (sqlite3_get_autocommit(db)) return sqlite3_txn_state(db, nullptr) == SQLITE_TXN_READ;
    if (!stoppableTransactions.contains(db)) return false;
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema) return true;
        if (i != 1 && sqlite3_txn_state(db, schema) == SQLITE_TXN_WRITE) return false;  // 1 is temp
    }
}

int watch(void* arg) {
    Watch& w = *static_cast<Watch*>(arg);
    if (!mayStop(w.db)) return 0;
    const Clock::time_point now = Clock::now();
    if (now < w.next) return 0;
    w.next = now + kWatchEvery;
    if (!WriterWaits(w.paths)) return 0;
    w.stopped = true;
    return 1;
}

thread_local QSet<sqlite3*> watched;

}  // namespace

StoppableTransaction::StoppableTransaction(sqlite3* db) : db_(db) { ++stoppableTransactions[db]; }

StoppableTransaction::StoppableTransaction(const Connection& c) : StoppableTransaction(c.handle()) {}

StoppableTransaction::~StoppableTransaction() {
    if (--stoppableTransactions[db_] == 0) stoppableTransactions.remove(db_);
}

bool Stopped(const Error& e) { return (e.code() & 0xff) == SQLITE_INTERRUPT; }

void ReadGivingWay(Connection& c, const std::function<void()>& read) {
    sqlite3* db = c.handle();
    if (!sqlite3_get_autocommit(db) || watched.contains(db)) {
        read();
        return;
    }
    ReadGivingWay(c, FilesOf(db), read);
}

void ReadGivingWay(Connection& c, const QStringList& files, const std::function<void()>& read) {
    sqlite3* db = c.handle();
    if (!sqlite3_get_autocommit(db) || watched.contains(db)) {
        read();
        return;
    }
    Watch w;
    w.db = db;
    w.paths = files;
    watched.insert(db);
    struct Unwatch {
        sqlite3* db;
        ~Unwatch() {
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
            watched.remove(db);
        }
    } unwatch{db};
    // However many writers come, the read gives way for kGiveWayMs in all, then reads to its end.
    const Clock::time_point start = Clock::now();
    for (;;) {
        GiveWayToWriters(w.paths);
        const bool giving = Clock::now() - start < std::chrono::milliseconds(kGiveWayMs);
        w.stopped = false;
        w.next = Clock::now() + kWatchEvery;
        sqlite3_progress_handler(db, giving ? kWatchSteps : 0, giving ? watch : nullptr, &w);
        try {
            read();
            return;
        } catch (const Error& e) {
            if (!w.stopped || !Stopped(e)) throw;
        }
    }
}

}  // namespace db
