/*
 * Builds the SQL behind the purchase document list, the order list, their totals and date bounds,
 * and the turnover by period. The caller or a small wrapper supplies the SELECT head, and
 * addDocument and addGoods append the conditions. A list, its totals and its bounds therefore go
 * through the same condition code and differ in head, order and period. Filter texts travel as
 * bound values, while column names, fixed kinds and sort columns are written into the SQL itself.
 */
#include "purchasing/PurchaseQuery.h"

#include "common/DateRange.h"
#include "common/MonthSums.h"
#include "goods/StockFilter.h"

namespace purchasing {

const QStringList& ExcludedKinds() {
    static const QStringList k{"订货", "调拨", "赠进", "赠出", "借入", "借出", "报损", "报溢", "借入归还", "借出归还"};
    return k;
}

// DocumentQuery asks this to decide whether it needs a line subquery at all, so a new goods field
// must be tested here too, or a filter holding only that field would be ignored there. nameExact
// is left out because it restricts nothing without a name.
bool GoodsFilter::empty() const {
    return name.isEmpty() && code.isEmpty() && lookupCode.isEmpty() && warehouse.isEmpty() && categoryKey.isEmpty();
}

namespace {

// For n = 3 this gives "?,?,?", one mark for each value that values() makes of the same list.
QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(u',');
}

db::Params values(const QStringList& texts) {
    db::Params p;
    for (const QString& t : texts) p.push_back(t);
    return p;
}

// The goods conditions on the columns of 进货明细 named through prefix ("进货明细." or "l.").
void addGoods(ReportQuery& q, const GoodsFilter& g, const QString& prefix) {
    if (!g.name.isEmpty()) {
        if (g.nameExact) q.equals(prefix + QStringLiteral("名称"), g.name);
        else q.where(prefix + QStringLiteral("名称 GLOB ?"), {goods::ContainsGlob(g.name)});
    }
    if (!g.code.isEmpty()) q.where(prefix + QStringLiteral("编码 GLOB ?"), {goods::BeginsWithGlob(g.code)});
    if (!g.lookupCode.isEmpty()) q.where(prefix + QStringLiteral("代码 GLOB ?"), {goods::BeginsWithGlob(g.lookupCode)});
    q.equals(prefix + QStringLiteral("仓库"), g.warehouse);
    q.subtree(prefix + QStringLiteral("分类代码"), g.categoryKey);
}

// The document conditions; col names a column of 进库表 as the head reads it.
void addDocument(ReportQuery& q, const DocumentFilter& f, const std::function<QString(const char*)>& col) {
    const QStringList& ex = ExcludedKinds();
    // The marks and the bound texts both come from ExcludedKinds(), so a kind added there needs no
    // change here. A row with a NULL 类型 or 入库 fails this test and is left out.
    q.where(QStringLiteral("%1 NOT IN (%2) AND %3 = 1").arg(col("类型"), placeholders(ex.size()), col("入库")),
            values(ex));
    // Only the start decides whether the period applies: an invalid from drops the whole date
    // condition, whatever to holds. DocumentDateBounds relies on this.
    if (f.from.isValid()) q.dateRange(col("日期"), f.from, f.to);
    if (f.settlement == Settlement::Unsettled) q.where(col("结清") + QStringLiteral(" = 0"));
    else if (f.settlement == Settlement::Settled) q.where(col("结清") + QStringLiteral(" <> 0"));
    q.equals(col("仓库"), f.warehouse);
    if (!f.number.isEmpty()) q.where(col("采购单号") + QStringLiteral(" GLOB ?"), {goods::BeginsWithGlob(f.number)});
    if (!f.supplier.isEmpty()) q.where(col("供应商") + QStringLiteral(" GLOB ?"), {goods::ContainsGlob(f.supplier)});
    q.equals(col("业务员"), f.clerk);
    const QString type = col("类型");
    // Exactly one of these four conditions is added, on top of the exclusion above. Clearing both
    // boxes does not lift the choice but turns it round: receipts and returns are then the kinds
    // left out.
    if (f.receipts && f.returns) q.where(type + QStringLiteral(" IN ('进货', '进货退货')"));
    else if (f.receipts) q.where(type + QStringLiteral(" = '进货'"));
    else if (f.returns) q.where(type + QStringLiteral(" = '进货退货'"));
    else q.where(type + QStringLiteral(" NOT IN ('进货', '进货退货')"));
}

}  // namespace

