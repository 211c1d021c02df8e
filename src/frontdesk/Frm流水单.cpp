/*
 * Shows the journal lines of one dish, chosen through the shared variables for dish, unit, dates
 * and department, in a read-only grid. The constructor only builds the controls; Form_Load then
 * reads the rows once into Dat已点库, binds them, and sets widths, alignment and position in that
 * order. Column widths pass through the shared CashWidths: SetShow loads them and keeps a copy in
 * loaded_, and SaveWidth writes them back when the window is left. A failed read is told and
 * leaves an empty grid.
 */
#include "frontdesk/Frm流水单.h"

#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Widths.h"
#include "frontdesk/DishJournal.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {

// All in twips. The grid starts at 1440, just below Frame1, which ends at 720 + 640 = 1360.
constexpr int kWidth = 11000, kHeight = 7000, kGridTop = 1440, kGridLeft = 60;
// SetShow and SaveWidth must use the same key, or the widths saved would not be the ones loaded
// next time.
const char* kWidthRow = "流水单";

// Grid column and the width it keeps in the row: 名称's width serves the 输入员 column,
// the dish name and unit being shown above the grid instead.
const std::pair<int, const char*> kShownWidths[] = {{1, "部门"}, {2, "台号"}, {5, "单价"},   {6, "份数"},
                                                    {7, "日期"}, {8, "时间"}, {9, "名称"}, {10, "经办人"}};
constexpr int kHidden[] = {0, 3, 4};
constexpr int kColPrice = 5;
// These are the grid's alignment codes, passed to setColAlignmentCode.
constexpr int kAlignRightTop = 6, kAlignCentreTop = 3;

QLabel* label(const char* name, const QString& caption, QWidget* parent, QRect at) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

QLineEdit* shownText(const char* name, QWidget* parent, QRect at) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);  // the journal is read once; what is typed here changes nothing
    t->setGeometry(at);
    return t;
}

}  // namespace

void Frm流水单::Run() { ui::RunLoaded<Frm流水单>(); }

Frm流水单::Frm流水单() : ui::Window("Frm流水单", QStringLiteral("流水帐")) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, kWidth, 700));
    Label4 = label("Label4", QStringLiteral("开始日期"), Frame2, ui::TwipsRect(200, 250, 900, 255));
    Text3 = shownText("Text3", Frame2, ui::TwipsRect(1100, 200, 1400, 330));
    Label2 = label("Label2", QStringLiteral("结束日期"), Frame2, ui::TwipsRect(2800, 250, 900, 255));
    Text4 = shownText("Text4", Frame2, ui::TwipsRect(3700, 200, 1400, 330));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(5600, 130, 1200, 460));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(0, 720, kWidth, 640));
    Label1 = label("Label1", QStringLiteral("菜单名"), Frame1, ui::TwipsRect(200, 230, 800, 255));
    Text1 = shownText("Text1", Frame1, ui::TwipsRect(1100, 180, 3000, 330));
    Label3 = label("Label3", QStringLiteral("单位"), Frame1, ui::TwipsRect(4300, 230, 600, 255));
    Text2 = shownText("Text2", Frame1, ui::TwipsRect(4900, 180, 1200, 330));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    setTabOrder(MSFlexGrid1, SmartNetXpButton返回);
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm流水单::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    // The test for more than 100 keeps the height positive: a MainHeight of 9000 twips gives a
    // window of 8900.
    if (MainWindowState == 2 && MainHeight > 100) resize(width(), ui::TwipsToPixelsY(MainHeight - 100));
    UseGridFont(this, {MSFlexGrid1});
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    SetColor();

    const QDate from = JournalFrom.date(), to = JournalTo.date();
    Text1->setText(JournalDish);
    Text2->setText(JournalUnit);
    // An invalid date shows as an empty box instead of being formatted.
    Text3->setText(from.isValid() ? PrintedDate(from) : QString());
    Text4->setText(to.isValid() ? PrintedDate(to) : QString());

    // Emptied first, so that a failed read leaves no rows and the binding below falls back to the
    // empty list.
    Dat已点库.reset();
    try {
        auto lib = db::Connection::open(LibDbPath());
        Dat已点库 = ReadDishJournal(*lib, {JournalDish, JournalUnit, from, to, WorkDept});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Static, so the empty list still exists after this call returns.
    static const std::vector<std::vector<QVariant>> none;
    MSFlexGrid1->bind(DishJournalColumns(), Dat已点库 ? Dat已点库->rows : none);
    SetShow();
    // Runs after the binding, since the number of columns comes from it. Prices in column 5 align
    // right and the rest are centred; hidden column 0 is skipped.
    for (int c = 1; c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setColAlignmentCode(c, c == kColPrice ? kAlignRightTop : kAlignCentreTop);
    placeGrid();
}

// CashWidths is shared, so the loaded row is copied to loaded_ at once; SaveWidth needs the slots
// this grid does not show.
void Frm流水单::SetShow() {
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthRow));
    loaded_ = CashWidths;
    for (int c : kHidden) MSFlexGrid1->setColWidthTwips(c, 0);
    for (auto [c, slot] : kShownWidths) MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
}

void Frm流水单::SaveWidth() {
    // The widths this grid does not show go back as they were loaded.
    CashWidths = loaded_;
    // Only the shown slots are overwritten: column 1 dragged to 1500 twips stores 1500 under 部门.
    // Slots hold 16-bit values.
    for (auto [c, slot] : kShownWidths) CashWidths[slot] = std::int16_t(MSFlexGrid1->colWidthTwips(c));
    // A failed save is told and goes no further, so the window still closes.
    try {
        SaveCashWidth(QString::fromUtf8(kWidthRow));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm流水单::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

void Frm流水单::SmartNetXpButton返回_Click() {
    SaveWidth();
    hide();
    accept();
}

// For a window of 11000 by 7000 twips this gives a grid of about 10880 by 4760. The clamp to 0
// keeps a very small window from producing negative sizes.
void Frm流水单::placeGrid() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    MSFlexGrid1->setGeometry(
        ui::TwipsRect(kGridLeft, kGridTop, std::max(0, W - 2 * kGridLeft), std::max(0, H - kGridTop - 800)));
}

void Frm流水单::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    placeGrid();
}
