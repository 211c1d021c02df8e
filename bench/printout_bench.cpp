// The purchasing read side over two years of purchasing (bench/PurchaseData.h): the
// document viewer's reads of a 500-line document, against the bare SQLite statements
// it runs; and a 5,000-row list printout of nine columns with its totals, drawn into
// its document (the rows read as its opener would hand them over).
#include "PurchaseData.h"

#include "common/ListPrintout.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"

#include "purchasing/DocumentView.h"
#include "purchasing/Frm汽配进货单明细.h"

#include <QElapsedTimer>

using namespace bench;

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(QDate(2026, 12, 16));
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);

    auto car = db::Connection::open(CarDbPath());
    std::size_t lines = 0;
    sqlite3* bare = OpenBare(CarDbPath(), SQLITE_OPEN_READONLY);
    const auto [ours, bareMs] = medianPair(
        [&] { lines = purchasing::ReadDocumentView(*car, kBigDocument).lines.size(); },
        [&] {
            sqlite3_exec(bare, "BEGIN", nullptr, nullptr, nullptr);
            bareQuery(bare, "SELECT * FROM 进库表 WHERE 编号=?", {kBigDocument});
            bareQuery(bare, "SELECT * FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {kBigDocument});
            sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
        });
    sqlite3_close(bare);
    if (lines != std::size_t(kBigLines)) std::printf("# read %zu lines, expected %d\n", lines, kBigLines);
    bench::print("viewer_reads_500_lines", ours, bareMs, 10, 2);

    // What the clerk waits on: the viewer window opened on the document, its grid of 500 lines
    // shown and painted. No ratio: bare SQLite fills no grid; its reads are the figure above.
    DocId = kBigDocument;
    int shownLines = 0;
    const double viewer = medianMs([&] {
        Frm汽配进货单明细 w;
        w.Form_Load();
        w.show();
        QCoreApplication::processEvents();
        shownLines = w.MSFlexGrid1->rows() - 1;
    });
    if (shownLines != kBigLines) std::printf("# the viewer shows %d lines, expected %d\n", shownLines, kBigLines);
    bench::print("viewer_500_lines_window", viewer, bareMs, 100, 0);

    // The list printout: the first 5,000 receipts with their totals, on the shipped layout, drawn
    // as the printout window draws a list it is handed (PrintoutWindow::showList); the preview's
    // paint of one page is left out, as its time does not grow with the list.
    const char* listSql =
        "SELECT 采购单号, 日期, 供应商, 仓库, 金额, 总项数, 总数量, 业务员, 类型 FROM 进库表 "
        "WHERE 类型='进货' ORDER BY 编号 LIMIT 5000";
    ListPrintoutShape shape;
    shape.title = QStringLiteral("采购单查询表");
    for (const char* h : {"采购单号", "日期", "供应商", "仓库", "金额", "总项数", "总数量", "业务员", "类型"})
        shape.columns.push_back({QString::fromUtf8(h), nullptr, 1100, print::Align::Center});
    std::size_t pages = 0;
    const double drawn = medianOf(5, [&] {
        ListPrintoutData data;
        double amount = 0, qty = 0;
        for (const auto& r : car->query(QString::fromUtf8(listSql)).rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << ValueText(v);
            amount += r[4].toDouble();
            qty += r[6].toDouble();
            data.rows.push_back(std::move(cells));
        }
        data.first = QStringLiteral("2025-01-01");
        data.last = QStringLiteral("2026-12-16");
        data.totals = {QStringLiteral("合计"), {}, {}, {}, NumberText(amount), {}, NumberText(qty), {}, {}};
        print::Document doc;
        DrawListPrintout(doc, shape, data);
        pages = std::size_t(doc.pageCount());
    });
    bare = OpenBare(CarDbPath(), SQLITE_OPEN_READONLY);
    const double bareList = medianOf(5, [&] { bareQuery(bare, listSql, {}); });
    sqlite3_close(bare);
    std::printf("# list printout: %zu pages\n", pages);
    bench::print("list_printout_5000_rows_9_columns", drawn, bareList, 1500, 0);
    return 0;
}
