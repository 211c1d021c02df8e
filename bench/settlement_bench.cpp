// Paying suppliers over two years of purchasing (bench/PurchaseData.h) and one supplier of
// 2,000 open documents and 10,000 open payment rows, through the settlement window a person
// waits on: opening it (the supplier list and the first supplier's documents), choosing that
// supplier, and 结帐 over 500 ticked documents (the allocation, the confirmation answered, the
// settlement and the window read again); and the payment query window over a year (its count,
// total and first page). Each beside bare SQLite running the same statements on the same rows
// on a connection kept open; the services beneath the first two are told beside, and the reading
// of the chosen supplier is held to bare on its own.
#include "PurchaseData.h"

#include "app/Areas.h"
#include "common/Convert.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货结帐.h"
#include "purchasing/Frm汽配进货结帐查询.h"
#include "purchasing/Frm汽配进货结帐确认单.h"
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
    // ratio 0: judged by its target alone.
    auto judge = [&](const char* figure, double ours, double bareMs, double target, double ratio = kTargetRatio) {
        print(figure, ours, bareMs, target, ratio);
        ok = ok && Within(ours, bareMs, target, ratio);
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    RegisterAreaWindows();
    CurEmployeeName = QStringLiteral("出纳");
    std::printf("# %zu suppliers with open documents\n", PaymentRecords::OpenSuppliers(*car).size());
    std::printf("# the services: the supplier list %.2f ms, the big supplier's documents and rows %.2f ms\n",
                medianMs([&] { PaymentRecords::OpenSuppliers(*car); }), medianMs([&] {
                    PaymentRecords::OpenDocuments(*car, kBig);
                    PaymentRecords::OpenPayments(*car, kBig);
                }));
    // The documents and payment rows of one supplier, as the window reads them when he is chosen.
    const auto bareSupplier = [&](qint64 id) {
        bareQuery(raw, kDocsSql, {id});
        bareQuery(raw, kRowsSql, {id});
    };
    qint64 firstListed = 0;
    {
        const auto [ours, bare] = medianPair(
            [&] {
                Frm汽配进货结帐 w;
                w.Form_Load();
                firstListed = w.SupplierId();
            },
            [&] {
                bareQuery(raw, kSuppliersSql);
                bareSupplier(firstListed);
            });
        judge("opening_the_window", ours, bare, 150);
    }
    Frm汽配进货结帐 w;
    w.Form_Load();
    int bigRow = 0;
    for (int r = 1; r < w.MSFlexGrid3->rows(); ++r)
        if (w.MSFlexGrid3->textMatrix(r, 1) == QStringLiteral("大供应商")) bigRow = r;
    const auto choose = [&](int row) {
        w.MSFlexGrid3->setRow(row);
        w.MSFlexGrid3_RowColChange();
    };
    {
        // The window fills a grid of 2,000 documents and pages 10,000 payment rows, which bare does
        // not: its figure is held to its target, the reading beneath it to bare.
        const auto [ours, bare] = medianPair([&] { choose(bigRow); }, [&] { bareSupplier(kBig); });
        judge("supplier_2000_documents_10000_rows", ours, bare, 150, 0);
        const auto [service, bareAgain] = medianPair(
            [&] {
                PaymentRecords::OpenDocuments(*car, kBig);
                PaymentRecords::OpenPayments(*car, kBig);
            },
            [&] { bareSupplier(kBig); });
        judge("supplier_2000_documents_10000_rows_reading", service, bareAgain, 150);
    }
    {  // 结帐 over the 500 ticked documents, taken back untimed after each run
        const auto list = listed();
        double owed = 0;
        for (const auto& d : list)
            if (d.ticked) owed += d.balance;
        constexpr int kColFlag = 13;  // the tick column as the window keeps it
        int settled = 0;
        const auto undo = [&] {
            car->exec("UPDATE 进库表 SET 结清=0 WHERE 供应商编号=?", {kBig});
            car->exec("DELETE FROM 进货结帐单 WHERE 日期='2026-12-16' AND 供应商编号=?", {kBig});
            car->exec("UPDATE 进货结帐单 SET 结清=0 WHERE 供应商编号=?", {kBig});
            car->exec("DELETE FROM 内部帐务 WHERE 摘要='大供应商'");
            // The supplier chosen again with the first 500 ticked, the amount, method, handler and date
            // entered, and the confirmation to be confirmed.
            for (int r = 1; r < w.MSFlexGrid3->rows(); ++r)
                if (w.MSFlexGrid3->textMatrix(r, 1) == QStringLiteral("大供应商")) choose(r);
            for (int r = kTicked + 1; r < w.MSFlexGrid1->rows(); ++r) w.MSFlexGrid1->setTextMatrix(r, kColFlag, "0");
            w.ValuePrice();
            w.Text1->setText(QString::number(CentAmount(owed - 1), 'f', 2));
            w.DBCombo1->setText(QStringLiteral("现金"));
            w.DBCombo2->setText(QStringLiteral("出纳"));
            w.DTPicker1->setValue(QDate(2026, 12, 16));
            ui::OnModal("Frm汽配进货结帐确认单",
                        [](QDialog* d) { static_cast<Frm汽配进货结帐确认单*>(d)->SmartNetXpButton确认_Click(); });
        };
        const auto [ours, bare] = medianPairAfter(undo, [&] {
            w.SmartNetXpButton结帐_Click();
            settled += car->scalar("SELECT count(*) FROM 进库表 WHERE 供应商编号=? AND 结清=1", {kBig}).toInt() > 0;
        }, [&] {  // bare: the re-read and the same writes in one transaction, then the window's lists read again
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
            bareQuery(raw, kSuppliersSql);
            bareSupplier(kBig);
        });
        undo();
        ui::ClearModalDrivers();
        std::printf("# settled through the window in %d of the timed runs\n", settled);
        ok = ok && settled > 0;
        // Bare makes the same writes and re-reads, but fills neither grid again: the target alone.
        judge("allocate_and_settle_500_ticked", ours, bare, 300, 0);
    }
    {  // the payment query window over a year as it opens on it: count and total, the first page
        purchasing::PaymentFilter f;
        f.from = QStringLiteral("2025-12-17");
        f.to = QStringLiteral("2026-12-16");
        const ReportQuery totals = purchasing::PaymentTotalsQuery(f);
        const ReportQuery page = ReportQuery(purchasing::PaymentList(f, {})).limit(200);
        std::printf("# %lld payments in the year\n", purchasing::PaymentListTotals(*car, f).count);
        Frm汽配进货结帐查询 q;
        q.Form_Load();
        q.Cmd开始日期->setCaption(f.from);
        q.Cmd结束日期->setCaption(f.to);
        q.Opt全部->setChecked(true);
        const auto [ours, bare] = medianPair([&] { q.SmartNetXpButton查询_Click(); },
                                             [&] {
                                                 bareRun(raw, totals);
                                                 bareRun(raw, page);
                                             });
        std::printf("# the window lists %d payments\n", q.MSFlexGrid1->rows() - 1);
        judge("payment_query_of_a_year", ours, bare, 50);
    }
    sqlite3_close(raw);
    return ok ? 0 : 1;
}
