#pragma once
// The rules of amounts and quantities, one home for each: how a stored amount is rounded to the
// cent, a stored quantity to four decimals, a figure to the places a digit mask shows, and when two
// figures count as equal. Every rule reads a double as its 15 significant digits read (2.675 is the
// half it was typed as, 0.1 + 0.2 is 0.3) and works on those digits as whole numbers: no figure is
// made by writing a text and reading it back.
#include <stdexcept>

// A value that does not fit its variable, or a text that is no number or time
// where one is required.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// An amount at the cent, an exact half (as its 15 significant digits read) to the even cent:
// 0.125 -> 0.12, 0.30000000000000004 -> 0.3. Every amount written to a row goes through it;
// inside queries: Cents(x), Null staying Null.
double CentAmount(double x);

// A quantity as every row stores it: at four decimals, an exact half (as its 15 significant
// digits read) to the even neighbour, so a thousand receipts of 0.1 hold 100 and 0.00005 is 0.
// Infinity and NaN are a ConversionError("溢出"). Inside queries: Qty(x), Null staying Null.
double StoredQuantity(double x);

// The figure a digit mask with `places` decimals (0 to 6) shows: an exact half (as its 15 significant
// digits read) away from zero, so 1.005 is 1.01 and -2.5 is -3 at 0 places. What FormatAmount and
// JetFormat show, as a number; infinity and NaN stay as they are.
double MaskRounded(double x, int places);

// At the cent as the double's exact value reads, an exact half away from zero: 2.675 (held as
// 2.67499...) is 2.67, 0.125 is 0.13: the room fee a table is closed with.
double ExactCents(double x);

// Made whole as its 15 significant digits read, an exact half to the even neighbour: the sums of
// 1.5, 1.5 and 1 is 4, 2.4999999999999996 (2.5 with noise) 2. Infinity and NaN stay as they are.
double WholeNumber(double x);

// Amounts and quantities compared with a tolerance of 1e-9 of the larger
// magnitude (at least 1e-9), so the noise of a sum of doubles never decides
// "enough stock" or "paid in full": 0.3 - 0.1 - 0.1 holds 0.1.
// -1, 0 or 1 as a is below, equal to or above b.
int CompareNumbers(double a, double b);
bool NumbersEqual(double a, double b);
// a >= b, within the tolerance.
bool AtLeast(double a, double b);
