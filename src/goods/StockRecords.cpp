/*
 * Builds and runs the SQL that reads and changes the rows of 库存表. Functions that take a connection
 * work on it, so several can share the caller's transaction; those without one open CarDbPath
 * themselves. Column names from a caller are checked before they enter a statement, while values
 * are bound to "?" marks and must stay in the same order as the marks. Ordinary edits cannot touch
 * 数量 or 金额; the movement functions change these together with the cost and prices that depend on
 * them. Some movements compute inside the UPDATE, others read first and write back, and the latter
 * rely on the caller's transaction to keep the row still in between.
 */
#include "goods/StockRecords.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"

#include <algorithm>
#include <stdexcept>

namespace goods {
namespace {

const QString kCounter = QStringLiteral("库存商品编号");

// The schema goes into the statement unquoted, so it must be a plain schema name: "main" gives
// main.库存表.
QString table(const QString& schema) { return schema + QStringLiteral(".库存表"); }

// A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
// "a""b".
QString quoted(const QString& column) {
    QString s = column;
    s.replace('"', QStringLiteral("\"\""));
    return '"' + s + '"';
}

// A column name goes into the statement itself, so only the table's own names pass.
void requireItemColumn(const QString& column) {
    // The match is exact. 编号, 数量 and 金额 are not in the list, so they are refused here like an
    // unknown name.
    if (!ItemColumnNames().contains(column))
        throw std::invalid_argument(("库存表: column not writable here: " + column).toStdString());
}

// Looks at row 0 only, so a query that can match several rows must bring its own ORDER BY. Names
// and values are paired by position, and a Null stays a Null in the map.
std::optional<StockRow> firstRow(const db::Rows& r) {
    if (r.empty()) return std::nullopt;
    StockRow row;
    for (int i = 0; i < r.columns.size(); ++i) row.values.insert(r.columns[i], r.rows[0][std::size_t(i)]);
    return row;
}

// The value as the file holds it, so a typed value compares with the one read.
QVariant stored(const QVariant& v) {
    // Dates and times become ISO-style text without milliseconds, and a Bool becomes 1.0 or 0.0.
    // Without this an unchanged date would differ in type from the text that was read and could
    // pass for an edit.
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v;
    }
}

// Prices and values at the cent as the "#####.#0" mask shows them: an exact half away from zero.
double price(double cost, double rate) { return MaskRounded(cost + cost * rate / 100, 2); }

// A text column equal to `value` letter for letter: the column's own (case-blind) test first, so
// its index serves, then the exact one. The empty text also finds a Null.
void exactly(QStringList& where, db::Params& values, const QString& column, const QString& value) {
    // This branch adds a condition without a "?", so it must not push a value either; one too many
    // would shift the values of the columns that follow.
    if (value.isEmpty()) {
        where << QStringLiteral("coalesce(%1,'')=''").arg(column);
        return;
    }
    where << QStringLiteral("%1=? AND %1=? COLLATE BINARY").arg(column);
    // Pushed twice because the condition has two "?" marks, one for each comparison.
    values.push_back(value);
    values.push_back(value);
}

}  // namespace

// A column missing from the row also reads as "", so a misspelt name shows up as an empty text and
// not as an error.
QString StockRow::text(const QString& column) const {
    const QVariant v = values.value(column);
    return v.isNull() ? QString() : ValueText(v);
}

