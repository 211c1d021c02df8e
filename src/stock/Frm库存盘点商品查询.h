#pragma once
// The stocktaking query: the counted lines of the sheets of a date range, one row per
// line (明细表) or per goods item (统计表), narrowed by goods name and code, the
// sheet's warehouse and staff and, per line, the goods category; the listed rows'
// difference quantity and value in the status bar. Read through stock::Stocktaking.
#include "common/BackOfficeReport.h"
#include "platform/ui/Controls.h"
#include "stock/Stocktaking.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class Frm库存盘点商品查询 : public BackOfficeReport {
public:
    Frm库存盘点商品查询();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void ShowItemName();
    void ValueDate();

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton显示所有日期_Click();
    void SmartNetXpButton宽度_Click() { widthDialog(); }
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void Command1_Click() { pickGoods(Text1); }

    bool summary() const { return Opt统计表->isChecked(); }
    int listed() const { return int(listed_); }
    QString quantityTotal() const;  // status panel 2
    QString amountTotal() const;    // status panel 4

    QFrame* Frame2;
    QGroupBox *Frame1, *Frame4, *Frame5;
    QLabel *Label11, *Label3;
    QLineEdit *Text1, *Text2;
    ui::XpButton* Command1;
    ui::DataCombo *DBCombo2, *DBCombo1;
    ui::XpButton *SmartNetXpButton宽度, *SmartNetXpButton退出, *SmartNetXpButton查询, *SmartNetXpButton清空,
        *SmartNetXpButton显示所有日期;
    QRadioButton *Opt明细表, *Opt统计表;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && gridRow <= listed(); }
    void Layout() override;

private:
    void query();
    void showLines(const stock::CountedQuery& q);
    void showRead();  // what the list shows once its rows are read
    void showSummary(const stock::CountedQuery& q);

    qint64 listed_ = 0;
    stock::CountedTotals totals_;
    std::shared_ptr<db::Connection> car_;    // 明细表: its pages read as they come into view
    std::shared_ptr<KeysetPager> pager_;
};
