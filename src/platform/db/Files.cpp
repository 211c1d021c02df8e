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

QString reason(int rc, sqlite3* db) {
    const char* m = db ? sqlite3_errmsg(db) : nullptr;
    return QString::fromUtf8(m && *m && rc != SQLITE_DONE ? m : sqlite3_errstr(rc));
}

// Copies every page of src into dst in one step, so the copy is one state of
// the source; waits while another connection holds a lock that is in the way.
void runBackup(sqlite3* dst, sqlite3* src, const QString& from, const QString& to, const QString& failText) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) throw Error(failText.arg(to, QString::fromUtf8(sqlite3_errmsg(dst))), to);
    int rc = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        rc = sqlite3_backup_step(b, -1);
        const int primary = rc & 0xff;
        if (rc == SQLITE_DONE || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= BusyTimeout() / 100) break;
        sqlite3_sleep(100);
    }
    const int frc = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xff;
        const QString why = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                                ? QStringLiteral("数据库文件正被其他工作站使用,请稍后再试")
                                : reason(rc, dst);
        throw Error(failText.arg(from, why), from, rc);
    }
    if (frc != SQLITE_OK) throw Error(failText.arg(to, reason(frc, dst)), to, frc);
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
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return true;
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
        return found.join("; ");
    } catch (const Error& e) {
        return e.message();
    }
}

void CopyDatabase(const QString& from, const QString& to) {
    const QString failText = QStringLiteral("数据库文件无法复制: %1 (%2)");
    auto src = Connection::open(from);
    RemoveDatabaseFile(to);
    {
        auto dst = Connection::create(to);
        runBackup(dst->handle(), src->handle(), from, to, failText);
    }
    const QString why = CheckDatabase(to);
    if (!why.isEmpty()) throw Error(failText.arg(from, why), from, SQLITE_CORRUPT);
}

void ReplaceDatabase(const QString& from, const QString& to) {
    const QString failText = QStringLiteral("数据库文件无法恢复: %1 (%2)");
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
            runBackup(dst->handle(), src->handle(), to, to, failText);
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
        throw Error(failText.arg(to, QStringLiteral("文件无法替换")), to);
    }
}

}  // namespace db
