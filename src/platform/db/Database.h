#pragma once
// Connections to the system's database files (SQLite), the way every window
// and shared routine reaches its data. Statements always take bound values.
#include "platform/db/Turns.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = std::vector<QVariant>;

// What a database failure was, as a person acts on it.
enum class Fault {
    Other,             // anything else: the log has SQLite's text and the statement
    Busy,              // another workstation held the file past the busy timeout
    DiskIo,            // the disk or the network failed a read or write
    Missing,           // the folder is there, the file is not
    Unreachable,       // the file's folder cannot be reached: a network folder away, a folder moved
    FolderUnreadable,  // the file's folder may not be read
    FileReadOnly,      // the file may not be written
    FolderReadOnly,    // the file's folder may not be written (the journal goes there)
    DiskFull,          // the disk holding the file's folder is full
    Damaged,           // the file is no database, or a damaged one
    TooManyFiles,      // the program or the system has no file handle left
};

// A database error, with a message fit for the operator: the file, what happened, whether
// anything of the action was stored, what to do. SQLite's own text and the statement never
// reach it; they are logged (moreva.db) where the failure happened.
class Error : public std::runtime_error {
public:
    Error(const QString& message, const QString& path = {}, int code = 0);
    // The words of the fault for this file.
    Error(Fault fault, const QString& path, int code, bool nothingStored);
    QString message() const { return message_; }
    QString path() const { return path_; }
    int code() const { return code_; }
    Fault fault() const { return fault_; }
    // The same failure, told as one after which nothing of the action was stored: a unit of
    // work that failed before its first write says so.
    Error withNothingStored() const;

private:
    QString message_;
    QString path_;
    int code_;
    Fault fault_ = Fault::Other;
    bool worded_ = false;  // the message is the fault's words
    bool nothingStored_ = false;
};

// The words a person reads for a fault of the file at path; "本次操作没有保存" is said only when
// nothingStored. Busy and disk I/O keep their own sentences.
QString FaultWords(Fault fault, const QString& path, bool nothingStored);
// The words for a file that is no database or a damaged one: which file, and the way back
// from a backup.
QString DamagedFileWords(const QString& path, bool nothingStored = false);
// The fault an SQLite result code stands for on this file, with the system's errno of the
// failing call (sqlite3_system_errno) and the file and its folder looked at as they are now;
// readOnlyHandle when SQLite could open the file for reading only.
Fault FaultOf(int rc, int systemErrno, const QString& path, bool readOnlyHandle = false);

// Result of a query read to its end at once: no statement stays open.
struct Rows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    int columnIndex(const QString& name) const;  // case-blind; -1 when absent
    bool empty() const { return rows.empty(); }
    std::size_t size() const { return rows.size(); }
};

struct ColumnInfo {
    QString name;
    QString type;  // declared type, upper case
    bool primaryKey = false;
};

class Connection {
public:
    // Opens an existing file shared and writable; a missing or unreadable file is an Error naming it.
    static std::shared_ptr<Connection> open(const QString& path);
    // Creates (or opens) the file: only the schema installer uses this.
    static std::shared_ptr<Connection> create(const QString& path);
    static std::shared_ptr<Connection> memory();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One statement each: a text holding a second statement is refused, never half run.
    void exec(const QString& sql, const Params& params = {});
    void execScript(const QString& sql);  // several statements, no parameters
    Rows query(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;
    int changes() const;
    // What a reader compares to see whether to read again: the main file's data version moves when
    // another connection committed to it, the change count with every row this connection wrote.
    qint64 dataVersion();
    qint64 totalChanges() const;
    // False once the file at the path is another one (removed, restored over) than the one opened.
    bool isFileAtPath() const;

    // Another file under an alias, so one transaction can span several files. It is switched to
    // the rollback journal like every file opened.
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias);

    bool hasTable(const QString& table, const QString& schema = "main");
    std::vector<ColumnInfo> columns(const QString& table, const QString& schema = "main");
    // The column's declared collation: BINARY when none.
    QString collation(const QString& table, const QString& column, const QString& schema = "main");

    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }
    bool inTransaction() const;
    // Left as opened: in no transaction, with no attached file and no temporary table. Another
    // connection to the same file then reads what this one would.
    bool asOpened() const;

