/*
 * Edits one stored purchase document: its header in Frame1 and its lines in MSFlexGrid1, on top of
 * DocumentEditorFrame. DocMode selects layout_ and mode_, which decide the fields shown, their
 * captions, the types offered and the columns. Form_Load fills the lists, reads the header and the
 * lines, lays out the fields and then shows the stored values. posted_ locks the lines and the
 * warehouse of the whole document, while an audited line is locked by itself. Column widths travel
 * between the grid and the shared goods widths through SaveCanSu and SetCanSu, and SetCanSu also
 * fixes g_, the grid width Form_Resize works with.
 */
#include "purchasing/Frm汽配进货单编辑.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/DocumentEditor.h"
#include "common/EditedRecord.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "customers/Customers.h"
#include "goods/PostedMarks.h"
#include "platform/db/JetText.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "purchasing/PurchaseDocuments.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

using purchasing::PurchaseDocuments;

namespace {
constexpr int kWidth = 12000, kHeight = 8600;
constexpr int kBarHeight = 640, kFrameTop = 700;
constexpr int kBox = 1300, kBoxHeight = 270, kComboHeight = 330, kLabel = 720, kPartnerBox = 3135;
constexpr int kRemarkBox = 4300, kSummaryBox = 5200;
constexpr Colour kYellow = 0xC0FFFF, kWhite = 0xFFFFFF;
const QString kWidthKey = QStringLiteral("采购单编辑");

// Grid columns (the line query's columns from column 1).
constexpr int kColCode = 3, kColName = 5, kColQty = 11, kColPrice = 13, kColAmount = 14, kColRate = 18,
              kColTaxPrice = 19, kColTaxTotal = 20, kColAudited = 22, kColShelfLife = 23, kLastMarked = 25;
struct Saved {
    int col;
    const char* entry;
};
constexpr Saved kSavedWidths[] = {{3, "编码"}, {4, "型号"}, {5, "名称"}, {6, "规格"}, {7, "品牌"}, {8, "车型"},
                                  {10, "产地"}, {12, "单位"}, {23, "保质期"}, {24, "颜色"}, {25, "明细备注"}};
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {12, 7}};
constexpr Saved kCentred[] = {{7, "品牌"}, {8, "车型"}, {10, "产地"}, {12, "单位"}};

const QString kNumberHelp = QStringLiteral("回车:下一项   ESC:返回   F2:切换窗口");
const QString kTypeHelp = QStringLiteral("回车:下一项     F2:切换窗口     F4:下拉选择     ESC:返回");
const QString kTargetHelp = QStringLiteral("回车:确认   F2:切换窗口     F3:上一项   F4:下拉选择");
const QString kListHelp = QStringLiteral("回车:下一项   F2:切换窗口     F3:上一项   F4:下拉选择");
const QString kWarehouseOnlyHelp = QStringLiteral("回车:下一项   F2:切换窗口     F4:下拉选择");
const QString kPartnerHelp = QStringLiteral("F12:选择单位   回车:下一项   ESC:返回   F2:切换窗口     F3:上一项");
const QString kRemarkHelp = QStringLiteral("回车:确认   ESC:返回   F2:切换窗口     F3:上一项");
const QString kSummaryHelp = QStringLiteral("回车:下一项    ESC:返回   F2:切换窗口     F3:上一项");
const QString kGridHelp = QStringLiteral("回车:修改数量     F1:帮助     F2:切换修改采购单     ESC:返回");
const QString kPostedGridHelp = QStringLiteral("F1:帮助     F2:切换修改采购单     ESC:返回");

QString RefusedDelete(LineStatus s, const QString& name) {
    return s == LineStatus::Audited ? purchasing::AuditedLineMessage(name) : QString();
}

// Field i of a row of the record set (its rows hold a row id first when it has one).
QVariant Cell(const db::Recordset& rs, const db::Recordset::Row& row, int i) {
    // A row may hold more values than there are fields. With 26 values for 25 fields the offset is
    // 1 and field 0 is row[1]; without a row id the offset is 0. A negative i gives a null value
    // instead of reading outside the row.
    const std::size_t offset = row.size() - std::size_t(rs.fields().size());
    return i < 0 ? QVariant() : row[offset + std::size_t(i)];
}
}  // namespace

void Frm汽配进货单编辑::Run() { ui::RunLoaded<Frm汽配进货单编辑>(); }

