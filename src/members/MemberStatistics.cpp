/*
 * Selects card charges joined to their cards and either lists them row by row or sums them.
 * ChargeWhere gives the statements here their date bounds, filter conditions and parameters, so
 * list, totals and pager pick charges by the same rules. The readers cut the range into slices
 * with MonthSlices, run one statement per slice and join the results in memory, while ChargePager
 * covers the whole range with one condition. Overloads without a connection open the card file and
 * hand it on.
 */
#include "members/MemberStatistics.h"

#include "common/DateRange.h"
#include "common/Paths.h"
#include "platform/db/LongRead.h"

#include <algorithm>
#include <map>

namespace members {

namespace {

// The aliases m and x are used by the select lists, conditions and sort orders below.
const QString kChargeFrom = QStringLiteral(" FROM 会员表 m JOIN 消费表 x ON m.卡号 = x.会员卡号");
const QString kListHead =
    QStringLiteral("SELECT m.卡号, m.性质, m.姓名, m.单位, m.类型, x.消费日期, x.部门, x.金额, x.库编号");

// The conditions of every charge query, for the slice [first, last].
// 消费日期 may carry a time after the day: the upper bound is the next day, excluded.
QString ChargeWhere(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params) {
    QString sql = QStringLiteral("x.消费日期 >= ? AND x.消费日期 < ?");
    // Values must be pushed in the order their ? marks appear in the text, so each condition adds
    // both together.
    params.push_back(first);
    // For a slice ending 2024-01-31 the bound is 2024-02-01, which keeps a charge stamped
    // 2024-01-31 18:30:00.
    params.push_back(last.addDays(1));
    auto like = [&](const char* column, const QString& text, bool anywhere) {
        if (text.isEmpty()) return;
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QString::fromUtf8(column));
        const QString contains = db::ContainsPattern(text);  // "%text%", % _ \ escaped
        // Dropping the first % turns contains into begins with: 12_ gives %12\_% and then 12\_%.
        params.push_back(anywhere ? contains : contains.mid(1));
    };
    auto equal = [&](const char* column, const QString& text) {
        if (text.isEmpty()) return;
        sql += QStringLiteral(" AND %1 = ?").arg(QString::fromUtf8(column));
        params.push_back(text);
    };
    like("m.卡号", f.cardNo, false);
    like("m.单位", f.unit, true);
    like("m.姓名", f.name, true);
    equal("m.类型", f.type);
    equal("x.部门", f.dept);
    return sql;
}

// The join and the conditions.
QString ChargeConditions(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params) {
    return kChargeFrom + QStringLiteral(" WHERE ") + ChargeWhere(f, first, last, params);
}

}  // namespace

QString TypeTotalsSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params) {
    return QStringLiteral("SELECT m.类型, sum(x.金额)") + ChargeConditions(f, first, last, params) +
           QStringLiteral(" GROUP BY m.类型");
}

bool ReadChargesByCardType(db::Connection& c, const QDate& from, const QDate& to, const QString& dept,
                           const SliceRows& take, const SliceProgress& progress) {
    // The card fields stay empty, so only the dates and perhaps the department restrict the query.
    const ChargeFilter f{.from = from, .to = to, .dept = dept};
    const std::vector<DateSlice> months = MonthSlices(from, to);
    db::LongRead read(c);
    for (std::size_t i = 0; i < months.size(); ++i) {
        // Three slices report 0, 1 and 2 of 3 before their reads. A stop here leaves the slices
        // already passed to take with the caller.
        if (progress && !progress(int(i), int(months.size()))) return false;
        db::Params args;
        const QString sql = TypeTotalsSql(f, months[i].from, months[i].to, args);
        db::Rows rows;
        read.slice([&] { rows = c.query(sql, args); });
        take(std::move(rows));
    }
    // All slices are delivered by now, so the answer to this last report is ignored.
    if (progress) progress(int(months.size()), int(months.size()));
    return true;
}

void TypeTotals::add(const db::Rows& month) {
    for (const auto& row : month.rows) {
        const QString type = row[0].isNull() ? QString() : row[0].toString();
        // The first spelling met is the one shown: VIP with 100 in one month and vip with 50 in
        // the next become one row, VIP with 150.
        auto [it, added] = merged_.try_emplace(type.toLower(), TypeTotal{type, 0});
        it->second.sum += row[1].toDouble();
    }
}

