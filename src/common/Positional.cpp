/*
 * Addresses table cells by 1-based position in rowid order, for data whose meaning lies in its row
 * number. PositionalTable reads one column whole in its constructor and converts values on
 * request; each reader goes through value(), which throws for a row outside the column.
 * WritePositional opens its own connection, so a table object already built keeps the old value.
 */
#include "common/Positional.h"

#include "common/Convert.h"

PositionalTable::PositionalTable(const QString& path, const QString& table, const QString& column)
    : path_(path), table_(table), column_(column) {
    auto c = db::Connection::open(path);
    if (!c->hasTable(table))
        throw db::Error(QStringLiteral("数据库文件 %1 中找不到表<%2>").arg(path, table), path);
    // Names cannot be bound as parameters, so they are quoted, with inner quotes doubled.
    QString col = column;
    col.replace('"', "\"\"");
    QString tab = table;
    tab.replace('"', "\"\"");
    db::Rows r = c->query(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(col, tab));
    values_.reserve(r.rows.size());
    for (auto& row : r.rows) values_.push_back(row[0]);
}

QVariant PositionalTable::value(int row) const {
    if (row < 1 || row > int(values_.size()))
        throw db::Error(QStringLiteral("表<%1>没有第%2行 (%3)").arg(table_).arg(row).arg(path_), path_);
    return values_[std::size_t(row - 1)];
}

void PositionalTable::emptyError(int row) const {
    throw ConversionError(QStringLiteral("表<%1>第%2行的<%3>为空 (%4)").arg(table_).arg(row).arg(column_, path_).toStdString());
}

QString PositionalTable::text(int row) const {
    return ValueText(value(row));
}

// NULL gives 0 unless the caller asks for an error; integers and doubles pass straight through,
// and other values are read as text.
double PositionalTable::number(int row, Empty empty) const {
    QVariant v = value(row);
    if (v.isNull()) {
        if (empty == Empty::Error) emptyError(row);
        return 0;
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v.toDouble();
    return LeadingNumber(v.toString());
}

std::int16_t PositionalTable::int16(int row, Empty empty) const { return ToInt16(number(row, empty)); }
std::int32_t PositionalTable::int32(int row, Empty empty) const { return ToInt32(number(row, empty)); }

std::uint32_t PositionalTable::colour(int row, Empty empty) const {
    const double x = RoundHalfEven(number(row, empty));
    // Written as a negated range so that NaN fails too. Negative values keep their 32-bit pattern:
    // -2147483633 becomes 2147483663 (0x8000000F).
    if (!(x >= -2147483648.0 && x <= 4294967295.0)) throw ConversionError("溢出");
    return x < 0 ? std::uint32_t(std::int32_t(x)) : std::uint32_t(x);
}

std::int16_t PositionalTable::strictInt16(int row) const {
    QVariant v = value(row);
    if (v.isNull()) emptyError(row);
    return StrictInt16(v.toString());
}

QTime PositionalTable::time(int row) const {
    QVariant v = value(row);
    if (v.isNull()) emptyError(row);
    return ParseTimeOfDay(v.toString());
}

bool PositionalTable::boolean(int row) const {
    QVariant v = value(row);
    if (v.isNull()) emptyError(row);
    if (v.typeId() == QMetaType::QString) return LeadingNumber(v.toString()) != 0;
    return v.toLongLong() != 0;
}

void WritePositional(const QString& path, const QString& table, const QString& column, int row,
                     const QVariant& value) {
    auto c = db::Connection::open(path);
    QString col = column, tab = table;
    col.replace('"', "\"\"");
    tab.replace('"', "\"\"");
    db::Transaction t(*c);
    // Row 3 is OFFSET 2, whatever its rowid, so gaps left by deleted rows do not shift the count
    // away from the constructor's order.
    c->exec(QStringLiteral("UPDATE \"%2\" SET \"%1\"=? WHERE rowid=(SELECT rowid FROM \"%2\" ORDER BY rowid LIMIT 1 OFFSET ?)")
                .arg(col, tab),
            {value, row - 1});
    // A row past the end updates nothing, and the throw comes before the commit.
    if (c->changes() != 1)
        throw db::Error(QStringLiteral("表<%1>没有第%2行 (%3)").arg(table).arg(row).arg(path), path);
    t.commit();
}
