#pragma once
// The printout of a supplier list (payables, account statement): the list's
// columns 1 to 4 as its window showed them, headings first and the totals row
// last, in fixed widths (4000, 1500, 1500, 1500 twips) without a print layout.
#include "common/PrintoutWindow.h"
#include "purchasing/SupplierLists.h"

struct SupplierListPrint {
    purchasing::CopiedGrid grid;  // columns 1 to 4
    QString first, last;          // the period as the window's date buttons show it; empty: none
};

class SupplierListPrintout : public PrintoutWindow {
public:
    // title: after ShopName in the page header; gap: the move down before the table (-1: a line).
    SupplierListPrintout(const QString& objectName, const QString& caption, QString title, int gap);

    void Form_Load(const SupplierListPrint& list);
    void ShowImage() override;

    const SupplierListPrint& list() const { return list_; }

private:
    QString title_;
    int gap_;
    SupplierListPrint list_;
};
