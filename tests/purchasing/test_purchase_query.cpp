// The purchasing queries over car.mdb of a fresh program folder: which posted documents
// and orders the filters keep, typed texts taken as typed, the list's totals, and the
// turnover by period over receipts and returns.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "platform/db/Database.h"
#include "purchasing/PurchaseQuery.h"

#include <set>

namespace {

using namespace purchasing;

// The defaults make a posted, unsettled receipt dated inside March 2026, so a test names just the
// fields it is about and the rest passes the filter from march().
struct Doc {
    QString type = "进货";
    QString number = "1001";
    QString supplier = "东方配件";
    QString date = "2026-03-05";
    bool posted = true, settled = false;
    QString warehouse = "总仓";
    QString clerk = "王五";
    double qty = 1, subtotal = 10, amount = 10;
};

// The number goes into both 采购单号 and 订货单号, so one helper serves the document list and the order
// list. The connection is kept in c because lastInsertId has to be asked of the connection that
// did the insert.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 订货单号, 供应商, 日期, 入库, 结清, 仓库, 业务员, 总数量, 小计, 金额) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {d.type, d.number, d.number, d.supplier, d.date, d.posted, d.settled, d.warehouse, d.clerk, d.qty,
             d.subtotal, d.amount});
    return c->lastInsertId();
}

// The code is built from the name: "刹车片" gets "A-刹车片". The totals in the document's own row stay
// as addDoc wrote them; lines do not change them.
void addLine(qint64 doc, const QString& name, const QString& key, double qty, double price) {
    car()->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 分类代码, 数量, 进货价) VALUES (?, ?, ?, ?, ?, ?)",
                {doc, "A-" + name, name, key, qty, price});
}

DocumentFilter march() {
    DocumentFilter f;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    return f;
}

// A set, so neither the row order nor repeated kinds matter to the comparison.
std::set<QString> types(const DocumentFilter& f) {
    auto c = car();
    std::set<QString> out;
    for (const auto& r : DocumentList(f, {}).run(*c).rows) out.insert(r[1].toString());
    return out;
}

// A vector, so the row order counts too. With no order given, the tests expect the rows in the
// order they were added.
std::vector<QString> numbers(const DocumentFilter& f, const QString& order = {}) {
    auto c = car();
    std::vector<QString> out;
    for (const auto& r : DocumentList(f, order).run(*c).rows) out.push_back(r[3].toString());
    return out;
}

class PurchaseQueryTest : public ProgramFolderTest {};

TEST_F(PurchaseQueryTest, KindBoxesAndTheFixedExclusions) {
    // These are posted and dated in March, so nothing but their kind can keep them out of the
    // results below.
    for (const QString& t : ExcludedKinds()) addDoc({.type = t});
    for (const char* t : {"进货", "进货退货", "拆分", "捆绑", "调拨入库"}) addDoc({.type = t});
    addDoc({.type = "进货", .posted = false});
    addDoc({.type = "拆分", .posted = false});
    // With both boxes off the list is not empty: it shows the kinds that are neither receipts nor
    // returns, still without the excluded ones.
    struct Case {
        bool receipts, returns;
        std::set<QString> want;
    } cases[] = {
        {true, true, {"进货", "进货退货"}},
        {true, false, {"进货"}},
        {false, true, {"进货退货"}},
        {false, false, {"拆分", "捆绑", "调拨入库"}},
    };
    for (const Case& c : cases) {
        DocumentFilter f = march();
        f.receipts = c.receipts;
        f.returns = c.returns;
        EXPECT_EQ(types(f), c.want) << c.receipts << c.returns;
    }
}

