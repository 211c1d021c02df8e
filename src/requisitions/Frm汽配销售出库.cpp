/*
 * Lists the requisitions of a period in a paged grid, shows the lines of the current one below it,
 * and carries out add, edit, issue, reverse issue and delete on it. A listing takes its filter
 * from the date and option controls, reads totals, then pages through a KeysetPager. A row change
 * goes to showLines, which reads the header into current_ and its lines into lines_; the commands
 * and button states rest on these two, not on grid cells. After a change the list is read again
 * and the row put back. Dialogs get their requisition through the shared SaleDocId.
 */
#include "requisitions/Frm汽配销售出库.h"

#include "common/GridWidths.h"
#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/PeriodStrip.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/Sounds.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "requisitions/IssueLineGrid.h"

#include <algorithm>
#include <limits>

namespace {
const QString kStartKey = QStringLiteral("销售出库开始日期");
const QString kFlagKey = QStringLiteral("销售出库标志");
const QString kWidthKey = QStringLiteral("销售出库");
const QString kCaption = requisitions::kListCaption;
const QString kIssue = QStringLiteral("出库(&R)"), kReverse = QStringLiteral("反出库(&R)");
const QString kIssuedHelp = QStringLiteral("回车:结帐     F1:帮助     空格:切换窗口     ESC:返回");
const QString kNotIssuedHelp = QStringLiteral("回车:编辑     F1:帮助     空格:切换窗口     ESC:返回");
const QString kListHelp = QStringLiteral("F1:帮助     F2:切换窗口     ESC:返回");
const QString kLinesHelp = QStringLiteral("F1:帮助     空格:切换窗口     ESC:返回     回车:库存分部");
constexpr int kPageRows = 200, kHelpTopic = 256;
constexpr int kGridTop = 1340, kFrameHeight = 600;
constexpr Colour kIdle = 0xE0E0E0;  // a grid without the focus

// Requisition grid columns (出库表 in record order from column 1).
constexpr int kColDate = 2, kColType = 4, kColNo = 6, kColWarehouse = 7, kColDept = 8, kColCount = 10, kColQty = 11,
              kColAmount = 12, kColClerk = 15, kColIssued = 16, kLastMarked = 25;
// Line grid columns (出库明细 in record order from column 1).
constexpr int kLineCode = 3, kLineQty = 11, kLinePrice = 13, kLineTax = 17, kLineTaxPrice = 18,
              kLineIssued = 21, kLineLastMarked = 25;
// Line columns that ShowColor1 passes through ShowAmount. Like all grid columns here they count
// from 1, so column 13 is element 12 of a record row.
constexpr int kLineAmounts[] = {13, 18, 22, 23};

using Saved = GoodsWidthColumn;
constexpr Saved kDocSaved[] = {{kColType, "单据类型", false}, {kColNo, "单据编号"}, {kColWarehouse, "单据仓库"},
                               {kColDept, "客户名称"},        {21, "摘要"},         {22, "备注"},
                               {25, "机位名称"}};
constexpr Saved kLineSaved[] = {{3, "编码"}, {4, "型号"}, {5, "名称"},  {6, "规格"},  {7, "品牌"},
                                {8, "车型"}, {10, "产地"}, {12, "单位"}, {24, "颜色"}, {25, "明细备注"}};
constexpr Saved kLineCentred[] = {{7, "品牌"}, {8, "车型"}, {10, "产地"}, {12, "单位"}, {24, "颜色"}};
// Headings from the renamable captions: column and ItemCaptions element (编码 ... 车型, 产地, 单位).
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {12, 7}};

// An amount cell through FormatAmount; empty, or a text that is no number, stays as it is.
void ShowAmount(QVariant& v) {
    if (v.isNull()) return;
    bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
    double d = number ? v.toDouble() : v.toString().trimmed().toDouble(&number);
    if (number) v = FormatAmount(d);
}

