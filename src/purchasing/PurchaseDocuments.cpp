/*
 * Lists purchase documents, imports orders and returns, and posts or reverses documents against
 * the stock. A posting reads the document, turns the lines that may move into goods::Movement,
 * lets goods::StockPosting change the stock, and then writes the flags of the lines and the header
 * in the same unit of work. A reversal takes the same road backwards. A refusal returns a status
 * before the commit, so nothing is written. Posting, reversal and import end with ValueDate,
 * because the header's totals are derived from the lines.
 */
#include "purchasing/PurchaseDocuments.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "purchasing/DocumentView.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PostingDocument.h"

#include <algorithm>
#include <cmath>

namespace purchasing {

namespace {


// The placeholders are positional: a condition added to sql needs its value added to params in the
// same order.
struct Where {
    QString sql;
    db::Params params;
};

// Builds the filter that Count, Page and PositionOf share, so all three see the same list. For a
// mode with two types it begins WHERE 类型 IN (?,?) AND 日期>=? AND 日期<=?, with the two types, from
// and to as values. Callers append their own conditions and values at the end.
Where listWhere(const ListQuery& q) {
    const DocumentMode& m = Mode(q.mode);
    Where w;
    QStringList marks;
    for (const QString& t : m.types) {
        marks << QStringLiteral("?");
        w.params.push_back(t);
    }
    w.sql = QStringLiteral(" WHERE 类型 IN (%1)").arg(marks.join(','));
    if (m.unpostedOnly) w.sql += QStringLiteral(" AND coalesce(入库,0)=0");
    if (m.unsettledOnly) w.sql += QStringLiteral(" AND coalesce(结清,0)=0");
    w.sql += QStringLiteral(" AND 日期>=? AND 日期<=?");
    w.params.push_back(q.from);
    w.params.push_back(q.to);
    // A mode limited to unposted documents ignores the posted filter; asking for posted ones there
    // would contradict the condition above and empty the list.
    if (!m.unpostedOnly && q.posted == PostedFilter::Posted) w.sql += QStringLiteral(" AND coalesce(入库,0)<>0");
    if (!m.unpostedOnly && q.posted == PostedFilter::Unposted) w.sql += QStringLiteral(" AND coalesce(入库,0)=0");
    return w;
}

// Works on its own copy of the values, so PositionOf can extend the same filter twice.
db::Params with(db::Params p, std::initializer_list<QVariant> more) {
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

// An empty list stands for the whole document, not for no line.
bool chosen(const std::vector<qint64>& lineIds, qint64 id) {
    return lineIds.empty() || std::find(lineIds.begin(), lineIds.end(), id) != lineIds.end();
}

// The line moves: an unposted one in a posting, a posted one in a reversal.
bool moves(const DocumentLine& l, const std::vector<qint64>& lineIds, bool reverse) {
    // One comparison serves both directions: with reverse false it picks unposted lines, with
    // reverse true posted ones. A line already in the wanted state is passed over, even when it
    // was chosen by its number.
    return l.posted == reverse && chosen(lineIds, l.id);
}

// The first line a posting would move whose figures its dialog refuses, as the refusal.
std::optional<QString> boundsRefusal(const PostingDocument& d, const std::vector<qint64>& lineIds) {
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocumentLine& l = d.lines[i];
        if (!moves(l, lineIds, false)) continue;
        if (auto refused = LineRefusal(d.type, int(i) + 1, l.code, l.name, l.qty, l.price, l.taxPrice)) return refused;
    }
    return std::nullopt;
}

// The lines' movements: the unposted ones for a posting, the posted ones for a reversal.
std::vector<goods::Movement> runOf(const PostingDocument& d, const std::vector<qint64>& lineIds, bool reverse) {
    const goods::MoveRule rule = MoveRuleOf(d.type);
    std::vector<goods::Movement> run;
    for (const DocumentLine& l : d.lines) {
        if (!moves(l, lineIds, reverse)) continue;
        goods::Movement m;
        m.lineId = l.id;
        m.code = l.code;
        m.name = l.name;
        m.unit = l.unit;
        m.warehouse = d.warehouse;
        // In a transfer the 供应商 field holds the receiving warehouse, not a supplier.
        if (rule == goods::MoveRule::Transfer) m.target = d.partner.trimmed();
        m.qty = l.qty;
        m.price = l.price;
        m.rule = rule;
        m.reverse = reverse;
        run.push_back(m);
    }
    return run;
}

// The checks every posting and reversal makes first; Done when it may go on.
PostStatus precheck(const std::optional<PostingDocument>& d, QStringList& messages) {
    // This test must stay first, since the later ones dereference the document. A document that is
    // gone gives a status but no message.
    if (!d) return PostStatus::Gone;
    if (d->lines.empty()) {
        messages << kNoGoodsMessage;
        return PostStatus::NoGoods;
    }
    if (d->warehouse.trimmed().isEmpty()) {
        messages << kNoWarehouseMessage;
        return PostStatus::NoWarehouse;
    }
    return PostStatus::Done;
}

// Compares the plans move by move in their order: the stock row and the resulting figures, the
// latter with NumbersEqual instead of ==. A different message alone also makes the plans differ.
bool samePlan(const goods::PostingPlan& a, const goods::PostingPlan& b) {
    if (a.moves.size() != b.moves.size() || a.messages != b.messages) return false;
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        const auto &x = a.moves[i], &y = b.moves[i];
        if (x.stockId != y.stockId || !NumbersEqual(x.qty, y.qty) || !NumbersEqual(x.newQty, y.newQty) ||
            !NumbersEqual(x.newValue, y.newValue) || !NumbersEqual(x.newCost, y.newCost))
            return false;
    }
    return true;
}


// Serves the preview and the real posting with one set of checks, so both refuse for the same
// reasons. The lambda returns true only when there is something to commit; a refusal and a dry run
// both return false, and r.status tells them apart.
PostResult post(qint64 docId, const std::vector<qint64>& lineIds, const goods::PostingPlan* shown, bool dryRun) {
    PostResult r;
    auto apply = [&](db::Connection& c) {
        const std::optional<PostingDocument> d = ReadPostingDocument(c, docId);
        r.status = precheck(d, r.messages);
        if (r.status != PostStatus::Done) return false;
        // A type that FindKind does not know gives null; it passes the order and transfer tests
        // and is later moved by quantity only.
        const DocumentKind* kind = FindKind(d->type);
        if (kind && kind->isOrder()) {
            r.status = PostStatus::IsOrder;
            return false;
        }
        // Only a posting of the whole document stops here. With chosen lines the header's flag is
        // not consulted, because moves already leaves out the posted ones.
        if (lineIds.empty() && d->posted) {
            r.status = PostStatus::AlreadyPosted;
            r.documentPosted = true;
            return false;
        }
        if (kind && kind->isTransfer() && d->partner.trimmed().isEmpty()) {
            r.status = PostStatus::NoTarget;
            r.messages << kNoTargetMessage;
            return false;
        }
        // A line that came by another road than its dialog (an import, a copy, the file) is held
        // to the dialog's bounds: the whole document waits until it is corrected.
        if (const std::optional<QString> refused = boundsRefusal(*d, lineIds)) {
            r.status = PostStatus::OutOfBounds;
            r.messages << *refused;
            return false;
        }
        const std::vector<goods::Movement> run = runOf(*d, lineIds, false);
        if (dryRun) {
            r.plan = goods::StockPosting::Plan(c, run);
            r.messages = r.plan.messages;
            return false;
        }
        r.plan = goods::StockPosting::Apply(c, run, shown);
        // Tells the caller that the stock moved on between the preview and the posting, so what
        // was written differs from what was shown. Without a shown plan it stays false.
        r.replanned = shown && !samePlan(*shown, r.plan);
        r.messages = r.plan.messages;
        for (const goods::PlannedMove& m : r.plan.moves) {
            // A move that was not done leaves its line unposted, and AnyUnpostedLine below then
            // keeps the document unposted as well.
            if (!m.done()) continue;
            // A cut move took less than the line asked for; the line takes over the moved
            // quantity, so that line, stock and totals agree. Both branches store 库编号, which ties
            // the line to its stock row.
            if (m.cut)
                c.exec(QStringLiteral("UPDATE 进货明细 SET 数量=?, 审核=1, 库编号=? WHERE 编号=?"),
                       {m.qty, m.stockId, m.move.lineId});
            else
                c.exec(QStringLiteral("UPDATE 进货明细 SET 审核=1, 库编号=? WHERE 编号=?"), {m.stockId, m.move.lineId});
        }
        // Posted only when no line is left unposted.
        const bool left = AnyUnpostedLine(c, docId);
        r.documentPosted = !left;
        // Runs only when the header changes from unposted to posted, so posting a late line of a
        // posted document does not mark the order again.
        if (!left && !d->posted) {
            c.exec(QStringLiteral("UPDATE 进库表 SET 入库=1 WHERE 编号=?"), {docId});
            PurchaseDocuments::MarkOrderReceived(c, d->type, d->orderNo, d->number);
        }
        // Must follow the line updates, since a cut quantity changes the totals.
        PurchaseDocuments::ValueDate(c, docId, SysChoice[4]);
        return true;
    };
    // The preview reads the document and the stock inside one transaction, so that both belong to
    // the same moment. It is not committed, as nothing was written.
    if (dryRun) {
        auto c = db::Connection::open(CarDbPath());
        db::Transaction read(*c, false);
        apply(*c);
        return r;
    }
    db::UnitOfWork u(CarDbPath());
    if (apply(u.db())) u.commit();
    return r;
}

PostResult reverse(qint64 docId, const std::vector<qint64>& lineIds) {
    PostResult r;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const std::optional<PostingDocument> d = ReadPostingDocument(c, docId);
    r.status = precheck(d, r.messages);
    if (r.status != PostStatus::Done) return r;
    // Set before the refusals below, so a paid or short document still reports its stored state.
    r.documentPosted = d->posted;
    // Chosen lines go on even when the header is unposted, because a partly posted document can
    // hold posted lines. Such a document cannot be reversed as a whole; its lines have to be
    // chosen.
    if (lineIds.empty() && !d->posted) {
        r.status = PostStatus::AlreadyPosted;
        return r;
    }
    // The payment test covers chosen lines too: one payment row naming the document blocks each of
    // them.
    if (PaymentRecords::IsPaid(c, docId)) {
        r.status = PostStatus::Paid;
        r.messages << PaidMessage(d->number);
        return r;
    }
    const std::vector<goods::Movement> run = runOf(*d, lineIds, true);
    // Planned, tested and written in this one transaction: nothing moves in between.
    r.plan = goods::StockPosting::Plan(c, run);
    // A shortage refuses the whole run, not just the short line. The plan is emptied so that the
    // caller does not take its moves for made ones.
    if (r.plan.shortage) {
        r.status = PostStatus::ShortStock;
        r.messages << *r.plan.shortage;
        r.plan = {};
        return r;
    }
    goods::StockPosting::Write(c, r.plan);
    r.messages = r.plan.messages;
    int reversed = 0;
    for (const goods::PlannedMove& m : r.plan.moves) {
        if (!m.done()) continue;  // no stock row: the line stays posted
        c.exec(QStringLiteral("UPDATE 进货明细 SET 审核=0 WHERE 编号=?"), {m.move.lineId});
        ++reversed;
    }
    // One reversed line is enough to make the document unposted: with three posted lines and one
    // of them reversed, 入库 is cleared while two lines stay posted. A chosen run that moved nothing
    // leaves the header as it is.
    if (d->posted && (lineIds.empty() || reversed > 0)) {
        // Its order stays received: the receipt made from it is still there.
        c.exec(QStringLiteral("UPDATE 进库表 SET 入库=0 WHERE 编号=?"), {docId});
        r.documentPosted = false;
    }
    PurchaseDocuments::ValueDate(c, docId, SysChoice[4]);
    u.commit();
    return r;
}

}  // namespace

