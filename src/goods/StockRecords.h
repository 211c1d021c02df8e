#pragma once
// The goods stock (库存表 in car.mdb). No widgets.
#include <QString>

namespace db {
class Connection;
}

namespace goods {

// Lowers 数量 of stock row `stockId` by `taken` (a negative amount raises it) inside the
// caller's transaction on `c`, with car.mdb under `schema`; no other column changes and the
// quantity may fall below zero. False when the row does not exist.
bool ChangeStockQuantity(db::Connection& c, qint64 stockId, double taken, const QString& schema = QStringLiteral("main"));

}  // namespace goods
