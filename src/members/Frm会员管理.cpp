/*
 * Lists the rows of 会员表 in a grid and hands each action to another window or to the card functions
 * in members, then reads the table again when something changed. Grid and record source have to
 * stand on the same row, so the handlers call followCurrent before they read the current card.
 * Cards pass to the other windows through the shared variables MemberId and TopUpCardNo, and
 * DataChanged brings the outcome back. Column widths travel through CashWidths, which the top-up
 * window also fills, so SetShow has to run again after it.
 */
#include "members/Frm会员管理.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "members/Frm会员编辑.h"
#include "members/MemberCards.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QDate>
#include <QMouseEvent>
#include <algorithm>

namespace {

const char* kWidthKey = "会员管理";
constexpr int kMinWidth = 12000;
constexpr int kFrameHeight = 700, kGridTop = 800;
// Grid positions, where column 0 comes before the data. The same column in the record source is
// one lower, hence kColId - 1 and kColCardNo - 1 below.
constexpr int kColId = 1, kColCardNo = 2, kColAmount = 10, kLastCol = 13;
constexpr int kCentred = 3, kRight = 6, kGeneral = 9;

// Grid position and the CashWidths slot its width is kept in.
struct WidthSlot {
    int col;
    const char* slot;
};
// Positions 1 and 8 have no slot, so SetShow leaves 编号 and 有效日期 at width 0. The slot names need
// not match the captions; only the position ties them together.
constexpr WidthSlot kWidthSlots[] = {{2, "卡号"}, {3, "分类"},  {4, "经办人"}, {5, "会员名称"},
                                     {6, "日期"}, {7, "时间"},  {9, "类型"},  {10, "单价"},
                                     {11, "名称"}, {12, "份数"}, {13, "备注"}};

// Clamped before narrowing: 40000 twips is kept as 32767, where a bare cast would give -25536.
std::int16_t toWidth(int twips) { return std::int16_t(std::clamp(twips, 0, 32767)); }

}  // namespace

// The order is binding: the kCol constants, the width slots and the alignments in SetSQL all count
// positions in this list.
const QStringList& Frm会员管理::GridColumns() {
    // Named one by one, so a file whose columns were added in another order never shifts the grid.
    static const QStringList cols{"编号", "卡号", "性质",   "姓名",     "单位", "登记日期", "联系电话",
                                  "有效日期", "类型", "金额", "折扣", "透支限额", "备注"};
    return cols;
}

void Frm会员管理::Run() { ui::RunLoaded<Frm会员管理>(); }

