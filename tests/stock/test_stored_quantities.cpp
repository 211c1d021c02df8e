// Quantities as every writer stores them: at four decimals, so the noise of a sum of doubles
// never lands in a row and a thousand receipts of 0.1 leave 100, in the stock, the document and
// the month sums alike; and a quantity or price beyond what a field takes never stores.
#include "stock/MovementFixture.h"
#include "MonthSumsTesting.h"

#include "common/MonthSums.h"
#include "goods/StockPosting.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/ReceivingAudit.h"
#include "requisitions/Requisitions.h"
#include "stock/SplitBundle.h"
#include "stock/Stocktaking.h"

namespace {

using movement_test::MovementTest;
using purchasing::PurchaseDocuments;
using stock::SplitBundle;
using stock::Stocktaking;

// Tests build rows through MovementTest's helpers, let one service write, and read the result back
// by SQL through car(), so they judge what the tables hold and not what a service returns. Two
// tests are tables of cases run in a loop on one database: the first expects an exact rounded
// figure from each writer, the other compares a snapshot of the tables before and after each
// refused write. The test between them repeats one small receipt until rounding noise would show.
class StoredQuantitiesTest : public MovementTest {
protected:
    // A stock row of 总仓 holding `qty` at cost 10.
    qint64 row(const QString& code, double qty) { return item(code, "大米", "总仓", qty, {{"金额", qty * 10}, {"成本", 10.0}, {"单位", QStringLiteral("袋")}}); }
    // A receipt of 总仓 not yet posted, with one line of `qty` at `price` for stock row `stock`.
    qint64 receipt(qint64 stock, double qty, double price = 10, const QString& date = "2026-12-01") {
        const qint64 doc = inDoc("进货", "42", date, 0, 0, {}, false);
        // The line needs the header's number, so the header is made first. Adding a line leaves
        // the header's 总数量 alone; tests that read the total call PurchaseDocuments::ValueDate
        // beforehand.
        receiptLine(doc, stock, qty, price);
        return doc;
    }
    // Writes the line by plain SQL, past the purchasing services, so a figure such as 1e20 or a
    // noisy sum can be in the table before a service meets it. Code, name, unit and warehouse are
    // copied from the stock row, and `price` goes into both price columns. `stock` must exist: the
    // SELECT would otherwise find nothing and no line would be inserted.
    qint64 receiptLine(qint64 doc, qint64 stock, double qty, double price = 10) {
        auto c = car();
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 仓库, 分类代码, 库编号, 审核) "
                "SELECT ?, 编码, 名称, 单位, ?, ?, ?, 仓库, 'C1', 编号, 0 FROM 库存表 WHERE 编号=?",
                {doc, qty, price, price, stock});
        // Asked of the same handle that ran the insert, since the last number belongs to that
        // connection.
        return c->lastInsertId();
    }
    // A Null converts to 0, so this can't tell a missing figure from a stored zero. Cases that
    // rely on it therefore expect something other than 0.
    double number(const QString& sql, qint64 id) { return car()->scalar(sql, {id}).toDouble(); }
    double stockQty(qint64 id) { return number("SELECT 数量 FROM 库存表 WHERE 编号=?", id); }
    // Every quantity of the stock, the lines and the counts, as stored.
    QString quantities() {
        QStringList out;
        // The ORDER BY in each query keeps two snapshots of unchanged tables textually equal. An
        // added or deleted row shows as well as a changed figure.
        for (const char* sql : {"SELECT 编号, 数量, 金额, 成本 FROM 库存表 ORDER BY 编号",
                                "SELECT 编号, 数量, 进货价 FROM 进货明细 ORDER BY 编号",
                                "SELECT 编号, 数量, 单价 FROM 出库明细 ORDER BY 编号",
                                "SELECT 编号, 盘存数量, 盈亏数量 FROM 盘点明细 ORDER BY 编号",
                                "SELECT 编号, 总数量 FROM 进库表 ORDER BY 编号"})
            for (const auto& r : car()->query(sql).rows) {
                QStringList cells;
                // Seventeen significant digits tell any two different doubles apart, so even a
                // change in the last bit alters the text.
                for (const QVariant& v : r) cells << QString::number(v.toDouble(), 'g', 17);
                out << cells.join(',');
            }
        return out.join(' ');
    }
};

