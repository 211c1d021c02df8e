#include "cashbook/Frm内部帐务摘要选择.h"

#include "cashbook/CashBook.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"

void Frm内部帐务摘要选择::Run() {
    Frm内部帐务摘要选择 w;
    w.Form_Load();
    DataChanged = false;  // every way out but 确认 picks nothing
    ui::ShowModal(&w);
}

Frm内部帐务摘要选择::Frm内部帐务摘要选择() : CodeTreePicker("Frm内部帐务摘要选择", QStringLiteral("摘要选择")) {
    // 取消 first: the picker opens with no node chosen until the operator picks one.
    setTabOrder(SmartNetXpButton取消, SmartNetXpButton确认);
    setTabOrder(SmartNetXpButton确认, TreeView1);
}

std::vector<codetree::Node> Frm内部帐务摘要选择::pickerRows() {
    auto c = db::Connection::open(CarDbPath());
    return cashbook::LoadCodes(*c, codetree::Order::Stored);
}

void Frm内部帐务摘要选择::picked(const QString& name, const QString& key) {
    DataChanged = true;
    PickedSummaryName = name;
    PickedSummaryCode = key;
}

void Frm内部帐务摘要选择::cancelled() { DataChanged = false; }
