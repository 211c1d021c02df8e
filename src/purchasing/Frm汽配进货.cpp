/*
 * Lists the purchase documents of one mode in a paged grid, shows the lines of the current one
 * below it, and starts editing, import, posting, reversal, payment and printing. SetSQL turns the
 * pickers and the posted filter into a query and relistAt binds its pages; showLines then reads
 * the current document's header into current_, sets the buttons by its state and has SetMX fill
 * lines_. Other windows receive their input and give their answer through shared variables such as
 * DocId, ConfirmOK and DataChanged, so these are set just before OpenWindow and read just after.
 * Handlers commonly finish with ending(), which brings buttons and lines back in step with the
 * current row.
 */
#include "purchasing/Frm汽配进货.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/States.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "purchasing/DocumentView.h"
#include "purchasing/PaymentRecords.h"

#include <algorithm>
#include <limits>

using purchasing::PurchaseDocuments;

namespace {
// Both keys are the same in every mode, so the start date and filter left by one mode are what the
// next one opens with.
const QString kStartKey = QStringLiteral("采购入库开始日期");
const QString kFlagKey = QStringLiteral("采购入库入库标志");
// The row the receipts keep, from which each other mode's own row starts.
const QString kSharedWidthKey = QStringLiteral("采购入库");
// The page size serves the first page, the later pages and the test for a full page in relistAt,
// which must all agree.
constexpr int kPageRows = 200;
// kButtons has to equal the number of buttons made in Frame1, as Layout divides the bar's width by
// it.
constexpr int kGridTop = 1340, kFrameHeight = 600, kButtons = 12;
constexpr Colour kIdleDocuments = 0xE0E0E0;  // the documents grid without the focus, whatever the settings

// Documents grid columns (进库表 in table order from column 1).
constexpr int kColType = 2, kColOrderNo = 3, kColDocNo = 4, kColSupplier = 5, kColDate = 6, kColWarehouse = 7,
              kColCount = 9, kColQty = 10, kColSubtotal = 11, kColPosted = 15, kColSummary = 19, kColRemark = 20;
constexpr int kDocLastMarked = 20;
// Lines grid columns (进货明细 in table order from column 1).
constexpr int kLineCode = 3, kLineName = 5, kLineStockId = 14, kLinePrice = 13, kLineTax = 17, kLineTaxPrice = 18,
              kLineAudited = 20, kLineShelfLife = 21;
// Row marking runs from column 0 to this one, so 仓库 and 尺码定义 in columns 24 and 25 stay outside it.
// A column number is the place in DocumentLineColumns counted from 1, because column 0 is the
// grid's own.
constexpr int kLineLastMarked = 23;
const QString kPostedHelp = QStringLiteral(" 回车:结帐     F1:帮助     空格:切换窗口     ESC:返回");
const QString kUnpostedHelp = QStringLiteral("回车:编辑     F1:帮助     空格:切换窗口     ESC:返回");
const QString kLinesHelp = QStringLiteral("F1:帮助     空格:切换窗口     回车:库存分布     ESC:返回");

using Saved = GoodsWidthColumn;
// The lines grid's columns of saved width, centred ones marked.
constexpr Saved kLineSaved[] = {{3, "编码"}, {4, "型号"}, {5, "名称"}, {6, "规格"}, {7, "品牌"}, {8, "车型"},
                                {10, "产地"}, {12, "单位"}, {21, "保质期"}, {22, "颜色"}, {23, "明细备注"}};
constexpr Saved kLineCentred[] = {{7, "品牌"}, {8, "车型"}, {12, "单位"}, {10, "产地"}, {22, "颜色"}};
// Headings from the renamable captions: column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {12, 7}};


}  // namespace

void Frm汽配进货::Run() { ui::RunLoaded<Frm汽配进货>(); }

