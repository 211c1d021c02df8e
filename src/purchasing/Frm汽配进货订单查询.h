#pragma once
// The purchase orders of a period with their filters, the total quantity and
// amount, one order in the viewer, the list printed and the order completion
// query. A back-office report; it changes no data.
#include "purchasing/Frm汽配进货单查询.h"

class Frm汽配进货订单查询 : public PurchaseListQuery {
public:
    Frm汽配进货订单查询();
    static void Run();

    void Form_Load();
    void SetShow() override;
    void ValuePrice() override;

    void SmartNetXpButton明细_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton订单完成查询_Click();

    purchasing::OrderFilter filter() const;

    ui::XpButton* SmartNetXpButton订单完成查询;
    QAction *pop订货单号, *pop供应商, *pop仓库, *pop日期, *pop业务员;

protected:
    ListRead listQuery() const override;
    std::optional<std::pair<QDate, QDate>> dateBounds(db::Connection& car) const override;
    void afterList() override;
    void Layout() override;
    bool moveToRow(int gridRow) override;
};
