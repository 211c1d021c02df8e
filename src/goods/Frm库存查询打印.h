#pragma once
// The stock list printout "库存表": the rows the stock window lists
// (StockListWhere), one table row per goods item and warehouse, in its order,
// with the print layout "库存", in a preview that prints on request.
#include "common/PrintoutWindow.h"
#include "goods/StockFilter.h"

#include <QStringList>
#include <vector>

namespace goods {
// The printout's heading and rows for a list: 编码 … 单位, and 价格 (the cost by
// the decimals setting) when withCost. Read to the end at once.
struct StockPrintRows {
    QStringList header;
    std::vector<QStringList> rows;
};
StockPrintRows ReadStockPrintRows(db::Connection& car, const StockFilter& list, bool withCost);
}  // namespace goods

class Frm库存查询打印 : public PrintoutWindow {
public:
    Frm库存查询打印();
    static void Run();  // load, show modally, unload

    void ShowImage() override;

protected:
    void LoadRows() override;

private:
    goods::StockPrintRows rows_;
};
