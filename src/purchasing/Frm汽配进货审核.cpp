/*
 * Lists inbound purchase documents page by page, shows the lines of the current one beneath, and
 * posts, takes back or splits those lines through ReceivingAudit. A row change in the documents
 * grid ends in showLines, which refills current_ and lines_; the handlers take header fields and
 * line values from these two. The operator's marks exist only as "0" or "1" in a hidden column of
 * the lines grid, so the ids of marked lines must be collected before anything reloads that grid.
 * Form_Load has to open car_ before the first listing, because the page readers keep their own
 * copy of it.
 */
#include "purchasing/Frm汽配进货审核.h"

#include "common/Convert.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入.h"
#include "goods/PostedMarks.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/DocumentView.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/ReceivingAudit.h"

#include <algorithm>

using purchasing::AuditStatus;
using purchasing::ReceivingAudit;

namespace {
// The saved column widths are loaded, edited and stored under this one key, so the three calls
// must keep using it together.
const QString kWidthKey = QStringLiteral("采购审核");
// The page size serves both to work out the opening page and to read pages; the two uses must
// agree or the list would open on the wrong rows.
constexpr int kPageRows = 200, kBarHeight = 600, kGridTop = 660;
constexpr Colour kIdleGrid = 0xE0E0E0;  // a grid without the focus, whatever the settings

// Documents grid columns (进库表 in table order from column 1).
constexpr int kColType = 2, kColDocNo = 4, kColSupplier = 5, kColDate = 6, kColWarehouse = 7, kColAmount = 8,
              kColCount = 9, kColQty = 10, kColPosted = 15, kColSummary = 19, kColRemark = 20;
// End of the highlighted part of a document row, and the last column counted into docWidth_.
constexpr int kDocLast = 20;
// Lines grid columns (进货明细 in table order from column 1, to 仓库); 23 and 24 hold the marks.
constexpr int kLineCode = 3, kLineName = 5, kLineQty = 11, kLineUnit = 12, kLineAudited = 20, kLineMarkPicture = 23,
              kLineMark = 24;
// The grid gets one column more than this, because column 0 is not bound. Columns 23 and 24 are
// bound like the rest and then overwritten with the marks; lines_ keeps the values that were read.
constexpr int kLineColumns = 24;

const QString kDocumentsHelp = QStringLiteral("回车: 切换窗口     F1:帮助");
const QString kLinesHelp = QStringLiteral("回车:修改入库数量     ESC:切换窗口     空格:选中切换     F1:帮助");

// Ties a grid column to the name its width is stored under. SetShow and SaveWidth walk the same
// two tables, so an entry added here is both restored and saved.
struct Saved {
    int col;
    const char* entry;
};
constexpr Saved kDocSaved[] = {{kColType, "单据类型"},    {kColDocNo, "单据编号"}, {kColSupplier, "客户名称"},
                               {kColWarehouse, "单据仓库"}, {kColSummary, "摘要"},   {kColRemark, "备注"}};
constexpr Saved kLineSaved[] = {{3, "编码"}, {4, "型号"}, {5, "名称"}, {6, "规格"}, {7, "品牌"}, {12, "单位"}};
// Headings from the renamable captions: column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {12, 7}};

// A name at index k of this list stands in grid column k + 1 and at index k of a row in lines_.
// 数量, for example, is index 10 and grid column 11, so the kLine constants and this list must move
// together.
const QStringList& lineColumns() {
    static const QStringList c = purchasing::DocumentLineColumns().mid(0, kLineColumns);
    return c;
}

// No is the preset answer, and anything but an explicit Yes counts as a refusal.
bool Ask(const QString& text, const QString& title) {
    return ui::Msg(text, title, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
}

// The posted marks of one page of documents, as it is read.
void MarkPage(ui::FlexGrid* grid, int firstRow, std::vector<std::vector<QVariant>>& rows) {
    // The values of a row count from 0 and the grid columns from 1, so column 15 is read at index
    // 14.
    const std::size_t posted = kColPosted - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() <= posted) continue;
        grid->setCellPicture(firstRow + int(i), kColPosted, goods::PostedMark(StoredYes(rows[i][posted])));
        // Once its picture is set the stored value is emptied, so that no text comes with the
        // mark.
        rows[i][posted] = QVariant();
    }
}
}  // namespace

