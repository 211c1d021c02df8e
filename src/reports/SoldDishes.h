#pragma once
// The settled lines ordered on a range of days (tdrink.日期, not the business
// date), narrowed by the start of the dish name, the department, the staff
// member of the line and a category subtree; their count, amount, cost and
// commission. Widget-free, so the window and the benchmarks run the same
// statements.
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace reports {

struct SoldDishFilter {
    QDate from{}, to{};  // 日期, both included
    QString name{};      // the dish name begins with it
    QString dept{};      // 部门
    QString staff{};     // 经办人
    QString category{};  // 分类代码 subtree; empty for all
};

// The 22 columns of tdrink in table order, as the grid heads them.
const QStringList& SoldDishColumns();
// Their grid columns (1-based).
namespace sold {
enum Column {
    编号 = 1, 名称, 份数, 单价, 单位, 分类, 日期, 时间, 输入员, 台号, 确认, 分类代码, 出品, 折扣, 部门, 成本,
    统计日期, 价格, 经办人, 备注, 提成, 库编号
};
}

// The list: the 22 columns and then the line's rowid.
ReportQuery SoldDishList(const SoldDishFilter& f);

// The count and three totals, one aggregate over the listed lines: amount
// Σ价格, cost Σ成本×份数, commission Σ价格×提成÷100 at each line's exact
// percentage (empty 0), as the staff performance counts it.
struct SoldDishTotals {
    qint64 rows = 0;
    double amount = 0, cost = 0, commission = 0;
    void add(const db::Rows& slice);  // one slice of SoldDishTotalsQuery
};
ReportQuery SoldDishTotalsQuery(const SoldDishFilter& f);
SoldDishTotals ReadSoldDishTotals(db::Connection& c, const SoldDishFilter& f);

// The list's pages in 日期 order, then the lines' stored order: each page one
// seek along the 日期 index.
KeysetPager SoldDishPager(const SoldDishFilter& f, int pageSize = 200);

// A page's rows as the grid shows them: 单价 and 价格 through FormatAmount.
void FormatSoldDishRows(std::vector<std::vector<QVariant>>& rows);

}  // namespace reports
