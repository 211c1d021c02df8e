// What is owed to the suppliers over two years of purchasing (bench/PurchaseData.h: 100,000
// documents, 500 suppliers, 60,000 payment rows): the payables, a year's account statement
// with its opening owed, and a year's supplier document table (first screen, count and
// four totals), each beside bare SQLite running the same statements on the same rows.
#include "PurchaseData.h"

#include "common/Convert.h"
#include "common/SharedVars.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierAccounts.h"

using namespace bench;
using namespace purchasing;

namespace {

constexpr int kPageRows = 200;
const QDate kLast(2026, 12, 16);

void bare(sqlite3* raw, const ReportQuery& q) {
    const QByteArray sql = q.sql().toUtf8();
    bareQuery(raw, sql.constData(), q.params());
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    FillPurchasing(kLast);
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    Decimals = 2;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target, double ratio) {
        print(figure, ours, bareMs, target, ratio);
        ok = ok && ours < target && ours <= ratio * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    auto customers = db::Connection::open(CustomerDbPath());
    sqlite3 *raw = nullptr, *rawCustomers = nullptr;
    sqlite3_open_v2(CarDbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_open_v2(CustomerDbPath().toUtf8().constData(), &rawCustomers, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    {
        std::size_t suppliers = 0;
        const double ours = medianMs([&] { suppliers = OpenPayables(*car).size(); });
        std::printf("# payables: %zu suppliers\n", suppliers);
        judge("payables", ours, medianMs([&] { bare(raw, OpenPayablesQuery({})); }), 150, 1.5);
    }
    {
        const QDate from = kLast.addYears(-1).addDays(1);
        std::size_t suppliers = 0;
        const double ours = medianMs([&] { suppliers = SupplierStatement(*car, *customers, from, kLast).size(); });
        std::printf("# statement of a year: %zu suppliers\n", suppliers);
        const QByteArray opening = OpeningPayablesSql().toUtf8();
        judge("statement_year", ours, medianMs([&] {
                  bare(raw, PeriodPayablesQuery(from, kLast, {}));
                  bare(raw, EarlierPayablesQuery(from));
                  bare(raw, PaymentRecords::PaidBySupplierQuery(from, kLast));
                  bare(raw, PaymentRecords::PaidBySupplierQuery({}, from.addDays(-1)));
                  bareQuery(rawCustomers, opening.constData());
              }),
              300, 1.5);
    }
    {
        DocumentFilter f;
        f.from = kLast.addYears(-1).addDays(1);
        f.to = kLast;
        SupplierDocumentTotals t;
        const double ours = medianMs([&] {
            t = SupplierDocumentTotal(*car, f);
            for (const auto& r : SupplierDocumentList(f).limit(kPageRows).run(*car).rows)
                FiguresOfDocument(r[7].toDouble(), r[8].toDouble(), r[9].toDouble(), StoredYes(r[10]), r[12]);
        });
        std::printf("# document table of a year: %lld documents\n", t.count);
        const ReportQuery totals = SupplierDocumentTotalsQuery(f);
        judge("document_table_year", ours, medianMs([&] {
                  bare(raw, totals);
                  bare(raw, SupplierDocumentList(f).limit(kPageRows));
              }),
              150, 1.5);
    }

    sqlite3_close(raw);
    sqlite3_close(rawCustomers);
    return ok ? 0 : 1;
}
