/*
 * Builds the FROM and WHERE text and its bound values once, in the PickList constructor, and
 * reuses them for each page and for the count. Conditions and values are appended side by side, so
 * the nth "?" in from_ takes the nth entry of params_; a new condition must keep that pairing.
 * pageSql and pageParams add the limit and offset behind them, while countSql runs with params_
 * alone.
 */
#include "goods/GoodsPicking.h"

#include "common/CodeTree.h"

#include <algorithm>

namespace goods {

namespace {

// Mode 2 groups and orders by this text, so it must name the same ten columns as PickColumns(2); a
// column missing here would be selected without being part of the group.
const QString kItemColumns = QStringLiteral("编码, 型号, 名称, 规格, 产地, 车型, 品牌, 分类, 颜色, 代码");

}  // namespace

const QStringList& PickColumns(int mode) {
    static const QStringList item{"编码", "型号", "名称", "规格", "产地", "车型", "品牌", "分类", "颜色", "代码"};
    static const QStringList row = item + QStringList{"仓库", "数量", "编号", "另售价", "代理价", "批发价", "成本", "分类代码"};
    return mode == 2 ? item : row;
}

PickList::PickList(PickFilter filter, PickOrder order, int pageSize)
    : f_(std::move(filter)), order_(order), pageSize_(std::max(1, pageSize)) {
    QStringList conds;
    if (f_.mode == 1) conds << (f_.inStockOnly ? QStringLiteral("数量 > 0") : QStringLiteral("数量 >= 0"));
    if ((f_.mode == 1 || f_.mode == 4) && !f_.warehouse.isEmpty()) {
        conds << QStringLiteral("仓库 = ?");
        params_.push_back(f_.warehouse);
    }
    if (f_.mode == 2) {
        conds << QStringLiteral("编码 <> ''");
    }
    const auto begins = [&](const char* column, const QString& text) {
        if (text.isEmpty()) return;
        conds << QString::fromUtf8(column) + QStringLiteral(" GLOB ?");
        params_.push_back(db::JetLikeToGlob(text + u'*'));
    };
    begins("代码", f_.abbrev);
    begins("编码", f_.code);
    begins("名称", f_.name);
    if (!f_.category.isEmpty()) {
        const codetree::SubtreeCondition sub = codetree::SubtreeWhere(QStringLiteral("分类代码"), f_.category);
        conds << sub.sql;
        params_.insert(params_.end(), sub.params.begin(), sub.params.end());
    }
    from_ = QStringLiteral(" FROM 库存表");
    if (!conds.isEmpty()) from_ += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    if (f_.mode == 2) from_ += QStringLiteral(" GROUP BY ") + kItemColumns;
}

QString PickList::pageSql() const {
    QString order;
    if (f_.mode == 2) {
        // The item columns in index order: grouped and ordered without a sort.
        order = order_ == PickOrder::ByName ? QStringLiteral("名称, ") + kItemColumns : kItemColumns;
    } else {
        // 编号 breaks ties: rows sharing a code or name would otherwise have no fixed order between
        // two queries, and one could repeat or go missing from page to page.
        order = order_ == PickOrder::ByCode   ? QStringLiteral("编码, 编号")
                : order_ == PickOrder::ByName ? QStringLiteral("名称, 编号")
                                              : QStringLiteral("编号");
    }
    return QStringLiteral("SELECT ") + PickColumns(f_.mode).join(QStringLiteral(", ")) + from_ +
           QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ? OFFSET ?");
}

db::Params PickList::pageParams(int page) const {
    db::Params p = params_;
    p.push_back(pageSize_);
    // Widened before multiplying so a high page number can't overflow int; page 3 at 200 rows
    // gives OFFSET 600.
    p.push_back(qint64(std::max(0, page)) * pageSize_);
    return p;
}

QString PickList::countSql() const {
    // The grouped query is wrapped because count(*) beside GROUP BY gives one count per group, not
    // the number of groups.
    if (f_.mode == 2) return QStringLiteral("SELECT count(*) FROM (SELECT 1") + from_ + u')';
    return QStringLiteral("SELECT count(*)") + from_;
}

db::Rows PickList::page(db::Connection& car, int page) const {
    if (page < 0) return {};
    return car.query(pageSql(), pageParams(page));
}

int PickList::count(db::Connection& car, const db::Rows* first) const {
    if (first && int(first->size()) < pageSize_) return int(first->size());
    return car.scalar(countSql(), params_).toInt();
}

}  // namespace goods
