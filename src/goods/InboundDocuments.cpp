/*
 * Adds and deletes documents and their lines in the car database and works out discounted amounts.
 * Each change has its own UnitOfWork and commits after its last write. The two deletes read the
 * posted and audited flags inside that unit first, so a refusal returns before anything is
 * written.
 */
#include "goods/InboundDocuments.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Paths.h"
#include "platform/db/JetText.h"

namespace goods {

const QStringList& QueryColumns() {
    static const QStringList c{"编号", "类型", "订货单号", "采购单号", "供应商", "日期", "仓库", "金额", "总项数", "总数量",
                               "小计", "供应商编号", "仓管员", "业务员", "入库", "结清", "折扣", "客户名称", "摘要", "备注"};
    return c;
}

const QStringList& DocumentColumns() {
    static const QStringList c{"编号", "类型", "订货单号", "采购单号", "供应商", "日期", "仓库", "金额", "总项数", "总数量",
                               "小计", "折扣", "业务员", "仓管员", "入库", "结清", "供应商编号", "客户名称", "摘要", "备注"};
    return c;
}

AddedDocument AddDocument(const QString& type, int counterRow, bool order, const QString& warehouse,
                            const QDate& day) {
    db::UnitOfWork u(CarDbPath());
    AddedDocument a;
    a.number = ReserveDocumentNo(u.db(), counterRow);
    u.db().exec(QStringLiteral("INSERT INTO 进库表 (日期, 仓库, 订货单号, 采购单号, 类型) VALUES (?,?,?,?,?)"),
                {day, warehouse, order ? a.number : QStringLiteral(""), order ? QStringLiteral("") : a.number, type});
    // Read straight after the INSERT, because a further insert on this connection would replace
    // the id.
    a.id = u.db().lastInsertId();
    u.commit();
    return a;
}

DeleteOutcome DeleteDocument(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(
        QStringLiteral("SELECT coalesce(入库,0), 类型, 订货单号, 采购单号 FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) return DeleteOutcome::Gone;
    if (h.rows[0][0].toDouble() != 0) return DeleteOutcome::Posted;
    // A line whose 审核 is Null counts as not audited; a single audited line refuses the whole
    // document.
    if (c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 进货明细 WHERE 总单编号=? AND coalesce(审核,0)<>0)"), {docId})
            .toBool())
        return DeleteOutcome::AuditedLine;
    c.exec(QStringLiteral("DELETE FROM 进货明细 WHERE 总单编号=?"), {docId});
    c.exec(QStringLiteral("DELETE FROM 进库表 WHERE 编号=?"), {docId});
    // The receipt made from an order is gone: the order may be received again.
    const QString orderNo = ValueText(h.rows[0][2]).trimmed(), number = ValueText(h.rows[0][3]).trimmed();
    // Only a receipt carrying both numbers has an order to reopen. The numbers come from h, read
    // before the header was deleted, and both must match so that another receipt's order stays
    // closed.
    if (ValueText(h.rows[0][1]).trimmed() == QStringLiteral("进货") && !orderNo.isEmpty() && !number.isEmpty()) {
        c.exec(QStringLiteral("UPDATE 进库表 SET 入库=0, 采购单号='' WHERE 类型='订货' AND trim(订货单号)=? AND "
                              "trim(采购单号)=?"),
               {orderNo, number});
    }
    u.commit();
    return DeleteOutcome::Deleted;
}

LineStatus DeleteLine(qint64 lineId, QString* name) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    // The LEFT JOIN still finds a line whose header row is missing; an inner join would report it
    // as Gone.
    const db::Rows r = c.query(QStringLiteral("SELECT l.名称, l.审核, h.入库 FROM 进货明细 l LEFT JOIN 进库表 h ON "
                                              "h.编号=l.总单编号 WHERE l.编号=?"),
                               {lineId});
    if (r.empty()) return LineStatus::Gone;
    // Filled before the refusals, so the caller can name the goods in its message; when the line
    // is Gone, name is left untouched.
    if (name) *name = ValueText(r.rows[0][0]).trimmed();
    if (StoredYes(r.rows[0][1])) return LineStatus::Audited;
    if (StoredYes(r.rows[0][2])) return LineStatus::Posted;
    c.exec(QStringLiteral("DELETE FROM 进货明细 WHERE 编号=?"), {lineId});
    u.commit();
    return LineStatus::Done;
}

double DiscountPercent(double p) { return p > 0 && p < 100 ? p : 0; }

// The percentage is the share that remains: 200 at 90 gives 180. Percentages of 0, 100 or outside
// that range mean no discount, so 200 stays 200.
double DiscountedAmount(double subtotal, double percent) {
    const double p = DiscountPercent(percent);
    return p == 0 ? CentAmount(subtotal) : CentAmount(subtotal * p / 100);
}

}  // namespace goods
