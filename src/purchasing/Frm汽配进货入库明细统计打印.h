#pragma once
// The inbound statistics printed: its items in the database's order, the
// period, the kinds and the warehouse, and the totals as the window shows them.
#include "common/PrintoutWindow.h"
#include "purchasing/Frm汽配进货入库明细统计.h"

#include <QStringList>
#include <vector>

class Frm汽配进货入库明细统计打印 : public PrintoutWindow {
public:
    Frm汽配进货入库明细统计打印();
    static void Run(const InboundStatisticsPrint& values);

    void Form_Load(const InboundStatisticsPrint& values);
    void ShowImage() override;

    const std::vector<QStringList>& rows() const { return rows_; }
    // "出库类型:采购进货/采购退货    仓库:<warehouse>", "所有仓库" for none.
    static QString KindsLine(bool receipts, bool returns, const QString& warehouse);

protected:
    void LoadRows() override;

private:
    InboundStatisticsPrint values_;
    std::vector<QStringList> rows_;
};
