/*
 * Lets the user change the quantity, and where the option switches allow it the price, tax price
 * and rate, of the one requisition line named by SaleLineId. Loading reads the line with its stock
 * row, fills the boxes and keeps the values read in read_. Enter in a box either moves the focus
 * on or leads to the confirm handler, which checks every figure again, compares the quantity with
 * the current stock, asks, and saves against read_. SysChoice and DocMode are shared state that
 * decide which boxes are open, and ticking the tax box writes back to SysChoice.
 */
#include "requisitions/Frm汽配销售单编辑数量.h"

#include "common/Convert.h"
#include "common/EntryText.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "common/TaxPrice.h"
#include "goods/LineStock.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Requisitions.h"

#include <cmath>

namespace {
// In twips. The frames take their widths from kWidth: Frame3 is 8400 - 120 = 8280 wide, and Frame1
// inside it 8400 - 240 = 8160.
constexpr int kWidth = 8400, kHeight = 4500;
constexpr Colour kLight3D = 0xE0E0E0;
// The DocMode value in which SetShow closes the price, rate and total boxes, whatever the switches
// say.
constexpr int kRequisitionMode = 10;
const QString kQtyCaption = QStringLiteral("数量"), kTaxPriceCaption = QStringLiteral("含税单价");
// Shared by all reads of the quantity box here, so a text accepted by one handler is accepted by
// the others.
constexpr NumberRule kQtyRule{.leading = true, .kind = NumberKind::Quantity};

// Keeps a box and its label in the same state; label may be null.
void Enable(QWidget* box, QLabel* label, bool on) {
    box->setEnabled(on);
    if (label) label->setEnabled(on);
}
}  // namespace

void Frm汽配销售单编辑数量::Run() { ui::RunLoaded<Frm汽配销售单编辑数量>(); }

Frm汽配销售单编辑数量::Frm汽配销售单编辑数量()
    : LineQuantityDialog("Frm汽配销售单编辑数量", QStringLiteral("商品销售单编辑数量"), kWidth, kHeight) {
    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(60, 0, kWidth - 120, 560));
    SmartNetXpButton历史记录 =
        ui::NewButton("SmartNetXpButton历史记录", "历史价格(&H)", Frame4, ui::TwipsRect(150, 130, 1300, 330));
    SmartNetXpButton确认明细 = ui::NewButton("SmartNetXpButton确认明细", "确认(&R)", Frame4, ui::TwipsRect(1600, 130, 1300, 330));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", Frame4, ui::TwipsRect(3050, 130, 1300, 330));

    // A label and its box at (x, y) in the parent, twips.
    const auto pair = [](QWidget* parent, const char* label, const char* caption, const char* box, int x, int y,
                         int boxWidth, QLabel*& l) { return labelled(parent, label, caption, box, x, y, 800, 820, boxWidth, l); };
    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(60, 620, kWidth - 120, 3000));
    Text2 = pair(Frame3, "Label7", "名称", "Text2", 100, 200, 1800, Label7);
    Text7 = pair(Frame3, "Label4", "型号", "Text7", 2800, 200, 1800, Label4);
    Text4 = pair(Frame3, "Label22", "编码", "Text4", 5500, 200, 1800, Label22);
    Text3 = pair(Frame3, "Label2", "规格", "Text3", 100, 620, 1800, Label2);
    Text8 = pair(Frame3, "Label6", "品牌", "Text8", 2800, 620, 1800, Label6);
    Text13 = pair(Frame3, "Label11", "颜色", "Text13", 5500, 620, 1800, Label11);
    showOnly({Text2, Text7, Text4, Text3, Text8, Text13});
    for (QLineEdit* t : {Text2, Text7, Text4, Text3, Text8, Text13}) ui::SetBackColor(t, kLight3D);

    Frame1 = ui::NewGroup(Frame3, "Frame1", "", ui::TwipsRect(60, 1080, kWidth - 240, 1800));
    Text5 = pair(Frame1, "Label8", "数量", "Text5", 80, 250, 900, Label8);
    Text6 = pair(Frame1, "Label9", "销 售 价", "Text6", 1900, 250, 900, Label9);
    Text9 = pair(Frame1, "Label13", "含税单价", "Text9", 3720, 250, 900, Label13);
    Text14 = pair(Frame1, "Label20", "当前库存", "Text14", 5540, 250, 900, Label20);
    Text10 = pair(Frame1, "Label16", "税率", "Text10", 80, 800, 900, Label16);
    Text11 = pair(Frame1, "Label17", "合计金额", "Text11", 1900, 800, 900, Label17);
    Text12 = pair(Frame1, "Label18", "价税合计", "Text12", 3720, 800, 900, Label18);
    Text15 = pair(Frame1, "Label19", "库存均价", "Text15", 5540, 800, 900, Label19);
    Check1 = new QCheckBox(QStringLiteral("销售价含税"), Frame1);
    Check1->setObjectName("Check1");
    Check1->setGeometry(ui::TwipsRect(80, 1300, 1600, 300));
    LimitTyping(Text5, 6);
    LimitTyping(Text6, 8);
    LimitTyping(Text9, 8);
    LimitTyping(Text10, 6);
    showOnly({Text11, Text12});
    for (QLineEdit* t : {Text14, Text15}) {
        t->setEnabled(false);
        ui::SetBackColor(t, kLight3D);
    }
    // Closed until SetShow or the tax box opens them, which needs prices typed with tax.
    Text9->setEnabled(false);
    Text10->setEnabled(false);
    Text10->setText(QStringLiteral("17"));
    // Comes last, once the boxes and buttons of the dialog exist.
    wireEntry(false, false);
}

