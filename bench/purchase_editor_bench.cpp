// The purchase document editor opened on the 500-line document of two years of purchasing
// (bench/PurchaseData.h): its header, its lists, its lines in the grid and their totals in
// the status bar, beside bare SQLite reading the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货单编辑.h"
#include "purchasing/PurchaseDocuments.h"
#include "common/Lookups.h"

using namespace bench;

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(QDate(2026, 12, 16));
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);

    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    DocMode = 2;
    DocId = kBigDocument;
    int lines = 0;
    QString total;
    const double ours = medianMs([&] {
        Frm汽配进货单编辑 w;
        w.Form_Load();
        lines = w.lineCount();
        total = w.statusBar()->panelText(6);
    });
    std::printf("# %d lines, 总金额 %s\n", lines, total.toUtf8().constData());
    // The window's reads through our layer and the same reads bare (the lists, the header, the
    // lines and their sums), in turns.
    const auto [oursDb, bareMs] = medianPair(
        [&] {
            lookup::StaffNames();
            lookup::Warehouses();
            lookup::ReadList(CarDbPath(), "SELECT 类型 FROM 进货类型 ORDER BY rowid");
            auto car = db::Connection::open(CarDbPath());
            purchasing::PurchaseDocuments::Store().Header(*car, kBigDocument);
            purchasing::PurchaseDocuments::Store().Lines(car, kBigDocument).recordCount();
        },
        [&] {
            bareQuery(raw, "SELECT 姓名 FROM 员工档案 ORDER BY rowid");
            bareQuery(raw, "SELECT 仓库 FROM 仓库表 ORDER BY rowid");
            bareQuery(raw, "SELECT 类型 FROM 进货类型 ORDER BY rowid");
            bareQuery(raw, "SELECT 订货单号, 采购单号, 供应商, 供应商编号, 类型, 仓库, 仓管员, 业务员, 日期, 备注, 摘要, 入库 "
                           "FROM 进库表 WHERE 编号=?",
                      {qint64(kBigDocument)});
            bareQuery(raw, "SELECT 编号, 总单编号, 编码, 型号, 名称, 规格, 品牌, 车型, 发动机, 产地, 数量, 单位, 进货价, "
                           "printf('%.2f', 进货价*数量), 分类, 仓库, 代码, 税率, 含税单价, printf('%.2f', 含税单价*数量), 库编号, "
                           "审核, 保质期, 颜色, 备注, 代码, 尺码定义, 分类代码 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号",
                      {qint64(kBigDocument)});
            bareQuery(raw, "SELECT count(*), sum(数量), sum(数量*进货价), sum(数量*含税单价) FROM 进货明细 WHERE 总单编号=?",
                      {qint64(kBigDocument)});
        });
    // The window (built, styled, its grid laid out) is judged by its target; its reads against bare.
    print("editor_500_lines_with_totals", ours, bareMs, 50, 0);
    print("editor_500_lines_with_totals_database", oursDb, bareMs, 50, 2);
    sqlite3_close(raw);
    const bool ok = ours < 50 && oursDb <= 2 * bareMs;
    std::printf("# %s\n", ok ? "within its target" : "outside its target");
    return 0;
}
