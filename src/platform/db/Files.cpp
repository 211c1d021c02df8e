#include "platform/db/Files.h"

#include "platform/Log.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

// SQLite's text for the log: the handle's own when it holds this failure (a copy step leaves none).
QString reason(int rc, sqlite3* db) {
    const bool own = db && rc != SQLITE_DONE && sqlite3_errcode(db) == rc;
    return QString::fromUtf8(own ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Which of the two files a failed copy step is about: a read of the source, or else the copy
// being written (a full disk, a folder that takes no file are always the copy's).
const QString& failedSide(int rc, const QString& from, const QString& to) {
    switch (rc) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return from;
    default: return to;
    }
}

// Copies every page of src into dst in one step, so the copy is one state of
// the source; waits while another connection holds a lock that is in the way.
void runBackup(sqlite3* dst, sqlite3* src, const QString& from, const QString& to) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        const int rc = sqlite3_errcode(dst);
        qCWarning(lcDb, "copying %s to %s cannot start: %s", qUtf8Printable(from), qUtf8Printable(to),
                  qUtf8Printable(reason(rc, dst)));
        throw Error(FaultOf(rc, sqlite3_system_errno(dst), to), to, rc, false);
    }
    int rc = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        rc = sqlite3_backup_step(b, -1);
        const int primary = rc & 0xff;
        if (rc == SQLITE_DONE || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= BusyTimeout() / 100) break;
        sqlite3_sleep(100);
    }
    const int systemErrno = sqlite3_system_errno(dst);
    const QString why = reason(rc, dst);
    const int frc = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const QString& file = failedSide(rc, from, to);
        qCWarning(lcDb, "copying %s to %s failed on %s: %s (%d, errno %d)", qUtf8Printable(from), qUtf8Printable(to),
                  qUtf8Printable(file), qUtf8Printable(why), rc, systemErrno);
        // A lock in the way is the source's: the copy is a new file nobody else has.
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw Error(Fault::Busy, from, rc, false);
        throw Error(FaultOf(rc, systemErrno, file), file, rc, false);
    }
    if (frc != SQLITE_OK) {
        qCWarning(lcDb, "copying %s to %s failed at its end: %s", qUtf8Printable(from), qUtf8Printable(to),
                  qUtf8Printable(reason(frc, dst)));
        throw Error(FaultOf(frc, sqlite3_system_errno(dst), to), to, frc, false);
    }
}

}  // namespace

void SetFileStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

void FileStep() {
    if (stepHook()) stepHook()();
}

void SyncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcDb, "%s not synced, it cannot be opened: %s", qUtf8Printable(path), std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0) {
        // Some network file systems take no sync of a folder: nothing is wrong then.
        if (errno == EINVAL) qCDebug(lcDb, "%s not synced: %s", qUtf8Printable(path), std::strerror(errno));
        else qCWarning(lcDb, "%s not synced: %s", qUtf8Printable(path), std::strerror(errno));
    }
    ::close(fd);
}

bool WriteNewFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) ::unlink(name.constData());
    return written;
}

void SyncFolderOf(const QString& path) { SyncPath(QFileInfo(path).absolutePath()); }

bool RenameOver(const QString& from, const QString& to) {
    SyncPath(from);
    FileStep();
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
    SyncFolderOf(to);
    FileStep();
    return true;
}

void RemoveDatabaseFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

bool IsDamaged(const QString& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        WaitForLocks(db, BusyTimeout());
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool Damaged(const Error& e) {
    const int primary = e.code() & 0xff;
    if (e.fault() == Fault::Damaged || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return true;
    // A failure raised without SQLite's code (while a file is being set up as it opens) is judged by the file.
    return e.code() == 0 && !e.path().isEmpty() && IsDamaged(e.path());
}

QString CheckDatabase(const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("找不到文件");
    try {
        auto c = Connection::open(path);
        QStringList found;
        for (const auto& r : c->query("PRAGMA integrity_check").rows) found << r[0].toString();
        if (found == QStringList{"ok"}) return {};
        qCWarning(lcDb, "%s fails its integrity check: %s", qUtf8Printable(path), qUtf8Printable(found.join("; ")));
        return QStringLiteral("完整性检查未通过,文件已损坏");
    } catch (const Error& e) {
        return e.message();
    }
}

void CopyDatabase(const QString& from, const QString& to) {
    auto src = Connection::open(from);
    RemoveDatabaseFile(to);
    {
        auto dst = Connection::create(to);
        runBackup(dst->handle(), src->handle(), from, to);
    }
    const QString why = CheckDatabase(to);
    if (!why.isEmpty()) {
        qCWarning(lcDb, "the copy %s of %s fails its check: %s", qUtf8Printable(to), qUtf8Printable(from),
                  qUtf8Printable(why));
        throw Error(Fault::Damaged, from, SQLITE_CORRUPT, false);
    }
}

void ReplaceDatabase(const QString& from, const QString& to) {
    auto src = Connection::open(from);
    std::shared_ptr<Connection> dst;
    if (!QFileInfo::exists(to)) {
        dst = Connection::create(to);
    } else {
        try {
            dst = Connection::open(to);
        } catch (const Error& e) {
            if (!IsDamaged(to)) throw;  // busy or unreachable: leave it alone
            qCWarning(lcDb, "%s is damaged, a checked copy takes its place: %s", qUtf8Printable(to), e.what());
        }
    }
    if (dst) {
        try {
            runBackup(dst->handle(), src->handle(), from, to);
            return;
        } catch (const Error& e) {
            // A connection kept open from before the damage opens without reading the file.
            if (!Damaged(e) || !IsDamaged(to)) throw;
            qCWarning(lcDb, "%s is damaged, a checked copy takes its place: %s", qUtf8Printable(to), e.what());
        }
        dst.reset();
    }
    // The live file is no database any more: a checked copy beside it takes its place in one rename.
    // Its journal goes first, so it is never played onto the new file.
    const QString part = to + ".restore";
    CopyDatabase(from, part);
    QFile::remove(to + "-journal");
    if (!RenameOver(part, to)) {
        RemoveDatabaseFile(part);
        throw Error(QStringLiteral("数据库文件无法恢复: %1 (文件无法替换)").arg(to), to);
    }
}

}  // namespace db
