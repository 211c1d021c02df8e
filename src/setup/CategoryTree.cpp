/*
 * Passes the categories on to codetree::FillTree and returns the node it gives.
 */
#include "setup/CategoryTree.h"

namespace menucat {

QTreeWidgetItem* FillTree(ui::TreeView* tree, const std::vector<Category>& rows, int indentTwips) {
    return codetree::FillTree(tree, rows, indentTwips);
}

}  // namespace menucat
