// Start-up read: open the six shared files and read the settings that the
// main window reads as it loads, through our layer and through raw SQLite.
// Also the cost of checking a typed password against 50 staff rows.
// Target: the start-up read under 50 ms with the shipped databases.
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/Startup.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Sorts the run times and takes the one at index runs / 2, so 51 runs give the 26th value and a
// slow first run hardly moves the figure. An even count gives the upper of the two middle values.
// runs must be at least 1, or t has no element to return.
double medianMs(int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Each call opens and closes all the files anew, so the cost of opening them is part of every
// timed run.
void rawRead(const QString& mdb) {
    auto readAll = [](sqlite3* db, const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Stepping alone would leave the values unread; asking for each column as text makes
            // SQLite decode and convert it, as a real reader needs.
            for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_text(st, i);
        }
        sqlite3_finalize(st);
    };
    const char* shared[] = {"菜单表.mdb", "收银表.mdb", "会员卡.mdb", "服务.mdb", "lib.mdb", "car.mdb"};
    for (const char* f : shared) {
        sqlite3* db = bench::OpenBare(mdb + "/" + f);
        sqlite3_busy_timeout(db, 30000);
        if (QString(f) == "car.mdb") {
            readAll(db, "SELECT 显示 FROM 商品项目表 ORDER BY rowid");
            readAll(db, "SELECT 内容 FROM 基本参数 ORDER BY rowid");
        } else if (QString(f) == "收银表.mdb") {
            readAll(db, "SELECT 宽度 FROM 库存宽度表 ORDER BY rowid");
        } else {
            // sqlite3_open puts off reading the file, so this small query makes SQLite load the
            // header and schema of a file that has no settings to read.
            readAll(db, "SELECT count(*) FROM sqlite_master");
        }
        sqlite3_close(db);
    }
    sqlite3* db = bench::OpenBare(mdb + "/local.mdb");
    readAll(db, "SELECT 内容 FROM 参数表 ORDER BY rowid");
    readAll(db, "SELECT 内容 FROM 参数表 ORDER BY rowid");
    readAll(db, "SELECT 选择 FROM 系统选择表 ORDER BY rowid");
    readAll(db, "SELECT 内容 FROM 安装设置");
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the first EnsureProgramFolder, so the files land in the temporary folder that
    // rawRead gets by path below. QTemporaryDir deletes it when main ends.
    SetProgramFolder(dir.path());
    QElapsedTimer created;
    created.start();
    EnsureProgramFolder();
    std::printf("fresh program folder (10 files with shipped rows): %.1f ms\n", double(created.nsecsElapsed()) / 1e6);
    std::printf("check of an up-to-date program folder:             %.2f ms\n",
                medianMs(21, [] { EnsureProgramFolder(); }));

    // After the settings readers, every shared file is opened once more, to match rawRead, which
    // also opens those without settings.
    const double ours = medianMs(51, [] {
        RunStartupReaders();
        for (const auto& f : DbFiles())
            if (f.shared) db::Connection::open(ProgramFolder() + "/mdb/" + f.fileName);
    });
    const double raw = medianMs(51, [&] { rawRead(dir.path() + "/mdb"); });
    std::printf("start-up read, our layer (target < 50 ms):          %.2f ms\n", ours);
    std::printf("same reads, raw SQLite:                             %.2f ms\n", raw);

    // Hashing happens outside the timed part. The typed text matches none of staff0 to staff49, so
    // each run pays for all 50 checks, the longest case.
    std::vector<QString> hashes;
    for (int i = 0; i < 50; ++i) hashes.push_back(HashPassword(QStringLiteral("staff%1").arg(i)));
    const double login = medianMs(5, [&] {
        for (auto& h : hashes) VerifyPassword("no such password", h);
    });
    std::printf("typed password against 50 staff rows:              %.1f ms\n", login);
    std::printf("BENCH startup_read ours_ms=%.2f bare_ms=%.2f target_ms=50 target_ratio=2\n", ours, raw);
    // The hashes are slow on purpose (a stolen file must not give the passwords away): no target.
    std::printf("BENCH password_against_50_staff ours_ms=%.1f\n", login);
    // Both limits must hold: 30 ms against 10 ms raw is under 50 but fails, being more than twice
    // the raw time. The password figure has no say in the exit code.
    return ours < 50 && ours <= 2 * raw ? 0 : 1;
}
