#pragma once
// The queries of the reports, without widgets: SQL text with its bound values
// (typed text never reaches the statement), built from a business-date range,
// a department, equalities, prefixes and a category subtree. Windows,
// printouts and benchmarks run the same object.
//
// A long range is read in slices of at most a month, each read to the end, and
// the slices' sums are merged in memory: a reader on a shared file blocks every
// writer of that file, and then every reader behind the writer.
#include "platform/db/Database.h"
#include "common/DateRange.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One part of the range; both ends included.

// The amount expression as text with the decimals setting (SqlFormatAmount);
// a decimals setting outside 0 to 2 is an error the window tells.
QString Amount(const QString& expr);

// Text for LIKE ... ESCAPE '\' that matches itself literally.
QString EscapeLike(const QString& text);

// ---- the sales/return/gift filter of the line reports
// A gift is a line of 折扣 3, a return one whose 份数 is 0 or less, a sale any
// line that is no gift; a box not ticked leaves its kind out.
struct LineKinds {
    bool sales = true, returns = true, gifts = true;
};
// The condition over 份数 and 折扣 that keeps the ticked kinds, its values
// bound; empty when all three are ticked.
struct LineKindsCondition {
    QString sql;
    db::Params params;
};
LineKindsCondition LineKindsWhere(const LineKinds& kinds);
// ---- end of the sales/return/gift filter

// Progress of a sliced run: slices done of the total; false cancels the rest.
using SliceProgress = std::function<bool(int done, int total)>;
// A slice's rows handed on: the taker may keep them without a copy.
using SliceRows = std::function<void(db::Rows&&)>;

class ReportQuery {
public:
    ReportQuery() = default;
    // Everything up to the conditions: "SELECT ... FROM ... [JOIN ...]".
    explicit ReportQuery(QString select);
    // A head with placeholders of its own (a correlated subquery), their values first.
    ReportQuery(QString select, db::Params headParams);

    // Conditions, joined by AND in the order added. An empty text or key adds none.
    // The business-date range: column between the two dates; one per query.
    ReportQuery& dateRange(const QString& column, const QDate& from, const QDate& to);
    // The same from two date captions; a caption that is no date is an error.
    ReportQuery& dateRange(const QString& column, const QString& fromCaption, const QString& toCaption);
    // column = department; empty for all departments.
    ReportQuery& department(const QString& column, const QString& dept);
    // column = text, the whole value (no blanks trimmed).
    ReportQuery& equals(const QString& column, const QString& text);
    // column LIKE 'text%', the text taken literally.
    ReportQuery& prefix(const QString& column, const QString& text);
    // The category key's subtree: the key itself and the keys below it.
    ReportQuery& subtree(const QString& column, const QString& key);
    // Any condition with its own placeholders and their values.
    ReportQuery& where(const QString& condition, const db::Params& params = {});
    // The sales/return/gift filter (LineKindsWhere); all three ticked adds none.
    ReportQuery& lineKinds(const LineKinds& kinds);

    // Keyset paging: rows after the given key values in the key order,
    // ascending (ordered by the keys unless orderBy says otherwise); no values:
    // from the first row. With limit the page size.
    ReportQuery& after(const QStringList& keyColumns, const db::Params& keyValues);
    ReportQuery& groupBy(const QString& columns);
    ReportQuery& having(const QString& condition, const db::Params& params = {});
    ReportQuery& orderBy(const QString& columns);
    ReportQuery& limit(int rows);
    ReportQuery& offset(int rows);  // with limit
    // The statement placed inside an outer one, as before + statement + after
    // (an aggregate over grouped rows); its values stay where they are.
    ReportQuery& inside(const QString& before, const QString& after);
    // The same conditions under another head ("SELECT ... FROM ...", no placeholders), e.g. the keys only.
    ReportQuery withHead(const QString& select) const;

    QString sql() const;
    db::Params params() const;
    const QString& head() const { return select_; }

    const QString& dateColumn() const { return dateColumn_; }
    QDate from() const { return from_; }
    QDate to() const { return to_; }
    bool hasDateRange() const { return !dateColumn_.isEmpty(); }
    // The same query over another range (a slice).
    ReportQuery over(const QDate& from, const QDate& to) const;
    // The same query over one date, compared as equal: an index on the date column and the
    // grouped columns then gives the groups in order, without a sort.
    ReportQuery on(const QDate& day) const;
    // The same query reading `other` where its head reads FROM `table` (a store of the same columns).
    ReportQuery onTable(const QString& table, const QString& other) const;

    // The slices that are whole closed months come from the month sums of
    // `store` (common/MonthSums), read by `sums`: a query over that store giving
    // the same columns as this one's rows, its range on 月份. Where the store keeps runs of
    // months within a year, closed months next to each other come from them, unless `runs` is
    // false (rows that keep their month, as sums by month do): then from their months in one read.
    ReportQuery& closedMonthsFrom(const QString& store, const ReportQuery& sums, bool runs = true);

    // The statements runSliced runs once the stored sums it reads are up to date, in its order:
    // the bare reading of the same rows and sums.
    std::vector<ReportQuery> slicedStatements(db::Connection& c) const;

