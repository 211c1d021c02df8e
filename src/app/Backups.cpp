#include "app/Backups.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Files.h"
#include "platform/db/Schema.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <cstdio>
#include <optional>

namespace backups {

namespace {

const QString kColumns = QStringLiteral("编号, 备份日期, 备份时间, 操作员, 文件名称, 菜单表, 会员卡, car, local, 客户库, LocalUser, 收银表");

void step() { db::FileStep(); }

using db::IsDamaged;
using db::RemoveDatabaseFile;
using db::RenameOver;
using db::SyncFolderOf;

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
        qCDebug(lcApp, "backup %lld undone: %s", qlonglong(n), qUtf8Printable(CurrentFailure()));
        for (const QString& p : made) RemoveDatabaseFile(p);
        throw;
    }
    return n;
}

namespace {

// What a restore under way has to finish or undo. Each live file is written in
// place, in one transaction of its own rollback journal, so every file is always
// whole (a cut-off write is rolled back when the file is next opened) and other
// connections to it see the new content; only the set of eight needs the marker.
struct Marker {
    struct File {
        QString live;
        QString copy;  // the backup's copy
        // The live file as it was; empty when it was missing or no database, and
        // then it keeps the backup's content when the others are put back.
        QString keep;
    };
    qint64 backup = 0;
    bool back = false;  // decided to put the kept copies back
    std::vector<File> files;
};

const QString kMarkerFail = QStringLiteral("恢复记录无法写入: %1");

QString keepPath(const QString& live) {
    return ProgramFolder() + "/mdb/" + QFileInfo(live).completeBaseName() + ".restore-keep";
}

void writeMarker(const Marker& m) {
    QJsonArray files;
    for (const auto& f : m.files) files.append(QJsonObject{{"live", f.live}, {"copy", f.copy}, {"keep", f.keep}});
    const QByteArray text =
        QJsonDocument(QJsonObject{{"backup", m.backup}, {"back", m.back}, {"files", files}}).toJson();
    const QString path = RestoreMarkerPath();
    const QString part = path + ".part";
    if (!db::WriteNewFile(part, text)) throw db::Error(kMarkerFail.arg(part), part);
    if (!RenameOver(part, path)) throw db::Error(kMarkerFail.arg(path), path);
}

std::optional<Marker> readMarker() {
    const QString path = RestoreMarkerPath();
    QFile f(path);
    if (!f.exists()) return std::nullopt;
    const QString bad = QStringLiteral("恢复记录无法读取: %1");
    if (!f.open(QIODevice::ReadOnly)) throw db::Error(bad.arg(path), path);
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    Marker m;
    m.backup = o.value("backup").toInteger();
    m.back = o.value("back").toBool();
    for (const auto& v : o.value("files").toArray()) {
        const QJsonObject e = v.toObject();
        m.files.push_back({e.value("live").toString(), e.value("copy").toString(), e.value("keep").toString()});
    }
    if (m.files.size() != Files().size()) throw db::Error(bad.arg(path), path);
    return m;
}

// The marker goes before the kept copies: while it is there they are all still needed.
void finish(const Marker& m) {
    if (QFile::remove(RestoreMarkerPath())) SyncFolderOf(RestoreMarkerPath());
    step();
    for (const auto& f : m.files)
        if (!f.keep.isEmpty()) {
            RemoveDatabaseFile(f.keep);
            RemoveDatabaseFile(f.keep + ".part");
            step();
        }
}

// Kept copies of a restore that ended before its marker was written, or after it was removed.
void dropStrayKeeps() {
    const QDir mdb(ProgramFolder() + "/mdb");
    for (const QString& name : mdb.entryList({"*.restore-keep", "*.restore-keep.part", "*.restore-keep*-journal"},
                                             QDir::Files))
        QFile::remove(mdb.filePath(name));
}

void replaceAll(const Marker& m) {
    for (const auto& f : m.files) {
        ReplaceDatabase(f.copy, f.live);
        step();
    }
}

// Writes the kept copies of the first `count` files back; a kept copy that is
// not there was never finished, and its live file was not yet touched.
void putBack(const Marker& m, std::size_t count) {
    for (std::size_t i = 0; i < count && i < m.files.size(); ++i) {
        const auto& f = m.files[i];
        if (f.keep.isEmpty() || !QFileInfo::exists(f.keep)) continue;
        const QString why = CheckDatabase(f.keep);
        if (!why.isEmpty()) throw db::Error(QStringLiteral("恢复前的数据无法使用: %1 (%2)").arg(f.keep, why), f.keep);
        ReplaceDatabase(f.keep, f.live);
        step();
    }
}

}  // namespace

QString RestoreMarkerPath() { return ProgramFolder() + "/mdb/restore.marker"; }

void SetStepHook(std::function<void()> hook) { db::SetFileStepHook(std::move(hook)); }

