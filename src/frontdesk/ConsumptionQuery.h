#pragma once
// The unsettled ordered lines (已点菜单表) the current consumption query lists,
// and their count and totals: the window and its benchmark share them. No widgets.
#include "common/ReportQuery.h"
#include "frontdesk/OrderLines.h"  // OrderedLineColumns
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <memory>

// Every condition is as typed (not trimmed: spaces count); an empty text adds none.
struct ConsumptionFilter {
    QString name{};         // 名称 contains it anywhere, as literal characters
    QString tableNo{};      // 台号 equals it: 8 is not 18 or 8A
    QString dept{};         // 部门 equals it
    QString handler{};      // 经办人 equals it
    QString categoryKey{};  // 分类代码 is the key or lies below it: C1 takes C1-1, not C10
};

// "SELECT <the 26 columns> FROM 已点菜单表 WHERE 自动编号>0 AND ...", no order.
ReportQuery ConsumptionList(const ConsumptionFilter& f);
// The same in stored order, the filter's values appended to params.
QString ConsumptionSql(const ConsumptionFilter& f, db::Params& params);

db::Recordset QueryConsumption(std::shared_ptr<db::Connection> menu, const ConsumptionFilter& f);

struct ConsumptionTotals {
    int count = 0;
    double amount = 0;      // Σ 份数 × 单价
    double cost = 0;        // Σ 份数 × 成本
    double commission = 0;  // Σ 份数 × 单价 × 提成 / 100
};

// One line's commission: 提成 is a whole percent, a fraction rounded half to
// even, an empty one 0.
double LineCommission(double qty, double price, const QVariant& percent);

// Over every row of the record set; empty 份数, 单价 or 成本 count as 0. The
// record set's position is left as it was.
ConsumptionTotals TotalConsumption(const db::Recordset& lines);
// The lines' count, amount and cost grouped by 提成 (提成, count, amount, cost).
ReportQuery ConsumptionTotalsQuery(const ConsumptionFilter& f);
// The same totals of every line the filter lists, from that statement, without reading the lines.
ConsumptionTotals ReadConsumptionTotals(db::Connection& menu, const ConsumptionFilter& f);
// The listed lines a page at a time in stored order (by 自动编号), as many as the totals count.
KeysetPager ConsumptionPager(const ConsumptionFilter& f, const ConsumptionTotals& totals, int pageSize = 200);
