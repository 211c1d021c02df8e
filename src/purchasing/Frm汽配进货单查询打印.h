#pragma once
// The document query's list printed: its documents in its order, nine columns,
// the period and the totals of the query window as it shows them.
#include "common/PrintoutWindow.h"
#include "purchasing/PurchaseQuery.h"

#include <QStringList>
#include <vector>

// What the document query hands its printout: the list as one value.
struct DocumentQueryPrint {
    purchasing::DocumentFilter filter;
    QString order;
    QString first, last;          // the date buttons' captions
    QString quantity, payable;    // status panels 2 and 4
};

class Frm汽配进货单查询打印 : public PrintoutWindow {
public:
    Frm汽配进货单查询打印();
    static void Run(const DocumentQueryPrint& list);

    void Form_Load(const DocumentQueryPrint& list);
    void ShowImage() override;

    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void LoadRows() override;

private:
    DocumentQueryPrint list_;
    std::vector<QStringList> rows_;
};

namespace purchasing {
// The printed rows of a query: every value as text, numbers as numbers show.
std::vector<QStringList> PrintCells(const db::Rows& rows);
}  // namespace purchasing
