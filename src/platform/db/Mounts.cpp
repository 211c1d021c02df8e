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

QString MountFault(const Mount& m) {
    const QString type = m.fsType.toLower();
    if (type == QLatin1String("cifs") || type == QLatin1String("smb3")) {
        for (const QString& o : m.options)
            if (o == QLatin1String("nobrl") || o == QLatin1String("cache=loose")) return o;
        return {};
    }
    if (type == QLatin1String("nfs") || type == QLatin1String("nfs4")) {
        for (const QString& o : m.options) {
            if (o == QLatin1String("nolock")) return o;
            if (o.startsWith(QLatin1String("local_lock=")) && o != QLatin1String("local_lock=none")) return o;
        }
        return {};
    }
    // A FUSE filesystem's locks and caching are its own: nothing here can tell whether they hold.
    if (type == QLatin1String("fuse") || type.startsWith(QLatin1String("fuse."))) return m.fsType;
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
