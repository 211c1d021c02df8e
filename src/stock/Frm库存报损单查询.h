#pragma once
// The posted losses and overflows of a period, of the kinds ticked, by number, warehouse and storekeeper, with their lines and net totals; opens the write-off goods query.
#include "stock/DocQueryWindow.h"

class Frm库存报损单查询 : public stock::DocQueryWindow {
public:
    Frm库存报损单查询();
    static void Run();
    static stock::DocQuery Descriptor();
    void SmartNetXpButton报损报溢商品查询_Click() { GoodsButton_Click(); }
};
