#include "common/Counters.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"

#include <QDate>
#include <cmath>

namespace {

// Whole: the stored number made whole before the 1 is added (documents).
enum class Style { Plain, KeepWidth, Whole };

int cashRow(const QString& counter) { return counter == "菜单编号" ? 2 : 1; }

int docRow(const QString& counter) {
    if (counter == "销售凭证" || counter.isEmpty()) return 28;
    if (counter == "采购凭证") return 29;
    if (counter == "库存商品编号") return 31;
    return 1;
}

bool docRowStored(const QString& counter) {
    return counter == "销售凭证" || counter == "采购凭证" || counter == "库存商品编号";
}

QString nextAfter(const QVariant& stored, Style style) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    const double next = style == Style::Whole ? RoundHalfEven(LeadingNumber(text)) + 1
                                              : RoundHalfEven(LeadingNumber(text) + 1);
    if (style != Style::KeepWidth) return QString::number(qint64(next));
    // Mask "0" and c-1 "#": a counter stored with leading zeros keeps its width.
    const int c = int(text.size());
    return JetFormat(next, "0" + QString(std::max(c - 1, 0), '#'));
}

// The counter row's rowid and text; rowid 0 when the table has no such row.
std::pair<qint64, QVariant> counterRow(db::Connection& c, const QString& table, int row) {
    db::Rows r = c.query(QStringLiteral("SELECT rowid, 内容 FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(table),
                         {row - 1});
    if (r.rows.empty()) {
        if (c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong() == 0) return {0, {}};
        throw db::Error(QStringLiteral("表<%1>没有第%2行 (%3)").arg(table).arg(row).arg(c.path()), c.path());
    }
    return {r.rows[0][0].toLongLong(), r.rows[0][1]};
}

QString peek(const QString& path, const QString& table, int row, Style style) {
    auto c = db::Connection::open(path);
    auto [id, value] = counterRow(*c, table, row);
    return id == 0 ? QString() : nextAfter(value, style);
}

void store(const QString& path, const QString& table, int row, const QString& number) {
    auto c = db::Connection::open(path);
    db::Transaction t(*c);
    auto [id, value] = counterRow(*c, table, row);
    if (id == 0) return;
    c->exec(QStringLiteral("UPDATE %1 SET 内容=? WHERE rowid=?").arg(table), {number, id});
    t.commit();
}

// Inside the caller's transaction, which must already hold the counter file's write lock.
QString reserveOn(db::Connection& c, const QString& table, int row, Style style) {
    auto [id, value] = counterRow(c, table, row);
    if (id == 0) return {};
    const QString next = nextAfter(value, style);
    c.exec(QStringLiteral("UPDATE %1 SET 内容=? WHERE rowid=?").arg(table), {next, id});
    return next;
}

QString reserve(const QString& path, const QString& table, int row, Style style) {
    auto c = db::Connection::open(path);
    db::Transaction t(*c);  // immediate: the read already holds the write lock
    const QString next = reserveOn(*c, table, row, style);
    if (next.isEmpty()) return {};
    t.commit();
    return next;
}

}  // namespace

QString NextCashNo(const QString& counter) { return peek(MenuDbPath(), "编号参数", cashRow(counter), Style::Plain); }
QString NextDocNo(const QString& counter) { return peek(CarDbPath(), "基本参数", docRow(counter), Style::KeepWidth); }

void SaveCashNo(const QString& counter, const QString& number) {
    store(MenuDbPath(), "编号参数", cashRow(counter), number);
}

void SaveDocNo(const QString& counter, const QString& number) {
    if (!docRowStored(counter)) return;
    store(CarDbPath(), "基本参数", docRow(counter), number);
}

QString ReserveCashNo(const QString& counter) {
    return reserve(MenuDbPath(), "编号参数", cashRow(counter), Style::Plain);
}

QString ReserveCashNo(db::Connection& c, const QString& counter, const QString& schema) {
    return reserveOn(c, schema + QStringLiteral(".编号参数"), cashRow(counter), Style::Plain);
}

QString ReserveDocNo(const QString& counter) {
    if (!docRowStored(counter)) throw db::Error(QStringLiteral("未知的编号类型: %1").arg(counter));
    return reserve(CarDbPath(), "基本参数", docRow(counter), Style::KeepWidth);
}

QString ReserveDocNo(db::Connection& c, const QString& counter, const QString& schema) {
    if (!docRowStored(counter)) throw db::Error(QStringLiteral("未知的编号类型: %1").arg(counter));
    return reserveOn(c, schema + QStringLiteral(".基本参数"), docRow(counter), Style::KeepWidth);
}

void SaveDocNo(db::Connection& c, const QString& counter, const QString& number, const QString& schema) {
    if (!docRowStored(counter)) return;
    const QString table = schema + QStringLiteral(".基本参数");
    auto [id, value] = counterRow(c, table, docRow(counter));
    if (id != 0) c.exec(QStringLiteral("UPDATE %1 SET 内容=? WHERE rowid=?").arg(table), {number, id});
}

QString ReserveDocumentNo(int row) { return reserve(CarDbPath(), "基本参数", row, Style::Whole); }

QString ReserveDocumentNo(db::Connection& c, int row, const QString& schema) {
    return reserveOn(c, schema + QStringLiteral(".基本参数"), row, Style::Whole);
}

void AddCashBook(const QString& kind, const QString& payMethod, double amount, const QString& handler,
                 const QString& memo) {
    auto c = db::Connection::open(CarDbPath());
    AddCashBook(*c, kind, payMethod, amount, handler, memo);
}

void AddCashBook(db::Connection& c, const QString& kind, const QString& payMethod, double amount,
                 const QString& handler, const QString& memo, const QString& schema) {
    const QVariant out = kind == "采购" ? QVariant(amount) : QVariant();
    const QVariant in = kind == "销售" ? QVariant(amount) : QVariant();
    c.exec(QStringLiteral("INSERT INTO %1.内部帐务 (日期, 内容, 分类, 付款方式, 经办人, 摘要, 支出, 收入) "
                          "VALUES (?,?,?,?,?,?,?,?)")
               .arg(schema),
           {QDate::currentDate(), kind, QStringLiteral("货款"), payMethod, handler, memo, out, in});
}
