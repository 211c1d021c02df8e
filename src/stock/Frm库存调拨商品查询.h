#pragma once
// The lines of posted transfers, one by one or per goods item, by goods,
// warehouses, category and dates.
#include "stock/GoodsQueryWindow.h"

class Frm库存调拨商品查询 : public stock::GoodsQueryWindow {
public:
    Frm库存调拨商品查询();
    static void Run();
    static stock::GoodsQuery Descriptor();
    void Command2_Click() { PickButton_Click(text("Text1"), stock::Picker::Goods); }
};
