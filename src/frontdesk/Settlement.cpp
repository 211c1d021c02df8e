/*
 * Settles the bill of one occupancy, in part or in full. ReadSettlement gives the dialog a view
 * built on the caller's figures; TakePayment prices the bill again from the stored rows, refuses
 * if it differs from the price shown, checks the amount received, charges a card if asked, and
 * then stores a partial payment or closes the bill through CloseIntoHistory. The writes of one
 * payment share a unit of work that is committed as its last step, so a refusal or an exception on
 * the way stores nothing. The SQL relies on the attached names menu, lib and card.
 */
#include "frontdesk/Settlement.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "frontdesk/RetailSale.h"
#include "frontdesk/TableClosing.h"
#include "frontdesk/TableStates.h"
#include "members/MemberCards.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The columns of the table's row a settlement reads.
const QString kRowColumns = QStringLiteral(
    "编号, 台号, 部门, 库编号, 帐单编号, 台卡号, 客户, 会员卡号, coalesce(预付金额,0), coalesce(最底消费,0), "
    "coalesce(主台面编号,0)");

struct StoredRow {
    qint64 id = 0, sessionId = 0, mainTableId = 0;
    QString tableNo, dept, billNo, tableCard, customer, memberCard;
    double deposit = 0, minCharge = 0;
};

// Finds the row by table and occupancy together, so a table taken over by another occupancy is not
// found. The ?<>0 test turns away session 0, which coalesce(库编号,0) would otherwise match on a
// table without an occupancy. On success received holds the sum of the payments already stored;
// when no row is found it is left as it was.
std::optional<StoredRow> readRow(db::Connection& c, const QString& cash, const QString& lib, qint64 tableId,
                                 qint64 sessionId, double& received) {
    const db::Rows r = c.query(
        QStringLiteral("SELECT %1 FROM %2.台面表 WHERE 编号=? AND coalesce(库编号,0)=? AND ?<>0").arg(kRowColumns, cash),
        {tableId, sessionId, sessionId});
    if (r.empty()) return std::nullopt;
    // The indexes follow the order of kRowColumns: a column inserted in the middle shifts each one
    // after it.
    const auto& v = r.rows[0];
    StoredRow row;
    row.id = v[0].toLongLong();
    row.tableNo = text(v[1]);
    row.dept = text(v[2]);
    row.sessionId = v[3].toLongLong();
    row.billNo = text(v[4]);
    row.tableCard = text(v[5]);
    row.customer = text(v[6]);
    row.memberCard = text(v[7]);
    row.deposit = v[8].toDouble();
    row.minCharge = v[9].toDouble();
    row.mainTableId = v[10].toLongLong();
    received = c.scalar(QStringLiteral("SELECT coalesce(sum(金额),0) FROM %1.帐单表 WHERE 库编号=?").arg(lib), {sessionId})
                   .toDouble();
    return row;
}

// The bill as stored now: the closing rule over the table's row and its occupancy's lines, or for
// the retail counter the sum of its lines, as its checkout priced it.
struct StoredPrice {
    double price = 0, total = 0, discount = 0;
    bool free = false;
    std::optional<BillFigures> figures;  // a table's bill; none for the retail counter's sale
};

StoredPrice storedPrice(db::Connection& c, const StoredRow& row, const QDateTime& now) {
    StoredPrice out;
    // The retail counter's sale leaves figures empty, which makes TakePayment pass over the check
    // of the amount received.
    if (row.tableNo == kRetailTableNo) {
        out.total = StoredSaleTotal(c, QStringLiteral("menu"), row.sessionId);
        out.price = out.total;
        return out;
    }
    const auto t = ReadStoredTable(c, row.id, row.sessionId);
    if (!t) return out;
    const BillFigures f = ComputeBillFigures(t->bill, t->lines, now);
    out.price = BillPrice(f);
    out.total = f.total;
    out.discount = f.discount;
    out.free = f.free;
    out.figures = f;
    return out;
}

