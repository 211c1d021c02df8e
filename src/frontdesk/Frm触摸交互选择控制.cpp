/*
 * Draws the working department's tables as a grid of cells and lets one of them be opened, ordered
 * on or billed. Form_Load opens the two databases, SetShow draws the cells, and SelectTable ties a
 * cell to its record, fills the boxes and sets which buttons are enabled. A position counted from
 * 1 links the grid, the table recordset and selected_, so cells and records must keep the same
 * order. Drawing clears the selection, so SelectTable or reselect has to follow it. The ordering
 * and bill buttons put the table into shared variables before they open the next window.
 */
#include "frontdesk/Frm触摸交互选择控制.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "common/Windows.h"
#include "frontdesk/TableStates.h"
#include "frontdesk/TouchTables.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int kCellWidth = 1000, kMinRowHeight = 650;
const QString kFree = tablestate::Free(), kOpen = tablestate::Occupied(), kClosed = tablestate::Closed();

QLineEdit* displayBox(const char* name, QWidget* parent, int x, int y, int w) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setGeometry(ui::TwipsRect(x, y, w, 360));
    return t;
}

QLabel* label(const char* name, const char* caption, QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->setGeometry(ui::TwipsRect(x, y, w, 360));
    return l;
}

}  // namespace

void Frm触摸交互选择控制::Run() {
    Frm触摸交互选择控制 w;
    if (!w.Form_Load()) return;
    ui::ShowModal(&w);
}