    // Runs the statement once, read to the end.
    db::Rows run(db::Connection& c) const;
    // Runs it once per month slice of its range (once without a range), one
    // slice after the other on c, each read to the end and finished before the
    // next (no read lock is held between two slices), handing each slice's rows
    // to take in their order. The last slice, when it is read from the lines after
    // others, is read meanwhile on a connection of its own, where that reads what c
    // would (c in no transaction, one file, no temporary tables). False when
    // progress cancelled before the last slice.
    bool runSliced(db::Connection& c, const SliceRows& take,
                   const SliceProgress& progress = {}) const;

private:
    struct Clause {
        QString sql;
        db::Params params;
        bool isDateRange = false;
    };
    QString select_;
    db::Params headParams_;
    std::vector<Clause> where_;
    QString dateColumn_;
    QDate from_, to_;
    bool oneDate_ = false;
    QStringList keyColumns_;
    db::Params keyValues_;
    QString groupBy_;
    Clause having_;
    QString orderBy_;
    int limit_ = -1;
    int offset_ = 0;
    QString before_, after_;
    QString sumsStore_;
    std::shared_ptr<const ReportQuery> sums_;
    bool sumsRuns_ = true;
};

// A long list read a page at a time by its keys: page p starts after the
// last key of page p - 1; a page whose predecessor was never read starts
// after the key found by one keys-only statement that skips the rows between
// it and the nearest page read before. With the list's length known, a page
// nearer the end, or to a later page read, than to an earlier one is read
// backwards, the key order reversed, from there: the last page costs one
// statement. Each statement is read to its end.
class KeysetPager {
public:
    // query: the list's head and conditions, without order or limit; keyColumns:
    // the key expressions, unique together, in list order; keyAt: their
    // positions in the list's rows.
    KeysetPager(ReportQuery query, QStringList keyColumns, std::vector<int> keyAt, int pageSize = 200);
    int pageSize() const { return pageSize_; }
    // The rows the list holds, as its count says; negative: not known.
    void setCount(qint64 rows) { count_ = rows; }
    db::Rows page(db::Connection& c, int p);
    int statements() const { return statements_; }  // run since constructed

private:
    ReportQuery keysOnly() const;
    // The list's rows before key (none: before its end), the nearest first, from the
    // skip-th on, at most limit of them.
    db::Rows readBackwards(db::Connection& c, const ReportQuery& q, const db::Params& key, int skip, int limit);

    ReportQuery query_;
    QStringList keys_;
    std::vector<int> keyAt_;
    int pageSize_;
    qint64 count_ = -1;
    std::map<int, db::Params> lastKeys_;   // page -> key of its last row
    std::map<int, db::Params> firstKeys_;  // page -> key of its first row
    int statements_ = 0;
};

// Grouped sums of several slices merged: rows with equal key columns become
// one row (keys compare ignoring letter case, as the grouped columns do),
// their sum columns added as numbers (Null and text read as Val reads them);
// other columns keep the first slice's value. Rows keep the order
// in which their key first appeared.
class MergedSums {
public:
    MergedSums(std::vector<int> keyColumns, std::vector<int> sumColumns);
    void add(const db::Rows& slice);
    const db::Rows& rows() const { return rows_; }

private:
    std::vector<int> keys_, sums_;
    db::Rows rows_;
    QHash<QString, int> index_;  // joined key -> row
};

// The order GROUP BY gives a NOCASE text column: ASCII letters folded, the rest by its UTF-8
// bytes. Merged slices are sorted by it, so a long range lists as one statement would.
QByteArray NocaseOrder(const QString& text);

// The first and last date of a date column over a table; none when it holds
// no date. "所有日期" takes the column the window selects by.
std::optional<std::pair<QDate, QDate>> DateBounds(db::Connection& c, const QString& table, const QString& column);
// The same over the rows that meet a condition (its values bound), e.g. the posted
// receipts and returns of 进库表.
std::optional<std::pair<QDate, QDate>> DateBounds(db::Connection& c, const QString& table, const QString& column,
                                                 const QString& condition, const db::Params& params = {});

// A value as a number the way the reports add formatted amounts.
double ReportNumber(const QVariant& value);

// ---- Totals per period: year, month of the year or day -----------------------
// One grouping for every analysis by period, whatever table, date column and
// sum it reads. Dates are stored as yyyy-MM-dd texts, so the keys are cut from
// the text: the year and the month as numbers, the day as the date text.

enum class Period { Year, Month, Day };

// The group key of a date column: the year (a number), the month of its year
// ("2024-01": January of two years is two groups) or the date itself.
QString PeriodKey(Period period, const QString& dateColumn);
// A period as the analyses show it: 2024, 2024年1月, 2024-01-05.
QString PeriodLabel(Period period, const QVariant& key);

// The key column's heading: what the database engine names the unnamed year
// or month expression ("Expr1000"), the date column's name by day.
QString PeriodHeading(Period period, const QString& dateColumn);

// "SELECT <key> AS <heading>, sum(<sumExpr>) AS <sumName> ... FROM <from>" over
// the date range of dateColumn (both ends included); column 0 holds the key,
// column 1 the sum. from may be a join. Further conditions (a department) go
// on with department()/where() before it runs. The statement groups by day
// (one pass along the date's index, no sort of every row by its year or
// month): run it through PeriodSums or RunPeriodSums, which add the days up
// into their period.
ReportQuery PeriodQuery(Period period, const QString& from, const QString& dateColumn, const QString& sumExpr,
                        const QDate& first, const QDate& last, const QString& sumName = QStringLiteral("金额"));

// The period totals merged over several slices (and days), in key order, as
// one statement grouped by the period over the whole range gives them.
class PeriodSums {
public:
    void add(const db::Rows& slice) { merged_.add(slice); }
    // Column 0 the key (a number by year and month, the date text by day),
    // column 1 the sum as a number.
    db::Rows rows() const;

private:
    MergedSums merged_{{0}, {1}};
};

// The period query run in its month slices, each read to the end, merged;
// false from progress cancels the rest (complete then false).
db::Rows RunPeriodSums(db::Connection& c, const ReportQuery& query, const SliceProgress& progress = {},
                       bool* complete = nullptr);

