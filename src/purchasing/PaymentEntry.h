#pragma once
// The entry steps the two payment windows share: the payment as entered, the checks of the
// method, handler and amount with their messages, and the confirmation dialog's answer.
#include "platform/ui/Controls.h"
#include "purchasing/SupplierPayments.h"

#include <QCheckBox>
#include <QLineEdit>

namespace purchasing {

struct PaymentFields {
    QLineEdit* amount;
    QCheckBox* atPaid;
    ui::DataCombo *method, *handler;
    ui::DatePicker* date;
    QLineEdit *remark, *summary, *voucher;
};

// The lists of payment methods and staff, "现金", the operator, today and the proposed voucher.
// Returns the proposal.
QString FillPaymentEntry(const PaymentFields& f);
// The counter's next voucher number, read only, into the voucher field (kept when it cannot be read).
QString ProposeVoucher(const PaymentFields& f);
// The payment as entered; a voucher still as proposed is taken from the counter at posting.
Payment EnteredPayment(const PaymentFields& f, const QString& proposedVoucher);
// A payment method and a handler are entered; else the error sound, the message, and the focus
// on the empty one.
bool MethodAndHandlerEntered(const PaymentFields& f);
// The amount asks no more than is owed; else the error sound, "本次结帐只需<owedText>元!", and the
// amount box takes what is owed.
bool AmountWithinOwed(const PaymentFields& f, double amount, double owed, const QString& owedText);
// One document's amount by CheckDocumentAmount: too much as above; below 0 where nothing is to
// be refunded, the error sound, kNegativePaymentMessage, and the amount box takes what is owed.
bool DocumentAmountAccepted(const PaymentFields& f, double amount, double owed, const QString& owedText);
// The alert, the slip shown in the confirmation dialog, and its answer (ConfirmOK).
bool ConfirmPayment(PaymentSlip slip);

}  // namespace purchasing
