#pragma once
// A settled bill shown again as a printable bill: its figures rebuilt from
// the bill's history row and its settled lines, handed to the bill preview in
// reprint mode. Widget-free; changes no data.
#include "frontdesk/BillFigures.h"
#include "members/SettledBill.h"

#include <QString>

namespace reports {

// The history row the reprint starts from: the bill and the listed payment.
struct ReprintRow {
    QString id{};              // 编号 (the occupancy number)
    QString tableNo{};         // 台号
    QString openDate{}, openTime{}, endDate{}, endTime{};
    QString payMethod{};       // 结帐方式 of the listed payment
    int discountPct = 0;     // 折扣: percentage payable, 0 none
    double roomFee = 0;      // 计时费, as the list shows it (rounded)
    double received = 0;     // 实收金额, as the list shows it
    double prepaid = 0;      // 订金
    double price = 0;        // 金额 (价格), for the free-bill mark
};

// The figures: confirmed lines by discount class through the bill rule, with
// the row's room fee in the total; the amount received is shown, never turned
// into a discount; no minimum charge; a free bill is one with 实收 0 and 价格
// above 0. Every figure also for a bill without lines.
BillFigures ReprintFigures(const ReprintRow& row, const std::vector<BillLine>& lines);
// The lines of a settled bill as the bill rule reads them.
std::vector<BillLine> SettledLines(const members::SettledBill& bill);

// The bill variables of a reprint: the figures, the row's heading texts, the
// operator as cashier, TableId the bill's 编号 and BillMode "2".
void PublishReprint(const ReprintRow& row, const BillFigures& f);

}  // namespace reports
