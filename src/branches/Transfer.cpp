/*
 * Moves a branch's car.mdb and lib.mdb to and from the FTP server as a pair that belongs together.
 * Upload sends copies under unfinished names and renames them once all have arrived, the stamp
 * last; the stamp lists size and SHA-256 of both databases. Download takes only files that match
 * the stamp, lays them beside the local ones, writes a marker and then replaces the local files.
 * SettleDownload, called first by Download and also by SettleDownloadsAtStart, finishes a
 * replacement that left a marker and drops fetched files that have none.
 */
#include "branches/Transfer.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace branches {
namespace {

const QStringList kDatabases{QStringLiteral("car"), QStringLiteral("lib")};
const char* kFetched = ".download";  // car.mdb.download beside car.mdb

// Returned by reference, so SetTransferStepHook can assign through it. While it is empty, step
// does nothing.
std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
void step(const QString& what) {
    if (stepHook()) stepHook()(what);
}

void tell(QString* why, const QString& text) {
    // Null is allowed for callers that show no reason, as ReadStamp does.
    if (why) *why = text;
}

bool remoteNames(const TransferPlace& p, QStringList& folder, QString* why) {
    if (!ServerFolder(p.folder, folder)) {
        tell(why, QStringLiteral("不能用作服务器目录名: ") + p.folder);
        return false;
    }
    // Each name made from the remote name is checked, not only the remote name: A also stands for
    // carA.mdb, libA.mdb and moveA.txt. The message gives the remote name, the part that can be
    // corrected.
    for (const QString& name : {p.remoteName, "car" + p.remoteName + ".mdb", "lib" + p.remoteName + ".mdb", "move" + p.remoteName + ".txt"})
        if (!ftp::PlainName(name)) {
            tell(why, QStringLiteral("不能用作服务器文件名: ") + p.remoteName);
            return false;
        }
    return true;
}

// The marker: one line per file, the fetched file's name and the local file's name.
using Pairs = std::vector<std::pair<QString, QString>>;

std::optional<Pairs> readMarker(const QString& folder) {
    QFile f(DownloadMarkerPath(folder));
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) qCWarning(lcBranches, "%s cannot be read: %s", qUtf8Printable(f.fileName()), qUtf8Printable(f.errorString()));
        return std::nullopt;
    }
    Pairs pairs;
    // A good line is car.mdb.download, a tab, car.mdb. The newline at the end of the text leaves
    // an empty last piece, which has no two parts and is skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split('\t');
        // Only the names a download writes: nothing outside the folder is ever touched.
        if (parts.size() != 2 || !ftp::PlainName(parts[0]) || !ftp::PlainName(parts[1]) ||
            parts[0] != parts[1] + QString::fromLatin1(kFetched))
            continue;
        pairs.emplace_back(parts[0], parts[1]);
    }
    return pairs;
}

bool writeMarker(const QString& folder, const Pairs& pairs) {
    // Written under another name and renamed, so a marker found under its own name is complete. It
    // decides that a cut-off download is finished and not dropped, so it may be written only after
    // both fetched files have passed their checks.
    const QString part = DownloadMarkerPath(folder) + ".part";
    QByteArray text;
    for (const auto& [fetched, live] : pairs) text += (fetched + '\t' + live + '\n').toUtf8();
    QFile f(part);
    // flush belongs to the test: QFile buffers, and a full disk may show only when the buffer is
    // written out.
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush();
    f.close();
    if (written && db::RenameOver(part, DownloadMarkerPath(folder))) return true;
    QFile::remove(part);
    return false;
}

// Each fetched file of the marker written over its local file, then removed: a fetched
// file no longer there was written already. The marker goes last.
void finishPairs(const QString& folder, const Pairs& pairs) {
    // Can be run again from the top. Cut after car.mdb.download was removed, the next run skips it
    // and goes on to lib.mdb; cut just before the removal, it writes the same content over car.mdb
    // once more.
    for (const auto& [fetched, live] : pairs) {
        if (!QFileInfo::exists(folder + fetched)) continue;
        // Under the local file's lock in one transaction: a cut leaves its old content.
        db::ReplaceDatabase(folder + fetched, folder + live);
        step("replaced " + live);
        // Removed only after the replacement; the other way round, a cut between the two would
        // lose the fetched data.
        db::RemoveDatabaseFile(folder + fetched);
        step("removed " + fetched);
    }
    // Not reached when a replacement throws, so the marker is still there for the next run.
    QFile::remove(DownloadMarkerPath(folder));
    db::SyncFolderOf(DownloadMarkerPath(folder));
}

