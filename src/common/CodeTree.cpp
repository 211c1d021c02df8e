/*
 * Makes and orders the keys of category trees and moves the nodes between a three-column table, a
 * tree view and the editable TreeModel. Rows from Load pass through PlaceableOrder, which puts
 * parents ahead of children, before FillTree or a TreeModel takes them; ViewRows or rows() gives a
 * list back for Store. A new key is one above the highest number found at its level, so the caller
 * passes in keys still used elsewhere, which CarriedKeys can collect. The SQL helpers and the key
 * functions share the rule that "-" separates the levels.
 */
#include "common/CodeTree.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemDelegate>
#include <QFrame>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

namespace codetree {

namespace {
// Cap for numbers read from keys: digits are added with n * 10 + digit, and holding n at this
// value keeps even a very long run of digits from overflowing qint64.
constexpr qint64 kMaxNumber = 999999999999LL;

bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The digits of a level's part, all of it: "12" and "0012" -> 12; anything else -1.
qint64 wholePart(QStringView part) {
    // A key that ends in its separator has no number there: "C1-" read at prefix "C1-" leaves an
    // empty part and gives -1.
    if (part.isEmpty()) return -1;
    qint64 n = 0;
    for (QChar c : part) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' gives no usable
        // value; the second test leaves only 0 to 9.
        if (!c.isDigit() || c.unicode() > '9') return -1;
        n = std::min(kMaxNumber, n * 10 + (c.unicode() - '0'));
    }
    return n;
}

// With highest 9 and width 4, prefix "C1-" gives C1-0010, while prefix "C" gives C10.
QString levelKey(const QString& prefix, qint64 highest, int width) {
    const qint64 n = std::min(kMaxNumber, highest) + 1;
    // Top-level numbers are always plain; only child numbers take the width.
    const bool top = !prefix.endsWith('-');
    return prefix + (top || width <= 0 ? QString::number(n) : QStringLiteral("%1").arg(n, width, 10, QChar('0')));
}

// Keys of other levels count as -1 in NumberAtLevel, so they cannot raise the result above start.
qint64 highestAt(const QString& prefix, qint64 start, const QStringList& usedKeys) {
    qint64 n = start;
    for (const QString& k : usedKeys) n = std::max(n, NumberAtLevel(k, prefix));
    return n;
}

// The backslash is escaped too, because SubtreeWhere names it as the ESCAPE character. Without
// this a "_" in a key would match any character.
QString likeEscaped(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

// Blanks are skipped between digits as well as before them: "1 2x3" gives 12, since the x ends the
// reading.
qint64 LeadingWhole(const QString& text) {
    qint64 n = 0;
    for (QChar c : text) {
        if (isBlank(c)) continue;
        if (!c.isDigit() || c.unicode() > '9') break;
        n = std::min(kMaxNumber, n * 10 + (c.unicode() - '0'));
    }
    return n;
}

// "C1-3-2" gives "C1-3-"; a key without a dash, such as "C12", gives "C".
QString LevelPrefix(const QString& key) {
    const qsizetype dash = key.lastIndexOf('-');
    return dash < 0 ? QStringLiteral("C") : key.left(dash + 1);
}

QString ChildPrefix(const QString& parentKey) {
    return parentKey.isEmpty() ? QStringLiteral("C") : parentKey + '-';
}

// Only the part up to the next dash is read, so "C10-2" gives 10 at "C". Text after the digits, as
// in "C1-3x", makes the part no number and gives -1.
qint64 NumberAtLevel(const QString& key, const QString& prefix) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) return -1;
    QStringView rest = QStringView(key).mid(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    return wholePart(dash < 0 ? rest : rest.left(dash));
}

// The sibling's number is only the starting point: after C1-0007 with C1-0012 among the used keys,
// width 4 gives C1-0013.
QString NextSiblingKey(const QString& sibling, const QStringList& usedKeys, int width) {
    const QString prefix = LevelPrefix(sibling);
    // The sibling's own number is read loosely: whatever number its last part begins with.
    const qint64 own = sibling.contains('-') ? LeadingWhole(sibling.mid(prefix.size())) : LeadingWhole(sibling.mid(1));
    return levelKey(prefix, highestAt(prefix, own, usedKeys), width);
}

QString FirstChildKey(const QString& parentKey, const QStringList& usedKeys, int width) {
    const QString prefix = ChildPrefix(parentKey);
    return levelKey(prefix, highestAt(prefix, 0, usedKeys), width);
}

QString FirstTopKey(const QStringList& usedKeys) { return FirstChildKey({}, usedKeys); }

// The dash added to root keeps C10 out of the subtree of C1, which a bare prefix test would let
// in.
bool InSubtree(const QString& key, const QString& root) {
    if (root.isEmpty()) return false;
    if (key.compare(root, Qt::CaseInsensitive) == 0) return true;
    return key.startsWith(root + '-', Qt::CaseInsensitive);
}

QString OwnRowName(const QString& categoryName) { return categoryName + QStringLiteral("(本类)"); }

SubtreeCondition SubtreeWhere(const QString& column, const QString& key) {
    // The column name becomes part of the SQL text, so it must come from the program itself; the
    // key travels as a bound value. For C1 the two values are "C1" and "C1-%".
    return {QStringLiteral("(%1 = ? OR %1 LIKE ? ESCAPE '\\')").arg(column),
            {key, likeEscaped(key) + QStringLiteral("-%")}};
}

// Rows are taken in repeated passes, and those whose parent is not placed yet wait for the next.
// Given C1-1 before C1, the first pass places C1 and the second C1-1. Of rows with the same key,
// the first one placed wins.
std::vector<Node> PlaceableOrder(const std::vector<Node>& rows) {
    std::vector<Node> out;
    std::vector<Node> pending(rows.begin(), rows.end());
    QSet<QString> placed;
    while (!pending.empty()) {
        bool progress = true;
        while (progress) {
            // Another pass runs only after a row was placed or dropped, so pending shrinks with
            // each such pass and the loop ends.
            progress = false;
            std::vector<Node> rest;
            for (const Node& r : pending) {
                if (r.key.isEmpty() || placed.contains(r.key)) {
                    progress = true;  // dropped
                } else if (r.parent.isEmpty() || placed.contains(r.parent)) {
                    placed.insert(r.key);
                    out.push_back(r);
                    progress = true;
                } else {
                    rest.push_back(r);
                }
            }
            pending.swap(rest);
        }
        if (pending.empty()) break;
        // No parent in sight: keep the node, at the top level.
        Node orphan = pending.front();
        // One row at a time is raised, then the passes run again, as others may be waiting for it.
        // This also breaks a ring: if A and B name each other as parent, A goes to the top and B
        // is placed under it.
        pending.erase(pending.begin());
        if (orphan.key.isEmpty() || placed.contains(orphan.key)) continue;
        orphan.parent.clear();
        placed.insert(orphan.key);
        out.push_back(orphan);
    }
    return out;
}

std::vector<Node> Load(db::Connection& c, const QString& table, Order order) {
    std::vector<Node> out;
    // Store inserts in list order, so sorting by rowid gives that order back; with ByKey, rowid
    // settles the order of equal codes.
    const db::Rows rows = c.query(QStringLiteral("SELECT 父代号, 代号, 名称 FROM %1 ORDER BY %2")
                                      .arg(table, order == Order::ByKey ? QStringLiteral("代号, rowid")
                                                                        : QStringLiteral("rowid")));
    out.reserve(rows.size());
    for (const auto& r : rows.rows) out.push_back({text(r[0]), text(r[1]), text(r[2])});
    return out;
}

QStringList CarriedKeys(db::Connection& c, const QString& table, const QString& column) {
    QStringList keys;
    // Names cannot be bound as parameters, so they are quoted into the text. A NULL fails the <>
    // test too and adds no key.
    const QString col = db::QuotedName(column);
    for (const auto& r :
         c.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> ''").arg(col, db::QuotedName(table))).rows)
        keys << r[0].toString();
    return keys;
}

void Store(db::Connection& c, const QString& table, const std::vector<Node>& rows) {
    // The delete and the inserts share one transaction because the table is empty between them.
    db::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM %1").arg(table));
    const QString insert = QStringLiteral("INSERT INTO %1 (父代号, 代号, 名称) VALUES (?, ?, ?)").arg(table);
    for (const Node& r : rows) c.exec(insert, {r.parent, r.key, r.name});
    t.commit();
}

QTreeWidgetItem* FillTree(ui::TreeView* tree, const std::vector<Node>& rows, int indentTwips) {
    tree->clearNodes();
    tree->setIndentation(ui::TwipsToPixelsX(indentTwips));
    QTreeWidgetItem* last = nullptr;
    // Nodes the tree does not take return null and are passed over, so last stays on one that is
    // really in the tree.
    for (const Node& r : PlaceableOrder(rows))
        if (QTreeWidgetItem* item = tree->addNode(r.parent, r.key, r.name)) last = item;
    if (last) {
        for (QTreeWidgetItem* p = last->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(last);
    }
    return last;
}

std::vector<Node> ViewRows(const ui::TreeView* tree) {
    std::vector<Node> rows;
    // Node numbers count from 1. Since a parent is added before its children, the list keeps
    // parents first.
    for (int i = 1; i <= tree->nodeCount(); ++i) {
        const QString key = tree->keyAt(i);
        const QTreeWidgetItem* item = tree->node(key);
        rows.push_back({item->parent() ? tree->keyOf(item->parent()) : QStringLiteral(""), key, item->text(0)});
    }
    return rows;
}

QTreeWidgetItem* AddEditableNode(ui::TreeView* tree, const QString& parentKey, const QString& key) {
    QTreeWidgetItem* item = tree->addNode(parentKey, key, key);
    if (!item) return nullptr;
    // The flag must be set before editItem, as Qt opens no editor on an item that is not editable.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree->clearSelection();
    tree->selectKey(key);
    tree->editItem(item, 0);
    return item;
}

void CommitLabelEdit(ui::TreeView* tree) {
    QAbstractItemDelegate* d = tree->itemDelegate();
    for (QLineEdit* ed : tree->viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (ed->isHidden()) continue;  // a closed editor waiting to be deleted
        // Commit comes before close: the first signal has the view write the typed text into the
        // item, the second ends the editor.
        emit d->commitData(ed);
        emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

void SelectTopInView(ui::TreeView* tree) {
    if (!tree->selectedKey().isEmpty() || tree->topLevelItemCount() == 0) return;
    // The point is in viewport coordinates, so a scrolled tree gives the node at its visible top;
    // where no node lies there, the first top-level node is used.
    QTreeWidgetItem* top = tree->itemAt(QPoint(1, 1));
    if (!top) top = tree->topLevelItem(0);
    tree->setCurrentItem(top);
    top->setSelected(true);
}

TreeColumn MakeTreeColumn(QWidget* window) {
    window->setFixedSize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(7200));
    auto* tree = new ui::TreeView("TreeView1", window);
    tree->setGeometry(ui::TwipsRect(120, 120, 4275, 6360));
    // The tree ends at 120 + 4275 = 4395 twips, so the panel at 4515 leaves a gap of 120, the same
    // as the left margin.
    return {tree, MakeButtonPanel(window, 4515, 120, 1935, 6360)};
}

QFrame* MakeButtonPanel(QWidget* parent, int x, int y, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName("Frame2");
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(ui::TwipsRect(x, y, width, height));
    return panel;
}

// ---- TreeModel

TreeModel::TreeModel(const std::vector<Node>& rows, int width) : nodes_(PlaceableOrder(rows)), width_(width) {
    reindex();
}

// Needed whenever nodes leave the vector, since the positions behind them shift; add only appends
// and enters its one key itself.
void TreeModel::reindex() {
    index_.clear();
    for (int i = 0; i < int(nodes_.size()); ++i) index_.insert(nodes_[i].key, i);
}

int TreeModel::indexOf(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? 0 : *it + 1;
}

// An unknown key gives the same empty text as a top-level node, so addItem asks contains first.
QString TreeModel::parentOf(const QString& key) const {
    const int i = indexOf(key);
    return i ? nodes_[i - 1].parent : QString();
}

QString TreeModel::nameOf(const QString& key) const {
    const int i = indexOf(key);
    return i ? nodes_[i - 1].name : QString();
}

void TreeModel::rename(const QString& key, const QString& name) {
    if (const int i = indexOf(key)) nodes_[i - 1].name = name;
}

QStringList TreeModel::childrenOf(const QString& key) const {
    QStringList out;
    for (const Node& n : nodes_)
        if (n.parent == key) out << n.key;
    return out;
}

QString TreeModel::add(const QString& parent, QString key, const QStringList& usedKeys) {
    // The used keys lie elsewhere; the tree's own keys are checked here, whatever order they came in.
    while (contains(key)) key = NextSiblingKey(key, usedKeys, width_);
    // Appending keeps each child behind its parent, the order that remove depends on.
    nodes_.push_back({parent, key, key});
    index_.insert(key, int(nodes_.size()) - 1);
    return key;
}

QString TreeModel::addItem(const QString& selected, const QStringList& usedKeys) {
    QStringList used = usedKeys;
    for (const Node& n : nodes_) used << n.key;
    if (!contains(selected)) return add({}, FirstTopKey(used), used);
    const QString parent = parentOf(selected);
    // The level holds at least the selected node, so last() has an element. With C1 and C3 in the
    // tree and C5 in usedKeys, selecting C1 gives C6.
    const QStringList level = childrenOf(parent);
    return add(parent, NextSiblingKey(level.last(), used, width_), used);
}

QString TreeModel::addChild(const QString& selected, const QStringList& usedKeys) {
    QStringList used = usedKeys;
    for (const Node& n : nodes_) used << n.key;
    if (!contains(selected)) return add({}, FirstTopKey(used), used);
    QString deepest = selected;
    // Follows the first child down to a node without children: with C1-1 and C1-2 under C1,
    // selecting C1 makes C1-1-1.
    for (QStringList kids = childrenOf(deepest); !kids.isEmpty(); kids = childrenOf(deepest)) deepest = kids.first();
    return add(deepest, FirstChildKey(deepest, used, width_), used);
}

bool TreeModel::remove(const QString& key) {
    const int i = indexOf(key);
    // Covers both refusals at once: 0 is an unknown key, 1 the first node.
    if (i <= 1) return false;
    // As i counts from 1, the scan starting at index i begins with the node just after the removed
    // one.
    QSet<QString> gone{key};
    // Children always follow their parent in node order, so one pass finds the whole branch.
    for (int j = i; j < int(nodes_.size()); ++j)
        if (gone.contains(nodes_[j].parent)) gone.insert(nodes_[j].key);
    std::erase_if(nodes_, [&](const Node& n) { return gone.contains(n.key); });
    reindex();
    return true;
}

}  // namespace codetree
