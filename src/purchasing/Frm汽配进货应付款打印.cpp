/*
 * Shows a payables list in a modal printout window and leaves the printing to its base class.
 */
#include "purchasing/Frm汽配进货应付款打印.h"

#include "platform/ui/Modal.h"

Frm汽配进货应付款打印::Frm汽配进货应付款打印()
    : SupplierListPrintout("Frm汽配进货应付款打印", QStringLiteral("进货应付款打印"), QStringLiteral("商品采购应付款表"), 1000) {}

void Frm汽配进货应付款打印::Run(const SupplierListPrint& list) {
    Frm汽配进货应付款打印 w;
    w.Form_Load(list);
    ui::ShowModal(&w);
}
