#include "cashbook/CashBookSums.h"

#include "common/Formats.h"
#include "platform/db/JetText.h"

#include <algorithm>

namespace cashbook {

namespace {

const QString kTable = QStringLiteral("内部帐务");
const QString kDate = QStringLiteral("日期");
const QString kCode = QStringLiteral("摘要代码");

// The sub-code a code belongs to: the code itself or one below it; codes compare ignoring letter case.
int subCodeOf(const std::vector<QString>& keys, const QString& code) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString& k = keys[i];
        if (code.size() == k.size() ? code == k : code.size() > k.size() && code.startsWith(k) && code[k.size()] == u'-')
            return int(i);
    }
    return -1;
}

}  // namespace

// ---- statistics

StatisticsSums::StatisticsSums(QString codeKey, std::vector<SubCode> subCodes, QDate from, QDate to)
    : key_(std::move(codeKey)), subs_(std::move(subCodes)), from_(from), to_(to), merged_({0}, {1}) {}

reports::ReportQuery StatisticsSums::query() const {
    reports::Amount(QStringLiteral("0"));  // a decimals setting the rows can't be shown with is refused first
    reports::ReportQuery q(QStringLiteral("SELECT %1, SUM(金额) FROM %2").arg(kCode, kTable));
    q.dateRange(kDate, from_, to_);
    // Everything below the code; the code's own entries count in no row. A month's
    // slice is found by its dates: by the code it would step through every month of the code.
    if (!key_.isEmpty())
        q.where(u'+' + kCode + QStringLiteral(" LIKE ? ESCAPE '\\'"), {reports::EscapeLike(key_ + u'-') + u'%'});
    else
        q.where(u'+' + kCode + QStringLiteral(" > ''"));
    q.groupBy(kCode);
    return q;
}

void StatisticsSums::take(const db::Rows& slice) { merged_.add(slice); }

SubCodeSums StatisticsSums::result() const {
    std::vector<QString> keys;
    for (const SubCode& s : subs_) keys.push_back(s.key.toLower());
    std::vector<double> sums(subs_.size(), 0.0);
    std::vector<bool> any(subs_.size(), false);
    for (const auto& row : merged_.rows().rows) {
        const int i = subCodeOf(keys, row.at(0).toString().toLower());
        if (i < 0) continue;
        sums[std::size_t(i)] += row.at(1).toDouble();
        any[std::size_t(i)] = true;
    }
    SubCodeSums out;
    double total = 0;
    for (std::size_t i = 0; i < subs_.size(); ++i) {
        // Each row as its own sum statement would format it; the total adds the shown figures.
        const QString amount = FormatAmount(any[i] ? sums[i] : 0.0);
        out.rows.push_back({subs_[i].key, subs_[i].name, amount});
        total += JetVal(amount);
    }
    out.total = FormatAmount(total);
    return out;
}

SubCodeSums RunStatistics(db::Connection& car, const QString& codeKey, const std::vector<SubCode>& subCodes,
                          const QDate& from, const QDate& to, const reports::SliceProgress& progress) {
    StatisticsSums s(codeKey, subCodes, from, to);
    if (s.needsQuery()) s.query().runSliced(car, [&](const db::Rows& r) { s.take(r); }, progress);
    return s.result();
}

// ---- period analysis

namespace {

QString periodColumn(Period p) {
    switch (p) {
    case Period::Year: return QStringLiteral("CAST(substr(日期, 1, 4) AS INTEGER)");
    case Period::Month: return QStringLiteral("CAST(substr(日期, 6, 2) AS INTEGER)");
    case Period::Day: return kDate;
    }
    return kDate;
}

}  // namespace

PeriodSums::PeriodSums(Period period, QString codeKey, QDate from, QDate to)
    : period_(period), key_(std::move(codeKey)), from_(from), to_(to), merged_({0}, {1}) {}

reports::ReportQuery PeriodSums::query() const {
    const QString column = periodColumn(period_);
    reports::ReportQuery q(QStringLiteral("SELECT %1, SUM(金额) FROM %2").arg(column, kTable));
    q.dateRange(kDate, from_, to_);
    q.subtree(kCode, key_);
    q.groupBy(column).orderBy(column);
    return q;
}

void PeriodSums::take(const db::Rows& slice) { merged_.add(slice); }

std::vector<PeriodSum> PeriodSums::rows() const {
    std::vector<std::pair<QVariant, double>> rows;
    for (const auto& row : merged_.rows().rows) rows.emplace_back(row.at(0), row.at(1).toDouble());
    // Slices come in date order, so the months of a range over a new year need sorting by number.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
        return period_ == Period::Day ? a.first.toString() < b.first.toString() : a.first.toLongLong() < b.first.toLongLong();
    });
    std::vector<PeriodSum> out;
    for (const auto& [period, sum] : rows) {
        QString text = period_ == Period::Day ? period.toString() : QString::number(period.toLongLong());
        if (period_ == Period::Month) text += QStringLiteral("月");
        out.push_back({text, sum});
    }
    return out;
}

std::vector<PeriodSum> RunAnalysis(db::Connection& car, Period period, const QString& codeKey, const QDate& from,
                                   const QDate& to, const reports::SliceProgress& progress) {
    PeriodSums s(period, codeKey, from, to);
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
