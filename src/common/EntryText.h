#pragma once
// Esc in a text box undoes the typing since the box got the focus. The text is
// remembered each time the focus comes into one of the boxes (one remembered
// text for the window: the focus is in one box at a time) and put back on Esc.
#include <QObject>
#include <QString>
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
    QString remembered() const { return entered_; }

private:
    std::vector<QLineEdit*> boxes_;
    QString entered_;
};
