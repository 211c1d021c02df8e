#pragma once
// What the customer list and the customer picker show alike: the partners of
// a filter in a paged grid, and the two trees (types, trades).
#include "customers/Customers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <memory>

namespace customers {

// The filter's rows, the given columns, bound to the grid a page at a time
// (grid row n is record n); returns the count. Throws db::Error when the count
// cannot be read; a page that fails later shows empty.
int BindPartners(ui::FlexGrid* grid, const std::shared_ptr<db::Connection>& c, const ListFilter& f,
                 const QStringList& columns);

// The type tree from 客户性质 in stored order; the trade tree: "所有行业" (key
// "A") with one child per 行业类别 entry (keys "B1", "B2" ...). Indentation in
// twips. A tree whose table cannot be read stays as far as it got.
void FillTypeTree(ui::TreeView* tree, db::Connection* c, int indentTwips);
void FillTradeTree(ui::TreeView* tree, db::Connection* c, int indentTwips);

// The conditions of the selected nodes: none for the first node (it stands
// for all) or when nothing is selected.
QString SelectedTypeKey(const ui::TreeView* tree);
QString SelectedTrade(const ui::TreeView* tree);

}  // namespace customers
