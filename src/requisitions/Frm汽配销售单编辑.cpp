/*
 * Puts one requisition on screen for editing: header fields above, a grid of its lines below.
 * DocumentEditorFrame supplies the general reading and line handling, while this class adds the
 * layout, the keys, the mapping between fields and columns, and the rules for what may still
 * change. Form_Load reads the record first, sets issued_ from it, then fills the lists, sizes the
 * grid and shows the values; issued_ afterwards locks fields, buttons and line edits. The column
 * widths live in a set shared with other windows, so SaveCanSu stores them before such a window
 * opens and SetShowMS loads them again afterwards, also renewing g_, the grid width that
 * Form_Resize uses.
 */
#include "requisitions/Frm汽配销售单编辑.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/DocumentEditor.h"
#include "common/EditedRecord.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/WidthDialog.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "requisitions/Requisitions.h"

#include <QMouseEvent>
#include <algorithm>

namespace {
constexpr int kWidth = 12120, kHeight = 8085, kMinWidth = 12000;
constexpr int kBarHeight = 500, kFrameTop = 600, kFrameWidth = 11655, kFrameHeight = 1695, kGridTop = 2400;
constexpr int kBox = 1300, kBoxHeight = 270, kComboHeight = 300, kLabel = 720, kNumberLabel = 735;
constexpr int kRemarkBox = 3585, kSummaryBox = 5700;
constexpr int kFirstLeft = 150, kFirstTop = 350, kRowsPerColumn = 2;
const QString kWidthKey = QStringLiteral("销售单编辑");

// Grid columns: the line query's columns from column 1.
constexpr int kColName = 5, kColQty = 11, kColPrice = 13, kColAmount = 14, kColRate = 18, kColTaxPrice = 19,
              kColTaxTotal = 20, kColStockId = 21, kColIssued = 23, kLastMarked = 27;
// These columns get the amount format in the constructor; the cells keep their stored values.
constexpr int kFormatted[] = {13, 14, 19, 20, 24, 25};  // 单价 金额 含税单价 价税金额 单价成本 毛利
// The columns whose widths are kept under kWidthKey, each with its entry in the width set.
// SetShowMS applies them and SaveCanSu collects them, so both must use this one table.
constexpr GoodsWidthColumn kSaved[] = {{3, "编码"}, {4, "型号"},  {5, "名称"},  {6, "规格"},  {7, "品牌"},
                                       {8, "车型"}, {10, "产地"}, {12, "单位"}, {26, "颜色"}, {27, "明细备注"}};
constexpr GoodsWidthColumn kCentred[] = {{7, "品牌"}, {8, "车型"}, {10, "产地"}, {12, "单位"}, {26, "颜色"}};
// Headings from the renamable captions: column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {12, 7}};

const QString kStartHelp = QStringLiteral("回车:下编辑区   F3:前编辑区   F4:下拉菜单");
const QString kNumberHelp = QStringLiteral("回车:下一项     F2:切换窗口");
const QString kListHelp = QStringLiteral("回车:下一项     F2:窗口切换     F3:前一项     F4:下拉菜单");
const QString kDeptHelp = QStringLiteral("回车:确认     ");
const QString kTextHelp = QStringLiteral("回车:确认     F2:切换窗口");
constexpr int kHelpPanel = 7;

const QString kGoneMessage = QStringLiteral("该领料单已被删除!");
const QString kNoWarehouse = QStringLiteral("销售单必须填入仓库名!");

// A line not added: an issued or gone requisition is told as gone.
QString RefusedAdd(LineStatus s) {
    // NoStock gives an empty text; the statuses without a case of their own fall to the default.
    switch (s) {
    case LineStatus::NoWarehouse: return kNoWarehouse;
    case LineStatus::NoStock: return QString();
    default: return kGoneMessage;
    }
}

QString RefusedDelete(LineStatus s, const QString& name) {
    return s == LineStatus::Issued ? requisitions::IssuedLineMessage(name, QStringLiteral("删除")) : QString();
}

// The placement cursor of the header: cells of two rows, column by column.
struct Cursor {
    // Starts at 150, 350. The second cell of a column is at top 350 + 270 + 100 = 720, and the
    // next column begins 1300 + 720 + 300 = 2320 further right, at 2470.
    int left = kFirstLeft, top = kFirstTop, row = 1;
    void nextCell() {
        if (++row > kRowsPerColumn) nextColumn();
        else top += kBoxHeight + 100;
    }
    void nextColumn() {
        row = 1;
        top = kFirstTop;
        left += kBox + kLabel + 300;
    }
    // A label and its field in the cell: the label lowered by offset, the field after it.
    void place(QLabel* label, int labelWidth, QWidget* field, int offset) const {
        // The label gets a whole geometry, but the field is only moved, so it keeps the size it
        // was created with.
        label->setGeometry(ui::TwipsRect(left, top + offset, labelWidth, kBoxHeight));
        field->move(ui::TwipsToPixelsX(left + labelWidth + 100), ui::TwipsToPixelsY(top));
    }
};
}  // namespace

