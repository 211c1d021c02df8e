// The stock change windows over two years of stock documents: 150,000 purchase-side
// documents and 50,000 requisitions with 2 million lines, 20,000 goods items in 3
// warehouses and 300 categories. One item's movement journal over two years, the stock
// change summary of a month and of a year, the stock overview of all goods, each beside
// bare SQLite running the same statements once over the whole range.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "stock/Frm库存变动.h"
#include "stock/StockMovements.h"


using namespace bench;

namespace {

// The line counts must stay ten times the document counts: fill finds a line's document as 1 + i /
// 10, so more lines would point at documents that do not exist.
constexpr int kDocs = 150000, kReqs = 50000, kDays = 730;
constexpr int kPurLines = 1500000, kReqLines = 500000;
// A fixed last day rather than today keeps the rows and the date ranges the same from run to run.
const QDate kLast(2026, 12, 16);

// Spreads n documents evenly over kDays days, in date order, ending on kLast. With 150,000
// documents, i = 0 falls on 2024-12-17, i = 75,000 on 2025-12-17 and the last on 2026-12-16, so
// the two-year range in main covers them all.
QString dateOf(int i, int n) { return kLast.addDays(-kDays + 1 + qint64(i) * kDays / n).toString("yyyy-MM-dd"); }

// The kind depends on the number alone, so the header and its lines, filled in separate passes,
// agree on it. Repeated entries set the weights: 12 of 20 are 进货, which makes 90,000 of the
// 150,000 documents.
QString purKind(int id) {
    static const char* kinds[] = {"进货", "进货", "进货", "进货", "进货", "进货", "进货退货", "调拨", "报损", "订货",
                                  "进货", "赠进", "进货", "借出", "进货", "报溢", "进货", "进货", "拆分", "进货"};
    return QString::fromUtf8(kinds[id % 20]);
}
QString reqKind(int id) {
    static const char* kinds[] = {"领用", "零售", "领用", "批发", "零售", "代理", "领用", "销售退货", "零售", "领用"};
    return QString::fromUtf8(kinds[id % 10]);
}
// Ten lines a document: line k of document d names goods item (d * 31 + k * 7) % 20,000.
int goodsOf(int doc, int k) { return (doc * 31 + k * 7) % kPurGoods; }

void fill() {
    FillPurGoods();
    {
        auto car = db::Connection::open(CarDbPath());
        // The requisitions below are numbered from 1 again; rows left in either table would mix
        // with them.
        car->exec("DELETE FROM 出库表");
        car->exec("DELETE FROM 出库明细");
    }
    FillPurWarehouses();
    // An item's cost and price are the same in every warehouse, as transfers at cost keep them.
    db::Connection::open(CarDbPath())->exec("UPDATE 库存表 SET 成本 = 进货价, 金额 = 数量 * 进货价, 另售价 = 进货价 * 1.3");
    bulk(CarDbPath(),
         "INSERT INTO 进库表 (编号, 类型, 采购单号, 订货单号, 供应商, 日期, 仓库, 业务员, 入库, 总数量, 小计) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, '业务员', ?, 2, 20)",
         kDocs, [](sqlite3_stmt* st, int i) {
             const int id = i + 1;
             const QString kind = purKind(id);
             sqlite3_bind_int(st, 1, id);
             text(st, 2, kind);
             text(st, 3, QStringLiteral("JH%1").arg(id));
             text(st, 4, kind == QStringLiteral("拆分") ? PurGoodsCode(id) : QString());
             // For a transfer this column holds a second warehouse instead of a supplier. Since
             // (id + 1) % 3 differs from id % 3, it is not the document's own: id 7 has warehouse
             // 1 here as index 2 and index 1 below.
             text(st, 5, kind == QStringLiteral("调拨") ? PurWarehouses()[(id + 1) % 3] : PurSupplier(id));
             text(st, 6, dateOf(i, kDocs));
             text(st, 7, PurWarehouses()[id % 3]);
             // Orders (7,500) and every fiftieth document (3,000) stay unbooked, so the filter 入库
             // = 1 has rows to reject. The two groups do not overlap, as orders have numbers
             // ending in 9.
             sqlite3_bind_int(st, 8, kind == QStringLiteral("订货") || id % 50 == 0 ? 0 : 1);
         });
    bulk(CarDbPath(),
         "INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 规格, 数量, 单位, 进货价, 分类代码, 仓库) "
         "VALUES (?, ?, ?, ?, ?, ?, '个', ?, ?, ?)",
         kPurLines, [](sqlite3_stmt* st, int i) {
             const int doc = 1 + i / 10, k = i % 10, g = goodsOf(doc, k);
             const QString kind = purKind(doc);
             // Kinds that take goods out of stock carry negative quantities in this table, so a
             // plain sum gives the net change.
             const bool out = kind == QStringLiteral("进货退货") || kind == QStringLiteral("报损") ||
                              kind == QStringLiteral("借出");
             sqlite3_bind_int(st, 1, doc);
             text(st, 2, PurGoodsCode(g));
             text(st, 3, QStringLiteral("型%1").arg(g % 97));
             text(st, 4, QStringLiteral("配件%1").arg(g));
             text(st, 5, QStringLiteral("规%1").arg(g % 13));
             sqlite3_bind_double(st, 6, out ? -2 : 2);
             sqlite3_bind_double(st, 7, 5 + (doc + k) % 200);
             text(st, 8, QString());
             text(st, 9, PurWarehouses()[doc % 3]);
         });
    bulk(CarDbPath(),
         "INSERT INTO 出库表 (编号, 日期, 类型, 销售单号, 仓库, 客户名称, 业务员, 出库) VALUES (?, ?, ?, ?, ?, '厨房', '经办', ?)",
         kReqs, [](sqlite3_stmt* st, int i) {
             const int id = i + 1;
             sqlite3_bind_int(st, 1, id);
             text(st, 2, dateOf(i, kReqs));
             text(st, 3, reqKind(id));
             text(st, 4, QString::number(id));
             text(st, 5, PurWarehouses()[id % 3]);
             // Every twentieth requisition, 2,500 in all, is left not issued, and the journal's 出库
             // = 1 leaves it out.
             sqlite3_bind_int(st, 6, id % 20 == 0 ? 0 : 1);
         });
    bulk(CarDbPath(),
         "INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 规格, 数量, 单位, 单价, 仓库) VALUES (?, ?, ?, ?, ?, ?, '个', ?, ?)",
         kReqLines, [](sqlite3_stmt* st, int i) {
             // The shift by 7 gives requisition n the goods of purchase document n + 7, so the two
             // sides of one number differ.
             const int doc = 1 + i / 10, k = i % 10, g = goodsOf(doc + 7, k);
             sqlite3_bind_int(st, 1, doc);
             text(st, 2, PurGoodsCode(g));
             text(st, 3, QStringLiteral("型%1").arg(g % 97));
             text(st, 4, QStringLiteral("配件%1").arg(g));
             text(st, 5, QStringLiteral("规%1").arg(g % 13));
             // The sign is the reverse of the purchase lines: an issue of 1 to 3 pieces is
             // positive, and goods coming back are -1.
             sqlite3_bind_double(st, 6, reqKind(doc) == QStringLiteral("销售退货") ? -1 : 1 + k % 3);
             sqlite3_bind_double(st, 7, 8 + (doc + k) % 150);
             text(st, 8, PurWarehouses()[doc % 3]);
         });
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    QElapsedTimer fillTime;
    fillTime.start();
    fill();
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    // The statements run bare on the handle of a connection that brings the dialect's Format.
    auto bareCar = db::Connection::open(CarDbPath());
    // The handle is borrowed from bareCar, which must stay open as long as raw is used.
    sqlite3* raw = bareCar->handle();
    const auto bare = [&](const ReportQuery& q) { bareQuery(raw, q.sql().toUtf8().constData(), q.params()); };
    // The bare statements over their whole range at once (unsliced).
    const auto whole = [](ReportQuery q) { return ReportQuery(q.sql(), q.params()); };
    bool ok = true;
    // One missed limit turns ok false for good, while the later figures are still measured and
    // printed. The ratio 2 given to print must match the one tested here.
    const auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, 2);
        ok = ok && ours < target && ours <= 2 * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    // Both ends of a range count, hence the added day: the year runs from 2025-12-17 to
    // 2026-12-16. The month is only its first 16 days.
    const QDate twoYears = kLast.addYears(-2).addDays(1), year = kLast.addYears(-1).addDays(1),
                month(kLast.year(), kLast.month(), 1);

