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

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    PurchaseBench b(kLast);
    Decimals = 2;

    auto car = db::Connection::open(CarDbPath());
    auto customers = db::Connection::open(CustomerDbPath());
    sqlite3* rawCustomers = nullptr;
    sqlite3_open_v2(CustomerDbPath().toUtf8().constData(), &rawCustomers, SQLITE_OPEN_READWRITE, nullptr);

    {
        std::size_t suppliers = 0;
        const double ours = medianMs([&] { suppliers = OpenPayables(*car, *customers).size(); });
        std::printf("# payables: %zu suppliers\n", suppliers);
        const QByteArray opening = OpeningPayablesQuery({}).sql().toUtf8();
        b.judge("payables", ours, medianMs([&] {
                  b.bare(OpenPayablesQuery({}));
                  b.bare(PaymentsBySupplierQuery({}, {}, {}));
                  bareQuery(rawCustomers, opening.constData());
              }),
              150, 1.5);
    }
    {
        const QDate from = kLast.addYears(-1).addDays(1);
        std::size_t suppliers = 0;
        const double ours = medianMs([&] { suppliers = SupplierStatement(*car, *customers, from, kLast).size(); });
        std::printf("# statement of a year: %zu suppliers\n", suppliers);
        const QByteArray opening = OpeningPayablesQuery({}).sql().toUtf8();
        b.judge("statement_year", ours, medianMs([&] {
                  b.bare(DocumentsBySupplierQuery(from, kLast, {}));
                  b.bare(PaymentsBySupplierQuery(from, kLast, {}));
                  b.bare(DocumentsBySupplierQuery({}, from.addDays(-1), {}));
                  b.bare(PaymentsBySupplierQuery({}, from.addDays(-1), {}));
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
        b.judge("document_table_year", ours, medianMs([&] {
                  b.bare(totals);
                  b.bare(SupplierDocumentList(f).limit(kPageRows));
              }),
              150, 1.5);
    }

    sqlite3_close(rawCustomers);
    return b.close();
}
