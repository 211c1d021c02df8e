#pragma once
// One cash book entry edited: the nine columns of the row whose 编号 the list
// put into CashEntryId, written back at 确认 (DataChanged -1) and only there.
// The summary with its code is usually picked from the code tree.
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class Frm内部帐务编辑 : public ui::Window {
public:
    Frm内部帐务编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void Command1_Click();                // the summary-code picker
    void SmartNetXpButton确认明细_Click();  // 确认
    void SmartNetXpButton取消_Click();

    QFrame *Frame1, *Frame4;
    ui::DatePicker* DTPicker1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    ui::DataCombo *DBCombo1, *DBCombo2, *DBCombo3;
    QPushButton* Command1;
    ui::XpButton *SmartNetXpButton确认明细, *SmartNetXpButton取消;

protected:
    void onEscape() override {}  // Esc puts back a field's text; it never closes the window
    void onConfirm() override;

private:
    qint64 id_ = 0;
    db::FieldValues read_;  // the entry as shown: a save writes what changed since
};
