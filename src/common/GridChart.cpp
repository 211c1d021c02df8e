/*
 * Reads a grid's texts into labels and one list of values per column, then draws them; ChartRows
 * is all that passes between the two steps.
 */
#include "common/GridChart.h"

#include "common/ReportQuery.h"

#include <algorithm>

ChartRows GridChartRows(const ui::FlexGrid& grid, int labelColumn, const std::vector<int>& valueColumns,
                        bool totalRow) {
    ChartRows out;
    // Row 0 is left out: 12 rows with a total give 10, and a lone row 0 with totalRow set would
    // give -1 without the floor.
    const int n = std::max(0, grid.rows() - 1 - (totalRow ? 1 : 0));
    out.series.assign(valueColumns.size(), {});
    for (int r = 1; r <= n; ++r) {
        out.labels << grid.textMatrix(r, labelColumn);
        for (std::size_t k = 0; k < valueColumns.size(); ++k)
            out.series[k].push_back(ReportNumber(grid.textMatrix(r, valueColumns[k])));
    }
    out.dataRows = n;
    // The filler keeps one value per label, while dataRows stays 0.
    if (n == 0) {
        out.labels << QString();
        for (auto& s : out.series) s.push_back(0);
    }
    return out;
}

void DrawChart(ui::Chart* chart, const ChartRows& rows, ui::Chart::Kind kind, const QStringList& seriesNames) {
    chart->clear();
    chart->setKind(kind);
    chart->setLegendVisible(kind == ui::Chart::Kind::Pie);
    chart->setCategories(rows.labels);
    for (std::size_t k = 0; k < rows.series.size(); ++k)
        chart->addSeries(k < std::size_t(seriesNames.size()) ? seriesNames[qsizetype(k)] : QString(), rows.series[k]);
}