// layout_ and mode_ are taken from DocMode as it stands now, so a later change of DocMode does not
// reach an open editor. The header fields are only made here, in the corner of their frame;
// SetAdjst gives them their places.
Frm汽配进货单编辑::Frm汽配进货单编辑()
    : DocumentEditorFrame(
          "Frm汽配进货单编辑", QStringLiteral("采购单编辑"),
          {.list = {.lastCol = kLastMarked, .keepTopOnDelete = true, .clampTop = true, .focusWhenShown = true},
           // 返回 also stores the header of a document whose lines changed.
           .closeSave = CloseSave::WhenEditedOrStored},
          PurchaseDocuments::Store(),
          {.gone = purchasing::kDocumentGoneMessage, .noWarehouse = purchasing::kNoDocWarehouseMessage,
           .deleteRefused = RefusedDelete}),
      layout_(&purchasing::EditorOf(DocMode)),
      mode_(&purchasing::Mode(DocMode)) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(10, 0, kWidth - 130, kBarHeight));
    auto button = [this](const char* name, const char* caption) {
        return new ui::XpButton(name, QString::fromUtf8(caption), Frame2);
    };
    makeLineButtons(button);
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "库存(&F)");
    SmartNetXpButton库存数量 = button("SmartNetXpButton库存数量", "分布(&B)");
    SmartNetXpButton历史 = button("SmartNetXpButton历史", "历史(&L)");
    SmartNetXpButton选择 = button("SmartNetXpButton选择", "表栏(&W)");
    SmartNetXpButton取消 = button("SmartNetXpButton取消", "返回(&Q)");
    ui::PlaceInRow({SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量, SmartNetXpButton查询,
                    SmartNetXpButton库存数量, SmartNetXpButton历史, SmartNetXpButton选择, SmartNetXpButton取消},
                   {150, 140, 1300, 380, 1420});

    Frame1 = ui::NewGroup(this, "Frame1", "采购单编辑表", ui::TwipsRect(0, kFrameTop, 11600, 1700));
    auto label = [this](const char* name, const char* caption) {
        return ui::NewLabel(name, caption, Frame1, ui::TwipsRect(0, 0, kLabel, 180 + 100));
    };
    auto combo = [this](const char* name) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(0, 0, kBox, kComboHeight));
        return c;
    };
    Label14 = label("Label14", "订货单号");
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(0, 0, kBox, kBoxHeight));
    Label6 = label("Label6", "采购单号");
    Text3 = ui::NewField("Text3", 0, Frame1, ui::TwipsRect(0, 0, kBox, kBoxHeight));
    Label2 = label("Label2", "类    型");
    DBCombo1 = combo("DBCombo1");
    Label1 = label("Label1", "调入仓库");
    DBCombo5 = combo("DBCombo5");
    Label3 = label("Label3", "仓    库");
    DBCombo2 = combo("DBCombo2");
    Label4 = label("Label4", "仓 管 员");
    DBCombo3 = combo("DBCombo3");
    Label12 = label("Label12", "采 购 员");
    DBCombo4 = combo("DBCombo4");
    Label15 = label("Label15", "日    期");
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    DTPicker1->setGeometry(ui::TwipsRect(0, 0, kBox + 200, kComboHeight));
    Label5 = label("Label5", "供 应 商");
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(0, 0, kPartnerBox, kBoxHeight));
    Command1 = new ui::XpButton("Command1", QStringLiteral("..."), Frame1);
    Command1->setGeometry(ui::TwipsRect(0, 0, 330, kBoxHeight));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame1);
    SmartNetXpButton确认->setGeometry(ui::TwipsRect(0, 0, 1300, 360));
    Label10 = label("Label10", "备    注");
    Text7 = ui::NewField("Text7", 0, Frame1, ui::TwipsRect(0, 0, kRemarkBox, kBoxHeight));
    Label11 = label("Label11", "摘    要");
    Text8 = ui::NewField("Text8", 0, Frame1, ui::TwipsRect(0, 0, kSummaryBox, kBoxHeight));
    for (QLineEdit* t : {Text1, Text3}) LimitTyping(t, 20);
    for (QLineEdit* t : {Text2, Text7, Text8}) LimitTyping(t, 50);
    // The numbers are given by the counter: shown, never typed over.
    for (QLineEdit* t : {Text1, Text3}) t->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text3), static_cast<QWidget*>(DBCombo1)})
        ui::SetBackColor(w, kYellow);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(int(PurchaseDocuments::EditorLineColumns().size()) + 1);
    for (int c : {kColPrice, kColTaxPrice, kColTaxTotal}) MSFlexGrid1->setColumnFormat(c, AmountText);

    useLines(&Dat明细, [this] { SmartNetXpButton取消_Click(); });
    Command1->onClick = [this] { Command1_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton历史->onClick = [this] { SmartNetXpButton历史_Click(); };
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
    // posted_ is known only after Form_Load, so the help line is chosen on each entry and not once
    // here.
    MSFlexGrid1->onFocusIn = [this] {
        MSFlexGrid1_GotFocus();
        statusBar()->setPanelText(9, posted_ ? kPostedGridHelp : kGridHelp);
    };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
        // With lines the grid handles the key itself; an empty grid swallows it and sends the user
        // to the warehouse.
        if (lineCount() > 0) return false;
        focusField(DBCombo2);  // nothing to move through: to the header
        (void)key;
        return true;
    };
    setFieldKey(MSFlexGrid1, Qt::Key_F2, [this] { SetEditFirst(); });

    // The header's keys: Enter on, F3 back, past the hidden and disabled fields.
    chainFields({Text1, Text3, DBCombo1, DBCombo5, DBCombo2, DBCombo3, DBCombo4, DTPicker1, Text2, Text7, Text8});
    // DTPicker1 is left out, as the Esc rule compares and restores text. One entered_ serves the
    // whole list, since a field sets it anew on gaining the focus.
    const std::vector<QWidget*> fields{Text1, Text3, DBCombo1, DBCombo5, DBCombo2, DBCombo3, DBCombo4, Text2, Text7, Text8};
    onFieldEntered(fields, [this](QWidget* f) { entered_ = ui::FieldText(f); });
    for (QWidget* f : fields) {
        // Esc puts back what the field held on entry; with nothing to put back it is 返回.
        setFieldKey(f, Qt::Key_Escape, [this, f] {
            // Example: the field held A and now reads AB. The first Esc restores A, the second
            // finds no difference and acts as 返回.
            if (ui::FieldText(f) == entered_) SmartNetXpButton取消_Click();
            else ui::SetFieldText(f, entered_);
        });
        setFieldKey(f, Qt::Key_F2, [this] { focusGrid(); });
    }
    setFieldKey(DTPicker1, Qt::Key_F2, [this] { focusGrid(); });
    for (ui::DataCombo* c : {DBCombo1, DBCombo3, DBCombo4})
        setFieldKey(c, Qt::Key_Delete, [c] { c->setText(QString()); });
    // Enter passes over DBCombo5 for a type other than 调拨入库, because DBCombo1_LostFocus locks the
    // target for such a type.
    setFieldKey(DBCombo1, Qt::Key_Return, [this] {
        if (DBCombo1->text() != QStringLiteral("调拨入库")) focusField(DBCombo2);
    });
    setFieldKey(Text2, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text8, Qt::Key_Return, [this] { Text8_Enter(); });
    for (QLineEdit* t : {Text1, Text3})
        setFieldKey(t, Qt::Key_Down, [t] { ui::PressKey(t, Qt::Key_Return); });
    for (QLineEdit* t : {Text2, Text7, Text8})
        setFieldKey(t, Qt::Key_Up, [t] { ui::PressKey(t, Qt::Key_F3); });
    setHelpTopic(mode_->helpTopic);  // the page of its document kind
    setHelpLine(Text1, kNumberHelp, 9);
    setHelpLine(Text3, kNumberHelp, 9);
    setHelpLine(DBCombo1, kTypeHelp, 9);
    setHelpLine(DBCombo5, kTargetHelp, 9);
    setHelpLine(DBCombo3, kListHelp, 9);
    setHelpLine(DBCombo4, kListHelp, 9);
    setHelpLine(Text2, kPartnerHelp, 9);
    setHelpLine(Text7, kRemarkHelp, 9);
    setHelpLine(Text8, kSummaryHelp, 9);
    selectOnFocus({Text1, Text3, Text2, Text7, Text8});
    // With this as context Qt drops the connection when the window is destroyed, though qApp lives
    // on. inType also tests the combo's children, because the focus may sit in its inner editor,
    // and a move inside the combo is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inType = [this](QWidget* w) { return w && (w == DBCombo1 || DBCombo1->isAncestorOf(w)); };
        if (old == Text2 && now != Text2) Text2_LostFocus();
        if (inType(old) && !inType(now)) DBCombo1_LostFocus();
    });
}

