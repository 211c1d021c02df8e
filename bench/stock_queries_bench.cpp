// The stock movement queries over two years (bench/PurchaseData.h and
// bench/RequisitionData.h): 100,000 purchase-side documents of every kind with 2
// million lines and 50,000 requisitions with half a million lines, 20,000 goods in 300
// categories. For each family: the document query of a month with its totals, and its
// goods totals of a year and of two years; for transfers also 所有日期 and the detail
// list's first screen and count of a year. Each beside bare SQLite running the same
// statements on the same rows (month by month where ours reads so, the one statement over
// the range told beside), and where ours reads the closed months from their stored sums,
// bare reads the same store.
#include "BareFile.h"
#include "PurchaseData.h"
#include "RequisitionData.h"

#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "stock/Frm库存内部出入库单查询.h"
#include "stock/Frm库存内部出入库商品查询.h"
#include "stock/Frm库存报损单查询.h"
#include "stock/Frm库存报损商品查询.h"
#include "stock/Frm库存调拨单查询.h"
#include "stock/Frm库存调拨商品查询.h"
#include "stock/Frm库存领料单查询.h"
#include "stock/Frm库存领料商品查询.h"

using namespace bench;
using namespace stock;

namespace {

const QDate kLast(2026, 12, 16);
constexpr int kPageRows = 200;

// The kinds as a window opens: every box ticked.
Criteria opened(const KindOptions& k, const QDate& from) {
    Criteria c;
    c.from = from;
    c.to = kLast;
    for (const KindBox& b : k.boxes) c.kinds << b.kind;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    FillRequisitions(kLast);  // first: the purchasing fill keeps the requisitions
    PurchaseBench b(kLast);
    {
        // Half of the requisitions: 50,000 of them over the two years.
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        car->exec("DELETE FROM 出库明细 WHERE 总单编号 % 2 = 0");
        car->exec("DELETE FROM 出库表 WHERE 编号 % 2 = 0");
        t.commit();
    }
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;

    auto car = db::Connection::open(CarDbPath());
    const auto judge = [&](const char* figure, double ours, double bareMs, double target, double ratio) {
        b.judge(figure, ours, bareMs, target, ratio);
    };
    const auto bare = [&](const ReportQuery& q) { b.bare(q); };
    const QDate month(kLast.year(), kLast.month(), 1), year = kLast.addYears(-1).addDays(1),
        twoYears = kLast.addYears(-2).addDays(1);

    const auto documents = [&](const char* figure, const DocQuery& d) {
        const Criteria c = opened(d.kinds, month);
        DocumentTotals t;
        const ReportQuery list = Documents(d.source, d.docColumns, c);
        const ReportQuery totals = Documents(d.source, {"count(*)", "total(总数量)", "total(小计)"}, c);
        const ReportQuery page = ReportQuery(list).orderBy(d.source.h("编号")).limit(kPageRows);
        const auto [ours, bareMs] = medianPair(
            [&] {
                t = DocumentTotalsOf(*car, d.source, c);
                KeysetPager pager(list, {d.source.h("编号")}, {0}, kPageRows);
                pager.setCount(t.count);
                pager.page(*car, 0);
            },
            [&] {
                bare(totals);
                bare(page);
            });
        std::printf("# %s: %lld documents\n", figure, t.count);
        judge(figure, ours, bareMs, 50, 2);
    };
    const auto goodsTotals = [&](const char* figure, const GoodsQuery& d, const QDate& from, double target) {
        const Criteria c = opened(d.kinds, from);
        if (!d.source.goodsStore.isEmpty()) {
            // The first run sums the closed months; the rows are those of the lines alone.
            QElapsedTimer first;
            first.start();
            const db::Rows withSums = GoodsTotals(*car, d.source, c);
            const double firstMs = double(first.nsecsElapsed()) / 1e6;
            monthsums::SetEnabled(false);
            const db::Rows linesOnly = GoodsTotals(*car, d.source, c);
            monthsums::SetEnabled(true);
            std::printf("# %s: first run %.0f ms (the closed months summed), the same as from the lines alone: %s\n",
                        figure, firstMs, withSums.rows == linesOnly.rows ? "yes" : "NO");
        }
        std::size_t rows = 0;
        const auto ours = [&] { rows = GoodsTotals(*car, d.source, c).rows.size(); };
        const QString goods = QStringLiteral("%1, %2, %3, %4").arg(d.source.l("编码"), d.source.l("型号"), d.source.l("名称"),
                                                                   d.source.l("规格"));
        ReportQuery one = GoodsLines(d.source,
                                     {goods, "total(" + d.source.l("数量") + ")", d.source.l("单位"),
                                      "total(" + d.source.l("数量") + " * " + d.source.l(d.source.price.toUtf8().constData()) + ")"},
                                     c);
        one.groupBy(goods + ", " + d.source.l("单位"));
        if (d.source.goodsStore.isEmpty() || !c.kinds.isEmpty()) {
            // Bare on the same month statements ours reads, as long reports must read; the one
            // statement over the range told beside.
            const auto [oursMs, monthly] = medianPair(
                ours, [&] { for (const DateSlice& m : MonthSlices(c.from, c.to)) bare(one.over(m.from, m.to)); }, 5);
            std::printf("# %s: %zu goods\n", figure, rows);
            const double whole = medianOf(5, [&] { bare(one); });
            std::printf("# %s: bare month by month %.2f ms, one statement %.2f ms\n", figure, monthly, whole);
            judge(figure, oursMs, monthly, target, 2);
            return;
        }
        // Ours reads the closed months from the goods store: so does bare, their validity in one
        // statement, then the sums of the stored periods (runs within years, months between them)
        // and the lines of the open slices, one statement each.
        const ClosedMonths m = SplitAtClosedMonths(c.from, c.to);
        ReportQuery sums(QStringLiteral("SELECT 编码, 型号, 名称, 规格, total(数量) AS 总数量, 单位, total(金额) AS 总金额 FROM ") +
                         d.source.goodsStore);
        sums.dateRange(QStringLiteral("月份"), c.from, c.to);
        sums.groupBy(QStringLiteral("编码, 型号, 名称, 规格, 单位"));
        const std::vector<ReportQuery> statements = ReportQuery(one).closedMonthsFrom(d.source.goodsStore, sums).slicedStatements(*car);
        std::printf("# %s: %zu statements\n", figure, statements.size());
        const auto [oursMs, stored] = medianPair(
            ours,
            [&] {
                if (m.first.isValid()) BareValidMonths(b.raw, d.source.goodsStore, m);
                for (const ReportQuery& st : statements) bare(st);
            },
            5);
        std::printf("# %s: %zu goods\n", figure, rows);
        judge(figure, oursMs, stored, target, 2);
    };

    const DocQuery transfers = Frm库存调拨单查询::Descriptor();
    documents("transfer_documents_month", transfers);
    {
        std::optional<std::pair<QDate, QDate>> bounds;
        const auto [ours, bareMs] = medianPair(
            [&] { bounds = KindDates(*car, transfers.source, opened(transfers.kinds, {})); },
            [&] {
                bareQuery(b.raw, "SELECT 日期 FROM 进库表 WHERE 日期 > '' AND (进库表.入库 = 1 AND 进库表.类型 = '调拨') "
                               "ORDER BY 日期 ASC LIMIT 1");
                bareQuery(b.raw, "SELECT 日期 FROM 进库表 WHERE 日期 > '' AND (进库表.入库 = 1 AND 进库表.类型 = '调拨') "
                               "ORDER BY 日期 DESC LIMIT 1");
            });
        judge("transfer_all_dates", ours, bareMs, 50, 2);
    }
    const GoodsQuery transferGoods = Frm库存调拨商品查询::Descriptor();
    goodsTotals("transfer_goods_totals_year", transferGoods, year, 500);
    goodsTotals("transfer_goods_totals_2_years", transferGoods, twoYears, 1000);
    {
        const Criteria c = opened(transferGoods.kinds, year);
        const ReportQuery list = GoodsLines(transferGoods.source, transferGoods.detailColumns, c);
        LineTotals t;
        const ReportQuery count = GoodsLines(transferGoods.source, {"count(*)", "total(进货明细.数量)"}, c);
        const ReportQuery page = ReportQuery(list).orderBy("进货明细.编号").limit(kPageRows);
        const auto [ours, bareMs] = medianPair(
            [&] {
                t = GoodsLineTotals(*car, transferGoods.source, c);
                KeysetPager pager(list, {transferGoods.source.l("编号")}, {7}, kPageRows);
                pager.setCount(t.count);
                pager.page(*car, 0);
            },
            [&] {
                bare(count);
                bare(page);
            });
        std::printf("# transfer_goods_detail_year: %lld lines\n", t.count);
        judge("transfer_goods_detail_year", ours, bareMs, 150, 2);
    }

    documents("requisition_documents_month", Frm库存领料单查询::Descriptor());
    goodsTotals("requisition_goods_totals_year", Frm库存领料商品查询::Descriptor(), year, 500);
    goodsTotals("requisition_goods_totals_2_years", Frm库存领料商品查询::Descriptor(), twoYears, 1000);
    documents("write_off_documents_month", Frm库存报损单查询::Descriptor());
    goodsTotals("write_off_goods_totals_year", Frm库存报损商品查询::Descriptor(), year, 500);
    goodsTotals("write_off_goods_totals_2_years", Frm库存报损商品查询::Descriptor(), twoYears, 1000);
    documents("internal_documents_month", Frm库存内部出入库单查询::Descriptor());
    goodsTotals("internal_goods_totals_year", Frm库存内部出入库商品查询::Descriptor(), year, 500);
    goodsTotals("internal_goods_totals_2_years", Frm库存内部出入库商品查询::Descriptor(), twoYears, 1000);

    return b.close();
}
