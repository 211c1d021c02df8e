/*
 * Edits one stocktaking sheet: its header fields above, its lines in the grid below.
 * DocumentEditorFrame drives adding, deleting and storing, and calls back into the overrides here
 * for the values to store, the checks before a line is picked, the line dialog and the look of the
 * lines. Form_Load has to read the header first, because the sheet's state, taken from it and from
 * Stocktaking::Midway, decides which fields and buttons can be used and which values typedValues
 * hands over. The sheet's total is worked out by Stocktaking from the lines, not typed.
 */
#include "stock/Frm库存盘点编辑.h"

#include "common/DocumentEditor.h"
#include "common/EditedRecord.h"
#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/ReportQuery.h"
#include "common/SharedVars.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "stock/Stocktaking.h"

#include <QMouseEvent>
#include <algorithm>

using stock::Stocktaking;

namespace {
// Twips. The grid begins below the header frame, at 700 + 1250 + 100 = 2050, as Form_Resize works
// out.
constexpr int kWidth = 12000, kHeight = 8600, kBarHeight = 640, kFrameTop = 700, kFrameHeight = 1250;
const QString kWidthKey = QStringLiteral("库存盘点编辑");
// Grid columns (Stocktaking::LineColumns from column 1).
constexpr int kColName = 3, kColPrice = 8, kColDiff = 12, kLastMarked = 12;
// The columns whose widths the operator keeps. The order matters: linesShown picks 产地, 品牌 and 单位
// by their places 4, 5 and 6 in this array, and the names are also the keys into GoodsWidths.
constexpr GoodsWidthColumn kSaved[] = {{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"},
                                      {5, "产地"}, {6, "品牌"}, {7, "单位"}};
// Pairs of grid column and ItemCaptions index. They part ways after column 4: column 5 takes
// caption 8, column 6 caption 5.
constexpr std::pair<int, int> kCaptioned[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 5}, {7, 7}};

// The first text goes to the frame as its message for a missing warehouse; the second is told by
// mayPick, before a line is picked.
const QString kNoSheetWarehouse = QStringLiteral("盘点表必须填入仓库名称!");
const QString kNoBoxWarehouse = QStringLiteral("盘点表必须填入调入仓库名称!");
const QString kGridHelp = QStringLiteral("回车:编辑     F1:帮助     F2:切换到编辑查询     空格:库存分部     ESC:返回");

// A line status is turned into the matching sheet status, so that lines and sheets share one set
// of messages. It also words a refused header.
QString RefusedAdd(LineStatus s) { return stock::MessageOf(stock::SheetStatusOf(s)); }
// Only a posted line has a text of its own here, the one for a confirmed sheet; any other status
// gives an empty string.
QString RefusedDelete(LineStatus s, const QString&) {
    return s == LineStatus::Posted ? stock::MessageOf(stock::SheetStatus::Confirmed) : QString();
}

}  // namespace

void Frm库存盘点编辑::Run() { ui::RunLoaded<Frm库存盘点编辑>(); }

