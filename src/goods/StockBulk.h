#pragma once
// The stock window's maintenance over many rows of 库存表, without widgets.
// Each runs in one transaction: when anything fails the error is thrown and
// every row (and the pinyin dictionary) stays as it was.
#include "goods/StockFilter.h"

#include <QString>
#include <functional>
#include <vector>

namespace goods {

// 添加: a row inside the list: 编码, 代码, 名称, 型号 from the filter's texts when
// typed, 仓库 its warehouse or else `defaultWarehouse` (CurWarehouse), 分类 and
// 分类代码 its category (named categoryName) when it has one. The next item
// number is taken also when a code was typed; it is the code when none was.
AddedItem AddListedItem(const StockFilter& list, const QString& categoryName, const QString& defaultWarehouse);

// 分仓删除: every row of the warehouse (its name with outer blanks removed),
// whatever its quantity or the list's other filters. Returns the rows deleted.
int DeleteWarehouseRows(const QString& warehouse);

// 全部数量清零: every row of the table, also the unlisted and the negative:
// quantity, value and the stocktaking figures 0, 盘存日期 Null; 成本 and the
// three prices are kept.
int ZeroAllStockFigures();

// 警戒值清零: 上限 and 下限 of the listed rows 0.
int ZeroListedLimits(const StockFilter& listed);

// 重新设置代码: 代码 of each listed row, in the list's order, becomes the pinyin
// abbreviation of its 名称 from the first 8 characters (characters new to 字典
// are added to it). `progress` hears each row as it is written (n from 1).
struct CodeChange {
    qint64 id = 0;
    QString name, code;
};
inline constexpr int kRegeneratedCharacters = 8;
int RegenerateCodes(const StockFilter& listed, const std::function<void(const CodeChange&, int n)>& progress = {});

}  // namespace goods
