#pragma once
// Rows merged from several statements (month slices, month sums) put back into the
// order one GROUP BY statement over all of them lists them.
#include "platform/db/Database.h"

#include <QStringView>

// Grouped slices (month slices, month sums) merged as one GROUP BY statement over all their rows
// groups them: the rows grouped by their first `keys` columns (letters folded as NocaseOrder folds
// them), the `sums` columns added up as numbers (ReportNumber), the other columns those of a
// group's first row; in GROUP BY's order. The slices' rows are taken over rather than copied.
// Each slice from a GROUP BY statement already lists in that order, so they are merged as they
// stand; only when one does not are all sorted.
db::Rows MergeGrouped(std::vector<db::Rows> slices, int keys, const std::vector<int>& sums);
// The same grouped by the `keys` columns in their order (GROUP BY 名称, 单位, 单价 over columns
// 0, 2, 3): a Null first, then numbers by value, then texts as NocaseCompare orders them.
db::Rows MergeGrouped(std::vector<db::Rows> slices, const std::vector<int>& keys, const std::vector<int>& sums);

// Two texts compared as NocaseOrder orders them (ASCII letters folded, the rest by code point
// as UTF-8 bytes order), without making the bytes: <0, 0 or >0.
int NocaseCompare(QStringView a, QStringView b);
