#pragma once
// Settling a table's bill: the amount still due, each payment, and with the final
// payment the closing of the occupancy into lib.mdb (its libtab row completed, the
// payment rows in 帐单表, the lines moved to tdrink) and the table and its banquet
// tables freed. For the board's tables and the retail counter's pseudo-table alike.
// No widgets: the settlement dialog asks and shows, this writes.
//
// Each payment is one unit of work over 收银表.mdb, 菜单表.mdb, lib.mdb and 会员卡.mdb,
// the bill counter and a card charge included, and tests inside it that the table
// still holds the occupancy: a bill closed elsewhere meanwhile stores nothing more.
#include "frontdesk/BillFigures.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The payment type charged to the table's member card.
inline const QString kCardPayment = QStringLiteral("记帐");

// What the caller settles, with the figures it worked out for the bill (the Bill* shared
// variables the board published).
struct BillToSettle {
    qint64 tableId = 0;    // 台面表.编号
    qint64 sessionId = 0;  // the occupancy (台面表.库编号)
    QString dept;          // where the banquet's tables are looked up, and a card charge's 部门
    double due = 0;        // BillDue
    double total = 0;      // BillTotal
    double discount = 0;   // BillDiscount, stored as libtab.优惠值
    bool free = false;     // BillFree: nothing more is due
    double prepaid = 0;    // BillPrepaid: the deposit
    double received = 0;   // BillReceived: the amount received entered at the board; 0 none
    double minCharge = 0;  // BillMinCharge: the minimum when the total does not reach it, else 0
};

// The amount received an operator may enter on a bill whose price before any reduction is `price`
// (PriceBeforeReductions): from price × limit / 100 up to the price, each bound as shown or as
// it is, whichever lets more, so what the box offers is always taken. 0 takes no amount received
// and is always allowed. A limit outside 1..100 lets no reduction, as it lets no discount.
struct ReceivedRange {
    double lowest = 0, highest = 0;
};
ReceivedRange AmountReceivedRange(double price, int discountLimit);

// Why `amount` may not be the amount received of the bill of figures `bill`, for the operator of
// `discountLimit`; nothing when it may. Above the price: "实收不能超过189.00,请重新输入!", and the
// box offers the price; below the limit: "您的折扣权限为90,实收不能低于412.20,请重新输入!", naming
// the lowest amount, and the box keeps what was typed (offered empty): a reduction is only ever
// what the cashier typed. The one check of an amount received: as it is typed, as the bill closes
// and as it is settled.
struct ReceivedRefusal {
    QString message;
    QString offered;  // the box's text after the refusal; empty: what was typed stays
};
std::optional<ReceivedRefusal> RefuseAmountReceived(const BillFigures& bill, double amount, int discountLimit);

// The same check of the amount received stored with the bill, as it closes or is settled. The
// words give the bill as it is now and the amount received: "帐单已变为458.00,原实收58.00超出您的
// 折扣权限(90),请重新输入实收" when the bill has grown since it was typed (`grown`), "帐单为458.00,
// 实收..." when only the operator's limit is narrower; `retype` is the last clause. The box opens
// on the bill as it is now, no reduction taken (BillWithoutReceived).
std::optional<ReceivedRefusal> RefuseStoredAmountReceived(const BillFigures& bill, int discountLimit, bool grown,
                                                          const QString& retype = QStringLiteral("请重新输入实收"));

// The bill's price as if no amount received were entered: the total raised to the minimum charge.
double BillWithoutReceived(const BillFigures& f);

// "您的折扣权限为80": a discount or an amount received beyond the operator's limit.
QString DiscountLimitText(int discountLimit);

// The bill's price as the caller showed it: the amount received when one was entered, else
// the total raised to the minimum charge (BillPrice), at the cent. What the printed bill
// collects, and what libtab.价格 and 实收 record.
double ShownPrice(const BillToSettle& bill);

// What is still to pay: the price less the payments taken and the deposit, never below 0;
// 0 for a free bill. Shown rounded.
double AmountDue(double price, double paid, double deposit, bool free);

