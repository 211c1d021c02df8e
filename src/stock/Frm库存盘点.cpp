/*
 * Lists the stocktaking sheets of a period and warehouse in an upper grid and the lines of the
 * current sheet in a lower one, and adds, deletes, confirms or opens sheets. Relist reads the
 * sheets into sheets_ and binds them with row changes switched off; ending() then reports the row
 * by hand. showLines turns the grid row into current_, the index into sheets_, and SetMX reads
 * that sheet's lines into lines_. The button handlers rely on current_ and lines_, so a Relist has
 * to be followed by a row change before either is used.
 */
#include "stock/Frm库存盘点.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/Stocktaking.h"

#include <algorithm>

using stock::Stocktaking;

namespace {
const QString kStartKey = QStringLiteral("库存盘点开始日期");
const QString kWidthKey = QStringLiteral("库存盘点");
constexpr int kGridTop = 1500, kLinesHeight = 2600;
// Sheet grid columns (Stocktaking::SheetColumns from column 1).
constexpr int kColNumber = 2, kColDate = 3, kColWarehouse = 4, kColAmount = 5, kColStaff = 6, kColConfirmed = 7,
              kSheetLast = 8;
// Line grid columns (Stocktaking::LineColumns from column 1).
constexpr int kLineCode = 1, kLineName = 3, kLinePrice = 8, kLineDiff = 12, kLineLast = 12;

// Shared by SetShow and SaveWidth, so each width goes back to the column it was taken from.
// Columns not named here get a width worked out from the font.
constexpr GoodsWidthColumn kSheetSaved[] = {{kColNumber, "单据编号"}, {kColWarehouse, "单据仓库"}, {kSheetLast, "备注"}};
// SetMX picks 产地, 品牌 and 单位 from this table by position, as elements 4 to 6, so reordering it
// changes which columns are aligned there.
constexpr GoodsWidthColumn kLineSaved[] = {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"},
                                          {5, "产地"}, {6, "品牌"}, {7, "单位"}};
// Line headings from the renamable captions: grid column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 5}, {7, 7}};

const QString kSheetHelp = QStringLiteral("回车:查询编辑     F1:帮助     F2:切换到查询条件     ESC:返回");
const QString kLineHelp =
    QStringLiteral("回车:库存分布     F1:帮助     F2:切换到查询条件    ESC:返回     空格:切换窗口");

}  // namespace

void Frm库存盘点::Run() { ui::RunLoaded<Frm库存盘点>(); }

