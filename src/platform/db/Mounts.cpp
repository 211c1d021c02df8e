#include "platform/db/Mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace db {
namespace {

QString& mountInfoFile() {
    static QString file;
    return file;
}

// Spaces, tabs, newlines and backslashes stand as octal escapes in mountinfo.
QString unescaped(const QString& field) {
    static const QRegularExpression re(QStringLiteral("\\\\([0-7]{3})"));
    QString out;
    qsizetype at = 0;
    for (auto it = re.globalMatch(field); it.hasNext();) {
        const auto m = it.next();
        out += field.mid(at, m.capturedStart() - at) + QChar(m.captured(1).toInt(nullptr, 8));
        at = m.capturedEnd();
    }
    return out + field.mid(at);
}

bool isUnder(const QString& path, const QString& mountPoint) {
    if (mountPoint == QLatin1String("/")) return true;
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

}  // namespace

std::optional<Mount> ParseMountInfoLine(const QString& line) {
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    const QStringList f = line.split(' ', Qt::SkipEmptyParts);
    const qsizetype dash = f.indexOf(QStringLiteral("-"), 6);
    if (f.size() < 6 || dash < 0 || dash + 2 >= f.size()) return std::nullopt;
    Mount m;
    m.mountPoint = unescaped(f[4]);
    m.options = f[5].split(',');
    m.fsType = f[dash + 1];
    m.source = unescaped(f[dash + 2]);
    if (dash + 3 < f.size()) m.options += f[dash + 3].split(',');
    return m;
}

namespace {

bool isCifs(const QString& type) { return type == QLatin1String("cifs") || type == QLatin1String("smb3"); }
bool isNfs(const QString& type) { return type == QLatin1String("nfs") || type == QLatin1String("nfs4"); }

// A folder on a disk of this computer: the workstation is the server, its locks are the kernel's.
bool isLocal(const QString& type) {
    static const QStringList local{"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs",
                                   "bcachefs", "tmpfs", "ramfs", "overlay", "vfat", "exfat", "ntfs", "ntfs3"};
    return local.contains(type);
}

// The option's value (the last one given wins); null when absent.
QString optionValue(const QStringList& options, const QString& name) {
    QString value;
    for (const QString& o : options)
        if (o.startsWith(name + '=')) value = o.mid(name.size() + 1);
    return value;
}

QStringList cifsFaults(const QStringList& o) {
    QStringList out;
    if (o.contains(QLatin1String("nobrl"))) out << QStringLiteral("nobrl");
    // Every kernel shows its cache mode; one that does not caches as strict, its default.
    const QString cache = optionValue(o, QStringLiteral("cache"));
    if (cache != QLatin1String("none")) out << QStringLiteral("cache=") + (cache.isNull() ? QStringLiteral("strict") : cache);
    // Attributes (a file's size, a journal's being there) kept for a while: shown as actimeo, or as
    // acregmax and acdirmax when they differ.
    for (const QString& name : {QStringLiteral("actimeo"), QStringLiteral("acregmax"), QStringLiteral("acdirmax")}) {
        const QString v = optionValue(o, name);
        if (!v.isNull() && v != QLatin1String("0")) out << name + '=' + v;
    }
    return out;
}

QStringList nfsFaults(const QStringList& o) {
    QStringList out;
    if (o.contains(QLatin1String("nolock"))) out << QStringLiteral("nolock");
    const QString localLock = optionValue(o, QStringLiteral("local_lock"));
    if (!localLock.isNull() && localLock != QLatin1String("none")) out << QStringLiteral("local_lock=") + localLock;
    // Attribute caching is on unless the mount shows noac; lookups are cached unless lookupcache=none.
    if (!o.contains(QLatin1String("noac"))) out << QStringLiteral("ac");
    const QString lookup = optionValue(o, QStringLiteral("lookupcache"));
    if (lookup != QLatin1String("none")) out << QStringLiteral("lookupcache=") + (lookup.isNull() ? QStringLiteral("all") : lookup);
    // A soft mount gives up on a server that does not answer, halfway through a write.
    if (o.contains(QLatin1String("soft"))) out << QStringLiteral("soft");
    return out;
}

}  // namespace

bool MountJudged(const Mount& m) {
    const QString type = m.fsType.toLower();
    return isCifs(type) || isNfs(type) || isLocal(type);
}

QString MountFault(const Mount& m) {
    const QString type = m.fsType.toLower();
    if (isCifs(type)) return cifsFaults(m.options).join(',');
    if (isNfs(type)) return nfsFaults(m.options).join(',');
    return {};
}

std::optional<Mount> MountOf(const QString& path) {
    QFile in(mountInfoFile().isEmpty() ? QStringLiteral("/proc/self/mountinfo") : mountInfoFile());
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString where = canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
    std::optional<Mount> best;
    QTextStream s(&in);
    for (QString line = s.readLine(); !line.isNull(); line = s.readLine()) {
        const auto m = ParseMountInfoLine(line);
        // The later of two mounts on one point is the one in force.
        if (m && isUnder(where, m->mountPoint) && (!best || m->mountPoint.size() >= best->mountPoint.size()))
            best = m;
    }
    return best;
}

void SetMountInfoFile(const QString& path) { mountInfoFile() = path; }

}  // namespace db
