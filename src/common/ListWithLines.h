#pragma once
// A list window with the current row's lines under it, laid out at each resize: the
// button bar across the window, the list and the lines as wide as it allows, the lines
// at the bottom above the status bar; wider than 15000 twips, the dates beside the filters.
#include <QRect>
#include <utility>

class QFrame;
class QWidget;
namespace ui {
class FlexGrid;
class Window;
class XpButton;
}  // namespace ui

// The two grids: MSFlexGrid1, the list with `listCols` columns after its fixed one, and
// MSFlexGrid2 under it with `lineCols`; each with its heading row, columns the operator sizes.
std::pair<ui::FlexGrid*, ui::FlexGrid*> NewListAndLines(QWidget* window, int listCols, int lineCols);
// Frame5 with the dates an opener handed over (twips): the buttons Cmd开始日期 and Cmd结束日期
// under their labels only show them.
QFrame* NewHandedDates(QWidget* window, QRect at, const char* startLabel, const char* endLabel, ui::XpButton*& start,
                       ui::XpButton*& end);

void LayoutListWithLines(ui::Window& window, ui::FlexGrid* list, QWidget* bar, ui::FlexGrid* lines, QWidget* dates,
                         QWidget* filters);
