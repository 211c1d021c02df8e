/*
 * Fills the program's databases with a settled history computed from bill and line numbers alone,
 * so the functions that shape a written row also tell a benchmark what that row must hold.
 * HistoryShape sets the size, HistoryBillAt and HistoryLineAt turn numbers into values, and
 * FillHistory writes them through the helpers of history_detail: lookup tables first, then each
 * bill's lines, the bill and its payments. FillHistory empties the tables it fills, so
 * OpenHistoryBill, which adds one unpaid table on top, has to come after it. BareSliced stands
 * apart: it runs a report's statements on plain SQLite for comparison.
 */
#pragma once
// Two years of settled business for the report benchmarks: by default 220,000
// bills with 2.2 million lines and 260,000 payments in lib.mdb, 4 departments,
// 5,000 dishes in a 3-level tree of 60 categories and 30 staff. Every row is a
// plain function of its number, so a benchmark can tell what a range holds.
// Written by bare SQLite in one transaction per file through prepared
// statements; lib.mdb's indexes are dropped first and built again afterwards
// exactly as the schema has them.
#include "BareFile.h"
#include "BoardData.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/ReportQuery.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// HistoryBillAt divides by bills and HistoryLineAt by dishes, so both must be above zero where
// those are called. A shape with another dish count must pass it on to HistoryLineAt, or the
// computed lines differ from the written ones.
struct HistoryShape {
    int bills = 220000;
    int linesPerBill = 10;
    int days = 731;                   // from firstDay on, the bills spread evenly in date order
    QDate firstDay = QDate(2023, 1, 1);
    int dishes = 5000;  // in the menu and on the lines: a venue has thousands
};

// `years` of history up to the business date, 150 bills of 10 lines a day: 1,500 lines a day.
inline HistoryShape YearsOfHistory(int years) {
    HistoryShape shape;
    const QDate today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    // The extra day makes the range end on the business date without counting its anniversary
    // twice: one year up to 2024-06-30 starts on 2023-07-01 and has 366 days, so 54,900 bills. As
    // bills is an exact multiple of days, HistoryBillAt puts exactly 150 on each day.
    shape.firstDay = today.addYears(-years).addDays(1);
    shape.days = int(shape.firstDay.daysTo(today)) + 1;
    shape.bills = shape.days * 150;
    return shape;
}

// The statements a report reading the month sums runs in its slices, each once, bare on lib.mdb
// kept open (a BareFile of LibDbPath()): the lines of the partial and open months, the same stored
// sums and runs ours reads for the closed ones.
inline double BareSliced(const BareFile& lib, const std::vector<ReportQuery>& queries) {
    // The total mixes column values with byte lengths, as bareQuery adds them up; it shows that
    // every column was read and is no business figure. The slices are asked of the owning
    // connection but run on its raw handle, so both use one page cache.
    double sum = 0;
    for (const ReportQuery& q : queries)
        for (const ReportQuery& s : q.slicedStatements(*lib.owner))
            sum += bareQuery(lib, s.sql().toUtf8().constData(), s.params());
    return sum;
}

// These counts size the name arrays below and wrap the row numbers. The category count must agree
// with what HistoryCategories builds, and kHistoryDishes is only the default: FillHistory goes by
// the shape's own dish count.
constexpr int kHistoryDepts = 4, kHistoryDishes = 5000, kHistoryCategories = 60, kHistoryStaff = 30;
constexpr int kHistoryPayTypes = 4;

