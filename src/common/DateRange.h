#pragma once
// The date buttons of the query and report windows: a pick through the
// calendar dialog, and the start date a window remembers between openings.
// Dates are captions in BusinessDate's form, yyyy-MM-dd.
#include <QDate>
#include <QString>
#include <vector>

class QAbstractButton;
class QLabel;

// The caption read as a date: yyyy-MM-dd (also yyyy-M-d, yyyy/M/d, a time
// after it ignored); an invalid date when it is none of these.
QDate ReadDateText(const QString& text);

// Shows the calendar on the caption's date (DateSel) and, when a day other
// than that one is picked, writes it as the caption. True when the caption
// changed; closing the calendar leaves it as it was.
bool PickDate(QAbstractButton* button);
bool PickDate(QLabel* label);

// The date remembered under the key of 状态表餐饮, as yyyy-MM-dd; the business
// date when it holds nothing readable.
QString RememberedDate(const QString& key);

// A long range read a calendar month at a time: a reader on a shared file
// blocks its writers, so no one read spans more than a month.
struct DateSlice {
    QDate from, to;
    bool operator==(const DateSlice&) const = default;
};
// The range cut into its calendar months, in date order. A reversed range is
// one slice, so its query still runs and finds nothing; none when a date is invalid.
std::vector<DateSlice> MonthSlices(const QDate& from, const QDate& to);
