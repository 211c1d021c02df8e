/*
 * Builds the SQL of the purchasing reports over 进库表 joined with 进货明细, and adds up in C++ what
 * comes back in parts. A filter becomes a DocumentFilter, DocumentLineQuery makes a ReportQuery of
 * it and a SELECT head, and the report adds its own conditions, grouping or order. The detail list
 * and its printout leave running the query to the caller, while totals and statistics go through
 * runSliced and merge the slices. Inbound and category statistics pair the line query with one
 * over stored month sums, so both must keep matching columns and filters. Rows are read by
 * position, so SELECT lists and their readers change together.
 */
#include "purchasing/PurchaseReports.h"

#include "common/CodeTree.h"
#include "common/GroupedOrder.h"
#include "common/MonthSums.h"
#include "goods/StockFilter.h"
#include "purchasing/PurchaseQuery.h"

#include <algorithm>

namespace purchasing {

namespace {

const QString kLines = QStringLiteral(" FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号");

DocumentFilter documents(const QDate& from, const QDate& to, bool receipts, bool returns, const QString& warehouse) {
    return {.from = from, .to = to, .receipts = receipts, .returns = returns, .warehouse = warehouse};
}

// The 进货/退货 boxes over a store holding the receipts and returns only.
void storeKinds(ReportQuery& q, bool receipts, bool returns) {
    // Both boxes or neither add no condition here. InboundQuery returns before this call when
    // neither is ticked, as the sums would otherwise count every kind in the store.
    if (receipts && !returns) q.where(QStringLiteral("类型 = '进货'"));
    else if (returns && !receipts) q.where(QStringLiteral("类型 = '进货退货'"));
}

// Any of the sub-categories: each key's subtree, and the node's own key, the values bound.
void anySubtree(ReportQuery& q, const QString& column, const QStringList& keys, const QString& node = {}) {
    QStringList any;
    db::Params params;
    for (const QString& key : keys) {
        const codetree::SubtreeCondition c = codetree::SubtreeWhere(column, key);
        any << c.sql;
        // The placeholders are positional, so the values are appended in the same order as the SQL
        // fragments that hold them.
        for (const QVariant& v : c.params) params.push_back(v);
    }
    if (!node.isEmpty()) {
        any << column + QStringLiteral(" = ?");
        params.push_back(node);
    }
    // With no key and no node the condition is the constant 0, which is false: the query finds
    // nothing instead of every category.
    q.where(any.isEmpty() ? QStringLiteral("0") : any.join(QStringLiteral(" OR ")), params);
}

}  // namespace

const QStringList& DetailColumns() {
    static const QStringList c{"进库表.编号", "类型", "采购单号", "供应商", "入库日期", "仓库", "仓管员", "结清",
                               "进货明细.编号", "编码", "型号", "名称", "规格", "车型", "品牌", "产地", "数量",
                               "单位", "分类", "单价", "含税单价", "备注"};
    return c;
}

ReportQuery LineQuery(const QString& head, const LineFilter& f) {
    DocumentFilter d = documents(f.from, f.to, f.receipts, f.returns, f.warehouse);
    d.goods.name = f.goodsName;
    d.goods.lookupCode = f.lookupCode;
    d.goods.categoryKey = f.categoryKey;
    ReportQuery q = DocumentLineQuery(head, d);
    if (!f.supplier.isEmpty())
        q.where(QStringLiteral("进库表.供应商 GLOB ?"), {goods::BeginsWithGlob(f.supplier)});
    // The code is matched whole, so it is added here and not through d.goods.code, which
    // InboundQuery fills for its match on the beginning.
    q.equals(QStringLiteral("进货明细.编码"), f.code);
    return q;
}

QString DetailSort(const QString& item) {
    static const QHash<QString, QString> m{{"名称", "进货明细.名称"},     {"型号", "进货明细.型号"},
                                           {"采购单号", "进库表.采购单号"}, {"供应商", "进库表.供应商"},
                                           {"入库日期", "进库表.日期"},     {"仓库", "进库表.仓库"},
                                           {"所有日期", "进库表.日期, 进库表.采购单号"}};
    // An unknown or empty item gives an empty string from the map and so sorts by line number
    // alone; 名称 gives "进货明细.名称, 进货明细.编号".
    const QString s = m.value(item);
    return s.isEmpty() ? QStringLiteral("进货明细.编号") : s + QStringLiteral(", 进货明细.编号");
}

ReportQuery DetailList(const LineFilter& f, const QString& sort) {
    // The 22 columns stand in the order of DetailColumns, which heads 进库表.日期 as 入库日期 and 进货价 as
    // 单价. A column added or moved in one must be added or moved in the other.
    ReportQuery q = LineQuery(QStringLiteral("SELECT 进库表.编号, 进库表.类型, 进库表.采购单号, 进库表.供应商, 进库表.日期, "
                                             "进库表.仓库, 进库表.仓管员, 进库表.结清, 进货明细.编号, 进货明细.编码, "
                                             "进货明细.型号, 进货明细.名称, 进货明细.规格, 进货明细.车型, 进货明细.品牌, "
                                             "进货明细.产地, 进货明细.数量, 进货明细.单位, 进货明细.分类, 进货明细.进货价, "
                                             "进货明细.含税单价, 进货明细.备注") +
                                  kLines,
                              f);
    q.orderBy(sort.isEmpty() ? DetailSort({}) : sort);
    return q;
}

DetailTotals DetailTotalsOf(db::Connection& car, const LineFilter& f) {
    DetailTotals t;
    const ReportQuery q = LineQuery(QStringLiteral("SELECT count(*), total(进货明细.数量), "
                                                   "total(进货明细.数量 * 进货明细.进货价), "
                                                   "total(进货明细.数量 * 进货明细.含税单价)") +
                                        kLines,
                                    f);
    q.runSliced(car, [&](const db::Rows& r) {
        if (r.rows.empty()) return;
        // A slice brings the totals of its own part only, hence the adding up. total() gives 0.0
        // over no lines, where sum() would give null.
        t.count += r.rows[0][0].toLongLong();
        t.quantity += r.rows[0][1].toDouble();
        t.amount += r.rows[0][2].toDouble();
        t.taxed += r.rows[0][3].toDouble();
    });
    return t;
}

std::optional<std::pair<QDate, QDate>> DetailDateBounds(db::Connection& car, const LineFilter& f) {
    LineFilter all = f;
    all.from = all.to = QDate();
    ReportQuery q = LineQuery(QStringLiteral("SELECT min(进库表.日期), max(进库表.日期)") + kLines, all);
    // An empty date text sorts before any date and would become the minimum; the comparison drops
    // null dates as well.
    q.where(QStringLiteral("进库表.日期 > ''"));
    const db::Rows r = q.run(car);
    // min and max without grouping return one row even when no line matches, so an empty result
    // shows as a null and not as a missing row.
    if (r.rows.empty() || r.rows[0][0].isNull()) return std::nullopt;
    const QDate first = ReadDateText(r.rows[0][0].toString()), last = ReadDateText(r.rows[0][1].toString());
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    return std::pair{first, last};
}

ReportQuery DetailPrintQuery(const LineFilter& f, const QString& sort) {
    ReportQuery q = LineQuery(QStringLiteral("SELECT 进库表.类型, 进库表.采购单号, 进库表.供应商, 进库表.日期 AS 入库日期, "
                                             "进库表.仓库, 进货明细.编码, 进货明细.型号, 进货明细.名称, 进货明细.规格, "
                                             "进货明细.车型, 进货明细.品牌, 进货明细.产地, 进货明细.数量, 进货明细.单位, "
                                             "进货明细.分类, %1 AS 成本")
                                      .arg(Amount(QStringLiteral("进货明细.进货价"))) +
                                  kLines,
                              f);
    // The same fallback as in DetailList keeps paper and screen in one order. The line number can
    // be sorted on although it is not among the printed columns.
    q.orderBy(sort.isEmpty() ? DetailSort({}) : sort);
    return q;
}

// ---- inbound statistics

ReportQuery InboundQuery(const InboundFilter& f) {
    // The header's warehouse stays empty because this report filters on the warehouse of the line,
    // set through d.goods below.
    DocumentFilter d = documents(f.from, f.to, f.receipts, f.returns, QString());
    d.goods.name = f.goodsName;
    d.goods.code = f.code;
    d.goods.lookupCode = f.lookupCode;
    d.goods.warehouse = f.warehouse;
    d.goods.categoryKey = f.categoryKey;
    ReportQuery q = DocumentLineQuery(
        QStringLiteral("SELECT 进货明细.编码, 进货明细.型号, 进货明细.名称, 进货明细.规格, 进货明细.车型, 进货明细.单位, "
                       "进货明细.代码, total(进货明细.数量) AS 总数量, total(进货明细.数量 * 进货明细.进货价) AS 总金额, "
                       "total(进货明细.数量 * 进货明细.含税单价) AS 含税总额") +
            kLines,
        d);
    // These seven columns are the first seven selected. MergeInbound relies on that count, so a
    // change to the grouping must reach it and the month sums too.
    q.groupBy(QStringLiteral("进货明细.编码, 进货明细.型号, 进货明细.名称, 进货明细.规格, 进货明细.车型, 进货明细.单位, "
                             "进货明细.代码"));
    if (!f.receipts && !f.returns) return q;  // the other kinds: no month sums hold them
    // Closed months from their sums, filtered as the lines are; grouped along the store's index.
    ReportQuery sums(QStringLiteral("SELECT 编码, 型号, 名称, 规格, 车型, 单位, 代码, total(数量) AS 总数量, "
                                    "total(金额) AS 总金额, total(含税金额) AS 含税总额 FROM ") +
                     monthsums::kPurchaseGoods);
    sums.dateRange(QStringLiteral("月份"), f.from, f.to);
    storeKinds(sums, f.receipts, f.returns);
    if (!f.goodsName.isEmpty()) sums.where(QStringLiteral("名称 GLOB ?"), {goods::ContainsGlob(f.goodsName)});
    if (!f.code.isEmpty()) sums.where(QStringLiteral("编码 GLOB ?"), {goods::BeginsWithGlob(f.code)});
    if (!f.lookupCode.isEmpty()) sums.where(QStringLiteral("代码 GLOB ?"), {goods::BeginsWithGlob(f.lookupCode)});
    sums.equals(QStringLiteral("仓库"), f.warehouse);
    sums.subtree(QStringLiteral("分类代码"), f.categoryKey);
    // With 月份 in the grouping, an item can come back once per month: 10 in one month and 5 in the
    // next are two rows until MergeInbound makes them 15.
    sums.groupBy(QStringLiteral("月份, 编码, 型号, 名称, 规格, 车型, 单位, 代码"));
    return q.closedMonthsFrom(monthsums::kPurchaseGoods, sums);
}

// Columns 0 to 6 identify the goods item; 7, 8 and 9 are quantity, amount and taxed amount, which
// are summed.
db::Rows MergeInbound(std::vector<db::Rows> slices) { return MergeGrouped(std::move(slices), 7, {7, 8, 9}); }

db::Rows InboundRows(db::Connection& car, const InboundFilter& f) {
    std::vector<db::Rows> slices;
    InboundQuery(f).runSliced(car, [&](db::Rows&& r) { slices.push_back(std::move(r)); });
    return MergeInbound(std::move(slices));
}

// ---- category statistics

ReportQuery CategoryQuery(const CategoryFilter& f) {
    // Both kinds are asked for, which is why the sums below need no storeKinds condition.
    ReportQuery q = DocumentLineQuery(QStringLiteral("SELECT 进货明细.分类代码, total(进货明细.数量), "
                                                     "total(进货明细.数量 * 进货明细.进货价), count(*)") +
                                          kLines,
                                      documents(f.from, f.to, true, true, f.warehouse));
    anySubtree(q, QStringLiteral("进货明细.分类代码"), f.keys, f.node);
    q.groupBy(QStringLiteral("进货明细.分类代码"));
    // A stored row can stand for several lines, so its 行数 is summed where the line query uses
    // count(*). The four columns keep the order CategorySums reads.
    ReportQuery sums(QStringLiteral("SELECT 分类代码, total(数量), total(金额), sum(行数) FROM ") +
                     monthsums::kPurchaseCategories);
    sums.dateRange(QStringLiteral("月份"), f.from, f.to);
    sums.equals(QStringLiteral("仓库"), f.warehouse);
    anySubtree(sums, QStringLiteral("分类代码"), f.keys, f.node);
    sums.groupBy(QStringLiteral("分类代码"));
    return q.closedMonthsFrom(monthsums::kPurchaseCategories, sums);
}

std::vector<CategorySum> CategorySums(db::Connection& car, const CategoryFilter& f) {
    std::vector<CategorySum> out(std::size_t(f.keys.size() + (f.node.isEmpty() ? 0 : 1)));
    // Nothing was asked for, so no query is run.
    if (out.empty()) return out;
    // Each category key of the lines is the node's own or falls in the sub-category it equals
    // or lies below.
    const auto rowOf = [&](const QString& key) {
        // The node's own lines go to the last entry, just past those of the keys. Only an exact
        // match counts, whatever the letter case.
        if (!f.node.isEmpty() && key.compare(f.node, Qt::CaseInsensitive) == 0) return int(f.keys.size());
        for (int i = 0; i < f.keys.size(); ++i) {
            const QString& k = f.keys[i];
            // The character after the prefix must be a hyphen: under key "01", "01-02" belongs but
            // "012" does not. The size test comes first so that the index stays inside the string.
            // The first matching key takes the row, so it is counted once.
            if (key.compare(k, Qt::CaseInsensitive) == 0 ||
                (key.size() > k.size() && key[k.size()] == u'-' && key.startsWith(k, Qt::CaseInsensitive)))
                return i;
        }
        return -1;
    };
    CategoryQuery(f).runSliced(car, [&](const db::Rows& r) {
        for (const auto& row : r.rows) {
            const int i = rowOf(row[0].toString());
            if (i < 0) continue;
            CategorySum& s = out[std::size_t(i)];
            // Several categories below one key, and the same category in several slices, add into
            // one entry: "01-02" with 4 and "01-03" with 6 give "01" a quantity of 10.
            s.quantity += row[1].toDouble();
            s.amount += row[2].toDouble();
            s.lines += row[3].toLongLong();
        }
    });
    return out;
}

}  // namespace purchasing