// The goods conditions go into an EXISTS and not a join, so a document with three matching lines
// is still one row and its 总数量 and 金额 enter the totals once. All the goods conditions must hold on
// the same line.
ReportQuery DocumentQuery(const QString& head, const DocumentFilter& f) {
    ReportQuery q(head);
    addDocument(q, f, [](const char* c) { return QString::fromUtf8(c); });
    if (!f.goods.empty()) {
        ReportQuery lines(QStringLiteral("SELECT 1 FROM 进货明细 l"));
        // Ties the subquery to the outer row by the table's own name, so a head must not give 进库表
        // an alias.
        lines.where(QStringLiteral("l.总单编号 = 进库表.编号"));
        addGoods(lines, f.goods, QStringLiteral("l."));
        q.where(QStringLiteral("EXISTS (") + lines.sql() + u')', lines.params());
    }
    return q;
}

// Here the lines are joined, so each matching line is a row of its own. Both tables have columns
// such as 编号 and 仓库, which is why every condition carries its table's name.
ReportQuery DocumentLineQuery(const QString& head, const DocumentFilter& f) {
    ReportQuery q(head);
    addDocument(q, f, [](const char* c) { return QStringLiteral("进库表.") + QString::fromUtf8(c); });
    addGoods(q, f.goods, QStringLiteral("进货明细."));
    return q;
}

// Unlike DocumentQuery this sets no condition on 入库, and it searches the number in 订货单号, where
// orders keep theirs.
ReportQuery OrderQuery(const QString& head, const OrderFilter& f) {
    ReportQuery q(head);
    q.where(QStringLiteral("类型 = '订货'"));
    if (f.from.isValid()) q.dateRange(QStringLiteral("日期"), f.from, f.to);
    if (!f.number.isEmpty()) q.where(QStringLiteral("订货单号 GLOB ?"), {goods::BeginsWithGlob(f.number)});
    if (!f.supplier.isEmpty()) q.where(QStringLiteral("供应商 GLOB ?"), {goods::ContainsGlob(f.supplier)});
    q.equals(QStringLiteral("仓库"), f.warehouse);
    q.equals(QStringLiteral("业务员"), f.clerk);
    return q;
}

namespace {
QString listHead() { return QStringLiteral("SELECT %1 FROM 进库表").arg(db::QuotedNames(QueryColumns())); }
// total() gives 0 over no rows where sum() would give NULL, so an empty list reads as zeros.
// readTotals takes these four columns by position.
const QString kTotalsHead = QStringLiteral("SELECT count(*), total(总数量), total(小计), total(金额) FROM 进库表");

ListTotals readTotals(db::Connection& car, const ReportQuery& q) {
    ListTotals t;
    const db::Rows r = q.run(car);
    if (r.rows.empty()) return t;
    t.count = r.rows[0][0].toLongLong();
    t.quantity = r.rows[0][1].toDouble();
    t.payable = r.rows[0][2].toDouble();
    t.paid = r.rows[0][3].toDouble();
    return t;
}
}  // namespace

// The closing 编号 settles the order of rows whose sort columns are equal: "日期, 采购单号" becomes "日期,
// 采购单号, 编号". The sort is put into the SQL as text, so pass only column lists such as DocumentSort
// and OrderSort return.
QString ListOrder(const QString& sort) {
    return sort.isEmpty() ? QStringLiteral("编号") : sort + QStringLiteral(", 编号");
}

ReportQuery DocumentList(const DocumentFilter& f, const QString& order) {
    ReportQuery q = DocumentQuery(listHead(), f);
    q.orderBy(ListOrder(order));
    return q;
}

ReportQuery OrderList(const OrderFilter& f, const QString& order) {
    ReportQuery q = OrderQuery(listHead(), f);
    q.orderBy(ListOrder(order));
    return q;
}

ListTotals DocumentListTotals(db::Connection& car, const DocumentFilter& f) {
    return readTotals(car, DocumentQuery(kTotalsHead, f));
}

