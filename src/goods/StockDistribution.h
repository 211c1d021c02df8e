#pragma once
// How one goods item lies over the warehouses: its stock rows in 库存表, read
// without widgets for the distribution window and whoever else needs the figures.
#include "platform/db/Database.h"

#include <QString>

namespace goods {

struct Distribution {
    // One row per stock row of the item, in stored order: 仓库, 数量, 库存均价, 另售价, 批发价, 代理价, 金额.
    db::Rows rows;
    // The item fields of its first stock row (empty when it has none): 编码, 名称, 品牌, 型号, 规格, 颜色.
    QStringList item;
    double total = 0;  // the quantities added exactly
};

// The item is named by its 编码, or by its 名称 when the code is empty; both
// are compared trimmed, as whole values, letter case ignored.
Distribution ReadDistribution(db::Connection& car, const QString& code, const QString& name);

// The total as the quantity column shows numbers ("1" for 0.5 and 0.5).
QString DistributionTotalText(double total);

}  // namespace goods
