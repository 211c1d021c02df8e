#pragma once
// What the cash book statistics and analysis have alike on the query frame:
// the summary-code tree of car.mdb with its first node selected, and their
// sums read in month slices.
#include "common/QueryFrame.h"

namespace cashbook {

class CashReportWindow : public QueryFrame {
public:
    using QueryFrame::QueryFrame;

    // The summary codes in key order, the first node selected.
    void SetTreeShow();

protected:
    // The query's slices read into take; false when 取消 stopped them. The
    // progress strip shows only once the window is up: its events must not run
    // while the window is being shown.
    bool runSums(const ReportQuery& q, const std::function<void(const db::Rows&)>& take);

    void showEvent(QShowEvent* e) override;

private:
    bool showing_ = false;
};

}  // namespace cashbook
