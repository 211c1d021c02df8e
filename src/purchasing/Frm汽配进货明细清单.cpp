/*
 * Shows purchase documents in an upper grid and the lines of the current one in a second grid.
 * Form_Load takes the starting conditions from the shared PurListFilter, SetSQL reads the
 * documents into docs_ and binds them, and each row change has SetMX read the lines of the
 * document now current. Grid row r belongs to docs_[r - 1], and grid column n to cell n - 1 of
 * that row, so the grid must stay in the order of docs_.
 */
#include "purchasing/Frm汽配进货明细清单.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "purchasing/PurchaseQuery.h"

#include <array>
#include <cmath>

namespace {

const QString kKey = QStringLiteral("进货明细清单");
constexpr int kAlignCentre = 4;
// The document grid: 1 编号 (hidden), then the columns of PurListColumns.
constexpr int kDocType = 2, kDocNo = 3, kDocSupplier = 4, kDocDate = 5, kDocStore = 6, kDocAmount = 7,
              kDocItems = 8, kDocQty = 9, kDocSubtotal = 10, kDocSettled = 11, kDocSummary = 12;
// The line grid: 1 编号 (hidden), then 编码 ... 备注.
constexpr int kLnBrand = 6, kLnModel = 7, kLnOrigin = 8, kLnQty = 9, kLnUnit = 10, kLnPrice = 11, kLnShelf = 12,
              kLnColour = 13, kLnNote = 14;

const std::array<GoodsWidthColumn, 5> kDocWidths{{{kDocType, "单据类型"},
                                                  {kDocNo, "单据编号"},
                                                  {kDocSupplier, "客户名称"},
                                                  {kDocStore, "单据仓库"},
                                                  {kDocSummary, "摘要"}}};
const std::array<GoodsWidthColumn, 11> kLineWidths{{{2, "编码"},
                                                    {3, "型号"},
                                                    {4, "名称"},
                                                    {5, "规格"},
                                                    {kLnBrand, "品牌"},
                                                    {kLnModel, "车型"},
                                                    {kLnOrigin, "产地"},
                                                    {kLnUnit, "单位"},
                                                    {kLnShelf, "保质期"},
                                                    {kLnColour, "颜色"},
                                                    {kLnNote, "明细备注"}}};

// 1 means settled and 2 unsettled; any other number, 0 included, puts no condition on settlement.
purchasing::Settlement settledChoice(int choice) {
    return choice == 1 ? purchasing::Settlement::Settled
           : choice == 2 ? purchasing::Settlement::Unsettled
                         : purchasing::Settlement::All;
}

}  // namespace

void Frm汽配进货明细清单::Run() { ui::RunLoaded<Frm汽配进货明细清单>(); }

