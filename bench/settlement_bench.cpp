// Paying suppliers over two years of purchasing (bench/PurchaseData.h) and one supplier of
// 2,000 open documents and 10,000 open payment rows: the supplier list, loading that supplier,
// the allocation and settlement over 500 ticked documents, and the payment query of a year
// (its count, total and first page), each beside bare SQLite running the same statements on
// the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/PaymentQuery.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

using namespace bench;
using purchasing::PaymentRecords;
using purchasing::SupplierPayments;

namespace {

constexpr int kOpenDocs = 2000, kOpenRows = 10000, kTicked = 500;
constexpr qint64 kBig = 999;  // the big supplier's 供应商编号
constexpr double kTargetRatio = 2;

const char* kSuppliersSql =
    "SELECT 供应商编号, min(供应商) FROM 进库表 WHERE coalesce(结清,0)=0 AND coalesce(入库,0)<>0 AND 类型 IN "
    "('进货','进货退货') AND coalesce(供应商编号,0)<>0 GROUP BY 供应商编号 ORDER BY min(供应商), 供应商编号";
const char* kDocsSql =
    "SELECT d.编号, d.类型, d.采购单号, d.日期, d.小计, d.折扣, d.金额, (SELECT coalesce(sum(p.本次付款),0) FROM 进货结帐单 p "
    "WHERE p.进货单编号=d.编号 AND p.供应商编号=d.供应商编号 AND coalesce(p.结清,0)=0) FROM 进库表 d WHERE d.供应商编号=? "
    "AND coalesce(d.结清,0)=0 AND coalesce(d.入库,0)<>0 AND d.类型 IN ('进货','进货退货') AND coalesce(d.供应商编号,0)<>0 "
    "ORDER BY d.编号";
const char* kRowsSql =
    "SELECT 编号, 进货单编号, 采购单号, 日期, 本次付款, 付款方式, 经手人, 帐单凭证, 备注 FROM 进货结帐单 WHERE 供应商编号=? "
    "AND coalesce(结清,0)=0 ORDER BY 编号";

void fillBigSupplier() {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    for (int i = 0; i < kOpenDocs; ++i) {
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 仓库, 小计, 金额, 入库, 结清) "
                "VALUES ('进货', ?, '大供应商', ?, '2026-06-01', '总仓', ?, ?, 1, 0)",
                {QStringLiteral("BIG%1").arg(i), kBig, 1000.0 + i, 1000.0 + i});
        const qint64 id = c->lastInsertId();
        for (int k = 0; k < kOpenRows / kOpenDocs; ++k)
            c->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 供应商编号, 本次付款, 付款方式, 经手人, 结清, 标志) "
                    "VALUES ('2026-06-02', ?, ?, '大供应商', ?, 10, '现金', '出纳', 0, 0)",
                    {id, QStringLiteral("BIG%1").arg(i), kBig});
    }
    t.commit();
}

// A query object's statement run straight through SQLite with its values.
double bareRun(sqlite3* raw, const ReportQuery& q) { return bareQuery(raw, q.sql().toUtf8().constData(), q.params()); }