// Each writer of a quantity, handed or computing a figure that a double holds with noise
// (0.1 + 0.2 is 0.30000000000000004), stores the quantity at four decimals: the double of 0.3.
TEST_F(StoredQuantitiesTest, EveryWriterStoresANoisyQuantityAtFourDecimals) {
    const double tenth = 0.1, fifth = 0.2, noisy = tenth + fifth;
    ASSERT_NE(noisy, 0.3);  // the fault the rows would otherwise keep
    // The cases that subtract need their own proof of noise: 0.3 - 0.1 gives 0.19999999999999998
    // and 0.3 - 0.2 gives 0.09999999999999998. Were these differences exact, those cases would
    // pass without any rounding.
    ASSERT_NE(0.3 - tenth, 0.2);
    ASSERT_NE(0.3 - fifth, 0.1);
    struct Case {
        const char* what;
        std::function<double()> write;  // writes, and gives the quantity as stored
        double want;
    };
    // The lambdas capture the figures above by reference and run in the loop below, while those
    // are still in scope. Each case makes its own rows, under its own code where it needs stock,
    // so no case depends on what an earlier one left.
    const std::vector<Case> cases{
        {"a receipt in the statement",
         [&] {
             const qint64 id = row("A1", tenth);
             db::UnitOfWork u(CarDbPath());
             goods::ReceiveStock(u.db(), id, fifth, 10);
             // Committed before the check, because stockQty reads through car() and not through
             // this unit of work's connection.
             u.commit();
             return stockQty(id);
         },
         0.3},
        {"a movement at cost in the statement",
         [&] {
             const qint64 id = row("A2", tenth);
             db::UnitOfWork u(CarDbPath());
             goods::MoveStockAtCost(u.db(), id, fifth);
             u.commit();
             return stockQty(id);
         },
         0.3},
        {"a transfer's receiving row",
         [&] {
             // Both rows carry code A3 but lie in different warehouses. The receiving one starts
             // at 0.1 and gets 0.2, which is the sum under test; the sender's 1 is only there to
             // be drawn on.
             const qint64 from = row("A3", 1), to = item("A3", "大米", "分仓", tenth);
             db::UnitOfWork u(CarDbPath());
             goods::TransferStock(u.db(), from, to, fifth);
             u.commit();
             return stockQty(to);
         },
         0.3},
        {"an order confirmation",
         [&] {
             const qint64 id = row("A4", 0.3);
             db::UnitOfWork u(CarDbPath());
             // The quantity is taken off the row, not added: 0.3 less 0.1 must leave 0.2.
             goods::ChangeStockQuantity(u.db(), id, tenth);
             u.commit();
             return stockQty(id);
         },
         0.2},
        {"an opening stock",
         [&] {
             const qint64 id = row("A5", 1);
             // An opening replaces the quantity, so the 1 the row started with plays no part in
             // the 0.3 expected.
             goods::StockPosting::SetOpening(id, noisy, 0, *goods::FindItem(id));
             return stockQty(id);
         },
         0.3},
        {"a posted receipt",
         [&] {
             const qint64 id = row("A6", tenth);
             EXPECT_TRUE(PurchaseDocuments::Post(receipt(id, fifth)).done());
             return stockQty(id);
         },
         0.3},
        {"a purchase document's 总数量",
         [&] {
             const qint64 id = row("A7", 0), doc = receipt(id, tenth);
             // A second line on the same document makes the total a sum, 0.1 + 0.2, which
             // ValueDate then writes to the header.
             receiptLine(doc, id, fifth);
             PurchaseDocuments::ValueDate(doc);
             return number("SELECT 总数量 FROM 进库表 WHERE 编号=?", doc);
         },
         0.3},
        {"a purchase line saved",
         [&] {
             receipt(row("A8", 0), 1);
             // receipt() returns the document's number, so the line is found as the newest one in
             // the table.
             const qint64 line = car()->scalar("SELECT max(编号) FROM 进货明细").toLongLong();
             // The first map gives the value the line holds now, the second the value it is to
             // take.
             EXPECT_EQ(PurchaseDocuments::SaveLine(line, {{"数量", 1.0}}, {{"数量", noisy}}), db::SaveOutcome::Saved);
             return number("SELECT 数量 FROM 进货明细 WHERE 编号=?", line);
         },
         0.3},
        {"a received line split, its rest",
         [&] {
             receipt(row("A9", 0), 0.3);
             const qint64 line = car()->scalar("SELECT max(编号) FROM 进货明细").toLongLong();
             purchasing::ReceivingAudit::Split(line, tenth);
             // The split leaves 0.1 on the old line and puts the rest on a new one, which has the
             // higher number: 0.3 - 0.1 is 0.2.
             return car()->scalar("SELECT 数量 FROM 进货明细 WHERE 编号>?", {line}).toDouble();
         },
         0.2},
        {"a requisition line saved",
         [&] {
             const qint64 doc = requisitions::Add("总仓", QString()).id;
             const qint64 line = outLine(doc, "C1", "大米", 1, 10);
             EXPECT_EQ(requisitions::SaveLine(line, {{"数量", 1.0}}, {{"数量", noisy}}), requisitions::LineStatus::Done);
             return number("SELECT 数量 FROM 出库明细 WHERE 编号=?", line);
         },
         0.3},
        {"a requisition issued",
         [&] {
             const qint64 id = row("B1", 0.3), doc = requisitions::Add("总仓", QString()).id;
             // Inserted directly so that 库编号 ties the line to the stock row just made; issuing
             // then takes 0.2 off its 0.3.
             car()->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 单位, 数量, 单价, 库编号) "
                         "VALUES (?, 'B1', '大米', '袋', ?, 10, ?)",
                         {doc, fifth, id});
             EXPECT_EQ(requisitions::Issue(doc).status, requisitions::IssueStatus::Done);
             return stockQty(id);
         },
         0.1},
        {"a count's difference",
         [&] {
             const qint64 id = row("B2", tenth), sheet = Stocktaking::AddSheet("总仓");
             qint64 line = 0;
             Stocktaking::AddLine(sheet, id, &line);
             // The difference is the count less the stock: 0.3 counted against 0.1 held gives 0.2.
             Stocktaking::StoreCount(line, 0.3, *Stocktaking::CountAsRead(*car(), line));
             return number("SELECT 盈亏数量 FROM 盘点明细 WHERE 编号=?", line);
         },
         0.2},
        {"a confirmed count",
         [&] {
             const qint64 id = row("B3", tenth), sheet = Stocktaking::AddSheet("总仓");
             qint64 line = 0;
             Stocktaking::AddLine(sheet, id, &line);
             // Writing past StoreCount makes Confirm itself meet the noisy figure when it carries
             // the count into the stock.
             car()->exec("UPDATE 盘点明细 SET 盘存数量=? WHERE 编号=?", {noisy, line});  // as an older file holds it
             EXPECT_EQ(Stocktaking::Confirm(sheet), stock::SheetStatus::Done);
             return stockQty(id);
         },
         0.3},
        {"a split document's 总数量",
         [&] {
             const qint64 doc = SplitBundle::Add(false, "总仓").id;
             const auto read = SplitBundle::Header(*car(), doc);
             SplitBundle::SaveHeader(doc, *read, {{"总数量", noisy}});
             return number("SELECT 总数量 FROM 进库表 WHERE 编号=?", doc);
         },
         0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double stored = c.write();
        // Exact equality is needed here. EXPECT_DOUBLE_EQ allows a distance of four representable
        // values, and 0.30000000000000004 is the very next double after 0.3, so it would pass
        // unrounded.
        EXPECT_EQ(stored, c.want) << QString::number(stored, 'g', 17).toStdString();
        EXPECT_EQ(NumberText(stored), NumberText(c.want));
    }
}

