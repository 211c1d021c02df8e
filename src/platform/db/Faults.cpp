// What a failure of a database file was, judged from SQLite's code, the system's errno and the
// file and its folder as they are now; and the words a person reads for it.
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace db {

Error::Error(Fault fault, const QString& path, int code, bool nothingStored)
    : Error(FaultWords(fault, path, nothingStored), path, code) {
    fault_ = fault;
    worded_ = true;
    nothingStored_ = nothingStored;
}

Error Error::withNothingStored() const {
    if (nothingStored_ || !worded_) return *this;
    return Error(fault_, path_, code_, true);
}

namespace {

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// What happened, whether anything was stored, what to do: one sentence each.
QString told(const QString& what, bool nothingStored, const QString& todo) {
    return what + (nothingStored ? QStringLiteral(",本次操作没有保存。") : QStringLiteral("。")) + todo;
}

// The file and its folder as this process can use them now (with its effective rights).
enum class Place { Fine, FolderGone, FolderUnreadable, FileGone, FolderReadOnly, FileReadOnly };

bool mayWrite(const QByteArray& path) { return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0; }

Place placeOf(const QString& file) {
    const QByteArray f = QFile::encodeName(file), d = QFile::encodeName(folderOf(file));
    struct stat st {};
    if (::stat(d.constData(), &st) != 0) return errno == EACCES ? Place::FolderUnreadable : Place::FolderGone;
    if (::stat(f.constData(), &st) != 0) {
        if (errno == ENOENT) return Place::FileGone;
        return errno == EACCES ? Place::FolderUnreadable : Place::FolderGone;
    }
    if (!mayWrite(d)) return Place::FolderReadOnly;
    if (!mayWrite(f)) return Place::FileReadOnly;
    return Place::Fine;
}

}  // namespace

QString DamagedFileWords(const QString& path, bool nothingStored) {
    return told(QStringLiteral("数据库文件%1已损坏或不是本系统的数据库").arg(path), nothingStored,
                QStringLiteral("请从备份恢复:主窗口 1.基本设置 → N.备份管理,或见帮助“备份与恢复”。"));
}

QString FaultWords(Fault fault, const QString& path, bool nothingStored) {
    const QString folder = folderOf(path);
    switch (fault) {
    case Fault::Busy: return QStringLiteral("%1正被其他工作站使用,请稍后再试!").arg(path);
    case Fault::DiskIo:
        return QStringLiteral("读写%1时发生磁盘I/O错误(disk I/O error),本次操作没有保存,请重试。").arg(path);
    case Fault::Missing:
        return told(QStringLiteral("找不到数据库文件: %1").arg(path), nothingStored,
                    QStringLiteral("请检查系统参数中的数据目录;文件确已丢失时从备份恢复。"));
    case Fault::Unreachable:
        return told(QStringLiteral("无法访问数据库文件%1所在的文件夹%2(网络文件夹已断开,或文件夹已被移走或改名)")
                        .arg(path, folder),
                    nothingStored, QStringLiteral("请检查网络和数据目录,能够访问后再做一次。"));
    case Fault::FolderUnreadable:
        return told(QStringLiteral("没有读取文件夹%2的权限,无法使用数据库文件%1").arg(path, folder), nothingStored,
                    QStringLiteral("请让管理员给本工作站该文件夹的读写权限。"));
    case Fault::FileReadOnly:
        return told(QStringLiteral("数据库文件%1是只读的,不能写入").arg(path), nothingStored,
                    QStringLiteral("请让管理员给该文件写入权限(网络文件夹还须可写地共享和挂载)后再做一次。"));
    case Fault::FolderReadOnly:
        return told(QStringLiteral("数据库文件%1所在的文件夹%2不能写入(保存时要在其中建立日志文件)").arg(path, folder),
                    nothingStored,
                    QStringLiteral("请让管理员给该文件夹写入权限(网络文件夹还须可写地共享和挂载)后再做一次。"));
    case Fault::DiskFull:
        return told(QStringLiteral("文件夹%2所在的磁盘已满,数据库文件%1无法写入").arg(path, folder), nothingStored,
                    QStringLiteral("请在该磁盘上腾出空间后再做一次。"));
    case Fault::Damaged: return DamagedFileWords(path, nothingStored);
    case Fault::TooManyFiles:
        return told(QStringLiteral("本程序打开的文件太多,无法打开数据库文件%1").arg(path), nothingStored,
                    QStringLiteral("请关闭不用的窗口,或退出后重新启动本程序,再做一次。"));
    case Fault::Other: break;
    }
    return told(QStringLiteral("数据库文件%1操作失败").arg(path), nothingStored,
                QStringLiteral("原因已记入日志,请记下时间告诉系统管理员。"));
}

Fault FaultOf(int rc, int systemErrno, const QString& path, bool readOnlyHandle) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Fault::Busy;
    // The errno is that of the last system call that failed: it speaks only for a failure of one.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        if (systemErrno == EMFILE || systemErrno == ENFILE) return Fault::TooManyFiles;
        if (systemErrno == ENOSPC || systemErrno == EDQUOT) return Fault::DiskFull;
    }
    if (primary == SQLITE_FULL) return Fault::DiskFull;
    if (primary == SQLITE_IOERR) return Fault::DiskIo;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Fault::Damaged;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN && primary != SQLITE_PERM &&
        primary != SQLITE_AUTH && primary != SQLITE_NOTFOUND)
        return Fault::Other;
    switch (placeOf(path)) {
    case Place::FolderGone: return Fault::Unreachable;
    case Place::FolderUnreadable: return Fault::FolderUnreadable;
    case Place::FileGone: return Fault::Missing;
    case Place::FolderReadOnly: return Fault::FolderReadOnly;
    case Place::FileReadOnly: return Fault::FileReadOnly;
    case Place::Fine: break;
    }
    // The file and its folder look usable now: the errno of the failed call says which one refused.
    // A file moved or put in place of the one opened is found again when the action is done again.
    if (rc == SQLITE_READONLY_DBMOVED) return Fault::Unreachable;
    if (primary == SQLITE_READONLY)
        return rc == SQLITE_READONLY_DIRECTORY && !readOnlyHandle ? Fault::FolderReadOnly : Fault::FileReadOnly;
    switch (systemErrno) {
    case EACCES:
    case EPERM:
    case EROFS: return Fault::FolderReadOnly;
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT: return Fault::Unreachable;
    default: return Fault::Other;
    }
}

