/*
 * Finds a goods code's prices by joining its lines to their posted receipts, then turns the price
 * cell into display text. SummarisePrices works on those same rows, so it must be given the result
 * of PriceHistory.
 */
#include "purchasing/PriceHistory.h"

#include "common/Formats.h"
#include "platform/db/JetText.h"

namespace purchasing {

std::optional<HistoryGoods> HistoryGoodsOf(db::Connection& car, const QString& code) {
    return ::HistoryGoodsOf(car, QStringLiteral("进货明细"), code);
}

const QStringList& PriceHistoryColumns() {
    static const QStringList c{"日期", "类型", "供应商", "业务员", "价格"};
    return c;
}

db::Rows PriceHistory(db::Connection& car, const QString& code) {
    // Along the code's lines (the index on 编码), each document found by its key.
    db::Rows r = car.query(QStringLiteral("SELECT h.日期, h.类型, h.供应商, h.业务员, coalesce(l.进货价,0) "
                                          "FROM 进货明细 l JOIN 进库表 h ON h.编号=l.总单编号 "
                                          "WHERE l.编码=? AND h.类型='进货' AND coalesce(h.入库,0)<>0 "
                                          "ORDER BY h.日期, h.编号, l.编号"),
                           {code});
    // The query's own column names are replaced by position, so the SELECT and PriceHistoryColumns
    // must keep the same order.
    r.columns = PriceHistoryColumns();
    for (auto& row : r.rows) row[4] = FormatAmount(row[4].toDouble());
    return r;
}

// The 4 is the index of 价格 in PriceHistoryColumns.
PriceSummary SummarisePrices(const db::Rows& history) { return ::SummarisePrices(history, 4); }

}  // namespace purchasing
