/*
 * Turns a table's row and its ordered lines into the figures of its bill. The record set readers
 * at the end build plain BillTable and BillLine values, ComputeBillFigures works on those without
 * touching the database, and the results go out as shared variables or as formatted texts for the
 * strip. The time is passed in, so the same inputs give the same bill.
 */
#include "frontdesk/BillFigures.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "platform/db/JetText.h"
#include "platform/db/Recordset.h"

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

// Null counts as 0 and stored text is read through JetVal, so a column may hold its number either
// way.
double number(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return JetVal(v.toString());
    return v.toDouble();
}

// Text is true when it reads "true" in any case or has a nonzero number; null is false.
bool boolean(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare("true", Qt::CaseInsensitive) == 0 || JetVal(t) != 0;
    }
    return v.toDouble() != 0;
}

QDate storedDate(const QString& text) {
    // Ten characters cover yyyy-MM-dd, so a time stored behind the date is cut off. Other text
    // gives an invalid date, which ValRoom charges as 0.
    QDate d = QDate::fromString(text.trimmed().left(10), "yyyy-MM-dd");
    return d;
}

}  // namespace

double ValRoom(const BillTable& table, const QDateTime& now) {
    if (table.state == tablestate::Closed()) return table.frozenRoomFee;
    if (table.openTime.trimmed().isEmpty() || table.openDate.trimmed().isEmpty()) return 0;
    QTime opened;
    try {
        opened = ParseTimeOfDay(table.openTime);
    } catch (const ConversionError&) {
        return 0;
    }
    const QDate openedOn = storedDate(table.openDate);
    if (!openedOn.isValid()) return 0;
    const qint64 nowSecs = now.time().msecsSinceStartOfDay() / 1000;
    const qint64 openSecs = opened.msecsSinceStartOfDay() / 1000;
    // Every day since the opening counts: a room open 25 hours is charged 25 hours.
    const qint64 span = openedOn.daysTo(now.date()) * kDaySeconds + nowSecs - openSecs;
    // A clock set back below the opening time charges nothing rather than a negative fee.
    if (span < 0) return 0;
    // Started minutes are dropped. Opened at 23:30 and read at 01:00:59 the next day, the span is
    // 86400 + 3659 - 84600 = 5459 seconds, so 90 minutes, which at 40 an hour makes 60.
    const qint64 minutes = span / 60;
    return table.roomPrice * double(minutes) / 60.0;
}

BillFigures ComputeBillFigures(const BillTable& table, const std::vector<BillLine>& lines, const QDateTime& now,
                               const BillOptions& options) {
    BillFigures f;
    f.minCharge = table.minCharge;
    // The fallback to the current date and time only fills the figures; ValRoom reads the table's
    // own values and charges nothing when they are empty.
    f.openDate = table.openDate.isEmpty() ? now.date().toString("yyyy-MM-dd") : table.openDate;
    f.openTime = table.openTime.isEmpty() ? now.time().toString("HH:mm:ss") : table.openTime;
    f.prepaid = table.prepaid;

    // Without a line the room time and the amount received still count: a timed room is charged its time.
    double s0 = 0, s1 = 0, gift = 0;
    for (const BillLine& l : lines) {
        if (!l.confirmed) continue;
        switch (l.discountClass) {
        case 0: s0 += l.amount(); break;
        case 1: s1 += l.amount(); break;
        case 3: gift += l.amount(); break;
        // Lines of another class, the -1 of an empty one included, enter no sum.
        default: break;
        }
    }
    f.subtotal = s0;
    f.fixedSubtotal = s1;
    f.giftTotal = gift;
    f.discountPct = table.discountPct;
    f.discount = PercentageDiscount(s0, table.discountPct);
    f.roomFee = options.roomFee ? ValRoom(table, now) : 0.0;
    f.total = (s1 + s0) + f.roomFee - f.discount;
    f.due = f.total;
    f.received = options.receivedStep && table.received != 0 ? table.received : 0.0;
    // This must compare with the total before the amount received replaces it in due. A minimum of
    // 300 stays against a total of 260, while one of 200 is cleared and no longer raises the
    // price.
    if (CompareNumbers(f.minCharge, f.due) < 0) f.minCharge = 0;
    if (f.received != 0) {
        // The amount received stands for every reduction: the discount is all it lets off the bill,
        // the percentage discount's part included; negative when more was paid.
        f.discount = PriceBeforeReductions(f) - f.received;
        f.due = f.received;
    }
    f.free = table.free;
    return f;
}

