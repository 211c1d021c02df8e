/*
 * Hands Esc handling in text boxes over to the window, which holds one remembered text at a time;
 * EntryText and CancelOnEscape both register their boxes there first.
 */
#include "common/EntryText.h"

#include "platform/ui/Window.h"

#include <QLineEdit>

EntryText::EntryText(ui::Window* window, std::vector<QLineEdit*> boxes) : QObject(window), window_(window) {
    window->keepEntryText(std::vector<QWidget*>(boxes.begin(), boxes.end()));
}

void EntryText::enter(QLineEdit* box) { window_->rememberEntry(box); }

void EntryText::undo(QLineEdit* box) { window_->restoreEntry(box); }

QString EntryText::remembered() const { return window_->entryText(); }

void CancelOnEscape(ui::Window* window, std::vector<QLineEdit*> boxes, std::function<void()> cancel) {
    window->keepEntryText(std::vector<QWidget*>(boxes.begin(), boxes.end()));
    // Putting the text back makes it equal to the remembered one, so a second Esc reaches cancel.
    for (QLineEdit* box : boxes)
        window->setFieldKey(box, Qt::Key_Escape, [window, box, cancel] {
            if (box->text() != window->entryText()) window->restoreEntry(box);
            else cancel();
        });
}
