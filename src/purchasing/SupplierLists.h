#pragma once
// The steps the two supplier lists share (the payables and the account
// statement): the totals row of the shown amounts, a sort that keeps that row
// last, the owed amounts as a bar or pie chart, the grid or the chart in the
// window, and the list copied as text for its printout.
#include "common/ListPrintout.h"
#include "platform/ui/Chart.h"
#include "platform/ui/FlexGrid.h"

#include <vector>

namespace purchasing {

// Appends "合计" in column 1 with the sums of the numbers shown in `summed` (FormatAmount);
// the other columns stay empty. The sums, in the order of `summed`.
std::vector<double> AppendTotalsRow(ui::FlexGrid* grid, const std::vector<int>& summed);

// The totals row taken off, the supplier rows sorted by one column (numbers as numbers), the
// totals row appended again from the shown amounts.
std::vector<double> SortKeepingTotals(ui::FlexGrid* grid, int col, bool ascending, const std::vector<int>& summed);

// The supplier rows (a totals row left out) as a chart of the values in valueCol, labelled by
// column 1: a pie with its legend, else bars without one; no row gives one empty point of 0.
void DrawSupplierChart(ui::Chart* chart, const ui::FlexGrid& grid, int valueCol, bool pie, bool totalRow);

// Table view: the grid shown (centred when asked), the chart hidden; chart view the other way,
// the chart 400 twips from the left, as wide as the window less 800 and as high as the grid.
void ShowGridOrChart(QWidget* window, ui::FlexGrid* grid, ui::Chart* chart, bool chartView, bool centreGrid);

// Grid columns first..last of every row as text: row 0 the headings, the others the rows.
struct CopiedGrid {
    QStringList headings;
    std::vector<QStringList> rows;
};
CopiedGrid CopyGrid(const ui::FlexGrid& grid, int first, int last);

}  // namespace purchasing