void Frm汽配销售单编辑::Run() {
    Frm汽配销售单编辑 w;
    // Form_Load can refuse, and the window is then never shown.
    if (w.Form_Load()) ui::ShowModal(&w);
}

Frm汽配销售单编辑::Frm汽配销售单编辑()
    : DocumentEditorFrame(
          "Frm汽配销售单编辑", requisitions::kListCaption + QStringLiteral("编辑"),
          {.list = {.lastCol = kLastMarked, .keepTopOnDelete = true, .clampTop = true, .focusWhenShown = true}},
          requisitions::Store(),
          {.gone = kGoneMessage, .noWarehouse = kNoWarehouse, .addRefused = RefusedAdd, .deleteRefused = RefusedDelete}) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, kWidth - 180, kBarHeight));
    const auto button = [this](const char* name, const char* caption, int left) {
        return ui::NewButton(name, caption, Frame2, ui::TwipsRect(left, 120, 1050, 300));
    };
    SmartNetXpButton添加明细 = button("SmartNetXpButton添加明细", "添加(&A)", 120);
    SmartNetXpButton数量 = button("SmartNetXpButton数量", "数量(&S)", 1200);
    SmartNetXpButton明细删除 = button("SmartNetXpButton明细删除", "删除(&D)", 2280);
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "库存(&F)", 3390);
    SmartNetXpButton历史 = button("SmartNetXpButton历史", "历史(&L)", 4470);
    SmartNetXpButton库存数量 = button("SmartNetXpButton库存数量", "分布(&B)", 5565);
    SmartNetXpButton选择 = button("SmartNetXpButton选择", "表栏(&W)", 6660);
    SmartNetXpButton取消 = button("SmartNetXpButton取消", "返回(&Q)", 7800);

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, kFrameTop, kFrameWidth, kFrameHeight));
    // The header's labels and fields are all created at 0, 0 with their size alone; SetAdjst gives
    // them their places.
    const auto label = [this](const char* name, const char* caption, int width = kLabel) {
        return ui::NewLabel(name, caption, Frame1, ui::TwipsRect(0, 0, width, kBoxHeight));
    };
    const auto text = [this](const char* name, int length, int width = kBox) {
        QLineEdit* t = ui::NewField(name, 0, Frame1, ui::TwipsRect(0, 0, width, kBoxHeight));
        LimitTyping(t, length);
        return t;
    };
    const auto combo = [this](const char* name) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(0, 0, kBox, kComboHeight));
        return c;
    };
    Label2 = label("Label2", "订货单号");
    Text3 = text("Text3", 20);
    Label10 = label("Label10", "销售单号", kNumberLabel);
    Text1 = text("Text1", 20);
    Label1 = label("Label1", "销售类型");
    DBCombo1 = combo("DBCombo1");
    Label5 = label("Label5", "发货仓库");
    DBCombo3 = combo("DBCombo3");
    Label6 = label("Label6", "业 务 员");
    DBCombo5 = combo("DBCombo5");
    Label4 = label("Label4", "仓 管 员");
    DBCombo2 = combo("DBCombo2");
    Label8 = label("Label8", "领用部门");
    DBCombo6 = combo("DBCombo6");
    Label13 = label("Label13", "日    期");
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(0, 0, kBox, kComboHeight));
    Label3 = label("Label3", "收货单位");
    Text2 = text("Text2", 50);
    Command2 = ui::NewButton("Command2", "?", Frame1, ui::TwipsRect(0, 0, 300, kBoxHeight));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认", Frame1, ui::TwipsRect(0, 0, 810, 300));
    Label17 = label("Label17", "备    注");
    Text9 = text("Text9", 50, kRemarkBox);
    Label14 = label("Label14", "摘    要");
    Text10 = text("Text10", 100, kSummaryBox);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, kFrameWidth, 5295));
    MSFlexGrid1->setRows(1);
    // One more than the query has columns, as column 0 stands before them.
    MSFlexGrid1->setCols(int(requisitions::EditorLineColumns().size()) + 1);
    // The money columns show their stored numbers as amounts; the issued column its mark alone.
    const auto amount = [](const QVariant& v) {
        // A text value counts as a number only if it parses after trimming. A null or anything
        // that is no number is shown as plain text, so a missing price does not appear as a zero
        // amount.
        bool number = false;
        const double d =
            v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&number) : v.toDouble(&number);
        return number && !v.isNull() ? FormatAmount(d) : ui::FlexGrid::valueText(v);
    };
    for (int c : kFormatted) MSFlexGrid1->setColumnFormat(c, amount);
    // The stored value is kept out of sight because ValuePrice puts a picture in this cell.
    MSFlexGrid1->setColumnFormat(kColIssued, [](const QVariant&) { return QString(); });

    // Esc in the grid closes, but only while it lists a line.
    useLines(
        &Dat明细, [this] { if (lineCount() > 0) SmartNetXpButton取消_Click(); });
    // The grid lists lines from the start: its headings, no line until the requisition is read.
    bindListAtOnce(requisitions::EditorLineColumns());
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
    setFieldKey(MSFlexGrid1, Qt::Key_Space, [this] { SmartNetXpButton库存数量_Click(); });
    // Esc in the grid is 返回 while it lists a line; the window's own Esc would take it first.
    setFieldKey(MSFlexGrid1, Qt::Key_Escape, [this] {
        if (lineCount() > 0) SmartNetXpButton取消_Click();
    });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton历史->onClick = [this] { SmartNetXpButton历史_Click(); };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    // With the F2 set on the header fields below, this makes the key switch between header and
    // grid, though from here only while there is a line.
    setFieldKey(MSFlexGrid1, Qt::Key_F2, [this] {
        if (lineCount() > 0) SetEditFirst();
    });

    // The header's keys.
    const auto go = [](QWidget* to) {
        return [to] {
            if (to->isEnabled() && to->isVisible()) focusField(to);
        };
    };
    // The order is the path of Enter through the header. DBCombo1 is left out, as SetAdjst keeps
    // it disabled; a field added here also gets its F2.
    const std::vector<QWidget*> boxes{Text1, DBCombo3, DBCombo5, DBCombo2, DBCombo6, Text9, Text10};
    keepEntryText(boxes);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        setFieldKey(boxes[i], Qt::Key_F2, [this] { MSFlexGrid1->setFocus(); });
        // The last box, Text10, has no next one and gets its own Enter handler further down.
        if (i + 1 < boxes.size()) setFieldKey(boxes[i], Qt::Key_Return, go(boxes[i + 1]));
    }
    for (ui::DataCombo* c : {DBCombo3, DBCombo5, DBCombo2, DBCombo6}) {
        setFieldKey(c, Qt::Key_F4, [c] { ui::OpenDropDown(c); });
        setHelpLine(c, c == DBCombo6 ? kDeptHelp : kListHelp, kHelpPanel);
    }
    // An empty handler: going back with F3 ends at this field and does not reach Text1.
    setFieldKey(DBCombo3, Qt::Key_F3, [] {});
    setFieldKey(DBCombo5, Qt::Key_F3, go(DBCombo3));
    setFieldKey(DBCombo2, Qt::Key_F3, go(DBCombo5));
    setFieldKey(DBCombo6, Qt::Key_F3, go(DBCombo2));
    // Clears the whole department, whatever part of it is selected.
    setFieldKey(DBCombo6, Qt::Key_Delete, [this] { DBCombo6->setText(QString()); });
    for (int key : {Qt::Key_F3, Qt::Key_Up}) setFieldKey(Text9, key, [] {});
    setFieldKey(Text10, Qt::Key_Return, [this] { Text10_Enter(); });
    for (int key : {Qt::Key_F3, Qt::Key_Up}) setFieldKey(Text10, key, go(Text9));
    setHelpLine(Text1, kNumberHelp, kHelpPanel);
    setHelpLine(Text9, kTextHelp, kHelpPanel);
    setHelpLine(Text10, kTextHelp, kHelpPanel);

    // The window's look and its status bar, once: they do not depend on the requisition.
    UseDocumentEditorLook(this, MSFlexGrid1);
    SetColor();
    // Panels are numbered from 1: ValuePrice writes the line count, quantity and amount into 2, 4
    // and 6, and the help texts go to 7, which is kHelpPanel. A panel put in between would shift
    // these numbers.
    statusBar()->setPanels(7, {{QStringLiteral("总项数"), 800}, {QString(), 600}, {QStringLiteral("总数量"), 800},
                               {QString(), 700}, {QStringLiteral("总金额"), 800}, {QString(), 1000},
                               {kStartHelp, 9000}});
}

