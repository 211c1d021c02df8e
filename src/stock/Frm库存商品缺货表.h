#pragma once
// The stock rows below their lower limit, with the missing quantity; printable.
#include "stock/LimitList.h"

class Frm库存商品缺货表 : public LimitListWindow {
public:
    Frm库存商品缺货表();
    static void Run();

    void SetShowItemName() { ShowItemName(); }
    void SmartNetXpButton打印_Click() { printList(); }
    void pop短缺数_Click() { popLast_Click(); }

protected:
    void openPrintout() override;
};