// The price the caller showed: the retail counter hands on its sale's total as it stands, a
// refund included; a table's bill is priced by the closing rule.
double shownPrice(const BillToSettle& bill, const StoredRow& row) {
    return row.tableNo == kRetailTableNo ? CentAmount(bill.due) : ShownPrice(bill);
}

void addPaymentRow(db::Connection& c, qint64 sessionId, const QString& billNo, double amount, const Payment& p) {
    c.exec(QStringLiteral("INSERT INTO lib.帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?,?,?,?,?,?)"),
           {sessionId, billNo, CentAmount(amount), p.type, p.cashier, p.at.date()});
}

// The final payment's bill into the history: what it collected, the change aside (its price,
// never what the last payment happened to be), nothing for a free bill.
void closeBill(db::Connection& c, const BillToSettle& bill, const StoredRow& row, double price, const Payment& p) {
    // A free bill keeps its price in 价格 but records 0 in 实收.
    const double collected = CentAmount(price);
    CloseIntoHistory(c, row.id, row.sessionId,
                     {p.cashier, p.type, p.businessDate, p.at, collected, bill.free ? 0.0 : collected, bill.discount});
}

}  // namespace

// The order of the steps matters: libtab copies its values from the 台面表 row before that row is
// reset, and the lines reach tdrink before they are deleted. The function does not commit; a throw
// leaves that to the caller, whose unit of work must then be dropped as a whole.
void CloseIntoHistory(db::Connection& c, qint64 tableId, qint64 sessionId, const HistoryEntry& entry) {
    const db::Rows r = c.query(QStringLiteral("SELECT 台号, coalesce(主台面编号,0) FROM 台面表 WHERE 编号=? AND coalesce(库编号,0)=?"),
                               {tableId, sessionId});
    if (r.empty()) throw db::Error(QStringLiteral("结帐失败: 台面已变"));
    const QString tableNo = text(r.rows[0][0]);
    const qint64 mainTableId = r.rows[0][1].toLongLong();
    // Drops the milliseconds: 14:05:09.730 is stored as 14:05:09.
    const QTime end(entry.at.time().hour(), entry.at.time().minute(), entry.at.time().second());
    // This is an update, so the libtab row must already exist under the session id. The first
    // parameter picks the table's row to copy from and the last one the history row to fill. The
    // deposit changes its name on the way, from 预付金额 to 订金.
    c.exec(QStringLiteral(
               "UPDATE lib.libtab SET (台号, 部门, 开房日期, 开房时间, 折扣, 房费, 酒水费, 房费值, 业务员, 订金, 会员卡号, 台卡号, "
               "客户) = (SELECT 台号, 部门, 开房日期, 开房时间, 折扣, 房费, 酒水费, 房费值, 业务员, 预付金额, 会员卡号, 台卡号, 客户 "
               "FROM 台面表 WHERE 编号=?), 结束日期=?, 结束时间=?, 收银员=?, 类型=?, 价格=?, 实收=?, 优惠值=?, 结清=1, 统计日期=? "
               "WHERE 编号=?"),
           {tableId, entry.at.date(), end, entry.cashier, entry.paymentType, CentAmount(entry.price),
            CentAmount(entry.received), CentAmount(entry.discount),
            QDate::fromString(entry.businessDate, QStringLiteral("yyyy-MM-dd")), sessionId});
    // The session id is bound three times: as text for 编号, as the number for 库编号, and as the
    // filter on the open lines. 价格 is worked out here as unit price times count, so 2 at 12.50
    // give 25.00, and a NULL in either gives 0.
    c.exec(QStringLiteral(
               "INSERT INTO lib.tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 日期, 时间, 输入员, 台号, 确认, 出品, "
               "统计日期, 折扣, 部门, 成本, 价格, 经办人, 备注, 提成, 库编号) "
               "SELECT CAST(? AS TEXT), 名称, 份数, 单价, 单位, 分类, 分类代码, 日期, 时间, 输入员, 台号, 确认, 出品, 统计日期, "
               "折扣, 部门, 成本, coalesce(单价,0)*coalesce(份数,0), 经办人, 备注, 提成, ? FROM menu.已点菜单表 "
               "WHERE 库编号=? ORDER BY 自动编号"),
           {sessionId, sessionId, sessionId});
    // A bill settled into a closed month goes into that month's sums at once.
    monthsums::AddSettledBill(c, QStringLiteral("lib"), sessionId);
    c.exec(QStringLiteral("DELETE FROM menu.已点菜单表 WHERE 库编号=?"), {sessionId});
    // A sub-table settled on its own frees only itself.
    const bool freed = mainTableId == 0 ? ResetBanquet(c, tableId, sessionId)
                                        : ResetTableRow(c, tableId, sessionId);
    // The table no longer matched the occupancy when it was to be freed. Throwing keeps the caller
    // from its commit, so the history written above does not remain beside a table still in use.
    if (!freed) throw db::Error(QStringLiteral("结帐失败: 台面<%1>已变").arg(tableNo));
}

