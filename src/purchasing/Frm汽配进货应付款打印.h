#pragma once
// Prints the payables list as its window showed it, in its order, the totals row last.
#include "purchasing/SupplierListPrintout.h"

class Frm汽配进货应付款打印 : public SupplierListPrintout {
public:
    Frm汽配进货应付款打印();
    static void Run(const SupplierListPrint& list);
};