Frm库存盘点编辑::Frm库存盘点编辑()
    : DocumentEditorFrame(
          "Frm库存盘点编辑", QStringLiteral("盘点编辑"),
          {.list = {.lastCol = kLastMarked, .keepTopOnDelete = true, .clampTop = true, .focusWhenShown = true},
           // 返回 stores the header as 确认 does, whatever was edited; 确认 goes on after a refusal.
           .closeSave = CloseSave::Always,
           .confirmStops = ConfirmStops::Never,
           .pickerCaption = QStringLiteral("选择库存名称"),
           .lineIdColumn = QStringLiteral("明细编号"),
           .dialogOnAdd = false},
          Stocktaking::Store(),
          {.gone = stock::kSheetGoneMessage, .noWarehouse = kNoSheetWarehouse, .addRefused = RefusedAdd,
           .deleteRefused = RefusedDelete, .headerRefused = RefusedAdd}) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    Frame2 = makeCommandBar(kWidth, kBarHeight);
    const auto button = [this](const char* name, const char* caption) { return barButton(name, caption); };
    makeLineButtons(button);
    SmartNetXpButton库存数量 = button("SmartNetXpButton库存数量", "分布(&B)");
    SmartNetXpButton选择 = button("SmartNetXpButton选择", "表栏(&W)");
    SmartNetXpButton取消 = button("SmartNetXpButton取消", "返回(&Q)");

    // Made before the first label or combo below, as both helpers place their controls inside
    // Frame1.
    Frame1 = ui::NewGroup(this, "Frame1", "盘点编辑表", ui::TwipsRect(100, kFrameTop, 11600, kFrameHeight));
    auto label = [this](const char* name, const char* caption, int left, int top) {
        return ui::NewLabel(name, caption, Frame1, ui::TwipsRect(left, top + 40, 760, 280));
    };
    auto combo = [this](const char* name, int left, int top) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(left, top, 1600, 330));
        return c;
    };
    constexpr int row1 = 300, row2 = 760;
    Label1 = label("Label1", "盘点单号", 150, row1);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(960, row1, 1300, 330));
    Text1->setReadOnly(true);
    Label2 = label("Label2", "日    期", 2460, row1);
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(3270, row1, 1600, 330));
    Label3 = label("Label3", "仓    库", 5070, row1);
    DBCombo2 = combo("DBCombo2", 5880, row1);
    Label4 = label("Label4", "经 办 人", 7680, row1);
    DBCombo3 = combo("DBCombo3", 8490, row1);
    Label5 = label("Label5", "备    注", 150, row2);
    Text7 = ui::NewField("Text7", 0, Frame1, ui::TwipsRect(960, row2, 3910, 330));
    LimitTyping(Text7, 50);
    Label6 = label("Label6", "盈亏总额", 5070, row2);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(5880, row2, 1600, 330));
    // Read-only because the amount follows from the lines: linesShown writes it, and valuesToSave
    // asks Stocktaking for it again instead of reading this box.
    Text2->setReadOnly(true);
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(8490, row2 - 40, 1300, 400));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setCols(int(Stocktaking::LineColumns().size()) + 1);

    useLines(&Dat显示明细, [this] { SmartNetXpButton取消_Click(); });
    // Assigned after useLines and as a whole, so the frame's own focus step is called here by
    // hand; the help text follows it and is what stays in the panel.
    MSFlexGrid1->onFocusIn = [this] {
        MSFlexGrid1_GotFocus();
        statusBar()->setPanelText(1, kGridHelp);
    };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    // F2 goes back and forth: from the grid to the warehouse box, and from any of the three fields
    // back to the grid.
    setFieldKey(MSFlexGrid1, Qt::Key_F2, [this] { focusField(DBCombo2); });
    setFieldKey(MSFlexGrid1, Qt::Key_Space, [this] { SmartNetXpButton库存数量_Click(); });

    // One variable serves all three fields, since only one has the focus at a time: entering a
    // field overwrites what the previous one left.
    onFieldEntered({DBCombo2, DBCombo3, Text7}, [this](QWidget* f) { entered_ = ui::FieldText(f); });
    for (QWidget* f : std::initializer_list<QWidget*>{DBCombo2, DBCombo3, Text7}) {
        // Escape restores the text the field had when it was entered, which need not be the stored
        // one. If a box showed A on entry and B was typed, Escape gives A. f is captured by value,
        // so each handler restores its own field.
        setFieldKey(f, Qt::Key_Escape, [this, f] {
            ui::SetFieldText(f, entered_);
            if (f == Text7) Text7->selectAll();
        });
        setFieldKey(f, Qt::Key_F2, [this] { focusGrid(); });
    }
    // Return leads through warehouse, staff and note and ends in 确认; F3 goes the same way back.
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { focusField(DBCombo3); });
    setFieldKey(DBCombo3, Qt::Key_Return, [this] { focusField(Text7); });
    setFieldKey(DBCombo3, Qt::Key_F3, [this] { focusField(DBCombo2); });
    setFieldKey(Text7, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text7, Qt::Key_F3, [this] { focusField(DBCombo3); });
    setHelpLine(DBCombo2, QStringLiteral("回车:下一项     F2:切换窗口     F4:下拉选择"), 1);
    setHelpLine(DBCombo3, QStringLiteral("回车:确认     F2:切换窗口     F4:下拉选择"), 1);
    setHelpLine(Text7, QStringLiteral("回车:确认 "), 1);
    selectOnFocus({Text7});
}

