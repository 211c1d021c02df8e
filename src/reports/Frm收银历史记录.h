#pragma once
// The settled bills of a range of business dates, one row per payment, with
// filters on table card, table, cashier, department and salesman; the total of
// the listed bills; the reprint and the detail of the marked bill. Changes no
// data. Long lists are read a page at a time as they scroll into view.
#include "reports/BillHistory.h"
#include "reports/BillReprint.h"
#include "reports/ReportWindow.h"

#include <QGroupBox>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm收银历史记录 : public reports::ReportWindow {
public:
    Frm收银历史记录();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void ValuePrice();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton结帐单_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    // The marked row: its bill's 编号 and the listed payment's 结帐方式; none on
    // the total row or without bills. The reprint reads the figures from the bill.
    struct MarkedBill {
        QString id, payMethod;
    };
    std::optional<MarkedBill> currentBill() const;
    int billRows() const { return int(totals_.rows); }

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton结帐单, *SmartNetXpButton明细, *SmartNetXpButton返回;
    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Text2, *Text1;                // 台卡, 台号
    ui::DataCombo *DBCombo2, *DBCombo3;       // 收银员, 业务员 (DBCombo1 is the department box)
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    reports::HistoryFilter filter() const;
    // The list of the last query, a page at a time, with its totals row once they are read;
    // first: its first page, already read.
    void showList(bool withTotals, std::vector<std::vector<QVariant>> first = {});
    void showFailure(const std::exception& e);  // an empty list, and what failed
    reports::HistoryTotals totals_;
    std::shared_ptr<db::Connection> lib_;
    std::unique_ptr<KeysetPager> pager_;
};
