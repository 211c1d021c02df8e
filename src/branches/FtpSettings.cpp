/*
 * Reads and stores the FTP settings by the position of their rows in local.mdb, and keeps a newly
 * stored password unreadable there. StoreFtpSettings seals it with libsodium's secretbox under the
 * key in ftp.key, and ReadFtpSettings opens it again. The key is made when a password is sealed
 * and no usable key is found. If that file is lost or replaced, a sealed row reads as an empty
 * password until one is stored anew.
 */
#include "branches/FtpSettings.h"

#include "common/Paths.h"
#include "common/Positional.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QByteArray>
#include <QFile>
#include <sodium.h>

namespace branches {
namespace {

const char* kTable = "远程网络定义";
const char* kColumn = "内容";
// Marks a sealed row: the base64 of nonce and box follows.
const QString kMark = QStringLiteral("sealed1:");

void startSodium() {
    // Run once per process and remembered. sodium_init gives 0 the first time and 1 when the
    // library was started already, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not start");
}

// The key, or empty when the file is missing or not a key.
QByteArray readKey() {
    QFile f(FtpKeyPath());
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) qCWarning(lcBranches, "%s cannot be read: %s", qUtf8Printable(f.fileName()), qUtf8Printable(f.errorString()));
        return {};
    }
    // One byte more than a key is asked for, so that a longer file shows: 32 bytes are a key, 31
    // or 33 are not.
    QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES)) return {};
    return key;
}

// A fresh key written whole under the owner's mode, then put in place.
QByteArray makeKey() {
    QByteArray key(int(crypto_secretbox_KEYBYTES), '\0');
    randombytes_buf(key.data(), std::size_t(key.size()));
    const QString tmp = FtpKeyPath() + ".new";
    // Both failures throw, so SealPassword never seals under a key that did not reach its file.
    if (!db::WriteNewFile(tmp, key, true)) throw std::runtime_error("the key file of the FTP password cannot be made");
    if (!db::RenameOver(tmp, FtpKeyPath())) {
        QFile::remove(tmp);
        throw std::runtime_error("the key file of the FTP password cannot be written");
    }
    return key;
}

}  // namespace

QString FtpKeyPath() { return ProgramFolder() + "/ftp.key"; }

QString SealPassword(const QString& password) {
    startSodium();
    QByteArray key = readKey();
    if (key.isEmpty()) key = makeKey();
    const QByteArray plain = password.toUtf8();
    // The nonce of 24 bytes, then 16 bytes of MAC, then the text: a password of 6 bytes in UTF-8
    // gives 46 bytes before base64.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce for each seal, since secretbox must not see one twice under the same key. The
    // same password therefore gives a different row each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          std::size_t(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(key.data(), std::size_t(key.size()));
    return kMark + QString::fromLatin1(out.toBase64());
}

QString OpenPassword(const QString& row) {
    if (!row.startsWith(kMark)) return row;
    startSodium();
    const QByteArray sealed = QByteArray::fromBase64(row.mid(kMark.size()).toLatin1());
    const int boxSize = sealed.size() - int(crypto_secretbox_NONCEBYTES);
    // 39 decoded bytes leave 39 - 24 = 15, less than a MAC; without this test the size of plain
    // below would be negative.
    if (boxSize < int(crypto_secretbox_MACBYTES)) return {};
    QByteArray key = readKey();
    if (key.isEmpty()) return {};
    QByteArray plain(boxSize - int(crypto_secretbox_MACBYTES), '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    // Opening checks the MAC, so a wrong key or an altered row ends as an empty string and not as
    // garbled text.
    const bool opened =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   std::size_t(boxSize), nonce, reinterpret_cast<const unsigned char*>(key.constData())) == 0;
    sodium_memzero(key.data(), std::size_t(key.size()));
    return opened ? QString::fromUtf8(plain) : QString();
}

FtpSettings ReadFtpSettings() {
    PositionalTable t(LocalDbPath(), kTable, kColumn);
    // Rows count from 1. A table of four rows gives an empty fifth text, and so allowPlain false.
    auto row = [&](int n) { return n <= t.rowCount() ? t.text(n) : QString(); };
    return {row(1), row(2), OpenPassword(row(3)), row(4), row(5) == QLatin1String("1")};
}

void StoreFtpSettings(const FtpSettings& s) {
    const QString sealed = SealPassword(s.password);  // before the transaction: it may make the key file
    db::UnitOfWork work(LocalDbPath());
    db::Connection& c = work.db();
    const QString table = db::QuotedName(kTable);
    const db::Rows ids = c.query(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 5").arg(table));
    const QString values[] = {s.server, s.user, sealed, s.folder, s.allowPlain ? QStringLiteral("1") : QStringLiteral("0")};
    // The n-th rowid in order takes the n-th value, and LIMIT 5 keeps i within values. With three
    // rows, only server, user and password are stored; no row is inserted.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        c.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(table, db::QuotedName(kColumn)),
               {values[i], ids.rows[i][0]});
    }
    work.commit();
}

}  // namespace branches
