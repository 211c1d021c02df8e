#pragma once
// The sales price history of one goods item (SaleHistCode): its lines of issued 零售,
// 批发 and 代理 documents with date, time, type, customer, salesman and price, their
// number and the plain average price. Reads only; keeps its widths and start date.
#include "common/PriceHistoryWindow.h"

class Frm汽配销售商品历史价格 : public PriceHistoryWindow {
public:
    Frm汽配销售商品历史价格();
    static void Run();  // load for SaleHistCode, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ValuePrice() override;

    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void SmartNetXpButton排序_Click() {}
    void SmartNetXpButton所有日期_Click() {}

    QGroupBox* Frame1;
    QFrame *Frame2, *Frame6;
    ui::XpButton *SmartNetXpButton退出, *SmartNetXpButton排序, *SmartNetXpButton所有日期;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Text4, *Text1, *Text2, *Text3;

protected:
    void Layout() override;
};
