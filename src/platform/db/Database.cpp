#include "platform/db/Database.h"
#include "platform/Log.h"
#include "platform/db/WriteHook.h"
#include "platform/db/ReusedStatements.h"

#include "platform/db/JetText.h"
#include "platform/ui/ScopedChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace db {

Error::Error(const QString& message, const QString& path, int code)
    : std::runtime_error(message.toStdString()), message_(message), path_(path), code_(code) {}

int Rows::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

QString toText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

double toNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return 0;
    default: return JetVal(toText(v));
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// A conversion error inside a query's function fails the statement; the statement's caller
// then raises it as the conversion error it is (no exception may pass through the engine).
thread_local QByteArray conversionFailed;

template <class F>
void converting(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const ConversionError& e) {
        conversionFailed = e.what();
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Format(value, mask): the number masks of the system, also inside queries. A long list
// repeats its costs and amounts: each distinct value is formatted once per mask (the texts
// of the last few thousand kept per thread).
void formatValue(sqlite3_context* ctx, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const double value = toNumber(argv[0]);
    // Zero (of either sign) and what is no number go their own way.
    if (value == 0 || !std::isfinite(value)) {
        resultText(ctx, JetFormat(value, toText(argv[1])));
        return;
    }
    const char* mask = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const QByteArray maskBytes = QByteArray::fromRawData(mask ? mask : "", mask ? sqlite3_value_bytes(argv[1]) : 0);
    thread_local QHash<QByteArray, QHash<double, QByteArray>> formatted;
    thread_local int kept = 0;
    auto byMask = formatted.find(maskBytes);
    if (byMask == formatted.end()) byMask = formatted.insert(QByteArray(maskBytes.constData(), maskBytes.size()), {});
    auto text = byMask->constFind(value);
    if (text == byMask->cend()) {
        if (++kept > 8192) {
            for (auto& texts : formatted) texts.clear();
            kept = 1;
        }
        text = byMask->insert(value, JetFormat(value, toText(argv[1])).toUtf8());
    }
    sqlite3_result_text(ctx, text->constData(), int(text->size()), SQLITE_TRANSIENT);
}

void sqlFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    converting(ctx, [&] { formatValue(ctx, argv); });
}

// Val(text): the number a text begins with; a stored infinity is no number either.
void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    converting(ctx, [&] {
        const double v = toNumber(argv[0]);
        if (!std::isfinite(v)) throw ConversionError("溢出");
        sqlite3_result_double(ctx, v);
    });
}

// Qty(x): a quantity as rows store it (StoredQuantity), so a change made in the statement
// (数量=Qty(数量+?)) lands at four decimals as one written whole does.
void sqlQty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    converting(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
        else sqlite3_result_double(ctx, StoredQuantity(toNumber(argv[0])));
    });
}

// Cents(x): an amount as rows store it (CentAmount), so an amount changed in the statement
// lands at the cent exactly as one computed and written row by row does.
void sqlCents(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, CentAmount(toNumber(argv[0])));
}

int busyTimeoutMs = kBusyTimeoutMs;
JournalMode journalMode = ProgramJournalMode();

const char* journalModeName(JournalMode m) {
    switch (m) {
    case JournalMode::Delete: return "delete";
    case JournalMode::Truncate: return "truncate";
    case JournalMode::Persist: return "persist";
    }
    return "delete";
}

// A lock another workstation still held when the busy timeout ran out: the file is sound.
bool busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

[[noreturn]] void throwBusy(const QString& path, int rc) { throw Error(Fault::Busy, path, rc, false); }

// A file that could not even be looked at: missing, or its folder away or closed to us.
[[noreturn]] void throwNotThere(const QString& path) {
    const Fault fault = FaultOf(SQLITE_CANTOPEN, ENOENT, path);
    qCWarning(lcDb, "%s cannot be opened: it is not there or its folder cannot be reached", qUtf8Printable(path));
    throw Error(fault, path, SQLITE_CANTOPEN, false);
}

