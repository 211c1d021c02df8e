#pragma once
// The column dialog of a back-office grid, as every such grid opens it.
#include <QString>

// Opens Frm常用数据宽度 on the width row `key` of 显示宽度表 (GridKey); true when it
// stored new widths there, so the grid lays its columns out again.
bool EditGoodsWidths(const QString& key);
