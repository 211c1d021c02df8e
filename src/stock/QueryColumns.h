#pragma once
// The columns of the stock movement query grids, by position: heading, width
// and alignment, and which widths are kept. Both query frames read them.
#include "platform/ui/FlexGrid.h"

#include <QString>
#include <vector>

namespace stock {

enum class Width { Hidden, Slot, Dashes, Default };
enum class Align { General, Centre, CentreShown, Right };

struct Column {
    int pos = 0;
    QString heading{};            // empty: the column's name (or the item caption)
    Width width = Width::Hidden;
    const char* slot = nullptr;   // the GoodsWidths entry of Width::Slot
    double dashes = 0;            // the width of Width::Dashes, in dash widths
    Align align = Align::General;
    int caption = -1;             // ItemCaptions index heading the column
    bool store = false;           // read back into its slot when the widths are kept
    bool amount = false;          // its number shown through FormatAmount
    bool taxed = false;           // shown only while prices include tax (SysChoice 4)
};

// The widths, headings and alignments of one grid's columns; positions not
// listed are hidden. dash: the width of "-" in twips.
void ApplyColumns(ui::FlexGrid* grid, const std::vector<Column>& columns, int dash);
// The widths of the kept columns read back into GoodsWidths.
void ReadBackColumns(const ui::FlexGrid* grid, const std::vector<Column>& columns);
// The headings a grid binds with: the column's heading, else the name after "AS " or ".".
QStringList Headings(const QStringList& selected, const std::vector<Column>& columns);
// A page's amount cells through FormatAmount (rows from column 1).
void FormatAmounts(std::vector<std::vector<QVariant>>& rows, const std::vector<Column>& columns);

// A column put in place of the one at its position (or added).
void SetColumn(std::vector<Column>& columns, Column c);

// The grids as the transfer queries have them, which the other families change:
// the document grid over 进库表 (InHeaderColumns), the line grid over 进货明细
// (InLineColumns), and the goods query's detail and per-goods totals.
std::vector<Column> InDocumentGrid();
std::vector<Column> InLineGrid();
std::vector<Column> GoodsDetailGrid();
std::vector<Column> GoodsTotalsGrid();

}  // namespace stock
