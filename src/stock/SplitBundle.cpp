/*
 * Stores split and bundle documents and works out the stock movements that posting one causes. The
 * reading methods use the caller's connection, while SaveHeader, AddLine and Post open a unit of
 * work and commit as their last step, so an early return commits nothing. Plan does the arithmetic
 * for both directions from the kind's sign, and Post runs it again inside its own unit of work
 * instead of accepting an earlier result. The flag 入库 ties them together: once it is set,
 * SaveHeader holds back the composite columns, and AddLine and Plan refuse.
 */
#include "stock/SplitBundle.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "goods/StockPosting.h"
#include "platform/db/JetText.h"
#include "platform/db/ReusedStatements.h"

#include <cmath>

namespace stock {

namespace {

// These two objects are the only instances handed out by KindOf and FindSplitBundleKind, so a kind
// can be recognised by its address, as Plan does. The fourth field keeps its default.
const SplitBundleKind kSplit{QStringLiteral("拆分"), -1, QStringLiteral("拆分")};
const SplitBundleKind kBundle{QStringLiteral("捆绑"), 1, QStringLiteral("捆绑")};

// Columns a new line copies from its stock row.
const QStringList kCopied{"编码", "型号", "名称", "规格", "品牌", "车型", "仓库", "单位", "产地", "代码", "分类", "分类代码"};
// Header columns a posted document keeps: what its stock moved, and the warehouse and date it
// moved under.
const QStringList kComposite{"供应商", "订货单号", "总数量", "小计", "供应商编号", "仓库", "日期"};

}  // namespace

QString SplitBundleKind::deleteQuestion(const QString& number) const {
    return QStringLiteral("是否确定删除当前'") + number + QStringLiteral("' ") + documentWord() + '?';
}

const SplitBundleKind& KindOf(bool bundle) { return bundle ? kBundle : kSplit; }

// Returns nullptr for an ordinary purchase type such as 进货, which Plan reports as Gone, the same
// as a missing document.
const SplitBundleKind* FindSplitBundleKind(const QString& type) {
    const QString t = type.trimmed();
    if (t == kSplit.type) return &kSplit;
    if (t == kBundle.type) return &kBundle;
    return nullptr;
}

// The order matters: Lines and the editor's store both select by this list, so a column inserted
// in the middle shifts every later grid position.
const QStringList& SplitBundle::LineColumns() {
    static const QStringList c{"编号", "总单编号", "编码",   "型号",   "名称",   "规格",   "品牌",
                               "车型", "发动机",   "产地",   "数量",   "单位",   "进货价", "分类",
                               "仓库", "代码",     "税率",   "含税单价", "库编号", "审核", "保质期",
                               "颜色", "备注",     "尺码定义", "分类代码"};
    return c;
}

const QStringList& SplitBundle::HeaderColumns() {
    static const QStringList c{"编号", "类型",   "采购单号", "日期",   "仓库",   "订货单号", "供应商",
                               "供应商编号", "总数量", "小计", "仓管员", "备注", "摘要", "入库"};
    return c;
}

db::Rows SplitBundle::Documents(db::Connection& car, const SplitQuery& q) {
    return car.query(QStringLiteral("SELECT %1 FROM 进库表 WHERE 类型=? AND 日期>=? AND 日期<=? ORDER BY 编号")
                         .arg(db::QuotedNames(goods::DocumentColumns())),
                     {KindOf(q.bundle).type, q.from, q.to});
}

// Plan and its bounds check walk the lines in this same 编号 order, so the line number in a refusal
// matches the row counted from the top here.
db::Rows SplitBundle::Lines(db::Connection& car, qint64 docId) {
    return car.query(QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号").arg(db::QuotedNames(LineColumns())),
                     {docId});
}

goods::AddedDocument SplitBundle::Add(bool bundle, const QString& warehouse, const QDate& day) {
    const SplitBundleKind& k = KindOf(bundle);
    return goods::AddDocument(k.type, k.counterRow, false, warehouse, day);
}

goods::DeleteOutcome SplitBundle::Delete(qint64 docId) {
    return goods::DeleteDocument(docId);
}

// ---- the editor ----

std::optional<db::FieldValues> SplitBundle::Header(db::Connection& car, qint64 docId) {
    return db::ReadRecord(car, {QStringLiteral("进库表"), QStringLiteral("编号"), docId}, HeaderColumns());
}

// The stored row is read first, because its 入库 decides which of the incoming columns may be
// written. The caller must supply 总数量 and 供应商编号 in `values` even when they are unchanged, since 小计
// is worked out from them.
HeaderSaved SplitBundle::SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) {
    HeaderSaved out;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT coalesce(入库,0), coalesce(小计,0) FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) {
        out.outcome = db::SaveOutcome::Gone;
        return out;
    }
    out.posted = StoredYes(h.rows[0][0]);
    // Until the save succeeds the result carries the stored 小计, so a failed save never reports the
    // new figure.
    out.subtotal = h.rows[0][1].toDouble();
    db::FieldValues kept;
    double qty = 0;
    qint64 composite = 0;
    for (const auto& [column, value] : values) {
        QVariant v = value;
        // The limit is applied before the posted test below, so an excessive figure raises the
        // error on a posted document too. 2.00004 is kept as 2.
        if (column == QStringLiteral("总数量")) v = qty = StoredQuantity(LimitedFigure(value.toDouble()));
        if (column == QStringLiteral("供应商编号")) composite = value.toLongLong();
        // An incoming 小计 is dropped in either state: an unposted document gets a fresh one below,
        // a posted one keeps the stored figure.
        if (column == QStringLiteral("小计") || (out.posted && kComposite.contains(column))) continue;
        kept.emplace_back(column, v);
    }
    double subtotal = out.subtotal;
    if (!out.posted) {
        // When the composite's row does not exist the scalar is invalid and reads as 0, so 小计
        // becomes 0. With 总数量 3 and 成本 12.5 it is 37.5.
        const QVariant cost = c.scalar(QStringLiteral("SELECT coalesce(成本,0) FROM 库存表 WHERE 编号=?"), {composite});
        subtotal = ShownAmount(qty * cost.toDouble());
        kept.emplace_back(QStringLiteral("小计"), subtotal);
    }
    out.outcome = db::SaveRecord(c, {QStringLiteral("进库表"), QStringLiteral("编号"), docId}, db::EditsOf(read, kept));
    if (out.outcome != db::SaveOutcome::Saved) return out;
    u.commit();
    out.subtotal = subtotal;
    return out;
}

