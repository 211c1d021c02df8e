#pragma once
// The buttons of a window's bar, side by side at one height: the first at x,
// each next one `step` further to the right (twips).
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace ui {

class XpButton;

struct Row {
    int x, y, width, height, step;
};

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row);

// A button the bar makes: where the window keeps it, its object name and caption.
using RowButton = std::pair<XpButton**, std::pair<const char*, const char*>>;
void NewButtonRow(QWidget* bar, std::initializer_list<RowButton> buttons, Row row);

}  // namespace ui
