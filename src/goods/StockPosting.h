#pragma once
// The one posting service on the goods stock: a run of movements (the lines of a
// stock document, in order) is planned against the stock rows as they stand (the
// cuts, the rows a transfer adds, the messages), shown, and then applied in the
// caller's short transaction, which reads the rows again and plans anew when the
// stock moved meanwhile. "Enough stock" is judged by CompareNumbers/AtLeast.
// Money written is at the cent, quantities at four decimals (StoredQuantity); a new quantity
// below 0 is stored as 0, with a value of 0 whatever the kind; a movement's quantity or price beyond 99999999.99 is a
// ConversionError("溢出") before anything is written. No widgets.
#include "goods/StockRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace goods {

// How a movement changes its stock row.
enum class MoveRule {
    Receipt,       // receipts, returns, losses, overflows, borrowed in: value at the price in, at cost out
    GiftIn,        // quantity only; the cost becomes the value over the new quantity
    QuantityOnly,  // quantity only; value, cost and prices stay
    Transfer,      // out of `warehouse` at its cost, into `target` at the cost of its row
    AtCost,        // issues, lending, gifts out: quantity and value at the row's cost (AtCostValue), none
                   // of it for what is held at 0; cost and prices stay
};

// One line's movement.
struct Movement {
    qint64 lineId = 0;     // the document line it comes from (0: none); the plan keeps it
    QString code{};        // 编码; surrounding blanks are ignored
    QString name{}, unit{};  // 名称 and 单位, for the messages
    QString warehouse{};   // the stock row's warehouse (a transfer's source)
    QString target{};      // a transfer's receiving warehouse
    double qty = 0;        // signed as the line holds it: + in, - out; a transfer's is + (out of `warehouse`)
    double price = 0;      // 进货价
    MoveRule rule = MoveRule::Receipt;
    bool reverse = false;  // takes a posted line back out (the line's own price, at cost for goods out)
    // Goods out are cut to the stock (with the message); goods in post as typed.
    bool cutToStock = true;
    // The stock row by its 编号 (a requisition line's 库编号); 0: by code and warehouse.
    qint64 stockId = 0;
    // The row may fall below 0 (an issue while option switch 9 is on); else it stops at 0.
    bool mayGoNegative = false;
    // Goods out beyond the stock are held back (nothing moves) instead of cut, unless the stock
    // is above 0 and is `agreedStock`: the operator agreed to let that much go out.
    bool holdWhenShort = false;
    std::optional<double> agreedStock{};
    // AtCost taking goods back: the value their posting took out of the row, put back in place of
    // the quantity at the row's cost of today; none (not kept): at the cost.
    std::optional<double> takenValue{};
};

// What a movement does, as planned.
struct PlannedMove {
    Movement move;
    std::size_t index = 0;     // its place in the run
    qint64 stockId = 0;        // 0: no stock row in the warehouse, nothing done
    double qty = 0;            // the quantity it posts: the movement's, or cut to the stock
    bool cut = false;          // qty differs from the movement's
    // The stock row as read and as it becomes.
    double readQty = 0, readValue = 0, readCost = 0;
    double newQty = 0, newValue = 0, newCost = 0;
    double wholesale = 0, agent = 0, retail = 0;  // 批发价, 代理价, 另售价 (when pricesChanged)
    bool costChanged = false, pricesChanged = false;
    // A transfer's receiving row: its 编号; below 0, a row the run adds (copying the source row),
    // the same number for every movement into it; 0 for none (no receiving warehouse).
    qint64 targetId = 0;
    double targetReadQty = 0, targetReadValue = 0;
    double targetQty = 0, targetValue = 0;
    // A movement held back (holdWhenShort): its row as read in stockId and readQty, nothing moved.
    bool held = false;
    bool done() const { return stockId != 0 && !held; }
};

struct PostingPlan {
    std::vector<PlannedMove> moves;  // one per movement, in the run's order
    QStringList messages;            // the cuts' and missing rows' messages, in order
    int missing = 0;                 // movements without a stock row
    int newRows = 0;                 // receiving rows a transfer adds
    // A run taking posted lines back: the refusal (ShortForReversalMessage) for the first stock
    // row that would fall below 0 once every movement of it is taken back; none when all can be.
    std::optional<QString> shortage;
};

// Messages of the plan, as the operator reads them.
// "'苹果汁当前库存只有3瓶,系统修改了出库数量!"
QString CutMessage(const QString& name, double stock, const QString& unit);
// "'苹果汁'在总仓中没有库存记录,不能入库!"
QString MissingRowMessage(const QString& name, const QString& warehouse);
// The reversal's refusal: "<苹果汁>库存只有7瓶,不能进行反入库功能!"
QString ShortForReversalMessage(const QString& name, double stock, const QString& unit);

class StockPosting {
public:
    // Plans the run on the rows as `c` reads them (car.mdb under `schema`); writes nothing.
    // Movements of one stock row see the ones before them.
    static PostingPlan Plan(db::Connection& c, const std::vector<Movement>& run,
                            const QString& schema = QStringLiteral("main"));
    // Whether the rows a plan read still hold what it read (the caller's transaction).
    static bool StillHolds(db::Connection& c, const PostingPlan& plan, const QString& schema = QStringLiteral("main"));
    // Inside the caller's transaction: plans the run again when `shown` no longer holds (or is
    // none), then writes every stock row of the plan; returns the plan applied.
    static PostingPlan Apply(db::Connection& c, const std::vector<Movement>& run, const PostingPlan* shown,
                             const QString& schema = QStringLiteral("main"));
    // Writes a plan made by Plan in the same transaction (no other change since); the rows it
    // added get their 编号 in the plan's targetId.
    static void Write(db::Connection& c, PostingPlan& plan, const QString& schema = QStringLiteral("main"));
    // The reversal's stock test over a whole run, per stock row: the first row whose stock
    // would fall below 0 once every movement of it is taken back; nullopt when all can be.
    static std::optional<QString> ReversalShortage(db::Connection& c, const std::vector<Movement>& run,
                                                   const QString& schema = QStringLiteral("main"));

    // ---- opening stock, each in one transaction of its own on car.mdb ----
    // Row `id` takes its opening quantity and, for a cost above 0, its cost (SetOpeningStock);
    // refused while 数量 or 成本 no longer hold what `asRead` holds.
    static SaveResult SetOpening(qint64 id, double qty, double cost, const StockRow& asRead);
    // Row `id`'s goods item copied into `warehouse`: every column of the row but 数量, 金额 and
    // 成本 (0), 上期结余 and 盘盈数 (0) and 盘存日期 (none), under the same 编码, unless a row
    // with its 编码 and 名称 stands there already (FindItemExactly).
    struct Copy {
        enum class Outcome { Added, Exists, Gone } outcome = Outcome::Gone;
        qint64 id = 0;  // the new row, or the row that stands there
    };
    static Copy CopyToWarehouse(qint64 id, const QString& warehouse);
};

// The line rules, each on one row's figures (no database): the new 金额 and 成本 of a row of
// quantity `newQty`, value `value` and cost `cost` after a movement of `qty` at `price`.
struct RowFigures {
    double value = 0, cost = 0;
    bool costChanged = false;
};
RowFigures ReceiptFigures(double value, double cost, double newQty, double qty, double price);
RowFigures ReceiptReversalFigures(double value, double cost, double newQty, double qty, double price);
RowFigures GiftInFigures(double value, double cost, double newQty);
// 批发价, 代理价, 另售价 from a cost and the three PriceRates.
std::array<double, 3> MarkedUpPrices(double cost);

}  // namespace goods
