/*
 * Lists the rows of 分店表 from the local database and leads from there to the other branch windows.
 * Form_Load sets the colours and opens the list; refresh reads the table into Dat分店 and binds it
 * to the grid. The editor can change those rows, so the list is read again when it closes. For a
 * transfer, the chosen row is copied into the shared branches::TransferBranch before the transfer
 * window opens.
 */
#include "branches/Frm分店汇总.h"

#include "branches/Branches.h"
#include "branches/Frm分店编辑.h"
#include "branches/Frm远程定义.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {
const char* kTable = "分店表";
constexpr int kLastCol = 6;
// One width in twips for each of the kLastCol + 1 = 7 columns; the first two get 0 and take no
// room.
constexpr int kWidths[] = {0, 0, 2000, 4500, 1300, 1000, 1000};
}  // namespace

void Frm分店汇总::Run() { ui::RunLoaded<Frm分店汇总>(); }

Frm分店汇总::Frm分店汇总()
    : ListEditorFrame("Frm分店汇总", QStringLiteral("分店汇总"), {.lastCol = kLastCol, .markFocused = true}) {
    setFixedSize(ui::TwipsToPixelsX(11400), ui::TwipsToPixelsY(6600));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 60, 11160, 720));
    // Seven buttons, 1560 twips apart: the last starts at 150 + 6 * 1560 = 9510 and ends at 10930,
    // inside the frame's 11160. An eighth would not fit.
    NewButtons(Frame1, QRect(150, 180, 1420, 420), {1560, 0},
               {{&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }},
                {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
                {&SmartNetXpButton汇总, "SmartNetXpButton汇总", "汇总(&T)", [this] { SmartNetXpButton汇总_Click(); }},
                {&SmartNetXpButton远程定义, "SmartNetXpButton远程定义", "远程定义(&Y)",
                 [this] { SmartNetXpButton远程定义_Click(); }},
                {&SmartNetXpButton上传, "SmartNetXpButton上传", "传送(&U)", [this] { SmartNetXpButton上传_Click(); }},
                {&SmartNetXpButton查询, "SmartNetXpButton查询", "查询(&F)", [this] { SmartNetXpButton查询_Click(); }},
                {&SmartNetXpButton统计, "SmartNetXpButton统计", "统计(&T)", [this] { SmartNetXpButton统计_Click(); }}});

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 900, 11160, 5520));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(kLastCol + 1);
    setTabOrder(MSFlexGrid1, SmartNetXpButton返回);

    // The base class gets the address of Dat分店, which holds no recordset until refresh fills it.
    useList(&Dat分店, [this] { SmartNetXpButton返回_Click(); });
}

void Frm分店汇总::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton返回, SmartNetXpButton编辑, SmartNetXpButton汇总, SmartNetXpButton远程定义,
                            SmartNetXpButton上传, SmartNetXpButton查询, SmartNetXpButton统计})
        b->setFaceColor(MenuColor);
    MSFlexGrid1->setGridFontSize(GridFontSize);
    UseListColours(MSFlexGrid1);
    openList(LocalDbPath());
}

void Frm分店汇总::refresh() {
    LoadTable(Dat分店, file_, QString::fromUtf8(kTable));
    bindList();
    // Bounded by the grid's columns and by the table of widths, so neither is indexed past its end
    // if one of them changes.
    for (int c = 0; c < MSFlexGrid1->cols() && c < int(std::size(kWidths)); ++c)
        MSFlexGrid1->setColWidthTwips(c, kWidths[c]);
}

// Tests for an empty table, not just for a missing current row: while rows exist the buttons stay
// usable.
void Frm分店汇总::showNoRow() {
    // Nothing enables them again while the window is open.
    if (!Dat分店 || Dat分店->recordCount() == 0) Frame1->setEnabled(false);
}

// The handler is called directly, so the row is dealt with again even when its number has not
// changed.
void Frm分店汇总::backToGrid() {
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm分店汇总::SmartNetXpButton编辑_Click() {
    try {
        Frm分店编辑::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Read again whatever the editor did: a row it deleted is never handed to the transfer.
    const int row = MSFlexGrid1->row();
    // The row number was taken before this call, because binding the list anew need not keep the
    // grid's place.
    refresh();
    ReselectRow(MSFlexGrid1, row);
    backToGrid();
}

void Frm分店汇总::SmartNetXpButton远程定义_Click() {
    try {
        Frm远程定义::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    backToGrid();
}

void Frm分店汇总::SmartNetXpButton上传_Click() {
    if (!FollowGridRow(MSFlexGrid1, Dat分店)) return;
    // Row 0 is the heading, so the first stored branch is row 1 and goes out with headOffice true;
    // row 3 would give false. The values follow the order of BranchRow's fields, with the name
    // last.
    branches::TransferBranch = {Dat分店->text(QStringLiteral("远程文件名称")), Dat分店->text(QStringLiteral("数据库路径")),
                                MSFlexGrid1->row() == 1, Dat分店->text(QStringLiteral("分店名称"))};
    try {
        OpenWindow("Frm远程传送", QStringLiteral("远程传送"));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm分店汇总::SmartNetXpButton统计_Click() { backToGrid(); }

void Frm分店汇总::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
