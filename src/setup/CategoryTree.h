#pragma once
// The menu category tree as every window shows it: 菜单分类 in stored order,
// each row under its parent.
#include "setup/MenuCategories.h"

class QTreeWidgetItem;
namespace ui {
class TreeView;
}

namespace menucat {

// Empties the tree and fills it with the rows, each after its parent (a row
// whose parent never appears goes to the top level); the last node added is
// opened to and scrolled into view. Indentation in twips. Returns the last
// node added, or null for none.
QTreeWidgetItem* FillTree(ui::TreeView* tree, const std::vector<Category>& rows, int indentTwips);

}  // namespace menucat
