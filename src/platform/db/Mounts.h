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
// Whether this program can judge the mount at all: a local disk, or a folder of the cifs (Samba,
// Windows) or NFS client, whose options say how it locks and caches. A FUSE, 9p, ceph ... filesystem
// keeps its locking and caching to itself.
bool MountJudged(const Mount& m);
// The options of a judged mount that let a workstation lock or cache on its own, as the help on
// sharing a data root asks them away ("nobrl", "cache=strict", "actimeo=1" for cifs; "nolock",
// "local_lock=all", "ac", "lookupcache=all", "soft" for NFS), joined by ","; empty when none is.
QString MountFault(const Mount& m);
// The mount holding path (the longest mount point above it) from the mountinfo file; nullopt when
// the file cannot be read.
std::optional<Mount> MountOf(const QString& path);
// Tests: another mountinfo file instead of /proc/self/mountinfo; empty restores it.
void SetMountInfoFile(const QString& path);

}  // namespace db
