#pragma once
// The document query's list printed: its documents in its order, nine columns,
// the period and the totals of the query window as it shows them.
#include "common/PrintoutWindow.h"
#include "purchasing/PurchaseQuery.h"

#include "platform/ui/Modal.h"

#include <QStringList>
#include <utility>
#include <vector>

// What the document query hands its printout: the list as one value.
struct DocumentQueryPrint {
    ReportQuery list;             // the listed documents: their conditions and order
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
// The rows of `list` (its conditions and order) under another head, as printed: its "%1" the amount
// expression of `amount` (Amount). A failure is told (TellFailure) and prints nothing.
std::vector<QStringList> ReadPrintRows(const ReportQuery& list, const QString& head, const QString& amount);

// Printout W loaded with what its opener hands it, shown modally.
template <class W, class Value>
void RunPrintout(const Value& value) {
    W w;
    w.Form_Load(value);
    ui::ShowModal(&w);
}
// The value of a printout opened by class name (OpenWindow): the opener hands it first
// (Handed<Value>() = ...), the opening takes it (TakeHanded), so a later opening starts empty.
template <class Value>
Value& Handed() {
    static Value value;
    return value;
}
template <class Value>
Value TakeHanded() {
    return std::exchange(Handed<Value>(), Value{});
}
}  // namespace purchasing
