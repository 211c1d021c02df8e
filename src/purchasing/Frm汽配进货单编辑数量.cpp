/*
 * Edits one purchase line in place: the stored line fills the fields, Enter carries the entry from
 * box to box while the dependent figures are recalculated, and the confirm handler checks and
 * stores the result. SysChoice[4] and SysChoice[5] decide whether the price before tax or the
 * price with tax is typed, and the document mode can lock both. SetShow keeps the figures it
 * loaded in read_, and the confirm handler hands them to SaveLine beside the new ones, so SetShow
 * has to run before anything can be confirmed. The Enter handlers end by calling the confirm
 * handler themselves once no further field is left to type.
 */
#include "purchasing/Frm汽配进货单编辑数量.h"

#include "common/Convert.h"
#include "common/EntryText.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "common/TaxPrice.h"
#include "common/Sounds.h"
#include "goods/LineStock.h"
#include "platform/db/JetText.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/DocumentKinds.h"
#include "purchasing/PurchaseDocuments.h"

#include <cmath>

namespace {
constexpr int kWidth = 7400, kHeight = 5300;
constexpr int kLabel = 900, kBox = 2200, kRight = 3700;
constexpr Colour kLight3D = 0xE0E0E0, kStockBack = 0xFFC0C0, kStockFore = 0x0000FF;
// One rule for every reading of Text5, so a quantity that passes a recalculation is parsed the
// same way when it is confirmed.
constexpr NumberRule kQtyRule{.leading = true, .kind = NumberKind::Quantity};

// A quantity as this dialog writes it back: no zero before the point (0.5 is ".5", -0.5 "-.5").
QString QuantityText(double q) {
    // Only a zero directly before the point goes: "10.5" and a plain "0" match neither prefix and
    // stay as they are.
    QString s = NumberText(q);
    if (s.startsWith(QStringLiteral("0."))) s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0."))) s.remove(1, 1);
    return s;
}

// Internal in/out and losses/overflows show the line's prices locked.
bool PricesLocked() {
    const purchasing::DocumentMode& m = purchasing::Mode(DocMode);
    return m.internalInOut || m.lossOverflow;
}

// The label may be null; light also greys the box, which marks a price as locked rather than
// merely out of use in the current tax mode.
void Disable(QLineEdit* box, QLabel* label, bool light) {
    box->setEnabled(false);
    if (label) label->setEnabled(false);
    if (light) ui::SetBackColor(box, kLight3D);
}
}  // namespace

void Frm汽配进货单编辑数量::Run() { ui::RunLoaded<Frm汽配进货单编辑数量>(); }