// The marks and amounts of one page of requisitions, as it is read.
void MarkPage(ui::FlexGrid* grid, const QPixmap& yes, const QPixmap& no, int firstRow,
              std::vector<std::vector<QVariant>>& rows) {
    const std::size_t issued = kColIssued - 1, amount = kColAmount - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        // A row too short to hold the issued column gets no mark. The test covers the amount as
        // well, since its index 11 lies below the issued index 15.
        if (row.size() <= issued) continue;
        grid->setCellPicture(firstRow + int(i), kColIssued, StoredYes(row[issued]) ? yes : no);
        // The stored value is blanked once its picture is set, so the cell shows the mark without
        // text. Code that needs the issued state must therefore ask issued(), which reads the
        // header and not the grid.
        row[issued] = QVariant();
        ShowAmount(row[amount]);
    }
}
}  // namespace

void Frm汽配销售出库::Run() { ui::RunLoaded<Frm汽配销售出库>(); }

// Builds the controls and wires their handlers without reading any data. loading_ is true from its
// initialiser, so a strip callback fired during construction lists nothing.
Frm汽配销售出库::Frm汽配销售出库()
    : PagedListWindow("Frm汽配销售出库", kCaption + u' ',
                      {.gridTop = kGridTop,
                       .gridRightMargin = 660,
                       .areaMargin = 560,
                       .lastMarked = kLastMarked,
                       .idColumn = 1,
                       .focusedSelection = true,
                       .linesHeight = 2700}),
      Picture1(ui::YesNoMark(true)),
      Picture2(ui::YesNoMark(false)) {
    resize(ui::TwipsToPixelsX(15000), ui::TwipsToPixelsY(10200));
    Frame3 = makeButtonBar(
        "Frame3",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton订单输入, "SmartNetXpButton订单输入", "导入(&K)", [] {}},
         {&SmartNetXpButton出库, "SmartNetXpButton出库", "出库(&R)", [this] { SmartNetXpButton出库_Click(); }},
         {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
         {&SmartNetXpButton结帐, "SmartNetXpButton结帐", "结帐(&C)", [this] { SmartNetXpButton结帐_Click(); }},
         {&SmartNetXpButton查询, "SmartNetXpButton查询", "查询(&F)", [this] { SmartNetXpButton查询_Click(); }},
         {&SmartNetXpButton库存查询, "SmartNetXpButton库存查询", "库存(&L)", [this] { SmartNetXpButton库存查询_Click(); }},
         {&SmartNetXpButton历史, "SmartNetXpButton历史", "历史(&H)", [this] { SmartNetXpButton历史_Click(); }},
         {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
         {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QString(), kFrameHeight);
    Label1 = ui::NewLabel("Label1", kCaption.toUtf8().constData(), Frame1, ui::TwipsRect(160, 150, 2800, 360));
    QFont heading = Label1->font();
    heading.setFamily(QStringLiteral("隶书"));
    heading.setPointSize(heading.pointSize() + 3);
    heading.setBold(true);
    Label1->setFont(heading);
    // The order of these three options matters: the members below take them as options[0] to
    // options[2], and strip_->chosen() goes into both the filter and the saved state.
    strip_ = std::make_unique<PeriodStrip>(
        Frame1, std::array<StripOption, 3>{{{"Opt出库", "出库", 850}, {"Opt未出库", "未出库", 1050}, {"Opt所有", "所有", 850}}},
        [this] {
            if (!loading_) SetSQL();
        });
    Label3 = strip_->Label3;
    Label2 = strip_->Label2;
    DTPicker开始 = strip_->DTPicker开始;
    DTPicker结束 = strip_->DTPicker结束;
    Opt出库 = strip_->options[0];
    Opt未出库 = strip_->options[1];
    Opt所有 = strip_->options[2];

    // One column more than the record has, because record columns start at grid column 1 and
    // column 0 stands before them.
    makeGrid()->setCols(int(requisitions::HeaderColumns().size()) + 1);
    MSFlexGrid2 = makeLinesGrid("MSFlexGrid2");
    MSFlexGrid2->setCols(int(requisitions::LineColumns().size()) + 1);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };

    // The grids take their keys themselves: Esc leaves the list from its grid only.
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        // A key with a modifier is not handled here. The keypad flag is masked out first, since
        // Enter on the numeric keypad carries it and would otherwise be refused.
        if (mods & ~Qt::KeypadModifier) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) MSFlexGrid1_Enter();
        else if (key == Qt::Key_Escape) SmartNetXpButton退出_Click();
        else if (key == Qt::Key_Space) MSFlexGrid1_Space();
        else if (key == Qt::Key_F2) focusField(DTPicker开始);  // its help line's 切换窗口: to the dates
        else return false;
        return true;
    };
    // Enter in the lines opens the stock distribution.
    MSFlexGrid2->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        if (mods & ~Qt::KeypadModifier) return false;
        // Esc steps back to the requisition grid from here; a second Esc, pressed there, closes
        // the window.
        if (key == Qt::Key_Escape || key == Qt::Key_Space) MSFlexGrid2_Space();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter) FenBu();
        else return false;
        return true;
    };
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_Enter(); };
    MSFlexGrid1->onFocusIn = [this] { statusBar()->setPanelText(2, kListHelp); };
    MSFlexGrid2->onFocusIn = [this] { statusBar()->setPanelText(2, kLinesHelp); };
    TellPageErrors(MSFlexGrid1);
    setTabOrder(MSFlexGrid1, MSFlexGrid2);
}

