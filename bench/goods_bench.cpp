// The goods picker and the stock distribution over 20,000 goods items held in
// 3 warehouses (60,000 stock rows) and 300 categories in 3 levels: the live
// search per keystroke (the query and the first screen drawn), the picker's
// opening in mode 2 and one item's distribution, each against the bare SQLite
// statements it runs.
#include "BareFile.h"
#include "BoardData.h"

#include "common/Rights.h"
#include "common/SharedVars.h"
#include "goods/Frm汽配库存.h"
#include "goods/Frm选择库存名称.h"
#include "goods/GoodsPicking.h"
#include "goods/StockDistribution.h"

#include <QApplication>

using namespace bench;

namespace {

constexpr int kItems = 20000, kWarehouses = 3;
const char* kWarehouse[kWarehouses] = {"总仓", "二仓", "三仓"};

void fillGoods() {
    auto car = db::Connection::open(CarDbPath());
    db::Transaction t(*car);
    const QStringList leaves = FillGoodsCategories(*car);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(car->handle(),
                       "INSERT INTO 库存表 (编码, 型号, 名称, 规格, 代码, 产地, 品牌, 单位, 分类, 分类代码, 仓库, 数量, 金额,"
                       " 成本, 另售价, 批发价, 代理价) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    const auto text = [&](int i, const QString& s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    };
    for (int w = 0; w < kWarehouses; ++w)
        for (int n = 0; n < kItems; ++n) {
            const QString leaf = leaves[n % leaves.size()];
            // Pinyin-like abbreviations: 26 first letters, then 26 seconds, ...
            const QString abbrev = QString(QChar('a' + n % 26)) + QChar('a' + (n / 26) % 26) + QChar('a' + (n / 676) % 26);
            text(1, QStringLiteral("%1").arg(100000 + n));
            text(2, QStringLiteral("M%1").arg(n % 97));
            text(3, QStringLiteral("商品%1").arg(n));
            text(4, QStringLiteral("%1ml").arg(100 + n % 13 * 50));
            text(5, abbrev);
            text(6, QStringLiteral("产地%1").arg(n % 7));
            text(7, QStringLiteral("品牌%1").arg(n % 30));
            text(8, QStringLiteral("个"));
            text(9, QStringLiteral("类") + leaf);
            text(10, leaf);
            text(11, QString::fromUtf8(kWarehouse[w]));
            const double qty = (n * 7 + w * 3) % 50 - 5;
            sqlite3_bind_double(st, 12, qty);
            sqlite3_bind_double(st, 13, qty * 10);
            for (int c = 14; c <= 17; ++c) sqlite3_bind_double(st, c, 10 + c);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
    t.commit();
}

// Bare SQLite: the statement stepped to its end, every column touched; returns the rows.
int bareRows(sqlite3* db, const QString& sql, const db::Params& params) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < int(params.size()); ++i) {
        if (params[i].typeId() == QMetaType::QString) {
            const QByteArray b = params[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
        }
    }
    int rows = 0;
    volatile double sum = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) sum = sum + sqlite3_column_double(st, c) + sqlite3_column_bytes(st, c);
    }
    sqlite3_finalize(st);
    return rows;
}

// The picker's statements for one filter: the first page and, when it is full, the count.
void barePick(sqlite3* db, const goods::PickFilter& f) {
    const goods::PickList list(f);
    if (bareRows(db, list.pageSql(), list.pageParams(0)) == list.pageSize()) bareRows(db, list.countSql(), list.params());
}

