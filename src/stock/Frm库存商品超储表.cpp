/*
 * Sets up the shared limit list for rows above their upper limit.
 */
#include "stock/Frm库存商品超储表.h"

#include "platform/ui/Modal.h"

void Frm库存商品超储表::Run() { ui::RunLoaded<Frm库存商品超储表>(); }

Frm库存商品超储表::Frm库存商品超储表() : LimitListWindow(LimitListOf(stock::LimitKind::Overstock)) {}
