#pragma once
// The selling prices of every stock row at once: recomputed from the unit cost
// by the three mark-ups, or raised by one percentage. Each change is one
// transaction, so a failure leaves every row as it was and
// two workstations raising at once both count. No widgets.
#include "platform/db/Database.h"

#include <QString>
#include <array>

namespace goods {

// The mark-up texts of 基本参数 rows 14 (批发价), 15 (代理价) and 16 (另售价), as stored.
std::array<QString, 3> LoadMarkupTexts(db::Connection& car);
// Stores the three texts as typed into rows 14 to 16, in one transaction.
void StoreMarkupTexts(db::Connection& car, const std::array<QString, 3>& texts);

// 批发价, 代理价 and 另售价 of every row of 库存表 become 成本 + 成本 × rate / 100
// for the mark-ups {批发价, 代理价, 另售价}, each rounded to at most two decimals
// ("#####.0#"). A row without a cost keeps its prices. Returns the rows changed.
int RecomputePrices(db::Connection& car, const std::array<double, 3>& rates);

struct RaisedPrices {
    bool retail = false;     // 另售价
    bool agent = false;      // 代理价
    bool wholesale = false;  // 批发价
};
// Each chosen price of every row becomes price + price × percent / 100, at the
// cent; an empty price stays empty. Returns the rows changed.
int RaisePrices(db::Connection& car, double percent, const RaisedPrices& which);

}  // namespace goods