Frm汽配进货单编辑数量::Frm汽配进货单编辑数量()
    : LineQuantityDialog("Frm汽配进货单编辑数量", QStringLiteral("商品进货单数量编辑"), kWidth, kHeight) {
    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(60, 0, kWidth - 120, 640));
    SmartNetXpButton确认明细 = new ui::XpButton("SmartNetXpButton确认明细", QStringLiteral("确认"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消"), Frame2);
    SmartNetXpButton历史记录 = new ui::XpButton("SmartNetXpButton历史记录", QStringLiteral("历史价格"), Frame2);
    ui::PlaceInRow({SmartNetXpButton确认明细, SmartNetXpButton取消, SmartNetXpButton历史记录}, {150, 150, 1300, 380, 1450});

    // A length of 0 sets no typing limit; it is passed for the boxes that only display something.
    auto pair = [](QWidget* parent, const char* label, const char* caption, const char* box, int x, int y, int length,
                   QLabel*& l) {
        QLineEdit* t = labelled(parent, label, caption, box, x, y, kLabel, kLabel + 60, kBox, l);
        if (length > 0) LimitTyping(t, length);
        return t;
    };
    // Rows are 420 twips apart starting at 280, so row(3) is 1540. The check box at row(4) - 60 =
    // 1900 with height 300 ends at 2200, inside Frame3's 2350.
    auto row = [](int i) { return 280 + i * 420; };
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(60, 700, kWidth - 120, 1600));
    Text2 = pair(Frame1, "Label2", "名称", "Text2", 120, row(0), 0, Label2);
    Text7 = pair(Frame1, "Label7", "型号", "Text7", kRight, row(0), 0, Label7);
    Text4 = pair(Frame1, "Label4", "仓库", "Text4", 120, row(1), 0, Label4);
    Text3 = pair(Frame1, "Label3", "规格", "Text3", kRight, row(1), 0, Label3);
    Text8 = pair(Frame1, "Label8", "编码", "Text8", 120, row(2), 0, Label8);
    Text13 = pair(Frame1, "Label13", "颜色", "Text13", kRight, row(2), 0, Label13);

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(60, 2340, kWidth - 120, 2350));
    Text5 = pair(Frame3, "Label5", "数量", "Text5", 120, row(0), 6, Label5);
    Text6 = pair(Frame3, "Label6", "进 货 价", "Text6", kRight, row(0), 8, Label6);
    Text9 = pair(Frame3, "Label9", "含税单价", "Text9", 120, row(1), 8, Label9);
    Text14 = pair(Frame3, "Label14", "当前库存", "Text14", kRight, row(1), 0, Label14);
    Text10 = pair(Frame3, "Label10", "税率", "Text10", 120, row(2), 6, Label10);
    Text11 = pair(Frame3, "Label11", "合计金额", "Text11", kRight, row(2), 10, Label11);
    Text12 = pair(Frame3, "Label12", "价税合计", "Text12", 120, row(3), 10, Label12);
    Text15 = pair(Frame3, "Label15", "库存均价", "Text15", kRight, row(3), 0, Label15);
    Check1 = new QCheckBox(QStringLiteral("进价含税"), Frame3);
    Check1->setObjectName("Check1");
    Check1->setGeometry(ui::TwipsRect(120, row(4) - 60, 1600, 300));
    showOnly({Text2, Text7, Text4, Text3, Text8, Text13, Text14, Text11, Text12, Text15});
    for (QLineEdit* t : {Text2, Text7, Text4, Text3, Text8, Text13, Text14, Text11, Text12, Text15})
        ui::SetBackColor(t, kLight3D);
    // Runs after the grey loop because both boxes are in that list too; in the other order the
    // stock colours would be lost.
    for (QLineEdit* t : {Text14, Text15}) {
        ui::SetBackColor(t, kStockBack);
        ui::SetForeColor(t, kStockFore);
    }
    Text10->setText(QStringLiteral("17"));
    // The tax fields start disabled and are opened by SetShow according to the switches, so they
    // stay closed if no line can be read.
    Text9->setEnabled(false);
    Text10->setEnabled(false);
    wireEntry(true, true);
}

void Frm汽配进货单编辑数量::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanels(2, {{QString(), 6000}, {QString(), 5000}});
    DataChanged = false;
    SetShow();
    // The shared captions replace the ones given in the constructor. Their order is not that of
    // the fields: 1 is 编码, 2 型号, 3 名称, 4 规格.
    Label2->setText(ItemCaptions[3]);
    Label3->setText(ItemCaptions[4]);
    Label7->setText(ItemCaptions[2]);
    Label8->setText(ItemCaptions[1]);
    focusQuantity();
    rememberEntry(Text5);  // a window not yet active reports no focus change
}

void Frm汽配进货单编辑数量::SetColor() { paint({Frame1, Frame3, Check1}, Frame2); }

void Frm汽配进货单编辑数量::SetShow() {
    // Emptied before the read, so a line that cannot be read leaves no figures of an earlier load
    // behind.
    read_.clear();
    const std::optional<goods::LineWithStock> read = readLine(
        QStringLiteral("SELECT 名称, 规格, 型号, 编码, 仓库, 颜色, 库编号, 数量, 进货价, 含税单价, 税率 FROM 进货明细 WHERE 编号=?"),
        LineId);
    if (!read) return;
    const auto& r = read->line;
    // The indexes follow the column order of the SELECT above: 数量 is the eighth column, hence
    // r[7]. A column inserted there shifts these and the uses of r further down.
    read_ = {{QStringLiteral("数量"), r[7]}, {QStringLiteral("进货价"), r[8]}, {QStringLiteral("含税单价"), r[9]},
             {QStringLiteral("税率"), r[10]}};

    // Tax mode by the option switches.
    const bool tax = SysChoice[4], taxTyped = tax && SysChoice[5];
    // SysChoice[5] counts only while SysChoice[4] is on. With 4 alone the box can be ticked but is
    // clear, and 进货价 is typed; with both, 税率 and 含税单价 are typed and 进货价 is closed because it is
    // derived from them.
    Check1->setChecked(taxTyped);
    Check1->setEnabled(tax);
    Text6->setEnabled(!taxTyped);
    Label6->setEnabled(!taxTyped);
    for (QLineEdit* t : {Text10, Text9}) t->setEnabled(taxTyped);
    Label10->setEnabled(taxTyped);
    Label9->setEnabled(taxTyped);
    Text12->setEnabled(tax);
    Label12->setEnabled(tax);
    // Has to follow the switches, since it overrides what they have just enabled.
    if (PricesLocked()) {
        Disable(Text6, Label6, true);
        Disable(Text9, Label9, true);
        Disable(Text10, Label10, true);
        Label11->setEnabled(false);
    }

    showFigures(r);
    taxPrice_.show(Text9, r[9].toDouble());
    Text12->setText(tax ? FormatAmount(r[7].toDouble() * r[9].toDouble()) : QString());
    showGoods(*read, {Text2, Text3, Text7, Text8, Text4, Text13});
}

