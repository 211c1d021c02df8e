/*
 * Lists the sales documents chosen by SaleListFilter in an upper grid and the lines of the current
 * one in a lower grid. SetSQL first reads totals over the whole list, then binds the upper grid to
 * a pager that fetches 200 documents at a time. A row change there leads through SetMX, which
 * reads that document's lines, to MSFlexGrid2_RowColChange, which shows the stock of the current
 * line. totals_.count is the bound for valid document rows, and car_ is the one connection shared
 * by these reads. Row handlers are switched off while a grid is bound and then called once by
 * hand.
 */
#include "requisitions/Frm汽配销售明细清单.h"

#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "requisitions/IssueLineGrid.h"
#include "requisitions/Requisitions.h"


namespace {

const QString kKey = QStringLiteral("销售明细清单");
constexpr int kPageRows = 200, kRequisitionMode = 10;
constexpr int kAlignCentreTop = 3, kAlignRightTop = 6;
// The documents grid: 出库表 in record order from column 1.
constexpr int kDocDate = 2, kDocSubtotal = 9, kDocItems = 10, kDocQty = 11, kDocAmount = 12, kDocClerk = 15,
              kDocSettled = 17, kDocLastMarked = 25;
// The same table serves ShowGoodsWidths and KeepGoodsWidths, so a column's width is kept under the
// name it was shown from.
constexpr GoodsWidthColumn kDocSaved[] = {{4, "单据类型"}, {6, "单据编号"}, {7, "单据仓库"}, {8, "客户名称"},
                                          {21, "摘要"},     {22, "备注"},     {25, "机位名称"}};

}  // namespace

void Frm汽配销售明细清单::Run() { ui::RunLoaded<Frm汽配销售明细清单>(); }

Frm汽配销售明细清单::Frm汽配销售明细清单()
    : DocumentLinesList("Frm汽配销售明细清单", QStringLiteral("销售明细清单"), kKey) {
    makeBar({{&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }},
             {&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
             {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { SmartNetXpButton排序_Click(); }},
             {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }}});
    makeFilters(9000);
    Text2 = filterBox("Label6", "客户名称", "Text2", 100, 820, 1900);
    Text1 = filterBox("Label4", "仓    库", "Text1", 2900, 820, 1100);
    Text3 = filterBox("Label3", "业 务 员", "Text3", 4900, 820, 1100);
    Text4 = filterBox("Label7", "机位名称", "Text4", 6900, 820, 1200);
    makeDatesAndGrids({6400, 0, 5000, 500}, "Label1", "Label2", int(requisitions::HeaderColumns().size()),
                      int(requisitions::LineColumns().size()), kDocLastMarked);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };
    useFrames({Frame2}, {Frame5, Frame1});
}

void Frm汽配销售明细清单::Form_Load() {
    LoadLooks();
    showTotalPanels(QStringLiteral("出库金额"), QStringLiteral("销售金额"));
    Cmd开始日期->setCaption(SaleListFilter.startDate);
    Cmd结束日期->setCaption(SaleListFilter.endDate);
    Text3->setText(SaleListFilter.salesman);
    Text2->setText(SaleListFilter.customer);
    Text4->setText(SaleListFilter.workstation);
    try {
        // A failed open leaves car_ empty and loading goes on: SetSQL then returns at once and
        // SetMX shows no lines.
        car_ = db::Connection::open(CarDbPath());
    } catch (const std::exception& e) {
        car_.reset();
        ShowDbError(e);
    }
    SetShow();
}

void Frm汽配销售明细清单::SetShow() {
    // This has to come first: it loads the widths under kKey into the shared values that both
    // grids are then laid out from, and it returns the character width used for the fixed columns.
    const int w = LoadGoodsGridWidths(kKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kDocSaved);
    showDocumentWidths(w, kDocDate, {kDocSubtotal, kDocAmount}, {kDocItems, kDocQty}, kDocSettled);
    MSFlexGrid1->setColWidthTwips(kDocClerk, NameChars * w);
    // Cost stays hidden for the requisition list's operators, whatever their right.
    const bool cost = SysChoice[6] && HasRight("汽配采购") && DocMode != kRequisitionMode;
    requisitions::ShowIssueLineWidths(*MSFlexGrid2, {.tax = SysChoice[4], .cost = cost}, w);
}

