#pragma once
// The one-line input box: heading InputTitle, prompt InputPrompt, starting text
// InputDefault; Enter hands back the line in InputResult (InputOK true), Esc
// hands back nothing (InputOK false). InputPassword masks the typing.
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>

class Frm输入 : public ui::Window {
public:
    static Frm输入& Instance();
    static void Run();  // load from the shared variables and show modally

    void Form_Load();
    void Text1_KeyDown(int key);

    QLabel* Label1;  // prompt
    QLabel* Label2;  // heading
    QLineEdit* Text1;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm输入();
    bool selectOnFocus_ = false;
};
