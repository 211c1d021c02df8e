#pragma once
// The card charges (消费表) of a date range, each with its card (会员表): listed
// with their card's data, or totalled by the card's type (类型). No widgets.
#include "common/ReportQuery.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace members {

struct TypeTotal {
    QString type;  // 类型
    double sum = 0;  // 小计: Σ 消费表.金额
};

struct ChargeStatistics {
    std::vector<TypeTotal> rows;  // by type, as one grouped query orders them
    double total = 0;
};

// The charges from `from` to `to`, both days included, of department `dept`
// (all departments when empty); charges of a number no card carries are not
// counted. Read a calendar month at a time and merged, so no read holds the
// file for long.
ChargeStatistics ChargesByCardType(db::Connection& c, const QDate& from, const QDate& to, const QString& dept);
ChargeStatistics ChargesByCardType(const QDate& from, const QDate& to, const QString& dept);  // on CardDbPath()
// The same a month at a time, each month's totals by type handed on as read, each month giving
// way to a writer; false when progress stopped it. TypeTotals merges them.
bool ReadChargesByCardType(db::Connection& c, const QDate& from, const QDate& to, const QString& dept,
                           const SliceRows& take, const SliceProgress& progress = {});
class TypeTotals {
public:
    void add(const db::Rows& month);
    ChargeStatistics statistics() const;  // what is merged so far

private:
    std::map<QString, TypeTotal> merged_;  // keyed as 类型 compares (NOCASE), as one query over the range groups
};

// Which charges a query takes: from `from` to `to`, both days included; each
// text condition only when it is not empty, typed text matched literally
// (% and _ are no wildcards). Charges of a number no card carries never count.
struct ChargeFilter {
    QDate from{}, to{};
    QString cardNo{};  // 会员表.卡号 begins with
    QString unit{};    // 会员表.单位 contains
    QString name{};    // 会员表.姓名 contains
    QString type{};    // 会员表.类型 equals
    QString dept{};    // 消费表.部门 equals
};

// The charges one by one, in the order of ChargeQueryColumns(): 卡号, 性质, 姓名, 单位,
// 类型 of the card, 消费日期, 部门, 金额 (消费表.金额, never the card's balance) and
// 库编号 of the charge.
struct ChargeList {
    std::vector<std::vector<QVariant>> rows;  // by day, in the order they were charged
    int count() const { return int(rows.size()); }
    double total() const;  // Σ 消费表.金额 of the rows
};
const QStringList& ChargeQueryColumns();
constexpr int kChargeAmount = 7, kChargeSession = 8;  // positions in a row

// Read a calendar month at a time, like the totals.
ChargeList ListCharges(db::Connection& c, const ChargeFilter& f);
ChargeList ListCharges(const ChargeFilter& f);  // on CardDbPath()

// The statements of one slice [first, last] of ListCharges and of ChargesByCardType,
// with their values: what each month's read runs.
QString ListChargesSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params);
QString TypeTotalsSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params);

// The count and the total charged of what ListCharges lists, read a calendar month at a time.
struct ChargeTotals {
    qint64 count = 0;
    double amount = 0;  // Σ 消费表.金额
};
ChargeTotals ReadChargeTotals(db::Connection& c, const ChargeFilter& f);
QString ChargeTotalsSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params);

// The list of ListCharges read a page at a time, in its order (消费日期, then 编号); a page's
// rows hold ChargeQueryColumns() and then the charge's 编号.
KeysetPager ChargePager(const ChargeFilter& f, int pageSize = 200);


}  // namespace members
