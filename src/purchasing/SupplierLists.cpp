/*
 * Works on a supplier grid that is already filled: headings in row 0, suppliers from row 1, the
 * name in column 1. Totals are summed from the grid's own numbers, so they agree with what is on
 * screen. Sorting takes the totals row off first and appends it anew, since it would otherwise be
 * sorted among the suppliers.
 */
#include "purchasing/SupplierLists.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GridChart.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace purchasing {

std::vector<double> AppendTotalsRow(ui::FlexGrid* grid, const std::vector<int>& summed) {
    std::vector<double> sums(summed.size(), 0);
    const int last = grid->rows();
    for (int r = 1; r < last; ++r)
        for (std::size_t k = 0; k < summed.size(); ++k) sums[k] += ShownAmount(grid->number(r, summed[k]));
    // `last` is the old row count and so the index of the new row: with headings and three
    // suppliers it is 4.
    grid->setRows(last + 1);
    for (int c = 0; c < grid->cols(); ++c) grid->setTextMatrix(last, c, QString());
    grid->setTextMatrix(last, 1, QStringLiteral("合计"));
    for (std::size_t k = 0; k < summed.size(); ++k) grid->setValue(last, summed[k], sums[k], FormatAmount(sums[k]));
    return sums;
}

std::vector<double> SortKeepingTotals(ui::FlexGrid* grid, int col, bool ascending, const std::vector<int>& summed) {
    // The last row must be a totals row here, because it is dropped unread.
    if (grid->rows() > 1) grid->setRows(grid->rows() - 1);
    // More than two rows left means at least two suppliers; fewer need no sort.
    if (grid->rows() > 2) grid->sort(col, ascending);
    return AppendTotalsRow(grid, summed);
}

void DrawSupplierChart(ui::Chart* chart, const ui::FlexGrid& grid, int valueCol, bool pie, bool totalRow) {
    DrawChart(chart, GridChartRows(grid, 1, {valueCol}, totalRow && grid.rows() > 1),
              pie ? ui::Chart::Kind::Pie : ui::Chart::Kind::Bar);
}

void ShowGridOrChart(QWidget* window, ui::FlexGrid* grid, ui::Chart* chart, bool chartView, bool centreGrid) {
    const int w = ui::PixelsToTwipsX(window->width());
    if (chartView) {
        grid->hide();
        // A window narrower than 800 twips gives width 0 rather than a negative one.
        chart->setGeometry(ui::TwipsRect(400, ui::PixelsToTwipsY(grid->y()), std::max(0, w - 800),
                                         ui::PixelsToTwipsY(grid->height())));
        chart->show();
    } else {
        if (centreGrid) grid->move(std::max(0, window->width() / 2 - grid->width() / 2), grid->y());
        grid->show();
        chart->hide();
    }
}

CopiedGrid CopyGrid(const ui::FlexGrid& grid, int first, int last) {
    CopiedGrid out;
    const auto rowText = [&](int r) {
        QStringList cells;
        // A column past the grid's last becomes an empty cell, so each row has the same number of
        // cells.
        for (int c = first; c <= last; ++c) cells << (c < grid.cols() ? grid.textMatrix(r, c) : QString());
        return cells;
    };
    if (grid.rows() > 0) out.headings = rowText(0);
    for (int r = 1; r < grid.rows(); ++r) out.rows.push_back(rowText(r));
    return out;
}

}  // namespace purchasing