// Reads 0 for a missing column and for text that is not a number, as well as for a Null.
double StockRow::number(const QString& column) const {
    const QVariant v = values.value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Values are appended in the order of the conditions, which is the order their "?" marks take in
// the clause. Code that fills `conditions` directly has to keep the two lists in step itself.
ItemFilter& ItemFilter::where(const QString& condition, const db::Params& bound) {
    conditions << condition;
    values.insert(values.end(), bound.begin(), bound.end());
    return *this;
}

// Each condition gets its own parentheses so that an OR stays inside it: "a OR b" and "c" give (a
// OR b) AND (c).
QString ItemFilter::whereClause() const {
    if (conditions.isEmpty()) return {};
    return QStringLiteral(" WHERE (") + conditions.join(QStringLiteral(") AND (")) + ')';
}

// The order text enters the statement as it stands, so it must be column names from the program
// and never typed input.
QString ItemFilter::orderClause() const {
    // 编号 last, so rows equal in the order keep the order of entry.
    return order.trimmed().isEmpty() ? QStringLiteral(" ORDER BY 编号")
                                     : QStringLiteral(" ORDER BY ") + order + QStringLiteral(", 编号");
}

// Doubles as the guard for names placed in statements. Adding 数量 or 金额 here would let AddItem and
// SaveItem write them without a stock movement. 成本 and the prices are listed, so a plain save can
// change them while 金额 stays.
const QStringList& ItemColumnNames() {
    static const QStringList names{
        "编码", "型号", "名称", "规格", "代码", "库位", "条形码", "车型", "颜色", "产地", "品牌", "单位",
        "分类", "分类代码", "仓库", "成本", "批发价", "代理价", "另售价", "上限", "下限", "数量提成额",
        "营业额提成率", "毛利提成率", "是否特价", "特价期限", "特价", "特价开始日期", "特价结束日期",
        "特价开始时间", "特价结束时间", "进货价", "税率", "发动机", "定义编号", "定义名称", "实际数量",
        "盘盈数", "盘盈额", "盘存日期", "上期结余"};
    return names;
}

// ---- finding ----

std::optional<StockRow> FindItem(db::Connection& c, qint64 id, const QString& schema) {
    return firstRow(c.query(QStringLiteral("SELECT * FROM %1 WHERE 编号=?").arg(table(schema)), {id}));
}

std::optional<StockRow> FindItem(qint64 id) {
    auto c = db::Connection::open(CarDbPath());
    return FindItem(*c, id);
}

std::optional<StockRow> FindItem(db::Connection& c, const QString& code, const QString& warehouse,
                                 const QString& schema) {
    // Compares by the columns' own rules, unlike FindItemExactly, and a Null 仓库 does not match an
    // empty `warehouse`. Of several matches the lowest 编号 wins.
    return firstRow(c.query(
        QStringLiteral("SELECT * FROM %1 WHERE 编码=? AND 仓库=? ORDER BY 编号 LIMIT 1").arg(table(schema)),
        {code, warehouse}));
}

std::optional<StockRow> FindItem(const QString& code, const QString& warehouse) {
    auto c = db::Connection::open(CarDbPath());
    return FindItem(*c, code, warehouse);
}

std::optional<StockRow> FindItemExactly(db::Connection& c, const QString& code, const QString& name,
                                        const QString& warehouse, const QString& schema) {
    QStringList where;
    db::Params values;
    // Each call adds its condition and its values together, so the order of these three calls sets
    // the order of both.
    exactly(where, values, QStringLiteral("编码"), code);
    exactly(where, values, QStringLiteral("名称"), name);
    exactly(where, values, QStringLiteral("仓库"), warehouse);
    return firstRow(c.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY 编号 LIMIT 1").arg(table(schema), where.join(" AND ")), values));
}

std::optional<StockRow> FindItemExactly(const QString& code, const QString& name, const QString& warehouse) {
    auto c = db::Connection::open(CarDbPath());
    return FindItemExactly(*c, code, name, warehouse);
}

std::optional<StockRow> FindFirstItem(db::Connection& c, const QString& code, const QString& schema) {
    return firstRow(
        c.query(QStringLiteral("SELECT * FROM %1 WHERE 编码=? ORDER BY 编号 LIMIT 1").arg(table(schema)), {code}));
}

// The ids are a snapshot: a row may be deleted before the caller reaches it, and FindItem then
// returns nothing.
std::vector<qint64> ItemIds(const ItemFilter& filter) {
    auto c = db::Connection::open(CarDbPath());
    const db::Rows r =
        c->query(QStringLiteral("SELECT 编号 FROM 库存表") + filter.whereClause() + filter.orderClause(), filter.values);
    std::vector<qint64> ids;
    ids.reserve(r.size());
    for (const auto& row : r.rows) ids.push_back(row[0].toLongLong());
    return ids;
}

bool CodeTaken(const ItemFilter& filter, const QString& code, qint64 exceptId, const QString& warehouse) {
    // Works on a copy so the caller's filter stays as it was. The added conditions follow the
    // filter's own, and so do their values.
    ItemFilter f = filter;
    f.where(QStringLiteral("编码=?"), {code.trimmed()});
    // Leaves out the row being edited, which would otherwise collide with its own code.
    f.where(QStringLiteral("编号<>?"), {exceptId});
    if (!warehouse.isEmpty()) f.where(QStringLiteral("仓库=?"), {warehouse});
    auto c = db::Connection::open(CarDbPath());
    return !c->query(QStringLiteral("SELECT 1 FROM 库存表") + f.whereClause() + QStringLiteral(" LIMIT 1"), f.values)
                .empty();
}

// ---- adding ----

AddedItem AddItem(db::Connection& c, const ItemColumns& columns, const QString& schema) {
    QStringList names, marks;
    db::Params values;
    QString code;
    bool hasCode = false;
    for (const auto& [column, value] : columns) {
        // Checked before the name is put into the statement text; a refused column throws before
        // anything is written.
        requireItemColumn(column);
        if (column == QStringLiteral("编码")) {
            hasCode = true;
            code = value.toString();
        }
        names << quoted(column);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    // Also catches an empty `columns`, which would otherwise give an INSERT with no column names.
    if (!hasCode) throw std::invalid_argument("库存表: a row added inside a transaction needs its 编码");
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table(schema), names.join(','), marks.join(',')),
           values);
    // The id belongs to the latest insert on this connection, so it has to be read before another
    // insert runs on it.
    return {c.lastInsertId(), code};
}

AddedItem AddItem(const ItemColumns& columns) {
    // Checked here as well as in the overload below, so that a refused column throws before a
    // number is reserved and used up.
    for (const auto& [column, value] : columns) requireItemColumn(column);
    ItemColumns all = columns;
    // Only the presence of 编码 counts: an empty value given by the caller is kept and no number is
    // reserved.
    const bool hasCode = std::any_of(columns.begin(), columns.end(),
                                     [](const auto& cv) { return cv.first == QStringLiteral("编码"); });
    // Taken and stored in one step before the row is written: a row that then
    // fails to be added leaves a gap, never a number given twice.
    if (!hasCode) all.insert(all.begin(), {QStringLiteral("编码"), ReserveDocNo(kCounter)});
    db::UnitOfWork u(CarDbPath());
    const AddedItem added = AddItem(u.db(), all);
    u.commit();
    return added;
}

// ---- saving ----

bool SaveItem(db::Connection& c, qint64 id, const ItemColumns& columns, const QString& schema) {
    // An UPDATE with nothing to set is not valid SQL, so an empty list only answers whether the
    // row exists, which keeps the meaning of the result.
    if (columns.empty()) return c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=?").arg(table(schema)), {id})
                                    .toLongLong() > 0;
    QStringList sets;
    db::Params values;
    for (const auto& [column, value] : columns) {
        requireItemColumn(column);
        sets << quoted(column) + QStringLiteral("=?");
        values.push_back(value);
    }
    // Goes last because the "?" of the WHERE follows those of the SET list.
    values.push_back(id);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE 编号=?").arg(table(schema), sets.join(',')), values);
    // An UPDATE counts the rows it matched even when the values stay the same, so 0 means the row
    // is gone.
    return c.changes() > 0;
}

SaveResult SaveItem(qint64 id, const ItemColumns& changes, const StockRow& asRead) {
    // The two lists run in parallel, the same column at the same position, for EditsOf to compare.
    // Only the new value goes through stored(); the one read already has the form the file holds.
    db::FieldValues read, values;
    for (const auto& [column, value] : changes) {
        requireItemColumn(column);
        read.emplace_back(column, asRead.field(column));
        values.emplace_back(column, stored(value));
    }
    auto c = db::Connection::open(CarDbPath());
    switch (db::SaveRecord(*c, {QStringLiteral("库存表"), QStringLiteral("编号"), id}, db::EditsOf(read, values))) {
    case db::SaveOutcome::Saved: return SaveResult::Saved;
    case db::SaveOutcome::Gone: return SaveResult::Gone;
    case db::SaveOutcome::ChangedMeanwhile: break;
    }
    return SaveResult::ChangedMeanwhile;
}

// ---- deleting ----

DeleteResult DeleteItem(qint64 id) {
    // The check and the delete share one unit of work, so stock cannot arrive between them. The
    // early returns leave it uncommitted with nothing written.
    db::UnitOfWork u(CarDbPath());
    const db::Rows r = u.db().query(QStringLiteral("SELECT 数量 FROM 库存表 WHERE 编号=?"), {id});
    if (r.empty()) return DeleteResult::Gone;
    const QVariant qty = r.rows[0][0];
    // Only 数量 decides here; a remaining 金额 does not stop the delete, as it does in
    // DeleteUnusedItem.
    if (!qty.isNull() && !NumbersEqual(qty.toDouble(), 0)) return DeleteResult::HasStock;
    u.db().exec(QStringLiteral("DELETE FROM 库存表 WHERE 编号=?"), {id});
    u.commit();
    return DeleteResult::Deleted;
}

bool DeleteUnusedItem(db::Connection& c, qint64 id) {
    // The tests are part of the DELETE itself, so nothing can change between checking and
    // deleting. A false result therefore means either that the row is gone or that it is still in
    // use.
    c.exec(QStringLiteral("DELETE FROM 库存表 WHERE 编号=? AND coalesce(数量,0)=0 AND coalesce(金额,0)=0 "
                          "AND NOT EXISTS (SELECT 1 FROM 进货明细 WHERE 库编号=?) "
                          "AND NOT EXISTS (SELECT 1 FROM 出库明细 WHERE 库编号=?) "
                          "AND NOT EXISTS (SELECT 1 FROM 盘点明细 WHERE 库存编号=?)"),
           {id, id, id, id});
    return c.changes() > 0;
}

// ---- whole lists ----

int DeleteWarehouseItems(db::Connection& c, const QString& warehouse) {
    // Rows go whatever stock they hold, so a caller that cares must check first.
    c.exec(QStringLiteral("DELETE FROM 库存表 WHERE 仓库=?"), {warehouse.trimmed()});
    return c.changes();
}

int DeleteAllItems(db::Connection& c, const QString& schema) {
    c.exec(QStringLiteral("DELETE FROM %1").arg(table(schema)));
    return c.changes();
}

int ZeroStockFigures(db::Connection& c) {
    // 成本 stays, but the next receipt starts from zero figures: 10 pieces at 2 give 金额 20 and 成本 20
    // / 10 = 2.
    c.exec(QStringLiteral("UPDATE 库存表 SET 数量=0, 金额=0, 实际数量=0, 盘盈数=0, 盘盈额=0, 上期结余=0, 盘存日期=NULL"));
    return c.changes();
}

int ZeroLimits(db::Connection& c, const ItemFilter& filter) {
    // A filter without conditions resets the limits of every row; the filter's order plays no
    // part.
    c.exec(QStringLiteral("UPDATE 库存表 SET 上限=0, 下限=0") + filter.whereClause(), filter.values);
    return c.changes();
}

// Rows whose 编号 is not in `codes` keep their 代码, and an unknown 编号 is ignored. The same 编号 twice
// breaks the primary key of the temporary table and fails the call.
int SetAbbreviations(db::Connection& c, const std::vector<std::pair<qint64, QString>>& codes, const QString& schema) {
    // Gathered in a temporary table, then written by one statement: a row at a time would prepare
    // tens of thousands of updates.
    c.exec(QStringLiteral("CREATE TEMP TABLE 新代码 (编号 INTEGER PRIMARY KEY, 代码 TEXT)"));
    // SQLite limits the values one statement may bind, and each row binds two. 1200 codes go in as
    // 500, 500 and 200 rows.
    constexpr std::size_t kChunk = 500;
    for (std::size_t first = 0; first < codes.size(); first += kChunk) {
        const std::size_t last = std::min(codes.size(), first + kChunk);
        QString insert;
        db::Params values;
        for (std::size_t i = first; i < last; ++i) {
            insert += i == first ? QStringLiteral("(?,?)") : QStringLiteral(",(?,?)");
            values.push_back(codes[i].first);
            values.push_back(codes[i].second);
        }
        c.exec(QStringLiteral("INSERT INTO temp.新代码 (编号, 代码) VALUES ") + insert, values);
    }
    c.exec(QStringLiteral("UPDATE %1 SET 代码 = n.代码 FROM temp.新代码 AS n WHERE n.编号 = 库存表.编号").arg(table(schema)));
    // Read before the DROP, because the count is that of the latest statement.
    const int n = c.changes();
    c.exec(QStringLiteral("DROP TABLE temp.新代码"));
    return n;
}

int MarkUpFromCost(db::Connection& c, const std::array<double, 3>& rates) {
    // Format/Val round as the program's own formatting does, in the statement itself.
    static const QString price = QStringLiteral("Val(Format(成本 + 成本 * ? / 100, '#####.0#'))");
    // The expression replaces all three %1 marks, each with its own "?", so the rates bind from
    // left to right as 批发价, 代理价, 另售价. A cost of 10 at a rate of 15 gives 11.5.
    c.exec(QStringLiteral("UPDATE 库存表 SET 批发价=%1, 代理价=%1, 另售价=%1 WHERE 成本 IS NOT NULL").arg(price),
           {rates[0], rates[1], rates[2]});
    return c.changes();
}

int RaiseItemPrices(db::Connection& c, double percent, const QStringList& columns) {
    if (columns.isEmpty()) return 0;
    QStringList sets;
    db::Params values;
    for (const QString& column : columns) {
        // The names go into the statement unquoted, so just these three pass.
        if (column != QStringLiteral("另售价") && column != QStringLiteral("代理价") && column != QStringLiteral("批发价"))
            throw std::invalid_argument("not a price of 库存表");
        // Cents rounds as every amount written is rounded; an empty price stays empty.
        sets << QStringLiteral("%1=Cents(%1 + %1 * ? / 100)").arg(column);
        // The percentage is bound once for each column, as every assignment has its own "?". A
        // price of 19.99 raised by 5 gives 20.9895, stored as 20.99.
        values.push_back(percent);
    }
    c.exec(QStringLiteral("UPDATE 库存表 SET %1").arg(sets.join(QStringLiteral(", "))), values);
    return c.changes();
}

// ---- stock movements ----

bool SetStockFigures(db::Connection& c, qint64 id, double qty, double value, const std::optional<PricedAt>& prices,
                     const QString& schema) {
    // The figures replace what the row holds and are neither rounded nor limited here, so the
    // caller must pass finished values worked out from the row as it stands in this transaction.
    // Without `prices` the cost and the three prices stay.
    if (prices)
        c.exec(QStringLiteral("UPDATE %1 SET 数量=?, 金额=?, 成本=?, 批发价=?, 代理价=?, 另售价=? WHERE 编号=?").arg(table(schema)),
               {qty, value, prices->cost, prices->wholesale, prices->agent, prices->retail, id});
    else
        c.exec(QStringLiteral("UPDATE %1 SET 数量=?, 金额=? WHERE 编号=?").arg(table(schema)), {qty, value, id});
    return c.changes() > 0;
}

bool SetReceivedStock(db::Connection& c, qint64 id, double qty, double price) {
    // 金额 is worked out from this rounded quantity, so it agrees with the 数量 stored beside it. A
    // quantity of 2.5 at 3.333 gives 8.3325, stored as 8.33.
    const double q = StoredQuantity(LimitedFigure(qty));
    c.exec(QStringLiteral("UPDATE 库存表 SET 数量=?, 金额=? WHERE 编号=?"), {q, CentAmount(q * LimitedFigure(price)), id});
    return c.changes() > 0;
}

// Adds first, then derives the cost from the new totals. With 10 pieces worth 100 in stock, 5 more
// at 13 make 15 pieces worth 165, so 成本 becomes 11 and the prices are marked up from 11.
bool ReceiveStock(db::Connection& c, qint64 id, double qty, double unitPrice, const QString& schema) {
    const QString t = table(schema);
    c.exec(QStringLiteral("UPDATE %1 SET 数量=Qty(coalesce(数量,0)+?), 金额=coalesce(金额,0)+? WHERE 编号=?").arg(t),
           {LimitedFigure(qty), qty * LimitedFigure(unitPrice), id});
    // Must come before the read below, which takes row 0 for granted.
    if (c.changes() == 0) return false;
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(数量,0), coalesce(金额,0) FROM %1 WHERE 编号=?").arg(t), {id});
    const double quantity = r.rows[0][0].toDouble(), value = r.rows[0][1].toDouble();
    // A receipt can bring a negative stock back to exactly 0, say -5 and 5, and there is then no
    // quantity to divide by.
    const double cost = NumbersEqual(quantity, 0) ? unitPrice : value / quantity;
    c.exec(QStringLiteral("UPDATE %1 SET 成本=?, 批发价=?, 代理价=?, 另售价=? WHERE 编号=?").arg(t),
           {cost, price(cost, PriceRates[0]), price(cost, PriceRates[1]), price(cost, PriceRates[2]), id});
    return true;
}

// The sum is rounded, not the movement: 10 less 1 × 0.125 is 9.875 and gives 9.88, while rounding
// the movement to 0.13 first would give 9.87.
double AtCostValue(double value, double qty, double cost) { return MaskRounded(value + qty * cost, 2); }

// An empty 成本 counts as 0: the quantity still moves and 金额 is merely rounded.
bool MoveStockAtCost(db::Connection& c, qint64 id, double qty, const QString& schema) {
    // In the statement, as AtCostValue rounds it: the row as another workstation left it.
    // The quantity at four decimals likewise (Qty).
    c.exec(QStringLiteral("UPDATE %1 SET 数量=Qty(coalesce(数量,0)+?), "
                          "金额=Val(Format(coalesce(金额,0)+?*coalesce(成本,0),'#####.#0')) WHERE 编号=?")
               .arg(table(schema)),
           {LimitedFigure(qty), qty, id});
    return c.changes() > 0;
}

// 金额 is written from a value read beforehand, so outside a unit of work a change made in between
// would be overwritten.
std::optional<double> MoveStockAtCostInUnit(db::Connection& c, qint64 id, double qty) {
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(金额,0), coalesce(成本,0) FROM 库存表 WHERE 编号=?"), {id});
    if (r.empty()) return std::nullopt;
    const double before = r.rows[0][0].toDouble(), after = AtCostValue(before, qty, r.rows[0][1].toDouble());
    c.exec(QStringLiteral("UPDATE 库存表 SET 数量=Qty(coalesce(数量,0)+?), 金额=? WHERE 编号=?"), {LimitedFigure(qty), after, id});
    // The difference of the rounded values, not qty × 成本: 100 less 3 × 0.3333 moves -1.00 and not
    // -0.9999, so amounts booked from it agree with the row.
    return after - before;
}

SaveResult SetOpeningStock(db::Connection& c, qint64 id, double qty, double cost, const StockRow& asRead,
                           const QString& schema) {
    // An opening stock is a count: never below 0, nor above what a field takes.
    if (LimitedFigure(qty) < 0 || LimitedFigure(cost) < 0)
        throw std::invalid_argument("库存表: an opening quantity or cost below 0");
    // Rounded before use, so the quantity saved and the 金额 worked out from it rest on the same
    // figure.
    qty = StoredQuantity(qty);
    const db::RecordRef ref{table(schema), QStringLiteral("编号"), id};
    const QStringList held{QStringLiteral("数量"), QStringLiteral("成本")};
    const std::optional<db::FieldValues> now = db::ReadRecord(c, ref, held);
    // Nothing has been written up to this point, so both early returns leave the row untouched.
    if (!now) return SaveResult::Gone;
    // 金额 follows from both, so both must be as read, changed by this set or not.
    for (const auto& [column, value] : *now)
        if (!db::SameStoredValue(value, asRead.field(column))) return SaveResult::ChangedMeanwhile;
    db::FieldValues values{{QStringLiteral("数量"), qty}};
    // A cost of 0 means none was given: the row keeps its 成本 and prices, and 金额 uses the cost as
    // read. A quantity of 10 with a read cost of 2.5 gives 25.00.
    double unitCost = asRead.number(QStringLiteral("成本"));
    if (CompareNumbers(cost, 0) > 0) {
        unitCost = cost;
        values.emplace_back(QStringLiteral("成本"), cost);
        values.emplace_back(QStringLiteral("批发价"), price(cost, PriceRates[0]));
        values.emplace_back(QStringLiteral("代理价"), price(cost, PriceRates[1]));
        values.emplace_back(QStringLiteral("另售价"), price(cost, PriceRates[2]));
    }
    values.emplace_back(QStringLiteral("金额"), MaskRounded(qty * unitCost, 2));
    db::FieldValues read;
    // Each column about to be written is paired with its value in `asRead`, so the save also
    // compares the prices and 金额 with what the editor saw.
    for (const auto& [column, value] : values) read.emplace_back(column, asRead.field(column));
    switch (db::SaveRecord(c, ref, db::EditsOf(read, values))) {
    case db::SaveOutcome::Saved: return SaveResult::Saved;
    case db::SaveOutcome::Gone: return SaveResult::Gone;
    case db::SaveOutcome::ChangedMeanwhile: break;
    }
    return SaveResult::ChangedMeanwhile;
}

// The destination's cost becomes an average. 5 pieces at cost 4 bring 20; added to 5 pieces worth
// 10 they make 10 pieces worth 30, so 成本 becomes 3. Its selling prices stay, unlike after
// ReceiveStock.
bool TransferStock(db::Connection& c, qint64 fromId, qint64 toId, double qty, const QString& schema) {
    const QString t = table(schema);
    const db::Rows from = c.query(QStringLiteral("SELECT coalesce(成本,0) FROM %1 WHERE 编号=?").arg(t), {fromId});
    const bool toThere = c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=?").arg(t), {toId}).toLongLong() > 0;
    // Both rows are checked before the first write, so a missing destination cannot leave the
    // source reduced.
    if (from.empty() || !toThere) return false;
    // A transfer onto the same row changes nothing; carrying on could still alter its 金额 and 成本
    // through rounding.
    if (fromId == toId) return true;
    // Taken from the cost read before any write. LimitedFigure throws here for an oversized
    // quantity, ahead of both updates.
    const double value = LimitedFigure(qty) * from.rows[0][0].toDouble();
    MoveStockAtCost(c, fromId, -qty, schema);
    c.exec(QStringLiteral("UPDATE %1 SET 数量=Qty(coalesce(数量,0)+?), 金额=coalesce(金额,0)+? WHERE 编号=?").arg(t),
           {qty, value, toId});
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(数量,0), coalesce(金额,0) FROM %1 WHERE 编号=?").arg(t), {toId});
    const double quantity = r.rows[0][0].toDouble();
    // With a quantity of 0 there is nothing to divide by, so the destination keeps its 成本.
    if (!NumbersEqual(quantity, 0))
        c.exec(QStringLiteral("UPDATE %1 SET 成本=? WHERE 编号=?").arg(t), {r.rows[0][1].toDouble() / quantity, toId});
    return true;
}

// `taken` is subtracted, the opposite sign to MoveStockAtCost: 3 in stock with 5 taken leaves -2.
// 金额 does not follow.
bool ChangeStockQuantity(db::Connection& c, qint64 stockId, double taken, const QString& schema) {
    // In the statement, so a change made meanwhile by another workstation is never lost.
    c.exec(QStringLiteral("UPDATE %1.库存表 SET 数量=Qty(coalesce(数量,0)-?) WHERE 编号=?").arg(schema),
           {LimitedFigure(taken), stockId});
    return c.changes() > 0;
}

}  // namespace goods
