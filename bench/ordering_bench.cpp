// Ordering on a large venue: 5,000 dishes in 5 departments, 60,000 stock rows,
// 10,000 open lines on 300 tables. Prints our time (the order entry window's
// own, widgets included, for the keystroke and the opening) beside bare SQLite
// doing the same statements on the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "frontdesk/DishPicking.h"
#include "frontdesk/Frm菜单登入.h"
#include "frontdesk/OrderLines.h"
#include "platform/ui/Modal.h"

using namespace bench;

namespace {

constexpr int kDishDepts = 5, kDishesPerDept = 1000, kStockRows = 60000, kOpenLines = 10000, kOrderTables = 300;
const QString kDept = QStringLiteral("部门0");
// A big venue's department of its own, where a pinyin keystroke looks among 5,000 dishes.
constexpr int kBigDeptDishes = 5000;
const QString kBigDept = QStringLiteral("部门大");

// Pinyin abbreviations spread over 26 letters, so one letter finds about 40 of a department's 1,000 dishes
// and about 192 of the big department's 5,000.
QString pinyin(int i) {
    QString s;
    s += QChar(u'a' + i % 26);
    s += QChar(u'a' + (i / 26) % 26);
    s += QChar(u'a' + (i / 676) % 26);
    return s;
}

void fillOrdering() {
    {
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        for (int i = 0; i < kStockRows; ++i)
            car->exec("INSERT INTO 库存表 (编码, 名称, 仓库, 数量) VALUES (?, ?, ?, 1000)",
                      {QString::number(i), QStringLiteral("货%1").arg(i), QStringLiteral("仓%1").arg(i % 4)});
        t.commit();
    }
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    for (int d = 0; d < kDishDepts; ++d)
        for (int i = 0; i < kDishesPerDept; ++i)
            menu->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 部门, 分类, 分类代码, 拼音, 库存索引, 出品, 有效) "
                       "VALUES (?, ?, '份', ?, ?, ?, ?, ?, ?, '厨房', 1)",
                       {QStringLiteral("菜%1-%2").arg(d).arg(i), QStringLiteral("%1%2").arg(d).arg(i, 4, 10, QChar('0')),
                        10 + i % 30, QStringLiteral("部门%1").arg(d), QStringLiteral("类%1").arg(i % 12),
                        QStringLiteral("C%1").arg(i % 12 + 1), pinyin(i), 1 + (d * kDishesPerDept + i) * 11 % kStockRows});
    for (int i = 0; i < kBigDeptDishes; ++i)
        menu->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 部门, 分类, 分类代码, 拼音, 库存索引, 出品, 有效) "
                   "VALUES (?, ?, '份', ?, ?, ?, ?, ?, ?, '厨房', 1)",
                   {QStringLiteral("大菜%1").arg(i), QStringLiteral("9%1").arg(i, 4, 10, QChar('0')), 10 + i % 30,
                    kBigDept, QStringLiteral("类%1").arg(i % 12), QStringLiteral("C%1").arg(i % 12 + 1), pinyin(i),
                    1 + i * 13 % kStockRows});
    for (int i = 0; i < kOpenLines; ++i)
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 菜单编号, 收银表序号, 库编号, 台号, 部门, 出品, 确认) "
                   "VALUES ('菜', 1, 10, ?, ?, ?, ?, ?, '厨房', 0)",
                   {1 + i % (kDishDepts * kDishesPerDept), 1 + i % kOrderTables, 1 + i % kOrderTables,
                    QString::number(1 + i % kOrderTables), kDept});
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    fillOrdering();

    // Confirming 100 lines with their stock: each run confirms fresh lines of a table of its own.
    const ConfirmStamp stamp{BusinessDate(), QDateTime::currentDateTime(), QStringLiteral("王"), {}};
    std::vector<std::vector<qint64>> runs;
    {
        auto menu = db::Connection::open(MenuDbPath());
        db::Transaction t(*menu);
        for (int r = 0; r < 2 * kRuns; ++r) {
            std::vector<qint64> ids;
            for (int i = 0; i < 100; ++i) {
                menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 菜单编号, 收银表序号, 库编号, 台号, 部门, 确认) "
                           "VALUES ('菜', 2, 10, ?, ?, ?, 'b', ?, 0)",
                           {1 + (r * 100 + i) * 7 % (kDishDepts * kDishesPerDept), 1000 + r, 1000 + r, kDept});
                ids.push_back(menu->lastInsertId());
            }
            runs.push_back(ids);
        }
        t.commit();
    }
    std::size_t next = 0;
    // Bare on one connection kept open with car.mdb attached, as ours keeps its connections.
    const BareFile bareMenu(MenuDbPath());
    sqlite3* const b = bareMenu;
    sqlite3_exec(b, QStringLiteral("ATTACH '%1' AS car").arg(CarDbPath()).toUtf8().constData(), nullptr, nullptr, nullptr);
    AsTheProgramOpens(b, {"car"});
    const auto [oursConfirm, bareConfirm] = medianPair(
        [&] {
            if (ConfirmLines(runs[next++], stamp, Stock::Take).size() != 100) std::fprintf(stderr, "not confirmed\n");
        },
        [&] {
            sqlite3_exec(b, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (qint64 id : runs[next]) {
                bareQuery(b, "SELECT l.确认, l.份数, l.库存行, l.库存数量, m.库存索引 FROM 已点菜单表 l LEFT JOIN 菜单表 m "
                             "ON m.自动编号=l.菜单编号 WHERE l.自动编号=?",
                          {id});
                bareQuery(b, "UPDATE car.库存表 SET 数量=数量-2 WHERE 编号=(SELECT m.库存索引 FROM 已点菜单表 l JOIN 菜单表 m "
                             "ON m.自动编号=l.菜单编号 WHERE l.自动编号=?)",
                          {id});
                bareQuery(b, "UPDATE 已点菜单表 SET 确认=1, 统计日期='2024-05-10', 日期='2024-05-10', 时间='20:00:00', "
                             "库存行=1, 库存数量=2, 输入员='王' WHERE 自动编号=?",
                          {id});
            }
            sqlite3_exec(b, "COMMIT", nullptr, nullptr, nullptr);
            ++next;
        });
    print("confirm_100_lines_with_stock", oursConfirm, bareConfirm, 50, 2);

    // Order entry for a table of 50 open lines (table 7 of the 300 holds 10,000 / 300 ≈ 33: add 17).
    WorkDept = kDept;
    TableId = 7;
    TableNo = QStringLiteral("7");
    SessionId = 7;
    DishInputMode = 1;
    {
        auto menu = db::Connection::open(MenuDbPath());
        const int have = menu->scalar("SELECT count(*) FROM 已点菜单表 WHERE 收银表序号=7 AND NOT 确认").toInt();
        for (int i = have; i < 50; ++i)
            menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 收银表序号, 库编号, 台号, 部门, 确认) "
                       "VALUES ('菜', 1, 10, 7, 7, '7', ?, 0)",
                       {kDept});
    }
    const double oursOpen = medianMs([&] {
        Frm菜单登入 w;
        if (!w.Form_Load()) std::fprintf(stderr, "not loaded\n");
    });
    const QString columns = Frm菜单登入::MenuColumns().join(',');
    sqlite3* bare = OpenBare(MenuDbPath(), SQLITE_OPEN_READONLY);
    const QByteArray byCategory =
        ("SELECT " + columns + " FROM 菜单表 WHERE 分类 = ? AND 部门 = ? ORDER BY 编号").toUtf8();
    const QByteArray byPinyin = DishSearchSql(QStringLiteral("拼音")).toUtf8();
    // The database part of the window: the same three reads through our layer, in turns with bare.
    auto menuDb = db::Connection::open(MenuDbPath());
    const auto [oursOpenDb, bareOpen] = medianPair(
        [&] {
            db::Recordset::query(menuDb,
                                 "SELECT 分类, 分类代码 FROM 菜单表 WHERE 部门 = ? GROUP BY 分类, 分类代码 ORDER BY 分类代码",
                                 {kDept});
            OpenOrder(menuDb, 7, 7);
            db::Recordset::query(menuDb, QString::fromUtf8(byCategory), {QStringLiteral("类0"), kDept});
        },
        [&] {
            bareQuery(bare, "SELECT 分类, 分类代码 FROM 菜单表 WHERE 部门 = ? GROUP BY 分类, 分类代码 ORDER BY 分类代码", {kDept});
            bareQuery(bare, "SELECT * FROM 已点菜单表 WHERE 收银表序号=? AND coalesce(库编号,0)=? AND NOT coalesce(确认,0) ORDER BY 自动编号", {7, 7});
            bareQuery(bare, byCategory.constData(), {QStringLiteral("类0"), kDept});
        });
    // The window's time is judged by its target; its database part against bare.
    print("open_order_entry_50_lines", oursOpen, bareOpen, 100, 0);
    print("open_order_entry_50_lines_database", oursOpenDb, bareOpen, 100, 2);

    // One pinyin keystroke through the window: "a" finds about 40 of the department's 1,000
    // dishes, about 192 of the big department's 5,000. Each run types another letter over the last.
    sqlite3_close(bare);
    bool keysOk = true;
    struct Keystroke {
        const char* figure;
        QString dept;
        int dishes;
        double targetMs;
    };
    for (const Keystroke& k : {Keystroke{"pinyin_keystroke_40_of_1000", kDept, kDishesPerDept, 5},
                               Keystroke{"pinyin_keystroke_192_of_5000", kBigDept, kBigDeptDishes, 10}}) {
        const QString& dept = k.dept;
        WorkDept = dept;
        Frm菜单登入 w;
        w.Form_Load();
        w.show();
        QCoreApplication::processEvents();
        int found = 0, key = 0;
        const double oursKey = medianMs([&] {
            w.Text1->setText(QString(QChar(u'a' + key++ % 26)));
            QCoreApplication::processEvents();  // the dishes drawn
            found = w.Dat菜单 ? w.Dat菜单->recordCount() : 0;
        });
        const int want = k.dishes / 26;
        if (found < want - 2 || found > want + 2) std::fprintf(stderr, "found %d dishes, not about %d\n", found, want);
        bare = OpenBare(MenuDbPath(), SQLITE_OPEN_READONLY);
        // Each side types a run of letters of its own, none typed twice.
        int bareLetter = key, dbLetter = key + kRuns;
        const auto [oursKeyDb, bareKey] = medianPair(
            [&] { SearchDishes(menuDb, QStringLiteral("拼音"), QString(QChar(u'a' + dbLetter++ % 26)), dept); },
            [&] {
                const QString letter(QChar(u'a' + bareLetter++ % 26));
                bareQuery(bare, byPinyin.constData(), DishSearchParams(letter, dept));
            });
        sqlite3_close(bare);
        print(k.figure, oursKey, bareKey, k.targetMs, 0);
        print((QByteArray(k.figure) + "_database").constData(), oursKeyDb, bareKey, k.targetMs, 2);
        keysOk = keysOk && oursKey < k.targetMs && oursKeyDb <= 2 * bareKey;
    }

    const bool ok = oursConfirm < 50 && oursConfirm <= 2 * bareConfirm && oursOpen < 100 &&
                    oursOpenDb <= 2 * bareOpen && keysOk;
    return ok ? 0 : 1;
}
