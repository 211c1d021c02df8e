/*
 * Edits one split or bundle document: header and composite in fields, component lines in a grid.
 * DocumentEditorFrame drives adding, deleting and saving and calls back through the overrides
 * here. Form_Load reads the header named by DocId into read_, fixes posted_ from it, and locks the
 * stock-relevant controls of a posted document. The composite is identified by the stock row
 * number in the hidden Text14, from which SetShowNameF fills its details and cost_. On saving,
 * valuesToSave checks the quantity and collects the fields, and headerSaved shows what was stored.
 */
#include "stock/Frm库存拆分捆绑编辑.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/DocumentEditor.h"
#include "common/EditedRecord.h"
#include "common/EntryText.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "goods/DocumentModes.h"
#include "goods/InboundDocuments.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "stock/SplitBundle.h"

#include <QMouseEvent>
#include <algorithm>

using stock::SplitBundle;

namespace {
// Twips, stacked from the top: the header frame ends at 700 + 1620 = 2320, the composite's frame
// runs from 2400 to 3400, and the grid starts at 3500. Changing one height means moving what lies
// below it.
constexpr int kWidth = 12000, kBarHeight = 640, kFrame1Top = 700, kFrame1Height = 1620, kFrame3Top = 2400,
              kFrame3Height = 1000, kGridTop = 3500, kFrameWidth = 11600;
const QString kWidthKey = QStringLiteral("库存拆分捆绑编辑");
// One rule for every reading of the composite's quantity, so the amount shown while typing, the
// check before saving and the value saved agree on what counts as a number.
constexpr NumberRule kQtyRule{.leading = true, .required = false, .kind = NumberKind::Quantity};
// Grid columns (SplitBundle::LineColumns from column 1).
constexpr int kColBrandModel = 8, kColQty = 11, kColPrice = 13, kColAudited = 20, kLastMarked = 25;
// The grid columns whose widths are kept under a named slot; quantity and price are missing
// because SetShow computes theirs.
constexpr GoodsWidthColumn kSaved[] = {{3, "编码"},  {4, "型号"},   {5, "名称"},  {6, "规格"},  {7, "品牌"},    {8, "车型"},
                                      {10, "产地"}, {12, "单位"}, {21, "保质期"}, {22, "颜色"}, {23, "明细备注"}};
// Pairs of grid column and index into ItemCaptions: {10, 8} puts ItemCaptions[8] over column 10.
// The indexes are not in column order.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {12, 7}};

const QString kGridHelp = QStringLiteral("回车:编辑数量     F1:帮助     ESC:返回");
const QString kFieldHelp = QStringLiteral("回车:下一项     ESC:返回     F2:切换窗口     F3:上一项");

// Only a missing warehouse has its own message; for the other statuses the result is an empty
// string. RefusedDelete does the same with a posted line.
QString RefusedAdd(LineStatus s) { return s == LineStatus::NoWarehouse ? stock::kNoLineWarehouseMessage : QString(); }
QString RefusedDelete(LineStatus s, const QString&) {
    return s == LineStatus::Posted ? goods::kAuditedLineMessage : QString();
}

}  // namespace

void Frm库存拆分捆绑编辑::Run() { ui::RunLoaded<Frm库存拆分捆绑编辑>(); }

