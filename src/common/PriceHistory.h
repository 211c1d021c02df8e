#pragma once
// What the price history windows of one goods code share: the goods as the code's
// first line names them (and the four boxes that show them), and the count and plain
// average of the prices as the grid shows them.
#include "platform/db/Database.h"

#include <QString>
#include <optional>

class QLineEdit;

// The goods of a code as its first line of a line table (in the order of entry) names them.
struct HistoryGoods {
    QString code, name, model, size;  // 编码, 名称, 型号, 规格
};
// lineTable: a line table with 编码, 名称, 型号 and 规格 (进货明细, 出库明细).
std::optional<HistoryGoods> HistoryGoodsOf(db::Connection& car, const QString& lineTable, const QString& code);

// The boxes of 编码, 名称, 型号 and 规格 emptied, then filled from the code's first line of
// lineTable on car.mdb; a failure is told.
void ShowHistoryGoods(QLineEdit* code, QLineEdit* name, QLineEdit* model, QLineEdit* size, const QString& lineTable,
                      const QString& goodsCode);

// Every line counts once, whatever its quantity: the average of the prices as shown.
struct PriceSummary {
    int count = 0;
    double average = 0;
};
// priceColumn: the 0-based column of the shown price; text that is no number counts 0.
PriceSummary SummarisePrices(const db::Rows& history, int priceColumn);
