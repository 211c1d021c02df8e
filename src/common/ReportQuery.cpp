/*
 * Builds report statements piece by piece and runs them so that a long range is read in short
 * steps. The builder calls only store their parts; sql() and params() put them together later and
 * must walk those parts in the same order, since values are bound by position. A dated query is
 * cut into month slices, whose rows come from the lines or from stored month sums and go to a
 * taker, usually a merger that adds up equal keys. The pager reads lists by key instead,
 * remembering the end keys of the pages it has read so that later pages start near them. The
 * period functions combine the slicing and the merging into totals by year, month or day.
 */
#include "common/ReportQuery.h"

#include "common/CodeTree.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "platform/db/JetText.h"
#include "platform/db/LongRead.h"

#include <algorithm>

namespace {

// Zero-padded from year to day, so comparing the texts with >= and <= gives the order of the
// dates.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");

// Stops the building of the query by an exception when the caption cannot be read, so no statement
// runs with an invalid date.
QDate captionDate(const QString& caption) {
    const QDate d = ReadDateText(caption);
    if (!d.isValid()) throw db::Error(QStringLiteral("“%1”不是日期。").arg(caption.trimmed()));
    return d;
}

}  // namespace

// An empty expression is how a decimals setting that cannot be used shows here; it becomes an
// exception instead of broken SQL.
QString Amount(const QString& expr) {
    const QString s = SqlFormatAmount(expr);
    if (s.isEmpty()) throw db::Error(QStringLiteral("小数位数设置 %1 无效，只能是 0、1 或 2。").arg(Decimals));
    return s;
}

// Puts a backslash before each wildcard and before the backslash itself, which is the escape sign:
// 50%_a becomes 50\%\_a. The statement must name the same sign in its ESCAPE clause, as prefix()
// does.
QString EscapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\') out += u'\\';
        out += ch;
    }
    return out;
}

ReportQuery::ReportQuery(QString select) : select_(std::move(select)) {}

ReportQuery::ReportQuery(QString select, db::Params headParams)
    : select_(std::move(select)), headParams_(std::move(headParams)) {}

// The clause added here is an empty marker that holds the range's place among the conditions. Its
// text and values come from the date fields when the statement is built, so over() and on() can
// change the dates without touching where_. A second call replaces column and dates but keeps the
// first place, so the marker is added once.
ReportQuery& ReportQuery::dateRange(const QString& column, const QDate& from, const QDate& to) {
    if (dateColumn_.isEmpty()) where_.push_back({{}, {}, true});
    dateColumn_ = column;
    from_ = from;
    to_ = to;
    oneDate_ = false;
    return *this;
}

ReportQuery& ReportQuery::dateRange(const QString& column, const QString& fromCaption, const QString& toCaption) {
    return dateRange(column, captionDate(fromCaption), captionDate(toCaption));
}

ReportQuery& ReportQuery::department(const QString& column, const QString& dept) { return equals(column, dept); }

ReportQuery& ReportQuery::equals(const QString& column, const QString& text) {
    if (!text.isEmpty()) where_.push_back({column + QStringLiteral(" = ?"), {text}});
    return *this;
}

ReportQuery& ReportQuery::prefix(const QString& column, const QString& text) {
    // The closing % is added after escaping, so it stays a wildcard while those in the text do
    // not.
    if (!text.isEmpty()) where_.push_back({column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {EscapeLike(text) + u'%'}});
    return *this;
}

ReportQuery& ReportQuery::subtree(const QString& column, const QString& key) {
    if (key.isEmpty()) return *this;
    const codetree::SubtreeCondition c = codetree::SubtreeWhere(column, key);
    where_.push_back({c.sql, c.params});
    return *this;
}

ReportQuery& ReportQuery::where(const QString& condition, const db::Params& params) {
    // The parentheses keep an OR inside the condition from splitting the AND chain it is joined
    // into, as with the filters of LineKindsWhere.
    if (!condition.isEmpty()) where_.push_back({QStringLiteral("(") + condition + u')', params});
    return *this;
}