// The order matters: posted_ is needed before the focus moves, the warehouse has to be locked
// before SetEditFirst picks a field, and SetShow fills fields that SetAdjst has laid out. False
// means that the document is gone; the window then stays empty.
bool Frm汽配进货单编辑::Form_Load() {
    UseDocumentEditorLook(this, MSFlexGrid1);
    SetColor();
    // Captions stand in panels 1, 3, 5 and 7 and their figures in 2, 4, 6 and 8, which ValuePrice
    // writes; panel 9 holds the help line.
    statusBar()->setPanels(9, {{QStringLiteral("总项数"), 800}, {QString(), 600}, {QStringLiteral("总数量"), 800},
                               {QString(), 700}, {QStringLiteral("总金额"), 800}, {QString(), 1000},
                               {QStringLiteral("价税总金额"), 1200}, {QString(), 1000}, {QString(), 9000}});

    QStringList staff, warehouses;
    lookup::FillOrTell(DBCombo4, [&] { return staff = lookup::StaffNames(); });
    DBCombo3->fill(staff);
    lookup::FillOrTell(DBCombo2, [&] { return warehouses = lookup::Warehouses(); });
    DBCombo5->fill(warehouses);
    // The filter names a yes/no column of 进货类型, and NULL there counts as no. It becomes part of
    // the statement as a column name and cannot be a bound parameter, so it must come from the
    // layout and not from typed text. An empty filter lists every type.
    const QString filter = layout().typeFilter;
    lookup::FillOrTell(DBCombo1, [filter] {
        return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 类型 FROM 进货类型") +
                                                 (filter.isEmpty() ? QString()
                                                                   : QStringLiteral(" WHERE coalesce(%1,0)<>0").arg(filter)) +
                                                 QStringLiteral(" ORDER BY rowid"));
    });
    SetCanSu();

    if (!readHeader(DocId, {Frame1, SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量,
                            SmartNetXpButton查询, SmartNetXpButton库存数量, SmartNetXpButton历史, SmartNetXpButton选择})) {
        // Deleted on another workstation meanwhile: the window opens empty, on nothing to edit or store.
        setWindowTitle(mode_->caption + QStringLiteral("编辑"));
        SetAdjst();
        return false;
    }
    // The lines of a posted document stay as they are. The disabled buttons show this, and the
    // quantity, double-click and delete handlers test posted_ again because they can be reached
    // without the buttons.
    posted_ = StoredYes(ValueOf(read_, QStringLiteral("入库")));
    for (QWidget* b : {SmartNetXpButton添加明细, SmartNetXpButton明细删除, SmartNetXpButton数量}) b->setEnabled(!posted_);
    setWindowTitle(mode_->caption + QStringLiteral("编辑"));
    refresh();
    follow();
    DBCombo2->setEnabled(!posted_);
    SetAdjst();
    SetShow();
    keepOpened(QStringLiteral("进库表"));
    // The header field gets the focus first, and a document with lines then moves it to the grid;
    // an empty one starts in the header.
    SetEditFirst();
    if (lineCount() > 0) MSFlexGrid1->setFocus();
    DataChanged = false;
    return true;
}

