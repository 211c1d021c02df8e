#include "app/Backups.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Files.h"
#include "platform/db/Schema.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QDateTime>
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

using db::RemoveDatabaseFile;
using db::RenameOver;
using db::SyncFolderOf;
using db::SyncPath;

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
        // The live file as it was; empty when it was missing or damaged (then set
        // aside, setAside), and then it keeps the backup's content when the others
        // are put back.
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

// A live file that fails its check is no state to go back to: its bytes (and its journal, should
// there be one) are kept beside the backups under a name that says so, for a technician to look at,
// and the backup takes its place. Returns the name.
QString setAside(const QString& live) {
    const QString to = ProgramFolder() + "/mdb/" + QFileInfo(live).completeBaseName() + "-损坏-" +
                       QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".mdb";
    RemoveDatabaseFile(to);
    const bool copied = QFile::copy(live, to) &&
                        (!QFileInfo::exists(live + "-journal") || QFile::copy(live + "-journal", to + "-journal"));
    if (!copied) {
        RemoveDatabaseFile(to);
        throw db::Error(QStringLiteral("损坏的数据库文件无法留存: %1,请检查 %2 的空间").arg(live, to), to);
    }
    SyncPath(to);
    SyncFolderOf(to);
    return to;
}

// Keeps a copy of the live file as it is, checked whole; a live file that fails the check is set
// aside instead and keeps nothing (the marker says so before any live file is replaced).
void keepLive(Marker& m, Marker::File& f) {
    const QString part = f.keep + ".part";
    try {
        CopyDatabase(f.live, part);
    } catch (const db::Error& e) {
        if (!db::Damaged(e)) throw;
        RemoveDatabaseFile(part);
        const QString aside = setAside(f.live);
        qCWarning(lcApp, "%s fails its check, set aside as %s before the restore of backup %lld: %s",
                  qUtf8Printable(f.live), qUtf8Printable(aside), qlonglong(m.backup), e.what());
        f.keep.clear();
        writeMarker(m);
        return;
    }
    if (!RenameOver(part, f.keep)) throw db::Error(QStringLiteral("数据库文件无法复制: %1").arg(f.keep), f.keep);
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
    // Cut off while the live files were being kept: none was replaced yet, and a damaged one among
    // the rest is set aside before it goes.
    for (auto& f : m->files)
        if (!f.keep.isEmpty() && !QFileInfo::exists(f.keep) && QFileInfo::exists(f.live)) keepLive(*m, f);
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
        m.files.push_back({live, p, QFileInfo::exists(live) ? keepPath(live) : QString()});
    }
    writeMarker(m);
    // The live files are kept aside first, so a restore that fails or is cut off halfway can put back what
    // it had already replaced and the eight files never stem from two different times. The copy is checked
    // whole: a live file damaged anywhere is set aside instead, and the backup replaces it all the same.
    try {
        for (auto& f : m.files)
            if (!f.keep.isEmpty()) keepLive(m, f);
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

std::optional<SoundBackup> NewestSoundBackup() {
    db::Rows cat;
    try {
        cat = Catalogue();
    } catch (const db::Error& e) {
        qCWarning(lcApp, "backup catalogue not read, no backup named: %s", e.what());
        return std::nullopt;
    }
    for (auto r = cat.rows.rbegin(); r != cat.rows.rend(); ++r) {
        const qint64 n = (*r)[0].toLongLong();
        bool sound = true;
        for (const auto& f : Files()) {
            const QString why = CheckDatabase(CopyPath(f, n));
            if (why.isEmpty()) continue;
            qCInfo(lcApp, "backup %lld passed over, its copy %s fails its check: %s", qlonglong(n),
                   qUtf8Printable(CopyPath(f, n)), qUtf8Printable(why));
            sound = false;
            break;
        }
        if (sound) return SoundBackup{n, (*r)[1].toString(), (*r)[2].toString()};
    }
    return std::nullopt;
}

QString DamagedFileWords(const QStringList& paths) { return DamagedFileWords(paths, NewestSoundBackup()); }

QString DamagedFileWords(const QStringList& paths, const std::optional<SoundBackup>& b) {
    QString words = QStringLiteral("数据库文件%1已损坏,不能再使用。\n").arg(paths.join(QStringLiteral("、")));
    bool backedUp = true;
    for (const QString& p : paths) {
        bool found = false;
        for (const auto& f : Files()) found = found || QFileInfo(f.livePath()).fileName() == QFileInfo(p).fileName();
        backedUp = backedUp && found;
    }
    if (!backedUp) return words + QStringLiteral("备份中没有这个文件,请与技术人员联系。");
    if (!b) return words + QStringLiteral("本工作站没有检查完好的备份,请与技术人员联系。");
    return words +
           QStringLiteral("最近一份检查完好的备份是第%1号备份(%2 %3),存放在本工作站的%4。\n"
                          "恢复:由有<系统设置>权限的人登入后,在“1.基本设置 → N.备份管理”中选中这份备份,按“恢复备份(H)”;"
                          "不能登入时,请在所有工作站退出本系统后,按说明书“备份与恢复”一页中“手工恢复”的步骤恢复。")
               .arg(b->number)
               .arg(b->date, b->time, ProgramFolder() + "/mdb");
}

QString DamagedFileWords(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (!d || !db::Damaged(*d) || d->path().isEmpty()) return {};
    return DamagedFileWords(QStringList{d->path()});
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