// A failure SQLite reported on opening the file, told as its fault; SQLite's text goes to the log.
[[noreturn]] void throwOpenFailed(const QString& path, int rc, int systemErrno, const QString& why) {
    if (busy(rc)) throwBusy(path, rc);
    qCWarning(lcDb, "%s cannot be opened: %s (%d, errno %d)", qUtf8Printable(path), qUtf8Printable(why), rc,
              systemErrno);
    throw Error(FaultOf(rc, systemErrno, path), path, rc, false);
}

// A statement that begins or ends a transaction: whatever it fails on, nothing of the
// transaction stays.
bool transactionControl(const QString& sql) {
    const QString head = sql.trimmed().section(' ', 0, 0).toUpper();
    return head == QLatin1String("BEGIN") || head == QLatin1String("COMMIT") || head == QLatin1String("END") ||
           head == QLatin1String("ROLLBACK");
}

// SQLite counts every allocation under one lock for the whole process unless told otherwise
// before it starts: two threads reading at once (a report's slices) would take turns on every
// allocation. Nothing here reads those counts.
[[maybe_unused]] const bool uncountedAllocations = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

void setup(sqlite3* db, const QString& path) {
    WaitForLocks(db, busyTimeoutMs);
    // A double-quoted name that is no column must be an error, never a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db, 1);
    // Rollback journal: WAL needs shared memory, which network folders and
    // attached files across machines do not give.
    const QByteArray pragmas = QByteArray("PRAGMA journal_mode=") + journalModeName(journalMode) +
                               "; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;";
    char* err = nullptr;
    if (const int rc = sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throwOpenFailed(path, rc, sqlite3_system_errno(db), msg);
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "Format", 2, flags, nullptr, sqlFormat, nullptr, nullptr);
    sqlite3_create_function(db, "Val", 1, flags, nullptr, sqlVal, nullptr, nullptr);
    sqlite3_create_function(db, "Qty", 1, flags, nullptr, sqlQty, nullptr, nullptr);
    sqlite3_create_function(db, "Cents", 1, flags, nullptr, sqlCents, nullptr, nullptr);
}

// Rollback journal and full sync for one schema, its changed pages kept until the commit; a
// file another program keeps in WAL and will not let go of is refused rather than used half shared.
void useRollbackJournal(Connection& c, const QString& schema, const QString& path) {
    const char* wanted = journalModeName(journalMode);
    const QString mode =
        c.scalar(QStringLiteral("PRAGMA %1.journal_mode=%2").arg(schema, QLatin1String(wanted))).toString();
    if (mode.compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0 && mode.compare("memory", Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("数据库文件无法改用回滚日志 (%2): %1").arg(path, mode), path);
    c.exec(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema));
    c.exec(QStringLiteral("PRAGMA %1.cache_spill=%2").arg(schema).arg(kSpillAfterPages));
}

