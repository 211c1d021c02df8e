#pragma once
// The goods picker's list over 库存表, without widgets: the statement for a
// mode, the search boxes, the caller's warehouse and a category subtree, with
// bound values (typed text never reaches the statement), read a page at a time.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace goods {

struct PickFilter {
    int mode = 3;              // 1 stock rows in stock, 2 goods items over all warehouses, 3 any stock row,
                               // 4 any stock row of one warehouse (what a stocktaking counts)
    bool inStockOnly = false;  // mode 1: 数量 above 0, else not below 0
    QString warehouse;         // modes 1 and 4: one warehouse; empty for all
    QString abbrev;            // 代码 begins with it (a Jet pattern: "*", "?", "#", "[..]" keep their meaning)
    QString code;              // 编码 begins with it
    QString name;              // 名称 begins with it
    QString category;          // the category key whose subtree is listed; empty for all goods
};

enum class PickOrder { Stored, ByCode, ByName };

// The list's columns: the ten item columns, in modes 1, 3 and 4 then 仓库, 数量,
// 编号, 另售价, 代理价, 批发价, 成本, 分类代码.
const QStringList& PickColumns(int mode);

class PickList {
public:
    PickList(PickFilter filter, PickOrder order = PickOrder::Stored, int pageSize = 200);
    const PickFilter& filter() const { return f_; }
    int pageSize() const { return pageSize_; }

    // Rows from page * pageSize on, in the list's order, read to the end.
    db::Rows page(db::Connection& car, int page) const;
    // How many rows the list holds; `first` is page 0 when already read (a
    // short first page is the whole list, and no count is run).
    int count(db::Connection& car, const db::Rows* first = nullptr) const;

    // The statement of one page and its values (benchmarks run it bare).
    QString pageSql() const;
    db::Params pageParams(int page) const;
    QString countSql() const;
    db::Params params() const { return params_; }

private:
    PickFilter f_;
    PickOrder order_;
    int pageSize_;
    QString from_;  // FROM ... WHERE ... [GROUP BY ...]
    db::Params params_;
};

}  // namespace goods
