#pragma once
// The settled bill behind a card charge: its libtab row and its tdrink lines
// (lib.mdb), as the bill view and the reprint show them. Read-only; no widgets.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace members {

// All columns of the two tables, in each table's own order: the lines grid
// addresses them by position.
const QStringList& SettledBillColumns();  // libtab
const QStringList& SettledLineColumns();  // tdrink

struct SettledBill {
    db::Rows header;  // the libtab row, or no row
    db::Rows lines;   // its lines in stored order; none without a header
    bool found() const { return !header.empty(); }
    // A header column by name; empty without a bill.
    QVariant field(const QString& column) const;
};

// The bill of the occupancy number (surrounding blanks ignored). A number that
// is empty, not a whole number or held by no bill gives an empty bill with the
// columns still named. Database errors are left to the caller.
SettledBill ReadSettledBill(const QString& sessionId);  // on LibDbPath()
SettledBill ReadSettledBill(db::Connection& lib, const QString& sessionId);

}  // namespace members
