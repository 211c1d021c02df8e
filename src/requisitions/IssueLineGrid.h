#pragma once
// The grid of a document's 出库明细 lines (30 columns in record order from column 1) as
// the issue reports lay it out: the saved columns under one width key, 车型 never
// shown, the fixed quantity and price columns, the tax and cost columns by switch,
// the goods captions and the centred columns.
#include <QString>
#include <functional>

namespace db {
class Connection;
struct Rows;
}  // namespace db
namespace ui {
class FlexGrid;
}

namespace requisitions {

struct IssueLineLayout {
    bool tax = false;   // 税率 and 含税单价 shown
    bool cost = false;  // 单价成本 and 毛利 shown
};
constexpr int kLineQty = 11, kLinePrice = 13, kLineTax = 17, kLineTaxPrice = 18, kLineStockId = 19, kLineCost = 22,
              kLineProfit = 23, kLineLastMarked = 25;

// The widths: every column hidden, the saved ones (as loaded into GoodsWidths) shown, the
// fixed ones at `charTwips` a character.
void ShowIssueLineWidths(ui::FlexGrid& grid, const IssueLineLayout& layout, int charTwips);
// The saved columns' widths back into GoodsWidths (not stored).
void KeepIssueLineWidths(const ui::FlexGrid& grid);
// The goods captions over 编码 ... 车型, 产地 and 单位, and over 颜色 when withColour.
void CaptionIssueLines(ui::FlexGrid& grid, bool withColour);
// 品牌, 车型, 产地, 单位 and 颜色 centred where shown, 数量 always.
void CentreIssueLines(ui::FlexGrid& grid);
// The status line's text for the line at grid row `row` (1-based) of `lines`: its goods' stock
// as `stockText` words it; empty off the lines or without a database, a failed read told.
QString IssueLineStock(db::Connection* car, const db::Rows& lines, int row,
                       const std::function<QString(db::Connection&, qint64)>& stockText);

}  // namespace requisitions
