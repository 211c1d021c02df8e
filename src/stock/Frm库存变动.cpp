/*
 * Lists the stock per item and opens other windows for the current line. A search runs from SetSQL
 * through OverviewQuery to showRows, which keeps the rows in rows_ and binds the same rows to the
 * grid. Totals, row checks and marking rely on the two staying in step: grid row 1 is the first
 * entry of rows_. Column widths go between the grid and the stored settings through SetShow and
 * SaveWidth.
 */
#include "stock/Frm库存变动.h"

#include <QApplication>

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

// The help panel number must agree with the fifth panel set up in Form_Load.
constexpr int kHelpPanel = 5, kLastCol = 10;
// Grid columns count from 1 for the data, while the values in a row count from 0, so quantity is
// grid column 5 but row[4].
constexpr int kColQty = 5, kColUnit = 6, kColCost = 7, kColRetail = 8, kColValue = 9, kColCategory = 10;
constexpr int kAlignCentre = 4, kAlignRight = 7;
const QString kWidthKey = QStringLiteral("库存变动");
const GoodsWidthColumn kSaved[] = {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"}, {kColUnit, "单位"}, {kColCategory, "分类"}};

BackOfficeParams frameParams() { return {.gridName = kWidthKey, .bottomMargin = 1000, .helpPanel = kHelpPanel}; }

}  // namespace

void Frm库存变动::Run() { ui::RunLoaded<Frm库存变动>(); }

Frm库存变动::Frm库存变动() : GoodsChangeFrame("Frm库存变动", QStringLiteral("库存变动"), frameParams()) {
    NewButtons(Frame2, QRect(60, 80, 1300, 400), {1400, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "变动明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton采购流水帐, "SmartNetXpButton采购流水帐", "采购流水帐(&R)",
                 [this] { SmartNetXpButton采购流水帐_Click(); }},
                {&SmartNetXpButton销售流水帐, "SmartNetXpButton销售流水帐", "销售流水帐(&X)",
                 [this] { SmartNetXpButton销售流水帐_Click(); }},
                {&SmartNetXpButton分部, "SmartNetXpButton分部", "分布(&B)", [this] { SmartNetXpButton分部_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});
    makeGrid(11, kLastCol, QStringLiteral("F1:帮助     F3:切换到商品分类     ESC:返回     回车:切换到查询 "));
    useFrames({Frame2}, {Frame1});
}

void Frm库存变动::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(5, {{QStringLiteral("库存总数量"), 1100},
                               {QString(), 800},
                               {QStringLiteral("库存总金额"), 1100},
                               {QString(), 1100},
                               {QString(), 7000}});
    SetShow();
    SetTreeShow();
    Label2->setText(ItemCaptions[11]);
    Label1->setText(ItemCaptions[1]);
    Label3->setText(ItemCaptions[3]);
    // Loading runs no query: the first layout, when the window is shown, does.
}

// The stored widths are applied first, then the number columns are sized by character count times
// w, the width of one character. Only the columns in kSaved keep a width chosen by the user; the
// others are worked out anew each time.
void Frm库存变动::SetShow() {
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSaved);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    // The unit cost only for those who buy.
    MSFlexGrid1->setColWidthTwips(kColCost, HasRight(QStringLiteral("汽配采购")) ? MoneyChars * w : 0);
    MSFlexGrid1->setColWidthTwips(kColRetail, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColValue, MoneyChars * w);
}

void Frm库存变动::SaveWidth() {
    // The widths are taken from the grid before they are saved; the other way round, the latest
    // change would be missed.
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm库存变动::SetItemShow() {
    // Each pair is a grid column and its index in ItemCaptions. They differ after the fourth:
    // column 6 takes caption 7. The captions replace headings set by the bind, so this has to run
    // after it.
    const std::pair<int, int> captions[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {kColUnit, 7}, {kColCategory, 10}};
    for (auto [col, item] : captions) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(item)]);
}

void Frm库存变动::showRows(db::Rows rows) {
    // The rows are stored before the grid changes, so hasRow and moveToRow already judge by the
    // new list.
    rows_ = std::move(rows);
    {
        // Binding may move the current row; with the handler off, nothing reacts to a half-filled
        // grid. The block ends the silence before the row is chosen below.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->setVisible(false);
        MSFlexGrid1->bind(stock::OverviewColumns(), rows_.rows);
    }
    SetShow();
    if (ShownGoodsWidth("单位") != 0) MSFlexGrid1->setColAlignmentCode(kColUnit, kAlignCentre);
    if (ShownGoodsWidth("分类") != 0) MSFlexGrid1->setColAlignmentCode(kColCategory, kAlignCentre);
    for (int c : {kColCost, kColRetail, kColValue}) MSFlexGrid1->setColAlignmentCode(c, kAlignRight);
    SetItemShow();
    MSFlexGrid1->setVisible(true);
    ValueTotal();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    // Called directly because the handler was silent during the bind and an empty list selects no
    // row at all.
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm库存变动::SetSQL() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opening, querying and showing form one attempt, so a retry starts with a fresh connection
    // and replaces whatever the first attempt had shown.
    const bool ok = runOrRetry([this] {
        auto c = db::Connection::open(CarDbPath());
        showRows(stock::OverviewQuery(search()).run(*c));
    });
    // Twice failed: told once, and the list stands empty.
    if (!ok) showRows({});
    // Qt stacks override cursors, so each set needs exactly one restore, also after a failed
    // query.
    QApplication::restoreOverrideCursor();
}

void Frm库存变动::ValueTotal() {
    // The quantity exactly (2.5 and 0.5 make 3); the value as the lines show it.
    double qty = 0, value = 0;
    for (const auto& row : rows_.rows) {
        qty += row[kColQty - 1].toDouble();
        value += ReportNumber(row[kColValue - 1]);
    }
    statusBar()->setPanelText(2, NumberText(qty));
    statusBar()->setPanelText(4, FormatAmount(value));
}

void Frm库存变动::Adjst() {
    // An empty list has only the heading row, which must not be marked as a current line.
    if (rows_.rows.empty()) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastCol);
}
