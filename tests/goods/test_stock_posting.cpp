// The posting service's line rules on real stock rows: planned, then applied in one transaction.
#include "GoodsFixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockPosting.h"
#include "platform/db/Database.h"

namespace {

using goods::Movement;
using goods::MoveRule;
using goods::StockPosting;

// Name, unit and brand are fixed: move() uses the same name and unit, the expected messages quote
// them, and the transfer test looks for the brand in the row it adds.
qint64 stockRow(const QString& code, const QString& warehouse, double qty, double value, double cost,
                double retail = 0) {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", value}, {"成本", cost}, {"另售价", retail}, {"品牌", "汇源"}});
}

struct Figures {
    double qty, value, cost;
};
// Reads the first result row without checking that there is one, so the id has to belong to an
// existing row.
Figures figures(qint64 id) {
    const db::Rows r = car()->query("SELECT 数量, 金额, 成本 FROM 库存表 WHERE 编号=?", {id});
    return {r.rows[0][0].toDouble(), r.rows[0][1].toDouble(), r.rows[0][2].toDouble()};
}

// The sign of qty gives the direction: for Receipt, a positive quantity comes in and a negative
// one is a return going out. reverse undoes a line that keeps its original sign, so a reversed
// receipt of 4 takes 4 out of stock.
Movement move(MoveRule rule, double qty, double price = 0, bool reverse = false, const QString& target = {}) {
    Movement m;
    m.lineId = 1;
    m.code = " A1 ";  // blanks around the code are ignored
    m.name = "苹果汁";
    m.unit = "瓶";
    m.warehouse = "总仓";
    m.target = target;
    m.qty = qty;
    m.price = price;
    m.rule = rule;
    m.reverse = reverse;
    return m;
}

// Lets the line post its full quantity although the stock is smaller; the row is then held at 0
// instead of going negative.
Movement uncut(Movement m) {
    m.cutToStock = false;
    return m;
}
// Carries the value the line took when it was first posted. Taking back 3 pieces then returns 30,
// where the row's present cost of 12 would return 36.
Movement taken(Movement m, double value) {
    m.takenValue = value;
    return m;
}

// Plans and writes inside one unit of work and commits before returning, so that figures() can
// read the result through its own connection. Pass a plan made earlier as shown to have it checked
// against the stock; null means there is none.
goods::PostingPlan applyRun(const std::vector<Movement>& run, const goods::PostingPlan* shown = nullptr) {
    db::UnitOfWork u(CarDbPath());
    goods::PostingPlan p = StockPosting::Apply(u.db(), run, shown);
    u.commit();
    return p;
}

class StockPostingTest : public goods_test::NoMarkupTest {};

// One movement on one row: what the row holds afterwards, what the line posts, and the message.
TEST_F(StockPostingTest, EachLineRuleMovesItsRow) {
    const QString cut3 = "'苹果汁当前库存只有3瓶,系统修改了出库数量!";
    // For a receipt the cost becomes (old value + quantity × price) / new quantity: (30 + 10 × 2)
    // / 20 = 2.5. A gift adds pieces without value, so 30 / 20 = 1.5, and taking a gift back
    // raises the cost, 50 / 8 = 6.25. If the new quantity is 0 there is nothing to divide by, and
    // the old cost stays unless the row was worth nothing or less and the receipt had a price.
    struct Case {
        const char* what;
        Figures row;
        Movement m;
        Figures after;
        // The quantity the line ends up with, in the line's own sign. It differs from the quantity
        // typed only if the line was cut to the stock; an uncut line keeps its -5 although only 3
        // pieces left the row.
        double posted;
        QString message;
    } cases[] = {
        {"receipt at the moving average", {10, 30, 3}, move(MoveRule::Receipt, 10, 2), {20, 50, 2.5}, 10, {}},
        {"receipt into a row worth nothing", {10, 0, 7}, move(MoveRule::Receipt, 5, 4), {15, 20, 4}, 5, {}},
        {"receipt at price 0 into a row worth nothing", {10, 0, 7}, move(MoveRule::Receipt, 5, 0), {15, 0, 7}, 5, {}},
        {"receipt that brings the stock to 0", {-5, 10, 3}, move(MoveRule::Receipt, 5, 2), {0, 20, 3}, 5, {}},
        {"return cut to the stock", {3, 30, 10}, move(MoveRule::Receipt, -5, 12), {0, 0, 10}, -3, cut3},
        // A row held at 0 pieces holds 0 value, whatever kind brought it there.
        {"overflow on a negative stock posts as typed, held at 0 with no value", {-4, 0, 0},
         move(MoveRule::Receipt, 1, 5), {0, 0, 5}, 1, {}},
        {"receipt onto a negative stock worth less than nothing", {-4, -20, 5}, move(MoveRule::Receipt, 1, 5),
         {0, 0, 5}, 1, {}},
        {"gift onto a negative stock", {-4, -20, 5}, move(MoveRule::GiftIn, 1), {0, 0, 5}, 1, {}},
        {"goods out of a negative stock held at 0", {-4, -20, 5}, uncut(move(MoveRule::AtCost, -1)), {0, 0, 5}, -1, {}},
        {"gift in keeps the value", {10, 30, 3}, move(MoveRule::GiftIn, 10), {20, 30, 1.5}, 10, {}},
        {"lent out moves the quantity only", {10, 100, 10}, move(MoveRule::QuantityOnly, -3), {7, 100, 10}, -3, {}},
        {"lent out cut to the stock", {3, 30, 10}, move(MoveRule::QuantityOnly, -5), {0, 30, 10}, -3, cut3},
        {"receipt taken back at its price", {10, 100, 10}, move(MoveRule::Receipt, 4, 10, true), {6, 60, 10}, 4, {}},
        {"receipt taken back to nothing", {10, 100, 10}, move(MoveRule::Receipt, 10, 12, true), {0, 0, 10}, 10, {}},
        {"return taken back at the cost", {10, 100, 10}, move(MoveRule::Receipt, -5, 12, true), {15, 150, 10}, -5, {}},
        {"taken back on a row worth nothing", {10, 0, 4}, move(MoveRule::Receipt, 4, 10, true), {6, 0, 4}, 4, {}},
        {"gift taken back", {10, 50, 5}, move(MoveRule::GiftIn, 2, 0, true), {8, 50, 6.25}, 2, {}},
        {"lending taken back", {10, 100, 10}, move(MoveRule::QuantityOnly, -3, 0, true), {13, 100, 10}, -3, {}},
        {"goods out at cost", {10, 100, 10}, move(MoveRule::AtCost, -3), {7, 70, 10}, -3, {}},
        {"goods out at cost cut to the stock", {3, 30, 10}, move(MoveRule::AtCost, -5), {0, 0, 10}, -3, cut3},
        {"goods out at cost held at 0 take only what was there", {3, 30, 10}, uncut(move(MoveRule::AtCost, -5)),
         {0, 0, 10}, -5, {}},
        {"goods taken back at cost", {7, 70, 12}, move(MoveRule::AtCost, -3, 0, true), {10, 106, 12}, -3, {}},
        {"goods taken back with the value they took", {7, 70, 12}, taken(move(MoveRule::AtCost, -3, 0, true), 30),
         {10, 100, 12}, -3, {}},
    };
    // The table is emptied for each case, so that the code and warehouse find exactly the row
    // seeded here.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        car()->exec("DELETE FROM 库存表");
        const qint64 id = stockRow("A1", "总仓", k.row.qty, k.row.value, k.row.cost);
        const goods::PostingPlan p = applyRun({k.m});
        ASSERT_EQ(p.moves.size(), 1u);
        EXPECT_EQ(p.moves[0].stockId, id);
        EXPECT_DOUBLE_EQ(p.moves[0].qty, k.posted);
        // A cut and its message go together: a line is marked as cut exactly when the user is told
        // of it.
        EXPECT_EQ(p.moves[0].cut, !k.message.isEmpty());
        EXPECT_EQ(p.messages.join('|'), k.message);
        const Figures f = figures(id);
        EXPECT_DOUBLE_EQ(f.qty, k.after.qty);
        EXPECT_DOUBLE_EQ(f.value, k.after.value);
        EXPECT_DOUBLE_EQ(f.cost, k.after.cost);
    }
}