// ---- the sales/return/gift filter of the line reports

LineKindsCondition LineKindsWhere(const LineKinds& k) {
    // The values in each result follow the order of its placeholders, which differs between the
    // cases: some bind the gift value first, others the zero.
    const QVariant gift = 3, none = 0;
    // An empty condition, which where() then leaves out of the statement.
    if (k.sales && k.returns && k.gifts) return {};
    if (k.sales && k.returns) return {QStringLiteral("折扣 <> ?"), {gift}};
    if (k.sales && k.gifts) return {QStringLiteral("份数 > ? OR 折扣 = ?"), {none, gift}};
    // The second half is needed because a gift can have a 份数 above 0 too.
    if (k.sales) return {QStringLiteral("份数 > ? AND 折扣 <> ?"), {none, gift}};
    if (k.returns && k.gifts) return {QStringLiteral("份数 <= ? OR 折扣 = ?"), {none, gift}};
    if (k.returns) return {QStringLiteral("折扣 <> ? AND 份数 <= ?"), {gift, none}};
    // Neither sales nor returns: what is left of them are the lines of 份数 0.
    if (k.gifts) return {QStringLiteral("份数 = ? OR 折扣 = ?"), {none, gift}};
    return {QStringLiteral("折扣 <> ? AND 份数 = ?"), {gift, none}};
}

ReportQuery& ReportQuery::lineKinds(const LineKinds& kinds) {
    const LineKindsCondition c = LineKindsWhere(kinds);
    return where(c.sql, c.params);
}

// ---- end of the sales/return/gift filter

ReportQuery& ReportQuery::after(const QStringList& keyColumns, const db::Params& keyValues) {
    // Columns without values add no condition but still set the default order, which is how a
    // first page is read.
    keyColumns_ = keyColumns;
    keyValues_ = keyValues;
    return *this;
}

ReportQuery& ReportQuery::groupBy(const QString& columns) {
    groupBy_ = columns;
    return *this;
}

ReportQuery& ReportQuery::having(const QString& condition, const db::Params& params) {
    having_ = {condition, params};
    return *this;
}

ReportQuery& ReportQuery::orderBy(const QString& columns) {
    orderBy_ = columns;
    return *this;
}

ReportQuery& ReportQuery::limit(int rows) {
    limit_ = rows;
    return *this;
}

ReportQuery& ReportQuery::offset(int rows) {
    offset_ = rows;
    return *this;
}

ReportQuery& ReportQuery::inside(const QString& before, const QString& after) {
    // Both texts go around the finished statement, LIMIT included. params() knows nothing of them,
    // so they must hold no placeholders of their own.
    before_ = before;
    after_ = after;
    return *this;
}

ReportQuery ReportQuery::withHead(const QString& select) const {
    ReportQuery q = *this;
    q.select_ = select;
    // The old head's values would otherwise be bound first and shift every condition's value to
    // the wrong placeholder.
    q.headParams_.clear();
    return q;
}