// An unknown type and a kind with StockMove::None both end in QuantityOnly.
goods::MoveRule MoveRuleOf(const QString& type) {
    const DocumentKind* kind = FindKind(type);
    if (!kind) return goods::MoveRule::QuantityOnly;
    switch (kind->move) {
    case StockMove::Receipt: return goods::MoveRule::Receipt;
    case StockMove::GiftIn: return goods::MoveRule::GiftIn;
    case StockMove::Transfer: return goods::MoveRule::Transfer;
    case StockMove::AtCost: return goods::MoveRule::AtCost;
    case StockMove::None: break;
    }
    return goods::MoveRule::QuantityOnly;
}

// The bounds of the quantity depend on the sign that the type gives its lines; both prices share
// one range.
std::optional<QString> LineRefusal(const QString& type, int row, const QString& code, const QString& name,
                                   double qty, double price, double taxPrice) {
    return LineFiguresRefusal(row, code, name,
                              {{QStringLiteral("数量"), qty, QuantityBounds(LineSign(type))},
                               {QStringLiteral("进货价"), price, kPriceBounds},
                               {QStringLiteral("含税单价"), taxPrice, kPriceBounds}});
}

QString OrderReceivedMessage(const QString& number) {
    return '<' + number + QStringLiteral(">已入库,不能重复导入!");
}