// The checks run in the order gone, posted, no warehouse, and the first that fails is the status
// returned. The warehouse is demanded here already because Plan would refuse the document without
// it.
AddedLine SplitBundle::AddLine(qint64 docId, qint64 stockId) {
    AddedLine a;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 仓库, 入库 FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) {
        a.status = LineStatus::Gone;
        return a;
    }
    if (StoredYes(h.rows[0][1])) {
        a.status = LineStatus::Posted;
        return a;
    }
    if (ValueText(h.rows[0][0]).trimmed().isEmpty()) {
        a.status = LineStatus::NoWarehouse;
        return a;
    }
    // Copied from the stock row in the statement: a row gone meanwhile adds nothing.
    const QString copied = db::QuotedNames(kCopied);
    // One arg call fills both %1 places, which keeps the target and source column lists identical.
    // The first parameter is the document, the second the stock row.
    c.exec(QStringLiteral("INSERT INTO 进货明细 (总单编号, %1, 尺码定义, 税率, 数量, 进货价, 库编号) SELECT ?, %1, 定义编号, 17, 1, "
                          "Val(Format(coalesce(成本,0),'#####.#0')), 编号 FROM 库存表 WHERE 编号=?")
               .arg(copied),
           {docId, stockId});
    // Must directly follow the insert, as it counts the rows of the last statement.
    if (c.changes() == 0) {
        a.status = LineStatus::NoStock;
        return a;
    }
    a.lineId = c.lastInsertId();
    a.stockId = stockId;
    u.commit();
    return a;
}