// DocMode must hold the wanted mode before the window is built: the caption and mode_ are both
// taken from it here. mode_ points into the constant table of Mode, so nothing has to be freed.
Frm汽配进货::Frm汽配进货()
    : PagedListWindow("Frm汽配进货", purchasing::Mode(DocMode).windowCaption,
                      {.gridTop = kGridTop,
                       .gridRightMargin = 660,
                       .areaMargin = 560,
                       .lastMarked = kDocLastMarked,
                       .idColumn = 1,
                       .focusedSelection = true,
                       .linesHeight = 2700}),
      mode_(&purchasing::Mode(DocMode)) {
    resize(ui::TwipsToPixelsX(15000), ui::TwipsToPixelsY(10200));
    Frame1 = makeButtonBar(
        "Frame1",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton订单输入, "SmartNetXpButton订单输入", "导入(&K)",
          [this] { SmartNetXpButton订单输入_Click(); }},
         {&SmartNetXpButton入库, "SmartNetXpButton入库", "入库(&R)", [this] { SmartNetXpButton入库_Click(); }},
         {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
         {&SmartNetXpButton结帐, "SmartNetXpButton结帐", "结帐(&C)", [this] { SmartNetXpButton结帐_Click(); }},
         {&SmartNetXpButton查询, "SmartNetXpButton查询", "查询(&F)", [this] { SmartNetXpButton查询_Click(); }},
         {&SmartNetXpButton历史, "SmartNetXpButton历史", "历史(&H)", [this] { SmartNetXpButton历史_Click(); }},
         {&SmartNetXpButton库存查询, "SmartNetXpButton库存查询", "库存(&L)",
          [this] { SmartNetXpButton库存查询_Click(); }},
         {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
         {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame2 = makeQueryFrame("Frame2", QString(), kFrameHeight);
    Label1 = ui::NewLabel("Label1", "采购单表", Frame2, ui::TwipsRect(160, 150, 2800, 360));
    QFont heading = Label1->font();
    heading.setPointSize(heading.pointSize() + 3);
    heading.setBold(true);
    Label1->setFont(heading);
    std::tie(Label3, DTPicker开始, Label2, DTPicker结束) = NewPeriodPickers(
        Frame2, "Label3", "Label2",
        {{3000, 190, 800, 300}, {3930, 140, 1600, 360}, {5730, 190, 800, 300}, {6660, 140, 1600, 360}});
    Opt入库 = ui::NewOption("Opt入库", "入库", Frame2, ui::TwipsRect(8400, 170, 850, 300));
    Opt未入库 = ui::NewOption("Opt未入库", "未入库", Frame2, ui::TwipsRect(9400, 170, 1050, 300));
    Opt所有 = ui::NewOption("Opt所有", "所有", Frame2, ui::TwipsRect(10600, 170, 850, 300));

    // One column more than the fields, for the grid's own column 0.
    makeGrid()->setCols(int(purchasing::DocumentColumns().size()) + 1);
    MSFlexGrid2 = makeLinesGrid("MSFlexGrid2");
    MSFlexGrid2->setCols(int(purchasing::DocumentLineColumns().size()) + 1);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };

    useGridKeys([this] { MSFlexGrid1_Enter(); }, [this] { SmartNetXpButton退出_Click(); });
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_Enter(); };
    MSFlexGrid1->onPageError = [](const std::exception& e) { ShowDbError(e); };
    setFieldKey(MSFlexGrid1, Qt::Key_Space, [this] { MSFlexGrid1_Space(); });
    OnGridEnterEscape(MSFlexGrid2, [this] { FenBu(); }, [this] { SmartNetXpButton退出_Click(); });
    setFieldKey(MSFlexGrid2, Qt::Key_Space, [this] { MSFlexGrid2_Space(); });
    setHelpLine(MSFlexGrid2, kLinesHelp, 2);

    for (QRadioButton* o : {Opt入库, Opt未入库, Opt所有})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { Opt_Click(); });
    for (ui::DatePicker* d : {DTPicker开始, DTPicker结束})
        QObject::connect(d, &QDateEdit::dateChanged, this, [this] {
            // Form_Load sets both pickers, and each change would otherwise list the documents
            // before the connection is open.
            if (!loading_) SetSQL();
        });
    setTabOrder(MSFlexGrid1, MSFlexGrid2);
}

void Frm汽配进货::Form_Load() {
    // Held until the end of the load: while it is set, picker and filter changes do not list, and
    // Layout only places the controls.
    const ScopedFlag loading(loading_);
    LoadLooks(MainWindowState == 2);
    MSFlexGrid1->setFocusColours(GridColor, kIdleDocuments, ListSelFocused, ListSelIdle);
    for (QRadioButton* o : {Opt入库, Opt未入库, Opt所有}) ui::SetBackColor(o, AreaColor);
    usePanels(3, {{QString(), 20}, {QString(), 6000}, {QString(), 7000}});
    setHelpTopic(mode().helpTopic);
    setHelpTopic(MSFlexGrid1, mode().helpTopic);
    setHelpTopic(MSFlexGrid2, mode().helpTopic);

    DTPicker结束->setValue(QDate::currentDate());
    const QDate start = ReadDateText(GetStateDate(kStartKey));
    // Without a readable stored date the period is today alone, since the end date is today on
    // each opening.
    DTPicker开始->setValue(start.isValid() ? start : QDate::currentDate());
    // This may be null when the file cannot be opened; the reads through car_ below test it first,
    // and the list then stays empty.
    car_ = OpenOrTell(CarDbPath());

    // The list opens on the remembered filter; the resize handler selects it again.
    const std::int16_t flag = GetStateInt(kFlagKey);
    (flag == 1 ? Opt入库 : flag == 2 ? Opt未入库 : Opt所有)->setChecked(true);
    Label1->setText(mode().caption);
    setWindowTitle(mode().windowCaption);
    SetSQL();
    SetCanSu();
}