// Sets looks, dates, status panels, connection and widths while loading_ is held, so that setting
// the dates starts no listing. The first listing comes from a Layout pass after loading, as Layout
// returns early until then.
void Frm汽配销售出库::Form_Load() {
    const ScopedFlag loading(loading_);
    LoadLooks(MainWindowState == 2);
    for (QRadioButton* o : {Opt出库, Opt未出库, Opt所有}) ui::SetBackColor(o, AreaColor);
    DTPicker结束->setValue(QDate::currentDate());
    // The start date comes from the state saved on leaving; a missing or unreadable one becomes
    // today. The end date is not remembered and starts at today.
    const QDate start = ReadDateText(GetStateDate(kStartKey));
    DTPicker开始->setValue(start.isValid() ? start : QDate::currentDate());
    setHelpTopic(MSFlexGrid1, kHelpTopic);
    setHelpTopic(MSFlexGrid2, kHelpTopic);
    usePanels(4, {{QString(), 20}, {QString(), 6000}, {QString(), 8000}});
    // car_ can be null afterwards. Each database read through it in this window tests it first,
    // and the list then simply has no rows.
    car_ = OpenOrTell(CarDbPath());
    MSFlexGrid1->setFocusColours(GridColor, kIdle, ListSelFocused, ListSelIdle);
    MSFlexGrid2->setFocusColours(GridColor, kIdle, ListSelFocused, ListSelIdle);
    SetCanSu();
    statusBar()->setPanelText(2, QStringLiteral("F1:帮助     F2:切换激活窗口 "));
    MSFlexGrid2->setSelectionColours(ListSelIdle);
}

requisitions::ListFilter Frm汽配销售出库::filter() const {
    return {DTPicker开始->value(), DTPicker结束->value(), requisitions::IssuedFilter(strip_->chosen())};
}

void Frm汽配销售出库::Relist() { relistAt(1); }

// Reads the list afresh. The filter is copied into listed_ so that totals, pages and positionOf
// all work on the same choice even if the controls change later. The totals come first because the
// pager and the row count are built from them. After a failure the totals are zero and pager_ is
// null, which gives an empty list instead of a stale one.
void Frm汽配销售出库::relistAt(int current) {
    listed_ = filter();
    totals_ = {};
    pager_.reset();
    if (car_) {
        try {
            totals_ = requisitions::ReadListTotals(*car_, listed_);
            pager_ = std::make_shared<KeysetPager>(requisitions::ListPager(listed_, totals_, kPageRows));
        } catch (const std::exception& e) {
            ShowDbError(e);
            totals_ = {};
        }
    }
    setListed(int(totals_.rows));
    // The page reader holds its own shared pointers to the connection and the pager, so pages of
    // this binding never come from a pager that a later listing puts into pager_.
    auto c = car_;
    auto pager = pager_;
    ui::FlexGrid* grid = MSFlexGrid1;
    const QPixmap yes = Picture1, no = Picture2;
    {
        // Binding can move the current row. With the handler off this triggers no header and line
        // queries; callers run the row change themselves once the row is settled.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(requisitions::HeaderColumns(), int(totals_.rows), kPageRows,
                               [c, pager, grid, yes, no](int p) {
                                   std::vector<std::vector<QVariant>> rows;
                                   if (c && pager) rows = pager->page(*c, p).rows;
                                   // Pages count from 0 and grid rows from 1: with 200 rows a
                                   // page, page 0 starts at row 1 and page 2 at row 401.
                                   MarkPage(grid, yes, no, 1 + p * kPageRows, rows);
                                   return rows;
                               },
                               current);
    }
    ShowColor();
}

