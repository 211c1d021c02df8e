#include "purchasing/ReceivingAudit.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "goods/StockPosting.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PostingDocument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace purchasing {

namespace {

const QString kReturn = QStringLiteral("进货退货");

QString listWhere() {
    QStringList marks;
    for (int i = 0; i < AuditKinds().size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral(" WHERE coalesce(结清,0)=0 AND 类型 IN (%1)").arg(marks.join(','));
}
db::Params listParams() {
    db::Params p;
    for (const QString& k : AuditKinds()) p.push_back(k);
    return p;
}

bool isMarked(const std::vector<qint64>& marked, qint64 id) {
    return std::find(marked.begin(), marked.end(), id) != marked.end();
}

goods::Movement movementOf(const PostingDocument& d, const DocumentLine& l, bool reverse) {
    // Not cut: goods out post as typed, the stock held at 0; a return asks first.
    return {.lineId = l.id,
            .code = l.code,
            .name = l.name,
            .unit = l.unit,
            .warehouse = d.warehouse,
            .qty = l.qty,
            .price = l.price,
            .rule = MoveRuleOf(d.type),
            .reverse = reverse,
            .cutToStock = false};
}

// The audit's own new row: the line's goods, its quantity as it stands (a return's too), its
// price as the cost and its own selling prices; no rule of a posting runs on it.
qint64 addStockRow(db::Connection& c, const PostingDocument& d, const DocumentLine& l) {
    goods::ItemColumns columns{{QStringLiteral("编码"), l.code}};
    for (int i = 0; i < NewRowColumns().size(); ++i) {
        const QString& col = NewRowColumns()[i];
        if (col == QStringLiteral("另售价")) columns.emplace_back(QStringLiteral("成本"), l.price);
        if (col == QStringLiteral("分类")) columns.emplace_back(QStringLiteral("仓库"), d.warehouse);
        columns.emplace_back(col, col == QStringLiteral("名称") ? QVariant(l.name) : l.extra[std::size_t(i)]);
    }
    WriteStockLog(d.type, QStringLiteral("汽配部"), l.code, d.warehouse, ToInt32(l.qty));
    const qint64 id = goods::AddItem(c, columns).id;
    goods::SetReceivedStock(c, id, l.qty, l.price);
    return id;
}

bool hasStockRow(db::Connection& c, const QString& code, const QString& warehouse) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 库存表 WHERE 编码=? AND 仓库=?)"), {code, warehouse}).toBool();
}

const ReturnAnswer* answerFor(const std::vector<ReturnAnswer>& answers, qint64 lineId) {
    for (const ReturnAnswer& a : answers)
        if (a.lineId == lineId) return &a;
    return nullptr;
}

AuditResult refused(AuditStatus status, const QString& message = {}) {
    AuditResult r;
    r.status = status;
    r.message = message;
    return r;
}

// The reversal's test and, when `write`, its writes, on the caller's transaction.
AuditResult reversal(db::Connection& c, qint64 docId, const std::vector<qint64>& marked, bool write) {
    const std::optional<PostingDocument> d = ReadPostingDocument(c, docId);
    if (!d) return refused(AuditStatus::Gone, kDocumentGoneMessage);
    if (PaymentRecords::IsPaid(c, docId)) return refused(AuditStatus::Paid, PaidMessage(d->number));
    std::vector<goods::Movement> run;
    for (const DocumentLine& l : d->lines)
        if (l.posted && isMarked(marked, l.id)) run.push_back(movementOf(*d, l, true));
    // Tested and written in one transaction: no line is ever cut to what is left.
    goods::PostingPlan plan = goods::StockPosting::Plan(c, run);
    if (plan.shortage) return refused(AuditStatus::ShortStock, *plan.shortage);
    AuditResult r;
    r.documentPosted = d->posted;
    if (!write) return r;
    goods::StockPosting::Write(c, plan);
    for (const goods::PlannedMove& m : plan.moves) {
        if (!m.done()) continue;  // its stock row is gone: the line stays posted
        WriteStockLog(d->type, QStringLiteral("汽配部"), m.move.code, d->warehouse, -ToInt32(m.move.qty));
        c.exec(QStringLiteral("UPDATE 进货明细 SET 审核=0, 库编号=? WHERE 编号=?"), {m.stockId, m.move.lineId});
        ++r.moved;
    }
    if (d->posted && AnyUnpostedLine(c, docId)) {
        c.exec(QStringLiteral("UPDATE 进库表 SET 入库=0 WHERE 编号=?"), {docId});
        r.documentPosted = false;
    }
    return r;
}

}  // namespace