// Creates the controls and wires the keys without reading a document. Form_Load fills the controls
// afterwards and decides which of them are enabled, so handlers that depend on the posted state
// must ask for it when they run.
Frm库存拆分捆绑编辑::Frm库存拆分捆绑编辑()
    : DocumentEditorFrame(
          "Frm库存拆分捆绑编辑", QStringLiteral("库存拆分捆绑编辑"),
          {.list = {.lastCol = kLastMarked, .keepTopOnDelete = true, .clampTop = true, .focusWhenShown = true},
           // 返回 stores nothing: the header is stored by 确认, which goes on after a refusal.
           .closeSave = CloseSave::Never,
           .confirmStops = ConfirmStops::Failed,
           .closeAccepts = true,
           .pickerCaption = QStringLiteral("选择库存名称")},
          SplitBundle::Store(),
          {.gone = goods::kDocumentGoneMessage, .noWarehouse = stock::kNoLineWarehouseMessage,
           .addRefused = RefusedAdd, .deleteRefused = RefusedDelete}) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(8600));
    Frame2 = makeCommandBar(kWidth, kBarHeight);
    const auto button = [this](const char* name, const char* caption) { return barButton(name, caption); };
    makeLineButtons(button);
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "库存(&F)");
    SmartNetXpButton库存数量 = button("SmartNetXpButton库存数量", "分布(&B)");
    SmartNetXpButton选择 = button("SmartNetXpButton选择", "表栏(&W)");
    SmartNetXpButton尺码颜色 = button("SmartNetXpButton尺码颜色", "尺码颜色");
    SmartNetXpButton帮助 = button("SmartNetXpButton帮助", "帮助(&H)");
    SmartNetXpButton取消 = button("SmartNetXpButton取消", "返回(&Q)");

    Frame1 = ui::NewGroup(this, "Frame1", "拆分单编辑", ui::TwipsRect(200, kFrame1Top, kFrameWidth, kFrame1Height));
    // Labels sit 40 twips lower than the field beside them, which puts a 280-high label about
    // midway down a 330-high field.
    const auto label = [](QWidget* in, const char* name, const char* caption, int left, int top, int w = 760) {
        return ui::NewLabel(name, caption, in, ui::TwipsRect(left, top + 40, w, 280));
    };
    const auto field = [](QWidget* in, const char* name, int left, int top, int w) {
        return ui::NewField(name, 0, in, ui::TwipsRect(left, top, w, 330));
    };
    const auto combo = [this](const char* name, int left, int top) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(left, top, 1900, 330));
        return c;
    };
    constexpr int row1 = 280, row2 = 720, row3 = 1160;
    Label3 = label(Frame1, "Label3", "拆分单号", 150, row1);
    Text3 = field(Frame1, "Text3", 950, row1, 1900);
    Text3->setReadOnly(true);
    Label1 = label(Frame1, "Label1", "类    型", 3050, row1);
    DBCombo1 = combo("DBCombo1", 3850, row1);
    DBCombo1->setEnabled(false);  // its text only chooses the captions and the dialog's type
    Label4 = label(Frame1, "Label4", "仓    库", 5950, row1);
    DBCombo2 = combo("DBCombo2", 6750, row1);
    Label5 = label(Frame1, "Label5", "仓 管 员", 8850, row1);
    DBCombo3 = combo("DBCombo3", 9650, row1);
    Label6 = label(Frame1, "Label6", "日    期", 150, row2);
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(950, row2, 1900, 330));
    Label2 = label(Frame1, "Label2", "拆分商品名称", 3050, row2, 1200);
    Text2 = field(Frame1, "Text2", 4250, row2, 2700);
    Command1 = ui::NewButton("Command1", "...", Frame1, ui::TwipsRect(6970, row2, 330, 330));
    Label7 = label(Frame1, "Label7", "拆分商品数量", 7450, row2, 1200);
    Text1 = field(Frame1, "Text1", 8650, row2, 1400);
    Text14 = field(Frame1, "Text14", 10100, row2, 600);
    Text14->setVisible(false);  // the composite's stock row, not for typing
    Label8 = label(Frame1, "Label8", "备    注", 150, row3);
    Text7 = field(Frame1, "Text7", 950, row3, 4700);
    Label9 = label(Frame1, "Label9", "摘    要", 5850, row3);
    Text8 = field(Frame1, "Text8", 6650, row3, 3200);
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(10050, row3 - 40, 1300, 400));

    Frame3 = ui::NewGroup(this, "Frame3", "被拆商品信息", ui::TwipsRect(200, kFrame3Top, kFrameWidth, kFrame3Height));
    constexpr int f1 = 260, f2 = 620;
    // The five arrays run in parallel, so an entry added or moved in one must be added or moved in
    // all. SetShowNameF writes to these fields by name, not by position.
    QLineEdit** shown[] = {&Text4, &Text5, &Text6, &Text9, &Text13, &Text12, &Text10, &Text11};
    QLabel** captionsOf[] = {&Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17};
    const char* names[] = {"Text4", "Text5", "Text6", "Text9", "Text13", "Text12", "Text10", "Text11"};
    const char* labelNames[] = {"Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17"};
    const char* captionTexts[] = {"名称", "编码", "规格", "型号", "单位", "颜色", "成本", "金额"};
    // Four pairs to a row. For i = 5, Text12 with the caption 颜色, left is 150 + 1 * 2850 = 3000
    // and top is 620, so its field starts at 3800.
    for (int i = 0; i < 8; ++i) {
        const int left = 150 + (i % 4) * 2850, top = i < 4 ? f1 : f2;
        *captionsOf[i] = label(Frame3, labelNames[i], captionTexts[i], left, top);
        *shown[i] = field(Frame3, names[i], left + 800, top, 1900);
        (*shown[i])->setReadOnly(true);
    }

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setAllowUserResizing(true);
    // One more than the line columns, because column 0 lies before them.
    MSFlexGrid1->setCols(int(SplitBundle::LineColumns().size()) + 1);

    useLines(&Dat明细, [this] { SmartNetXpButton取消_Click(); });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    SmartNetXpButton帮助->onClick = [this] { ui::ShowWindowHelp(this); };
    MSFlexGrid1->onFocusIn = [this] {
        MSFlexGrid1_GotFocus();
        statusBar()->setPanelText(7, kGridHelp);
    };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    // Without a document or lines every key goes to the warehouse.
    MSFlexGrid1->onKeyDown = [this, keys = MSFlexGrid1->onKeyDown](int key, Qt::KeyboardModifiers mods) {
        if (gone_ || lineCount() == 0 || key == Qt::Key_F2) {
            focusField(firstField());
            return true;
        }
        // The remaining keys go to the handler the grid had before, captured before this
        // assignment replaced it. Assigning onKeyDown again later would drop both.
        return keys ? keys(key, mods) : false;
    };

    // Their help line says ESC:返回: with nothing to put back, Esc is 取消.
    CancelOnEscape(this, {Text2, Text1, Text7, Text8}, [this] { SmartNetXpButton取消_Click(); });
    keepEntryText({DBCombo2, DBCombo3});
    // Captures the widget pointer at once, so the target must already be created when to() is
    // called.
    const auto to = [](QWidget* w) { return [w] { focusField(w); }; };
    for (QWidget* f : std::initializer_list<QWidget*>{DBCombo2, DBCombo3, Text2, Text1, Text7, Text8})
        setFieldKey(f, Qt::Key_F2, [this] { focusGrid(); });
    for (ui::DataCombo* c : {DBCombo2, DBCombo3}) setFieldKey(c, Qt::Key_Delete, [c] { c->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_Return, to(DBCombo3));
    // On a posted document the composite's name is disabled and cannot take the focus, so Return
    // skips on to the remarks.
    setFieldKey(DBCombo3, Qt::Key_Return, [this] { focusField(Text2->isEnabled() ? static_cast<QWidget*>(Text2) : Text7); });
    // On a posted document firstField() is this same combo, and the focus stays where it is.
    setFieldKey(DBCombo3, Qt::Key_F3, [this] { focusField(firstField()); });
    setFieldKey(Text2, Qt::Key_Return, to(Text1));
    setFieldKey(Text2, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { Text1_Enter(); });
    setFieldKey(Text7, Qt::Key_Return, to(Text8));
    setFieldKey(Text8, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // The targets are functions rather than pointers because one of them depends on whether Text1
    // is enabled, which is settled only when a document is loaded.
    const std::pair<QWidget*, std::function<QWidget*()>> back[] = {
        {Text2, [this] { return DBCombo3; }},
        {Text1, [this] { return Text2; }},
        // On a posted document the quantity is locked: back to the storekeeper.
        {Text7, [this] { return Text1->isEnabled() ? static_cast<QWidget*>(Text1) : DBCombo3; }},
        {Text8, [this] { return Text7; }}};
    for (const auto& [from, target] : back) {
        // The lambdas hold copies of the target function, since the array is local to the
        // constructor and the keys are pressed long after it is gone.
        setFieldKey(from, Qt::Key_F3, [target] { focusField(target()); });
        setFieldKey(from, Qt::Key_Up, [target] { focusField(target()); });
    }
    setHelpLine(DBCombo2, QStringLiteral("回车:下一项   F2:切换窗口     F4:下拉选择"), 7);
    setHelpLine(DBCombo3, QStringLiteral("回车:下一项   F2:切换窗口     F3:上一项   F4:下拉选择"), 7);
    setHelpLine(Text2, QStringLiteral("F12:选择商品名称     回车:下一项     ESC:返回     F2:切换窗口     F3:上一项"), 7);
    for (QWidget* f : std::initializer_list<QWidget*>{Text1, Text7, Text8}) setHelpLine(f, kFieldHelp, 7);
}

void Frm库存拆分捆绑编辑::Form_Load() {
    UseEditorLook(this, MSFlexGrid1);
    SetColor();
    statusBar()->setPanels(7, {{QStringLiteral("总项数"), 800},
                               {QString(), 600},
                               {QStringLiteral("总数量"), 800},
                               {QString(), 700},
                               {QStringLiteral("总金额"), 800},
                               {QString(), 1000},
                               {QString(), 9000}});

    // The lists are filled before SetShowName puts the stored warehouse and storekeeper into the
    // two combos.
    lookup::FillOrTell(DBCombo3, [] { return lookup::StaffNames(); });
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });

    // Without a header nothing further is loaded: posted_ keeps its initial false and the fields
    // are not filled.
    if (!readHeader(DocId, {Frame1, SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量,
                            SmartNetXpButton库存数量}))
        return;
    // Read once per load. editRow, the quantity button, mayDelete, locked and firstField all go by
    // this flag afterwards, not by the stored value.
    posted_ = StoredYes(ValueOf(read_, QStringLiteral("入库")));
    SetShowName();
    keepOpened(QStringLiteral("进库表"));
    // A posted document keeps what its stock moved and the warehouse and date it moved under.
    for (QWidget* w : std::initializer_list<QWidget*>{SmartNetXpButton添加明细, SmartNetXpButton明细删除,
                                                      SmartNetXpButton数量, Command1, Text1, Text2, Label2, Label7,
                                                      DBCombo2, DTPicker1})
        w->setEnabled(!posted_);
    refresh();
    MSFlexGrid1_RowColChange();
    // openLineDialog returns this flag as its result, so editing starts with it cleared.
    DataChanged = false;
    SmartNetXpButton尺码颜色->setVisible(false);
    SetShow();
    // Replaces the first six captions of the composite's frame with the configured ones; cost and
    // amount keep the texts given at construction. The indexes follow the labels: Label10 is the
    // name and takes ItemCaptions[3], Label11 the code and takes ItemCaptions[1].
    for (int i = 0; i < 6; ++i) {
        QLabel* l[] = {Label10, Label11, Label12, Label13, Label14, Label15};
        const int caption[] = {3, 1, 4, 2, 7, 12};
        l[i]->setText(ItemCaptions[std::size_t(caption[i])]);
    }
    setTabOrder(DBCombo2, DBCombo3);
}

