#include "reports/BillReprint.h"

#include "common/SharedVars.h"
#include "reports/ReportQuery.h"

namespace reports {

namespace {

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
        auto at = [&](int i) { return i < 0 ? QVariant() : row[std::size_t(i)]; };
        BillLine l;
        l.confirmed = truth(at(confirmed));
        const QVariant k = at(kind);
        l.discountClass = k.isNull() || k.toString().trimmed().isEmpty() ? -1 : int(ReportNumber(k));
        l.price = ReportNumber(at(price));
        l.quantity = ReportNumber(at(qty));
        out.push_back(l);
    }
    return out;
}

BillFigures ReprintFigures(const ReprintRow& row, const std::vector<BillLine>& lines) {
    BillTable t;
    t.discountPct = row.discountPct;
    t.prepaid = row.prepaid;
    t.openDate = row.openDate;
    t.openTime = row.openTime;
    // The settled bill gives its room fee and amount received: no clock, no received step.
    BillFigures f = ComputeBillFigures(t, lines, QDateTime::currentDateTime(), {.roomFee = false, .receivedStep = false});
    f.roomFee = row.roomFee;
    f.total += f.roomFee;
    f.due = f.total;
    f.received = row.received;
    f.minCharge = 0;
    f.free = row.received == 0 && row.price > 0;
    f.openDate = row.openDate;
    f.openTime = row.openTime;
    return f;
}

void PublishReprint(const ReprintRow& row, const BillFigures& f) {
    PublishBillFigures(f);
    BillOpenDate = row.openDate;
    BillOpenTime = row.openTime;
    BillEndDate = row.endDate;
    BillEndTime = row.endTime;
    TableNo = row.tableNo;
    TableId = std::int32_t(row.id.trimmed().toLongLong());
    BillPayMethod = row.payMethod;
    BillCashier = CurEmployeeName;
    BillMode = QStringLiteral("2");
}

}  // namespace reports
