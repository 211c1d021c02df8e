#pragma once
// The stock window's list as one value: four typed texts, a warehouse, a
// category key and a sort. The window, its printout and its bulk commands
// read the same rows through it. Every text is bound, never spliced; in the
// texts only "*" (any run) and "?" (one character) are patterns, every other
// character matches itself. Rows with a negative quantity are never listed,
// except in the opening stock list.
#include "goods/StockRecords.h"

#include <QString>

namespace goods {

// The sort codes the window remembers ("库存管理排序").
enum StockSort : int { SortNone = 0, SortEntry = 1, SortCode = 2, SortName = 3, SortCategory = 4 };

struct StockFilter {
    QString code{};        // 编码 begins with
    QString name{};        // 名称 contains
    QString abbr{};        // 代码 begins with
    QString model{};       // 型号 contains
    QString warehouse{};   // 仓库 equals; empty: every warehouse
    QString categoryKey{};  // 分类代码 is the key or lies below it; empty: every category (the tree's first node)
    int sort = SortNone;  // a StockSort; any other value: no sort (order of entry)
    // The opening stock list: any quantity, rows without a 名称 left out, sorts 1 to 3 only.
    bool openingStock = false;

    // The conditions with their bound values and the order, for StockRecords and the editor.
    ItemFilter itemFilter() const;
    QString whereClause() const;  // " WHERE (...) AND (...)", "?" for each value of params()
    db::Params params() const;
    QString orderClause() const;  // " ORDER BY ..., 编号"

    bool operator==(const StockFilter&) const = default;
};

// The stock window's list at its last query, for the printout it opens (with
// ListWhere, the same rows as an ItemFilter, for the item editor).
inline StockFilter StockListWhere;

// The order column of a sort code ("编码", "名称", "分类代码", "编号"), empty for none.
QString StockSortColumn(int sort);

// A typed text as a pattern of the GLOB operator: "*" and "?" keep their
// meaning, everything else (also "#", "[" and "]") stands for itself, letters
// in either case. For  column GLOB ?.
QString BeginsWithGlob(const QString& typed);
QString ContainsGlob(const QString& typed);

}  // namespace goods
