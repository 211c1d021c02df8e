#pragma once
// The goods category tree (商品分类 of car.mdb): categories are added, named in
// place in the tree, removed with their branches, and 存盘 stores the whole
// tree at once. Child numbers have four digits (C1-0001).
#include "common/CodeTree.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <memory>

class Frm商品分类编辑 : public ui::Window {
public:
    static void Run();  // a fresh window: Form_Load, then modal
    Frm商品分类编辑();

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
    ui::XpButton *SmartNetXpButton添加项, *SmartNetXpButton添加子项, *SmartNetXpButton删除,
        *SmartNetXpButton存盘, *SmartNetXpButton取消;

    static constexpr int kChildDigits = 4;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void add(bool child);
    QStringList goodsKeys();  // the category keys goods rows still carry; throws on a database error

    std::shared_ptr<db::Connection> car_;
    bool loaded_ = false;  // the tree holds the stored table; only then may it replace it
};
