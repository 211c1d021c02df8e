/*
 * Hands out consecutive numbers from counter rows, either as a look ahead or reserved by reading
 * and writing in one transaction. The public functions turn a counter name into a table and row
 * and go through peek, store or reserve, which open their own connection, or work on the caller's.
 * nextAfter finds the number: it counts on from the stored text or, if that holds no usable
 * number, from the highest one in the rows the counter numbers. A counter is known by its position
 * in rowid order, so inserting or removing rows before it would shift it. Cash book entries are
 * written here too.
 */
#include "common/Counters.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <iostream>

namespace {

// Whole: the stored number made whole before the 1 is added (documents).
enum class Style { Plain, KeepWidth, Whole };

// Both tables keep one value per row in the column 内容, and the row number alone tells which
// counter it is.
const QString kCashTable = QStringLiteral("编号参数");
const QString kDocTable = QStringLiteral("基本参数");

// Whole numbers a double counts exactly.
constexpr double kExactWhole = 9007199254740992.0;  // 2^53

int cashRow(const QString& counter) { return counter == "菜单编号" ? 2 : 1; }

// An unknown name falls to row 1. The functions that write by name ask docRowStored first, so that
// fallback serves only the look ahead in NextDocNo.
int docRow(const QString& counter) {
    if (counter == "销售凭证" || counter.isEmpty()) return 28;
    if (counter == "采购凭证") return 29;
    if (counter == "库存商品编号") return 31;
    return 1;
}

// The names that may be written. An empty name is read as 销售凭证 by docRow but is refused here.
bool docRowStored(const QString& counter) {
    return counter == "销售凭证" || counter == "采购凭证" || counter == "库存商品编号";
}

// Used for the notice text only. Rows 7 and 8 have names here though docRow never returns them,
// because ReserveDocumentNo takes a row number directly.
QString counterName(const QString& table, int row) {
    if (table == kCashTable) return row == 2 ? QStringLiteral("菜单编号") : QStringLiteral("帐单编号");
    switch (row) {
    case 7: return QStringLiteral("进货单号");
    case 8: return QStringLiteral("销售单号");
    case 28: return QStringLiteral("销售凭证");
    case 29: return QStringLiteral("采购凭证");
    case 31: return QStringLiteral("库存商品编号");
    default: return QStringLiteral("%1第%2行").arg(table).arg(row);
    }
}

// The rows a counter numbers: where a number it hands out ends up.
struct Numbered {
    // A function rather than a text, so the path is asked for when the rows are searched.
    QString (*path)();
    const char* table;
    const char* column;
};

// Where two places are listed, the highest number over both counts. A row without an entry, such
// as 28, gives an empty list; the highest number is then "0" and counting restarts at 1.
std::vector<Numbered> numberedBy(const QString& table, int row) {
    if (table == kCashTable) {
        if (row == 2) return {{MenuDbPath, "已点菜单表", "菜单编号"}, {MenuDbPath, "自动点菜表", "菜单编号"}};
        return {{CashDbPath, "台面表", "帐单编号"}, {LibDbPath, "帐单表", "帐单编号"}};
    }
    switch (row) {
    case 7: return {{CarDbPath, "进库表", "采购单号"}, {CarDbPath, "进库表", "订货单号"}};
    case 8: return {{CarDbPath, "出库表", "销售单号"}};
    case 29: return {{CarDbPath, "进货结帐单", "帐单凭证"}};
    case 31: return {{CarDbPath, "库存表", "编码"}};
    default: return {};
    }
}

// The last digit always stays, so "000" gives "0" and "0012" gives "12".
QString withoutLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == QLatin1Char('0')) ++i;
    return digits.mid(i);
}

