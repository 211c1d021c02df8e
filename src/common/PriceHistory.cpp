/*
 * Finds the goods behind a code and condenses a price list into a count and a mean.
 * ShowHistoryGoods opens its own connection and lets HistoryGoodsOf pick the row, while
 * SummarisePrices works only on rows that were already read.
 */
#include "common/PriceHistory.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/ReportQuery.h"
#include "platform/db/JetText.h"

#include <QLineEdit>

std::optional<HistoryGoods> HistoryGoodsOf(db::Connection& car, const QString& lineTable, const QString& code) {
    const db::Rows r = car.query(QStringLiteral("SELECT 编码, 名称, 型号, 规格 FROM %1 WHERE 编码=? ORDER BY 编号 LIMIT 1")
                                     .arg(db::QuotedName(lineTable)),
                                 {code});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    return HistoryGoods{ValueText(v[0]), ValueText(v[1]), ValueText(v[2]), ValueText(v[3])};
}

PriceSummary SummarisePrices(const db::Rows& history, int priceColumn) {
    PriceSummary s;
    s.count = int(history.size());
    double sum = 0;
    for (const auto& row : history.rows)
        if (std::size_t(priceColumn) < row.size()) sum += ReportNumber(row[std::size_t(priceColumn)]);
    // An empty history gives 0 instead of a division by zero. A row too short to have priceColumn
    // adds nothing to the sum but is still counted: 10, 20 and one short row give 30 / 3 = 10.
    s.average = s.count == 0 ? 0 : sum / s.count;
    return s;
}

void ShowHistoryGoods(QLineEdit* code, QLineEdit* name, QLineEdit* model, QLineEdit* size, const QString& lineTable,
                      const QString& goodsCode) {
    // Emptied before the read, so a code without a line, or a failed read, leaves no earlier goods
    // standing in the boxes.
    for (QLineEdit* box : {code, name, model, size}) box->clear();
    try {
        auto car = db::Connection::open(CarDbPath());
        if (const std::optional<HistoryGoods> goods = HistoryGoodsOf(*car, lineTable, goodsCode)) {
            code->setText(goods->code);
            name->setText(goods->name);
            model->setText(goods->model);
            size->setText(goods->size);
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}