// The position counts from 0, so callers add 1 for the grid row. The result is -1 when the
// requisition is outside the listed filter, when there is no connection or when the query fails.
int Frm汽配销售出库::positionOf(qint64 id) {
    if (!car_) return -1;
    try {
        const std::optional<qint64> p = requisitions::PositionOf(*car_, listed_, id);
        return p ? int(*p) : -1;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return -1;
    }
}

// Starts a listing from the controls as they stand and ends on the last row. The issue button is
// disabled first and comes back when showLines finds a requisition.
void Frm汽配销售出库::SetSQL() {
    for (QRadioButton* o : {Opt出库, Opt未出库, Opt所有}) o->setVisible(true);
    Label1->setText(kCaption);
    SmartNetXpButton出库->setEnabled(false);
    SmartNetXpButton出库->setText(kIssue);
    setWindowTitle(kCaption + u' ');
    SmartNetXpButton订单输入->setEnabled(false);
    relistAt(std::numeric_limits<int>::max());  // shown at its end
    if (listed() == 0) {
        // With nothing listed, row 0 and an explicit row change clear what the previous listing
        // left in the lines and buttons.
        MSFlexGrid1->setRow(0);
        Grid_RowColChange();
    } else {
        SetLastLine();
    }
    setTabOrder(MSFlexGrid1, MSFlexGrid2);
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Has to follow each bindPaged, which is given the record's own column names; three of these
// headings are replaced here.
void Frm汽配销售出库::ShowColor() {
    for (int c : {kColDate, kColType, kColWarehouse, kColCount, kColQty, kColClerk}) MSFlexGrid1->setColAlignmentCode(c, 3);
    MSFlexGrid1->setColAlignmentCode(kColIssued, 3);
    MSFlexGrid1->setTextMatrix(0, kColNo, QStringLiteral("领料单号"));
    MSFlexGrid1->setTextMatrix(0, kColDept, QStringLiteral("领料部门"));
    MSFlexGrid1->setTextMatrix(0, kColClerk, QStringLiteral("经办人"));
}

// Moves to a row clamped into the list and leaves up to ten rows of context above it: row 57 puts
// row 47 on top, row 5 puts row 1. The handler is off for both moves, then the row change runs
// once, even if the row number stayed the same, so header and lines are read again after a new
// listing.
void Frm汽配销售出库::placeRow(int row) {
    if (listed() == 0) return;
    row = std::clamp(row, 1, listed());
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTopRow(std::max(1, row - 10));
    }
    Grid_RowColChange();
}

void Frm汽配销售出库::SetLastLine() { placeRow(listed()); }

void Frm汽配销售出库::SetFlag(bool enabled) { SmartNetXpButton删除->setEnabled(enabled); }

// Answers from the header last read; without one the requisition counts as not issued.
bool Frm汽配销售出库::issued() const {
    if (!current_ || current_->empty()) return false;
    return StoredYes(current_->rows[0][std::size_t(kColIssued - 1)]);
}

