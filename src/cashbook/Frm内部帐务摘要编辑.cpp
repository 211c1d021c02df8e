#include "cashbook/Frm内部帐务摘要编辑.h"

#include "cashbook/CashBook.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

void Frm内部帐务摘要编辑::Run() {
    Frm内部帐务摘要编辑 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm内部帐务摘要编辑::Frm内部帐务摘要编辑() : ui::Window("Frm内部帐务摘要编辑", QStringLiteral("摘要编辑")) {
    resize(ui::TwipsToPixelsX(7800), ui::TwipsToPixelsY(7800));
    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(ui::TwipsRect(60, 60, 7560, 620));
    SmartNetXpButton添加项 = new ui::XpButton("SmartNetXpButton添加项", QStringLiteral("添加项(&A)"), Frame2);
    SmartNetXpButton添加子项 = new ui::XpButton("SmartNetXpButton添加子项", QStringLiteral("添加子项(&N)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton存盘 = new ui::XpButton("SmartNetXpButton存盘", QStringLiteral("存盘(&S)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    int x = 120;
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消}) {
        b->setGeometry(ui::TwipsRect(x, 100, 1340, 420));
        x += 1460;
    }
    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(120, 800, 7440, 6200));
    // Names are typed in place; F2 or a click on the selected node renames an existing one.
    TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    statusBar()->setObjectName("StatusBar1");

    SmartNetXpButton添加项->onClick = [this] { SmartNetXpButton添加项_Click(); };
    SmartNetXpButton添加子项->onClick = [this] { SmartNetXpButton添加子项_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton存盘->onClick = [this] { SmartNetXpButton存盘_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm内部帐务摘要编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("F1:编辑     ESC:返回"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(900));
}

void Frm内部帐务摘要编辑::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

void Frm内部帐务摘要编辑::SetShow() {
    loaded_ = false;
    TreeView1->clearNodes();
    try {
        auto c = db::Connection::open(CarDbPath());
        codetree::FillTree(TreeView1, cashbook::LoadCodes(*c), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    for (int i = 1; i <= TreeView1->nodeCount(); ++i) {
        QTreeWidgetItem* it = TreeView1->node(TreeView1->keyAt(i));
        it->setFlags(it->flags() | Qt::ItemIsEditable);
    }
    loaded_ = true;
}

QStringList Frm内部帐务摘要编辑::usedKeys() {
    QStringList keys;
    auto c = db::Connection::open(CarDbPath());
    for (const auto& r :
         c->query(QStringLiteral("SELECT DISTINCT 摘要代码 FROM 内部帐务 WHERE 摘要代码 <> ''")).rows)
        keys << r[0].toString();
    return keys;
}

void Frm内部帐务摘要编辑::SmartNetXpButton添加项_Click() {
    codetree::CommitLabelEdit(TreeView1);
    QStringList used;
    try {
        used = usedKeys();
    } catch (const std::exception& e) {
        ShowDbError(e);  // without the entries' codes a new key could take one an entry still carries
        return;
    }
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), cashbook::kCodeWidth);
    const QString key = tree.addItem(TreeView1->selectedKey(), used);
    codetree::AddEditableNode(TreeView1, tree.parentOf(key), key);
}

void Frm内部帐务摘要编辑::SmartNetXpButton添加子项_Click() {
    codetree::CommitLabelEdit(TreeView1);
    QStringList used;
    try {
        used = usedKeys();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), cashbook::kCodeWidth);
    const QString key = tree.addChild(TreeView1->selectedKey(), used);
    codetree::AddEditableNode(TreeView1, tree.parentOf(key), key);
}

void Frm内部帐务摘要编辑::SmartNetXpButton删除_Click() {
    codetree::CommitLabelEdit(TreeView1);
    const QString key = TreeView1->selectedKey();
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), cashbook::kCodeWidth);
    if (tree.remove(key)) TreeView1->removeNode(key);  // never the first node
}

void Frm内部帐务摘要编辑::SmartNetXpButton存盘_Click() {
    codetree::CommitLabelEdit(TreeView1);
    if (!loaded_) {
        // Storing a tree that never held the table would wipe it.
        ui::Msg(QStringLiteral("摘要代码没有读出,不能存盘"), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    try {
        auto c = db::Connection::open(CarDbPath());
        cashbook::StoreCodes(*c, codetree::ViewRows(TreeView1));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm内部帐务摘要编辑::SmartNetXpButton取消_Click() {
    hide();
    reject();
}

void Frm内部帐务摘要编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    TreeView1->setFocus();
}
