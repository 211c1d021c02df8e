#pragma once
// The waiter or the salesman list of the staff performance window as a page:
// a title and a three-column table. The two lists are read afresh from the
// window's last waiter and salesman queries (PrintSQL, ListWhere), in the
// order the queries give them; the window's option buttons choose the list.
#include "common/PrintoutWindow.h"
#include "reports/StaffPerformance.h"

class Frm收银业绩统计;

class Frm收银业绩统计打印 : public PrintoutWindow {
public:
    explicit Frm收银业绩统计打印(const Frm收银业绩统计& from);
    static void Run(const Frm收银业绩统计& from);  // load, show modally, unload

    void ShowImage() override;

    // The rows read at loading: Dat经办人 and Dat业务员.
    std::vector<reports::StaffRow> Dat经办人, Dat业务员;

protected:
    void LoadRows() override;

private:
    void table(print::Document& doc, const QString& nameHeading, const std::vector<reports::StaffRow>& rows, int top);

    const Frm收银业绩统计& from_;
};