void Frm汽配销售明细清单::SaveWidth() {
    // Both grids go into the shared widths before the save, since one key holds them all; a grid
    // kept after the save would have its old widths stored.
    KeepGoodsWidths(*MSFlexGrid1, kDocSaved);
    requisitions::KeepIssueLineWidths(*MSFlexGrid2);
    SaveGoodsGridWidths(kKey);
}

requisitions::SalesListFilter Frm汽配销售明细清单::filter() const {
    // A blank start date leaves f.start empty, and SalesListQuery then sets no period at all, even
    // if an end date was handed over.
    requisitions::SalesListFilter f;
    // The period only when the opener handed a start date; the buttons show what it handed.
    if (!SaleListFilter.startDate.trimmed().isEmpty()) {
        f.start = Cmd开始日期->caption();
        f.end = Cmd结束日期->caption();
    }
    // These terms come from the shared SaleListFilter at each call and not from the text boxes,
    // which Form_Load fills for display.
    f.clerk = SaleListFilter.salesman;
    f.customer = SaleListFilter.customer;
    f.workstation = SaleListFilter.workstation;
    f.settled = SaleListFilter.settled;
    return f;
}

void Frm汽配销售明细清单::SetSQL() {
    if (!car_) return;
    const requisitions::SalesListFilter f = filter();
    // Totals and pager are built in locals and moved to the members only when both succeed, so a
    // failed read leaves the previous list, its count and its pages matching each other.
    requisitions::SalesListTotals totals;
    std::shared_ptr<KeysetPager> pager;
    try {
        totals = requisitions::ReadSalesListTotals(*car_, f);
        pager = std::make_shared<KeysetPager>(requisitions::SalesListPager(f, totals, kPageRows));
    } catch (const std::exception& e) {
        // the query's failure ends its handling, as the resize that runs it ignores errors
        qCWarning(lcRequisitions, "Frm汽配销售明细清单: sales list not read: %s", e.what());
        return;
    }
    totals_ = totals;
    pager_ = pager;
    // The page function outlives this call, so it holds its own shared references to the
    // connection and the pager instead of reaching for the members.
    auto c = car_;
    ui::FlexGrid* grid = MSFlexGrid1;
    {
        // With the handler off, binding does not read a document's lines for a passing row; the
        // call further down does it once for the final row.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        // Each page as it is read: the settled mark in place of its text, the two amounts formatted.
        MSFlexGrid1->bindPaged(requisitions::HeaderColumns(), int(totals.count), kPageRows, [c, pager, grid](int p) {
            std::vector<std::vector<QVariant>> rows = pager->page(*c, p).rows;
            // Page p starts at grid row 1 + p * 200, as row 0 holds the captions: page 0 at row 1,
            // page 2 at row 401.
            goods::MarkPage(grid, 1 + p * kPageRows, rows, kDocSettled, {kDocSubtotal, kDocAmount});
            return rows;
        });
    }
    ValuePrice();
    for (int col : {kDocDate, kDocItems, kDocQty}) MSFlexGrid1->setColAlignmentCode(col, kAlignCentreTop);
    // The last document is the current one, as after a walk over the list.
    if (totals.count > 0) MSFlexGrid1->setRow(int(totals.count));
    // Called outright because setRow is skipped for an empty list, and the lines of an earlier
    // document must be cleared then too.
    MSFlexGrid1_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配销售明细清单::ValuePrice() {
    // The panels take the figures of the totals query, which cover the whole list and not just the
    // pages fetched so far.
    statusBar()->setPanelText(2, NumberText(double(totals_.count)));
    statusBar()->setPanelText(4, NumberText(totals_.items));
    statusBar()->setPanelText(6, NumberText(totals_.quantity));
    statusBar()->setPanelText(8, FormatAmount(totals_.subtotal));
    statusBar()->setPanelText(10, FormatAmount(totals_.amount));
}

qint64 Frm汽配销售明细清单::currentDocument() const {
    const int r = MSFlexGrid1->row();
    // Off the list the result is 0; with an empty list SetMX passes that 0 on to the line query.
    if (r < 1 || r > int(totals_.count)) return 0;
    return MSFlexGrid1->textMatrix(r, 1).toLongLong();
}

bool Frm汽配销售明细清单::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(totals_.count); }