// ---- layout ----

void Frm汽配进货单编辑::SetAdjst() {
    // Applies the layout: its captions, which fields show, what is locked, and then the places.
    // Fields are hidden before anything is placed, as the placing loop skips hidden ones and
    // closes the gap.
    const purchasing::EditorLayout& l = layout();
    const bool row1 = SysChoice[1];
    auto caption = [](QLabel* label, const QString& own) {
        if (!own.isEmpty()) label->setText(own);
    };
    if (!l.frameCaption.isEmpty()) Frame1->setTitle(l.frameCaption);
    caption(Label15, l.dateLabel);
    caption(Label6, l.docNoLabel);
    caption(Label3, l.warehouseLabel);
    caption(Label12, l.buyerLabel);
    caption(Label5, l.partnerLabel);
    const auto show = [](QLabel* label, QWidget* w, bool on) {
        label->setVisible(on);
        w->setVisible(on);
    };
    show(Label14, Text1, l.orderNo);
    show(Label6, Text3, l.docNo);
    show(Label1, DBCombo5, l.target);
    show(Label4, DBCombo3, l.storekeeper);
    show(Label12, DBCombo4, l.buyer);
    show(Label5, Text2, l.partner);
    Command1->setVisible(l.partner);
    ui::SetBackColor(Text1, row1 ? kYellow : kWhite);
    const bool docNoLocked = l.docNoLocked || row1;
    Text3->setEnabled(!docNoLocked);
    ui::SetBackColor(Text3, docNoLocked ? kYellow : kWhite);
    DBCombo1->setEnabled(l.typeEditable);
    if (l.typeEditable) ui::SetBackColor(DBCombo1, kWhite);
    setHelpLine(DBCombo2, l.typeEditable ? kListHelp : kWarehouseOnlyHelp, 9);

    // Columns of two rows, left to right.
    int x = 150, y = 350, n = 1;
    // Fields fill columns of two. A step is 1300 + 720 + 300 = 2320 twips: the first field stands
    // at (150, 350), the second below it at y = 720, the third at the top of the next column, x =
    // 2470.
    const int step = kBox + kLabel + 300;
    const auto advance = [&] {
        if (++n > 2) {
            n = 1;
            y = 350;
            x += step;
        } else {
            y += kBoxHeight + 100;
        }
    };
    const auto place = [&](QLabel* label, QWidget* w, int labelDrop) {
        label->setGeometry(ui::TwipsRect(x, y + labelDrop, kLabel, 280));
        w->move(ui::TwipsToPixelsX(x + kLabel + 100), ui::TwipsToPixelsY(y));
    };
    const std::pair<QLabel*, QWidget*> fields[] = {{Label14, Text1}, {Label6, Text3}, {Label2, DBCombo1}, {Label1, DBCombo5},
                                                   {Label3, DBCombo2}, {Label4, DBCombo3}, {Label12, DBCombo4}};
    for (const auto& [label, w] : fields) {
        // isHidden and not !isVisible: before the window is shown isVisible is false for every
        // child, while isHidden tells whether the field itself was switched off.
        if (label->isHidden()) continue;
        place(label, w, qobject_cast<QLineEdit*>(w) ? 50 : 80);
        advance();
    }
    // The date takes the next free slot, and the partner starts the column after it. With all
    // seven fields shown, the date is in the lower half of the fourth column, x = 150 + 3 * 2320 =
    // 7110, and the partner column begins at 9430.
    if (!Label15->isHidden()) place(Label15, DTPicker1, 80);
    n = 1;
    y = 350;
    x += step;
    int partnerLeft = x + kLabel + 100;
    if (l.partner) {
        place(Label5, Text2, 50);
        Command1->move(ui::TwipsToPixelsX(partnerLeft + kPartnerBox + 100), ui::TwipsToPixelsY(y));
    }
    SmartNetXpButton确认->move(ui::TwipsToPixelsX(partnerLeft), ui::TwipsToPixelsY(350 + kBoxHeight + 100));
    const int t = 2 * (kBoxHeight + 100) + 350 + 100;
    Label10->setGeometry(ui::TwipsRect(150, t + 50, kLabel, 280));
    Text7->move(ui::TwipsToPixelsX(150 + kLabel + 100), ui::TwipsToPixelsY(t));
    const int summaryLabel = 150 + kLabel + 100 + kRemarkBox + 200;
    Label11->setGeometry(ui::TwipsRect(summaryLabel, t + 50, kLabel, 280));
    Text8->move(ui::TwipsToPixelsX(summaryLabel + kLabel + 100), ui::TwipsToPixelsY(t));
    // 530 is a gap of 100, the button of 330 and another gap of 100. With all fields shown
    // partnerLeft is 10250, so the partner ends at 13915, beyond the summary's 11490, and the
    // frame becomes 14065 wide.
    const int right = std::max({partnerLeft + kPartnerBox + 530, summaryLabel + kLabel + 100 + kSummaryBox, x}) + 150;
    Frame1->resize(ui::TwipsToPixelsX(right), ui::TwipsToPixelsY(t + kBoxHeight + 200));
    Form_Resize();
}

