#pragma once
// The cashier reports on the query frame: what is theirs alone. The start date
// remembered in 状态表餐饮, the widths kept in 收银显示宽度表 (CashWidths), the
// department box of 收银表.mdb with its two buttons, the menu category tree and
// 所有日期 over lib.mdb. A window creates the controls it has, hands them to
// the frame and keeps its own query, captions, keys and layout.
#include "common/QueryFrame.h"

namespace reports {

// What one report window has of the frame.
struct FrameParams {
    QString startKey{};              // 状态表餐饮 key of the start date; empty: start at the business date
    QString gridName{};              // 收银显示宽度表 key of the widths; empty: none kept
    bool storeWidthsOnClose = true;  // the close button stores the widths
    bool minimumWidth = true;        // widened to kReportMinWidth on resize
    bool mainWindowState = true;     // takes MainWindowState at load (else as designed)
    bool endIsToday = false;         // the end date starts at today's calendar date, not the business date
    QString deptRight{};             // right asked before the department buttons act; empty: none
    bool deptSetsWorkDept = false;   // the department buttons also set WorkDept
};

class ReportWindow : public QueryFrame {
public:
    ReportWindow(const QString& objectName, const QString& caption, FrameParams params);

    // The category tree from 菜单分类 (菜单表.mdb).
    void SetTreeShow();

    // Handlers, as a person presses them.
    void DepartmentApply_Click();  // 切换部门: the box's department
    void DepartmentsAll_Click();   // 所有部门: the box emptied

    // The department box; a window that has one creates it.
    ui::DataCombo* DBCombo1 = nullptr;

    const FrameParams& frame() const { return params_; }
    QString department() const;  // the box's text, "" for all

protected:
    void LoadDepartments();  // 部门表 into the box, its text and WorkDept := CurDept
    // The table and date column of lib.mdb that 所有日期 takes its first and last date from.
    void useAllDates(const QString& table, const QString& column);

    QString startCaption() override;  // remembered or the business date
    void keepOnClose() override;      // the start date remembered

private:
    bool deptAllowed();

    FrameParams params_;
};

}  // namespace reports
