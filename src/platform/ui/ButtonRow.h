#pragma once
// Controls of a window's bar placed side by side at one height: the first at x,
// each next one `step` further to the right (twips).
#include <QFrame>
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace ui {

struct Row {
    int x, y, width, height, step;
};

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row);

// A bar heightTwips high, painted in its own colour, that lays its buttons (LayInStrip) from
// its left edge, in a row, 4 and 2 pixels in from its edges.
QFrame* NewStrip(QWidget* parent, const char* name, int heightTwips);
void LayInStrip(QFrame* strip, std::initializer_list<QWidget*> controls);

}  // namespace ui
