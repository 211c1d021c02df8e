#include "cashbook/Frm内部帐务摘要选择.h"

#include "cashbook/CashBook.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

void Frm内部帐务摘要选择::Run() {
    Frm内部帐务摘要选择 w;
    w.Form_Load();
    DataChanged = false;  // every way out but 确认 picks nothing
    ui::ShowModal(&w);
}

Frm内部帐务摘要选择::Frm内部帐务摘要选择() : ui::Window("Frm内部帐务摘要选择", QStringLiteral("摘要选择")) {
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
    // 取消 first: the picker opens with no node chosen until the operator picks one.
    setTabOrder(SmartNetXpButton取消, SmartNetXpButton确认);
    setTabOrder(SmartNetXpButton确认, TreeView1);
    setFieldKey(TreeView1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm内部帐务摘要选择::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
}

void Frm内部帐务摘要选择::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

void Frm内部帐务摘要选择::SetShow() {
    TreeView1->clearNodes();
    try {
        auto c = db::Connection::open(CarDbPath());
        codetree::FillTree(TreeView1, cashbook::LoadCodes(*c, codetree::Order::Stored), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm内部帐务摘要选择::SmartNetXpButton确认_Click() {
    const QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey());
    if (!item) return;  // nothing chosen yet: the picker stays open
    DataChanged = true;
    PickedSummaryName = item->text(0);
    PickedSummaryCode = TreeView1->keyOf(item);
    hide();
    accept();
}

void Frm内部帐务摘要选择::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}
