#pragma once
// Dish category keys and the category table 菜单分类 of 菜单表.mdb.
// A top-level key is "C" and a number (C1, C2); a lower key is its parent's
// key, "-" and a number (C1-1, C1-2-1); numbers carry no leading zeros.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

// The category chosen in the menu category picker: its name and key, both
// empty when nothing was chosen.
inline QString PickedMenuCatName, PickedMenuCatCode;

namespace menucat {

struct Category {
    QString parent;  // 父代号, empty for a top-level category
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

// The key after lastSibling at its level: one above lastSibling's own number
// and above every number the used keys hold at that level, so no key still
// carried by a dish is given out again.
QString NextSiblingKey(const QString& lastSibling, const QStringList& usedKeys);
// The key of a first child of parentKey: parentKey-1, or higher while used keys hold the number.
QString FirstChildKey(const QString& parentKey, const QStringList& usedKeys);
// A first top-level key, for an empty tree.
QString FirstTopKey(const QStringList& usedKeys);

// Whether key is root itself or lies below it (root followed by "-").
bool InSubtree(const QString& key, const QString& root);

// The condition "column = ? OR column LIKE ?" that selects a key's subtree,
// with its two values: the key and the key followed by "-%".
struct SubtreeCondition {
    QString sql;
    db::Params params;
};
SubtreeCondition SubtreeWhere(const QString& column, const QString& key);

// The rows in the order a tree can take them in one pass: each row after its
// parent. A row whose parent never appears becomes a top-level row; a row with
// an empty or repeated key is left out.
std::vector<Category> PlaceableOrder(const std::vector<Category>& rows);

// The stored rows in stored order.
std::vector<Category> LoadCategories(db::Connection& c);
// Replaces the whole table in one transaction; on failure the old rows stay.
void SaveCategories(db::Connection& c, const std::vector<Category>& rows);
// Every category key the dishes still carry (菜单表.分类代码), without empties.
QStringList DishCategoryKeys(db::Connection& c);

}  // namespace menucat
