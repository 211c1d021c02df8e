#pragma once
// The common document of a list printout, drawn without widgets: the page header
// (ShopName and the title) and footer (the page number), the period line, the rows
// as one ruled table whose headings repeat on every page, and the totals row. The
// printout draws from what its opener hands over, never from the opener's controls.
#include "platform/print/Document.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A page text in three parts "left|centre|right"; "%d" stands for the page number.
// A text without "|" is the left part. Only one part is printed at its place: where
// more than one is filled they stand together, centred.
void SetPageHeader(print::Document& doc, const QString& parts, const print::Font& font);
void SetPageFooter(print::Document& doc, const QString& parts, const print::Font& font);

// "开始日期:" + first + "    结束日期:" + last.
QString PeriodLine(const QString& first, const QString& last);

struct ListColumn {
    QString heading;
    const char* width = nullptr;  // its entry of PrintWidths; nullptr: `fixed`
    int fixed = 0;                // twips; 0 (or an entry of 0) is not printed
    print::Align align = print::Align::Center;
};

// What one printout draws, and how.
struct ListPrintoutShape {
    QString title;                     // after ShopName in the page header; the print job's name
    QString layoutKey;                 // row of 打印宽度; empty: top 1000, header 14, body 10
    std::vector<ListColumn> columns;
    int gap = -1;                      // the move down before the table; -1: text height of "1" plus 100
    int rowHeight = 0;                 // 0: text height of "1" plus 100
    print::Borders borders = print::Borders::Grid;
    bool drawEmpty = false;            // a copied grid draws even without rows
    bool footerInBodyFont = false;     // else the header font, as the page header
    QStringList lines{};               // centred lines after the period line, each followed by the gap
    int gapPlus = 100;                 // with gap -1: added to the text height of "1"
    std::optional<print::Font> pageFont{};  // of the page header and footer; none: bold at the layout's header size
};

// What the opener hands over.
struct ListPrintoutData {
    std::vector<QStringList> rows;  // cells in column order
    QString first, last;            // the period as the opener's date buttons show it; both empty: no period line
    QStringList totals;             // cells in column order; empty: no totals row
};

// The layout's top margin, header and body font sizes, or the fixed ones without a layout.
struct ListPageSizes {
    int topMargin = 1000;
    double headerSize = 14, bodySize = 10;
};
// Loads the layout (none: the fixed sizes). Throws db::Error when the layout has no row.
ListPageSizes LoadListLayout(const QString& layoutKey);

// Draws the list into `doc` (started afresh). False, nothing drawn, when there are no
// rows (unless drawEmpty). A missing layout row throws db::Error and draws nothing.
bool DrawListPrintout(print::Document& doc, const ListPrintoutShape& shape, const ListPrintoutData& data);
