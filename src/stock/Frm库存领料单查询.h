#pragma once
// The issued requisitions of a period by number, department, warehouse, storekeeper and handler, with their lines and totals; opens the requisition goods query.
#include "stock/DocQueryWindow.h"

class Frm库存领料单查询 : public stock::DocQueryWindow {
public:
    Frm库存领料单查询();
    static void Run();
    static stock::DocQuery Descriptor();
    void SmartNetXpButton领料商品查询统计_Click() { GoodsButton_Click(); }
};
