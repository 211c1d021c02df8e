/*
 * Supplies the controls shared by the derived query windows and reads their data from car.mdb.
 * Each database read opens a connection of its own. Failures while reading dates or codes are
 * shown to the operator here, whereas runSums lets them pass to its caller. A flag held for the
 * length of the show event decides which way runSums reads the slices.
 */
#include "cashbook/CashReportWindow.h"

#include "cashbook/CashBook.h"
#include "common/CodeTree.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

namespace cashbook {

namespace {
// Works on a copy, so the caller's parameters keep their own setting.
QueryFrameParams keptOnlyByHand(QueryFrameParams p) {
    p.storeWidthsOnClose = false;
    return p;
}
}  // namespace

CashReportWindow::CashReportWindow(const QString& objectName, const QString& caption, QueryFrameParams params)
    : QueryFrame(objectName, caption, keptOnlyByHand(std::move(params))) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(7800));
}

void CashReportWindow::makeBackBar(QRect bar, QRect back) {
    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(bar.x(), bar.y(), bar.width(), bar.height()));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame1,
                                         ui::TwipsRect(back.x(), back.y(), back.width(), back.height()));
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

// An empty book still yields a pair, today twice; nullopt comes from a failed read alone, so a
// caller can tell the two apart.
std::optional<std::pair<QDate, QDate>> CashReportWindow::allEntryDates() {
    std::optional<DateSpan> span;
    try {
        auto car = db::Connection::open(CarDbPath());
        span = EntryDates(*car);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return std::nullopt;
    }
    const QDate today = QDate::currentDate();
    return std::pair{span ? span->first : today, span ? span->last : today};
}

void CashReportWindow::makeChart(QRect at) {
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->setGeometry(ui::TwipsRect(at.x(), at.y(), at.width(), at.height()));
    MSChart1->setFocusPolicy(Qt::StrongFocus);
    MSChart1->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape) return false;
        SmartNetXpButton返回_Click();
        return true;
    };
}

void CashReportWindow::SetTreeShow() {
    std::vector<codetree::Node> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        rows = LoadCodes(*car);
    } catch (const std::exception& e) {
        // Codes of an earlier load must not stay on screen as if they were current.
        TreeView1->clearNodes();
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
    if (TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
}

bool CashReportWindow::runSums(const ReportQuery& q, const std::function<void(const db::Rows&)>& take) {
    auto car = db::Connection::open(CarDbPath());
    // Qt already counts a window as visible inside its showEvent, so isVisible() alone would let
    // the progress strip in too early; showing_ covers that stretch.
    return showing_ || !isVisible() ? q.runSliced(*car, take) : runSliced(*car, q, take);
}

void CashReportWindow::showEvent(QShowEvent* e) {
    const ScopedFlag showing(showing_);
    QueryFrame::showEvent(e);
}

}  // namespace cashbook