// SetShow must run before the focus is set, since it decides which boxes are enabled and puts the
// stored quantity in the box.
void Frm汽配销售单编辑数量::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetShow();
    SetColor();
    statusBar()->setPanels(2, {{QString(), 5000}, {QString(), 5000}});
    // Cleared on each load, so a dialog left without storing does not report an earlier one's
    // result.
    DataChanged = false;
    // Without switch 10 the prices take the focus but no typing.
    if (!SysChoice[10])
        for (QLineEdit* t : {Text6, Text9}) t->setReadOnly(true);
    // Replaces the captions given in the constructor with the configured ones. The indexes do not
    // follow the order of the boxes on screen.
    Label7->setText(ItemCaptions[3]);
    Label2->setText(ItemCaptions[4]);
    Label4->setText(ItemCaptions[2]);
    Label6->setText(ItemCaptions[5]);
    Label22->setText(ItemCaptions[1]);
    Label11->setText(ItemCaptions[12]);
    focusQuantity();
    rememberEntry(Text5);  // a window not yet active reports no focus change
}

void Frm汽配销售单编辑数量::SetColor() { paint({Frame3, Frame1, Check1}, Frame4); }

void Frm汽配销售单编辑数量::SetShow() {
    // The code below picks the columns by position: r[7] is 数量 and r[11] is 毛利, and the first six
    // match the order of the boxes handed to showGoods. A column added or moved here means
    // changing those too.
    const std::optional<goods::LineWithStock> read = readLine(
        QStringLiteral("SELECT 名称, 型号, 编码, 规格, 品牌, 颜色, 库编号, 数量, 单价, 含税单价, 税率, 毛利 FROM 出库明细 WHERE 编号=?"),
        SaleLineId);
    if (!read) return;
    const auto& r = read->line;
    // The line as it stood at load. SaveLine receives it beside the new values, which is how a
    // change made meanwhile is noticed.
    read_ = {{QStringLiteral("数量"), r[7]}, {QStringLiteral("单价"), r[8]}, {QStringLiteral("含税单价"), r[9]},
             {QStringLiteral("税率"), r[10]}, {QStringLiteral("毛利"), r[11]}};
    showGoods(*read, {Text2, Text7, Text4, Text3, Text8, Text13});

    // The box's value first, so its click handling changes nothing after.
    const bool tax = SysChoice[4], taxTyped = tax && SysChoice[5];
    Check1->setChecked(taxTyped);
    Check1->setEnabled(tax);
    // With switches 4 and 5 both on, the tax price and rate are typed and the plain price is
    // closed. With 4 on and 5 off it is the reverse. With 4 off, the tax boxes close and the plain
    // price is left as it was.
    if (tax) Enable(Text6, Label9, !taxTyped);
    Enable(Text9, Label13, taxTyped);
    Enable(Text10, Label16, taxTyped);
    if (!tax) Enable(Text12, Label18, false);
    // Must follow the switch rules above, because it overrides what they opened.
    if (DocMode == kRequisitionMode) {
        for (QLineEdit* t : {Text6, Text9, Text10, Text11, Text12}) {
            t->setEnabled(false);
            ui::SetBackColor(t, kLight3D);
        }
        for (QLabel* l : {Label13, Label16, Label17, Label18}) l->setEnabled(false);
    }

    showFigures(r);
    if (tax) {
        taxPrice_.show(Text9, r[9].toDouble());
        // Quantity times price with tax: 2 at 117 shows 234.
        Text12->setText(FormatAmount(r[7].toDouble() * r[9].toDouble()));
    } else {
        // Not shown, the box keeps its text; left so, the stored price with tax stays.
        taxPrice_.hold(Text9, r[9].toDouble());
    }
}

