// The purchasing reports over two years of purchasing (bench/PurchaseData.h): the detail
// query's first screen, count and totals through its window over a month and over two
// years (with peak memory), the inbound statistics of a year of 20,000 goods items and the
// category statistics of ten categories over a year, each beside bare SQLite running the same
// statements on the same rows (for the two statistics the statements of their slices: the
// lines of the partial months, the same stored sums ours reads for the closed ones). Then the
// turnover analysis through its window on 1, 5 and 10 years (`--years N`, 2 unless told) of a
// venue's receipts, 100 documents of 20 lines a week: the whole span by year, month and day, a
// day and a month by day, a year by month.
#include "PurchaseData.h"
#include "PurchaseReportFigures.h"
#include "YearSteps.h"

#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货明细查询.h"
#include "purchasing/Frm汽配进货营业分析.h"
#include "purchasing/PurchaseQuery.h"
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
    return FirstRunAndSame(figure, run, [](const auto& a, const auto& z) { return a == z; });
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

// `years` of posted receipts up to `last` in place of every document before: 100 a week of 20
// lines over the 20,000 goods items, every tenth a return, numbered in date order.
int fillTurnoverYears(int years, const QDate& last) {
    {
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        for (const char* table : {"进货明细", "进库表", "进货结帐单"})
            car->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        car->exec("DELETE FROM 月汇总");
        for (const char* store : {"进货商品", "进货分类", "进货单据", "供应商单据", "供应商付款"})
            for (const char* kind : {"月汇总", "年初汇总", "年末汇总"}) {
                const QString table = QString::fromUtf8(kind) + QString::fromUtf8(store);
                if (car->hasTable(table)) car->exec(QStringLiteral("DELETE FROM %1").arg(table));
            }
        t.commit();
    }
    constexpr int kLinesEach = 20;
    const QDate first = QDate(last.year(), last.month(), 1).addMonths(-12 * years + 1);
    const qint64 days = first.daysTo(last) + 1;
    const int n = int(days * 100 / 7);
    bulk(CarDbPath(),
         "INSERT INTO 进库表 (编号, 类型, 采购单号, 供应商, 日期, 仓库, 入库, 业务员) VALUES (?, ?, ?, ?, ?, '总仓', 1, ?)", n,
         [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, i % 10 == 9 ? QStringLiteral("进货退货") : QStringLiteral("进货"));
             text(st, 3, QString::number(i + 1));
             text(st, 4, PurSupplier(i));
             text(st, 5, first.addDays(qint64(i) * days / n).toString(Qt::ISODate));
             text(st, 6, QStringLiteral("采购%1").arg(i % 5));
         });
    bulk(CarDbPath(),
         "INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 规格, 数量, 单位, 进货价, 含税单价, 分类, 分类代码, 仓库) "
         "SELECT ?, 编码, 型号, 名称, 规格, ?, 单位, ?, ?, 分类, 分类代码, '总仓' FROM 库存表 WHERE 编号 = ?",
         n * kLinesEach, [&](sqlite3_stmt* st, int i) {
             const int doc = i / kLinesEach, k = i % kLinesEach;
             const double price = 8 + (doc + k) % 300;
             sqlite3_bind_int(st, 1, doc + 1);
             sqlite3_bind_double(st, 2, doc % 10 == 9 ? -(1 + k % 3) : 1 + k % 3);
             sqlite3_bind_double(st, 3, price);
             sqlite3_bind_double(st, 4, price * 1.17);
             sqlite3_bind_int(st, 5, 1 + (doc * 37 + k * 11) % kPurGoods);
         });
    return n;
}

void turnoverOnYears(int argc, char** argv, PurchaseBench& b, db::Connection& car, const QDate& last) {
    YearFigures growth;
    OnYearSteps(argc, argv, "receipts", [&](int years) { return fillTurnoverYears(years, last); }, [&](int years) {
        Frm汽配进货营业分析 w;
        w.Form_Load();
        const QDate open(last.year(), last.month(), 1), lastClosed = open.addMonths(-1), day = lastClosed.addDays(14);
        const QDate whole = open.addMonths(-12 * years + 1);
        struct Span {
            const char* name;
            QRadioButton* period;
            Period kind;
            QDate from, to;
            double target;
        };
        const Span spans[] = {{"turnover_whole_by_year", w.Opt按年分析, Period::Year, whole, last, 300},
                              {"turnover_whole_by_month", w.Opt按月分析, Period::Month, whole, last, 300},
                              {"turnover_whole_by_day", w.Opt按日分析, Period::Day, whole, last, 1000},
                              {"turnover_day", w.Opt按日分析, Period::Day, day, day, 100},
                              {"turnover_month", w.Opt按日分析, Period::Day, lastClosed, open.addDays(-1), 100},
                              {"turnover_year", w.Opt按月分析, Period::Month, last.addDays(-364), last, 100}};
        for (const Span& s : spans) {
            w.Cmd开始日期->setCaption(s.from.toString(Qt::ISODate));
            w.Cmd结束日期->setCaption(s.to.toString(Qt::ISODate));
            s.period->setChecked(true);
            const ReportQuery q = TurnoverQuery(s.kind, {.from = s.from, .to = s.to});
            // The periods and their sums at the cent: the stored sums add up in another order.
            FirstRunAndSame(
                std::string(s.name) + " on " + std::to_string(years) + " years", [&] { return RunPeriodSums(car, q); },
                [](const db::Rows& a, const db::Rows& z) {
                    bool same = a.rows.size() == z.rows.size();
                    for (std::size_t i = 0; same && i < a.rows.size(); ++i)
                        same = a.rows[i][0] == z.rows[i][0] &&
                               std::abs(a.rows[i][1].toDouble() - z.rows[i][1].toDouble()) < 0.005;
                    return same;
                });
            const auto [ours, bare] =
                medianPair([&] { w.SmartNetXpButton查询_Click(); },
                           [&] { BareStoredSlices(b.raw, car, monthsums::kPurchaseCategories, q); }, 5);
            std::printf("# %s on %d years: %d periods\n", s.name, years, w.MSFlexGrid1->rows() - 1);
            growth.add(s.name, years, ours, bare, s.target, 2);
        }
    });
    for (const char* name : {"turnover_whole_by_year", "turnover_whole_by_month", "turnover_whole_by_day"})
        growth.growth(name, true);
    for (const char* name : {"turnover_day", "turnover_month", "turnover_year"}) growth.growth(name, false);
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
    turnoverOnYears(argc, argv, b, *car, QDate::currentDate());
    return b.close();
}
