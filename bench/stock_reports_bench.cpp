// The stock reports over 20,000 goods items in 3 warehouses (60,000 stock rows) under 300
// categories of 3 levels, 3,000 rows below their lower limit: the category statistics by
// warehouse and by category, the shortage list with empty boxes and its printout of every
// short row, each against the bare SQLite statement on the same rows.
#include "BareFile.h"
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "stock/Frm库存分类统计.h"
#include "stock/Frm库存商品缺货表.h"
#include "stock/Frm库存商品缺货表打印.h"

#include <tuple>

using namespace bench;

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer gen;
    gen.start();
    FillPurGoods();
    FillPurWarehouses();
    // Quantities of 0 to 49 (a fiftieth empty of stock), values, and every twentieth row short.
    db::Connection::open(CarDbPath())
        ->exec("UPDATE 库存表 SET 数量 = 编号 % 50, 金额 = (编号 % 50) * 12.5, "
               "下限 = CASE WHEN 编号 % 20 = 0 THEN 编号 % 50 + 5 ELSE 0 END");
    Decimals = 2;
    GridFontSize = 10;
    QtyChars = 7;
    const auto car = db::Connection::open(CarDbPath());
    const int rows = car->scalar("SELECT count(*) FROM 库存表").toInt();
    const int shortRows = car->scalar("SELECT count(*) FROM 库存表 WHERE 下限 > 0 AND 数量 < 下限").toInt();
    std::printf("# %d stock rows, %d short, generated in %.1f s\n", rows, shortRows, double(gen.elapsed()) / 1000);

    const BareFile bare(CarDbPath());
    bool ok = true;
    const auto report = [&](const char* figure, double ours, double bareMs, double target, double ratio) {
        bench::print(figure, ours, bareMs, target, ratio);
        ok = ok && Within(ours, bareMs, target, ratio);
    };

    // Where a statistics query's time goes: the statement, the grid, the totals and the chart's
    // rows, the chart drawn when events are next processed, the repaint.
    const auto steps = [&](Frm库存分类统计& w, const char* what) {
        const stock::StockStatsFilter f = w.filter();
        const QStringList heads{w.MSFlexGrid1->textMatrix(0, 1), w.MSFlexGrid1->textMatrix(0, 2),
                                w.MSFlexGrid1->textMatrix(0, 3)};
        db::Rows rows;
        const double statement = medianMs([&] { rows = stock::StockStats(*car, f); });
        const double grid = medianMs([&] { w.MSFlexGrid1->bind(heads, rows.rows); });
        const double totals = medianMs([&] {
            w.ValueTotal();
            w.fillChart(1, 2, 3, false);
        });
        const double drawn = medianMs([&] {
            w.fillChart(1, 2, 3, false);
            QApplication::processEvents();
        });
        const double repaint = medianMs([&] { w.MSFlexGrid1->repaint(); });
        std::printf("# %s: statement %.2f ms, grid %.2f, totals and chart rows %.2f, chart drawn %.2f, repaint %.2f\n",
                    what, statement, grid, totals, drawn, repaint);
    };
    {
        Frm库存分类统计 w;
        w.Form_Load();
        w.show();
        QApplication::processEvents();
        const auto byWarehouse = [&] {
            w.SetSQL();
            w.MSFlexGrid1->repaint();
        };
        // Bare at its best: grouped straight by warehouse, or through the category index's order.
        // Spelled as the partial index is (数量 > 0.0), so the planner may take it. Each form is
        // timed in turns with ours; the pair of the faster form counts.
        const auto straight = medianPair(byWarehouse, [&] {
            bareQuery(bare, "SELECT 仓库, sum(数量) AS 合计数量, printf('%.2f', sum(金额)) AS 占用金额 FROM 库存表 "
                            "WHERE 数量 > 0.0 GROUP BY 仓库");
        });
        const auto throughCategories = medianPair(byWarehouse, [&] {
            bareQuery(bare, "SELECT 仓库, sum(数量) AS 合计数量, printf('%.2f', sum(金额)) AS 占用金额 FROM (SELECT 仓库, "
                            "sum(数量) AS 数量, sum(金额) AS 金额 FROM 库存表 WHERE 数量 > 0.0 GROUP BY 分类, 仓库) GROUP BY 仓库");
        });
        if (w.MSFlexGrid1->rows() != 4) std::fprintf(stderr, "by warehouse: %d rows\n", w.MSFlexGrid1->rows() - 1);
        const auto best = straight.second <= throughCategories.second ? straight : throughCategories;
        report("stock_statistics_by_warehouse", best.first, best.second, 50, 2);
        steps(w, "by warehouse");

        w.Opt按商品分类统计->setChecked(true);
        const auto [byCategory, bareCategory] = medianPair(
            [&] {
                w.SetSQL();
                w.MSFlexGrid1->repaint();
            },
            [&] {
                bareQuery(bare, "SELECT 分类, sum(数量) AS 合计数量, printf('%.2f', sum(金额)) AS 占用金额 FROM 库存表 "
                                "WHERE 数量 > 0.0 GROUP BY 分类");
            });
        if (w.MSFlexGrid1->rows() < 100) std::fprintf(stderr, "by category: %d rows\n", w.MSFlexGrid1->rows() - 1);
        report("stock_statistics_by_category", byCategory, bareCategory, 50, 2);
        steps(w, "by category");
    }

    const QByteArray shortSql = stock::LimitQuery(stock::LimitKind::Shortage, {}).sql().toUtf8();
    double bareShort = 0;  // timed beside the list, printed beside the printout too
    {
        Frm库存商品缺货表 w;
        w.Form_Load();
        w.show();
        QApplication::processEvents();
        double ours = 0;
        std::tie(ours, bareShort) = medianPair(
            [&] {
                w.SmartNetXpButton查询_Click();
                w.MSFlexGrid1->repaint();
            },
            [&] { bareQuery(bare, shortSql.constData()); });
        if (w.MSFlexGrid1->rows() - 1 != shortRows) std::fprintf(stderr, "the list shows %d rows\n", w.MSFlexGrid1->rows() - 1);
        report("shortage_list_empty_filters", ours, bareShort, 50, 2);
        // A query after a sort fills every cell afresh (a repeated one only what changed).
        const double afresh = medianAfter([&] { w.pop短缺数_Click(); }, [&] {
            w.SmartNetXpButton查询_Click();
            w.MSFlexGrid1->repaint();
        });
        std::printf("# shortage list filled afresh: %.2f ms\n", afresh);
    }
    {
        int pages = 0;
        const double drawn = medianOf(5, [&] {
            Frm库存商品缺货表打印 p(stock::LimitFilter{});
            p.Form_Load();
            pages = p.document().pageCount();
        });
        std::printf("# shortage printout: %d pages\n", pages);
        // Drawing has no bare counterpart: the ratio is to the statement alone, with no target.
        report("shortage_printout_all_rows", drawn, bareShort, 1000, 0);
    }
    return ok ? 0 : 1;
}
