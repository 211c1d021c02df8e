#pragma once
// Prints the supplier account statement of a period as its window showed it: its five columns, the totals row last.
#include "purchasing/SupplierListPrintout.h"

class Frm汽配进货供应商帐目打印 : public SupplierListPrintout {
public:
    Frm汽配进货供应商帐目打印();
    static void Run(const SupplierListPrint& list);
};