double PercentageDiscount(double discountable, int percent) {
    // At 90 percent, 200 gives 200 - 180 = 20 off. Zero needs its own case, as the formula would
    // let off the whole sum.
    return percent != 0 ? discountable - discountable * percent / 100.0 : 0.0;
}

double BillPrice(double due, double received, double minCharge) {
    // An amount received wins even when it lies below the minimum charge.
    if (!NumbersEqual(received, 0)) return received;
    return CompareNumbers(minCharge, due) > 0 ? minCharge : due;
}

double BillPrice(const BillFigures& f) { return BillPrice(f.due, f.received, f.minCharge); }

double PriceBeforeReductions(const BillFigures& f) {
    // Passing 0 as received keeps the entered amount out of the price. The subtotals, room fee and
    // minimum charge must already be final when ComputeBillFigures calls this.
    return BillPrice(f.fixedSubtotal + f.subtotal + f.roomFee, 0, f.minCharge);
}

// The shared variables hold one bill at a time, so each call replaces the figures of the table
// published before.
void PublishBillFigures(const BillFigures& f) {
    BillSubtotal = f.subtotal;
    BillFixedSubtotal = f.fixedSubtotal;
    BillGiftTotal = f.giftTotal;
    BillDiscount = f.discount;
    BillDiscountPct = std::int16_t(f.discountPct);
    BillRoomFee = f.roomFee;
    BillTotal = f.total;
    BillReceived = f.received;
    BillDue = f.due;
    BillMinCharge = f.minCharge;
    BillPrepaid = f.prepaid;
    BillFree = f.free;
    BillOpenDate = f.openDate;
    BillOpenTime = f.openTime;
}

BillStrip BillStripOf(const BillTable& table, const BillFigures& f) {
    return {FormatAmount(f.fixedSubtotal + f.subtotal + f.roomFee), FormatAmount(f.roomFee), table.discountText,
            FormatAmount(f.total), FormatAmount(f.received)};
}

BillTable BillTableOf(const db::Recordset& rs) {
    BillTable t;
    t.minCharge = number(rs.field("最底消费"));
    t.openDate = rs.text("开房日期").trimmed();
    t.openTime = rs.text("开房时间").trimmed();
    t.prepaid = number(rs.field("预付金额"));
    t.discountPct = int(number(rs.field("折扣")));
    t.discountText = ValueText(rs.field("折扣"));
    t.received = number(rs.field("实收"));
    t.free = boolean(rs.field("免单"));
    t.state = rs.text("状态").trimmed();
    t.frozenRoomFee = number(rs.field("房费值"));
    t.roomPrice = number(rs.field("房间单价"));
    return t;
}

BillLine BillLineOf(const db::Recordset& rs) {
    BillLine l;
    l.confirmed = boolean(rs.field("确认"));
    const QVariant c = rs.field("折扣");
    // An empty class has to be caught before number(), which would turn null into 0 and make the
    // line discountable.
    l.discountClass = c.isNull() || (c.typeId() == QMetaType::QString && c.toString().trimmed().isEmpty())
                          ? -1
                          : int(number(c));
    l.price = number(rs.field("单价"));
    l.quantity = number(rs.field("份数"));
    return l;
}

std::vector<BillLine> BillLinesOf(db::Recordset& rs) {
    std::vector<BillLine> lines;
    lines.reserve(rs.recordCount());
    // Starts from the first record wherever the cursor stood, and moves the caller's record set.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) lines.push_back(BillLineOf(rs));
    return lines;
}