Recovery RecoverRestore() {
    QFile::remove(RestoreMarkerPath() + ".part");
    std::optional<Marker> m = readMarker();
    if (!m) {
        dropStrayKeeps();
        return Recovery::None;
    }
    bool forward = !m->back;
    for (const auto& f : m->files)
        if (forward && !CheckDatabase(f.copy).isEmpty()) forward = false;
    if (forward) {
        replaceAll(*m);
        finish(*m);
        return Recovery::Finished;
    }
    if (!m->back) {
        m->back = true;
        writeMarker(*m);
    }
    putBack(*m, m->files.size());
    finish(*m);
    return Recovery::PutBack;
}

void RecoverRestoreAtStart() {
    Recovery r = Recovery::None;
    try {
        r = RecoverRestore();
    } catch (const db::Error& e) {
        throw db::Error(QStringLiteral("上次恢复数据未完成,现在无法处理,请稍后再启动程序。\n") + e.message(), e.path(),
                        e.code());
    }
    if (r == Recovery::Finished)
        ui::Msg(QStringLiteral("上次恢复数据未完成,已完成恢复。"), QStringLiteral("提示"), ui::Icon::Information);
    else if (r == Recovery::PutBack)
        ui::Msg(QStringLiteral("上次恢复数据未完成,已还原为恢复前的数据。"), QStringLiteral("提示"),
                ui::Icon::Information);
}

void Restore(qint64 n) {
    // A restore cut off earlier is settled first: its kept copies are the only way back.
    RecoverRestore();
    // Every copy must be sound before any live file is touched.
    Marker m;
    m.backup = n;
    for (const auto& f : Files()) {
        const QString p = CopyPath(f, n);
        const QString why = CheckDatabase(p);
        if (!why.isEmpty()) throw db::Error(QStringLiteral("备份文件不能使用: %1 (%2)").arg(p, why), p);
        const QString live = f.livePath();
        // A backup a newer build made is refused whole, as its live files would be.
        if (const DbFileInfo* info = DbFileNamed(QFileInfo(live).fileName()))
            db::RefuseNewer(p, SchemaScript(*info), db::FileKind::Backup);
        // A file that is busy is kept all the same: copying it waits, or fails before anything changed.
        const bool usable = QFileInfo::exists(live) && !IsDamaged(live);
        m.files.push_back({live, p, usable ? keepPath(live) : QString()});
    }
    writeMarker(m);
    // The live files are kept aside first, so a restore that fails or is cut off halfway can put back what
    // it had already replaced and the eight files never stem from two different times.
    try {
        for (const auto& f : m.files) {
            if (f.keep.isEmpty()) continue;
            const QString part = f.keep + ".part";
            CopyDatabase(f.live, part);
            if (!RenameOver(part, f.keep)) throw db::Error(QStringLiteral("数据库文件无法复制: %1").arg(f.keep), f.keep);
        }
    } catch (...) {
        qCDebug(lcApp, "restore stopped before replacing a file: %s", qUtf8Printable(CurrentFailure()));
        finish(m);
        throw;
    }
    std::size_t replaced = 0;
    try {
        for (const auto& f : m.files) {
            ReplaceDatabase(f.copy, f.live);
            ++replaced;
            step();
        }
    } catch (...) {
        // Put back within this process; what cannot be put back now is settled at the next start.
        qCDebug(lcApp, "restore stopped after %zu files, putting them back: %s", replaced, qUtf8Printable(CurrentFailure()));
        try {
            m.back = true;
            writeMarker(m);
            putBack(m, replaced);
            finish(m);
        } catch (...) {
            qCWarning(lcApp, "putting back the files of a failed restore failed, left to the next start: %s",
                      qUtf8Printable(CurrentFailure()));
        }
        throw;
    }
    finish(m);
}

void Remove(qint64 n) {
    for (const auto& f : Files()) RemoveDatabaseFile(CopyPath(f, n));
    try {
        db::Connection::open(BackDbPath())->exec("DELETE FROM 备份表 WHERE 编号=?", {n});
    } catch (const db::Error& e) {
        qCWarning(lcApp, "backup %lld not removed from 备份表: %s", qlonglong(n), e.what());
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
        RemoveDatabaseFile(tmp);
        c->exec("VACUUM INTO ?", {tmp});
    }
    const QString why = CheckDatabase(tmp);
    if (!why.isEmpty()) {
        RemoveDatabaseFile(tmp);
        throw db::Error(failText.arg(path, why), path);
    }
    try {
        ReplaceDatabase(tmp, path);
    } catch (...) {
        qCDebug(lcApp, "compacting %s undone: %s", qUtf8Printable(path), qUtf8Printable(CurrentFailure()));
        RemoveDatabaseFile(tmp);
        throw;
    }
    RemoveDatabaseFile(tmp);
}

void Repair(const QString& path) {
    if (CheckDatabase(path).isEmpty()) return;
    db::Connection::open(path)->exec("REINDEX");
    const QString why = CheckDatabase(path);
    if (!why.isEmpty())
        throw db::Error(QStringLiteral("数据库文件已损坏,无法修复,请恢复备份: %1 (%2)").arg(path, why), path);
}

}  // namespace backups
