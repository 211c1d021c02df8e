// Stocktaking over 20,000 goods items in 3 warehouses (60,000 stock rows) and 2,000 sheets
// with 500,000 lines over two years: confirming a 5,000-line sheet, the sheet editor's view
// of it, the stocktaking query's 统计表 of a year and 明细表 of a month, each against the bare
// SQLite statements on the same rows. Then the 统计表 through its window on 1, 5 and 10 years
// (`--years N`, 2 unless told) of a monthly count of 5,000 goods items in each warehouse: the
// whole span, a day, a month and a year.
#include "BareFile.h"
#include "PurchaseData.h"
#include "YearSteps.h"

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
constexpr int kStockRows = 60000, kPageRows = 200, kYearSheetLines = 5000;

QDate SheetDate(int sheet, const QDate& last) { return last.addDays(-kDays + 1 + qint64(sheet - 1) * kDays / kSheets); }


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
void bare(sqlite3* db, const ReportQuery& q) {
    const QByteArray sql = q.sql().toUtf8();
    bareQuery(db, sql.constData(), q.params());
}

// The 统计表's statements, bare, as ours runs them: the goods fields of the stock rows, then the
// validity of the closed months and the sums of their stored parts (runs of months within the
// years, the months between them) and the lines of the open slices, one statement each.
void bareSummary(sqlite3* db, db::Connection& car, const stock::CountedQuery& q) {
    bareQuery(db, "SELECT 编码, 型号, 名称, 规格, 产地, 品牌, 单位, 编号 FROM 库存表");
    bench::BareStoredSlices(db, car, monthsums::kStocktaking, stock::Stocktaking::CountedLines(q));
}

// The 明细表's statements, bare, as ours runs them: the count and totals of each month, and the
// first page along the lines' 编号.
void bareDetail(sqlite3* db, const stock::CountedQuery& q, const stock::CountedListing& listing) {
    for (const ReportQuery& st : stock::Stocktaking::DetailSums(q)) bare(db, st);
    bare(db, ReportQuery(stock::Stocktaking::DetailPages(q, listing)).orderBy(stock::Stocktaking::DetailKey()).limit(kPageRows));
}

// `years` of sheets up to `last` in place of those before: each month a count of 5,000 goods items
// in each warehouse, by one of two staff.
int fillYears(int years, const QDate& last) {
    {
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        car->exec("DELETE FROM 盘点明细");
        car->exec("DELETE FROM 盘点表");
        for (const char* table : {"月汇总盘点", "年初汇总盘点", "年末汇总盘点"})
            car->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        car->exec("DELETE FROM 月汇总 WHERE 汇总 IN ('月汇总盘点', '年初汇总盘点', '年末汇总盘点')");
        t.commit();
    }
    const QDate firstMonth = QDate(last.year(), last.month(), 1).addMonths(-12 * years + 1);
    const int sheets = 12 * years * 3;
    const auto sheetDate = [&](int i) {
        const QDate m = firstMonth.addMonths(i / 3);
        return std::min(m.addDays(9 + i % 3), last);
    };
    bulk(CarDbPath(), "INSERT INTO 盘点表 (编号, 盘点单号, 日期, 仓库, 经办人, 确认) VALUES (?, ?, ?, ?, ?, 1)", sheets,
         [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, QString::number(i + 1));
             text(st, 3, sheetDate(i).toString(Qt::ISODate));
             text(st, 4, PurWarehouses()[i % 3]);
             text(st, 5, QStringLiteral("员工%1").arg((i / 3) % 2));
         });
    bulk(CarDbPath(),
         "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) VALUES (?, ?, 100, ?, ?, ?)",
         sheets * kYearSheetLines, [&](sqlite3_stmt* st, int i) {
             const int sheet = i / kYearSheetLines, k = i % kYearSheetLines;
             const double counted = 90 + (i + sheet) % 21;
             sqlite3_bind_int(st, 1, sheet + 1);
             sqlite3_bind_int(st, 2, 1 + (sheet % 3) * kPurGoods + k);
             sqlite3_bind_double(st, 3, counted);
             sqlite3_bind_double(st, 4, counted - 100);
             sqlite3_bind_double(st, 5, (counted - 100) * 5);
         });
    return sheets;
}

