#pragma once
// The issued sales-type documents an opener hands over (SaleListFilter), one row per
// document read a page at a time, the lines of the current one under them, the totals
// and the stock of the current line, and the document's view. Reads only; keeps the
// widths of both grids under one key.
#include "common/BackOfficeReport.h"
#include "platform/db/Database.h"
#include "requisitions/IssueReports.h"

#include <QGroupBox>
#include <QLineEdit>
#include <memory>

class Frm汽配销售明细清单 : public BackOfficeReport {
public:
    Frm汽配销售明细清单();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void ShowItemName();
    void ValuePrice();
    void SetMX();
    void Adjst2();

    void SmartNetXpButton明细_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton排序_Click() {}
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid2_RowColChange();

    requisitions::SalesListFilter filter() const;
    int listed() const { return int(totals_.count); }
    const requisitions::SalesListTotals& totals() const { return totals_; }
    qint64 currentDocument() const;
    const db::Rows& lines() const { return lines_; }

    QFrame *Frame2, *Frame5;
    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton排序, *SmartNetXpButton宽度, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    std::shared_ptr<db::Connection> car_;
    std::shared_ptr<KeysetPager> pager_;
    requisitions::SalesListTotals totals_;
    db::Rows lines_;
};
