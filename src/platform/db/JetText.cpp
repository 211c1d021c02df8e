/*
 * Turns text into numbers and numbers into text. JetVal reads the number a text begins with,
 * JetFormat writes a number under a mask of # and 0, and the remaining functions write one without
 * a mask. Both ways of writing first print the magnitude in scientific form with a fixed count of
 * significant digits and then place those digits themselves, so the point, the rounding and the
 * zeros do not depend on the locale. The maskless texts of doubles share one routine, so a change
 * to its limits shows in all of them.
 */
#include "platform/db/JetText.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives -1 for a character that is no digit in this base, which ends the caller's run: "&O18"
// takes the 1, stops at the 8 and is 1.
int digitValue(QChar c, int base) {
    int d = -1;
    if (isDigit(c)) d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
    return d < base ? d : -1;
}

double checked(double x) {
    if (std::isinf(x)) throw ConversionError("溢出");
    return x + 0.0;  // no "-0" out of "-0"
}

}  // namespace

double JetVal(const QString& text) {
    // A plain decimal, as the amount masks write them, is read as it stands: the lists add
    // their shown amounts cell by cell.
    if (text.size() <= 24) {
        // Must hold as many characters as the size test above lets through, since the loop does
        // not check the room.
        char plain[24];
        qsizetype n = 0;
        bool digit = false, point = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= u'0' && u <= u'9') digit = true;
            else if (u == u'.' && !point) point = true;
            else if (!(u == u'-' && n == 0)) break;
            plain[n++] = char(u);
        }
        double v = 0;
        // Needs the whole text accepted and a digit seen; "", "-", "1 2" and "1E3" go on to the
        // full reading below.
        if (n == text.size() && digit && std::from_chars(plain, plain + n, v).ptr == plain + n) return checked(v);
    }
    // Blanks count nowhere, so "1 2" is 12 and "- 5" is -5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) s.append(c);

    const qsizetype n = s.size();
    if (n >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        const int base = k == u'H' ? 16 : k == u'O' ? 8 : 0;
        if (base) {
            double v = 0;
            for (qsizetype i = 2; i < n; ++i) {
                const int d = digitValue(s[i], base);
                if (d < 0) break;
                // Summed as a double, so nothing wraps to a negative: "&HFFFF" is 65535, and "&H"
                // alone is 0.
                v = v * base + d;
            }
            return checked(v);
        }
        return 0;
    }

    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;  // also "." and "-" alone
    // Text after the number is ignored, a thousands comma included: "1,234.50" reads as 1.
    QString number = s.left(i);

    // An exponent counts only with at least one digit: "1E" is 1.
    if (i < n && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        const qsizetype expDigits = j;
        while (j < n && isDigit(s[j])) ++j;
        if (j > expDigits) {
            number += u'e';
            number += s.mid(i + 1, j - i - 1);
        }
    }
    // toDouble always reads "." as the point, whatever the locale.
    return checked(number.toDouble());
}