    {
        stock::JournalFilter f;
        f.from = twoYears;
        f.to = kLast;
        f.code = PurGoodsCode(1234);
        // The name must be the one fill gave item 1234, because the statements match code and name
        // together and would otherwise find nothing.
        f.name = QStringLiteral("配件1234");
        std::size_t rows = 0;
        // SQLite keeps the written order of a CROSS JOIN, so it starts from the item's few lines
        // and looks up each header, instead of walking all documents in the range.
        const ReportQuery lines(
            "SELECT 进库表.编号, 进库表.日期, 进库表.类型, 进库表.采购单号, 进库表.供应商, 进库表.仓库, 进库表.业务员, "
            "进货明细.数量, 进货明细.进货价, 进库表.总数量, 进货明细.编号 FROM 进货明细 CROSS JOIN 进库表 ON 进库表.编号 = "
            "进货明细.总单编号 WHERE 进货明细.编码 = ? AND 进货明细.名称 = ? AND 进库表.类型 <> '订货' AND 进库表.入库 = 1 "
            "AND 进库表.日期 >= ? AND 进库表.日期 <= ? AND 进库表.类型 IN ('进货','进货退货','调拨','报损','报溢','借入归还',"
            "'借出','赠出','借出归还','借入','赠进')",
            {f.code, f.name, twoYears.toString(Qt::ISODate), kLast.toString(Qt::ISODate)});
        const ReportQuery issued(
            "SELECT 出库表.编号, 出库表.日期, 出库表.类型, 出库表.销售单号, 出库表.客户名称, 出库表.仓库, 出库表.业务员, "
            "出库明细.数量, 出库明细.单价, 出库明细.编号 FROM 出库明细 CROSS JOIN 出库表 ON 出库表.编号 = 出库明细.总单编号 "
            "WHERE 出库明细.编码 = ? AND 出库明细.名称 = ? AND 出库表.类型 <> '订货' AND 出库表.出库 = 1 AND 出库表.日期 >= ? "
            "AND 出库表.日期 <= ? AND 出库表.类型 IN ('零售','批发','代理','销售退货','领用')",
            {f.code, f.name, twoYears.toString(Qt::ISODate), kLast.toString(Qt::ISODate)});
        const auto [ours, bareMs] = medianPair(
            [&] { rows = stock::Journal(*car, f).size(); },
            [&] {
                bare(lines);
                bare(issued);
            });
        std::printf("# journal_2_years: %zu rows\n", rows);
        judge("journal_2_years", ours, bareMs, 100);
    }

