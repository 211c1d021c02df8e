#include "customers/Frm客户类型编辑.h"

#include "common/CodeTree.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemDelegate>
#include <QTreeWidgetItemIterator>

void Frm客户类型编辑::Run() {
    Frm客户类型编辑 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm客户类型编辑::Frm客户类型编辑() : ui::Window("Frm客户类型编辑", QStringLiteral("客户类型编辑")) {
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(7200));
    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(120, 120, 4275, 6360));
    // Names are typed in place; F2 or a click on the selected node renames an existing one.
    TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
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

    // The end of any label edit counts as a change, whatever was typed.
    QObject::connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                     [] { DataChanged = true; });
    SmartNetXpButton添加项->onClick = [this] { SmartNetXpButton添加项_Click(); };
    SmartNetXpButton添加子项->onClick = [this] { SmartNetXpButton添加子项_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton存盘->onClick = [this] { SmartNetXpButton存盘_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm客户类型编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    DataChanged = false;
    Dat分类 = OpenOrTell(CustomerDbPath());
    SetShow();
}

void Frm客户类型编辑::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

void Frm客户类型编辑::SetShow() {
    loaded_ = false;
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(300));
    if (!Dat分类) return;
    try {
        codetree::FillTree(TreeView1, customers::LoadTypes(*Dat分类, codetree::Order::ByKey), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    loaded_ = true;
}

QStringList Frm客户类型编辑::usedKeys() {
    QStringList keys;
    if (!Dat分类) return keys;
    for (const auto& r :
         Dat分类->query(QStringLiteral("SELECT DISTINCT 客户性质代码 FROM 客户表 WHERE 客户性质代码 <> ''")).rows)
        keys << r[0].toString();
    return keys;
}

void Frm客户类型编辑::add(bool child) {
    codetree::CommitLabelEdit(TreeView1);
    QStringList used;
    try {
        used = usedKeys();
    } catch (const std::exception& e) {
        ShowDbError(e);  // without the customers' keys a new type could take a key they still carry
        return;
    }
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), customers::kTypeWidth);
    const QString selected = TreeView1->selectedKey();
    const QString key = child ? tree.addChild(selected, used) : tree.addItem(selected, used);
    if (QTreeWidgetItem* item = codetree::AddEditableNode(TreeView1, tree.parentOf(key), key))
        TreeView1->scrollToItem(item);
}

void Frm客户类型编辑::SmartNetXpButton添加项_Click() { add(false); }

void Frm客户类型编辑::SmartNetXpButton添加子项_Click() { add(true); }

void Frm客户类型编辑::SmartNetXpButton删除_Click() {
    codetree::CommitLabelEdit(TreeView1);
    const QString key = TreeView1->selectedKey();
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), customers::kTypeWidth);
    if (tree.remove(key)) TreeView1->removeNode(key);  // never the first node
    TreeView1->setFocus();
}

bool Frm客户类型编辑::SmartNetXpButton存盘_Click() {
    codetree::CommitLabelEdit(TreeView1);
    if (!Dat分类 || !loaded_) {
        // Storing a tree that never held the table would wipe it.
        ui::Msg(QStringLiteral("客户类型没有读出,不能存盘"), QStringLiteral("提示"), ui::Icon::Warning);
        return false;
    }
    try {
        customers::StoreTypes(*Dat分类, codetree::ViewRows(TreeView1));
    } catch (const std::exception& e) {
        ui::Msg(QStringLiteral("客户类型没有存盘: ") + db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        return false;
    }
    return true;
}

void Frm客户类型编辑::SmartNetXpButton取消_Click() {
    codetree::CommitLabelEdit(TreeView1);  // a name still being typed counts as edited
    if (DataChanged &&
        ui::Msg(QStringLiteral("当前修改是否要存盘?"), QStringLiteral("存盘确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes &&
        !SmartNetXpButton存盘_Click())
        return;  // the store failed: the window stays open with the tree
    hide();
    reject();
}
