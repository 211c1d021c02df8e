#pragma once
// Numbered backups of the eight database files, catalogued in back.mdb
// (备份表). Backup n lies in the program folder's mdb/ as lib<n>.mdb,
// 菜单表<n>.mdb and so on; its files are always found from n. Every copy goes
// through SQLite's online backup, so a file that another workstation is
// writing is copied as one consistent state and a live file being replaced
// is never seen half written. Failures are db::Error naming the file.
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace backups {

struct BackupFile {
    QString column;        // catalogue column that records the copy
    QString baseName;      // copy is <baseName><n>.mdb
    QString (*livePath)();  // the live file, composed afresh at each call
};

// The eight files, in the order they are copied and restored.
const std::vector<BackupFile>& Files();

// Backups kept: the oldest is dropped, with its files, when a new one would exceed it.
constexpr int kLimit = 15;

QString CopyPath(const BackupFile& f, qint64 n);

// The catalogue, oldest first, all columns in table order.
db::Rows Catalogue();
int Count();

// Makes backup n of all eight files and catalogues it, all or nothing: on any
// failure the copies made so far are removed and no row is left. Returns n.
qint64 Take(const QString& operatorName);
// Checks every copy of backup n first, then writes each over its live file. A
// live file that fails its check is set aside in mdb/ as <name>-损坏-<time>.mdb
// for a technician, and the backup replaces it as any other.
// A restore marker (RestoreMarkerPath) names the backup, the files and the
// kept copies of the live files from before any live file is touched until
// all eight are written, so a restore cut off by a kill or a power cut is
// finished or undone at the next start (RecoverRestore).
void Restore(qint64 n);

// The marker of a restore under way, in the program folder's mdb/.
QString RestoreMarkerPath();
enum class Recovery { None, Finished, PutBack };
// Finishes a restore that was cut off when every copy of its backup is still
// sound, else writes the kept copies back over the live files; either way the
// eight files stem from one time again. Each step may be cut off too: the
// next call carries on. Kept copies left without a marker are removed.
Recovery RecoverRestore();
// RecoverRestore at start-up, telling the operator what it did. When it cannot
// do it now (a file busy or unreachable) the db::Error says so: the program
// must not start on files from two times.
void RecoverRestoreAtStart();
// Tests: called at each step of a restore and of its recovery that the
// database files' own writes do not show.
void SetStepHook(std::function<void()> hook);
// The newest backup whose eight copies all pass their check.
struct SoundBackup {
    qint64 number = 0;
    QString date, time;
};
std::optional<SoundBackup> NewestSoundBackup();
// What a person reads about damaged database files: which, that they are damaged, the newest
// sound backup and the roads to restore it: the backups window after a login with 系统设置, or
// by hand with the program closed on every workstation, as the manual's backup page says. The
// start offers no restore of its own: without a login it would let anyone at a till put the
// venue's files back to an earlier day.
QString DamagedFileWords(const QStringList& paths);
// The same with the newest sound backup found beforehand (none: there is none).
QString DamagedFileWords(const QStringList& paths, const std::optional<SoundBackup>& newest);
// For a failure at start or login: those words when the failure says its file is damaged, else empty.
QString DamagedFileWords(const std::exception& e);

// Deletes backup n's files and its row; never fails.
void Remove(qint64 n);
// Drops the oldest backups, files and rows, until at most `keep` remain; returns how many went.
int DropOldest(int keep);

// Compacts a database into mdb/tmp.mdb, checks the result and only then
// writes it over the file; on failure the file stays as it was.
void Compact(const QString& path);
// Checks a database and rebuilds its indexes when the check fails.
void Repair(const QString& path);

// The file steps, one copy for the backups and the branch transfer (platform/db/Files.h).
using db::CheckDatabase;
using db::CopyDatabase;
using db::ReplaceDatabase;

}  // namespace backups