Frm库存盘点::Frm库存盘点()
    : PagedListWindow("Frm库存盘点", QStringLiteral("库存盘点"),
                      {.gridTop = kGridTop, .lastMarked = kSheetLast, .idColumn = 1, .linesHeight = kLinesHeight}) {
    Frame2 = makeButtonBar(
        "Frame2",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton盘点确认, "SmartNetXpButton盘点确认", "盘点确认(&R)",
          [this] { SmartNetXpButton盘点确认_Click(); }},
         {&SmartNetXpButton选择, "SmartNetXpButton选择", "表栏(&W)", [this] { SmartNetXpButton选择_Click(); }},
         {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QString(), 760);
    std::tie(Label1, DTPicker开始, Label2, DTPicker结束) =
        NewPeriodPickers(Frame1, "Label1", "Label2",
                         {{160, 320, 800, 300}, {1000, 260, 1600, 360}, {2800, 320, 800, 300}, {3640, 260, 1600, 360}});
    Label3 = ui::NewLabel("Label3", "盘点仓库", Frame1, ui::TwipsRect(5440, 320, 800, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(6280, 260, 1800, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8300, 240, 1100, 400));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };

    makeGrid()->setCols(int(Stocktaking::SheetColumns().size()) + 1);
    MSFlexGrid1->setColumnFormat(kColAmount, AmountText);
    MSFlexGrid2 = makeLinesGrid("MSFlexGrid2");
    MSFlexGrid2->setCols(int(Stocktaking::LineColumns().size()) + 1);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };

    const auto grid = [this] { MSFlexGrid1->setFocus(); };
    useGridKeys([this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton退出_Click(); }, DTPicker开始);
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton编辑_Click(); };
    // Space goes back and forth between the two grids; toLines is told whether there are any lines
    // to go to, and ending() brings the focus back.
    setFieldKey(MSFlexGrid1, Qt::Key_Space, [this] { toLines(!lines_.empty()); });
    OnGridEnterEscape(MSFlexGrid2, [this] { MSFlexGrid2_Enter(); }, [this] { SmartNetXpButton退出_Click(); });
    setFieldKey(MSFlexGrid2, Qt::Key_Space, [this] { ending(); });
    setFieldKey(MSFlexGrid2, Qt::Key_F2, [this] { focusField(DTPicker开始); });
    setFieldKey(DTPicker开始, Qt::Key_Return, [this] { focusField(DTPicker结束); });
    setFieldKey(DTPicker开始, Qt::Key_F2, grid);
    setFieldKey(DTPicker结束, Qt::Key_Return, [this] { focusField(DBCombo1); });
    setFieldKey(DTPicker结束, Qt::Key_F3, [this] { focusField(DTPicker开始); });
    setFieldKey(DTPicker结束, Qt::Key_F2, grid);
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_F3, [this] { focusField(DTPicker结束); });
    setFieldKey(DBCombo1, Qt::Key_F2, grid);

    setHelpLine(MSFlexGrid1, kSheetHelp, 3);
    setHelpLine(MSFlexGrid2, kLineHelp, 3);
    setHelpLine(DTPicker开始, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), 3);
    setHelpLine(DTPicker结束, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"), 3);
    setHelpLine(DBCombo1, QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口    F3:上一项"), 3);
}

// The panels come first because ShowColor writes the total into the second and the help lines go
// to the third. Nothing is listed here: Layout does that, by which time the period and the cleared
// warehouse box are ready to be read.
void Frm库存盘点::Form_Load() {
    LoadLooks(MainWindowState == 2);
    usePanels(3, {{QStringLiteral("盈亏总额"), 900}, {QString(), 1200}, {QString(), 8000}});
    showPeriod(DTPicker开始, DTPicker结束, kStartKey);
    car_ = OpenOrTell(CarDbPath());
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    DBCombo1->setText({});
    SetShow();
}

// ---- the sheets ----

void Frm库存盘点::Relist() {
    // Emptied before reading, so without a connection or after an error the grid shows no sheets
    // instead of old ones.
    sheets_ = {};
    if (car_) {
        try {
            sheets_ = Stocktaking::Sheets(*car_, {DTPicker开始->value(), DTPicker结束->value(), DBCombo1->text()});
        } catch (const std::exception& e) {
            ShowDbError(e);
            sheets_ = {};
        }
    }
    setListed(int(sheets_.size()));
    {
        // Binding can move the current row while current_ still belongs to the earlier sheets. The
        // handler is off for this block only and works again once it ends.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(Stocktaking::SheetColumns(), sheets_.rows);
    }
    // Comes after the bind, because it replaces the stored 确认 values in the grid with pictures.
    ShowColor();
    for (int c : {kColNumber, kColDate, kColWarehouse, kColStaff, kColConfirmed}) MSFlexGrid1->setColAlignmentCode(c, 4);
    MSFlexGrid1->setColAlignmentCode(kColAmount, 7);
}

void Frm库存盘点::SetSQL() {
    Relist();
    ending();
}

// Puts a tick or cross on each sheet and adds up the confirmed amounts. Confirmed sheets of 120
// and -45 with an unconfirmed one of 300 give 75. Grid row r belongs to sheets_.rows[r - 1], since
// row 0 holds the headings.
void Frm库存盘点::ShowColor() {
    if (sheets_.empty()) return;
    MSFlexGrid1->setUpdatesEnabled(false);
    // The position in the stored row, looked up by name; the grid column is one higher, as column
    // 0 is the grid's own.
    const int flag = sheets_.columnIndex(QStringLiteral("确认"));
    // Made once, on first use. They are local to the function because a QPixmap needs the
    // application object to exist already.
    static const QPixmap tick = ui::YesNoMark(true), cross = ui::YesNoMark(false);
    double total = 0;
    for (int r = 1; r <= int(sheets_.size()); ++r) {
        const bool yes = StoredYes(sheets_.rows[std::size_t(r - 1)][std::size_t(flag)]);
        // The text is cleared so that the stored value does not stand beside the picture.
        MSFlexGrid1->setTextMatrix(r, kColConfirmed, {});
        MSFlexGrid1->setCellPicture(r, kColConfirmed, yes ? tick : cross);
        // Only the confirmed sheets count.
        if (yes) total += ShownAmount(MSFlexGrid1->number(r, kColAmount));
    }
    MSFlexGrid1->setUpdatesEnabled(true);
    statusBar()->setPanelText(2, FormatAmount(total));
}

QString Frm库存盘点::total() const { return const_cast<Frm库存盘点*>(this)->statusBar()->panelText(2); }

// Gives the index in sheets_, counted from 0, or -1 when the sheet is no longer listed, for
// example after its deletion. The first field of each row is taken as the id.
int Frm库存盘点::positionOf(qint64 id) {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_.rows[i][0].toLongLong() == id) return int(i);
    return -1;
}

