#pragma once
// The payment query's list printed as 采购付款表: its payments in its order, the
// period and the total paid as the query window shows them.
#include "common/PrintoutWindow.h"
#include "purchasing/PaymentQuery.h"

#include <QStringList>
#include <vector>

// What the payment query hands its printout: the list as one value.
struct PaymentQueryPrint {
    purchasing::PaymentFilter filter;
    QString order;
    QString first, last;  // the date buttons' captions
    QString total;        // status panel 2, as formatted there
};

class Frm汽配进货结帐查询打印 : public PrintoutWindow {
public:
    Frm汽配进货结帐查询打印();
    static void Run(const PaymentQueryPrint& list);

    void Form_Load(const PaymentQueryPrint& list);
    void ShowImage() override;

    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void LoadRows() override;

private:
    PaymentQueryPrint list_;
    std::vector<QStringList> rows_;
};
