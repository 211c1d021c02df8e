#pragma once
// The running bill of one table: the confirmed ordered lines by discount class,
// the table's discount, the room time fee, the total, the amount received and
// the minimum charge. Every window that shows or charges a table's bill takes
// its figures from here, so the board, the bill, the closing and the
// settlement never disagree by a fen.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Recordset;
}

// The columns of a 台面表 row that the bill reads.
struct BillTable {
    double minCharge = 0;    // 最底消费
    QString openDate;        // 开房日期, yyyy-MM-dd; empty for none
    QString openTime;        // 开房时间, HH:mm:ss; empty for none
    double prepaid = 0;      // 预付金额
    int discountPct = 0;     // 折扣: the percentage of the discountable lines the guest pays; 0 none
    QString discountText;    // 折扣 as stored, for the strip
    double received = 0;     // 实收; 0 none
    bool free = false;       // 免单
    QString state;           // 状态
    double frozenRoomFee = 0;  // 房费值, fixed when the bill was closed
    double roomPrice = 0;    // 房间单价, per hour
};

// One line of 已点菜单表.
struct BillLine {
    bool confirmed = false;  // 确认
    int discountClass = -1;  // 折扣: 0 discountable, 1 not, 3 gift; -1 when empty
    double price = 0;        // 单价
    double quantity = 0;     // 份数
    double amount() const { return quantity * price; }
};

struct BillFigures {
    double subtotal = 0;       // class 0
    double fixedSubtotal = 0;  // class 1
    double giftTotal = 0;      // class 3, never in the total
    double discount = 0;       // the percentage discount; once an amount received is set, the price before
                               // any reduction minus the amount received
    int discountPct = 0;
    double roomFee = 0;
    double total = 0;          // fixed + discountable + room fee - percentage discount
    double received = 0;
    double due = 0;            // the total, or the amount received when there is one
    double minCharge = 0;      // the table's minimum when the total does not reach it, else 0
    double prepaid = 0;
    bool free = false;
    QString openDate, openTime;
};

struct BillOptions {
    bool roomFee = true;       // the touch board charges no room time
    bool receivedStep = true;  // ...and takes no amount received
};

// The room time fee at `now`: the frozen fee of a closed bill; else the price
// per hour over the whole span since the opening date and time, in whole
// minutes; 0 without an opening date or time.
double ValRoom(const BillTable& table, const QDateTime& now);

// Every figure of the table's bill at `now`, from its lines in their order.
BillFigures ComputeBillFigures(const BillTable& table, const std::vector<BillLine>& lines, const QDateTime& now,
                               const BillOptions& options = {});

// The percentage discount: what the guest is let off the discountable lines at `percent`
// payable (90 = pays 90 %); 0 for 0.
double PercentageDiscount(double discountable, int percent);

// The bill's price by the closing rule: the amount received when one was entered, else
// the total raised to the minimum charge. `due` is the figures' due (the amount received
// when there is one), minCharge the figures' minimum charge.
double BillPrice(double due, double received, double minCharge);
double BillPrice(const BillFigures& f);
// The price the bill comes to before any reduction, the percentage discount and an amount received
// alike: the lines and the room fee raised to the minimum charge. What an amount received is held
// against, and what it lets off is measured from.
double PriceBeforeReductions(const BillFigures& f);

// Hands the figures to the windows that read them (the Bill* shared variables).
void PublishBillFigures(const BillFigures& f);

// The figures strip's texts.
struct BillStrip {
    QString subtotal;  // 小计: fixed + discountable + room fee
    QString roomFee;   // 计时费
    QString discount;  // 折扣 as stored
    QString total;     // 合计: the total before an amount received replaces it
    QString received;  // 实收
};
BillStrip BillStripOf(const BillTable& table, const BillFigures& f);

// Reading the inputs: the current row of a 台面表 record set, and every line of
// an 已点菜单表 record set (its position is left after the last line).
BillTable BillTableOf(const db::Recordset& table);
BillLine BillLineOf(const db::Recordset& lines);
std::vector<BillLine> BillLinesOf(db::Recordset& lines);
