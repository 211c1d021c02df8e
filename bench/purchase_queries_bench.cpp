// The purchasing queries over two years of purchasing (bench/PurchaseData.h), through the
// windows a person waits on (their 查询: the read, the list and its totals, the chart): the
// document query's first screen, count and three totals over a month and over two years, the
// order query over a year, and the turnover analysis by day over a month and by month over two
// years, each beside bare SQLite running the same statements on the same rows on a connection
// kept open (for the turnover one statement over the whole range, where the window reads a month at a time).
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货单查询.h"
#include "purchasing/Frm汽配进货营业分析.h"
#include "purchasing/Frm汽配进货订单查询.h"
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
        ok = ok && Within(ours, bareMs, target, ratio);
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    const QDate monthStart(kLast.year(), kLast.month(), 1);
    const auto documentQuery = [&](const char* figure, const QDate& from, double target) {
        Frm汽配进货单查询 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(kLast.toString(Qt::ISODate));
        // What the window lists by, for bare before the window has run.
        const DocumentFilter f = w.filter();
        const ReportQuery totals = DocumentQuery("SELECT count(*), total(总数量), total(小计), total(金额) FROM 进库表", f);
        const ReportQuery page = DocumentList(f, {}).limit(kPageRows);
        const auto [ours, bareMs] = medianPair([&] { w.SmartNetXpButton查询_Click(); },
                                               [&] {
                                                   bare(raw, totals);
                                                   bare(raw, page);
                                               });
        std::printf("# %s: %lld documents, %d rows listed\n", figure, w.totals().count, w.MSFlexGrid1->rows() - 1);
        judge(figure, ours, bareMs, target, 2);
    };
    documentQuery("document_query_month", monthStart, 50);
    documentQuery("document_query_2_years", kLast.addYears(-2).addDays(1), 300);

    {
        Frm汽配进货订单查询 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(kLast.addYears(-1).addDays(1).toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(kLast.toString(Qt::ISODate));
        const OrderFilter f = w.filter();
        const ReportQuery totals = OrderQuery("SELECT count(*), total(总数量), total(小计), total(金额) FROM 进库表", f);
        const ReportQuery page = OrderList(f, {}).limit(kPageRows);
        const auto [ours, bareMs] = medianPair([&] { w.SmartNetXpButton查询_Click(); },
                                               [&] {
                                                   bare(raw, totals);
                                                   bare(raw, page);
                                               });
        std::printf("# order_query_year: %d rows listed\n", w.MSFlexGrid1->rows() - 1);
        judge("order_query_year", ours, bareMs, 100, 2);
    }

    const auto turnover = [&](const char* figure, Period period, const QDate& from, double target) {
        Frm汽配进货营业分析 w;
        w.Form_Load();
        (period == Period::Month ? w.Opt按月分析 : w.Opt按日分析)->setChecked(true);
        w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(kLast.toString(Qt::ISODate));
        const ReportQuery q = TurnoverQuery(period, {.from = from, .to = kLast});
        const auto [ours, bareMs] = medianPair([&] { w.SmartNetXpButton查询_Click(); }, [&] { bare(raw, q); });
        std::printf("# %s: %d periods\n", figure, w.MSFlexGrid1->rows() - 1);
        judge(figure, ours, bareMs, target, 1.5);
    };
    turnover("turnover_by_day_month", Period::Day, monthStart, 60);
    turnover("turnover_by_month_2_years", Period::Month, kLast.addYears(-2).addDays(1), 2000);

    sqlite3_close(raw);
    return ok ? 0 : 1;
}
