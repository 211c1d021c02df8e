#pragma once
// The marks of the purchasing grids in a flag's cell: a dark tick for a posted
// document or line, a red cross for the others (a false or empty flag).
#include <QPixmap>

namespace purchasing {

const QPixmap& PostedMark(bool posted);

}  // namespace purchasing
