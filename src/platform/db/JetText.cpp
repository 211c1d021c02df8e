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

QString JetFormat(double value, const QString& mask) {
    // No mask shows infinity or NaN, and an empty text would read back as 0.
    if (!std::isfinite(value)) throw ConversionError("溢出");

    const qsizetype point = mask.indexOf(u'.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString fracMask = point < 0 ? QString() : mask.mid(point + 1);
    auto isPlace = [](QChar c) { return c == u'#' || c == u'0'; };

    int minInt = 0;
    if (const qsizetype z = intMask.indexOf(u'0'); z >= 0)
        minInt = int(std::count_if(intMask.begin() + z, intMask.end(), isPlace));
    int places = 0, required = 0;
    for (QChar c : fracMask) {
        if (!isPlace(c)) continue;
        ++places;
        if (c == u'0') required = places;
    }

    // Round the 15-digit decimal text, not the binary value, so 1.005 gives 1.01.
    const bool negative = value < 0;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const std::string mantissa = sci.substr(0, 1) + sci.substr(2, 14);
    const int exp = std::stoi(sci.substr(sci.find('e') + 1));

    std::string all;  // integer digits followed by fraction digits
    std::size_t intLen;
    if (exp >= 0) {
        all = mantissa;
        intLen = std::size_t(exp) + 1;
        if (all.size() < intLen) all.append(intLen - all.size(), '0');
    } else {
        all = std::string(std::size_t(-exp), '0') + mantissa;
        intLen = 1;
    }
    if (all.size() > intLen + places) {
        const bool up = all[intLen + places] >= '5';
        all.resize(intLen + places);
        if (up) {
            std::size_t i = all.size();
            while (i > 0 && all[i - 1] == '9') all[--i] = '0';
            if (i > 0) ++all[i - 1];
            else all.insert(all.begin(), '1'), ++intLen;
        }
    }
    all.append(intLen + places - all.size(), '0');

    std::string intPart = all.substr(0, intLen);
    std::string frac = all.substr(intLen);
    while (int(frac.size()) > required && frac.back() == '0') frac.pop_back();
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (int(intPart.size()) < minInt) intPart.insert(0, std::size_t(minInt) - intPart.size(), '0');
    // A "," among the integer places groups the thousands: "###,##0.#0" gives 1,234.50.
    if (intMask.contains(u','))
        for (std::size_t at = intPart.size(); at > 3; at -= 3) intPart.insert(at - 3, 1, ',');

    const bool zero = all.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : "";
    out += intPart;
    if (!frac.empty()) out += '.' + frac;  // no bare point when no decimal is shown
    return QString::fromLatin1(out);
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
    if (exp >= digits) {
        out += mantissa.substr(0, 1);
        if (mantissa.size() > 1) out += '.' + mantissa.substr(1);
        out += "E+" + std::string(exp < 10 ? "0" : "") + std::to_string(exp);
    } else if (exp >= 0) {
        const std::size_t intLen = std::size_t(exp) + 1;
        if (mantissa.size() <= intLen) out += mantissa + std::string(intLen - mantissa.size(), '0');
        else out += mantissa.substr(0, intLen) + '.' + mantissa.substr(intLen);
    } else {
        out += "0." + std::string(std::size_t(-exp - 1), '0') + mantissa;
    }
    return QString::fromLatin1(out);
}

}  // namespace

QString NumberText(double value) { return plainNumber(value, 15); }

QString BoxNumberText(double value) {
    QString t = NumberText(value);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

QString SingleText(float value) { return plainNumber(double(value), 7); }

QString ValueText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: return NumberText(value.toDouble());
        default: return value.toString();
    }
}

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
    const double cents = QString::number(x * 100.0, 'g', 15).toDouble();
    return RoundHalfEven(cents) / 100.0 + 0.0;
}

double StoredQuantity(double x) {
    if (!std::isfinite(x)) throw ConversionError("溢出");
    const double scaled = x * 10000.0;
    // Beyond 15 digits there are no decimals left to round.
    if (!(std::fabs(scaled) < 1e15)) return x + 0.0;
    const double units = QString::number(scaled, 'g', 15).toDouble();
    double whole = std::floor(units);
    const double rest = units - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole / 10000.0 + 0.0;
}
