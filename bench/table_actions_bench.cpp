// The board's table actions on the large venue of BoardData.h: opening a table
// with 5 automatic lines and moving a banquet's main table with 100 lines, each
// one unit of work over three files, and the refresh tick's reads with 100
// service calls. Prints our time beside bare SQLite doing the same statements
// (in one transaction over the same attached files for the actions).
#include "BareFile.h"
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "app/Areas.h"
#include "common/States.h"
#include "frontdesk/BillFigures.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/ServiceCalls.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableStates.h"
#include "frontdesk/TableTransfer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace bench;

namespace {

constexpr int kAutoLines = 5;
const QString kDept = QStringLiteral("部门0");

// Bare SQLite: the three files attached as a unit of work does, each set up alike, on one
// connection kept open across the runs as ours keeps its connections.
struct Bare {
    BareFile file{CashDbPath()};
    sqlite3* db = file;
    Bare() {
        run(QStringLiteral("ATTACH '%1' AS menu").arg(MenuDbPath()));
        run(QStringLiteral("ATTACH '%1' AS lib").arg(LibDbPath()));
        AsTheProgramOpens(db, {"menu", "lib"});
    }
    void run(const QString& sql) { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    qint64 lastId() { return sqlite3_last_insert_rowid(db); }
};

std::vector<qint64> freeTables(int n) {
    std::vector<qint64> ids;
    for (const auto& r : db::Connection::open(CashDbPath())
                             ->query("SELECT 编号 FROM 台面表 WHERE 部门=? AND 状态='空' ORDER BY 台号 LIMIT ?", {kDept, n})
                             .rows)
        ids.push_back(r[0].toLongLong());
    return ids;
}

// A banquet: main table `main` with two sub-tables, 100 lines on the main table.
qint64 banquet(qint64 main, qint64 sub1, qint64 sub2) {
    auto cash = db::Connection::open(CashDbPath());
    auto lib = db::Connection::open(LibDbPath());
    lib->exec("INSERT INTO libtab (台号, 部门) VALUES ('main', ?)", {kDept});
    const qint64 session = lib->lastInsertId();
    const QString s1 = cash->scalar("SELECT 台号 FROM 台面表 WHERE 编号=?", {sub1}).toString();
    const QString s2 = cash->scalar("SELECT 台号 FROM 台面表 WHERE 编号=?", {sub2}).toString();
    cash->exec("UPDATE 台面表 SET 状态='满', 库编号=?, 宴席台面表=? WHERE 编号=?", {session, s1 + "," + s2, main});
    cash->exec("UPDATE 台面表 SET 状态='满', 库编号=?, 主台面='main', 主台面编号=? WHERE 编号 IN (?,?)",
               {session, main, sub1, sub2});
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    for (int i = 0; i < 100; ++i)
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号) VALUES ('菜', 1, 10, 1, ?, ?)",
                   {session, main});
    t.commit();
    return session;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    DayEndTime = QTime(0, 0);
    const QString today = BusinessDate();
    fill(today);
    {
        auto menu = db::Connection::open(MenuDbPath());
        db::Transaction t(*menu);
        for (int i = 0; i < kAutoLines; ++i)
            menu->exec("INSERT INTO 自动点菜表 (名称, 台面类型, 部门, 份数, 单价, 折扣) VALUES (?, '', '', 1, 5, 1)",
                       {QStringLiteral("自动%1").arg(i)});
        t.commit();
        db::Connection::open(CashDbPath())->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('', 60, 500)");
    }