// With locked prices the quantity is the last thing to type, so Enter confirms at once. Otherwise
// the focus goes to the price that is open: 进货价, or 税率 when both tax switches are on.
void Frm汽配进货单编辑数量::Text5_Enter() {
    if (PricesLocked()) {
        SmartNetXpButton确认明细_Click();
        return;
    }
    if (!SysChoice[4] || Text6->isEnabled()) ui::Window::focusField(Text6);
    else ui::Window::focusField(Text10);
}

// Works from the price before tax. Each field is read only if the one before it was accepted, so
// the first refusal ends the handler with no figure changed. Price 10, quantity 3 and rate 17 give
// 11.7 with tax, and totals of 30 and 35.1.
void Frm汽配进货单编辑数量::Text6_Enter() {
    const auto typedP = price_.value(Text6, QStringLiteral("进货价"));
    const auto typedQ = typedP ? NumberFieldValue(Text5, QStringLiteral("数量"), kQtyRule) : std::nullopt;
    const auto typedR = typedQ ? typedRate() : std::nullopt;
    if (!typedR) return;
    const double p = *typedP, q = *typedQ, r = *typedR;
    const double t = PriceWithTax(p, r);
    taxPrice_.show(Text9, t);
    Text11->setText(FormatAmount(p * q));
    Text12->setText(FormatAmount(q * t));
    if (!SysChoice[4] || !SysChoice[5]) SmartNetXpButton确认明细_Click();
    else if (Text10->isEnabled()) ui::Window::focusField(Text10);
}

void Frm汽配进货单编辑数量::Text10_Enter() {
    const auto r = typedRate();
    const auto typedT = r ? taxPrice_.value(Text9, QStringLiteral("含税单价")) : std::nullopt;
    if (!typedT) return;
    // Only a zero price with tax is filled in from 进货价. One already there is kept when the rate
    // changes, and Enter in Text9 then adapts 进货价 to the new rate instead.
    if (*typedT == 0) {
        const auto p = price_.value(Text6, QStringLiteral("进货价"));
        if (!p) return;
        taxPrice_.show(Text9, PriceWithTax(*p, *r));
    }
    if (Text9->isEnabled()) ui::Window::focusField(Text9);
}

// The reverse of Text6_Enter: the price with tax is given and the one before tax follows. 11.7 at
// rate 17 with quantity 3 gives a price of 10, and totals of 35.1 and 30.
void Frm汽配进货单编辑数量::Text9_Enter() {
    const auto typedT = taxPrice_.value(Text9, QStringLiteral("含税单价"));
    const auto typedQ = typedT ? NumberFieldValue(Text5, QStringLiteral("数量"), kQtyRule) : std::nullopt;
    const auto typedR = typedQ ? typedRate() : std::nullopt;
    if (!typedR) return;
    const double t = *typedT, q = *typedQ, r = *typedR;
    taxPrice_.show(Text9, t);
    Text12->setText(FormatAmount(q * t));
    // The price is the price with tax over 1 + rate: a rate of -100 or less has none.
    const std::optional<double> untaxed = PriceWithoutTax(t, r);
    if (!untaxed) {
        ui::Msg(QStringLiteral("税率必须大于-100!"));
        ui::Window::focusField(Text10);
        return;
    }
    const double p = *untaxed;
    // Must come before the confirm call below, which takes 进货价 from Text6 again and would
    // otherwise store the previous price.
    price_.show(Text6, p);
    Text11->setText(NumberText(q * p));
    SmartNetXpButton确认明细_Click();
}

