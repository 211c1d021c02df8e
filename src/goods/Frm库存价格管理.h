#pragma once
// Price management: the three mark-ups over the unit cost stored and every
// stock row's prices recomputed from them, or the chosen prices of every row
// raised by one percentage.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

class Frm库存价格管理 : public ui::Window {
public:
    Frm库存价格管理();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetColor();
    void SmartNetXpButton确认_Click();  // 价格关系: store the mark-ups, recompute every price
    void SmartNetXpButton1_Click();     // 库存价格: raise the chosen prices
    void SmartNetXpButton取消_Click();
    // The mark-up fields in screen order: 0 零售价 (Text3), 1 代理价 (Text2), 2 批发价 (Text1).
    void Markup_GotFocus(int pos);
    void Markup_KeyDown(int pos, int key);

    QLabel* Label备份;
    QGroupBox *Frame价格关系, *Frame库存价格;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QCheckBox *Chk零售价, *Chk代理价, *Chk批发价;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton1, *SmartNetXpButton取消;

protected:
    void onEscape() override {}  // Esc belongs to the mark-up fields

private:
    QLineEdit* markup(int pos) const;
    QString remembered_;  // the focused mark-up field's text as it was when it got the focus
};