std::vector<purchasing::ListedDocument> listed() {
    auto c = db::Connection::open(CarDbPath());
    std::vector<purchasing::ListedDocument> out;
    int i = 0;
    for (const auto& d : PaymentRecords::OpenDocuments(*c, kBig)) out.push_back({d.id, d.balance(), i++ < kTicked});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(QDate(2026, 12, 16));
    fillBigSupplier();
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    Decimals = 2;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    std::printf("# %zu suppliers with open documents\n", PaymentRecords::OpenSuppliers(*car).size());
    {
        const auto [ours, bare] =
            medianPair([&] { PaymentRecords::OpenSuppliers(*car); }, [&] { bareQuery(raw, kSuppliersSql); });
        judge("supplier_list", ours, bare, 100);
    }
    {
        const auto [ours, bare] = medianPair(
            [&] {
                PaymentRecords::OpenDocuments(*car, kBig);
                PaymentRecords::OpenPayments(*car, kBig);
            },
            [&] {
                bareQuery(raw, kDocsSql, {kBig});
                bareQuery(raw, kRowsSql, {kBig});
            });
        judge("supplier_2000_documents_10000_rows", ours, bare, 100);
    }
    {  // 分配 and a partial 结帐 over the 500 ticked documents, taken back untimed after each run
        const auto list = listed();
        double owed = 0;
        for (const auto& d : list)
            if (d.ticked) owed += d.balance;
        purchasing::Payment p;
        p.amount = owed - 1;
        p.method = "现金";
        p.handler = "出纳";
        p.date = QDate(2026, 12, 16);
        const auto undo = [&] {
            car->exec("UPDATE 进库表 SET 结清=0 WHERE 供应商编号=?", {kBig});
            car->exec("DELETE FROM 进货结帐单 WHERE 日期='2026-12-16' AND 供应商编号=?", {kBig});
            car->exec("UPDATE 进货结帐单 SET 结清=0 WHERE 供应商编号=?", {kBig});
            car->exec("DELETE FROM 内部帐务 WHERE 摘要='大供应商'");
        };
        const auto [ours, bare] = medianPairAfter(undo, [&] {
            purchasing::Allocate(list, p.amount);
            if (!SupplierPayments::SettleSupplier(kBig, list, p).done()) std::printf("# settlement refused\n");
        }, [&] {  // bare: the re-read and the same writes in one transaction
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            bareQuery(raw, kDocsSql, {kBig});
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "UPDATE 进库表 SET 结清=1 WHERE 编号=?", -1, &st, nullptr);
            sqlite3_stmt* close = nullptr;
            sqlite3_prepare_v2(raw, "UPDATE 进货结帐单 SET 结清=1 WHERE 进货单编号=? AND 供应商编号=? AND coalesce(结清,0)=0",
                               -1, &close, nullptr);
            for (int i = 0; i < kTicked - 1; ++i) {
                sqlite3_bind_int64(st, 1, list[std::size_t(i)].id);
                sqlite3_step(st);
                sqlite3_reset(st);
                sqlite3_bind_int64(close, 1, list[std::size_t(i)].id);
                sqlite3_bind_int64(close, 2, kBig);
                sqlite3_step(close);
                sqlite3_reset(close);
            }
            sqlite3_finalize(st);
            sqlite3_finalize(close);
            // the cash-book row, the split row and the summary row
            sqlite3_exec(raw,
                         "INSERT INTO 内部帐务 (日期, 内容, 分类, 付款方式, 经办人, 摘要, 支出) VALUES ('2026-12-16', '采购', "
                         "'货款', '现金', '出纳', '大供应商', 1);"
                         "INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商编号, 本次付款, 结清, 标志) VALUES ('2026-12-16', 1, 999, 1, 0, 1);"
                         "INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商编号, 本次付款, 结清, 标志) VALUES ('2026-12-16', 0, 999, 1, 0, 0);"
                         "COMMIT",
                         nullptr, nullptr, nullptr);
        });
        undo();
        judge("allocate_and_settle_500_ticked", ours, bare, 200);
    }
    {  // the payment query of a year as the window opens on it: count and total, the first page
        purchasing::PaymentFilter f;
        f.from = QStringLiteral("2025-12-17");
        f.to = QStringLiteral("2026-12-16");
        const ReportQuery totals = purchasing::PaymentTotalsQuery(f);
        const ReportQuery page = ReportQuery(purchasing::PaymentList(f, {})).limit(200);
        std::printf("# %lld payments in the year\n", purchasing::PaymentListTotals(*car, f).count);
        const auto [ours, bare] = medianPair(
            [&] {
                purchasing::PaymentListTotals(*car, f);
                purchasing::PaymentList(f, {}).limit(200).run(*car);
            },
            [&] {
                bareRun(raw, totals);
                bareRun(raw, page);
            });
        judge("payment_query_of_a_year", ours, bare, 50);
    }
    sqlite3_close(raw);
    return ok ? 0 : 1;
}
