/*
 * Turns a settled bill into the values of a printable one. ReprintRowOf reads the heading texts
 * and stored amounts, and SettledLines reads the lines. ReprintFigures puts the lines through
 * ComputeBillFigures and then lays the stored amounts over the result. PublishReprint comes last
 * and copies the figures and the row into the shared bill variables.
 */
#include "reports/BillReprint.h"

#include "common/Convert.h"
#include "common/SharedVars.h"
#include "common/ReportQuery.h"

namespace reports {

namespace {

// Accepts a flag in whatever type the column delivers: null is false, text counts when it reads
// "true" in any case or as a non-zero number, and other types count when non-zero.
bool truth(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || ReportNumber(t) != 0;
    }
    return v.toDouble() != 0;
}

}  // namespace

std::vector<BillLine> SettledLines(const members::SettledBill& bill) {
    const db::Rows& r = bill.lines;
    const int confirmed = r.columnIndex(QStringLiteral("确认")), kind = r.columnIndex(QStringLiteral("折扣")),
              price = r.columnIndex(QStringLiteral("单价")), qty = r.columnIndex(QStringLiteral("份数"));
    std::vector<BillLine> out;
    for (const auto& row : r.rows) {
        // A negative index stands for an absent column and yields null, so the line gets the
        // defaults below instead of an out-of-range read.
        auto at = [&](int i) { return i < 0 ? QVariant() : row[std::size_t(i)]; };
        BillLine l;
        l.confirmed = truth(at(confirmed));
        const QVariant k = at(kind);
        // -1 marks a line without a discount class and keeps it apart from a stored 0; blank text
        // counts as none.
        l.discountClass = k.isNull() || k.toString().trimmed().isEmpty() ? -1 : int(ReportNumber(k));
        l.price = ReportNumber(at(price));
        l.quantity = ReportNumber(at(qty));
        out.push_back(l);
    }
    return out;
}

ReprintRow ReprintRowOf(const members::SettledBill& bill, const QString& payMethod) {
    ReprintRow r;
    if (!bill.found()) return r;
    auto text = [&](const char* column) { return ValueText(bill.field(QString::fromUtf8(column))).trimmed(); };
    auto number = [&](const char* column) { return ReportNumber(bill.field(QString::fromUtf8(column))); };
    r.id = text("编号");
    r.tableNo = text("台号");
    r.openDate = text("开房日期");
    r.openTime = text("开房时间");
    r.endDate = text("结束日期");
    r.endTime = text("结束时间");
    r.payMethod = payMethod;
    r.cashier = text("收银员");
    r.discountPct = int(number("折扣"));
    r.roomFee = number("房费值");
    r.received = number("实收");
    r.prepaid = number("订金");
    r.price = number("价格");
    r.discount = number("优惠值");
    return r;
}

BillFigures ReprintFigures(const ReprintRow& row, const std::vector<BillLine>& lines) {
    BillTable t;
    t.discountPct = row.discountPct;
    t.prepaid = row.prepaid;
    // No clock: the room fee was fixed at closing and the amount received is the one collected.
    BillFigures f = ComputeBillFigures(t, lines, QDateTime(), {.roomFee = false, .receivedStep = false});
    f.roomFee = row.roomFee;
    // Must follow the assignment above: a computed total of 200 with a stored fee of 50 becomes
    // 250.
    f.total += f.roomFee;
    f.discount = row.discount;
    f.received = row.received;
    f.due = row.price;
    f.minCharge = 0;
    // 实收 0 with 价格 80 is a free bill; when both are 0 it is not.
    f.free = NumbersEqual(row.received, 0) && CompareNumbers(row.price, 0) > 0;
    f.openDate = row.openDate;
    f.openTime = row.openTime;
    return f;
}

void PublishReprint(const ReprintRow& row, const BillFigures& f) {
    // Runs first, so the row's texts assigned below stand whatever it wrote.
    PublishBillFigures(f);
    BillOpenDate = row.openDate;
    BillOpenTime = row.openTime;
    BillEndDate = row.endDate;
    BillEndTime = row.endTime;
    TableNo = row.tableNo;
    TableId = std::int32_t(row.id.trimmed().toLongLong());
    BillPayMethod = row.payMethod;
    BillCashier = row.cashier;
    BillMode = QStringLiteral("2");
}

}  // namespace reports
