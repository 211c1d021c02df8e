#pragma once
// The grid font the operator chose (GridFontSize), as every list window takes it.
#include "platform/ui/FlexGrid.h"

#include <QWidget>
#include <initializer_list>

// The window's font at GridFontSize points, and so each of `lists` and each grid's cells;
// nothing changes while no size is set.
void UseGridFont(QWidget* window, std::initializer_list<ui::FlexGrid*> grids,
                 std::initializer_list<QWidget*> lists = {});
