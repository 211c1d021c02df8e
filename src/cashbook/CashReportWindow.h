#pragma once
// What the cash book statistics and analysis have alike on the query frame:
// the bar with 返回, the chart that Esc leaves, widths never stored on closing,
// the summary-code tree of car.mdb with its first node selected, and their
// sums read in month slices.
#include "common/QueryFrame.h"
#include "platform/ui/Chart.h"

#include <QDate>
#include <optional>
#include <utility>

namespace cashbook {

class CashReportWindow : public QueryFrame {
public:
    CashReportWindow(const QString& objectName, const QString& caption, QueryFrameParams params);

    // The summary codes in key order, the first node selected.
    void SetTreeShow();
    virtual void SmartNetXpButton返回_Click() = 0;  // also Esc in the chart

    QFrame* Frame1 = nullptr;  // the bar with 返回
    ui::XpButton* SmartNetXpButton返回 = nullptr;
    ui::Chart* MSChart1 = nullptr;

protected:
    // The bar at `bar` with 返回 at `back` (twips).
    void makeBackBar(QRect bar, QRect back);
    // The chart at `at` (twips).
    void makeChart(QRect at);
    // The first and last entry's dates for 所有日期 (today for both in an empty book); none
    // after telling a database error.
    std::optional<std::pair<QDate, QDate>> allEntryDates();

    // The query's slices read into take; false when 取消 stopped them. The
    // progress strip shows only once the window is up: its events must not run
    // while the window is being shown.
    bool runSums(const ReportQuery& q, const std::function<void(const db::Rows&)>& take);

    void showEvent(QShowEvent* e) override;

private:
    bool showing_ = false;
};

}  // namespace cashbook
