/*
 * Lists the stock rows of one item, found by code or else by name, with the item's own fields and
 * the total quantity.
 */
#include "goods/StockDistribution.h"

#include "platform/db/JetText.h"

namespace goods {

Distribution ReadDistribution(db::Connection& car, const QString& code, const QString& name) {
    // A code that isn't blank wins and the name is then ignored.
    const bool byCode = !code.trimmed().isEmpty();
    // One statement: the item fields come from the first of the same rows.
    const QString sql = QStringLiteral(
                            "SELECT 仓库, 数量, 成本 AS 库存均价, 另售价, 批发价, 代理价, 金额, "
                            "编码, 名称, 品牌, 型号, 规格, 颜色 FROM 库存表 WHERE %1 = ? ORDER BY 编号")
                            .arg(byCode ? QStringLiteral("编码") : QStringLiteral("名称"));
    db::Rows all = car.query(sql, {byCode ? code.trimmed() : name.trimmed()});
    Distribution d;
    d.rows.columns = all.columns.mid(0, 7);
    d.rows.rows.reserve(all.rows.size());
    for (auto& r : all.rows) {
        // Only the first row, the one with the lowest 编号, fills the item: its columns 7 to 12.
        if (d.item.isEmpty())
            for (std::size_t i = 7; i < r.size(); ++i) d.item << ValueText(r[i]);
        d.total += r[1].toDouble();
        // Cut to the seven columns named in d.rows.columns, after the item fields have been taken.
        r.resize(7);
        d.rows.rows.push_back(std::move(r));
    }
    return d;
}

QString DistributionTotalText(double total) { return NumberText(total); }

}  // namespace goods
