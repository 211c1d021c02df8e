#pragma once
// Paying suppliers for posted receipts and returns (进货结帐单, 进库表, 内部帐务 and the
// voucher counter of car.mdb), without widgets: the allocation of one amount over the
// ticked documents of a supplier, the full and the partial settlement of a supplier,
// the payment of one document and the discounts. A posting is one unit of work that
// reads again what it acts on and writes nothing when that changed since it was shown.
#include "goods/InboundDocuments.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace purchasing {

inline const QString kNoMethodMessage = QStringLiteral("必须填入付款方式!");
inline const QString kNoHandlerMessage = QStringLiteral("必须填入经手人!");
inline const QString kNoQueryRightMessage = QStringLiteral("您没有<商品查询>的权限!");
inline const QString kDocumentSettledHelp = QStringLiteral("本单据已结帐!     ESC:返回");
inline const QString kPaymentChangedMessage = QStringLiteral("单据已被其他工作站结帐或修改,请核对后重新结帐!");
inline const QString kNegativePaymentMessage = QStringLiteral("本次付款不能小于0!");
// "本次结帐只需-300元!"
QString OnlyNeedsMessage(const QString& owedText);

// The amount asks for more than is owed; below 0 owed, a larger refund does too.
bool ExceedsOwed(double amount, double owed);
// One document's payment lies between 0 and what is owed: below 0 only as the refund of a
// document that owes the venue (owed below 0), and no larger than that.
enum class DocumentAmount { Within, TooMuch, Negative };
DocumentAmount CheckDocumentAmount(double amount, double owed);
// What is owed as the payment windows show it (FormatAmount, at the decimals setting).
double OwedAsShown(double owed);
// The amount settles what is owed: it is that, or the figure shown for it. Paying the figure
// shown settles at what is paid, so nothing hidden by the rounding stays owed.
bool SettlesOwed(double amount, double owed);
using goods::DiscountedAmount;
using goods::DiscountPercent;

// A document as the supplier window lists it, in ascending 编号.
struct ListedDocument {
    qint64 id = 0;
    double balance = 0;  // 余额 as shown
    bool ticked = true;
};
// The ticked documents in the order the amount meets them: smaller balance first,
// equal balances in ascending 编号. Indexes into `docs`.
std::vector<std::size_t> AllocationOrder(const std::vector<ListedDocument>& docs);
// Each document's share of `amount` (none for an unticked one, which keeps its own).
std::vector<std::optional<double>> Allocate(const std::vector<ListedDocument>& docs, double amount);

// One payment as the operator entered and confirmed it.
struct Payment {
    double amount = 0;
    QString amountText;   // as typed, for the composed summary
    bool atPaid = false;  // 实付结清: settle at the amount paid
    QString method, handler;
    QDate date;
    QString remark, summary;
    QString voucher;
    bool voucherProposed = false;  // the counter's proposal, untouched: taken from the counter at posting
};
// "【现金】付款给【甲】500元:张三" (withUnit) or without the 元.
QString ComposeSummary(const Payment& p, const QString& supplier, bool withUnit);

// A payment as the confirmation dialog and the voucher show it: the figures and texts of the
// window that opened them, copied once, so neither reads that window's controls. The figures
// stay numbers; their texts are formatted from them (ShownTexts, and the voucher at print time).
struct SlipDocument {
    qint64 id = 0;
    bool ticked = false;
    QStringList cells;  // 类型 采购单号 日期 小计 折扣 金额 结清 编号 已付金额 余额 本次付款, as listed
};
struct PaymentFigures {
    double purchase = 0, discount = 0, actual = 0, paid = 0, amount = 0;
    double owed = 0;  // what the documents still need before this payment
};
struct PaymentSlip {
    QString number{}, supplier{}, method{}, handler{}, date{}, voucher{}, remark{}, warehouse{}, documentDate{};
    PaymentFigures figures{};
    QString amountText{};  // the amount as typed, shown as it stands; empty: formatted from the figure
    bool atPaid = false;
    bool bySupplier = false;
    std::vector<SlipDocument> documents{};  // a supplier's settlement: its whole list
    QStringList documentHeadings{};         // of those cells
    bool printDetails = false;              // the voucher prints the documents' lines
};
// The slip being confirmed (set by the paying window before the dialog opens).
PaymentSlip& ShownPayment();
// The dialog's figures of a slip: what stays owed, and under 实付结清 the discount, actual and due amounts.
struct SlipFigures {
    double discount = 0, actual = 0, due = 0, owedAfter = 0;
    bool settled = false;  // nothing stays owed as shown
};
SlipFigures FiguresOf(const PaymentSlip& s);
// The dialog's texts of a slip, each formatted once from its figure (FormatAmount).
struct SlipTexts {
    QString purchase, discount, actual, paid, amount, due, owedAfter;
    bool settled = false;
};
SlipTexts ShownTexts(const PaymentSlip& s);

enum class PayStatus {
    Done,
    Changed,  // a document gone, settled, paid or repriced since it was shown: nothing written
    TooMuch,  // ExceedsOwed (one document: CheckDocumentAmount): nothing written
    Negative, // one document: below 0 where nothing is to be refunded; nothing written
    Nothing,  // amount 0 without 实付结清, or no payment method or handler
};
enum class SettleKind { Full, Partial };
struct PayResult {
    PayStatus status = PayStatus::Done;
    SettleKind kind = SettleKind::Full;
    QString voucher, summary;  // as stored on the rows
    double owed = 0;           // what the documents needed, as read at posting
    bool settled = false;      // the one document is settled
    bool done() const { return status == PayStatus::Done; }
};

class SupplierPayments {
public:
    // Full when 实付结清 or the amount settles what the ticked documents need, else partial.
    static SettleKind KindOf(const Payment& p, double owed);
    // A supplier's payment over its listed documents (the whole list in ascending 编号, ticks, and the
    // balances of the ticked ones as shown).
    static PayResult SettleSupplier(qint64 supplierId, const std::vector<ListedDocument>& listed, const Payment& p);
    // One document's payment; `owedShown` is what the window showed it still needs.
    static PayResult PayDocument(qint64 docId, double owedShown, const Payment& p);
    // The one document's discount, stored at once; its new 金额 (none when it is gone).
    static std::optional<double> ApplyDocumentDiscount(qint64 docId, double percent);
    // The same percentage on every open document of the supplier.
    static void ApplySupplierDiscount(qint64 supplierId, double percent);
};

}  // namespace purchasing
