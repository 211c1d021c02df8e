#pragma once
// A list of stock rows read a page at a time, as the stock windows' grids take it:
// the first page read at once (so a list that cannot be read fails here, before
// the grid changes) and the count only when that page is full; later pages each
// read to their end when the grid wants them. No widgets.
#include "goods/StockRecords.h"

#include <functional>
#include <memory>

namespace goods {

class StockPages {
public:
    // `columns`: the select list over 库存表, e.g. "编码, 名称, 编号".
    StockPages(std::shared_ptr<db::Connection> car, const QString& columns, const ItemFilter& filter, int pageRows);

    int count() const { return count_; }
    int pageRows() const { return pageRows_; }
    // For FlexGrid::bindPaged: page 0 as read at first, then every page read afresh.
    std::function<std::vector<std::vector<QVariant>>(int page)> fetch() const;

    // The statements and their values, for a benchmark to run bare.
    QString pageSql() const;
    db::Params pageParams(int page) const;
    QString countSql() const;

private:
    std::shared_ptr<db::Connection> car_;
    QString columns_;
    ItemFilter filter_;
    int pageRows_;
    int count_ = 0;
    std::shared_ptr<std::vector<std::vector<QVariant>>> first_;
};

}  // namespace goods
