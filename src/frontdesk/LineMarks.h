#pragma once
// Which of the board's marks (BoardMark: 1 tick, 2 cross, 3 red dot) an ordered
// line shows for its discount code and for its confirmation. No widgets.
#include <QVariant>

// Stored Booleans: Null, 0 and "false" are false; "true" and other numbers true.
bool StoredTrue(const QVariant& v);

// 折扣 0 the tick, 3 the red dot, any other code and none the cross.
int DiscountMark(const QVariant& code);
// 确认 true the tick; false and none the cross.
int ConfirmedMark(const QVariant& confirmed);
