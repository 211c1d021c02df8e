// The table board window on a big venue: 1,000 tables in one department, two in three of
// them open with 30 lines each, 10 rooms calling for service, lib.mdb holding two years of
// settled business (HistoryData.h). Times what the cashier waits on: the board opening, a
// refresh tick of the network timer when no workstation changed anything and after one table
// changed at another workstation, in the list view and in the graphic board, selecting a table
// of 30 lines in a 1280x1000 window with its paint, in the list and in the graphic board,
// and clearing a closed 100-line bill through the settlement window (its opening, its
// confirmation and the whole way back to the board). Prints each beside bare SQLite reading
// (and, for the settlement, writing) the same rows.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "frontdesk/Frm收银系统.h"
#include "app/Areas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QLineEdit>
#include <QPaintEvent>

using namespace bench;

namespace {

constexpr int kTables = 1000, kOpenLines = 30, kBillLines = 100, kCalls = 10;
const QString kDept = QStringLiteral("大厅");
const QString kDay = QStringLiteral("2024-05-10");

QString tableNo(int k) { return QStringLiteral("%1").arg(k, 4, 10, QChar('0')); }
bool isOpen(int k) { return k % 3 != 0; }
qint64 sessionOf(int k) { return 1000000 + k; }  // above the history's occupancies

void fillVenue() {
    auto cash = db::Connection::open(CashDbPath());
    {
        db::Transaction t(*cash);
        for (const char* table : {"部门表", "楼面名称", "台面表", "预订表"})
            cash->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        cash->exec("INSERT INTO 部门表 (部门, 后缀) VALUES (?, '台')", {kDept});
        cash->exec("INSERT INTO 楼面名称 VALUES (?, '一楼')", {kDept});
        t.commit();
    }
    bulk(CashDbPath(),
         "INSERT INTO 台面表 (编号, 台号, 类型, 部门, 楼面名称, 状态, 库编号, 开房日期, 开房时间, 客户) "
         "VALUES (?, ?, '大台', '大厅', '一楼', ?, ?, '2024-05-10', '19:00:00', ?)",
         kTables, [](sqlite3_stmt* st, int i) {
             const int k = i + 1;
             sqlite3_bind_int(st, 1, k);
             text(st, 2, tableNo(k));
             text(st, 3, isOpen(k) ? QStringLiteral("满") : QStringLiteral("空"));
             sqlite3_bind_int64(st, 4, isOpen(k) ? sessionOf(k) : 0);
             text(st, 5, isOpen(k) ? QStringLiteral("客%1").arg(k) : QString());
         });
    std::vector<int> open;
    for (int k = 1; k <= kTables; ++k)
        if (isOpen(k)) open.push_back(k);
    bulk(MenuDbPath(),
         "INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 确认, 折扣, 库编号, 台号, 收银表序号, 部门) "
         "VALUES (?, 1, ?, '份', ?, 1, ?, ?, ?, ?, '大厅')",
         int(open.size()) * kOpenLines, [&](sqlite3_stmt* st, int i) {
             const int k = open[i / kOpenLines];
             text(st, 1, QStringLiteral("菜%1").arg(i % 50));
             sqlite3_bind_int(st, 2, 10 + i % 7);
             text(st, 3, QStringLiteral("类%1").arg(i % 5));
             sqlite3_bind_int(st, 4, i % 3);
             sqlite3_bind_int64(st, 5, sessionOf(k));
             text(st, 6, tableNo(k));
             sqlite3_bind_int(st, 7, k);
         });
    bulk(ServiceDbPath(), "INSERT INTO fuwu (房号, 内容) VALUES (?, ?)", 2 * kCalls, [](sqlite3_stmt* st, int i) {
        text(st, 1, tableNo(1 + i * 37));
        text(st, 2, i % 2 ? QStringLiteral("服务") : QString());
    });
    auto car = db::Connection::open(CarDbPath());
    car->exec("DELETE FROM 员工档案");
    car->exec("INSERT INTO 员工档案 (姓名, 收银操作, 部门切换, 菜单登入) VALUES ('王', 1, 1, 1)");
    CurEmployeeId = std::int32_t(car->lastInsertId());
}

// Table 3 (编号 3, free in the venue) as a closed bill of 100 lines with its occupancy; returns the occupancy.
qint64 closeBill() {
    auto lib = db::Connection::open(LibDbPath());
    lib->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {tableNo(3), kDept});
    const qint64 session = lib->lastInsertId();
    db::Connection::open(CashDbPath())
        ->exec("UPDATE 台面表 SET 状态='结帐', 库编号=?, 帐单编号=? WHERE 台号=?",
               {session, QString::number(800000 + session), tableNo(3)});
    bulk(MenuDbPath(),
         "INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 台号, 收银表序号, 部门) VALUES (?, 1, 3, 1, ?, ?, 3, '大厅')",
         kBillLines, [&](sqlite3_stmt* st, int i) {
             text(st, 1, QStringLiteral("菜%1").arg(i));
             sqlite3_bind_int64(st, 2, session);
             text(st, 3, tableNo(3));
         });
    return session;
}