// Digit strings compared as the numbers they write.
int compareDigits(const QString& a, const QString& b) {
    // With the zeros gone the longer text is the larger number, and equal lengths compare digit by
    // digit. "0100" against "99" is three digits against two, so it is greater; no length can
    // overflow.
    const QString x = withoutLeadingZeros(a), y = withoutLeadingZeros(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

// Only the ASCII digits pass, which QChar::isDigit would not ensure, and an empty text is no
// number.
bool plainDigits(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// A text the leading-number rule reads a number from, not the 0 of "no number".
bool beginsWithNumber(QString t) {
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    // The prefix needs a digit of its base behind it: "&H1F" begins with a number, "&HG" does not.
    if (i + 2 < t.size() && t[i] == QLatin1Char('&')) {
        const QChar base = t[i + 1].toUpper(), d = t[i + 2].toUpper();
        if (base == QLatin1Char('H')) return d.isDigit() || (d >= QLatin1Char('A') && d <= QLatin1Char('F'));
        if (base == QLatin1Char('O')) return d >= QLatin1Char('0') && d <= QLatin1Char('7');
        return false;
    }
    // A point counts only with a digit after it, so ".5" passes and "." fails.
    if (i < t.size() && t[i] == QLatin1Char('.')) ++i;
    return i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
}

// The number after a stored one; none when the text holds no number this counter can count on from.
std::optional<QString> countedNext(const QString& text, Style style) {
    // A counter stored with leading zeros keeps its width: the mask "0" and c - 1 "#".
    const int width = std::max(int(text.size()), 1);
    // Digits are counted as text and so have no upper limit. With KeepWidth "0099" becomes "99",
    // then "100", and is padded to "0100"; "999" simply grows to "1000".
    if (const std::optional<QString> digits = CountedDigits(text)) {
        const QString next = DigitsPlusOne(*digits);
        return style == Style::KeepWidth ? next.rightJustified(width, QLatin1Char('0')) : next;
    }
    // A sign, a fraction, an exponent or &H: counted as a number while a double holds it exactly.
    if (!beginsWithNumber(text)) return std::nullopt;
    double v = 0;
    try {
        v = LeadingNumber(text);
    } catch (const ConversionError&) {
        return std::nullopt;  // "1e400"
    }
    // The test covers v and the number after it, so the 1 added is never lost to rounding. Written
    // negated, it also refuses NaN.
    if (!(std::fabs(v) + 1 < kExactWhole)) return std::nullopt;
    // The order of rounding and adding matters for halves: 2.5 gives 2 + 1 = 3 under Whole, but
    // 3.5 rounded to 4 otherwise.
    const double next = style == Style::Whole ? RoundHalfEven(v) + 1 : RoundHalfEven(v + 1);
    if (style != Style::KeepWidth) return QString::number(qint64(next));
    return JetFormat(next, "0" + QString(width - 1, '#'));
}

std::function<void(const QString&)>& noticeHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// The notices already given, kept for the life of the process or until SetCounterNoticeHook clears
// them.
QSet<QString>& told() {
    static QSet<QString> t;
    return t;
}

// The stored text is part of the key: repeated looks at the same bad value stay silent, while a
// different bad value in the same row is told again. A hook takes precedence over the message box,
// and the error stream serves when there is no application object.
void tellOnce(const QString& table, int row, const QString& stored) {
    const QString key = table + QLatin1Char('|') + QString::number(row) + QLatin1Char('|') + stored;
    if (told().contains(key)) return;
    told().insert(key);
    const QString text = CounterNoticeText(counterName(table, row), stored);
    if (noticeHook()) {
        noticeHook()(text);
    } else if (QCoreApplication* app = QCoreApplication::instance()) {
        // Called inside the caller's unit of work: the message waits until it has ended.
        QMetaObject::invokeMethod(
            app, [text] { ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning); }, Qt::QueuedConnection);
    } else {
        std::cerr << text.toStdString() << '\n';
    }
}

// The schema under which `c` has the file at `path`; empty when it has not.
QString schemaOf(db::Connection& c, const QString& path) {
    // Canonical paths match one file written in two ways. For a file that does not exist the
    // result is empty, which ends the search at once.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty()) return {};
    // SQLite returns seq, name and file, so r[1] is the schema and r[2] the path. A database
    // without a file has an empty path and cannot match.
    for (const auto& r : c.query(QStringLiteral("PRAGMA database_list")).rows)
        if (QFileInfo(r[2].toString()).canonicalFilePath() == wanted) return r[1].toString();
    return {};
}

// The highest plain number among the rows the counter numbers, without leading zeros; "0" for none.
// Read on the counter's own connection where it has their file, so inside its unit of work.
QString highestNumbered(db::Connection& c, const QString& table, int row) {
    QString highest = QStringLiteral("0");
    for (const Numbered& n : numberedBy(table, row)) {
        const QString path = n.path();
        std::shared_ptr<db::Connection> own;
        QString schema = schemaOf(c, path);
        db::Connection* on = &c;
        // The file is not attached to the caller's connection, so it is read through one of its
        // own, which does not see rows the caller has yet to commit. A missing file or table
        // counts as holding no numbers.
        if (schema.isEmpty()) {
            if (!QFileInfo::exists(path)) continue;
            own = db::Connection::open(path);
            on = own.get();
            schema = QStringLiteral("main");
        }
        if (!on->hasTable(n.table, schema)) continue;
        // The GLOB tests keep texts made of digits only, which drops empty, signed and Null
        // values. Sorting by length without leading zeros and then by text gives numeric order, so
        // "100" comes before "99" without a conversion that long numbers could overflow.
        const QVariant v = on->scalar(
            QStringLiteral("SELECT v FROM (SELECT CAST(%3 AS TEXT) AS v FROM %1.%2) "
                           "WHERE v GLOB '[0-9]*' AND v NOT GLOB '*[^0-9]*' "
                           "ORDER BY length(ltrim(v,'0')) DESC, ltrim(v,'0') DESC LIMIT 1")
                .arg(schema, db::QuotedName(n.table), db::QuotedName(n.column)));
        if (!v.isNull() && compareDigits(v.toString(), highest) > 0) highest = withoutLeadingZeros(v.toString());
    }
    return highest;
}

// The next number of a counter row. One that holds no number is told once and counts on after
// the highest number its rows hold, so the number handed out is one no row holds.
QString nextAfter(db::Connection& c, const QString& table, int row, const QVariant& stored, Style style) {
    // Null is treated as an empty text and takes the fallback. With "abc" stored and "0041" the
    // highest in use, the result is "42", or "042" under KeepWidth, as "abc" is three characters
    // wide. The notice comes after the search, so a search that throws leaves it untold.
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (const std::optional<QString> next = countedNext(text, style)) return *next;
    const QString next = DigitsPlusOne(highestNumbered(c, table, row));
    tellOnce(table, row, text);
    return style == Style::KeepWidth ? next.rightJustified(std::max(int(text.size()), 1), QLatin1Char('0')) : next;
}

QString qualified(const QString& schema, const QString& table) { return schema + QLatin1Char('.') + table; }

// The counter row's rowid and text; rowid 0 when the table has no such row.
std::pair<qint64, QVariant> counterRow(db::Connection& c, const QString& schema, const QString& table, int row) {
    // Row 28 is read at offset 27. The rowid comes back with the value so that a later update hits
    // exactly the row that was read.
    db::Rows r = c.query(
        QStringLiteral("SELECT rowid, 内容 FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(qualified(schema, table)),
        {row - 1});
    if (r.rows.empty()) {
        // An empty table means there are no counters, which callers see as rowid 0. A table that
        // has rows, but too few, is an error.
        if (c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(qualified(schema, table))).toLongLong() == 0)
            return {0, {}};
        throw db::Error(QStringLiteral("表<%1>没有第%2行 (%3)").arg(table).arg(row).arg(c.path()), c.path());
    }
    return {r.rows[0][0].toLongLong(), r.rows[0][1]};
}

void storeOn(db::Connection& c, const QString& schema, const QString& table, qint64 id, const QString& number) {
    c.exec(QStringLiteral("UPDATE %1 SET 内容=? WHERE rowid=?").arg(qualified(schema, table)), {number, id});
}

// Nothing is written, so two callers can be shown the same number; one that must be unique comes
// from reserve. An empty table gives an empty text.
QString peek(const QString& path, const QString& table, int row, Style style) {
    auto c = db::Connection::open(path);
    const QString schema = QStringLiteral("main");
    auto [id, value] = counterRow(*c, schema, table, row);
    return id == 0 ? QString() : nextAfter(*c, table, row, value, style);
}

// Replaces the stored text without comparing the two. With an empty table it leaves with nothing
// written.
void store(const QString& path, const QString& table, int row, const QString& number) {
    auto c = db::Connection::open(path);
    db::Transaction t(*c);
    auto [id, value] = counterRow(*c, QStringLiteral("main"), table, row);
    if (id == 0) return;
    storeOn(*c, QStringLiteral("main"), table, id, number);
    t.commit();
}

// Inside the caller's transaction, which must already hold the counter file's write lock.
QString reserveOn(db::Connection& c, const QString& schema, const QString& table, int row, Style style) {
    // Reading, counting and writing must stay in one transaction, or two stations could take the
    // same number. Committing is left to the caller, and a rollback there takes the number back as
    // well.
    auto [id, value] = counterRow(c, schema, table, row);
    if (id == 0) return {};
    const QString next = nextAfter(c, table, row, value, style);
    storeOn(c, schema, table, id, next);
    return next;
}

QString reserve(const QString& path, const QString& table, int row, Style style) {
    auto c = db::Connection::open(path);
    db::Transaction t(*c);  // immediate: the read already holds the write lock
    const QString next = reserveOn(*c, QStringLiteral("main"), table, row, style);
    if (next.isEmpty()) return {};
    t.commit();
    return next;
}

}  // namespace

// Gives the digits of a plain whole number, or none where a point or exponent letter follows and
// countedNext must treat the text as a floating-point number. "+007" gives "7", "12 34" gives
// "1234" and "12A" gives "12", but "12.5" and "1e3" give none.
std::optional<QString> CountedDigits(const QString& text) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    qsizetype n = 0;
    while (n < t.size() && t[n] >= QLatin1Char('0') && t[n] <= QLatin1Char('9')) ++n;
    static const QString goesOn = QStringLiteral(".eEdD");
    if (n == 0 || (n < t.size() && goesOn.contains(t[n]))) return std::nullopt;
    return withoutLeadingZeros(t.left(n));
}

