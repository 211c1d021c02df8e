/*
 * Lists, reads, adds and totals requisitions, which are 出库表 rows whose 类型 is kType, with their
 * lines in 出库明细. The list functions all build on ListQuery, so count, pages and position follow
 * one filter; ReadListTotals runs first, and its count and 编号 range go into ListPager. Money and
 * quantity come from the lines through SumLines, which ValueDate stores in the header and
 * Confirmation only formats for display. Functions given a connection work on the caller's, within
 * its transaction if it has one, while Add, SaveHeader and the one-argument ValueDate open the
 * database themselves.
 */
#include "requisitions/Requisitions.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "goods/InboundDocuments.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"

#include <algorithm>

namespace requisitions {

const QStringList& HeaderColumns() {
    static const QStringList c{"编号",     "日期",     "时间",   "类型",   "订货单号", "销售单号", "仓库",
                               "客户名称", "小计",     "总项数", "总数量", "金额",     "客户编号", "客户代码",
                               "业务员",   "出库",     "结清",   "仓管员", "折扣",     "调入仓库", "摘要",
                               "备注",     "联系电话", "送货地址", "机位名称"};
    return c;
}

const QStringList& LineColumns() {
    static const QStringList c{"编号",     "总单编号",   "编码",     "型号",       "名称",       "规格",
                               "品牌",     "车型",       "发动机",   "产地",       "数量",       "单位",
                               "单价",     "分类",       "仓库",     "代码",       "税率",       "含税单价",
                               "库编号",   "代销库编号", "审核",     "单价成本",   "毛利",       "颜色",
                               "备注",     "尺码定义",   "分类代码", "数量提成额", "营业额提成率", "毛利提成率"};
    return c;
}

// Any value other than 1 or 2 falls back to All, so an unset or unknown choice hides nothing.
IssuedFilter FilterOf(int remembered) {
    return remembered == 1 ? IssuedFilter::Issued : remembered == 2 ? IssuedFilter::NotIssued : IssuedFilter::All;
}

ReportQuery ListQuery(const QString& head, const ListFilter& f) {
    ReportQuery q(head);
    q.equals(QStringLiteral("类型"), kType).dateRange(QStringLiteral("日期"), f.from, f.to);
    // A null 出库 counts as not issued here and in the next test, so each requisition falls under
    // exactly one of the two filters.
    if (f.issued == IssuedFilter::Issued) q.where(QStringLiteral("coalesce(出库,0)<>0"));
    if (f.issued == IssuedFilter::NotIssued) q.where(QStringLiteral("coalesce(出库,0)=0"));
    return q;
}

ListTotals ReadListTotals(db::Connection& car, const ListFilter& f) {
    ListTotals t;
    ListQuery(QStringLiteral("SELECT count(*), min(编号), max(编号) FROM 出库表"), f).runSliced(car, [&](const db::Rows& r) {
        // A slice without rows still yields one row, with count 0 and null bounds; taking it in
        // would pull firstId down to 0.
        if (r.empty() || r.rows[0][0].toLongLong() == 0) return;
        const auto& v = r.rows[0];
        // t.rows is still the count before this slice, so 0 marks the first slice with rows and
        // its bounds are taken as they are. Slices of 3 rows in 5 to 9 and 2 rows in 2 to 7 give 5
        // rows in 2 to 9. The count must therefore be added last.
        t.firstId = t.rows == 0 ? v[1].toLongLong() : std::min(t.firstId, v[1].toLongLong());
        t.lastId = t.rows == 0 ? v[2].toLongLong() : std::max(t.lastId, v[2].toLongLong());
        t.rows += v[0].toLongLong();
    });
    return t;
}

KeysetPager ListPager(const ListFilter& f, const ListTotals& totals, int pageSize) {
    // Pages follow 编号 along the table itself: through the date index a long range would be
    // read whole and sorted for every page.
    ReportQuery q =
        ListQuery(QStringLiteral("SELECT %1 FROM 出库表 NOT INDEXED").arg(db::QuotedNames(HeaderColumns())), f);
    // Keeps the pages within the range that was counted: a requisition added since with a higher
    // 编号 does not appear beyond the count. Without rows there is no range to bind.
    if (totals.rows > 0) q.where(QStringLiteral("编号 >= ? AND 编号 <= ?"), {totals.firstId, totals.lastId});
    KeysetPager pager(q, {QStringLiteral("编号")}, {0}, pageSize);
    pager.setCount(totals.rows);
    return pager;
}

// The position is zero-based: the number of filtered rows with a smaller 编号. With 3, 7 and 12 in
// the list, 12 is at 2. An id outside the filter gives nullopt. Both counts run in one read
// transaction, so they describe the same state of the table.
std::optional<qint64> PositionOf(db::Connection& car, const ListFilter& f, qint64 id) {
    db::Transaction read(car, false);
    ReportQuery own = ListQuery(QStringLiteral("SELECT count(*) FROM 出库表"), f);
    if (own.where(QStringLiteral("编号 = ?"), {id}).run(car).rows[0][0].toLongLong() == 0) return std::nullopt;
    ReportQuery before = ListQuery(QStringLiteral("SELECT count(*) FROM 出库表"), f);
    before.where(QStringLiteral("编号 < ?"), {id});
    qint64 n = 0;
    before.runSliced(car, [&](const db::Rows& r) { n += r.empty() ? 0 : r.rows[0][0].toLongLong(); });
    read.commit();
    return n;
}

std::optional<db::Rows> Header(db::Connection& car, qint64 id) {
    db::Rows r =
        car.query(QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(db::QuotedNames(HeaderColumns())), {id});
    if (r.empty()) return std::nullopt;
    return r;
}

db::Rows Lines(db::Connection& car, qint64 docId) {
    return car.query(
        QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号").arg(db::QuotedNames(LineColumns())),
        {docId});
}

Added Add(const QString& warehouse, const QString& workstation, const QDateTime& now) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    Added a;
    // Reserved on the connection that inserts the header, so the counter's step and the row that
    // uses the number are committed together.
    a.number = ReserveDocumentNo(c, kCounterRow);
    c.exec(QStringLiteral("INSERT INTO 出库表 (日期, 时间, 仓库, 类型, 订货单号, 销售单号, 机位名称) VALUES (?,?,?,?,?,?,?)"),
           {now.date(), now.time().toString(QStringLiteral("HH:mm:ss")), warehouse, kType, QStringLiteral(""), a.number,
            workstation});
    a.id = c.lastInsertId();
    u.commit();
    return a;
}

