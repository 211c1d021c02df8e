#pragma once
// The confirmation before a purchase-side document is posted to stock or its posting
// reversed: the header of document DocId, its number of lines, quantity and value.
// 确认 answers ConfirmOK true; every other way out answers false. It writes nothing. A
// reversal's question has its own warning and opens on 取消.
#include "common/ConfirmWindow.h"
#include "purchasing/DocumentView.h"

#include <QGroupBox>

class Frm汽配进货确认单 : public ConfirmWindow {
public:
    Frm汽配进货确认单();
    static void Run();  // load, show modally, unload

    void Form_Load();

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3;
    // 采购单号 供应商 仓库 日期 金额 数量 项数 仓管员; Text9 only catches Enter and Esc.
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool reversal_ = false;  // the document is posted: the question is its reversal
};
