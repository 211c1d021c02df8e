#pragma once
// The calendar: shows DateSel's month with its day selected; a click on a day
// puts that day into DateSel and closes. The close box leaves DateSel alone.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

class Frm日期设置 : public ui::Window {
public:
    static Frm日期设置& Instance();
    static void Run();

    void Form_Load();
    void Calendar1_Click(const QDate& day);

    ui::MonthCalendar* Calendar1;

private:
    Frm日期设置();
};
