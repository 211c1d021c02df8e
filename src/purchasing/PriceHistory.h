#pragma once
// The purchase price history of one goods code: its lines of posted receipts
// (进货 documents with 入库 set), with date, kind, supplier, salesman and price,
// and what the list counts and averages. Reads only; no widgets.
#include "common/PriceHistory.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace purchasing {

// The goods as the code's first receipt line (in the order of entry) names them.
std::optional<HistoryGoods> HistoryGoodsOf(db::Connection& car, const QString& code);

// The grid's columns: 日期, 类型, 供应商, 业务员, 价格.
const QStringList& PriceHistoryColumns();
// The lines in date order, 价格 as FormatAmount shows it.
db::Rows PriceHistory(db::Connection& car, const QString& code);

// Every line counts once, whatever its quantity: the average of the prices as shown.
PriceSummary SummarisePrices(const db::Rows& history);

}  // namespace purchasing
