#pragma once
// The goods stock totalled per warehouse (within a branch of the category tree)
// or per category (within a warehouse): quantity and value of the rows holding
// stock, as a table, a bar or a pie chart. Reads the stock; keeps only the tree node.
#include "common/BackOfficeReport.h"
#include "stock/StockReports.h"

#include <QGroupBox>
#include <QRadioButton>

class Frm库存分类统计 : public BackOfficeReport {
public:
    Frm库存分类统计();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void ValueTotal();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    stock::StockStatsFilter filter() const;

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame3, *Frame4, *Frame5;
    ui::XpButton *SmartNetXpButton返回, *SmartNetXpButton查询;
    QLabel* Label2;
    ui::DataCombo* DBCombo1;
    QRadioButton *Opt按仓库分类统计, *Opt按商品分类统计, *Opt表格, *Opt直方图, *Opt饼图, *Opt数量, *Opt金额;
    ui::Chart* MSChart1;

protected:
    void Layout() override;

private:
    std::shared_ptr<db::Connection> car_;  // kept, so its page cache serves the next query
};
