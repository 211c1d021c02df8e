// The current consumption query on a busy evening: 20,000 unsettled lines on 300
// tables in 4 departments, dishes in 200 categories. Prints our time for the count
// and totals of one query (what the window reads) beside bare SQLite stepping the
// same statement, and the window's query to its first screen beside the bare
// statements under it.
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/SharedVars.h"
#include "frontdesk/ConsumptionQuery.h"
#include "frontdesk/Frm收银当前消费查询.h"
#include "platform/ui/Modal.h"

using namespace bench;

namespace {

constexpr int kLineCount = 20000, kTables = 300, kDeptCount = 4, kTopCategories = 20, kChildren = 9;
constexpr double kTargetMs = 60, kTargetRatio = 2;
// The window draws its first screen on top of the two statements.
constexpr double kWindowRatio = 4;

QString dept(int d) { return QStringLiteral("部门%1").arg(d); }

// 20 top-level categories with 9 children each: 200 keys, C1 ... C20-9.
QString categoryKey(int i) {
    const int top = i % kTopCategories + 1, child = (i / kTopCategories) % (kChildren + 1);
    return child == 0 ? QStringLiteral("C%1").arg(top) : QStringLiteral("C%1-%2").arg(top).arg(child);
}

void fillLines() {
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    menu->exec("DELETE FROM 菜单分类");
    for (int top = 1; top <= kTopCategories; ++top) {
        menu->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES ('', ?, ?)",
                   {QStringLiteral("C%1").arg(top), QStringLiteral("类%1").arg(top)});
        for (int c = 1; c <= kChildren; ++c)
            menu->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?, ?, ?)",
                       {QStringLiteral("C%1").arg(top), QStringLiteral("C%1-%2").arg(top).arg(c),
                        QStringLiteral("类%1-%2").arg(top).arg(c)});
    }
    menu->exec("DELETE FROM 已点菜单表");
    for (int i = 0; i < kLineCount; ++i) {
        const int table = i % kTables, d = table % kDeptCount;
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 日期, 时间, 输入员, 台号, 确认, 分类代码, 出品, "
                   "折扣, 统计日期, 部门, 成本, 经办人, 备注, 菜单编号, 提成, 打印确认, 收银表序号, 库编号) "
                   "VALUES (?, ?, ?, '份', ?, '2024-05-10', '20:00:00', '王', ?, ?, ?, '厨房', ?, '2024-05-10', ?, ?, "
                   "?, '', ?, ?, 1, ?, ?)",
                   {QStringLiteral("菜%1").arg(i % 500), 1 + i % 3, 10 + i % 40, QStringLiteral("类%1").arg(i % 200),
                    QString::number(table + 1), i % 5 != 0, categoryKey(i % 200), i % 7 == 0 ? 3 : i % 2,
                    dept(d), 4 + i % 9, QStringLiteral("员%1").arg(i % 12), 1 + i % 500, i % 10, table + 1,
                    10000 + table});
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    fillLines();
    Decimals = 2;

    auto menu = db::Connection::open(MenuDbPath());
    sqlite3* bare = OpenBare(MenuDbPath(), SQLITE_OPEN_READONLY);

    struct Figure {
        const char* name;
        ConsumptionFilter filter;
        int expected;  // lines listed; -1 unchecked
        bool timed;    // held to the time target; the others to the ratio only
    };
    const Figure figures[] = {
        // The window's query as it opens: the current department's lines.
        {"consumption_current_department_5000_of_20000", {.dept = dept(0)}, kLineCount / kDeptCount, true},
        // A category subtree (C1 and its 9 children) and part of a name, across departments.
        {"consumption_category_and_name_of_20000", {.name = QStringLiteral("菜1"), .categoryKey = "C1"}, -1, true},
        // 清空: every unsettled line.
        {"consumption_all_20000_lines", {}, kLineCount, false},
    };
    bool ok = true;
    for (const Figure& f : figures) {
        ConsumptionTotals totals;
        const ReportQuery q = ConsumptionTotalsQuery(f.filter);
        const QByteArray sql = q.sql().toUtf8();
        // The count and totals as the window reads them, from the query, not from the rows.
        const auto oursRun = [&] { totals = ReadConsumptionTotals(*menu, f.filter); };
        const auto bareRun = [&] { bareQuery(bare, sql.constData(), q.params()); };
        // In turns where the figure is printed at its ratio; the INFO line's two series as they were.
        const auto [ours, bareMs] =
            f.timed ? medianPair(oursRun, bareRun) : std::pair{medianMs(oursRun), medianMs(bareRun)};
        if (f.expected >= 0 && totals.count != f.expected)
            std::fprintf(stderr, "%s: %d lines, not %d\n", f.name, totals.count, f.expected);
        if (f.timed)
            print(f.name, ours, bareMs, kTargetMs, kTargetRatio);
        else
            std::printf("INFO %s ours_ms=%.2f bare_ms=%.2f target_ratio=%g (no time target)\n", f.name, ours, bareMs,
                        kTargetRatio);
        ok = ok && (!f.timed || ours < kTargetMs) && ours <= kTargetRatio * bareMs;
    }
    // The window's own query on opening, the department's 5,000 lines: their count and totals
    // and the first screen, beside bare SQLite stepping the same two statements.
    CurDept = dept(0);
    Frm收银当前消费查询 w;
    w.Form_Load();
    w.show();
    w.Layout();
    const ConsumptionFilter opening{.dept = dept(0)};
    const ReportQuery totalsQuery = ConsumptionTotalsQuery(opening);
    ReportQuery firstPage = ConsumptionList(opening);
    firstPage.orderBy(QStringLiteral("自动编号")).limit(200);
    const QByteArray totalsSql = totalsQuery.sql().toUtf8(),
                     firstSql = firstPage.sql().toUtf8();
    const auto [window, bareWindow] = medianPair(
        [&] {
            w.SmartNetXpButton查询_Click();
            QCoreApplication::processEvents();
        },
        [&] {
            bareQuery(bare, totalsSql.constData(), totalsQuery.params());
            bareQuery(bare, firstSql.constData(), firstPage.params());
        });
    if (w.totals().count != kLineCount / kDeptCount) std::fprintf(stderr, "window: %d lines\n", w.totals().count);
    sqlite3_close(bare);
    print("consumption_window_query_5000_lines", window, bareWindow, kTargetMs, kWindowRatio);
    ok = ok && window < kTargetMs && window <= kWindowRatio * bareWindow;
    return ok ? 0 : 1;
}
