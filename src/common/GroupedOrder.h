#pragma once
// Rows merged from several statements (month slices, month sums) put back into the
// order one GROUP BY statement over all of them lists them.
#include "platform/db/Database.h"

#include <QStringView>

// Rows in the order GROUP BY over their first `keys` text columns lists them: a Null before
// any text, texts by NocaseOrder (common/ReportQuery.h); rows of equal keys keep their order.
void SortAsGrouped(db::Rows& rows, int keys);

// The rows grouped by their first `keys` text columns as GROUP BY groups them (letters
// folded as NocaseOrder folds them), the `sums` columns added up as numbers (ReportNumber),
// the other columns those of a group's first row; in GROUP BY's order.
db::Rows SumAsGrouped(db::Rows rows, int keys, const std::vector<int>& sums);

// Grouped slices (month slices, month sums) merged as SumAsGrouped merges their rows, the
// slices' rows taken over rather than copied. Each slice from a GROUP BY statement already lists
// in that order, so they are merged as they stand; only when one does not are all sorted.
db::Rows MergeGrouped(std::vector<db::Rows> slices, int keys, const std::vector<int>& sums);

// Two texts compared as NocaseOrder orders them (ASCII letters folded, the rest by code point
// as UTF-8 bytes order), without making the bytes: <0, 0 or >0.
int NocaseCompare(QStringView a, QStringView b);
