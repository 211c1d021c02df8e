// The receiving audit over two years of purchasing (bench/PurchaseData.h): the audit window
// opening on 5,000 open documents, posting 200 marked lines, and the purchase price history
// of one code among the 2 million lines, each beside bare SQLite running the same statements
// on the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货审核.h"
#include "purchasing/PriceHistory.h"
#include "purchasing/ReceivingAudit.h"

#include <optional>

using namespace bench;
using purchasing::ReceivingAudit;

namespace {

constexpr int kOpen = 5000, kMarked = 200, kPageRows = 200;
constexpr double kTargetRatio = 2;

// A receipt of 200 lines of distinct goods stocked in 总仓.
std::pair<qint64, std::vector<qint64>> addReceipt() {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库) VALUES ('进货', 'AUDIT', '供应商001', ?, '总仓')",
            {QDate::currentDate()});
    const qint64 id = c->lastInsertId();
    std::vector<qint64> lines;
    for (int k = 0; k < kMarked; ++k) {
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 仓库) VALUES (?, ?, ?, '个', ?, ?, ?, '总仓')",
                {id, PurGoodsCode(k * 89), QStringLiteral("配件%1").arg(k * 89 % kPurGoods), 2 + k % 5, 5.0 + k % 30,
                 5.0 + k % 30});
        lines.push_back(c->lastInsertId());
    }
    t.commit();
    return {id, lines};
}

constexpr const char* kWhere = " FROM 进库表 WHERE coalesce(结清,0)=0 AND 类型 IN ('进货','进货退货','赠进','借入','调拨入库')";

// The window's reads, bare: the count, the last page, the current document and its lines.
void bareWindow(sqlite3* db) {
    const QByteArray count = QByteArray("SELECT count(*)") + kWhere;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, count.constData(), -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const QByteArray page = QByteArray("SELECT *") + kWhere + " ORDER BY 编号 LIMIT ? OFFSET ?";
    bareQuery(db, page.constData(), {qint64(kPageRows), qint64((n - 1) / kPageRows * kPageRows)});
    const QByteArray last = QByteArray("SELECT max(编号)") + kWhere;
    sqlite3_prepare_v2(db, last.constData(), -1, &st, nullptr);
    sqlite3_step(st);
    const qint64 id = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    bareQuery(db, "SELECT * FROM 进库表 WHERE 编号=?", {id});
    bareQuery(db, "SELECT * FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {id});
}

// The posting's statements, bare: the header and lines, each line's stock row looked up, moved
// and the line marked, the open lines counted and the header marked.
void barePost(sqlite3* db, qint64 doc, bool reverse) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT 类型, 仓库, 采购单号, 入库 FROM 进库表 WHERE 编号=?", {doc});
    if (reverse) bareQuery(db, "SELECT EXISTS (SELECT 1 FROM 进货结帐单 WHERE 进货单编号=?)", {doc});
    struct Line {
        qint64 id;
        QByteArray code;
        double qty, price;
    };
    std::vector<Line> lines;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 编号, 编码, 数量, 进货价 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, doc);
    while (sqlite3_step(st) == SQLITE_ROW)
        lines.push_back({sqlite3_column_int64(st, 0), QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                         sqlite3_column_double(st, 2), sqlite3_column_double(st, 3)});
    sqlite3_finalize(st);
    for (const Line& l : lines) {
        sqlite3_prepare_v2(db, "SELECT 编号, 数量, 金额, 成本 FROM 库存表 WHERE 编码=? AND 仓库='总仓' ORDER BY 编号 LIMIT 1", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, l.code.constData(), l.code.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        const qint64 row = sqlite3_column_int64(st, 0);
        const double qty = sqlite3_column_double(st, 1), value = sqlite3_column_double(st, 2);
        sqlite3_finalize(st);
        const double n = reverse ? qty - l.qty : qty + l.qty, v = reverse ? value - l.qty * l.price : value + l.qty * l.price;
        bareQuery(db, "UPDATE 库存表 SET 数量=?, 金额=?, 成本=?, 批发价=?, 代理价=?, 另售价=? WHERE 编号=?",
                  {n, v, v / n, v / n, v / n, v / n, row});
        bareQuery(db, "UPDATE 进货明细 SET 审核=?, 库编号=? WHERE 编号=?", {reverse ? 0 : 1, row, l.id});
    }
    bareQuery(db, "SELECT EXISTS (SELECT 1 FROM 进货明细 WHERE 总单编号=? AND 审核=0)", {doc});
    bareQuery(db, "UPDATE 进库表 SET 入库=? WHERE 编号=?", {reverse ? 0 : 1, doc});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(QDate(2026, 12, 16));
    {  // 5,000 open documents for the audit: the newest receipts, the rest settled
        auto c = db::Connection::open(CarDbPath());
        db::Transaction t(*c);
        c->exec("UPDATE 进库表 SET 结清=1");
        c->exec("UPDATE 进库表 SET 结清=0 WHERE 编号 IN (SELECT 编号 FROM 进库表 WHERE 类型 IN ('进货','进货退货','赠进','借入') "
                "ORDER BY 编号 DESC LIMIT ?)",
                {kOpen});
        t.commit();
    }
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    {  // the audit window opening: the count, the last page with its marks, the last document's lines
        std::printf("# audit window: %d documents\n", ReceivingAudit::Count(*car));
        // A window built untimed before each run, the last one closed.
        std::optional<Frm汽配进货审核> w;
        const auto [ours, bareMs] =
            medianPairAfter([&] { w.emplace(); }, [&] { w->Form_Load(); }, [&] { bareWindow(raw); });
        w.reset();
        judge("audit_window_5000_documents", ours, bareMs, 100);
    }
    {  // posting the 200 marked lines of a receipt, then taking them back (untimed)
        const auto [doc, lines] = addReceipt();
        std::vector<double> ours, bareMs;
        for (int i = 0; i < kRuns; ++i) {
            ours.push_back(medianOf(1, [&] {
                if (ReceivingAudit::Post(doc, lines).moved != kMarked) std::printf("# posting refused\n");
            }));
            ReceivingAudit::Reverse(doc, lines);
            bareMs.push_back(medianOf(1, [&] { barePost(raw, doc, false); }));
            barePost(raw, doc, true);
        }
        judge("audit_post_200_marked_lines", median(ours), median(bareMs), 100);
    }
    {  // the price history of one code among the 2 million lines
        const QString code = PurGoodsCode(4321);
        int rows = 0;
        const auto [ours, bareMs] = medianPair(
            [&] {
                const db::Rows r = purchasing::PriceHistory(*car, code);
                rows = purchasing::SummarisePrices(r).count;
            },
            [&] {
                bareQuery(raw,
                          "SELECT h.日期, h.类型, h.供应商, h.业务员, l.进货价 FROM 进货明细 l JOIN 进库表 h ON h.编号=l.总单编号 "
                          "WHERE l.编码=? AND h.类型='进货' AND h.入库<>0 ORDER BY h.日期, h.编号, l.编号",
                          {code});
            });
        std::printf("# price history: %d lines of %s\n", rows, code.toUtf8().constData());
        judge("price_history_one_code", ours, bareMs, 30);
    }
    sqlite3_close(raw);
    std::printf("# %s\n", ok ? "all within their targets" : "some figures outside their targets");
    return 0;
}
