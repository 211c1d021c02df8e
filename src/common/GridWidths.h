#pragma once
// The goods width entries of a grid's columns: loaded, shown and kept back the one
// way every back-office list does it.
#include <QString>

#include <span>

namespace ui {
class FlexGrid;
}

// A grid column whose width is kept under a goods width entry.
struct GoodsWidthColumn {
    int col;
    const char* entry;
    bool stored = true;  // written back when the widths are kept
};

// The key's widths loaded (a failure told); returns a character's width in twips for the
// grid's fixed columns: a digit's, as a "-" of the grid's font is too narrow for a whole date.
// The grid shows its figures whole from then on (FlexGrid::setFiguresWhole).
int LoadGoodsGridWidths(const QString& key, ui::FlexGrid& grid);
// A character's width in twips for a grid's columns: a digit's in the grid's font.
int GridCharTwips(const ui::FlexGrid& grid);
// The widest count or quantity a list shows (the width its count columns widen to).
inline constexpr const char* kWidestQuantity = "9999.9999";
// Every column of the grid hidden, then each listed one shown at its kept width; its figures
// show whole.
void ShowGoodsWidths(ui::FlexGrid& grid, std::span<const GoodsWidthColumn> columns);
// Each listed column's width back into its entry, where it is stored.
void KeepGoodsWidths(const ui::FlexGrid& grid, std::span<const GoodsWidthColumn> columns);
// The entries written under the key (a failure told).
void SaveGoodsGridWidths(const QString& key);

// A document's line grid: the saved columns, 车型 (col 8) never shown, then the fixed
// quantity and price columns, the tax rate and taxed price under the tax switch, and the mark.
struct LineGridColumns {
    int qty, price, tax, taxPrice, mark;
};
void ShowLineGridWidths(ui::FlexGrid& grid, std::span<const GoodsWidthColumn> saved, const LineGridColumns& fixed,
                        int charTwips);