Frm触摸交互选择控制::Frm触摸交互选择控制() : ui::Window("Frm触摸交互选择控制", QStringLiteral("交互选择")) {
    resize(ui::TwipsToPixelsX(14775), ui::TwipsToPixelsY(10740));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(120, 60, 6120, 1155));
    // Each entry pairs the address of a member with its object name and caption, so the loop
    // creates and stores a button in one step. With a step of 1500 and a width of 1380 the buttons
    // start at 120, 1620, 3120 and 4620, 120 twips apart.
    const std::pair<ui::XpButton**, std::pair<const char*, const char*>> buttons[] = {
        {&SmartNetXpButton开机, {"SmartNetXpButton开机", "开机设置"}},
        {&SmartNetXpButton点菜, {"SmartNetXpButton点菜", "点菜"}},
        {&SmartNetXpButton帐单, {"SmartNetXpButton帐单", "帐单"}},
        {&SmartNetXpButton返回, {"SmartNetXpButton返回", "返回"}}};
    int x = 120;
    for (const auto& [member, names] : buttons) {
        *member = new ui::XpButton(names.first, QString::fromUtf8(names.second), Frame3);
        (*member)->setGeometry(ui::TwipsRect(x, 150, 1380, 855));
        (*member)->setFocusPolicy(Qt::NoFocus);  // the focus stays in the grid
        x += 1500;
    }

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(6360, 60, 8295, 1155));
    Label台号 = label("Label台号", "台号", Frame1, 120, 210, 840);
    Text4 = displayBox("Text4", Frame1, 960, 210, 1200);
    Label开机日期 = label("Label开机日期", "开机日期", Frame1, 2400, 210, 960);
    Text3 = displayBox("Text3", Frame1, 3360, 210, 1500);
    Label开机时间 = label("Label开机时间", "开机时间", Frame1, 5040, 210, 960);
    Text5 = displayBox("Text5", Frame1, 6000, 210, 1500);
    Label小计 = label("Label小计", "小计", Frame1, 120, 660, 840);
    Text10 = displayBox("Text10", Frame1, 960, 660, 1200);
    Label元1 = label("Label元1", "元", Frame1, 2190, 660, 300);
    Label折扣 = label("Label折扣", "折扣", Frame1, 2400, 660, 960);
    Text13 = displayBox("Text13", Frame1, 3360, 660, 1500);
    Label合计 = label("Label合计", "合计", Frame1, 5040, 660, 960);
    Text8 = displayBox("Text8", Frame1, 6000, 660, 1500);
    Label元2 = label("Label元2", "元", Frame1, 7530, 660, 300);

    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(120, 1320, 14535, 9255));
    MSFlexGrid3->setAllowUserResizing(false);  // a touch on a cell border is a touch, not a drag
    MSFlexGrid3->setRows(0);
    MSFlexGrid3->setFixedRows(0);
    // Column 0 is fixed and has no width, so the tables start in column 1; the position arithmetic
    // below counts on that.
    MSFlexGrid3->setFixedCols(1);
    MSFlexGrid3->setColWidthTwips(0, 0);
    MSFlexGrid3->onClick = [this] { MSFlexGrid3_Click(); };
    MSFlexGrid3->onKeyDown = [this](int key, Qt::KeyboardModifiers) { return MSFlexGrid3_KeyDown(key); };

    SmartNetXpButton开机->onClick = [this] { SmartNetXpButton开机_Click(); };
    SmartNetXpButton点菜->onClick = [this] { SmartNetXpButton点菜_Click(); };
    SmartNetXpButton帐单->onClick = [this] { SmartNetXpButton帐单_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

bool Frm触摸交互选择控制::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    MSFlexGrid3->setGridFontSize(GridFontSize);
    WorkDept = CurDept;
    selected_ = 0;
    Dat收银.reset();
    Dat已点菜单.reset();
    try {
        cash_ = db::Connection::open(CashDbPath());
        menu_ = db::Connection::open(MenuDbPath());
        Dat收银 = TouchTables(cash_, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // From here a failing read leaves the board open on what it shows.
    try {
        SetShow();
        MSFlexGrid3->setRow(0);
        MSFlexGrid3->setCol(1);
        SelectTable(1);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    focusGrid();
    return true;
}

void Frm触摸交互选择控制::SetColor() {
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton开机, SmartNetXpButton点菜, SmartNetXpButton帐单, SmartNetXpButton返回}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
    ui::SetBackColor(Frame1, AreaColor);
}

void Frm触摸交互选择控制::SetShow() { DrawNomal(); }

// Each drawing reads the tables again, so states changed on other workstations show.
void Frm触摸交互选择控制::DrawNomal() {
    Dat收银->requery();
    selected_ = 0;  // the list starts again on its first table; the caller selects one
    const std::vector<TouchCell> cells = TouchCells(*Dat收银);
    if (cells.empty()) return;
    MSFlexGrid3->hide();
    MSFlexGrid3->setRows(0);
    // The width in cells less one, rounded: 14535 twips give 13.535 and so 14 columns. The lower
    // bound of 1 matters because the row count and the positions divide by CellsPerRow, and a grid
    // 1500 twips wide would round 0.5 to 0.
    CellsPerRow = std::max(1, int(RoundHalfEven(double(ui::PixelsToTwipsX(MSFlexGrid3->width())) / kCellWidth - 1)));
    MSFlexGrid3->setCols(CellsPerRow + 1);
    MSFlexGrid3->setFixedCols(1);
    MSFlexGrid3->setColWidthTwips(0, 0);
    for (int c = 1; c <= CellsPerRow; ++c) {
        MSFlexGrid3->setColWidthTwips(c, kCellWidth);
        MSFlexGrid3->setColAlignmentCode(c, 4);
    }
    // Three lines of the grid's font, and never below the row height of the board.
    const int height = std::max(ui::TwipsToPixelsY(kMinRowHeight), 3 * QFontMetrics(MSFlexGrid3->font()).lineSpacing() + 6);
    // Division rounded up, so a part-filled last row counts: 30 tables at 14 to a row give 43 / 14
    // = 3 rows.
    const int rows = (int(cells.size()) + CellsPerRow - 1) / CellsPerRow;
    MSFlexGrid3->setRows(rows);
    for (int r = 0; r < rows; ++r) MSFlexGrid3->setRowHeight(r, height);
    // Cells fill row by row from column 1. With 14 to a row, k = 15 lands in row 1, column 2,
    // which MSFlexGrid3_Click turns back into 1 * 14 + 2 = 16, the position k + 1.
    for (int k = 0; k < int(cells.size()); ++k) {
        const int r = k / CellsPerRow, c = k % CellsPerRow + 1;
        MSFlexGrid3->setTextMatrix(r, c, cells[k].text);
        if (cells[k].colour) MSFlexGrid3->setCellBackColor(r, c, *cells[k].colour);
    }
    MSFlexGrid3->show();
}

// The recordset can have a current record right after a requery although no table is chosen;
// selected_ tells the two apart, because DrawNomal sets it to 0.
bool Frm触摸交互选择控制::hasSelection() const { return Dat收银 && Dat收银->hasCurrent() && selected_ > 0; }

void Frm触摸交互选择控制::SelectTable(int position) {
    if (!Dat收银 || Dat收银->recordCount() == 0) {
        Dat已点菜单.reset();
        return;
    }
    // Unused cells at the end of the last row give positions past the count: with 30 tables at 14
    // to a row, row 2, column 5 is position 33. The earlier selection and its bill then stay.
    if (position < 1 || position > Dat收银->recordCount()) return;
    Dat收银->move(position - 1);
    // Set before ValuePrice below, whose hasSelection test would otherwise skip the figures after
    // a drawing.
    selected_ = position;
    TableNo = Dat收银->text(QStringLiteral("台号"));
    Text4->setText(TableNo);
    Text3->setText(Dat收银->text(QStringLiteral("开房日期")));
    Text5->setText(Dat收银->text(QStringLiteral("开房时间")));
    Text13->setText(ValueText(Dat收银->field(QStringLiteral("折扣"))));
    Dat已点菜单 = TouchLines(menu_, Dat收银->field(QStringLiteral("库编号")).toLongLong());
    ValuePrice();
    enableFor(Dat收银->text(QStringLiteral("状态")).trimmed());
    focusGrid();
}

// Works out the bill from the table's record and its lines at the time clock gives, keeps it in
// figures and passes it to PublishBillFigures before showing it. Without a selection or a loaded
// set of lines, the boxes and figures keep their last contents.
void Frm触摸交互选择控制::ValuePrice() {
    if (!hasSelection() || !Dat已点菜单) return;
    figures = TouchFigures(*Dat收银, *Dat已点菜单, clock());
    PublishBillFigures(figures);
    Text10->setText(FormatAmount(figures.total));
    Text8->setText(FormatAmount(figures.due));
}

// A table in any other state (预, 坏, ...) is not open: none of the three is offered.
void Frm触摸交互选择控制::enableFor(const QString& state) {
    // The retail table number can be ordered on and billed when its state allows, but is never
    // opened from here; the opening handler repeats this test.
    const bool retail = Dat收银->text(QStringLiteral("台号")) == kRetailTableNo;
    SmartNetXpButton开机->setEnabled(state == kFree && !retail);
    SmartNetXpButton点菜->setEnabled(state == kOpen);
    SmartNetXpButton帐单->setEnabled(state == kOpen || state == kClosed);
}

// Turns a position back into a cell, the reverse of the sum in MSFlexGrid3_Click. Taking 1 off
// first keeps the last cell in its row: position 14 at 14 to a row gives row 0, column 14.
void Frm触摸交互选择控制::showCell(int position) {
    if (position < 1) return;
    MSFlexGrid3->setRow((position - 1) / CellsPerRow);
    MSFlexGrid3->setCol((position - 1) % CellsPerRow + 1);
}

// Finds the table by its id, because a fresh read can put it at another position. positionOf
// counts from 0 and positions from 1, hence the added 1; a result below 1 means the table is no
// longer listed.
void Frm触摸交互选择控制::reselect(qint64 tableId) {
    const int p = Dat收银->positionOf(tableId) + 1;
    if (p < 1) {
        // Gone from the department meanwhile: the first table, as at load.
        showCell(1);
        SelectTable(1);
        return;
    }
    showCell(p);
    SelectTable(p);
}

// Does nothing while the window is hidden, as it is when Run calls Form_Load before showing it.
void Frm触摸交互选择控制::focusGrid() {
    if (isVisible()) MSFlexGrid3->setFocus();
}

void Frm触摸交互选择控制::MSFlexGrid3_Click() {
    if (MSFlexGrid3->col() < 1 || MSFlexGrid3->row() < 0) return;
    try {
        SelectTable(MSFlexGrid3->row() * CellsPerRow + MSFlexGrid3->col());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

bool Frm触摸交互选择控制::MSFlexGrid3_KeyDown(int key) {
    if (key != Qt::Key_Escape) return false;
    SmartNetXpButton返回_Click();
    return true;
}

// Asked before the opening's unit of work begins: nothing is locked while the waiter decides.
void Frm触摸交互选择控制::SmartNetXpButton开机_Click() {
    if (!hasSelection()) return;
    if (!HasRight(QStringLiteral("开机操作"))) {
        ui::Msg(RefusalText(QStringLiteral("开机操作")), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    const QString no = Dat收银->text(QStringLiteral("台号"));
    if (Dat收银->text(QStringLiteral("状态")).trimmed() != kFree || no == kRetailTableNo) return;
    // Kept before the question and the redraw: SetShow reads the list again and clears the
    // selection, and reselect needs the id to return to this table.
    const qint64 id = Dat收银->field(QStringLiteral("编号")).toLongLong();
    if (ui::Msg(" 是否确定" + no + "号" + DeptSuffix + "开机? ", QStringLiteral("开机确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    try {
        const QDateTime now = clock();
        OpenTouchTable(id, WorkDept, OperatorName, now);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Also when nothing was opened: the board shows the table as it is stored now.
    try {
        SetShow();
        reselect(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    focusGrid();
}

void Frm触摸交互选择控制::SmartNetXpButton点菜_Click() {
    if (!hasSelection()) return;
    // Only an open table is ordered on: its lines belong to its occupancy.
    if (Dat收银->text(QStringLiteral("状态")).trimmed() != kOpen) return;
    const qint64 id = Dat收银->field(QStringLiteral("编号")).toLongLong();
    // Frm触摸点菜 takes its table from TableId and TableNo, so they must be set before openOnTable.
    TableId = std::int32_t(id);
    TableNo = Dat收银->text(QStringLiteral("台号"));
    SessionId = Dat收银->field(QStringLiteral("库编号")).toInt();
    openOnTable(QStringLiteral("Frm触摸点菜"), QStringLiteral("点菜"), id);
}

void Frm触摸交互选择控制::SmartNetXpButton帐单_Click() {
    if (!HasRight(QStringLiteral("收银操作"))) {
        ui::Msg(RefusalText(QStringLiteral("收银操作")), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    if (!hasSelection()) return;
    const QString state = Dat收银->text(QStringLiteral("状态")).trimmed();
    if (state != kOpen && state != kClosed) return;
    const qint64 id = Dat收银->field(QStringLiteral("编号")).toLongLong();
    // Everything down to BillPrepaid is set before the window opens and from one record, so the
    // bill's table, occupancy and opening belong together.
    BillMode = QStringLiteral("1");
    TableNo = Dat收银->text(QStringLiteral("台号"));
    TableId = std::int32_t(id);
    // The bill lists the occupancy's lines and heads them with the table's own opening.
    SessionId = Dat收银->field(QStringLiteral("库编号")).toInt();
    const BillTable table = BillTableOf(*Dat收银);
    BillCashier = Dat收银->text(QStringLiteral("收银员"));
    BillOpenDate = table.openDate;
    BillOpenTime = table.openTime;
    BillPrepaid = table.prepaid;
    openOnTable(QStringLiteral("Frm帐单"), QStringLiteral("帐单"), id);
}

// The window a table's button opens; afterwards the table again, the focus in the grid.
void Frm触摸交互选择控制::openOnTable(const QString& className, const QString& function, qint64 id) {
    // Opening and reselecting are tried apart, so a window that fails to open still leaves the
    // table selected with its lines read again.
    try {
        OpenWindow(className, function);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    try {
        reselect(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    focusGrid();
}

void Frm触摸交互选择控制::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