namespace {

// A limit the operator's row cannot mean lets the whole price stand.
int effectiveLimit(int discountLimit) { return discountLimit >= 1 && discountLimit <= 100 ? discountLimit : 100; }

}  // namespace

// A price of 458.00 with limit 90 gives a low end of 458.00 × 90 / 100 = 412.20 and a high end of
// 458.00. Each end is then widened to its shown form if that lies further out, so an amount picked
// from the display is not refused over its rounding.
ReceivedRange AmountReceivedRange(double price, int discountLimit) {
    const double high = CentAmount(price);
    const double low = CentAmount(high * effectiveLimit(discountLimit) / 100.0);
    return {std::min(low, ShownAmount(low)), std::max(high, ShownAmount(high))};
}

std::optional<ReceivedRefusal> RefuseAmountReceived(const BillFigures& bill, double amount, int discountLimit) {
    const double a = CentAmount(amount);
    // Zero means that no amount was entered, so it must leave before the range is applied.
    if (NumbersEqual(a, 0) || a < 0) return std::nullopt;
    // The range is built on the price before reductions. BillPrice already takes an entered amount
    // as the price, so measuring against it would compare the amount with itself.
    const ReceivedRange r = AmountReceivedRange(PriceBeforeReductions(bill), discountLimit);
    if (CompareNumbers(a, r.highest) > 0) {
        const QString most = FormatAmount(r.highest);
        return ReceivedRefusal{QStringLiteral("实收不能超过") + most + QStringLiteral(",请重新输入!"), most};
    }
    if (CompareNumbers(a, r.lowest) < 0)
        return ReceivedRefusal{DiscountLimitText(effectiveLimit(discountLimit)) + QStringLiteral(",实收不能低于") +
                                   FormatAmount(r.lowest) + QStringLiteral(",请重新输入!"),
                               {}};
    return std::nullopt;
}

double BillWithoutReceived(const BillFigures& f) { return CentAmount(BillPrice(f.total, 0, f.minCharge)); }

// RefuseAmountReceived alone decides whether the stored amount may stand; its wording is dropped
// and a new message built around the bill as it is now. The upper bound is tested a second time
// only to choose the reason: a refused amount that is not above the highest must be below the
// lowest.
std::optional<ReceivedRefusal> RefuseStoredAmountReceived(const BillFigures& bill, int discountLimit, bool grown,
                                                          const QString& retype) {
    const double a = CentAmount(bill.received);
    if (!RefuseAmountReceived(bill, a, discountLimit)) return std::nullopt;
    const QString now = FormatAmount(BillWithoutReceived(bill));
    const QString why =
        CompareNumbers(a, AmountReceivedRange(PriceBeforeReductions(bill), discountLimit).highest) > 0
            ? QStringLiteral("超过帐单")
            : QStringLiteral("超出您的折扣权限(") + QString::number(effectiveLimit(discountLimit)) + u')';
    const QString said = grown ? QStringLiteral("帐单已变为") + now + QStringLiteral(",原实收")
                               : QStringLiteral("帐单为") + now + QStringLiteral(",实收");
    return ReceivedRefusal{said + FormatAmount(a) + why + u',' + retype, now};
}

