#pragma once
// The goods stock (库存表 in car.mdb): one row per goods item and warehouse, at
// once the catalogue and the stock. The only code that writes the table (a test
// holds it): the windows find, list, add, save and delete rows here, the stock
// documents post their movements here, and the bulk changes of the goods lists run
// here; only the database initialisation empties it as it empties every table. No widgets.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace goods {

// Column values by column name, in the caller's order.
using ItemColumns = std::vector<std::pair<QString, QVariant>>;

// One row of 库存表, every column by name.
struct StockRow {
    QVariantMap values;

    qint64 id() const { return values.value(QStringLiteral("编号")).toLongLong(); }
    QVariant field(const QString& column) const { return values.value(column); }
    QString text(const QString& column) const;    // Null reads as ""
    double number(const QString& column) const;  // Null reads as 0
};

// A list of stock rows as a window shows it: conditions over the columns of
// 库存表 with a "?" for each bound value, and the order. The empty filter is
// every row in the order of entry.
struct ItemFilter {
    QStringList conditions;  // joined by AND
    db::Params values;       // bound to the "?" of the conditions, in order
    QString order;           // columns of the order, e.g. "编码" or "分类代码, 名称"; empty: order of entry

    // Adds one condition with its values, e.g. where("仓库=?", {name}).
    ItemFilter& where(const QString& condition, const db::Params& bound = {});
    QString whereClause() const;  // " WHERE (a) AND (b)", or "" without conditions
    QString orderClause() const;  // " ORDER BY <order>, 编号", or " ORDER BY 编号"
    bool empty() const { return conditions.isEmpty(); }
};

// The caller's list handed to the goods item editor Frm库存编辑 (with StockId the
// row to show); the picker's 新增 hands the empty filter.
inline ItemFilter ListWhere;

// Columns a save may write: every column but 编号, 数量 and 金额 (those move
// only by the stock movements below).
const QStringList& ItemColumnNames();

// ---- finding ----
// On car.mdb (CarDbPath), or on the caller's connection with car.mdb under `schema`.
std::optional<StockRow> FindItem(qint64 id);
std::optional<StockRow> FindItem(db::Connection& c, qint64 id, const QString& schema = QStringLiteral("main"));
// The first row (in the order of entry) with this 编码 in this warehouse, as postings find it.
std::optional<StockRow> FindItem(const QString& code, const QString& warehouse);
std::optional<StockRow> FindItem(db::Connection& c, const QString& code, const QString& warehouse,
                                 const QString& schema = QStringLiteral("main"));
// The first row whose 编码, 名称 and 仓库 are these texts exactly (letter case included; a Null
// reads as ""), as the copy of an item into another warehouse looks for it.
std::optional<StockRow> FindItemExactly(const QString& code, const QString& name, const QString& warehouse);
std::optional<StockRow> FindItemExactly(db::Connection& c, const QString& code, const QString& name,
                                        const QString& warehouse, const QString& schema = QStringLiteral("main"));

// The first row (in the order of entry) with this 编码 in any warehouse: the row a new
// warehouse's row of the goods is copied from.
std::optional<StockRow> FindFirstItem(db::Connection& c, const QString& code,
                                      const QString& schema = QStringLiteral("main"));

// The 编号 of the filter's rows, in its order.
std::vector<qint64> ItemIds(const ItemFilter& filter);
// Whether another row of the filter's list than `exceptId` has this 编码 (blanks
// around it ignored), in `warehouse` when that is not empty.
bool CodeTaken(const ItemFilter& filter, const QString& code, qint64 exceptId, const QString& warehouse);

// ---- adding ----
struct AddedItem {
    qint64 id = 0;  // the new row's 编号
    QString code;   // its 编码
};
// A new row: the table's defaults, then `columns`. Without 编码 among them the
// row takes the next item number, reserved from the counter "库存商品编号" in one
// step, so two workstations never get the same one (empty when the counter
// table is empty). Throws std::invalid_argument for 编号, 数量, 金额 or a column
// the table lacks, db::Error when car.mdb fails.
AddedItem AddItem(const ItemColumns& columns = {});
// The same on the caller's transaction; `columns` must then hold 编码.
AddedItem AddItem(db::Connection& c, const ItemColumns& columns, const QString& schema = QStringLiteral("main"));

// ---- saving ----
enum class SaveResult {
    Saved,
    Gone,              // the row is no longer there: nothing written
    ChangedMeanwhile,  // another workstation changed one of these columns since asRead: nothing written
};
// Writes the columns of `changes` that differ from `asRead` (the row as the
// caller read it) into row `id`, in one transaction, and never another row.
// Throws std::invalid_argument for a column outside ItemColumnNames().
SaveResult SaveItem(qint64 id, const ItemColumns& changes, const StockRow& asRead);
// Writes the columns as given on the caller's transaction; false when the row is gone.
bool SaveItem(db::Connection& c, qint64 id, const ItemColumns& columns, const QString& schema = QStringLiteral("main"));

