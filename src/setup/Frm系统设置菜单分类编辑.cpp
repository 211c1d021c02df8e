#include "setup/Frm系统设置菜单分类编辑.h"

#include "common/Paths.h"
#include "platform/ui/Modal.h"

Frm系统设置菜单分类编辑& Frm系统设置菜单分类编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置菜单分类编辑(); }); }

void Frm系统设置菜单分类编辑::Run() { ui::ShowLoaded(Instance()); }

namespace {
CodeTreeParams categoryTree() {
    CodeTreeParams p;
    p.path = MenuDbPath;
    p.load = menucat::LoadCategories;
    p.store = menucat::SaveCategories;
    // Without the dishes' keys a new key could clash with one of them.
    p.usedKeys = menucat::DishCategoryKeys;
    // 添加项, 添加子项 and 删除 always find a selected node while the tree holds any.
    p.topOnFocus = true;
    p.statusText = QStringLiteral("F1:帮助");
    p.statusWidth = 5000;
    p.notRead = QStringLiteral("菜单分类没有读出,不能存盘");
    p.notStored = QStringLiteral("菜单分类没有存盘: ");
    return p;
}
}  // namespace

Frm系统设置菜单分类编辑::Frm系统设置菜单分类编辑()
    : CodeTreeEditor("Frm系统设置菜单分类编辑", QStringLiteral("菜单分类编辑"), categoryTree()) {}
