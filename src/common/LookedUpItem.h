#pragma once
// The stock row an opener names through LookupCode and LookupName: the first row of
// 库存表 (in the order of entry) whose 编码 is the code with its blanks trimmed, or,
// when the code is empty, whose 名称 is the name so trimmed. The journals of one item
// select their lines by the row's stored 编码 (or 名称 when it has none).
#include "platform/db/Database.h"

#include <QString>
#include <optional>

struct LookedUpItem {
    QString code, model, name, size;  // 编码, 型号, 名称, 规格 as stored
};
std::optional<LookedUpItem> FindLookedUpItem(db::Connection& car, const QString& code, const QString& name);
// The item the opener handed over (LookupCode, LookupName) on car.mdb; none when there is
// none, or after telling a database error.
std::optional<LookedUpItem> HandedItem();
