#pragma once
// Esc in a text box undoes the typing since the box got the focus: the boxes handed to
// the window's own entry text (ui::Window::keepEntryText), for a window that keeps them
// as one object.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
namespace ui {
class Window;
}

class EntryText : public QObject {
public:
    EntryText(ui::Window* window, std::vector<QLineEdit*> boxes);

    // The box's text remembered and selected, as the focus coming in does; for a window
    // not yet active, which reports no focus change.
    void enter(QLineEdit* box);
    // The remembered text back in the box, selected.
    void undo(QLineEdit* box);
    QString remembered() const;

private:
    ui::Window* window_;
};

// Esc in a dialog's entry boxes: after typing it first puts back what the box held when it got
// the focus; with nothing to put back it runs `cancel`, the dialog's 取消, so leaving by Esc
// tells the caller exactly what 取消 does. (Esc elsewhere is the window's own onEscape.)
void CancelOnEscape(ui::Window* window, std::vector<QLineEdit*> boxes, std::function<void()> cancel);
