#pragma once
// The internal cash book of car.mdb, without widgets: the entries of 内部帐务
// and their summary codes in 内部帐务分类 (a code tree with plain child
// numbers whose first node stands for all codes). The list, its printout, the
// entry editor, the statistics and the analysis all go through here.
#include "common/CodeTree.h"
#include "common/ReportQuery.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cashbook {

inline const QString kEntries = QStringLiteral("内部帐务");
inline const QString kCodes = QStringLiteral("内部帐务分类");
constexpr int kCodeWidth = 0;  // summary-code child numbers are plain: C1-1, C1-10

// The columns of 内部帐务 in table order, as the list shows them by position.
const QStringList& EntryColumns();

// An entry's amount as the cash book shows and counts it, in SQL: 金额 as typed in the list;
// a row that AddCashBook wrote (a supplier payment in 支出, a sale in 收入, 金额 left at 0)
// counts its 支出 or 收入, until the editor gives it an amount of its own.
const QString& EntryAmountSql();
namespace col {
enum { 编号 = 0, 日期, 单据编号, 摘要, 付款方式, 票据号码, 金额, 经办人, 备注, 摘要代码 };
}

enum class Sort { Input, DateSummary, SummaryDate };

// What a list shows: the entries of a date range (both days included), of a
// summary code's subtree (empty key: every entry, also those without a code),
// of one person (empty: everyone), in one order.
struct ListFilter {
    QDate from, to;
    QString summaryKey;
    QString handler;
    Sort sort = Sort::Input;
    bool operator==(const ListFilter&) const = default;
};

// The filter as " WHERE ... ORDER BY ..." with its bound values, to follow "FROM 内部帐务".
struct Clause {
    QString sql;
    db::Params params;
};
Clause WhereAndOrder(const ListFilter& f);
// The same conditions without the order: " WHERE ...".
Clause EntryWhere(const ListFilter& f);

// The list's rows: every column of EntryColumns, in the filter's order.
db::Rows ListEntries(db::Connection& c, const ListFilter& f);
// The sum of the entries' amounts (EntryAmountSql) over the filter's rows (an entry without
// an amount adds nothing).
double ListTotal(db::Connection& c, const ListFilter& f);
// The printout's rows: 日期, 摘要, 付款方式, 价格 (the amount with FormatAmount), 经办人, 备注.
std::vector<QStringList> PrintRows(db::Connection& c, const ListFilter& f);

// The list read by pages: its count and total from their own statement, month by
// month, so a long range holds no reader on the file for longer than a month.
struct ListTotals {
    qint64 rows = 0;
    double amount = 0;
    qint64 firstId = 0, lastId = 0;  // the 编号 range the rows lie in
};
ListTotals ReadListTotals(db::Connection& c, const ListFilter& f);
// The list's rows (every column of EntryColumns, then the order's keys) a page at a time in the
// filter's order; totals bound the 编号 range.
KeysetPager ListPager(const ListFilter& f, const ListTotals& totals, int pageSize = 200);
// The position (0 the first) of the entry in the filter's list; none when it is not listed.
std::optional<qint64> ListPosition(db::Connection& c, const ListFilter& f, qint64 id);

// The first and last 日期 of all entries; none when the book is empty.
struct DateSpan {
    QDate first, last;
};
std::optional<DateSpan> EntryDates(db::Connection& c);

// One entry as the editor shows and writes it.
struct Entry {
    qint64 id = 0;
    QDate date;
    QString docNo, summary, payMethod, voucher;
    double amount = 0;
    QString handler, note, code;
    db::FieldValues asRead;  // the stored columns as LoadEntry read them: what a save checks against
};

// Appends an entry of the day with the summary, code and person given (each
// may be empty) and returns its 编号. Without a code it takes the tree's first
// code (the node standing for all), so an entry stored from the list always
// carries one; none only while the tree is empty.
qint64 AddEntry(db::Connection& c, const QDate& date, const QString& summary, const QString& code,
                const QString& handler);
// The entry of that 编号; none when no row has it (deleted elsewhere).
std::optional<Entry> LoadEntry(db::Connection& c, qint64 id);
// Writes the columns 日期 to 摘要代码 of the entry's own row that differ from asRead, by the
// record-save rule; false, writing nothing, when no row has its 编号 any more; a db::Error
// with the rule's message, writing nothing, when another workstation changed one of them.
// Saved, asRead becomes what was stored.
bool SaveEntry(db::Connection& c, Entry& e);
// Deletes the entry of that 编号; false when it was gone already.
bool DeleteEntry(db::Connection& c, qint64 id);

// The amount as typed, at the cent: the number the text begins with, blanks
// anywhere skipped ("1 000" is 1000, "12.5元" 12.5); an empty text is 0; none
// for a text without a leading number ("abc") or above 99,999,999.99 (tooLarge).
std::optional<double> EntryAmount(const QString& text, bool* tooLarge = nullptr);

// The summary codes: in ascending key order (the trees of the list,
// statistics and analysis), or in stored order (the picker).
std::vector<codetree::Node> LoadCodes(db::Connection& c, codetree::Order order = codetree::Order::ByKey);
// Replaces the code tree in one transaction.
void StoreCodes(db::Connection& c, const std::vector<codetree::Node>& rows);

}  // namespace cashbook

// The cash book list's last filter, for the printout it opens.
inline cashbook::ListFilter CashListWhere;
