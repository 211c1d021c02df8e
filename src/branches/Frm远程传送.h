#pragma once
// The transfer of one branch's databases with the FTP server: connect, upload the
// branch's car.mdb and lib.mdb with a time stamp, download them over the local copies.
// Every box is read-only: a transfer uses what the window loaded.
#include "branches/Transfer.h"
#include "platform/ftp/Ftp.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

class Frm远程传送 : public ui::Window {
public:
    Frm远程传送();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();  // the settings rows and the branch into the boxes
    void WriteDateTimeFile();
    void SmartNetXpButton连接_Click();
    void SmartNetXpButton上传_Click();
    void SmartNetXpButton下载_Click();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame2;  // "本地定义"
    QLabel* Label8;
    QLineEdit* Text6;
    ui::XpButton* Command1;
    QGroupBox* Frame1;  // "远程定义"
    QLabel *Label5, *Label2, *Label3, *Label4, *Label1, *Label7, *Label9;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QLabel* Label6;  // status
    QGroupBox* Frame3;
    ui::XpButton *SmartNetXpButton连接 = nullptr, *SmartNetXpButton上传 = nullptr, *SmartNetXpButton下载 = nullptr,
                 *SmartNetXpButton返回 = nullptr;

    bool connected() const { return connected_; }
    // The server's port and trust store; the window speaks to port 21 (tests: a local server).
    ftp::Endpoint endpoint;

private:
    void status(const QString& text);
    bool mayTransfer();  // connected, and a remote file name (else told)
    branches::TransferPlace place() const;

    std::unique_ptr<ftp::Client> client_;
    bool connected_ = false;
    bool allowPlain_ = false;  // of the settings read while loading
    QString branch_;           // the branch's name, read while loading
};
