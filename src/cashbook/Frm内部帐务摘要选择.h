#pragma once
// The summary-code picker: the code tree in stored order; 确认 hands back the
// chosen node's name and key (PickedSummaryName, PickedSummaryCode) with
// DataChanged set, 取消 leaves them as they were.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>

class Frm内部帐务摘要选择 : public ui::Window {
public:
    Frm内部帐务摘要选择();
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
};
