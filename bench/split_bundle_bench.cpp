// Split and bundle documents among 100,000 purchase-side documents over two years (5,000 of
// them split or bundle) with 1 million lines, 20,000 goods items in 3 warehouses: posting a
// 200-component document, the list of a month, the query of a year, each against the bare SQLite statements on
// the same rows.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "stock/Frm库存拆分捆绑.h"
#include "stock/Frm库存拆分捆绑查询.h"
#include "stock/SplitBundle.h"

using namespace bench;

namespace {

constexpr int kLinesTotal = 1000000, kComponents = 200;
// One stock row per goods item and warehouse, 60,000 in all. Documents and lines pick their rows
// by a modulo of this count, so it has to match what the two fill functions write.
constexpr int kStockRows = kPurGoods * 3;

// Every twentieth document is a split or a bundle (alternately), its composite a stock row.
bool SplitDoc(int id) { return id % 20 == 5; }
// Documents 5, 45 and 85 are splits, 25, 65 and 105 bundles: the twenties digit group, id / 20, is
// even for the first and odd for the second.
QString DocType(int id) {
    if (SplitDoc(id)) return (id / 20) % 2 ? QStringLiteral("捆绑") : QStringLiteral("拆分");
    return PurDocType(id);
}
// The remainder runs from 0 to 18, so a document has 1 to 19 lines and is never empty. As 7 and 19
// share no factor, 19 consecutive ids take each count once, 190 lines together.
int LinesOf(int id) { return 1 + (id * 7) % 19; }  // 10 on average

void fill(const QDate& last) {
    FillPurGoods();
    FillPurWarehouses();
    {
        auto car = db::Connection::open(CarDbPath());
        // A posting moves 金额 by quantity times 成本, so the 总仓 rows get a cost and an amount that
        // agrees with it: 4 pieces bought at 5 stand at 20.
        car->exec("UPDATE 库存表 SET 成本=进货价, 金额=数量*进货价 WHERE 仓库='总仓'");
    }
    bulk(CarDbPath(),
         "INSERT INTO 进库表 (编号, 类型, 订货单号, 采购单号, 供应商, 供应商编号, 日期, 仓库, 总数量, 小计, 仓管员, 入库, "
         "摘要) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
         kPurDocuments, [&](sqlite3_stmt* st, int i) {
             const int id = i + 1;
             const QString type = DocType(id);
             const bool split = SplitDoc(id), order = type == QStringLiteral("订货");
             // Stock rows are numbered from 1: document 5 gives 1 + 65 = 66.
             const int composite = 1 + (id * 13) % kStockRows;
             sqlite3_bind_int(st, 1, id);
             text(st, 2, type);
             text(st, 3, split ? PurGoodsCode(composite) : order ? QStringLiteral("DH%1").arg(id) : QString());
             text(st, 4, order ? QString() : QString::number(id));
             text(st, 5, split ? QStringLiteral("配件%1").arg(composite) : PurSupplier(id));
             // On a split or bundle, 供应商编号 holds the stock row of the composite, not a supplier;
             // barePost reads it back as such.
             sqlite3_bind_int(st, 6, split ? composite : 1 + id % kSuppliers);
             text(st, 7, PurDocDate(id, last));
             text(st, 8, PurWarehouses()[id % 3]);
             sqlite3_bind_double(st, 9, 1 + id % 5);
             sqlite3_bind_double(st, 10, (1 + id % 5) * 10.5);
             text(st, 11, QStringLiteral("仓管%1").arg(id % 4));
             // Orders and ids divisible by 7 stay unposted. The year's query counts posted
             // documents alone, so these test its filter.
             sqlite3_bind_int(st, 12, order || id % 7 == 0 ? 0 : 1);
         });
    int total = 0;
    // Adds up to 999,996 for 100,000 documents, just under kLinesTotal, so the min() below takes
    // this sum and the last document gets its full count.
    for (int id = 1; id <= kPurDocuments; ++id) total += LinesOf(id);
    // Kept across the callback's calls, which therefore have to come in row order.
    int doc = 1, k = 0;
    bulk(CarDbPath(),
         "INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 规格, 品牌, 产地, 数量, 单位, 进货价, 库编号, 分类, 仓库, 税率) "
         "VALUES (?, ?, '型', ?, '规', '品牌', '产地', ?, '个', ?, ?, '类', ?, 17)",
         std::min(total, kLinesTotal), [&](sqlite3_stmt* st, int) {
             // Document 1 has 8 lines, so rows 0 to 7 are its own and row 8 moves on to document 2
             // with k back at 0. A single step is enough because LinesOf is at least 1.
             if (k == LinesOf(doc)) ++doc, k = 0;
             const int stock = 1 + (doc * 31 + k * 7) % kStockRows;
             sqlite3_bind_int(st, 1, doc);
             text(st, 2, PurGoodsCode(stock - 1));
             text(st, 3, QStringLiteral("配件%1").arg(stock));
             sqlite3_bind_double(st, 4, 1 + k % 3);
             sqlite3_bind_double(st, 5, 5 + (doc + k) % 200);
             sqlite3_bind_int(st, 6, stock);
             text(st, 7, PurWarehouses()[doc % 3]);
             ++k;
         });
}

// The posting's statements bare: header and lines with their rows read, each row moved, the header marked.
void barePost(sqlite3* db, qint64 doc) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *head = nullptr, *lines = nullptr, *move = nullptr, *mark = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT 类型, 仓库, 供应商编号, 总数量, 入库, (SELECT count(*) FROM 库存表 s WHERE "
                       "s.编号=进库表.供应商编号) FROM 进库表 WHERE 编号=?",
                       -1, &head, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT l.编号, l.库编号, l.数量, l.审核, l.名称, l.仓库, s.编号 FROM 进货明细 l LEFT JOIN 库存表 s "
                       "ON s.编号=l.库编号 WHERE l.总单编号=? ORDER BY l.编号",
                       -1, &lines, nullptr);
    // Both quantity parameters take the same signed value. With a cost of 5, moving -2 takes an
    // amount of 20 down to 10.
    sqlite3_prepare_v2(db, "UPDATE 库存表 SET 数量=数量+?, 金额=round(金额+?*成本, 2) WHERE 编号=?", -1, &move, nullptr);
    sqlite3_prepare_v2(db, "UPDATE 进库表 SET 入库=1 WHERE 编号=?", -1, &mark, nullptr);
    sqlite3_bind_int64(head, 1, doc);
    sqlite3_step(head);
    const qint64 composite = sqlite3_column_int64(head, 2);
    const double units = sqlite3_column_double(head, 3);
    // The reset lets the statement run again for the next row; bindings survive it, so the three
    // values are bound anew each time.
    const auto step = [&](qint64 row, double qty) {
        sqlite3_bind_double(move, 1, qty);
        sqlite3_bind_double(move, 2, qty);
        sqlite3_bind_int64(move, 3, row);
        sqlite3_step(move);
        sqlite3_reset(move);
    };
    // The signs are those of a split: the composite goes out and the components come in. With 2
    // units and 1 piece per unit, the composite loses 2 and each component gains 2.
    step(composite, -units);
    // The lines are still being read while step() updates 库存表. That does not disturb the join,
    // because 编号, which it matches on, is not changed.
    sqlite3_bind_int64(lines, 1, doc);
    while (sqlite3_step(lines) == SQLITE_ROW) step(sqlite3_column_int64(lines, 1), units * sqlite3_column_double(lines, 2));
    sqlite3_bind_int64(mark, 1, doc);
    sqlite3_step(mark);
    // head was stepped once and still stands on its row; finalizing it before the COMMIT ends its
    // read, so the transaction can let go of its locks.
    for (sqlite3_stmt* s : {head, lines, move, mark}) sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

const char* kBareList =
    "SELECT 编号, 类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 金额, 总项数, 总数量, 小计, 折扣, 业务员, 仓管员, 入库, 结清, "
    "供应商编号, 客户名称, 摘要, 备注 FROM 进库表 WHERE 类型=? AND 日期>=? AND 日期<=? ORDER BY 编号";
const char* kBareLines =
    "SELECT 编号, 总单编号, 编码, 型号, 名称, 规格, 品牌, 车型, 发动机, 产地, 数量, 单位, 进货价, 分类, 仓库, 代码, 税率, "
    "含税单价, 库编号, 审核, 保质期, 颜色, 备注, 尺码定义, 分类代码 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号";

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;
    Decimals = 2;
    CurWarehouse = QStringLiteral("总仓");
    // Taken once, since the generated dates and the ranges asked for below both hang on it.
    const QDate last = QDate::currentDate();

