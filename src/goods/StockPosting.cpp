#include "goods/StockPosting.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"

#include <algorithm>
#include <map>
#include <set>

namespace goods {

namespace {

QString table(const QString& schema) { return schema + QStringLiteral(".库存表"); }

// A stock row as the run sees it while it plans: read once, then moved by each movement.
struct RowState {
    qint64 id = 0;
    double qty = 0, value = 0, cost = 0;
    double stock = 0;      // 数量 as read
    double remaining = 0;  // the stock less every movement taken back so far, not held at 0
    const Movement* first = nullptr;  // the first movement of the row, for the reversal's refusal
    std::size_t order = 0;            // when the run first met it
};

// Rows by 编码 and warehouse, the first in the order of entry, each read once per plan.
class RowCache {
public:
    RowCache(db::Connection& c, const QString& schema) : c_(c), schema_(schema) {}

    RowState* find(const QString& code, const QString& warehouse) {
        const auto key = std::make_pair(code, warehouse);
        auto it = byKey_.find(key);
        if (it == byKey_.end()) {
            // Only the figures a movement needs: a posting reads many rows in its short transaction.
            const db::Rows r = c_.query(QStringLiteral("SELECT 编号, coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) "
                                                       "FROM %1 WHERE 编码=? AND 仓库=? ORDER BY 编号 LIMIT 1")
                                            .arg(table(schema_)),
                                        {code, warehouse});
            qint64 id = 0;
            if (!r.empty()) {
                const auto& v = r.rows[0];
                id = v[0].toLongLong();
                const double qty = v[1].toDouble();
                rows_.emplace(id, RowState{id, qty, v[2].toDouble(), v[3].toDouble(), qty, qty, nullptr, rows_.size()});
            }
            it = byKey_.emplace(key, id).first;
        }
        return it->second == 0 ? nullptr : &rows_.at(it->second);
    }
    // The rows of these 编号 read in one go; each counts as met when a movement first finds it.
    void preload(const std::vector<qint64>& ids) {
        constexpr std::size_t kChunk = 500;
        for (std::size_t from = 0; from < ids.size(); from += kChunk) {
            const std::size_t n = std::min(kChunk, ids.size() - from);
            db::Params params(ids.begin() + long(from), ids.begin() + long(from + n));
            QStringList marks;
            for (std::size_t i = 0; i < n; ++i) marks << QStringLiteral("?");
            const db::Rows r = c_.query(QStringLiteral("SELECT 编号, coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) FROM %1 "
                                                       "WHERE 编号 IN (%2)")
                                            .arg(table(schema_), marks.join(',')),
                                        params);
            for (const auto& v : r.rows)
                read_.emplace(v[0].toLongLong(), std::array<double, 3>{v[1].toDouble(), v[2].toDouble(), v[3].toDouble()});
            for (std::size_t i = from; i < from + n; ++i) known_.insert(ids[i]);
        }
    }
    // A row by its 编号, read once per plan.
    RowState* find(qint64 id) {
        auto it = rows_.find(id);
        if (it != rows_.end()) return &it->second;
        if (known_.count(id)) {
            const auto got = read_.find(id);
            if (got == read_.end()) return nullptr;
            const auto& [qty, value, cost] = got->second;
            return &rows_.emplace(id, RowState{id, qty, value, cost, qty, qty, nullptr, rows_.size()}).first->second;
        }
        const db::Rows r = c_.query(
            QStringLiteral("SELECT coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) FROM %1 WHERE 编号=?").arg(table(schema_)),
            {id});
        if (r.empty()) return nullptr;
        const auto& v = r.rows[0];
        const double qty = v[0].toDouble();
        return &rows_.emplace(id, RowState{id, qty, v[1].toDouble(), v[2].toDouble(), qty, qty, nullptr, rows_.size()})
                    .first->second;
    }
    // A row the run adds, numbered below 0: empty, at the cost of the row it copies.
    RowState* add(const QString& code, const QString& warehouse, const RowState& copied) {
        const qint64 id = --added_;
        rows_.emplace(id, RowState{id, 0, 0, copied.cost, 0, 0, nullptr, rows_.size()});
        byKey_[std::make_pair(code, warehouse)] = id;
        return &rows_.at(id);
    }
    // The first row, in the order the run met them, that a reversal would take below 0.
    const RowState* shortest() const {
        const RowState* failing = nullptr;
        for (const auto& [id, row] : rows_)
            if (row.first && CompareNumbers(row.remaining, 0) < 0 && (!failing || row.order < failing->order))
                failing = &row;
        return failing;
    }

private:
    db::Connection& c_;
    QString schema_;
    std::map<std::pair<QString, QString>, qint64> byKey_;
    std::map<qint64, RowState> rows_;
    std::set<qint64> known_;                        // preloaded, found or not
    std::map<qint64, std::array<double, 3>> read_;  // preloaded: 数量, 金额, 成本
    qint64 added_ = 0;
};

bool below(double a, double b) { return CompareNumbers(a, b) < 0; }

bool sameOptional(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || NumbersEqual(*a, *b));
}

bool sameMovement(const Movement& a, const Movement& b) {
    return a.lineId == b.lineId && a.code.trimmed() == b.code.trimmed() && a.warehouse == b.warehouse &&
           a.target.trimmed() == b.target.trimmed() && NumbersEqual(a.qty, b.qty) && NumbersEqual(a.price, b.price) &&
           a.rule == b.rule && a.reverse == b.reverse && a.cutToStock == b.cutToStock && a.name == b.name &&
           a.unit == b.unit && a.stockId == b.stockId && a.mayGoNegative == b.mayGoNegative &&
           a.holdWhenShort == b.holdWhenShort && sameOptional(a.agreedStock, b.agreedStock) &&
           sameOptional(a.takenValue, b.takenValue);
}

// The shown plan was made of this very run.
bool madeOf(const PostingPlan& plan, const std::vector<Movement>& run) {
    if (plan.moves.size() != run.size()) return false;
    for (std::size_t i = 0; i < run.size(); ++i)
        if (!sameMovement(plan.moves[i].move, run[i])) return false;
    return true;
}

void setPrices(PlannedMove& m, double cost) {
    const auto p = MarkedUpPrices(cost);
    m.wholesale = p[0];
    m.agent = p[1];
    m.retail = p[2];
    m.pricesChanged = true;
}

// A new row for the goods item of `src` in another warehouse: every column but 编号, 数量 and
// 金额, the warehouse and the `fresh` values replacing the source's.
ItemColumns copiedColumns(const StockRow& src, const QString& warehouse, const ItemColumns& fresh = {}) {
    ItemColumns columns;
    for (const QString& col : ItemColumnNames()) {
        if (!src.values.contains(col)) continue;
        QVariant v = col == QStringLiteral("仓库") ? QVariant(warehouse) : src.values.value(col);
        for (const auto& [name, value] : fresh)
            if (name == col) v = value;
        columns.emplace_back(col, v);
    }
    return columns;
}

void applyFigures(PlannedMove& m, const RowFigures& f) {
    m.newValue = f.value;
    if (f.costChanged) {
        m.newCost = f.cost;
        m.costChanged = true;
        setPrices(m, f.cost);
    }
}

}  // namespace