// ---- the header ----

void Frm库存拆分捆绑编辑::SetShowName() {
    showStored({{"采购单号", Text3}, {"类型", DBCombo1}, {"仓库", DBCombo2}, {"仓管员", DBCombo3}});
    // A stored date that cannot be read is shown as today, and today is then what a save would
    // collect.
    const QDate day = ReadDateText(storedText("日期"));
    DTPicker1->setValue(day.isValid() ? day : QDate::currentDate());
    // The composite's code is held in 订货单号, just as its name goes into 供应商 and its stock row
    // number into 供应商编号.
    showStored({{"总数量", Text1}, {"订货单号", Text5}, {"备注", Text7}, {"摘要", Text8}});
    // Must be set before SetShowNameF, which finds the composite by this number.
    Text14->setText(storedText("供应商编号").trimmed());
    captions();
    SetShowNameF();
}

// Fills the composite's details from its stock row. A missing file, a failed read and a row that
// no longer exists all end the same way: the details are cleared and cost and amount become 0.
// Text5 is not touched in either case, so whoever changes the composite must set the code
// separately, as Command1_Click does.
void Frm库存拆分捆绑编辑::SetShowNameF() {
    std::optional<goods::StockRow> row;
    try {
        if (file_) row = goods::FindItem(*file_, qint64(LeadingNumber(Text14->text())));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (!row) {
        for (QLineEdit* t : {Text2, Text4, Text6, Text9, Text13, Text12}) t->clear();
        cost_ = 0;
        Text10->setText(QStringLiteral("0"));
        Text11->setText(QStringLiteral("0"));
        return;
    }
    Text2->setText(row->text(QStringLiteral("名称")));
    Text4->setText(row->text(QStringLiteral("名称")));
    Text6->setText(row->text(QStringLiteral("规格")));
    Text9->setText(row->text(QStringLiteral("型号")));
    Text13->setText(row->text(QStringLiteral("单位")));
    Text12->setText(row->text(QStringLiteral("颜色")));
    cost_ = row->number(QStringLiteral("成本"));
    Text10->setText(FormatAmount(cost_));
    // The amount of the quantity as typed so far; one the entry rule refuses shows none yet.
    Text11->setText(FormatAmount(TypedNumber(Text1->text(), kQtyRule).value_or(0) * cost_));
}

// A quantity the rule refuses stops here, leaving the amount and the focus as they were. Otherwise
// a quantity of 3 at a shown cost of 12.5 gives 37.5, and the focus goes on to the remarks.
void Frm库存拆分捆绑编辑::Text1_Enter() {
    // The quantity times the cost as shown.
    const auto q = NumberFieldValue(Text1, Label7, kQtyRule);
    if (!q) return;
    Text11->setText(FormatAmount(*q * ShownAmount(cost_)));
    focusField(Text7);
}

// Collects the fields as they stand and cannot fail: a quantity the rule refuses counts as 0 here.
// The amount 小计 is not among the values; headerSaved reads it back after the save.
db::FieldValues Frm库存拆分捆绑编辑::typedValues() const {
    db::FieldValues v;
    addTyped(v, {{"供应商", Text2}, {"订货单号", Text5}, {"仓库", DBCombo2}, {"仓管员", DBCombo3}, {"备注", Text7},
                 {"摘要", Text8}});
    v.emplace_back(QStringLiteral("日期"), DTPicker1->value());
    v.emplace_back(QStringLiteral("总数量"), TypedNumber(Text1->text(), kQtyRule).value_or(0));
    v.emplace_back(QStringLiteral("供应商编号"), qint64(LeadingNumber(Text14->text())));
    return v;
}

bool Frm库存拆分捆绑编辑::valuesToSave(db::FieldValues& values) {
    // Checked before collecting, because typedValues would turn a refused quantity into 0 and that
    // would be saved. On refusal the caller's values stay untouched.
    if (!NumberFieldValue(Text1, Label7, kQtyRule)) return false;
    values = typedValues();
    return true;
}

void Frm库存拆分捆绑编辑::headerSaved() {
    try {
        // When the header is no longer found or the read fails, read_ keeps its earlier values,
        // and the fields below are shown from those.
        if (const auto again = store_.Header(*file_, docId_)) read_ = *again;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The amount as stored: the stored quantity at the composite's cost.
    Text11->setText(FormatAmount(stored(QStringLiteral("小计")).toDouble()));
    if (!posted_) return;
    // What a posted document kept, as it stands.
    showStored({{"仓库", DBCombo2}});
    const QDate day = ReadDateText(storedText("日期"));
    if (day.isValid()) DTPicker1->setValue(day);
}

void Frm库存拆分捆绑编辑::confirmed() {
    if (lineCount() > 0) follow();
}

// Lets the user pick another composite and puts it into the fields. The exchange with the picker
// runs through shared variables: PickMode and PickWarehouse go in, PickOK and StockId come back.
void Frm库存拆分捆绑编辑::Command1_Click() {
    if (!Text2->isEnabled() || gone_) return;
    PickMode = 1;
    // The warehouse shown: the composite is stored with it.
    PickWarehouse = DBCombo2->text();
    // Cleared before the window opens, so that closing it without a choice is not taken for an
    // earlier pick.
    PickOK = false;
    OpenWindow(QStringLiteral("Frm选择库存名称"), QStringLiteral("选择库存名称"));
    std::optional<goods::StockRow> row;
    if (PickOK) {
        try {
            row = goods::FindItem(*file_, StockId);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // A cancelled pick, a failed read and a row that is gone all leave the present composite in
    // place.
    if (!row) {
        follow();
        return;
    }
    Text2->setText(row->text(QStringLiteral("名称")));
    Text5->setText(row->text(QStringLiteral("编码")));
    // The new number must be in Text14 before SetShowNameF runs, as that looks the row up again by
    // it to take over the cost and recompute the amount.
    Text14->setText(QString::number(row->id()));
    SetShowNameF();
    focusField(Text2);
}

// ---- the lines ----

void Frm库存拆分捆绑编辑::linesShown() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    SetShow();
}

// Opens the quantity dialog on the current line and tells the caller whether anything changed. The
// dialog learns its line from LineId and the kind of document from LineDocType, so both are set
// before it opens.
bool Frm库存拆分捆绑编辑::openLineDialog() {
    if (lineCount() == 0 || !Dat明细->hasCurrent()) return false;
    LineId = std::int32_t(Dat明细->field(QStringLiteral("编号")).toLongLong());
    LineDocType = DBCombo1->text();
    // One mode for these lines: the price and tax fields locked, the price kept.
    {
        // The mode holds only inside these braces: the scoped value puts the earlier DocMode back
        // when the block is left, also by an exception.
        const ui::ScopedValue mode(DocMode, goods::kLossOverflowMode);
        OpenWindow(QStringLiteral("Frm汽配进货单编辑数量"), QStringLiteral("商品进货单编辑数量"));
    }
    return DataChanged;
}

void Frm库存拆分捆绑编辑::EditMX() { editLine(); }

// Refuses on a posted document, an empty grid or a line already marked 审核. The line count is
// tested before the field is read, so no field is asked for without a line.
void Frm库存拆分捆绑编辑::editRow() {
    if (posted_ || lineCount() == 0 || StoredYes(Dat明细->field(QStringLiteral("审核")))) return;
    EditMX();
}

// The same conditions as in editRow, but follow() also runs when the line may not be edited; only
// a posted document returns at once.
void Frm库存拆分捆绑编辑::SmartNetXpButton数量_Click() {
    if (posted_) return;
    if (lineCount() > 0 && !StoredYes(Dat明细->field(QStringLiteral("审核")))) EditMX();
    follow();
}

QString Frm库存拆分捆绑编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除'") + lineText(QStringLiteral("名称")).trimmed() + QStringLiteral("'?");
}

void Frm库存拆分捆绑编辑::beforeDeleteQuestion() { PlayAlertSound(); }

void Frm库存拆分捆绑编辑::SmartNetXpButton查询_Click() {
    OpenWindow(QStringLiteral("Frm库存查询单独"), QStringLiteral("库存查询"));
    SetShow();  // the lookup used the shared widths for its own grid
    follow();
}

void Frm库存拆分捆绑编辑::SmartNetXpButton库存数量_Click() {
    if (lineCount() > 0) showStockSpread(QStringLiteral("商品库存分布"));
    else follow();
}

void Frm库存拆分捆绑编辑::SmartNetXpButton选择_Click() {
    // Stored first, because SetShow loads the widths again under the same key and would otherwise
    // undo columns just dragged.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    follow();
}

// ---- widths and layout ----

void Frm库存拆分捆绑编辑::SetShow() {
    // Hiding the current cell's column moves the cell: no row change meanwhile.
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    // The factor w turns a number of characters into twips; the quantity and price columns below
    // are sized with it.
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, kSaved);
    // Has to come after ShowGoodsWidths: column 8 is also listed in kSaved, and the zero set here
    // is what hides it.
    MSFlexGrid1->setColWidthTwips(kColBrandModel, 0);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, MoneyChars * w);
    // Sums the columns and adds 500 twips: columns totalling 9000 give 9500. Form_Resize takes
    // this as the wanted width of the grid, so it must be summed after the last width is set.
    gridWidth_ = 500;
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) gridWidth_ += MSFlexGrid1->colWidthTwips(c);
}