void Frm库存盘点::SetLastLine() {
    if (listed() == 0) return;
    MSFlexGrid1->setRow(listed());
    // Keeps ten rows in view above the last: with 25 sheets the top row is 15, with 6 it is held
    // at 1.
    MSFlexGrid1->setTopRow(std::max(1, listed() - 10));
}

// Empty text stands for no current sheet as well as for an unknown column.
QString Frm库存盘点::sheetText(const QString& column) const {
    if (current_ < 0) return {};
    const int k = sheets_.columnIndex(column);
    return k < 0 ? QString() : ValueText(sheets_.rows[std::size_t(current_)][std::size_t(k)]);
}

// Also false when there is no current sheet, so a caller that acts on false has to test current_
// as well, as the deletion does.
bool Frm库存盘点::confirmed() const {
    return current_ >= 0 && StoredYes(sheets_.rows[std::size_t(current_)][std::size_t(sheets_.columnIndex("确认"))]);
}

// Row 3 of the grid becomes current_ = 2; an id of 0, the heading row or a row past the list gives
// -1. Only an unconfirmed sheet can be confirmed or deleted. Without a sheet the two buttons keep
// their state, and their handlers test current_ themselves.
void Frm库存盘点::showLines(qint64 id) {
    const int r = MSFlexGrid1->row();
    current_ = id != 0 && r >= 1 && r <= listed() ? r - 1 : -1;
    if (current_ >= 0) {
        SmartNetXpButton盘点确认->setEnabled(!confirmed());
        SmartNetXpButton删除->setEnabled(!confirmed());
    }
    SetMX();
}

// The common last step of the handlers: it makes the lines follow the current sheet and returns
// the focus to the sheets.
void Frm库存盘点::ending() {
    Grid_RowColChange();
    if (listed() > 0) MSFlexGrid1->setSelectionColours(ListSelFocused);
    MSFlexGrid1->setFocus();
}

// ---- the lines ----

void Frm库存盘点::SetMX() {
    lines_ = {};
    if (current_ >= 0 && car_)
        lines_ = readLines([&] { return Stocktaking::Lines(*car_, sheets_.rows[std::size_t(current_)][0].toLongLong()); });
    {
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        const int n = int(lines_.size());
        // The lines are bound as one single page of n rows, with at least 1 as the page size when
        // there are none. The function holds its own copy of the rows, so the grid can call it
        // after lines_ has been replaced.
        MSFlexGrid2->bindPaged(Stocktaking::LineColumns(), n, std::max(1, n), [rows = lines_.rows](int) { return rows; });
    }
    ShowItemName();
    for (int c : {kLinePrice, kLineDiff}) MSFlexGrid2->setColAlignmentCode(c, 7);
    SetShow();
    // Only columns with a width other than 0 are aligned. SetShow has to run before this, since
    // the widths are loaded there.
    for (const GoodsWidthColumn& s : {kLineSaved[4], kLineSaved[5], kLineSaved[6]})
        if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid2->setColAlignmentCode(s.col, 4);
}

void Frm库存盘点::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void Frm库存盘点::Adjst2() {
    // Without lines the mark is limited to column 0.
    MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, lines_.empty() ? 0 : kLineLast);
}

void Frm库存盘点::MSFlexGrid2_RowColChange() {
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    if (!lines_.empty()) Adjst2();
}

void Frm库存盘点::MSFlexGrid2_Enter() {
    const int r = MSFlexGrid2->row();
    // Row 0 is the heading and names no goods.
    if (lines_.empty() || r < 1) return;
    showStockSpread(MSFlexGrid2->textMatrix(r, kLineCode), MSFlexGrid2->textMatrix(r, kLineName));
}

// ---- widths ----

void Frm库存盘点::SetShow() {
    // Hiding the current cell's column moves the cell: no row change meanwhile.
    const ui::HandlerOff rowsOff(MSFlexGrid1->onRowColChange);
    const ui::HandlerOff linesOff(MSFlexGrid2->onRowColChange);
    // w is the unit for the columns without a stored width: at 90 twips the date column gets 12 *
    // 90 = 1080 and the confirmation column 540.
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSheetSaved);
    MSFlexGrid1->setColWidthTwips(kColDate, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColStaff, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColConfirmed, 6 * w);
    ShowGoodsWidths(*MSFlexGrid2, kLineSaved);
    for (int c = kLinePrice; c <= kLineDiff; ++c) MSFlexGrid2->setColWidthTwips(c, MoneyChars * w);
}

