// The KTV output station and the output history on a busy venue: 200 rooms of one
// department (150 occupied), 20,000 open lines of which 300 wait for a ticket, the rest on
// 5,000 printed tickets. Prints our time (the windows' own, widgets included, and the
// database part through our layer) beside bare SQLite doing the same statements.
#include "BareFile.h"
#include "BoardData.h"
#include "common/SharedVars.h"
#include "frontdesk/ConsumptionQuery.h"
#include "frontdesk/FrmKTV出品控制.h"
#include "frontdesk/Frm出品历史记录.h"
#include "frontdesk/KtvOutput.h"
#include "frontdesk/TouchTables.h"
#include "platform/print/Printers.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace bench;

namespace {

constexpr int kRooms = 200, kOpenLines = 20000, kPending = 300, kTickets = 5000;
const QString kDept = QStringLiteral("KTV");

QString room(int i) { return QStringLiteral("K%1").arg(i % kRooms + 1, 3, 10, QChar('0')); }

void fillVenue() {
    {
        auto cash = db::Connection::open(CashDbPath());
        db::Transaction t(*cash);
        cash->exec("DELETE FROM 台面表");
        for (int i = 0; i < kRooms; ++i)
            cash->exec("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态) VALUES (?, ?, '一楼', ?)",
                       {room(i), kDept, i % 4 == 3 ? QStringLiteral("空") : QStringLiteral("满")});
        t.commit();
    }
    auto menu = db::Connection::open(MenuDbPath());
    db::Transaction t(*menu);
    menu->exec("DELETE FROM 已点菜单表");
    menu->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('吧台', '')");
    // The printed lines: 4 per ticket on its room, 5,000 tickets; then the lines still waiting.
    const int printed = kOpenLines - kPending;
    for (int i = 0; i < printed; ++i) {
        const int ticket = i * kTickets / printed;
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 台号, 部门, 出品, 确认, 打印确认, 打印编号, "
                   "日期, 时间, 统计日期) VALUES (?, 1, ?, '份', '酒水', ?, ?, '吧台', 1, 1, ?, '2024-05-10', ?, "
                   "'2024-05-10')",
                   {QStringLiteral("酒%1").arg(i % 40), 10 + i % 7, room(ticket), kDept, QString::number(1000 + ticket),
                    QTime(18, 0).addSecs(ticket * 2).toString("HH:mm:ss")});
    }
    for (int i = 0; i < kPending; ++i)
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 台号, 部门, 出品, 确认, 打印确认, 日期, 时间, "
                   "统计日期) VALUES (?, 2, 12, '瓶', '酒水', ?, ?, '吧台', 0, 0, '2024-05-10', '22:00:00', '2024-05-10')",
                   {QStringLiteral("啤酒%1").arg(i % 9), room(i * 7), kDept});
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    QTemporaryDir dir, prints;
    FreshProgramFolder(dir.path());
    print::SetPrintFolder(prints.path());
    fillVenue();
    CurDept = kDept;
    Decimals = 2;

    // A poll of a stopped station: the occupied rooms and the lines waiting, the grid kept.
    FrmKTV出品控制 station;
    station.Form_Load();
    int waiting = 0;
    const double oursPoll = medianMs([&] {
        station.Timer1_Timer();
        waiting = station.Dat已点表 ? station.Dat已点表->recordCount() : 0;
    });
    if (waiting != kPending) std::fprintf(stderr, "%d lines waiting\n", waiting);
    const QByteArray rooms = "SELECT 台号 FROM 台面表 WHERE 部门=? AND 状态=? ORDER BY rowid";
    const QByteArray pending = ("SELECT " + OrderedLineColumns().join(',') +
                                " FROM 已点菜单表 NOT INDEXED WHERE 部门=? AND coalesce(打印确认,0)=0 ORDER BY 自动编号")
                                   .toUtf8();
    // Bare on files kept open, as the program keeps its idle connections.
    const BareFile bareCash(CashDbPath()), bareMenu(MenuDbPath());
    const auto barePollOnce = [&] {
        bareQuery(bareCash, rooms.constData(), {kDept, QStringLiteral("满")});
        bareQuery(bareMenu, pending.constData(), {kDept});
    };
    // A poll after another workstation added a line: the grid is bound again. Bare reads after
    // such a line too, its page cache then as stale as ours.
    int added = 0;
    const auto addLine = [&] {
        db::Connection::open(MenuDbPath())
            ->exec("INSERT INTO 已点菜单表 (名称, 份数, 单位, 台号, 部门, 确认, 打印确认) VALUES ('可乐', 1, '罐', ?, ?, 0, 0)",
                   {room(added++), kDept});
    };
    const auto [oursPollChanged, barePollChanged] =
        medianPairAfter(addLine, [&] { station.Timer1_Timer(); }, barePollOnce);
    bench::print("ktv_poll_after_a_new_line", oursPollChanged, barePollChanged, 10, 2);
    db::Connection::open(MenuDbPath())->exec("DELETE FROM 已点菜单表 WHERE 名称='可乐'");
    station.Timer1_Timer();
    // The poll's reads bare, timed in turns with our database part judged against them; the
    // station's poll prints the same bare median.
    const auto [oursPollDb, barePoll] = medianPair(
        [&] {
            KtvOccupiedRooms(kDept);
            KtvPendingRecords(db::Connection::open(MenuDbPath()), kDept);
        },
        barePollOnce);
    bench::print("ktv_poll_300_waiting_of_20000", oursPoll, barePoll, 10, 2);
    bench::print("ktv_poll_300_waiting_of_20000_database", oursPollDb, barePoll, 10, 2);

    // The output history's list: the printed tickets of the department.
    auto menuDb = db::Connection::open(MenuDbPath());
    int listed = 0;
    const auto [oursList, bareList] = bench::medianPair(
        [&] { listed = int(PrintedTicketList(*menuDb, kDept).size()); },
        [&] {
            bareQuery(bareMenu,
                      "SELECT DISTINCT 日期, 时间, 台号, 打印编号 FROM 已点菜单表 NOT INDEXED WHERE 部门=? AND "
                      "coalesce(打印确认,0)<>0 AND coalesce(打印编号,'')<>''",
                      {kDept});
        });
    if (listed != kTickets) std::fprintf(stderr, "%d tickets listed\n", listed);
    bench::print("history_list_5000_tickets_database", oursList, bareList, 30, 2);
    // The window's own: the list read and bound to its grid.
    Frm出品历史记录 history;
    history.Form_Load();
    const double oursListWindow = medianMs([&] { history.SetSQL(); });
    bench::print("history_list_5000_tickets", oursListWindow, bareList, 30, 2);

    // One ticket's lines summed per dish, and its header (bare: the same read, without the summing).
    int n = 0;
    const auto [oursTicket, bareTicket] = medianPair(
        [&] {
            const HistoryTicket t = ReadHistoryTicket(QString::number(1000 + (n++ * 997) % kTickets));
            if (t.empty()) std::fprintf(stderr, "ticket without lines\n");
        },
        [&] {
            const QString number = QString::number(1000 + (n++ * 997) % kTickets);
            bareQuery(bareMenu,
                      "SELECT 部门, 台号, 日期, 时间, 出品, 名称, 单价, 份数, 单位 FROM 已点菜单表 WHERE 打印编号=? "
                      "ORDER BY 自动编号",
                      {number});
        });
    bench::print("history_ticket_grouped_lines", oursTicket, bareTicket, 5, 2);

    // The touch board's data work: the department's 200 rooms as cells, then one room's lines and figures.
    auto cashDb = db::Connection::open(CashDbPath());
    int position = 0;
    const auto [oursTouch, bareTouch] = medianPair(
        [&] {
            if (!ReadTouchBoard(cashDb, menuDb, kDept, 1 + (position++ * 37) % kRooms, QDateTime::currentDateTime())
                     .selected)
                std::fprintf(stderr, "no room selected\n");
        },
        [&] {
            bareQuery(bareCash, "SELECT rowid, * FROM 台面表 WHERE 部门 = ? ORDER BY 台号, 编号", {kDept});
            bareQuery(bareMenu, "SELECT * FROM 已点菜单表 WHERE 收银表序号 = ?", {1 + (position++ * 37) % kRooms});
        });
    bench::print("touch_board_draw_and_select_200_rooms", oursTouch, bareTouch, 20, 2);

    const bool ok = oursPoll < 10 && oursPollChanged < 10 && oursPollDb <= 2 * barePoll && oursList < 30 && oursList <= 2 * bareList &&
                    oursListWindow < 30 && oursTicket < 5 && oursTicket <= 2 * bareTicket && oursTouch < 20 &&
                    oursTouch <= 2 * bareTouch;
    return ok ? 0 : 1;
}
