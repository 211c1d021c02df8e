#pragma once
// The customer type picker: the type tree in stored order; 确认 hands back the
// chosen type's name and key (CustTypeName, CustTypeCode) with DataChanged
// set, 取消 hands back two empty texts with DataChanged cleared.
#include "common/CodeTreePicker.h"

class Frm客户类型选择 : public CodeTreePicker {
public:
    Frm客户类型选择();
    static void Run();  // load, show modally, unload

protected:
    std::vector<codetree::Node> pickerRows() override;
    void picked(const QString& name, const QString& key) override;
    void cancelled() override;
    void showEvent(QShowEvent* e) override;
};