LineStatus SplitBundle::DeleteLine(qint64 lineId, QString* name) {
    return goods::DeleteLine(lineId, name);
}

QString SplitBundle::StockLine(db::Connection& car, qint64 lineStockId, qint64 compositeId,
                               const QString& headerWarehouse, const QString& headerName) {
    // A figure that is not negative gets a blank where the minus sign would stand.
    const auto count = [](double qty) { return qty < 0 ? NumberText(qty) : ' ' + NumberText(qty); };
    const db::Rows line =
        car.query(QStringLiteral("SELECT 仓库, 名称, coalesce(数量,0) FROM 库存表 WHERE 编号=?"), {lineStockId});
    if (line.empty()) return {};
    QString text = '[' + ValueText(line.rows[0][0]) + QStringLiteral("]中<") + ValueText(line.rows[0][1]) +
                   QStringLiteral(">库存数为") + count(line.rows[0][2].toDouble());
    const QVariant composite = car.scalar(QStringLiteral("SELECT coalesce(数量,0) FROM 库存表 WHERE 编号=?"), {compositeId});
    // Tests for a row, not for a quantity: coalesce turns an empty 数量 into 0, which is still
    // shown, while a missing composite leaves the second half out.
    if (composite.isValid())
        text += QStringLiteral(" ;  [") + headerWarehouse + QStringLiteral("]中<") + headerName +
                QStringLiteral(">库存数为") + count(composite.toDouble());
    return text;
}

// ---- the posting ----

namespace {

// `value` in cents over the weights, the last share taking what the rounding leaves.
std::vector<double> shares(double value, const std::vector<double>& weights) {
    // 100 over three equal weights gives 33.33, 33.33 and 33.34, so the shares add up to the
    // value. Weights that are empty or total 0 give only zeros, so the caller has to choose
    // weights with a total.
    std::vector<double> out(weights.size(), 0);
    double total = 0;
    for (double w : weights) total += w;
    if (weights.empty() || NumbersEqual(total, 0)) return out;
    double given = 0;
    for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
        out[i] = CentAmount(value * weights[i] / total);
        given += out[i];
    }
    out.back() = CentAmount(value - given);
    return out;
}

// The first figure a posting moves that its field would refuse, as the refusal: the header's
// 总数量 (the composite named), then each unposted line's 数量, 进货价 and what it moves in all.
std::optional<QString> boundsRefusal(db::Connection& c, qint64 docId, const SplitBundleKind& kind) {
    // In these documents 供应商 holds the composite's name and 供应商编号 its stock row.
    const db::Rows h = c.query(QStringLiteral("SELECT coalesce(总数量,0), 供应商, (SELECT 编码 FROM 库存表 s WHERE "
                                              "s.编号=进库表.供应商编号) FROM 进库表 WHERE 编号=?"),
                               {docId});
    if (h.empty()) return std::nullopt;
    const double units = h.rows[0][0].toDouble();
    if (auto refused = LineFiguresRefusal(0, ValueText(h.rows[0][2]), ValueText(h.rows[0][1]),
                                          {{kind.quantityCaption(), units, QuantityBounds(0)}}))
        return refused;
    const db::Rows lines = c.query(QStringLiteral("SELECT 编码, 名称, coalesce(数量,0), coalesce(进货价,0), coalesce(审核,0) "
                                                  "FROM 进货明细 WHERE 总单编号=? ORDER BY 编号"),
                                   {docId});
    for (std::size_t i = 0; i < lines.rows.size(); ++i) {
        const auto& l = lines.rows[i];
        // A skipped line moves nothing, so its figures are not tested, but it still counts in the
        // line number.
        if (StoredYes(l[4])) continue;
        const double qty = l[2].toDouble();
        // The product is tested as well because two acceptable figures can multiply into one that
        // is not: 20000 units of 10000 each move 200000000.
        if (auto refused = LineFiguresRefusal(int(i) + 1, ValueText(l[0]), ValueText(l[1]),
                                              {{QStringLiteral("数量"), qty, QuantityBounds(1)},
                                               {QStringLiteral("进货价"), l[3].toDouble(), kPriceBounds},
                                               {kind.word + QStringLiteral("数量"), units * qty, QuantityBounds(0)}}))
            return refused;
    }
    return std::nullopt;
}