// Only blanks, comments and empty statements.
bool onlyCommentsLeft(const char* p, const char* end) {
    while (p < end) {
        const char ch = *p;
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == ';') {
            ++p;
        } else if (ch == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (ch == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p = std::min(p + 2, end);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// The journal deleted at each commit. Truncating or keeping it spares creating and deleting the
// journals, but with full sync SQLite then syncs each journal once more after ending it: a unit of
// work over two files takes 13 syncs instead of 11, a commit of one file 5 instead of 4. Measured
// (ten_workstations_bench), the units a cashier waits on gained nothing (a 10-line confirmation
// over two files 8-10 ms in every mode), a one-file commit a fifth of a millisecond at most (a cash
// book entry 1.5-1.9 ms against 1.3-1.6). A deleted journal also leaves nothing on the
// shared folder between commits: no file of old pages to copy into a backup, none that keeps the
// size of the largest change. synchronous stays FULL: NORMAL may corrupt a file on a power cut.
JournalMode ProgramJournalMode() { return JournalMode::Delete; }

void SetBusyTimeout(int ms) { busyTimeoutMs = ms; }
int BusyTimeout() { return busyTimeoutMs; }
JournalMode CurrentJournalMode() { return journalMode; }

namespace {

// SQLite's own busy handler backs off to sleeps of 100 ms: a workstation committing unit after
// unit frees its lock for a few microseconds between them, and such a waiter can miss every gap
// until its timeout runs out. Short, even steps find the gaps.
thread_local std::chrono::steady_clock::time_point waitingSince;

int waitBriefly(void* limitMs, int tries) {
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) {
        waitingSince = now;
        WaitingForLocks();  // a writer says it waits, so the others give way
    }
    if (now - waitingSince >= std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(limitMs))) return 0;
    sqlite3_sleep(tries < 100 ? 1 : 2);
    return 1;
}

}  // namespace

void WaitForLocks(sqlite3* db, int ms) {
    if (ms <= 0) sqlite3_busy_timeout(db, 0);
    else sqlite3_busy_handler(db, waitBriefly, reinterpret_cast<void*>(std::intptr_t(ms)));
}

void WaitForLocks(const Connection& c, int ms) { WaitForLocks(c.handle(), ms); }

namespace {
// The statements a ReusedStatements keeps, per connection handle.
struct Kept {
    QHash<QString, sqlite3_stmt*> byText;
    QHash<sqlite3_stmt*, bool> inUse;
    void finalizeAll() {
        for (sqlite3_stmt* st : std::as_const(byText)) sqlite3_finalize(st);
        byText.clear();
        inUse.clear();
    }
};
std::mutex keptMutex;
QHash<sqlite3*, Kept*> keptBy;
std::atomic<int> keptCount{0};

Kept* keptFor(sqlite3* db) {
    if (keptCount.load() == 0) return nullptr;
    std::lock_guard<std::mutex> lock(keptMutex);
    return keptBy.value(db);
}

// Finalized, or reset for its next run when kept.
void finishStatement(sqlite3* db, sqlite3_stmt* st) {
    if (Kept* kept = keptFor(db)) {
        auto it = kept->inUse.find(st);
        if (it != kept->inUse.end()) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            *it = false;
            return;
        }
    }
    sqlite3_finalize(st);
}
}  // namespace

Connection::Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Connection::~Connection() {
    if (db_ && !sqlite3_get_autocommit(db_)) UnitClosed();
    if (Kept* kept = keptFor(db_)) kept->finalizeAll();
    if (db_) sqlite3_close_v2(db_);
}

ReusedStatements::ReusedStatements(Connection& c) : db_(c.handle()) {
    std::lock_guard<std::mutex> lock(keptMutex);
    if (keptBy.contains(db_)) {
        db_ = nullptr;  // an outer one keeps them already
        return;
    }
    keptBy.insert(db_, new Kept);
    ++keptCount;
}

ReusedStatements::~ReusedStatements() {
    if (!db_) return;
    std::lock_guard<std::mutex> lock(keptMutex);
    Kept* kept = keptBy.take(db_);
    --keptCount;
    kept->finalizeAll();
    delete kept;
}

std::unique_ptr<Connection> Connection::openWith(const QString& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        const int systemErrno = db ? sqlite3_system_errno(db) : 0;
        if (db) sqlite3_close_v2(db);
        throwOpenFailed(path, rc, systemErrno, why);
    }
    std::unique_ptr<Connection> c(new Connection(db, path));
    setup(db, path);
    return c;
}

