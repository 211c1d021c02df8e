#pragma once
// The stock rows above their upper limit, with the excess.
#include "stock/LimitList.h"

class Frm库存商品超储表 : public LimitListWindow {
public:
    Frm库存商品超储表();
    static void Run();

    void pop超储数_Click() { popLast_Click(); }
};
