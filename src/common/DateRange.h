#pragma once
// The date buttons of the query and report windows: a pick through the
// calendar dialog, and the start date a window remembers between openings.
// Dates are captions in BusinessDate's form, yyyy-MM-dd.
#include <QDate>
#include <QString>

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
