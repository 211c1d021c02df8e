#pragma once
// Rule 12, a grid drawn as a chart: the data rows are grid rows 1 to the last,
// less a total row the window appended; a row's label is its labelColumn
// text, its values the texts of the value columns read as numbers. No data
// row gives one empty label with the value 0 in each value column.
#include "platform/ui/Chart.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>
#include <vector>

struct ChartRows {
    QStringList labels;
    std::vector<std::vector<double>> series;  // one per value column, a value per label
    int dataRows = 0;                         // 0 when the empty stand-in row is all there is
};
ChartRows GridChartRows(const ui::FlexGrid& grid, int labelColumn, const std::vector<int>& valueColumns,
                        bool totalRow);
// The chart redrawn from the rows: bars or lines one series per value column;
// a pie one slice per data row, with its legend.
void DrawChart(ui::Chart* chart, const ChartRows& rows, ui::Chart::Kind kind, const QStringList& seriesNames = {});