TEST_F(StockPostingTest, PricesFollowTheCostByTheMarkUps) {
    // The rates are percentages for 批发价, 代理价 and 另售价. On the new cost of 2.5 they give 2.875,
    // stored as 2.88, then 2.75 and 3.25, and the old retail price of 9 is replaced.
    PriceRates = {15, 10, 30};
    const qint64 id = stockRow("A1", "总仓", 10, 30, 3, 9);
    applyRun({move(MoveRule::Receipt, 10, 2)});
    const db::Rows r = car()->query("SELECT 成本, 批发价, 代理价, 另售价 FROM 库存表 WHERE 编号=?", {id});
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 2.88);
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 2.75);
    EXPECT_DOUBLE_EQ(r.rows[0][3].toDouble(), 3.25);
    // Quantity-only movements leave the prices alone.
    applyRun({move(MoveRule::QuantityOnly, 5)});
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 另售价 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 3.25);
}

TEST_F(StockPostingTest, MovementsOfOneRowSeeTheOnesBeforeThemAndAMissingRowIsNamed) {
    const qint64 id = stockRow("A1", "总仓", 3, 30, 10);
    Movement other = move(MoveRule::Receipt, 2, 1);
    other.code = "B9";
    other.name = "橙汁";
    // The lines are planned in order against a running stock: the first return leaves 3 - 2 = 1,
    // so the last one is cut from 2 to 1. The line without a row is counted and named but does not
    // stop the others.
    const goods::PostingPlan p = applyRun({move(MoveRule::Receipt, -2), other, move(MoveRule::Receipt, -2)});
    EXPECT_EQ(p.missing, 1);
    EXPECT_FALSE(p.moves[1].done());
    EXPECT_DOUBLE_EQ(p.moves[2].qty, -1);  // the second return finds 1 left
    EXPECT_EQ(p.messages, QStringList({"'橙汁'在总仓中没有库存记录,不能入库!", "'苹果汁当前库存只有1瓶,系统修改了出库数量!"}));
    EXPECT_DOUBLE_EQ(figures(id).qty, 0);
    EXPECT_DOUBLE_EQ(figures(id).value, 0);
}

