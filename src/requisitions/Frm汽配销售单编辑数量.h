#pragma once
// The quantity (and, where the switches allow, the price and tax) of one requisition line
// (SaleLineId): the goods and the stock of its stock row shown, the quantity held to the
// stock by option switch 9, asked once, then stored through requisitions::Requisitions by
// the record-save rule. DataChanged tells the editor whether the line was stored.
#include "goods/LineQuantityDialog.h"

#include <QGroupBox>

class Frm汽配销售单编辑数量 : public LineQuantityDialog {
public:
    Frm汽配销售单编辑数量();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow() override;
    void SetColor();

    void Text5_Enter() override;
    void Text6_Enter() override;
    void Text10_Enter() override;
    void Text9_Enter() override;
    bool Text9_TaxPrice();  // the price from the price with tax; false when it or the rate is refused
    void Check1_Click() override;
    void SmartNetXpButton确认明细_Click() override;  // the storing step
    void SmartNetXpButton取消_Click() override;
    void SmartNetXpButton历史记录_Click() override;

    QGroupBox *Frame1, *Frame3, *Frame4;
    QLabel *Label2, *Label4, *Label6, *Label7, *Label8, *Label9, *Label11, *Label13, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label22;
};
