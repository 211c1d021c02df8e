/*
 * Turns amounts, dates and table states into the texts and colours the program shows. The amount
 * functions pick a mask by the shared Decimals setting, read anew at each call, and FormatMask
 * applies it. Money words are built from the formatted digits, not from the double, so they agree
 * with the figures: AmountInWords splits off the fen, intWords words the whole part and
 * DigitWithUnit pairs a digit with its unit.
 */
#include "common/Formats.h"

#include "common/Convert.h"
#include "common/Lists.h"
#include "common/TableStateWords.h"
#include "platform/db/JetText.h"
#include "platform/text/GbkWidth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {
// Day and time come from one clock reading, so midnight cannot fall between them. With DayEndTime
// at 04:00, 03:59 on the 6th counts as the 5th, and 04:00 itself as the 6th.
QDate businessDayAt(const QDateTime& now) {
    const QDate d = now.date();
    return now.time() < DayEndTime ? d.addDays(-1) : d;
}
}  // namespace

QString BusinessDateAt(const QDateTime& now) { return businessDayAt(now).toString(QStringLiteral("yyyy-MM-dd")); }

QString BusinessDate() { return BusinessDateAt(QDateTime::currentDateTime()); }

QDate BusinessDay() { return businessDayAt(QDateTime::currentDateTime()); }

QString FormatMask(double value, const QString& mask) { return JetFormat(value, mask); }

QString FormatAmount(double amount) {
    switch (Decimals) {
    case 0: return FormatMask(amount, QStringLiteral("####0"));
    case 1: return FormatMask(amount, QStringLiteral("####0.0"));
    case 2: return FormatMask(amount, QStringLiteral("####0.#0"));
    default: return {};
    }
}

double ShownAmount(double amount) {
    // A setting that shows no amount leaves it at the cent it is stored at.
    return Decimals >= 0 && Decimals <= 2 ? MaskRounded(amount, Decimals) : CentAmount(amount);
}

QString AmountText(const QVariant& value) {
    if (value.isNull()) return FormatAmount(0);
    return FormatAmount(value.typeId() == QMetaType::QString ? LeadingNumber(value.toString()) : value.toDouble());
}

// The masks must match FormatAmount's, or SQL results and shown figures would differ.
QString SqlFormatAmount(const QString& expr) {
    switch (Decimals) {
    case 0: return QStringLiteral("Format(") + expr + QStringLiteral(",'####0')");
    case 1: return QStringLiteral("Format(") + expr + QStringLiteral(",'####0.0')");
    case 2: return QStringLiteral("Format(") + expr + QStringLiteral(",'####0.#0')");
    default: return {};
    }
}

QString FormatWidth(double number, int width) {
    QString s;
    if (Decimals == 0)
        s = FormatMask(number, QString(std::max(width - 1, 0), u'#') + u'0');
    else if (Decimals == 1 || Decimals == 2)  // both with two decimals
        s = FormatMask(number, QStringLiteral("###0.#0"));
    // With two decimals, width 8 puts two blanks before 12.50, seven places in all; a longer
    // number is not cut.
    if (width - 1 > s.size()) s.prepend(QString(width - 1 - s.size(), u' '));
    return s;
}

QString PadRight(QString& text, int width) {
    const int len = DisplayLen(text);
    // One blank more than the gap: 茶 takes two columns, so at width 10 it gets nine blanks and
    // ends at 11.
    if (len < width) text.append(QString(width - len + 1, u' '));
    return text;
}

int DisplayLen(const QString& text) { return GbkDisplayWidth(text); }

QString DigitWord(const QString& digit) {
    static const QString words = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    if (digit.isEmpty() || digit[0] < u'0' || digit[0] > u'9') return {};
    return words[digit[0].unicode() - u'0'];
}

// position counts from the right, from 1 for 元 to 9 for 亿. Positions 6 to 8 give only 拾, 佰 or 仟;
// their 万 comes from position 5 or from intWords.
QString DigitWithUnit(const QString& digit, int position) {
    static const QString units = QStringLiteral("元拾佰仟万拾佰仟亿");
    if (position < 1 || position > 9) return {};
    return DigitWord(digit) + units[position - 1];
}