TEST_F(StockPostingTest, TransfersLeaveAtCostAndEnterTheTargetRow) {
    // Goods leave at the source's cost and enter an existing target at the target's cost: 5 pieces
    // take 50 from the source but add 5 × 15 = 75 to the target, 30 + 75 = 105. A row added by the
    // transfer takes over the source's cost, so there both sides move the same value.
    struct Case {
        const char* what;
        std::optional<Figures> target;  // none: the transfer adds the row
        double qty;
        Figures sourceAfter, targetAfter;
        bool cut;
    } cases[] = {
        {"into a new row", std::nullopt, 5, {5, 50, 10}, {5, 50, 10}, false},
        {"into a row of its own cost", Figures{2, 30, 15}, 5, {5, 50, 10}, {7, 105, 15}, false},
        {"cut to the source stock", std::nullopt, 12, {0, 0, 10}, {10, 100, 10}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        car()->exec("DELETE FROM 库存表");
        // The retail prices differ, 13 here and 20 in the target, so the check on an added row
        // shows that its price came from the source.
        const qint64 a = stockRow("A1", "总仓", 10, 100, 10, 13);
        if (k.target) stockRow("A1", "分仓", k.target->qty, k.target->value, k.target->cost, 20);
        const goods::PostingPlan p = applyRun({move(MoveRule::Transfer, k.qty, 0, false, "分仓")});
        EXPECT_EQ(p.moves[0].cut, k.cut);
        EXPECT_EQ(p.newRows, k.target ? 0 : 1);
        const Figures s = figures(a);
        EXPECT_DOUBLE_EQ(s.qty, k.sourceAfter.qty);
        EXPECT_DOUBLE_EQ(s.value, k.sourceAfter.value);
        const db::Rows b = car()->query("SELECT 编号, 名称, 品牌, 另售价 FROM 库存表 WHERE 编码='A1' AND 仓库='分仓'");
        ASSERT_EQ(b.size(), 1u);
        // The line has to carry the id of the receiving row even when the transfer has just added
        // that row.
        EXPECT_EQ(p.moves[0].targetId, b.rows[0][0].toLongLong());
        const Figures t = figures(b.rows[0][0].toLongLong());
        EXPECT_DOUBLE_EQ(t.qty, k.targetAfter.qty);
        EXPECT_DOUBLE_EQ(t.value, k.targetAfter.value);
        EXPECT_DOUBLE_EQ(t.cost, k.targetAfter.cost);
        if (!k.target) {  // the new row carries the source's goods data and prices
            EXPECT_EQ(b.rows[0][1].toString(), "苹果汁");
            EXPECT_EQ(b.rows[0][2].toString(), "汇源");
            EXPECT_DOUBLE_EQ(b.rows[0][3].toDouble(), 13);
        }
    }
}

TEST_F(StockPostingTest, TwoTransferLinesShareTheRowTheFirstAddsAndTheWayBackReturnsThem) {
    const qint64 a = stockRow("A1", "总仓", 10, 100, 10);
    // The second line has to find the row the first one adds within the same run, or there would
    // be two rows for one code and warehouse.
    applyRun({move(MoveRule::Transfer, 3, 0, false, "分仓"), move(MoveRule::Transfer, 2, 0, false, "分仓")});
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表 WHERE 仓库='分仓'").toInt(), 1);
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 仓库='分仓'").toDouble(), 5);
    // Undoing empties the receiving row but does not delete it, which is why two rows are still
    // counted at the end.
    applyRun({move(MoveRule::Transfer, 3, 0, true, "分仓"), move(MoveRule::Transfer, 2, 0, true, "分仓")});
    EXPECT_DOUBLE_EQ(figures(a).qty, 10);
    EXPECT_DOUBLE_EQ(figures(a).value, 100);
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 仓库='分仓'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 金额 FROM 库存表 WHERE 仓库='分仓'").toDouble(), 0);
    // Without a receiving warehouse only the source moves.
    applyRun({move(MoveRule::Transfer, 4)});
    EXPECT_DOUBLE_EQ(figures(a).qty, 6);
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 2);
}

