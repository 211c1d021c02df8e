#pragma once
// A document line as its line dialog reads it, with the stock row its 库编号 names.
#include "common/Convert.h"
#include "common/Paths.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"

#include <optional>

namespace goods {

struct LineWithStock {
    std::vector<QVariant> line;
    std::optional<StockRow> stock;  // none when the line names no row that is there
};

// The first row of `sql` (one "?": the line's 编号) from car.mdb, and the stock row named by
// its column stockAt; none when the line is gone. A database error throws.
inline std::optional<LineWithStock> ReadLineWithStock(const QString& sql, qint64 lineId, int stockAt) {
    auto c = db::Connection::open(CarDbPath());
    const db::Rows r = c->query(sql, {lineId});
    if (r.empty()) return std::nullopt;
    LineWithStock l{r.rows[0], FindItem(*c, r.rows[0][std::size_t(stockAt)].toLongLong())};
    return l;
}

// A line's values as its dialog hands them to be stored: 数量 at four decimals, and it and the
// prices (进货价, 单价, 含税单价) within 99999999.99 (LimitedFigure: an overflow writes nothing).
inline db::FieldValues StoredLineFigures(db::FieldValues values) {
    for (auto& [column, value] : values) {
        if (column == QStringLiteral("数量")) value = StoredQuantity(LimitedFigure(value.toDouble()));
        else if (column == QStringLiteral("进货价") || column == QStringLiteral("单价") || column == QStringLiteral("含税单价"))
            LimitedFigure(value.toDouble());
    }
    return values;
}

}  // namespace goods