// In the mask only #, 0, the first point and a comma before that point count; other characters are
// dropped from the result. Halves round away from zero, and an empty mask gives a whole number.
QString JetFormat(double value, const QString& mask) {
    // No mask shows infinity or NaN, and an empty text would read back as 0.
    if (!std::isfinite(value)) throw ConversionError("溢出");

    // Every list formats its amounts cell by cell: the digits are worked in place, and only the
    // text given back is allocated.
    const QStringView m(mask);
    const qsizetype point = m.indexOf(u'.');
    const QStringView intMask = point < 0 ? m : m.left(point);
    const QStringView fracMask = point < 0 ? QStringView() : m.mid(point + 1);
    auto isPlace = [](QChar c) { return c == u'#' || c == u'0'; };

    int minInt = 0;
    // Places from the first 0 onward are padded, a # among them too: "#,##0" needs one digit,
    // "0##" three.
    if (const qsizetype z = intMask.indexOf(u'0'); z >= 0)
        minInt = int(std::count_if(intMask.begin() + z, intMask.end(), isPlace));
    int places = 0, required = 0;
    for (QChar c : fracMask) {
        if (!isPlace(c)) continue;
        ++places;
        // The last 0 sets how many decimals stay, so "#0" keeps two and "0#" keeps one with a
        // second when it is not zero.
        if (c == u'0') required = places;
    }
    const bool grouped = intMask.contains(u',');

    // Round the 15-digit decimal text, not the binary value, so 1.005 gives 1.01.
    const bool negative = value < 0;
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    const char* e = std::find(sci, res.ptr, 'e');
    int exp = 0;
    // from_chars takes a minus but no plus, so the plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    char mantissa[15];
    mantissa[0] = sci[0];
    std::copy(sci + 2, sci + 16, mantissa + 1);

    // Integer digits followed by fraction digits.
    const std::size_t leading = exp < 0 ? std::size_t(-exp) : 0;
    // The buffer holds no point; intLen says where it falls. 1234.5 has exp 3 and intLen 4; 0.05
    // has exp -2, so two zeros lead and the first is the integer digit.
    std::size_t intLen = exp >= 0 ? std::size_t(exp) + 1 : 1;
    // Leaves room for the places and for the extra digit a carry can add.
    const std::size_t room = std::max(intLen, leading + sizeof mantissa) + std::size_t(places) + 2;
    char small[512];
    std::string large;
    char* all = small;
    if (room > sizeof small) {
        large.resize(room);
        all = large.data();
    }
    std::size_t len = 0;
    std::fill(all, all + leading, '0');
    len = leading;
    std::copy(mantissa, mantissa + sizeof mantissa, all + len);
    len += sizeof mantissa;
    if (len < intLen) {
        std::fill(all + len, all + intLen, '0');
        len = intLen;
    }
    if (len > intLen + std::size_t(places)) {
        // For 999.995 with two places the digit cut off is 5: 99999 turns to 00000, a 1 goes in
        // front and intLen grows to 4, giving 1000.00.
        const bool up = all[intLen + std::size_t(places)] >= '5';
        len = intLen + std::size_t(places);
        if (up) {
            std::size_t i = len;
            while (i > 0 && all[i - 1] == '9') all[--i] = '0';
            if (i > 0) {
                ++all[i - 1];
            } else {
                std::copy_backward(all, all + len, all + len + 1);
                all[0] = '1';
                ++intLen;
                ++len;
            }
        }
    }
    std::fill(all + len, all + intLen + std::size_t(places), '0');
    len = intLen + std::size_t(places);
    // Tested after rounding, so -0.001 under "0.00" shows 0.00 without a minus.
    const bool zero = std::all_of(all, all + len, [](char c) { return c == '0'; });

    std::size_t fracLen = len - intLen;
    while (int(fracLen) > required && all[intLen + fracLen - 1] == '0') --fracLen;
    // Without a 0 in the integer mask no integer zero is shown: "#.##" gives ".5" for 0.5 and an
    // empty text for 0.
    std::size_t intFrom = 0;
    while (intFrom < intLen && all[intFrom] == '0') ++intFrom;
    const std::size_t digits = intLen - intFrom;
    const std::size_t pad = digits < std::size_t(minInt) ? std::size_t(minInt) - digits : 0;
    const std::size_t intShown = digits + pad;
    // A "," among the integer places groups the thousands: "###,##0.#0" gives 1,234.50.
    const std::size_t commas = grouped && intShown > 3 ? (intShown - 1) / 3 : 0;

    // The length must match exactly what is written below, as the characters start uninitialized.
    QString out(qsizetype((negative && !zero ? 1 : 0) + intShown + commas + (fracLen ? 1 + fracLen : 0)), Qt::Uninitialized);
    QChar* o = out.data();
    if (negative && !zero) *o++ = u'-';
    for (std::size_t k = 0; k < intShown; ++k) {
        if (commas && k > 0 && (intShown - k) % 3 == 0) *o++ = u',';
        *o++ = QLatin1Char(k < pad ? '0' : all[intFrom + k - pad]);
    }
    if (fracLen) {  // no bare point when no decimal is shown
        *o++ = u'.';
        for (std::size_t k = 0; k < fracLen; ++k) *o++ = QLatin1Char(all[intLen + k]);
    }
    return out;
}


namespace {

// Rounded to `digits` significant digits; fixed notation below 10^digits.
QString plainNumber(double value, int digits) {
    if (!std::isfinite(value)) return QString::number(value);
    if (std::fabs(value) < 1e-9) return QStringLiteral("0");
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::string sci(buf, res.ptr);
    const std::size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, 1) + (e > 2 ? sci.substr(2, e - 2) : std::string());
    const int exp = std::stoi(sci.substr(e + 1));
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out = value < 0 ? "-" : "";
    // exp is taken after rounding, so 999999999999999.9 at 15 digits is already 1E+15 here.
    if (exp >= digits) {
        out += mantissa.substr(0, 1);
        if (mantissa.size() > 1) out += '.' + mantissa.substr(1);
        out += "E+" + std::string(exp < 10 ? "0" : "") + std::to_string(exp);
    } else if (exp >= 0) {
        const std::size_t intLen = std::size_t(exp) + 1;
        // Trailing zeros were stripped from the mantissa and are put back for whole numbers: 1200
        // is "12" plus two zeros.
        if (mantissa.size() <= intLen) out += mantissa + std::string(intLen - mantissa.size(), '0');
        else out += mantissa.substr(0, intLen) + '.' + mantissa.substr(intLen);
    } else {
        out += "0." + std::string(std::size_t(-exp - 1), '0') + mantissa;
    }
    return QString::fromLatin1(out);
}

}  // namespace

QString NumberText(double value) { return plainNumber(value, 15); }

// Drops the zero before the point, so 0.5 is ".5" and -0.5 is "-.5"; a plain "0" stays.
QString BoxNumberText(double value) {
    QString t = NumberText(value);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

// Seven digits hide what widening a float brings out: 0.1f is 0.100000001490116 as a double but
// shows 0.1.
QString SingleText(float value) { return plainNumber(double(value), 7); }

QString ValueText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        // Fifteen digits hide binary noise: 0.1 + 0.2 shows 0.3.
        case QMetaType::Float: return NumberText(value.toDouble());
        default: return value.toString();
    }
}
