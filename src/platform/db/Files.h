#pragma once
// Whole database files: checked, copied as one consistent state, written over a live
// file in one step, and the file steps that survive a power cut. Failures are
// db::Error naming the file.
#include <QByteArray>
#include <QString>
#include <functional>

namespace db {

class Error;

// Empty when the file opens as a database and passes the integrity check, else why not.
QString CheckDatabase(const QString& path);
// A consistent copy of `from` into a new file `to` (an existing `to` is replaced), through
// SQLite's online backup, so a file another workstation is writing is copied as one state;
// checked afterwards: a copy that fails its check is a damaged `from` (Damaged).
void CopyDatabase(const QString& from, const QString& to);
// Writes the content of `from` into the live file `to` in one transaction of `to` (created
// when missing), so no reader sees it half written and a cut leaves the old content.
void ReplaceDatabase(const QString& from, const QString& to);

// True only when the file is there but SQLite finds no sound database in it.
bool IsDamaged(const QString& path);
// Whether a failure says its file is damaged (malformed, or no database at all), as opposed to
// busy, unreachable or full; one without SQLite's code asks IsDamaged of its file.
bool Damaged(const Error& e);
// A database file and its journal removed.
void RemoveDatabaseFile(const QString& path);
// Flushes a file, or the entries of the folder holding it, to the disk.
void SyncPath(const QString& path);
void SyncFolderOf(const QString& path);
// Writes bytes into a new file at path (one there is removed first), flushed to the disk; with
// ownerOnly it is readable and writable by its owner alone from its making. False when it fails.
bool WriteNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);
// Puts a finished file in place of `to` in one step that survives a power cut.
bool RenameOver(const QString& from, const QString& to);

// Tests: called at each file step (before and after a rename) that the database files'
// own writes do not show.
void SetFileStepHook(std::function<void()> hook);
void FileStep();

}  // namespace db
