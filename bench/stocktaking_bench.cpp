// Stocktaking over 20,000 goods items in 3 warehouses (60,000 stock rows) and 2,000 sheets
// with 500,000 lines over two years: confirming a 5,000-line sheet, the sheet editor's view
// of it, the stocktaking query's 统计表 of a year and 明细表 of a month, each against the bare
// SQLite statements on the same rows.
#include "BareFile.h"
#include "PurchaseData.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "stock/Frm库存盘点商品查询.h"
#include "stock/Frm库存盘点编辑.h"
#include "stock/Stocktaking.h"

#include <cmath>

using namespace bench;

namespace {

constexpr int kSheets = 2000, kLinesTotal = 500000, kBigSheet = 1000, kSheetLines = 5000, kDays = 730;
constexpr int kStockRows = 60000;

QDate SheetDate(int sheet, const QDate& last) { return last.addDays(-kDays + 1 + qint64(sheet - 1) * kDays / kSheets); }

// Bare SQLite: the file opened as a unit of work opens it (AsTheProgramOpens).
struct Bare {
    sqlite3* db = nullptr;
    Bare() {
        db = OpenBare(CarDbPath());
        sqlite3_busy_timeout(db, 5000);
    }
    ~Bare() { sqlite3_close(db); }
    void run(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// The confirmation's statements bare: the lines, each row read and set, the sheet marked.
void bareConfirm(sqlite3* db, int sheet) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *lines = nullptr, *read = nullptr, *set = nullptr, *keep = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT l.编号, l.库存编号, l.库存数量, l.盘存数量, l.盈亏数量, l.盈亏金额 FROM 盘点明细 l "
                       "JOIN 库存表 s ON s.编号=l.库存编号 WHERE l.盘点表编号=? ORDER BY l.编号",
                       -1, &lines, nullptr);
    sqlite3_prepare_v2(db, "SELECT 金额, 成本 FROM 库存表 WHERE 编号=?", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE 库存表 SET 数量=数量+?, 金额=? WHERE 编号=?", -1, &set, nullptr);
    sqlite3_prepare_v2(db, "UPDATE 盘点明细 SET 盈亏数量=?, 盈亏金额=? WHERE 编号=?", -1, &keep, nullptr);
    sqlite3_bind_int(lines, 1, sheet);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const sqlite3_int64 line = sqlite3_column_int64(lines, 0), id = sqlite3_column_int64(lines, 1);
        const double difference = sqlite3_column_double(lines, 3) - sqlite3_column_double(lines, 2);
        sqlite3_bind_int64(read, 1, id);
        sqlite3_step(read);
        const double value = sqlite3_column_double(read, 0), cost = sqlite3_column_double(read, 1);
        sqlite3_reset(read);
        const double moved = std::round(difference * cost * 100) / 100;
        sqlite3_bind_double(set, 1, difference);
        sqlite3_bind_double(set, 2, value + moved);
        sqlite3_bind_int64(set, 3, id);
        sqlite3_step(set);
        sqlite3_reset(set);
        if (sqlite3_column_double(lines, 4) != difference || sqlite3_column_double(lines, 5) != moved) {
            sqlite3_bind_double(keep, 1, difference);
            sqlite3_bind_double(keep, 2, moved);
            sqlite3_bind_int64(keep, 3, line);
            sqlite3_step(keep);
            sqlite3_reset(keep);
        }
    }
    sqlite3_finalize(lines);
    sqlite3_finalize(read);
    sqlite3_finalize(set);
    sqlite3_finalize(keep);
    const QByteArray mark = QStringLiteral("UPDATE 盘点表 SET 确认=1 WHERE 编号=%1").arg(sheet).toUtf8();
    sqlite3_exec(db, mark.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

const char* kBareLines =
    "SELECT s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位, s.成本, l.库存数量, l.盘存数量, l.盈亏数量, l.盈亏金额, "
    "l.库存编号, l.编号 FROM 盘点明细 l JOIN 库存表 s ON s.编号=l.库存编号 WHERE l.盘点表编号=? ORDER BY l.编号";
const char* kBareSummary =
    "SELECT s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位, sum(l.盈亏数量), sum(l.盈亏金额) FROM 盘点明细 l "
    "JOIN 盘点表 h ON h.编号=l.盘点表编号 JOIN 库存表 s ON s.编号=l.库存编号 WHERE h.日期 BETWEEN ? AND ? "
    "GROUP BY s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位";
// The closed months from their stored sums, as ours reads them.
const char* kBareSummaryStored =
    "SELECT s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位, sum(m.数量), sum(m.金额) FROM 月汇总盘点 m "
    "JOIN 库存表 s ON s.编号=m.库存编号 WHERE m.月份 >= ? AND m.月份 <= ? "
    "GROUP BY s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位";
const char* kBareDetail =
    "SELECT h.盘点单号, h.仓库, h.日期, h.经办人, s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位, s.成本, "
    "l.库存数量, l.盘存数量, l.盈亏数量, l.盈亏金额, l.编号 FROM 盘点明细 l JOIN 盘点表 h ON h.编号=l.盘点表编号 "
    "JOIN 库存表 s ON s.编号=l.库存编号 WHERE h.日期 BETWEEN ? AND ? ORDER BY l.编号";

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;
    Decimals = 2;
    const QDate last = QDate::currentDate();

    QElapsedTimer gen;
    gen.start();
    FillPurGoods();
    FillPurWarehouses();
    {
        auto car = db::Connection::open(CarDbPath());
        car->exec("UPDATE 库存表 SET 成本=进货价, 金额=数量*进货价 WHERE 仓库='总仓'");
    }
    bulk(CarDbPath(), "INSERT INTO 盘点表 (编号, 盘点单号, 日期, 仓库, 经办人) VALUES (?, ?, ?, ?, ?)", kSheets,
         [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, QString::number(i + 1));
             text(st, 3, SheetDate(i + 1, last).toString(Qt::ISODate));
             text(st, 4, PurWarehouses()[i % 3]);
             text(st, 5, QStringLiteral("员工%1").arg(i % 7));
         });
    // The big sheet's lines are its own; the other 1,999 sheets share the rest.
    const int others = kLinesTotal - kSheetLines;
    bulk(CarDbPath(),
         "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) VALUES (?, ?, 100, ?, ?, ?)",
         kLinesTotal, [&](sqlite3_stmt* st, int i) {
             int sheet, stock;
             if (i < others) {
                 sheet = 1 + int(qint64(i) * (kSheets - 1) / others);
                 if (sheet >= kBigSheet) ++sheet;
                 stock = 1 + int((qint64(i) * 7919) % kStockRows);
             } else {
                 sheet = kBigSheet;
                 stock = 1 + (i - others) * 12;
             }
             const double counted = 90 + i % 21;
             sqlite3_bind_int(st, 1, sheet);
             sqlite3_bind_int(st, 2, stock);
             sqlite3_bind_double(st, 3, counted);
             sqlite3_bind_double(st, 4, counted - 100);
             sqlite3_bind_double(st, 5, (counted - 100) * 5);
         });
    std::printf("%d stock rows, %d sheets, %d lines generated in %.1f s\n",
                db::Connection::open(CarDbPath())->scalar("SELECT count(*) FROM 库存表").toInt(), kSheets, kLinesTotal,
                double(gen.elapsed()) / 1000);