void Frm汽配销售明细清单::MSFlexGrid1_RowColChange() {
    if (totals_.count == 0) {
        // No document is current, but SetMX still runs so that the lower grid, its captions and
        // the stock text are renewed.
        SetMX();
        return;
    }
    if (!moveToRow(MSFlexGrid1->row())) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
    SetMX();
}

void Frm汽配销售明细清单::SetMX() {
    // Emptied before the read: if the query throws, the grid is bound to the column names and no
    // rows, not to the lines of the document that was current before.
    lines_ = {};
    lines_.columns = requisitions::LineColumns();
    if (car_) {
        try {
            lines_ = requisitions::Lines(*car_, currentDocument());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    {
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        MSFlexGrid2->bind(requisitions::LineColumns(), lines_.rows);
    }
    // The captions follow the bind, which is given the plain column names.
    ShowItemName();
    MSFlexGrid2_RowColChange();
    // MSFlexGrid2_RowColChange has just given the current line the focused colours; the idle ones
    // must come after it, so that the lower grid looks focused only once its own row changes.
    MSFlexGrid2->setSelectionColours(ListSelIdle);
    requisitions::CentreIssueLines(*MSFlexGrid2);
    if (SysChoice[4]) {
        MSFlexGrid2->setColAlignmentCode(requisitions::kLineTax, kAlignCentreTop);
        MSFlexGrid2->setColAlignmentCode(requisitions::kLineTaxPrice, kAlignRightTop);
    }
}

void Frm汽配销售明细清单::MSFlexGrid2_RowColChange() {
    const int r = MSFlexGrid2->row();
    const bool onLine = !lines_.empty() && r >= 1 && r <= int(lines_.size());
    if (onLine) MSFlexGrid2->setSelectionColours(ListSelFocused);
    // Runs for a row off the lines as well, since IssueLineStock then returns an empty text and so
    // wipes the stock of the line before.
    statusBar()->setPanelText(3, requisitions::IssueLineStock(car_.get(), lines_, r, requisitions::ListStockText));
    // With no lines the marking is still refreshed, to drop an old mark; with lines present and
    // the row outside them it stays as it is.
    if (onLine || lines_.empty()) Adjst2();
}

void Frm汽配销售明细清单::Adjst2() {
    // Marks up to column 25, or column 0 alone when the grid has just its caption row.
    MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, MSFlexGrid2->rows() > 1 ? requisitions::kLineLastMarked : 0);
}

void Frm汽配销售明细清单::ShowItemName() { requisitions::CaptionIssueLines(*MSFlexGrid2, true); }

void Frm汽配销售明细清单::SmartNetXpButton明细_Click() {
    if (totals_.count == 0) return;
    // The view is told which document to show through the shared SaleDocId, so this must be set
    // before the window opens.
    SaleDocId = std::int32_t(currentDocument());
    // The view reads the mode; the windows behind this one keep theirs.
    {
        const ui::ScopedValue mode(DocMode, 2);
        OpenWindow(QStringLiteral("Frm汽配销售单明细"), QStringLiteral("销售单明细"));
    }
    // The view keeps widths of its own in the shared values: ours again.
    SetShow();
    // Reads the current document's lines again and so picks up changes to them; the list and its
    // totals are not queried anew.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}
