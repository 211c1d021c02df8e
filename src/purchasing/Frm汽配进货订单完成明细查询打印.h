#pragma once
// The order completion report printed: the completion query's lines as it shows
// them, its period and its three totals, handed over as one value.
#include "common/PrintoutWindow.h"

#include <QStringList>
#include <vector>

// What the order completion query hands its printout: the texts its grid and status bar show.
struct OrderCompletionPrint {
    QStringList headings;           // columns 1 to 12 of the heading row
    std::vector<QStringList> rows;  // columns 1 to 12 of each line
    QString first, last;            // the date buttons' captions
    QString ordered, received, outstanding;  // status panels 4, 6 and 8
};

class Frm汽配进货订单完成明细查询打印 : public PrintoutWindow {
public:
    Frm汽配进货订单完成明细查询打印();
    static void Run(const OrderCompletionPrint& report);
    // Opened by class name: the opener hands the value first, the opening takes it.
    static void Hand(OrderCompletionPrint report);
    static void RunHanded();

    void Form_Load(const OrderCompletionPrint& report);
    void ShowImage() override;

private:
    OrderCompletionPrint report_;
};
