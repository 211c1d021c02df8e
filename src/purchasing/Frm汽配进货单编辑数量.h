#pragma once
// The quantity, price and tax of one purchase-side line (LineId, of a document of type
// LineDocType, under DocMode): the goods and its stock shown, the quantity given the
// sign of the type and an outbound one held to the stock, asked once, then stored by the
// record-save rule. DataChanged tells the caller whether the line was stored.
#include "goods/LineQuantityDialog.h"

#include <QGroupBox>

class Frm汽配进货单编辑数量 : public LineQuantityDialog {
public:
    Frm汽配进货单编辑数量();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow() override;
    void SetColor();

    void Text5_Enter() override;
    void Text6_Enter() override;   // recalculation A
    void Text10_Enter() override;  // recalculation B
    void Text9_Enter() override;   // recalculation C
    void Check1_Click() override;
    void SmartNetXpButton确认明细_Click() override;
    void SmartNetXpButton取消_Click() override;
    void SmartNetXpButton历史记录_Click() override;

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label2, *Label7, *Label4, *Label3, *Label8, *Label13, *Label5, *Label6, *Label9, *Label14, *Label10,
        *Label11, *Label12, *Label15;

};
