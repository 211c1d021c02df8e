#pragma once
// The purchase price history of one goods item (PurHistCode): its lines of posted
// receipts with date, kind, supplier, salesman and price, their number and the
// average price. A back-office report; it changes no data.
#include "common/PriceHistoryWindow.h"

class Frm汽配进货商品历史价格 : public PriceHistoryWindow {
public:
    Frm汽配进货商品历史价格();
    static void Run();  // load for PurHistCode, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void ValuePrice() override;

    void SmartNetXpButton退出_Click() { CloseButton_Click(); }

    QFrame *Frame1, *Frame3;
    QGroupBox* Frame2;
    ui::XpButton* SmartNetXpButton退出;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Text4, *Text1, *Text2, *Text3;

protected:
    void Layout() override;
};
