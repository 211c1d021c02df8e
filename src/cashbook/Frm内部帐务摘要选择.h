#pragma once
// The summary-code picker: the code tree in stored order; 确认 hands back the
// chosen node's name and key (PickedSummaryName, PickedSummaryCode) with
// DataChanged set, 取消 leaves them as they were.
#include "common/CodeTreePicker.h"

class Frm内部帐务摘要选择 : public CodeTreePicker {
public:
    Frm内部帐务摘要选择();
    static void Run();  // load, show modally, unload

protected:
    std::vector<codetree::Node> pickerRows() override;
    void picked(const QString& name, const QString& key) override;
    void cancelled() override;
};
