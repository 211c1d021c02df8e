/*
 * Turns date captions into dates and back, so a button or label can hold a date as its text. Both
 * PickDate overloads go through pick, which hands the day to the calendar and takes the answer
 * back in the shared DateSel. RememberedDate reads saved text with the same parser, and
 * MonthSlices cuts a range for querying.
 */
#include "common/DateRange.h"

#include "common/Formats.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/dialogs/Frm日期设置.h"

#include <QAbstractButton>
#include <QLabel>
#include <optional>

namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");

// The new caption, or nothing when the calendar was closed or gave the same day.
std::optional<QString> pick(const QString& caption) {
    // An unreadable caption makes this date, and so DateSel, invalid; if the calendar leaves
    // DateSel alone, the isValid test below ends the pick.
    const QDate before = ReadDateText(caption);
    DateSel = QDateTime(before, QTime(0, 0));
    Frm日期设置::Run();
    const QDate after = DateSel.date();
    if (!after.isValid() || after == before) return std::nullopt;
    return after.toString(kDateForm);
}

}  // namespace

QDate ReadDateText(const QString& text) {
    // Older rows may carry a time after the date.
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char* form : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(day, QLatin1String(form));
        if (d.isValid()) return d;
    }
    return {};
}

bool PickDate(QAbstractButton* button) {
    const auto caption = pick(button->text());
    if (caption) button->setText(*caption);
    return caption.has_value();
}

bool PickDate(QLabel* label) {
    const auto caption = pick(label->text());
    if (caption) label->setText(*caption);
    return caption.has_value();
}

QString RememberedDate(const QString& key) {
    const QDate d = ReadDateText(GetCashState(key));
    return d.isValid() ? d.toString(kDateForm) : BusinessDate();
}

std::vector<DateSlice> MonthSlices(const QDate& from, const QDate& to) {
    if (!from.isValid() || !to.isValid()) return {};
    if (from > to) return {{from, to}};
    std::vector<DateSlice> out;
    // 2024-01-15 to 2024-03-10 gives 01-15 to 01-31, 02-01 to 02-29 and 03-01 to 03-10; each start
    // is the day after the last end, so no day is read twice or missed.
    for (QDate start = from; start <= to;) {
        const QDate end = std::min(to, QDate(start.year(), start.month(), start.daysInMonth()));
        out.push_back({start, end});
        start = end.addDays(1);
    }
    return out;
}
