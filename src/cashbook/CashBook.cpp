/*
 * Turns a ListFilter into SQL over 内部帐务 and reads, counts, pages, prints and edits the entries it
 * selects. Whole-list reads build one plain statement with bound values, while totals, paging and
 * positions go through ReportQuery, whose results can arrive in slices. Both routes take the
 * amount from the same SQL expression, so a listed, summed or printed figure agrees. Paging needs
 * the totals of the same filter first, because they bound the 编号 range. Editing needs a load
 * before a save, because the save compares against the column values that load kept.
 */
#include "cashbook/CashBook.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"

#include <QRegularExpression>
#include <algorithm>

namespace cashbook {

namespace {
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// 编号 closes each order, so entries with the same date and summary keep a fixed sequence from one
// query to the next.
QString orderBy(Sort s) {
    switch (s) {
    case Sort::DateSummary: return QStringLiteral(" ORDER BY 日期, 摘要, 编号");
    case Sort::SummaryDate: return QStringLiteral(" ORDER BY 摘要, 日期, 编号");
    case Sort::Input: break;
    }
    return QStringLiteral(" ORDER BY 编号");
}

// Every column by name, the amount as the book counts it in 金额's place.
QString columnList() {
    QStringList cols;
    // The computed amount keeps the name 金额 and its place in the list, so callers reading by
    // position or by name find it where the stored column would be.
    for (const QString& c : EntryColumns())
        cols << (c == QStringLiteral("金额") ? EntryAmountSql() + QStringLiteral(" AS 金额") : u'"' + c + u'"');
    return cols.join(QStringLiteral(", "));
}
}  // namespace

// coalesce makes a NULL count as 0 in the test and in the sum. With 金额 NULL, 支出 250 and 收入 NULL
// the result is 250; once 金额 is 80 the result is 80, whatever the other two hold.
const QString& EntryAmountSql() {
    // A typed 0 falls back too, to 支出 and 收入, which only AddCashBook writes.
    static const QString sql = QStringLiteral(
        "(CASE WHEN coalesce(金额,0)<>0 THEN 金额 ELSE coalesce(支出,0)+coalesce(收入,0) END)");
    return sql;
}

// The first ten names must stay in the order of the enum in col, which indexes them by position.
// ListPager also relies on the count, since its sort keys follow directly after these columns.
const QStringList& EntryColumns() {
    // Named one by one, so a file whose columns were added in another order never shifts the grid.
    static const QStringList cols{"编号",   "日期", "单据编号", "摘要", "付款方式", "票据号码", "金额",
                                  "经办人", "备注", "摘要代码", "内容", "分类",     "支出",     "收入"};
    return cols;
}

Clause WhereAndOrder(const ListFilter& f) {
    Clause c = EntryWhere(f);
    c.sql += orderBy(f.sort);
    return c;
}

// Each condition appends its value right after its SQL, so the question marks and params stay in
// the same order. A row whose 日期 is NULL meets neither date comparison and is left out.
Clause EntryWhere(const ListFilter& f) {
    Clause c;
    c.sql = QStringLiteral(" WHERE 日期 >= ? AND 日期 <= ?");
    c.params = {f.from.toString(Qt::ISODate), f.to.toString(Qt::ISODate)};
    if (!f.summaryKey.isEmpty()) {
        const codetree::SubtreeCondition sub = codetree::SubtreeWhere(QStringLiteral("摘要代码"), f.summaryKey);
        c.sql += QStringLiteral(" AND ") + sub.sql;
        c.params.insert(c.params.end(), sub.params.begin(), sub.params.end());
    }
    if (!f.handler.isEmpty()) {
        c.sql += QStringLiteral(" AND 经办人 = ?");
        c.params.push_back(f.handler);
    }
    return c;
}

namespace {

// The order's keys, unique together: a NULL 摘要 sorts first as ORDER BY puts it, and keeps the
// key comparisons true where the plain column would compare as NULL.
QStringList orderKeys(Sort s) {
    // The first key is 0 for a NULL 摘要 and 1 otherwise, which puts NULL ahead of an empty text
    // even though ifnull makes both ''.
    const QStringList summary{QStringLiteral("(摘要 IS NOT NULL)"), QStringLiteral("ifnull(摘要, '') COLLATE NOCASE")};
    switch (s) {
    case Sort::DateSummary: return QStringList{QStringLiteral("日期")} + summary + QStringList{QStringLiteral("编号")};
    case Sort::SummaryDate: return summary + QStringList{QStringLiteral("日期"), QStringLiteral("编号")};
    case Sort::Input: break;
    }
    return {QStringLiteral("编号")};
}

// The same conditions as EntryWhere, in ReportQuery form. A condition added to one must be added
// to the other, or the totals, pages and positions would describe other rows than ListEntries and
// PrintRows.
ReportQuery listed(const QString& head, const ListFilter& f) {
    ReportQuery q(head + QStringLiteral(" FROM 内部帐务"));
    q.dateRange(QStringLiteral("日期"), f.from, f.to)
        .subtree(QStringLiteral("摘要代码"), f.summaryKey)
        .equals(QStringLiteral("经办人"), f.handler);
    return q;
}

}  // namespace

// Each slice brings its own count, sum and 编号 range, merged here. Slices of 3 rows in 10 to 40 and
// 2 rows in 5 to 60 give 5 rows in 5 to 60.
ListTotals ReadListTotals(db::Connection& c, const ListFilter& f) {
    ListTotals t;
    listed(QStringLiteral("SELECT count(*), total(%1), min(编号), max(编号)").arg(EntryAmountSql()), f).runSliced(c, [&](const db::Rows& r) {
        // A slice without entries has NULL for min and max, which would read as 0 and pull firstId
        // down to 0.
        if (r.empty() || r.rows[0][0].toLongLong() == 0) return;
        const auto& v = r.rows[0];
        t.firstId = t.rows == 0 ? v[2].toLongLong() : std::min(t.firstId, v[2].toLongLong());
        t.lastId = t.rows == 0 ? v[3].toLongLong() : std::max(t.lastId, v[3].toLongLong());
        // Added only after the range is merged: t.rows still being 0 is what marks the first slice
        // with entries.
        t.rows += v[0].toLongLong();
        t.amount += v[1].toDouble();
    });
    return t;
}

// The totals must come from the same filter, as they give the pager both its count and its bounds.
// An entry added later with a 编号 above lastId stays out of the pages, in keeping with that count.
KeysetPager ListPager(const ListFilter& f, const ListTotals& totals, int pageSize) {
    const QStringList keys = orderKeys(f.sort);
    ReportQuery q = listed(QStringLiteral("SELECT %1, %2").arg(columnList(), keys.join(QStringLiteral(", "))), f);
    // With no rows both bounds are 0 and describe no real range, so they are not applied.
    if (totals.rows > 0) q.where(QStringLiteral("编号 >= ? AND 编号 <= ?"), {totals.firstId, totals.lastId});
    std::vector<int> keyAt;
    // Tells the pager where each key sits in a row: with 14 columns, the four keys of DateSummary
    // are at 14 to 17.
    for (int k = 0; k < keys.size(); ++k) keyAt.push_back(int(EntryColumns().size()) + k);
    KeysetPager pager(q, keys, keyAt, pageSize);
    pager.setCount(totals.rows);
    return pager;
}

// Reads the entry's own sort keys under the filter, then counts the listed rows whose keys come
// before them. In Input order with entries 3, 7 and 9, entry 9 has two before it and so position
// 2.
std::optional<qint64> ListPosition(db::Connection& c, const ListFilter& f, qint64 id) {
    const QStringList keys = orderKeys(f.sort);
    const QString tuple = u'(' + keys.join(QStringLiteral(", ")) + u')';
    ReportQuery entry = listed(QStringLiteral("SELECT ") + keys.join(QStringLiteral(", ")), f);
    const db::Rows own = entry.where(QStringLiteral("编号 = ?"), {id}).run(c);
    if (own.empty()) return std::nullopt;
    // The rows before it, counted month by month.
    ReportQuery before = listed(QStringLiteral("SELECT count(*)"), f);
    // The row comparison goes key by key from the left, so the keys must stand in sort order, and
    // own.rows[0] must supply exactly one value per question mark in that order.
    before.where(tuple + QStringLiteral(" < (") + QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                     u')',
                 own.rows[0]);
    qint64 n = 0;
    before.runSliced(c, [&](const db::Rows& r) { n += r.empty() ? 0 : r.rows[0][0].toLongLong(); });
    return n;
}

db::Rows ListEntries(db::Connection& c, const ListFilter& f) {
    const Clause w = WhereAndOrder(f);
    return c.query(QStringLiteral("SELECT %1 FROM 内部帐务").arg(columnList()) + w.sql, w.params);
}

double ListTotal(db::Connection& c, const ListFilter& f) {
    const Clause w = EntryWhere(f);
    // total() gives 0.0 when no row matches, where SUM would give NULL.
    return c.scalar(QStringLiteral("SELECT total(%1) FROM 内部帐务").arg(EntryAmountSql()) + w.sql, w.params).toDouble();
}

std::vector<QStringList> PrintRows(db::Connection& c, const ListFilter& f) {
    const Clause w = WhereAndOrder(f);
    std::vector<QStringList> out;
    for (const auto& r :
         c.query(QStringLiteral("SELECT 日期, 摘要, 付款方式, %1, 经办人, 备注 FROM 内部帐务").arg(EntryAmountSql()) + w.sql,
                 w.params)
             .rows)
        out.push_back({text(r[0]), text(r[1]), text(r[2]), FormatAmount(r[3].toDouble()), text(r[4]), text(r[5])});
    return out;
}

std::optional<DateSpan> EntryDates(db::Connection& c) {
    const db::Rows r = c.query(QStringLiteral(
        "SELECT MIN(日期), MAX(日期) FROM 内部帐务 WHERE 日期 IS NOT NULL AND 日期 <> ''"));
    // An aggregate without GROUP BY returns a row even for an empty table, so the NULL minimum is
    // what shows there are no dates.
    if (r.empty() || r.rows[0][0].isNull()) return std::nullopt;
    // Only the first ten characters are parsed, so a stored time part does not spoil the date:
    // 2024-03-05T00:00:00 reads as 2024-03-05.
    const QDate first = QDate::fromString(r.rows[0][0].toString().left(10), Qt::ISODate);
    const QDate last = QDate::fromString(r.rows[0][1].toString().left(10), Qt::ISODate);
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    return DateSpan{first, last};
}

qint64 AddEntry(db::Connection& c, const QDate& date, const QString& summary, const QString& code,
                const QString& handler) {
    // NULL, not "", where nothing was given: the row then reads like one the list never touched.
    auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QString filed = code;
    if (filed.isEmpty()) {
        // Under the node standing for all: its own code, so the statistics count the entry.
        const std::vector<codetree::Node> codes = LoadCodes(c);
        if (!codes.empty()) filed = codes.front().key;
    }
    c.exec(QStringLiteral("INSERT INTO 内部帐务 (日期, 摘要, 摘要代码, 经办人, 金额) VALUES (?, ?, ?, ?, NULL)"),
           {date.toString(Qt::ISODate), orNull(summary), orNull(filed), orNull(handler)});
    // Must be read on this connection before it inserts anything else, or it would name another
    // row.
    return c.lastInsertId();
}

namespace {

// The columns an entry's editor writes, in Entry's order.
const QStringList kEntryColumns{"日期", "单据编号", "摘要", "付款方式", "票据号码", "金额", "经办人", "备注", "摘要代码"};

db::RecordRef entryRow(qint64 id) { return {QStringLiteral("内部帐务"), QStringLiteral("编号"), id}; }

}  // namespace

std::optional<Entry> LoadEntry(db::Connection& c, qint64 id) {
    const db::Rows r = c.query(QStringLiteral("SELECT 编号, 日期, 单据编号, 摘要, 付款方式, 票据号码, 金额, 经办人, 备注, "
                                              "摘要代码, %1 FROM 内部帐务 WHERE 编号 = ?")
                                   .arg(EntryAmountSql()),
                               {id});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    Entry e;
    // 编号 is at v[0], so column i of kEntryColumns is at i + 1; that list and the SELECT must keep
    // the same order. asRead takes the stored 金额, not the computed amount: for a row with 金额 NULL
    // and 支出 250 it holds NULL while e.amount is 250.
    for (int i = 0; i < kEntryColumns.size(); ++i) e.asRead.emplace_back(kEntryColumns[i], v[std::size_t(i) + 1]);
    e.id = v[0].toLongLong();
    e.date = QDate::fromString(text(v[1]).left(10), Qt::ISODate);
    e.docNo = text(v[2]);
    e.summary = text(v[3]);
    e.payMethod = text(v[4]);
    e.voucher = text(v[5]);
    // The amount the book counts: a payment AddCashBook wrote shows its 支出, and saving it keeps it.
    e.amount = v[10].toDouble();
    e.handler = text(v[7]);
    e.note = text(v[8]);
    e.code = text(v[9]);
    return e;
}

bool SaveEntry(db::Connection& c, Entry& e) {
    // An invalid date is written as NULL rather than as an empty text, which EntryDates would have
    // to skip as well.
    const db::FieldValues values{{"日期", e.date.isValid() ? QVariant(e.date.toString(Qt::ISODate)) : QVariant()},
                                 {"单据编号", e.docNo},
                                 {"摘要", e.summary},
                                 {"付款方式", e.payMethod},
                                 {"票据号码", e.voucher},
                                 {"金额", CentAmount(e.amount)},
                                 {"经办人", e.handler},
                                 {"备注", e.note},
                                 {"摘要代码", e.code}};
    const std::vector<db::FieldEdit> edits = db::EditsOf(e.asRead, values);
    const db::SaveOutcome out = db::SaveRecord(c, entryRow(e.id), edits);
    // A conflict throws while a row that could not be saved returns false, so the caller can tell
    // the two apart. In both cases asRead stays as it was.
    if (out == db::SaveOutcome::ChangedMeanwhile) throw db::Error(db::ChangedMeanwhileMessage(), c.path());
    if (out != db::SaveOutcome::Saved) return false;
    e.asRead = db::StoredAfter(edits);  // saved: the next save of this entry starts from what it stored
    return true;
}

bool DeleteEntry(db::Connection& c, qint64 id) {
    c.exec(QStringLiteral("DELETE FROM 内部帐务 WHERE 编号 = ?"), {id});
    // The number of rows the DELETE removed shows whether the entry still existed.
    return c.changes() == 1;
}

std::optional<double> EntryAmount(const QString& typed, bool* tooLarge) {
    return TypedAmount(typed, NumberRule{.leading = true, .required = false, .blanksAnywhere = true}, tooLarge);
}

std::vector<codetree::Node> LoadCodes(db::Connection& c, codetree::Order order) {
    return codetree::Load(c, kCodes, order);
}

void StoreCodes(db::Connection& c, const std::vector<codetree::Node>& rows) { codetree::Store(c, kCodes, rows); }

}  // namespace cashbook