namespace {

// Idle connections kept for reuse: opening a file reads its whole schema again, which costs
// more than most of the statements a window runs on it. Only a connection left as it was
// opened goes back (no transaction, statement, attached file or temporary table).
constexpr size_t kIdleKept = 8;
struct IdlePool {
    std::mutex m;
    std::deque<std::unique_ptr<Connection>> idle;  // most recently used first
    ~IdlePool();
};
std::atomic<bool> poolClosed{false};

IdlePool& pool() {
    static IdlePool p;
    return p;
}

IdlePool::~IdlePool() { poolClosed = true; }

bool fileId(const QString& path, quint64& device, quint64& inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

}  // namespace

// Idle connections keep the mode they were opened with: they go, so every file opened from
// now on ends its commits the new way.
void SetJournalMode(JournalMode mode) {
    std::deque<std::unique_ptr<Connection>> dropped;
    std::lock_guard lock(pool().m);
    journalMode = mode;
    dropped.swap(pool().idle);
}

bool Connection::reusable() const { return !sqlite3_next_stmt(db_, nullptr) && asOpened(); }

bool Connection::asOpened() const {
    if (!sqlite3_get_autocommit(db_) || sqlite3_db_name(db_, 2)) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM temp.sqlite_master", -1, &st, nullptr) != SQLITE_OK) return false;
    const bool empty = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return empty;
}

void Connection::release(Connection* c) {
    std::unique_ptr<Connection> owned(c);
    if (poolClosed || !owned->reusable()) return;
    std::unique_ptr<Connection> dropped;
    std::lock_guard lock(pool().m);
    auto& idle = pool().idle;
    idle.push_front(std::move(owned));
    if (idle.size() > kIdleKept) {
        dropped = std::move(idle.back());
        idle.pop_back();
    }
}

std::shared_ptr<Connection> Connection::open(const QString& path) {
    QFileInfo fi(path);
    quint64 device = 0, inode = 0;
    if (!fi.exists() || !fi.isFile() || !fileId(path, device, inode)) throwNotThere(path);
    std::unique_ptr<Connection> c;
    if (!poolClosed) {
        std::lock_guard lock(pool().m);
        auto& idle = pool().idle;
        const auto it = std::find_if(idle.begin(), idle.end(), [&](const std::unique_ptr<Connection>& k) {
            return k->path_ == path && k->device_ == device && k->inode_ == inode;
        });
        if (it != idle.end()) {
            c = std::move(*it);
            idle.erase(it);
        }
    }
    if (c) {
        WaitForLocks(c->db_, busyTimeoutMs);
        return std::shared_ptr<Connection>(c.release(), &Connection::release);
    }
    c = openWith(path, SQLITE_OPEN_READWRITE);
    c->device_ = device;
    c->inode_ = inode;
    // An unreadable or foreign file shows here rather than halfway through a job.
    char* err = nullptr;
    int rc = sqlite3_exec(c->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throwOpenFailed(path, rc, sqlite3_system_errno(c->db_), msg);
    }
    useRollbackJournal(*c, "main", path);
    return std::shared_ptr<Connection>(c.release(), &Connection::release);
}

std::shared_ptr<Connection> Connection::create(const QString& path) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// Not opened with SQLITE_OPEN_MEMORY: files attached to it would inherit that flag.
std::shared_ptr<Connection> Connection::memory() {
    return openWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Connection::fail(const QString& what, int rc, bool nothingStored) const {
    if (!conversionFailed.isEmpty()) {
        const std::string text = std::exchange(conversionFailed, {}).toStdString();
        throw ConversionError(text);
    }
    const int systemErrno = sqlite3_system_errno(db_);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    bool readOnlyHandle = false;
    const QString file = failedFile(rc, what, &readOnlyHandle);
    const Fault fault = FaultOf(rc, systemErrno, file, readOnlyHandle);
    // A lock held elsewhere and a long read stopped are the way of a shared file, not failures.
    if (fault == Fault::Busy || (rc & 0xff) == SQLITE_INTERRUPT)
        qCDebug(lcDb, "%s: %s (%d) [%s]", qUtf8Printable(file), qUtf8Printable(msg), rc, qUtf8Printable(what));
    else
        qCWarning(lcDb, "%s: %s (%d, errno %d) [%s]", qUtf8Printable(file), qUtf8Printable(msg), rc, systemErrno,
                  qUtf8Printable(what));
    throw Error(fault, file, rc, nothingStored);
}

sqlite3_stmt* Connection::prepare(const QString& sql, const Params& params) {
    conversionFailed.clear();
    sqlite3_stmt* st = nullptr;
    // A kept statement of this text not running now serves again.
    Kept* kept = keptFor(db_);
    if (kept) {
        const auto it = kept->byText.constFind(sql);
        if (it != kept->byText.cend() && !kept->inUse.value(*it)) st = *it;
    }
    const bool reused = st != nullptr;
    if (!st) {
        QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &st, &tail);
        if (rc != SQLITE_OK) fail(sql, rc, inTransaction() || transactionControl(sql));
        if (!st) refuse(sql, "no statement");
        // A second statement would be silently dropped: refuse the whole text instead.
        if (!onlyCommentsLeft(tail, text.constData() + text.size())) {
            sqlite3_finalize(st);
            refuse(sql, "more than one statement");
        }
    }
    if (sqlite3_bind_parameter_count(st) != int(params.size())) {
        if (!reused) sqlite3_finalize(st);
        refuse(sql, "wrong number of parameters");
    }
    if (kept && (reused || !kept->byText.contains(sql))) {
        kept->byText.insert(sql, st);
        kept->inUse.insert(st, true);
    }
    for (int i = 0; i < int(params.size()); ++i) {
        const QVariant& v = params[std::size_t(i)];
        int b = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st, b);
            continue;
        }
        switch (StorageOf(v)) {
        case StoredAs::Integer: sqlite3_bind_int64(st, b, BoundValue(v).toLongLong()); break;
        case StoredAs::Real: sqlite3_bind_double(st, b, v.toDouble()); break;
        case StoredAs::Blob: {
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob(st, b, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case StoredAs::Text: {
            QByteArray s = BoundValue(v).toString().toUtf8();
            sqlite3_bind_text(st, b, s.constData(), s.size(), SQLITE_TRANSIENT);
        }
        }
    }
    return st;
}

// The column taken once and read as a value: each sqlite3_column_* call takes the connection's
// mutex, and a connection is only ever used by one thread at a time.
static QVariant columnValue(sqlite3_stmt* st, int i) {
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB: {
        const char* bytes = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(bytes, sqlite3_value_bytes(v)));
    }
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    }
}

