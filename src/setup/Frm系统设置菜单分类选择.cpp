/*
 * Lets the operator pick one category from a tree and hands it back through the shared
 * PickedMenuCatName and PickedMenuCatCode. Run reads the tree afresh, shows the window modally and
 * empties both values unless it was accepted. Confirming writes the two values before it accepts;
 * cancelling, Esc or an empty tree clears them.
 */
#include "setup/Frm系统设置菜单分类选择.h"

#include "common/CodeTree.h"
#include "common/FrameControls.h"
#include "common/Paths.h"
#include "setup/MenuCategories.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>

Frm系统设置菜单分类选择& Frm系统设置菜单分类选择::Instance() { return ui::KeptWindow([] { return new Frm系统设置菜单分类选择(); }); }

void Frm系统设置菜单分类选择::Run() {
    Frm系统设置菜单分类选择& w = Instance();
    // The window is kept between uses, so the tree is read again here to show categories changed
    // since the last time.
    w.Form_Load();
    // Every way out but 确认 means nothing was chosen, so no earlier choice is handed back.
    if (ui::ShowModal(&w) != QDialog::Accepted) {
        PickedMenuCatName = QStringLiteral("");
        PickedMenuCatCode = QStringLiteral("");
    }
}

Frm系统设置菜单分类选择::Frm系统设置菜单分类选择()
    : ui::Window("Frm系统设置菜单分类选择", QStringLiteral("菜单分类选择")) {
    const codetree::TreeColumn column = codetree::MakeTreeColumn(this);
    TreeView1 = column.tree;
    Frame2 = column.panel;
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter is what calls TreeView1_GotFocus when the tree gets the focus.
    TreeView1->installEventFilter(this);
    NewButtons(Frame2, QRect(240, 240, 1455, 420), {0, 660},
               {{&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton取消, "SmartNetXpButton取消", "取消(&Q)", [this] { SmartNetXpButton取消_Click(); }}});

    statusBar()->setObjectName("StatusBar1");

    setFieldKey(TreeView1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(TreeView1, Qt::Key_Escape, [this] { SmartNetXpButton取消_Click(); });
}

void Frm系统设置菜单分类选择::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
}

void Frm系统设置菜单分类选择::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

void Frm系统设置菜单分类选择::SetShow() {
    // Cleared before reading, so after a failed read the tree is empty and 确认 ends as a cancel.
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(300));
    std::vector<menucat::Category> rows;
    try {
        auto c = db::Connection::open(MenuDbPath());
        rows = menucat::LoadCategories(*c);
    } catch (const std::exception& e) {
        ui::Msg(db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    codetree::FillTree(TreeView1, rows, 300);
}

void Frm系统设置菜单分类选择::TreeView1_GotFocus() { codetree::SelectTopInView(TreeView1); }

bool Frm系统设置菜单分类选择::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1 && e->type() == QEvent::FocusIn) TreeView1_GotFocus();
    return ui::Window::eventFilter(o, e);
}

void Frm系统设置菜单分类选择::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    TreeView1->setFocus();
}

void Frm系统设置菜单分类选择::SmartNetXpButton确认_Click() {
    // With no node selected, the choice falls to the node that SelectTopInView picks; only a tree
    // without nodes leaves item null.
    if (TreeView1->selectedKey().isEmpty()) TreeView1_GotFocus();
    const QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey());
    if (!item) {
        // An empty tree offers nothing to choose.
        SmartNetXpButton取消_Click();
        return;
    }
    // Both values are taken from the same node while the window is still open; Run leaves them
    // alone when it sees Accepted.
    PickedMenuCatName = item->text(0);
    PickedMenuCatCode = TreeView1->keyOf(item);
    accept();
}

void Frm系统设置菜单分类选择::SmartNetXpButton取消_Click() {
    // Cleared here too, so the result is already empty before Run sees the rejection.
    PickedMenuCatName = QStringLiteral("");
    PickedMenuCatCode = QStringLiteral("");
    reject();
}
