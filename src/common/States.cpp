/*
 * Keeps remembered values in three keyed tables, all reached through one get and one set that open
 * a connection per call. Numbers are stored as text and turned back on reading, so a missing or
 * unreadable value needs no separate error path in the integer getters.
 */
#include "common/States.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

QString get(const QString& path, const char* table, const QString& key) {
    auto c = db::Connection::open(path);
    // If a key occurs twice, the row with the lowest rowid counts; set picks its row the same way,
    // so a value written is the one read back. The table name is put into the text because SQL
    // cannot bind identifiers.
    QVariant v = c->scalar(QStringLiteral("SELECT 内容 FROM %1 WHERE 说明=? ORDER BY rowid LIMIT 1").arg(table), {key});
    return ValueText(v);
}

void set(const QString& path, const char* table, const QString& key, const QString& value) {
    auto c = db::Connection::open(path);
    c->exec(QStringLiteral("UPDATE %1 SET 内容=? WHERE rowid=(SELECT rowid FROM %1 WHERE 说明=? ORDER BY rowid LIMIT 1)")
                .arg(table),
            {value, key});
}

// Stored numbers outside the 16-bit range are held at its ends.
std::int16_t toInt(const QString& text) {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN is caught next because clamp
    // would let it through to the cast.
    const double x = RoundHalfEven(LeadingNumber(text));
    if (std::isnan(x)) return 0;
    return std::int16_t(std::clamp(x, -32768.0, 32767.0));
}

}  // namespace

QString GetCashState(const QString& key) { return get(LocalDbPath(), "状态表餐饮", key); }
std::int16_t GetCashStateInt(const QString& key) { return toInt(GetCashState(key)); }
void SetCashState(const QString& key, const QString& value) { set(LocalDbPath(), "状态表餐饮", key, value); }
void SetCashStateInt(const QString& key, std::int16_t n) { SetCashState(key, QString::number(n)); }

QString GetState(const QString& key) { return get(LocalDbPath(), "状态表", key); }
QString GetStateDate(const QString& key) {
    QString v = GetState(key);
    // Today's date is only returned, not stored, so an empty entry follows the calendar.
    return v.isEmpty() ? QDate::currentDate().toString("yyyy-MM-dd") : v;
}
std::int16_t GetStateInt(const QString& key) { return toInt(GetState(key)); }
void SetState(const QString& key, const QString& value) { set(LocalDbPath(), "状态表", key, value); }
void SetStateInt(const QString& key, std::int16_t n) { SetState(key, QString::number(n)); }

QString GetCustState(const QString& key) { return get(LocalUserDbPath(), "客户管理状态表", key); }
std::int16_t GetCustStateInt(const QString& key) { return toInt(GetCustState(key)); }
void SetCustState(const QString& key, const QString& value) { set(LocalUserDbPath(), "客户管理状态表", key, value); }
void SetCustStateInt(const QString& key, std::int16_t n) { SetCustState(key, QString::number(n)); }

void ClearCustomerFilter() {
    for (auto& c : CustFilter) c.clear();
}