// The width of a hyphen in the window's font, in twips: the unit in which SetShowMS sizes the
// grid's columns.
int Frm汽配销售单编辑::charWidth() const { return ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-')); }

bool Frm汽配销售单编辑::Form_Load() {
    // The requisition and its file first: without them the editor does not open.
    if (!readHeader(SaleDocId, {}, QStringLiteral("编号为%1的领料单不存在!").arg(SaleDocId))) return false;
    // Set before SetAdjst and the key handlers need it, and not read again in this method: it
    // describes the requisition as it was when the editor opened.
    issued_ = StoredYes(ValueOf(read_, QStringLiteral("出库")));

    lookup::FillOrTell(DBCombo1, [] {
        return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 类型 FROM 出库类型 ORDER BY rowid"));
    });
    lookup::FillOrTell(DBCombo3, [] { return lookup::Warehouses(); });
    QStringList staff;
    // The names are read once and kept in staff for DBCombo2 as well; if the read fails, that list
    // is filled with none.
    lookup::FillOrTell(DBCombo5, [&staff] { return staff = lookup::StaffNames(); });
    DBCombo2->fill(staff);
    lookup::FillOrTell(DBCombo6, [] {
        return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 部门 FROM 部门 ORDER BY rowid"));
    });

    // From here on Form_Resize does its work; g_, which it needs, is set by SetShowMS on the next
    // line.
    loaded_ = true;
    SetShowMS();
    setWindowTitle(requisitions::kListCaption + QStringLiteral("编辑"));
    SetAdjst();
    refresh();
    MSFlexGrid1_RowColChange();
    SetEditFirst();
    statusBar()->setPanelText(kHelpPanel, kStartHelp);
    SetShow();
    keepOpened(QStringLiteral("出库表"));
    // An issued requisition takes no new, changed or removed lines and keeps its warehouse; the
    // other header fields are not locked here.
    for (QWidget* w : {static_cast<QWidget*>(SmartNetXpButton添加明细), static_cast<QWidget*>(SmartNetXpButton明细删除),
                       static_cast<QWidget*>(SmartNetXpButton数量), static_cast<QWidget*>(DBCombo3)})
        w->setEnabled(!issued_);
    SetAdjst();
    // With lines present the focus goes to the grid, overriding the start field that SetEditFirst
    // chose above.
    if (lineCount() > 0) MSFlexGrid1->setFocus();
    return true;
}

// ---- layout ----

void Frm汽配销售单编辑::SetAdjst() {
    // Runs at load and on each resize, so it must give the same result when repeated. It replaces
    // the captions set in the constructor, and MSFlexGrid1_GotFocus later builds its help text
    // from this title.
    Frame1->setTitle(QStringLiteral("内部领料单编辑表"));
    Label13->setText(QStringLiteral("领料日期"));
    Label10->setText(QStringLiteral("领料单号"));
    Label5->setText(QStringLiteral("领料仓库"));
    Label6->setText(QStringLiteral("经 办 人"));
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Text3), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(Command2)})
        w->hide();
    // With SysChoice[2] set the number cannot be typed. An issued requisition locks it in either
    // case.
    const bool numberLocked = SysChoice[2];
    Text3->setEnabled(!numberLocked);
    Label10->setEnabled(!numberLocked);
    Text1->setEnabled(!numberLocked && !issued_);
    DBCombo3->setEnabled(!issued_);
    DBCombo1->setEnabled(false);
    Label1->setEnabled(false);
    Text9->setEnabled(true);

    Cursor at;
    // Filled from top to bottom, then on to the next column, in the order listed; moving an entry
    // moves the fields after it.
    const struct {
        QLabel* label;
        int labelWidth;
        QWidget* field;
        int offset;
    } cells[] = {{Label2, kLabel, Text3, 80},   {Label10, kNumberLabel, Text1, 50}, {Label1, kLabel, DBCombo1, 80},
                 {Label5, kLabel, DBCombo3, 80}, {Label6, kLabel, DBCombo5, 80},      {Label4, kLabel, DBCombo2, 80},
                 {Label8, kLabel, DBCombo6, 80}};
    for (const auto& c : cells) {
        // isHidden tells only of an explicit hide. isVisible would be false for all of them during
        // Form_Load, before the window is shown, and nothing would be placed. Label2 is skipped
        // here without using up a cell, so Label10 takes the first one.
        if (c.label->isHidden()) continue;
        at.place(c.label, c.labelWidth, c.field, c.offset);
        at.nextCell();
    }
    // The six cells shown fill three columns, so the date stands at 150 + 3 * 2320 = 7110 and the
    // button one column further, at 9430.
    at.place(Label13, kLabel, DTPicker1, 80);
    at.nextColumn();
    SmartNetXpButton确认->move(ui::TwipsToPixelsX(at.left), ui::TwipsToPixelsY(at.top));

    // 2 * 370 + 350 + 100 = 1190, below both rows; a box of 270 ends at 1460, inside the frame's
    // 1695.
    const int bottom = 2 * (kBoxHeight + 100) + kFirstTop + 100;
    Label17->setGeometry(ui::TwipsRect(kFirstLeft, bottom + 50, kLabel, kBoxHeight));
    const int remarkLeft = kFirstLeft + kLabel + 100;
    Text9->move(ui::TwipsToPixelsX(remarkLeft), ui::TwipsToPixelsY(bottom));
    // 970 + 3585 + 200 = 4755. The summary box then starts at 5575 and ends at 11275, within the
    // frame width of 11655.
    const int summaryLabel = remarkLeft + kRemarkBox + 200;
    Label14->setGeometry(ui::TwipsRect(summaryLabel, bottom + 50, kLabel, kBoxHeight));
    Text10->move(ui::TwipsToPixelsX(summaryLabel + kLabel + 100), ui::TwipsToPixelsY(bottom));
}