namespace {

// Each round starts at the digit i, at position p from the right, and skips the zeros after it to
// the next other digit j. 1005 gives 壹仟, one 零 for both zeros, 伍元 and, without fen, 整.
QString intWords(const QString& s, int fen) {
    const int len = int(s.size());
    QString out = DigitWithUnit(s.mid(0, 1), len);
    int i = 0;
    for (;;) {
        const int p = len - i;
        int j = i + 1;
        while (j < len && s[j] == u'0') ++j;
        if (j < len) {
            const int z = j - i - 1;
            if (z > 0) {
                // The zeros cover the 万 place, so no later digit brings 万 and it is written here:
                // 100500 becomes 壹拾万零伍佰元整. From position 7 that takes two zeros, from 8 three.
                if (p == 6 || (p == 7 && z > 1) || (p == 8 && z > 2)) out += QStringLiteral("万零");
                else out += u'零';
            }
            i = j;
            out += DigitWithUnit(s.mid(i, 1), len - i);
            continue;
        }
        // Only zeros are left: 200000 stands at 贰拾 and still needs 万 and 元. At p = 1 the digit has
        // already brought 元.
        if (p >= 6 && p <= 8) out += u'万';
        if (fen == 0) out += p != 1 ? QStringLiteral("元整") : QStringLiteral("整");
        else if (p != 1) out += u'元';
        return out;
    }
}

}  // namespace

QString AmountInWords(const QString& amount) {
    double n;
    try {
        n = LeadingNumber(amount);
    } catch (const ConversionError&) {
        return {};  // too large for any words
    }
    // Rounded to the fen as the figures are (FormatMask: halves away from
    // zero on the 15-digit text), so 3.705 is worded 3.71 beside "3.71".
    const QString figures = FormatMask(std::fabs(n), QStringLiteral("0.00"));
    const qsizetype point = figures.indexOf(u'.');
    const QString whole = figures.left(point);
    const int fen = figures.mid(point + 1).toInt();
    // Positions beyond the ninth (亿) have no unit: such amounts get no words.
    if (whole.size() > 9) return {};

    QString out = intWords(whole, fen);
    // 12.05 ends in 零伍分, 12.50 in 伍角整 and 12.55 in 伍角伍分; without fen, intWords has already added
    // 整.
    if (fen != 0) {
        const QString tens = QString::number(fen / 10), units = QString::number(fen % 10);
        if (fen < 10) out += u'零' + DigitWord(units) + u'分';
        else if (fen % 10 != 0) out += DigitWord(tens) + u'角' + DigitWord(units) + u'分';
        else out += DigitWord(tens) + u'角' + u'整';
    }
    // Negative amounts (return documents): "负" before the words of the magnitude.
    if (n < 0 && (whole != QStringLiteral("0") || fen > 0)) out.prepend(u'负');
    return out;
}

QString AmountInWords(double amount) {
    // With Decimals at 1, 3.75 is first shown as 3.8, so the words are 叁元捌角整.
    const QString figures = FormatAmount(amount);
    return AmountInWords(figures.isEmpty() ? FormatMask(amount, QStringLiteral("0.00")) : figures);
}

std::optional<Colour> TableStateColor(const QString& state) {
    using namespace tablestate;
    static const std::pair<QString, Colour> colours[] = {
        {Free(), 0xFFFFFF}, {Occupied(), 0xFFC0C0}, {Closed(), 0xC0FFFF}, {OutOfOrder(), 0xFFC0FF},
        {QStringLiteral("已点"), 0x0000FF}, {Reserved(), 0xC0FFC0}, {QStringLiteral("试"), 0xFF8080},
        {QStringLiteral("预买"), 0xC0C0C0}, {QStringLiteral("服务"), 0xC0C0FF}};
    for (const auto& [word, colour] : colours)
        if (state == word) return colour;
    return std::nullopt;
}

QString MonthDay(const QString& date) {
    const QString dash = QStringLiteral("-");
    return GetField(date, 2, dash) + dash + GetField(date, 3, dash);
}

QString PrintedDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString PanelNumber(double value) {
    const QString t = NumberText(value);
    return t.startsWith(u'-') ? t : u' ' + t;
}