void Connection::refuse(const QString& sql, const char* why) const {
    qCWarning(lcDb, "%s: statement refused, %s [%s]", qUtf8Printable(path_), why, qUtf8Printable(sql));
    throw Error(Fault::Other, path_, SQLITE_MISUSE, false);
}

void Connection::exec(const QString& sql, const Params& params) {
    const bool unit = inTransaction();
    sqlite3_stmt* st = prepare(sql, params);
    StatementWrites watch(db_);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    finishStatement(db_, st);
    watch.settle();
    if (rc != SQLITE_DONE) fail(sql, rc, unit || transactionControl(sql));
    watch.count();
}

void Connection::execScript(const QString& sql) {
    char* err = nullptr;
    StatementWrites watch(db_);
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    watch.settle();
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        fail(sql, rc, inTransaction());
    }
    watch.count();
}

Rows Connection::query(const QString& sql, const Params& params) {
    const bool unit = inTransaction();
    sqlite3_stmt* st = prepare(sql, params);
    Rows r;
    int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) r.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    StatementWrites watch(db_);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) row.push_back(columnValue(st, i));
        r.rows.push_back(std::move(row));
    }
    finishStatement(db_, st);
    watch.settle();
    if (rc != SQLITE_DONE) fail(sql, rc, unit || transactionControl(sql));
    watch.count();
    return r;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Rows r = query(sql, params);
    if (r.rows.empty() || r.rows[0].empty()) return {};
    return r.rows[0][0];
}

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }
qint64 Connection::dataVersion() { return scalar(QStringLiteral("PRAGMA main.data_version")).toLongLong(); }
qint64 Connection::totalChanges() const { return sqlite3_total_changes64(db_); }
bool Connection::isFileAtPath() const {
    quint64 device = 0, inode = 0;
    return fileId(path_, device, inode) && device == device_ && inode == inode_;
}
bool Connection::inTransaction() const { return !sqlite3_get_autocommit(db_); }

