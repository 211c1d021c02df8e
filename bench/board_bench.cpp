// The table board's data work on a large venue: 900 tables in 3 departments,
// 20,000 ordered lines, 50,000 reservations of which 40 are for today. Prints
// the board's own time beside bare SQLite doing the same reads on the same rows.
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/BillFigures.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    DayEndTime = QTime(0, 0);
    Decimals = 0;
    const QString today = BusinessDate();
    fill(today);
    const QString dept = QStringLiteral("部门0");

    // The load: today's reservations marked, then the department's tables, floors and departments read.
    const double oursLoad = medianMs([&] {
        MarkTodaysReservations(dept, today);
        auto cash = db::Connection::open(CashDbPath());
        db::Recordset depts = db::Recordset::table(cash, "部门表");
        db::Recordset floors = db::Recordset::query(cash, "SELECT rowid AS rowid, 部门, 楼面名称 FROM 楼面名称 WHERE 部门 = ?", {dept});
        db::Recordset tables = DepartmentTables(cash, dept);
        if (tables.recordCount() != kTablesPerDept) std::fprintf(stderr, "tables: %d\n", tables.recordCount());
    });
    sqlite3* bare = nullptr;
    sqlite3_open_v2(CashDbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    // Bare SQLite does the same pass: every reserved or not quite clean free table written clean, each due
    // reservation's table looked up and marked, in one transaction; then the same reads.
    const char* freeSql =
        "UPDATE 台面表 SET 状态='空', 开房日期=NULL, 开房时间=NULL, 折扣=0, 房费=0, 人数=0, 实收=0, 价格=0, 优惠值=0, "
        "房费值=0, 最底消费=0, 预付金额=0, 库编号=0, 主台面编号=0, 收银员='', 预订='', 备注='', 业务员='', 客户='', "
        "台卡号='', 帐单编号='', 宴席台面表='', 主台面='', 会员卡号='', 免单=0 WHERE 编号=? AND 状态 IN ('空','预')";
    const double bareLoad = medianMs([&] {
        sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::vector<qint64> ids;
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(bare, "SELECT 编号 FROM 台面表 WHERE 部门=? AND 台号<>'零售' AND 状态 IN ('空','预') AND (状态='预' "
                               "OR coalesce(宴席台面表,'')<>'' OR coalesce(主台面编号,0)<>0 OR coalesce(客户,'')<>'' "
                               "OR coalesce(预付金额,0)<>0) ORDER BY 台号",
                               -1, &st, nullptr);
            const QByteArray d = dept.toUtf8();
            sqlite3_bind_text(st, 1, d.constData(), d.size(), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_stmt* up = nullptr;
        sqlite3_prepare_v2(bare, freeSql, -1, &up, nullptr);
        for (qint64 id : ids) {
            sqlite3_bind_int64(up, 1, id);
            sqlite3_step(up);
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        bareQuery(bare, "SELECT 台号, 宴席台面表, 业务员, 客户名称, 订金, 主台面号, 主台面编号 FROM 预订表 "
                        "WHERE 预订日期 = ? AND NOT coalesce(到达,0) AND 部门 = ? ORDER BY 编号", {today, dept});
        for (int r = 0; r < kToday / kDepts + 1; ++r) {
            bareQuery(bare, "SELECT 编号, 状态 FROM 台面表 WHERE 部门 = ? AND 台号 = ?", {dept, QStringLiteral("%1").arg(r + 1, 3, 10, QChar('0'))});
            bareQuery(bare, "UPDATE 台面表 SET 状态='预', 业务员='王', 客户='客', 预付金额=100 WHERE 部门 = ? AND 台号 = ? AND 状态='空'",
                      {dept, QStringLiteral("%1").arg(r + 1, 3, 10, QChar('0'))});
        }
        sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
        bareQuery(bare, "SELECT * FROM 部门表", {});
        bareQuery(bare, "SELECT rowid, 部门, 楼面名称 FROM 楼面名称 WHERE 部门 = ?", {dept});
        bareQuery(bare, "SELECT rowid, * FROM 台面表 WHERE 部门 = ? AND 台号 <> '零售' ORDER BY 台号", {dept});
    });
    sqlite3_close(bare);
    print("board_load_300_tables", oursLoad, bareLoad, 30, 3);

    // Selecting a table of 100 lines: its lines, the merged lines and the bill figures.
    auto cash = db::Connection::open(CashDbPath());
    db::Recordset tables = DepartmentTables(cash, dept);
    tables.findFirst("库编号", kBusyTable * 3);
    const QString merged = "SELECT 名称, " + SqlFormatAmount("sum(份数)") + " AS 数量, 单位, " +
                           SqlFormatAmount("sum(份数*单价)") +
                           " AS 金额, 分类 FROM 已点菜单表 WHERE 库编号 = ? GROUP BY 名称, 单位, 分类 ORDER BY 分类";
    auto menu = db::Connection::open(MenuDbPath());
    double total = 0;
    const double oursSelect = medianMs([&] {
        db::Recordset lines = db::Recordset::query(menu, "SELECT * FROM 已点菜单表 WHERE 库编号 = ?", {kBusyTable * 3});
        db::Recordset sums = db::Recordset::query(menu, merged, {kBusyTable * 3});
        total = ComputeBillFigures(BillTableOf(tables), BillLinesOf(lines), QDateTime::currentDateTime()).total;
    });
    if (total <= 0) std::fprintf(stderr, "no bill\n");
    sqlite3_open_v2(MenuDbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    const double bareSelect = medianMs([&] {
        bareQuery(bare, "SELECT * FROM 已点菜单表 WHERE 库编号 = ?", {kBusyTable * 3});
        bareQuery(bare,
                  "SELECT 名称, sum(份数) AS 数量, 单位, sum(份数*单价) AS 金额, 分类 FROM 已点菜单表 WHERE 库编号 = ? "
                  "GROUP BY 名称, 单位, 分类 ORDER BY 分类",
                  {kBusyTable * 3});
    });
    sqlite3_close(bare);
    print("board_select_100_lines", oursSelect, bareSelect, 5, 3);
    const bool ok = oursLoad < 30 && oursSelect < 5 && oursLoad <= 3 * bareLoad && oursSelect <= 3 * bareSelect;
    return ok ? 0 : 1;
}