private:
    Connection(sqlite3* db, QString path);
    static std::unique_ptr<Connection> openWith(const QString& path, int flags);
    static void release(Connection* c);
    bool reusable() const;
    sqlite3_stmt* prepare(const QString& sql, const Params& params);
    // what is the statement (for the log); nothingStored when the statement ran inside a
    // transaction, which its failure undoes whole.
    [[noreturn]] void fail(const QString& what, int rc, bool nothingStored) const;
    // A text this layer does not run (no statement, several, the wrong number of values).
    [[noreturn]] void refuse(const QString& sql, const char* why) const;
    // The file of the schema a failure belongs to: the one being attached, else the first of the
    // schemas the statement names (then main, then the others) whose file shows the fault.
    QString failedFile(int rc, const QString& what, bool* readOnlyHandle) const;

    sqlite3* db_ = nullptr;
    QString path_;
    QString attaching_;  // the file an ATTACH statement is opening now
    // The file this connection opened: a file replaced at the path is another file.
    quint64 device_ = 0, inode_ = 0;
};

// A transaction that rolls back unless committed. Immediate by default, so a
// read-modify-write holds the write lock from its first read.
class Transaction {
public:
    explicit Transaction(Connection& c, bool immediate = true);
    ~Transaction();
    void commit();

private:
    Connection& c_;
    bool done_ = false;
};

// One change spanning several database files: the first file is the main
// schema, the others are attached under their aliases; it commits whole or not
// at all. Tables of an attached file are addressed as alias.table. The write
// locks are taken at the start in the order of the files' canonical paths,
// whatever order the caller names them in, so two units never wait on each other.
// A file another workstation keeps busy is refused naming that file.
// Units take their turns (platform/db/Turns): a unit gives way, before it starts, to a writer
// waiting for one of its files, and says so beside the file while it waits for one itself.
class UnitOfWork {
public:
    UnitOfWork(const QString& mainPath, const std::vector<std::pair<QString, QString>>& attached = {});
    ~UnitOfWork();
    Connection& db() { return *c_; }
    void commit();

private:
    QStringList canonical_;  // the files' canonical paths, main first, then as attached
    UnitTurn turn_;
    std::shared_ptr<Connection> c_;
    std::unique_ptr<Transaction> t_;
    std::vector<std::pair<QString, QString>> files_;  // schema and path, main first, then as attached
};

// A table or column name quoted for a statement ("a""b" for a"b).
QString QuotedName(const QString& name);
// Names quoted so and joined by ",", for a statement's column list.
QString QuotedNames(const QStringList& names);

// The value as a statement binds it: dates and times as their stored texts, a Boolean as 0 or 1.
QVariant BoundValue(const QVariant& v);

// The storage class a value of this Qt type is bound as (by its type alone; a Null keeps its type's).
enum class StoredAs { Integer, Real, Blob, Text };
StoredAs StorageOf(const QVariant& v);

// The text to show the operator for a failure: a database error's own message, else the exception's text.
QString ErrorText(const std::exception& e);

// A Jet-style text pattern ("*" any run, "?" one character, "#" one digit,
// "[a-c]" / "[!a-c]" one character of / not of a list; letter case ignored) as a
// GLOB pattern; use as  col GLOB ?  (LIKE has no "one digit").
QString JetLikeToGlob(const QString& jetPattern);
// A typed text searched anywhere in a column: "%text%" with the text escaped.
QString ContainsPattern(const QString& text);

// Milliseconds a statement waits for another workstation's lock before it fails.
constexpr int kBusyTimeoutMs = 30000;
// A change whose pages outgrow the cache would spill them into the file before its commit, and
// to do so takes the file's exclusive lock: from then on until the commit nobody else could even
// read it, nor say that they wait. Every file is opened to keep this many changed pages (32 MB
// at 4 KB) until the commit, far more than a unit of work changes; a bulk change past it may
// still spill rather than grow without bound.
constexpr int kSpillAfterPages = 8192;
// For connections opened from now on (tests shorten it to see a lock fail quickly).
void SetBusyTimeout(int ms);
int BusyTimeout();
// How a commit ends the rollback journal beside each file. Every one of these keeps the journal
// in the file's folder, where every workstation finds it: a hot journal left by a workstation
// killed mid-commit is played back by the next one, whatever mode that one uses, and a commit
// across attached files stays whole through its super-journal. WAL would not: it needs shared
// memory, which a network folder does not give.
enum class JournalMode { Delete, Truncate, Persist };
// The program's own (Database.cpp says why).
JournalMode ProgramJournalMode();
// For connections opened from now on (a benchmark compares the modes, a test plays a workstation
// of another mode beside this one).
void SetJournalMode(JournalMode mode);
JournalMode CurrentJournalMode();
// Makes a connection wait up to ms for another workstation's lock, looking again every
// millisecond or two; 0 fails at once.
void WaitForLocks(sqlite3* db, int ms);
void WaitForLocks(const Connection& c, int ms);

// Super-journals ("<file>-mj...") in a folder of database files that no journal
// there names any more are left-overs of an interrupted multi-file commit:
// removed, so they never pile up. One still in use is kept. Returns how many went.
int RemoveStaleSuperJournals(const QString& folder);

}  // namespace db