purchasing::ListQuery Frm汽配进货::query() const {
    purchasing::ListQuery q;
    q.mode = mode().mode;
    q.from = DTPicker开始->value();
    q.to = DTPicker结束->value();
    q.posted = Opt入库->isChecked()     ? purchasing::PostedFilter::Posted
               : Opt未入库->isChecked() ? purchasing::PostedFilter::Unposted
                                        : purchasing::PostedFilter::All;
    return q;
}

void Frm汽配进货::Relist() { relistAt(1); }

// Binds the list afresh with current as its wanted row. The query is copied into listed_ and into
// the page readers, so pages fetched later still belong to the list that was counted, even if a
// picker has moved since. Clearing shownId_ makes the next showLines read the document again
// although its id may be the same.
void Frm汽配进货::relistAt(int current) {
    listed_ = query();
    shownId_.reset();
    auto c = car_;
    const purchasing::ListQuery q = listed_;
    ui::FlexGrid* grid = MSFlexGrid1;
    // The first page read with the count when it holds the current row: a short list is read in one.
    bindList(
        purchasing::DocumentColumns(), kPageRows,
        [c, q, current](PageRows& page, int&) {
            if (!c) return 0;
            int count = 0;
            // With 150 documents the first page returns 150 rows, which is the whole count. A full
            // page of 200 may have more behind it, so Count is asked. A wanted row beyond 200
            // skips the first page and only counts.
            if (current <= kPageRows) {
                page = PurchaseDocuments::Page(*c, q, 0, kPageRows).rows;
                count = int(page.size());
            }
            if (current > kPageRows || count == kPageRows) count = PurchaseDocuments::Count(*c, q);
            return count;
        },
        [c, q](int p) { return c ? PurchaseDocuments::Page(*c, q, p, kPageRows).rows : PageRows{}; },
        [grid](int first, PageRows& rows) { goods::MarkPage(grid, first, rows, kColPosted, {kColSubtotal}); },
        current);
    // Headings that differ by mode are written after the list is bound to the plain column names.
    ShowColor();
}