// Wraps around, so a bill, dish or staff number can be passed as it is: 5 gives 西餐厅. The number
// must not be negative, since it indexes the array.
inline QString HistoryDept(int d) {
    static const char* names[kHistoryDepts] = {"中餐厅", "西餐厅", "KTV", "酒吧"};
    return QString::fromUtf8(names[d % kHistoryDepts]);
}
// Numbers from 0 become names from 01: 0 gives 员工01, 29 gives 员工30, and 30 is 员工01 again.
inline QString HistoryStaff(int s) { return QStringLiteral("员工%1").arg(s % kHistoryStaff + 1, 2, 10, QChar('0')); }
inline QString HistoryPayType(int p) {
    static const char* names[kHistoryPayTypes] = {"现金", "信用卡", "记帐", "支票"};
    return QString::fromUtf8(names[p % kHistoryPayTypes]);
}
// Does not wrap, unlike the names above; the caller keeps the number below the dish count. Three
// digits are a minimum width, so 7 gives 菜007 and 4999 gives 菜4999.
inline QString HistoryDish(int d) { return QStringLiteral("菜%1").arg(d, 3, 10, QChar('0')); }

// The category tree: 4 roots C1..C4, 4 children each (C1-1 ..), and under the
// children 2 or 3 leaves in turn (C1-1-1 ..): 4 + 16 + 40 = 60 rows, parents first.
struct HistoryCategory {
    QString parent, key, name;
};
inline std::vector<HistoryCategory> HistoryCategories() {
    std::vector<HistoryCategory> out;
    // Runs on across the roots, so even children get 2 leaves and odd ones 3. Each root has 4
    // children and thus 2 + 3 + 2 + 3 = 10 leaves, 40 in all.
    int child = 0;
    for (int r = 1; r <= 4; ++r) {
        const QString root = QStringLiteral("C%1").arg(r);
        out.push_back({{}, root, QStringLiteral("大类%1").arg(r)});
        for (int c = 1; c <= 4; ++c, ++child) {
            const QString mid = root + QStringLiteral("-%1").arg(c);
            out.push_back({root, mid, QStringLiteral("中类%1-%2").arg(r).arg(c)});
            for (int l = 1; l <= 2 + child % 2; ++l)
                out.push_back({mid, mid + QStringLiteral("-%1").arg(l), QStringLiteral("小类%1-%2-%3").arg(r).arg(c).arg(l)});
        }
    }
    return out;
}
// The leaves, where the dishes are.
inline std::vector<HistoryCategory> HistoryLeafCategories() {
    std::vector<HistoryCategory> out;
    // A leaf is known by the two dashes in its key, as in C1-1-1. The tree's order is kept, which
    // matters because a dish finds its leaf by position in this list.
    for (const HistoryCategory& c : HistoryCategories())
        if (c.key.count('-') == 2) out.push_back(c);
    return out;
}

// What one row is, from its number (0-based).
struct HistoryBill {
    int day;          // days after firstDay
    int dept;
    bool free;        // 实收 0
    bool roomFee;     // 房费值 60, else empty
    bool discounted;  // 折扣 90 and 优惠值 5
    bool deposit;     // 订金 100
    int payments;     // 1 or 2
};
inline HistoryBill HistoryBillAt(const HistoryShape& s, int b) {
    // The product is taken in 64 bits because bills and days grow together. Days never go down as
    // b rises, and the last default bill, 219,999, falls on day 730. Two bills in eleven have a
    // second payment, which makes 260,000 payments for 220,000 bills. The remainders overlap: room
    // fees fall only in department 3, and a bill with a deposit is also discounted and in
    // department 0.
    return {int(std::int64_t(b) * s.days / s.bills), b % kHistoryDepts, b % 50 == 7, b % 4 == 3, b % 5 == 0,
            b % 20 == 0, b % 11 < 2 ? 2 : 1};
}
// A negative qty is a line taken back; it lowers the bill's price.
struct HistoryLine {
    int dish;
    double qty, price;
    int discount;  // 0, 1 not discountable, 3 gift
};
inline HistoryLine HistoryLineAt(int b, int i, int dishes = kHistoryDishes) {
    std::uint32_t seed = std::uint32_t(b) * 2654435761u + std::uint32_t(i) * 40503u + 12345u;
    seed ^= seed >> 13;
    seed *= 1103515245u;
    const int dish = int((seed >> 8) % std::uint32_t(dishes));
    const double qty = (seed >> 3) % 50 == 0 ? -1.0 : 1.0 + double((seed >> 5) % 3);
    // Being a gift wins over being not discountable. Apart from gifts, this rule and the price
    // below repeat what FillHistory writes for the dish in the menu, so menu and lines agree.
    const int discount = (seed >> 11) % 20 == 0 ? 3 : (dish % 7 == 0 ? 1 : 0);
    return {dish, qty, double(10 + dish % 40), discount};
}
// The bill's 价格: its lines that are no gift.
inline double HistoryBillPrice(const HistoryShape& s, int b) {
    // Must follow the same rule as the sum in FillHistory, so that a benchmark gets the stored
    // price without reading the file. Room fee, discount and deposit play no part in it.
    double sum = 0;
    for (int i = 0; i < s.linesPerBill; ++i) {
        const HistoryLine l = HistoryLineAt(b, i, s.dishes);
        if (l.discount != 3) sum += l.qty * l.price;
    }
    return sum;
}