namespace {

// Whether a file's bytes begin as every SQLite database does.
bool looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return true;  // unreadable: nothing to tell from its bytes
    const QByteArray head = f.read(16);
    return head.size() < 16 ? f.size() == 0 : head == QByteArray("SQLite format 3", 16);
}

// Whether the disk holding the file's folder has hardly any room left. A failed change gave back
// the room its journal took, so this tells only a disk that stays full.
bool nearlyFull(const QString& path) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folderOf(path)).constData(), &fs) != 0) return false;
    const double free = double(fs.f_bavail) * double(fs.f_frsize), total = double(fs.f_blocks) * double(fs.f_frsize);
    return free < 1024.0 * 1024.0 || free < total / 200;
}

// Whether the file itself shows the failure SQLite reported on one of the connection's files.
bool showsFailure(int rc, const QString& file, bool readOnlyHandle) {
    switch (rc & 0xff) {
    case SQLITE_READONLY: return readOnlyHandle || placeOf(file) != Place::Fine;
    case SQLITE_FULL: return nearlyFull(file);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return !looksLikeDatabase(file);
    default: return placeOf(file) != Place::Fine;
    }
}

// Whether the statement names the schema as a prefix (lib.帐单表, "lib"."帐单表").
bool names(const QString& sql, const QString& schema) {
    for (const QString& prefix : {schema + '.', '"' + schema + "\".", '[' + schema + "]."}) {
        for (qsizetype at = sql.indexOf(prefix, 0, Qt::CaseInsensitive); at >= 0;
             at = sql.indexOf(prefix, at + 1, Qt::CaseInsensitive)) {
            const QChar before = at > 0 ? sql[at - 1] : QChar(' ');
            if (!before.isLetterOrNumber() && before != '_' && before != '.') return true;
        }
    }
    return false;
}

}  // namespace

QString Connection::failedFile(int rc, const QString& what, bool* readOnlyHandle) const {
    *readOnlyHandle = false;
    if (!attaching_.isEmpty()) return attaching_;
    struct Schema {
        QString name, file;
    };
    std::vector<Schema> named, others;
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(db_, i);
        if (!name) break;
        if (i == 1) continue;  // temp
        const char* file = sqlite3_db_filename(db_, name);
        if (!file || !*file) continue;  // in memory
        Schema s{QString::fromUtf8(name), i == 0 ? path_ : QString::fromUtf8(file)};
        (i > 0 && names(what, s.name) ? named : others).push_back(s);
    }
    named.insert(named.end(), others.begin(), others.end());
    if (named.empty()) return path_;
    const auto readOnly = [&](const Schema& s) { return sqlite3_db_readonly(db_, s.name.toUtf8().constData()) == 1; };
    if (named.size() > 1)
        for (const Schema& s : named)
            if (showsFailure(rc, s.file, readOnly(s))) {
                *readOnlyHandle = readOnly(s);
                return s.file;
            }
    *readOnlyHandle = readOnly(named.front());
    return named.front().file;
}

}  // namespace db
