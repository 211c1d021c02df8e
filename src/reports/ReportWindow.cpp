/*
 * Gives the cashier reports their remembered start date, department box and category tree on top
 * of QueryFrame. The department buttons check the right, settle the department and then call the
 * derived window's SetSQL(). startCaption() reads the date that keepOnClose() stored under the
 * same key. Controls may be null, since a window creates only those it has.
 */
#include "reports/ReportWindow.h"

#include "common/CodeTree.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "platform/ui/MessageBox.h"
#include "setup/MenuCategories.h"

namespace reports {

namespace {

QueryFrameParams commonParams(const FrameParams& p) {
    // The lambda needs its written return type: without it the frame would get a copy of the width
    // instead of a reference into CashWidths.
    return FrameParamsFrom(
        p, {LoadCashWidth, SaveCashWidth, [](const char* slot) -> std::int16_t& { return CashWidths[slot]; }},
        p.endIsToday);
}

}  // namespace

// The base is initialised before params_, so commonParams() reads params before it is moved from.
ReportWindow::ReportWindow(const QString& objectName, const QString& caption, FrameParams params)
    : QueryFrame(objectName, caption, commonParams(params)), params_(std::move(params)) {}

// ---- load

void ReportWindow::LoadDepartments() {
    if (DBCombo1) {
        lookup::FillOrTell(DBCombo1, [] { return lookup::Departments(); });
        DBCombo1->setText(CurDept);
    }
    // Set even without a box, so a department chosen earlier does not carry over.
    WorkDept = CurDept;
}

// The business date stands when there is no key or the remembered date cannot be read.
QString ReportWindow::startCaption() {
    QString start = BusinessDate();
    if (!params_.startKey.isEmpty()) {
        try {
            start = RememberedDate(params_.startKey);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    return start;
}

void ReportWindow::useAllDates(const QString& table, const QString& column) {
    QueryFrame::useAllDates(LibDbPath, table, column);
}

// ---- the procedures

void ReportWindow::SetTreeShow() {
    if (!TreeView1) return;
    std::vector<menucat::Category> rows;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        rows = menucat::LoadCategories(*menu);
    } catch (const std::exception& e) {
        // Old nodes are removed, so no category of an earlier load can still be picked.
        TreeView1->clearNodes();
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
}

// ---- filters

QString ReportWindow::department() const { return DBCombo1 ? DBCombo1->text() : QString(); }

// ---- handlers

bool ReportWindow::deptAllowed() {
    if (params_.deptRight.isEmpty() || HasRight(params_.deptRight)) return true;
    ui::Msg(RefusalText(params_.deptRight), QStringLiteral("提示"), ui::Icon::Information);
    return false;
}

void ReportWindow::DepartmentApply_Click() {
    if (!deptAllowed()) return;
    // WorkDept has to be set before SetSQL(), as a query may take its department from there.
    if (params_.deptSetsWorkDept) WorkDept = department();
    SetSQL();
}

void ReportWindow::DepartmentsAll_Click() {
    if (!deptAllowed()) return;
    if (DBCombo1) DBCombo1->setText({});
    if (params_.deptSetsWorkDept) WorkDept.clear();
    SetSQL();
}

void ReportWindow::keepOnClose() {
    if (!params_.startKey.isEmpty() && Cmd开始日期) {
        try {
            // A failed write is told and goes no further, so closing carries on.
            SetCashState(params_.startKey, Cmd开始日期->caption());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
}

}  // namespace reports