void Frm汽配进货审核::Run() { ui::RunLoaded<Frm汽配进货审核>(); }

// Builds the button bar and both grids and connects their keys and handlers, but reads no data;
// that waits for Form_Load.
Frm汽配进货审核::Frm汽配进货审核()
    : PagedListWindow("Frm汽配进货审核", QStringLiteral("商品进货审核"),
                      {.minWidth = 12000,
                       .gridTop = kGridTop,
                       .gridRightMargin = 320,
                       .lastMarked = kDocLast,
                       .idColumn = 1,
                       .focusedSelection = true,
                       .linesHeight = 3000}) {
    resize(ui::TwipsToPixelsX(13500), ui::TwipsToPixelsY(9600));
    Frame2 = makeButtonBar(
        "Frame2",
        {{&SmartNetXpButton全部, "SmartNetXpButton全部", "全部选中(&A)", [this] { SmartNetXpButton全部_Click(); }},
         {&SmartNetXpButton全部取消, "SmartNetXpButton全部取消", "全部取消(&C)",
          [this] { SmartNetXpButton全部取消_Click(); }},
         {&SmartNetXpButton审核, "SmartNetXpButton审核", "审核入库(&R)", [this] { SmartNetXpButton审核_Click(); }},
         {&SmartNetXpButton审核反入库, "SmartNetXpButton审核反入库", "审核反入库(&F)",
          [this] { SmartNetXpButton审核反入库_Click(); }},
         {&SmartNetXpButton库存数量, "SmartNetXpButton库存数量", "分布(&B)",
          [this] { SmartNetXpButton库存数量_Click(); }},
         {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
         {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    makeGrid()->setCols(int(purchasing::DocumentColumns().size()) + 1);
    MSFlexGrid2 = makeLinesGrid("MSFlexGrid2");
    MSFlexGrid2->setCols(kLineColumns + 1);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };
    MSFlexGrid2->onMouseDown = [this](Qt::MouseButton, int row, int col) { MSFlexGrid2_MouseDown(row, col); };

    useGridKeys([this] { MSFlexGrid1_Enter(); }, [this] { SmartNetXpButton返回_Click(); });
    MSFlexGrid1->onPageError = [](const std::exception& e) { ShowDbError(e); };
    OnGridEnterEscape(MSFlexGrid2, [this] { ModifyNo(); }, [this] { MSFlexGrid2_Escape(); });
    setFieldKey(MSFlexGrid2, Qt::Key_Space, [this] { MSFlexGrid2_Space(); });
    setHelpLine(MSFlexGrid1, kDocumentsHelp, 1);
    setHelpLine(MSFlexGrid2, kLinesHelp, 1);
    setTabOrder(MSFlexGrid1, MSFlexGrid2);
}

// The order counts: the looks come before SetShow, which measures the grid's font, and the
// connection comes before SetSQL, which hands it to the page readers. If the database could not be
// opened, car_ stays empty and the list simply has no rows.
void Frm汽配进货审核::Form_Load() {
    LoadLooks(MainWindowState == 2);
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2})
        g->setFocusColours(GridColor, kIdleGrid, ListSelFocused, ListSelIdle);
    usePanels(2, {{QString(), 6000}, {QString(), 8000}});
    SetShow();
    car_ = OpenOrTell(CarDbPath());
    SetSQL();
    // Starts on the last document with up to eight rows above it. With 30 listed the top row is
    // 22; with 5 it would be -3, so it is held at 1.
    if (listed() > 0) {
        MSFlexGrid1->setRow(listed());
        MSFlexGrid1->setTopRow(std::max(1, listed() - 8));
    }
    // Nothing is marked yet, so neither command has lines to work on; SetCheckButton enables them
    // as marks are set.
    SmartNetXpButton审核->setEnabled(false);
    SmartNetXpButton审核反入库->setEnabled(false);
    Grid_RowColChange();
}

// ---- the documents ----

void Frm汽配进货审核::SetSQL() { Relist(); }

// Gives the grid two readers: the first returns the number of documents along with the opening
// page, the second fetches any other page by its number from 0. Both hold a shared copy of the
// connection, so it stays open for as long as pages can still be asked for.
void Frm汽配进货审核::Relist() {
    auto c = car_;
    ui::FlexGrid* grid = MSFlexGrid1;
    bindList(
        purchasing::DocumentColumns(), kPageRows,
        [c](PageRows& page, int& firstPage) {
            if (!c) return 0;
            // The list opens on its last page: the count first, then that page.
            const int count = ReceivingAudit::Count(*c);
            // Subtracting 1 keeps a full last page from pointing past the end: 400 documents give
            // 399 / 200 = page 1, while 401 give page 2.
            firstPage = count > 0 ? (count - 1) / kPageRows : 0;
            if (count > 0) page = ReceivingAudit::Page(*c, firstPage, kPageRows).rows;
            return count;
        },
        [c](int p) { return c ? ReceivingAudit::Page(*c, p, kPageRows).rows : PageRows{}; },
        [grid](int first, PageRows& rows) { MarkPage(grid, first, rows); });
    ShowColor1();
}

// The answer is -1 both without a connection and after a failed read, so a caller cannot tell
// these two apart.
int Frm汽配进货审核::positionOf(qint64 id) {
    if (!car_) return -1;
    try {
        return ReceivingAudit::PositionOf(*car_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return -1;
    }
}

void Frm汽配进货审核::ShowColor1() {
    for (int c : {kColType, kColDate, kColWarehouse, kColCount, kColQty}) MSFlexGrid1->setColAlignmentCode(c, 3);
}

// Gives an empty text when no document is loaded or the column is not in the header row, so the
// checks before posting treat a missing value like a blank one.
QString Frm汽配进货审核::field(const QString& column) const {
    if (!current_ || current_->empty()) return {};
    const int k = current_->columnIndex(column);
    return k < 0 ? QString() : ValueText(current_->rows[0][std::size_t(k)]);
}

// Both caches are emptied before the read, so an id of 0, a vanished document or a failed query
// leaves an empty lines grid and never the lines of the previous document.
void Frm汽配进货审核::showLines(qint64 id) {
    current_.reset();
    lines_ = {};
    if (id != 0 && car_) {
        try {
            current_ = purchasing::PurchaseDocuments::Header(*car_, id);
            if (current_) lines_ = purchasing::PurchaseDocuments::Lines(*car_, id, lineColumns());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    {
        // While the grid is being filled its row change would look up stock for a half-prepared
        // row; the handler is therefore held off and called once at the end, when the marks are in
        // place.
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        MSFlexGrid2->bind(lineColumns(), lines_.rows);
    }
    // Binding was given the raw column names, so the renamable captions have to be written after
    // it.
    ShowItemName();
    if (lines_.empty()) return;
    // The picture column is what the operator sees; the column beside it has width 0 and carries
    // the mark itself. Each filling starts with all marks at "0", so marks do not carry over from
    // one document to the next.
    for (int c : {kLineMarkPicture, kLineMark}) MSFlexGrid2->setTextMatrix(0, c, QStringLiteral("选中"));
    MSFlexGrid2->setColWidthTwips(kLineMarkPicture, 5 * charWidth());
    MSFlexGrid2->setColWidthTwips(kLineMark, 0);
    setMarks(QStringLiteral("0"));
    ShowColor();
    MSFlexGrid2->setRow(1);
    MSFlexGrid2_RowColChange();
}

// ---- the lines ----

int Frm汽配进货审核::lineColumn(const QString& column) const { return int(lineColumns().indexOf(column)); }

// Takes the grid's row number, where 1 is the first line and 0 the heading. Outside the lines, or
// for an unknown column, it gives an invalid QVariant, which converts to 0 as a number and so
// reads as no id.
QVariant Frm汽配进货审核::lineValue(int lineRow, const QString& column) const {
    const int k = lineColumn(column);
    if (k < 0 || lineRow < 1 || lineRow > int(lines_.size())) return {};
    return lines_.rows[std::size_t(lineRow - 1)][std::size_t(k)];
}

// The range test keeps the heading row out; a cell whose number is not 1 counts as unmarked.
bool Frm汽配进货审核::marked(int lineRow) const {
    return lineRow >= 1 && lineRow <= int(lines_.size()) && NumbersEqual(JetVal(MSFlexGrid2->textMatrix(lineRow, kLineMark)), 1);
}

// Returns the 编号 of the marked lines in grid order. Take the list before a reload, which puts
// every mark back to "0".
std::vector<qint64> Frm汽配进货审核::markedLines() const {
    std::vector<qint64> ids;
    for (int r = 1; r <= int(lines_.size()); ++r)
        if (marked(r)) ids.push_back(lineValue(r, QStringLiteral("编号")).toLongLong());
    return ids;
}

// Changes only the hidden text; call ShowColor afterwards to bring the pictures into line with it.
void Frm汽配进货审核::setMarks(const QString& mark) {
    for (int r = 1; r <= int(lines_.size()); ++r) MSFlexGrid2->setTextMatrix(r, kLineMark, mark);
}

// The posted picture comes from lines_ as last read and the selection picture from the hidden
// mark, so a change in the database shows only after the lines are read again.
void Frm汽配进货审核::ShowColor() {
    for (int r = 1; r <= int(lines_.size()); ++r) {
        MSFlexGrid2->setTextMatrix(r, kLineAudited, {});
        MSFlexGrid2->setCellPicture(r, kLineAudited, goods::PostedMark(StoredYes(lineValue(r, QStringLiteral("审核")))));
        MSFlexGrid2->setTextMatrix(r, kLineMarkPicture, {});
        MSFlexGrid2->setCellPicture(r, kLineMarkPicture, goods::PostedMark(marked(r)));
    }
}

void Frm汽配进货审核::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

// Highlights the current row through the mark column, or column 0 alone when the grid has no
// lines.
void Frm汽配进货审核::Adjst2() { MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, lines_.empty() ? 0 : kLineMark); }

// Looks up the stock record by 库编号 on each call. A line without such an id, a record that is not
// found or a failed read clears the panel, so it cannot go on showing the previous item's stock.
void Frm汽配进货审核::MSFlexGrid2_RowColChange() {
    const int r = MSFlexGrid2->row();
    if (lines_.empty() || r < 1 || r > int(lines_.size())) return;
    // The stock as it stands now, not as it stood when the window opened.
    std::optional<goods::StockRow> stock;
    const qint64 stockId = lineValue(r, QStringLiteral("库编号")).toLongLong();
    if (stockId != 0 && car_) {
        try {
            stock = goods::FindItem(*car_, stockId);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    statusBar()->setPanelText(2, stock ? '<' + stock->text(QStringLiteral("名称")) + QStringLiteral(">库存数为") +
                                             NumberText(stock->number(QStringLiteral("数量")))
                                       : QString());
    Adjst2();
}

// The two flags are independent: with one posted and one unposted line marked, both commands are
// enabled.
void Frm汽配进货审核::SetCheckButton() {
    if (lines_.empty()) return;
    bool open = false, posted = false;
    for (int r = 1; r <= int(lines_.size()); ++r) {
        if (!marked(r)) continue;
        (StoredYes(lineValue(r, QStringLiteral("审核"))) ? posted : open) = true;  // an empty 审核: not posted
    }
    SmartNetXpButton审核->setEnabled(open);
    SmartNetXpButton审核反入库->setEnabled(posted);
}

// The hidden mark has to change first, since both the pictures and the buttons are worked out from
// it.
void Frm汽配进货审核::toggle(int lineRow) {
    MSFlexGrid2->setTextMatrix(lineRow, kLineMark, marked(lineRow) ? QStringLiteral("0") : QStringLiteral("1"));
    ShowColor();
    SetCheckButton();
}

void Frm汽配进货审核::MSFlexGrid2_Space() {
    if (lines_.empty()) return;
    // The row and scroll position are noted before the toggle, which goes over all lines, and put
    // back after it so the operator's place is kept.
    const int row = MSFlexGrid2->row(), top = MSFlexGrid2->topRow();
    toggle(row);
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setTopRow(top);
    MSFlexGrid2_RowColChange();
    MSFlexGrid2->setFocus();
}

// Only a click on the mark picture of a real line toggles; clicks on the heading or on other
// columns leave the marks alone.
void Frm汽配进货审核::MSFlexGrid2_MouseDown(int row, int col) {
    if (lines_.empty() || col != kLineMarkPicture || row < 1 || row > int(lines_.size())) return;
    const int top = MSFlexGrid2->topRow();
    MSFlexGrid2_RowColChange();
    toggle(row);
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setTopRow(top);
    MSFlexGrid2_RowColChange();
}

void Frm汽配进货审核::MSFlexGrid2_Escape() { MSFlexGrid1->setFocus(); }

void Frm汽配进货审核::MSFlexGrid1_Enter() { MSFlexGrid2->setFocus(); }

void Frm汽配进货审核::SmartNetXpButton全部_Click() { markAll(QStringLiteral("1")); }

void Frm汽配进货审核::SmartNetXpButton全部取消_Click() { markAll(QStringLiteral("0")); }

// Marks or clears posted and unposted lines alike; which command may then run is left to
// SetCheckButton.
void Frm汽配进货审核::markAll(const QString& mark) {
    if (lines_.empty()) {
        MSFlexGrid2_RowColChange();
        MSFlexGrid2->setFocus();
        return;
    }
    setMarks(mark);
    ShowColor();
    SetCheckButton();
    MSFlexGrid2_RowColChange();
    MSFlexGrid1->setFocus();
}

// ---- posting, reversal, split ----

void Frm汽配进货审核::ending() {
    // Running the document's row change again leads back to showLines, which reads the lines
    // afresh and clears the marks.
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// Tests in turn for goods, a warehouse, a document not yet posted and the operator's right before
// it asks for confirmation. Each way out passes through ending(), so even a refusal or a No resets
// the marks.
void Frm汽配进货审核::SmartNetXpButton审核_Click() {
    if (listed() == 0 || lines_.empty()) {
        Tell(purchasing::kNoGoodsMessage);
        return ending();
    }
    if (field(QStringLiteral("仓库")).trimmed().isEmpty()) {
        Tell(purchasing::kNoWarehouseMessage);
        return ending();
    }
    if (StoredYes(field(QStringLiteral("入库")))) return ending();  // posted already: nothing to say
    if (!HasRight(QStringLiteral("汽配审核"))) {
        Tell(purchasing::kNoPostRightMessage);
        return ending();
    }
    if (!Ask(QStringLiteral("是否确认当前定义的入库商品?"), QStringLiteral("入库确认"))) return ending();
    // Logged on confirmation, before the attempt, so an entry also stands for a posting that is
    // then refused or fails.
    WriteActionLog(field(QStringLiteral("类型")) + QStringLiteral("单入库,单号是") + field(QStringLiteral("采购单号")));
    // Place, document id and marked lines are all taken now, because the steps below can reload
    // both grids.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    const qint64 id = currentId();
    const std::vector<qint64> lines = markedLines();
    std::vector<purchasing::ReturnAnswer> answers;
    purchasing::AuditResult done;
    try {
        // A return line that would take more than the stock is asked about, then the run is tried again.
        for (done = ReceivingAudit::Post(id, lines); done.status == AuditStatus::Ask;
             done = ReceivingAudit::Post(id, lines, answers))
            answers.push_back({done.question->lineId, done.question->stock,
                               Ask(done.question->text, QStringLiteral("删除确认"))});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (!done.message.isEmpty() && done.status != AuditStatus::Done) Tell(done.message);
    // Once the whole document counts as posted the list itself is read again, which opens it on
    // its last page; keepPlace therefore has to follow.
    if (done.documentPosted) Relist();
    keepPlace(row, top);
    ending();
}

// The reversal is checked before the operator is asked. A refusal up to that point returns
// directly and leaves the marks as they were set, whereas a No to the question goes through
// ending() and clears them.
void Frm汽配进货审核::SmartNetXpButton审核反入库_Click() {
    if (!HasRight(QStringLiteral("汽配作废"))) {
        PlayAlertSound();
        Tell(purchasing::kNoReverseRightMessage);
        return;
    }
    const qint64 id = currentId();
    if (id == 0) return;
    const std::vector<qint64> lines = markedLines();
    try {
        const purchasing::AuditResult check = ReceivingAudit::CheckReversal(id, lines);
        if (!check.done()) {
            Tell(check.message);
            return;
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    if (!Ask(QStringLiteral("是否确认当前定义的反入库商品?"), QStringLiteral("出库确认"))) return ending();
    WriteActionLog(field(QStringLiteral("类型")) + QStringLiteral("单反入库,单号是") + field(QStringLiteral("采购单号")));
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    try {
        // Tested again with the writes: the stock may have moved since the question.
        const purchasing::AuditResult done = ReceivingAudit::Reverse(id, lines);
        if (!done.done()) Tell(done.message);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    keepPlace(row, top);
    ending();
}

// Splits the current line at a quantity that must lie strictly between 0 and what the line holds:
// from a line of 10, an entry of 4 is accepted, while 10 and 0 are refused. A line of 1 or less is
// passed over without a message.
void Frm汽配进货审核::ModifyNo() {
    if (lines_.empty()) return;
    const int r = MSFlexGrid2->row();
    const double had = lineValue(r, QStringLiteral("数量")).toDouble();
    if (CompareNumbers(had, 1) <= 0) return;
    // The input window communicates through shared variables: prompt and default have to be set
    // before it runs, and InputOK and InputResult are read straight after.
    InputPrompt = QStringLiteral("请输入库数量");
    InputDefault = NumberText(had);
    Frm输入::Run();
    if (!InputOK || InputResult.trimmed().isEmpty()) return;
    const std::optional<double> qty = LeadingFieldNumber(InputResult, QStringLiteral("入库数量"));
    if (!qty) return;
    const auto refuse = [this](const QString& message) {
        Tell(message);
        MSFlexGrid2_RowColChange();
        MSFlexGrid2->setFocus();
    };
    if (CompareNumbers(*qty, had) >= 0) return refuse(purchasing::kSplitTooLargeMessage);
    if (CompareNumbers(*qty, 0) <= 0) return refuse(purchasing::kSplitNotPositiveMessage);
    try {
        const purchasing::AuditResult done = ReceivingAudit::Split(lineValue(r, QStringLiteral("编号")).toLongLong(), *qty);
        if (!done.done()) Tell(done.message);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failure too, so the grid shows what is stored and not what was asked for.
    Grid_RowColChange();
    MSFlexGrid2->setFocus();
}

// ---- lookups, widths, closing ----

void Frm汽配进货审核::SmartNetXpButton库存数量_Click() {
    if (lines_.empty()) return ending();
    const int r = MSFlexGrid2->row();
    showStockSpread(ValueText(lineValue(r, QStringLiteral("编码"))), ValueText(lineValue(r, QStringLiteral("名称"))));
}

int Frm汽配进货审核::charWidth() const {
    // A digit's width: in this font a "-" is too narrow for a whole date or amount.
    return ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
}

// Sets every column to 0 first, so one that is neither in the saved tables nor sized below stays
// hidden. Dates, amounts and counts are sized in digits: with a digit 100 twips wide, the date
// column gets 1100. A failed load of the saved widths is told and the sizing goes on.
void Frm汽配进货审核::SetShow() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    const int w = charWidth();
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const Saved& s : kDocSaved) MSFlexGrid1->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColCount, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColPosted, 5 * w);
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) MSFlexGrid2->setColWidthTwips(c, 0);
    for (const Saved& s : kLineSaved) MSFlexGrid2->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    MSFlexGrid2->setColWidthTwips(kLineQty, 600);
    MSFlexGrid2->setColWidthTwips(kLineAudited, 600);
    MSFlexGrid2->setColWidthTwips(kLineMarkPicture, 5 * w);
    // The natural widths that Layout works from: 500 twips plus the visible columns. They must be
    // summed again whenever a width changes, which is why Form_Resize follows SetShow in the
    // handlers.
    docWidth_ = linesWidth_ = 500;
    for (int c = 1; c <= kDocLast; ++c) docWidth_ += MSFlexGrid1->colWidthTwips(c);
    for (int c = 1; c <= kLineMarkPicture - 1; ++c) linesWidth_ += MSFlexGrid2->colWidthTwips(c);
    linesWidth_ += 5 * w;
}

// Reads the widths from the grids as they stand now, so columns the operator has dragged are kept.
// It has to come before SetShow, which overwrites them.
void Frm汽配进货审核::SaveWidth() {
    for (const Saved& s : kDocSaved) KeepGoodsWidth(s.entry, MSFlexGrid1->colWidthTwips(s.col));
    for (const Saved& s : kLineSaved) KeepGoodsWidth(s.entry, MSFlexGrid2->colWidthTwips(s.col));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm汽配进货审核::SmartNetXpButton宽度_Click() {
    // Stored first so that the dialog works on the widths now on screen; only an accepted change
    // sets the columns anew.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    Form_Resize();
    ending();
}

void Frm汽配进货审核::SmartNetXpButton返回_Click() {
    SaveWidth();
    hide();
    accept();
}

// Saving before SetShow keeps the dragged widths of the saved columns, while the computed columns
// return to their digit-based size.
void Frm汽配进货审核::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

void Frm汽配进货审核::Layout(int W, int, int) {
    // Each grid at its natural width, centred, and never wider than the window allows.
    const auto place = [](ui::FlexGrid* g, int left, int width) {
        g->setGeometry(ui::TwipsToPixelsX(left), g->y(), ui::TwipsToPixelsX(width), g->height());
    };
    const int lw = std::max(0, std::min(linesWidth_, W - 400));
    place(MSFlexGrid2, W / 2 - lw / 2, lw);
    const int left = ui::PixelsToTwipsX(MSFlexGrid1->x());
    if (left + docWidth_ + 400 > W) place(MSFlexGrid1, 100, std::max(0, W - 400));
    else place(MSFlexGrid1, std::max(100, W / 2 - docWidth_ / 2), docWidth_);
    // Seven buttons share the bar, each step held between 900 and 1600 twips. A width of 10000
    // gives (10000 - 330) / 7 = 1381, and 13500 gives 1881, cut to 1600.
    const int step = std::min(1600, std::max(900, (W - 330) / 7));
    int x = 100;
    for (ui::XpButton* b : Frame2->findChildren<ui::XpButton*>()) {
        b->setGeometry(ui::TwipsRect(x, 100, step - 60, kBarHeight - 200));
        x += step;
    }
}
