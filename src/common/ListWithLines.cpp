/*
 * Builds a list window's two grids and date frame at fixed starting places in twips, then fits
 * them to the window's present size. LayoutListWithLines turns pixel sizes into twips, computes
 * there and turns back for Qt; it reads the list's corner and the lines' height from the widgets,
 * so what the caller set there is kept.
 */
#include "common/ListWithLines.h"

#include "platform/ui/Controls.h"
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
    // With H 9000, top 1140 and linesH 2400 the list is 4360 high and ends at 5500; a status bar
    // of 300 puts the lines at 5800. The max with 0 keeps a very small window from giving a
    // negative size.
    list->setGeometry(ui::TwipsRect(left, top, gridW, std::max(0, H - top - 900 - linesH - 200)));
    lines->setGeometry(ui::TwipsRect(left, std::max(0, H - linesH - status - 500), gridW, linesH));
    // In a narrower window the dates stay wherever they were last put.
    if (W > 15000) dates->move(filters->x() + filters->width() + ui::TwipsToPixelsX(100), filters->y());
}

std::pair<ui::FlexGrid*, ui::FlexGrid*> NewListAndLines(QWidget* window, int listCols, int lineCols) {
    const auto grid = [window](const char* name, int cols, QRect at) {
        auto* g = new ui::FlexGrid(QString::fromUtf8(name), window);
        g->setAllowUserResizing(true);
        g->setRows(1);
        g->setCols(cols + 1);
        g->setGeometry(at);
        return g;
    };
    return {grid("MSFlexGrid1", listCols, ui::TwipsRect(120, 1140, 11600, 3200)),
            grid("MSFlexGrid2", lineCols, ui::TwipsRect(120, 4400, 11600, 2400))};
}

// Sets the caller's start and end to the new buttons; they are placed relative to the frame.
QFrame* NewHandedDates(QWidget* window, QRect at, const char* startLabel, const char* endLabel, ui::XpButton*& start,
                       ui::XpButton*& end) {
    QFrame* f = ui::NewFrame(window, "Frame5", ui::TwipsRect(at.x(), at.y(), at.width(), at.height()));
    ui::NewLabel(startLabel, "开始日期", f, ui::TwipsRect(60, 130, 800, 300));
    start = ui::NewButton("Cmd开始日期", "", f, ui::TwipsRect(860, 50, 1500, 400));
    ui::NewLabel(endLabel, "结束日期", f, ui::TwipsRect(2500, 130, 800, 300));
    end = ui::NewButton("Cmd结束日期", "", f, ui::TwipsRect(3300, 50, 1500, 400));
    return f;
}