TEST_F(PurchaseQueryTest, FiltersTakeTypedTextsAsTyped) {
    addDoc({.number = "1201", .supplier = "O'Brien 配件", .settled = true, .warehouse = "北库", .clerk = "李四"});
    addDoc({.number = "3120", .supplier = "东方配件"});
    addDoc({.number = "12*9", .supplier = "100%配件"});
    // Its number begins with 12, so it would turn up in the first case if the period were not
    // applied.
    addDoc({.number = "1299", .date = "2026-04-01"});  // out of the period
    struct Case {
        const char* what;
        std::function<void(DocumentFilter&)> set;
        std::vector<QString> want;
    } cases[] = {
        {"number begins", [](DocumentFilter& f) { f.number = "12"; }, {"1201", "12*9"}},
        {"typed pattern acts", [](DocumentFilter& f) { f.number = "1?0"; }, {"1201"}},
        {"quote as typed", [](DocumentFilter& f) { f.supplier = "O'B"; }, {"1201"}},
        {"percent is no pattern", [](DocumentFilter& f) { f.supplier = "%"; }, {"12*9"}},
        {"supplier contains", [](DocumentFilter& f) { f.supplier = "配件"; }, {"1201", "3120", "12*9"}},
        {"warehouse", [](DocumentFilter& f) { f.warehouse = "北库"; }, {"1201"}},
        {"clerk", [](DocumentFilter& f) { f.clerk = "李四"; }, {"1201"}},
        {"settled", [](DocumentFilter& f) { f.settlement = Settlement::Settled; }, {"1201"}},
        {"unsettled", [](DocumentFilter& f) { f.settlement = Settlement::Unsettled; }, {"3120", "12*9"}},
    };
    for (const Case& c : cases) {
        // A fresh filter for each case, since conditions add up and one left over would narrow the
        // next result.
        DocumentFilter f = march();
        c.set(f);
        EXPECT_EQ(numbers(f), c.want) << c.what;
    }
    // Numbers sort as text: 12*9 and 1201 differ first at the third character, where the star
    // comes before 0.
    EXPECT_EQ(numbers(march(), DocumentSort("采购入库单号")), (std::vector<QString>{"12*9", "1201", "3120"}));
}

TEST_F(PurchaseQueryTest, TotalsAreExactSumsAndZeroForAnEmptyPeriod) {
    addDoc({.qty = 1.5, .subtotal = 10.1, .amount = 9.9});
    addDoc({.qty = 1.5, .subtotal = 20.2, .amount = 19.8});
    addDoc({.type = "进货退货", .qty = -0.25, .subtotal = -1, .amount = -1});
    auto c = car();
    ListTotals t = DocumentListTotals(*c, march());
    EXPECT_EQ(t.count, 3);
    // 1.5 + 1.5 - 0.25 = 2.75 has an exact binary form. The money sums, 10.1 + 20.2 - 1 = 29.3 and
    // 9.9 + 19.8 - 1 = 28.7, do not, hence the tolerance. Returns are stored negative, so plain
    // addition nets them.
    EXPECT_DOUBLE_EQ(t.quantity, 2.75);
    EXPECT_NEAR(t.payable, 29.3, 1e-9);
    EXPECT_NEAR(t.paid, 28.7, 1e-9);
    // SQL's SUM over no rows gives NULL, which has to reach the caller as zero.
    DocumentFilter empty = march();
    empty.from = empty.to = QDate(2025, 1, 1);
    t = DocumentListTotals(*c, empty);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.quantity, 0);
    EXPECT_EQ(t.paid, 0);
}

// Each document has one line. C1 must find its own key and C1-0001 below it but not C10, so
// comparing just the first characters of the key would be wrong.
TEST_F(PurchaseQueryTest, GoodsConditionsAndTheSubtree) {
    const qint64 a = addDoc({.number = "A"});
    addLine(a, "机油", "C1-0001", 1, 1);
    const qint64 b = addDoc({.number = "B"});
    addLine(b, "刹车片", "C10", 1, 1);
    const qint64 d = addDoc({.number = "D"});
    addLine(d, "机油滤芯", "C1", 1, 1);
    struct Case {
        GoodsFilter g;
        std::vector<QString> want;
    } cases[] = {
        {{.categoryKey = "C1"}, {"A", "D"}},
        {{.categoryKey = "C10"}, {"B"}},
        {{.name = "机油"}, {"A", "D"}},
        {{.name = "机油", .nameExact = true}, {"A"}},
        {{.code = "A-刹"}, {"B"}},
    };
    for (const Case& c : cases) {
        DocumentFilter f = march();
        f.goods = c.g;
        EXPECT_EQ(numbers(f), c.want) << c.g.name.toStdString() << c.g.categoryKey.toStdString();
        auto conn = car();
        std::vector<QString> lineDocs;
        // The caller supplies the SELECT with its join, and the query adds the conditions of the
        // same filter. It returns a row per matching line, so the result equals the document list
        // only because no document here has two lines.
        for (const auto& r : DocumentLineQuery("SELECT 进库表.采购单号 FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号",
                                               f)
                                 .orderBy("进库表.编号")
                                 .run(*conn).rows)
            lineDocs.push_back(r[0].toString());
        EXPECT_EQ(lineDocs, c.want);
    }
}

