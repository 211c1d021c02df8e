#pragma once
// The marks of the document grids (purchase, requisition, split/bundle) in a flag's cell: a dark tick for a posted
// document or line, a red cross for the others (a false or empty flag).
#include <QPixmap>
#include <QVariant>
#include <initializer_list>
#include <vector>

namespace ui {
class FlexGrid;
}

namespace goods {

const QPixmap& PostedMark(bool posted);

// One page of a paged document list as it is read (grid row firstRow for its first
// record): the flag column's mark drawn and its text emptied, the amounts formatted.
void MarkPage(ui::FlexGrid* grid, int firstRow, std::vector<std::vector<QVariant>>& rows, int flagCol,
              std::initializer_list<int> amountCols);

}  // namespace goods
