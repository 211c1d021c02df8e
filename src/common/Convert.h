#pragma once
// Reading numbers, times and colours out of stored or typed texts.
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include "platform/db/JetText.h"

// The number a text begins with: blanks, tabs and line breaks are skipped
// wherever they stand; then sign, digits, one ".", exponent (E or D); "&H"/"&O"
// read hexadecimal/octal; no number gives 0. "." is always the decimal point.
double LeadingNumber(const QString& text);

// The largest amount a money field takes or a row stores.
constexpr double kMaxAmount = 99999999.99;

// A quantity or price a service is handed: itself, or ConversionError("溢出") when it is no
// number or its magnitude is above kMaxAmount, as a field refuses it; so no figure from
// elsewhere stores an overflow. Quantities are then stored by StoredQuantity (platform/Numbers.h).
double LimitedFigure(double x);

// Amounts are stored at the cent by CentAmount, wholes made by RoundHalfEven, figures compared by
// CompareNumbers (platform/Numbers.h).

// Made whole (half to even) and range-checked; ConversionError("溢出") when it does not fit.
std::int16_t ToInt16(double x);
std::int32_t ToInt32(double x);

// The whole text must be a number (surrounding blanks allowed); made whole,
// 16-bit. Empty or non-numeric text is a ConversionError.
std::int16_t StrictInt16(const QString& text);

// A time of day (H:mm, H:mm:ss, with optional AM/PM not needed); empty or
// unreadable text is a ConversionError.
QTime ParseTimeOfDay(const QString& text);

// A stored Yes/No column: Null is no, the texts "true" and "yes" (any case, blanks
// around) are yes, anything else is yes when it reads as a number other than 0.
bool StoredYes(const QVariant& v);
