/*
 * Carries column widths between the goods width entries and a grid. Showing and keeping name an
 * entry but no key, so the key's widths must be loaded before they are shown, and the grid's
 * widths kept before they are saved. Database failures are shown to the user and not passed on, so
 * the caller carries on.
 */
#include "common/GridWidths.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>

int LoadGoodsGridWidths(const QString& key, ui::FlexGrid& grid) {
    grid.setFiguresWhole(true);
    try {
        LoadGoodsWidth(key);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return GridCharTwips(grid);
}

int GridCharTwips(const ui::FlexGrid& grid) { return ui::PixelsToTwipsX(QFontMetrics(grid.font()).horizontalAdvance('0')); }

void ShowGoodsWidths(ui::FlexGrid& grid, std::span<const GoodsWidthColumn> columns) {
    grid.setFiguresWhole(true);
    // Hiding everything first means a column missing from the list cannot keep an earlier width.
    for (int c = 0; c < grid.cols(); ++c) grid.setColWidthTwips(c, 0);
    for (const GoodsWidthColumn& s : columns) grid.setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
}

void KeepGoodsWidths(const ui::FlexGrid& grid, std::span<const GoodsWidthColumn> columns) {
    // Columns not marked as stored are shown from their entry but never change it.
    for (const GoodsWidthColumn& s : columns)
        if (s.stored) KeepGoodsWidth(s.entry, grid.colWidthTwips(s.col));
}

void SaveGoodsGridWidths(const QString& key) {
    try {
        SaveGoodsWidth(key);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void ShowLineGridWidths(ui::FlexGrid& grid, std::span<const GoodsWidthColumn> saved, const LineGridColumns& fixed,
                        int w) {
    const bool tax = SysChoice[4];
    ShowGoodsWidths(grid, saved);
    // This must follow ShowGoodsWidths, which would show column 8 again if the saved list names
    // it.
    grid.setColWidthTwips(8, 0);  // 车型 never shows
    grid.setColWidthTwips(fixed.qty, QtyChars * w);
    grid.setColWidthTwips(fixed.price, MoneyChars * w);
    grid.setColWidthTwips(fixed.tax, tax ? 5 * w : 0);
    grid.setColWidthTwips(fixed.taxPrice, tax ? MoneyChars * w : 0);
    grid.setColWidthTwips(fixed.mark, 5 * w);
}