void Frm汽配销售单编辑::SetEditFirst() {
    // The number if it may be typed, else the type, else the warehouse. SetAdjst disables
    // DBCombo1, so once it has run a locked number leads to DBCombo3.
    QWidget* first = !SysChoice[2] ? static_cast<QWidget*>(Text1)
                     : DBCombo1->isEnabled() ? static_cast<QWidget*>(DBCombo1)
                                             : static_cast<QWidget*>(DBCombo3);
    // A start field that cannot take the focus (an issued requisition's) is passed over.
    if (first->isEnabled()) focusField(first);
}

void Frm汽配销售单编辑::Form_Resize() {
    // Before the load there is no grid width to work with. laying_ stops a nested call, since
    // keeping the minimum width can itself resize the window.
    if (laying_ || !loaded_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kMinWidth);
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    Frame2->setGeometry(ui::TwipsRect(0, 0, std::max(0, w - 180), kBarHeight));
    Frame1->move(std::max(0, (width() - Frame1->width()) / 2), ui::TwipsToPixelsY(kFrameTop));
    // Narrowed to the window it keeps that width until the widths are applied again.
    if (w - 500 < g_) g_ = w - 500;
    // Centres the grid. In a window 12000 wide a g_ of 13000 has just become 11500, which gives
    // left = 6000 - 5750 = 250.
    int left = w / 2 - g_ / 2;
    if (left < 0) left = 100;
    // Leaves 1000 below the grid: a height of 8085 gives 8085 - 2400 - 1000 = 4685. In a very low
    // window the grid still keeps 300.
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kGridTop, g_, std::max(300, h - kGridTop - 1000)));
    SetAdjst();
    SetEditFirst();
    if (lineCount() > 0) MSFlexGrid1->setFocus();
}

