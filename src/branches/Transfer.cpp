#include "branches/Transfer.h"

#include "common/DbFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace branches {
namespace {

const QStringList kDatabases{QStringLiteral("car"), QStringLiteral("lib")};

bool remoteNames(const TransferPlace& p, QStringList& folder) {
    if (!ServerFolder(p.folder, folder)) return false;
    if (!ftp::PlainName(p.remoteName)) return false;
    for (const QString& name : {"car" + p.remoteName + ".mdb", "lib" + p.remoteName + ".mdb", "move" + p.remoteName + ".txt"})
        if (!ftp::PlainName(name)) return false;
    return true;
}

// The tables the shipped schema gives the file.
QSet<QString> shippedTables(const QString& fileName) {
    QSet<QString> out;
    for (const DbFileInfo& f : DbFiles()) {
        if (f.fileName.compare(fileName, Qt::CaseInsensitive) != 0) continue;
        static const QRegularExpression re(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?([^\\s(\"]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(SchemaScript(f)); it.hasNext();) out.insert(it.next().captured(1).toLower());
    }
    return out;
}

bool holdsTables(const QString& path, const QString& fileName) {
    try {
        auto c = db::Connection::open(path);
        QSet<QString> have;
        for (auto& r : c->query("SELECT name FROM sqlite_master WHERE type='table'").rows) have.insert(r[0].toString().toLower());
        for (const QString& t : shippedTables(fileName))
            if (!have.contains(t)) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString decode(const QByteArray& bytes) {
    QStringDecoder gbk("GB18030");
    if (gbk.isValid()) return gbk.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

bool ServerFolder(const QString& folder, QStringList& parts) {
    parts = {QStringLiteral("www")};
    if (folder.isEmpty()) return true;
    if (!ftp::PlainName(folder)) return false;
    parts << folder;
    return true;
}

bool WriteStamp(const QString& localFolder) {
    const QDateTime at = QDateTime::currentDateTime();
    // Digits, "-" and ":" are the same bytes in GBK.
    const QByteArray text = (at.date().toString("yyyy-MM-dd") + "\r\n" + at.time().toString("HH:mm:ss") + "\r\n").toLatin1();
    QSaveFile f(localFolder + "move.txt");
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

QString ReadStamp(ftp::Client& client, const TransferPlace& p) {
    QStringList folder;
    if (p.remoteName.isEmpty() || !remoteNames(p, folder)) return {};
    const QString name = "move" + p.remoteName + ".txt";
    const QString fetched = p.localFolder + name, kept = p.localFolder + "move.txt";
    if (!client.fetch(folder, name, fetched)) return {};
    QFile::remove(kept);
    if (!QFile::rename(fetched, kept)) {
        QFile::remove(fetched);
        return {};
    }
    QFile f(kept);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = decode(f.read(4096));
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n|,"));
    const QStringList items = text.split(ends);
    return items.value(0) + "  " + items.value(1);
}

bool Upload(ftp::Client& client, const TransferPlace& p) {
    QStringList folder;
    if (!remoteNames(p, folder)) return false;
    QTemporaryDir scratch;  // private: the owner's alone
    if (!scratch.isValid()) return false;
    for (const QString& base : kDatabases) {
        // One consistent state of the file, while other workstations go on writing it.
        const QString copy = scratch.filePath(base + ".mdb");
        try {
            db::CopyDatabase(p.localFolder + base + ".mdb", copy);
        } catch (const std::exception&) {
            return false;
        }
        const bool sent = client.store(folder, copy, base + p.remoteName + ".mdb");
        QFile::remove(copy);
        if (!sent) return false;
    }
    if (!WriteStamp(p.localFolder)) return false;
    return client.store(folder, p.localFolder + "move.txt", "move" + p.remoteName + ".txt");
}

bool Download(ftp::Client& client, const TransferPlace& p) {
    QStringList folder;
    if (!remoteNames(p, folder)) return false;
    bool all = true;
    for (const QString& base : kDatabases) {
        const QString fetched = p.localFolder + base + p.remoteName + ".mdb";
        const QString live = p.localFolder + base + ".mdb";
        db::RemoveDatabaseFile(fetched);
        bool ok = client.fetch(folder, base + p.remoteName + ".mdb", fetched);
        if (ok) QFile::setPermissions(fetched, QFile::ReadOwner | QFile::WriteOwner);
        ok = ok && db::CheckDatabase(fetched).isEmpty() && holdsTables(fetched, base + ".mdb");
        if (ok) {
            try {
                // In one step under the live file's lock: no reader sees it half written.
                db::ReplaceDatabase(fetched, live);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        db::RemoveDatabaseFile(fetched);
        all = all && ok;
    }
    return all;
}

}  // namespace branches
