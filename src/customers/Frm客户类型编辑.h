#pragma once
// The customer type tree: types are added, named in place and removed with
// their branches (never the first node, which stands for all types); the whole
// tree is stored at once, and 取消 offers to store it when a name was edited.
#include "common/CodeTreeEditor.h"

class Frm客户类型编辑 : public CodeTreeEditor {
public:
    Frm客户类型编辑();
    static void Run();  // load, show modally, unload
};
