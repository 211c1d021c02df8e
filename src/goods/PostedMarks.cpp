/*
 * Turns the flag column of a page of rows into tick or cross pictures and formats its amounts,
 * changing the rows in place before they are shown.
 */
#include "goods/PostedMarks.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "platform/ui/FlexGrid.h"

namespace goods {

const QPixmap& PostedMark(bool posted) {
    // Built on the first call and shared by all cells afterwards.
    static const QPixmap tick = ui::YesNoMark(true), cross = ui::YesNoMark(false);
    return posted ? tick : cross;
}

void MarkPage(ui::FlexGrid* grid, int firstRow, std::vector<std::vector<QVariant>>& rows, int flagCol,
              std::initializer_list<int> amountCols) {
    // Grid columns count from 1 and row values from 0, so flagCol 15 reads row[14].
    const std::size_t flag = std::size_t(flagCol - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        if (row.size() <= flag) continue;
        grid->setCellPicture(firstRow + int(i), flagCol, PostedMark(StoredYes(row[flag])));
        row[flag] = QVariant();
        for (int c : amountCols)
            if (row.size() >= std::size_t(c)) row[std::size_t(c - 1)] = FormatAmount(row[std::size_t(c - 1)].toDouble());
    }
}


}  // namespace goods