QString CutMessage(const QString& name, double stock, const QString& unit) {
    return '\'' + name + QStringLiteral("当前库存只有") + NumberText(stock) + unit + QStringLiteral(",系统修改了出库数量!");
}

QString MissingRowMessage(const QString& name, const QString& warehouse) {
    return '\'' + name + QStringLiteral("'在") + warehouse + QStringLiteral("中没有库存记录,不能入库!");
}

QString ShortForReversalMessage(const QString& name, double stock, const QString& unit) {
    return '<' + name + QStringLiteral(">库存只有") + NumberText(stock) + unit + QStringLiteral(",不能进行反入库功能!");
}

std::array<double, 3> MarkedUpPrices(double cost) {
    std::array<double, 3> p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = CentAmount(cost + cost * PriceRates[i] / 100);
    return p;
}

RowFigures ReceiptFigures(double value, double cost, double newQty, double qty, double price) {
    if (NumbersEqual(value, 0)) {
        // The earlier pieces counted nothing: the row takes the line's value and price.
        if (NumbersEqual(price, 0)) return {CentAmount(qty * price), cost, false};
        return {CentAmount(qty * price), CentAmount(price), true};
    }
    if (CompareNumbers(qty, 0) > 0) {
        const double v = CentAmount(value + qty * price);
        if (NumbersEqual(newQty, 0)) return {v, cost, false};
        return {v, CentAmount(v / newQty), true};
    }
    return {CentAmount(value + qty * cost), cost, false};  // goods out leave at the unit cost
}

