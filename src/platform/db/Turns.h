#pragma once
// Writers take their turn on a shared file. A workstation that commits unit after unit frees
// its lock for a few microseconds between them, and a reader holds a file for a whole slice:
// a writer waiting beside either could wait long, or until its timeout runs out.
//
// So a writer that has to wait for a file says so beside it: it holds a shared lock on one
// byte of "<file>-turn" while it waits (taken only once it waits, so a write that finds the
// file free costs nothing). Before a unit of work starts, it gives way while a writer elsewhere
// waits for one of its files; a read run through ReadGivingWay stops when one starts waiting,
// lets it in, and reads again.
//
// Safe on a network folder: the markers are byte-range locks like the database's own, which
// the system drops with the process that held them, however it ended. Nobody ever blocks on a
// marker (locks are only tried and tested), a unit gives way only while it holds no other
// unit, and a marker present for longer than kStuckMarkerMs is taken for a stuck one and no
// longer given way to until it goes, so no marker can hold others up for good. The turn file
// holds when its byte was last locked: a workstation started after a marker stuck (its writer
// frozen, a workstation suspended) knows it stuck at once and does not give way to it again.
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace db {

class Connection;
class Error;

// How long a unit or a read gives way at most before it goes on all the same, and how long a
// marker may stay before it counts as stuck.
constexpr int kGiveWayMs = 2000;
constexpr int kStuckMarkerMs = 2000;

// The file beside a database file that its waiting writers lock.
QString TurnFilePath(const QString& databasePath);

// Whether a writer other than this thread waits for one of the files (canonical paths).
bool WriterWaits(const QStringList& paths);

// Waits while a writer elsewhere waits for one of the files, at most kGiveWayMs; true when it waited.
bool GiveWayToWriters(const QStringList& paths);

// While one lives, this thread is a writer about to wait for the files: should the connection's
// busy handler find them locked, the wait is announced (WaitingForLocks), and withdrawn when
// this scope ends.
class WaitingToWrite {
public:
    explicit WaitingToWrite(QStringList paths);
    // For the files the connection has open, looked up only should it wait.
    explicit WaitingToWrite(sqlite3* db);
    ~WaitingToWrite();
    WaitingToWrite(const WaitingToWrite&) = delete;
    WaitingToWrite& operator=(const WaitingToWrite&) = delete;
    void announce();
    bool announced() const { return announced_; }

private:
    QStringList paths_;
    sqlite3* db_ = nullptr;
    bool announced_ = false;
    WaitingToWrite* outer_ = nullptr;
};

// Called by the busy handler when a connection of this thread starts waiting for a lock.
void WaitingForLocks();

// A unit of work's place in the turns: on its start it gives way to writers waiting for its
// files, unless this thread already holds another unit (it would keep that one's files
// meanwhile).
class UnitTurn {
public:
    explicit UnitTurn(const QStringList& paths);
    ~UnitTurn();
    UnitTurn(const UnitTurn&) = delete;
    UnitTurn& operator=(const UnitTurn&) = delete;
};

// Runs read, which reads on c in autocommit mode (or in a StoppableTransaction) and may be run
// again from its start: should a writer start waiting for one of c's files while it reads, the
// statement is stopped (its lock goes with it), the read gives way and runs again. After
// kGiveWayMs of giving way and reading again it reads to its end, however many writers come.
// Any other failure passes through.
void ReadGivingWay(Connection& c, const std::function<void()>& read);
// The same for a caller that reads on c many times over: `files` is FilesOf(c), found once.
void ReadGivingWay(Connection& c, const QStringList& files, const std::function<void()>& read);

// While one lives, the transaction the connection is in only reads its files (it may write its
// own temporary tables), and whoever began it rolls it back should a statement fail: a read
// giving way may stop it as it stops a read in autocommit mode.
class StoppableTransaction {
public:
    explicit StoppableTransaction(sqlite3* db);
    explicit StoppableTransaction(const Connection& c);
    ~StoppableTransaction();
    StoppableTransaction(const StoppableTransaction&) = delete;
    StoppableTransaction& operator=(const StoppableTransaction&) = delete;

private:
    sqlite3* db_;
};

// Whether the failure is a read stopped to give way (or by the engine's interrupt).
bool Stopped(const Error& e);

// The canonical paths of the files a connection has open (main and attached).
QStringList FilesOf(sqlite3* db);
QStringList FilesOf(const Connection& c);

}  // namespace db