Frm汽配进货明细清单::Frm汽配进货明细清单()
    : DocumentLinesList("Frm汽配进货明细清单", QStringLiteral("商品采购明细清单"), kKey) {
    makeBar({{&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
             {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
             {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});
    makeFilters(5600);
    Text2 = filterBox("Label1", "客户名称", "Text2", 100, 800, 2300);
    Text3 = filterBox("Label2", "业 务 员", "Text3", 3300, 800, 1400);
    makeDatesAndGrids({5800, 560, 5000, 500}, "Label3", "Label4", int(purchasing::PurListColumns().size()),
                      int(purchasing::PurListLineColumns().size()), kDocSummary);
    UseListColours(MSFlexGrid2);
    useFrames({Frame2}, {Frame5, Frame1});
}

// The dates go into the button captions and the names into the fields because SetSQL reads them
// back from there. The settlement choice has no control here, so SetSQL takes it from
// PurListFilter each time.
void Frm汽配进货明细清单::Form_Load() {
    LoadLooks();
    showTotalPanels(QStringLiteral("入库金额"), QStringLiteral("采购金额"));
    Cmd开始日期->setCaption(PurListFilter.startDate.trimmed());
    Cmd结束日期->setCaption(PurListFilter.endDate.trimmed());
    Text3->setText(PurListFilter.salesman);
    Text2->setText(PurListFilter.supplier);
    SetShow();
    SetSQL();
}

// The widths are loaded first, as that call also returns the unit the later widths are multiplied
// by. The fixed widths of the line grid come after ShowGoodsWidths because kLineWidths includes
// 车型, and its 0 has to be set last to hide it.
void Frm汽配进货明细清单::SetShow() {
    unit_ = LoadGoodsGridWidths(kKey, *MSFlexGrid1);
    MSFlexGrid2->setGridFontSize(GridFontSize);
    ShowGoodsWidths(*MSFlexGrid1, kDocWidths);
    showDocumentWidths(unit_, kDocDate, {kDocAmount, kDocSubtotal}, {kDocItems, kDocQty}, kDocSettled);
    ShowGoodsWidths(*MSFlexGrid2, kLineWidths);
    MSFlexGrid2->setColWidthTwips(kLnModel, 0);  // 车型 never shows
    MSFlexGrid2->setColWidthTwips(kLnQty, QtyChars * unit_);
    MSFlexGrid2->setColWidthTwips(kLnPrice, MoneyChars * unit_);
}

// Both grids' widths are kept before the save, which is given only the key and not the grids.
void Frm汽配进货明细清单::SaveWidth() {
    KeepGoodsWidths(*MSFlexGrid1, kDocWidths);
    KeepGoodsWidths(*MSFlexGrid2, kLineWidths);
    SaveGoodsGridWidths(kKey);
}

// Reads the documents anew and refreshes everything that depends on them. When the query fails,
// docs_ has not been assigned yet, so the old list stays in the grid with its matching totals; the
// failure is only logged.
void Frm汽配进货明细清单::SetSQL() {
    purchasing::PurListQuery f;
    f.from = ReadDateText(Cmd开始日期->caption());
    f.to = ReadDateText(Cmd结束日期->caption());
    f.clerk = Text3->text();
    f.supplier = Text2->text();
    f.settlement = settledChoice(PurListFilter.settled);
    try {
        auto c = db::Connection::open(CarDbPath());
        docs_ = purchasing::PurListDocuments(f).run(*c).rows;
    } catch (const std::exception& e) {
        // the query's failure ends its handling, as the resize that runs it ignores errors
        qCWarning(lcPurchasing, "Frm汽配进货明细清单: purchase documents not read: %s", e.what());
        return;
    }
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::PurListColumns(), docs_);
    }
    ValuePrice();
    ShowColor();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    // Called directly because the binding ran with the handler off; for an empty list this also
    // refreshes the line grid.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Adds up the cells of docs_ rather than grid texts, which ShowColor replaces with formatted ones.
// The cells are one behind the grid columns: the item count in column 8 is d[7], the amount in
// column 7 is d[6].
void Frm汽配进货明细清单::ValuePrice() {
    // Exact sums, shown as numbers show, with the frame's leading blank.
    double items = 0, qty = 0, subtotal = 0, amount = 0;
    for (const auto& d : docs_) {
        items += d[7].toDouble();
        qty += d[8].toDouble();
        subtotal += d[9].toDouble();
        amount += d[6].toDouble();
    }
    statusBar()->setPanelText(2, PanelNumber(double(docs_.size())));
    statusBar()->setPanelText(4, PanelNumber(items));
    statusBar()->setPanelText(6, PanelNumber(qty));
    statusBar()->setPanelText(8, FormatAmount(subtotal));
    statusBar()->setPanelText(10, FormatAmount(amount));
}

// Puts a mark in place of the settled value, whose text is cleared so that it does not show beside
// the picture. It must follow each binding, and repainting is held back until all rows are done.
void Frm汽配进货明细清单::ShowColor() {
    if (docs_.empty()) return;
    MSFlexGrid1->setUpdatesEnabled(false);
    for (int r = 1; r <= int(docs_.size()); ++r) {
        const auto& d = docs_[std::size_t(r - 1)];
        MSFlexGrid1->setTextMatrix(r, kDocSettled, QString());
        MSFlexGrid1->setCellPicture(r, kDocSettled, goods::PostedMark(d[10].toBool()));
        MSFlexGrid1->setTextMatrix(r, kDocSubtotal, FormatAmount(d[9].toDouble()));
    }
    MSFlexGrid1->setUpdatesEnabled(true);
    for (int col : {kDocType, kDocDate, kDocStore, kDocItems, kDocQty}) MSFlexGrid1->setColAlignmentCode(col, kAlignCentre);
}

// Gives 0 when the current row is the heading or lies past the last document, so callers must
// expect 0 as "no document".
qint64 Frm汽配进货明细清单::currentDocument() const {
    const int r = MSFlexGrid1->row();
    if (r < 1 || r > int(docs_.size())) return 0;
    return docs_[std::size_t(r - 1)][0].toLongLong();
}

bool Frm汽配进货明细清单::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(docs_.size()); }

// With no documents, SetMX still runs so that lines of an earlier document do not stay on show. If
// there are documents but the row is not one of them, the line grid is left as it is.
void Frm汽配进货明细清单::MSFlexGrid1_RowColChange() {
    if (docs_.empty() || !moveToRow(MSFlexGrid1->row())) {
        if (docs_.empty()) SetMX();
        MSFlexGrid1->setFocus();
        return;
    }
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
    SetMX();
}

// After a failed read the error is shown and the empty result is bound, so the grid does not keep
// another document's lines. The captions are written after the binding, and hidden columns are
// skipped when aligning.
void Frm汽配进货明细清单::SetMX() {
    db::Rows lines;
    try {
        auto c = db::Connection::open(CarDbPath());
        lines = purchasing::PurListLines(*c, currentDocument());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    MSFlexGrid2->setColumnFormat(kLnPrice, AmountText);
    MSFlexGrid2->bind(purchasing::PurListLineColumns(), lines.rows);
    ShowItemName();
    for (int col : {kLnBrand, kLnModel, kLnUnit, kLnOrigin, kLnColour})
        if (MSFlexGrid2->colWidthTwips(col) != 0) MSFlexGrid2->setColAlignmentCode(col, kAlignCentre);
}

void Frm汽配进货明细清单::ShowItemName() {
    // 编码, 型号, 名称, 规格, 品牌, 车型 and 单位 under the goods captions; 保质期 under its own.
    const std::array<std::pair<int, int>, 7> captions{{{2, 1}, {3, 2}, {4, 3}, {5, 4}, {kLnBrand, 5}, {kLnModel, 6}, {kLnUnit, 7}}};
    for (const auto& [col, item] : captions) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(item)]);
    MSFlexGrid2->setTextMatrix(0, kLnShelf, ItemCaption12);
}

void Frm汽配进货明细清单::SmartNetXpButton明细_Click() {
    if (docs_.empty()) return;
    // The document number is put in the shared DocId before the viewer opens, since OpenWindow
    // takes no number.
    DocId = std::int32_t(currentDocument());
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    // The viewer keeps widths of its own in the shared values: ours again.
    SetShow();
    MSFlexGrid1->setFocus();
}