// Another workstation opens or frees table 6.
void changeElsewhere(int run) {
    db::Connection::open(CashDbPath())
        ->exec("UPDATE 台面表 SET 状态=?, 客户=? WHERE 台号=?",
               {run % 2 ? QStringLiteral("空") : QStringLiteral("满"), QStringLiteral("客%1").arg(run), tableNo(6)});
}

// What a tick looks at first in each file it watches.
void bareVersions(std::initializer_list<sqlite3*> files) {
    for (sqlite3* f : files) bareQuery(f, "PRAGMA data_version");
}
// A tick after a change: the tables marked since the last tick and their rows.
void bareChangedTables(sqlite3* cash, qint64 since) {
    bareQuery(cash, "SELECT coalesce(max(序号), 0) FROM 台面变更");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(cash, "SELECT 编号 FROM 台面变更 WHERE 序号 > ? ORDER BY 序号", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, since);
    std::vector<QVariant> ids;
    while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(qint64(sqlite3_column_int64(st, 0)));
    sqlite3_finalize(st);
    QString sql = QStringLiteral("SELECT rowid, * FROM 台面表 WHERE 部门=? AND coalesce(台号,'')<>'零售' AND 编号 IN (");
    std::vector<QVariant> params{kDept};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        sql += i ? QStringLiteral(",?") : QStringLiteral("?");
        params.push_back(ids[i]);
    }
    bareQuery(cash, (sql + QStringLiteral(") ORDER BY 台号, 编号")).toUtf8().constData(), params);
}
qint64 changeMark(sqlite3* cash) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(cash, "SELECT coalesce(max(序号), 0) FROM 台面变更", -1, &st, nullptr);
    sqlite3_step(st);
    const qint64 mark = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return mark;
}

// The selected table's lines, as the board reads them.
void bareLines(sqlite3* menu, qint64 session) {
    bareQuery(menu, "SELECT * FROM 已点菜单表 WHERE 库编号=?", {session});
    bareQuery(menu,
              "SELECT 名称, sum(份数), 单位, sum(份数*单价), 分类 FROM 已点菜单表 WHERE 库编号=? GROUP BY 名称, 单位, 分类 "
              "ORDER BY 分类",
              {session});
}

// The open tables one by one, each once: the next one down the list not taken before.
struct FreshTables {
    int last = 0;
    int take() {
        do ++last;
        while (!isOpen(last));
        return last;
    }
};

// The widgets that painted while it is counting, by name (a viewport by its grid's).
class PaintCount : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // A grid's viewport by its grid's name.
            QObject* named = o->objectName().startsWith(QLatin1String("qt_")) && o->parent() ? o->parent() : o;
            const QRect r = static_cast<QPaintEvent*>(e)->region().boundingRect();
            painted << (named->objectName().isEmpty() ? QString::fromUtf8(named->metaObject()->className())
                                                      : named->objectName()) +
                           QStringLiteral("(%1x%2)").arg(r.width()).arg(r.height());
        }
        return false;
    }
};

