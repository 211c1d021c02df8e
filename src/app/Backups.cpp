#include "app/Backups.h"

#include "common/Paths.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cstdio>
#include <sqlite3.h>

namespace backups {

namespace {

const QString kColumns = QStringLiteral("编号, 备份日期, 备份时间, 操作员, 文件名称, 菜单表, 会员卡, car, local, 客户库, LocalUser, 收银表");

void removeDb(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

QString reason(int rc, sqlite3* db) {
    const char* m = db ? sqlite3_errmsg(db) : nullptr;
    return QString::fromUtf8(m && *m && rc != SQLITE_DONE ? m : sqlite3_errstr(rc));
}

// Copies every page of src into dst in one step, so the copy is one state of
// the source; waits while another connection holds a lock that is in the way.
void runBackup(sqlite3* dst, sqlite3* src, const QString& from, const QString& to, const QString& failText) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) throw db::Error(failText.arg(to, QString::fromUtf8(sqlite3_errmsg(dst))), to);
    int rc = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        rc = sqlite3_backup_step(b, -1);
        const int primary = rc & 0xff;
        if (rc == SQLITE_DONE || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= db::BusyTimeout() / 100) break;
        sqlite3_sleep(100);
    }
    const int frc = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xff;
        const QString why = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                                ? QStringLiteral("数据库文件正被其他工作站使用,请稍后再试")
                                : reason(rc, dst);
        throw db::Error(failText.arg(from, why), from, rc);
    }
    if (frc != SQLITE_OK) throw db::Error(failText.arg(to, reason(frc, dst)), to, frc);
}

// True only when the file is there but SQLite finds no sound database in it.
bool damaged(const QString& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, db::BusyTimeout());
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

}  // namespace

const std::vector<BackupFile>& Files() {
    static const std::vector<BackupFile> files{
        {"文件名称", "lib", &LibDbPath},          {"菜单表", "菜单表", &MenuDbPathVar},
        {"会员卡", "会员卡", &CardDbPath},        {"car", "car", &CarDbPath},
        {"local", "local", &LocalDbPath},         {"客户库", "客户库", &CustomerDbPath},
        {"LocalUser", "LocalUser", &LocalUserDbPath}, {"收银表", "收银表", &CashDbPath},
    };
    return files;
}

QString CopyPath(const BackupFile& f, qint64 n) {
    return ProgramFolder() + "/mdb/" + f.baseName + QString::number(n) + ".mdb";
}

db::Rows Catalogue() {
    return db::Connection::open(BackDbPath())->query("SELECT " + kColumns + " FROM 备份表 ORDER BY 编号");
}

int Count() { return db::Connection::open(BackDbPath())->scalar("SELECT count(*) FROM 备份表").toInt(); }

QString CheckDatabase(const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("找不到文件");
    try {
        auto c = db::Connection::open(path);
        QStringList found;
        for (const auto& r : c->query("PRAGMA integrity_check").rows) found << r[0].toString();
        if (found == QStringList{"ok"}) return {};
        return found.join("; ");
    } catch (const db::Error& e) {
        return e.message();
    }
}

void CopyDatabase(const QString& from, const QString& to) {
    const QString failText = QStringLiteral("数据库文件无法复制: %1 (%2)");
    auto src = db::Connection::open(from);
    removeDb(to);
    {
        auto dst = db::Connection::create(to);
        runBackup(dst->handle(), src->handle(), from, to, failText);
    }
    const QString why = CheckDatabase(to);
    if (!why.isEmpty()) throw db::Error(failText.arg(from, why), from);
}

void ReplaceDatabase(const QString& from, const QString& to) {
    const QString failText = QStringLiteral("数据库文件无法恢复: %1 (%2)");
    auto src = db::Connection::open(from);
    std::shared_ptr<db::Connection> dst;
    if (!QFileInfo::exists(to)) {
        dst = db::Connection::create(to);
    } else {
        try {
            dst = db::Connection::open(to);
        } catch (const db::Error&) {
            if (!damaged(to)) throw;  // busy or unreachable: leave it alone
        }
    }
    if (dst) {
        runBackup(dst->handle(), src->handle(), to, to, failText);
        return;
    }
    // The live file is no database any more: a checked copy beside it takes its place in one rename.
    const QString part = to + ".restore";
    CopyDatabase(from, part);
    QFile::remove(to + "-journal");
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        removeDb(part);
        throw db::Error(failText.arg(to, QStringLiteral("文件无法替换")), to);
    }
}

