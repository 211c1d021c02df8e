#pragma once
// What the document editors (a header over a line grid) share of their look and grid steps.
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/FlexGrid.h"

#include <QWidget>
#include <algorithm>

// The window's background, state and font, and its line grid's font and focus colours.
inline void UseDocumentEditorLook(QWidget* window, ui::FlexGrid* grid) {
    constexpr Colour kIdleGrid = 0xE0E0E0;
    ui::SetBackColor(window, FormBackColor);
    if (MainWindowState == 2) window->setWindowState(Qt::WindowMaximized);
    QFont f = window->font();
    if (GridFontSize > 0) f.setPointSize(GridFontSize);
    window->setFont(f);
    if (GridFontSize > 0) grid->setGridFontSize(GridFontSize);
    UseListColours(grid);
    grid->setFocusColours(GridColor, kIdleGrid, ListSelFocused, ListSelIdle);
}

// After the lines were read again: the same row number and the same rows shown, within the lines now listed.
inline void BackOnRow(ui::FlexGrid* grid, int row, int top) {
    ReselectRow(grid, row);
    grid->setTopRow(std::clamp(top, 1, std::max(1, grid->rows() - 1)));
}
