/*
 * Turns the fields of a StockFilter into SQL conditions, their bound values and an order column.
 * itemFilter() does the work, adding a condition together with its values so that the "?" marks
 * and the values stay in step. The three clause methods each build it anew, so a statement put
 * together from them fits only while the fields stay unchanged between the calls.
 */
#include "goods/StockFilter.h"

#include "common/CodeTree.h"

namespace goods {
namespace {

// "#" and "[" mean something to the Jet pattern rules; as one-character lists they match themselves.
QString literalPattern(const QString& typed) {
    QString out;
    out.reserve(typed.size());
    // One pass over the typed text, so the brackets added here are not escaped again: "a[1#"
    // becomes "a[[]1[#]".
    for (QChar ch : typed) {
        if (ch == u'#') out += QStringLiteral("[#]");
        else if (ch == u'[') out += QStringLiteral("[[]");
        else out += ch;
    }
    return out;
}

}  // namespace

QString BeginsWithGlob(const QString& typed) { return db::JetLikeToGlob(literalPattern(typed) + u'*'); }

QString ContainsGlob(const QString& typed) {
    return db::JetLikeToGlob(u'*' + literalPattern(typed) + u'*');
}

QString StockSortColumn(int sort) {
    switch (sort) {
    case SortEntry: return QStringLiteral("编号");
    case SortCode: return QStringLiteral("编码");
    case SortName: return QStringLiteral("名称");
    case SortCategory: return QStringLiteral("分类代码");
    default: return {};
    }
}

ItemFilter StockFilter::itemFilter() const {
    ItemFilter f;
    // Opening stock is typed for rows of any quantity, so only nameless rows stay out.
    f.where(openingStock ? QStringLiteral("名称<>''") : QStringLiteral("数量>=0"));
    if (!code.isEmpty()) f.where(QStringLiteral("编码 GLOB ?"), {BeginsWithGlob(code)});
    if (!name.isEmpty()) f.where(QStringLiteral("名称 GLOB ?"), {ContainsGlob(name)});
    if (!abbr.isEmpty()) f.where(QStringLiteral("代码 GLOB ?"), {BeginsWithGlob(abbr)});
    if (!model.isEmpty()) f.where(QStringLiteral("型号 GLOB ?"), {ContainsGlob(model)});
    if (!warehouse.isEmpty()) f.where(QStringLiteral("仓库=?"), {warehouse});
    if (!categoryKey.isEmpty()) {
        // The condition brings its own values; both must go in together, or later marks would bind
        // the wrong ones.
        const codetree::SubtreeCondition sub = codetree::SubtreeWhere(QStringLiteral("分类代码"), categoryKey);
        f.where(sub.sql, sub.params);
    }
    // The opening stock list drops the category sort: there, sort 4 gives no column, while 3 still
    // gives 名称.
    const QString col = openingStock && sort >= SortCategory ? QString() : StockSortColumn(sort);
    // The order clause ends in 编号 anyway, so sort 1 leaves the column empty rather than naming it
    // twice.
    if (col != QStringLiteral("编号")) f.order = col;
    return f;
}

QString StockFilter::whereClause() const { return itemFilter().whereClause(); }
db::Params StockFilter::params() const { return itemFilter().values; }
QString StockFilter::orderClause() const { return itemFilter().orderClause(); }

}  // namespace goods