QString ReportQuery::sql() const {
    QStringList conds;
    // Clauses appear in the order they were added; params() walks the same vector, and the two
    // must branch alike on the date marker.
    for (const Clause& p : where_)
        conds << (!p.isDateRange ? p.sql
                  : oneDate_     ? dateColumn_ + QStringLiteral(" = ?")
                                 : dateColumn_ + QStringLiteral(" >= ? AND ") + dateColumn_ + QStringLiteral(" <= ?"));
    // For two keys with the values 5 and 9 this reads k1 >= 5 AND (k1 > 5 OR k2 > 9): three
    // placeholders for two values, so params() repeats the first. Three or more keys compare as
    // one row value with a placeholder per key.
    if (!keyColumns_.isEmpty() && !keyValues_.empty()) {
        // Spelled out with the first key alone in front, so an index on it can seek there.
        const QString& k1 = keyColumns_.front();
        if (keyColumns_.size() == 1)
            conds << k1 + QStringLiteral(" > ?");
        else if (keyColumns_.size() == 2)
            conds << QStringLiteral("%1 >= ? AND (%1 > ? OR %2 > ?)").arg(k1, keyColumns_[1]);
        else
            conds << u'(' + keyColumns_.join(QStringLiteral(", ")) + QStringLiteral(") > (") +
                         QStringList(keyColumns_.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    }
    QString s = select_;
    if (!conds.isEmpty()) s += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    if (!groupBy_.isEmpty()) s += QStringLiteral(" GROUP BY ") + groupBy_;
    if (!having_.sql.isEmpty()) s += QStringLiteral(" HAVING ") + having_.sql;
    // An explicit order wins; otherwise the key columns give the order that the condition above
    // relies on.
    if (!orderBy_.isEmpty())
        s += QStringLiteral(" ORDER BY ") + orderBy_;
    else if (!keyColumns_.isEmpty())
        s += QStringLiteral(" ORDER BY ") + keyColumns_.join(QStringLiteral(", "));
    // A negative limit means none, while 0 is written out and yields no rows. SQLite takes OFFSET
    // only after a LIMIT, so an offset alone is dropped.
    if (limit_ >= 0) s += QStringLiteral(" LIMIT ") + QString::number(limit_);
    if (limit_ >= 0 && offset_ > 0) s += QStringLiteral(" OFFSET ") + QString::number(offset_);
    return before_ + s + after_;
}

// Values in placeholder order: head, conditions as added, paging key, HAVING. Any change to the
// order in sql() has to be made here as well.
db::Params ReportQuery::params() const {
    db::Params out = headParams_;
    for (const Clause& p : where_) {
        if (p.isDateRange) {
            out.push_back(from_.toString(kDateForm));
            // The equality form on one date has a single placeholder.
            if (!oneDate_) out.push_back(to_.toString(kDateForm));
        } else {
            out.insert(out.end(), p.params.begin(), p.params.end());
        }
    }
    if (!keyColumns_.isEmpty() && !keyValues_.empty()) {
        // The first of two keys is bound twice: the values 5 and 9 go out as 5, 5, 9.
        if (keyColumns_.size() == 2) out.push_back(keyValues_.front());
        out.insert(out.end(), keyValues_.begin(), keyValues_.end());
    }
    out.insert(out.end(), having_.params.begin(), having_.params.end());
    return out;
}

ReportQuery ReportQuery::over(const QDate& from, const QDate& to) const {
    ReportQuery q = *this;
    q.from_ = from;
    q.to_ = to;
    // A copy of a query made by on() would otherwise keep the equality form and ignore its end
    // date.
    q.oneDate_ = false;
    return q;
}

ReportQuery ReportQuery::on(const QDate& day) const {
    ReportQuery q = over(day, day);
    // Set after over(), which clears it.
    q.oneDate_ = true;
    return q;
}

ReportQuery ReportQuery::onTable(const QString& table, const QString& other) const {
    ReportQuery q = *this;
    // Rewrites the head alone, at each place where the text matches exactly, letter case included.
    // Tables named inside conditions stay as they are.
    q.select_.replace(QStringLiteral(" FROM ") + table, QStringLiteral(" FROM ") + other);
    return q;
}

db::Rows ReportQuery::run(db::Connection& c) const { return c.query(sql(), params()); }

ReportQuery& ReportQuery::closedMonthsFrom(const QString& store, const ReportQuery& sums, bool runs) {
    sumsStore_ = store;
    // A copy of its own, so later changes to the caller's query do not reach it; copies of this
    // query share it, and being const it cannot change under them.
    sums_ = std::make_shared<const ReportQuery>(sums);
    sumsRuns_ = runs;
    return *this;
}

// Each slice is served in one of four ways: in a span of closed months, from the last slice's
// parallel read, from one month's sums, or from the lines. Whichever it is, the rows reach take in
// slice order, and take may be called more or fewer times than there are slices.
bool ReportQuery::runSliced(db::Connection& c, const SliceRows& take,
                            const SliceProgress& progress) const {
    // One slice at a time on c, each statement read to its end and finished before the next
    // starts: between two slices c holds no lock, and the slice read beside them gives way as
    // each slice does, so a writer waiting on the file gets in.
    const std::vector<DateSlice> slices =
        hasDateRange() ? MonthSlices(from_, to_) : std::vector<DateSlice>{{from_, to_}};
    // All three must hold before anything is read from stored sums; otherwise closedMonth is false
    // throughout and each slice is read from the lines.
    const bool sums = sums_ && hasDateRange() && monthsums::Enabled();
    const QDate open = sums ? monthsums::FirstOpenMonth() : QDate();
    const int total = int(slices.size());
    // The slice must cover its month from first to last day: from 2024-02-01 the end has to be
    // 2024-03-01 less a day, 2024-02-29. A range starting on 2024-02-10 has a partial first slice,
    // which the month's sum would overstate.
    const auto closedMonth = [&](int i) {
        const DateSlice& s = slices[std::size_t(i)];
        return sums && s.from.day() == 1 && s.to == s.from.addMonths(1).addDays(-1) && s.from < open;
    };
    // The closed months next to each other from slice i on come from a few stored parts where the
    // store keeps runs of months: i moves past them, the progress told of each.
    bool cancelled = false;
    const auto spanFrom = [&](int& i) {
        int j = i;
        while (j + 1 < total && closedMonth(j + 1)) ++j;
        // A single month is no span; false leaves i alone, and the main loop reads the month by
        // itself.
        if (j == i) return false;
        const QDate first = slices[std::size_t(i)].from, lastMonth = slices[std::size_t(j)].from;
        std::optional<std::vector<db::Rows>> parts;
        // Runs may come back as several parts, each handed on separately; the other way gives one
        // set of rows for the whole span.
        if (sumsRuns_)
            parts = monthsums::ReadSpan(c, sumsStore_, *sums_, first, lastMonth);
        else if (std::optional<db::Rows> rows = monthsums::ReadMonths(c, sumsStore_, *sums_, first, lastMonth))
            parts.emplace().push_back(std::move(*rows));
        if (!parts) return false;
        for (db::Rows& rows : *parts) take(std::move(rows));
        // The main loop has already reported month i, so the count starts one later. The span's
        // rows are with the taker by now, even if progress cancels here.
        for (int k = i + 1; k <= j && !cancelled; ++k) cancelled = progress && !progress(k, total);
        // Left on the span's last month, since the loop's own step moves past it: a span of slices
        // 2 to 5 sets i to 5, and 6 comes next.
        i = j;
        return true;
    };
    // The last slice, read from the lines after others, is read meanwhile beside them: the slices at
    // both ends of a span each sort their lines, and a second core sorts one.
    const int last = total - 1;
    std::optional<db::ReadBeside> ahead;
    // A lone slice has nothing to be read beside, and a closed last month is left to its stored
    // sums. The lambda carries its own copy of the query, cut to the last slice.
    if (hasDateRange() && total > 1 && !closedMonth(last) && db::ReadBeside::ReadsAlike(c))
        ahead.emplace(c.path(), [slice = over(slices[std::size_t(last)].from, slices[std::size_t(last)].to)](
                                    db::Connection& twin) { return slice.run(twin); });
    db::LongRead read(c);
    for (int i = 0; i < total; ++i) {
        // Asked before the slice is read, so cancelling returns false without starting it; rows
        // handed on earlier stay with the taker.
        if (progress && !progress(i, total)) return false;
        if (hasDateRange() && closedMonth(i) && spanFrom(i)) {
            if (cancelled) return false;
            continue;
        }
        // Handed on only now, after all earlier slices, so the order is the same as without the
        // parallel read.
        if (i == last && ahead) {
            take(ahead->rows());
            continue;
        }
        // A slice gives way to a writer that starts waiting meanwhile, and is read again.
        db::Rows rows;
        // The body can run more than once for a slice, so it assigns rows and never appends. take
        // stays outside for the same reason: inside, a repeated slice would be counted twice.
        read.slice([&] {
            // Without a range there is one nominal slice with unset dates, and the statement runs
            // as built.
            if (!hasDateRange()) {
                rows = run(c);
                return;
            }
            const DateSlice& s = slices[std::size_t(i)];
            // A whole closed month comes from its month sums, unless they cannot serve now.
            if (closedMonth(i)) {
                // No result here is not an error: control falls through to the lines of the same
                // month.
                if (std::optional<db::Rows> summed = monthsums::ReadMonth(c, sumsStore_, *sums_, s.from)) {
                    rows = std::move(*summed);
                    return;
                }
            }
            rows = over(s.from, s.to).run(c);
        });
        take(std::move(rows));
    }
    // Reports completion; the answer is ignored because nothing is left to cancel.
    if (progress) progress(total, total);
    return true;
}

// Makes the same choices as runSliced without running the report's statements, so closedMonth and
// the grouping of spans must be kept in step with the ones there.
std::vector<ReportQuery> ReportQuery::slicedStatements(db::Connection& c) const {
    if (!hasDateRange()) return {*this};
    const std::vector<DateSlice> slices = MonthSlices(from_, to_);
    const bool sums = sums_ && monthsums::Enabled();
    const QDate open = sums ? monthsums::FirstOpenMonth() : QDate();
    const auto closedMonth = [&](std::size_t i) {
        const DateSlice& s = slices[i];
        return sums && s.from.day() == 1 && s.to == s.from.addMonths(1).addDays(-1) && s.from < open;
    };
    std::vector<ReportQuery> out;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (!closedMonth(i)) {
            out.push_back(over(slices[i].from, slices[i].to));
            continue;
        }
        std::size_t j = i;
        while (j + 1 < slices.size() && closedMonth(j + 1)) ++j;
        // Rows that keep their month need one statement over the whole span. A single month goes
        // through SpanQueries in either mode.
        if (!sumsRuns_ && j > i)
            out.push_back(sums_->over(slices[i].from, slices[j].to));
        else
            for (ReportQuery& q : monthsums::SpanQueries(c, sumsStore_, *sums_, slices[i].from, slices[j].from))
                out.push_back(std::move(q));
        // The loop's step then continues behind the span.
        i = j;
    }
    return out;
}