namespace history_detail {

// A failure is printed and the run goes on. In a string of several statements, those after the
// failing one are not run.
inline void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "");
        sqlite3_free(err);
    }
}

// With the journal off there is nothing to roll back to, and a process that dies while writing can
// leave the file damaged. This suits only files that can be made anew, and no caller may count on
// ROLLBACK.
inline sqlite3* open(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    return db;
}

// The caller finalizes the statement. On failure the message is printed and the result is null.
inline sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return st;
}

// For statements that return no rows. The reset makes the statement ready again but keeps its
// bound values, so whatever varies from row to row has to be bound each time, nulls included.
inline void step(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
    sqlite3_reset(st);
}

// Texts kept alive for SQLITE_STATIC binds.
struct Texts {
    // SQLite keeps only a pointer to these bytes, so the object must outlive the last step that
    // uses it and v must not change after the constructor. Encoding each text once spares millions
    // of conversions in the line loop.
    std::vector<QByteArray> v;
    explicit Texts(int n, const std::function<QString(int)>& f) {
        for (int i = 0; i < n; ++i) v.push_back(f(i).toUtf8());
    }
    void bind(sqlite3_stmt* st, int col, int i) const {
        const QByteArray& b = v[std::size_t(i)];
        sqlite3_bind_text(st, col, b.constData(), int(b.size()), SQLITE_STATIC);
    }
};

// Copies the text, since callers pass the bytes of a temporary that is gone before the step.
inline void bindText(sqlite3_stmt* st, int col, const char* s) { sqlite3_bind_text(st, col, s, -1, SQLITE_TRANSIENT); }

}  // namespace history_detail