sqlite3* openBare(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}


// Selecting tables not selected before through `select` (table k's place), each run until the window has
// painted (its paint events processed before the timer stops), beside bare reading the same table's lines.
// Tells, untimed, what one selection paints and how much of the time the handler takes before the paint.
template <typename Select>
std::pair<double, double> selectTables(const char* name, FreshTables& tables, sqlite3* menu, Select&& select) {
    FreshTables bareTables = tables;
    std::vector<double> handler;
    const auto [ours, bare] = medianPair(
        [&] {
            QElapsedTimer e;
            e.start();
            select(tables.take());
            handler.push_back(double(e.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        },
        [&] { bareLines(menu, sessionOf(bareTables.take())); });
    QStringList painted;
    {
        PaintCount count;
        select(tables.take());
        QApplication::processEvents();
        painted = count.painted;
    }
    painted.sort();
    std::printf("# %s: the handler %.2f ms of it; one selection painted %lld widgets: %s\n", name,
                medianOfTimes(handler), qlonglong(painted.size()), qPrintable(painted.join(' ')));
    return {ours, bare};
}
}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    // --shot FOLDER: the board as each selection left it, as pictures in the folder.
    const QStringList args = QCoreApplication::arguments();
    const int shotAt = int(args.indexOf(QStringLiteral("--shot")));
    const QString shots = shotAt > 0 && shotAt + 1 < args.size() ? args[shotAt + 1] : QString();
    RegisterAreaWindows();
    {
        // The board's colours as the program takes them at start-up; the data stay where the run put them.
        const QString root = DataRoot, setting = DataRootSetting;
        LoadPathColor();
        DataRoot = root;
        DataRootSetting = setting;
    }
    DayEndTime = QTime(0, 0);
    Decimals = 0;
    NetMode = true;
    VodUser = true;
    RefreshInterval = 5000;
    CurDept = kDept;
    FillHistory();
    fillVenue();
    sqlite3* cash = openBare(CashDbPath());
    sqlite3* menu = openBare(MenuDbPath());
    sqlite3* service = openBare(ServiceDbPath());
    bool ok = true;
    const auto figure = [&](const char* name, double ours, double bare, double target, double ratio) {
        print(name, ours, bare, target, ratio);
        ok = ok && Within(ours, bare, target, ratio);
    };
    const auto figurePair = [&](const char* name, std::pair<double, double> t, double target, double ratio) {
        figure(name, t.first, t.second, target, ratio);
    };

    Frm收银系统& w = Frm收银系统::Instance();
    const auto shot = [&](const char* name) {
        if (!shots.isEmpty()) w.grab().save(shots + QStringLiteral("/%1.png").arg(QLatin1String(name)));
    };
    const auto shown = [&] { QApplication::processEvents(); };
    SetCashStateInt(QStringLiteral("导航标志"), 0);
    // Opened as the main window opens it, closed again between the runs.
    const auto [open, bareOpen] = medianPairAfter([&] { w.hide(); }, [&] {
        w.Form_Load();
        w.Layout();
        w.show();
        shown();
    }, [&] {
        bareQuery(cash, "SELECT 编号 FROM 台面表 WHERE 部门=? AND 台号<>'零售' AND 状态 IN ('空','预') AND (状态='预' "
                        "OR coalesce(宴席台面表,'')<>'' OR coalesce(主台面编号,0)<>0 OR coalesce(客户,'')<>'' "
                        "OR coalesce(预付金额,0)<>0)",
                  {kDept});
        bareQuery(cash, "SELECT 台号, 宴席台面表, 业务员, 客户名称, 订金, 主台面号, 主台面编号 FROM 预订表 "
                        "WHERE 预订日期 = ? AND NOT coalesce(到达,0) AND 部门 = ? ORDER BY 编号",
                  {kDay, kDept});
        bareQuery(cash, "SELECT * FROM 部门表");
        bareQuery(cash, "SELECT rowid, 部门, 楼面名称 FROM 楼面名称 WHERE 部门 = ?", {kDept});
        bareQuery(cash, "SELECT rowid, * FROM 台面表 WHERE 部门=? AND coalesce(台号,'')<>'零售' ORDER BY 台号, 编号", {kDept});
        bareLines(menu, sessionOf(1));
    });
    figure("board_open_1000_tables", open, bareOpen, 100, 15);
    // The setup of the last run hid it: from here the board shows, and what follows paints.
    w.show();
    shown();

    // The ticks, the selected table kept: nothing changed, or one table changed elsewhere before each.
    int change = 0;
    const auto tick = [&] {
        w.Timer1_Timer();
        shown();
    };
    const auto quietTicks = [&] { return medianPair(tick, [&] { bareVersions({cash, menu, service}); }); };
    // The change comes before the first run of each pair: taking turns (ours, bare, then bare, ours),
    // each side then finds one change since its own last run, as in a series of its own.
    const auto changedTicks = [&] {
        int setups = 0;
        return medianPairAfter(
            [&] {
                if (setups++ % 2 == 0) changeElsewhere(change++);
            },
            tick,
            [&, since = changeMark(cash)]() mutable {
                bareVersions({cash, menu, service});
                bareChangedTables(cash, since);
                since = changeMark(cash);
            });
    };
    // A quiet tick reads nothing: the window works out the selected table's room fee again.
    figurePair("board_tick_quiet_list_1000_tables", quietTicks(), 10, 40);
    // The window repaints the changed row and the selected table's bill.
    figurePair("board_tick_list_1000_tables", changedTicks(), 10, 6);

    // Selecting, on a cashier's screen of 1280x1000: each run another table of 30 lines, one not selected
    // before, down the list as the cashier clicks (or across the graphic board), timed through the grid's
    // change of current cell, which runs the window's handler, until the window has painted what changed.
    // Bare reads what the selection itself reads: the table's lines and their merged figures.
    const QSize boardSize = w.size();
    w.resize(1280, 1000);
    shown();
    FreshTables fresh;
    figurePair("board_select_table_30_lines",
               selectTables("board_select_table_30_lines", fresh, menu, [&](int k) { w.MSFlexGrid1->setRow(k); }), 5,
               20);
    shot("board_select_list");
    w.SmartNetXpButton导航_Click();
    shown();
    figurePair("board_select_graphic_30_lines", selectTables("board_select_graphic_30_lines", fresh, menu, [&](int k) {
                   w.MSFlexGrid3->setCurrentCell((k - 1) / w.BoardCols, (k - 1) % w.BoardCols + 1);
               }),
               5, 20);
    shot("board_select_graphic");
    w.SmartNetXpButton导航_Click();
    w.resize(boardSize);
    shown();
    // Clearing: table 3 closed elsewhere with 100 lines, selected, then 清台: the settlement window opens
    // (timed until it shows), is paid in cash in full and confirmed (timed until the board shows again).
    std::vector<double> opened, confirmed, cleared;
    QElapsedTimer clock;
    const auto oursClear = [&] {
        closeBill();
        w.Timer1_Timer();
        w.MSFlexGrid1->setRow(3);
        shown();
        ui::OnModal(QStringLiteral("Frm收银结帐确认"), [&](QDialog* d) {
            opened.push_back(double(clock.nsecsElapsed()) / 1e6);
            auto* amount = d->findChild<QLineEdit*>(QStringLiteral("Text9"));
            amount->selectAll();
            ui::TypeText(amount, d->findChild<QLineEdit*>(QStringLiteral("Text7"))->text());
            clock.restart();
            d->findChild<ui::XpButton*>(QStringLiteral("SmartNetXpButton确认"))->click();
        });
        ui::ScriptAnswers({ui::Answer::Yes});
        QElapsedTimer whole;
        whole.start();
        clock.start();
        w.SmartNetXpButton清台_Click();
        shown();
        confirmed.push_back(double(clock.nsecsElapsed()) / 1e6);
        cleared.push_back(double(whole.nsecsElapsed()) / 1e6);
    };
    sqlite3* all = openBare(CashDbPath());
    for (auto [file, alias] : {std::pair{MenuDbPath(), "menu"}, {LibDbPath(), "lib"}})
        sqlite3_exec(all, QStringLiteral("ATTACH '%1' AS %2").arg(file, alias).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
    AsTheProgramOpens(all, {"main", "menu", "lib"});
    std::vector<double> bareOpened, bareConfirmed, bareCleared;
    const auto bareClear = [&] {
        const qint64 session = closeBill();
        const std::vector<QVariant> s{session};
        QElapsedTimer e, whole;
        whole.start();
        e.start();
        bareQuery(all, "SELECT * FROM 台面表 WHERE 台号=? AND 库编号=?", {tableNo(3), session});
        bareQuery(all, "SELECT sum(金额) FROM lib.帐单表 WHERE 库编号=?", s);
        bareQuery(all, "SELECT * FROM menu.已点菜单表 WHERE 库编号=?", s);
        bareOpened.push_back(double(e.nsecsElapsed()) / 1e6);
        e.restart();
        sqlite3_exec(all, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bareQuery(all, "SELECT * FROM 台面表 WHERE 台号=? AND 库编号=?", {tableNo(3), session});
        bareQuery(all, "SELECT * FROM menu.已点菜单表 WHERE 库编号=?", s);
        bareQuery(all, "UPDATE lib.libtab SET 结束日期='2024-05-10', 价格=300, 实收=300, 结清=1 WHERE 编号=?", s);
        bareQuery(all, "INSERT INTO lib.tdrink (编号, 名称, 份数, 单价, 价格, 库编号) SELECT CAST(? AS TEXT), 名称, 份数, 单价, "
                       "单价*份数, ? FROM menu.已点菜单表 WHERE 库编号=?",
                  {session, session, session});
        bareQuery(all, "DELETE FROM menu.已点菜单表 WHERE 库编号=?", s);
        bareQuery(all, "UPDATE 台面表 SET 状态='空', 库编号=0 WHERE 台号=?", {tableNo(3)});
        bareQuery(all, "INSERT INTO lib.帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, 'x', 300, '现金', "
                       "'王', '2024-05-10')",
                  s);
        sqlite3_exec(all, "COMMIT", nullptr, nullptr, nullptr);
        bareChangedTables(all, changeMark(all) - 1);
        bareLines(all, sessionOf(1));
        bareConfirmed.push_back(double(e.nsecsElapsed()) / 1e6);
        bareCleared.push_back(double(whole.nsecsElapsed()) / 1e6);
    };
    // In turns; each side closes its own bill first, untimed.
    inTurns(
        [&] {
            oursClear();
            if (db::Connection::open(CashDbPath())->scalar("SELECT 状态 FROM 台面表 WHERE 台号=?", {tableNo(3)}).toString() !=
                QStringLiteral("空"))
                std::fprintf(stderr, "the bill was not settled: %s\n", qPrintable(ui::LastMessage()));
        },
        bareClear);
    sqlite3_close(all);
    figure("settle_window_open_100_lines", medianOfTimes(opened), medianOfTimes(bareOpened), 50, 40);
    figure("settle_window_confirm_100_lines", medianOfTimes(confirmed), medianOfTimes(bareConfirmed), 100, 3);
    // The whole clear holds the settlement window's building, which no bare SQLite does: judged by
    // its target, its two parts against bare above.
    figure("board_clear_100_line_bill", medianOfTimes(cleared), medianOfTimes(bareCleared), 150, 0);

    // The graphic board, its first cell selected.
    w.SmartNetXpButton导航_Click();
    shown();
    figurePair("board_tick_quiet_graphic_1000_tables", quietTicks(), 10, 40);
    figurePair("board_tick_graphic_1000_tables", changedTicks(), 10, 6);
    w.SmartNetXpButton导航_Click();

    for (sqlite3* db : {cash, menu, service}) sqlite3_close(db);
    return ok ? 0 : 1;
}
