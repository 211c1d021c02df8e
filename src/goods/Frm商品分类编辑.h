#pragma once
// The goods category tree (商品分类 of car.mdb): categories are added, named in
// place in the tree, removed with their branches, and 存盘 stores the whole
// tree at once. Child numbers have four digits (C1-0001).
#include "common/CodeTreeEditor.h"

class Frm商品分类编辑 : public CodeTreeEditor {
public:
    static void Run();  // a fresh window: Form_Load, then modal
    Frm商品分类编辑();

    static constexpr int kChildDigits = 4;
};