void Connection::attach(const QString& path, const QString& alias) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) throwNotThere(path);
    // The alias is ours, never typed: still keep it to a plain identifier.
    for (QChar ch : alias)
        if (!(ch.isLetterOrNumber() || ch == '_'))
            throw Error(QStringLiteral("数据库别名无效: %1").arg(alias), path);
    {
        // A failure to attach is the attached file's, not the connection's own.
        const ui::ScopedValue<QString> attaching(attaching_, path);
        exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path});
    }
    try {
        useRollbackJournal(*this, alias, path);
    } catch (...) {
        qCDebug(lcDb, "attaching %s undone: %s", qUtf8Printable(path), qUtf8Printable(CurrentFailure()));
        try {
            detach(alias);
        } catch (const Error& e) {
            // the failure that brought us here is the one to tell
            qCWarning(lcDb, "detaching %s after a failed attach failed: %s", qUtf8Printable(path), e.what());
        }
        throw;
    }
}

void Connection::detach(const QString& alias) { exec(QStringLiteral("DETACH DATABASE %1").arg(alias)); }

bool Connection::hasTable(const QString& table, const QString& schema) {
    return !query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE")
                      .arg(schema),
                  {table})
                .empty();
}

std::vector<ColumnInfo> Connection::columns(const QString& table, const QString& schema) {
    Rows r = query(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"), {table, schema});
    std::vector<ColumnInfo> out;
    for (auto& row : r.rows)
        out.push_back({row[0].toString(), row[1].toString().toUpper(), row[2].toInt() > 0});
    return out;
}

QString Connection::collation(const QString& table, const QString& column, const QString& schema) {
    const char* name = nullptr;
    const int rc = sqlite3_table_column_metadata(db_, schema.toUtf8().constData(), table.toUtf8().constData(),
                                                 column.toUtf8().constData(), nullptr, &name, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(QStringLiteral("%1.%2").arg(table, column), rc, false);
    return name ? QString::fromUtf8(name) : QStringLiteral("BINARY");
}

Transaction::Transaction(Connection& c, bool immediate) : c_(c) {
    c_.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    // A statement that failed may have ended it already (SQLite rolls back on some errors).
    if (!done_ && c_.inTransaction()) {
        try {
            c_.exec("ROLLBACK");
        } catch (const Error& e) {
            // the failure that brought us here is the one to tell
            qCWarning(lcDb, "rolling back a transaction on %s failed: %s", qUtf8Printable(c_.path()), e.what());
        }
    }
}

void Transaction::commit() {
    WaitingToWrite waiting(c_.handle());  // should a reader hold a file, the commit says it waits
    c_.exec("COMMIT");
    done_ = true;
}

namespace {

struct LockStep {
    QString schema, path, canonicalPath, table;  // path as the caller named it, for the messages
};

QString canonicalPath(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

QStringList canonicalPaths(const QString& mainPath, const std::vector<std::pair<QString, QString>>& attached) {
    QStringList out{canonicalPath(mainPath)};
    for (const auto& file : attached) out << canonicalPath(file.second);
    return out;
}

// A step on one of the unit's files that found it busy names that file: the engine would name
// the connection's main file.
template <class F>
auto namingBusy(const QString& path, F&& step) {
    try {
        return step();
    } catch (const Error& e) {
        if (busy(e.code())) throwBusy(path, e.code());
        throw;
    }
}

}  // namespace

// BEGIN IMMEDIATE would lock main first and then the attached files in attach order,
// so two units naming the same files the other way round would each hold one file
// and wait for the other. Instead the transaction starts deferred and each file is
// write-locked by an empty DELETE, in the order of the canonical paths; while a unit
// waits for a file it holds no lock on any later one.
// Nothing is written before the locks are held: a unit that fails here stored nothing.
UnitOfWork::UnitOfWork(const QString& mainPath, const std::vector<std::pair<QString, QString>>& attached) try
    : canonical_(canonicalPaths(mainPath, attached)), turn_(canonical_), c_(Connection::open(mainPath)) {
    std::vector<LockStep> steps{{"main", mainPath, canonical_[0], {}}};
    files_.push_back({QStringLiteral("main"), mainPath});
    for (std::size_t i = 0; i < attached.size(); ++i) {
        const auto& [alias, path] = attached[i];
        namingBusy(path, [&] { c_->attach(path, alias); });
        steps.push_back({alias, path, canonical_[qsizetype(i) + 1], {}});
        files_.push_back({alias, path});
    }
    // The table names are read before the transaction: a read inside it would hold a shared
    // lock that a writer's commit waits for.
    for (LockStep& s : steps)
        s.table = namingBusy(s.path, [&] {
            return c_->scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND "
                                             "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND "
                                             "sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY rowid LIMIT 1")
                                  .arg(s.schema))
                .toString();
        });
    std::sort(steps.begin(), steps.end(),
              [](const LockStep& a, const LockStep& b) { return a.canonicalPath < b.canonicalPath; });
    t_ = std::make_unique<Transaction>(*c_, false);
    for (const LockStep& s : steps) {
        if (s.table.isEmpty()) continue;  // a file without tables has nothing to lock for
        QString t = s.table;
        t.replace('"', "\"\"");
        // Waiting for it, the unit says so beside the file.
        WaitingToWrite waiting({s.canonicalPath});
        namingBusy(s.path, [&] { c_->exec(QStringLiteral("DELETE FROM %1.\"%2\" WHERE 0").arg(s.schema, t)); });
        const QByteArray schema = s.schema.toUtf8();
        if (sqlite3_txn_state(c_->handle(), schema.constData()) != SQLITE_TXN_WRITE)
            throw Error(QStringLiteral("数据库文件无法加锁: %1").arg(s.canonicalPath), s.canonicalPath);
    }
} catch (const Error& e) {
    throw e.withNothingStored();
}

UnitOfWork::~UnitOfWork() = default;

// A commit takes each file's exclusive lock in the connection's own order (main, then the attached
// files as attached) and stops at the first one a reader elsewhere still holds: that is the file
// whose lock is below exclusive first.
void UnitOfWork::commit() {
    try {
        WaitingToWrite waiting(canonical_);
        t_->commit();
    } catch (const Error& e) {
        if (!busy(e.code())) throw;
        for (const auto& [schema, path] : files_) {
            int lock = SQLITE_LOCK_EXCLUSIVE;
            if (sqlite3_file_control(c_->handle(), schema.toUtf8().constData(), SQLITE_FCNTL_LOCKSTATE, &lock) ==
                    SQLITE_OK &&
                lock < SQLITE_LOCK_EXCLUSIVE)
                throwBusy(path, e.code());
        }
        throw;
    }
}

QString QuotedName(const QString& name) {
    QString s = name;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

QString QuotedNames(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << QuotedName(n);
    return q.join(',');
}

QVariant BoundValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return qint64(v.toBool() ? 1 : 0);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v;
    }
}

