#pragma once
// The bill (结帐单) of one table occupancy, drawn from the Bill* figures that its
// opener set: live (BillMode 1) from the occupancy's confirmed ordered lines, else a
// reprint of a settled occupancy from its settled lines. It computes no figure and
// writes nothing.
#include "platform/print/Document.h"

#include <QDateTime>
#include <QString>
#include <initializer_list>
#include <vector>

// The layout row the bill is drawn with.
inline const QString kBillLayout = QStringLiteral("结帐单");

// BillMode read as a number: 1 is the live bill, any other value a reprint.
bool BillIsLive();

// The lines of one dish at one price, unit, discount code, category and handler.
struct BillGroup {
    QString name;     // 名称
    double price = 0;  // 单价
    double qty = 0;    // sum of 份数; a return nets in
    QString unit;      // 单位
    double amount = 0;  // sum of 单价 × 份数
    QString handler;   // 经办人
};

// The confirmed lines of the bill's occupancy (live: 库编号 = SessionId; reprint: the
// settled lines of TableId) with one of these discount codes, grouped, by 分类.
std::vector<BillGroup> BillGroups(std::initializer_list<int> codes);

// The number the bill carries: live, the table's own 帐单编号 (taken when it was
// opened); a reprint, the settled bill's. "" when there is none.
QString BillNumber();

// "全部免单" or not: live, BillFree; a reprint, whether its occupancy was settled free
// (实收 0 on an amount above 0), whatever BillFree was left holding.
bool BillIsFree();

// The layout's printer (CashPrintWidths) when it is installed, else "" (the default printer).
QString BillPrinter();

struct BillPrintout {
    print::Document doc;
    QString number;   // the 编号 printed
    QString printer;  // where it prints: BillPrinter()
};

// Loads the layout 结帐单, chooses the printer and draws the bill as the variables and
// the lines stand; `now` gives a live bill its closing date and time.
BillPrintout DrawBill(const QDateTime& now = QDateTime::currentDateTime());