QByteArray NocaseOrder(const QString& text) {
    QByteArray b = text.toUtf8();
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so none is mistaken for a
    // capital letter.
    for (char& c : b)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return b;
}

MergedSums::MergedSums(std::vector<int> keyColumns, std::vector<int> sumColumns)
    : keys_(std::move(keyColumns)), sums_(std::move(sumColumns)) {}

// Builds one text key per row and looks it up: a new key appends the row, a known one adds to the
// row already there. The column positions given to the constructor must exist in each row, as at()
// throws otherwise.
void MergedSums::add(const db::Rows& slice) {
    // Headings come from the first slice that has any; later slices are expected to have the same
    // columns.
    if (rows_.columns.isEmpty()) rows_.columns = slice.columns;
    QString key;  // one buffer for every row's key
    for (const auto& row : slice.rows) {
        // Empties the text but keeps its memory for the next row.
        key.resize(0);
        for (int k : keys_) {
            // Grouped columns compare ignoring letter case, so the slices' groups do too.
            const QVariant& v = row.at(std::size_t(k));
            if (v.typeId() == QMetaType::QString) {
                // ASCII capitals are folded by adding 32, A (65) to a (97), which spares the
                // common case the Unicode lookup; other characters go through toLower.
                for (const QChar ch : *static_cast<const QString*>(v.constData()))
                    key += ch.unicode() < 0x80 ? (ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + 32) : ch) : ch.toLower();
            } else {
                // Other types count by their text, so the number 1 and the text 1 fall into the
                // same group.
                key += v.toString();
            }
            // Ends each part, so that the pairs a, bc and ab, c do not both become abc.
            key += QChar(0x1f);
        }
        auto it = index_.find(key);
        if (it == index_.end()) {
            // The position is taken before the row is appended, so it is the new row's own. A
            // position stays valid when the vector grows; a pointer would not.
            index_.insert(key, int(rows_.rows.size()));
            auto& added = rows_.rows.emplace_back(row);
            for (int s : sums_) added[std::size_t(s)] = ReportNumber(row.at(std::size_t(s)));
            continue;
        }
        auto& into = rows_.rows[std::size_t(*it)];
        for (int s : sums_)
            into[std::size_t(s)] = into[std::size_t(s)].toDouble() + ReportNumber(row.at(std::size_t(s)));
    }
}

