#pragma once
// Controls of a window's bar placed side by side at one height: the first at x,
// each next one `step` further to the right (twips).
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace ui {

struct Row {
    int x, y, width, height, step;
};

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row);

}  // namespace ui