// Adds 1 on the text itself. In "199" both nines turn to 0 and the 1 becomes 2, giving "200";
// "999" runs out of digits and gets a 1 in front. The text must hold digits only; an empty one
// gives "1".
QString DigitsPlusOne(QString digits) {
    qsizetype i = digits.size() - 1;
    for (; i >= 0 && digits[i] == QLatin1Char('9'); --i) digits[i] = QLatin1Char('0');
    if (i < 0) return QLatin1Char('1') + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// Forgetting what was told lets a new hook hear of each bad counter again. An empty function
// brings the message box back.
void SetCounterNoticeHook(std::function<void(const QString&)> hook) {
    noticeHook() = std::move(hook);
    told().clear();
}

QString CounterNoticeText(const QString& counterName, const QString& stored) {
    return QStringLiteral("编号<") + counterName + QStringLiteral(">中的<") + stored +
           QStringLiteral(">不是数字,新编号接着已用的最大编号!");
}

// The two families differ in leading zeros: a stored "0009" is followed by "10" here and by "0010"
// in NextDocNo.
QString NextCashNo(const QString& counter) { return peek(MenuDbPath(), kCashTable, cashRow(counter), Style::Plain); }
QString NextDocNo(const QString& counter) { return peek(CarDbPath(), kDocTable, docRow(counter), Style::KeepWidth); }

void SaveCashNo(const QString& counter, const QString& number) {
    store(MenuDbPath(), kCashTable, cashRow(counter), number);
}

void SaveDocNo(const QString& counter, const QString& number) {
    // An unknown name is passed over in silence, while ReserveDocNo throws for it, since its
    // caller is waiting for a number.
    if (!docRowStored(counter)) return;
    store(CarDbPath(), kDocTable, docRow(counter), number);
}

QString ReserveCashNo(const QString& counter) {
    return reserve(MenuDbPath(), kCashTable, cashRow(counter), Style::Plain);
}

// Works in the caller's transaction on the schema under which the counter file is attached; the
// number is final only once the caller commits.
QString ReserveCashNo(db::Connection& c, const QString& counter, const QString& schema) {
    return reserveOn(c, schema, kCashTable, cashRow(counter), Style::Plain);
}

QString ReserveDocNo(const QString& counter) {
    if (!docRowStored(counter)) throw db::Error(QStringLiteral("未知的编号类型: %1").arg(counter));
    return reserve(CarDbPath(), kDocTable, docRow(counter), Style::KeepWidth);
}

QString ReserveDocNo(db::Connection& c, const QString& counter, const QString& schema) {
    if (!docRowStored(counter)) throw db::Error(QStringLiteral("未知的编号类型: %1").arg(counter));
    return reserveOn(c, schema, kDocTable, docRow(counter), Style::KeepWidth);
}

// Stores the number as given, even one below the stored value; SaveTypedDocNo is the form that
// compares first.
void SaveDocNo(db::Connection& c, const QString& counter, const QString& number, const QString& schema) {
    if (!docRowStored(counter)) return;
    auto [id, value] = counterRow(c, schema, kDocTable, docRow(counter));
    if (id != 0) storeOn(c, schema, kDocTable, id, number);
}

// A typed number never moves the counter back. With "0041" stored the next is "0042": typing 41
// leads to 42, which is not lower, and is stored; typing 40 leads to 41 and is refused. The text
// is kept as typed, so its width becomes the width of the numbers that follow.
bool SaveTypedDocNo(db::Connection& c, const QString& counter, const QString& typed, const QString& schema) {
    const QString t = typed.trimmed();
    if (!docRowStored(counter) || !plainDigits(t)) return false;
    const int row = docRow(counter);
    auto [id, value] = counterRow(c, schema, kDocTable, row);
    if (id == 0) return false;
    const QString next = nextAfter(c, kDocTable, row, value, Style::KeepWidth);
    // A next number with a minus sign cannot be compared digit by digit, and any typed number lies
    // above it, so the comparison is skipped.
    if (!next.startsWith(QLatin1Char('-')) && compareDigits(DigitsPlusOne(withoutLeadingZeros(t)), next) < 0)
        return false;
    storeOn(c, schema, kDocTable, id, t);
    return true;
}

// Takes the row itself instead of a name. Whole keeps no leading zeros and rounds a stored
// fraction before adding 1.
QString ReserveDocumentNo(int row) { return reserve(CarDbPath(), kDocTable, row, Style::Whole); }

QString ReserveDocumentNo(db::Connection& c, int row, const QString& schema) {
    return reserveOn(c, schema, kDocTable, row, Style::Whole);
}

void AddCashBook(const QString& kind, const QString& payMethod, double amount, const QString& handler,
                 const QString& memo) {
    auto c = db::Connection::open(CarDbPath());
    AddCashBook(*c, kind, payMethod, amount, handler, memo);
}

void AddCashBook(db::Connection& c, const QString& kind, const QString& payMethod, double amount,
                 const QString& handler, const QString& memo, const QString& schema) {
    // The amount goes to 支出 for 采购 and to 收入 for 销售; the side not used is stored as Null, not as
    // 0.
    const QVariant out = kind == "采购" ? QVariant(amount) : QVariant();
    const QVariant in = kind == "销售" ? QVariant(amount) : QVariant();
    c.exec(QStringLiteral("INSERT INTO %1.内部帐务 (日期, 内容, 分类, 付款方式, 经办人, 摘要, 支出, 收入) "
                          "VALUES (?,?,?,?,?,?,?,?)")
               .arg(schema),
           {QDate::currentDate(), kind, QStringLiteral("货款"), payMethod, handler, memo, out, in});
}
