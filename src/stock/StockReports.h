#pragma once
// The stock reports, without widgets: the category statistics (stock totals by
// warehouse or by category) and the shortage and overstock lists (the rows below
// their lower or above their upper limit). Windows, the shortage printout and
// the benchmark run the same statements; every typed text is bound.
#include "common/ReportQuery.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace stock {

// ---- the category statistics

enum class StockGrouping { Warehouse, Category };

struct StockStatsFilter {
    StockGrouping by = StockGrouping::Warehouse;
    QString categoryKey;  // by warehouse: the subtree; empty: every category
    QString warehouse;    // by category: the whole name; empty: every warehouse
};

// One row per group over the rows holding a positive quantity: 仓库 or 分类,
// 合计数量, 占用金额 (the sum formatted to the decimals setting).
ReportQuery StockStatsQuery(const StockStatsFilter& f);
db::Rows StockStats(db::Connection& c, const StockStatsFilter& f);

// ---- the shortage and overstock lists

enum class LimitKind { Shortage, Overstock };

// The boxes as typed: 名称 contains, 编码 begins with ("*" and "?" act, every
// other character stands for itself), 仓库 the whole name; empty: no condition.
struct LimitFilter {
    QString name{}, code{}, warehouse{};
    bool operator==(const LimitFilter&) const = default;
};

// 编码, 型号, 名称, 规格, 仓库, 单位, 库存数, then 下限 and 短缺数 (shortage) or
// 上限 and 超储数 (overstock), over the rows beyond a limit above 0, by 编码.
ReportQuery LimitQuery(LimitKind kind, const LimitFilter& f);
db::Rows LimitRows(db::Connection& c, LimitKind kind, const LimitFilter& f);

// The rows' cells as text, as the database gives them.
std::vector<QStringList> RowTexts(const db::Rows& rows);

}  // namespace stock
