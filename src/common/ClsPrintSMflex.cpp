/*
 * Lays a grid out as one borderless table in a print document that is already set up. SetInit
 * clears the margins and the position; PrintMSFlex then reads titles, sizes and the two pointers
 * from the public fields and adds titles first, rows after. Each returns at once while a pointer
 * it needs is null.
 */
#include "common/ClsPrintSMflex.h"

#include "platform/print/Document.h"
#include "platform/ui/FlexGrid.h"

void ClsPrintSMflex::SetInit() {
    if (!VSPt) return;
    VSPt->setMargins(0, 0, 0, 0);
    VSPt->setY(0);
}

void ClsPrintSMflex::PrintMSFlex() {
    if (!VSPt || !MSFlex) return;
    print::Document& doc = *VSPt;
    bool centred = false;
    if (!TopTitle.isEmpty()) {
        print::Font f = doc.font();
        f.size = TitleSize;
        f.bold = true;
        // The header callback holds its own copy of the title, so a later change of TopTitle does
        // not reach it.
        const QString title = TopTitle;
        doc.setHeader([title](int, int) { return title; }, f, print::Align::Center);
        centred = true;
    }
    if (!NextTitle.isEmpty()) {
        doc.setFontSize(MSFontSize);
        const int h = doc.textHeight();
        doc.paragraph(NextTitle, centred ? print::Align::Center : print::Align::Left);
        doc.moveDown(h + 100);
    } else {
        doc.moveDown(doc.topMargin());
    }
    const int h = doc.textHeight();
    doc.setFontSize(MSFontSize);

    print::Table t;
    t.borders = print::Borders::None;
    t.rowHeight = h + 100;
    // Columns and cells must both start at 1, or texts would fall under another column's width and
    // alignment.
    for (int c = 1; c < MSFlex->cols(); ++c) {
        const int code = MSFlex->colAlignmentCode(c);
        const print::Align a = code == 3 ? print::Align::Center : code == 6 ? print::Align::Right : print::Align::Left;
        t.columns.push_back({MSFlex->colWidthTwips(c), a});
    }
    for (int r = 0; r < MSFlex->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < MSFlex->cols(); ++c) cells << MSFlex->textMatrix(r, c);
        t.rows.push_back(cells);
    }
    if (!t.columns.empty()) doc.table(t);
}
