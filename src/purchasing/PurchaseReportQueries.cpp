// The purchasing reports' own queries: the journal of a goods item, the business
// report's sums, the document list of an opener and the order completion.
#include "purchasing/PurchaseQuery.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/GroupedOrder.h"
#include "common/MonthSums.h"
#include "purchasing/DocumentKinds.h"
#include "goods/StockFilter.h"

namespace purchasing {

namespace {
// Gives yyyy-MM-dd, a form in which comparing texts also compares dates.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
}  // namespace

// JournalQuery writes its SELECT list by hand in this order, and JournalTotals reads 类型, 数量, 进货价
// and 含税单价 at positions 1, 5, 6 and 7. A column moved or inserted has to change in all three
// places.
const QStringList& JournalColumns() {
    static const QStringList c{"日期", "类型", "仓库", "采购单号", "业务员", "数量", "进货价", "含税单价", "编号"};
    return c;
}

ReportQuery JournalQuery(const JournalFilter& f) {
    ReportQuery q(QStringLiteral("SELECT 进库表.日期, 进库表.类型, 进库表.仓库, 进库表.采购单号, 进库表.业务员, "
                                 "进货明细.数量, 进货明细.进货价, 进货明细.含税单价, 进库表.编号 "
                                 "FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号"));
    // coalesce counts a NULL 入库 as not posted.
    q.where(QStringLiteral("进库表.类型 <> '订货' AND coalesce(进库表.入库, 0) <> 0"));
    q.dateRange(QStringLiteral("进库表.日期"), f.from, f.to);
    // One of these two conditions is always added, so the journal never runs over all goods. A
    // given code wins and the name is then ignored; with neither, only lines whose 名称 is empty
    // match.
    if (!f.code.isEmpty()) q.where(QStringLiteral("进货明细.编码 = ?"), {f.code});
    else q.where(QStringLiteral("进货明细.名称 = ?"), {f.name});
    q.equals(QStringLiteral("进库表.类型"), f.type);
    q.equals(QStringLiteral("进库表.仓库"), f.warehouse);
    q.orderBy(QStringLiteral("进库表.编号, 进货明细.编号"));
    return q;
}

JournalSums JournalTotals(const std::vector<std::vector<QVariant>>& rows) {
    JournalSums s;
    for (const auto& row : rows) {
        const DocumentKind* kind = FindKind(row[1].toString());
        // A kind that FindKind does not know is not skipped: its rows count like those of any
        // other kind.
        if (kind && kind->isTransfer()) continue;
        // Quantities keep their sign, so 10 in and 4 out at a price of 3 give a quantity of 6 and
        // an amount of 30 - 12 = 18.
        const double q = row[5].toDouble();
        s.quantity += q;
        s.amount += q * row[6].toDouble();
        s.taxed += q * row[7].toDouble();
    }
    return s;
}

std::optional<std::pair<QDate, QDate>> AllDocumentDates(db::Connection& car, bool withOrders) {
    // The date test drops both empty and NULL dates. The coalesce keeps documents with a NULL 类型
    // among the non-orders, which a bare <> would lose.
    const db::Rows r = car.query(QStringLiteral("SELECT min(日期), max(日期) FROM 进库表 WHERE 日期 > ''") +
                                 (withOrders ? QString() : QStringLiteral(" AND coalesce(类型, '') <> '订货'")));
    if (r.rows.empty() || r.rows[0][0].isNull()) return std::nullopt;
    const QDate first = ReadDateText(r.rows[0][0].toString()), last = ReadDateText(r.rows[0][1].toString());
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    return std::pair{first, last};
}

namespace {
// The posted receipts and returns among the documents, over 进库表 and over its month sums.
const QString kPostedDocument = QStringLiteral("coalesce(入库, 0) <> 0 AND 类型 IN ('进货', '进货退货')");
// Must choose the same documents as kPostedDocument. Closed months are read through this one and
// the other months through the document table, so a kind added to only one of them would make a
// figure depend on which months are closed.
const QString kPostedSums = QStringLiteral("入库 <> 0 AND 类型 IN ('进货', '进货退货')");
}  // namespace

BusinessSums BusinessFigures(db::Connection& car, const QDate& from, const QDate& to) {
    // The period's documents a month at a time (closed months from their sums): the posted
    // receipts and returns, the orders and the returns.
    // The returns are the posted ones, as the receipts' figures net them: an unposted return owes nothing.
    const QString figures = QStringLiteral(
        "SELECT total(CASE WHEN %1 THEN %2 END), total(CASE WHEN %1 THEN 小计 END), total(CASE WHEN %1 THEN 金额 END), "
        "total(CASE WHEN %1 THEN %3 END), total(CASE WHEN 类型 = '订货' THEN 金额 END), "
        "total(CASE WHEN %1 AND 类型 = '进货退货' THEN 金额 END) FROM %4");
    // The template is filled twice, so both queries return the same six columns in the same order.
    // Over the documents each row counts 1 and its difference is 金额 - 小计; over the month sums the
    // count is the stored 单数 and the difference the stored 差额.
    ReportQuery q(figures.arg(kPostedDocument, QStringLiteral("1"), QStringLiteral("金额 - 小计"), QStringLiteral("进库表")));
    q.dateRange(QStringLiteral("日期"), from, to);
    ReportQuery sums(figures.arg(kPostedSums, QStringLiteral("单数"), QStringLiteral("差额"), monthsums::kPurchaseDocuments));
    sums.dateRange(QStringLiteral("月份"), from, to);
    q.closedMonthsFrom(monthsums::kPurchaseDocuments, sums);
    double f[6] = {};
    // Each slice brings one row of partial totals, added up by position. This works only while
    // both forms of the query keep their column order.
    q.runSliced(car, [&](const db::Rows& r) {
        if (r.rows.empty()) return;
        for (std::size_t i = 0; i < 6; ++i) f[i] += r.rows[0][i].toDouble();
    });
    // received tests the count and not an amount, so a period whose receipts and returns cancel
    // out to 0 still counts as having some. CentAmount is applied once to each finished sum and
    // not per slice. discount is negative when less than the subtotal was paid: 95 paid on 100
    // gives -5.
    return {.received = f[0] > 0,
            .subtotal = CentAmount(f[1]),
            .amount = CentAmount(f[2]),
            .discount = CentAmount(f[3]),
            .orders = CentAmount(f[4]),
            .returns = CentAmount(f[5])};
}

// Works like BusinessFigures, with closed months from their sums and the rest from the documents,
// but grouped, so the slices cannot simply be added by position.
std::vector<ClerkSum> PurchaserSums(db::Connection& car, const QDate& from, const QDate& to) {
    ReportQuery q(QStringLiteral("SELECT 业务员, total(金额) FROM 进库表"));
    q.where(kPostedDocument).dateRange(QStringLiteral("日期"), from, to).groupBy(QStringLiteral("业务员"));
    ReportQuery sums(QStringLiteral("SELECT 业务员, total(金额) FROM ") + monthsums::kPurchaseDocuments);
    sums.where(kPostedSums).dateRange(QStringLiteral("月份"), from, to).groupBy(QStringLiteral("业务员"));
    q.closedMonthsFrom(monthsums::kPurchaseDocuments, sums);
    std::vector<db::Rows> slices;
    q.runSliced(car, [&](db::Rows&& r) { slices.push_back(std::move(r)); });
    // A clerk can occur in several slices. Column 0 is the key and column 1 is summed, so 300 in
    // one slice and 200 in another become a single row of 500.
    const db::Rows r = MergeGrouped(std::move(slices), 1, {1});
    std::vector<ClerkSum> out;
    out.reserve(r.size());
    for (const auto& row : r.rows) out.push_back({row[0].toString(), CentAmount(row[1].toDouble())});
    return out;
}

// This list is itself the SELECT list of PurListDocuments, so changing it changes the rows that
// query returns.
const QStringList& PurListColumns() {
    static const QStringList c{"编号", "类型", "采购单号", "供应商", "日期", "仓库",
                               "金额", "总项数", "总数量", "小计", "结清", "摘要"};
    return c;
}

ReportQuery PurListDocuments(const PurListQuery& f) {
    ReportQuery q(QStringLiteral("SELECT %1 FROM 进库表").arg(db::QuotedNames(PurListColumns())));
    q.where(QStringLiteral("coalesce(入库, 0) <> 0 AND 类型 IN ('进货', '进货退货')"));
    // Both ends are needed here; with only one of them valid the period is left out altogether.
    if (f.from.isValid() && f.to.isValid()) q.dateRange(QStringLiteral("日期"), f.from, f.to);
    q.equals(QStringLiteral("业务员"), f.clerk);
    // An opener without a supplier asks for the documents that have none.
    q.where(QStringLiteral("coalesce(供应商, '') = ?"), {f.supplier});
    // A NULL 结清 counts as unsettled, so the two choices together cover exactly the documents that
    // All lists.
    if (f.settlement == Settlement::Settled) q.where(QStringLiteral("coalesce(结清, 0) <> 0"));
    else if (f.settlement == Settlement::Unsettled) q.where(QStringLiteral("coalesce(结清, 0) = 0"));
    q.orderBy(QStringLiteral("编号"));
    return q;
}

const QStringList& PurListLineColumns() {
    static const QStringList c{"编号", "编码", "型号", "名称", "规格", "品牌", "车型",
                               "产地", "数量", "单位", "进货价", "保质期", "颜色", "备注"};
    return c;
}

db::Rows PurListLines(db::Connection& car, qint64 docId) {
    // The 编号 selected and sorted by here is the line's own; the document is matched through 总单编号.
    return car.query(
        QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号 = ? ORDER BY 编号").arg(db::QuotedNames(PurListLineColumns())),
        {docId});
}

// Only names the columns: CompletionQuery spells out its SELECT list itself, so the two must be
// kept in the same order by hand.
const QStringList& CompletionColumns() {
    static const QStringList c{"订货单号", "日期", "供应商", "编码", "型号", "名称",
                               "规格", "单位", "订货数", "入库单号", "入库数", "未入库"};
    return c;
}

// The inner query adds up the deliveries per order number and code, the outer one sets them beside
// each order line. An order line of 100 with posted receipts of 60 and 30 shows 入库数 90 and 未入库 10.
// The period limits the orders and not the receipts, so a delivery made after its end still
// counts.
ReportQuery CompletionQuery(const CompletionFilter& f) {
    // What the posted receipts of each order delivered per code, and the first of them: the
    // documents first (CROSS JOIN keeps that order), their lines by 总单编号.
    const QString got = QStringLiteral(
        "SELECT r.订货单号 AS 单号, rl.编码 AS 编码, total(rl.数量) AS 数, min(r.编号) AS 首 "
        "FROM 进库表 r CROSS JOIN 进货明细 rl ON rl.总单编号 = r.编号 "
        "WHERE r.类型 <> '订货' AND coalesce(r.入库, 0) <> 0 AND r.订货单号 IN "
        "(SELECT 订货单号 FROM 进库表 WHERE 类型 = '订货' AND 日期 >= ? AND 日期 <= ?) "
        "GROUP BY r.订货单号, rl.编码");
    // Both LEFT JOINs keep order lines that have no delivery yet; the coalesce calls then give an
    // empty 入库单号 and 0, which leaves the whole ordered quantity open. The two dates passed with
    // the head belong to the marks inside the subquery. That stands before the WHERE, so they must
    // be bound ahead of every condition added below.
    ReportQuery q(QStringLiteral("SELECT o.订货单号, o.日期, o.供应商, l.编码, l.型号, l.名称, l.规格, l.单位, "
                                 "l.数量 AS 订货数, coalesce(f.采购单号, '') AS 入库单号, coalesce(g.数, 0) AS 入库数, "
                                 "l.数量 - coalesce(g.数, 0) AS 未入库 "
                                 "FROM 进库表 o JOIN 进货明细 l ON l.总单编号 = o.编号 "
                                 "LEFT JOIN (%1) g ON g.单号 = o.订货单号 AND g.编码 = l.编码 "
                                 "LEFT JOIN 进库表 f ON f.编号 = g.首")
                      .arg(got),
                  {iso(f.from), iso(f.to)});
    q.where(QStringLiteral("o.类型 = '订货'"));
    q.dateRange(QStringLiteral("o.日期"), f.from, f.to);
    if (!f.number.isEmpty()) q.where(QStringLiteral("o.订货单号 GLOB ?"), {goods::BeginsWithGlob(f.number)});
    if (!f.supplier.isEmpty()) q.where(QStringLiteral("o.供应商 GLOB ?"), {goods::ContainsGlob(f.supplier)});
    if (!f.goodsName.isEmpty()) q.where(QStringLiteral("l.名称 GLOB ?"), {goods::ContainsGlob(f.goodsName)});
    q.equals(QStringLiteral("l.编码"), f.goodsCode);
    // Both orders end in the order's 编号 and then the line's, so the lines of one order stay
    // together even when several orders share a date.
    q.orderBy(f.byDate ? QStringLiteral("o.日期, o.编号, l.编号") : QStringLiteral("o.编号, l.编号"));
    return q;
}

}  // namespace purchasing
