#pragma once
// Dish category keys and the category table 菜单分类 of 菜单表.mdb, a code
// tree with plain child numbers (C1, C1-1, C1-2-1): the rules live in
// common/CodeTree; these names keep the menu windows' callers as they were.
#include "common/CodeTree.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

// The category chosen in the menu category picker: its name and key, both
// empty when nothing was chosen.
inline QString PickedMenuCatName, PickedMenuCatCode;

namespace menucat {

using Category = codetree::Node;
using SubtreeCondition = codetree::SubtreeCondition;

inline qint64 LeadingWhole(const QString& text) { return codetree::LeadingWhole(text); }
inline QString LevelPrefix(const QString& key) { return codetree::LevelPrefix(key); }
inline QString ChildPrefix(const QString& parentKey) { return codetree::ChildPrefix(parentKey); }
inline qint64 NumberAtLevel(const QString& key, const QString& prefix) {
    return codetree::NumberAtLevel(key, prefix);
}
inline QString NextSiblingKey(const QString& lastSibling, const QStringList& usedKeys) {
    return codetree::NextSiblingKey(lastSibling, usedKeys);
}
inline QString FirstChildKey(const QString& parentKey, const QStringList& usedKeys) {
    return codetree::FirstChildKey(parentKey, usedKeys);
}
inline QString FirstTopKey(const QStringList& usedKeys) { return codetree::FirstTopKey(usedKeys); }
inline bool InSubtree(const QString& key, const QString& root) { return codetree::InSubtree(key, root); }
inline SubtreeCondition SubtreeWhere(const QString& column, const QString& key) {
    return codetree::SubtreeWhere(column, key);
}
inline std::vector<Category> PlaceableOrder(const std::vector<Category>& rows) {
    return codetree::PlaceableOrder(rows);
}

// The stored rows in stored order.
std::vector<Category> LoadCategories(db::Connection& c);
// Replaces the whole table in one transaction; on failure the old rows stay.
void SaveCategories(db::Connection& c, const std::vector<Category>& rows);
// Every category key the dishes still carry (菜单表.分类代码), without empties.
QStringList DishCategoryKeys(db::Connection& c);

}  // namespace menucat
