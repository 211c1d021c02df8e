#pragma once
// The last question before a requisition's goods leave the stock or come back: the header of
// requisition SaleDocId (the list's current one), its lines' count, quantity and amount, and
// the action about to run. 确认 or Enter answers ConfirmOK true; every other way out answers
// false. It writes nothing. A reverse issue's question has its own warning and opens on 取消.
#include "common/ConfirmWindow.h"

#include <QGroupBox>

class Frm汽配销售出库确认单 : public ConfirmWindow {
public:
    Frm汽配销售出库确认单();
    static void Run();  // load, show modally, unload

    void Form_Load();

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label3;
    // 客户名称 销售单号 出货仓库 日期 金额 数量 项数 仓管员; Text9 only catches Enter and Esc.
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
};