// Stores the choice in the shared switch, so the next load of the dialog starts with it, then
// swaps which of the two prices can be typed.
void Frm汽配销售单编辑数量::Check1_Click() {
    SysChoice[5] = Check1->isChecked();
    const bool ticked = Check1->isChecked();
    Enable(Text6, Label9, !ticked);
    Enable(Text10, Label16, ticked);
    Enable(Text9, Label13, ticked);
    // While loading, the window is not yet visible and the focus is left alone.
    if (isVisible()) focusQuantity();
}

void Frm汽配销售单编辑数量::Text5_Enter() { SmartNetXpButton确认明细_Click(); }

// The quantity is read only when the price was accepted, so one refusal ends the handler before
// anything is computed or stored.
void Frm汽配销售单编辑数量::Text6_Enter() {
    const auto p = price_.value(Text6, QStringLiteral("销售价"));
    const auto q = p ? NumberFieldValue(Text5, kQtyCaption, kQtyRule) : std::nullopt;
    if (!q) return;
    Text11->setText(FormatAmount(*p * *q));
    SmartNetXpButton确认明细_Click();
}

// Enter on the rate stores nothing; it leads on to the tax price, whose own Enter works out the
// plain price from both.
void Frm汽配销售单编辑数量::Text10_Enter() {
    if (Text9->isEnabled()) ui::Window::focusField(Text9);
}

// Reads tax price, rate and quantity in turn, stopping at the first one refused. With 117, 17 and
// 2, the total with tax is 234, the plain price 117 / 1.17 = 100 and the total without tax 200.
bool Frm汽配销售单编辑数量::Text9_TaxPrice() {
    const auto typedT = taxPrice_.value(Text9, kTaxPriceCaption);
    const auto typedR = typedT ? typedRate() : std::nullopt;
    const auto typedQ = typedR ? NumberFieldValue(Text5, kQtyCaption, kQtyRule) : std::nullopt;
    if (!typedQ) return false;
    const double q = *typedQ, r = *typedR, t = *typedT;
    taxPrice_.show(Text9, t);
    Text12->setText(FormatAmount(q * t));
    // The price is the price with tax over 1 + rate: a rate of -100 or less has none.
    const std::optional<double> p = PriceWithoutTax(LeadingNumber(Text9->text()), r);
    // On this path the plain price and its total keep their former texts.
    if (!p) {
        ui::Msg(QStringLiteral("税率必须大于-100!"));
        if (Text10->isEnabled()) ui::Window::focusField(Text10);
        return false;
    }
    price_.show(Text6, *p);
    Text11->setText(NumberText(q * *p));
    return true;
}

void Frm汽配销售单编辑数量::Text9_Enter() {
    if (Text9_TaxPrice()) SmartNetXpButton确认明细_Click();
}

