// The stock lookup and price management on 60,000 stock rows (30,000 goods
// items in two warehouses): the lookup's first screen (window loaded, shown,
// its grouped query run and the grid's first page filled) and the recompute of
// every price from the mark-ups, with the raise of all three prices beside it.
// Bare SQLite runs the same statements on the same rows, stepping every column
// of a query.
#include "BareFile.h"
#include "BoardData.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/Frm库存查询单独.h"
#include "goods/StockLookup.h"
#include "goods/StockPrices.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

constexpr int kItems = 30000;
constexpr double kTargetRatio = 2;

void fillStock() {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    for (int i = 0; i < kItems; ++i) {
        const QString code = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("商品%1").arg(i % 7919);
        const QString cat = QStringLiteral("C%1-%2").arg(2 + i % 9).arg(i % 40, 4, 10, QLatin1Char('0'));
        const double cost = 1 + (i % 500) / 7.0;
        for (const char* wh : {"总仓", "分仓"}) {
            // A few rows out of stock in one warehouse; most items sum over both.
            const double qty = (i % 13 == 0 && wh[0] == "分仓"[0]) ? -1 : 1 + i % 17;
            c->exec("INSERT INTO 库存表 (编码, 名称, 型号, 规格, 代码, 单位, 仓库, 数量, 金额, 成本, 分类, 分类代码, 库位, "
                    "批发价, 代理价, 另售价) VALUES (?, ?, '', '', ?, '个', ?, ?, ?, ?, '分类', ?, 'A-1', ?, ?, ?)",
                    {code, name, QStringLiteral("SP%1").arg(i % 997), QString::fromUtf8(wh), qty, qty * cost, cost,
                     cat, cost * 1.1, cost * 1.2, cost * 1.3});
        }
    }
    t.commit();
}

// One statement run bare on a connection that has the query dialect's Format and Val.
double bareExec(db::Connection& c, const QString& sql, const db::Params& params) {
    sqlite3_exec(c.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const double sum = bareQuery(c.handle(), sql.toUtf8().constData(), params);
    sqlite3_exec(c.handle(), "COMMIT", nullptr, nullptr, nullptr);
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    fillStock();
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareTime, double target) {
        print(figure, ours, bareTime, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareTime;
    };

    {
        int lines = 0;
        const BareFile bare(CarDbPath());
        const goods::LookupStatement s = goods::LookupSql({});
        const auto [ours, bareMs] = medianPair(
            [&] {
                Frm库存查询单独 w;
                w.Form_Load();
                w.show();
                QApplication::processEvents();
                lines = w.listed();
            },
            [&] { bareQuery(bare, s.sql.toUtf8().constData(), s.values); }, 5);
        auto c = db::Connection::open(CarDbPath());
        const double query = medianOf(5, [&] { goods::LookupLines(*c, {}); });
        std::fprintf(stderr, "stock lookup: %d lines; its query read into memory %.1f ms\n", lines, query);
        judge("stock_lookup_first_screen_60000_rows", ours, bareMs, 500);
    }

    {
        auto c = db::Connection::open(CarDbPath());
        const QString price = QStringLiteral("Val(Format(成本 + 成本 * ? / 100, '#####.0#'))");
        const QString sql =
            QStringLiteral("UPDATE 库存表 SET 批发价=%1, 代理价=%1, 另售价=%1 WHERE 成本 IS NOT NULL").arg(price);
        const auto [ours, bareMs] = medianPair([&] { goods::RecomputePrices(*c, {10, 20, 30}); },
                                               [&] { bareExec(*c, sql, {10, 20, 30}); }, 3);
        judge("recompute_all_prices_60000_rows", ours, bareMs, 3000);

        // The same answer: every raised price at the cent, as ours writes it.
        const auto [raise, bareRaise] = medianPair(
            [&] { goods::RaisePrices(*c, 1, {true, true, true}); },
            [&] {
                bareExec(*c,
                         QStringLiteral("UPDATE 库存表 SET 另售价=round(另售价 + 另售价 * ? / 100, 2), "
                                        "代理价=round(代理价 + 代理价 * ? / 100, 2), 批发价=round(批发价 + 批发价 * ? / 100, 2)"),
                         {1, 1, 1});
            },
            3);
        judge("raise_all_prices_60000_rows", raise, bareRaise, 3000);
    }
    return ok ? 0 : 1;
}
