/*
 * Carries a payment from the entry boxes to the operator's confirmation. FillPaymentEntry presets
 * the boxes and returns the proposed voucher, which the caller must hold and pass to
 * EnteredPayment so that a changed voucher can be told apart. The check functions return true to
 * go on; when they return false they have already told the operator and moved the focus.
 * ConfirmPayment opens the dialog and exchanges slip and answer with it through shared variables.
 */
#include "purchasing/PaymentEntry.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

namespace purchasing {

namespace {
void Refuse(const QString& text, QWidget* focus) {
    PlayErrorSound();
    ui::Msg(text, QStringLiteral("提示"), ui::Icon::Information);
    ui::Window::focusField(focus);
}
}  // namespace

QString FillPaymentEntry(const PaymentFields& f) {
    lookup::FillOrTell(f.method, [] { return lookup::PaymentTypes(); });
    lookup::FillOrTell(f.handler, [] { return lookup::StaffNames(); });
    f.method->setText(QStringLiteral("现金"));
    f.handler->setText(CurEmployeeName);
    f.date->setValue(QDate::currentDate());
    return ProposeVoucher(f);
}

QString ProposeVoucher(const PaymentFields& f) {
    try {
        f.voucher->setText(NextDocNo(QStringLiteral("采购凭证")));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return f.voucher->text();
}

Payment EnteredPayment(const PaymentFields& f, const QString& proposedVoucher) {
    Payment p;
    // A text that gives no amount counts as 0 here, while amountText keeps it exactly as typed.
    p.amount = TypedAmount(f.amount->text()).value_or(0);
    p.amountText = f.amount->text();
    p.atPaid = f.atPaid->isChecked();
    p.method = f.method->text();
    p.handler = f.handler->text();
    p.date = f.date->value();
    p.remark = f.remark->text();
    p.summary = f.summary->text();
    p.voucher = f.voucher->text();
    // A blank voucher never counts as proposed, even when the proposal itself is blank because the
    // counter could not be read.
    p.voucherProposed = !p.voucher.isEmpty() && p.voucher == proposedVoucher;
    return p;
}

bool MethodAndHandlerEntered(const PaymentFields& f) {
    if (f.method->text().isEmpty()) {
        Refuse(kNoMethodMessage, f.method);
        return false;
    }
    if (f.handler->text().isEmpty()) {
        Refuse(kNoHandlerMessage, f.handler);
        return false;
    }
    return true;
}

namespace {
// The refusal of an amount: the amount box takes what is owed.
bool refuseAmount(const PaymentFields& f, const QString& message, double owed, const QString& owedText) {
    PlayErrorSound();
    ui::Msg(message, QStringLiteral("提示"), ui::Icon::Information);
    // The figure shown, unless its rounding (fewer decimals) hides part of what is owed.
    f.amount->setText(NumbersEqual(LeadingNumber(owedText), owed) ? owedText.trimmed() : NumberText(owed));
    ui::Window::focusField(f.amount);
    return false;
}
}  // namespace

bool AmountWithinOwed(const PaymentFields& f, double amount, double owed, const QString& owedText) {
    if (!ExceedsOwed(amount, owed)) return true;
    // If 12.346 is owed and owedText reads 12.3, the message names 12.3 but the box gets
    // NumberText(12.346), so paying the figure in the box leaves no remainder.
    return refuseAmount(f, OnlyNeedsMessage(owedText), owed, owedText);
}

bool DocumentAmountAccepted(const PaymentFields& f, double amount, double owed, const QString& owedText) {
    switch (CheckDocumentAmount(amount, owed)) {
    case DocumentAmount::Within: return true;
    case DocumentAmount::TooMuch: return refuseAmount(f, OnlyNeedsMessage(owedText), owed, owedText);
    case DocumentAmount::Negative: return refuseAmount(f, kNegativePaymentMessage, owed, owedText);
    }
    return false;
}

bool ConfirmPayment(PaymentSlip slip) {
    PlayAlertSound();
    SettleBySupplier = slip.bySupplier;
    ShownPayment() = std::move(slip);
    // The dialog is opened by name and is passed no slip, so the shared values must be set before
    // it opens. ConfirmOK has to be false by then, or closing the dialog unanswered could return
    // an earlier true.
    ConfirmOK = false;
    OpenWindow(QStringLiteral("Frm汽配进货结帐确认单"), QStringLiteral("采购付款"));
    return ConfirmOK;
}

}  // namespace purchasing
