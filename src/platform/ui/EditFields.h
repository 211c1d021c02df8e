#pragma once
// A window's edit fields: their text, the tab order through them, and the
// fields told when the focus enters them. A field may be a box with widgets
// inside (a combo box's line edit), so the focus counts as entering the field
// that holds the widget.
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ui {

// The text of a line edit or a combo box; empty for another widget.
QString FieldText(QWidget* field);
// Sets the text of a line edit or a list box (DataCombo); another widget stays as it is.
void SetFieldText(QWidget* field, const QString& text);

// Calls entered(field) whenever the focus goes to one of the window's fields or
// into one. The fields are read at each change, so a window may add to them later.
void OnFieldFocus(QWidget* window, const std::vector<QWidget*>* fields, std::function<void(QWidget*)> entered);

// The tab order through the widgets as listed.
void TabChain(std::initializer_list<QWidget*> order);

}  // namespace ui
