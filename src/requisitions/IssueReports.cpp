/*
 * Builds and runs the database reads behind the sales windows: an item's journal, the paged
 * document list, one whole document and an item's price history. The journal and the list each
 * have one function that builds the conditions; for the list it serves both totals and pages, so
 * the two cover the same documents. SalesListPager needs the result of ReadSalesListTotals for its
 * count and number range. Column lists are fixed in order, and code here and in the grids
 * addresses values by position.
 */
#include "requisitions/IssueReports.h"

#include "common/Formats.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "requisitions/Requisitions.h"

#include <algorithm>

namespace requisitions {

// ---- the journal of one item ----

const QStringList& JournalColumns() {
    // The order is relied on by position: TotalJournal reads elements 5, 6, 7 and 9, and
    // ReadJournal sorts by the last one.
    static const QStringList c{"日期", "类型",     "仓库",     "销售单号", "仓管员", "数量",
                               "单价", "含税单价", "单价成本", "毛利",     "编号"};
    return c;
}

ReportQuery JournalQuery(const JournalFilter& f) {
    // By code the item's lines lead (the index on 编码), each header found by its key; a
    // name has no index, so the month's headers lead then.
    const bool byCode = !f.code.isEmpty();
    // The ON clause fits either table order. CROSS JOIN makes SQLite keep the written order, so
    // the lines really are the outer loop; the plain JOIN leaves the choice to its planner.
    ReportQuery q(QStringLiteral("SELECT 出库表.日期, 出库表.类型, 出库表.仓库, 出库表.销售单号, 出库表.仓管员, "
                                 "出库明细.数量, 出库明细.单价, 出库明细.含税单价, 出库明细.单价成本, 出库明细.毛利, "
                                 "出库表.编号 FROM %1 ON 出库表.编号 = 出库明细.总单编号")
                      .arg(byCode ? QStringLiteral("出库明细 CROSS JOIN 出库表") : QStringLiteral("出库表 JOIN 出库明细")));
    q.where(QStringLiteral("出库表.类型 NOT IN ('订货', '调拨')"));
    q.dateRange(QStringLiteral("出库表.日期"), f.from, f.to);
    if (byCode) q.where(QStringLiteral("出库明细.编码 = ?"), {f.code});
    else q.where(QStringLiteral("出库明细.名称 = ?"), {f.name});
    q.equals(QStringLiteral("出库表.仓库"), f.warehouse);
    q.equals(QStringLiteral("出库表.类型"), f.type);
    q.orderBy(QStringLiteral("出库表.编号, 出库明细.编号"));
    return q;
}

db::Rows ReadJournal(db::Connection& car, const JournalFilter& f) {
    db::Rows all;
    all.columns = JournalColumns();
    JournalQuery(f).runSliced(car, [&](const db::Rows& r) {
        all.rows.insert(all.rows.end(), r.rows.begin(), r.rows.end());
    });
    // Each month comes in 编号 order; a document's lines stay together and in their order.
    const std::size_t id = std::size_t(JournalColumns().size() - 1);
    // Numbers need not follow dates: if document 15 is dated in January and 12 in February, the
    // slices deliver 15 first and the sort puts 12 ahead. It must be stable, as lines of one
    // document compare equal.
    std::stable_sort(all.rows.begin(), all.rows.end(),
                     [id](const auto& a, const auto& b) { return a[id].toLongLong() < b[id].toLongLong(); });
    return all;
}

JournalTotals TotalJournal(const db::Rows& rows) {
    JournalTotals t;
    double qty = 0;
    for (const auto& r : rows.rows) {
        const double q = r[5].toDouble();
        qty += q;
        // Prices are per unit and are multiplied by the quantity, while profit is added as stored:
        // 3 pieces at 20 with a profit of 15 add 60 and 15. A null value counts as 0.
        t.amount += q * r[6].toDouble();
        t.taxed += q * r[7].toDouble();
        t.profit += r[9].toDouble();
    }
    // Converted once on the sum, so fractions of single lines are not lost along the way.
    t.quantity = WholeQuantity(qty);
    return t;
}

// ---- the issued sales-type documents ----

ReportQuery SalesListQuery(const QString& head, const SalesListFilter& f) {
    ReportQuery q(head);
    // coalesce makes a null mark count as not issued.
    q.where(QStringLiteral("coalesce(出库, 0) <> 0 AND 类型 NOT IN ('订货', '领用', '报价')"));
    if (!f.start.isEmpty()) q.dateRange(QStringLiteral("日期"), f.start, f.end);
    q.equals(QStringLiteral("业务员"), f.clerk);
    q.equals(QStringLiteral("客户名称"), f.customer);
    // 1 keeps settled documents, 2 unsettled ones including those with a null mark, and other
    // values set no condition.
    if (f.settled == 1) q.where(QStringLiteral("coalesce(结清, 0) <> 0"));
    if (f.settled == 2) q.where(QStringLiteral("coalesce(结清, 0) = 0"));
    q.equals(QStringLiteral("机位名称"), f.workstation);
    return q;
}

SalesListTotals ReadSalesListTotals(db::Connection& car, const SalesListFilter& f) {
    SalesListTotals t;
    double items = 0;
    SalesListQuery(QStringLiteral("SELECT count(*), total(总项数), total(总数量), total(小计), total(金额), min(编号), "
                                  "max(编号) FROM 出库表"),
                   f)
        .runSliced(car, [&](const db::Rows& r) {
            // An aggregate without GROUP BY returns a row even when nothing matches; its min and
            // max are null then and would pull firstId down to 0.
            if (r.empty() || r.rows[0][0].toLongLong() == 0) return;
            const auto& v = r.rows[0];
            // The test for the first slice relies on t.count not yet including this one, so count
            // is raised after both ids. Slices with ids 100 to 140 and 90 to 120 give 90 and 140.
            t.firstId = t.count == 0 ? v[5].toLongLong() : std::min(t.firstId, v[5].toLongLong());
            t.lastId = t.count == 0 ? v[6].toLongLong() : std::max(t.lastId, v[6].toLongLong());
            t.count += v[0].toLongLong();
            items += v[1].toDouble();
            t.quantity += v[2].toDouble();
            t.subtotal += v[3].toDouble();
            t.amount += v[4].toDouble();
        });
    t.items = double(WholeQuantity(items));
    return t;
}

KeysetPager SalesListPager(const SalesListFilter& f, const SalesListTotals& totals, int pageSize) {
    // Pages follow 编号 along the table itself, within the list's 编号 range.
    ReportQuery q =
        SalesListQuery(QStringLiteral("SELECT %1 FROM 出库表 NOT INDEXED").arg(db::QuotedNames(HeaderColumns())), f);
    // The range only narrows the walk along the table, as the totals came from the same
    // conditions. An empty list has no ids to bound it, so the condition is left out.
    if (totals.count > 0) q.where(QStringLiteral("编号 >= ? AND 编号 <= ?"), {totals.firstId, totals.lastId});
    // The 0 is the position of 编号 in the selected columns, from which the key of a row is taken.
    KeysetPager pager(q, {QStringLiteral("编号")}, {0}, pageSize);
    pager.setCount(totals.count);
    return pager;
}

QString ListStockText(db::Connection& car, qint64 stockId) {
    const std::optional<goods::StockRow> row = goods::FindItem(car, stockId);
    if (!row) return {};
    return u'<' + row->text(QStringLiteral("名称")) + QStringLiteral(">库存数为") +
           PanelNumber(row->number(QStringLiteral("数量")));
}

// ---- one document ----

QString SaleDocument::text(const QString& column) const {
    const int i = header.columns.indexOf(column);
    // An unknown column name or a document that was not found gives an empty text, so callers need
    // no check of their own.
    if (i < 0 || header.empty()) return {};
    return ValueText(header.rows[0][std::size_t(i)]);
}

SaleDocument ReadSaleDocument(db::Connection& car, qint64 id) {
    SaleDocument d;
    // One transaction spans both reads, so that the header and the lines belong to the same state
    // of the document.
    db::Transaction read(car, false);
    if (std::optional<db::Rows> h = Header(car, id)) {
        d.header = std::move(*h);
        d.lines = Lines(car, id);
    } else {
        // For a missing document the column names are still filled in, with no rows under them.
        d.header.columns = HeaderColumns();
        d.lines.columns = LineColumns();
    }
    read.commit();
    return d;
}

// ---- the sales price history ----

const QStringList& SalesHistoryColumns() {
    static const QStringList c{"日期", "时间", "类型", "客户名称", "业务员", "价格"};
    return c;
}

db::Rows SalesPriceHistory(db::Connection& car, const QString& code) {
    // Along the code's lines (the index on 编码), each document found by its key.
    db::Rows r = car.query(QStringLiteral("SELECT h.日期, h.时间, h.类型, h.客户名称, h.业务员, l.单价 "
                                          "FROM 出库明细 l CROSS JOIN 出库表 h ON h.编号 = l.总单编号 "
                                          "WHERE l.编码 = ? AND coalesce(h.出库, 0) <> 0 "
                                          "AND h.类型 IN ('零售', '批发', '代理') "
                                          "ORDER BY h.日期, h.编号, l.编号"),
                           {code});
    // The query calls the last column 单价; the list's own names replace those of the result.
    r.columns = SalesHistoryColumns();
    // A null price turns into a formatted zero here, whereas AmountCell lets null through.
    for (auto& row : r.rows) row[5] = FormatAmount(row[5].toDouble());
    return r;
}

QVariant AmountCell(const QVariant& v) {
    if (v.isNull()) return v;
    bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    const double d = number ? v.toDouble() : v.toString().trimmed().toDouble(&number);
    return number ? QVariant(FormatAmount(d)) : v;
}

}  // namespace requisitions
