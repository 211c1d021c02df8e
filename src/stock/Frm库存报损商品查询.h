#pragma once
// The lines of posted losses and overflows, one by one or per goods item, by kind, goods name and code, warehouse, category and dates.
#include "stock/GoodsQueryWindow.h"

class Frm库存报损商品查询 : public stock::GoodsQueryWindow {
public:
    Frm库存报损商品查询();
    static void Run();
    static stock::GoodsQuery Descriptor();
    void Command2_Click() { PickButton_Click(text("Text1"), stock::Picker::Goods); }
};