// What a bill of returns (its price below 0, the retail counter's) pays the guest back: the price
// less the payments taken, at the cent, negative; nothing for any other bill and a free one.
std::optional<double> RefundDue(double price, double paid, bool free);

// The table's stored row and payments as the dialog shows them.
struct SettlementView {
    bool found = false;  // false: the table no longer holds the occupancy
    qint64 tableId = 0, sessionId = 0;
    QString tableNo, billNo, tableCard, customer, memberCard;
    double deposit = 0;    // 预付金额
    double minCharge = 0;  // 最底消费
    double received = 0;   // Σ 帐单表.金额 of the occupancy
    double due = 0;        // AmountDue of the shown price
    std::optional<double> refund;  // RefundDue: a bill of returns, what it pays back
};
SettlementView ReadSettlement(const BillToSettle& bill);

struct Payment {
    QString type;          // 结帐方式: "现金", kCardPayment or another 付款方式
    double tendered = 0;   // what the guest hands over
    QString cashier;       // 收银员
    QString businessDate;  // yyyy-MM-dd: the card charge's and the history's business date
    QDateTime at;          // the payment's calendar date, the closing's end time
    int discountLimit = 0; // the cashier's DiscountLimit, which the bill's amount received must keep to
};

enum class PaymentResult {
    Partial,      // less than due: stored, the bill stays open
    Settled,      // the final payment: the bill is closed and the table free
    Gone,         // the table no longer holds the occupancy: nothing stored
    Changed,      // the stored bill no longer comes to the price shown: nothing stored
    ReceivedRefused,  // the bill's amount received is beyond the cashier's range: nothing stored
    UnknownCard,  // 记帐 on a card number that names no card: nothing stored
    UnusableCard, // 记帐 on a card lost, cancelled or past its date: nothing stored
    OverLimit,    // 记帐 beyond the card's overdraft limit: nothing stored
};

struct PaymentOutcome {
    PaymentResult result = PaymentResult::Gone;
    double due = 0;      // what was due when the payment was taken
    double applied = 0;  // what the payment paid of it (a final payment: the due, the change aside;
                         // a bill of returns: the refund, negative)
    double change = 0;   // tendered less due, for a final payment
    QString billNo;      // the table's bill number after the payment
    // The bill as stored now, worked out again from its row and lines: its price, total and
    // discount (for Changed, the figures to show instead).
    double price = 0, total = 0, discount = 0;
    bool free = false;
    QString cardRefusal;  // UnusableCard: why, naming the card
    QString receivedRefusal;  // ReceivedRefused: the message the amount received was refused with
};

// "账单已变动,请重新核对应收金额!"
QString BillChangedMessage();

namespace db {
class Connection;
}

// What the history records of a bill as it closes (its libtab row).
struct HistoryEntry {
    QString cashier;       // 收银员
    QString paymentType;   // 类型: the final payment's; empty when nothing was paid
    QString businessDate;  // 统计日期, yyyy-MM-dd
    QDateTime at;          // 结束日期, 结束时间
    double price = 0;      // 价格
    double received = 0;   // 实收
    double discount = 0;   // 优惠值
};

// Closes the occupancy into the history inside the caller's unit of work (收银表.mdb its main
// file, 菜单表.mdb attached as menu, lib.mdb as lib): its libtab row completed from the table's
// row and settled, every line of it copied to tdrink and deleted, a closed month's sums counted,
// and the table freed (a main table with its banquet, a sub-table alone). Throws when the table
// no longer holds the occupancy. The final payment and the direct clear both end a bill so.
void CloseIntoHistory(db::Connection& c, qint64 tableId, qint64 sessionId, const HistoryEntry& entry);

// Takes one payment: below the amount due a partial payment (the table gets a bill
// number at its first one: the counter + 2), else the final payment, which stores and
// charges the amount applied and closes the bill. The bill's price is worked out again
// from the stored row and lines inside the unit of work (the closing rule; the retail
// counter's sum of its lines); when it is not the price shown, nothing is stored. A table's
// amount received is held again against that bill and the cashier's limit (RefuseAmountReceived);
// beyond it nothing is stored either.
PaymentOutcome TakePayment(const BillToSettle& bill, const Payment& payment);