void Frm汽配销售单编辑::showEvent(QShowEvent* e) {
    DocumentEditorFrame::showEvent(e);
    // Laid out at the first showing only; later showings leave the focus and the arrangement
    // alone.
    if (shownOnce_) return;
    shownOnce_ = true;
    Form_Resize();
}

void Frm汽配销售单编辑::Form_DblClick() {
    // The widths are stored first, since SetShowMS loads the stored ones and would undo columns
    // the user has dragged. It also works out g_ anew, so a grid narrowed earlier gets its full
    // width back.
    SaveCanSu();
    SetShowMS();
    Form_Resize();  // the typed header stays in its fields
}

void Frm汽配销售单编辑::SetColor() { colourFrames({Frame1}, {Command2, SmartNetXpButton确认}, Frame2); }

// ---- the header ----

void Frm汽配销售单编辑::SetShow() {
    showStored({{"类型", DBCombo1}, {"订货单号", Text3}, {"销售单号", Text1}});
    const QDate day = ReadDateText(storedText("日期"));
    shownDate_ = day.isValid() ? day : QDate::currentDate();
    DTPicker1->setValue(shownDate_);
    showStored({{"客户名称", DBCombo6}, {"备注", Text9}, {"摘要", Text10}, {"仓库", DBCombo3}, {"业务员", DBCombo5},
                {"仓管员", DBCombo2}});
}

