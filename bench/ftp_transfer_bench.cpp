// A branch's upload and download through a loopback FTP server: lib.mdb with two years
// of settled business and car.mdb with 20,000 goods and 100,000 purchasing documents.
// Bare: the same steps without the transfer service (SQLite online backup, integrity
// check, plain libcurl transfer of the file).
#include "BoardData.h"
#include "HistoryData.h"
#include "PurchaseData.h"
#include "../tests/branches/FtpServer.h"

#include "branches/Transfer.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QElapsedTimer>
#include <curl/curl.h>
#include <sqlite3.h>

#include <cstdio>

using namespace bench;

namespace {

// A figure passes within 60 s and at no more than 1.5 times the bare steps: if bare takes 10 s,
// ours may take 15 s.
constexpr double kTargetMs = 60000, kTargetRatio = 1.5;
constexpr int kRunsHere = 3;
const char* kPassword = "bench-pw";

// libcurl passes size as 1, so the item count returned by fread and fwrite is also the byte count
// it expects. Zero from the read side ends an upload; a short count from the write side makes curl
// abort.
size_t readFile(char* buf, size_t size, size_t n, void* f) { return std::fread(buf, size, n, static_cast<FILE*>(f)); }
size_t writeFile(char* buf, size_t size, size_t n, void* f) { return std::fwrite(buf, size, n, static_cast<FILE*>(f)); }

// One transfer of a file with libcurl, over TLS as the service's.
void bareCurl(const FtpServer& server, const QString& remote, const QString& local, bool up) {
    CURL* c = curl_easy_init();
    const QByteArray url = QStringLiteral("ftp://127.0.0.1:%1/www/shop/%2").arg(server.port()).arg(remote).toUtf8();
    const QByteArray ca = QFile::encodeName(server.certificate());
    FILE* f = std::fopen(QFile::encodeName(local).constData(), up ? "rb" : "wb");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Control and data connections must both use TLS, otherwise curl fails the transfer instead of
    // falling back to plain FTP.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // The loopback server's own certificate serves as the CA file, since curl's default peer check
    // stays on.
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, FtpServer::kUser);
    curl_easy_setopt(c, CURLOPT_PASSWORD, kPassword);
    if (up) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
        curl_easy_setopt(c, CURLOPT_READDATA, f);
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, f);
    }
    if (curl_easy_perform(c) != CURLE_OK) std::fprintf(stderr, "bare transfer failed\n");
    // Closing flushes the buffered tail of a download, which bareCheck needs because it opens the
    // file by path right afterwards.
    std::fclose(f);
    curl_easy_cleanup(c);
}

// Removes the target first, so the pages go into a new file. The -1 copies all pages in a single
// step, and the backup is finished before the closes because SQLite refuses to close a connection
// with an unfinished backup.
void bareBackup(const QString& from, const QString& to) {
    QFile::remove(to);
    sqlite3 *src = nullptr, *dst = nullptr;
    sqlite3_open(from.toUtf8().constData(), &src);
    sqlite3_open(to.toUtf8().constData(), &dst);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    sqlite3_close(src);
}

void bareCheck(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    FillHistory();
    FillPurchasing(QDate(2024, 12, 31));
    FtpServer server(kPassword);
    if (server.port() <= 0) {
        std::fprintf(stderr, "no FTP server (python3-pyftpdlib, python3-openssl)\n");
        return 1;
    }
    // The folder must exist before the first upload: bareCurl does not ask curl to create missing
    // directories.
    QDir().mkpath(server.www("shop"));
    const QString f = ProgramFolder() + "/mdb/";
    const branches::TransferPlace place{f, "2", "shop"};
    // One client, logged in once outside the timings, serves all of our runs, while bareCurl
    // connects anew for each file within its time.
    ftp::Client client(server.endpoint(kPassword));
    if (!client.login()) return 1;

    const double up = medianOf(kRunsHere, [&] {
        if (!branches::Upload(client, place)) std::fprintf(stderr, "upload failed\n");
    });
    // Must run before the bare download, which fetches the car2.mdb and lib2.mdb left on the
    // server here.
    const double bareUp = medianOf(kRunsHere, [&] {
        for (const QString base : {"car", "lib"}) {
            const QString copy = f + base + "-bare.mdb";
            bareBackup(f + base + ".mdb", copy);
            bareCheck(copy);
            bareCurl(server, base + "2.mdb", copy, true);
            QFile::remove(copy);
        }
    });
    const double down = medianOf(kRunsHere, [&] {
        if (!branches::Download(client, place)) std::fprintf(stderr, "download failed\n");
    });
    const double bareDown = medianOf(kRunsHere, [&] {
        for (const QString base : {"car", "lib"}) {
            const QString fetched = f + base + "2.mdb";
            bareCurl(server, base + "2.mdb", fetched, false);
            bareCheck(fetched);
            // Replaces the program's own database, so later runs work on the fetched copy.
            bareBackup(fetched, f + base + ".mdb");
            QFile::remove(fetched);
        }
    });
    print("ftp_upload", up, bareUp, kTargetMs, kTargetRatio);
    print("ftp_download", down, bareDown, kTargetMs, kTargetRatio);
    return 0;
}
