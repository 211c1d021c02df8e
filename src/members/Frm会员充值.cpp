/*
 * Shows one card's top-ups beside its charges and lets the user add, fill in and delete top-ups.
 * Each button handler hands its change to a members:: function, then re-reads both lists with
 * refresh, rebuilds the sums with ValuePrice and calls MSFlexGrid1_RowColChange, which copies the
 * current record into the entry fields. That order matters, because ValuePrice and the row handler
 * work on what refresh has just bound. Adding a top-up switches the entry fields on and confirming
 * switches them off again. The flag following_ keeps the row handler from running inside itself.
 */
#include "members/Frm会员充值.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "members/MemberCards.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {

// One key serves both SetShow and SaveWidth, so the widths written on closing are the ones read at
// the next opening.
const char* kWidthKey = "会员充值";
const char* kMoneyMask = "####.#0";
// Top-up list: 卡号, 日期, 金额 after the fixed column.
constexpr int kTopUpLast = 3;
// Charge list positions (ChargeColumns after the fixed column).
constexpr int kDate = 3, kDept = 4, kTable = 5, kAmount = 6, kTableCard = 7;

// The order gives the grid positions 1 to 3; the widths in SetShow, the slots in SaveWidth and
// kTopUpLast all count on it.
QStringList topUpColumns() { return {QStringLiteral("卡号"), QStringLiteral("日期"), QStringLiteral("金额")}; }

}  // namespace

void Frm会员充值::Run() { ui::RunLoaded<Frm会员充值>(); }

Frm会员充值::Frm会员充值() : ui::Window("Frm会员充值", QStringLiteral("会员预付编辑")) {
    setFixedSize(ui::TwipsToPixelsX(9900), ui::TwipsToPixelsY(7200));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, 9900, 750));
    SmartNetXpButton充值 = new ui::XpButton("SmartNetXpButton充值", QStringLiteral("充值(&V)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton充值, SmartNetXpButton删除, SmartNetXpButton返回}, {120, 120, 1000, 550, 1150});

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 840, 9660, 700));
    Label1 = ui::NewLabel("Label1", "金额", Frame1, ui::TwipsRect(150, 250, 500, 255));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(700, 210, 1800, 300));
    Label2 = ui::NewLabel("Label2", "日期", Frame1, ui::TwipsRect(2800, 250, 500, 255));
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(3350, 210, 1800, 300));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(5500, 130, 1000, 450));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 1640, 3900, 4800));
    MSFlexGrid1->setRows(1);
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(4140, 1640, 5640, 4800));
    MSFlexGrid2->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The top-up list first, so it holds the focus when the window is shown.
    ui::SetTabChain({MSFlexGrid1, Text1, DTPicker1, SmartNetXpButton确认});

    // The signal reports focus changes in the whole application, hence the test for Text1.
    // Text1_Escape puts back the text remembered here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != Text1) return;
        entered_ = Text1->text();
        Text1->selectAll();
    });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    // Enter does nothing in this list. Esc takes the same way out as the 返回 button, so the widths
    // are saved then too.
    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_Escape, [this] { Text1_Escape(); });

    SmartNetXpButton充值->onClick = [this] { SmartNetXpButton充值_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

// The order of the steps counts: refresh binds the columns before SetShow sizes them, and the six
// status panels exist before ValuePrice writes into them.
void Frm会员充值::Form_Load() {
    DataChanged = false;
    cardNo_ = TopUpCardNo.trimmed();
    // A null connection is allowed for: refresh then skips both reads and the 充值 button returns at
    // once.
    card_ = OpenOrTell(CardDbPath());
    refresh();

    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    SetColor();
    UseGridFont(this, {MSFlexGrid1, MSFlexGrid2});

    // Captions and blanks alternate; ValuePrice fills the blank panels 2, 4 and 6. Panels are
    // numbered from 1 and the array from 0, hence i + 1 below.
    const std::pair<const char*, int> panels[] = {{"余额", 600},     {"", 1000}, {"累计消费", 1000},
                                                  {"", 1000},        {"累计充值", 1000}, {"", 1000}};
    statusBar()->setPanelCount(6);
    for (int i = 0; i < 6; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    SetShow();
    DataChanged = false;
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
    SetFlag(false);
    ValuePrice();
}

// Leaves the charge amounts as they were read, so a caller follows up with ValuePrice to format
// them and renew the sums.
void Frm会员充值::refresh() {
    if (card_) {
        LoadRecords(Dat金额, [this] { return members::CardTopUps(card_, cardNo_); });
        LoadRecords(Dat消费, [this] { return members::CardCharges(card_, cardNo_); });
    }
    BindRecords(MSFlexGrid1, Dat金额, following_, topUpColumns());
    BindRecords(MSFlexGrid2, Dat消费, following_, members::ChargeColumns());
}

void Frm会员充值::SetFlag(bool enabled) {
    Text1->setEnabled(enabled);
    DTPicker1->setEnabled(enabled);
    SmartNetXpButton确认->setEnabled(enabled);
}

// The width slots have fixed names that do not all match the columns shown: both amount columns
// use 单价, and the charge list's card column uses 编码. SaveWidth must keep to the same pairs.
void Frm会员充值::SetShow() {
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthKey));
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, CashWidths["卡号"]);
    MSFlexGrid1->setColWidthTwips(2, CashWidths["日期"]);
    MSFlexGrid1->setColWidthTwips(3, CashWidths["单价"]);

    // Hides the whole charge list first, so a column shows only if it is given a width below,
    // whatever else ChargeColumns holds.
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) MSFlexGrid2->setColWidthTwips(c, 0);
    MSFlexGrid2->setColWidthTwips(kDate, CashWidths["时间"]);
    MSFlexGrid2->setColAlignmentCode(kDate, 3);
    MSFlexGrid2->setColWidthTwips(kDept, CashWidths["部门"]);
    MSFlexGrid2->setColAlignmentCode(kDept, 3);
    MSFlexGrid2->setColWidthTwips(kTable, CashWidths["台号"]);
    if (CashWidths["台号"] != 0) MSFlexGrid2->setColAlignmentCode(kTable, 3);
    // The amount column as wide as the top-up list's.
    MSFlexGrid2->setColWidthTwips(kAmount, CashWidths["单价"]);
    MSFlexGrid2->setColAlignmentCode(kAmount, 6);
    MSFlexGrid2->setColWidthTwips(kTableCard, CashWidths["编码"]);
    MSFlexGrid2->setColAlignmentCode(kTableCard, 3);
}

