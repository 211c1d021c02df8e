#include "goods/Frm商品分类编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

namespace {
const QString kTable = QStringLiteral("商品分类");
const char* kHelpTree = "F1:帮助     空格:编辑     ESC:返回";
}  // namespace

void Frm商品分类编辑::Run() {
    Frm商品分类编辑 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm商品分类编辑::Frm商品分类编辑() : ui::Window("Frm商品分类编辑", QStringLiteral("产品分类编辑")) {
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(7200));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(120, 120, 4275, 6360));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // Space opens a label, and a new node's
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
    setHelpLine(TreeView1, QString::fromUtf8(kHelpTree), 1);

    SmartNetXpButton添加项->onClick = [this] { SmartNetXpButton添加项_Click(); };
    SmartNetXpButton添加子项->onClick = [this] { SmartNetXpButton添加子项_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton存盘->onClick = [this] { SmartNetXpButton存盘_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm商品分类编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(9000));
    car_ = OpenOrTell(CarDbPath());
    SetShow();
}

void Frm商品分类编辑::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除,
                            SmartNetXpButton存盘, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

void Frm商品分类编辑::SetShow() {
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(300));
    loaded_ = false;
    if (!car_) return;
    try {
        codetree::FillTree(TreeView1, codetree::Load(*car_, kTable, codetree::Order::ByKey), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    loaded_ = true;
}

bool Frm商品分类编辑::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey())) TreeView1->editItem(item, 0);
        return true;
    }
    return ui::Window::eventFilter(o, e);
}

void Frm商品分类编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    TreeView1->setFocus();
}

QStringList Frm商品分类编辑::goodsKeys() {
    QStringList keys;
    if (!car_) return keys;
    for (const auto& r :
         car_->query(QStringLiteral("SELECT DISTINCT 分类代码 FROM 库存表 WHERE 分类代码 <> ''")).rows)
        keys << r[0].toString();
    return keys;
}

void Frm商品分类编辑::add(bool child) {
    codetree::CommitLabelEdit(TreeView1);
    QStringList used;
    try {
        // A key that goods still carry is not given out again: they would fall under the new category.
        used = goodsKeys();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), kChildDigits);
    const QString selected = TreeView1->selectedKey();
    const QString key = child ? tree.addChild(selected, used) : tree.addItem(selected, used);
    if (QTreeWidgetItem* item = codetree::AddEditableNode(TreeView1, tree.parentOf(key), key))
        TreeView1->scrollToItem(item);
}

void Frm商品分类编辑::SmartNetXpButton添加项_Click() { add(false); }

void Frm商品分类编辑::SmartNetXpButton添加子项_Click() { add(true); }

void Frm商品分类编辑::SmartNetXpButton删除_Click() {
    codetree::CommitLabelEdit(TreeView1);
    const QString key = TreeView1->selectedKey();
    codetree::TreeModel tree(codetree::ViewRows(TreeView1), kChildDigits);
    if (tree.remove(key)) TreeView1->removeNode(key);  // never the first node
    TreeView1->setFocus();
}

void Frm商品分类编辑::SmartNetXpButton存盘_Click() {
    codetree::CommitLabelEdit(TreeView1);
    if (!car_ || !loaded_) return;  // a tree that never held the table would wipe it
    try {
        codetree::Store(*car_, kTable, codetree::ViewRows(TreeView1));
    } catch (const std::exception& e) {
        ShowDbError(e);  // the old tree stays whole
    }
}

void Frm商品分类编辑::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
