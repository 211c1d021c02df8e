#pragma once
// The text rules of the query dialect: Val (the number a text begins with),
// Format with digit masks and the plain text of a number, and the roundings
// amounts and quantities are stored with. Queries, grids and the program share them.
#include <QString>
#include <QVariant>
#include <stdexcept>

// A value that does not fit its variable, or a text that is no number or time
// where one is required.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number too large for a double is a ConversionError("溢出"), never 0.
double JetVal(const QString& text);
// Infinity and NaN have no text: a ConversionError("溢出"), never an empty text read back as 0.
QString JetFormat(double value, const QString& mask);

// The one plain text of a number, wherever one is shown (grids, boxes,
// messages): at most 15 significant digits, no trailing zeros, no exponent
// below 1E+15, and "0" for a magnitude below 1e-9, so the noise that sums of
// doubles carry never shows (ten times 0.1 is "1", 0.1 + 0.2 - 0.3 is "0").
QString NumberText(double value);
// The text a number box starts with: NumberText without the 0 before the point (0.5 shows
// ".5", -0.25 "-.25"), as an amount or cost typed earlier reads back.
QString BoxNumberText(double value);
// The same for a single-precision number: at most 7 significant digits.
QString SingleText(float value);
// A stored value as text: empty for Null, a number by NumberText, else its text.
QString ValueText(const QVariant& value);

// Nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// An amount at the cent, an exact half (as its 15-digit text reads) to the even cent:
// 0.125 -> 0.12, 0.30000000000000004 -> 0.3. Every amount written to a row goes through it;
// inside queries: Cents(x), Null staying Null.
double CentAmount(double x);

// A quantity as every row stores it: at four decimals, an exact half (as its 15-digit text
// reads) to the even neighbour, so a thousand receipts of 0.1 hold 100 and 0.00005 is 0.
// Infinity and NaN are a ConversionError("溢出"). Inside queries: Qty(x), Null staying Null.
double StoredQuantity(double x);