    QElapsedTimer gen;
    gen.start();
    fill(last);
    auto car = db::Connection::open(CarDbPath());
    std::printf("# %d stock rows, %d documents, %d lines generated in %.1f s\n",
                car->scalar("SELECT count(*) FROM 库存表").toInt(), car->scalar("SELECT count(*) FROM 进库表").toInt(),
                car->scalar("SELECT count(*) FROM 进货明细").toInt(), double(gen.elapsed()) / 1000);
    BareCar bare;
    bool ok = true;
    // A figure that misses its limits turns ok false for good, but the remaining figures are still
    // measured and printed.
    const auto judge = [&](const char* figure, double ours, double b, double target, double ratio) {
        print(figure, ours, b, target, ratio);
        ok = ok && Within(ours, b, target, ratio);
    };

    // Posting a document of 200 components, a fresh one each run.
    {
        // Shared by make and both sides: make stores the new document here and the timed code
        // posts whichever one it finds.
        qint64 doc = 0;
        const auto make = [&] {
            doc = stock::SplitBundle::Add(false, QStringLiteral("总仓")).id;
            car->exec("UPDATE 进库表 SET 供应商编号=1, 总数量=2, 供应商='配件1' WHERE 编号=?", {doc});
            // Rows 2 to 201 give exactly 200 components. Row 1 is left out because it is the
            // composite set just above.
            car->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 库编号, 仓库) SELECT ?, 编码, 名称, 1, 编号, 仓库 "
                      "FROM 库存表 WHERE 编号 BETWEEN 2 AND ? ORDER BY 编号",
                      {doc, kComponents + 1});
        };
        const auto [ours, b] =
            medianPairAfter(make, [&] { stock::SplitBundle::Post(doc); }, [&] { barePost(bare.db, doc); }, 9);
        judge("post_200_components", ours, b, 30, 2);
    }

    // The list of a month: the documents of one kind and the first one's lines.
    {
        // The whole of last month: on 15 March 2024 this gives 1 to 29 February. Starting from the
        // first of the month keeps addMonths from shortening a day such as the 31st.
        const QDate from = QDate(last.year(), last.month(), 1).addMonths(-1), to = from.addMonths(1).addDays(-1);
        db::Rows docs;
        qint64 first = 0;
        // The dates are stored as yyyy-MM-dd text, so ISO strings compare in date order.
        const QVariant type = QStringLiteral("拆分"), f = from.toString(Qt::ISODate), t = to.toString(Qt::ISODate);
        // Bare reads the lines of the first document ours listed, taken untimed once ours has run
        // (ours runs first in the first pair).
        const auto [ours, b] = medianPairAfter(
            [&] {
                if (!first && !docs.empty()) first = docs.rows[0][0].toLongLong();
            },
            [&] {
                // The false asks for splits, matching the 拆分 that bare binds. An empty month skips
                // the lines, as there is no first row to take an id from.
                docs = stock::SplitBundle::Documents(*car, {false, from, to});
                if (!docs.empty()) stock::SplitBundle::Lines(*car, docs.rows[0][0].toLongLong());
            },
            [&] {
                bareQuery(bare.db, kBareList, {type, f, t});
                bareQuery(bare.db, kBareLines, {first});
            });
        std::printf("# %d documents listed\n", int(docs.size()));
        judge("list_month", ours, b, 30, 2);

        // The same through the window: read, bound, marked and its lines shown.
        Frm库存拆分捆绑 w;
        w.Form_Load();
        w.DTPicker开始->setValue(from);
        w.DTPicker结束->setValue(to);
        const double shown = medianMs([&] { w.SetSQL(); });
        // Set against bare's time for the reading alone, though the window also fills its grids;
        // the ratio of 0 leaves the 30 ms target to judge it.
        judge("list_month_window", shown, b, 30, 0);
    }
    // The query of a year's posted splits: totals, the first screen and the first document's lines.
    {
        Frm库存拆分捆绑查询 w;
        w.Form_Load();
        // 364 days back with both ends counted makes 365 days.
        const QDate from = last.addDays(-364);
        w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(last.toString(Qt::ISODate));
        const QVariant f = from.toString(Qt::ISODate), t = last.toString(Qt::ISODate), split = QStringLiteral("拆分"),
                       bundle = QStringLiteral("捆绑");
        // Bare reads the lines of the first document ours shows, taken as list_month takes it.
        qint64 first = 0;
        const auto [ours, b] = medianPairAfter(
            [&] {
                // Row 0 is the heading, so row 1 is the first document, with its id in column 1.
                // Blank text converts to 0, which leaves first unset and tried again before the
                // next run.
                if (!first) first = w.MSFlexGrid1->textMatrix(1, 1).toLongLong();
            },
            [&] { w.SetSQL(); },
            [&] {
                // total() gives 0 where sum() would give NULL, so a range without documents still
                // yields numbers.
                bareQuery(bare.db,
                          "SELECT count(*), total(总数量), total(小计) FROM 进库表 WHERE 类型 IN (?, ?) AND 入库<>0 AND 类型=? "
                          "AND 日期>=? AND 日期<=?",
                          {split, bundle, split, f, t});
                bareQuery(bare.db,
                          "SELECT 编号, 类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 金额, 总项数, 总数量, 小计, 供应商编号, 仓管员, "
                          "业务员, 入库, 结清, 折扣, 客户名称, 摘要, 备注 FROM 进库表 WHERE 类型 IN (?, ?) AND 入库<>0 AND 类型=? "
                          "AND 日期>=? AND 日期<=? ORDER BY 编号 LIMIT 200",
                          {split, bundle, split, f, t});
                bareQuery(bare.db, kBareLines, {first});
            });
        std::printf("# %lld documents in the year's query\n", static_cast<long long>(w.totals().count));
        judge("query_year", ours, b, 100, 2);
    }
    return ok ? 0 : 1;
}
