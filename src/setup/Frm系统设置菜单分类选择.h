#pragma once
// Choosing one dish category from the category tree, for the dish dialog.
// After the modal show the opener reads PickedMenuCatName and
// PickedMenuCatCode (setup/MenuCategories.h): the chosen category's name and
// key, both empty when nothing was chosen.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "setup/MenuCategories.h"

#include <QFrame>

class Frm系统设置菜单分类选择 : public ui::Window {
public:
    static Frm系统设置菜单分类选择& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void TreeView1_GotFocus();

    void SetShow();
    void SetColor();

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置菜单分类选择();
};