void Frm库存盘点::SaveWidth() {
    // Both grids are kept first and stored by the one save after them, under a single key.
    KeepGoodsWidths(*MSFlexGrid1, kSheetSaved);
    KeepGoodsWidths(*MSFlexGrid2, kLineSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm库存盘点::SmartNetXpButton选择_Click() {
    // Dragged widths are stored before the dialog, because SetShow afterwards loads the stored
    // ones.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    ending();
}

// ---- the buttons ----

void Frm库存盘点::SmartNetXpButton添加_Click() {
    try {
        MarkNewRow(QStringLiteral("盘点表"), Stocktaking::AddSheet(CurWarehouse));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Read again even after an error. The last row is chosen before ending(), so the lines shown
    // are those of that row.
    Relist();
    SetLastLine();
    ending();
}

std::optional<qint64> Frm库存盘点::openEditor(qint64 id, bool) {
    DocId = std::int32_t(id);
    // The editor reports through this flag, so it must be false before the window opens.
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm库存盘点编辑"), QStringLiteral("盘点编辑"));
    // Read again with the same query; the frame puts back the row and top row noted.
    if (DataChanged) Relist();
    return std::nullopt;
}

void Frm库存盘点::SmartNetXpButton编辑_Click() {
    if (listed() == 0) return;
    editRow(currentId());
}

void Frm库存盘点::SmartNetXpButton删除_Click() {
    // The button state alone is not relied on: a confirmed sheet is refused here too. DeleteSheet
    // then gives a status of its own, and anything but Done is told.
    if (current_ < 0 || confirmed()) return;
    deleteCurrent([this](int) { return AskDelete(stock::DeleteSheetQuestion(sheetText(QStringLiteral("盘点单号")))); },
                  [](qint64 id) {
                      try {
                          const stock::SheetStatus s = Stocktaking::DeleteSheet(id);
                          if (s != stock::SheetStatus::Done) Tell(stock::MessageOf(s));
                      } catch (const std::exception& e) {
                          ShowDbError(e);
                      }
                  });
}

// Confirms in two rounds: CheckConfirm decides whether the question is put at all and counts what
// it names, and Confirm does the work after a Yes. Each way out ends in ending(), so the focus
// returns to the sheets.
void Frm库存盘点::SmartNetXpButton盘点确认_Click() {
    if (listed() == 0 || current_ < 0 || lines_.empty()) {
        Tell(stock::kNoGoodsMessage);
        ending();
        return;
    }
    const qint64 id = currentId();
    stock::SheetStatus s = stock::SheetStatus::Done;
    int moved = 0;  // read before asking: nothing stays open while the question is up
    QString refusal;  // a line out of bounds, named
    try {
        // car_ is set at this point, because lines_ is only ever filled through an open
        // connection. refusal is the text told for OutOfBounds; other states have their fixed
        // message.
        s = Stocktaking::CheckConfirm(*car_, id, &moved, &refusal);
    } catch (const std::exception& e) {
        ShowDbError(e);
        ending();
        return;
    }
    if (s != stock::SheetStatus::Done) {
        Tell(s == stock::SheetStatus::OutOfBounds ? refusal : stock::MessageOf(s));
        ending();
        return;
    }
    // Noted before Relist binds the grid anew and used by keepPlace, so the operator stays on the
    // same sheet.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    if (ui::Msg(stock::ConfirmQuestion(moved), stock::kConfirmTitle, ui::Icon::Question, ui::Buttons::YesNo,
                ui::Answer::No) != ui::Answer::Yes) {
        ending();
        return;
    }
    // Checked and read again in the confirmation itself: another workstation may have confirmed
    // it or moved its stock meanwhile.
    try {
        s = Stocktaking::Confirm(id, &refusal);
        if (s != stock::SheetStatus::Done) Tell(s == stock::SheetStatus::OutOfBounds ? refusal : stock::MessageOf(s));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a refusal or an error as well, so the list shows what is stored now. keepPlace
    // goes before ending(), or the lines of another row would be shown.
    Relist();
    keepPlace(row, top);
    ending();
}

void Frm库存盘点::SmartNetXpButton退出_Click() {
    // Only the start of the period is kept for the next opening, under the key Form_Load reads.
    keepPeriodStart(DTPicker开始, kStartKey);
    SaveWidth();
    hide();
    accept();
}

// Each new layout applies the widths and reads the sheets again, and this is also how the list is
// first filled after Form_Load.
void Frm库存盘点::Layout(int, int, int) {
    SetShow();
    SetSQL();
}
