/*
 * Copies the window's font and changes only its point size, so the window keeps its family and
 * style; grids take the size through their own setter.
 */
#include "common/GridFont.h"

#include "common/SharedVars.h"

void UseGridFont(QWidget* window, std::initializer_list<ui::FlexGrid*> grids, std::initializer_list<QWidget*> lists) {
    if (GridFontSize <= 0) return;
    QFont f = window->font();
    f.setPointSize(GridFontSize);
    window->setFont(f);
    for (QWidget* w : lists) w->setFont(f);
    for (ui::FlexGrid* g : grids) g->setGridFontSize(GridFontSize);
}