const QStringList& AuditKinds() {
    static const QStringList k{"进货", "进货退货", "赠进", "借入", "调拨入库"};
    return k;
}

QString ReturnCutQuestion(const QString& name, double stock, const QString& unit) {
    return '\'' + name + QStringLiteral("当前库存只有") + NumberText(stock) + unit + QStringLiteral(",是否自动修改单据数量?");
}

// ---- the list ----

int ReceivingAudit::Count(db::Connection& car) {
    return car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + listWhere(), listParams()).toInt();
}

db::Rows ReceivingAudit::Page(db::Connection& car, int page, int pageSize, const QStringList& columns) {
    db::Params p = listParams();
    p.push_back(pageSize);
    p.push_back(qint64(page) * pageSize);
    return car.query(QStringLiteral("SELECT %1 FROM 进库表").arg(db::QuotedNames(columns)) + listWhere() +
                         QStringLiteral(" ORDER BY 编号 LIMIT ? OFFSET ?"),
                     p);
}

int ReceivingAudit::PositionOf(db::Connection& car, qint64 id) {
    db::Params p = listParams();
    p.push_back(id);
    db::Transaction read(car, false);
    if (car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + listWhere() + QStringLiteral(" AND 编号=?"), p).toInt() == 0)
        return -1;
    const int before =
        car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + listWhere() + QStringLiteral(" AND 编号<?"), p).toInt();
    read.commit();
    return before;
}

// ---- posting ----

AuditResult ReceivingAudit::Post(qint64 docId, const std::vector<qint64>& marked, const std::vector<ReturnAnswer>& answers) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const std::optional<PostingDocument> d = ReadPostingDocument(c, docId);
    if (!d) return refused(AuditStatus::Gone, kDocumentGoneMessage);
    if (d->lines.empty()) return refused(AuditStatus::NoGoods, kNoGoodsMessage);
    if (d->warehouse.trimmed().isEmpty()) return refused(AuditStatus::NoWarehouse, kNoWarehouseMessage);
    if (d->posted) {
        AuditResult r = refused(AuditStatus::AlreadyPosted);
        r.documentPosted = true;
        return r;
    }
    // A marked line held to its dialog's bounds before anything is written: the whole posting waits.
    for (std::size_t i = 0; i < d->lines.size(); ++i) {
        const DocumentLine& l = d->lines[i];
        if (l.posted || !isMarked(marked, l.id)) continue;
        if (auto refusal = LineRefusal(d->type, int(i) + 1, l.code, l.name, l.qty, l.price, l.taxPrice))
            return refused(AuditStatus::OutOfBounds, *refusal);
    }
    AuditResult r;
    // A code without a stock row in the warehouse: its first line makes the row, and the
    // later lines of the code post into it by the rules of the kind.
    std::vector<const DocumentLine*> toMove;
    std::set<QString> seen;
    for (const DocumentLine& l : d->lines) {
        if (l.posted || !isMarked(marked, l.id)) continue;
        if (seen.insert(l.code.toCaseFolded()).second && !hasStockRow(c, l.code, d->warehouse)) {
            const qint64 row = addStockRow(c, *d, l);
            c.exec(QStringLiteral("UPDATE 进货明细 SET 审核=1, 库编号=? WHERE 编号=?"), {row, l.id});
            ++r.added;
            ++r.moved;
            continue;
        }
        toMove.push_back(&l);
    }
    // The run, planned on the rows as this transaction reads them. A return line that would
    // take its row below 0 waits for the operator's answer to that very stock: Yes cuts it to
    // the stock, No leaves it out and the lines after it see the stock it leaves.
    const bool returns = d->type == kReturn;
    std::set<qint64> leftOut;
    goods::PostingPlan plan;
    for (bool again = true; again;) {
        again = false;
        std::vector<goods::Movement> run;
        for (const DocumentLine* l : toMove) {
            if (leftOut.count(l->id)) continue;
            goods::Movement m = movementOf(*d, *l, false);
            const ReturnAnswer* a = answerFor(answers, l->id);
            m.cutToStock = returns && a && a->yes;
            run.push_back(m);
        }
        plan = goods::StockPosting::Plan(c, run);
        if (!returns) break;
        for (const goods::PlannedMove& m : plan.moves) {
            if (!m.done() || CompareNumbers(m.readQty + m.move.qty, 0) >= 0) continue;
            const ReturnAnswer* a = answerFor(answers, m.move.lineId);
            if (!a || !NumbersEqual(a->stock, m.readQty)) {
                r.status = AuditStatus::Ask;
                r.question = ReturnQuestion{m.move.lineId, m.readQty, ReturnCutQuestion(m.move.name, m.readQty, m.move.unit)};
                return r;  // nothing written: the unit of work rolls back
            }
            if (!a->yes) {
                leftOut.insert(m.move.lineId);
                again = true;
                break;
            }
        }
    }
    goods::StockPosting::Write(c, plan);
    bool cut = false;
    for (const goods::PlannedMove& m : plan.moves) {
        if (!m.done()) continue;
        WriteStockLog(d->type, QStringLiteral("汽配部"), m.move.code, d->warehouse, ToInt32(m.qty));
        if (m.cut) {
            c.exec(QStringLiteral("UPDATE 进货明细 SET 数量=?, 审核=1, 库编号=? WHERE 编号=?"), {m.qty, m.stockId, m.move.lineId});
            cut = true;
        } else {
            c.exec(QStringLiteral("UPDATE 进货明细 SET 审核=1, 库编号=? WHERE 编号=?"), {m.stockId, m.move.lineId});
        }
        ++r.moved;
    }
    // A cut line's document totals follow it.
    if (cut) {
        PurchaseDocuments::ValueDate(c, docId, SysChoice[4]);
    }
    if (!AnyUnpostedLine(c, docId)) {
        c.exec(QStringLiteral("UPDATE 进库表 SET 入库=1 WHERE 编号=?"), {docId});
        // Received here as by the list's posting: the order it came from is never received again.
        PurchaseDocuments::MarkOrderReceived(c, d->type, d->orderNo, d->number);
        r.documentPosted = true;
    }
    u.commit();
    return r;
}