    // One Summarise call is set against three bare statements: the goods list, the receipt sums
    // and the sale sums. The bare side does not pay for merging them into rows.
    const auto summary = [&](const char* figure, const QDate& from, double target) {
        std::size_t rows = 0;
        const auto [ours, bareMs] = medianPair(
            [&] { rows = stock::Summarise(*car, {}, from, kLast).rows.size(); },
            [&] {
                bare(stock::SummaryGoodsQuery({}));
                bare(whole(stock::ReceiptSumsQuery(from, kLast)));
                bare(whole(stock::SaleSumsQuery(from, kLast)));
            },
            5);
        std::printf("# %s: %zu goods items\n", figure, rows);
        judge(figure, ours, bareMs, target);
    };
    summary("summary_month", month, 500);
    summary("summary_year", year, 2000);

    {
        std::size_t rows = 0;
        const ReportQuery q = stock::OverviewQuery({});
        // Our side builds the query anew in each run, so that cost counts too; the bare side
        // reuses q.
        const auto [ours, bareMs] =
            medianPair([&] { rows = stock::OverviewQuery({}).run(*car).rows.size(); }, [&] { bare(q); });
        std::printf("# overview_all: %zu lines\n", rows);
        // The last column of EXPLAIN QUERY PLAN is the readable step, enough to see whether an
        // index is used.
        for (const auto& r : car->query("EXPLAIN QUERY PLAN " + q.sql(), q.params()).rows)
            std::printf("# plan: %s\n", r.back().toString().toUtf8().constData());
        judge("overview_all", ours, bareMs, 150);
        // For the record: the window's whole query, its grid filled and totalled.
        Frm库存变动 w;
        // Loading the form stays outside the timing, and the SetSQL time is printed without being
        // judged.
        w.Form_Load();
        std::printf("# overview window SetSQL: %.1f ms\n", medianOf(5, [&] { w.SetSQL(); }));
    }
    return ok ? 0 : 1;
}