// ---- deleting ----
enum class DeleteResult { Deleted, Gone, HasStock };
// Deletes row `id` only while its 数量 is 0 (empty counts as 0).
DeleteResult DeleteItem(qint64 id);
// On the caller's transaction: deletes row `id` only while it holds no stock (数量 and 金额 0 or
// empty) and no purchase, issue or stocktaking line names it; whether it went.
bool DeleteUnusedItem(db::Connection& c, qint64 id);

// ---- whole lists, each on the caller's transaction; the rows changed ----
int DeleteWarehouseItems(db::Connection& c, const QString& warehouse);
// Every row of 库存表 gone, as the initialisation of the stock file empties it (car.mdb under `schema`).
int DeleteAllItems(db::Connection& c, const QString& schema = QStringLiteral("main"));
// Every row's stock figures to 0 (数量, 金额, 实际数量, 盘盈数, 盘盈额, 上期结余) and its 盘存日期
// emptied; the cost and the prices belong to the item and stay.
int ZeroStockFigures(db::Connection& c);
int ZeroLimits(db::Connection& c, const ItemFilter& filter);  // 上限 and 下限 of the filter's rows
// 代码 of each row by its 编号, in one statement (car.mdb under `schema`).
int SetAbbreviations(db::Connection& c, const std::vector<std::pair<qint64, QString>>& codes,
                     const QString& schema = QStringLiteral("main"));
// 批发价, 代理价 and 另售价 of every row with a cost: the cost marked up by the three rates
// (percent), each to "#####.0#".
int MarkUpFromCost(db::Connection& c, const std::array<double, 3>& rates);
// Each of `columns` (prices) of every row becomes price + price × percent / 100 at the cent; an
// empty price stays empty.
int RaiseItemPrices(db::Connection& c, double percent, const QStringList& columns);

// ---- stock movements, each on the caller's transaction; false when the row is gone ----
// Every 数量 they write is at four decimals (StoredQuantity); a quantity or price above
// 99999999.99 is a ConversionError("溢出") and writes nothing (LimitedFigure).
// A receipt of `qty` at `price`: 数量 and 金额 grow by qty and qty × price, 成本
// becomes 金额 / 数量 and 批发价, 代理价, 另售价 the cost marked up by the three
// PriceRates (percent), each to "#####.#0". A receipt that leaves the quantity at
// 0 sets the cost to its price.
bool ReceiveStock(db::Connection& c, qint64 id, double qty, double price, const QString& schema = QStringLiteral("main"));
// Issues, losses, splits and the like: 数量 changes by `qty` (negative takes) and
// 金额 by qty × 成本, to "#####.#0" (AtCostValue); 成本 and the prices stay.
bool MoveStockAtCost(db::Connection& c, qint64 id, double qty, const QString& schema = QStringLiteral("main"));
// The same movement inside a unit of work that holds the file (the row read, then set, so no
// other workstation comes between): the 金额 it moved, none when the row is gone.
std::optional<double> MoveStockAtCostInUnit(db::Connection& c, qint64 id, double qty);
// The 金额 a row of value `value` and cost `cost` holds after a movement of `qty` at that cost:
// to "#####.#0", so 100 - 3 × 0.3333 is 99.00.
double AtCostValue(double value, double qty, double cost);
// An opening stock: 数量 becomes `qty`; a cost above 0 becomes 成本, with 批发价, 代理价 and
// 另售价 marked up from it as ReceiveStock prices them; 金额 becomes 数量 × 成本 at "#####.#0".
// By the record-save rule, and only while 数量 and 成本 hold what the editor read (`asRead`).
// A quantity or cost below 0 is std::invalid_argument: the editor refuses them.
SaveResult SetOpeningStock(db::Connection& c, qint64 id, double qty, double cost, const StockRow& asRead,
                           const QString& schema = QStringLiteral("main"));
// A posting planned and checked (StockPosting): 数量 and 金额 as the plan has them, with the cost
// and the three prices when the plan changed them.
struct PricedAt {
    double cost, wholesale, agent, retail;
};
bool SetStockFigures(db::Connection& c, qint64 id, double qty, double value, const std::optional<PricedAt>& prices,
                     const QString& schema = QStringLiteral("main"));
// A row just added (AddItem) holding a receipt of `qty` at `price` as its whole stock: 数量 `qty`
// (StoredQuantity) and 金额 qty × price at the cent; its cost and prices as added.
bool SetReceivedStock(db::Connection& c, qint64 id, double qty, double price);
// A transfer of `qty` from one row to another: the source gives it at its 成本;
// the destination takes that value, and its 成本 becomes its 金额 / 数量.
bool TransferStock(db::Connection& c, qint64 fromId, qint64 toId, double qty,
                   const QString& schema = QStringLiteral("main"));

// An order confirmation: lowers 数量 of stock row `stockId` by `taken` (a negative
// amount raises it) inside the caller's transaction on `c`, with car.mdb under
// `schema`; no other column changes and the quantity may fall below zero. False
// when the row does not exist.
bool ChangeStockQuantity(db::Connection& c, qint64 stockId, double taken, const QString& schema = QStringLiteral("main"));

}  // namespace goods
