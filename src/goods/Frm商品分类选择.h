#pragma once
// The goods category picker of the item editor: the category tree by key; 确认
// hands back the chosen node's name and key (PickedCatName, PickedCatCode), the
// first node and nodes with children included; 取消 hands back two empty texts.
#include "common/CodeTreePicker.h"

class Frm商品分类选择 : public CodeTreePicker {
public:
    Frm商品分类选择();
    static void Run();  // load, show modally, unload

protected:
    std::vector<codetree::Node> pickerRows() override;
    void picked(const QString& name, const QString& key) override;
    void cancelled() override;
};