void Frm库存拆分捆绑编辑::SaveWidth() {
    // Takes the widths from the grid first; the next call then stores them under this window's
    // key. In the reverse order the previous widths would be stored.
    KeepGoodsWidths(*MSFlexGrid1, kSaved);
    SaveGoodsGridWidths(kWidthKey);
}

void Frm库存拆分捆绑编辑::captions() {
    // Any type text other than 拆分, an empty one included, gets the bundle captions.
    const bool split = DBCombo1->text() == QStringLiteral("拆分");
    const stock::SplitBundleKind& k = stock::KindOf(!split);
    Label2->setText(k.nameCaption());
    Label7->setText(k.quantityCaption());
    Frame1->setTitle(k.frameCaption());
}

void Frm库存拆分捆绑编辑::Form_Resize() {
    // KeepMinimumWidth may resize the window and so bring control back here; the flag ends such a
    // nested call at once.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kWidth);
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->setGeometry(ui::TwipsRect(10, 0, std::max(0, W - 130), kBarHeight));
    // Centres the frames: 12000 twips give 6000 - 5800 = 200, the left edge they were built with,
    // and 14000 give 1200. A window narrower than the frames gets 0.
    const int left = std::max(0, W / 2 - kFrameWidth / 2);
    Frame1->move(ui::TwipsToPixelsX(left), Frame1->y());
    Frame3->move(ui::TwipsToPixelsX(left), Frame3->y());
    // Limits the grid to the window. With W = 12000 and a wanted 11700, 11600 is less than 11700,
    // so the width becomes 11400 and the grid starts at 6000 - 5700 = 300. The height is what
    // remains after 1000 twips below the grid, but at least 600.
    if (W - 400 < gridWidth_) gridWidth_ = W - 600;
    MSFlexGrid1->setGeometry(ui::TwipsRect(std::max(0, W / 2 - gridWidth_ / 2), kGridTop, std::max(0, gridWidth_),
                                           std::max(600, H - kGridTop - 1000)));
    captions();
    focusShown(DBCombo2);
}

// Lays the window out once on showing, so that the grid gets the width SetShow summed during
// loading even if no resize follows.
void Frm库存拆分捆绑编辑::showEvent(QShowEvent* e) {
    DocumentEditorFrame::showEvent(e);
    Form_Resize();
}

// The order matters: the dragged widths are stored, SetShow reloads them and sums gridWidth_
// afresh, replacing a value Form_Resize had cut down, and only then is the grid placed.
void Frm库存拆分捆绑编辑::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

void Frm库存拆分捆绑编辑::SetColor() { colourFrames({Frame1, Frame3}, {Command1, SmartNetXpButton确认}, Frame2); }
