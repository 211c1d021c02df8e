#include "cashbook/CashBookSums.h"

#include "cashbook/CashBook.h"
#include "common/CodeTree.h"
#include "common/Formats.h"
#include "platform/db/JetText.h"

#include <algorithm>

namespace cashbook {

namespace {

const QString kDate = QStringLiteral("日期");
const QString kCode = QStringLiteral("摘要代码");

// The sub-code a code belongs to: the code itself or one below it.
int subCodeOf(const std::vector<SubCode>& subs, const QString& code) {
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (codetree::InSubtree(code, subs[i].key)) return int(i);
    return -1;
}

}  // namespace

// ---- statistics

StatisticsSums::StatisticsSums(QString codeKey, std::vector<SubCode> subCodes, QDate from, QDate to)
    : key_(std::move(codeKey)), subs_(std::move(subCodes)), from_(from), to_(to), merged_({0}, {1}) {}

ReportQuery StatisticsSums::query() const {
    Amount(QStringLiteral("0"));  // a decimals setting the rows can't be shown with is refused first
    // Everything below the code; the code's own entries count in no row. A month's
    // slice is found by its dates: by the code it would step through every month of the code.
    if (!key_.isEmpty()) {
        ReportQuery q(QStringLiteral("SELECT %1, SUM(%2) FROM %3").arg(kCode, EntryAmountSql(), kEntries));
        q.dateRange(kDate, from_, to_);
        q.where(u'+' + kCode + QStringLiteral(" LIKE ? ESCAPE '\\'"), {EscapeLike(key_ + u'-') + u'%'});
        q.groupBy(kCode);
        return q;
    }
    // The top level: an entry without a code (a payment AddCashBook wrote) is the first node's,
    // as the list shows it under that node alone.
    const QString filed = QStringLiteral("coalesce(nullif(%1,''), (SELECT 代号 FROM %2 ORDER BY 代号, rowid LIMIT 1))")
                              .arg(kCode, kCodes);
    ReportQuery q(QStringLiteral("SELECT %1, SUM(%2) FROM %3").arg(filed, EntryAmountSql(), kEntries));
    q.dateRange(kDate, from_, to_);
    q.groupBy(filed);
    return q;
}

void StatisticsSums::take(const db::Rows& slice) { merged_.add(slice); }

SubCodeSums StatisticsSums::result() const {
    std::vector<double> sums(subs_.size(), 0.0);
    for (const auto& row : merged_.rows().rows)
        if (const int i = subCodeOf(subs_, row.at(0).toString()); i >= 0) sums[std::size_t(i)] += row.at(1).toDouble();
    SubCodeSums out;
    double total = 0;
    for (std::size_t i = 0; i < subs_.size(); ++i) {
        // Each row as its own sum statement would format it; the total adds the shown figures.
        const QString amount = FormatAmount(sums[i]);
        out.rows.push_back({subs_[i].key, subs_[i].name, amount});
        total += JetVal(amount);
    }
    out.total = FormatAmount(total);
    return out;
}

SubCodeSums RunStatistics(db::Connection& car, const QString& codeKey, const std::vector<SubCode>& subCodes,
                          const QDate& from, const QDate& to, const SliceProgress& progress) {
    StatisticsSums s(codeKey, subCodes, from, to);
    if (s.needsQuery()) s.query().runSliced(car, [&](const db::Rows& r) { s.take(r); }, progress);
    return s.result();
}

// ---- period analysis

AnalysisSums::AnalysisSums(Period period, QString codeKey, QDate from, QDate to)
    : period_(period), key_(std::move(codeKey)), from_(from), to_(to) {}

ReportQuery AnalysisSums::query() const {
    ReportQuery q = PeriodQuery(period_, kEntries, kDate, EntryAmountSql(), from_, to_, QStringLiteral("价格"));
    q.subtree(kCode, key_);
    return q;
}

std::vector<PeriodSum> AnalysisSums::rows() const {
    std::vector<PeriodSum> out;
    for (const auto& row : merged_.rows().rows) {
        out.push_back({PeriodLabel(period_, row.at(0)), row.at(1).toDouble()});
    }
    return out;
}

std::vector<PeriodSum> RunAnalysis(db::Connection& car, Period period, const QString& codeKey, const QDate& from,
                                   const QDate& to, const SliceProgress& progress) {
    AnalysisSums s(period, codeKey, from, to);
    s.query().runSliced(car, [&](const db::Rows& r) { s.take(r); }, progress);
    return s.rows();
}

QStringList PeriodLabels(const std::vector<PeriodSum>& rows) {
    QStringList out;
    for (const PeriodSum& r : rows)
        out << (rows.size() >= 12 && r.period.size() > 8 ? MonthDay(r.period) : r.period);
    return out;
}

}  // namespace cashbook
