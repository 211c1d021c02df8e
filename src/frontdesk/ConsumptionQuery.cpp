#include "frontdesk/ConsumptionQuery.h"

#include "common/Convert.h"
#include "setup/MenuCategories.h"

const QStringList& OrderedLineColumns() {
    static const QStringList columns{"自动编号", "名称",   "份数",   "单价",     "单位",     "分类",     "日期",
                                     "时间",     "输入员", "台号",   "确认",     "分类代码", "出品",     "折扣",
                                     "统计日期", "部门",   "编号",   "成本",     "经办人",   "备注",     "菜单编号",
                                     "提成",     "打印确认", "打印编号", "收银表序号", "库编号"};
    return columns;
}

QString ConsumptionSql(const ConsumptionFilter& f, db::Params& params) {
    QStringList where{QStringLiteral("自动编号>0")};
    if (!f.name.isEmpty()) {
        where << QStringLiteral("名称 LIKE ? ESCAPE '\\'");
        params.push_back(db::ContainsPattern(f.name));
    }
    auto equal = [&](const char* column, const QString& value) {
        if (value.isEmpty()) return;
        where << QString::fromUtf8(column) + QStringLiteral(" = ?");
        params.push_back(value);
    };
    equal("台号", f.tableNo);
    equal("部门", f.dept);
    equal("经办人", f.handler);
    if (!f.categoryKey.isEmpty()) {
        const menucat::SubtreeCondition sub = menucat::SubtreeWhere(QStringLiteral("分类代码"), f.categoryKey);
        where << sub.sql;
        params.insert(params.end(), sub.params.begin(), sub.params.end());
    }
    return QStringLiteral("SELECT %1 FROM 已点菜单表 WHERE %2 ORDER BY 自动编号")
        .arg(OrderedLineColumns().join(','), where.join(QStringLiteral(" AND ")));
}

db::Recordset QueryConsumption(std::shared_ptr<db::Connection> menu, const ConsumptionFilter& f) {
    db::Params params;
    const QString sql = ConsumptionSql(f, params);
    return db::Recordset::query(std::move(menu), sql, params);
}

double LineCommission(double qty, double price, const QVariant& percent) {
    const double p = percent.isNull() ? 0 : RoundHalfEven(percent.toDouble());
    return qty * price * p / 100;
}

ConsumptionTotals TotalConsumption(const db::Recordset& lines) {
    ConsumptionTotals t;
    const int q = lines.fieldIndex(QStringLiteral("份数")), p = lines.fieldIndex(QStringLiteral("单价")),
              c = lines.fieldIndex(QStringLiteral("成本")), k = lines.fieldIndex(QStringLiteral("提成"));
    auto at = [](const db::Recordset::Row& row, int i) { return i < 0 ? QVariant() : row[std::size_t(i)]; };
    for (const auto& row : lines.rows()) {
        const double qty = at(row, q).toDouble(), price = at(row, p).toDouble();
        ++t.count;
        t.amount += qty * price;
        t.cost += qty * at(row, c).toDouble();
        t.commission += LineCommission(qty, price, at(row, k));
    }
    return t;
}
