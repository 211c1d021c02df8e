#pragma once
// The common forms of dates, amounts, padded ticket texts, money words and
// table-state colours.
#include "common/SharedVars.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// The business date as "yyyy-MM-dd": yesterday while the time of day is
// before DayEndTime, else today.
QString BusinessDate();
QString BusinessDateAt(const QDateTime& now);
// The same day as a date, for a reader that computes with it.
QDate BusinessDay();

// The number through a digit mask of "#", "0" and at most one ".":
// "####0", "####0.#0", "0###" ...; halves round away from zero.
QString FormatMask(double value, const QString& mask);

// The amount with the Decimals setting (0, 1 or 2); empty for any other setting.
QString FormatAmount(double amount);
// The amount as FormatAmount shows it, rounded by the decimals setting (at the cent when the
// setting shows none): for the figures computed "of the amounts as shown", from the figure itself,
// never from its text.
double ShownAmount(double amount);
// A stored value shown as an amount, as a grid column's format shows its figures: a number or
// a numeric text by FormatAmount, Null as 0.
QString AmountText(const QVariant& value);
// A date as printouts show it: yyyy-MM-dd, whatever the desktop's language.
QString PrintedDate(const QDate& date);
// A count or quantity as the totals panels show it: a blank in place of the
// sign when it is not negative (" 6", "-4", " 0.5").
QString PanelNumber(double value);
// SQL Format() call that gives the same text as FormatAmount.
QString SqlFormatAmount(const QString& expr);
// The number right-aligned in width - 1 places, for fixed-width tickets.
QString FormatWidth(double number, int width);
// Pads text (in place) to width + 1 display columns when it is narrower than width.
QString PadRight(QString& text, int width);
// Display columns: 2 for a double-byte character of GBK, else 1.
int DisplayLen(const QString& text);

// The amount in capital money words ("壹拾贰元伍角整"): the leading number of
// the text, rounded to the fen as FormatMask rounds, so the words say what
// figures of the same amount show.
QString AmountInWords(const QString& amount);
// The words of the amount as FormatAmount shows it (two decimals when the
// Decimals setting is none of 0, 1, 2): "3.71" and 叁元柒角壹分 for 3 × 1.235.
QString AmountInWords(double amount);
QString DigitWithUnit(const QString& digit, int position);
QString DigitWord(const QString& digit);

// The board colour of a table state; none for an unknown state.
std::optional<Colour> TableStateColor(const QString& state);
// "2004-05-06" -> "05-06".
QString MonthDay(const QString& date);