Frm会员管理::Frm会员管理() : ui::LaidOutWindow("Frm会员管理", QStringLiteral("会员管理"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, kMinWidth - 130, kFrameHeight));
    SmartNetXpButton系统初始化 = new ui::XpButton("SmartNetXpButton系统初始化", QStringLiteral("添加(&A)"), Frame1);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame1);
    SmartNetXpButton编辑 = new ui::XpButton("SmartNetXpButton编辑", QStringLiteral("编辑(&E)"), Frame1);
    SmartNetXpButton充值 = new ui::XpButton("SmartNetXpButton充值", QStringLiteral("充值(&V)"), Frame1);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame1);
    ui::PlaceInRow({SmartNetXpButton系统初始化, SmartNetXpButton删除, SmartNetXpButton编辑, SmartNetXpButton充值, SmartNetXpButton返回},
                   {100, 140, 1100, 420, 1160});

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setColumnFormat(kColAmount, AmountText);
    MSFlexGrid1->setGeometry(ui::TwipsRect(100, kGridTop, kMinWidth - 400, 6000));
    statusBar()->setObjectName("StatusBar1");

    // The grid first in the tab order, so it holds the focus when the window is shown.
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton系统初始化, SmartNetXpButton删除, SmartNetXpButton编辑, SmartNetXpButton充值,
                  SmartNetXpButton返回});

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton返回_Click(); });

    SmartNetXpButton系统初始化->onClick = [this] { SmartNetXpButton系统初始化_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton编辑->onClick = [this] { SmartNetXpButton编辑_Click(); };
    SmartNetXpButton充值->onClick = [this] { SmartNetXpButton充值_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm会员管理::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    // Takes over the state of the main window: 2 is maximised, 1 minimised, and other values leave
    // the window as it is.
    if (MainWindowState == 2) setWindowState(Qt::WindowMaximized);
    else if (MainWindowState == 1) setWindowState(Qt::WindowMinimized);
    UseGridFont(this, {MSFlexGrid1});
    UseListColours(MSFlexGrid1);
    SetColor();

    // The empty texts at panels 3 and 5 are the places SetValue writes the count and the total to.
    // Panels count from 1, the array from 0.
    const std::pair<const char*, int> panels[] = {
        {"", 90}, {"会员数量", 1000}, {"", 1000}, {"总金额", 1000}, {"", 1000},
        {"F1:帮助     ESC:返回     回车:编辑", 6000},
    };
    statusBar()->setPanelCount(6);
    for (int i = 0; i < 6; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    // The order matters: SetValue adds up the grid rows SetSQL has bound, and Form_Resize needs
    // the gridWidth_ that SetShow works out.
    SetSQL();
    SetShow();
    SetValue();
    MSFlexGrid1_RowColChange();
    Form_Resize();
    MSFlexGrid1->setFocus();
}

void Frm会员管理::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton系统初始化, SmartNetXpButton删除, SmartNetXpButton编辑,
                            SmartNetXpButton充值, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm会员管理::SetSQL() {
    // The quotes around %1 and those in the separator together quote each name: "编号", "卡号" and so
    // on. Sorting by 编号 is what lets SetLastLine look for a new card at the end.
    const QString sql = QStringLiteral("SELECT \"%1\" FROM 会员表 ORDER BY 编号").arg(GridColumns().join("\", \""));
    LoadRecords(Dat会员, [&] { return db::Recordset::query(db::Connection::open(CardDbPath()), sql); });
    BindRecords(MSFlexGrid1, Dat会员, following_, GridColumns());
    // The general alignment goes on first, then the centred columns and the right-aligned amount
    // override it.
    for (int c = 1; c <= kLastCol; ++c) MSFlexGrid1->setColAlignmentCode(c, kGeneral);
    for (int c : {3, 6, 9, 11, 12}) MSFlexGrid1->setColAlignmentCode(c, kCentred);
    MSFlexGrid1->setColAlignmentCode(kColAmount, kRight);
}

void Frm会员管理::SetShow() {
    try {
        LoadCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Zero first, so that a column without a slot stays hidden.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const WidthSlot& w : kWidthSlots) MSFlexGrid1->setColWidthTwips(w.col, std::max<int>(0, CashWidths[w.slot]));
    // The sum of the column widths plus 500 twips: eleven visible columns of 1000 give 11500.
    // placeControls takes this as the width to aim for.
    gridWidth_ = 500;
    for (int c = 1; c <= kLastCol && c < MSFlexGrid1->cols(); ++c) gridWidth_ += MSFlexGrid1->colWidthTwips(c);
}

void Frm会员管理::SaveWidth() {
    for (const WidthSlot& w : kWidthSlots) CashWidths[w.slot] = toWidth(MSFlexGrid1->colWidthTwips(w.col));
    try {
        SaveCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Counts and totals what the grid holds, starting at row 1 below the header. An empty list shows 0
// and a zero total.
void Frm会员管理::SetValue() {
    double total = 0;
    const int n = hasRows() ? Dat会员->recordCount() : 0;
    for (int r = 1; r <= n; ++r) total += MSFlexGrid1->number(r, kColAmount);
    statusBar()->setPanelText(3, QStringLiteral(" ") + QString::number(n));
    statusBar()->setPanelText(5, FormatAmount(total));
}

void Frm会员管理::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastCol);
}

// Tests hasRows first, so FollowGridRow is not reached with an unset or empty Dat会员.
bool Frm会员管理::followCurrent() { return hasRows() && FollowGridRow(MSFlexGrid1, Dat会员); }

// Reads Dat会员 unchecked, so call it only after followCurrent has returned true.
qint64 Frm会员管理::currentId() const { return Dat会员->field(kColId - 1).toLongLong(); }

void Frm会员管理::MSFlexGrid1_RowColChange() {
    // following_ is shared with BindRecords in SetSQL; while it is set, row changes raised by
    // binding or by the marking below end here.
    if (following_ || !followCurrent()) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm会员管理::SetLastLine() {
    const int last = MSFlexGrid1->rows() - 1;
    if (!hasRows() || last < 1) return;
    MSFlexGrid1->setRow(last);
    // Leaves up to eight rows in view above the last: with 30 cards the top row is 22, with 5 it
    // is held at 1.
    MSFlexGrid1->setTopRow(std::max(1, last - 8));
    MSFlexGrid1_RowColChange();
}

// Searches the records, not the grid; record i stands in grid row i + 1. When the card is not
// listed the selection stays where it was.
void Frm会员管理::selectCard(qint64 id) {
    if (!hasRows()) return;
    const auto& rows = Dat会员->rows();
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[std::size_t(i)][kColId - 1].toLongLong() == id) {
            MSFlexGrid1->setRow(i + 1);
            MSFlexGrid1_RowColChange();
            return;
        }
}

void Frm会员管理::keepPlace(int row, int top) {
    ReselectRow(MSFlexGrid1, row);
    // The list may have become shorter: a remembered top of 40 becomes 12 when 12 cards are left.
    // The test for a data row also keeps the upper bound of the clamp from falling below 1.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setTopRow(std::clamp(top, 1, MSFlexGrid1->rows() - 1));
}

void Frm会员管理::backFromEditor(int row, int top, bool keepPlaceAlways) {
    const bool changed = DataChanged;
    if (changed) {
        SetSQL();
        SetValue();
    }
    // Editing passes true and gets its place back even after a cancel; topping up passes false, so
    // without a change the grid is not moved.
    if (changed || keepPlaceAlways) keepPlace(row, top);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm会员管理::editCurrent() {
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    MemberId = std::int32_t(currentId());
    // Cleared before the window opens, so a true left by an earlier one is not taken for a change
    // here. The add handler also relies on it to tell saving from cancelling.
    DataChanged = false;
    try {
        Frm会员编辑::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);  // the editor tells its own failures; the list carries on as after a cancel
    }
    backFromEditor(row, top, true);
}

void Frm会员管理::SmartNetXpButton编辑_Click() {
    if (!followCurrent()) return;
    editCurrent();
}

void Frm会员管理::SmartNetXpButton充值_Click() {
    if (!followCurrent()) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    TopUpCardNo = Dat会员->text(GridColumns()[kColCardNo - 1]);
    DataChanged = false;
    try {
        OpenWindow(QStringLiteral("Frm会员充值"), QStringLiteral("会员充值"));
    } catch (const std::exception& e) {
        ShowDbError(e);  // the top-up window tells its own failures
    }
    // The top-up window loaded its own widths into CashWidths.
    SetShow();
    backFromEditor(row, top, false);
}

// The card is written to the table first and then edited, so it exists while the editor is open.
// When the editor ends without setting DataChanged, the card is withdrawn again.
void Frm会员管理::SmartNetXpButton系统初始化_Click() {
    members::NewCard card;
    try {
        card = members::AddCard(QDate::currentDate());
    } catch (const std::exception& e) {
        ShowDbError(e);
        MSFlexGrid1->setFocus();
        return;
    }
    MemberId = std::int32_t(card.id);
    SetSQL();
    SetValue();
    SetLastLine();
    // Ours is the last row unless another workstation added one meanwhile.
    selectCard(card.id);
    // Goes on only when the grid really stands on the new card; otherwise the editor, and the
    // withdrawal after a cancel, would hit somebody else's.
    if (!followCurrent() || currentId() != card.id) return;
    editCurrent();
    if (DataChanged) return;
    // Cancelled: the new card goes again, by its own row.
    removeCard(card.id, MSFlexGrid1->row(), MSFlexGrid1->topRow(), true);
}

void Frm会员管理::SmartNetXpButton删除_Click() {
    if (!followCurrent()) return;
    const QString cardNo = Dat会员->text(GridColumns()[kColCardNo - 1]);
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + cardNo + QStringLiteral(">卡及消费记录?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    // Whatever is not a clear Yes keeps the card, and No is the default button.
    if (a != ui::Answer::Yes) {
        MSFlexGrid1_RowColChange();
        MSFlexGrid1->setFocus();
        return;
    }
    DeleteTool();
}

// Deletes without asking; the question belongs to the button handler. The row is followed again
// because the message box stood in between.
void Frm会员管理::DeleteTool() {
    if (!followCurrent()) return;
    removeCard(currentId(), MSFlexGrid1->row(), MSFlexGrid1->topRow(), false);
}

void Frm会员管理::removeCard(qint64 id, int row, int top, bool justAdded) {
    try {
        // One unit of work; the top-ups and charges of a number another card carries stay.
        if (justAdded) members::WithdrawCard(id);
        else members::DeleteCard(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Also runs after a failure, so the list shows what the table holds now.
    SetSQL();
    SetValue();
    StayOnRow(MSFlexGrid1, row);
    // Passes the row StayOnRow settled on, not the old one: after the last of 12 cards is deleted,
    // row 12 no longer exists.
    keepPlace(MSFlexGrid1->row(), top);
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
}

void Frm会员管理::SmartNetXpButton返回_Click() {
    SaveWidth();
    hide();
    accept();
}

void Frm会员管理::Form_DblClick() {
    // Saving comes first, or SetShow would load the stored widths over those just dragged. The new
    // sum then resizes the grid.
    SaveWidth();
    SetShow();
    Form_Resize();
}

void Frm会员管理::placeControls() {
    // The minimum width is enforced in the normal state only; a maximised, full-screen or
    // minimised window keeps its size.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
        ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame1->height());
    // Lowers the member itself, so the grid becomes wider again only when SetShow works out the
    // sum anew.
    if (W - 400 < gridWidth_) gridWidth_ = W - 400;
    const int gw = std::max(0, gridWidth_);
    const int gh = std::max(0, H - kGridTop - 500 - kFrameHeight);
    // Centres the grid: a window of 12000 with a grid of 11000 puts its left edge at 500.
    int left = W / 2 - gw / 2;
    if (left < 0) left = 100;
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kGridTop, gw, gh));
}

void Frm会员管理::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Form_DblClick();
    ui::Window::mouseDoubleClickEvent(e);
}
