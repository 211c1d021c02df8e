/*
 * Builds and runs one grouped query over 库存表. Each filter text that is filled in adds a condition
 * and, in the same step, its value, since the marks are matched by position. The sort only decides
 * which columns lead the grouping list, which then serves as the order too.
 */
#include "goods/StockLookup.h"

#include "common/CodeTree.h"
#include "goods/StockFilter.h"

#include <QStringList>

namespace goods {

LookupStatement LookupSql(const LookupFilter& f) {
    // Holds every selected column except the sum. One added to the select list must be added here
    // as well, or its value would come from an arbitrary row of the group.
    static const QStringList kGroup{"编码", "型号", "名称", "规格", "代码", "单位", "另售价", "成本", "分类", "库位", "批发价", "代理价"};
    LookupStatement s;
    // Tested per row before the sum: rows of 5 and -2 give 5, not 3.
    QStringList where{QStringLiteral("数量 > 0")};
    if (!f.codePrefix.isEmpty()) {
        where << QStringLiteral("编码 GLOB ?");
        s.values.push_back(BeginsWithGlob(f.codePrefix));
    }
    if (!f.abbrPrefix.isEmpty()) {
        where << QStringLiteral("代码 GLOB ?");
        s.values.push_back(BeginsWithGlob(f.abbrPrefix));
    }
    if (!f.nameContains.isEmpty()) {
        where << QStringLiteral("名称 GLOB ?");
        s.values.push_back(ContainsGlob(f.nameContains));
    }
    if (!f.categoryKey.isEmpty()) {
        const codetree::SubtreeCondition sub = codetree::SubtreeWhere(QStringLiteral("分类代码"), f.categoryKey);
        where << sub.sql;
        for (const QVariant& v : sub.params) s.values.push_back(v);
    }
    QStringList order;
    // The leading columns are skipped when the rest are appended: CategoryName gives 分类, 名称, 编码,
    // 型号 and so on.
    switch (f.sort) {
    case LookupSort::Code: order = {QStringLiteral("编码")}; break;
    case LookupSort::Name: order = {QStringLiteral("名称")}; break;
    case LookupSort::CategoryName: order = {QStringLiteral("分类"), QStringLiteral("名称")}; break;
    }
    // Grouped in the order of the list, so one sort gives both the groups and their order.
    for (const QString& c : kGroup)
        if (!order.contains(c)) order << c;
    const QString columns = order.join(QStringLiteral(", "));
    s.sql = QStringLiteral("SELECT 编码, 型号, 名称, 规格, 代码, sum(数量) AS 个数, 单位, 另售价, 成本 AS 库存均价, "
                           "分类, 库位, 批发价, 代理价 FROM 库存表 WHERE (") +
            where.join(QStringLiteral(") AND (")) + QStringLiteral(") GROUP BY ") + columns +
            QStringLiteral(" ORDER BY ") + columns;
    return s;
}

db::Rows LookupLines(db::Connection& car, const LookupFilter& f) {
    const LookupStatement s = LookupSql(f);
    return car.query(s.sql, s.values);
}

}  // namespace goods