// Reads the header anew on each row change. An id of 0, a failed read or a requisition no longer
// found leaves current_ empty, which disables delete and issue and makes SetMX clear the lines.
void Frm汽配销售出库::showLines(qint64 id) {
    current_.reset();
    if (id != 0 && car_) {
        try {
            current_ = requisitions::Header(*car_, id);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    if (!current_) {
        SetFlag(false);
        SmartNetXpButton出库->setEnabled(false);
        SetMX();
        return;
    }
    SmartNetXpButton出库->setEnabled(true);
    const bool done = issued();
    // An issued requisition cannot be deleted from here. The same button serves issue and reverse
    // issue, so its caption follows the state that its handler tests again on a click.
    SetFlag(!done);
    SmartNetXpButton出库->setText(done ? kReverse : kIssue);
    statusBar()->setPanelText(2, done ? kIssuedHelp : kNotIssuedHelp);
    SmartNetXpButton结帐->setEnabled(false);
    SetMX();
}

// Empties lines_ before reading, so a failed read shows no lines instead of those of the previous
// requisition. ShowColor1 must come first: it binds the grid, and headings, marked row and
// alignments are then set on the new binding.
void Frm汽配销售出库::SetMX() {
    lines_ = {};
    if (current_ && car_) {
        try {
            lines_ = requisitions::Lines(*car_, currentId());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    ShowColor1();
    ShowItemName();
    MSFlexGrid2_RowColChange();
    // The row change just above sets the focused selection colour when there is a line. The idle
    // colour is put back because the lines are being refilled here, not entered.
    MSFlexGrid2->setSelectionColours(ListSelIdle);
    for (const Saved& s : kLineCentred)
        if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid2->setColAlignmentCode(s.col, 3);
    MSFlexGrid2->setColAlignmentCode(kLineQty, 3);
    if (SysChoice[4]) {
        MSFlexGrid2->setColAlignmentCode(kLineTax, 3);
        MSFlexGrid2->setColAlignmentCode(kLineTaxPrice, 6);
    }
}

void Frm汽配销售出库::ShowColor1() {
    // The lines as one held page, marked and formatted before they are shown: no item per cell.
    auto shown = std::make_shared<std::vector<std::vector<QVariant>>>(lines_.rows);
    const std::size_t issued = kLineIssued - 1;
    std::vector<bool> marks;
    for (auto& row : *shown) {
        marks.push_back(StoredYes(row[issued]));
        row[issued] = QVariant();
        for (int c : kLineAmounts) {
            QVariant& v = row[std::size_t(c - 1)];
            ShowAmount(v);
        }
    }
    const int n = int(shown->size());
    ui::FlexGrid* grid = MSFlexGrid2;
    const QPixmap yes = Picture1, no = Picture2;
    {
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        // The page size equals the number of lines, so all of them sit in page 0; it is at least 1
        // so that an empty list does not ask for pages of size 0. Any other page is empty.
        MSFlexGrid2->bindPaged(requisitions::LineColumns(), n, std::max(n, 1), [shown, marks, grid, yes, no](int p) {
            if (p != 0) return std::vector<std::vector<QVariant>>{};
            for (int r = 0; r < int(marks.size()); ++r) grid->setCellPicture(r + 1, kLineIssued, marks[std::size_t(r)] ? yes : no);
            return *shown;
        });
        if (n > 0) MSFlexGrid2->setRow(1);
    }
    MSFlexGrid2->setColAlignmentCode(kLineIssued, 3);
}

// Runs after the binding, which is given the plain record names. The elements do not follow the
// column order: column 10 takes element 8 and column 12 element 7.
void Frm汽配销售出库::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void Frm汽配销售出库::Adjst2() {
    MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, lines_.empty() ? 0 : kLineLastMarked);
}

void Frm汽配销售出库::MSFlexGrid2_RowColChange() {
    const int r = MSFlexGrid2->row();
    // Row 0 is the heading, so row r shows record r - 1, and a row past the last record is no
    // line.
    const bool onLine = !lines_.empty() && r >= 1 && r <= int(lines_.size());
    if (onLine) MSFlexGrid2->setSelectionColours(ListSelFocused);
    statusBar()->setPanelText(3, requisitions::IssueLineStock(car_.get(), lines_, r, requisitions::StockText));
    if (onLine || lines_.empty()) Adjst2();
}

// Loads the saved width set and applies it to both grids. Columns outside the set get a number of
// characters times w: if w were 100, the date column would be 1100 twips wide. Widths dragged
// since the last SaveCanSu are lost, so save before calling this.
void Frm汽配销售出库::SetCanSu() {
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kDocSaved);
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColCount, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, 7 * w);
    MSFlexGrid1->setColWidthTwips(kColIssued, 5 * w);
    ShowLineGridWidths(*MSFlexGrid2, kLineSaved, {kLineQty, kLinePrice, kLineTax, kLineTaxPrice, kLineIssued}, w);
}

// Takes the widths from both grids into the shared set before storing it. The grids share one set,
// so their entry names must stay distinct, such as 备注 for the requisition and 明细备注 for the line.
void Frm汽配销售出库::SaveCanSu() {
    KeepGoodsWidths(*MSFlexGrid2, kLineSaved);
    KeepGoodsWidths(*MSFlexGrid1, kDocSaved);
    HideNarrowWidth();
    SaveGoodsGridWidths(kWidthKey);
}

// A failure is told and goes no further, so callers can go on to read the list again. An id of 0
// means no current requisition.
void Frm汽配销售出库::storeTotals(qint64 id) {
    if (id == 0) return;
    try {
        requisitions::ValueDate(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm汽配销售出库::ValueDate() {
    // Row and top row are taken before Relist, which binds at row 1 and would lose them.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    storeTotals(currentId());
    Relist();
    keepPlace(row, top);
    Grid_RowColChange();
}

// The row change reads the header again, so buttons and lines match the database after a command,
// even one that was refused or failed.
void Frm汽配销售出库::ending() {
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配销售出库::MSFlexGrid1_Enter() {
    if (listed() == 0 || !current_) return;
    if (issued()) SmartNetXpButton结帐_Click();
    else SmartNetXpButton编辑_Click();
}

void Frm汽配销售出库::MSFlexGrid1_Space() { toLines(!lines_.empty()); }

void Frm汽配销售出库::MSFlexGrid2_Space() { MSFlexGrid1->setFocus(); }

void Frm汽配销售出库::Opt_Click() {
    if (!loading_) SetSQL();
}

void Frm汽配销售出库::selectRemembered() { strip_->choose(int(requisitions::FilterOf(GetStateInt(kFlagKey)))); }

// The requisition reaches the editor through SaleDocId, narrowed to 32 bits. The id is returned
// even when opening failed, and the listedRow argument is not used.
std::optional<qint64> Frm汽配销售出库::openEditor(qint64 id, bool) {
    SaleDocId = std::int32_t(id);
    // A failure while the editor is shown leaves the list's steps after it to run.
    try {
        OpenWindow(QStringLiteral("Frm汽配销售单编辑"), QStringLiteral("内部领料单编辑"));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return id;
}

// Adds a requisition, places the list on it, opens the editor, then stores the totals and lists
// again. The id from Add is the thread through all of this, because row numbers may shift between
// the two listings.
void Frm汽配销售出库::SmartNetXpButton添加_Click() {
    // Under the issued filter the new requisition might not appear, so the list switches to all
    // first.
    if (Opt出库->isChecked()) {
        Opt所有->setChecked(true);
        SetSQL();
    }
    requisitions::Added added;
    try {
        added = requisitions::Add(CurWarehouse, WorkstationName);
    } catch (const std::exception& e) {
        ShowDbError(e);
        ending();
        return;
    }
    NewSaleDocNo = added.number;
    MarkNewRow(QStringLiteral("出库表"), added.id);
    WriteActionLog(QStringLiteral("添加领料单,单号是") + added.number);
    Relist();
    const int p = positionOf(added.id);
    // The requisition can still lie outside the chosen period; the list then goes to its last row,
    // and the editor opens on the new id all the same.
    if (p >= 0) placeRow(p + 1);
    else SetLastLine();
    openEditor(added.id, p >= 0);
    SetCanSu();
    // The totals of the new requisition as the editor left its lines, listed or not.
    storeTotals(added.id);
    Relist();
    const int after = positionOf(added.id);
    if (after >= 0) placeRow(after + 1);
    else SetLastLine();
    ending();
}

// ---- goods issue, reverse issue and delete ----

QString Frm汽配销售出库::headerText(const QString& column) const {
    const qsizetype at = requisitions::HeaderColumns().indexOf(column);
    if (!current_ || current_->empty() || at < 0) return {};
    return ValueText(current_->rows[0][std::size_t(at)]).trimmed();
}

namespace {
// Joins the messages into one box and shows nothing for an empty list, so results can be passed in
// without a test.
void TellAll(const QStringList& messages) {
    if (!messages.isEmpty()) ui::Msg(messages.join(u'\n'), QStringLiteral("提示"), ui::Icon::Information);
}
}  // namespace

bool Frm汽配销售出库::confirmed() {
    SaleDocId = std::int32_t(currentId());
    // Cleared before the dialog opens, so that a yes left from an earlier confirmation cannot
    // count for this one.
    ConfirmOK = false;
    try {
        OpenWindow(QStringLiteral("Frm汽配销售出库确认单"), QStringLiteral("销售出库确认单"));
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    return ConfirmOK;
}

// No is the preselected answer, so confirming a shortage takes a deliberate choice.
bool Frm汽配销售出库::askShort(const requisitions::ShortLine& line) {
    return ui::Msg(line.question(), requisitions::kIssueTitle, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) ==
           ui::Answer::Yes;
}

// The checks run in order: lines present, already issued, right, warehouse. A requisition without
// lines is thus refused before its state is looked at, and an issued one goes to the reverse
// issue, which tests a different right. Each path finishes in ending().
void Frm汽配销售出库::SmartNetXpButton出库_Click() {
    if (listed() == 0 || !current_) {
        ending();
        return;
    }
    if (lines_.empty()) {
        TellAll({requisitions::kNoGoodsMessage});
    } else if (issued()) {
        SmartNetXpButton出库Not_Click();
    } else if (!HasRight(QStringLiteral("汽配审核"))) {
        PlayAlertSound();
        TellAll({RefusalText(QStringLiteral("审核出入库"), true)});
    } else if (headerText(QStringLiteral("仓库")).isEmpty()) {
        TellAll({requisitions::kNoWarehouseMessage});
    } else {
        const qint64 id = currentId();
        const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
        if (confirmed()) {
            WriteActionLog(QStringLiteral("领料单出库,单号是") + headerText(QStringLiteral("销售单号")));
            // The answers first, each on the stock as it then stands; then one short transaction,
            // which asks again about any line whose stock moved meanwhile.
            requisitions::IssueAnswers answers;
            requisitions::IssueResult r;
            try {
                // Each round passes in the answers gathered so far. With two short lines, round
                // one asks about the first, round two about the second, and round three plans to
                // the end and issues. If Issue itself returns a question, it is asked too and
                // planning starts over. An answer carries the quantity and stock it was given for.
                for (;;) {
                    r = requisitions::PlanIssue(id, answers);
                    if (r.status == requisitions::IssueStatus::Done) r = requisitions::Issue(id, answers);
                    if (r.status != requisitions::IssueStatus::Question) break;
                    answers.emplace_back(r.ask->lineId, requisitions::IssueAnswer{askShort(*r.ask), r.ask->qty, r.ask->stock});
                }
            } catch (const std::exception& e) {
                ShowDbError(e);
                // Drops any messages of an earlier round, so that after an error only the error is
                // told.
                r = {};
            }
            TellAll(r.messages);
            Relist();
            keepPlace(row, top);
        }
    }
    ending();
}

bool Frm汽配销售出库::NotEnterCheck() {
    requisitions::IssueResult r;
    try {
        r = requisitions::CheckReverse(currentId());
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // Messages are shown even when the check passes; the status alone decides whether the reverse
    // issue goes on.
    TellAll(r.messages);
    return r.status == requisitions::IssueStatus::Done;
}

// Right and checks come before the confirmation dialog, so the user is not asked about something
// that would be refused. Focus and row change are left to the calling issue handler.
void Frm汽配销售出库::SmartNetXpButton出库Not_Click() {
    if (!HasRight(QStringLiteral("汽配作废"))) {
        PlayAlertSound();
        TellAll({RefusalText(QStringLiteral("作废功能"), true)});
        return;
    }
    if (!NotEnterCheck()) return;
    const qint64 id = currentId();
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    if (!confirmed()) return;
    WriteActionLog(QStringLiteral("领料单反出库,单号是") + headerText(QStringLiteral("销售单号")));
    try {
        TellAll(requisitions::Reverse(id).messages);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The list is read again even if Reverse failed, so the grid shows what the database now
    // holds.
    Relist();
    keepPlace(row, top);
}

void Frm汽配销售出库::SmartNetXpButton删除_Click() {
    if (listed() == 0 || !current_) {
        MSFlexGrid1->setFocus();
        return;
    }
    // Kept before the deletion, since headerText reads current_ and the number serves both the
    // question and the log.
    const QString number = headerText(QStringLiteral("销售单号"));
    InputPrompt = QStringLiteral("是否确定删除'") + number + QStringLiteral("'销售单?");
    if (!AskDelete(InputPrompt)) {
        MSFlexGrid1->setFocus();
        return;
    }
    WriteActionLog(QStringLiteral("删除领料单,单号是") + number);
    DeleteTool();
    Adjst();
    Adjst2();
}

// The first callback agrees without asking, as the click handler has already asked. Errors are
// told inside the second, so none of them leaves deleteCurrent halfway.
void Frm汽配销售出库::DeleteTool() {
    deleteCurrent([](int) { return true; },
                  [](qint64 id) {
                      try {
                          TellAll(requisitions::Delete(id).messages);
                      } catch (const std::exception& e) {
                          ShowDbError(e);
                      }
                  });
}

void Frm汽配销售出库::SmartNetXpButton编辑_Click() {
    if (listed() == 0 || !current_) {
        ending();
        return;
    }
    const qint64 id = currentId();
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // The widths are stored before the editor opens and applied again after it, because other
    // windows use the same shared set.
    SaveCanSu();
    openEditor(id, true);
    SetCanSu();
    // Without a change in the editor the totals and the listing still hold, so only the current
    // row is refreshed.
    if (!DataChanged) {
        ending();
        return;
    }
    storeTotals(id);
    Relist();
    keepPlace(row, top);
    ending();
}

void Frm汽配销售出库::SmartNetXpButton结帐_Click() {
    if (listed() == 0 || !current_) {
        ending();
        return;
    }
    if (!HasRight(QStringLiteral("汽配结帐"))) {
        ui::Msg(QStringLiteral("您没有<商品结帐>的权限!"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    // The system has no settlement of requisitions: the command opens nothing.
    SaleDocId = std::int32_t(currentId());
    ending();
}

void Frm汽配销售出库::SmartNetXpButton宽度_Click() {
    // Stored first so that the width dialog starts from the columns as the user has dragged them.
    SaveCanSu();
    if (EditGoodsWidths(kWidthKey)) SetCanSu();
    ending();
}

// Saves widths, filter and start date before the window closes. The date is written as ISO text,
// which Form_Load reads back.
void Frm汽配销售出库::SmartNetXpButton退出_Click() {
    SaveCanSu();
    SetStateInt(kFlagKey, std::int16_t(strip_->chosen()));
    SetState(kStartKey, DTPicker开始->value().toString(Qt::ISODate));
    hide();
    accept();
}

// Saves and reapplies the widths, so the grids show exactly what the stored set holds, then lays
// the window out again.
void Frm汽配销售出库::Form_DblClick() {
    SaveCanSu();
    SetCanSu();
    Form_Resize();
}

// Places buttons and strip, and once loading is over starts a new listing. Since SetSQL ends on
// the last row, a resize also moves the current row there.
void Frm汽配销售出库::Layout(int W, int, int) {
    spreadBarButtons(W);
    strip_->layout(std::max(0, W - frame().areaMargin));
    if (loading_) return;
    // Every layout pass lists again under the remembered filter.
    selectRemembered();
    SetSQL();
}
