/*
 * Lets the user pick one customer type from a tree, by 确认 or a double click, and leaves the result
 * in shared variables that the caller reads after Run() returns, testing DataChanged first.
 */
#include "customers/Frm客户类型选择.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "platform/ui/Modal.h"

void Frm客户类型选择::Run() {
    Frm客户类型选择 w;
    w.Form_Load();
    DataChanged = false;  // a way out other than 确认 picks nothing
    ui::ShowModal(&w);
}

Frm客户类型选择::Frm客户类型选择() : CodeTreePicker("Frm客户类型选择", QStringLiteral("客户类型选择")) {
    QObject::connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { SmartNetXpButton确认_Click(); });
}

std::vector<codetree::Node> Frm客户类型选择::pickerRows() {
    auto c = db::Connection::open(CustomerDbPath());
    return customers::LoadTypes(*c, codetree::Order::Stored);
}

void Frm客户类型选择::showEvent(QShowEvent* e) {
    // The base class handles the event first; the focus and the selected top node are then set on
    // the tree being shown.
    CodeTreePicker::showEvent(e);
    TreeView1->setFocus();
    codetree::SelectTopInView(TreeView1);
}

void Frm客户类型选择::picked(const QString& name, const QString& key) {
    DataChanged = true;
    CustTypeName = name;
    CustTypeCode = key;
}

void Frm客户类型选择::cancelled() {
    DataChanged = false;
    CustTypeName.clear();
    CustTypeCode.clear();
}
