/*
 * Asks for a first-use password and stores it, so that a new installation can be entered before it
 * has staff. EnsureFirstUsePassword tries the cheaper answers in order and opens the window as the
 * last resort. Form_Load empties both boxes, the confirm handler compares them and hands the text
 * to SetFirstUsePassword, and the dialog result tells the caller how it ended.
 */
#include "app/Frm初试密码.h"

#include "common/Passwords.h"
#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Twips.h"

Frm初试密码::Frm初试密码() : ui::Window("Frm初试密码", QStringLiteral("设置初试密码")) {
    setFixedSize(ui::TwipsToPixelsX(5400), ui::TwipsToPixelsY(3300));
    // What the box is for: the first start of an installation asks it before anything else.
    Label3 = ui::NewLabel("Label3", "这个密码用于进入系统,直到录入第一位员工为止。", this,
                          ui::TwipsRect(300, 240, 4800, 300));
    Label1 = ui::NewLabel("Label1", "初试密码", this, ui::TwipsRect(300, 1000, 1400, 300));
    Text1 = ui::NewField("Text1", 0, this, ui::TwipsRect(1800, 960, 3200, 330));
    Label2 = ui::NewLabel("Label2", "再输一次", this, ui::TwipsRect(300, 1560, 1400, 300));
    Text2 = ui::NewField("Text2", 0, this, ui::TwipsRect(1800, 1520, 3200, 330));
    for (QLineEdit* box : {Text1, Text2}) {
        box->setEchoMode(QLineEdit::Password);
        ui::ShowAsStars(box);
    }
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", this, ui::TwipsRect(1200, 2300, 1300, 420));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", this, ui::TwipsRect(2900, 2300, 1300, 420));
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    // Enter walks from the first box to the second and there confirms; Escape in either box goes
    // back.
    setFieldKey(Text1, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(Text2, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    for (QLineEdit* box : {Text1, Text2}) setFieldKey(box, Qt::Key_Escape, [this] { SmartNetXpButton返回_Click(); });
}

void Frm初试密码::Form_Load() {
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

void Frm初试密码::SmartNetXpButton确认_Click() {
    const QString first = Text1->text(), again = Text2->text();
    if (first.isEmpty()) {
        ui::Msg(QStringLiteral("初试密码不能为空!"), QStringLiteral("提示"), ui::Icon::Warning);
        ui::Window::focusField(Text1);
        return;
    }
    // The texts are compared exactly, spaces included. The first entry stays in place and just the
    // repeat is typed again.
    if (first != again) {
        ui::Msg(QStringLiteral("两次输入的密码不一致,请重新输入!"), QStringLiteral("提示"), ui::Icon::Warning);
        Text2->clear();
        ui::Window::focusField(Text2);
        return;
    }
    try {
        SetFirstUsePassword(first);
    } catch (const db::Error& e) {
        // The window stays open with both texts, so the person can confirm again after a failed
        // write.
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
        return;
    }
    // Nothing typed stays behind in the window.
    Text1->clear();
    Text2->clear();
    accept();
}

void Frm初试密码::SmartNetXpButton返回_Click() {
    Text1->clear();
    Text2->clear();
    reject();
}

bool EnsureFirstUsePassword() {
    // A stored password settles the question before the environment or the staff table is looked
    // at.
    if (HasFirstUsePassword()) return true;
    const QString fromEnvironment = qEnvironmentVariable("MOREVA_FIRST_PASSWORD");
    if (!fromEnvironment.isEmpty()) {
        SetFirstUsePassword(fromEnvironment);
        return true;
    }
    try {
        const db::Rows staff = db::Connection::open(CarDbPath())->query("SELECT COUNT(*) FROM 员工档案");
        // COUNT gives one row even for an empty table, so at(0) holds. A count of 0 goes on to the
        // window.
        if (staff.rows.at(0)[0].toLongLong() > 0) return true;
    } catch (const db::Error& e) {
        qCWarning(lcApp, "员工档案 of car.mdb not counted for the first-use password: %s", e.what());
        return true;  // the login tells why the staff table cannot be read
    }
    Frm初试密码 w;
    w.Form_Load();
    // Acceptance alone is not enough: the stored password is looked up again.
    return ui::ShowModal(&w) == QDialog::Accepted && HasFirstUsePassword();
}
