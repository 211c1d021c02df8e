#pragma once
// Reading the positional settings tables: row n is the n-th row in stored order.
#include "platform/db/Database.h"

#include <QTime>
#include <cstdint>

class PositionalTable {
public:
    // Reads the value column of every row at once; the file is closed again before this returns.
    PositionalTable(const QString& path, const QString& table, const QString& column);

    int rowCount() const { return int(values_.size()); }
    QVariant value(int row) const;  // row 1..n; a missing row is an error

    enum class Empty { Zero, Error };  // what a row without a value (Null) gives
    QString text(int row) const;
    double number(int row, Empty empty) const;
    std::int16_t int16(int row, Empty empty) const;
    std::int32_t int32(int row, Empty empty) const;
    std::int16_t strictInt16(int row) const;
    // A colour number: 32 bits, system colours (top bit set) written signed or unsigned.
    std::uint32_t colour(int row, Empty empty) const;
    QTime time(int row) const;
    bool boolean(int row) const;  // Null is an error

private:
    [[noreturn]] void emptyError(int row) const;
    QString path_, table_, column_;
    std::vector<QVariant> values_;
};

// Stores one value into row n of a positional table; an error when the row does not exist.
void WritePositional(const QString& path, const QString& table, const QString& column, int row,
                     const QVariant& value);