StoredAs StorageOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return StoredAs::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return StoredAs::Real;
    case QMetaType::QByteArray: return StoredAs::Blob;
    default: return StoredAs::Text;
    }
}

QString ErrorText(const std::exception& e) {
    if (auto* d = dynamic_cast<const Error*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

namespace {

// A Jet list "[...]" (without its brackets) as the inside of a GLOB list; both letter
// cases, since GLOB tells them apart. "^" and a plain "-" go last, where GLOB reads them plainly.
QString globList(const QString& list) {
    QString out, tail;
    auto both = [&](QChar c) {
        out += c.toLower();
        if (c.toUpper() != c.toLower()) out += c.toUpper();
    };
    for (qsizetype j = 0; j < list.size(); ++j) {
        const QChar c = list[j];
        if (j + 2 < list.size() && list[j + 1] == '-') {
            const QChar to = list[j + 2];
            out += c;
            out += '-';
            out += to;
            if (c.toLower() != c || to.toLower() != to) out += QString(c.toLower()) + '-' + to.toLower();
            if (c.toUpper() != c || to.toUpper() != to) out += QString(c.toUpper()) + '-' + to.toUpper();
            j += 2;
        } else if (c == '^' || c == '-') {
            if (!tail.contains(c)) tail += c;
        } else {
            both(c);
        }
    }
    return out + tail;
}

}  // namespace

QString JetLikeToGlob(const QString& jetPattern) {
    QString out;
    const qsizetype n = jetPattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = jetPattern[i];
        if (ch == '*' || ch == '?') {
            out += ch;
        } else if (ch == '#') {
            out += "[0-9]";
        } else if (ch == '[') {
            const qsizetype close = jetPattern.indexOf(']', i + 1);
            if (close < 0) {  // no list: a plain "["
                out += "[[]";
                continue;
            }
            QString list = jetPattern.mid(i + 1, close - i - 1);
            i = close;
            const bool negated = list.startsWith('!') && list.size() > 1;
            if (negated) list.remove(0, 1);
            if (list.isEmpty()) continue;  // "[]" stands for nothing
            const QString inside = globList(list);
            if (inside.startsWith('^') && !negated && inside.size() == 1) out += '^';
            else out += (negated ? "[^" : "[") + inside + ']';
        } else if (ch.toLower() != ch.toUpper()) {
            out += '[';
            out += ch.toLower();
            out += ch.toUpper();
            out += ']';
        } else {
            out += ch;
        }
    }
    return out;
}

QString ContainsPattern(const QString& text) {
    QString out = "%";
    for (QChar ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "%";
}

}  // namespace db

namespace db {

namespace {

// Whether a file holds the bytes, read in slices (a journal can be large).
bool fileContains(const QString& path, const QByteArray& needle) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcDb, "journal %s cannot be read, its super-journal is kept: %s", qUtf8Printable(path),
                  qUtf8Printable(f.errorString()));
        return true;  // unreadable: assume it names it
    }
    QByteArray carry;
    while (!f.atEnd()) {
        QByteArray chunk = carry + f.read(1 << 20);
        if (chunk.contains(needle)) return true;
        carry = chunk.right(needle.size());
    }
    return false;
}

