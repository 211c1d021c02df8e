#pragma once
// Code trees: the menu categories, the cash book's summary codes, the goods
// categories and the customer types all keep one tree of keys in a table of
// three columns (父代号, 代号, 名称). A top-level key is "C" and a number
// (C1, C2, C10); a lower key is its parent's key, "-" and a number. The child
// number is written plain (C1-1) or with at least a given count of digits
// (width 4: C1-0001, and C1-10000 after C1-9999); top-level numbers are
// always plain.
#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QFrame;
class QTreeWidgetItem;
class QWidget;
namespace ui {
class TreeView;
}

namespace codetree {

struct Node {
    QString parent;  // 父代号, empty for a top-level node
    QString key;     // 代号
    QString name;    // 名称
};

// The whole number a text begins with, blanks skipped; 0 when it begins with none.
qint64 LeadingWhole(const QString& text);

// The text a key's level shares: "C" at the top level, else the parent's key and "-".
QString LevelPrefix(const QString& key);
QString ChildPrefix(const QString& parentKey);  // empty parent: the top level

// The number a key (or a key below it) holds at a level: C1-3 and C1-3-2
// both give 3 at "C1-"; -1 when the key does not lie at that level.
qint64 NumberAtLevel(const QString& key, const QString& prefix);

// The key after a sibling at its level: one above the sibling's own number
// and above every number the used keys hold at that level, so no key still
// carried by a row elsewhere (a dish, an entry) is given out again. width is
// the least count of digits of a child number (0: plain).
QString NextSiblingKey(const QString& sibling, const QStringList& usedKeys, int width = 0);
// The key of a first child of parentKey: number 1, or higher while used keys hold the number.
QString FirstChildKey(const QString& parentKey, const QStringList& usedKeys, int width = 0);
// A first top-level key, for an empty tree.
QString FirstTopKey(const QStringList& usedKeys);

// Whether key is root itself or lies below it (root followed by "-").
bool InSubtree(const QString& key, const QString& root);

// The statistics' row of what is filed under a category itself, beside its children's rows:
// "饮料(本类)".
QString OwnRowName(const QString& categoryName);

// The condition "(column = ? OR column LIKE ? ESCAPE '\')" that selects a key's
// subtree, with its two values: the key and the key (pattern characters
// escaped) followed by "-%".
struct SubtreeCondition {
    QString sql;
    db::Params params;
};
SubtreeCondition SubtreeWhere(const QString& column, const QString& key);

// The rows in the order a tree can take them in one pass: each row after its
// parent. A row whose parent never appears becomes a top-level row; a row with
// an empty or repeated key is left out.
std::vector<Node> PlaceableOrder(const std::vector<Node>& rows);

// ---- a code table (父代号, 代号, 名称); the table name is the program's own, never typed text

enum class Order { Stored, ByKey };
std::vector<Node> Load(db::Connection& c, const QString& table, Order order);
// The keys a column of another table still holds (each once, no empty text):
// the rows filed under the tree.
QStringList CarriedKeys(db::Connection& c, const QString& table, const QString& column);
// Replaces the table's rows with the given ones, in their order, in one
// immediate transaction: on failure the old rows stay whole, and no reader
// sees the table half written.
void Store(db::Connection& c, const QString& table, const std::vector<Node>& rows);

// Empties the tree and fills it with the rows, each after its parent (a row
// whose parent never appears goes to the top level); the last node added is
// opened to and scrolled into view. Indentation in twips. Returns the last
// node added, or null for none.
QTreeWidgetItem* FillTree(ui::TreeView* tree, const std::vector<Node>& rows, int indentTwips);
// The nodes of a tree view in its node order (the order they were added in),
// each with its parent's key and its text: what a tree editor stores.
std::vector<Node> ViewRows(const ui::TreeView* tree);
// A tree editor's new node: added under parentKey (empty: the top level) with
// its key as its text, editable, selected, and its label opened for typing.
QTreeWidgetItem* AddEditableNode(ui::TreeView* tree, const QString& parentKey, const QString& key);
// A label still being typed (the operator pressed Alt+S, say) goes into the tree.
void CommitLabelEdit(ui::TreeView* tree);
// With no node selected the topmost node in view becomes the selected one (none in an empty tree).
void SelectTopInView(ui::TreeView* tree);

// The look of the tree pickers and editors: a window of fixed size, the tree
// TreeView1 on its left and beside it the panel Frame2 for the buttons.
struct TreeColumn {
    ui::TreeView* tree;
    QFrame* panel;
};
TreeColumn MakeTreeColumn(QWidget* window);
// The panel Frame2 at a place given in twips.
QFrame* MakeButtonPanel(QWidget* parent, int x, int y, int width, int height);

// The working copy a tree editor changes: nodes in the order they were added,
// removed ones left out. Keys are unique; the first node stands for all and
// is never removed.
class TreeModel {
public:
    explicit TreeModel(const std::vector<Node>& rows = {}, int width = 0);

    const std::vector<Node>& rows() const { return nodes_; }  // node order: what 存盘 stores
    int size() const { return int(nodes_.size()); }
    bool contains(const QString& key) const { return index_.contains(key); }
    int indexOf(const QString& key) const;  // 1-based; 0 when unknown
    QString parentOf(const QString& key) const;
    QStringList childrenOf(const QString& key) const;  // empty key: the top level; in node order
    QString nameOf(const QString& key) const;
    void rename(const QString& key, const QString& name);

    // 添加项: a new last node of the selected node's level, keyed after the
    // last node of that level and above every number the tree and usedKeys
    // hold there; named by its key. No node selected (or an unknown key): a
    // new top-level node. Returns the new key.
    QString addItem(const QString& selected, const QStringList& usedKeys = {});
    // 添加子项: a child of the selected node's deepest first descendant.
    QString addChild(const QString& selected, const QStringList& usedKeys = {});
    // 删除: the node and every node below it; the first node and unknown keys
    // are kept. Returns whether anything was removed.
    bool remove(const QString& key);

private:
    QString add(const QString& parent, QString key, const QStringList& usedKeys);
    void reindex();
    std::vector<Node> nodes_;
    QHash<QString, int> index_;  // key -> position in nodes_
    int width_;
};

}  // namespace codetree
