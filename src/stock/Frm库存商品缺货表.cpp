/*
 * Sets up the shared limit list for shortages and hands its current filter to the printout.
 */
#include "stock/Frm库存商品缺货表.h"

#include "platform/ui/Modal.h"
#include "stock/Frm库存商品缺货表打印.h"

void Frm库存商品缺货表::Run() { ui::RunLoaded<Frm库存商品缺货表>(); }

Frm库存商品缺货表::Frm库存商品缺货表() : LimitListWindow(LimitListOf(stock::LimitKind::Shortage)) {}

void Frm库存商品缺货表::openPrintout() { Frm库存商品缺货表打印::Run(listed()); }
