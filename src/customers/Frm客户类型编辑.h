#pragma once
// The customer type tree: types are added, named in place and removed with
// their branches (never the first node, which stands for all types); the whole
// tree is stored at once, and 取消 offers to store it when a name was edited.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <memory>

class Frm客户类型编辑 : public ui::Window {
public:
    Frm客户类型编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton添加项_Click();
    void SmartNetXpButton添加子项_Click();
    void SmartNetXpButton删除_Click();
    // Whether the tree reached the table (a failed store leaves the old tree there).
    bool SmartNetXpButton存盘_Click();
    void SmartNetXpButton取消_Click();

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加项, *SmartNetXpButton添加子项, *SmartNetXpButton删除, *SmartNetXpButton存盘,
        *SmartNetXpButton取消;
    std::shared_ptr<db::Connection> Dat分类;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }

private:
    QStringList usedKeys();  // the type keys customers still carry; throws on a database error
    void add(bool child);
    bool loaded_ = false;  // the tree holds the stored table; only then may it replace it
};