RowFigures ReceiptReversalFigures(double value, double cost, double newQty, double qty, double price) {
    if (NumbersEqual(value, 0)) return {value, cost, false};
    if (CompareNumbers(qty, 0) <= 0) return {CentAmount(value - qty * cost), cost, false};
    double w = value - qty * price;
    if (below(w, 0)) w = 0;
    const double v = CentAmount(w);
    if (NumbersEqual(newQty, 0)) return {v, cost, false};
    return {v, CentAmount(v / newQty), true};
}

RowFigures GiftInFigures(double value, double cost, double newQty) {
    if (NumbersEqual(value, 0)) return {value, 0, true};
    if (NumbersEqual(newQty, 0)) return {value, cost, false};
    return {value, CentAmount(value / newQty), true};
}

PostingPlan StockPosting::Plan(db::Connection& c, const std::vector<Movement>& run, const QString& schema) {
    PostingPlan plan;
    RowCache rows(c, schema);
    std::vector<qint64> ids;
    for (const Movement& mv : run)
        if (mv.stockId != 0) ids.push_back(mv.stockId);
    if (ids.size() > 1) rows.preload(ids);
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Movement& mv = run[i];
        PlannedMove m;
        m.move = mv;
        m.index = i;
        // What no field takes never posts: a quantity or price beyond 99999999.99 is an overflow.
        m.qty = StoredQuantity(LimitedFigure(mv.qty));
        LimitedFigure(mv.price);
        const QString code = mv.code.trimmed();
        RowState* row = mv.stockId != 0 ? rows.find(mv.stockId) : rows.find(code, mv.warehouse);
        if (!row) {
            // A reversal passes such a line over without a word: it stays posted.
            ++plan.missing;
            if (!mv.reverse) plan.messages << MissingRowMessage(mv.name, mv.warehouse);
            plan.moves.push_back(m);
            continue;
        }
        const bool transfer = mv.rule == MoveRule::Transfer;
        // A transfer's receiving row, looked up before the source moves.
        RowState* target = nullptr;
        if (transfer && !mv.target.trimmed().isEmpty()) {
            target = rows.find(code, mv.target.trimmed());
            if (!target && mv.reverse) {
                ++plan.missing;
                plan.moves.push_back(m);
                continue;
            }
        }
        if (mv.reverse) {
            // The reversal's test: what every line taken back leaves, per row (a transfer's, its target).
            RowState* tested = transfer ? target : row;
            if (tested) {
                if (!tested->first) tested->first = &mv;
                tested->remaining -= mv.qty;
            }
        }
        m.stockId = row->id;
        m.readQty = row->qty;
        m.readValue = row->value;
        m.readCost = row->cost;
        m.newCost = row->cost;
        const double s = row->qty;
        // The quantity the stock row moves by: goods in are +, goods out -.
        double delta = transfer ? -m.qty : m.qty;
        if (mv.reverse) delta = -delta;
        if (!mv.reverse && mv.holdWhenShort && CompareNumbers(delta, 0) < 0 && below(s + delta, 0)) {
            if (mv.agreedStock && CompareNumbers(s, 0) > 0 && NumbersEqual(*mv.agreedStock, s)) {
                delta = -s;
                m.qty = transfer ? s : -s;
                m.cut = true;
            } else {
                m.held = true;  // the row stays as it is for the movements after it
                plan.moves.push_back(m);
                continue;
            }
        }
        if (!mv.reverse && mv.cutToStock && CompareNumbers(delta, 0) < 0 && below(s + delta, 0)) {
            const double left = below(s, 0) ? 0 : s;
            delta = -left;
            m.qty = transfer ? left : -left;
            m.cut = true;
            plan.messages << CutMessage(mv.name, s, mv.unit);
        }
        double n = StoredQuantity(s + delta);
        const bool heldAtZero = below(n, 0) && !mv.mayGoNegative;
        if (heldAtZero) n = 0;
        m.newQty = n;
        m.newValue = row->value;
        const double q = m.qty;
        switch (mv.rule) {
        case MoveRule::Receipt:
            applyFigures(m, mv.reverse ? ReceiptReversalFigures(row->value, row->cost, n, q, mv.price)
                                       : ReceiptFigures(row->value, row->cost, n, q, mv.price));
            break;
        case MoveRule::GiftIn: applyFigures(m, GiftInFigures(row->value, row->cost, n)); break;
        case MoveRule::QuantityOnly: break;
        case MoveRule::AtCost: {
            // Goods out beyond the stock take no value: only what the quantity really lost leaves at cost.
            double moved = delta;
            if (CompareNumbers(delta, 0) < 0 && below(s + delta, 0) && !mv.mayGoNegative) moved = below(s, 0) ? 0 : -s;
            if (mv.reverse && mv.takenValue)
                m.newValue = CentAmount(row->value + *mv.takenValue);
            else
                m.newValue = AtCostValue(row->value, moved, row->cost);
            break;
        }
        case MoveRule::Transfer:
            // Out of the source (or back into it) at its cost.
            m.newValue = CentAmount(row->value + delta * row->cost);
            break;
        }
        // No pieces, no value: what came in filled the row's shortfall, whatever the kind.
        if (heldAtZero) m.newValue = 0;
        row->qty = m.newQty;
        row->value = m.newValue;
        row->cost = m.newCost;
        if (transfer && !mv.target.trimmed().isEmpty()) {
            if (!target) {
                target = rows.add(code, mv.target.trimmed(), *row);
                ++plan.newRows;
            }
            m.targetId = target->id;
            m.targetReadQty = target->qty;
            m.targetReadValue = target->value;
            const double in = -delta;  // what left the source enters the target
            const double tq = StoredQuantity(target->qty + in);
            m.targetQty = below(tq, 0) ? 0 : tq;
            m.targetValue = below(tq, 0) ? 0 : CentAmount(target->value + in * target->cost);
            target->qty = m.targetQty;
            target->value = m.targetValue;
        }
        plan.moves.push_back(m);
    }
    if (const RowState* failing = rows.shortest())
        plan.shortage = ShortForReversalMessage(failing->first->name, failing->stock, failing->first->unit);
    return plan;
}

