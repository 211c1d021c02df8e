#pragma once
// The customer type picker: the type tree in stored order; 确认 hands back the
// chosen type's name and key (CustTypeName, CustTypeCode) with DataChanged
// set, 取消 hands back two empty texts with DataChanged cleared.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>

class Frm客户类型选择 : public ui::Window {
public:
    Frm客户类型选择();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void showEvent(QShowEvent* e) override;
};