TEST_F(StockPostingTest, TheReversalTestSumsTheLinesOfEachRow) {
    stockRow("A1", "总仓", 7, 70, 10);
    auto c = car();
    // Taken alone, each line fits the 7 in stock, but together they need 5 + 4 = 9. The next check
    // needs exactly 7, which is still allowed.
    EXPECT_EQ(StockPosting::ReversalShortage(*c, {move(MoveRule::Receipt, 5, 0, true), move(MoveRule::Receipt, 4, 0, true)}),
              std::optional<QString>("<苹果汁>库存只有7瓶,不能进行反入库功能!"));
    EXPECT_FALSE(StockPosting::ReversalShortage(*c, {move(MoveRule::Receipt, 5, 0, true), move(MoveRule::Receipt, 2, 0, true)}));
    EXPECT_FALSE(StockPosting::ReversalShortage(*c, {move(MoveRule::Receipt, -50, 0, true)}));  // goods out come back
    // A transfer's way back takes from the receiving row.
    stockRow("A1", "分仓", 1, 10, 10);
    // The source holds 7, but the goods come back out of 分仓, which has 1 and would have to give 2.
    EXPECT_TRUE(StockPosting::ReversalShortage(*c, {move(MoveRule::Transfer, 2, 0, true, "分仓")}));
}

TEST_F(StockPostingTest, APlanShownIsAppliedOnlyWhileTheStockHoldsWhatItRead) {
    const qint64 id = stockRow("A1", "总仓", 10, 100, 10);
    const std::vector<Movement> run{move(MoveRule::Receipt, -5)};
    goods::PostingPlan shown;
    {
        // Plan only reads, so a plain connection is enough, and the handle is given up before the
        // stock is changed below.
        auto c = car();
        shown = StockPosting::Plan(*c, run);
    }
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_DOUBLE_EQ(figures(id).qty, 10);  // planning writes nothing
    car()->exec("UPDATE 库存表 SET 数量=2 WHERE 编号=?", {id});  // another workstation took stock meanwhile
    // The plan shown was made with 10 in stock and cut nothing. Since the row now holds 2, the run
    // is worked out again from the present figures and the return of 5 is cut to 2.
    const goods::PostingPlan applied = applyRun(run, &shown);
    EXPECT_TRUE(applied.moves[0].cut);
    EXPECT_DOUBLE_EQ(applied.moves[0].qty, -2);
    EXPECT_DOUBLE_EQ(figures(id).qty, 0);
}

}  // namespace
