#pragma once
// The frame of the lists of posted documents an opener hands over (receipts, issues): the
// button bar, the filters the opener gave shown read-only, its dates on Frame5, the list with
// the current document's lines under it, the totals panels, the layout at each resize. Each
// list keeps its buttons, columns, widths, query and totals. Included by those lists only.
#include "common/BackOfficeReport.h"
#include "common/FrameControls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <initializer_list>

class DocumentLinesList : public BackOfficeReport {
public:
    virtual void MSFlexGrid1_RowColChange() = 0;
    virtual void SetMX() = 0;

    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }

    QFrame *Frame2, *Frame5;
    QGroupBox* Frame1;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton宽度, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;

protected:
    // Sized as designed, its widths kept under widthsKey.
    DocumentLinesList(const char* name, const QString& caption, const QString& widthsKey);

    void makeBar(std::vector<FrameButton> buttons);
    // Frame1 at the left under the bar, and one read-only box of it with its label.
    void makeFilters(int width);
    QLineEdit* filterBox(const char* label, const char* caption, const char* name, int left, int boxLeft, int width);
    // Frame5, and the list of listCols columns (Enter does nothing, Esc closes) over the lines.
    void makeDatesAndGrids(QRect datesAt, const char* startLabel, const char* endLabel, int listCols, int lineCols,
                           int lastCol);
    // 总记录, 总项数, 总数量 and the two amounts, their figures after each.
    void showTotalPanels(const QString& storedCaption, const QString& documentCaption);
    // The list's columns of a set width, in characters `unit` twips wide: the date, the two
    // amounts, the item count and quantity, the settled mark.
    void showDocumentWidths(int unit, int date, std::initializer_list<int> amounts, std::initializer_list<int> counts,
                            int settled);

    void Layout() override;
};