TEST_F(PurchaseQueryTest, OrdersOnlyWithTheirFilters) {
    // An order is listed whether posted or not. The receipt 122 also begins with 12 and shows that
    // the kind is checked as well as the number.
    addDoc({.type = "订货", .number = "121", .posted = false});
    addDoc({.type = "订货", .number = "221", .supplier = "O'Brien"});
    addDoc({.type = "进货", .number = "122"});
    OrderFilter f{.from = QDate(2026, 3, 1), .to = QDate(2026, 3, 31)};
    auto c = car();
    EXPECT_EQ(OrderList(f, {}).run(*c).rows.size(), 2u);
    f.number = "12";
    ASSERT_EQ(OrderList(f, {}).run(*c).rows.size(), 1u);
    EXPECT_EQ(OrderList(f, {}).run(*c).rows[0][2].toString(), "121");
    // Left in place, the number would still apply, and 221 does not begin with 12.
    f.number.clear();
    f.supplier = "'B";
    EXPECT_EQ(OrderTotals(*c, f).count, 1);
}

TEST_F(PurchaseQueryTest, ListColumnsStandInTheQueryPositions) {
    addDoc({.settled = true, .clerk = "李四"});
    auto c = car();
    const auto r = DocumentList(march(), {}).run(*c).rows;
    ASSERT_EQ(r.size(), 1u);
    // The grid's column is the query's position plus one. A column added or dropped in the SELECT
    // shifts those after it, and the checks below catch that for three of them.
    ASSERT_EQ(r[0].size(), 20u);
    EXPECT_EQ(r[0][13].toString(), "李四");  // grid column 14
    EXPECT_EQ(r[0][14].toInt(), 1);          // 15 入库
    EXPECT_EQ(r[0][15].toInt(), 1);          // 16 结清
}

TEST_F(PurchaseQueryTest, TurnoverByMonthOfEachYearAndByDay) {
    const qint64 a = addDoc({.date = "2003-06-02"});
    addLine(a, "机油", "C1", 2, 10);
    const qint64 b = addDoc({.date = "2004-06-20"});
    addLine(b, "机油", "C1-0001", 1, 5);
    addLine(b, "刹车片", "C10", 1, 100);
    const qint64 r = addDoc({.type = "进货退货", .date = "2004-05-06"});
    addLine(r, "机油", "C1", -1, 10);
    const qint64 o = addDoc({.type = "订货", .date = "2004-05-06"});
    addLine(o, "机油", "C1", 9, 10);
    // Turnover is quantity times price: 2 × 10 = 20, then -1 × 10 = -10, then 1 × 5 = 5. The C10
    // line of 100 stays out of the C1 subtree, and the order's 9 × 10 would turn May's -10 into 80
    // if orders counted.
    TurnoverFilter f{.from = QDate(2003, 6, 1), .to = QDate(2004, 6, 30), .categoryKey = "C1"};
    auto c = car();
    // June of either year is a month of its own.
    const auto m = RunPeriodSums(*c, TurnoverQuery(Period::Month, f)).rows;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0][0].toString(), "2003-06");
    EXPECT_DOUBLE_EQ(m[0][1].toDouble(), 20);
    EXPECT_EQ(m[1][0].toString(), "2004-05");
    EXPECT_DOUBLE_EQ(m[1][1].toDouble(), -10);
    EXPECT_EQ(m[2][0].toString(), "2004-06");
    EXPECT_DOUBLE_EQ(m[2][1].toDouble(), 5);
    // The C1 key has to go first, because the 刹车片 line is filed under C10 and both conditions
    // together would find nothing.
    f.categoryKey.clear();
    f.goodsName = "刹车片";
    const auto d = RunPeriodSums(*c, TurnoverQuery(Period::Day, f)).rows;
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0][0].toString(), "2004-06-20");
    EXPECT_DOUBLE_EQ(d[0][1].toDouble(), 100);
}

}  // namespace
