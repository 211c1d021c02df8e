#pragma once
// A settled bill shown again as a printable bill: its figures taken from the
// bill's history row and its settled lines as the settlement left them, handed
// to the bill preview in reprint mode. Neither the clock, the settings nor the
// operator of the moment enter a figure. Widget-free; changes no data.
#include "frontdesk/BillFigures.h"
#include "members/SettledBill.h"

#include <QString>

namespace reports {

// The settled bill's libtab row, and the payment the history lists it with.
struct ReprintRow {
    QString id{};              // 编号 (the occupancy number)
    QString tableNo{};         // 台号
    QString openDate{}, openTime{}, endDate{}, endTime{};
    QString payMethod{};       // 结帐方式 of the listed payment
    QString cashier{};         // 收银员: who settled the bill
    int discountPct = 0;     // 折扣: percentage payable, 0 none
    double roomFee = 0;      // 房费值, the room fee fixed at closing
    double received = 0;     // 实收: what the bill collected, 0 for a free bill
    double prepaid = 0;      // 订金
    double price = 0;        // 价格: the bill's price
    double discount = 0;     // 优惠值: the bill's discount as settled
};

// The row of a settled bill as stored; an empty row without a bill.
ReprintRow ReprintRowOf(const members::SettledBill& bill, const QString& payMethod);

// The figures: the confirmed lines by discount class through the bill rule,
// the stored room fee in the total, the stored discount, what the bill
// collected as 实收 and its price as due; no minimum charge; a free bill is
// one with 实收 0 and 价格 above 0. Every figure also for a bill without lines.
BillFigures ReprintFigures(const ReprintRow& row, const std::vector<BillLine>& lines);
// The lines of a settled bill as the bill rule reads them.
std::vector<BillLine> SettledLines(const members::SettledBill& bill);

// The bill variables of a reprint: the figures, the row's heading texts, the
// settling cashier, TableId the bill's 编号 and BillMode "2".
void PublishReprint(const ReprintRow& row, const BillFigures& f);

}  // namespace reports