bool StockPosting::StillHolds(db::Connection& c, const PostingPlan& plan, const QString& schema) {
    std::map<qint64, bool> seen;
    const auto same = [&](qint64 id, double qty, double value, std::optional<double> cost) {
        if (id <= 0 || seen.count(id)) return true;
        seen[id] = true;
        const db::Rows r = c.query(
            QStringLiteral("SELECT coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) FROM %1 WHERE 编号=?").arg(table(schema)),
            {id});
        if (r.empty()) return false;
        return NumbersEqual(r.rows[0][0].toDouble(), qty) && NumbersEqual(r.rows[0][1].toDouble(), value) &&
               (!cost || NumbersEqual(r.rows[0][2].toDouble(), *cost));
    };
    for (const PlannedMove& m : plan.moves) {
        if (!m.done()) continue;
        if (!same(m.stockId, m.readQty, m.readValue, m.readCost)) return false;
        if (!same(m.targetId, m.targetReadQty, m.targetReadValue, std::nullopt)) return false;
    }
    return true;
}

PostingPlan StockPosting::Apply(db::Connection& c, const std::vector<Movement>& run, const PostingPlan* shown, const QString& schema) {
    // The caller's transaction holds the write lock: what this plan reads stays so until it commits.
    const bool holds = shown && madeOf(*shown, run) && StillHolds(c, *shown, schema);
    PostingPlan plan = holds ? *shown : Plan(c, run, schema);
    Write(c, plan, schema);
    return plan;
}

