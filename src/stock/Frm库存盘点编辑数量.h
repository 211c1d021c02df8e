#pragma once
// The counted quantity of one stocktaking line (LineId): the line's goods and book
// quantity shown, the count typed under the entry rule and stored with its difference
// and that difference's value through stock::Stocktaking.
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class Frm库存盘点编辑数量 : public ui::Window {
public:
    Frm库存盘点编辑数量();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认明细_Click();
    void SmartNetXpButton取消_Click();

    QGroupBox *Frame1, *Frame3, *Frame4;
    QLabel *Label8, *Label20, *Label6, *Label4, *Label7, *Label2, *Label22, *Label11;
    QLineEdit *Text5, *Text14, *Text8, *Text7, *Text2, *Text3, *Text4, *Text13;
    ui::XpButton *SmartNetXpButton确认明细, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }

private:
    qint64 lineId_ = 0;
    db::FieldValues asRead_;  // the count columns as read
    bool gone_ = false;
};