ListTotals OrderTotals(db::Connection& car, const OrderFilter& f) { return readTotals(car, OrderQuery(kTotalsHead, f)); }

namespace {
std::optional<std::pair<QDate, QDate>> readBounds(db::Connection& car, ReportQuery q) {
    // Without this an empty 日期 would win min(), since it sorts before every other text. The query
    // is a copy, so the caller's stays as it was.
    q.where(QStringLiteral("日期 > ''"));
    const db::Rows r = q.run(car);
    // An aggregate without GROUP BY returns one row even when nothing matches, so the NULL is what
    // tells that no dated document was found.
    if (r.rows.empty() || r.rows[0][0].isNull()) return std::nullopt;
    const QDate first = ReadDateText(r.rows[0][0].toString()), last = ReadDateText(r.rows[0][1].toString());
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    return std::pair{first, last};
}
const QString kBoundsHead = QStringLiteral("SELECT min(日期), max(日期) FROM 进库表");
}  // namespace

std::optional<std::pair<QDate, QDate>> DocumentDateBounds(db::Connection& car, const DocumentFilter& f) {
    DocumentFilter all = f;
    // Clearing the dates in a copy removes the period and keeps every other condition of the
    // filter.
    all.from = all.to = QDate();
    return readBounds(car, DocumentQuery(kBoundsHead, all));
}

std::optional<std::pair<QDate, QDate>> OrderDateBounds(db::Connection& car, const OrderFilter& f) {
    OrderFilter all = f;
    all.from = all.to = QDate();
    return readBounds(car, OrderQuery(kBoundsHead, all));
}

QString DocumentSort(const QString& item) {
    static const QHash<QString, QString> m{{"类型", "类型"},   {"采购入库单号", "采购单号"}, {"供应商", "供应商"},
                                           {"日期", "日期"},   {"仓库", "仓库"},             {"仓管员", "仓管员"},
                                           {"业务员", "业务员"}, {"所有日期", "日期, 采购单号"}};
    // An item not in the map gives an empty text, which ListOrder turns into 编号 alone.
    return m.value(item);
}

QString OrderSort(const QString& item) {
    static const QHash<QString, QString> m{{"订货单号", "订货单号"}, {"供应商", "供应商"}, {"仓库", "仓库"},
                                           {"日期", "日期"},         {"业务员", "业务员"}, {"所有日期", "日期, 订货单号"}};
    return m.value(item);
}

ReportQuery TurnoverQuery(Period period, const TurnoverFilter& f) {
    // Sums price times quantity per period. Returns carry negative quantities, so 10 received at 5
    // and 2 returned at 5 give 50 - 10 = 40.
    ReportQuery q = PeriodQuery(period, QStringLiteral("进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号"),
                                QStringLiteral("进库表.日期"), QStringLiteral("进货明细.进货价 * 进货明细.数量"), f.from, f.to,
                                QStringLiteral("价格"));
    q.equals(QStringLiteral("进货明细.名称"), f.goodsName);
    if (!f.supplier.isEmpty()) q.where(QStringLiteral("进库表.供应商 GLOB ?"), {goods::ContainsGlob(f.supplier)});
    q.subtree(QStringLiteral("进货明细.分类代码"), f.categoryKey);
    q.where(QStringLiteral("进库表.入库 = 1 AND 进库表.类型 IN ('进货', '进货退货')"));
    // By year or month the closed months come from the category sums, which hold these lines per
    // category; by year a span of years from their runs of months. They keep no goods or supplier.
    if (period == Period::Day || !f.goodsName.isEmpty() || !f.supplier.isEmpty()) return q;
    // The sums query must yield the same periods and the same 价格 column as the line query, and
    // keep the same category subtree, because its rows stand in for the closed months of that
    // query.
    ReportQuery sums = PeriodQuery(period, monthsums::kPurchaseCategories, QStringLiteral("月份"), QStringLiteral("金额"),
                                   f.from, f.to, QStringLiteral("价格"));
    sums.subtree(QStringLiteral("分类代码"), f.categoryKey);
    return q.closedMonthsFrom(monthsums::kPurchaseCategories, sums, period == Period::Year);
}

}  // namespace purchasing
