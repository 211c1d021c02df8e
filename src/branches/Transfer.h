#pragma once
// A branch's databases through the FTP server: car.mdb and lib.mdb of the local
// folder F travel as car<N>.mdb and lib<N>.mdb in /www/<folder> on the server, with
// the time stamp move<N>.txt sent last. An upload first removes what an upload cut
// off left on the server, then sends a consistent copy of each database under a
// temporary name and renames it once whole. A download fetches both databases beside
// the local ones and takes them only when both are sound databases holding their
// file's tables; a marker naming the pair is written before either local file is
// touched, so a download cut off anywhere is finished (marker) or undone (no marker)
// by the next start: the two local files are both old or both new. The names are
// plain names only. A failure says why in `why`: the file or folder and the server's reply.
#include "platform/ftp/Ftp.h"

#include <QString>
#include <QStringList>
#include <functional>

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
// The time stamp's text as F/move.txt holds it; empty when there is none.
QString StampText(const QString& localFolder);
// car.mdb, lib.mdb, then the time stamp written and sent; false at the first failure.
bool Upload(ftp::Client& client, const TransferPlace& place, QString* why = nullptr);
// Both databases fetched and checked, then both written over their local files as one
// step; when either cannot be fetched or is unsound neither local file changes.
bool Download(ftp::Client& client, const TransferPlace& place, QString* why = nullptr);

// F/move.txt written anew with the time stamp of now: the date and the time, each ended
// by CR LF; false when it cannot be written whole.
bool WriteStamp(const QString& localFolder);

// What a download cut off in the folder F left: the pair its marker names written over
// the local files (Finished), or fetched files without a marker removed (Dropped).
// Each step may be cut off too: the next call carries on. Throws db::Error when a local
// file cannot be written now (busy): the marker stays for the next time.
enum class Settled { Nothing, Finished, Dropped };
Settled SettleDownload(const QString& localFolder);
// The marker and the fetched files' names in F, for the tests and the start-up.
QString DownloadMarkerPath(const QString& localFolder);
QStringList DownloadLeftovers(const QString& localFolder);
// At start-up, before anything opens the databases: every branch folder of 分店表 and
// the program folder's mdb/ settled; what was done, to tell the operator.
QString SettleDownloadsAtStart();  // empty when there was nothing to tell

// Tests: called at each step of a download (fetched, marker written, file replaced, ...).
void SetDownloadStepHook(std::function<void(const QString& step)> hook);

}  // namespace branches
