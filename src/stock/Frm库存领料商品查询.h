#pragma once
// The lines of issued requisitions, one by one or per goods item, by goods, warehouse, department, handler, category and dates.
#include "stock/GoodsQueryWindow.h"

class Frm库存领料商品查询 : public stock::GoodsQueryWindow {
public:
    Frm库存领料商品查询();
    static void Run();
    static stock::GoodsQuery Descriptor();
    void Command2_Click() { PickButton_Click(text("Text1"), stock::Picker::Goods); }
};
