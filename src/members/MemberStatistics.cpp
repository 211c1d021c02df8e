#include "members/MemberStatistics.h"

#include "common/Paths.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <map>

namespace members {

std::vector<std::pair<QDate, QDate>> MonthSlices(const QDate& from, const QDate& to) {
    std::vector<std::pair<QDate, QDate>> out;
    if (!from.isValid() || !to.isValid()) return out;
    for (QDate d = from; d <= to;) {
        const QDate monthEnd(d.year(), d.month(), d.daysInMonth());
        const QDate end = std::min(monthEnd, to);
        out.emplace_back(d, end);
        d = end.addDays(1);
    }
    return out;
}

ChargeStatistics ChargesByCardType(db::Connection& c, const QDate& from, const QDate& to, const QString& dept) {
    // 消费日期 may carry a time after the day: the upper bound is the next day, excluded.
    QString sql = QStringLiteral(
        "SELECT m.类型, sum(x.金额) FROM 会员表 m JOIN 消费表 x ON m.卡号 = x.会员卡号 "
        "WHERE x.消费日期 >= ? AND x.消费日期 < ?");
    if (!dept.isEmpty()) sql += QStringLiteral(" AND x.部门 = ?");
    sql += QStringLiteral(" GROUP BY m.类型");

    // Keyed as 类型 compares (NOCASE), so the merge groups as one query over the range would.
    std::map<QString, TypeTotal> merged;
    for (const auto& [first, last] : MonthSlices(from, to)) {
        db::Params args{first, last.addDays(1)};
        if (!dept.isEmpty()) args.push_back(dept);
        for (const auto& row : c.query(sql, args).rows) {
            const QString type = row[0].isNull() ? QString() : row[0].toString();
            auto [it, added] = merged.try_emplace(type.toLower(), TypeTotal{type, 0});
            it->second.sum += row[1].toDouble();
        }
    }
    ChargeStatistics out;
    for (auto& [key, t] : merged) {
        out.total += t.sum;
        out.rows.push_back(std::move(t));
    }
    return out;
}

ChargeStatistics ChargesByCardType(const QDate& from, const QDate& to, const QString& dept) {
    auto c = db::Connection::open(CardDbPath());
    return ChargesByCardType(*c, from, to, dept);
}

}  // namespace members
