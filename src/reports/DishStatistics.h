#pragma once
// The dish and category statistics over the settled lines of a range of
// business dates, without widgets: the quantity, amount and margin per dish
// (name, unit and unit price), and per direct child of a menu category node
// over each child's whole subtree. Each is one grouped statement run in month
// slices read to the end; the slices' sums are merged here and formatted once
// merged, so a long range shows what one statement over it would.
#include "platform/db/Database.h"
#include "common/ReportQuery.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

// ---- the dish statistics

struct DishFilter {
    QDate from, to;    // business dates, both included
    QString dept;      // the department in force; "" for all
    QString category;  // the subtree of this category key; "" for every category
    LineKinds kinds;   // the sales/return/gift filter
};

// A margin counts each line's cost once per portion: 价格 - 成本 × 份数.
ReportQuery DishStatisticsQuery(const DishFilter& f);

struct DishRow {
    QString name, unit;
    double quantity = 0;  // the sum of 份数
    double price = 0;     // 单价
    QString amount;       // 小计, by the decimals setting
    QString margin;       // 毛利, by the decimals setting
};

// Collects the slices; rows in the order of one statement's groups.
class DishStatistics {
public:
    explicit DishStatistics(DishFilter filter);
    ReportQuery query() const { return DishStatisticsQuery(filter_); }
    void take(db::Rows&& slice) { slices_.push_back(std::move(slice)); }
    void take(const db::Rows& slice) { slices_.push_back(slice); }
    std::vector<DishRow> rows() const;

private:
    DishFilter filter_;
    // The slices taken since the last rows(), merged there into merged_.
    mutable std::vector<db::Rows> slices_;
    mutable db::Rows merged_;
};

std::vector<DishRow> RunDishStatistics(db::Connection& lib, const DishFilter& f, const SliceProgress& progress = {},
                                       bool* complete = nullptr);

// ---- the category statistics

struct CategoryChild {
    QString key, name;
};

struct CategoryFilter {
    QDate from, to;
    QString dept;
    QString node;                         // the current node; the lines of its own key get a row of their own
    std::vector<CategoryChild> children;  // its direct children, in tree order
    LineKinds kinds;
    QString nodeName{};                   // the node's name, for that row
};

// One statement for all children: the line sums per business date and
// category key of the node's subtree; each key is then counted for the child
// whose subtree holds it, or for the node itself.
ReportQuery CategoryStatisticsQuery(const CategoryFilter& f);

struct CategoryRow {
    QString name, key;
    QString quantity;  // the sum of 份数 as a whole number; "0" when it is 0
    QString amount;    // by the decimals setting
    QString margin;
};

class CategoryStatistics {
public:
    explicit CategoryStatistics(CategoryFilter filter);
    ReportQuery query() const { return CategoryStatisticsQuery(filter_); }
    void take(const db::Rows& slice);
    // The node's own lines first when it has any, then one per child in tree order:
    // together the node's whole subtree.
    std::vector<CategoryRow> rows() const;

private:
    struct Sums {
        double quantity = 0, amount = 0, margin = 0;
        bool seen = false;
    };
    CategoryFilter filter_;
    std::vector<Sums> sums_;
    Sums own_;
};

// Neither a child nor a node: no statement runs.
std::vector<CategoryRow> RunCategoryStatistics(db::Connection& lib, const CategoryFilter& f,
                                               const SliceProgress& progress = {}, bool* complete = nullptr);

}  // namespace reports
