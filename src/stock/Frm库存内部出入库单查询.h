#pragma once
// The posted internal in/out documents of a period, of the kinds ticked, by partner, number, warehouse, handler and storekeeper, with their lines and net totals; opens the internal in/out goods query.
#include "stock/DocQueryWindow.h"

class Frm库存内部出入库单查询 : public stock::DocQueryWindow {
public:
    Frm库存内部出入库单查询();
    static void Run();
    static stock::DocQuery Descriptor();
    void SmartNetXpButton内部出入商品查询_Click() { GoodsButton_Click(); }
    void Command2_Click() { PickButton_Click(text("Text2"), stock::Picker::Partner); }
};
