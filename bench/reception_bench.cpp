// The reception's data work on a year's worth of bookings either side of today:
// a department of 100 tables and 20,000 reservations over two years (about 27 a
// day, every fifth a banquet of two more tables). Prints the floor map's redraw
// (its marking pass, the department's tables, the shown day's reservations) and
// the reservation query of one month beside bare SQLite on the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "reception/Frm咨客导航.h"
#include "reception/Frm咨客预订查询.h"
#include "reception/Reservations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace bench;

namespace {

constexpr int kTables = 100, kBookings = 20000, kDays = 730;
const QString kDept = QStringLiteral("中餐");

QString tableNo(int i) { return QStringLiteral("%1").arg(1 + i % kTables, 3, 10, QChar('0')); }

void fillReception(const QDate& today) {
    auto cash = db::Connection::open(CashDbPath());
    db::Transaction t(*cash);
    cash->exec("DELETE FROM 台面表");
    cash->exec("DELETE FROM 预订表");
    for (const QString& dept : {kDept, QStringLiteral("KTV")})
        for (int i = 0; i < kTables; ++i)
            cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, xx, yy) VALUES (?, ?, ?, ?, ?)",
                       {tableNo(i), dept, i % 4 == 0 ? QStringLiteral("满") : QStringLiteral("空"), (i % 10) * 900,
                        (i / 10) * 900});
    for (int r = 0; r < kBookings; ++r) {
        const QDate day = today.addDays(r % kDays - kDays / 2);
        const QString banquet = r % 5 == 0 ? tableNo(r + 40) + u',' + tableNo(r + 41) : QString();
        cash->exec("INSERT INTO 预订表 (预订日期, 预订时间, 客户名称, 业务员, 人数, 部门, 台号, 订金, 到达, 登记日期, 登记时间, "
                   "宴席台面表) VALUES (?, '18:30:00', '客', '王', 6, ?, ?, 100, ?, ?, '10:00:00', ?)",
                   {day, r % 7 == 0 ? QStringLiteral("KTV") : kDept, tableNo(r / kDays * 3 + r), day < today ? 1 : 0,
                    day.addDays(-3), banquet});
    }
    t.commit();
}

