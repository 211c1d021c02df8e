#pragma once
// A branch's databases through the FTP server: car.mdb and lib.mdb of the local
// folder F travel as car<N>.mdb and lib<N>.mdb in /www/<folder> on the server, with
// the time stamp move<N>.txt named last, which vouches for the pair: each file's name,
// size and SHA-256. An upload first removes what an upload cut off left on the server,
// sends a consistent copy of both databases and their stamp under temporary names, then
// renames the databases and the stamp last: a cut anywhere leaves the old pair with its
// stamp, or a pair the stamp does not vouch for. A download fetches the stamp, then both
// databases beside the local ones, and takes them only when the stamp vouches for both
// and both are sound databases holding their file's tables (a pair it does not vouch for
// is refused as under way while the upload's temporary files are there); a marker naming
// the pair is written before either local file is touched, so a download cut off
// anywhere is finished (marker) or undone (no marker) by the next start: the two local
// files are both old or both new.
// The names are plain names only. A failure says why in `why`: the file or folder and
// the server's reply.
#include "platform/ftp/Ftp.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace branches {

struct TransferPlace {
    QString localFolder;  // F, ending in "/"
    QString remoteName;   // N
    QString folder;       // the folder under /www/ on the server; empty: /www/ itself
    QString branch = {};  // 分店名称, named when the server's pair is not whole; empty: N
};

// One database of the pair as the stamp vouches for it.
struct Vouched {
    QString name;  // on the server
    qint64 size = 0;
    QByteArray sha256;  // hex
    bool operator==(const Vouched&) const = default;
};
// The file at `path` vouched for under `name`; none when it cannot be read.
std::optional<Vouched> Fingerprint(const QString& name, const QString& path);
// The stamp: the date and the time, then one line per file of the pair (name, size and
// SHA-256, tab-separated), each ended by CR LF.
QByteArray StampBytes(const std::vector<Vouched>& pair, const QDateTime& at);
// The files a stamp vouches for.
std::vector<Vouched> VouchedBy(const QByteArray& stamp);
// Why a download refuses a pair its stamp does not vouch for: cut off, or (the server holding
// the upload's temporary files) under way now.
QString NotWholeMessage(const QString& branch);
QString UploadingMessage(const QString& branch);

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

// F/move.txt written anew with the stamp of now for the pair; false when it cannot be
// written whole.
bool WriteStamp(const QString& localFolder, const std::vector<Vouched>& pair = {});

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

// Tests: called at each step of an upload (sent, renamed, ...) and of a download (fetched,
// marker written, file replaced, ...).
void SetTransferStepHook(std::function<void(const QString& step)> hook);

}  // namespace branches
