// The dish journal on two years of settled sales: 2,000,000 lines of 500
// dishes in 4 departments. Prints the time of one dish's journal over a year,
// as the journal window reads it and with the window's grid filled, beside
// bare SQLite reading the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/DishJournal.h"
#include "frontdesk/Frm流水单.h"
#include "platform/ui/Modal.h"

#include <sqlite3.h>

#include <cstdio>

using namespace bench;

namespace {

// 731 days from 1 January 2023 run to 31 December 2024, since 2024 is a leap year. The year
// measured in main therefore lies wholly inside the filled range.
constexpr int kSettledLines = 2000000, kDishes = 500, kDays = 731, kSaleDepts = 4;
const QDate kFirstDay(2023, 1, 1);

QString dishName(int d) { return QStringLiteral("菜%1").arg(d, 3, 10, QChar('0')); }

// Reports a failure and carries on, so the caller is not told. The message is allocated by SQLite
// and has to go back through sqlite3_free.
void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        sqlite3_free(err);
    }
}

// Bare SQLite fills tdrink in one transaction; its indexes are dropped first
// and built again over the whole table afterwards, exactly as the schema has them.
void fillSettled() {
    sqlite3* db = OpenBare(LibDbPath());
    // Set before BEGIN, because SQLite does not change these settings inside a transaction. With
    // no rollback journal, an interrupted fill cannot be undone.
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    std::vector<QByteArray> indexes;
    {
        sqlite3_stmt* st = nullptr;
        // Rows with NULL sql are the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints; those can be neither dropped nor created by hand.
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='tdrink' AND sql IS NOT NULL",
                           -1, &st, nullptr);
        std::vector<QByteArray> names;
        while (sqlite3_step(st) == SQLITE_ROW) {
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        sqlite3_finalize(st);
        // The drops wait until the SELECT is finalized, as SQLite refuses to drop an index while a
        // statement is still reading.
        for (const QByteArray& n : names) exec(db, ("DROP INDEX \"" + n + "\"").constData());
    }
    exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 日期, 时间, 输入员, 台号, 确认, 折扣, 部门, "
                       "统计日期, 价格, 经办人, 库编号) VALUES (?, ?, ?, ?, ?, '热菜', ?, ?, '王', ?, 1, ?, ?, ?, ?, '李', ?)",
                       -1, &ins, nullptr);
    std::vector<QByteArray> names, dates, depts, tables;
    for (int d = 0; d < kDishes; ++d) names.push_back(dishName(d).toUtf8());
    for (int d = 0; d < kDays; ++d) dates.push_back(kFirstDay.addDays(d).toString("yyyy-MM-dd").toUtf8());
    for (int d = 0; d < kSaleDepts; ++d) depts.push_back(QStringLiteral("部门%1").arg(d).toUtf8());
    for (int t = 0; t < 100; ++t) tables.push_back(QByteArray::number(t + 1));
    const QByteArray portion = QStringLiteral("份").toUtf8(), bottle = QStringLiteral("瓶").toUtf8();
    // A fixed seed gives the same rows on every run. Unsigned arithmetic wraps at 32 bits by
    // definition, and the draws below shift the value right because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seed = 12345;
    for (int i = 0; i < kSettledLines; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int dish = int((seed >> 8) % kDishes);
        // Spreads the lines evenly in date order, about 2,736 a day; the last line, 1,999,999,
        // gives 730, the last valid index into dates.
        const int day = int(std::int64_t(i) * kDays / kSettledLines);
        // Eight consecutive lines share a session. As 100 is a multiple of 4, a table number stays
        // with one department.
        const int session = i / 8 + 1;
        // Every tenth dish is also sold by the bottle; the price changes halfway.
        const QByteArray& unit = dish % 10 == 0 && (seed >> 20) % 2 ? bottle : portion;
        // Dish 123 costs 10 + 3 = 13 up to day index 365 (1 January 2024) and 15 from the next
        // day.
        const double price = 10 + dish % 40 + (day > kDays / 2 ? 2 : 0);
        // The top byte gives 0 to 255; its six multiples of 50 become lines of -1, the others 1 to
        // 3.
        const double qty = (seed >> 24) % 50 == 0 ? -1 : 1 + (seed >> 24) % 3;
        char time[9];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 11 + i % 12, (i / 12) % 60, i % 60);
        // SQLITE_TRANSIENT makes SQLite copy the text, since this temporary is gone after the
        // statement. The SQLITE_STATIC texts live in vectors left unchanged until the insert is
        // finalized.
        sqlite3_bind_text(ins, 1, QByteArray::number(session).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, names[dish].constData(), names[dish].size(), SQLITE_STATIC);
        sqlite3_bind_double(ins, 3, qty);
        sqlite3_bind_double(ins, 4, price);
        sqlite3_bind_text(ins, 5, unit.constData(), unit.size(), SQLITE_STATIC);
        sqlite3_bind_text(ins, 6, dates[day].constData(), dates[day].size(), SQLITE_STATIC);
        sqlite3_bind_text(ins, 7, time, 8, SQLITE_TRANSIENT);
        const QByteArray& table = tables[session % 100];
        sqlite3_bind_text(ins, 8, table.constData(), table.size(), SQLITE_STATIC);
        sqlite3_bind_int(ins, 9, (seed >> 16) % 20 == 0 ? 3 : 0);
        const QByteArray& dept = depts[session % kSaleDepts];
        sqlite3_bind_text(ins, 10, dept.constData(), dept.size(), SQLITE_STATIC);
        sqlite3_bind_text(ins, 11, dates[day].constData(), dates[day].size(), SQLITE_STATIC);
        sqlite3_bind_double(ins, 12, qty * price);
        sqlite3_bind_int(ins, 13, session);
        sqlite3_step(ins);
        // The statement must be reset before the next round can bind new values to it.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    for (const QByteArray& sql : indexes) exec(db, sql.constData());
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    fillSettled();

    // One dish by the portion over 2024, every department.
    const DishJournalRequest year{dishName(123), QStringLiteral("份"), QDate(2024, 1, 1), QDate(2024, 12, 31), {}};
    std::size_t lines = 0;
    // Opened once, after the fill has closed its own handle, so opening the file is not part of
    // the bare timings.
    const BareFile b(LibDbPath());
    const auto [ours, bare] = medianPair(
        [&] {
            auto lib = db::Connection::open(LibDbPath());
            lines = ReadDishJournal(*lib, year).size();
        },
        [&] {
            bareQuery(b,
                      "SELECT 部门, 台号, 名称, 单位, 单价, 份数, 日期, 时间, 输入员, 经办人 FROM tdrink WHERE 名称 = ? AND "
                      "单位 = ? AND 统计日期 >= ? AND 统计日期 <= ? ORDER BY 统计日期, 日期, 时间, rowid",
                      {year.dish, year.unit, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")});
        });
    // 2,000,000 lines over 500 dishes are 4,000 each, and 366 of 731 days leave about 2,000. Dish
    // 123 is not a tenth dish, so all its lines are by the portion.
    if (lines < 1500 || lines > 2500) std::fprintf(stderr, "journal of %zu lines\n", lines);
    print("dish_journal_year_2000_of_2000000", ours, bare, 50, 2);

    // The window's own time: the same journal read and shown in its grid.
    JournalDish = year.dish;
    JournalUnit = year.unit;
    JournalFrom = QDateTime(year.from, QTime(0, 0));
    JournalTo = QDateTime(year.to, QTime(0, 0));
    // Empty to match the request above, which names no department; otherwise the line counts
    // compared below could differ.
    WorkDept.clear();
    int shown = 0;
    const double oursWindow = medianMs([&] {
        Frm流水单 w;
        w.Form_Load();
        // The grid's header row is not counted.
        shown = w.MSFlexGrid1->rows() - 1;
    });
    if (std::size_t(shown) != lines) std::fprintf(stderr, "window shows %d of %zu lines\n", shown, lines);
    // No ratio for it: bare SQLite fills no grid.
    print("dish_journal_year_window", oursWindow, bare, 100, 0);

    // Only the timings decide the exit code; a wrong line count is merely reported on stderr.
    const bool ok = ours < 50 && ours <= 2 * bare && oursWindow < 100;
    return ok ? 0 : 1;
}
