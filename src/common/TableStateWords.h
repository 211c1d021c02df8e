#pragma once
// The table states as 台面表.状态 stores them. Code compares and writes these words
// only through these names, and binds them into SQL as parameters.
#include <QString>

namespace tablestate {

inline QString Free() { return QStringLiteral("空"); }
inline QString Reserved() { return QStringLiteral("预"); }
inline QString Occupied() { return QStringLiteral("满"); }
inline QString Closed() { return QStringLiteral("结帐"); }  // bill closed, table not yet cleared
inline QString OutOfOrder() { return QStringLiteral("坏"); }

}  // namespace tablestate
