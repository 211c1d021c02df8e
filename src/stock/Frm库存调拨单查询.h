#pragma once
// The posted transfers of a period by number, target and source warehouse and
// storekeeper, with their lines and totals; opens the transfer goods query.
#include "stock/DocQueryWindow.h"

class Frm库存调拨单查询 : public stock::DocQueryWindow {
public:
    Frm库存调拨单查询();
    static void Run();
    static stock::DocQuery Descriptor();

    void SmartNetXpButton调拨商品查询统计_Click() { GoodsButton_Click(); }
};
