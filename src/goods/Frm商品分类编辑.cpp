#include "goods/Frm商品分类编辑.h"

#include "common/Paths.h"
#include "platform/ui/Modal.h"

void Frm商品分类编辑::Run() { ui::RunLoaded<Frm商品分类编辑>(); }

namespace {
const QString kTable = QStringLiteral("商品分类");

CodeTreeParams categoryTree() {
    CodeTreeParams p;
    p.path = CarDbPath;
    p.load = [](db::Connection& c) { return codetree::Load(c, kTable, codetree::Order::ByKey); };
    p.store = [](db::Connection& c, const std::vector<codetree::Node>& rows) { codetree::Store(c, kTable, rows); };
    // A key that goods still carry is not given out again: they would fall under the new category.
    p.usedKeys = [](db::Connection& c) {
        return codetree::CarriedKeys(c, QStringLiteral("库存表"), QStringLiteral("分类代码"));
    };
    p.width = Frm商品分类编辑::kChildDigits;
    p.spaceEdits = true;
    p.focusAfterDelete = true;
    p.statusWidth = 9000;
    p.helpLine = QStringLiteral("F1:帮助     空格:编辑     ESC:返回");
    return p;
}
}  // namespace

Frm商品分类编辑::Frm商品分类编辑() : CodeTreeEditor("Frm商品分类编辑", QStringLiteral("产品分类编辑"), categoryTree()) {}
