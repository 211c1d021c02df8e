#include "common/ListWithLines.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <algorithm>

void LayoutListWithLines(ui::Window& window, ui::FlexGrid* list, QWidget* bar, ui::FlexGrid* lines, QWidget* dates,
                         QWidget* filters) {
    const int W = ui::PixelsToTwipsX(window.width()), H = ui::PixelsToTwipsY(window.height());
    const int status = ui::PixelsToTwipsY(window.statusBar()->height());
    bar->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), bar->height());
    const int left = ui::PixelsToTwipsX(list->x()), top = ui::PixelsToTwipsY(list->y());
    const int linesH = ui::PixelsToTwipsY(lines->height());
    const int gridW = std::max(0, W - 2 * (left + 100));
    list->setGeometry(ui::TwipsRect(left, top, gridW, std::max(0, H - top - 900 - linesH - 200)));
    lines->setGeometry(ui::TwipsRect(left, std::max(0, H - linesH - status - 500), gridW, linesH));
    if (W > 15000) dates->move(filters->x() + filters->width() + ui::TwipsToPixelsX(100), filters->y());
}
