// The opening stock list and editor over 20,000 goods items in 3 warehouses (60,000 stock
// rows) under 300 categories of 3 levels: a node's list with a name filter, every row with
// the first screen and the count, an opening stock set and a copy into another warehouse,
// each against the bare SQLite statements on the same rows.
#include "BareFile.h"
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "goods/StockPosting.h"
#include "stock/Frm库存损益表.h"

using namespace bench;

namespace {

// Bare SQLite on car.mdb kept open, as a unit of work takes it from the program's idle connections.
struct Bare : BareFile {
    Bare() : BareFile(CarDbPath()) {}
    void run(const char* sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// The list's own statements bare: its first page and, when that is full, its count.
void bareList(sqlite3* db, const goods::StockFilter& f) {
    const goods::ItemFilter w = f.itemFilter();
    const QString page = QStringLiteral("SELECT ") + db::QuotedNames(Frm库存损益表::ListColumns()) +
                         QStringLiteral(" FROM 库存表") + w.whereClause() + w.orderClause() +
                         QStringLiteral(" LIMIT ? OFFSET ?");
    db::Params p = w.values;
    p.push_back(200);
    p.push_back(0);
    bareQuery(db, page.toUtf8().constData(), p);
    bareQuery(db, (QStringLiteral("SELECT count(*) FROM 库存表") + w.whereClause()).toUtf8().constData(), w.values);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;
    PriceRates = {10, 20, 30};

    QElapsedTimer gen;
    gen.start();
    FillPurGoods();
    FillPurWarehouses();
    {
        auto car = db::Connection::open(CarDbPath());
        for (int w = 1; w < PurWarehouses().size(); ++w)
            car->exec("INSERT INTO 仓库表 (仓库) VALUES (?)", {PurWarehouses()[w]});
        car->exec("INSERT INTO 仓库表 (仓库) VALUES ('新仓')");
    }
    const int rows = db::Connection::open(CarDbPath())->scalar("SELECT count(*) FROM 库存表").toInt();
    std::printf("%d stock rows generated in %.1f s\n", rows, double(gen.elapsed()) / 1000);

    const BareFile bare(CarDbPath());
    bool ok = true;
    const auto report = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, 2);
        ok = ok && ours < target && ours <= 2 * bareMs;
    };

    Frm库存损益表 w;
    w.Form_Load();
    w.show();
    QApplication::processEvents();

    {
        // A middle node (7 leaves, some 1,700 rows) and a name typed.
        w.TreeView1->selectKey(QStringLiteral("C3-0002"));
        w.Text6->setText(QStringLiteral("配件1"));
        const auto [ours, bareMs] = medianPair(
            [&] {
                w.SmartNetXpButton查询_Click();
                w.MSFlexGrid1->repaint();
            },
            [&] { bareList(bare, w.filter()); });
        if (w.listed() == 0) std::fprintf(stderr, "the node lists nothing\n");
        report("opening_list_node_name", ours, bareMs, 50);
    }
    {
        w.TreeView1->selectIndex(1);
        w.Text6->clear();
        const auto [ours, bareMs] = medianPair(
            [&] {
                w.SmartNetXpButton查询_Click();
                w.MSFlexGrid1->repaint();
            },
            [&] { bareList(bare, w.filter()); });
        if (w.listed() != rows) std::fprintf(stderr, "the window lists %d rows\n", w.listed());
        report("opening_list_all_rows", ours, bareMs, 150);
    }

    // The row the editor shows, read as it opens (untimed), then its set.
    const qint64 id = db::Connection::open(CarDbPath())->scalar("SELECT 编号 FROM 库存表 WHERE 编码=? AND 仓库='分仓一'",
                                                                {PurGoodsCode(777)}).toLongLong();
    {
        goods::StockRow read;
        int n = 0;
        const Bare b;
        // The row read again before each run of either side: the set checks it against the row bare wrote.
        const auto [ours, bareMs] = medianPairAfter(
            [&] { read = *goods::FindItem(id); },
            [&] {
                const double q = 10 + ++n, c = 2.5 + n;
                if (goods::StockPosting::SetOpening(id, q, c, read) != goods::SaveResult::Saved)
                    std::fprintf(stderr, "the set was refused\n");
            },
            [&] {
                const double q = 10 + ++n, c = 2.5 + n;
                b.run("BEGIN IMMEDIATE");
                bareQuery(b.db, "SELECT 数量, 成本 FROM 库存表 WHERE 编号=?", {id});
                bareQuery(b.db, "SELECT 1, 数量, 成本, 批发价, 代理价, 另售价, 金额 FROM 库存表 WHERE 编号=?", {id});
                bareQuery(b.db, "UPDATE 库存表 SET 数量=?, 成本=?, 批发价=?, 代理价=?, 另售价=?, 金额=? WHERE 编号=?",
                          {q, c, c * 1.1, c * 1.2, c * 1.3, q * c, id});
                b.run("COMMIT");
            });
        report("opening_set", ours, bareMs, 10);
    }
    {
        // The editor's look for the item in the target, then the copy; the copy taken away between runs.
        const goods::StockRow src = *goods::FindItem(id);
        const QString code = src.text("编码"), name = src.text("名称");
        const auto clear = [] { db::Connection::open(CarDbPath())->exec("DELETE FROM 库存表 WHERE 仓库='新仓'"); };
        QStringList columns = goods::ItemColumnNames();
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        const QString insert = QStringLiteral("INSERT INTO 库存表 (%1) VALUES (%2)").arg(db::QuotedNames(columns), marks.join(','));
        db::Params values;
        for (const QString& c : columns) values.push_back(c == "仓库" ? QVariant("新仓") : src.field(c));
        const char* exact = "SELECT * FROM 库存表 WHERE 编码=? AND 编码=? COLLATE BINARY AND 名称=? AND 名称=? COLLATE BINARY "
                            "AND 仓库=? AND 仓库=? COLLATE BINARY ORDER BY 编号 LIMIT 1";
        const db::Params exactValues{code, code, name, name, "新仓", "新仓"};
        const Bare b;
        const auto [ours, bareMs] = medianPairAfter(
            clear,
            [&] {
                if (goods::FindItemExactly(code, name, "新仓")) std::fprintf(stderr, "the item is there\n");
                if (goods::StockPosting::CopyToWarehouse(id, "新仓").outcome != goods::StockPosting::Copy::Outcome::Added)
                    std::fprintf(stderr, "nothing copied\n");
            },
            [&] {
                bareQuery(b.db, exact, exactValues);
                b.run("BEGIN IMMEDIATE");
                bareQuery(b.db, "SELECT * FROM 库存表 WHERE 编号=?", {id});
                bareQuery(b.db, exact, exactValues);
                bareQuery(b.db, insert.toUtf8().constData(), values);
                b.run("COMMIT");
            });
        report("opening_copy", ours, bareMs, 10);
    }
    return ok ? 0 : 1;
}