// A thousand receipts of 0.1, as lines of one document and as receipts one by one: the stock
// holds 100 exactly, the document's 总数量 and its closed month's sums too.
TEST_F(StoredQuantitiesTest, AThousandReceiptsOfATenthLeaveAHundredAndTheMonthSumsAgree) {
    double sum = 0;
    for (int i = 0; i < 1000; ++i) sum += 0.1;
    ASSERT_EQ(NumberText(sum), "99.9999999999986");  // what the rows held

    monthsums_test::NoRecomputePause noPause;
    // The month just before the first open one is the latest closed month, and the document below
    // is dated inside it.
    const QDate month = monthsums::FirstOpenMonth().addMonths(-1);
    const qint64 lines = row("A1", 0), single = row("A2", 0);
    const qint64 doc = inDoc("进货", "42", month.addDays(4).toString(Qt::ISODate), 0, 0, {}, false);
    {
        db::UnitOfWork u(CarDbPath());
        for (int i = 0; i < 1000; ++i)
            u.db().exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 仓库, 分类代码, 库编号, 审核) "
                        "VALUES (?, 'A1', '大米', '袋', 0.1, 2, 2, '总仓', 'C1', ?, 0)",
                        {doc, lines});
        // Each call adds to what the previous one stored, so rounding has to happen at every step:
        // the third receipt must leave 0.3, not 0.30000000000000004, or the error would grow with
        // the count.
        for (int i = 0; i < 1000; ++i) goods::ReceiveStock(u.db(), single, 0.1, 2);
        // The lines must be committed before Post, which is handed only the document's number.
        u.commit();
    }
    ASSERT_TRUE(PurchaseDocuments::Post(doc).done());
    PurchaseDocuments::ValueDate(doc);
    EXPECT_EQ(stockQty(lines), 100.0);
    EXPECT_EQ(stockQty(single), 100.0);
    EXPECT_EQ(number("SELECT 总数量 FROM 进库表 WHERE 编号=?", doc), 100.0);
    EXPECT_EQ(goods::FindItem(lines)->text("数量"), "100");

    auto c = car();
    for (const QString& store : {monthsums::kPurchaseGoods, monthsums::kPurchaseCategories}) {
        SCOPED_TRACE(store.toStdString());
        ASSERT_TRUE(monthsums::RecomputeMonth(*c, store, month));
        // A table name can't be a bound parameter, so the store goes into the text and only the
        // month is bound.
        const db::Rows r = c->query(QStringLiteral("SELECT 数量 FROM %1 WHERE 月份=?").arg(store),
                                    {month.toString(Qt::ISODate)});
        // All thousand lines share one item and one category, so each store has a single row for
        // the month. The assertion also guards the rows[0] below.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toDouble(), 100.0);
    }
}

