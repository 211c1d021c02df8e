/*
 * Builds the common controls of a window that shows documents in an upper grid and the current
 * document's lines in a lower one. The derived window calls the make functions itself, and the
 * filter boxes, widths and layout all work on controls those calls create. A change of row in the
 * upper grid is passed to the derived window's MSFlexGrid1_RowColChange, which the width command
 * also calls. Each layout ends by running SetSQL.
 */
#include "common/DocumentLinesList.h"

#include "common/GridWidths.h"
#include "common/ListWithLines.h"
#include "common/SharedVars.h"
#include "platform/ui/Twips.h"

#include <tuple>

namespace {
BackOfficeParams frameParams(const QString& widthsKey) {
    BackOfficeParams p;
    p.gridName = widthsKey;
    p.helpPanel = 11;
    return p;
}
}  // namespace

DocumentLinesList::DocumentLinesList(const char* name, const QString& caption, const QString& widthsKey)
    : BackOfficeReport(name, caption, frameParams(widthsKey)) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8400));
    statusBar()->setObjectName("StatusBar1");
}

void DocumentLinesList::makeBar(std::vector<FrameButton> buttons) {
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0}, std::move(buttons));
}

void DocumentLinesList::makeFilters(int width) {
    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 560, width, 500));
}

// boxLeft is counted from the label, not from Frame1: left 120 with boxLeft 800 puts the box at
// 920. The label is 800 wide, so a smaller boxLeft overlaps it. makeFilters must come first, as
// Frame1 is the parent.
QLineEdit* DocumentLinesList::filterBox(const char* label, const char* caption, const char* name, int left,
                                        int boxLeft, int width) {
    ui::NewLabel(label, caption, Frame1, ui::TwipsRect(left, 150, 800, 300));
    QLineEdit* t = ui::NewField(name, 0, Frame1, ui::TwipsRect(left + boxLeft, 110, width, 330));
    t->setReadOnly(true);
    return t;
}

void DocumentLinesList::makeDatesAndGrids(QRect datesAt, const char* startLabel, const char* endLabel, int listCols,
                                          int lineCols, int lastCol) {
    // The dates are the opener's: the buttons only show them.
    Frame5 = NewHandedDates(this, datesAt, startLabel, endLabel, Cmd开始日期, Cmd结束日期);
    ui::FlexGrid* grid;
    std::tie(grid, MSFlexGrid2) = NewListAndLines(this, listCols, lineCols);
    // Enter in the list does nothing; Esc closes.
    useReportGrid(grid, lastCol, nullptr, QStringLiteral("F1:帮助     ESC:返回"));
    grid->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
}

// Captions and figures alternate, so counted from one the figures belong in panels 2, 4, 6, 8 and
// 10. A pair added or removed shifts those after it.
void DocumentLinesList::showTotalPanels(const QString& storedCaption, const QString& documentCaption) {
    statusBar()->setPanels(11, {{QStringLiteral("总记录"), 700},
                                {QString(), 500},
                                {QStringLiteral("总项数"), 700},
                                {QString(), 500},
                                {QStringLiteral("总数量"), 700},
                                {QString(), 600},
                                {storedCaption, 900},
                                {QString(), 1200},
                                {documentCaption, 900},
                                {QString(), 1200},
                                {QString(), 9000}});
}

// Widths scale with unit: at 120 twips the date gets 1320 and the settled column 600.
void DocumentLinesList::showDocumentWidths(int unit, int date, std::initializer_list<int> amounts,
                                           std::initializer_list<int> counts, int settled) {
    MSFlexGrid1->setColWidthTwips(date, 11 * unit);
    for (int col : amounts) MSFlexGrid1->setColWidthTwips(col, MoneyChars * unit);
    for (int col : counts) {
        MSFlexGrid1->setWidestFigure(col, QString::fromLatin1(kWidestQuantity));
        MSFlexGrid1->setColWidthTwips(col, QtyChars * unit);
    }
    MSFlexGrid1->setWidestFigure(settled, QStringLiteral("-1"));  // its 0 or -1 shows as a mark
    MSFlexGrid1->setColWidthTwips(settled, 5 * unit);
}

void DocumentLinesList::SmartNetXpButton宽度_Click() {
    // The layout reads the documents again, changed or not; the lines follow the row.
    widthDialog(true);
    MSFlexGrid1_RowColChange();
}

// Frames and grids are handed over as they stand, so makeBar, makeFilters and makeDatesAndGrids
// must have run before the first layout.
void DocumentLinesList::Layout() {
    LayoutListWithLines(*this, MSFlexGrid1, Frame2, MSFlexGrid2, Frame5, Frame1);
    SetSQL();
}
