#include "common/EntryText.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

EntryText::EntryText(ui::Window* window, std::vector<QLineEdit*> boxes) : QObject(window), boxes_(std::move(boxes)) {
    for (QLineEdit* box : boxes_) window->setFieldKey(box, Qt::Key_Escape, [this, box] { undo(box); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto* box = qobject_cast<QLineEdit*>(now);
        if (!box || box == old || std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end()) return;
        enter(box);
        // Again after the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    });
}

void EntryText::enter(QLineEdit* box) {
    entered_ = box->text();
    box->selectAll();
}

void EntryText::undo(QLineEdit* box) {
    box->setText(entered_);
    box->selectAll();
}