// ---- reversal ----

AuditResult ReceivingAudit::CheckReversal(qint64 docId, const std::vector<qint64>& marked) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction read(*c, false);
    return reversal(*c, docId, marked, false);
}

AuditResult ReceivingAudit::Reverse(qint64 docId, const std::vector<qint64>& marked) {
    db::UnitOfWork u(CarDbPath());
    const AuditResult r = reversal(u.db(), docId, marked, true);
    if (r.done()) u.commit();
    return r;
}

// ---- split ----

AuditResult ReceivingAudit::Split(qint64 lineId, double typed) {
    // At four decimals, as the line stores it; one beyond any line's quantity is refused below as too large.
    const double qty = std::fabs(typed) <= kMaxAmount ? StoredQuantity(typed) : typed;
    if (CompareNumbers(qty, 0) <= 0) return refused(AuditStatus::NotPositive, kSplitNotPositiveMessage);
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows line = c.query(QStringLiteral("SELECT coalesce(数量,0), 总单编号 FROM 进货明细 WHERE 编号=?"), {lineId});
    if (line.empty()) return refused(AuditStatus::Gone, kDocumentGoneMessage);
    const double had = line.rows[0][0].toDouble();
    const qint64 docId = line.rows[0][1].toLongLong();
    if (CompareNumbers(qty, had) >= 0) return refused(AuditStatus::TooLarge, kSplitTooLargeMessage);
    c.exec(QStringLiteral("UPDATE 进货明细 SET 数量=? WHERE 编号=?"), {qty, lineId});
    // The rest is a copy of the line, every column of it by name: goods, prices, limits, flags.
    QStringList copied;
    for (const db::ColumnInfo& col : c.columns(QStringLiteral("进货明细")))
        if (col.name != QStringLiteral("编号") && col.name != QStringLiteral("数量")) copied << db::QuotedName(col.name);
    c.exec(QStringLiteral("INSERT INTO 进货明细 (数量, %1) SELECT ?, %1 FROM 进货明细 WHERE 编号=?").arg(copied.join(',')),
           {StoredQuantity(had - qty), lineId});
    PurchaseDocuments::ValueDate(c, docId, SysChoice[4]);
    u.commit();
    AuditResult r;
    r.moved = 1;
    return r;
}

}  // namespace purchasing
