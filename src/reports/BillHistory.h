#pragma once
// The settled bills of a range of business dates, one row per payment, with
// the history window's filters; their count and totals; the list read by
// pages. Widget-free, so the window and the benchmarks run the same queries.
#include "common/ReportQuery.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace reports {

struct HistoryFilter {
    QDate from{}, to{};        // 统计日期, both included
    QString tableNo{};       // 台号
    QString tableCard{};     // 台卡号
    QString dept{};          // 部门
    QString cashier{};       // the payment's 收银员
    QString salesman{};      // 业务员
};

// The 18 columns the list shows, headed as the grid heads them.
const QStringList& HistoryColumns();
// Their grid columns (1-based, as the grid numbers them).
namespace hist {
enum Column {
    编号 = 1, 台号, 开机日期, 开机时间, 结束日期, 结束时间, 折扣, 金额, 优惠, 计时费, 实收金额, 业务员, 台卡号,
    帐单编号, 已收金额, 结帐方式, 收银员, 订金
};
}

// The list: the columns above and then the payment's row id, the bills joined
// to their payments (a bill without one is not listed), amounts formatted.
ReportQuery HistoryList(const HistoryFilter& f);

// The count and the totals: each listed bill's 金额 and 优惠 once, however many
// payments it has, each as its formatted text reads; and the first and last 编号.
struct HistoryTotals {
    qint64 rows = 0;
    double amount = 0, discount = 0;
    qint64 firstId = 0, lastId = 0;
    void add(const db::Rows& slice);  // one slice of HistoryTotalsQuery

private:
    double shown(const QVariant& stored);  // the amount as its text reads
    QHash<double, double> shown_;         // the months of a long range share their amounts
};
ReportQuery HistoryTotalsQuery(const HistoryFilter& f);
// Every slice at once.
HistoryTotals ReadHistoryTotals(db::Connection& c, const HistoryFilter& f);

// The list's pages in 编号 order, then the payments' stored order; totals
// bound the 编号 range, which lets the statements seek instead of scan.
KeysetPager HistoryPager(const HistoryFilter& f, const HistoryTotals& totals, int pageSize = 200);
// The first and last 编号 of the range's bills, each day's found along the date index: the first
// page, read before the totals, seeks between them. Empty when the range holds no bill.
HistoryTotals HistoryBounds(db::Connection& c, const HistoryFilter& f);

}  // namespace reports
