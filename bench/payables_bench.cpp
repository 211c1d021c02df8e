// What is owed to the suppliers over five years of purchasing (bench/PurchaseData.h: 100,000
// documents, 20,000 a year, 500 suppliers, 60,000 payment rows): the payables, a year's and a
// day's account statement with its opening owed, and a year's supplier document table (first
// screen, count and four totals), each beside bare SQLite reading the same kept month sums and
// rows; then a day's statement again with one month of data left.
#include "PurchaseData.h"

#include "common/Convert.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierAccounts.h"

using namespace bench;
using namespace purchasing;

namespace {

constexpr int kPageRows = 200;
constexpr int kFiveYears = 1826;
const QDate kLast(2026, 12, 16);

QDate monthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// Bare SQLite reading what is owed by supplier from `from` to `to` (either end invalid: open) as
// the program splits the range: the whole closed months from `earliest` on from their kept sums
// (a range from the first month from the running sums), the rows outside them; with `open` the
// open documents' 金额 and count beside.
void bareRange(PurchaseBench& b, const QDate& from, const QDate& to, const QDate& earliest, bool open) {
    const auto rows = [&](const QDate& a, const QDate& z) {
        const ReportQuery d = DocumentsBySupplierQuery(a, z, {});
        b.bare(open ? d.withHead(OpenPayablesQuery({}).head()) : d);
        b.bare(PaymentsBySupplierQuery(a, z, {}));
    };
    QDate first = !from.isValid() ? earliest : from.day() == 1 ? from : monthOf(from).addMonths(1);
    first = std::max(first, earliest);
    QDate last = monthsums::FirstOpenMonth().addMonths(-1);
    if (to.isValid()) last = std::min(last, to.addDays(1).day() == 1 ? monthOf(to) : monthOf(to).addMonths(-1));
    if (first > last) {
        rows(from, to);
        return;
    }
    const QDate end = last.addMonths(1).addDays(-1);
    if (!from.isValid() || from < first) rows(from, first.addDays(-1));
    if (!from.isValid()) {
        // From the first month: its running sums up to the last kept month, one row per supplier.
        bareQuery(b.raw,
                  open ? "SELECT 供应商, total(金额), total(未结金额), sum(未结单数), total(付款) FROM 月汇总供应商结余 "
                         "WHERE 月份 = ? GROUP BY 供应商"
                       : "SELECT 供应商, total(金额), total(付款) FROM 月汇总供应商结余 WHERE 月份 = ? GROUP BY 供应商",
                  {day(last)});
    } else {
        const db::Params months{day(first), day(end)};
        bareQuery(b.raw,
                  open ? "SELECT 供应商, total(金额), total(未结金额), sum(未结单数) FROM 月汇总供应商单据 "
                         "WHERE 月份 >= ? AND 月份 <= ? GROUP BY 供应商"
                       : "SELECT 供应商, total(金额) FROM 月汇总供应商单据 WHERE 月份 >= ? AND 月份 <= ? GROUP BY 供应商",
                  months);
        bareQuery(b.raw, "SELECT 供应商, total(付款) FROM 月汇总供应商付款 WHERE 月份 >= ? AND 月份 <= ? GROUP BY 供应商",
                  months);
    }
    if (!to.isValid() || end < to) rows(end.addDays(1), to);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    PurchaseBench b(kLast, kFiveYears);
    Decimals = 2;

    auto car = db::Connection::open(CarDbPath());
    auto customers = db::Connection::open(CustomerDbPath());
    sqlite3* rawCustomers = OpenBare(CustomerDbPath());
    const QByteArray opening = OpeningPayablesQuery({}).sql().toUtf8();
    const QDate earliest = monthOf(QDate::fromString(PurDocDate(1, kLast, kFiveYears), Qt::ISODate));

    {
        // As after an upgrade: the first readings sum the closed months a part at a time.
        int readings = 0;
        double slowest = 0;
        do {
            QElapsedTimer first;
            first.start();
            OpenPayables(*car, *customers);
            slowest = std::max(slowest, double(first.nsecsElapsed()) / 1e6);
        } while (++readings < 20 &&
                 car->scalar("SELECT count(*) FROM 月汇总 WHERE 汇总='月汇总供应商结余' AND 有效=1").toInt() == 0);
        std::printf("# first readings until every closed month was summed: %d, the slowest %.0f ms\n", readings, slowest);
        std::size_t suppliers = 0;
        const auto [ours, bareMs] = medianPair([&] { suppliers = OpenPayables(*car, *customers).size(); },
                                               [&] {
                                                   bareRange(b, {}, {}, earliest, true);
                                                   bareQuery(rawCustomers, opening.constData());
                                               });
        std::printf("# payables: %zu suppliers\n", suppliers);
        b.judge("payables", ours, bareMs, 150, 1.5);
    }
    // A statement: its period and, before it, the opening owed.
    const auto bareStatement = [&](const QDate& from, const QDate& to, const QDate& first) {
        bareRange(b, from, to, first, false);
        bareRange(b, {}, from.addDays(-1), first, false);
        bareQuery(rawCustomers, opening.constData());
    };
    {
        const QDate from = kLast.addYears(-1).addDays(1);
        std::size_t suppliers = 0;
        const auto [ours, bareMs] = medianPair([&] { suppliers = SupplierStatement(*car, *customers, from, kLast).size(); },
                                               [&] { bareStatement(from, kLast, earliest); });
        std::printf("# statement of a year: %zu suppliers\n", suppliers);
        b.judge("statement_year", ours, bareMs, 300, 1.5);
    }
    {
        std::size_t suppliers = 0;
        const auto [ours, bareMs] = medianPair([&] { suppliers = SupplierStatement(*car, *customers, kLast, kLast).size(); },
                                               [&] { bareStatement(kLast, kLast, earliest); });
        std::printf("# statement of a day after five years: %zu suppliers\n", suppliers);
        b.judge("statement_day_five_years", ours, bareMs, 5, 1.5);
    }
    {
        DocumentFilter f;
        f.from = kLast.addYears(-1).addDays(1);
        f.to = kLast;
        SupplierDocumentTotals t;
        const ReportQuery totals = SupplierDocumentTotalsQuery(f);
        const auto [ours, bareMs] = medianPair(
            [&] {
                t = SupplierDocumentTotal(*car, f);
                for (const auto& r : SupplierDocumentList(f).limit(kPageRows).run(*car).rows)
                    FiguresOfDocument(r[7].toDouble(), r[8].toDouble(), r[9].toDouble(), StoredYes(r[10]), r[12]);
            },
            [&] {
                b.bare(totals);
                b.bare(SupplierDocumentList(f).limit(kPageRows));
            });
        std::printf("# document table of a year: %lld documents\n", t.count);
        b.judge("document_table_year", ours, bareMs, 150, 1.5);
    }

    {
        // The same day with the month up to it alone in the file.
        db::Transaction t(*car);
        for (const char* table : {"进库表", "进货结帐单"})
            car->exec(QStringLiteral("DELETE FROM %1 WHERE 日期 < ?").arg(QString::fromUtf8(table)), {day(monthOf(kLast))});
        t.commit();
        std::size_t suppliers = 0;
        const auto [ours, bareMs] = medianPair([&] { suppliers = SupplierStatement(*car, *customers, kLast, kLast).size(); },
                                               [&] { bareStatement(kLast, kLast, monthOf(kLast)); });
        std::printf("# statement of a day on one month: %zu suppliers\n", suppliers);
        b.judge("statement_day_one_month", ours, bareMs, 5, 1.5);
    }

    sqlite3_close(rawCustomers);
    return b.close();
}
