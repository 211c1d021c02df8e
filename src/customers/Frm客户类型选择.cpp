#include "customers/Frm客户类型选择.h"

#include "common/CodeTree.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

void Frm客户类型选择::Run() {
    Frm客户类型选择 w;
    w.Form_Load();
    DataChanged = false;  // a way out other than 确认 picks nothing
    ui::ShowModal(&w);
}

Frm客户类型选择::Frm客户类型选择() : ui::Window("Frm客户类型选择", QStringLiteral("客户类型选择")) {
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(7200));
    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(120, 120, 4275, 6360));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(ui::TwipsRect(4515, 120, 1935, 6360));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    SmartNetXpButton确认->setGeometry(ui::TwipsRect(240, 240, 1455, 420));
    SmartNetXpButton取消->setGeometry(ui::TwipsRect(240, 900, 1455, 420));
    statusBar()->setObjectName("StatusBar1");
    setFieldKey(TreeView1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    QObject::connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { SmartNetXpButton确认_Click(); });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm客户类型选择::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
}

void Frm客户类型选择::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

void Frm客户类型选择::SetShow() {
    TreeView1->clearNodes();
    auto c = OpenOrTell(CustomerDbPath());
    if (!c) return;
    try {
        codetree::FillTree(TreeView1, customers::LoadTypes(*c, codetree::Order::Stored), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm客户类型选择::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    TreeView1->setFocus();
    if (TreeView1->selectedKey().isEmpty() && TreeView1->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = TreeView1->itemAt(QPoint(1, 1));  // the first node in view
        if (!first) first = TreeView1->topLevelItem(0);
        TreeView1->setCurrentItem(first);
        first->setSelected(true);
    }
}

void Frm客户类型选择::SmartNetXpButton确认_Click() {
    const QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey());
    if (!item) return;  // an empty tree: nothing to pick, the picker stays open
    DataChanged = true;
    CustTypeName = item->text(0);
    CustTypeCode = TreeView1->keyOf(item);
    hide();
    accept();
}

void Frm客户类型选择::SmartNetXpButton取消_Click() {
    DataChanged = false;
    CustTypeName.clear();
    CustTypeCode.clear();
    hide();
    reject();
}