void Frm库存盘点编辑::Form_Load() {
    UseEditorLook(this, MSFlexGrid1);
    SetColor();
    statusBar()->setPanels(2, {{QString(), 12000}, {QString(), 0}});

    QStringList staff;
    lookup::FillOrTell(DBCombo3, [&] { return staff = lookup::StaffNames(); });
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    SetShow();

    // If the header cannot be read, loading ends here: no state is worked out, and neither the
    // fields nor the lines are filled.
    if (!readHeader(DocId, {Frame1, SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量,
                            SmartNetXpButton库存数量}))
        return;
    // Needs read_, which readHeader has just filled.
    confirmed_ = StoredYes(ValueOf(read_, QStringLiteral("确认")));
    try {
        midway_ = Stocktaking::Midway(*file_, docId_);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    for (QWidget* b : {SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量}) b->setEnabled(!locked());
    // Midway part of the differences has moved under the stored date and warehouse: the header
    // stays as it is until the confirmation is done. Confirmed, all of them have: the date and the
    // warehouse stay, the staff and the note may still change.
    for (QWidget* f : std::initializer_list<QWidget*>{DTPicker1, DBCombo2, DBCombo3, Text7, SmartNetXpButton确认})
        f->setEnabled(!midway_);
    // Runs after the loop above on purpose, as the last setEnabled counts. On a locked sheet that
    // is not midway, the first loop enables all five controls and this one takes the date and the
    // warehouse away again.
    for (QWidget* f : std::initializer_list<QWidget*>{DTPicker1, DBCombo2}) f->setEnabled(!locked());
    refresh();
    ShowValue();
    keepOpened(QStringLiteral("盘点表"));
    MSFlexGrid1_RowColChange();
    // Cleared at the very end, so that nothing done while loading passes for an edit.
    // openLineDialog returns this same flag.
    DataChanged = false;
}

// ---- the header ----

void Frm库存盘点编辑::ShowValue() {
    Text1->setText(storedText("盘点单号"));
    const QDate day = ReadDateText(storedText("日期"));
    // The picker needs a date to show, so a missing or unreadable one becomes today.
    DTPicker1->setValue(day.isValid() ? day : QDate::currentDate());
    showStored({{"仓库", DBCombo2}, {"经办人", DBCombo3}});
    // With no stored amount the conversion gives 0, and the box shows a formatted zero.
    Text2->setText(FormatAmount(ValueOf(read_, QStringLiteral("盈亏金额")).toDouble()));
    Text7->setText(storedText("备注"));
}

// On a locked sheet the date and the warehouse are left out altogether, so storing the staff or
// the note cannot write over them.
db::FieldValues Frm库存盘点编辑::typedValues() const {
    db::FieldValues v;
    if (!locked()) {
        v.emplace_back(QStringLiteral("日期"), DTPicker1->value());
        addTyped(v, {{"仓库", DBCombo2}});
    }
    addTyped(v, {{"经办人", DBCombo3}, {"备注", Text7}});
    return v;
}

void Frm库存盘点编辑::confirmed() {
    refresh();
    follow();
}

// ---- the lines ----

void Frm库存盘点编辑::linesShown() {
    // The captions and widths are set again each time the lines are shown, because they belong to
    // the grid and not to the data. The alignment follows, as it looks at the widths just loaded.
    ShowItemName();
    SetShow();
    for (int c : {kColPrice, kColDiff}) MSFlexGrid1->setColAlignmentCode(c, 7);
    // A width of 0 means the operator has hidden the column, and it is then left alone.
    for (const GoodsWidthColumn& s : {kSaved[4], kSaved[5], kSaved[6]})
        if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid1->setColAlignmentCode(s.col, 4);
    // The sheet's total as the service figures it from the lines.
    try {
        // Figured again with every showing, so an added, changed or deleted line is seen in the
        // total at once. A failure is told and the box keeps its former text.
        Text2->setText(FormatAmount(Stocktaking::SheetValue(*file_, docId_)));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm库存盘点编辑::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void Frm库存盘点编辑::SetShow() {
    // Hiding the current cell's column moves the cell: no row change meanwhile.
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSaved);
    // Columns 8 to 12 have a fixed width in characters times the unit w. They are not in kSaved,
    // so a width dragged there lasts only until the next SetShow.
    for (int c = kColPrice; c <= kColDiff; ++c) MSFlexGrid1->setColWidthTwips(c, MoneyChars * w);
}

void Frm库存盘点编辑::SaveWidth() {
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

// A warehouse chosen in the box is stored first, as 确认 stores it; an emptied box is refused.
bool Frm库存盘点编辑::valuesToSave(db::FieldValues& v) {
    if (midway_) return false;  // the header is locked: nothing to store
    v = typedValues();
    // Worked out at the moment of storing, so the header's amount agrees with the lines. There is
    // no catch here: a database error goes on to the caller.
    v.emplace_back(QStringLiteral("盈亏金额"), Stocktaking::SheetValue(*file_, docId_));
    return true;
}

// With an empty box the header is not stored ahead of a line; mayPick is what tells the operator.
bool Frm库存盘点编辑::storeBeforeLine() const { return !DBCombo2->text().isEmpty(); }

bool Frm库存盘点编辑::mayPick() {
    if (!DBCombo2->text().isEmpty()) return true;
    Tell(kNoBoxWarehouse);
    MSFlexGrid1_RowColChange();
    // The focus is moved last, after the message and the row update, so that the operator ends up
    // in the box that has to be filled.
    focusField(DBCombo2);
    return false;
}

QString Frm库存盘点编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除[") + lineText(QStringLiteral("名称")).trimmed() + QStringLiteral("]?");
}

void Frm库存盘点编辑::SmartNetXpButton数量_Click() {
    if (lineCount() == 0) {
        focusGrid();
        return;
    }
    // On a locked sheet the button does nothing; on an empty one it has already handed the focus
    // to the grid.
    if (!locked()) editLine();
}

bool Frm库存盘点编辑::openLineDialog() {
    // Without a current line there is no number to pass on, and false says that nothing was
    // changed.
    if (!Dat显示明细 || !Dat显示明细->hasCurrent()) return false;
    // OpenWindow takes only a name and a caption, so the dialog gets its line through the shared
    // LineId, which must be set first. LineId has 32 bits, so line numbers have to fit into them.
    LineId = std::int32_t(Dat显示明细->field(QStringLiteral("明细编号")).toLongLong());
    OpenWindow(QStringLiteral("Frm库存盘点编辑数量"), QStringLiteral("盘点编辑数量"));
    return DataChanged;
}

void Frm库存盘点编辑::SmartNetXpButton库存数量_Click() {
    if (lineCount() > 0) showStockSpread();
}

void Frm库存盘点编辑::SmartNetXpButton选择_Click() {
    // Widths dragged in the grid are stored before the dialog opens under the same key; otherwise
    // it would start from older ones, and the SetShow after it would undo the dragging.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    follow();
}

// ---- layout ----

void Frm库存盘点编辑::Form_Resize() {
    // KeepMinimumWidth may resize the window and so bring this method in again. The flag turns the
    // inner call away, and ScopedFlag lowers it on every way out.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kWidth);
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    Frame2->setGeometry(ui::TwipsRect(10, 0, std::max(0, w - 130), kBarHeight));
    Frame1->setGeometry(ui::TwipsRect(100, kFrameTop, std::max(0, w - 400), kFrameHeight));
    const int top = kFrameTop + kFrameHeight + 100;
    // At a height of 8600 twips the grid gets 8600 - 2050 - 1000 = 5550. Below 3650 it stops
    // shrinking and stays at 600, so that some lines can still be seen.
    MSFlexGrid1->setGeometry(ui::TwipsRect(100, top, std::max(0, w - 400), std::max(600, h - top - 1000)));
    focusShown(DBCombo2);
    SetShow();
}

// The layout is done once more after the base class has handled the showing, since no resize need
// follow it.
void Frm库存盘点编辑::showEvent(QShowEvent* e) {
    DocumentEditorFrame::showEvent(e);
    Form_Resize();
}

void Frm库存盘点编辑::Form_DblClick() {
    // Saved first, because SetShow and Form_Resize both load the stored widths again and would
    // drop whatever was dragged since.
    SaveWidth();
    SetShow();
    Form_Resize();
}

void Frm库存盘点编辑::SetColor() { colourFrames({Frame1}, {SmartNetXpButton确认}, Frame2); }
