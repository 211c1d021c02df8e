/*
 * Finds one stock row by code or else by name, and copies its four columns out as text. HandedItem
 * feeds it the shared lookup values over a connection of its own.
 */
#include "common/LookedUpItem.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"

std::optional<LookedUpItem> FindLookedUpItem(db::Connection& car, const QString& code, const QString& name) {
    const QString c = code.trimmed();
    const bool byName = c.isEmpty();
    // Only the column name is put into the statement, from two fixed texts; the value is bound.
    // Among duplicates the lowest 编号 wins.
    const db::Rows r = car.query(QStringLiteral("SELECT 编码, 型号, 名称, 规格 FROM 库存表 WHERE %1 = ? ORDER BY 编号 LIMIT 1")
                                     .arg(byName ? QStringLiteral("名称") : QStringLiteral("编码")),
                                 {byName ? name.trimmed() : c});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    return LookedUpItem{ValueText(v[0]), ValueText(v[1]), ValueText(v[2]), ValueText(v[3])};
}

std::optional<LookedUpItem> HandedItem() {
    try {
        auto c = db::Connection::open(CarDbPath());
        return FindLookedUpItem(*c, LookupCode, LookupName);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return std::nullopt;
    }
}
