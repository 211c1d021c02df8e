#include "setup/CategoryTree.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

namespace menucat {

QTreeWidgetItem* FillTree(ui::TreeView* tree, const std::vector<Category>& rows, int indentTwips) {
    tree->clearNodes();
    tree->setIndentation(ui::TwipsToPixelsX(indentTwips));
    QTreeWidgetItem* last = nullptr;
    for (const Category& r : PlaceableOrder(rows))
        if (QTreeWidgetItem* item = tree->addNode(r.parent, r.key, r.name)) last = item;
    if (last) {
        for (QTreeWidgetItem* p = last->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(last);
    }
    return last;
}

}  // namespace menucat
