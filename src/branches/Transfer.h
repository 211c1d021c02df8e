#pragma once
// A branch's databases through the FTP server: car.mdb and lib.mdb of the local
// folder F travel as car<N>.mdb and lib<N>.mdb in /www/<folder> on the server, with
// the time stamp move<N>.txt sent last. An upload sends a consistent copy of each
// database under a temporary name and renames it once whole; a download takes a
// fetched file only when it is a sound database holding its file's tables, and
// writes it into the local database in one step. The names are plain names only.
#include "platform/ftp/Ftp.h"

#include <QString>
#include <QStringList>

namespace branches {

struct TransferPlace {
    QString localFolder;  // F, ending in "/"
    QString remoteName;   // N
    QString folder;       // the folder under /www/ on the server; empty: /www/ itself
};

// The server folder as plain names, or false when the folder is not a plain name.
bool ServerFolder(const QString& folder, QStringList& parts);

// The time stamp's text: the two items of move<N>.txt (an item ends at a line end or a
// comma) with two blanks between them; fetched into F/move<N>.txt, kept as F/move.txt.
// Empty when there is none.
QString ReadStamp(ftp::Client& client, const TransferPlace& place);
// car.mdb, lib.mdb, then the time stamp written and sent; false at the first failure.
bool Upload(ftp::Client& client, const TransferPlace& place);
// Each database fetched, checked and written over its local file; the other one is still
// fetched when one fails. True only when both arrived; a failed one is left as it was.
bool Download(ftp::Client& client, const TransferPlace& place);

// F/move.txt written anew with the time stamp of now: the date and the time, each ended
// by CR LF; false when it cannot be written whole.
bool WriteStamp(const QString& localFolder);

}  // namespace branches