void Frm汽配进货单编辑数量::SmartNetXpButton确认明细_Click() {
    if (!found_) return;
    const purchasing::DocumentKind* kind = purchasing::FindKind(LineDocType);
    // An unknown type, or a kind whose own type differs from LineDocType, is handled as not
    // outbound: no stock test, and no negative quantity.
    const bool outbound = kind && kind->outbound() && LineDocType == kind->type;
    // The kind gives the sign: a minus typed on a kind stored positive is refused, never dropped.
    const QString caption = QStringLiteral("数量");
    const std::optional<double> typedQty = outbound ? NumberFieldValue(Text5, caption, kQtyRule)
                                                    : NotNegativeFieldValue(Text5, caption, kQtyRule);
    if (!typedQty) return;
    // The prices under the entry rule before anything is asked: a refused one stores nothing.
    db::FieldValues prices;
    // In lossOverflow mode the prices stay out of the save altogether. An internalInOut line still
    // sends the ones shown, although they are locked, and 税率 is added only while tax is switched
    // on.
    if (!purchasing::Mode(DocMode).lossOverflow) {
        const auto p = price_.value(Text6, QStringLiteral("进货价"));
        const auto t = p ? taxPrice_.value(Text9, QStringLiteral("含税单价")) : std::nullopt;
        if (!p || !t) return;
        prices.emplace_back(QStringLiteral("进货价"), *p);
        prices.emplace_back(QStringLiteral("含税单价"), *t);
        if (SysChoice[4]) {
            const auto r = typedRate();
            if (!r) return;
            prices.emplace_back(QStringLiteral("税率"), *r);
        }
    }
    double q = *typedQty;
    if (outbound) {
        // Tested against the stock as it stands now; a line without its row has none.
        double stock = 0;
        try {
            if (const auto row = goods::FindItem(stockId_)) stock = row->number(QStringLiteral("数量"));
        } catch (const std::exception& e) {
            ShowDbError(e);
            return;
        }
        // The size is compared, so 5 and -5 are the same request. With 3 in stock both are refused
        // and the box is set to "-3", the most that can go out, for the user to confirm again.
        if (CompareNumbers(std::fabs(q), stock) > 0) {
            PlayAlertSound();
            ui::Msg(QStringLiteral("库存只有 ") + NumberText(std::fabs(stock)));
            Text5->setText(QuantityText(-stock));
            focusQuantity();
            return;
        }
        // Outbound lines are stored negative: 5 becomes -5, while a typed -5 is left alone.
        if (q > 0) q = -q;
    }
    // Written back before the question, so the box already shows the signed quantity that will be
    // stored.
    Text5->setText(QuantityText(q));
    if (!confirmQuantity()) return;
    db::FieldValues values{{QStringLiteral("数量"), q}};
    values.insert(values.end(), prices.begin(), prices.end());
    // Pairs the columns being written with their values as loaded, and leaves out the rest: in
    // lossOverflow mode that is 数量 alone.
    db::FieldValues read;
    for (const auto& [column, value] : values)
        for (const auto& kv : read_)
            if (kv.first == column) read.push_back(kv);
    try {
        // Only Saved goes on to stored(); the other outcomes and an exception return first,
        // leaving the dialog's entries unconfirmed.
        switch (purchasing::PurchaseDocuments::SaveLine(LineId, read, values)) {
        case db::SaveOutcome::Saved: break;
        case db::SaveOutcome::Gone: ui::Msg(purchasing::kDocumentGoneMessage); return;
        case db::SaveOutcome::ChangedMeanwhile: changedMeanwhile(); return;
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    stored();
}

void Frm汽配进货单编辑数量::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm汽配进货单编辑数量::SmartNetXpButton历史记录_Click() {
    // The history is looked up by 编码, so a line without one has nothing to open.
    if (Text8->text().isEmpty()) return;
    openHistory(Text8, PurHistCode, QStringLiteral("Frm汽配进货商品历史价格"));
    focusQuantity();
}

void Frm汽配进货单编辑数量::Check1_Click() {
    // Changes the shared switch itself, so the choice also holds for lines opened later. SetShow
    // then reads the line again, and a price with tax typed but not confirmed gives way to the
    // stored one.
    SysChoice[5] = Check1->isChecked();
    SetShow();
    focusQuantity();
}
