/*
 * Times each report read against plain statements on b.raw and passes both times to
 * PurchaseBench::judge, which prints them and clears b.ok on a miss. car and b must stand on the
 * same car.mdb, filled up to the day given as last, or the ranges miss the data. The business
 * report runs once before its timed pair, because both sides of that pair read month sums that
 * must exist by then.
 */
#pragma once
// Three figures of the purchasing reports on FillPurchasing's two years: an item's
// journal over two years, a year's business report and a month's order completion,
// each beside bare SQLite on the same rows. One call from a benchmark's main.
#include "BareFile.h"
#include "PurchaseData.h"

#include "purchasing/PaymentRecords.h"
#include "purchasing/PurchaseQuery.h"

namespace bench {

inline void JournalBusinessCompletionFigures(PurchaseBench& b, db::Connection& car, const QDate& last) {
    using namespace purchasing;
    const auto bare = [&b](const ReportQuery& q) { b.bare(q); };
    const auto judge = [&b](const char* figure, double ours, double bareMs, double target, double ratio) {
        b.judge(figure, ours, bareMs, target, ratio);
    };
    sqlite3* raw = b.raw;

    // Both ends count: for last = 2024-06-30 the range starts on 2022-07-01 and spans 731 days,
    // enough to hold the default 730 filled days. Goods number 4321 gives the code P04321.
    JournalFilter j{.from = last.addYears(-2).addDays(1), .to = last, .code = PurGoodsCode(4321)};
    std::size_t lines = 0;
    const auto [journal, bareJournal] =
        medianPair([&] { lines = JournalQuery(j).run(car).rows.size(); }, [&] { bare(JournalQuery(j)); });
    std::printf("# journal_item_2_years: %zu lines\n", lines);
    judge("journal_item_2_years", journal, bareJournal, 20, 2);

    const QDate yearStart = last.addYears(-1).addDays(1);
    {
        // Kept out of medianPair so that summing the closed months does not weigh on the timed
        // runs.
        QElapsedTimer first;
        first.start();
        BusinessFigures(car, yearStart, last);
        PurchaserSums(car, yearStart, last);
        std::printf("# business_report_year: first run %.0f ms (the closed months summed)\n",
                    double(first.nsecsElapsed()) / 1e6);
    }
    // Dates are stored as yyyy-MM-dd text, so ISO strings compare in date order.
    const std::vector<QVariant> range{yearStart.toString(Qt::ISODate), last.toString(Qt::ISODate)};
    // Ours reads the closed months from the documents' month sums: so does bare, their validity,
    // figures and purchasers in one statement each, and the documents of the open slices.
    const ClosedMonths months = SplitAtClosedMonths(yearStart, last);
    const std::vector<QVariant> closed{months.first.toString(Qt::ISODate), months.lastDay().toString(Qt::ISODate)};
    const auto [business, bareBusiness] = medianPair(
        [&] {
            BusinessFigures(car, yearStart, last);
            PaymentRecords::PaidByMethod(car, yearStart, last);
            PurchaserSums(car, yearStart, last);
        },
        [&] {
            if (months.first.isValid()) {
                BareValidMonths(raw, monthsums::kPurchaseDocuments, months);
                // Returns are filled with negative sums, so adding them to the receipts gives the
                // net figure. Orders are filled with 入库 0, so testing 入库 on their sum would bring
                // it to 0. Where no row matches, total() yields 0.0, not NULL.
                bareQuery(raw,
                          "SELECT total(CASE WHEN 入库 <> 0 AND 类型 IN ('进货', '进货退货') THEN 单数 END), "
                          "total(CASE WHEN 入库 <> 0 AND 类型 IN ('进货', '进货退货') THEN 小计 END), "
                          "total(CASE WHEN 入库 <> 0 AND 类型 IN ('进货', '进货退货') THEN 金额 END), "
                          "total(CASE WHEN 入库 <> 0 AND 类型 IN ('进货', '进货退货') THEN 差额 END), "
                          "total(CASE WHEN 类型 = '订货' THEN 金额 END), "
                          "total(CASE WHEN 入库 <> 0 AND 类型 = '进货退货' THEN 金额 END) "
                          "FROM 月汇总进货单据 WHERE 月份 >= ? AND 月份 <= ?",
                          closed);
                bareQuery(raw,
                          "SELECT 业务员, total(金额) FROM 月汇总进货单据 WHERE 月份 >= ? AND 月份 <= ? AND 入库 <> 0 "
                          "AND 类型 IN ('进货', '进货退货') GROUP BY 业务员",
                          closed);
            }
            for (const DateSlice& o : months.open) {
                const std::vector<QVariant> slice{o.from.toString(Qt::ISODate), o.to.toString(Qt::ISODate)};
                bareQuery(raw,
                          "SELECT count(*), total(小计), total(金额), total(金额 - 小计) FROM 进库表 WHERE 日期 >= ? AND "
                          "日期 <= ? AND 入库 <> 0 AND 类型 IN ('进货', '进货退货')",
                          slice);
                bareQuery(raw, "SELECT total(金额) FROM 进库表 WHERE 日期 >= ? AND 日期 <= ? AND 类型 = '订货'", slice);
                bareQuery(raw, "SELECT total(金额) FROM 进库表 WHERE 日期 >= ? AND 日期 <= ? AND 类型 = '进货退货'",
                          slice);
                bareQuery(raw,
                          "SELECT 业务员, total(金额) FROM 进库表 WHERE 日期 >= ? AND 日期 <= ? AND 入库 <> 0 AND 类型 IN "
                          "('进货', '进货退货') GROUP BY 业务员",
                          slice);
            }
            // Payments are read over the whole range in one statement, outside the split into
            // closed months and slices.
            bareQuery(raw,
                      "SELECT 付款方式, total(本次付款) FROM 进货结帐单 WHERE 日期 >= ? AND 日期 <= ? AND 标志 = 0 "
                      "GROUP BY 付款方式",
                      range);
        });
    judge("business_report_year", business, bareBusiness, 100, 1.5);

    // The month runs only up to last, so the load depends on its day: at the default 137 or so
    // documents a day, a tenth of them orders, the 30th takes in about 410 orders, the 3rd about
    // 41.
    CompletionFilter c{.from = QDate(last.year(), last.month(), 1), .to = last};
    std::size_t orderLines = 0;
    const auto [completion, bareCompletion] =
        medianPair([&] { orderLines = CompletionQuery(c).run(car).rows.size(); }, [&] { bare(CompletionQuery(c)); });
    std::printf("# order_completion_month: %zu order lines\n", orderLines);
    judge("order_completion_month", completion, bareCompletion, 200, 2);
}

}  // namespace bench
