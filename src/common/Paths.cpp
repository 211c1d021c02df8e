/*
 * Builds the paths of the shared databases and the workstation's own files, and tests for or
 * writes a few files. Shared paths hang on DataRoot and fall back to ProgramFolder, which tries
 * the override, then MOREVA_HOME, then a folder chosen once per run. Each path is put together
 * anew at every call, so a changed DataRoot or override shows in the next one; the path builders
 * do not check that the file exists.
 */
#include "common/Paths.h"

#include "common/SharedVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QTime>

namespace {
QString& programFolderOverride() {
    static QString folder;
    return folder;
}

QString shared(const QString& file) {
    const QString base = DataRoot.isEmpty() ? ProgramFolder() : DataRoot;
    return base + "/mdb/" + file;
}
QString local(const QString& file) { return ProgramFolder() + "/mdb/" + file; }

// Strips the space character only, not tabs: "  /srv " gives b = 2 and e = 6, so "/srv". A text of
// spaces alone ends with b equal to e and comes back empty.
QString trimSpaces(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}
}  // namespace

QString ProgramFolderFor(const QString& exeFolder, bool exeFolderWritable, const QProcessEnvironment& env) {
    const QString home = env.value("MOREVA_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(home);
    if (exeFolderWritable) return exeFolder;
    // The base directory rule: a relative XDG_DATA_HOME is ignored.
    QString data = env.value("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data)) {
        const QString user = env.value("HOME");
        // HOME is taken from the environment passed in first, so the result follows `env` and not
        // the running process; homePath steps in only when it is missing there.
        data = (user.isEmpty() ? QDir::homePath() : user) + "/.local/share";
    }
    return QDir::cleanPath(data + "/moreva");
}

bool ExecutableFolderWritable(const QString& exeFolder) {
    // Symbolic links are resolved first, so a link that leads into /usr is recognised; a folder
    // that does not exist gives an empty path and is refused.
    const QString path = QDir::cleanPath(QFileInfo(exeFolder).canonicalFilePath());
    if (path.isEmpty()) return false;
    for (const char* system : {"/usr", "/bin", "/sbin", "/opt"})
        if (path == QLatin1String(system) || path.startsWith(QLatin1String(system) + '/')) return false;
    const QFileInfo fi(path);
    return fi.isDir() && fi.isWritable();
}

QString ProgramFolder() {
    QString& f = programFolderOverride();
    if (!f.isEmpty()) return f;
    const QByteArray home = qgetenv("MOREVA_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
    // Without an application object the executable's folder is unknown. This return must stay
    // ahead of the static, or an early call would fix the wrong folder for the whole run.
    if (!QCoreApplication::instance()) return QDir::currentPath();
    // The executable's folder does not change while the program runs: looked at once.
    static const QString chosen = [] {
        const QString exe = QCoreApplication::applicationDirPath();
        return ProgramFolderFor(exe, ExecutableFolderWritable(exe), QProcessEnvironment::systemEnvironment());
    }();
    return chosen;
}

// An empty folder removes the override.
void SetProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString MenuDbPath() { return shared("菜单表.mdb"); }
QString MenuDbPathVar() { return MenuDbPath(); }
QString CashDbPath() { return shared("收银表.mdb"); }
QString CardDbPath() { return shared("会员卡.mdb"); }
QString ServiceDbPath() { return shared("服务.mdb"); }
QString LibDbPath() { return shared("lib.mdb"); }
QString CarDbPath() {
    // Trimmed before shared() reads it; a DataRoot of spaces alone becomes empty and so leads to
    // the program folder.
    DataRoot = trimSpaces(DataRoot);
    return shared("car.mdb");
}
QString CustomerDbPath() { return shared("客户库.mdb"); }
QString LocalDbPath() { return local("local.mdb"); }
QString LocalUserDbPath() { return local("LocalUser.mdb"); }
QString BackDbPath() { return local("back.mdb"); }
QString BackPicPath() { return local("back.jpg"); }
QString HelpFilePath() { return local("cash.hlp"); }
QString MusicPath(const QString& file) { return ProgramFolder() + "/music/" + file; }

int FileExists(const QString& path) {
    QFileInfo fi(path);
    // Only the last part of the path may hold wildcards; one matching file is enough, and hidden
    // ones are not listed.
    if (fi.fileName().contains('*') || fi.fileName().contains('?')) {
        QDir dir = fi.dir();
        const auto hits = dir.entryInfoList({fi.fileName()}, QDir::Files);
        return hits.isEmpty() ? 0 : 1;
    }
    return fi.exists() && fi.isFile() && !fi.isHidden() ? 1 : 0;
}

bool WriteStartFile(const QString& baseFolder) {
    QDir mdb(baseFolder + "/mdb");
    if (!mdb.exists()) return false;
    // QSaveFile replaces start.txt only at commit, so a failed write leaves the former file as it
    // was.
    QSaveFile f(mdb.filePath("start.txt"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray line = "\"" + QTime::currentTime().toString("HH:mm:ss").toLatin1() + "\"\r\n";
    if (f.write(line) != line.size()) return false;
    return f.commit();
}