QString ImportCutMessage(const QString& name, double stock) {
    return '\'' + name + QStringLiteral("'库存只有 ") + NumberText(stock);
}

// ---- the list ----

int PurchaseDocuments::Count(db::Connection& car, const ListQuery& q) {
    const Where w = listWhere(q);
    return car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + w.sql, w.params).toInt();
}

// Pages count from 0: page 2 with 50 rows skips 100. The product is formed in 64 bits so that it
// cannot overflow an int. The outer ORDER BY is needed because the IN subquery picks the rows
// without ordering the result.
db::Rows PurchaseDocuments::Page(db::Connection& car, const ListQuery& q, int page, int pageSize,
                                 const QStringList& columns) {
    const Where w = listWhere(q);
    // The page's numbers first, from the index alone; only its own rows are read whole.
    return car.query(QStringLiteral("SELECT %1 FROM 进库表 WHERE 编号 IN (SELECT 编号 FROM 进库表").arg(db::QuotedNames(columns)) +
                         w.sql + QStringLiteral(" ORDER BY 编号 LIMIT ? OFFSET ?) ORDER BY 编号"),
                     with(w.params, {pageSize, qint64(page) * pageSize}));
}

// Returns the 0-based place of the document in the order Page uses, or -1 when the filter leaves
// it out. In a list holding 3, 7 and 9, document 7 gives 1.
int PurchaseDocuments::PositionOf(db::Connection& car, const ListQuery& q, qint64 id) {
    const Where w = listWhere(q);
    // Both counts run in one transaction, so a document added or removed elsewhere cannot come
    // between them.
    db::Transaction read(car, false);
    if (car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + w.sql + QStringLiteral(" AND 编号=?"),
                   with(w.params, {id}))
            .toInt() == 0)
        return -1;
    const int before = car.scalar(QStringLiteral("SELECT count(*) FROM 进库表") + w.sql + QStringLiteral(" AND 编号<?"),
                                  with(w.params, {id}))
                           .toInt();
    read.commit();
    return before;
}