QString shortMessage(const QString& name, double stock, const QString& unit, const SplitBundleKind& kind) {
    return u'\'' + name + QStringLiteral("当前库存只有") + NumberText(stock) + unit + QStringLiteral(",不能") + kind.word + u'!';
}

}  // namespace

// Plans in two passes: the rows taken from alone, to learn the value they give up, then the whole
// run with that value as receipt prices.
SplitPlan SplitBundle::Plan(db::Connection& c, qint64 docId) {
    SplitPlan p;
    const db::Rows h = c.query(QStringLiteral("SELECT 类型, 仓库, 供应商, coalesce(供应商编号,0), coalesce(总数量,0), "
                                              "coalesce(入库,0), (SELECT count(*) FROM 库存表 s WHERE s.编号=进库表.供应商编号), "
                                              "(SELECT 单位 FROM 库存表 s WHERE s.编号=进库表.供应商编号) "
                                              "FROM 进库表 WHERE 编号=?"),
                               {docId});
    const SplitBundleKind* kind = h.empty() ? nullptr : FindSplitBundleKind(ValueText(h.rows[0][0]));
    if (!kind) {
        p.status = SplitStatus::Gone;
        return p;
    }
    // Comes before the other checks, so a document that also lacks a warehouse or is already
    // posted is reported as out of bounds.
    if (std::optional<QString> refused = boundsRefusal(c, docId, *kind)) {
        p.status = SplitStatus::OutOfBounds;
        p.message = *refused;
        return p;
    }
    const auto& r = h.rows[0];
    p.bundle = kind == &KindOf(true);
    const QString warehouse = ValueText(r[1]);
    // The lines with their stock rows (none: gone), in one read.
    const db::Rows lines = c.query(QStringLiteral("SELECT l.编号, l.库编号, coalesce(l.数量,0), coalesce(l.审核,0), l.名称, "
                                                  "l.仓库, s.编号, coalesce(s.成本,0), s.名称, s.单位 FROM 进货明细 l "
                                                  "LEFT JOIN 库存表 s ON s.编号=l.库编号 WHERE l.总单编号=? ORDER BY l.编号"),
                                   {docId});
    // Empties the moves and the posting, so a refused plan holds nothing that could be written.
    const auto refuse = [&](SplitStatus s, const QString& message) {
        p.status = s;
        p.message = message;
        p.moves.clear();
        p.posting = {};
        return p;
    };
    if (lines.empty()) return refuse(SplitStatus::NoGoods, goods::kNoGoodsMessage);
    if (warehouse.trimmed().isEmpty()) return refuse(SplitStatus::NoWarehouse, goods::kNoWarehouseMessage);
    if (StoredYes(r[5])) return refuse(SplitStatus::AlreadyPosted, {});
    if (r[6].toInt() == 0) return refuse(SplitStatus::MissingRow, goods::MissingRowMessage(ValueText(r[2]), warehouse));
    const double units = r[4].toDouble();

    // The rows it takes from go first, so what they give is known before it is put in.
    goods::Movement composite;
    composite.stockId = r[3].toLongLong();
    composite.name = ValueText(r[2]).trimmed();
    composite.unit = ValueText(r[7]).trimmed();
    composite.qty = kind->compositeSign * units;
    // The side put into is a receipt, whose price is filled in further down; the side taken from
    // goes out at its own cost.
    composite.rule = p.bundle ? goods::MoveRule::Receipt : goods::MoveRule::AtCost;
    std::vector<goods::Movement> components;
    std::vector<double> weights, quantities;  // of each component put in: its worth at its cost as read, its quantity
    for (const auto& l : lines.rows) {
        if (StoredYes(l[3])) continue;
        // The left join keeps a line whose stock row is gone, with an empty s.编号. An inner join
        // would drop it and the document would post without that component.
        if (l[6].isNull()) {
            const QString where = ValueText(l[5]).trimmed().isEmpty() ? warehouse : ValueText(l[5]);
            return refuse(SplitStatus::MissingRow, goods::MissingRowMessage(ValueText(l[4]), where));
        }
        goods::Movement m;
        m.lineId = l[0].toLongLong();
        m.stockId = l[1].toLongLong();
        m.name = ValueText(l[8]).trimmed();
        m.unit = ValueText(l[9]).trimmed();
        // With 总数量 5 and a line of 2, a split moves the component by +10 and a bundle by -10.
        m.qty = -kind->compositeSign * units * l[2].toDouble();
        m.rule = p.bundle ? goods::MoveRule::AtCost : goods::MoveRule::Receipt;
        weights.push_back(std::abs(m.qty) * l[7].toDouble());
        quantities.push_back(std::abs(m.qty));
        components.push_back(m);
    }
    std::vector<goods::Movement> run;
    if (!p.bundle) run.push_back(composite);
    run.insert(run.end(), components.begin(), components.end());
    if (p.bundle) run.push_back(composite);
    for (goods::Movement& m : run) {
        m.warehouse = warehouse;
        m.cutToStock = false;
        m.mayGoNegative = true;  // nothing is held at 0: a row short of what it gives refuses the posting
    }

    // The rows taken from first, alone: whether they hold it and what they give.
    const std::size_t taking = p.bundle ? components.size() : 1;
    double given = 0;
    for (const goods::PlannedMove& m : goods::StockPosting::Plan(c, {run.begin(), run.begin() + long(taking)}).moves) {
        // Only a row that really goes down is checked: holding 4 and giving 5 refuses the whole
        // posting.
        if (CompareNumbers(m.qty, 0) < 0 && !AtLeast(m.readQty, -m.qty))
            return refuse(SplitStatus::ShortStock, shortMessage(m.move.name, m.readQty, m.move.unit, *kind));
        // A row worth 200 before and 150 after gives 50.
        given += m.readValue - m.newValue;
    }
    // What left the rows taken from enters the rows put in: by their worth at cost, else by quantity.
    const std::vector<double> in = p.bundle ? std::vector<double>{units} : quantities;
    std::vector<double> by = p.bundle ? std::vector<double>{1} : weights;
    double worth = 0;
    for (double x : by) worth += x;
    // Components that all cost 0 would otherwise receive no value. Splitting 30 over quantities 2
    // and 4 then gives 10 and 20.
    if (NumbersEqual(worth, 0)) by = in;
    const std::vector<double> value = shares(CentAmount(given), by);
    std::size_t k = 0;
    for (goods::Movement& m : run) {
        // k counts receipts only, in the same order as `in` and `value`, so the rows that give
        // must not advance it.
        if (m.rule != goods::MoveRule::Receipt) continue;
        // Left unrounded so that quantity times price returns the share: 10 over 3 units is
        // 3.333..., not 3.33.
        m.price = NumbersEqual(in[k], 0) ? 0 : value[k] / in[k];  // a receipt of that value
        ++k;
    }
    // Only this second pass is kept, and it covers the rows taken from again together with the
    // priced receipts.
    p.posting = goods::StockPosting::Plan(c, run);
    for (const goods::PlannedMove& m : p.posting.moves)
        p.moves.push_back({m.move.stockId, m.move.lineId, StoredQuantity(m.newQty - m.readQty),
                           CentAmount(m.newValue - m.readValue)});
    return p;
}

// Opening the unit of work before planning lets a repeated call see the stored 入库 and return
// AlreadyPosted without moving stock twice.
SplitPlan SplitBundle::Post(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    db::ReusedStatements reuse(c);  // one statement for every component's read and write
    SplitPlan p = Plan(c, docId);
    if (!p.done()) return p;
    goods::StockPosting::Write(c, p.posting);
    // Committed together with the movements; if it were stored separately, a failure between the
    // two could leave moved stock on a document still open to posting.
    c.exec(QStringLiteral("UPDATE 进库表 SET 入库=1 WHERE 编号=?"), {docId});
    u.commit();
    return p;
}

}  // namespace stock