// A page size below 1 is raised to 1, since pages of no rows would never move through the list.
KeysetPager::KeysetPager(ReportQuery query, QStringList keyColumns, std::vector<int> keyAt, int pageSize)
    : query_(std::move(query)), keys_(std::move(keyColumns)), keyAt_(std::move(keyAt)), pageSize_(std::max(1, pageSize)) {}

ReportQuery KeysetPager::keysOnly() const {
    // The head's first FROM starts its tables.
    const QString& head = query_.head();
    // Cuts the head at its first FROM in any letter case, so the select list must not contain one
    // of its own, as a subquery there would. Conditions and their values are kept.
    return query_.withHead(QStringLiteral("SELECT ") + keys_.join(QStringLiteral(", ")) +
                           head.mid(head.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive)));
}

// The rows come back in descending key order; page() turns them round. An empty key adds no
// condition, so reading starts at the list's end.
db::Rows KeysetPager::readBackwards(db::Connection& c, const ReportQuery& q, const db::Params& key, int skip,
                                    int limit) {
    ReportQuery r = q;
    if (!key.empty()) {
        // As the forward condition: the first key alone in front, so an index on it can seek there.
        const QString& k1 = keys_.front();
        if (keys_.size() == 1)
            r.where(k1 + QStringLiteral(" < ?"), key);
        else if (keys_.size() == 2)
            r.where(QStringLiteral("%1 <= ? AND (%1 < ? OR %2 < ?)").arg(k1, keys_[1]), {key[0], key[0], key[1]});
        else
            r.where(u'(' + keys_.join(QStringLiteral(", ")) + QStringLiteral(") < (") +
                        QStringList(keys_.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
                    key);
    }
    QStringList descending;
    for (const QString& k : keys_) descending << k + QStringLiteral(" DESC");
    // Replaces order, limit and offset on the copy, leaving the caller's query as it was.
    r.orderBy(descending.join(QStringLiteral(", "))).limit(limit).offset(skip);
    ++statements_;
    return r.run(c);
}

// Finds the nearest pages read before and after p, compares how many rows lie between, and reads
// from the nearer side. It takes at most two statements: one for the key next to the page if rows
// must be skipped, one for the page.
db::Rows KeysetPager::page(db::Connection& c, int p) {
    if (p < 0) return {};
    int rows = pageSize_;
    // With 1050 rows and pages of 200, page 5 has 50 left, so 50 are read. Backwards from the end,
    // a full 200 would take in rows of page 4. A page past the end returns without a statement.
    if (count_ >= 0) {
        const qint64 left = count_ - qint64(p) * pageSize_;
        if (left <= 0) return {};
        rows = int(std::min<qint64>(pageSize_, left));
    }
    db::Params start;  // the key before the page's first row; empty: the list's start
    int from = -1;     // the page that key ends
    // The entry before the first one not below p is the nearest earlier page; p's own stored key
    // is passed over.
    auto next = lastKeys_.lower_bound(p);
    if (next != lastKeys_.begin()) {
        const auto& [page, key] = *std::prev(next);
        from = page;
        start = key;
    }
    // With page 2 read and page 5 wanted, (5 - 2 - 1) * 200 = 400 rows lie between. With nothing
    // read, from is -1 and the skip is the full 1000.
    const qint64 skip = qint64(p - from - 1) * pageSize_;  // rows between that page and p
    db::Rows out;
    const auto later = firstKeys_.upper_bound(p);
    // Rows between this page and the nearest later start: for page 4 of 1050 rows, 1050 - (800 +
    // 200) = 50 from the end, or (7 - 4 - 1) * 200 = 400 from page 7. An unknown count gives -1,
    // which rules out reading backwards.
    const qint64 skipBack = count_ < 0 ? -1
                            : later == firstKeys_.end() ? count_ - (qint64(p) * pageSize_ + rows)
                                                        : qint64(later->first - p - 1) * pageSize_;
    // On equal distance the forward way is taken.
    if (skipBack >= 0 && skipBack < skip) {
        // Backwards from the first later page read, or from the list's end.
        db::Params end = later == firstKeys_.end() ? db::Params{} : later->second;
        if (skipBack > 0) {
            // Fetches the key of the row just after the page: skipping one row less than the gap
            // lands on the gap's row nearest the page.
            const db::Rows k = readBackwards(c, keysOnly(), end, int(skipBack - 1), 1);
            // The list holds fewer rows than the count said, so there is no page to show.
            if (k.empty()) return {};
            end = k.rows[0];
        }
        out = readBackwards(c, query_, end, 0, rows);
        std::reverse(out.rows.begin(), out.rows.end());
    } else {
        // With no gap, start is already the last key of the page before, or empty for the list's
        // start.
        if (skip > 0) {
            // The key of the row just before the page, in one statement.
            ReportQuery keys = keysOnly();
            keys.after(keys_, start).orderBy(keys_.join(QStringLiteral(", "))).limit(1).offset(int(skip - 1));
            ++statements_;
            const db::Rows r = keys.run(c);
            if (r.empty()) return {};
            start = r.rows[0];
        }
        ReportQuery q = query_;
        q.after(keys_, start).orderBy(keys_.join(QStringLiteral(", "))).limit(rows);
        ++statements_;
        out = q.run(c);
    }
    if (!out.empty()) {
        const auto keyOf = [&](const std::vector<QVariant>& row) {
            db::Params key;
            for (int k : keyAt_) key.push_back(row.at(std::size_t(k)));
            return key;
        };
        // Both end keys are kept, so this page can serve as a starting point in either direction.
        // An empty page leaves no entry, and rereading a page overwrites its keys.
        firstKeys_[p] = keyOf(out.rows.front());
        lastKeys_[p] = keyOf(out.rows.back());
    }
    return out;
}

std::optional<std::pair<QDate, QDate>> DateBounds(db::Connection& c, const QString& table, const QString& column) {
    // The condition 1 is true for every row.
    return DateBounds(c, table, column, QStringLiteral("1"));
}

// Runs up to two statements with the same bound values, one per end. No matching row, or an end
// that cannot be read as a date, gives no bounds at all rather than half a range.
std::optional<std::pair<QDate, QDate>> DateBounds(db::Connection& c, const QString& table, const QString& column,
                                                 const QString& condition, const db::Params& params) {
    // Each end one step along the column's index; empty texts sort first and are no date.
    const auto end = [&](const char* order) {
        // The comparison also drops NULL dates, and the parentheses keep an OR in the condition
        // from getting round it.
        return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > '' AND (%3) ORDER BY %1 %4 LIMIT 1")
                            .arg(column, table, condition, QLatin1String(order)),
                        params);
    };
    const QVariant lo = end("ASC");
    if (lo.isNull()) return std::nullopt;
    const QDate first = ReadDateText(lo.toString()), last = ReadDateText(end("DESC").toString());
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    return std::pair{first, last};
}