void StockPosting::Write(db::Connection& c, PostingPlan& plan, const QString& schema) {
    std::map<qint64, qint64> addedIds;  // the run's new rows: their numbers below 0 -> 编号
    for (const PlannedMove& m : plan.moves) {
        if (!m.done()) continue;
        const std::optional<PricedAt> prices =
            m.pricesChanged ? std::optional(PricedAt{m.newCost, m.wholesale, m.agent, m.retail}) : std::nullopt;
        SetStockFigures(c, m.stockId, m.newQty, m.newValue, prices, schema);
        if (m.targetId == 0) continue;
        qint64 target = m.targetId;
        if (target < 0) {
            auto it = addedIds.find(target);
            if (it == addedIds.end()) {
                // A copy of the source row as it now stands.
                const std::optional<StockRow> src = FindItem(c, m.stockId, schema);
                const ItemColumns columns = src ? copiedColumns(*src, m.move.target.trimmed()) : ItemColumns{};
                it = addedIds.emplace(target, AddItem(c, columns, schema).id).first;
            }
            target = it->second;
        }
        SetStockFigures(c, target, m.targetQty, m.targetValue, std::nullopt, schema);
    }
    // Later readers of the plan see the rows' real numbers.
    for (PlannedMove& m : plan.moves)
        if (m.targetId < 0 && addedIds.count(m.targetId)) m.targetId = addedIds[m.targetId];
}

std::optional<QString> StockPosting::ReversalShortage(db::Connection& c, const std::vector<Movement>& run,
                                                      const QString& schema) {
    return Plan(c, run, schema).shortage;
}

SaveResult StockPosting::SetOpening(qint64 id, double qty, double cost, const StockRow& asRead) {
    db::UnitOfWork u(CarDbPath());
    const SaveResult r = SetOpeningStock(u.db(), id, qty, cost, asRead);
    if (r != SaveResult::Saved) return r;
    u.commit();
    return r;
}

StockPosting::Copy StockPosting::CopyToWarehouse(qint64 id, const QString& warehouse) {
    // The check and the insert under one write lock: two workstations copying at once add one row.
    db::UnitOfWork u(CarDbPath());
    const std::optional<StockRow> src = FindItem(u.db(), id);
    if (!src) return {};
    if (const auto there = FindItemExactly(u.db(), src->text(QStringLiteral("编码")), src->text(QStringLiteral("名称")), warehouse))
        return {Copy::Outcome::Exists, there->id()};
    // 数量 and 金额 start at the table's 0, never at the source's value.
    const ItemColumns columns = copiedColumns(*src, warehouse,
                                              {{QStringLiteral("成本"), 0.0},
                                               {QStringLiteral("上期结余"), 0.0},
                                               {QStringLiteral("盘盈数"), 0.0},
                                               {QStringLiteral("盘存日期"), QVariant()}});
    const AddedItem added = AddItem(u.db(), columns);
    u.commit();
    return {Copy::Outcome::Added, added.id};
}

}  // namespace goods
