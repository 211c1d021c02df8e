#pragma once
// The FTP server of the branch exchange: rows 1 to 5 of 远程网络定义 (local.mdb). The
// one place where the password is sealed and opened: row 3 holds it sealed under a
// random key of this installation, kept in a file of the program folder that only its
// owner may read; a row without the seal's mark is an older plain password.
#include <QString>

namespace branches {

struct FtpSettings {
    QString server;    // row 1: host name or address
    QString user;      // row 2
    QString password;  // row 3, opened
    QString folder;    // row 4: the folder under /www/ on the server
    bool allowPlain = false;  // row 5 "1": a server without TLS may get the password in the clear
};

// The rows present of the five (a missing row reads as empty, plain FTP as not allowed); a
// sealed password that does not open under this installation's key reads as empty.
FtpSettings ReadFtpSettings();
// The five rows in one transaction, as typed, the password sealed; the rows present only.
// Throws on a database error, leaving every row as it was.
void StoreFtpSettings(const FtpSettings& s);

// The sealed form of a password (the key file made at the first seal), and the password
// a row holds: opened when sealed (empty when it does not open), else the row as it is.
QString SealPassword(const QString& password);
QString OpenPassword(const QString& row);
// The key file of this installation.
QString FtpKeyPath();

}  // namespace branches