// The handlers for Enter in the quantity, price and tax price boxes all end here, so nothing is
// taken as checked by them. Each return before SaveLine leaves the stored line unchanged.
void Frm汽配销售单编辑数量::SmartNetXpButton确认明细_Click() {
    // Without a line read at load there is nothing to save.
    if (!found_) return;
    const auto shownQty = NumberFieldValue(Text5, kQtyCaption, kQtyRule);
    const auto shownP = shownQty ? price_.value(Text6, QStringLiteral("销售价")) : std::nullopt;
    const auto shownT = shownP ? taxPrice_.value(Text9, QStringLiteral("含税单价")) : std::nullopt;
    if (!shownT) return;
    Text11->setText(FormatAmount(*shownP * *shownQty));
    Text12->setText(FormatAmount(*shownT * *shownQty));
    std::optional<goods::StockRow> stock;
    try {
        // Read again at this moment, so the quantity is held to the present stock and not to the
        // figure shown at load.
        stock = goods::FindItem(stockId_);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    if (!stock) return;

    // Used for the typed quantity and again after a cut to the stock. A positive amount that
    // NumbersEqual takes for 0 is refused as well.
    const auto positive = [this](double q) {
        if (q > 0 && !NumbersEqual(q, 0)) return true;
        // The sign is never dropped: a quantity of 0 or less is no requisition.
        ui::Msg(QStringLiteral("数量必须大于0,请重新输入!"));
        focusQuantity();
        return false;
    };
    const std::optional<double> typedQty = NumberFieldValue(Text5, kQtyCaption, kQtyRule);
    if (!typedQty || !positive(*typedQty)) return;
    // The prices under the entry rule before anything is asked: a refused one stores nothing.
    const std::optional<double> p = price_.value(Text6, QStringLiteral("销售价"));
    const std::optional<double> t = p ? taxPrice_.value(Text9, kTaxPriceCaption) : std::nullopt;
    const std::optional<double> r =
        t ? typedRate() : std::nullopt;
    if (!r) return;
    // Repeated here because Enter in the quantity box arrives without passing through
    // Text9_TaxPrice.
    if (*r <= -100) {
        ui::Msg(QStringLiteral("税率必须大于-100!"));
        if (Text10->isEnabled()) ui::Window::focusField(Text10);
        return;
    }
    double q = *typedQty;
    const double onHand = stock->number(QStringLiteral("数量"));
    // With 8 typed and 5 on hand, a yes keeps 8 when switch 9 is on and stores 5 when it is off. A
    // no returns to the quantity box.
    if (CompareNumbers(q, onHand) > 0) {
        const QString question = u'[' + stock->text(QStringLiteral("仓库")) + QStringLiteral("]中 '") +
                                 stock->text(QStringLiteral("名称")) + QStringLiteral("'只有") + NumberText(onHand) +
                                 stock->text(QStringLiteral("单位")) +
                                 (SysChoice[9] ? QStringLiteral(",是否确认库存负数销售? ") : QStringLiteral(",是否确认该库存数量? "));
        if (!ask(question, QStringLiteral("确认"))) {
            focusQuantity();
            return;
        }
        // Without negative stock the line is cut to the stock; no stock left, no line.
        if (!SysChoice[9]) {
            q = onHand;
            Text5->setText(NumberText(q));
            if (!positive(q)) return;
        }
    }
    // Asked after any cut, so the answer applies to the quantity that will be stored.
    if (!confirmQuantity()) return;
    // A requisition carries no gross profit.
    const db::FieldValues values{{QStringLiteral("数量"), q}, {QStringLiteral("单价"), *p},
                                 {QStringLiteral("含税单价"), *t}, {QStringLiteral("税率"), *r},
                                 {QStringLiteral("毛利"), 0.0}};
    requisitions::LineStatus status = requisitions::LineStatus::Gone;
    try {
        status = requisitions::SaveLine(SaleLineId, read_, values);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // Only Done goes on to stored(); the other results tell the user and return.
    switch (status) {
    case requisitions::LineStatus::Done: break;
    case requisitions::LineStatus::ChangedMeanwhile: changedMeanwhile(); return;
    case requisitions::LineStatus::Issued: ui::Msg(requisitions::IssuedLineMessage(Text2->text(), QStringLiteral("修改"))); return;
    default: ui::Msg(requisitions::kLineGoneMessage); return;
    }
    stored();
}

void Frm汽配销售单编辑数量::SmartNetXpButton取消_Click() {
    hide();
    reject();
}

// The history is looked up by the goods code, so a line without one opens nothing.
void Frm汽配销售单编辑数量::SmartNetXpButton历史记录_Click() {
    if (Text4->text().isEmpty()) return;
    openHistory(Text4, SaleHistCode, QStringLiteral("Frm汽配销售商品历史价格"));
    if (Text5->isEnabled()) focusQuantity();
}
