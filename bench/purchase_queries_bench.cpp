// The purchasing queries over two years of purchasing (bench/PurchaseData.h): the document
// query's first screen, count and three totals over a month and over two years, the order
// query over a year, and the turnover by day over a month and by month over two years, each
// beside bare SQLite running the same statements on the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/PurchaseQuery.h"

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
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    const QDate monthStart(kLast.year(), kLast.month(), 1);
    const auto documentQuery = [&](const char* figure, const QDate& from, double target) {
        DocumentFilter f;
        f.from = from;
        f.to = kLast;
        ListTotals t;
        const ReportQuery totals = DocumentQuery("SELECT count(*), total(总数量), total(小计), total(金额) FROM 进库表", f);
        const ReportQuery page = DocumentList(f, {}).limit(kPageRows);
        const auto [ours, bareMs] = medianPair(
            [&] {
                t = DocumentListTotals(*car, f);
                DocumentList(f, {}).limit(kPageRows).run(*car);
            },
            [&] {
                bare(raw, totals);
                bare(raw, page);
            });
        std::printf("# %s: %lld documents\n", figure, t.count);
        judge(figure, ours, bareMs, target, 2);
    };
    documentQuery("document_query_month", monthStart, 50);
    documentQuery("document_query_2_years", kLast.addYears(-2).addDays(1), 300);

    {
        OrderFilter f{.from = kLast.addYears(-1).addDays(1), .to = kLast};
        const ReportQuery totals = OrderQuery("SELECT count(*), total(总数量), total(小计), total(金额) FROM 进库表", f);
        const ReportQuery page = OrderList(f, {}).limit(kPageRows);
        const auto [ours, bareMs] = medianPair(
            [&] {
                OrderTotals(*car, f);
                OrderList(f, {}).limit(kPageRows).run(*car);
            },
            [&] {
                bare(raw, totals);
                bare(raw, page);
            });
        judge("order_query_year", ours, bareMs, 100, 2);
    }

    const auto turnover = [&](const char* figure, Period period, const QDate& from, double target) {
        const ReportQuery q = TurnoverQuery(period, {.from = from, .to = kLast});
        std::size_t rows = 0;
        const auto [ours, bareMs] =
            medianPair([&] { rows = RunPeriodSums(*car, q).rows.size(); }, [&] { bare(raw, q); });
        std::printf("# %s: %zu periods\n", figure, rows);
        judge(figure, ours, bareMs, target, 1.5);
    };
    turnover("turnover_by_day_month", Period::Day, monthStart, 60);
    turnover("turnover_by_month_2_years", Period::Month, kLast.addYears(-2).addDays(1), 2000);

    sqlite3_close(raw);
    return ok ? 0 : 1;
}
