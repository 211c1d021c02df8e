/*
 * Reads and writes field texts by the widget's actual class, reports the focus entering a listed
 * field, and chains widgets in tab order.
 */
#include "platform/ui/EditFields.h"

#include "platform/ui/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace ui {

QString FieldText(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->currentText();
    return {};
}

void SetFieldText(QWidget* field, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setText(text);
    else if (auto* c = dynamic_cast<DataCombo*>(field)) c->setText(text);
}

void OnFieldFocus(QWidget* window, const std::vector<QWidget*>* fields, std::function<void(QWidget*)> entered) {
    // The window is the connection's context, so the connection ends with it. The list is held by
    // pointer and must live as long.
    QObject::connect(qApp, &QApplication::focusChanged, window,
                     [window, fields, entered = std::move(entered)](QWidget*, QWidget* now) {
                         // Walks from the focused widget up towards the window; the innermost
                         // listed widget wins. A null widget, when nothing has the focus, reports
                         // nothing.
                         for (QWidget* w = now; w && w != window; w = w->parentWidget())
                             if (std::find(fields->begin(), fields->end(), w) != fields->end()) {
                                 entered(w);
                                 return;
                             }
                     });
}

void TabChain(std::initializer_list<QWidget*> order) {
    QWidget* prev = nullptr;
    for (QWidget* w : order) {
        if (prev) QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

}  // namespace ui
