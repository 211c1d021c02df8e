#pragma once
// The card charges (消费表) of a date range totalled by the charged card's type
// (会员表.类型). No widgets.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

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

// The calendar-month pieces of [from, to]; none when the range is empty or a date invalid.
std::vector<std::pair<QDate, QDate>> MonthSlices(const QDate& from, const QDate& to);

}  // namespace members
