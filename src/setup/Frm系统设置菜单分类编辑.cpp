#include "setup/Frm系统设置菜单分类编辑.h"

#include "common/Paths.h"
#include "setup/CategoryTree.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>

namespace {
void tell(const QString& text) { ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning); }
}  // namespace

Frm系统设置菜单分类编辑& Frm系统设置菜单分类编辑::Instance() {
    static Frm系统设置菜单分类编辑* w = new Frm系统设置菜单分类编辑();
    return *w;
}

void Frm系统设置菜单分类编辑::Run() {
    Frm系统设置菜单分类编辑& w = Instance();
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm系统设置菜单分类编辑::Frm系统设置菜单分类编辑()
    : ui::Window("Frm系统设置菜单分类编辑", QStringLiteral("菜单分类编辑")) {
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(7200));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(120, 120, 4275, 6360));
    // Names are typed in place; F2 or a click on the selected node renames an existing one.
    TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TreeView1->installEventFilter(this);

    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(ui::TwipsRect(4515, 120, 1935, 6360));
    SmartNetXpButton添加项 = new ui::XpButton("SmartNetXpButton添加项", QStringLiteral("添加项(&A)"), Frame2);
    SmartNetXpButton添加子项 = new ui::XpButton("SmartNetXpButton添加子项", QStringLiteral("添加子项(&N)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton存盘 = new ui::XpButton("SmartNetXpButton存盘", QStringLiteral("存盘(&S)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    int y = 240;
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消}) {
        b->setGeometry(ui::TwipsRect(240, y, 1455, 420));
        y += 660;
    }

    statusBar()->setObjectName("StatusBar1");

    SmartNetXpButton添加项->onClick = [this] { SmartNetXpButton添加项_Click(); };
    SmartNetXpButton添加子项->onClick = [this] { SmartNetXpButton添加子项_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton存盘->onClick = [this] { SmartNetXpButton存盘_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm系统设置菜单分类编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    Dat分类.reset();
    try {
        Dat分类 = db::Connection::open(MenuDbPath());
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
    SetColor();
    SetShow();

    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("F1:帮助"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
    statusBar()->setPanelText(2, {});
}

void Frm系统设置菜单分类编辑::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

void Frm系统设置菜单分类编辑::SetShow() {
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(300));
    loaded_ = false;
    if (!Dat分类) return;
    std::vector<menucat::Category> rows;
    try {
        rows = menucat::LoadCategories(*Dat分类);
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
        return;
    }
    menucat::FillTree(TreeView1, rows, 300);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    loaded_ = true;
}

std::vector<menucat::Category> Frm系统设置菜单分类编辑::treeRows() const { return codetree::ViewRows(TreeView1); }

QTreeWidgetItem* Frm系统设置菜单分类编辑::selectedNode() {
    if (QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey())) return item;
    TreeView1_GotFocus();
    return TreeView1->node(TreeView1->selectedKey());
}

void Frm系统设置菜单分类编辑::TreeView1_GotFocus() {
    if (!TreeView1->selectedKey().isEmpty() || TreeView1->topLevelItemCount() == 0) return;
    QTreeWidgetItem* top = TreeView1->itemAt(QPoint(1, 1));
    if (!top) top = TreeView1->topLevelItem(0);
    TreeView1->setCurrentItem(top);
    top->setSelected(true);
}

bool Frm系统设置菜单分类编辑::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1 && e->type() == QEvent::FocusIn) TreeView1_GotFocus();
    return ui::Window::eventFilter(o, e);
}

void Frm系统设置菜单分类编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    TreeView1->setFocus();
}

QStringList Frm系统设置菜单分类编辑::usedKeys() {
    QStringList keys;
    for (int i = 1; i <= TreeView1->nodeCount(); ++i) keys << TreeView1->keyAt(i);
    if (Dat分类) keys << menucat::DishCategoryKeys(*Dat分类);
    return keys;
}

void Frm系统设置菜单分类编辑::commitLabelEdit() { codetree::CommitLabelEdit(TreeView1); }

void Frm系统设置菜单分类编辑::addAndEdit(const QString& parentKey, const QString& key) {
    codetree::AddEditableNode(TreeView1, parentKey, key);
}

void Frm系统设置菜单分类编辑::SmartNetXpButton添加项_Click() {
    commitLabelEdit();
    QStringList used;
    try {
        used = usedKeys();
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));  // without the dishes' keys a new key could clash with one of them
        return;
    }
    QTreeWidgetItem* node = selectedNode();
    codetree::TreeModel tree(treeRows());
    const QString key = tree.addItem(TreeView1->keyOf(node), used);
    addAndEdit(tree.parentOf(key), key);
}

void Frm系统设置菜单分类编辑::SmartNetXpButton添加子项_Click() {
    commitLabelEdit();
    QStringList used;
    try {
        used = usedKeys();
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
        return;
    }
    QTreeWidgetItem* node = selectedNode();
    codetree::TreeModel tree(treeRows());
    const QString key = tree.addChild(TreeView1->keyOf(node), used);
    addAndEdit(tree.parentOf(key), key);
}

void Frm系统设置菜单分类编辑::SmartNetXpButton删除_Click() {
    commitLabelEdit();
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    // The first node stands for all categories and is never removed.
    codetree::TreeModel tree(treeRows());
    if (tree.remove(TreeView1->keyOf(node))) TreeView1->removeNode(TreeView1->keyOf(node));
}

void Frm系统设置菜单分类编辑::SmartNetXpButton存盘_Click() {
    commitLabelEdit();
    if (!Dat分类 || !loaded_) {
        // Storing a tree that never held the table would wipe it.
        tell(QStringLiteral("菜单分类没有读出,不能存盘"));
        return;
    }
    try {
        menucat::SaveCategories(*Dat分类, treeRows());
    } catch (const std::exception& e) {
        tell(QStringLiteral("菜单分类没有存盘: ") + db::ErrorText(e));
    }
}

void Frm系统设置菜单分类编辑::SmartNetXpButton取消_Click() {
    Dat分类.reset();
    loaded_ = false;
    reject();
}