std::optional<db::Rows> PurchaseDocuments::Header(db::Connection& car, qint64 id) {
    db::Rows r = car.query(QStringLiteral("SELECT %1 FROM 进库表 WHERE 编号=?").arg(db::QuotedNames(DocumentColumns())), {id});
    if (r.empty()) return std::nullopt;
    return r;
}

db::Rows PurchaseDocuments::Lines(db::Connection& car, qint64 docId, const QStringList& columns) {
    return car.query(QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号")
                         .arg(db::QuotedNames(columns.isEmpty() ? DocumentLineColumns() : columns)),
                     {docId});
}

// Pick mode 1 offers posted receipts, any other mode the orders not yet received. A partner number
// replaces the remaining filters: dates, supplier, buyer and warehouse then count for nothing.
db::Rows PurchaseDocuments::Pickable(db::Connection& car, const PickQuery& q) {
    QString sql = QStringLiteral("SELECT %1 FROM 进库表 WHERE ").arg(db::QuotedNames(DocumentColumns()));
    db::Params p;
    sql += q.pickMode == 1 ? QStringLiteral("类型='进货' AND coalesce(入库,0)<>0")
                           : QStringLiteral("类型='订货' AND coalesce(入库,0)=0");
    if (q.partnerId != 0) {
        sql += QStringLiteral(" AND 供应商编号=?");
        p.push_back(q.partnerId);
    } else {
        sql += QStringLiteral(" AND 日期>=? AND 日期<=?");
        p.push_back(q.from);
        p.push_back(q.to);
        if (!q.supplier.isEmpty()) {
            // The supplier is matched as a part of the name, while buyer and warehouse must match
            // whole. The ESCAPE character has to be the one ContainsPattern uses.
            sql += QStringLiteral(" AND 供应商 LIKE ? ESCAPE '\\'");
            p.push_back(db::ContainsPattern(q.supplier));
        }
        if (!q.buyer.isEmpty()) {
            sql += QStringLiteral(" AND 业务员=?");
            p.push_back(q.buyer);
        }
        if (!q.warehouse.isEmpty()) {
            sql += QStringLiteral(" AND 仓库=?");
            p.push_back(q.warehouse);
        }
    }
    return car.query(sql + QStringLiteral(" ORDER BY 编号"), p);
}

