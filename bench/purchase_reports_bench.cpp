// The purchasing reports over two years of purchasing (bench/PurchaseData.h): the detail
// query's first screen, count and totals through its window over a month and over two
// years (with peak memory), the inbound statistics of a year of 20,000 goods items and the
// category statistics of ten categories over a year, each beside bare SQLite running the same
// statements on the same rows (for the two statistics the statements of their slices: the
// lines of the partial months, the same stored sums ours reads for the closed ones).
#include "PurchaseData.h"
#include "PurchaseReportFigures.h"

#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货明细查询.h"
#include "purchasing/PurchaseReports.h"

using namespace bench;
using namespace purchasing;

namespace {

constexpr int kPageRows = 200;
const QDate kLast(2026, 12, 16);

// The time of the first run, which sums the closed months it reads, and whether the rows
// with the month sums are the rows from the lines alone.
template <typename F>
bool firstRunAndSame(const char* figure, F&& run) {
    QElapsedTimer t;
    t.start();
    const auto withSums = run();
    const double first = double(t.nsecsElapsed()) / 1e6;
    monthsums::SetEnabled(false);
    const auto linesOnly = run();
    monthsums::SetEnabled(true);
    const bool same = withSums == linesOnly;
    std::printf("# %s: first run %.0f ms (the closed months summed), the same as from the lines alone: %s\n", figure,
                first, same ? "yes" : "NO");
    return same;
}

QStringList texts(const db::Rows& rows) {
    QStringList out;
    for (const auto& row : rows.rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4) : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    PurchaseBench b(kLast);
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
    auto car = db::Connection::open(CarDbPath());
    const QDate monthStart(kLast.year(), kLast.month(), 1), yearStart = kLast.addYears(-1).addDays(1);

    // The detail query through its window: count and totals a month at a time, the first page.
    const auto detail = [&](const char* figure, const QDate& from, double target, double maxMb) {
        Frm汽配进货明细查询 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(kLast.toString(Qt::ISODate));
        // What the window lists by (its captions), for bare before the window has run.
        const LineFilter f = w.filter();
        const ReportQuery totals = LineQuery(
            "SELECT count(*), total(进货明细.数量), total(进货明细.数量 * 进货明细.进货价), "
            "total(进货明细.数量 * 进货明细.含税单价) FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号",
            f);
        const ReportQuery page = DetailList(f, {}).limit(kPageRows);
        ResetPeak();
        const double before = PeakMb();
        const auto [ours, bare] = medianPair([&] { w.SetSQL(); },
                                             [&] {
                                                 b.bare(totals);
                                                 b.bare(page);
                                             });
        const double mb = PeakMb() - before;
        std::printf("# %s: %lld lines, %d rows, peak %.0f MB, +%.0f MB for the query (limit %.0f)\n", figure,
                    w.totals().count, w.MSFlexGrid1->rows() - 1, PeakMb(), mb, maxMb);
        b.ok = b.ok && mb < maxMb;
        b.judge(figure, ours, bare, target, 2);
    };
    detail("detail_query_month", monthStart, 100, 200);
    detail("detail_query_2_years", kLast.addYears(-2).addDays(1), 1500, 200);

    {
        InboundFilter f;
        f.from = yearStart;
        f.to = kLast;
        std::size_t rows = 0;
        b.ok = firstRunAndSame("inbound_statistics_year", [&] { return texts(InboundRows(*car, f)); }) && b.ok;
        const auto [ours, bare] = medianPair([&] { rows = InboundRows(*car, f).rows.size(); },
                                             [&] { b.bareSliced(*car, InboundQuery(f)); });
        std::printf("# inbound_statistics_year: %zu goods items\n", rows);
        b.judge("inbound_statistics_year", ours, bare, 300, 1.5);
    }

    {
        CategoryFilter f;
        f.from = yearStart;
        f.to = kLast;
        for (int i = 1; i <= 10; ++i) f.keys << QStringLiteral("C%1").arg(i);
        double quantity = 0;
        b.ok = firstRunAndSame("category_statistics_year", [&] {
                   QStringList out;
                   for (const CategorySum& s : CategorySums(*car, f))
                       out << QStringLiteral("%1|%2|%3").arg(s.quantity, 0, 'f', 4).arg(s.amount, 0, 'f', 4).arg(s.lines);
                   return out;
               }) &&
               b.ok;
        const auto [ours, bare] = medianPair(
            [&] {
                quantity = 0;
                for (const CategorySum& s : CategorySums(*car, f)) quantity += s.quantity;
            },
            [&] { b.bareSliced(*car, CategoryQuery(f)); });
        std::printf("# category_statistics_year: 10 categories, quantity %.0f\n", quantity);
        b.judge("category_statistics_year", ours, bare, 1500, 1.5);
    }

    // further report figures
    JournalBusinessCompletionFigures(b, *car, kLast);
    return b.close();
}