    Bare b;
    // Opening: each run opens the next free table.
    const std::vector<qint64> free = freeTables(2 * kRuns + 4);
    std::size_t next = 0;
    const QDateTime now = QDateTime::currentDateTime();
    const auto [oursOpen, bareOpen] = medianPair(
        [&] {
            if (!OpenTable(free[next++], kDept, "王", today, now).opened) std::fprintf(stderr, "not opened\n");
        },
        [&] {
            const qint64 id = free[next++];
            b.run("BEGIN IMMEDIATE");
            bareQuery(b.db, "SELECT 编号, 台号, 部门, 类型, 状态, 宴席台面表, 路径 FROM 台面表 WHERE 编号=? AND 部门=?",
                      {id, kDept});
            bareQuery(b.db, "INSERT INTO lib.libtab (台号, 部门) VALUES ('x', ?)", {kDept});
            const qint64 session = b.lastId();
            bareQuery(b.db, "SELECT 房费单价, 最底消费 FROM 类型表 WHERE 类型='' ORDER BY 编号 LIMIT 1", {});
            bareQuery(b.db, "SELECT 内容 FROM menu.编号参数 WHERE 名称='帐单编号'", {});
            bareQuery(b.db, "UPDATE menu.编号参数 SET 内容=内容+1 WHERE 名称='帐单编号'", {});
            bareQuery(b.db, "UPDATE 台面表 SET 状态='满', 开房日期='2024-01-01', 开房时间='20:00:00', 收银员='王', 房间单价=60, "
                            "最底消费=500, 库编号=?, 帐单编号='1' WHERE 编号=? AND 状态 IN ('空','预')",
                      {session, id});
            bareQuery(b.db, "INSERT INTO menu.已点菜单表 (台号, 名称, 份数, 单价, 确认, 打印确认, 收银表序号, 库编号) "
                            "SELECT 'x', 名称, 份数, 单价, 1, 1, ?, ? FROM menu.自动点菜表 WHERE coalesce(台面类型,'')=''",
                      {id, session});
            b.run("COMMIT");
        });
    print("open_table_5_auto_lines", oursOpen, bareOpen, 20, 2);

    // Moving a banquet's main table with 100 lines back and forth between two free tables.
    const std::vector<qint64> spare = freeTables(4);
    const qint64 session = banquet(spare[0], spare[1], spare[2]);
    qint64 at = spare[0], to = spare[3];
    // Each run, of either side, moves the table from where the last one left it.
    const auto [oursMove, bareMove] = medianPair(
        [&] {
            if (TransferTable(at, session, to, "王").result != TransferResult::Done) std::fprintf(stderr, "not moved\n");
            std::swap(at, to);
        },
        [&] {
            b.run("BEGIN IMMEDIATE");
            bareQuery(b.db, "SELECT * FROM 台面表 WHERE 编号=?", {at});
            bareQuery(b.db, "SELECT * FROM 台面表 WHERE 编号=?", {to});
            bareQuery(b.db, "UPDATE 台面表 SET (开房日期, 开房时间, 房费, 折扣, 实收, 宴席台面表) = (SELECT 开房日期, 开房时间, 房费, "
                            "折扣, 实收, 宴席台面表 FROM 台面表 WHERE 编号=?) WHERE 编号=? AND 状态='空'",
                      {at, to});
            bareQuery(b.db, "UPDATE menu.编号参数 SET 内容=内容+1 WHERE 名称='帐单编号'", {});
            bareQuery(b.db, "UPDATE 台面表 SET 状态='满', 收银员='王', 库编号=? WHERE 编号=?", {session, to});
            bareQuery(b.db, "UPDATE 台面表 SET 状态='空', 库编号=0, 宴席台面表='' WHERE 编号=?", {at});
            bareQuery(b.db, "UPDATE menu.已点菜单表 SET 台号='x', 收银表序号=? WHERE 库编号=? AND 收银表序号=?", {to, session, at});
            bareQuery(b.db, "UPDATE lib.libtab SET 台号='x' WHERE 编号=?", {session});
            bareQuery(b.db, "UPDATE 台面表 SET 主台面='x', 主台面编号=? WHERE 编号 IN (?,?) AND 主台面编号=?",
                      {to, spare[1], spare[2], at});
            b.run("COMMIT");
            std::swap(at, to);
        });
    print("move_main_table_100_lines", oursMove, bareMove, 20, 2);