// Each layout names two starting fields, and SysChoice[1] chooses between them. A new FirstField
// value needs a case here, because first is used right after the switch and would still be null.
void Frm汽配进货单编辑::SetEditFirst() {
    const bool row1 = SysChoice[1];
    QWidget* first = nullptr;
    switch (row1 ? layout().firstOn : layout().firstOff) {
    case purchasing::FirstField::OrderNo: first = Text1; break;
    case purchasing::FirstField::DocNo: first = Text3; break;
    case purchasing::FirstField::Type: first = DBCombo1; break;
    case purchasing::FirstField::Target: first = DBCombo5; break;
    case purchasing::FirstField::Warehouse: first = DBCombo2; break;
    }
    // A receipt whose warehouse is locked starts at its storekeeper.
    if (first == DBCombo2 && !DBCombo2->isEnabled()) first = DBCombo3;
    // A field that is hidden or disabled cannot take the focus; the warehouse stands in for it, or
    // the storekeeper if the warehouse is locked too.
    if (!first->isEnabled() || first->isHidden()) first = DBCombo2->isEnabled() ? DBCombo2 : DBCombo3;
    focusField(first);
}

void Frm汽配进货单编辑::Form_Resize() {
    // KeepMinimumWidth may resize the window and so bring control back here; laying_ ends such a
    // nested call at once.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kWidth);
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    Frame2->setGeometry(ui::TwipsRect(10, 0, std::max(0, w - 130), kBarHeight));
    Frame1->move(std::max(0, (width() - Frame1->width()) / 2), ui::TwipsToPixelsY(kFrameTop));
    // A grid wider than the window allows is cut back: with w = 12000 and g_ = 12500, g_ becomes
    // 11400 and left 300. The cut stays in g_ until SetCanSu adds up the columns again.
    if (g_ > w - 400) g_ = w - 600;
    const int top = ui::PixelsToTwipsY(Frame1->geometry().bottom()) + 100;
    int left = (w - g_) / 2;
    if (left < 0) left = 100;
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, top, g_, std::max(600, h - top - 1000)));
}

void Frm汽配进货单编辑::Form_DblClick() {
    SaveCanSu();
    SetCanSu();
    Form_Resize();  // the typed header stays in its fields
}

void Frm汽配进货单编辑::SetColor() { colourFrames({Frame1}, {SmartNetXpButton确认, Command1}, Frame2); }

// ---- the header ----

void Frm汽配进货单编辑::SetShow() {
    showStored({{"订货单号", Text1}, {"采购单号", Text3}, {"供应商", Text2}, {"备注", Text7}, {"摘要", Text8},
                {"类型", DBCombo1}, {"仓库", DBCombo2}, {"仓管员", DBCombo3}, {"业务员", DBCombo4}});
    // A stored date that cannot be read shows as today, and today is then what a save writes.
    const QDate day = ReadDateText(storedText("日期"));
    DTPicker1->setValue(day.isValid() ? day : QDate::currentDate());
    // In a layout with a target, the 供应商 column holds the target warehouse; typedValues writes it
    // back from the same combo when partnerFrom is Target.
    if (layout().target) DBCombo5->setText(storedText("供应商"));
}