// ---- numbering and adding ----

QString PurchaseDocuments::ReserveNumber(db::Connection& car, int mode, const QString& schema) {
    return ReserveDocumentNo(car, Mode(mode).counterRow, schema);
}

PurchaseDocuments::Added PurchaseDocuments::Add(int mode, const QString& warehouse, const QDate& day) {
    const DocumentMode& m = Mode(mode);
    // The third argument says whether the mode keeps its number in 订货单号; AddOfType passes false.
    return goods::AddDocument(m.newType, m.counterRow, m.numberColumn() == QStringLiteral("订货单号"), warehouse, day);
}

PurchaseDocuments::Added PurchaseDocuments::AddOfType(const QString& type, int counterRow, const QString& warehouse,
                                                      const QDate& day) {
    return goods::AddDocument(type, counterRow, false, warehouse, day);
}

// ---- deleting ----

PurchaseDocuments::DeleteOutcome PurchaseDocuments::Delete(qint64 docId) { return goods::DeleteDocument(docId); }

// ---- the order import ----

PurchaseDocuments::Imported PurchaseDocuments::Import(int mode, qint64 pickedId, const QString& pickedNo,
                                                      const QString& warehouse, const QDate& day) {
    Imported im;
    if (pickedId == 0) return im;
    const bool returns = mode == 3;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    // An order is received once: another import (here or on another workstation) may have
    // taken it since the picker listed it.
    const db::Rows source = c.query(
        QStringLiteral("SELECT coalesce(入库,0) FROM 进库表 WHERE 编号=? AND 类型='订货'"), {pickedId});
    // Only a 订货 document counts as an order. Another type finds no source row, so its lines are
    // copied without the received test and it is not marked at the end.
    const bool order = !returns && !source.empty();
    if (order && StoredYes(source.rows[0][0])) {
        im.messages << OrderReceivedMessage(pickedNo);
        return im;
    }
    // Reserved after the test above, so a refused import uses up no number.
    im.number = ReserveNumber(c, mode);
    c.exec(QStringLiteral("INSERT INTO 进库表 (日期, 仓库, 订货单号, 采购单号, 类型) VALUES (?,?,'',?,?)"),
           {day, warehouse, im.number, Mode(returns ? 3 : 2).newType});
    // Has to be read before the lines are inserted, as each further insert changes it.
    im.id = c.lastInsertId();
    // 审核 is left out, so a copied line does not inherit the posted mark of its source. 数量 is left
    // out because a return works out its own.
    static const QString copied = QStringLiteral(
        "名称, 编码, 型号, 规格, 品牌, 车型, 发动机, 进货价, 含税单价, 税率, 单位, 产地, 代码, 仓库, 分类, 分类代码, 备注, "
        "库编号, 尺码定义");
    if (!returns) {
        // A receipt takes the order's lines as they are, in one statement.
        c.exec(QStringLiteral("INSERT INTO 进货明细 (总单编号, 数量, %1) SELECT ?, 数量, %1 FROM 进货明细 WHERE 总单编号=? "
                              "ORDER BY 编号")
                   .arg(copied),
               {im.id, pickedId});
    } else {
        const db::Rows src = c.query(QStringLiteral("SELECT l.编号, coalesce(l.数量,0), s.编号, coalesce(s.数量,0), s.名称 "
                                                    "FROM 进货明细 l LEFT JOIN 库存表 s ON s.编号=l.库编号 "
                                                    "WHERE l.总单编号=? ORDER BY l.编号"),
                                     {pickedId});
        for (const auto& l : src.rows) {
            // A return takes back no more than the stock left of the line's goods.
            const double want = std::fabs(l[1].toDouble());
            double qty = -want;
            // A line without a stock row keeps its full quantity. Otherwise, with 5 wanted and 3
            // in stock, the line becomes -3 and a message is added; with stock at 0 or below it is
            // still inserted, with quantity 0.
            if (!l[2].isNull()) {
                const double stock = l[3].toDouble();
                if (CompareNumbers(want, stock) > 0) {
                    im.messages << ImportCutMessage(ValueText(l[4]), std::fabs(stock));
                    qty = CompareNumbers(stock, 0) > 0 ? -stock : 0;
                }
            }
            c.exec(QStringLiteral("INSERT INTO 进货明细 (总单编号, 数量, %1) SELECT ?, ?, %1 FROM 进货明细 WHERE 编号=?")
                       .arg(copied),
                   {im.id, StoredQuantity(qty), l[0]});
        }
    }
    // The source's warehouse replaces the one given to the insert. The EXISTS test matters when
    // the source is gone: the empty subquery would set all these columns to Null, whereas now the
    // header stays as inserted.
    c.exec(QStringLiteral("UPDATE 进库表 SET (订货单号, 供应商, 仓库, 业务员, 仓管员, 供应商编号, 备注) = "
                          "(SELECT ?, coalesce(供应商,''), coalesce(仓库,''), coalesce(业务员,''), coalesce(仓管员,''), "
                          "供应商编号, 备注 FROM 进库表 WHERE 编号=?) WHERE 编号=? AND EXISTS (SELECT 1 FROM 进库表 WHERE 编号=?)"),
           {pickedNo, pickedId, im.id, pickedId});
    // Marked in the same unit of work as the new receipt, so a later import of this order meets
    // the refusal at the top.
    if (order) {
        c.exec(QStringLiteral("UPDATE 进库表 SET 入库=1, 采购单号=? WHERE 编号=?"), {im.number, pickedId});
    }
    ValueDate(c, im.id, SysChoice[4]);
    u.commit();
    return im;
}