void bind(sqlite3_stmt* st, const std::vector<QString>& params) {
    for (int i = 0; i < int(params.size()); ++i) {
        const QByteArray b = params[std::size_t(i)].toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
}

// Bare SQLite's marking pass: the same statements, prepared once per pass.
void bareMark(sqlite3* db, const QString& today, const QString& tomorrow) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE 台面表 SET 状态='空' WHERE 部门=? AND 状态='预'", -1, &st, nullptr);
    bind(st, {kDept});
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT 台号, 业务员, 宴席台面表, 订金 FROM 预订表 WHERE 预订日期>=? AND 预订日期<? AND 部门=? "
                           "ORDER BY 编号", -1, &st, nullptr);
    bind(st, {today, tomorrow, kDept});
    std::vector<std::vector<QString>> due;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QString> row;
        for (int c = 0; c < 3; ++c)
            row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        due.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_stmt* main = nullptr;
    sqlite3_prepare_v2(db, "UPDATE 台面表 SET 状态='预', 业务员=?, 宴席台面表=?, 预付金额=100 WHERE 编号=(SELECT 编号 FROM 台面表 "
                           "WHERE 部门=? AND 台号=? ORDER BY 台号, 编号 LIMIT 1) AND 状态='空'", -1, &main, nullptr);
    sqlite3_stmt* sub = nullptr;
    sqlite3_prepare_v2(db, "UPDATE 台面表 SET 状态='预', 主台面=? WHERE 编号=(SELECT 编号 FROM 台面表 WHERE 部门=? AND 台号=? "
                           "ORDER BY 台号, 编号 LIMIT 1) AND 状态='空'", -1, &sub, nullptr);
    for (const auto& r : due) {
        bind(main, {r[1], r[2], kDept, r[0]});
        sqlite3_step(main);
        sqlite3_reset(main);
        if (r[2].isEmpty()) continue;
        for (const QString& e : r[2].split(u',')) {
            bind(sub, {r[0], kDept, e});
            sqlite3_step(sub);
            sqlite3_reset(sub);
        }
    }
    sqlite3_finalize(main);
    sqlite3_finalize(sub);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    DayEndTime = QTime(0, 0);
    const QString today = BusinessDate();
    const QDate todayDate = QDate::fromString(today, "yyyy-MM-dd");
    fillReception(todayDate);
    const QString shown = todayDate.addDays(3).toString("yyyy-MM-dd");
    const QString tomorrow = todayDate.addDays(1).toString("yyyy-MM-dd");
    const QString shownNext = todayDate.addDays(4).toString("yyyy-MM-dd");

    // A redraw's data: the marking pass, the department's tables, the shown day's reservations.
    std::size_t drawn = 0;
    QString markError;
    // Bare on 收银表.mdb kept open, as the program keeps its idle connections.
    const BareFile bare(CashDbPath());
    const auto [oursRedraw, bareRedraw] = medianPair(
        [&] {
            const reception::FloorMapData d = reception::ReadFloorMap(kDept, shown, today);
            if (!d.markError.isEmpty()) markError = d.markError;
            drawn = d.tables.size() + d.shown.rows().size();
        },
        [&] {
            bareMark(bare, today, tomorrow);
            bareQuery(bare, "SELECT 编号, 台号, 类型, 状态, 业务员, 宴席台面表, 主台面, xx, yy, ww, hh FROM 台面表 WHERE 部门=? "
                            "ORDER BY 台号, 编号", {kDept});
            bareQuery(bare, "SELECT * FROM 预订表 WHERE 预订日期>=? AND 预订日期<? ORDER BY 编号", {shown, shownNext});
        });
    if (!markError.isEmpty()) std::fprintf(stderr, "%s\n", markError.toUtf8().constData());
    if (drawn < kTables) std::fprintf(stderr, "tables: %zu\n", drawn);
    print("reception_redraw_100_tables", oursRedraw, bareRedraw, 50, 2);

    // The query of one month ahead, open reservations of every department, with its counts.
    const QString from = todayDate.addDays(10).toString("yyyy-MM-dd");
    const QString to = todayDate.addDays(40).toString("yyyy-MM-dd");
    const QString after = todayDate.addDays(41).toString("yyyy-MM-dd");
    int listed = 0, held = 0;
    const auto [oursQuery, bareQueryMs] = medianPair(
        [&] {
            db::Recordset rs = reception::ReservationList({from, to, {}, {}, false});
            const int banquet = rs.fieldIndex("宴席台面表");
            int tables = 0;
            for (const auto& row : rs.rows()) tables += reception::ReservedTableCount(row[std::size_t(banquet)].toString());
            listed = rs.recordCount();
            held = tables;
        },
        [&] {
            bareQuery(bare,
                      "SELECT rowid, * FROM 预订表 WHERE 预订日期>=? AND 预订日期<? AND coalesce(到达,0)=0 "
                      "ORDER BY 预订日期, 预订时间, 编号",
                      {from, after});
        });
    if (listed < 500 || held < listed) std::fprintf(stderr, "listed: %d, tables: %d\n", listed, held);
    print("reservation_query_month", oursQuery, bareQueryMs, 50, 2);

    // What the receptionist waits on: the floor map drawn again for the shown day, its 100 table
    // buttons painted; the query window's 查询 with its grid shown. No ratio: bare SQLite paints
    // nothing; the reads beneath are the figures above.
    CurDept = kDept;
    Frm咨客导航& map = Frm咨客导航::Instance();
    map.Form_Load();
    map.show();
    map.Cmd日期->setText(shown);
    const double mapWindow = medianMs([&] {
        map.DrawNomal();
        QCoreApplication::processEvents();
    });
    map.hide();
    if (map.tables().size() != std::size_t(kTables)) std::fprintf(stderr, "the map shows %zu tables\n", map.tables().size());
    print("reception_redraw_100_tables_window", mapWindow, bareRedraw, 100, 0);
    Frm咨客预订查询 query;
    query.Form_Load();
    query.show();
    query.Cmd开始日期->setCaption(from);
    query.Cmd结束日期->setCaption(to);
    query.DBCombo1->setText({});
    const double queryWindow = medianMs([&] {
        query.SmartNetXpButton查询_Click();
        QCoreApplication::processEvents();
    });
    if (query.MSFlexGrid1->rows() - 1 != listed)
        std::fprintf(stderr, "the query window lists %d, not %d\n", query.MSFlexGrid1->rows() - 1, listed);
    print("reservation_query_month_window", queryWindow, bareQueryMs, 100, 0);

    const bool ok = oursRedraw < 50 && oursQuery < 50 && oursRedraw <= 2 * bareRedraw && oursQuery <= 2 * bareQueryMs &&
                    mapWindow < 100 && queryWindow < 100;
    return ok ? 0 : 1;
}
