#pragma once
// The one way the system shows a message box. Button captions are Chinese;
// in test mode the answer comes from a script and every message is recorded.
#include "platform/ui/TestMode.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ui {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { None, Ok, Cancel, Yes, No, Retry };

// defaultAnswer None: the first button is the default.
Answer Msg(const QString& text, const QString& title = QStringLiteral("提示"),
           Icon icon = Icon::Information, Buttons buttons = Buttons::Ok,
           Answer defaultAnswer = Answer::None);

// Test mode: answers are taken from this queue first, then the default answer.
void ScriptAnswers(std::initializer_list<Answer> answers);

struct ShownMessage {
    QString text, title;
    Icon icon;
    Buttons buttons;
    Answer answer;
};
const std::vector<ShownMessage>& ShownMessages();
// Test mode: runs for each message while it is "on screen", before its answer is
// taken (e.g. to check what the program holds while a person would read it).
void OnMessage(std::function<void(const ShownMessage&)> hook);  // empty: none
void ClearShownMessages();  // also drops answers still scripted and the message hook
QString LastMessage();      // empty when none was shown

}  // namespace ui
