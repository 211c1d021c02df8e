#pragma once
// Posted purchase receipts and returns of a period totalled per goods item:
// quantity, amount and tax-inclusive amount, narrowed by warehouse, goods,
// codes, category and kind; shown as a table or a pie or bar chart, sorted,
// printed, and each item's journal opened. Changes no data.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseReports.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

class Frm汽配进货入库明细统计 : public BackOfficeReport {
public:
    Frm汽配进货入库明细统计();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ShowItemName();
    void ValuePrice();
    void Adjst2() { Adjst(); }

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click() { QueryFrame::SmartNetXpButton所有日期_Click(); }
    void SmartNetXpButton流水帐_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton宽度_Click() { widthDialog(true); }
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click() { pickGoods(Text6); }
    void pop汽配名称_Click();
    void pop进货数量_Click();
    void pop进货金额_Click();

    purchasing::InboundFilter filter() const;
    int gridWidth() const { return gridWidth_; }
    int dataRows() const;  // the listed items, less the 合计 row

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame3, *Frame4, *Frame5, *Frame6;
    QLabel *Label4, *Label5;
    ui::XpButton *SmartNetXpButton流水帐, *SmartNetXpButton排序, *SmartNetXpButton打印, *SmartNetXpButton宽度,
        *SmartNetXpButton退出;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton显示所有日期, *Command1;
    QLineEdit *Text6, *Text3, *Text1;
    ui::DataCombo* DBCombo1;
    QCheckBox *Chk进货, *Chk退货;
    QRadioButton *Opt表格, *Opt饼图, *Opt直方图, *Opt数量, *Opt金额;
    ui::FlexGrid* MSFlexGrid2;
    ui::Chart* MSChart1;
    QMenu* pop排序;
    QAction *pop汽配名称, *pop进货数量, *pop进货金额;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    void query(const purchasing::InboundFilter& f);
    void bindRows(const db::Rows& rows);

    purchasing::InboundFilter listed_;
    int gridWidth_ = 500;
};

// What the printout is handed: the query, the period, the kind boxes, the
// warehouse and the three totals as the window's status bar shows them.
struct InboundStatisticsPrint {
    purchasing::InboundFilter filter;
    QString first, last;
    bool receipts = true, returns = true;
    QString warehouse;
    QString quantity, amount, taxed;  // panels 4, 6 and 8
};
