#pragma once
// The quantity (and, where the switches allow, the price and tax) of one requisition line
// (SaleLineId): the goods and the stock of its stock row shown, the quantity held to the
// stock by option switch 9, asked once, then stored through requisitions::Requisitions by
// the record-save rule. DataChanged tells the editor whether the line was stored.
#include "common/KeptPrice.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm汽配销售单编辑数量 : public ui::Window {
public:
    Frm汽配销售单编辑数量();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetLocalNext();
    void SetColor();

    void Text5_Enter();
    void Text6_Enter();
    void Text10_Enter();
    void Text9_Enter();
    bool Text9_TaxPrice();  // the price from the price with tax; false when it or the rate is refused
    void Check1_Click();
    void SmartNetXpButton确认明细_Click();  // the storing step
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton历史记录_Click();

    QGroupBox *Frame1, *Frame3, *Frame4;
    QLabel *Label2, *Label4, *Label6, *Label7, *Label8, *Label9, *Label11, *Label13, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label22;
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12, *Text13,
        *Text14, *Text15;
    QCheckBox* Check1;
    ui::XpButton *SmartNetXpButton历史记录, *SmartNetXpButton确认明细, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }

private:
    void focusQuantity();

    bool found_ = false;
    db::FieldValues read_;  // 数量, 单价, 含税单价, 税率, 毛利 as read
    qint64 stockId_ = 0;
    KeptPrice price_, taxPrice_;  // a price left as shown stores its value
};