// Names the columns a save writes from the fields. The type is left out where it cannot be edited,
// and 供应商 comes from one field or is left out too, so a field the layout does not use cannot
// overwrite the stored value.
db::FieldValues Frm汽配进货单编辑::typedValues() const {
    db::FieldValues v;
    const purchasing::EditorLayout& l = layout();
    if (l.typeEditable) v.emplace_back(QStringLiteral("类型"), DBCombo1->text());
    if (l.partnerFrom == purchasing::PartnerSource::Field) v.emplace_back(QStringLiteral("供应商"), Text2->text());
    if (l.partnerFrom == purchasing::PartnerSource::Target) v.emplace_back(QStringLiteral("供应商"), DBCombo5->text());
    addTyped(v, {{"仓库", DBCombo2}, {"仓管员", DBCombo3}, {"业务员", DBCombo4}, {"备注", Text7}, {"摘要", Text8}});
    v.emplace_back(QStringLiteral("日期"), DTPicker1->value());
    return v;
}

bool Frm汽配进货单编辑::valuesToSave(db::FieldValues& values) {
    values = typedValues();
    // The partner by the name in its field, blanks around it aside; 0 for none.
    const QString name = Text2->text().trimmed();
    // A name not on file gives 0 just as an empty one does. The connection is a temporary and
    // lives for this one lookup.
    const qint64 partnerId = name.isEmpty() ? 0 : customers::FindPartnerByName(*customers::Open(), name).value_or(0);
    values.emplace_back(QStringLiteral("供应商编号"), partnerId);
    return true;
}

void Frm汽配进货单编辑::confirmed() {
    SetEditFirst();
    if (lineCount() > 0) follow();
}

void Frm汽配进货单编辑::Command1_Click() {
    // PartnerOK is cleared so that a choice from an earlier opening cannot count. The inner block
    // holds askingPartner_ while the other window is open: it takes the focus from Text2, and
    // Text2_LostFocus would otherwise ask about a half-typed name.
    PartnerOK = false;
    {
        const ScopedFlag askingPartner(askingPartner_);
        OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户"));
    }
    if (PartnerOK) Text2->setText(PartnerName);
    focusField(Text2);
}

void Frm汽配进货单编辑::Text2_LostFocus() {
    if (askingPartner_ || !isVisible()) return;
    const QString typed = Text2->text();
    if (typed.isEmpty()) return;
    // The question and the partner editor take the focus as well; the flag holds to the end of the
    // method and keeps them from starting this check again. After a No the name stays in the
    // field, and valuesToSave gives it partner number 0.
    const ScopedFlag askingPartner(askingPartner_);
    try {
        auto c = customers::Open();
        if (customers::FindPartnerByName(*c, typed.trimmed())) return;
        if (ui::Msg('\'' + typed + QStringLiteral("'是新的供应商名称,是否添加到客户数据库中?"), QStringLiteral("确认"),
                    ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
            return;
        // Stored trimmed, so the header finds it by the name it carries.
        const qint64 id = customers::AddPartner(
            *c, {{QStringLiteral("客户名称"), typed.trimmed()}, {QStringLiteral("登入日期"), QDate::currentDate()}});
        PlayAlertSound();
        // The new partner's id is handed over in shared variables, so they have to be set before
        // the editor opens.
        OrderPartnerId = std::int32_t(id);
        CustId = std::int32_t(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    OpenWindow(QStringLiteral("Frm客户编辑"), QStringLiteral("客户编辑"));
}

void Frm汽配进货单编辑::DBCombo1_LostFocus() {
    // For 调拨入库 the fields stay as they are. Another type has no target warehouse, so the target is
    // locked and the supplier with its button is opened for entry.
    if (DBCombo1->text() == QStringLiteral("调拨入库")) return;
    Label1->setEnabled(false);
    DBCombo5->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Command1)})
        w->setEnabled(true);
}

void Frm汽配进货单编辑::Text8_Enter() {
    SmartNetXpButton确认_Click();
    if (lineCount() == 0) SmartNetXpButton添加_Click();
}

// ---- the line grid ----

void Frm汽配进货单编辑::linesShown() {
    ShowItemName();
    ValuePrice();
}

bool Frm汽配进货单编辑::lineAudited() const {
    return Dat明细 && Dat明细->hasCurrent() && StoredYes(Dat明细->field(QStringLiteral("审核")));
}

void Frm汽配进货单编辑::SetCanSu() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // u is the width of one '-' in twips; the number columns are measured in such characters, so
    // they grow with the font.
    const int u = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    const bool loss = mode_->lossOverflow, tax = SysChoice[4] && !loss;
    // All columns start at 0, so one not set below stays hidden.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const Saved& s : kSavedWidths) MSFlexGrid1->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    MSFlexGrid1->setColWidthTwips(8, 0);  // 车型 never shows
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * u);
    MSFlexGrid1->setColWidthTwips(kColPrice, loss ? 0 : MoneyChars * u);
    MSFlexGrid1->setColWidthTwips(kColAmount, loss ? 0 : MoneyChars * u);
    MSFlexGrid1->setColWidthTwips(kColRate, tax ? 5 * u : 0);
    MSFlexGrid1->setColWidthTwips(kColTaxPrice, tax ? MoneyChars * u : 0);
    MSFlexGrid1->setColWidthTwips(kColTaxTotal, tax ? MoneyChars * u : 0);
    MSFlexGrid1->setColWidthTwips(kColAudited, 5 * u);
    // 500 twips on top of the columns. Widths adding up to 9000 give 9500, which in a window of
    // 12000 leaves 1250 on each side.
    g_ = 500;
    for (int c = 1; c <= kLastMarked; ++c) g_ += MSFlexGrid1->colWidthTwips(c);
    Form_Resize();
}

