#pragma once
// The printout of a supplier list (payables, account statement): the list's
// columns from 1 on as its window showed them, headings first and the totals row
// last, in fixed widths (the name centred, the amounts to the right) without a
// print layout.
#include "common/PrintoutWindow.h"
#include "purchasing/SupplierLists.h"

struct SupplierListPrint {
    purchasing::CopiedGrid grid;  // the columns printed, from 1 on
    QString first, last;          // the period as the window's date buttons show it; empty: none
};

class SupplierListPrintout : public PrintoutWindow {
public:
    // title: after ShopName in the page header; gap: the move down before the table (-1: a line);
    // widths: twips of the printed columns, within the page's margins.
    SupplierListPrintout(const QString& objectName, const QString& caption, QString title, int gap,
                         std::vector<int> widths = {4000, 1500, 1500, 1500});

    void Form_Load(const SupplierListPrint& list);
    void ShowImage() override;

    const SupplierListPrint& list() const { return list_; }

private:
    QString title_;
    int gap_;
    std::vector<int> widths_;
    SupplierListPrint list_;
};
