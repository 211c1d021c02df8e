#pragma once
// The lines of posted internal in/out documents, one by one or per goods item, by kind, goods, partner, warehouse, handler, category and dates.
#include "stock/GoodsQueryWindow.h"

class Frm库存内部出入库商品查询 : public stock::GoodsQueryWindow {
public:
    Frm库存内部出入库商品查询();
    static void Run();
    static stock::GoodsQuery Descriptor();
    void Command1_Click() { PickButton_Click(text("Text1"), stock::Picker::Goods); }
    void Command2_Click() { PickButton_Click(text("Text2"), stock::Picker::Partner); }
    void SetColor() override;
};
