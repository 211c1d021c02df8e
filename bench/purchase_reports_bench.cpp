// The purchasing reports over two years of purchasing (bench/PurchaseData.h): the detail
// query's first screen, count and totals through its window over a month and over two
// years (with peak memory), the inbound statistics of a year and the category statistics
// of ten categories over a year, each beside bare SQLite running the same statements on
// the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货明细查询.h"
#include "purchasing/PurchaseReports.h"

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
    QtyChars = 7;
    MoneyChars = 10;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target, double ratio) {
        print(figure, ours, bareMs, target, ratio);
        ok = ok && ours < target && ours <= ratio * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = nullptr;
    sqlite3_open_v2(CarDbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);
    const QDate monthStart(kLast.year(), kLast.month(), 1), yearStart = kLast.addYears(-1).addDays(1);

    // The detail query through its window: count and totals a month at a time, the first page.
    const auto detail = [&](const char* figure, const QDate& from, double target, double maxMb) {
        Frm汽配进货明细查询 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(kLast.toString(Qt::ISODate));
        ResetPeak();
        const double before = PeakMb();
        const double ours = medianMs([&] { w.SetSQL(); });
        const double mb = PeakMb() - before;
        std::printf("# %s: %lld lines, %d rows, peak +%.0f MB (limit %.0f)\n", figure, w.totals().count,
                    w.MSFlexGrid1->rows() - 1, mb, maxMb);
        ok = ok && mb < maxMb;
        const LineFilter f = w.listed();
        const ReportQuery totals = LineQuery(
            "SELECT count(*), total(进货明细.数量), total(进货明细.数量 * 进货明细.进货价), "
            "total(进货明细.数量 * 进货明细.含税单价) FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号",
            f);
        const ReportQuery page = DetailList(f, {}).limit(kPageRows);
        judge(figure, ours, medianMs([&] {
                  bare(raw, totals);
                  bare(raw, page);
              }),
              target, 2);
    };
    detail("detail_query_month", monthStart, 100, 200);
    detail("detail_query_2_years", kLast.addYears(-2).addDays(1), 1500, 200);

    {
        InboundFilter f;
        f.from = yearStart;
        f.to = kLast;
        std::size_t rows = 0;
        const double ours = medianMs([&] { rows = InboundRows(*car, f).rows.size(); });
        std::printf("# inbound_statistics_year: %zu goods items\n", rows);
        judge("inbound_statistics_year", ours, medianMs([&] { bare(raw, InboundQuery(f)); }), 2500, 1.5);
    }

    {
        CategoryFilter f;
        f.from = yearStart;
        f.to = kLast;
        for (int i = 1; i <= 10; ++i) f.keys << QStringLiteral("C%1").arg(i);
        double quantity = 0;
        const double ours = medianMs([&] {
            quantity = 0;
            for (const CategorySum& s : CategorySums(*car, f)) quantity += s.quantity;
        });
        std::printf("# category_statistics_year: 10 categories, quantity %.0f\n", quantity);
        judge("category_statistics_year", ours, medianMs([&] { bare(raw, CategoryQuery(f)); }), 1500, 1.5);
    }

    // further report figures

    sqlite3_close(raw);
    return ok ? 0 : 1;
}
