#pragma once
// The marks of the purchasing grids in a flag's cell: a dark tick for a posted
// document or line, a red cross for the others (a false or empty flag).
#include <QPixmap>
#include <QVariant>

namespace purchasing {

const QPixmap& PostedMark(bool posted);
// The flag as a grid cell holds it: a stored Boolean, "1"/"-1" or "True".
bool FlagSet(const QVariant& flag);

}  // namespace purchasing
