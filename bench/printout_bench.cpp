// The purchasing read side over two years of purchasing (bench/PurchaseData.h): the
// document viewer's reads of a 500-line document, against the bare SQLite statements
// it runs.
#include "PurchaseData.h"

#include "platform/ui/TestMode.h"
#include "purchasing/DocumentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace bench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(QDate(2026, 12, 16));
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);

    auto car = db::Connection::open(CarDbPath());
    std::size_t lines = 0;
    const double ours = medianMs([&] { lines = purchasing::ReadDocumentView(*car, kBigDocument).lines.size(); });
    if (lines != std::size_t(kBigLines)) std::printf("# read %zu lines, expected %d\n", lines, kBigLines);

    sqlite3* bare = nullptr;
    sqlite3_open_v2(CarDbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    const double bareMs = medianMs([&] {
        sqlite3_exec(bare, "BEGIN", nullptr, nullptr, nullptr);
        bareQuery(bare, "SELECT * FROM 进库表 WHERE 编号=?", {kBigDocument});
        bareQuery(bare, "SELECT * FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {kBigDocument});
        sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(bare);
    print("viewer_reads_500_lines", ours, bareMs, 10, 2);
    return 0;
}
