/*
 * Reads and rewrites the dish category tree through codetree and lists the category codes in use.
 */
#include "setup/MenuCategories.h"

namespace menucat {

std::vector<Category> LoadCategories(db::Connection& c) {
    return codetree::Load(c, QStringLiteral("菜单分类"), codetree::Order::Stored);
}

void SaveCategories(db::Connection& c, const std::vector<Category>& rows) {
    codetree::Store(c, QStringLiteral("菜单分类"), rows);
}

QStringList DishCategoryKeys(db::Connection& c) {
    QStringList out;
    // UNION drops repeats, so a code found in both tables is listed once.
    const db::Rows rows = c.query(QStringLiteral(
        "SELECT 分类代码 FROM 菜单表 WHERE 分类代码 <> '' UNION SELECT 分类代码 FROM 自动点菜表 WHERE 分类代码 <> ''"));
    for (const auto& r : rows.rows) out << r[0].toString();
    return out;
}

}  // namespace menucat