QString DiscountLimitText(int discountLimit) { return QStringLiteral("您的折扣权限为") + QString::number(discountLimit); }

double ShownPrice(const BillToSettle& bill) { return CentAmount(BillPrice(bill.due, bill.received, bill.minCharge)); }

// With a price of 458, 200 paid and a deposit of 100, 158 is due before the rounding for display.
// Had 400 been paid, the result of -42 would become 0.
double AmountDue(double price, double paid, double deposit, bool free) {
    if (free) return 0;
    const double due = price - paid - deposit;
    return ShownAmount(CompareNumbers(due, 0) > 0 ? due : 0);
}

// Covers the case that AmountDue flattens to 0: a price of -50 with nothing paid gives -50 here.
// The deposit plays no part.
std::optional<double> RefundDue(double price, double paid, bool free) {
    if (free || CompareNumbers(price, 0) >= 0) return std::nullopt;
    return CentAmount(price - paid);
}

QString BillChangedMessage() { return QStringLiteral("账单已变动,请重新核对应收金额!"); }

// Attaches lib but not menu, because the price comes from the caller's figures and the lines are
// not read. When the occupancy is gone the view comes back with found still false.
SettlementView ReadSettlement(const BillToSettle& bill) {
    SettlementView v;
    auto c = db::Connection::open(CashDbPath());
    c->attach(LibDbPath(), QStringLiteral("lib"));
    double received = 0;
    const auto row = readRow(*c, QStringLiteral("main"), QStringLiteral("lib"), bill.tableId, bill.sessionId, received);
    if (!row) return v;
    v.found = true;
    v.tableId = row->id;
    v.sessionId = row->sessionId;
    v.tableNo = row->tableNo;
    v.billNo = row->billNo;
    v.tableCard = row->tableCard;
    v.customer = row->customer;
    v.memberCard = row->memberCard;
    v.deposit = row->deposit;
    v.minCharge = row->minCharge;
    v.received = received;
    v.due = AmountDue(ShownPrice(bill), received, row->deposit, bill.free);
    // shownPrice hands on the retail counter's total with its sign, which RefundDue needs to
    // recognise a refund.
    v.refund = RefundDue(shownPrice(bill, *row), received, bill.free);
    return v;
}