// A quantity or price beyond 99999999.99, or a count or opening stock below 0, handed to a
// service by anything but the entry rule: refused before a row changes.
TEST_F(StoredQuantitiesTest, AFigureBeyondWhatAFieldTakesNeverStores) {
    const qint64 id = row("A1", 5);
    // These out-of-range lines are put in the table on purpose; what must not happen is that
    // posting carries them into the stock.
    const qint64 huge = receipt(id, 1e20), dear = receipt(id, 1, 1e20);
    // The newest line is the one of `dear`, since its receipt is made second.
    const qint64 purchaseLine = car()->scalar("SELECT max(编号) FROM 进货明细").toLongLong();
    const qint64 requisition = requisitions::Add("总仓", QString()).id;
    const qint64 requisitionLine = outLine(requisition, "C1", "大米", 1, 10);
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    qint64 countLine = 0;
    Stocktaking::AddLine(sheet, id, &countLine);
    const qint64 split = SplitBundle::Add(false, "总仓").id;
    // Taken after all the setup, so the 1e20 figures already in the receipt lines count as part of
    // the unchanged state.
    const QString before = quantities();

    // When `f` throws, the commit is never reached and the exception passes on to the loop that
    // checks it.
    const auto inUnit = [](const std::function<void(db::Connection&)>& f) {
        db::UnitOfWork u(CarDbPath());
        f(u.db());
        u.commit();
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        std::optional<bool> overflow;  // ConversionError("溢出"); false: a refused argument; none: refused as told
    };
    // 1e20 is an ordinary double that merely exceeds the limit, while 1e308 is close to the
    // largest one: multiplied by 10000 to round at four decimals, it would become infinity. The
    // -1e308 case shows that the limit holds for the size of a movement in either direction.
    const std::vector<Case> cases{
        // A posting refuses such a line by name before it plans (purchasing::PostStatus::OutOfBounds).
        {"a receipt of 1e20", [&] { EXPECT_FALSE(PurchaseDocuments::Post(huge).done()); }, std::nullopt},
        {"a receipt at a price of 1e20", [&] { EXPECT_FALSE(PurchaseDocuments::Post(dear).done()); }, std::nullopt},
        {"a receipt in the statement", [&] { inUnit([&](db::Connection& c) { goods::ReceiveStock(c, id, 1e20, 1); }); }, true},
        {"a movement at cost", [&] { inUnit([&](db::Connection& c) { goods::MoveStockAtCost(c, id, -1e308); }); }, true},
        {"an order confirmation", [&] { inUnit([&](db::Connection& c) { goods::ChangeStockQuantity(c, id, 1e20); }); }, true},
        {"an opening stock of 1e308", [&] { goods::StockPosting::SetOpening(id, 1e308, 0, *goods::FindItem(id)); }, true},
        {"an opening cost of 1e20", [&] { goods::StockPosting::SetOpening(id, 1, 1e20, *goods::FindItem(id)); }, true},
        {"an opening stock of -1", [&] { goods::StockPosting::SetOpening(id, -1, 0, *goods::FindItem(id)); }, false},
        {"a purchase line of 1e20",
         [&] { PurchaseDocuments::SaveLine(purchaseLine, {{"数量", 1.0}}, {{"数量", 1e20}}); }, true},
        {"a purchase price of 1e20",
         [&] { PurchaseDocuments::SaveLine(purchaseLine, {{"进货价", 10.0}}, {{"进货价", 1e20}}); }, true},
        {"a requisition price of 1e20",
         [&] { requisitions::SaveLine(requisitionLine, {{"单价", 10.0}}, {{"单价", 1e20}}); }, true},
        {"a count of 1e308", [&] { Stocktaking::StoreCount(countLine, 1e308, *Stocktaking::CountAsRead(*car(), countLine)); }, true},
        {"a count of -1", [&] { Stocktaking::StoreCount(countLine, -1, *Stocktaking::CountAsRead(*car(), countLine)); }, false},
        {"a split of 1e20", [&] { SplitBundle::SaveHeader(split, *SplitBundle::Header(*car(), split), {{"总数量", 1e20}}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These cases carry their own expectation inside the lambda, so running it is the whole
        // check.
        if (!c.overflow) {
            c.write();
        } else if (*c.overflow) {
            // A try block in place of EXPECT_THROW lets the message be compared as well as the
            // type. The failure after the write is reached only when nothing was thrown.
            try {
                c.write();
                ADD_FAILURE() << "stored";
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), "溢出");
            }
        } else {
            EXPECT_THROW(c.write(), std::invalid_argument);
        }
        // Compared after every case and not once at the end, so a stray write is reported under
        // the name of the case that made it.
        EXPECT_EQ(quantities(), before);
    }
    // At the limit, figures store.
    EXPECT_EQ(goods::StockPosting::SetOpening(id, 99999999.99, 0, *goods::FindItem(id)), goods::SaveResult::Saved);
    // The limit itself is allowed, and with only two decimals it comes through rounding at four as
    // the same double.
    EXPECT_EQ(stockQty(id), 99999999.99);
}

}  // namespace