// The departments, categories, dishes and staff; the settled history of the shape.
inline void FillHistory(const HistoryShape& s = {}) {
    using namespace history_detail;
    const std::vector<HistoryCategory> cats = HistoryCategories();
    const std::vector<HistoryCategory> leaves = HistoryLeafCategories();
    // Dishes go round the 40 leaves in turn: dish 3783 belongs to leaf 23. The line loop below
    // works out its leaf the same way, so a line's category is its dish's category in the menu.
    const auto leafOf = [&](int dish) -> const HistoryCategory& { return leaves[std::size_t(dish) % leaves.size()]; };

    {
        sqlite3* cash = open(CashDbPath());
        exec(cash, "BEGIN; DELETE FROM 部门表");
        sqlite3_stmt* st = prepare(cash, "INSERT INTO 部门表 (部门, 后缀) VALUES (?, '台')");
        for (int d = 0; d < kHistoryDepts; ++d) {
            bindText(st, 1, HistoryDept(d).toUtf8().constData());
            step(st);
        }
        sqlite3_finalize(st);
        exec(cash, "COMMIT");
        sqlite3_close(cash);
    }
    {
        sqlite3* menu = open(MenuDbPath());
        exec(menu, "BEGIN; DELETE FROM 菜单分类; DELETE FROM 菜单表");
        sqlite3_stmt* st = prepare(menu, "INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?, ?, ?)");
        for (const HistoryCategory& c : cats) {
            bindText(st, 1, c.parent.toUtf8().constData());
            bindText(st, 2, c.key.toUtf8().constData());
            bindText(st, 3, c.name.toUtf8().constData());
            step(st);
        }
        sqlite3_finalize(st);
        st = prepare(menu, "INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 出品, 部门, 有效, 成本) "
                           "VALUES (?, ?, '份', ?, ?, ?, ?, '厨房', ?, 1, ?)");
        for (int d = 0; d < s.dishes; ++d) {
            const double price = 10 + d % 40;
            bindText(st, 1, HistoryDish(d).toUtf8().constData());
            bindText(st, 2, QByteArray::number(1000 + d).constData());
            sqlite3_bind_double(st, 3, price);
            bindText(st, 4, leafOf(d).key.toUtf8().constData());
            bindText(st, 5, leafOf(d).name.toUtf8().constData());
            sqlite3_bind_int(st, 6, d % 7 == 0 ? 1 : 0);
            bindText(st, 7, HistoryDept(d).toUtf8().constData());
            sqlite3_bind_double(st, 8, price * 0.4);
            step(st);
        }
        sqlite3_finalize(st);
        exec(menu, "COMMIT");
        sqlite3_close(menu);
    }
    {
        sqlite3* car = open(CarDbPath());
        exec(car, "BEGIN; DELETE FROM 员工档案");
        sqlite3_stmt* st = prepare(car, "INSERT INTO 员工档案 (姓名, 部门, 密码, 折扣限制, 查询, 统计, 汇总) VALUES (?, ?, ?, 100, 1, 1, 1)");
        for (int i = 0; i < kHistoryStaff; ++i) {
            bindText(st, 1, HistoryStaff(i).toUtf8().constData());
            bindText(st, 2, HistoryDept(i).toUtf8().constData());
            bindText(st, 3, QByteArray::number(1000 + i).constData());
            step(st);
        }
        sqlite3_finalize(st);
        exec(car, "COMMIT");
        sqlite3_close(car);
    }

    sqlite3* lib = open(LibDbPath());
    std::vector<QByteArray> indexes;
    {
        // Indexes without SQL text are the ones SQLite makes itself for constraints; they cannot
        // be dropped. The SQL is kept to build the others again.
        sqlite3_stmt* st = prepare(lib, "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                                        "tbl_name IN ('libtab', 'tdrink', '帐单表')");
        std::vector<QByteArray> names;
        while (sqlite3_step(st) == SQLITE_ROW) {
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        // The drops wait until the reading statement is finalized, as SQLite refuses to drop an
        // index while a statement is still reading.
        sqlite3_finalize(st);
        for (const QByteArray& n : names) exec(lib, ("DROP INDEX \"" + n + "\"").constData());
    }
    exec(lib, "BEGIN; DELETE FROM libtab; DELETE FROM tdrink; DELETE FROM 帐单表");
    // Numbered parameters let one value fill several columns: ?5 is the opening, closing and
    // business day, and ?9 is both room fee columns.
    sqlite3_stmt* bill = prepare(lib,
        "INSERT INTO libtab (编号, 台号, 部门, 类型, 人数, 开房日期, 开房时间, 结束日期, 结束时间, 折扣, 房费, 酒水费, 房费值, 价格, "
        "优惠值, 实收, 订金, 收银员, 业务员, 客户, 台卡号, 会员卡号, 结清, 统计日期) "
        "VALUES (?1, ?2, ?3, ?4, 4, ?5, ?6, ?5, ?7, ?8, ?9, ?10, ?9, ?11, ?12, ?13, ?14, ?15, ?16, '', ?17, '', 1, ?5)");
    sqlite3_stmt* line = prepare(lib,
        "INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 日期, 时间, 输入员, 台号, 确认, 分类代码, 出品, 折扣, 部门, 成本, "
        "统计日期, 价格, 经办人, 备注, 提成, 库编号) "
        "VALUES (?1, ?2, ?3, ?4, '份', ?5, ?6, ?7, ?8, ?9, 1, ?10, '厨房', ?11, ?12, ?13, ?6, ?14, ?15, '', ?16, ?17)");
    sqlite3_stmt* pay = prepare(lib, "INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, ?, ?, ?, ?, ?)");

    const Texts dates(s.days, [&](int d) { return s.firstDay.addDays(d).toString("yyyy-MM-dd"); });
    const Texts depts(kHistoryDepts, HistoryDept), staff(kHistoryStaff, HistoryStaff),
        payTypes(kHistoryPayTypes, HistoryPayType), dishes(s.dishes, HistoryDish);
    const Texts tables(60, [](int t) { return QStringLiteral("%1").arg(t + 1, 3, 10, QChar('0')); });
    const Texts leafKeys(int(leaves.size()), [&](int i) { return leaves[std::size_t(i)].key; });
    const Texts leafNames(int(leaves.size()), [&](int i) { return leaves[std::size_t(i)].name; });
    // The times need 8 characters and the closing zero. SQLite points into these buffers, so they
    // are rewritten only at the start of the next bill, after all statements using them have
    // stepped.
    char id[16], time[9], endTime[9];
    for (int b = 0; b < s.bills; ++b) {
        const HistoryBill h = HistoryBillAt(s, b);
        const int table = b % 60;
        std::snprintf(id, sizeof id, "%d", b + 1);
        // A bill opens between 11 and 20 o'clock and ends one hour later: bill 125 runs from 16:05
        // to 17:05, so none passes midnight.
        std::snprintf(time, sizeof time, "%02d:%02d:00", 11 + b % 10, b % 60);
        std::snprintf(endTime, sizeof endTime, "%02d:%02d:00", 12 + b % 10, b % 60);
        double price = 0;
        for (int i = 0; i < s.linesPerBill; ++i) {
            const HistoryLine l = HistoryLineAt(b, i, s.dishes);
            // The same rule as HistoryBillPrice. A gift's own line still carries its full amount
            // in 价格, so adding up the lines matches the bill only when discount 3 is left out.
            if (l.discount != 3) price += l.qty * l.price;
            const int leaf = l.dish % int(leaves.size());
            sqlite3_bind_text(line, 1, id, -1, SQLITE_STATIC);
            dishes.bind(line, 2, l.dish);
            sqlite3_bind_double(line, 3, l.qty);
            sqlite3_bind_double(line, 4, l.price);
            leafNames.bind(line, 5, leaf);
            dates.bind(line, 6, h.day);
            sqlite3_bind_text(line, 7, time, 8, SQLITE_STATIC);
            staff.bind(line, 8, b % kHistoryStaff);
            tables.bind(line, 9, table);
            leafKeys.bind(line, 10, leaf);
            sqlite3_bind_int(line, 11, l.discount);
            depts.bind(line, 12, h.dept);
            sqlite3_bind_double(line, 13, l.price * 0.4);
            sqlite3_bind_double(line, 14, l.qty * l.price);
            // Moves on with each line, so a bill's lines are spread over several staff, while the
            // one who entered them stays the same.
            staff.bind(line, 15, (b + i) % kHistoryStaff);
            sqlite3_bind_int(line, 16, l.dish % 10 == 0 ? 5 : 0);
            sqlite3_bind_int(line, 17, b + 1);
            step(line);
        }
        const int firstPay = b % kHistoryPayTypes;
        sqlite3_bind_int(bill, 1, b + 1);
        tables.bind(bill, 2, table);
        depts.bind(bill, 3, h.dept);
        payTypes.bind(bill, 4, firstPay);
        dates.bind(bill, 5, h.day);
        sqlite3_bind_text(bill, 6, time, 8, SQLITE_STATIC);
        sqlite3_bind_text(bill, 7, endTime, 8, SQLITE_STATIC);
        sqlite3_bind_int(bill, 8, h.discounted ? 90 : 0);
        // The null has to be bound, because the statement still holds the 60 of the bill before.
        if (h.roomFee) sqlite3_bind_double(bill, 9, 60);
        else sqlite3_bind_null(bill, 9);
        sqlite3_bind_double(bill, 10, price);
        sqlite3_bind_double(bill, 11, price);
        sqlite3_bind_double(bill, 12, h.discounted ? 5 : 0);
        sqlite3_bind_double(bill, 13, h.free ? 0 : price);
        sqlite3_bind_double(bill, 14, h.deposit ? 100 : 0);
        staff.bind(bill, 15, b % kHistoryStaff);
        staff.bind(bill, 16, (b / 3) % kHistoryStaff);
        tables.bind(bill, 17, table);
        step(bill);
        for (int p = 0; p < h.payments; ++p) {
            sqlite3_bind_int(pay, 1, b + 1);
            sqlite3_bind_text(pay, 2, id, -1, SQLITE_STATIC);
            const double paid = h.free ? 0 : price;
            // The first of two payments takes 60 % and the second the remainder, so a price of 100
            // is paid as 60 and 40 and the parts add up to the bill. A free bill still gets its
            // payment rows, with amount 0.
            sqlite3_bind_double(pay, 3, h.payments == 1 ? paid : (p == 0 ? paid * 0.6 : paid - paid * 0.6));
            // The second payment takes the next type, going round from the last to the first, so a
            // bill's two payments always differ in type.
            payTypes.bind(pay, 4, (firstPay + p) % kHistoryPayTypes);
            staff.bind(pay, 5, b % kHistoryStaff);
            dates.bind(pay, 6, h.day);
            step(pay);
        }
    }
    sqlite3_finalize(bill);
    sqlite3_finalize(line);
    sqlite3_finalize(pay);
    exec(lib, "COMMIT");
    // Building each index once over the finished rows is cheaper than updating it at every insert.
    for (const QByteArray& sql : indexes) exec(lib, sql.constData());
    exec(lib, "PRAGMA journal_mode=DELETE");
    sqlite3_close(lib);
    // The history was written behind the month sums' back.
    monthsums::Clear(*db::Connection::open(LibDbPath()), QStringLiteral("main"));
}

// A closed table of department 中餐 waiting for its payment: its occupancy in
// libtab, its row in 台面表 (state 结帐) and one confirmed line of the amount.
// Returns "table id:occupancy".
inline QString OpenHistoryBill(int n, double amount) {
    // A separate n for each call keeps table names and bill numbers apart: 3 gives table B3 and
    // bill 900003.
    const QString table = QStringLiteral("B%1").arg(n);
    auto lib = db::Connection::open(LibDbPath());
    lib->exec(QStringLiteral("INSERT INTO libtab (台号, 部门) VALUES (?, '中餐')"), {table});
    // The order is fixed by the ids: the table row needs the occupancy's id, and the ordered line
    // needs both. Each insert commits in its own file, so a failure midway leaves the earlier rows
    // in place.
    const qint64 session = lib->lastInsertId();
    auto cash = db::Connection::open(CashDbPath());
    cash->exec(QStringLiteral("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 帐单编号) VALUES (?, '中餐', '结帐', ?, ?)"),
               {table, session, QString::number(900000 + n)});
    const qint64 id = cash->lastInsertId();
    db::Connection::open(MenuDbPath())
        ->exec(QStringLiteral("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) "
                              "VALUES ('菜', 1, ?, 1, ?, ?, ?, '中餐')"),
               {amount, session, id, table});
    return QStringLiteral("%1:%2").arg(id).arg(session);
}

}  // namespace bench
