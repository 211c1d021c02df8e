#pragma once
// Purchase turnover: the lines of posted receipts and returns summed at their
// purchase price per year, month of the year or day of a range, for one goods
// item, a supplier part or a category subtree, drawn as a line or bar chart.
// Changes no data; only the start date is remembered.
#include "common/BackOfficeReport.h"
#include "platform/ui/Chart.h"

#include <QLineEdit>
#include <QRadioButton>

class Frm汽配进货营业分析 : public BackOfficeReport {
public:
    Frm汽配进货营业分析();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetColor() override;
    Period period() const;

    void Command1_Click();  // goods picker
    void Command2_Click();  // supplier picker
    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Opt直方图_Click();
    void Opt折条图_Click();

    QFrame *Frame1, *Frame2, *Frame3, *Frame4, *Frame5;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton退出, *Command1, *Command2;
    QLineEdit *Text1, *Text2;
    QRadioButton *Opt按日分析, *Opt按月分析, *Opt按年分析, *Opt折条图, *Opt直方图;
    ui::Chart* MSChart1;

protected:
    void Layout() override;
};

namespace purchasing {
// The chart's label of a period: the year, "6月", or the date; with 12 or more
// rows a label longer than 8 characters is cut to its month and day.
QString TurnoverLabel(Period period, const QVariant& key, int rows);
}  // namespace purchasing
