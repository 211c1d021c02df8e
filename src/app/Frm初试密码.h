#pragma once
// The first-use password of a new installation, typed twice when the program starts with no
// staff yet and no MOREVA_FIRST_PASSWORD; only its hash is kept.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>

class Frm初试密码 : public ui::Window {
public:
    Frm初试密码();
    void Form_Load();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    QLabel* Label3;  // what the password is for
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Text1;  // the password
    QLineEdit* Text2;  // typed again
    ui::XpButton* SmartNetXpButton确认;
    ui::XpButton* SmartNetXpButton返回;
};

// True when the installation can be logged into: it has staff or a first-use password, taken
// from MOREVA_FIRST_PASSWORD or asked in Frm初试密码; false when the person gave none.
bool EnsureFirstUsePassword();
