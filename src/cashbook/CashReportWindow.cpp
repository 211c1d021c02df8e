#include "cashbook/CashReportWindow.h"

#include "cashbook/CashBook.h"
#include "common/CodeTree.h"
#include "common/ListEditing.h"
#include "common/Paths.h"

namespace cashbook {

void CashReportWindow::SetTreeShow() {
    std::vector<codetree::Node> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        rows = LoadCodes(*car);
    } catch (const std::exception& e) {
        TreeView1->clearNodes();
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
    if (TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
}

bool CashReportWindow::runSums(const ReportQuery& q, const std::function<void(const db::Rows&)>& take) {
    auto car = db::Connection::open(CarDbPath());
    return showing_ || !isVisible() ? q.runSliced(*car, take) : runSliced(*car, q, take);
}

void CashReportWindow::showEvent(QShowEvent* e) {
    showing_ = true;
    try {
        QueryFrame::showEvent(e);
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

}  // namespace cashbook
