#pragma once
// Saved column widths of the grids, in twips: 0 hides a column, a negative
// width marks a field the grid does not have.
#include <QString>

void LoadCashWidth(const QString& grid);   // local.mdb 收银显示宽度表 -> CashWidths
void SaveCashWidth(const QString& grid);
void LoadGoodsWidth(const QString& grid);  // local.mdb 显示宽度表 -> GoodsWidths
void SaveGoodsWidth(const QString& grid);
void LoadStockWidth();                     // 收银表.mdb 库存宽度表 -> GoodsWidths defaults
void HideNarrowWidth();
void LoadCustomerWidth();                  // LocalUser.mdb 客户宽度 -> CustomerWidths
void SaveCustomerWidth();