bool namedByAJournal(const QDir& dir, const QString& superName) {
    const QByteArray needle = superName.toUtf8();
    for (const QString& j : dir.entryList({"*-journal"}, QDir::Files | QDir::Hidden))
        if (fileContains(dir.filePath(j), needle)) return true;
    return false;
}

}  // namespace

// A hot journal of an interrupted multi-file commit names its super-journal; SQLite
// rolls it back at the next use and then deletes the super-journal itself. One named
// by no journal would stay for good. A commit in progress holds the write lock on the
// file the super-journal is named after (a unit of work locks every file), so a
// super-journal is only removed while that lock can be had at once.
int RemoveStaleSuperJournals(const QString& folder) {
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList({"*-mj*"}, QDir::Files | QDir::Hidden)) {
        if (namedByAJournal(dir, name)) continue;
        const QString dbFile = dir.filePath(name.left(name.lastIndexOf("-mj")));
        std::shared_ptr<Connection> c;
        if (QFileInfo(dbFile).isFile()) {
            try {
                c = Connection::open(dbFile);
                WaitForLocks(c->handle(), 0);
                c->exec("BEGIN IMMEDIATE");
            } catch (const Error& e) {
                if ((e.code() & 0xff) == SQLITE_BUSY)  // in use: perhaps a commit under way
                    qCDebug(lcDb, "super-journal %s kept: %s", qUtf8Printable(name), e.what());
                else
                    qCWarning(lcDb, "super-journal %s kept, its file cannot be opened: %s", qUtf8Printable(name), e.what());
                continue;
            }
        }
        if (!namedByAJournal(dir, name) && QFile::remove(dir.filePath(name))) ++removed;
        if (c) c->exec("ROLLBACK");
    }
    return removed;
}

}  // namespace db
