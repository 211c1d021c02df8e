/*
 * Lays out a grid of document lines for the windows that show them: widths, captions, alignment
 * and the stock text of one line. The functions hold no state of their own; they work on the
 * caller's grid, on the shared GoodsWidths and on ItemCaptions. GoodsWidths must be loaded before
 * ShowIssueLineWidths runs, and CentreIssueLines belongs after it because it looks at the widths
 * in force.
 */
#include "requisitions/IssueLineGrid.h"

#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <utility>

namespace requisitions {

namespace {
constexpr GoodsWidthColumn kSaved[] = {{3, "编码"}, {4, "型号"}, {5, "名称"},  {6, "规格"},  {7, "品牌"},
                                       {8, "车型"}, {10, "产地"}, {12, "单位"}, {24, "颜色"}, {25, "明细备注"}};
constexpr int kCentred[] = {7, 8, 10, 12, 24};
// Column and ItemCaptions element: 编码 ... 车型, 产地, 单位.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {12, 7}};
constexpr int kColourCol = 24, kColourCaption = 12;
constexpr int kAlignCentreTop = 3;
}  // namespace

void ShowIssueLineWidths(ui::FlexGrid& grid, const IssueLineLayout& layout, int w) {
    ShowGoodsWidths(grid, kSaved);
    // Has to follow ShowGoodsWidths, since column 8 is among the saved columns and would otherwise
    // appear at its saved width.
    grid.setColWidthTwips(8, 0);  // 车型 never shows
    grid.setColWidthTwips(kLineQty, QtyChars * w);
    grid.setColWidthTwips(kLinePrice, MoneyChars * w);
    grid.setColWidthTwips(kLineTax, layout.tax ? 5 * w : 0);
    grid.setColWidthTwips(kLineTaxPrice, layout.tax ? MoneyChars * w : 0);
    grid.setColWidthTwips(kLineCost, layout.cost ? MoneyChars * w : 0);
    grid.setColWidthTwips(kLineProfit, layout.cost ? MoneyChars * w : 0);
}

void KeepIssueLineWidths(const ui::FlexGrid& grid) { KeepGoodsWidths(grid, kSaved); }

void CaptionIssueLines(ui::FlexGrid& grid, bool withColour) {
    for (auto [col, caption] : kCaptioned) grid.setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    if (withColour) grid.setTextMatrix(0, kColourCol, ItemCaptions[std::size_t(kColourCaption)]);
}

void CentreIssueLines(ui::FlexGrid& grid) {
    for (int c : kCentred)
        if (grid.colWidthTwips(c) != 0) grid.setColAlignmentCode(c, kAlignCentreTop);
    grid.setColAlignmentCode(kLineQty, kAlignCentreTop);
}

QString IssueLineStock(db::Connection* car, const db::Rows& lines, int row,
                       const std::function<QString(db::Connection&, qint64)>& stockText) {
    if (!car || row < 1 || row > int(lines.size())) return {};
    // Grid rows and columns count from 1 and the stored rows from 0: row 1 reads rows[0][18].
    const qint64 stockId = lines.rows[std::size_t(row - 1)][std::size_t(kLineStockId - 1)].toLongLong();
    try {
        return stockText(*car, stockId);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return {};
}

}  // namespace requisitions
