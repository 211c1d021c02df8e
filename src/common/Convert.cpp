/*
 * Turns texts and floating-point figures into values of a fixed range, throwing ConversionError
 * where one does not fit. StrictInt16 checks the whole text and then shares the rounding and range
 * check of ToInt16.
 */
#include "common/Convert.h"

#include "platform/db/JetText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
double checked(double x) {
    if (std::isinf(x)) throw ConversionError("溢出");
    // Adding 0.0 turns a negative zero into a plain 0.
    return x + 0.0;
}
}  // namespace

double LeadingNumber(const QString& text) { return JetVal(text); }

double LimitedFigure(double x) {
    // The negated comparison also refuses NaN, for which x <= limit is false.
    if (!(std::fabs(x) <= kMaxAmount)) throw ConversionError("溢出");
    return x + 0.0;
}

std::int16_t ToInt16(double x) {
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and throws.
    const double r = RoundHalfEven(x);
    if (!(r >= -32768.0 && r <= 32767.0)) throw ConversionError("溢出");
    return static_cast<std::int16_t>(r);
}

std::int32_t ToInt32(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw ConversionError("溢出");
    return static_cast<std::int32_t>(r);
}

std::int16_t StrictInt16(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch()) throw ConversionError("类型不匹配");
    return ToInt16(checked(t.toDouble()));
}

QTime ParseTimeOfDay(const QString& text) {
    static const QRegularExpression time(QStringLiteral(R"(^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$)"));
    const auto m = time.match(text.trimmed());
    if (m.hasMatch()) {
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                      m.capturedLength(3) ? m.captured(3).toInt() : 0);
        // The pattern lets 25:00 or 12:75 through; isValid refuses them.
        if (t.isValid()) return t;
    }
    throw ConversionError("类型不匹配");
}

bool StoredYes(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == "true" || s == "yes") return true;
    }
    // A text that is no number converts to 0 and so reads as no.
    return v.toDouble() != 0;
}
