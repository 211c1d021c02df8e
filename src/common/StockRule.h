#pragma once
// How much of a goods item may be ordered: the quantity dialog asks it of what is typed,
// and every confirmation asks it again of what it takes, in the unit of work that takes it.
#include "common/Convert.h"
#include "platform/ui/MessageBox.h"

#include <QString>

// A positive quantity beyond what the stock row holds (exact, also when negative) is short;
// a return adds stock and always passes. Within the tolerance the last 0.1 is still there.
inline bool StockFallsShort(double wanted, double inStock) { return wanted > 0 && CompareNumbers(wanted, inStock) > 0; }

inline QString StockShortMessage() { return QStringLiteral("库存中余量不足!"); }

// Told as the quantity dialog tells it: no title, no icon.
inline void TellStockShort() { ui::Msg(StockShortMessage(), QString(), ui::Icon::None); }
