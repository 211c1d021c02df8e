#include "stock/StockReports.h"

#include "goods/StockFilter.h"
#include "platform/db/JetText.h"

namespace stock {

ReportQuery StockStatsQuery(const StockStatsFilter& f) {
    const QString amount = Amount(QStringLiteral("sum(金额)"));
    // Spelt as the condition of the statistics' index on the stock (car.sql), so that it is read.
    const QString inStock = QStringLiteral("数量 > 0.0");
    if (f.by == StockGrouping::Category) {
        ReportQuery q(QStringLiteral("SELECT 分类, sum(数量) AS 合计数量, %1 AS 占用金额 FROM 库存表").arg(amount));
        q.where(inStock);
        q.equals(QStringLiteral("仓库"), f.warehouse);
        q.groupBy(QStringLiteral("分类"));
        return q;
    }
    // The stock index is in category order: the rows are totalled per category and warehouse
    // as they come, and only those few totals are sorted into warehouses.
    ReportQuery q(QStringLiteral("SELECT 仓库, sum(数量) AS 数量, sum(金额) AS 金额 FROM 库存表"));
    q.where(inStock);
    q.subtree(QStringLiteral("分类代码"), f.categoryKey);
    q.groupBy(QStringLiteral("分类, 仓库"));
    q.inside(QStringLiteral("SELECT 仓库, sum(数量) AS 合计数量, %1 AS 占用金额 FROM (").arg(amount),
             QStringLiteral(") GROUP BY 仓库"));
    return q;
}

db::Rows StockStats(db::Connection& c, const StockStatsFilter& f) { return StockStatsQuery(f).run(c); }

ReportQuery LimitQuery(LimitKind kind, const LimitFilter& f) {
    const bool shortage = kind == LimitKind::Shortage;
    // One pass over the table and a sort of the few rows beyond their limit: walking the
    // code index would visit every row out of order.
    ReportQuery q(shortage ? QStringLiteral("SELECT 编码, 型号, 名称, 规格, 仓库, 单位, 数量 AS 库存数, 下限, "
                                            "下限 - 数量 AS 短缺数 FROM 库存表 NOT INDEXED")
                           : QStringLiteral("SELECT 编码, 型号, 名称, 规格, 仓库, 单位, 数量 AS 库存数, 上限, "
                                            "数量 - 上限 AS 超储数 FROM 库存表 NOT INDEXED"));
    q.where(shortage ? QStringLiteral("下限 > 0 AND 数量 < 下限") : QStringLiteral("上限 > 0 AND 数量 > 上限"));
    if (!f.name.isEmpty()) q.where(QStringLiteral("名称 GLOB ?"), {goods::ContainsGlob(f.name)});
    if (!f.code.isEmpty()) q.where(QStringLiteral("编码 GLOB ?"), {goods::BeginsWithGlob(f.code)});
    q.equals(QStringLiteral("仓库"), f.warehouse);
    // Rows of one code keep the order they were entered in.
    q.orderBy(QStringLiteral("编码, 编号"));
    return q;
}

db::Rows LimitRows(db::Connection& c, LimitKind kind, const LimitFilter& f) { return LimitQuery(kind, f).run(c); }

std::vector<QStringList> RowTexts(const db::Rows& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows) {
        QStringList cells;
        cells.reserve(qsizetype(r.size()));
        for (const QVariant& v : r) cells << ValueText(v);
        out.push_back(std::move(cells));
    }
    return out;
}

}  // namespace stock
