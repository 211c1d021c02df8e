#pragma once
// One reservation (the 预订表 row ReservationId): customer, guests, telephone,
// department, table, the registration and reservation dates and times, deposit,
// salesman, note and the banquet list, to which 增台 adds tables. 确认 rewrites
// the row and sets DataChanged; 取消 clears it. A number that names no row shows
// no row and writes nothing.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "reception/Reservations.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVariant>

class Frm咨客预订编辑 : public ui::Window {
public:
    Frm咨客预订编辑();
    static void Run();  // load, show modally, unload

    bool Form_Load();  // false when no row has ReservationId: the fields stay empty
    void SetShow();
    void SetColor();

    void SmartNetXpButton确认_Click();
    void SmartNetXpButton增台_Click();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;
    QFrame* Frame2;
    QLineEdit *Text1, *Text2, *Text6, *Text3, *Text7, *Text8;
    QPlainTextEdit* Text4;
    ui::DataCombo *DBCombo1, *DBCombo2;
    ui::DatePicker *DTPicker登记日期, *DTPicker预订日期;
    QTimeEdit *DTPicker登记时间, *DTPicker预订时间;
    QLabel* Label12;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton增台, *SmartNetXpButton返回;

protected:
    void onEscape() override {}  // Esc puts a field back; it never closes the window

private:

    reception::Reservation row_;  // as loaded
    qint64 id_ = 0;
    QString list_;               // the banquet list as 确认 will store it
    std::vector<QWidget*> fields_;
};
