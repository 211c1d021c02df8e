#include "setup/MenuCategories.h"

#include <QSet>
#include <algorithm>

namespace menucat {

namespace {
constexpr qint64 kMaxNumber = 999999999999LL;

bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The digits of a level's part, all of it: "12" -> 12; anything else -1.
qint64 wholePart(QStringView part) {
    if (part.isEmpty()) return -1;
    qint64 n = 0;
    for (QChar c : part) {
        if (!c.isDigit() || c.unicode() > '9') return -1;
        n = std::min(kMaxNumber, n * 10 + (c.unicode() - '0'));
    }
    return n;
}

QString levelKey(const QString& prefix, qint64 highest) {
    return prefix + QString::number(std::min(kMaxNumber, highest) + 1);
}

qint64 highestAt(const QString& prefix, qint64 start, const QStringList& usedKeys) {
    qint64 n = start;
    for (const QString& k : usedKeys) n = std::max(n, NumberAtLevel(k, prefix));
    return n;
}

QString likeEscaped(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

qint64 LeadingWhole(const QString& text) {
    qint64 n = 0;
    for (QChar c : text) {
        if (isBlank(c)) continue;
        if (!c.isDigit() || c.unicode() > '9') break;
        n = std::min(kMaxNumber, n * 10 + (c.unicode() - '0'));
    }
    return n;
}

QString LevelPrefix(const QString& key) {
    const qsizetype dash = key.lastIndexOf('-');
    return dash < 0 ? QStringLiteral("C") : key.left(dash + 1);
}

QString ChildPrefix(const QString& parentKey) {
    return parentKey.isEmpty() ? QStringLiteral("C") : parentKey + '-';
}

qint64 NumberAtLevel(const QString& key, const QString& prefix) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) return -1;
    QStringView rest = QStringView(key).mid(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    return wholePart(dash < 0 ? rest : rest.left(dash));
}

QString NextSiblingKey(const QString& lastSibling, const QStringList& usedKeys) {
    const QString prefix = LevelPrefix(lastSibling);
    // The sibling's own number is read loosely: whatever number its last part begins with.
    const qint64 own = lastSibling.contains('-') ? LeadingWhole(lastSibling.mid(prefix.size()))
                                                 : LeadingWhole(lastSibling.mid(1));
    return levelKey(prefix, highestAt(prefix, own, usedKeys));
}

QString FirstChildKey(const QString& parentKey, const QStringList& usedKeys) {
    const QString prefix = ChildPrefix(parentKey);
    return levelKey(prefix, highestAt(prefix, 0, usedKeys));
}

QString FirstTopKey(const QStringList& usedKeys) { return FirstChildKey({}, usedKeys); }

bool InSubtree(const QString& key, const QString& root) {
    if (root.isEmpty()) return false;
    if (key.compare(root, Qt::CaseInsensitive) == 0) return true;
    return key.startsWith(root + '-', Qt::CaseInsensitive);
}

SubtreeCondition SubtreeWhere(const QString& column, const QString& key) {
    return {QStringLiteral("(%1 = ? OR %1 LIKE ? ESCAPE '\\')").arg(column),
            {key, likeEscaped(key) + QStringLiteral("-%")}};
}

std::vector<Category> PlaceableOrder(const std::vector<Category>& rows) {
    std::vector<Category> out;
    std::vector<Category> pending(rows.begin(), rows.end());
    QSet<QString> placed;
    while (!pending.empty()) {
        bool progress = true;
        while (progress) {
            progress = false;
            std::vector<Category> rest;
            for (const Category& r : pending) {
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
        // No parent in sight: keep the category, at the top level.
        Category orphan = pending.front();
        pending.erase(pending.begin());
        if (orphan.key.isEmpty() || placed.contains(orphan.key)) continue;
        orphan.parent.clear();
        placed.insert(orphan.key);
        out.push_back(orphan);
    }
    return out;
}

std::vector<Category> LoadCategories(db::Connection& c) {
    std::vector<Category> out;
    const db::Rows rows = c.query(QStringLiteral("SELECT 父代号, 代号, 名称 FROM 菜单分类 ORDER BY rowid"));
    out.reserve(rows.size());
    for (const auto& r : rows.rows)
        out.push_back({r[0].isNull() ? QString() : r[0].toString(), r[1].isNull() ? QString() : r[1].toString(),
                       r[2].isNull() ? QString() : r[2].toString()});
    return out;
}

void SaveCategories(db::Connection& c, const std::vector<Category>& rows) {
    db::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM 菜单分类"));
    for (const Category& r : rows)
        c.exec(QStringLiteral("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?, ?, ?)"), {r.parent, r.key, r.name});
    t.commit();
}

QStringList DishCategoryKeys(db::Connection& c) {
    QStringList out;
    const db::Rows rows = c.query(QStringLiteral(
        "SELECT 分类代码 FROM 菜单表 WHERE 分类代码 <> '' UNION SELECT 分类代码 FROM 自动点菜表 WHERE 分类代码 <> ''"));
    for (const auto& r : rows.rows) out << r[0].toString();
    return out;
}

}  // namespace menucat
