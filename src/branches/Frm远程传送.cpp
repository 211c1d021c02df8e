/*
 * Runs the modal window through which one branch's databases go to the FTP server or come back
 * from it. Loading fills the read-only boxes from the stored settings and from
 * branches::TransferBranch, which therefore has to be set before the window loads. 连接 logs in and
 * keeps the client; 上传 and 下载 hand that client, with the place built from the boxes, to
 * branches::Upload and branches::Download and show the outcome in the status label. client_ and
 * connected_ change together, so a transfer that finds connected_ true has a client to use.
 */
#include "branches/Frm远程传送.h"

#include "branches/Branches.h"
#include "branches/Frm远程定义.h"
#include "branches/Transfer.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>

namespace {

// The hourglass while a call blocks the window.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each set needs its restore; the destructor gives
    // the pointer back on an early return too.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void Frm远程传送::Run() { ui::RunLoaded<Frm远程传送>(); }

Frm远程传送::Frm远程传送() : ui::Window("Frm远程传送", QStringLiteral("远程传送")) {
    setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(5400));

    Frame2 = ui::NewGroup(this, "Frame2", "本地定义", ui::TwipsRect(120, 60, 6360, 760));
    Label8 = ui::NewLabel("Label8", "本地目录路径", Frame2, ui::TwipsRect(150, 340, 1300, 300));
    Text6 = ui::NewField("Text6", 0, Frame2, ui::TwipsRect(1500, 300, 4360, 330));
    Command1 = ui::NewButton("Command1", "?", Frame2, ui::TwipsRect(5880, 300, 340, 330));
    Command1->setToolTip(QStringLiteral("选择下载目录"));

    Frame1 = ui::NewGroup(this, "Frame1", "远程定义", ui::TwipsRect(120, 900, 6360, 2940));
    const char* captions[] = {"远程服务器名称", "远程用户名称", "密码", "远程目录名称", "远程文件名称", "最后上传日期"};
    // Label numbers do not follow the boxes: Label5 stands beside Text1, Label1 beside Text5. The
    // sixth label, Label7, has no box; Label9 shows its date.
    QLabel** labels[] = {&Label5, &Label2, &Label3, &Label4, &Label1, &Label7};
    const char* labelNames[] = {"Label5", "Label2", "Label3", "Label4", "Label1", "Label7"};
    QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    const char* boxNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    for (int i = 0; i < 6; ++i) {
        // Rows stand 430 twips apart, the first at 330 and the sixth at 330 + 5 * 430 = 2480, the
        // height Label9 repeats below.
        const int y = 330 + i * 430;
        *labels[i] = ui::NewLabel(labelNames[i], captions[i], Frame1, ui::TwipsRect(200, y + 40, 1500, 300));
        if (i < 5) {
            *boxes[i] = ui::NewField(boxNames[i], 0, Frame1, ui::TwipsRect(1800, y, 4360, 330));
            (*boxes[i])->setReadOnly(true);
        }
    }
    Label9 = ui::NewLabel("Label9", "", Frame1, ui::TwipsRect(1800, 330 + 5 * 430 + 40, 4360, 300));
    Text6->setReadOnly(true);
    ui::ShowAsStars(Text3);

    Label6 = ui::NewLabel("Label6", "", this, ui::TwipsRect(240, 3930, 6240, 300));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(120, 4320, 6360, 720));
    NewButtons(Frame3, QRect(210, 180, 1400, 420), {1520, 0},
               {{&SmartNetXpButton连接, "SmartNetXpButton连接", "连接(&C)", [this] { SmartNetXpButton连接_Click(); }},
                {&SmartNetXpButton上传, "SmartNetXpButton上传", "上传(&R)", [this] { SmartNetXpButton上传_Click(); }},
                {&SmartNetXpButton下载, "SmartNetXpButton下载", "下载(&R)", [this] { SmartNetXpButton下载_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});
}

void Frm远程传送::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton连接, SmartNetXpButton上传, SmartNetXpButton下载, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
    Label6->clear();
    SetShow();
    Label9->clear();
    client_.reset();
    connected_ = false;
    SmartNetXpButton连接->setFocus();
}

