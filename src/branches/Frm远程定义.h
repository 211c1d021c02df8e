#pragma once
// The FTP server of the branch exchange: server, user, password and the folder
// under /www/ on the server, edited in four boxes, and whether a server without TLS
// may be used in plain FTP; stored together.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include "branches/FtpSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class EntryText;

class Frm远程定义 : public ui::Window {
public:
    Frm远程定义();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();  // the rows into the boxes
    // The rows into four boxes (the transfer window's too), and what was read; an error is
    // told, the boxes left empty and plain FTP not allowed.
    static branches::FtpSettings ShowSettings(QLineEdit* server, QLineEdit* user, QLineEdit* password, QLineEdit* folder);
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // "上传定义"
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QCheckBox* Check1;  // "允许不加密传送"
    QGroupBox* Frame3;
    ui::XpButton *SmartNetXpButton确认 = nullptr, *SmartNetXpButton返回 = nullptr;

protected:
    void onEscape() override {}  // Esc undoes the typing of the box it is in

private:
    EntryText* entry_;
};
