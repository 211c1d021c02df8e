#pragma once
// The pickers of a code tree (summary codes, goods categories, customer types):
// the tree in stored order beside 确认 and 取消. Enter confirms and Esc cancels;
// 确认 with no node chosen leaves the picker open. A picker says where its rows
// come from and what a pick and a cancel hand back.
#include "common/CodeTree.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <vector>

class CodeTreePicker : public ui::Window {
public:
    CodeTreePicker(const QString& className, const QString& caption);

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

protected:
    virtual std::vector<codetree::Node> pickerRows() = 0;  // throws db::Error
    virtual void picked(const QString& name, const QString& key) = 0;
    virtual void cancelled() = 0;
    void onEscape() override { SmartNetXpButton取消_Click(); }
};
