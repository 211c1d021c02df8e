/*
 * Gives the shared list printout its titles and five column widths, loads the caller's list and
 * shows it modally.
 */
#include "purchasing/Frm汽配进货供应商帐目打印.h"

#include "platform/ui/Modal.h"

Frm汽配进货供应商帐目打印::Frm汽配进货供应商帐目打印()
    : SupplierListPrintout("Frm汽配进货供应商帐目打印", QStringLiteral("汽配进货供应商帐目打印"), QStringLiteral("供应商往来帐表"), -1,
                          {3000, 1500, 1500, 1500, 1500}) {}

void Frm汽配进货供应商帐目打印::Run(const SupplierListPrint& list) {
    Frm汽配进货供应商帐目打印 w;
    w.Form_Load(list);
    ui::ShowModal(&w);
}
