#pragma once
// The issued sales-type documents an opener hands over (SaleListFilter), one row per
// document read a page at a time, the lines of the current one under them, the totals
// and the stock of the current line, and the document's view. Reads only; keeps the
// widths of both grids under one key.
#include "common/DocumentLinesList.h"
#include "platform/db/Database.h"
#include "requisitions/IssueReports.h"

#include <memory>

class Frm汽配销售明细清单 : public DocumentLinesList {
public:
    Frm汽配销售明细清单();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void ShowItemName();
    void ValuePrice();
    void SetMX() override;
    void Adjst2();

    void SmartNetXpButton明细_Click();
    void SmartNetXpButton排序_Click() {}
    void MSFlexGrid1_RowColChange() override;
    void MSFlexGrid2_RowColChange();

    requisitions::SalesListFilter filter() const;
    int listed() const { return int(totals_.count); }
    const requisitions::SalesListTotals& totals() const { return totals_; }
    qint64 currentDocument() const;
    const db::Rows& lines() const { return lines_; }

    QLineEdit *Text1, *Text2, *Text3, *Text4;
    ui::XpButton* SmartNetXpButton排序;

protected:
    bool moveToRow(int gridRow) override;

private:
    std::shared_ptr<db::Connection> car_;
    std::shared_ptr<KeysetPager> pager_;
    requisitions::SalesListTotals totals_;
    db::Rows lines_;
};
