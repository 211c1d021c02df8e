/*
 * Shows message boxes and turns the clicked button into an Answer. Msg settles the default answer
 * and, in test mode, runs the hook, takes the next scripted answer and records the message before
 * Ask shows the box. Ask runs a real box in both modes; a scripted answer is given by clicking its
 * button from inside the box's event loop. Script, hook and record are shared by the whole process
 * until ClearShownMessages empties them.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <optional>
#include <utility>

namespace ui {
namespace {

std::deque<Answer>& Script() {
    static std::deque<Answer> q;
    return q;
}
std::function<void(const ShownMessage&)>& Hook() {
    static std::function<void(const ShownMessage&)> h;
    return h;
}
std::vector<ShownMessage>& Record() {
    static std::vector<ShownMessage> v;
    return v;
}

// The order matters: the first entry becomes the default when the caller names none.
std::vector<std::pair<Answer, QString>> ButtonList(Buttons b) {
    const QString ok = QStringLiteral("确定"), cancel = QStringLiteral("取消"),
                  yes = QStringLiteral("是"), no = QStringLiteral("否"), retry = QStringLiteral("重试");
    switch (b) {
    case Buttons::Ok: return {{Answer::Ok, ok}};
    case Buttons::OkCancel: return {{Answer::Ok, ok}, {Answer::Cancel, cancel}};
    case Buttons::YesNo: return {{Answer::Yes, yes}, {Answer::No, no}};
    case Buttons::YesNoCancel: return {{Answer::Yes, yes}, {Answer::No, no}, {Answer::Cancel, cancel}};
    case Buttons::RetryCancel: return {{Answer::Retry, retry}, {Answer::Cancel, cancel}};
    }
    return {{Answer::Ok, ok}};
}

QMessageBox::ButtonRole RoleOf(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::AcceptRole;
    case Answer::Yes: return QMessageBox::YesRole;
    case Answer::No: return QMessageBox::NoRole;
    case Answer::Retry: return QMessageBox::AcceptRole;
    default: return QMessageBox::RejectRole;
    }
}

QMessageBox::Icon QtIcon(Icon i) {
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

// scripted: test mode's answer, given by the box's own button once it is on screen.
Answer Ask(const QString& text, const QString& title, Icon icon,
           const std::vector<std::pair<Answer, QString>>& buttons, Answer def, std::optional<Answer> scripted) {
    // Declared before the box, so it is destroyed after it and gives the focus back once the box
    // is gone.
    FocusReturn focusReturn;
    QMessageBox box(QtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QAbstractButton*, Answer>> map;
    QPushButton* cancel = nullptr;
    for (const auto& [answer, caption] : buttons) {
        QPushButton* b = box.addButton(caption, RoleOf(answer));
        map.emplace_back(b, answer);
        if (answer == def) box.setDefaultButton(b);
        if (answer == Answer::Cancel) cancel = b;
    }
    if (cancel) box.setEscapeButton(cancel);
    if (scripted) {
        // Queued before exec(), which blocks, and fired by its event loop. The captured references
        // hold because box and map outlive that loop.
        QTimer::singleShot(0, &box, [&box, &map, answer = *scripted] {
            for (const auto& [b, a] : map)
                if (a == answer) {
                    b->click();
                    return;
                }
            box.done(0);  // an answer the box has no button for
        });
        box.exec();
        // The scripted answer is returned even without a matching button: No for an OkCancel box
        // closes it and still returns No.
        return *scripted;
    }
    box.exec();
    for (const auto& [b, answer] : map)
        if (box.clickedButton() == b) return answer;
    // Reached when the box closed without a click on one of its buttons: Cancel if offered,
    // otherwise the first answer listed.
    return cancel ? Answer::Cancel : map.front().second;
}

}  // namespace

Answer Msg(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer def) {
    const auto list = ButtonList(buttons);
    if (def == Answer::None) def = list.front().first;
    Answer answer = def;
    if (TestMode()) {
        // Runs before the script is read, so a hook can still queue the answer to this very
        // message, which is not yet in the record.
        if (Hook()) Hook()({text, title, icon, buttons, Answer::None});
        // With Yes and No scripted, three YesNo messages without a named default get Yes, No and
        // then Yes, the first button.
        if (!Script().empty()) {
            answer = Script().front();
            Script().pop_front();
        }
        Record().push_back({text, title, icon, buttons, answer});
        return Ask(text, title, icon, list, def, answer);
    }
    return Ask(text, title, icon, list, def, std::nullopt);
}

void ScriptAnswers(std::initializer_list<Answer> answers) {
    // Appends, so answers left from an earlier call are used first.
    for (Answer a : answers) Script().push_back(a);
}

// Refers to the live record, which later messages extend and ClearShownMessages empties.
const std::vector<ShownMessage>& ShownMessages() { return Record(); }

void OnMessage(std::function<void(const ShownMessage&)> hook) { Hook() = std::move(hook); }

void ClearShownMessages() {
    Record().clear();
    Script().clear();
    Hook() = nullptr;
}

QString LastMessage() { return Record().empty() ? QString() : Record().back().text; }

}  // namespace ui