// Does nothing for types other than 进货 or without an order number. When several orders carry the
// number, only the one with the lowest 编号 is marked; when none does, min gives Null and no row is
// updated.
void PurchaseDocuments::MarkOrderReceived(db::Connection& car, const QString& type, const QString& orderNo,
                                          const QString& number) {
    if (type.trimmed() != QStringLiteral("进货") || orderNo.trimmed().isEmpty()) return;
    car.exec(QStringLiteral("UPDATE 进库表 SET 入库=1, 采购单号=? WHERE 编号=(SELECT min(编号) FROM 进库表 "
                            "WHERE 类型='订货' AND trim(订货单号)=?)"),
             {number, orderNo.trimmed()});
}

// ---- totals ----

DocumentTotals PurchaseDocuments::Totals(db::Connection& car, qint64 docId, const QString& schema) {
    // An aggregate without GROUP BY returns one row even for a document without lines, so rows[0]
    // exists and coalesce turns the empty sums into 0. The schema is put into the text because a
    // name cannot be a bound value.
    const db::Rows r = car.query(QStringLiteral("SELECT count(*), coalesce(sum(数量),0), coalesce(sum(数量*进货价),0), "
                                                "coalesce(sum(数量*含税单价),0) FROM %1.进货明细 WHERE 总单编号=?")
                                     .arg(schema),
                                 {docId});
    const auto& row = r.rows[0];
    return {row[0].toInt(), StoredQuantity(row[1].toDouble()), row[2].toDouble(), row[3].toDouble()};
}