ChargeStatistics TypeTotals::statistics() const {
    ChargeStatistics out;
    for (const auto& [key, t] : merged_) {
        // The total is added up from the merged rows, so it agrees with what is listed.
        out.total += t.sum;
        out.rows.push_back(t);
    }
    return out;
}

ChargeStatistics ChargesByCardType(db::Connection& c, const QDate& from, const QDate& to, const QString& dept) {
    TypeTotals merged;
    // Without a progress callback nothing can stop the read early, so the result needs no check.
    ReadChargesByCardType(c, from, to, dept, [&](db::Rows&& month) { merged.add(month); });
    return merged.statistics();
}

ChargeStatistics ChargesByCardType(const QDate& from, const QDate& to, const QString& dept) {
    auto c = db::Connection::open(CardDbPath());
    return ChargesByCardType(*c, from, to, dept);
}

const QStringList& ChargeQueryColumns() {
    // Same order as the select list in kListHead; kChargeAmount and kChargeSession index into it.
    static const QStringList columns{"卡号", "性质", "姓名", "单位", "类型", "消费日期", "部门", "金额", "库编号"};
    return columns;
}

double ChargeList::total() const {
    double sum = 0;
    for (const auto& row : rows) sum += row[kChargeAmount].toDouble();
    return sum;
}

QString ListChargesSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params) {
    // The date index gives the order by itself.
    return kListHead + ChargeConditions(f, first, last, params) + QStringLiteral(" ORDER BY x.消费日期, x.编号");
}

ChargeList ListCharges(db::Connection& c, const ChargeFilter& f) {
    ChargeList out;
    // Rows are sorted within a slice only and never again, so the overall order rests on the
    // slices coming in date order.
    for (const auto& [first, last] : MonthSlices(f.from, f.to)) {
        db::Params args;
        const QString sql = ListChargesSql(f, first, last, args);
        db::Rows slice = c.query(sql, args);
        out.rows.insert(out.rows.end(), std::make_move_iterator(slice.rows.begin()),
                        std::make_move_iterator(slice.rows.end()));
    }
    return out;
}

ChargeList ListCharges(const ChargeFilter& f) {
    auto c = db::Connection::open(CardDbPath());
    return ListCharges(*c, f);
}

QString ChargeTotalsSql(const ChargeFilter& f, const QDate& first, const QDate& last, db::Params& params) {
    // With no GROUP BY, a slice without charges still gives one row, count 0 and a Null sum, which
    // adds 0.
    return QStringLiteral("SELECT count(*), sum(x.金额)") + ChargeConditions(f, first, last, params);
}

ChargeTotals ReadChargeTotals(db::Connection& c, const ChargeFilter& f) {
    ChargeTotals t;
    for (const auto& [first, last] : MonthSlices(f.from, f.to)) {
        db::Params args;
        // query takes args by reference, so it sees the values ChargeTotalsSql adds, whichever
        // argument is evaluated first.
        const db::Rows r = c.query(ChargeTotalsSql(f, first, last, args), args);
        if (r.empty()) continue;
        t.count += r.rows[0][0].toLongLong();
        t.amount += r.rows[0][1].toDouble();
    }
    return t;
}

KeysetPager ChargePager(const ChargeFilter& f, int pageSize) {
    // 编号 rides after the shown columns as the second key: a day's charges in the order they were made.
    // A card number belongs to one card, so a charge is one row of the join.
    db::Params args;
    const QString where = ChargeWhere(f, f.from, f.to, args);
    ReportQuery q(kListHead + QStringLiteral(", x.编号") + kChargeFrom);
    q.where(where, args);
    // Row positions of the two sort keys: 消费日期 is at 5, and 编号 follows the nine shown columns at
    // 9. Changing the select list means changing these too.
    return KeysetPager(q, {QStringLiteral("x.消费日期"), QStringLiteral("x.编号")},
                       {5, int(ChargeQueryColumns().size())}, pageSize);
}

}  // namespace members
