/*
 * Reads a filtered list with LIMIT and OFFSET, taking page 0 and the count in the constructor. The
 * function from fetch() hands out those first rows once and queries for everything else. The count
 * is not taken again, so it stays as it was at construction.
 */
#include "goods/StockPages.h"

namespace goods {

StockPages::StockPages(std::shared_ptr<db::Connection> car, const QString& columns, const ItemFilter& filter,
                       int pageRows)
    : car_(std::move(car)), columns_(columns), filter_(filter), pageRows_(std::max(1, pageRows)),
      first_(std::make_shared<std::vector<std::vector<QVariant>>>()) {
    *first_ = car_->query(pageSql(), pageParams(0)).rows;
    count_ = int(first_->size());
    // With 50 rows to a page, 30 rows read are the whole list; 50 may have more behind them, so
    // only then is it counted.
    if (count_ == pageRows_) count_ = car_->scalar(countSql(), filter_.values).toInt();
}

QString StockPages::pageSql() const {
    return QStringLiteral("SELECT ") + columns_ + QStringLiteral(" FROM 库存表") + filter_.whereClause() +
           filter_.orderClause() + QStringLiteral(" LIMIT ? OFFSET ?");
}

db::Params StockPages::pageParams(int page) const {
    db::Params bound = filter_.values;
    bound.push_back(pageRows_);
    // Widened before multiplying, so a far page does not overflow int.
    bound.push_back(qint64(page) * pageRows_);
    return bound;
}

QString StockPages::countSql() const { return QStringLiteral("SELECT count(*) FROM 库存表") + filter_.whereClause(); }

// The function holds copies and may outlive this object; the first rows are shared, so only one
// caller gets them.
std::function<std::vector<std::vector<QVariant>>(int)> StockPages::fetch() const {
    // The grid asks for page 0 first; the rows already read serve it once.
    return [car = car_, sql = pageSql(), self = *this, pending = first_](int page) {
        if (page == 0 && !pending->empty()) {
            std::vector<std::vector<QVariant>> rows;
            rows.swap(*pending);
            return rows;
        }
        return car->query(sql, self.pageParams(page)).rows;
    };
}

}  // namespace goods