qint64 Take(const QString& operatorName) {
    auto cat = db::Connection::open(BackDbPath());
    // The row stays uncommitted until every copy is made, so a failed backup leaves no row.
    db::Transaction t(*cat);
    cat->exec("INSERT INTO 备份表 (备份日期, 备份时间, 操作员) VALUES (?, ?, ?)",
              {QDate::currentDate(), QTime::currentTime(), operatorName});
    const qint64 n = cat->lastInsertId();
    QStringList made;
    try {
        db::Params paths;
        for (const auto& f : Files()) paths.push_back(CopyPath(f, n));
        paths.push_back(n);
        cat->exec("UPDATE 备份表 SET 文件名称=?, 菜单表=?, 会员卡=?, car=?, local=?, 客户库=?, LocalUser=?, 收银表=? "
                  "WHERE 编号=?",
                  paths);
        for (const auto& f : Files()) {
            const QString to = CopyPath(f, n);
            made << to;
            CopyDatabase(f.livePath(), to);
        }
        t.commit();
    } catch (...) {
        for (const QString& p : made) removeDb(p);
        throw;
    }
    return n;
}

void Restore(qint64 n) {
    // Every copy must be sound before any live file is touched.
    for (const auto& f : Files()) {
        const QString p = CopyPath(f, n);
        const QString why = CheckDatabase(p);
        if (!why.isEmpty()) throw db::Error(QStringLiteral("备份文件不能使用: %1 (%2)").arg(p, why), p);
    }
    // The live files are kept aside first, so a restore that fails halfway puts back what it had
    // already replaced and the eight files never stem from two different times.
    std::vector<std::pair<QString, QString>> kept;  // live path, kept copy
    auto dropKept = [&] {
        for (auto& k : kept) removeDb(k.second);
    };
    try {
        for (const auto& f : Files()) {
            const QString live = f.livePath();
            if (!QFileInfo::exists(live) || !CheckDatabase(live).isEmpty()) continue;
            const QString keep = ProgramFolder() + "/mdb/" + QFileInfo(live).completeBaseName() + ".restore-keep";
            CopyDatabase(live, keep);
            kept.push_back({live, keep});
        }
    } catch (...) {
        dropKept();
        throw;
    }
    std::vector<QString> replaced;
    try {
        for (const auto& f : Files()) {
            ReplaceDatabase(CopyPath(f, n), f.livePath());
            replaced.push_back(f.livePath());
        }
    } catch (...) {
        for (const QString& live : replaced)
            for (auto& k : kept)
                if (k.first == live) {
                    try {
                        ReplaceDatabase(k.second, live);
                    } catch (...) {
                    }
                }
        dropKept();
        throw;
    }
    dropKept();
}

void Remove(qint64 n) {
    for (const auto& f : Files()) removeDb(CopyPath(f, n));
    try {
        db::Connection::open(BackDbPath())->exec("DELETE FROM 备份表 WHERE 编号=?", {n});
    } catch (const db::Error&) {
    }
}

int DropOldest(int keep) {
    const db::Rows r = Catalogue();
    const int extra = int(r.size()) - keep;
    for (int i = 0; i < extra; ++i) Remove(r.rows[std::size_t(i)][0].toLongLong());
    return std::max(0, extra);
}

void Compact(const QString& path) {
    const QString tmp = ProgramFolder() + "/mdb/tmp.mdb";
    const QString failText = QStringLiteral("数据库压缩失败: %1 (%2)");
    {
        auto c = db::Connection::open(path);
        // A tmp.mdb left by an earlier attempt is not needed: the file itself opened above.
        removeDb(tmp);
        c->exec("VACUUM INTO ?", {tmp});
    }
    const QString why = CheckDatabase(tmp);
    if (!why.isEmpty()) {
        removeDb(tmp);
        throw db::Error(failText.arg(path, why), path);
    }
    try {
        ReplaceDatabase(tmp, path);
    } catch (...) {
        removeDb(tmp);
        throw;
    }
    removeDb(tmp);
}

void Repair(const QString& path) {
    if (CheckDatabase(path).isEmpty()) return;
    db::Connection::open(path)->exec("REINDEX");
    const QString why = CheckDatabase(path);
    if (!why.isEmpty())
        throw db::Error(QStringLiteral("数据库文件已损坏,无法修复,请恢复备份: %1 (%2)").arg(path, why), path);
}

}  // namespace backups