// The charge list's amount column is left out because it shares the 单价 slot with the top-up list,
// whose width is the one kept. A failed save is reported and goes no further, so the window can
// still close.
void Frm会员充值::SaveWidth() {
    try {
        // The row as stored, so the slots this window does not show go back unchanged.
        LoadCashWidth(QString::fromUtf8(kWidthKey));
        const std::pair<ui::FlexGrid*, std::pair<int, const char*>> saved[] = {
            {MSFlexGrid1, {1, "卡号"}}, {MSFlexGrid1, {2, "日期"}}, {MSFlexGrid1, {3, "单价"}},
            {MSFlexGrid2, {kDate, "时间"}}, {MSFlexGrid2, {kDept, "部门"}}, {MSFlexGrid2, {kTable, "台号"}},
            {MSFlexGrid2, {kTableCard, "编码"}}};
        for (const auto& [grid, slot] : saved) CashWidths[slot.second] = std::int16_t(grid->colWidthTwips(slot.first));
        SaveCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm会员充值::Adjst() {
    // Row 0 is the header, so a row count of 1 means there is no top-up to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kTopUpLast);
}

// Sums both lists and derives the balance from them instead of reading the stored one. With
// top-ups of 200 and 100 and one charge of 80.5, charges_ becomes 80.5, panel 6 gets 300, panel 4
// gets 80.5 and panel 2 gets 300 - 80.5 = 219.5, each through the mask.
void Frm会员充值::ValuePrice() {
    charges_ = 0;
    if (Dat消费) {
        const int k = Dat消费->fieldIndex(QStringLiteral("金额"));
        // Grid row 1 is the first record, below the header; this holds as long as the grid lists
        // Dat消费 in its own order, as refresh binds it.
        int n = 1;
        for (const auto& row : Dat消费->rows()) {
            const double amount = row[std::size_t(k)].toDouble();
            MSFlexGrid2->setTextMatrix(n++, kAmount, FormatAmount(amount));
            charges_ += amount;
        }
    }
    const QString mask = QString::fromUtf8(kMoneyMask);
    statusBar()->setPanelText(4, FormatMask(charges_, mask));
    double topUps = 0;
    if (Dat金额) {
        const int k = Dat金额->fieldIndex(QStringLiteral("金额"));
        for (const auto& row : Dat金额->rows()) topUps += row[std::size_t(k)].toDouble();
    }
    statusBar()->setPanelText(2, FormatMask(topUps - charges_, mask));
    statusBar()->setPanelText(6, FormatMask(topUps, mask));
}

void Frm会员充值::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton充值, SmartNetXpButton删除, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
}

void Frm会员充值::MSFlexGrid1_RowColChange() {
    // Set while a row is already being handled; without this test, moves caused by that work would
    // start the handler again.
    if (following_) return;
    GridRow = MSFlexGrid1->row();
    // Brings Dat金额 to the grid's row first, since the fields below are read from its current
    // record.
    if (!hasTopUps() || !FollowGridRow(MSFlexGrid1, Dat金额)) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Text1->setText(ui::FlexGrid::valueText(Dat金额->field(QStringLiteral("金额"))));
    const QDate day = ReadDateText(ui::FlexGrid::valueText(Dat金额->field(QStringLiteral("日期"))));
    // A stored date that cannot be read leaves the picker at the value it had.
    if (day.isValid()) DTPicker1->setValue(day);
    Adjst();
}

void Frm会员充值::Text1_Escape() {
    Text1->setText(entered_);
    Text1->selectAll();
}

void Frm会员充值::SmartNetXpButton充值_Click() {
    if (!card_) return;
    qint64 id = 0;
    try {
        // The new record's id is kept to find its row after the re-read. If adding fails, the
        // handler leaves before any list or field has changed.
        id = members::AddTopUp(cardNo_, QDate::currentDate());
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    refresh();
    ValuePrice();  // the charge list was bound afresh
    // Must come before the focus is set at the end, since Qt gives no focus to a disabled field.
    SetFlag(true);
    if (!hasTopUps()) return;
    // Ours is the last row unless another workstation added one meanwhile.
    SelectRowById(MSFlexGrid1, *Dat金额, id);
    MSFlexGrid1_RowColChange();
    // Remembered here as well: a window not yet active reports no focus change.
    entered_ = Text1->text();
    ui::Window::focusField(Text1);
}

// Writes the entered date and amount to the record under the cursor. An amount that is refused
// ends the call with the fields still open for another try; a failed write is reported and the
// lists are read again, so they show what is stored.
void Frm会员充值::SmartNetXpButton确认_Click() {
    if (!hasTopUps() || !FollowGridRow(MSFlexGrid1, Dat金额)) return;
    const std::optional<double> amount = AmountFieldValue(Text1, Label1, {.leading = true, .blanksAnywhere = true});
    if (!amount) return;  // told; the row keeps what it had
    // Taken before refresh binds the grid anew, so that the cursor and the scroll position can be
    // put back afterwards.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    try {
        members::ConfirmTopUp(Dat金额->rowId(), DTPicker1->value(), *amount);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    ValuePrice();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1_RowColChange();
    // The focus goes to the list before SetFlag disables the fields; otherwise Qt would pick the
    // next widget itself when the focused one is disabled.
    MSFlexGrid1->setFocus();
    SetFlag(false);
    DataChanged = true;
}

void Frm会员充值::SmartNetXpButton删除_Click() {
    if (!hasTopUps() || !FollowGridRow(MSFlexGrid1, Dat金额)) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // The id is fixed before the question is asked, so the answer applies to the record that was
    // current at the click. No is the preset answer.
    const qint64 id = Dat金额->rowId();
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除当前记录?"), QStringLiteral("删除确认"), ui::Icon::Question,
                                 ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1->setFocus();
        return;
    }
    try {
        members::DeleteTopUp(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    ValuePrice();
    // The old row number may now lie past the end: after deleting the last of five top-ups row is
    // 5, while the records fill rows 1 to 4.
    StayOnRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
    DataChanged = true;
}

// The widths are read from the grids and stored before the window is hidden and its modal run
// ends.
void Frm会员充值::SmartNetXpButton返回_Click() {
    SaveWidth();
    hide();
    reject();
}