    Bare bare;
    auto car = db::Connection::open(CarDbPath());
    const auto unconfirm = [&] { car->exec("UPDATE 盘点表 SET 确认=0 WHERE 编号=?", {kBigSheet}); };

    // Confirming the 5,000-line sheet.
    {
        const auto [ours, b] = medianPairAfter(
            unconfirm, [&] { stock::Stocktaking::Confirm(kBigSheet); }, [&] { bareConfirm(bare.db, kBigSheet); }, 7);
        print("confirm_5000_lines", ours, b, 300, 2);
    }

    // The sheet editor's view of it: lines read, bound and totalled.
    {
        DocId = kBigSheet;
        Frm库存盘点编辑 editor;
        editor.Form_Load();
        const double ours = medianMs([&] { editor.SetSQL(); });
        const auto [lines, b] = medianPair([&] { stock::Stocktaking::Lines(*car, kBigSheet); },
                                           [&] { bareQuery(bare.db, kBareLines, {kBigSheet}); });
        // The window (lines bound into its grid, totals shown) is judged by its target; its read
        // of the lines against bare.
        print("editor_view_5000_lines", ours, b, 100, 0);
        print("editor_view_5000_lines_database", lines, b, 100, 2);
    }

    // The stocktaking query: 统计表 of a year, 明细表 of a month, through the window.
    {
        Frm库存盘点商品查询 w;
        w.Form_Load();
        const QDate yearFrom = last.addDays(-364), monthFrom = QDate(last.year(), last.month(), 1);
        w.Opt统计表->setChecked(true);
        w.Cmd开始日期->setCaption(yearFrom.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(last.toString(Qt::ISODate));
        {
            // The first run sums the closed months; the rows are those of the lines alone.
            const stock::CountedQuery q{true, yearFrom, last, {}, {}, {}, {}, {}};
            QElapsedTimer first;
            first.start();
            const db::Rows withSums = stock::Stocktaking::RunCounted(*car, q);
            const double firstMs = double(first.nsecsElapsed()) / 1e6;
            monthsums::SetEnabled(false);
            const db::Rows linesOnly = stock::Stocktaking::RunCounted(*car, q);
            monthsums::SetEnabled(true);
            bool same = withSums.rows.size() == linesOnly.rows.size();
            for (std::size_t i = 0; same && i < withSums.rows.size(); ++i)
                for (std::size_t k = 0; same && k < withSums.rows[i].size(); ++k)
                    same = withSums.rows[i][k].toString() == linesOnly.rows[i][k].toString();
            std::printf("# query_summary_year: first run %.0f ms (the closed months summed), the same as from the lines "
                        "alone: %s\n",
                        firstMs, same ? "yes" : "NO");
        }
        const QVariant from = yearFrom.toString(Qt::ISODate), to = last.toString(Qt::ISODate);
        // Bare reads what ours reads: the closed months' sums and the lines of the open slices.
        const bench::ClosedMonths split = bench::SplitAtClosedMonths(yearFrom, last);
        const auto [ours, b] = medianPair(
            [&] { w.SetSQL(); },
            [&] {
                if (split.first.isValid()) {
                    bench::BareValidMonths(bare.db, monthsums::kStocktaking, split);
                    bareQuery(bare.db, kBareSummaryStored,
                              {split.first.toString(Qt::ISODate), split.last.toString(Qt::ISODate)});
                }
                for (const DateSlice& o : split.open)
                    bareQuery(bare.db, kBareSummary, {o.from.toString(Qt::ISODate), o.to.toString(Qt::ISODate)});
            },
            5);
        (void)from;
        (void)to;
        std::printf("summary rows %d\n", w.listed());
        print("query_summary_year", ours, b, 500, 2);

        w.Opt明细表->setChecked(true);
        w.Cmd开始日期->setCaption(monthFrom.toString(Qt::ISODate));
        const QVariant mfrom = monthFrom.toString(Qt::ISODate);
        const auto [ours2, b2] =
            medianPair([&] { w.SetSQL(); }, [&] { bareQuery(bare.db, kBareDetail, {mfrom, to}); });
        const stock::CountedQuery dq{false, monthFrom, last, {}, {}, {}, {}, {}};
        std::printf("# query_detail_month: the count and totals %.1f ms of it\n",
                    medianMs([&] { stock::Stocktaking::DetailListing(*car, dq); }));
        {
            // What the window shows against every line read at once: the count, the totals, the last row.
            const db::Rows all = stock::Stocktaking::RunCounted(*car, dq);
            const stock::CountedTotals t = stock::Stocktaking::Totals(all, false);
            const int n = w.listed();
            const bool same = n == int(all.size()) && w.quantityTotal() == PanelNumber(t.quantity) &&
                              w.amountTotal() == FormatAmount(t.amount) &&
                              (n == 0 || w.MSFlexGrid1->textMatrix(n, 17) == all.rows.back()[16].toString());
            std::printf("# query_detail_month: the same as all lines read at once: %s\n", same ? "yes" : "NO");
        }
        std::printf("detail rows %d\n", w.listed());
        print("query_detail_month", ours2, b2, 100, 2);
    }
    return 0;
}
