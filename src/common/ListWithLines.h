#pragma once
// A list window with the current row's lines under it, laid out at each resize: the
// button bar across the window, the list and the lines as wide as it allows, the lines
// at the bottom above the status bar; wider than 15000 twips, the dates beside the filters.
class QWidget;
namespace ui {
class FlexGrid;
class Window;
}  // namespace ui

void LayoutListWithLines(ui::Window& window, ui::FlexGrid* list, QWidget* bar, ui::FlexGrid* lines, QWidget* dates,
                         QWidget* filters);
