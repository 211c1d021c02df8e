#pragma once
// The card editor: one row of 会员表, named by MemberId, edited in its fields
// and stored whole by 确认. A number another card carries is refused by both
// buttons. DataChanged tells the opener whether it stored (true) or not.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <vector>

class Frm会员编辑 : public ui::Window {
public:
    Frm会员编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetColor();

    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QLineEdit *Text1, *Text2, *Text3, *Text6, *Text4, *Text5, *Text7;
    ui::DataCombo *DBCombo1, *DBCombo2;
    ui::DatePicker *DTPicker1, *DTPicker2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

    std::optional<db::Recordset> Dat类型, Dat性质, Dat会员;

protected:
    void onEscape() override {}  // Esc puts a field back; the dialog stays open

private:
    bool numberFree();  // the card-number check of both buttons
    void refuseNumber();
    void remember(QWidget* field);
    void restore(QWidget* field);

    std::vector<QWidget*> fields_;  // the fields that remember their text on entry
    QString entered_;               // the text of the field last entered, as it was then
};