// NULL counts as 0, text goes through JetVal and other types convert directly, so formatted and
// plain amounts can be added in one column.
double ReportNumber(const QVariant& value) {
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return JetVal(value.toString());
    return value.toDouble();
}

// ---- Totals per period -------------------------------------------------------

QString PeriodKey(Period period, const QString& dateColumn) {
    // From 2024-01-05 the year gives the integer 2024 and the month the text 2024-01.
    // PeriodSums::rows sorts by that difference in type.
    switch (period) {
    case Period::Year: return QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(dateColumn);
    case Period::Month: return QStringLiteral("substr(%1, 1, 7)").arg(dateColumn);
    case Period::Day: break;
    }
    return dateColumn;
}

QString PeriodLabel(Period period, const QVariant& key) {
    const QString text = key.toString().trimmed();
    if (period != Period::Month) return text;
    // A day is added so the key parses as a full date: 2024-01 becomes 2024-01-01 and shows as
    // 2024年1月. A key that does not parse is shown as it stands.
    const QDate month = QDate::fromString(text + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return month.isValid() ? QStringLiteral("%1年%2月").arg(month.year()).arg(month.month()) : text;
}

QString PeriodHeading(Period period, const QString& dateColumn) {
    if (period != Period::Day) return QStringLiteral("Expr1000");
    // A qualified column is headed by its own name.
    return dateColumn.mid(dateColumn.lastIndexOf(u'.') + 1);
}

ReportQuery PeriodQuery(Period period, const QString& from, const QString& dateColumn, const QString& sumExpr,
                        const QDate& first, const QDate& last, const QString& sumName) {
    // By year or month the day rides along as a third column, so the groups come in index order.
    const QString key = PeriodKey(period, dateColumn);
    const QString day = period == Period::Day ? QString() : QStringLiteral(", ") + dateColumn;
    // All texts go into one arg call, which fills the places in a single pass, so a percent sign
    // with a digit inside an expression is not taken for a place.
    ReportQuery q(QStringLiteral("SELECT %1 AS \"%2\", sum(%3) AS \"%4\"%5 FROM %6")
                      .arg(key, PeriodHeading(period, dateColumn), sumExpr, sumName, day, from));
    // Grouping is by day even for years and months, so the raw result has several rows per period
    // until PeriodSums merges them by column 0.
    q.dateRange(dateColumn, first, last).groupBy(dateColumn);
    return q;
}

db::Rows PeriodSums::rows() const {
    // Works on a copy, so further slices can still be added afterwards.
    db::Rows out = merged_.rows();
    // The key and the sum; the day a row was read by is no part of its period.
    out.columns = out.columns.mid(0, 2);
    for (auto& row : out.rows) row.resize(std::min<std::size_t>(row.size(), 2));
    // Slices come in date order; by month a range from June on meets January only
    // in the next year, so the merged keys are put in order as one statement has them.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const auto& a, const auto& b) {
        // Month and day keys are texts whose fixed width makes text order date order, 2023-12
        // before 2024-01; year keys compare as integers.
        const QVariant &x = a.at(0), &y = b.at(0);
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString) return x.toString() < y.toString();
        return x.toLongLong() < y.toLongLong();
    });
    return out;
}

// A cancelled run still returns the totals of the slices taken so far, so a caller that passes
// progress needs complete to tell a partial result from a whole one.
db::Rows RunPeriodSums(db::Connection& c, const ReportQuery& query, const SliceProgress& progress, bool* complete) {
    PeriodSums sums;
    const bool done = query.runSliced(c, [&](const db::Rows& r) { sums.add(r); }, progress);
    if (complete) *complete = done;
    return sums.rows();
}
