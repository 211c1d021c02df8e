#include "customers/Frm客户类型编辑.h"

#include "common/Paths.h"
#include "customers/Customers.h"
#include "platform/ui/Modal.h"

void Frm客户类型编辑::Run() { ui::RunLoaded<Frm客户类型编辑>(); }

namespace {
CodeTreeParams typeTree() {
    CodeTreeParams p;
    p.path = CustomerDbPath;
    p.load = [](db::Connection& c) { return customers::LoadTypes(c, codetree::Order::ByKey); };
    p.store = customers::StoreTypes;
    // A key customers still carry is not given out again: they would fall under the new type.
    p.usedKeys = [](db::Connection& c) {
        return codetree::CarriedKeys(c, QStringLiteral("客户表"), QStringLiteral("客户性质代码"));
    };
    p.width = customers::kTypeWidth;
    p.focusOnResize = false;
    p.focusAfterDelete = true;
    p.editsAsk = true;
    p.notRead = QStringLiteral("客户类型没有读出,不能存盘");
    p.notStored = QStringLiteral("客户类型没有存盘: ");
    return p;
}
}  // namespace

Frm客户类型编辑::Frm客户类型编辑() : CodeTreeEditor("Frm客户类型编辑", QStringLiteral("客户类型编辑"), typeTree()) {}