// The time of the first run, which sums the closed months (and their runs) it reads, and whether
// its rows are those of the lines alone.
void firstRunAndSame(const std::string& figure, db::Connection& car, const stock::CountedQuery& q) {
    bench::FirstRunAndSame(figure, [&] { return stock::Stocktaking::RunCounted(car, q); },
                           [](const db::Rows& a, const db::Rows& z) {
                               bool same = a.rows.size() == z.rows.size();
                               for (std::size_t i = 0; same && i < a.rows.size(); ++i)
                                   for (std::size_t k = 0; same && k < a.rows[i].size(); ++k)
                                       same = a.rows[i][k].toString() == z.rows[i][k].toString();
                               return same;
                           });
}

void setRange(Frm库存盘点商品查询& w, const QDate& from, const QDate& to) {
    w.Cmd开始日期->setCaption(from.toString(Qt::ISODate));
    w.Cmd结束日期->setCaption(to.toString(Qt::ISODate));
}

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

    // Bare SQLite on the file opened as the program opens it, with the query dialect's functions.
    const bench::BareFile bare(CarDbPath());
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
        const stock::CountedQuery q{true, yearFrom, last, {}, {}, {}, {}, {}};
        firstRunAndSame("query_summary_year", *car, q);
        setRange(w, yearFrom, last);
        const auto [ours, b] = medianPair([&] { w.SetSQL(); }, [&] { bareSummary(bare.db, *car, q); }, 5);
        std::printf("summary rows %d\n", w.listed());
        print("query_summary_year", ours, b, 500, 2);

        w.Opt明细表->setChecked(true);
        setRange(w, monthFrom, last);
        const stock::CountedQuery dq{false, monthFrom, last, {}, {}, {}, {}, {}};
        const stock::CountedListing listing = stock::Stocktaking::DetailListing(*car, dq);
        const auto [ours2, b2] = medianPair([&] { w.SetSQL(); }, [&] { bareDetail(bare.db, dq, listing); });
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

    // The 统计表 on years of monthly counts: the whole span, a day, a month and a year.
    bench::YearFigures growth;
    bench::OnYearSteps(argc, argv, "sheets", [&](int years) { return fillYears(years, last); }, [&](int years) {
        Frm库存盘点商品查询 w;
        w.Form_Load();
        w.Opt统计表->setChecked(true);
        const QDate lastClosed = QDate(last.year(), last.month(), 1).addMonths(-1);
        const QDate day = lastClosed.addDays(9 + 1);  // a count of the month
        const std::pair<const char*, std::pair<QDate, QDate>> spans[] = {
            {"summary_whole", {QDate(last.year(), last.month(), 1).addMonths(-12 * years + 1), last}},
            {"summary_day", {day, day}},
            {"summary_month", {lastClosed, lastClosed.addMonths(1).addDays(-1)}},
            {"summary_year", {last.addDays(-364), last}}};
        for (const auto& [name, span] : spans) {
            const stock::CountedQuery q{true, span.first, span.second, {}, {}, {}, {}, {}};
            firstRunAndSame(std::string(name) + " on " + std::to_string(years) + " years", *car, q);
            setRange(w, span.first, span.second);
            const auto [ours, b] = medianPair([&] { w.SetSQL(); }, [&] { bareSummary(bare.db, *car, q); }, 5);
            std::printf("# %s on %d years: %d rows\n", name, years, w.listed());
            growth.add(name, years, ours, b, std::strcmp(name, "summary_whole") == 0 ? 1000 : 300, 2);
        }
    });
    growth.growth("summary_whole", true);
    for (const char* name : {"summary_day", "summary_month", "summary_year"}) growth.growth(name, false);
    return 0;
}
