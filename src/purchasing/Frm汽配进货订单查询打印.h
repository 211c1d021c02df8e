#pragma once
// The order query's list printed: its orders in its order, nine columns, the
// period and the totals of the query window as it shows them.
#include "common/PrintoutWindow.h"
#include "common/ReportQuery.h"

#include <QStringList>
#include <vector>

// What the order query hands its printout: the list as one value.
struct OrderQueryPrint {
    ReportQuery list;           // the listed orders: their conditions and order
    QString first, last;        // the date buttons' captions
    QString quantity, amount;   // status panels 4 and 6
};

class Frm汽配进货订单查询打印 : public PrintoutWindow {
public:
    Frm汽配进货订单查询打印();
    static void Run(const OrderQueryPrint& list);

    void Form_Load(const OrderQueryPrint& list);
    void ShowImage() override;

    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void LoadRows() override;

private:
    OrderQueryPrint list_;
    std::vector<QStringList> rows_;
};
