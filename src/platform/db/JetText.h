#pragma once
// The text rules of the query dialect: Val (the number a text begins with),
// Format with digit masks and the plain text of a number. Queries, grids and the program share
// them; the roundings amounts and quantities are stored with are the numbers' (platform/Numbers.h).
#include "platform/Numbers.h"

#include <QString>
#include <QVariant>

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
