/*
 * Edits the stored FTP settings in four boxes and a check box. Loading reads them through
 * ShowSettings, which the transfer window also calls with its own boxes. 确认 stores all the values
 * together and closes the window only when that succeeded, while 返回 closes it without storing.
 * Return and the arrow keys move between the boxes.
 */
#include "branches/Frm远程定义.h"

#include "common/EntryText.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Twips.h"

namespace {
constexpr int kTextLength = 50;
constexpr int kPasswordLength = 10;
}  // namespace

void Frm远程定义::Run() { ui::RunLoaded<Frm远程定义>(); }

Frm远程定义::Frm远程定义() : ui::Window("Frm远程定义", QStringLiteral("远程定义")) {
    setFixedSize(ui::TwipsToPixelsX(6000), ui::TwipsToPixelsY(4080));

    Frame1 = ui::NewGroup(this, "Frame1", "上传定义", ui::TwipsRect(120, 60, 5760, 2760));
    const char* labels[] = {"远程服务器名称", "远程用户名称", "密码", "远程目录名称"};
    QLabel** labelSlots[] = {&Label1, &Label2, &Label3, &Label4};
    QLineEdit** boxSlots[] = {&Text1, &Text2, &Text3, &Text4};
    const char* labelNames[] = {"Label1", "Label2", "Label3", "Label4"};
    const char* boxNames[] = {"Text1", "Text2", "Text3", "Text4"};
    for (int i = 0; i < 4; ++i) {
        // Rows every 480 twips: 360, 840, 1320 and 1800. The check box takes the next place, 2280.
        const int y = 360 + i * 480;
        *labelSlots[i] = ui::NewLabel(labelNames[i], labels[i], Frame1, ui::TwipsRect(200, y + 40, 1500, 300));
        *boxSlots[i] = ui::NewField(boxNames[i], 0, Frame1, ui::TwipsRect(1800, y, 3720, 330));
    }
    LimitTyping(Text1, kTextLength);
    LimitTyping(Text2, kTextLength);
    LimitTyping(Text3, kPasswordLength);
    LimitTyping(Text4, kTextLength);
    ui::ShowAsStars(Text3);
    Check1 = new QCheckBox(QStringLiteral("允许不加密传送"), Frame1);
    Check1->setObjectName("Check1");
    Check1->setGeometry(ui::TwipsRect(1800, 2280, 3720, 330));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(120, 2940, 5760, 720));
    NewButtons(Frame3, QRect(1500, 180, 1300, 420), {1560, 0},
               {{&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});
    ui::SetTabChain({Text1, Text2, Text3, Text4, Check1, SmartNetXpButton确认, SmartNetXpButton返回});

    entry_ = new EntryText(this, {Text1, Text2, Text3, Text4});
    QLineEdit* boxes[] = {Text1, Text2, Text3, Text4};
    for (int i = 0; i < 4; ++i) {
        // Up in the first box and Enter or Down in the last stay put.
        QLineEdit* next = boxes[std::min(i + 1, 3)];
        // For the last box min(4, 3) gives 3, and for the first max(-1, 0) gives 0, so each leads
        // to itself.
        QLineEdit* back = boxes[std::max(i - 1, 0)];
        // next and back are captured by value: they are locals of the loop and gone by the time a
        // key is pressed.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Down)})
            setFieldKey(boxes[i], key, [next] { ui::Window::focusField(next); });
        setFieldKey(boxes[i], Qt::Key_Up, [back] { ui::Window::focusField(back); });
    }
}

void Frm远程定义::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
    SetShow();
    Text1->setFocus();
    // Comes after SetShow, so entry_ meets Text1 with the stored server name already in it.
    entry_->enter(Text1);
}

// The check box, which the transfer window lacks, is set here from the result.
void Frm远程定义::SetShow() { Check1->setChecked(ShowSettings(Text1, Text2, Text3, Text4).allowPlain); }

branches::FtpSettings Frm远程定义::ShowSettings(QLineEdit* server, QLineEdit* user, QLineEdit* password, QLineEdit* folder) {
    // Starts with empty texts and allowPlain false. It is assigned only when the read returned
    // whole, so after an error the lines below empty the boxes instead of showing half the
    // settings.
    branches::FtpSettings s;
    try {
        s = branches::ReadFtpSettings();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    server->setText(s.server);
    user->setText(s.user);
    password->setText(s.password);
    folder->setText(s.folder);
    return s;
}

void Frm远程定义::SmartNetXpButton确认_Click() {
    try {
        // Filled by position: server, user, password, folder, allowPlain. Two texts swapped here
        // would still compile and end up in each other's rows.
        branches::StoreFtpSettings({Text1->text(), Text2->text(), Text3->text(), Text4->text(), Check1->isChecked()});
    } catch (const std::exception& e) {
        // Nothing was stored; the typing stays for another try.
        ShowDbError(e);
        return;
    }
    // Reached only once the settings are stored, so an accepted dialog means they were saved.
    hide();
    accept();
}

void Frm远程定义::SmartNetXpButton返回_Click() {
    // Nothing is written on this way out; the typing is dropped and the rows keep their values.
    hide();
    reject();
}