// The sum as its 15 digits read, so binary noise never tips a half.
qint64 WholeQuantity(double sum) { return qint64(WholeNumber(sum)); }

namespace {

// Every line of a requisition: their count, Σ 数量, Σ 数量 × 单价, and the header's 折扣. A
// requisition goes out at cost: 单价, whether or not prices include tax.
struct LineSums {
    int lines = 0;
    double quantity = 0, amount = 0, discount = 0;
};
// The schema name is put into the text because SQL parameters can't stand for identifiers; the ids
// are bound. An aggregate without GROUP BY returns one row even for no lines, and total() then
// gives 0 where sum() would give null.
LineSums SumLines(db::Connection& car, qint64 docId, const QString& schema) {
    const db::Rows r = car.query(QStringLiteral("SELECT count(*), total(数量), total(数量*coalesce(单价,0)), "
                                                "(SELECT coalesce(折扣,0) FROM %1.出库表 WHERE 编号=?) "
                                                "FROM %1.出库明细 WHERE 总单编号=?")
                                     .arg(schema),
                                 {docId, docId});
    const auto& v = r.rows[0];
    return {v[0].toInt(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()};
}

}  // namespace

// Derives the header's four totals from the lines and leaves the commit to the caller, so the
// issue can store them in its own unit of work. The exact sum is brought to the cent once, not
// line by line: three lines of 1 × 0.333 make 0.999 and so 1.00, where rounding each would make
// 0.99. The discount is applied to that rounded subtotal.
Totals ValueDate(db::Connection& car, qint64 docId, const QString& schema) {
    const LineSums sums = SumLines(car, docId, schema);
    Totals t;
    t.lines = sums.lines;
    t.quantity = WholeQuantity(sums.quantity);
    t.subtotal = CentAmount(sums.amount);
    const double discount = sums.discount;
    t.amount = goods::DiscountedAmount(t.subtotal, discount);
    car.exec(QStringLiteral("UPDATE %1.出库表 SET 总项数=?, 总数量=?, 小计=?, 金额=? WHERE 编号=?").arg(schema),
             {t.lines, t.quantity, t.subtotal, t.amount, docId});
    return t;
}

// Summed afresh from the lines, not taken from the stored header totals. The amount is the one
// before discount, and the quantity is not made whole as ValueDate makes it.
ConfirmFigures Confirmation(db::Connection& car, qint64 docId) {
    const LineSums sums = SumLines(car, docId, QStringLiteral("main"));
    return {JetFormat(CentAmount(sums.amount), QStringLiteral("###,##0.#0")), NumberText(sums.quantity),
            QString::number(sums.lines)};
}

// For callers without a transaction of their own; inside a unit of work use the overload that
// takes its connection.
Totals ValueDate(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    const Totals t = ValueDate(u.db(), docId);
    u.commit();
    return t;
}

const QStringList& EditorHeaderColumns() {
    static const QStringList c{"日期",     "销售单号", "仓库",     "业务员", "仓管员", "类型",
                               "客户名称", "客户编号", "客户代码", "备注",   "摘要"};
    return c;
}

std::optional<db::FieldValues> EditorHeader(db::Connection& car, qint64 id) {
    // 订货单号 and 出库 are read in addition to EditorHeaderColumns, so the result holds more fields
    // than that list names.
    return db::ReadRecord(car, {QStringLiteral("出库表"), QStringLiteral("编号"), id},
                          EditorHeaderColumns() + QStringList{QStringLiteral("订货单号"), QStringLiteral("出库")});
}

db::SaveOutcome SaveHeader(qint64 id, const db::FieldValues& read, const db::FieldValues& values) {
    auto c = db::Connection::open(CarDbPath());
    // Passes on only the fields that differ between read and values; the outcome tells the caller
    // whether the row was saved, gone or changed meanwhile.
    return db::SaveRecord(*c, {QStringLiteral("出库表"), QStringLiteral("编号"), id}, db::EditsOf(read, values));
}

const QStringList& EditorLineColumns() {
    static const QStringList c{"编号",     "总单编号",   "编码",         "型号",       "名称",   "规格",     "品牌",
                               "车型",     "发动机",     "产地",         "数量",       "单位",   "单价",     "金额",
                               "分类",     "仓库",       "代码",         "税率",       "含税单价", "价税金额", "库编号",
                               "代销库编号", "审核",     "单价成本",     "毛利",       "颜色",   "备注",     "尺码定义",
                               "分类代码", "数量提成额", "营业额提成率", "毛利提成率"};
    return c;
}

// Builds the select list in EditorLineColumns order, so a column's position there is its position
// in the result. The one open parameter is the requisition's 编号.
QString EditorLinesQuery() {
    QStringList select;
    for (const QString& col : EditorLineColumns()) {
        // These two are computed in the query: 数量 3 at 单价 2.5 gives 金额 7.5. A null factor makes
        // the product null, not 0.
        const bool amount = col == QStringLiteral("金额") || col == QStringLiteral("价税金额");
        if (!amount) {
            select << db::QuotedName(col);
            continue;
        }
        // The product as a number: the editor's grid shows it in the amount format.
        select << (col == QStringLiteral("金额") ? QStringLiteral("数量*单价") : QStringLiteral("数量*含税单价")) +
                      QStringLiteral(" AS ") + col;
    }
    return QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号").arg(select.join(','));
}

// Gives an empty text when the stock row is missing, which differs from a row with 数量 0: that one
// still shows its name and 0.
QString StockText(db::Connection& car, qint64 stockId) {
    const std::optional<goods::StockRow> row = goods::FindItem(car, stockId);
    if (!row) return {};
    return u'<' + row->text(QStringLiteral("名称")) + QStringLiteral(">库存数为") +
           NumberText(row->number(QStringLiteral("数量")));
}

}  // namespace requisitions