// The outcome starts as Gone and is filled in step by step, so a refusal also carries the figures
// known by then. The two commits, after a partial and after a final payment, are the points where
// anything is stored; a new early return has to stay ahead of them.
PaymentOutcome TakePayment(const BillToSettle& bill, const Payment& p) {
    PaymentOutcome out;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()},
                                    {QStringLiteral("lib"), LibDbPath()},
                                    {QStringLiteral("card"), CardDbPath()}});
    db::Connection& c = u.db();
    double received = 0;
    const auto row = readRow(c, QStringLiteral("main"), QStringLiteral("lib"), bill.tableId, bill.sessionId, received);
    if (!row) return out;
    // Worked out again as stored: a line confirmed or a figure changed since the dialog opened
    // stores nothing, so no line is settled unpaid.
    const StoredPrice now = storedPrice(c, *row, p.at);
    out.price = CentAmount(now.price);
    out.total = now.total;
    out.discount = now.discount;
    out.free = now.free;
    // Both prices have been through CentAmount, which is what allows two doubles to be compared
    // with != here.
    if (out.price != shownPrice(bill, *row) || now.free != bill.free) {
        out.due = AmountDue(out.price, received, row->deposit, now.free);
        out.result = PaymentResult::Changed;
        return out;
    }
    // An amount received entered on a smaller bill, or by a cashier of a wider limit, is typed again.
    if (now.figures) {
        // The closing kept what the amount received let off (优惠值, negative): the bill it closed at.
        const double closedAt =
            now.figures->received -
            c.scalar(QStringLiteral("SELECT coalesce(优惠值,0) FROM 台面表 WHERE 编号=?"), {row->id}).toDouble();
        // With 90 received and 优惠值 at -10 the bill closed at 100; a price before reductions of 120
        // now counts as grown. This changes the wording of the refusal, not the decision.
        const bool grown = CompareNumbers(PriceBeforeReductions(*now.figures), CentAmount(closedAt)) > 0;
        if (const auto no = RefuseStoredAmountReceived(*now.figures, p.discountLimit, grown,
                                                       QStringLiteral("请续单后重新输入实收"))) {
            out.due = AmountDue(out.price, received, row->deposit, now.free);
            out.receivedRefusal = no->message;
            out.result = PaymentResult::ReceivedRefused;
            return out;
        }
    }
    out.due = AmountDue(out.price, received, row->deposit, bill.free);
    // Rounded the same way as the amount due, so a guest who pays exactly what is shown is not
    // left with a remainder.
    const double tendered = CentAmount(ShownAmount(p.tendered));
    // A bill of returns pays the guest back: any amount from the refund (negative) up settles it, and
    // its final payment books the refund, so the cash out is counted.
    const std::optional<double> refund = RefundDue(out.price, received, bill.free);
    const double owed = refund ? *refund : out.due;
    const bool final = AtLeast(tendered, owed);
    // With 158 due and 200 tendered the payment is final, 158 is applied and the change is 42. For
    // a refund of -50 with 0 tendered, -50 is applied and the change of 50 is what the guest gets
    // back.
    out.applied = final ? owed : tendered;
    out.billNo = row->billNo;

    if (p.type == kCardPayment) {
        const members::CardCharge charge{row->memberCard, p.businessDate, bill.dept, row->tableNo, row->tableCard,
                                         out.applied, row->sessionId};
        // The charge goes through the same connection as the payment row, so both are committed
        // together or not at all. It takes the applied amount rather than the tendered one, so no
        // change arises from the card.
        switch (members::ChargeCard(c, charge, QStringLiteral("card"), &out.cardRefusal)) {
        case members::ChargeResult::UnknownCard: out.result = PaymentResult::UnknownCard; return out;
        case members::ChargeResult::Unusable: out.result = PaymentResult::UnusableCard; return out;
        case members::ChargeResult::OverLimit: out.result = PaymentResult::OverLimit; return out;
        case members::ChargeResult::Done: break;
        }
    }
    if (!final) {
        if (out.billNo.isEmpty()) {
            // The first partial payment numbers the bill: the counter + 2, as it always has.
            ReserveCashNo(c, QStringLiteral("帐单编号"), QStringLiteral("menu"));
            out.billNo = ReserveCashNo(c, QStringLiteral("帐单编号"), QStringLiteral("menu"));
            // Stored on the table's row so that readRow finds it at the next payment, which then
            // reuses the number instead of reserving another.
            c.exec(QStringLiteral("UPDATE 台面表 SET 帐单编号=? WHERE 编号=?"), {out.billNo, row->id});
        }
        addPaymentRow(c, row->sessionId, out.billNo, tendered, p);
        u.commit();
        out.result = PaymentResult::Partial;
        return out;
    }
    // A bill settled in one payment keeps the number its row had, even an empty one, since numbers
    // are reserved in the partial branch alone.
    addPaymentRow(c, row->sessionId, out.billNo, out.applied, p);
    closeBill(c, bill, *row, out.price, p);
    u.commit();
    out.change = ShownAmount(tendered - owed);
    out.result = PaymentResult::Settled;
    return out;
}