struct Typing {
    const char* name;
    int mode;
    double targetMs;
};

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;
    SysChoice = {};

    QElapsedTimer gen;
    gen.start();
    fillGoods();
    std::printf("%d stock rows generated in %.1f s\n", kItems * kWarehouses, double(gen.elapsed()) / 1000);

    const BareFile bare(CarDbPath());
    bool ok = true;

    // Each keystroke of typing "bcd" into the 代码 box and taking it back again;
    // the slowest keystroke counts.
    const std::pair<QString, QString> keystrokes[] = {{"", "b"},   {"b", "bc"}, {"bc", "bcd"},
                                                      {"bcd", "bc"}, {"bc", "b"}, {"b", ""}};
    const Typing typing[] = {{"picker_live_search_mode1", 1, 50},
                             {"picker_live_search_mode3", 3, 50},
                             {"picker_live_search_mode2", 2, 100}};
    for (const Typing& fig : typing) {
        PickMode = std::int16_t(fig.mode);
        Frm选择库存名称 w;
        w.Form_Load();
        w.show();
        QApplication::processEvents();
        double ours = 0, bareMs = 0;
        for (const auto& [before, after] : keystrokes) {
            goods::PickFilter f;
            f.mode = fig.mode;
            f.abbrev = after;
            const auto [oursKey, bareKey] = medianPairAfter(
                [&] {
                    w.Text1->blockSignals(true);
                    w.Text1->setText(before);
                    w.Text1->blockSignals(false);
                },
                [&] {
                    w.Text1->setText(after);   // the live search
                    w.MSFlexGrid1->repaint();  // the first screen
                },
                [&] { barePick(bare, f); });
            ours = std::max(ours, oursKey);
            bareMs = std::max(bareMs, bareKey);
            if (w.listCount() == 0) std::fprintf(stderr, "%s: nothing listed for %s\n", fig.name, qPrintable(after));
        }
        print(fig.name, ours, bareMs, fig.targetMs, 2);
        ok = ok && ours < fig.targetMs && ours <= 2 * bareMs;
    }

    {
        PickMode = 2;
        const auto [ours, bareMs] = medianPair(
            [] {
                Frm选择库存名称 w;
                w.Form_Load();
                w.show();  // the layout runs the first query
                w.MSFlexGrid1->repaint();
                if (w.listCount() != kItems) std::fprintf(stderr, "mode 2 lists %d items\n", w.listCount());
            },
            [&] {
                bareRows(bare, "SELECT 仓库 FROM 仓库表 ORDER BY 编号", {});
                bareRows(bare, "SELECT 父代号, 代号, 名称 FROM 商品分类 ORDER BY 代号", {});
                goods::PickFilter f;
                f.mode = 2;
                barePick(bare, f);
            });
        print("picker_open_mode2", ours, bareMs, 500, 2);
        ok = ok && ours < 500 && ours <= 2 * bareMs;
    }

    {
        LookupCode = QStringLiteral("%1").arg(100000 + kItems / 2);
        LookupName.clear();
        const double ours = medianMs([] {
            Frm汽配库存 w;
            w.Form_Load();
            if (w.MSFlexGrid3->rows() != kWarehouses + 1) std::fprintf(stderr, "distribution lists %d rows\n", w.MSFlexGrid3->rows() - 1);
        });
        // Bare takes the file as the window's reads do, from a connection kept open.
        const auto onCar = [&](const QString& sql, const db::Params& params) { bareRows(bare, sql, params); };
        // The item's rows read on a file taken for them, against the statement bare.
        const auto [read, bareRead] = medianPair(
            [] {
                auto car = db::Connection::open(CarDbPath());
                goods::ReadDistribution(*car, LookupCode, {});
            },
            [&] {
                onCar("SELECT 仓库, 数量, 成本 AS 库存均价, 另售价, 批发价, 代理价, 金额, 编码, 名称, 品牌, 型号, 规格, 颜色 "
                      "FROM 库存表 WHERE 编码 = ? ORDER BY 编号",
                      {LookupCode});
            });
        print("stock_distribution_one_item", read, bareRead, 10, 2);
        ok = ok && read < 10 && read <= 2 * bareRead;
        // The window's reads as it takes them: the two rights (the shared check takes car.mdb for
        // each) and the item's rows on the file taken for them, against the same statements bare.
        const auto [oursDb, bareMs] = medianPair(
            [] {
                (void)HasRight(QStringLiteral("汽配采购"));
                (void)HasRight(QStringLiteral("汽配销售"));
                auto car = db::Connection::open(CarDbPath());
                goods::ReadDistribution(*car, LookupCode, {});
            },
            [&] {
                onCar("SELECT 汽配采购 FROM 员工档案 WHERE 编号=?", {CurEmployeeId});
                onCar("SELECT 汽配销售 FROM 员工档案 WHERE 编号=?", {CurEmployeeId});
                onCar("SELECT 仓库, 数量, 成本 AS 库存均价, 另售价, 批发价, 代理价, 金额, 编码, 名称, 品牌, 型号, 规格, 颜色 "
                      "FROM 库存表 WHERE 编码 = ? ORDER BY 编号",
                      {LookupCode});
            });
        print("stock_distribution_window_database", oursDb, bareMs, 10, 2);
        ok = ok && oursDb < 10 && oursDb <= 2 * bareMs;
        // The whole window as the operator waits for it: its controls, the rights and the rows.
        // Its controls have no bare counterpart: no ratio for it.
        print("stock_distribution_window", ours, bareMs, 10, 0);
        ok = ok && ours < 10;
    }
    return ok ? 0 : 1;
}
