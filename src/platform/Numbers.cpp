#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Wide = unsigned __int128;

// How an exact half is rounded: away from zero, or to the even neighbour.
enum class Half { Away, Even };

constexpr Wide power10(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// num / den made whole, an exact half by `half`.
Wide divided(Wide num, Wide den, Half half) {
    const Wide q = num / den, r = num % den, rest = den - r;
    const bool up = r > rest || (r == rest && (half == Half::Away || (q & 1) != 0));
    return up ? q + 1 : q;
}

// A magnitude's 15 significant digits: a = digits × 10^-places, as exactly as the double holds it
// (places below 0 for 10^15 and beyond). The 16th digit and on round by `half`: away from zero for
// the stored amounts and quantities, to the even neighbour for the masks and
// the plain text of a number, as they always have.
struct Digits {
    std::uint64_t digits;
    int places;
};

// Within reach: the digits of any magnitude from 1e-8 to 1e36 fit 128 bits.
constexpr double kLeast = 1e-8, kMost = 1e36;

Digits digitsOf(double a, Half half) {
    int e2 = 0;
    const double m = std::frexp(a, &e2);
    const auto mantissa = std::uint64_t(std::ldexp(m, 53));  // a = mantissa × 2^(e2 - 53), exactly
    const int e = e2 - 53;
    int exp10 = int(std::floor(std::log10(a)));
    for (;;) {
        const int places = 14 - exp10;
        Wide num = Wide(mantissa), den = 1;
        if (places >= 0) num *= power10(places);
        else den = power10(-places);
        if (e >= 0) num <<= e;
        else den <<= -e;
        // log10 may be a digit off near a power of ten: 15 digits it must be.
        const Wide whole = num / den;
        if (whole >= power10(15)) {
            ++exp10;
            continue;
        }
        if (whole < power10(14)) {
            --exp10;
            continue;
        }
        return {std::uint64_t(divided(num, den, half)), places};
    }
}

// x at `places` decimals of its 15 significant digits, an exact half there by `half`; the 16th
// digit rounded by `digitsHalf`. A magnitude below 10^-(places+1) is 0, one beyond reach itself.
double rounded(double x, int places, Half half, Half digitsHalf) {
    if (!std::isfinite(x)) return x;
    const double a = std::fabs(x);
    if (a < std::pow(10.0, -(places + 1)) || a < kLeast) return 0.0;
    if (a >= kMost) return x + 0.0;
    const Digits d = digitsOf(a, digitsHalf);
    double v;
    if (d.places <= places) {
        // No digit beyond the places: the 15 digits as they stand.
        v = d.places >= 0 ? double(d.digits) / double(power10(d.places)) : double(d.digits) * double(power10(-d.places));
    } else {
        const Wide units = divided(d.digits, power10(d.places - places), half);
        v = double(units) / double(power10(places));
    }
    return (x < 0 ? -v : v) + 0.0;  // no "-0"
}

}  // namespace

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x);
    const double d = x - f;  // exact for doubles
    if (d < 0.5) return f + 0.0;
    if (d > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f + 0.0 : f + 1;
}

double CentAmount(double x) {
    if (!std::isfinite(x)) return x;
    // The cents as their 15 significant digits read, so 2.675 (stored as 2.67499...) is the half it was typed as.
    const double cents = x * 100.0;
    if (std::fabs(cents) >= kMost) return x + 0.0;
    return rounded(cents, 0, Half::Even, Half::Away) / 100.0 + 0.0;
}

double StoredQuantity(double x) {
    if (!std::isfinite(x)) throw ConversionError("溢出");
    const double scaled = x * 10000.0;
    // Beyond 15 digits there are no decimals left to round.
    if (!(std::fabs(scaled) < 1e15)) return x + 0.0;
    return rounded(scaled, 0, Half::Even, Half::Away) / 10000.0 + 0.0;
}

double MaskRounded(double x, int places) {
    return rounded(x, std::clamp(places, 0, 6), Half::Away, Half::Even);
}

double ExactCents(double x) {
    const double a = std::fabs(x);
    if (!std::isfinite(x) || a >= 0x1p52) return x + 0.0;  // no fraction left
    if (a < 0.004) return 0.0;
    int e2 = 0;
    const double m = std::frexp(a, &e2);
    const auto mantissa = std::uint64_t(std::ldexp(m, 53));  // a = mantissa × 2^(e2 - 53)
    const double v = double(divided(Wide(mantissa) * 100, Wide(1) << (53 - e2), Half::Away)) / 100.0;
    return (x < 0 ? -v : v) + 0.0;
}

double WholeNumber(double x) { return rounded(x, 0, Half::Even, Half::Even); }

int CompareNumbers(double a, double b) {
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

bool NumbersEqual(double a, double b) { return CompareNumbers(a, b) == 0; }

bool AtLeast(double a, double b) { return CompareNumbers(a, b) >= 0; }
