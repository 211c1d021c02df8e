#pragma once
// The drawing steps the front-desk slips (order tickets, the bill) have in common,
// in the layout loaded last (LoadCashPrintWidth: CashPrintWidths, PrintPage), in twips.
#include "platform/print/Document.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// The stored widths of these layout columns added up: the slip's width.
int SlipColumnsWidth(std::initializer_list<const char*> columns);
// A column of the layout; an unset (negative) width hides it.
print::Column SlipColumn(const char* column, print::Align align);

// A slip `slip` twips wide on a receipt roll, margins 左眉 and 上眉; drawn on a page
// long enough that a slip never breaks, which FitSlipPaper then cuts to its length.
print::Document NewSlipDocument(const QString& title, int slip);
// The next slip: on the first page when nothing is drawn yet, else on a new one.
void StartSlip(print::Document& doc);
// The roll is as long as the longest page drawn, with the top margin's space below it.
void FitSlipPaper(print::Document& doc, int slip);

// Bold at the title size (标题字大小; the current size when unset).
void SetSlipTitleFont(print::Document& doc);
// Normal weight at the body size (字大小; 10 when unset).
void SetSlipBodyFont(print::Document& doc);

// A rule across the slip, 2 twips of height.
void SlipRule(print::Document& doc, int slip);
// One centred row, one column the slip's width: a title.
void SlipBanner(print::Document& doc, const QString& text, int slip);

// The header of four columns: label, value, label, value. The labels are as wide as
// "开机时间" plus labelPad, the last value as "开机时间时间" plus 100, the first value
// takes the rest (none on a slip too narrow for it); rows of the text height plus 50.
// fitFirst: a first value that would wrap (a date) gets the room it needs from what the
// last values and then the labels leave spare.
void SlipHeader(print::Document& doc, int slip, int labelPad, const std::vector<QStringList>& rows,
                bool fitFirst = false);

// A table of lines without rules: the column titles, then the rows; rows of the text
// height plus 30.
void SlipLines(print::Document& doc, const std::vector<print::Column>& columns, const QStringList& titles,
               const std::vector<QStringList>& rows);
// The same with the five columns of a priced list: 名称, 单价, 数量, 单位, 金额.
void PricedSlipLines(print::Document& doc, const std::vector<QStringList>& rows);
// After a table of lines: 50 down, a rule, 50 down.
void CloseSlipLines(print::Document& doc, int slip);