void removeFetched(const QString& folder) {
    for (const QString& base : kDatabases) db::RemoveDatabaseFile(folder + base + ".mdb" + kFetched);
}

// The tables the shipped schema gives the file.
QSet<QString> shippedTables(const QString& fileName) {
    QSet<QString> out;
    for (const DbFileInfo& f : DbFiles()) {
        if (f.fileName.compare(fileName, Qt::CaseInsensitive) != 0) continue;
        // Takes the name after an optional IF NOT EXISTS and an optional opening quote: CREATE
        // TABLE "Abc" ( gives abc. Lower case, because holdsTables lowers the names it looks up.
        static const QRegularExpression re(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?([^\\s(\"]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(SchemaScript(f)); it.hasNext();) out.insert(it.next().captured(1).toLower());
    }
    return out;
}

// Every shipped table has to be there, while further tables do no harm. A file that cannot be
// opened or queried counts as not holding them.
bool holdsTables(const QString& path, const QString& fileName) {
    try {
        auto c = db::Connection::open(path);
        QSet<QString> have;
        for (auto& r : c->query("SELECT name FROM sqlite_master WHERE type='table'").rows) have.insert(r[0].toString().toLower());
        for (const QString& t : shippedTables(fileName))
            if (!have.contains(t)) return false;
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcBranches, "tables of %s not read: %s", qUtf8Printable(path), e.what());
        return false;
    }
}

QByteArray encode(const QString& text) {
    // decode makes the same choice of codec, so text survives the round trip. Latin-1 cannot hold
    // Chinese characters, but dates, digits and ASCII names give the same bytes either way.
    QStringEncoder gbk("GB18030");
    if (gbk.isValid()) return gbk.encode(text);
    return text.toLatin1();
}

QString decode(const QByteArray& bytes) {
    QStringDecoder gbk("GB18030");
    if (gbk.isValid()) return gbk.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

bool ServerFolder(const QString& folder, QStringList& parts) {
    // An empty folder means www itself, and abc gives the parts www and abc. After a refusal parts
    // holds www alone, so the result has to be tested before parts is used.
    parts = {QStringLiteral("www")};
    if (folder.isEmpty()) return true;
    if (!ftp::PlainName(folder)) return false;
    parts << folder;
    return true;
}

std::optional<Vouched> Fingerprint(const QString& name, const QString& path) {
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file through the device, so a large database is not held in memory whole.
    // The hex digest has 64 lower-case characters, the form VouchedBy gives back, so the two can
    // be compared.
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) return std::nullopt;
    return Vouched{name, f.size(), hash.result().toHex()};
}

QByteArray StampBytes(const std::vector<Vouched>& pair, const QDateTime& at) {
    QString text = at.date().toString("yyyy-MM-dd") + "\r\n" + at.time().toString("HH:mm:ss") + "\r\n";
    for (const Vouched& v : pair) text += v.name + '\t' + QString::number(v.size) + '\t' + QString::fromLatin1(v.sha256) + "\r\n";
    return encode(text);
}

std::vector<Vouched> VouchedBy(const QByteArray& stamp) {
    std::vector<Vouched> out;
    const QStringList lines = decode(stamp).split(QStringLiteral("\r\n"));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split('\t');
        bool number = false;
        // value(1) of a line without tabs is an empty text, which is no number, so the piece after
        // the last line end is skipped. A stamp of date and time alone vouches for nothing.
        const qint64 size = parts.value(1).toLongLong(&number);
        if (parts.size() == 3 && number && parts[2].size() == 64) out.push_back({parts[0], size, parts[2].toLatin1().toLower()});
    }
    return out;
}

QString NotWholeMessage(const QString& branch) {
    return QStringLiteral("分店%1的数据上传不完整,请分店重新上传").arg(branch);
}

QString UploadingMessage(const QString& branch) {
    return QStringLiteral("分店%1的数据正在上传,请稍后再下载 (上传如已中断,请分店重新上传)").arg(branch);
}

bool WriteStamp(const QString& localFolder, const std::vector<Vouched>& pair) {
    const QByteArray text = StampBytes(pair, QDateTime::currentDateTime());
    // QSaveFile replaces move.txt only at commit, so a failed write leaves the earlier stamp as it
    // was.
    QSaveFile f(localFolder + "move.txt");
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

QString ReadStamp(ftp::Client& client, const TransferPlace& p) {
    QStringList folder;
    // Without a remote name there is no stamp to ask for. The null keeps a refused name silent:
    // the caller just shows no date.
    if (p.remoteName.isEmpty() || !remoteNames(p, folder, nullptr)) return {};
    const QString name = "move" + p.remoteName + ".txt";
    const QString fetched = p.localFolder + name, kept = p.localFolder + "move.txt";
    // Fetched under the server's name first, so a failed fetch leaves the earlier move.txt alone.
    // That file is then removed because QFile::rename does not overwrite.
    if (!client.fetch(folder, name, fetched)) return {};
    QFile::remove(kept);
    if (!QFile::rename(fetched, kept)) {
        QFile::remove(fetched);
        return {};
    }
    return StampText(p.localFolder);
}

QString StampText(const QString& localFolder) {
    QFile f(localFolder + "move.txt");
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) qCWarning(lcBranches, "%s cannot be read: %s", qUtf8Printable(f.fileName()), qUtf8Printable(f.errorString()));
        return {};
    }
    const QString text = decode(f.read(4096));
    // The pair of carriage return and newline stands first, so a Windows line end splits once and
    // puts no empty item between date and time.
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n|,"));
    const QStringList items = text.split(ends);
    return items.value(0) + "  " + items.value(1);
}

bool Upload(ftp::Client& client, const TransferPlace& p, QString* why) {
    QStringList folder;
    if (!remoteNames(p, folder, why)) return false;
    // The first two run parallel to kDatabases and the third is the stamp. The renames at the end
    // follow this order, so the stamp has to stay last.
    const QStringList names{"car" + p.remoteName + ".mdb", "lib" + p.remoteName + ".mdb", "move" + p.remoteName + ".txt"};
    auto failed = [&] {
        tell(why, client.lastError());
        return false;
    };
    // What an upload cut off left on the server goes first.
    for (const QString& name : names)
        if (!client.removeUnfinished(folder, name)) return failed();
    step("removed leftovers");
    QTemporaryDir scratch;  // private: the owner's alone
    if (!scratch.isValid()) {
        tell(why, QStringLiteral("无法建立临时目录"));
        return false;
    }
    std::vector<Vouched> pair;
    for (int i = 0; i < kDatabases.size(); ++i) {
        const QString local = p.localFolder + kDatabases[i] + ".mdb";
        if (!QFileInfo(local).isFile()) {
            tell(why, QStringLiteral("找不到本地文件 ") + local);
            return false;
        }
        // One consistent state of the file, while other workstations go on writing it.
        const QString copy = scratch.filePath(kDatabases[i] + ".mdb");
        try {
            db::CopyDatabase(local, copy);
        } catch (const db::Error& e) {
            tell(why, e.message());
            return false;
        }
        // Taken from the copy, the very bytes that are sent, since the live file may have changed
        // again. It is recorded under the server's name, the one Download looks for.
        const std::optional<Vouched> sent = Fingerprint(names[i], copy);
        if (!sent) {
            tell(why, copy + QStringLiteral(": 无法读取"));
            return false;
        }
        pair.push_back(*sent);
        // The unfinished name leaves the files of the last complete upload untouched on the server
        // until the renames.
        const bool put = client.put(folder, copy, ftp::Client::UnfinishedName(names[i]));
        // Removed whether sent or not, so the scratch folder holds one database at a time.
        QFile::remove(copy);
        if (!put) return failed();
        step("sent " + names[i]);
    }
    // The new stamp waits beside them under its temporary name: from the first rename to the last,
    // the old stamp vouches for neither new file and the unfinished one says an upload is under way.
    if (!WriteStamp(p.localFolder, pair)) {
        tell(why, p.localFolder + QStringLiteral("move.txt: 无法写入"));
        return false;
    }
    if (!client.put(folder, p.localFolder + "move.txt", ftp::Client::UnfinishedName(names[2]))) return failed();
    step("sent " + names[2]);
    // All three whole on the server before any takes its name, the stamp last.
    for (const QString& name : names) {
        // Cut after the first rename, the server holds the new carA.mdb beside the old stamp. The
        // digests no longer agree, and Download refuses the pair until a later upload completes.
        if (!client.rename(folder, ftp::Client::UnfinishedName(name), name)) return failed();
        step("renamed " + name);
    }
    return true;
}

bool Download(ftp::Client& client, const TransferPlace& p, QString* why) {
    QStringList folder;
    if (!remoteNames(p, folder, why)) return false;
    const QString& f = p.localFolder;
    try {
        // An earlier download is finished or cleared first, since this one uses the same file
        // names and the same marker.
        SettleDownload(f);
    } catch (const db::Error& e) {
        tell(why, e.message());
        return false;
    }
    // The stamp first: a pair it does not vouch for is a cut-off upload, or one under way.
    std::vector<Vouched> vouched;
    {
        // The stamp goes to a private folder, so the local move.txt keeps its content. When none
        // can be fetched, vouched stays empty and the loop below reports the pair as not whole;
        // only a refused folder is told as such.
        QTemporaryDir scratch;
        const QString stamp = scratch.filePath("move.txt");
        QFile read(stamp);
        if (scratch.isValid() && client.fetch(folder, "move" + p.remoteName + ".txt", stamp) && read.open(QIODevice::ReadOnly))
            vouched = VouchedBy(read.read(1 << 16));
        else if (client.refusedFolder()) {
            tell(why, client.lastError());
            return false;
        }
    }
    // A pair the stamp does not vouch for: an upload under way while the server holds its
    // unfinished files, else one cut off before it ended.
    const auto notWhole = [&] {
        // Messages name the branch, or the remote name when it has none. The listing only chooses
        // between the two wordings, so a failed listing falls back to the general one.
        const QString branch = p.branch.isEmpty() ? p.remoteName : p.branch;
        QStringList held;
        if (!client.list(folder, held)) {
            qCWarning(lcBranches, "the server folder of branch %s not listed: %s", qUtf8Printable(branch),
                      qUtf8Printable(client.lastError()));
            return NotWholeMessage(branch);
        }
        for (const QString& name : {"car" + p.remoteName + ".mdb", "lib" + p.remoteName + ".mdb", "move" + p.remoteName + ".txt"})
            if (held.contains(ftp::Client::UnfinishedName(name))) return UploadingMessage(branch);
        return NotWholeMessage(branch);
    };
    QStringList problems;
    Pairs pairs;
    for (const QString& base : kDatabases) {
        const QString live = base + ".mdb", fetched = live + kFetched, name = base + p.remoteName + ".mdb";
        const auto stamped = std::find_if(vouched.begin(), vouched.end(), [&](const Vouched& v) { return v.name == name; });
        if (stamped == vouched.end()) {
            // Replaces the problems gathered so far and ends the loop: without a matching stamp
            // the other file is of no use.
            problems = QStringList{notWhole()};
            break;
        }
        db::RemoveDatabaseFile(f + fetched);
        if (!client.fetch(folder, name, f + fetched)) {
            // Goes on to the other database, so that the troubles of both can be told at once.
            problems << client.lastError();
            continue;
        }
        // The fetched database waits beside the live one, readable by its owner only.
        QFile::setPermissions(f + fetched, QFile::ReadOwner | QFile::WriteOwner);
        // Also catches an upload that renamed its files after the stamp was fetched. A file that
        // cannot be read gives nullopt, which is unequal too.
        if (Fingerprint(name, f + fetched) != *stamped) {
            problems = QStringList{notWhole()};
            break;
        }
        // The digest shows only that the file is the one uploaded; whether it is a sound database
        // with the tables of car.mdb or lib.mdb is asked here.
        QString bad = db::CheckDatabase(f + fetched);
        if (bad.isEmpty() && !holdsTables(f + fetched, live)) bad = QStringLiteral("不是 %1 的数据库").arg(live);
        if (!bad.isEmpty()) {
            problems << name + ": " + bad;
            db::RemoveDatabaseFile(f + fetched);
            continue;
        }
        // On disk before the marker is written: after a power cut, a marker must not lead
        // finishPairs to a file whose content was lost.
        db::SyncPath(f + fetched);
        pairs.emplace_back(fetched, live);
        step("fetched " + live);
    }
    // Both or neither: one that did not come leaves the other unused.
    if (!problems.isEmpty()) {
        removeFetched(f);
        tell(why, problems.join("; "));
        return false;
    }
    // The turning point of a download: cut before this, SettleDownload drops the fetched files;
    // cut after it, it puts them in place.
    if (!writeMarker(f, pairs)) {
        removeFetched(f);
        tell(why, DownloadMarkerPath(f) + QStringLiteral(": 无法写入"));
        return false;
    }
    step("marker");
    try {
        finishPairs(f, pairs);
    } catch (const db::Error& e) {
        // The marker stays: the next download or the next start finishes the pair.
        tell(why, e.message() + QStringLiteral(" (下次启动程序时完成)"));
        return false;
    }
    return true;
}

QString DownloadMarkerPath(const QString& localFolder) { return localFolder + "download.pair"; }

QStringList DownloadLeftovers(const QString& localFolder) {
    QStringList out;
    QStringList names{"download.pair", "download.pair.part"};
    // SQLite names a rollback journal after its database with -journal added, so one lying beside
    // a fetched file counts as a leftover too.
    for (const QString& base : kDatabases) names << base + ".mdb" + kFetched << base + ".mdb" + kFetched + "-journal";
    for (const QString& n : names)
        if (QFileInfo::exists(localFolder + n)) out << n;
    return out;
}

Settled SettleDownload(const QString& localFolder) {
    // With an empty folder the names below would be relative and touch files in the current
    // directory.
    if (localFolder.isEmpty()) return Settled::Nothing;
    // A .part is a marker that was never put in place, so it decides nothing. Removed before the
    // leftovers are counted, it gives Nothing when it was all there was.
    QFile::remove(DownloadMarkerPath(localFolder) + ".part");
    const std::optional<Pairs> pairs = readMarker(localFolder);
    if (pairs) {
        finishPairs(localFolder, *pairs);
        return Settled::Finished;
    }
    // Looked up before the removal, after which Dropped and Nothing could no longer be told apart.
    const bool any = !DownloadLeftovers(localFolder).isEmpty();
    removeFetched(localFolder);
    return any ? Settled::Dropped : Settled::Nothing;
}

QString SettleDownloadsAtStart() {
    QStringList folders{ProgramFolder() + "/mdb/"};
    if (QFileInfo::exists(LocalDbPath())) {
        try {
            for (auto& r : db::Connection::open(LocalDbPath())->query("SELECT 数据库路径 FROM 分店表").rows)
                if (!r[0].toString().isEmpty()) folders << r[0].toString() + "/mdb/";
        } catch (const db::Error& e) {
            // No branch table yet: the program folder only.
            qCWarning(lcBranches, "分店表 not read, downloads settled in the program folder only: %s", e.what());
        }
    }
    // Branches may share a path, or name the program folder; each folder is settled and told once.
    folders.removeDuplicates();
    QStringList told;
    for (const QString& f : folders) {
        // A branch's folder may not be there at the moment; it is passed over without a message.
        if (!QFileInfo(f).isDir()) continue;
        const QString head = QStringLiteral("上次下载到%1的数据库未完成,").arg(f);
        // Caught inside the loop, so a folder that cannot be settled now does not keep the others
        // from their turn.
        try {
            switch (SettleDownload(f)) {
            case Settled::Finished:
                told << head + QStringLiteral("已完成替换: car.mdb 和 lib.mdb 都是下载的数据。");
                break;
            case Settled::Dropped:
                told << head + QStringLiteral("已删除下载了一半的文件: car.mdb 和 lib.mdb 都未改变。");
                break;
            case Settled::Nothing:
                break;
            }
        } catch (const db::Error& e) {
            told << head + QStringLiteral("现在无法完成,下次启动时再完成: ") + e.message();
        }
    }
    return told.join('\n');
}

// An empty function switches the steps off again, because step tests the hook before calling it.
void SetTransferStepHook(std::function<void(const QString& step)> hook) { stepHook() = std::move(hook); }

}  // namespace branches
