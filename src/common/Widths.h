#pragma once
// Saved column widths of the grids, in twips: 0 hides a column, a negative
// width marks a field the grid does not have.
#include <QString>

void LoadCashWidth(const QString& grid);   // local.mdb 收银显示宽度表 -> CashWidths
void SaveCashWidth(const QString& grid);
void LoadGoodsWidth(const QString& grid);  // local.mdb 显示宽度表 -> GoodsWidths
void SaveGoodsWidth(const QString& grid);
// A GoodsWidths entry as a column's width (a negative mark shows as 0), and a column's width
// read back into its entry, where an entry the chooser does not offer keeps its negative mark.
int ShownGoodsWidth(const char* entry);
void KeepGoodsWidth(const char* entry, int shown);
void LoadStockWidth();                     // 收银表.mdb 库存宽度表 -> GoodsWidths defaults
void HideNarrowWidth();
void LoadCustomerWidth();                  // LocalUser.mdb 客户宽度 -> CustomerWidths
void SaveCustomerWidth();
