#pragma once
// The summary-code tree of the cash book: codes are added, named in place,
// removed with their branches (never the first node), and the whole tree is
// stored at once.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>

class Frm内部帐务摘要编辑 : public ui::Window {
public:
    Frm内部帐务摘要编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton添加项_Click();
    void SmartNetXpButton添加子项_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton存盘_Click();
    void SmartNetXpButton取消_Click();

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加项, *SmartNetXpButton添加子项, *SmartNetXpButton删除, *SmartNetXpButton存盘,
        *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    QStringList usedKeys();  // the codes the entries still carry; throws on a database error
    bool loaded_ = false;    // the tree holds the stored table; only then may it replace it
};