// The position counts from 0, so callers show row p + 1; -1 means not in the list or not readable.
// It is sought in listed_, the query on screen, not in what the pickers say now.
int Frm汽配进货::positionOf(qint64 id) {
    if (!car_) return -1;
    try {
        return PurchaseDocuments::PositionOf(*car_, listed_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return -1;
    }
}

void Frm汽配进货::SetSQL() {
    // The largest int stands for the last row and, being above kPageRows, makes relistAt count
    // without reading the first page.
    relistAt(std::numeric_limits<int>::max());  // shown at its end
    SmartNetXpButton订单输入->setEnabled(mode().imports);
    SmartNetXpButton订单输入->setText(QStringLiteral("导入(&K)"));
    if (!mode().settles) SmartNetXpButton结帐->setEnabled(false);
    // A mode that lists only unposted documents has no use for the posted filter, so its three
    // options are hidden.
    for (QRadioButton* o : {Opt入库, Opt未入库, Opt所有}) o->setVisible(!mode().unpostedOnly);
    Opt入库->setText(mode().postedCaption);
    Opt未入库->setText(mode().unpostedCaption);
    SmartNetXpButton入库->setText(mode().postButton);
    SmartNetXpButton查询->setText(QStringLiteral("查询(&F)"));
    SetLastLine();
    setTabOrder(MSFlexGrid1, MSFlexGrid2);
    Grid_RowColChange();
    // During the load the window is not yet visible, and the focus is left alone.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Only the delete button depends on this; showLines passes false for a posted or missing document.
void Frm汽配进货::SetFlag(bool enabled) { SmartNetXpButton删除->setEnabled(enabled); }

// Writes the headings that differ by mode and centres five columns; no colours are set here. An
// empty text restores the column's own name, found at col - 1 because the grid counts from column
// 1. In mode 6, column 5 reads 调入仓库, as a transfer keeps its receiving warehouse in 供应商.
void Frm汽配进货::ShowColor() {
    const auto heading = [this](int col, const QString& own) {
        MSFlexGrid1->setTextMatrix(0, col, own.isEmpty() ? purchasing::DocumentColumns()[col - 1] : own);
    };
    const bool transfer = mode().mode == 6;
    heading(kColPosted, mode().mode == 3 ? QStringLiteral("出库") : QString());
    heading(kColSupplier, transfer ? QStringLiteral("调入仓库") : QString());
    heading(kColWarehouse, transfer ? QStringLiteral("调出仓库") : QString());
    heading(kColDocNo, transfer ? QStringLiteral("调拨单号") : QString());
    for (int c : {kColType, kColDate, kColWarehouse, kColCount, kColQty}) MSFlexGrid1->setColAlignmentCode(c, 3);
}

void Frm汽配进货::SetLastLine() {
    if (listed() == 0) return;
    MSFlexGrid1->setRow(listed());
    // Leaves up to ten rows in view above the last one: 50 documents give top row 40, while 11 or
    // fewer give row 1.
    MSFlexGrid1->setTopRow(std::max(1, listed() - 10));
}

// Reads the header held in current_, not the grid; with no document or an unknown column the text
// is empty.
QString Frm汽配进货::field(const QString& column) const {
    if (!current_ || current_->empty()) return {};
    const int k = current_->columnIndex(column);
    return k < 0 ? QString() : ValueText(current_->rows[0][std::size_t(k)]);
}

// With no document or no 入库 column the answer is no, so callers that must tell the cases apart
// test listed() or current_ first.
bool Frm汽配进货::posted() const {
    if (!current_ || current_->empty()) return false;
    const int k = current_->columnIndex(QStringLiteral("入库"));
    return k >= 0 && StoredYes(current_->rows[0][std::size_t(k)]);
}

// Brings buttons, help text and lines in step with document id; 0 stands for none. Repeated calls
// with the same id return at once, so code that needs a fresh read resets shownId_ beforehand.
void Frm汽配进货::showLines(qint64 id) {
    if (shownId_ == id) return;
    // Noted before the read, so a document that fails to load is reported once and not again at
    // each call.
    shownId_ = id;
    current_.reset();
    if (id != 0 && car_) {
        try {
            current_ = PurchaseDocuments::Header(*car_, id);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // A missing document and a failed read end alike: delete, print and settle go off and the
    // lines grid is emptied.
    if (!current_ || current_->empty()) {
        current_.reset();
        SetFlag(false);
        SmartNetXpButton打印->setEnabled(false);
        SmartNetXpButton结帐->setEnabled(false);
        SetMX();
        return;
    }
    SmartNetXpButton打印->setEnabled(true);
    if (posted()) {
        // A posted document can be settled or reversed but not deleted; the post button now offers
        // the reversal, as SmartNetXpButton入库_Click calls reverse for it.
        SetFlag(false);
        SmartNetXpButton结帐->setEnabled(true);
        statusBar()->setPanelText(2, kPostedHelp);
        SmartNetXpButton入库->setText(purchasing::kReverseCaption);
    } else {
        SetFlag(true);
        const purchasing::DocumentKind* kind = purchasing::FindKind(field(QStringLiteral("类型")));
        SmartNetXpButton入库->setText(kind ? kind->postCaption() : QStringLiteral("入库(&R)"));
        // Orders are never posted themselves, so the button goes dead for them. A 类型 missing from
        // the table keeps it enabled under the plain caption.
        SmartNetXpButton入库->setEnabled(!(kind && kind->isOrder()));
        SmartNetXpButton结帐->setEnabled(false);
        statusBar()->setPanelText(2, kUnpostedHelp);
    }
    // Has to follow the branches above, because the posted branch enables the button without
    // looking at the mode.
    if (!mode().settles) SmartNetXpButton结帐->setEnabled(false);
    SetMX();
    Adjst2();
}

// Reads the lines of current_ and shows them. lines_ is emptied first, so a failed read leaves an
// empty grid rather than the previous document's lines.
void Frm汽配进货::SetMX() {
    lines_ = {};
    if (current_ && car_) {
        try {
            lines_ = PurchaseDocuments::Lines(*car_, currentId(), purchasing::DocumentLineColumns());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    {
        // Binding moves the grid's row, and the handler would look up stock for it each time. It
        // is off only within this block and is called once by hand at the end.
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        ShowColor2();
    }
    ShowItemName();
    if (lines_.empty()) return;
    MSFlexGrid2->setRow(1);
    for (const Saved& s : kLineCentred)
        if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid2->setColAlignmentCode(s.col, 3);
    MSFlexGrid2_RowColChange();
}

void Frm汽配进货::ShowColor2() {
    // The lines as one held page, marked and formatted as it is shown: no item per cell.
    const int n = int(lines_.size());
    ui::FlexGrid* grid = MSFlexGrid2;
    // The page size is at least 1, so an empty document does not ask for pages of no rows.
    MSFlexGrid2->bindPaged(purchasing::DocumentLineColumns(), n, std::max(n, 1), [grid, rows = lines_.rows](int p) {
        if (p != 0) return std::vector<std::vector<QVariant>>{};
        // MarkPage changes this copy; the rows held by the reader stay raw, so a page asked for
        // again is not formatted twice.
        auto shown = rows;
        goods::MarkPage(grid, 1, shown, kLineAudited, {kLinePrice});
        return shown;
    });
}

void Frm汽配进货::ShowItemName() {
    // Written after ShowColor2 has bound the grid, since these captions replace the plain column
    // names.
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    MSFlexGrid2->setTextMatrix(0, kLineShelfLife, ItemCaption12);
}

void Frm汽配进货::Adjst2() {
    // With no lines only column 0 is marked.
    MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, lines_.empty() ? 0 : kLineLastMarked);
}

// Shows in panel 3 what the line's stock row holds now, not what the document recorded. The row is
// found through 库编号 in the grid's own cell; an id of 0, a missing row or a failed read clears the
// panel.
void Frm汽配进货::MSFlexGrid2_RowColChange() {
    const int r = MSFlexGrid2->row();
    if (lines_.empty() || r < 1 || r > int(lines_.size())) return;
    const qint64 stockId = MSFlexGrid2->textMatrix(r, kLineStockId).toLongLong();
    std::optional<goods::StockRow> stock;
    if (stockId != 0 && car_) {
        try {
            stock = goods::FindItem(*car_, stockId);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    statusBar()->setPanelText(3, stock ? QStringLiteral("[") + stock->text(QStringLiteral("仓库")) +
                                             QStringLiteral("]中<") + stock->text(QStringLiteral("名称")) +
                                             QStringLiteral(">库存数为") + NumberText(stock->number(QStringLiteral("数量")))
                                       : QString());
    Adjst2();
}

// Loads the mode's saved widths and applies them to both grids. Several handlers call it again
// after another window closes, because the loaded widths are shared between windows.
void Frm汽配进货::SetCanSu() {
    // Gives the mode its own row of widths, started from the receipts' row; the receipts
    // themselves use that row directly and need no copy.
    if (mode().widthKey != kSharedWidthKey) {
        try {
            AddGoodsWidthRow(mode().widthKey, kSharedWidthKey);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    const int w = LoadGoodsGridWidths(mode().widthKey, *MSFlexGrid1);
    ShowLineGridWidths(*MSFlexGrid2, kLineSaved, {11, kLinePrice, kLineTax, kLineTaxPrice, kLineAudited}, w);

    const bool orders = mode().mode == 1;
    // All columns are hidden first, so only those given a width below can be seen. A column wanted
    // in the list needs its own line here, and one in SaveCanSu if its width is to be kept.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    MSFlexGrid1->setColWidthTwips(kColType, LayoutGoodsWidth("单据类型"));
    // Orders show 订货单号 and the other modes 采购单号; both use the entry 单据编号, and SaveCanSu makes the
    // same choice.
    MSFlexGrid1->setColWidthTwips(orders ? kColOrderNo : kColDocNo, LayoutGoodsWidth("单据编号"));
    MSFlexGrid1->setColWidthTwips(kColSupplier, mode().lossOverflow ? 0 : LayoutGoodsWidth("客户名称"));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColWarehouse, LayoutGoodsWidth("单据仓库"));
    MSFlexGrid1->setColWidthTwips(kColCount, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColSubtotal, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColPosted, 5 * w);
    MSFlexGrid1->setColWidthTwips(kColSummary, LayoutGoodsWidth("摘要"));
    MSFlexGrid1->setColWidthTwips(kColRemark, LayoutGoodsWidth("备注"));
}

// The reverse of SetCanSu: it takes the widths as they stand in the grids and writes them to the
// mode's row. Handlers run it before SetCanSu, which would otherwise put back the older widths.
void Frm汽配进货::SaveCanSu() {
    KeepGoodsWidths(*MSFlexGrid2, kLineSaved);
    KeepGoodsWidth("单据类型", MSFlexGrid1->colWidthTwips(kColType));
    KeepGoodsWidth("单据编号", MSFlexGrid1->colWidthTwips(mode().mode == 1 ? kColOrderNo : kColDocNo));
    // In the loss and overflow mode the supplier column is hidden, and keeping its width would
    // store a 0.
    if (!mode().lossOverflow) KeepGoodsWidth("客户名称", MSFlexGrid1->colWidthTwips(kColSupplier));
    KeepGoodsWidth("单据仓库", MSFlexGrid1->colWidthTwips(kColWarehouse));
    KeepGoodsWidth("摘要", MSFlexGrid1->colWidthTwips(kColSummary));
    KeepGoodsWidth("备注", MSFlexGrid1->colWidthTwips(kColRemark));
    SaveGoodsGridWidths(mode().widthKey);
}

void Frm汽配进货::ValueDate() {
    const qint64 id = currentId();
    if (id == 0) return;
    try {
        PurchaseDocuments::ValueDate(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failure too, and leaves the list at row 1.
    Relist();
}

void Frm汽配进货::ending() {
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货::tell(const QStringList& messages) {
    for (const QString& m : messages) Tell(m);
}

// Enter and double click share this: a posted document goes to payment, an unposted one to the
// editor.
void Frm汽配进货::MSFlexGrid1_Enter() {
    if (listed() == 0) return;
    if (posted()) SmartNetXpButton结帐_Click();
    else SmartNetXpButton编辑_Click();
}

void Frm汽配进货::MSFlexGrid1_Space() { toLines(!lines_.empty()); }

void Frm汽配进货::MSFlexGrid2_Space() {
    MSFlexGrid1->setFocus();
    Grid_RowColChange();
}

void Frm汽配进货::Opt_Click() {
    if (!loading_) SetSQL();
}

void Frm汽配进货::selectRemembered() {
    const std::int16_t flag = GetStateInt(kFlagKey);
    QRadioButton* o = flag == 1 ? Opt入库 : flag == 2 ? Opt未入库 : Opt所有;
    if (o->isChecked()) return;
    // setChecked does not emit clicked, so the filter's handler is called by hand; nothing is
    // listed again when the option was already set.
    o->setChecked(true);
    Opt_Click();
}

std::optional<qint64> Frm汽配进货::openEditor(qint64 id, bool) {
    // The editor learns its document only from DocId, so this comes before the window opens.
    DocId = std::int32_t(id);
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm汽配进货单编辑"), QStringLiteral("采购单编辑"));
    return id;  // its totals are recomputed whatever it reports
}

void Frm汽配进货::SmartNetXpButton编辑_Click() {
    if (listed() == 0) {
        ending();
        return;
    }
    SaveCanSu();
    // Row, top row and id are taken before the editor opens, because Relist goes back to row 1 and
    // the current document may change with it.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    const qint64 id = currentId();
    openEditor(id, true);
    try {
        // Done after the editor closes and before Relist, so the list shows the recomputed totals.
        PurchaseDocuments::ValueDate(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Relist();
    keepPlace(row, top);
    ending();
}

void Frm汽配进货::SmartNetXpButton添加_Click() {
    // A new document is unposted and would not appear under the posted filter, so the filter is
    // widened first.
    if (Opt入库->isChecked()) {
        Opt所有->setChecked(true);
        SetSQL();
    }
    PurchaseDocuments::Added added;
    try {
        added = PurchaseDocuments::Add(mode().mode, CurWarehouse);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The id stays 0 after an error as well, so nothing is logged or opened for a document that
    // was not made.
    if (added.id == 0) {
        ending();
        return;
    }
    WriteActionLog(QStringLiteral("添加") + mode().newType + QStringLiteral("单,单号是") + added.number);
    MarkNewRow(QStringLiteral("进库表"), added.id);
    Relist();
    const int p = positionOf(added.id);
    if (p >= 0) {
        // The edit handler works on the current row, so the new document is made current first;
        // position 0 is row 1.
        showRow(p + 1, 0);
        SmartNetXpButton编辑_Click();
    } else {
        // Outside the period shown: the editor opens on it all the same.
        openEditor(added.id, false);
        try {
            PurchaseDocuments::ValueDate(added.id);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
        Relist();
    }
    SetLastLine();
    ending();
}

void Frm汽配进货::SmartNetXpButton删除_Click() {
    if (listed() == 0) return;
    // Copied while the document is still current: the question and the log below both use them,
    // and the second runs once the deletion is under way.
    const QString number = field(mode().numberColumn()), type = field(QStringLiteral("类型"));
    deleteCurrent([&](int) { return AskDelete(mode().deleteQuestion(number, type)); },
                  [&](qint64 id) {
                      WriteActionLog(QStringLiteral("删除") + type + QStringLiteral("单,单号是") + number);
                      try {
                          const auto outcome = PurchaseDocuments::Delete(id);
                          if (outcome == PurchaseDocuments::DeleteOutcome::AuditedLine ||
                              outcome == PurchaseDocuments::DeleteOutcome::Posted)
                              Tell(purchasing::kAuditedLineMessage);
                      } catch (const std::exception& e) {
                          ShowDbError(e);
                      }
                  });
}

void Frm汽配进货::SmartNetXpButton订单输入_Click() {
    if (!mode().imports) return;
    OrderPartnerId = 0;
    OrderPickMode = std::int16_t(mode().pickMode);
    // 0 means nothing picked; it is cleared here so that an earlier choice is not imported when
    // the picker is closed without one.
    PickedOrderId = 0;
    OpenWindow(QStringLiteral("Frm选择汽配采购订单"), QStringLiteral("选择采购订单"));
    SetCanSu();
    if (PickedOrderId == 0) {
        ending();
        return;
    }
    PurchaseDocuments::Imported imported;
    try {
        imported = PurchaseDocuments::Import(mode().mode, PickedOrderId, PickedOrderNo, CurWarehouse);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    tell(imported.messages);
    Relist();
    // A failed import, or one that lands outside the period shown, has no position, and the list
    // then goes to its last row.
    const int p = imported.id != 0 ? positionOf(imported.id) : -1;
    if (p >= 0) showRow(p + 1, 0);
    else SetLastLine();
    ending();
}

void Frm汽配进货::SmartNetXpButton入库_Click() {
    // The tests for goods and warehouse come before the choice, so they hold for posting and
    // reversal alike. The stored state then decides which of the two runs, not the button's
    // caption.
    if (listed() == 0 || lines_.empty()) {
        Tell(purchasing::kNoGoodsMessage);
    } else if (field(QStringLiteral("仓库")).trimmed().isEmpty()) {
        Tell(purchasing::kNoWarehouseMessage);
    } else if (posted()) {
        reverse(currentId());
    } else {
        post(currentId());
    }
    ending();
}

// Posts in two steps: PlanPost works out the result and any refusal, the user confirms, and Post
// receives that plan. A refusal is therefore told before the confirmation appears.
void Frm汽配进货::post(qint64 id) {
    if (!HasRight(QStringLiteral("汽配审核"))) {
        Tell(purchasing::kNoPostRightMessage);
        return;
    }
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    purchasing::PostResult plan;
    try {
        plan = PurchaseDocuments::PlanPost(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    if (!plan.done()) {
        tell(plan.messages);
        return;
    }
    DocId = std::int32_t(id);
    // Cleared first, so closing the confirmation without an answer counts as a no.
    ConfirmOK = false;
    OpenWindow(QStringLiteral("Frm汽配进货确认单"), QStringLiteral("商品入库确认单"));
    if (!ConfirmOK) return;
    purchasing::PostResult done;
    try {
        done = PurchaseDocuments::Post(id, &plan.plan);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    tell(done.messages);
    // Lists again even when posting failed, so the screen shows what is stored. The old row is
    // asked for directly, and keepPlace then restores the scroll position too.
    relistAt(row);
    keepPlace(row, top);
}

// Needs a right of its own, 汽配作废, not the one for posting. Payment is checked before the user is
// asked, and a failed check stops the reversal instead of counting as unpaid.
void Frm汽配进货::reverse(qint64 id) {
    if (!HasRight(QStringLiteral("汽配作废"))) {
        Tell(purchasing::kNoReverseRightMessage);
        return;
    }
    try {
        // A paid document is refused before the confirmation; the rest is tested with the stock.
        if (purchasing::PaymentRecords::IsPaid(id)) {
            Tell(purchasing::PaidMessage(field(QStringLiteral("采购单号"))));
            return;
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    DocId = std::int32_t(id);
    ConfirmOK = false;
    OpenWindow(QStringLiteral("Frm汽配进货确认单"), QStringLiteral("商品入库确认单"));
    if (!ConfirmOK) return;
    // Type and number come from current_, so they are read before relistAt starts a new list.
    WriteActionLog(field(QStringLiteral("类型")) + QStringLiteral("单反入库,单号是") + field(QStringLiteral("采购单号")));
    purchasing::PostResult done;
    try {
        done = PurchaseDocuments::Reverse(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    tell(done.messages);
    relistAt(row);
    keepPlace(row, top);
}

void Frm汽配进货::ppring() {
    DocId = std::int32_t(currentId());
    DocMode = std::int16_t(mode().mode);  // the printout's title and labels follow this list's mode
    OpenWindow(QStringLiteral("Frm汽配进货单打印"), QStringLiteral("商品进货单打印"));
}

void Frm汽配进货::SmartNetXpButton打印_Click() {
    MSFlexGrid1->setFocus();
    if (listed() > 0) {
        SaveCanSu();
        ppring();
    }
    ending();
}

void Frm汽配进货::SmartNetXpButton结帐_Click() {
    // The right is tested before the empty list, so a user without it is told so in either case.
    if (!HasRight(QStringLiteral("汽配结帐"))) {
        Tell(purchasing::kNoSettleRightMessage);
        ending();
        return;
    }
    if (listed() == 0) {
        ending();
        return;
    }
    DocId = std::int32_t(currentId());
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // The payment window reports a change through this flag; if it stays false the list is not
    // read again.
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm汽配进货单结帐"), QStringLiteral("采购付款"));
    if (DataChanged) Relist();
    SetCanSu();
    keepPlace(row, top);
    ending();
}

void Frm汽配进货::SmartNetXpButton查询_Click() {
    OpenWindow(mode().queryWindow, QStringLiteral("单据查询"));
    SetCanSu();
    // Forgets the document shown, so ending() reads it again in case it changed while the other
    // window was open.
    shownId_.reset();
    ending();
}

void Frm汽配进货::SmartNetXpButton历史_Click() {
    if (listed() > 0 && !lines_.empty()) {
        // The list's period goes over as ISO text together with the current document's supplier.
        PurListFilter = {DTPicker开始->value().toString(Qt::ISODate), DTPicker结束->value().toString(Qt::ISODate), {},
                         field(QStringLiteral("供应商")), 0};
        OpenWindow(QStringLiteral("Frm汽配进货明细清单"), QStringLiteral("采购明细清单"));
    }
    MSFlexGrid1->setFocus();
    Grid_RowColChange();
}

void Frm汽配进货::SmartNetXpButton库存查询_Click() {
    OpenWindow(QStringLiteral("Frm库存查询单独"), QStringLiteral("库存查询"));
    SetCanSu();
    shownId_.reset();
    ending();
}

void Frm汽配进货::SmartNetXpButton宽度_Click() {
    // Saved first, so the dialog starts from the columns as the user has dragged them; they are
    // applied again only when it reports a change.
    SaveCanSu();
    if (EditGoodsWidths(mode().widthKey)) SetCanSu();
    ending();
}

void Frm汽配进货::FenBu() {
    if (lines_.empty()) return;
    const int r = MSFlexGrid2->row();
    showStockSpread(MSFlexGrid2->textMatrix(r, kLineCode), MSFlexGrid2->textMatrix(r, kLineName));
}

void Frm汽配进货::SmartNetXpButton退出_Click() {
    SaveCanSu();
    // Form_Load and selectRemembered read this back, testing 1 and 2 and taking the rest as all.
    // The end date is not kept.
    SetStateInt(kFlagKey, Opt入库->isChecked() ? 1 : Opt未入库->isChecked() ? 2 : 3);
    SetState(kStartKey, DTPicker开始->value().toString(Qt::ISODate));
    hide();
    accept();
}

void Frm汽配进货::Form_DblClick() {
    SaveCanSu();
    SetCanSu();
    Form_Resize();
}


// Places the buttons, the period pickers and the filter options for a client width of W twips,
// then refreshes the list unless the window is still loading.
void Frm汽配进货::Layout(int W, int, int) {
    // The buttons share the bar's width.
    const int step = std::min(1160, std::max(700, (W - 130 - 200) / kButtons));
    int x = 100;
    // The buttons are placed in the order they were created, so the list in the constructor sets
    // their order on the bar.
    for (ui::XpButton* b : Frame1->findChildren<ui::XpButton*>()) {
        b->setGeometry(ui::TwipsRect(x, 100, step - 60, 400));
        x += step;
    }
    const int fw = std::max(0, W - frame().areaMargin), mid = fw / 2;
    const int pw = 1600, lw = 800;
    // Centres the period block but never starts it left of 3000, where it would run into the
    // heading. At W 15000, fw is 14440 and mid 7220, so the first label starts at 4540 and the end
    // picker at 8200.
    const int l3 = std::max(3000, mid - 150 - pw - 130 - lw);
    Label3->move(ui::TwipsToPixelsX(l3), Label3->y());
    DTPicker开始->move(ui::TwipsToPixelsX(l3 + lw + 130), DTPicker开始->y());
    Label2->move(ui::TwipsToPixelsX(l3 + lw + 130 + pw + 200), Label2->y());
    DTPicker结束->move(ui::TwipsToPixelsX(l3 + 2 * lw + 2 * 130 + pw + 200), DTPicker结束->y());
    // The options are placed from the right edge inwards: with fw 14440 they start at 13490, 12290
    // and 11290.
    const int all = fw - 100 - 850, notIn = all - 150 - 1050, in = notIn - 150 - 850;
    Opt所有->move(ui::TwipsToPixelsX(all), Opt所有->y());
    Opt未入库->move(ui::TwipsToPixelsX(notIn), Opt未入库->y());
    Opt入库->move(ui::TwipsToPixelsX(in), Opt入库->y());
    // Form_Load lists the documents and sets the widths itself, so only the placing above is
    // wanted until it ends.
    if (loading_) return;
    selectRemembered();
    SetCanSu();
    Grid_RowColChange();
}