db::FieldValues Frm汽配销售单编辑::typedValues() const {
    db::FieldValues v;
    // A row without a date keeps none until one is picked.
    const bool noDate = !ReadDateText(ValueText(ValueOf(read_, QStringLiteral("日期")))).isValid();
    // Without a stored date the picker shows today. If it still does, 日期 is left out of the
    // values; if another day was picked, it is included. A stored date is passed on whether
    // changed or not.
    if (!noDate || DTPicker1->value() != shownDate_) v.emplace_back(QStringLiteral("日期"), DTPicker1->value());
    addTyped(v, {{"销售单号", Text1}, {"仓库", DBCombo3}, {"业务员", DBCombo5}, {"仓管员", DBCombo2}, {"类型", DBCombo1},
                 {"客户名称", DBCombo6}});
    // A requisition names no customer.
    v.emplace_back(QStringLiteral("客户编号"), qint64(0));
    v.emplace_back(QStringLiteral("客户代码"), QString());
    addTyped(v, {{"备注", Text9}, {"摘要", Text10}});
    return v;
}

void Frm汽配销售单编辑::confirmed() {
    // Without lines the focus goes to the first header combo that can take it; with DBCombo1
    // disabled that is the warehouse, unless it is locked as well.
    if (lineCount() > 0) {
        follow();
        return;
    }
    if (DBCombo1->isEnabled()) focusField(DBCombo1);
    else if (DBCombo3->isEnabled()) focusField(DBCombo3);
}

void Frm汽配销售单编辑::Text10_Enter() {
    // The header is confirmed before a first line is added. A requisition that has lines stops
    // there; if the list is still empty after adding, the focus returns to the start of the
    // header.
    SmartNetXpButton确认_Click();
    if (lineCount() > 0) return;
    SmartNetXpButton添加_Click();
    if (lineCount() == 0) SetEditFirst();
}

// ---- the line grid ----

void Frm汽配销售单编辑::linesShown() {
    ShowItemName();
    ValuePrice();
}

void Frm汽配销售单编辑::MSFlexGrid1_GotFocus() {
    // The base handler goes first, so the help text set next is the one that stays. An issued
    // requisition is not offered the quantity edit.
    DocumentEditorFrame::MSFlexGrid1_GotFocus();
    statusBar()->setPanelText(kHelpPanel, (issued_ ? QStringLiteral("F2:修改") : QStringLiteral("回车:修改数量     F2:修改")) +
                                              Frame1->title() + QStringLiteral("     空格:库存分部"));
}

// The mark of a single line, held in its 审核, as against issued_ for the whole requisition. It
// reads the current record, so callers bring that to the grid's row first; without a current
// record the answer is false.
bool Frm汽配销售单编辑::lineIssued() const {
    return Dat明细 && Dat明细->hasCurrent() && StoredYes(Dat明细->field(QStringLiteral("审核")));
}

void Frm汽配销售单编辑::MSFlexGrid1_DblClick() {
    // The order of the tests matters: FollowGridRow must move the record to the clicked row before
    // lineIssued reads it.
    if (lineCount() > 0 && FollowGridRow(MSFlexGrid1, Dat明细) && !issued_ && !lineIssued()) EditMX();
}

