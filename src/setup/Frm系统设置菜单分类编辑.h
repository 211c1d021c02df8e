#pragma once
// The dish category tree: categories are added, named in place in the tree,
// removed with their branches, and the whole tree is stored at once.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "setup/MenuCategories.h"

#include <QFrame>
#include <memory>
#include <vector>

class Frm系统设置菜单分类编辑 : public ui::Window {
public:
    static Frm系统设置菜单分类编辑& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton添加项_Click();
    void SmartNetXpButton添加子项_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton存盘_Click();
    void SmartNetXpButton取消_Click();
    void TreeView1_GotFocus();

    void SetShow();
    void SetColor();

    // The tree as it would be stored: every node in the order it entered the tree.
    std::vector<menucat::Category> treeRows() const;

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加项, *SmartNetXpButton添加子项, *SmartNetXpButton删除,
        *SmartNetXpButton存盘, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置菜单分类编辑();
    QTreeWidgetItem* selectedNode();  // the selected node, or the topmost in view when none is
    QStringList usedKeys();           // the tree's keys and the dishes'; throws on a database error
    void addAndEdit(const QString& parentKey, const QString& key);
    void commitLabelEdit();

    // 菜单分类 of 菜单表.mdb; null when the file could not be opened.
    std::shared_ptr<db::Connection> Dat分类;
    bool loaded_ = false;  // the tree holds the stored table; only then may it replace it
};
