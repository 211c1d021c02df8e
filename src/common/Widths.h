#pragma once
// Saved column widths of the grids, in twips: 0 hides a column, a negative
// width marks a field the grid does not have.
#include <QString>

#include <span>
#include <utility>

namespace ui {
class FlexGrid;
}

void LoadCashWidth(const QString& grid);   // local.mdb 收银显示宽度表 -> CashWidths
// For a window that lays out without them: a failure is logged and leaves the widths last loaded.
void LoadCashWidthOrKeep(const QString& grid);
void SaveCashWidth(const QString& grid);
// The grid's row as stored, the widths of the columns given (column, slot) into their slots, and
// the row saved: the slots the window does not show go back unchanged. A later column shares its
// slot's width with none before it. Throws on a database error.
void SaveShownCashWidths(const QString& grid, const ui::FlexGrid& from,
                         std::span<const std::pair<int, const char*>> columns);
void LoadGoodsWidth(const QString& grid);  // local.mdb 显示宽度表 -> GoodsWidths
// Writes the grid's row: every entry while GoodsWidths holds that grid's row (its last load
// or save), else only the entries kept from its grid (KeepGoodsWidth) since.
void SaveGoodsWidth(const QString& grid);
bool GoodsWidthsHeld(const QString& grid);
// A row for the grid, copied from the row `from`, when it has none.
void AddGoodsWidthRow(const QString& grid, const QString& from);
// The width the column dialog gives a field shown again; a layout column's entry, where a
// negative mark (a field the grid does not have) stands for that width.
int DefaultGoodsWidth(const char* entry);
int LayoutGoodsWidth(const char* entry);
// A GoodsWidths entry as a column's width (a negative mark shows as 0), and a column's width
// read back into its entry; a column read back at 0 leaves its entry as it is (0 after the
// dialog hid it, a negative mark, or the width to show it at again).
int ShownGoodsWidth(const char* entry);
void KeepGoodsWidth(const char* entry, int shown);
void LoadStockWidth();                     // 收银表.mdb 库存宽度表 -> GoodsWidths defaults
void HideNarrowWidth();
void LoadCustomerWidth();                  // LocalUser.mdb 客户宽度 -> CustomerWidths
void SaveCustomerWidth();
