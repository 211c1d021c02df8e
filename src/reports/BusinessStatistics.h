#pragma once
// The business statistics over a range of business dates, optionally for one
// department, without widgets: the gift, return and sales amounts of the
// settled lines, the amount per category, the bill figures and the amount per
// payment type. Six queries over lib.mdb, each run in month slices read to
// the end; the slices' sums are merged here and formatted once merged, so a
// long range shows what one statement over it would.
#include "platform/db/Database.h"
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

struct BusinessFilter {
    QDate from, to;  // both included; a reversed range finds nothing
    QString dept;    // "" for all departments
};

// The queries, in the order the window runs them.
ReportQuery GiftAmountQuery(const BusinessFilter& f);      // 折扣 3
ReportQuery ReturnAmountQuery(const BusinessFilter& f);    // 份数 below 0
ReportQuery SalesAmountQuery(const BusinessFilter& f);     // 折扣 not 3
ReportQuery CategoryAmountQuery(const BusinessFilter& f);  // 折扣 not 3, per 分类
ReportQuery BillListQuery(const BusinessFilter& f);        // the bill figures
ReportQuery PaymentAmountQuery(const BusinessFilter& f);   // per 结帐方式

// A grid row: the name (分类 or 结帐方式) and its amount as the query formats it.
struct AmountRow {
    QString name;
    QString amount;
};

struct BusinessFigures {
    QString takings;     // 营业总额 Text1: 价格 of the bills with 实收 above 0
    QString discounts;   // 优惠总额 Text2
    QString sales;       // 菜品销售总额 Text3
    QString gifts;       // 菜品赠送总额 Text4: "0" without a gift row
    QString returns;     // 菜品退单总额 Text5: "0" without a return row
    QString roomFees;    // 计时总额 Text6
    QString deposits;    // 已收订金 Text7
    QString freeBills;   // 免单总额 Text8: 价格 of the bills with 实收 0
    std::vector<AmountRow> categories, payments;  // without their 合计 rows
    QString categoryTotal, paymentTotal;          // the 合计 rows' amounts
};

// Collects the slices of the queries and works out the figures; the sales total and the
// category list come from one statement.
class BusinessStatistics {
public:
    static constexpr int kQueries = 5;
    explicit BusinessStatistics(BusinessFilter filter);

    ReportQuery query(int i) const;
    // One slice of query i, read to the end.
    void take(int i, const db::Rows& slice);
    BusinessFigures figures() const;

private:
    BusinessFilter filter_;
    std::vector<MergedSums> merged_;
};

// The six queries run in their slices, one after the other; false from
// progress cancels (the figures are then those of what was read).
BusinessFigures RunBusinessStatistics(db::Connection& lib, const BusinessFilter& f, const SliceProgress& progress = {},
                                      bool* complete = nullptr);

}  // namespace reports