void Frm远程传送::SetShow() {
    // Fills the four boxes as well; only the plain-FTP answer is kept, for the next login. It is
    // false when the settings could not be read.
    allowPlain_ = Frm远程定义::ShowSettings(Text1, Text2, Text3, Text4).allowPlain;
    const branches::BranchRow& b = branches::TransferBranch;
    branch_ = b.name;
    Text5->setText(b.remoteName);
    // A path of the branch's own wins; the head office without one uses the program folder. With
    // neither, both boxes are emptied, and the empty Text5 makes mayTransfer refuse.
    if (!b.path.isEmpty()) {
        Text6->setText(b.path + "/mdb/");
    } else if (b.headOffice) {
        Text6->setText(ProgramFolder() + "/mdb/");
    } else {
        Text5->clear();
        Text6->clear();
    }
}

void Frm远程传送::status(const QString& text) {
    Label6->setText(text);
    // A long reason shows whole under the pointer.
    Label6->setToolTip(text);
    // Drawn at once, because the call that follows blocks the event loop and an ordinary update
    // would wait until it returns.
    Label6->repaint();
}

void Frm远程传送::SmartNetXpButton连接_Click() {
    Hourglass wait;
    Label9->clear();
    status(QStringLiteral("正在连接服务器"));
    // A repeated 连接 closes the connection it replaces.
    client_.reset();
    connected_ = false;
    // A copy, so host, user and password go into this attempt only and the window's public
    // endpoint keeps what was set on it.
    ftp::Endpoint e = endpoint;
    e.host = Text1->text();
    e.user = Text2->text();
    e.password = Text3->text();
    e.allowPlain = allowPlain_;
    // Held locally until the login succeeds: on failure it is destroyed here, and client_ stays
    // null beside connected_ false.
    auto client = std::make_unique<ftp::Client>(e);
    if (!client->login()) {
        status(client->refusedPlain() ? QStringLiteral("连接失败! 服务器不支持加密传送,密码未发送。"
                                                       "如确需不加密传送,请在“远程定义”中选中“允许不加密传送”。")
                                      : QStringLiteral("连接失败!"));
        return;
    }
    status(QStringLiteral("连接成功!"));
    client_ = std::move(client);
    connected_ = true;
    // Reading the stamp also replaces move.txt in the local folder. An empty answer only leaves
    // the date blank; the connection stands.
    Label9->setText(branches::ReadStamp(*client_, place()));
}

// Filled by position, so the order has to match branches::TransferPlace. Text6 ends in a slash,
// and the transfer code appends file names to it directly.
branches::TransferPlace Frm远程传送::place() const { return {Text6->text(), Text5->text(), Text4->text(), branch_}; }

void Frm远程传送::WriteDateTimeFile() { branches::WriteStamp(Text6->text()); }

bool Frm远程传送::mayTransfer() {
    // Without a connection the click passes in silence; only the missing remote name is told.
    if (!connected_) return false;
    if (!Text5->text().isEmpty()) return true;
    ui::Msg(QStringLiteral("没有定义远程文件名"), QStringLiteral("提示"), ui::Icon::Information);
    return false;
}

void Frm远程传送::SmartNetXpButton上传_Click() {
    if (!mayTransfer()) return;
    Hourglass wait;
    status(QStringLiteral("正在上传!"));
    QString why;
    if (!branches::Upload(*client_, place(), &why)) {
        status(QStringLiteral("上传失败! ") + why);
        return;
    }
    status(QStringLiteral("上传成功!"));
    // The server now holds the stamp just written.
    Label9->setText(branches::StampText(Text6->text()));
}

void Frm远程传送::SmartNetXpButton下载_Click() {
    if (!mayTransfer()) return;
    Hourglass wait;
    QString why;
    const bool ok = branches::Download(*client_, place(), &why);
    // The reason joins the failure text only, since + binds tighter than the conditional.
    status(ok ? QStringLiteral("下载成功!") : QStringLiteral("下载失败! ") + why);
}

void Frm远程传送::SmartNetXpButton返回_Click() {
    // Dropped before the dialog ends, so no connection stays open behind a hidden window.
    client_.reset();
    connected_ = false;
    hide();
    reject();
}