void Frm汽配销售单编辑::SetLastLine() {
    const int lines = lineCount();
    if (lines == 0) return;
    MSFlexGrid1->setRow(lines);
    // The last line the ninth from the top.
    MSFlexGrid1->setTopRow(std::max(1, lines - 8));
    MSFlexGrid1_RowColChange();
}

void Frm汽配销售单编辑::tellNoWarehouse() {
    PlayErrorSound();
    Tell(kNoWarehouse);
}

void Frm汽配销售单编辑::openPicker() {
    // The same frame as around the other windows opened here: store the widths, open, load them
    // again, because the width set is shared and may hold another window's widths on return.
    SaveCanSu();
    DocumentEditorFrame::openPicker();
    SetShowMS();
}

void Frm汽配销售单编辑::SmartNetXpButton数量_Click() {
    if (lineCount() == 0 || !FollowGridRow(MSFlexGrid1, Dat明细)) return;
    if (!issued_) {
        // An issued line ends the action here. A line whose 库编号 is 0 is not edited either, but
        // still goes on to follow().
        if (lineIssued()) return;
        if (Dat明细->field(QStringLiteral("库编号")).toLongLong() != 0) EditMX();
    }
    follow();
}

bool Frm汽配销售单编辑::mayDelete() {
    // An issued requisition refuses without a word; an issued line in an open one is named in a
    // message. The record must already stand on the line to be deleted.
    if (issued_) return false;
    if (!lineIssued()) return true;
    Tell(requisitions::IssuedLineMessage(lineText(QStringLiteral("名称")).trimmed(), QStringLiteral("删除")));
    return false;
}

void Frm汽配销售单编辑::beforeDeleteQuestion() { PlayAlertSound(); }

QString Frm汽配销售单编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除'") + lineText(QStringLiteral("名称")) + QStringLiteral("'?");
}

void Frm汽配销售单编辑::SmartNetXpButton查询_Click() {
    SaveCanSu();
    OpenWindow(QStringLiteral("Frm库存查询单独"), QStringLiteral("库存查询"));
    SetShowMS();
    follow();
}

void Frm汽配销售单编辑::SmartNetXpButton库存数量_Click() {
    // A line with 库编号 0, or none, has no stock to show; toLongLong turns a null into 0, so one
    // test covers both.
    if (lineCount() == 0 || !FollowGridRow(MSFlexGrid1, Dat明细) ||
        Dat明细->field(QStringLiteral("库编号")).toLongLong() == 0)
        return;
    showStockSpread();
}

void Frm汽配销售单编辑::SmartNetXpButton历史_Click() {
    if (lineCount() == 0 || !FollowGridRow(MSFlexGrid1, Dat明细)) return;
    // The code reaches the history window through this shared variable, so it has to be set before
    // the window opens.
    SaleHistCode = lineText(QStringLiteral("编码"));
    SaveCanSu();
    OpenWindow(QStringLiteral("Frm汽配销售商品历史价格"), QStringLiteral("历史价格"));
    SetShowMS();
    follow();
}

void Frm汽配销售单编辑::SmartNetXpButton选择_Click() {
    // Puts dragged widths into the set before the dialog edits it, else they would be lost. The
    // grid changes only if the dialog answers true.
    SaveCanSu();
    if (EditGoodsWidths(kWidthKey)) SetShowMS();
    follow();
}

void Frm汽配销售单编辑::editRow() {
    if (lineCount() == 0 || !FollowGridRow(MSFlexGrid1, Dat明细)) return;
    // Editing from the grid needs all three: an open requisition, an open line and a stock number.
    // In other cases it does nothing and tells nothing.
    if (!issued_ && !lineIssued() && Dat明细->field(QStringLiteral("库编号")).toLongLong() != 0) EditMX();
}

