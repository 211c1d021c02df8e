#pragma once
// The quantity, price and tax of one purchase-side line (LineId, of a document of type
// LineDocType, under DocMode): the goods and its stock shown, the quantity given the
// sign of the type and an outbound one held to the stock, asked once, then stored by the
// record-save rule. DataChanged tells the caller whether the line was stored.
#include "common/KeptPrice.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm汽配进货单编辑数量 : public ui::Window {
public:
    Frm汽配进货单编辑数量();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetLocalNext();
    void SetColor();

    void Text5_Enter();
    void Text6_Enter();   // recalculation A
    void Text10_Enter();  // recalculation B
    void Text9_Enter();   // recalculation C
    void Check1_Click();
    void SmartNetXpButton确认明细_Click();
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton历史记录_Click();

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label2, *Label7, *Label4, *Label3, *Label8, *Label13, *Label5, *Label6, *Label9, *Label14, *Label10,
        *Label11, *Label12, *Label15;
    QLineEdit *Text2, *Text7, *Text4, *Text3, *Text8, *Text13, *Text5, *Text6, *Text9, *Text14, *Text10, *Text11,
        *Text12, *Text15;
    QCheckBox* Check1;
    ui::XpButton *SmartNetXpButton确认明细, *SmartNetXpButton取消, *SmartNetXpButton历史记录;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }

private:
    void focusQuantity();

    bool found_ = false;
    db::FieldValues read_;  // 数量, 进货价, 含税单价, 税率 as read
    qint64 stockId_ = 0;
    KeptPrice price_, taxPrice_;
};
