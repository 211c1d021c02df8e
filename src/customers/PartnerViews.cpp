/*
 * Fills the partner grid and the two filter trees from the database, and turns a tree's selection
 * back into a filter condition. The grid's row count is read first and its rows follow by page
 * under the same filter, while the trees are loaded whole.
 */
#include "customers/PartnerViews.h"

#include "common/CodeTree.h"
#include "platform/ui/Twips.h"

#include <QTreeWidgetItem>

namespace customers {

namespace {
constexpr int kPageRows = 60;

void endFill(ui::TreeView* tree, QTreeWidgetItem* last, int indentTwips) {
    if (last) tree->scrollToItem(last);
    tree->setIndentation(ui::TwipsToPixelsX(indentTwips));
}
}  // namespace

int BindPartners(ui::FlexGrid* grid, const std::shared_ptr<db::Connection>& c, const ListFilter& f,
                 const QStringList& columns) {
    const int count = c ? CountRows(*c, f) : 0;
    // The callback keeps its own copies of the connection pointer, the filter and the columns,
    // since a page may be asked for after this function has returned.
    grid->bindPaged(columns, count, kPageRows, [c, f, columns](int page) {
        return c ? ListPage(*c, f, page, kPageRows, columns).rows : std::vector<std::vector<QVariant>>{};
    });
    return count;
}

void FillTypeTree(ui::TreeView* tree, db::Connection* c, int indentTwips) {
    tree->clearNodes();
    if (!c) return;
    codetree::FillTree(tree, LoadTypes(*c, codetree::Order::Stored), indentTwips);
}

void FillTradeTree(ui::TreeView* tree, db::Connection* c, int indentTwips) {
    tree->clearNodes();
    QTreeWidgetItem* last = tree->addNode({}, QStringLiteral("A"), QStringLiteral("所有行业"));
    if (c) {
        int n = 0;
        for (const QString& trade : ListEntries(*c, QStringLiteral("行业类别")))
            if (QTreeWidgetItem* node = tree->addNode(QStringLiteral("A"), QStringLiteral("B%1").arg(++n), trade))
                last = node;
    }
    if (last && last->parent()) last->parent()->setExpanded(true);
    endFill(tree, last, indentTwips);
}

QString SelectedTypeKey(const ui::TreeView* tree) {
    return tree->selectedIndex() > 1 ? tree->selectedKey() : QString();
}

QString SelectedTrade(const ui::TreeView* tree) {
    // Index 1 is the first node, so it and no selection both give no condition. The node's text is
    // returned because a key such as B2 is only a position in the list.
    if (tree->selectedIndex() <= 1) return {};
    const QTreeWidgetItem* node = tree->node(tree->selectedKey());
    return node ? node->text(0) : QString();
}

}  // namespace customers
