#pragma once
// The dish category tree: categories are added, named in place in the tree,
// removed with their branches, and the whole tree is stored at once.
#include "common/CodeTreeEditor.h"
#include "setup/MenuCategories.h"

class Frm系统设置菜单分类编辑 : public CodeTreeEditor {
public:
    static Frm系统设置菜单分类编辑& Instance();
    static void Run();

private:
    Frm系统设置菜单分类编辑();
};
