#pragma once
// Whether the folder a shared database file lies in gives what SQLite needs when several
// workstations use it: locks that reach the server and no client-side caching of file data or
// attributes. Judged from the folder's mount (/proc/self/mountinfo).
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

struct Mount {
    QString mountPoint;
    QString fsType;
    QString source;
    QStringList options;  // the mount's and the filesystem's, in that order
};

// One line of a mountinfo file; nullopt when it is not one.
std::optional<Mount> ParseMountInfoLine(const QString& line);
// What of this mount is known to break locking or coherence ("nobrl", "cache=loose", "nolock",
// "local_lock=all", "fuse.sshfs" for a FUSE filesystem that cannot be judged); empty when nothing is.
QString MountFault(const Mount& m);
// The mount holding path (the longest mount point above it) from the mountinfo file; nullopt when
// the file cannot be read.
std::optional<Mount> MountOf(const QString& path);
// Tests: another mountinfo file instead of /proc/self/mountinfo; empty restores it.
void SetMountInfoFile(const QString& path);

}  // namespace db