void Frm汽配进货单编辑::SaveCanSu() {
    for (const Saved& s : kSavedWidths) KeepGoodsWidth(s.entry, MSFlexGrid1->colWidthTwips(s.col));
    KeepGoodsWidth("明细仓库", MSFlexGrid1->colWidthTwips(kColAmount));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm汽配进货单编辑::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    MSFlexGrid1->setTextMatrix(0, kColShelfLife, ItemCaption12);
}

void Frm汽配进货单编辑::ValuePrice() {
    const int lines = lineCount();
    if (lines == 0) {
        // No line left: no figures either.
        for (int p : {2, 4, 6, 8}) statusBar()->setPanelText(p, QString());
        return;
    }
    // Painting is held back while many cells change; it is switched on again at the end, so no
    // return may come in between.
    MSFlexGrid1->setUpdatesEnabled(false);
    const int qtyAt = Dat明细->fieldIndex(QStringLiteral("数量")), priceAt = Dat明细->fieldIndex(QStringLiteral("进货价")),
              taxAt = Dat明细->fieldIndex(QStringLiteral("含税单价")), auditAt = Dat明细->fieldIndex(QStringLiteral("审核"));
    double qty = 0, net = 0, gross = 0;
    // Grid row 0 is the heading, and the rows below it stand in the order of Dat明细, so r counts
    // along.
    int r = 1;
    for (const auto& row : Dat明细->rows()) {
        const auto at = [&](int i) { return Cell(*Dat明细, row, i); };
        const QVariant q = at(qtyAt), p = at(priceAt), t = at(taxAt);
        MSFlexGrid1->setTextMatrix(r, kColAudited, {});
        MSFlexGrid1->setCellPicture(r, kColAudited, goods::PostedMark(StoredYes(at(auditAt))));
        qty += q.toDouble();
        // Lines of 3 at 12.5 and 2 without a price give a quantity of 5 and a total of 37.5: a
        // line without a price counts in the quantity only.
        if (!p.isNull()) net += q.toDouble() * p.toDouble();
        if (!t.isNull()) gross += q.toDouble() * t.toDouble();
        ++r;
    }
    statusBar()->setPanelText(2, JetFormat(lines, QStringLiteral("###0")));
    statusBar()->setPanelText(4, JetFormat(qty, QStringLiteral("###0")));
    statusBar()->setPanelText(6, FormatAmount(net));
    statusBar()->setPanelText(8, FormatAmount(gross));
    for (const Saved& s : kCentred)
        if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid1->setColAlignmentCode(s.col, 3);
    MSFlexGrid1->setColAlignmentCode(kColQty, 3);
    // A loss report shows no prices.
    alignMoneyColumns(!mode_->lossOverflow ? std::vector<int>{kColPrice, kColAmount} : std::vector<int>{}, kColRate,
                      {kColTaxPrice, kColTaxTotal});
    MSFlexGrid1->setUpdatesEnabled(true);
}