void Frm汽配销售单编辑::SetShowMS() {
    // Must come first, as the widths applied below are taken from the loaded set.
    LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    const int w = charWidth();
    ShowLineGridWidths(*MSFlexGrid1, kSaved, {kColQty, kColPrice, kColRate, kColTaxPrice, kColIssued}, w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    // Width 0 hides the column while SysChoice[4] is off; the data stays in it.
    MSFlexGrid1->setColWidthTwips(kColTaxTotal, SysChoice[4] ? MoneyChars * w : 0);
    // The sum of the shown column widths plus 500 to spare: columns of 9000 in all give 9500. The
    // window is not laid out here; Form_Resize uses the new value when it next runs.
    g_ = 500;
    for (int c = 1; c <= kLastMarked; ++c) g_ += MSFlexGrid1->colWidthTwips(c);
}

void Frm汽配销售单编辑::SaveCanSu() {
    // First from the grid into the shared width set, then from the set to storage; the other way
    // round would store the old widths.
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm汽配销售单编辑::ShowItemName() {
    // Row 0 holds the headings. The pair {10, 8}, for instance, puts ItemCaptions[8] over column
    // 10.
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void Frm汽配销售单编辑::ValuePrice() {
    // Kept because the work below may move the current row; it is set again before the totals are
    // written.
    const int row = MSFlexGrid1->row();
    const int lines = lineCount();
    double qty = 0, amount = 0;
    // Holds back repainting while the marks are set. There must be no return before updates are
    // enabled again at the end, or the grid would stay frozen.
    MSFlexGrid1->setUpdatesEnabled(false);
    for (int i = 0; i < lines; ++i) {
        // The records count from 0 and the grid's lines from 1, below the headings. The fields
        // likewise lie one below their grid column, hence the - 1 on each.
        const db::Recordset::Row& line = Dat明细->rows()[std::size_t(i)];
        MSFlexGrid1->setCellPicture(i + 1, kColIssued, ui::YesNoMark(StoredYes(line[kColIssued - 1])));
        const QVariant& q = line[kColQty - 1];
        const QVariant& p = line[kColPrice - 1];
        // A line without a quantity or a price adds nothing.
        if (!q.isNull()) qty += q.toDouble();
        // A line of quantity 3 without a price thus adds 3 to the quantity and nothing to the
        // amount. The product uses the stored numbers, and formatting comes once, on the sum.
        if (!q.isNull() && !p.isNull()) amount += q.toDouble() * p.toDouble();
    }
    if (lines > 0) FollowGridRow(MSFlexGrid1, Dat明细);
    MSFlexGrid1->setRow(row);
    statusBar()->setPanelText(2, JetFormat(lines, QStringLiteral("###0")));
    // The total the list stores: the exact sum, made whole once.
    statusBar()->setPanelText(4, JetFormat(double(requisitions::WholeQuantity(qty)), QStringLiteral("###0")));
    statusBar()->setPanelText(6, FormatAmount(amount));
    MSFlexGrid1->setColAlignmentCode(kColQty, 3);
    // Columns whose width entry is 0 are passed over.
    for (const GoodsWidthColumn& c : kCentred)
        if (GoodsWidths[QString::fromUtf8(c.entry)] != 0) MSFlexGrid1->setColAlignmentCode(c.col, 3);
    alignMoneyColumns({kColPrice, kColAmount}, kColRate, {kColTaxPrice, kColTaxTotal});
    MSFlexGrid1->setUpdatesEnabled(true);
}

void Frm汽配销售单编辑::SetZhaiYao() {
    // Only an empty summary is filled, so typed text is never replaced, and a line is needed
    // because its name goes into the text.
    if (!Text10->text().isEmpty() || lineCount() == 0) return;
    // Reads as 【department】, the type, 【name of the first line】等: and the person in DBCombo5, all
    // from what the window shows now, confirmed or not.
    Text10->setText(QStringLiteral("【") + DBCombo6->text() + QStringLiteral("】") + requisitions::kType +
                    QStringLiteral("【") + MSFlexGrid1->textMatrix(1, kColName) + QStringLiteral("】等:") +
                    DBCombo5->text());
    DataChanged = true;
}

bool Frm汽配销售单编辑::openLineDialog() {
    if (!Dat明细 || !FollowGridRow(MSFlexGrid1, Dat明细)) return false;
    // Tells the dialog which line to edit; the record must be on the grid's row before its 编号 is
    // read.
    SaleLineId = Dat明细->field(QStringLiteral("编号")).toInt();
    OpenWindow(QStringLiteral("Frm汽配销售单编辑数量"), QStringLiteral("数量编辑"));
    // Its price history loads its own widths into the shared set: ours back, the grid as it is.
    LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    // The answer is DataChanged as it stands after the dialog has closed.
    return DataChanged;
}

// Checks nothing itself: the double click, the 数量 button and editRow each test issued_ and
// lineIssued before calling it, and a new caller has to do the same.
void Frm汽配销售单编辑::EditMX() { editLine(); }