    // The tick: the department's tables again, the pending calls, the selected table's 100 lines and its bill.
    {
        auto service = db::Connection::open(ServiceDbPath());
        db::Transaction t(*service);
        for (int i = 0; i < 100; ++i)
            service->exec("INSERT INTO fuwu (房号, 内容) VALUES (?, ?)",
                          {QStringLiteral("%1").arg(1 + i * 3, 3, 10, QChar('0')), i % 4 == 0 ? "服务" : ""});
        t.commit();
    }
    auto cash = db::Connection::open(CashDbPath());
    auto menu = db::Connection::open(MenuDbPath());
    const qint64 busy = kBusyTable * 3;
    int calls = 0;
    // As the board: every file from a connection kept open, as the program keeps its idle ones.
    const BareFile bareCash(CashDbPath()), bareMenu(MenuDbPath()), bareService(ServiceDbPath());
    const auto [oursTick, bareTick] = medianPair(
        [&] {
            db::Recordset tables = DepartmentTables(cash, kDept);
            calls = int(PendingServiceCalls().value_or(QStringList{}).size());
            tables.findFirst("库编号", busy);
            db::Recordset lines = db::Recordset::query(menu, "SELECT * FROM 已点菜单表 WHERE 库编号 = ?", {busy});
            ComputeBillFigures(BillTableOf(tables), BillLinesOf(lines), QDateTime::currentDateTime());
        },
        [&] {
            bareQuery(bareCash, "SELECT rowid, * FROM 台面表 WHERE 部门 = ? AND 台号 <> '零售' ORDER BY 台号, 编号", {kDept});
            bareQuery(bareService, "SELECT 房号 FROM fuwu WHERE 内容 = '服务' ORDER BY rowid", {});
            bareQuery(bareMenu, "SELECT * FROM 已点菜单表 WHERE 库编号 = ?", {busy});
        });
    if (calls != 25) std::fprintf(stderr, "calls: %d\n", calls);
    print("board_tick_300_tables_100_lines", oursTick, bareTick, 10, 3);

    // What the cashier waits on: a free table selected on the board, 开机 pressed and confirmed,
    // until the new table's details dialog shows (the board redrawn with it). No ratio: bare
    // SQLite draws no board; the opening beneath is the figure above. Tables far down the list,
    // which neither figure above took.
    RegisterAreaWindows();
    CurDept = kDept;
    {  // a cashier who may open tables
        auto car = db::Connection::open(CarDbPath());
        car->exec("INSERT INTO 员工档案 (姓名, 开机操作) VALUES ('王', 1)");
        CurEmployeeId = std::int32_t(car->lastInsertId());
        OperatorName = QStringLiteral("王");
    }
    SetCashStateInt(QStringLiteral("导航标志"), 0);
    Frm收银系统& board = Frm收银系统::Instance();
    board.Form_Load();
    board.Layout();
    board.show();
    QCoreApplication::processEvents();
    std::vector<double> untilDetails;
    int row = kTablesPerDept / 2, notOpened = 0;
    for (int i = 0; i < kRuns; ++i, ++row) {
        if (row % 3 == 0) ++row;  // every third table is occupied
        board.MSFlexGrid1->setRow(row);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        bool shown = false;
        ui::OnModal(QStringLiteral("Frm收银台面编辑"), [&](QDialog* d) {
            untilDetails.push_back(double(clock.nsecsElapsed()) / 1e6);
            shown = true;
            d->reject();
        });
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        clock.start();
        board.SmartNetXpButton开机_Click();
        ui::ClearModalDrivers();
        if (!shown && !ui::ShownMessages().empty())
            std::fprintf(stderr, "the board told: %s\n", qPrintable(ui::ShownMessages().back().text));
        notOpened += !shown;
    }
    board.hide();
    if (notOpened > 0) std::fprintf(stderr, "the board opened no details for %d tables\n", notOpened);
    const double oursBoardOpen = medianOfTimes(untilDetails);
    print("open_table_5_auto_lines_board", oursBoardOpen, bareOpen, 100, 0);

    const bool ok = oursOpen < 20 && oursMove < 20 && oursOpen <= 2 * bareOpen && oursMove <= 2 * bareMove &&
                    oursTick < 10 && oursTick <= 3 * bareTick && oursBoardOpen < 100 && notOpened == 0;
    return ok ? 0 : 1;
}