DocumentTotals PurchaseDocuments::ValueDate(db::Connection& car, qint64 docId, bool pricesWithTax,
                                            const QString& schema) {
    const DocumentTotals t = Totals(car, docId, schema);
    // Rounded to the cent before the discount, so 金额 is worked out from the same 小计 that is
    // stored. The returned totals keep the unrounded sums.
    const double subtotal = CentAmount(pricesWithTax ? t.gross : t.net);
    // A settlement's 折扣 stays: the amount to pay is that share of the new subtotal.
    const double discount =
        car.scalar(QStringLiteral("SELECT coalesce(折扣,0) FROM %1.进库表 WHERE 编号=?").arg(schema), {docId}).toDouble();
    const double amount = goods::DiscountedAmount(subtotal, discount);
    car.exec(QStringLiteral("UPDATE %1.进库表 SET 总项数=?, 总数量=?, 小计=?, 金额=? WHERE 编号=?").arg(schema),
             {t.lines, t.quantity, subtotal, amount, docId});
    return t;
}

// Opens and commits its own unit of work; code already inside one uses the overload that takes a
// connection.
DocumentTotals PurchaseDocuments::ValueDate(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    const DocumentTotals t = ValueDate(u.db(), docId, SysChoice[4]);
    u.commit();
    return t;
}

ConfirmFigures PurchaseDocuments::Confirmation(db::Connection& car, qint64 docId) {
    // The amount shown is the sum at 进货价, whatever SysChoice[4] says about prices with tax.
    const DocumentTotals t = Totals(car, docId);
    // "###,##0.#0": two decimals, the thousands grouped.
    QString amount = JetFormat(t.net, QStringLiteral("####0.00"));
    const int sign = amount.startsWith('-') ? 1 : 0;
    // Walks left from the decimal point in steps of three: -1234567.00 gets commas at 5 and 2 and
    // becomes -1,234,567.00. The sign sets the stop, so -123.00 does not become -,123.00.
    for (int i = int(amount.indexOf('.')) - 3; i > sign; i -= 3) amount.insert(i, ',');
    return {amount, NumberText(t.quantity), QString::number(t.lines)};
}

// ---- posting and reversal ----

PostResult PurchaseDocuments::PlanPost(qint64 docId, const std::vector<qint64>& lineIds) {
    // Nothing is written; the returned plan can be handed to Post or PostLines as shown.
    return post(docId, lineIds, nullptr, true);
}

PostResult PurchaseDocuments::Post(qint64 docId, const goods::PostingPlan* shown) { return post(docId, {}, shown, false); }

PostResult PurchaseDocuments::PostLines(qint64 docId, const std::vector<qint64>& lineIds,
                                        const goods::PostingPlan* shown) {
    return post(docId, lineIds, shown, false);
}

PostResult PurchaseDocuments::Reverse(qint64 docId) { return reverse(docId, {}); }

// An empty list reverses the whole document, so a caller with nothing selected must not call this.
PostResult PurchaseDocuments::ReverseLines(qint64 docId, const std::vector<qint64>& lineIds) {
    return reverse(docId, lineIds);
}

}  // namespace purchasing
