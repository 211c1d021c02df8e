#pragma once
// The cash book's sums without widgets: the statistics' amount per direct
// sub-code of a summary code, and the analysis' amount per year, month of the
// year or day. Both read 内部帐务 in month slices, each read to the end, and
// merge the slices in memory (see ReportQuery), so a long range shows what one
// statement over it would. Windows and the benchmark run the same objects.
#include "platform/db/Database.h"
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace cashbook {

// A direct sub-code of the selected code, in the order the tree holds them.
struct SubCode {
    QString key, name;
};

// A row of the statistics: the sub-code's name and its sum, formatted.
struct SubCodeSum {
    QString key, name, amount;
};

struct SubCodeSums {
    std::vector<SubCodeSum> rows;  // one per sub-code, in the given order
    QString total;                 // the formatted rows' numbers added, formatted
};

// The statistics of one code over a range, both ends included: one pass over
// the entries below the code, grouped by 摘要代码, each code's sum given to
// the sub-code whose key it is or lies below, each with its amount as the
// book counts it (EntryAmountSql). Entries filed under the code itself or
// under none of the sub-codes count nowhere; one without a code counts as the
// tree's first code's, which the top level shows.
class StatisticsSums {
public:
    StatisticsSums(QString codeKey, std::vector<SubCode> subCodes, QDate from, QDate to);

    // False when there is nothing to read: no sub-codes.
    bool needsQuery() const { return !subs_.empty(); }
    ReportQuery query() const;  // 摘要代码, the sum of 金额
    void take(const db::Rows& slice);
    SubCodeSums result() const;

private:
    QString key_;
    std::vector<SubCode> subs_;
    QDate from_, to_;
    MergedSums merged_;
};

// The statistics run in their slices; false from progress cancels.
SubCodeSums RunStatistics(db::Connection& car, const QString& codeKey, const std::vector<SubCode>& subCodes,
                          const QDate& from, const QDate& to, const SliceProgress& progress = {});

using Period = ::Period;

// A row of the analysis: the period as the chart labels it, and its sum.
struct PeriodSum {
    QString period;  // 2024, 2024年11月, 2024-11-05
    double sum = 0;
};

// The analysis of a range, both ends included, for the subtree of a code or,
// with an empty key, for every entry: one row per period that has entries,
// ascending, through the reports' period grouping; the same month of
// different years falls into one row.
class AnalysisSums {
public:
    AnalysisSums(Period period, QString codeKey, QDate from, QDate to);

    ReportQuery query() const;  // the period, the sum of 金额
    void take(const db::Rows& slice) { merged_.add(slice); }
    std::vector<PeriodSum> rows() const;

private:
    Period period_;
    QString key_;
    QDate from_, to_;
    PeriodSums merged_;
};

std::vector<PeriodSum> RunAnalysis(db::Connection& car, Period period, const QString& codeKey, const QDate& from,
                                   const QDate& to, const SliceProgress& progress = {});

// The chart's row labels: the periods as they are, except that in a list of
// 12 rows or more a period text longer than 8 characters is cut to month-day.
QStringList PeriodLabels(const std::vector<PeriodSum>& rows);

}  // namespace cashbook