void Frm汽配进货单编辑::SetZhaiYao() {
    // Keeps a summary already there, and needs a line, as the text names the goods of the first
    // one. For 进货 from 甲 with 火花塞 in row 1 and buyer 乙 it writes 从【甲】购进【火花塞】等:乙. A type not listed
    // leaves the field empty.
    if (!Text8->text().isEmpty() || lineCount() == 0) return;
    const QString I = MSFlexGrid1->textMatrix(1, kColName), S = Text2->text(), W = DBCombo2->text(),
                  T = DBCombo5->text(), K = DBCombo3->text(), P = DBCombo4->text();
    const QString type = DBCombo1->text();
    const auto from = [&](const char* verb) {
        return QStringLiteral("从【") + S + QStringLiteral("】") + QString::fromUtf8(verb) + QStringLiteral("【") + I +
               QStringLiteral("】等:") + P;
    };
    const auto out = [&](const char* verb) {
        return QStringLiteral("从【") + W + QStringLiteral("】") + QString::fromUtf8(verb) + QStringLiteral("【") + I +
               QStringLiteral("】等给【") + S + QStringLiteral("】:") + P;
    };
    // These stay inside one warehouse, so the text names the storekeeper, K, and no partner.
    const auto within = [&](const char* verb) {
        return QStringLiteral("【") + W + QStringLiteral("】中") + QString::fromUtf8(verb) + QStringLiteral("【") + I +
               QStringLiteral("】等:") + K;
    };
    QString s;
    if (type == QStringLiteral("进货")) s = from("购进");
    else if (type == QStringLiteral("订货")) s = from("订货");
    else if (type == QStringLiteral("进货退货")) s = from("退货");
    else if (type == QStringLiteral("赠进")) s = from("赠进");
    else if (type == QStringLiteral("借入")) s = from("借入");
    else if (type == QStringLiteral("借出归还")) s = from("归还");
    else if (type == QStringLiteral("借出")) s = out("借出");
    else if (type == QStringLiteral("赠出")) s = out("赠出");
    else if (type == QStringLiteral("借入归还")) s = out("借入归还");
    else if (type == QStringLiteral("报损")) s = within("报损");
    else if (type == QStringLiteral("报溢")) s = within("报溢");
    else if (type == QStringLiteral("调拨"))
        s = QStringLiteral("从【") + W + QStringLiteral("】中调拨【") + I + QStringLiteral("】等到:【") + T +
            QStringLiteral("】");
    Text8->setText(s);
}

// The dialog gets the type and the line's id through shared variables and answers through
// DataChanged, which is read as soon as OpenWindow returns.
bool Frm汽配进货单编辑::openLineDialog() {
    if (!Dat明细 || !Dat明细->hasCurrent()) return false;
    LineDocType = DBCombo1->text();
    LineId = Dat明细->field(QStringLiteral("编号")).toInt();
    OpenWindow(QStringLiteral("Frm汽配进货单编辑数量"), QStringLiteral("数量编辑"));
    return DataChanged;
}

void Frm汽配进货单编辑::EditMX() { editLine(); }

void Frm汽配进货单编辑::SmartNetXpButton数量_Click() {
    LineDocType = DBCombo1->text();
    if (posted_ || lineCount() == 0 || lineAudited()) return;
    EditMX();
    follow();
}

void Frm汽配进货单编辑::MSFlexGrid1_DblClick() {
    if (!posted_ && !lineAudited()) EditMX();
}

void Frm汽配进货单编辑::SmartNetXpButton选择_Click() {
    SaveCanSu();
    if (EditGoodsWidths(kWidthKey)) SetCanSu();
    follow();
}

void Frm汽配进货单编辑::SmartNetXpButton查询_Click() {
    OpenWindow(QStringLiteral("Frm库存查询单独"), QStringLiteral("库存查询"));
    // That window may have loaded goods widths of its own into the shared ones, so this editor's
    // are loaded again.
    SetCanSu();
    follow();
}

void Frm汽配进货单编辑::SmartNetXpButton库存数量_Click() {
    if (lineCount() > 0) showStockSpread();
}

void Frm汽配进货单编辑::SmartNetXpButton历史_Click() {
    if (lineCount() > 0) {
        PurHistCode = lineText(QStringLiteral("编码"));
        OpenWindow(QStringLiteral("Frm汽配进货商品历史价格"), QStringLiteral("历史价格"));
    }
    follow();
}

bool Frm汽配进货单编辑::mayPick() {
    // Lines for a transfer need the target warehouse first; layouts without a target pass at once.
    if (!layout().target || !DBCombo5->text().isEmpty()) return true;
    Tell(purchasing::kNoTargetMessage);
    MSFlexGrid1_RowColChange();
    focusField(DBCombo5);
    return false;
}

int Frm汽配进货单编辑::pickMode() const { return purchasing::LineStartOf(mode_->mode, DBCombo1->text()).pickMode; }

// Saves the widths before the picker and loads them after it, so that columns dragged here survive
// whatever the picker does to the shared widths.
void Frm汽配进货单编辑::openPicker() {
    SaveCanSu();
    DocumentEditorFrame::openPicker();
    SetCanSu();
}

NewLine Frm汽配进货单编辑::newLine() const { return {docId_, mode_->mode, DBCombo1->text(), StockId, StockCode}; }

// ---- deleting a line ----

bool Frm汽配进货单编辑::mayDelete() {
    // Returns without a word for a posted document, whose delete button is disabled already. The
    // audit test here reads the line as loaded; RefusedDelete supplies the words when the store
    // itself refuses an audited line.
    if (posted_) return false;
    if (!lineAudited()) return true;
    Tell(purchasing::AuditedLineMessage(lineText(QStringLiteral("名称")).trimmed()));
    return false;
}

void Frm汽配进货单编辑::beforeDeleteQuestion() { PlayAlertSound(); }

QString Frm汽配进货单编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除'") + lineText(QStringLiteral("名称")).trimmed() + QStringLiteral("'?");
}

// With no line left, ValuePrice empties the figures in the status bar.
void Frm汽配进货单编辑::lastRowDeleted() { ValuePrice(); }
