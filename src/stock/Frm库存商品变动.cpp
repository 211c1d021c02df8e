/*
 * Shows stock and four movement sums per goods item for a period, with their grand totals in the
 * status bar. Form_Load prepares the panels, dates, widths and tree but runs no query; SetSQL
 * reads the summary, binds the grid and rewrites the totals. listed_ ties the parts together:
 * SetSQL sets it, and the row checks and Adjst compare the grid's row with it. Widths travel
 * between the grid and the stored entries through SetShow and SaveWidth under one key.
 */
#include "stock/Frm库存商品变动.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kHelpPanel = 11, kLastCol = 9, kDateFrameWidth = 5700;
constexpr int kAlignCentre = 4, kAlignLeft = 1;
const QString kWidthKey = QStringLiteral("库存商品变动");
// Only these four columns have a width entry of their own; 5 to 9 get computed widths in SetShow.
const GoodsWidthColumn kSaved[] = {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"}};

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("库存商品变动开始日期"),
            .gridName = kWidthKey,
            .bottomMargin = 1000,
            .helpPanel = kHelpPanel};
}

}  // namespace

void Frm库存商品变动::Run() { ui::RunLoaded<Frm库存商品变动>(); }

Frm库存商品变动::Frm库存商品变动() : GoodsChangeFrame("Frm库存商品变动", QStringLiteral("商品变动"), frameParams()) {
    NewButtons(Frame2, QRect(60, 80, 1300, 400), {1400, 0},
               {{&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }},
                {&SmartNetXpButton明细, "SmartNetXpButton明细", "变动明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton分部, "SmartNetXpButton分部", "分布(&B)", [this] { SmartNetXpButton分部_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }}});
    // Starts at 11870 - 130 - 5700 = 6040 twips from the left; layoutStrip works the place out
    // again for the real width.
    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(11870 - 130 - kDateFrameWidth, 0, kDateFrameWidth, 560));
    std::tie(Label4, Label5) =
        makePeriod(Frame5, "Label4", "Label5",
                   {{100, 200, 800, 300}, {900, 120, 1400, 330}, {2450, 200, 800, 300}, {3250, 120, 1400, 330}});
    SmartNetXpButton显示所有日期 = makeAllDatesButton("SmartNetXpButton显示所有日期", Frame5, {4800, 120, 600, 330}, [this] { SmartNetXpButton显示所有日期_Click(); });
    makeGrid(10, kLastCol, QStringLiteral("ESC:返回     回车:切换到查询     F3:切换到商品分类"));
    useFrames({Frame2}, {Frame1, Frame5});
}

void Frm库存商品变动::Form_Load() {
    LoadLooks();
    // Captions take the odd panels and figures the even ones, so SetSQL can write total i to panel
    // 2 + 2 * i: 2, 4, 6, 8 and 10. Panel 11 is kHelpPanel.
    statusBar()->setPanels(11, {{QStringLiteral("库存总数量"), 1100},
                                {QString(), 600},
                                {QStringLiteral("采购入库数"), 1100},
                                {QString(), 600},
                                {QStringLiteral("采购退货数"), 1100},
                                {QString(), 600},
                                {QStringLiteral("销售出库数"), 1100},
                                {QString(), 600},
                                {QStringLiteral("销售退货数"), 1100},
                                {QString(), 600},
                                {QString(), 6000}});
    LoadDates();
    SetShow();
    SetTreeShow();
    // The figures come with the first layout, when the window is shown.
}

void Frm库存商品变动::SetShow() {
    // w is the unit of the computed columns: with w = 100, column 5 gets 900 twips and columns 6
    // to 9 get 1100 each.
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSaved);
    MSFlexGrid1->setColWidthTwips(5, 9 * w);
    for (int c = 6; c <= 9; ++c) MSFlexGrid1->setColWidthTwips(c, 11 * w);
}

void Frm库存商品变动::SaveWidth() {
    // The grid's widths have to reach the shared entries before those are saved, or the earlier
    // ones would be written back.
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm库存商品变动::ShowItemName() {
    for (int c = 1; c <= 4; ++c) MSFlexGrid1->setTextMatrix(0, c, ItemCaptions[std::size_t(c)]);
}

void Frm库存商品变动::SetSQL() {
    stock::Summary s;
    // Stays false when a date is invalid or the query throws. The rest still runs, on the empty
    // summary, so an earlier result does not stay on screen.
    bool read = false;
    const QDate from = startDate(), to = endDate();
    if (from.isValid() && to.isValid()) {
        try {
            auto c = db::Connection::open(CarDbPath());
            s = stock::Summarise(*c, search(), from, to);
            read = true;
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    std::vector<std::vector<QVariant>> cells;
    for (const stock::SummaryRow& r : s.rows)
        cells.push_back({r.code, r.model, r.name, r.size, NumberText(r.stock), PanelNumber(r.receipts),
                         PanelNumber(r.returns), PanelNumber(r.sales), PanelNumber(r.salesReturns)});
    const stock::SummaryTotals& t = s.totals;
    // The order follows the caption panels of Form_Load; a change in one needs the same change in
    // the other.
    const double totals[] = {t.stock, t.receipts, t.returns, t.sales, t.salesReturns};
    // Set before the row is moved below, so that a row handler compares with the new count and not
    // the old one.
    listed_ = int(cells.size());
    {
        // Binding can move the current row; the handler is off for this block only and works again
        // for setRow below.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind({"编码", "型号", "名称", "规格", "库存数量", "采购入库数", "采购退货数", "销售出库数", "销售退货数"}, cells);
    }
    SetShow();
    // Nothing found (or nothing read): the plain headings, and the totals start again at 0.
    for (int i = 0; i < 5; ++i) statusBar()->setPanelText(2 + 2 * i, NumberText(totals[i]));
    // The renamed captions and the alignment are applied only to a summary that was read and
    // reports goods; otherwise the names given to bind stay as headings.
    if (read && s.goods) {
        ShowItemName();
        for (int c = 1; c <= 4; ++c) MSFlexGrid1->setColAlignmentCode(c, kAlignLeft);
        for (int c = 5; c <= 9; ++c) MSFlexGrid1->setColAlignmentCode(c, kAlignCentre);
    }
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm库存商品变动::Adjst() {
    // On an empty list there is no goods row to mark.
    if (listed_ == 0) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastCol);
}

void Frm库存商品变动::layoutStrip(int width) {
    // Keeps the date frame at the right edge: a width of 12000 puts it at 12000 - 130 - 5700 =
    // 6170 twips. Below 5830 it stops at 0 and may overlap its neighbours, hence the raise.
    Frame5->move(ui::TwipsToPixelsX(std::max(0, width - 130 - kDateFrameWidth)), Frame5->y());
    Frame5->raise();
}
