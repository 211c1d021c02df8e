#pragma once
// Posted purchase receipts and returns of a period summed per sub-category of
// the chosen category (each with everything below it), for one warehouse or
// all; a table, a pie or a bar chart of the quantities or amounts. Changes no data.
#include "common/BackOfficeReport.h"
#include "purchasing/PurchaseReports.h"

#include <QGroupBox>
#include <QRadioButton>

class Frm汽配进货分类统计 : public BackOfficeReport {
public:
    Frm汽配进货分类统计();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SetColor() override;
    void ValuePrice();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }

    purchasing::CategoryFilter filter() const;  // the selected node's children

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame4, *Frame5, *Frame6;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton退出, *SmartNetXpButton显示所有日期;
    ui::DataCombo* DBCombo1;
    QRadioButton *Opt表格, *Opt直方图, *Opt饼图, *Opt数量, *Opt金额;
    ui::Chart* MSChart1;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && MSFlexGrid1->rows() > 1; }
    void Layout() override;

private:
    int gridWidth_ = 0;
};
