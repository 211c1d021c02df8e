// The month sums beside the history: every cashier report that reads them shows
// to the cent what it shows from the lines alone, over closed months, a partial
// month and the open one, after a late settlement into a closed month, a history
// delete, a restore, a failure injected after each of their writes, and while
// another process settles into a closed month.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Backups.h"
#include "app/Frm系统设置数据库初试化.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "reports/BusinessStatistics.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银营业分析.h"
#include "reports/StaffPerformance.h"

#include <QThread>
#include <atomic>
#include <cstring>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <thread>

using namespace reports;

namespace {

// The months of the fixture: three closed ones before the business date's month, which is open.
QDate month(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
QDate lastOf(const QDate& m) { return m.addMonths(1).addDays(-1); }
QDate today() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }

// A settled bill with its lines (dish, 份数, 价格, 折扣, category key) and two payments.
void bill(const QDate& day, int n) {
    auto l = lib();
    const QString dept = n % 2 ? "中餐" : "酒吧";
    const double price = 40 + n % 7 * 3.5;
    l->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 优惠值, 房费值, 订金, 收银员, 业务员, 结清, 统计日期) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)",
            {QString::number(n), dept, price, n % 5 == 0 ? 0.0 : price, n % 3 * 1.5, n % 4 ? QVariant() : QVariant(30),
             n % 6 ? 0 : 50, n % 2 ? "王" : "李", n % 3 ? "张" : "", day});
    const qint64 session = l->lastInsertId();
    struct L {
        const char *name, *code, *category;
        double qty, amount;
        int discount;
    };
    const L lines[] = {{"鱼", "01-01", "热菜", 2, 37.6, 0},
                       {n % 2 ? "虾" : "鱼", "01-02", "热菜", 1, 18.35, n % 4 == 1 ? 3 : 0},
                       {"酒", "02-01", "酒水", n % 5 == 2 ? -1.0 : 3.0, n % 5 == 2 ? -12.0 : 36.0, 1}};
    for (const L& x : lines)
        l->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 折扣, 部门, 成本, 统计日期, 价格, 经办人, "
                "提成, 库编号) VALUES (?, ?, ?, ?, '份', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {QString::number(session), x.name, x.qty, x.amount / (x.qty == 0 ? 1 : x.qty), x.category, x.code,
                 x.discount, dept, 1.25, day, x.amount, n % 3 ? "甲" : "乙", n % 2 ? 10 : 5, session});
    l->exec("INSERT INTO 帐单表 (库编号, 金额, 结帐方式) VALUES (?, ?, '现金'), (?, ?, ?)",
            {session, price - 10, session, 10, n % 2 ? "信用卡" : "记帐"});
}

void history() {
    int n = 0;
    for (int back = 3; back >= 1; --back)
        for (int day : {1, 9, 15, 28}) bill(month(back).addDays(day - 1), ++n);
    for (QDate d = month(0); d <= today(); d = d.addDays(7)) bill(d, ++n);
}

template <typename Row, typename F>
void add(QStringList& out, const std::vector<Row>& rows, F text) {
    for (const Row& r : rows) out << text(r);
}

// Every report's figures over the range, for all departments and one, in several line kinds.
QStringList figures(const QDate& from, const QDate& to) {
    QStringList out;
    auto l = lib();
    for (const QString dept : {"", "中餐"}) {
        for (const LineKinds kinds : {LineKinds{}, LineKinds{true, false, false}, LineKinds{false, true, true}}) {
            add(out, RunDishStatistics(*l, {from, to, dept, {}, kinds}), [](const DishRow& r) {
                return QStringLiteral("dish %1|%2|%3|%4|%5|%6")
                    .arg(r.name, r.unit, QString::number(r.quantity), QString::number(r.price), r.amount, r.margin);
            });
            add(out, RunDishStatistics(*l, {from, to, dept, "01", kinds}),
                [](const DishRow& r) { return "dish of 01 " + r.name + "|" + r.amount; });
            add(out, RunCategoryStatistics(*l, {from, to, dept, {}, {{"01", "热"}, {"02", "酒"}}, kinds}),
                [](const CategoryRow& r) { return "category " + r.name + "|" + r.quantity + "|" + r.amount + "|" + r.margin; });
            add(out, RunCategoryStatistics(*l, {from, to, dept, "01", {{"01-01", "一"}, {"01-02", "二"}}, kinds}),
                [](const CategoryRow& r) { return "category of 01 " + r.name + "|" + r.amount; });
        }
        const BusinessFigures b = RunBusinessStatistics(*l, {from, to, dept});
        out << QStringList{"business", b.takings, b.discounts, b.sales, b.gifts, b.returns, b.roomFees, b.deposits,
                           b.freeBills, b.categoryTotal, b.paymentTotal}
                   .join(u'|');
        for (const auto* rows : {&b.categories, &b.payments})
            add(out, *rows, [](const AmountRow& r) { return "amount " + r.name + "|" + r.amount; });
        for (StaffList list : {StaffList::Cashiers, StaffList::Waiters, StaffList::Salesmen})
            add(out, RunStaffList(*l, list, {from, to, dept, 5}),
                [](const StaffRow& r) { return "staff " + r.name + "|" + r.amount + "|" + r.commission; });
    }
    return out;
}

QStringList linesOnly(const QDate& from, const QDate& to) {
    monthsums::SetEnabled(false);
    const QStringList out = figures(from, to);
    monthsums::SetEnabled(true);
    return out;
}

// The ranges the checks read: all four months, one closed month, from mid-month to the open one.
const std::vector<std::pair<QDate, QDate>> ranges() {
    return {{month(3), today()}, {month(2), lastOf(month(2))}, {month(3).addDays(12), today()}};
}

void expectSameAsTheLines(const std::string& when) {
    for (const auto& [from, to] : ranges()) {
        SCOPED_TRACE(when + ": " + from.toString("yyyy-MM-dd").toStdString() + " to " + to.toString("yyyy-MM-dd").toStdString());
        const QStringList shown = figures(from, to);
        EXPECT_EQ(shown, linesOnly(from, to));
    }
}

QStringList validMonths(const QString& store = monthsums::kDishes) {
    QStringList out;
    for (const auto& r : lib()->query("SELECT 月份 FROM 月汇总 WHERE 汇总=? ORDER BY 月份", {store}).rows)
        out << r[0].toString();
    return out;
}
QString text(const QDate& d) { return d.toString("yyyy-MM-dd"); }

// Every row of the history and its sums.
QStringList stored() {
    QStringList out;
    auto l = lib();
    for (const QString t : {"libtab", "tdrink", "帐单表", "月汇总", "月汇总菜品", "月汇总分类", "月汇总经办人", "月汇总帐单",
                            "月汇总结帐"})
        for (const auto& row : l->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << t + ":" + cells.join(u'|');
        }
    return out;
}

// A closed table of 中餐 whose one line of `amount`, ordered on `day`, waits for its payment.
BillToSettle closedTable(const QString& no, double amount, const QDate& day) {
    auto l = lib();
    l->exec("INSERT INTO libtab (台号, 部门) VALUES (?, '中餐')", {no});
    const qint64 session = l->lastInsertId();
    auto c = db::Connection::open(CashDbPath());
    c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, '中餐', '结帐', ?)", {no, session});
    const qint64 id = c->lastInsertId();
    db::Connection::open(MenuDbPath())
        ->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类代码, 确认, 库编号, 收银表序号, 台号, 部门, 统计日期, 经办人) "
               "VALUES ('鱼', 1, ?, '份', '01-01', 1, ?, ?, ?, '中餐', ?, '甲')",
               {amount, session, id, no, day});
    return {id, session, QStringLiteral("中餐"), amount, amount, 0, false, 0};
}

PaymentResult settle(const BillToSettle& b, const QDate& day) {
    return TakePayment(b, {QStringLiteral("现金"), b.due, QStringLiteral("王"), text(day), QDateTime::currentDateTime()})
        .result;
}

class MonthSumsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        history();
    }
    void TearDown() override {
        db::SetWriteHook({});
        db::SetBusyTimeout(db::kBusyTimeoutMs);
        monthsums::SetEnabled(true);
        WindowTest::TearDown();
    }

    // The history delete of the initialisation window over one range, answered yes.
    void deleteHistory(const QDate& from, const QDate& to, bool fails = false) {
        Frm系统设置数据库初试化& w = Frm系统设置数据库初试化::Instance();
        w.Form_Load();
        w.Cmd开始日期->setText(text(from));
        w.Cmd结束日期->setText(text(to));
        ui::ScriptAnswers({ui::Answer::Yes});
        if (fails) EXPECT_THROW(w.SmartNetXpButton删除_Click(), std::runtime_error);
        else w.SmartNetXpButton删除_Click();
    }
};

}  // namespace

TEST_F(MonthSumsTest, ReportsShowWhatTheLinesGiveAfterALateSettlementAndAHistoryDelete) {
    expectSameAsTheLines("first read");
    // The closed months were summed once; the open month never is.
    const QStringList closed{text(month(3)), text(month(2)), text(month(1))};
    for (const QString& store : {monthsums::kDishes, monthsums::kCategories, monthsums::kWaiters, monthsums::kBills,
                                 monthsums::kPayments})
        EXPECT_EQ(validMonths(store), closed) << store.toStdString();

    // A bill settled today into a closed month goes into that month's sums, which stay valid.
    const BillToSettle late = closedTable("88", 123.45, month(2).addDays(20));
    ASSERT_EQ(settle(late, month(2).addDays(20)), PaymentResult::Settled);
    EXPECT_EQ(validMonths(), closed);
    expectSameAsTheLines("after a late settlement");

    // Deleting part of a month's history makes the month stale; the next report sums it again.
    deleteHistory(month(3).addDays(5), month(3).addDays(20));
    EXPECT_EQ(validMonths(), (QStringList{text(month(2)), text(month(1))}));
    expectSameAsTheLines("after a history delete");
    EXPECT_EQ(validMonths(), closed);

    // Off, the same reports read only their lines: nothing is summed.
    lib()->exec("DELETE FROM 月汇总");
    monthsums::SetEnabled(false);
    figures(month(3), today());
    EXPECT_TRUE(validMonths().isEmpty());
}

// A failure after each write of a late settlement and of a history delete leaves the
// history and its sums as they were; a restore brings back both of one time.
TEST_F(MonthSumsTest, AFailureMidwayOrARestoreLeavesTheSumsAgreeingWithTheLines) {
    figures(month(3), today());
    const QDate day = month(1).addDays(3);
    const BillToSettle late = closedTable("88", 99.9, day);
    const auto failAt = [](int n) {
        db::SetWriteHook([n](int written) {
            if (written == n) throw std::runtime_error("disk gone");
        });
    };
    int writes = 0;
    const QStringList before = stored();
    for (int n = 1;; ++n) {
        SCOPED_TRACE("settlement failing after write " + std::to_string(n));
        int seen = 0;
        db::SetWriteHook([&](int written) {
            seen = written;
            if (written == n) throw std::runtime_error("disk gone");
        });
        try {
            settle(late, day);
        } catch (const std::runtime_error&) {
            db::SetWriteHook({});
            EXPECT_EQ(stored(), before);
            continue;
        }
        db::SetWriteHook({});
        writes = seen;
        break;
    }
    // The bill's lines, its row and its payments went into the month's sums: five stores.
    EXPECT_GE(writes, 8);
    expectSameAsTheLines("after the late settlement");

    const QStringList settled = stored();
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("history delete failing after write " + std::to_string(n));
        failAt(n);
        deleteHistory(month(2), lastOf(month(2)), true);
        db::SetWriteHook({});
        EXPECT_EQ(stored(), settled);
    }

    const qint64 backup = backups::Take(QStringLiteral("王"));
    deleteHistory(month(3), lastOf(month(1)));
    expectSameAsTheLines("after deleting the closed months");
    backups::Restore(backup);
    EXPECT_EQ(stored(), settled);
    expectSameAsTheLines("after the restore");
}

namespace {

// The second workstation: settles the bills given (table:session:amount) into the day given.
const bool registered = [] {
    RegisterWorker("late-settler", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        return RunWorkerSteps([&] {
            const QDate day = QDate::fromString(args.value(2), "yyyy-MM-dd");
            for (const QString& t : args.value(3).split(u',')) {
                const BillToSettle b{t.section(':', 0, 0).toLongLong(), t.section(':', 1, 1).toLongLong(), "中餐",
                                     t.section(':', 2, 2).toDouble(), t.section(':', 2, 2).toDouble()};
                if (settle(b, day) != PaymentResult::Settled) throw std::runtime_error("not settled: " + t.toStdString());
            }
        });
    });
    // The first: the dish statistics and business statistics of the range, again and again; prints
    // each run's dish total and takings.
    RegisterWorker("report-loop", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        const QDate from = QDate::fromString(args.value(2), "yyyy-MM-dd"), to = QDate::fromString(args.value(3), "yyyy-MM-dd");
        return RunWorkerSteps([&] {
            for (int i = 0; i < 30; ++i) {
                auto l = lib();
                double dishes = 0;
                for (const DishRow& r : RunDishStatistics(*l, {from, to, "中餐", {}, {}})) dishes += r.amount.toDouble();
                std::cout << QString::number(dishes, 'f', 2).toStdString() << ' '
                          << RunBusinessStatistics(*l, {from, to, "中餐"}).takings.toStdString() << std::endl;
            }
        });
    });
    return true;
}();

}  // namespace

// One process settles bills dated into a closed month while another runs the reports over
// it: every run shows the lines of a whole number of those bills, never part of one.
TEST_F(MonthSumsTest, ReportsBesideLateSettlementsAtAnotherWorkstationAddUpWholeBills) {
    ASSERT_TRUE(registered);
    figures(month(3), today());
    const QDate day = month(2).addDays(9);
    QStringList bills;
    for (int i = 0; i < 12; ++i) {
        const BillToSettle b = closedTable(QStringLiteral("L%1").arg(i), 10, day);
        bills << QStringLiteral("%1:%2:%3").arg(b.tableId).arg(b.sessionId).arg(b.due);
    }
    auto totals = [&] {
        auto l = lib();
        double dishes = 0;
        for (const DishRow& r : RunDishStatistics(*l, {month(3), today(), "中餐", {}, {}})) dishes += r.amount.toDouble();
        return std::pair{dishes, RunBusinessStatistics(*l, {month(3), today(), "中餐"}).takings.toDouble()};
    };
    const auto [dishes0, takings0] = totals();
    const QString go = home() + "/go";
    const std::vector<QByteArray> out =
        RunWorkersTogether(go, {{"late-settler", go, home(), text(day), bills.join(u',')},
                                {"report-loop", go, home(), text(month(3)), text(today())}});
    ASSERT_EQ(out.size(), 2u);
    const QStringList runs = QString::fromUtf8(out[1]).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(runs.size(), 30);
    for (const QString& run : runs) {
        // Each settled bill adds 10 to both figures, and a run sees the same bills in both.
        const double dishes = run.section(u' ', 0, 0).toDouble() - dishes0, takings = run.section(u' ', 1, 1).toDouble() - takings0;
        EXPECT_NEAR(std::fmod(dishes, 10), 0, 1e-6) << run.toStdString();
        EXPECT_GE(dishes, 0);
        EXPECT_LE(dishes, 120 + 1e-6);
        EXPECT_NEAR(std::fmod(takings, 10), 0, 1e-6) << run.toStdString();
    }
    const auto [dishes1, takings1] = totals();
    EXPECT_NEAR(dishes1 - dishes0, 120, 1e-6);
    EXPECT_NEAR(takings1 - takings0, 120, 1e-6);
    expectSameAsTheLines("after the other workstation");
}

namespace {

std::atomic<bool> summing{false}, sorting{false}, settled{false};

// sum() as the engine's own, a millisecond a row until the settlement is through.
struct SlowSum {
    sqlite3_int64 whole;
    double real;
    bool any, approx;
};

void slowSumStep(sqlite3_context* ctx, int, sqlite3_value** v) {
    auto* s = static_cast<SlowSum*>(sqlite3_aggregate_context(ctx, sizeof(SlowSum)));
    summing = true;
    if (!settled) QThread::msleep(1);
    const int type = sqlite3_value_numeric_type(v[0]);
    if (!s || type == SQLITE_NULL) return;
    s->any = true;
    if (type == SQLITE_INTEGER) {
        s->whole += sqlite3_value_int64(v[0]);
        s->real += double(sqlite3_value_int64(v[0]));
    } else {
        s->real += sqlite3_value_double(v[0]);
        s->approx = true;
    }
}

void slowSumFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SlowSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) sqlite3_result_null(ctx);
    else if (s->approx) sqlite3_result_double(ctx, s->real);
    else sqlite3_result_int64(ctx, s->whole);
}

// NOCASE as the engine's own; a comparison of two dishes of the fixture below (their sort) waits
// until the settlement is through, at most 20 s.
int slowNoCase(void*, int n1, const void* a, int n2, const void* b) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    static const QByteArray dish = QByteArray("菜");
    if (n1 >= dish.size() && n2 >= dish.size() && std::memcmp(x, dish.constData(), std::size_t(dish.size())) == 0 &&
        std::memcmp(y, dish.constData(), std::size_t(dish.size())) == 0) {
        sorting = true;
        for (int i = 0; i < 20000 && !settled; ++i) QThread::msleep(1);
    }
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    for (int i = 0; i < std::min(n1, n2); ++i)
        if (fold(x[i]) != fold(y[i])) return fold(x[i]) - fold(y[i]);
    return n1 - n2;
}

// `n` lines of 50 dishes on one day of the first closed month.
void dishLines(int n) {
    lib()->exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                "INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 折扣, 部门, 成本, 统计日期, 价格, 经办人, 提成, 库编号) "
                "SELECT '1', '菜' || (i % 50), 1, 10, '份', '热菜', '01-01', 0, '中餐', 1, ?, 10, '甲', 10, 1 FROM n",
                {n, text(month(3).addDays(4))});
}

// The dish statistics of from .. to summing the month afresh on a connection of its own, which
// `slow` slows down, and a settlement of table `no` made once `started` shows: whether it
// settled, and what the report failed with.
std::pair<bool, QString> settleBesideReport(const QString& no, const QDate& from, const QDate& to,
                                            const std::function<void(sqlite3*)>& slow,
                                            const std::atomic<bool>& started) {
    const BillToSettle b = closedTable(no, 10, today());
    monthsums::Clear(*lib(), QStringLiteral("main"));
    summing = sorting = settled = false;
    auto reader = lib();
    slow(reader->handle());
    reader->exec("CREATE TEMP TABLE 不再用 (x)");  // a connection with a table of its own is not reused
    QString failed;
    std::thread report([&] {
        try {
            RunDishStatistics(*reader, {from, to, {}, {}, {}});
        } catch (const std::exception& e) {
            failed = QString::fromUtf8(e.what());
        }
    });
    while (!started) QThread::msleep(1);
    bool done = false;
    try {
        done = settle(b, today()) == PaymentResult::Settled;
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    settled = true;
    report.join();
    return {done, failed};
}

}  // namespace

// A report summing a closed month for itself (the month's lines grouped in one read of its own)
// lets a settlement waiting for lib.mdb in and sums the month again: the settlement is never
// refused, however long that read would have taken, and the sums are what the lines give.
TEST_F(MonthSumsTest, AReportSummingAMonthGivesWayToAWaitingSettlement) {
    dishLines(20000);  // a read of a minute at a millisecond a row
    const struct Case {
        const char* what;
        QDate from, to;
    } cases[] = {{"the month alone", month(3), lastOf(month(3))}, {"a span of months", month(3), lastOf(month(1))}};
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto [done, failed] = settleBesideReport(
            QStringLiteral("W%1").arg(++n), k.from, k.to,
            [](sqlite3* db) { sqlite3_create_function(db, "sum", 1, SQLITE_UTF8, nullptr, nullptr, slowSumStep, slowSumFinal); },
            summing);
        EXPECT_TRUE(done);
        EXPECT_EQ(failed, QString());
        EXPECT_TRUE(validMonths().contains(text(month(3))));
    }
    expectSameAsTheLines("after the reports gave way");
}

// The month's lines are sorted and grouped with no lock on lib.mdb: a settlement while that takes
// long goes through at once, whatever the sort's length, and the month is summed from the lines
// as read.
TEST_F(MonthSumsTest, ASettlementGoesThroughWhileAMonthIsSorted) {
    dishLines(200);
    db::SetBusyTimeout(3000);  // the settlement is refused rather than kept waiting for the sort
    const auto [done, failed] = settleBesideReport(
        QStringLiteral("W1"), month(3), lastOf(month(3)),
        [](sqlite3* db) { sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, slowNoCase); }, sorting);
    EXPECT_TRUE(done);
    EXPECT_EQ(failed, QString());
    EXPECT_TRUE(validMonths().contains(text(month(3))));
    expectSameAsTheLines("after the settlement");
}

// ---- runs of months within a year

namespace {

int openYear() { return monthsums::FirstOpenMonth().year(); }

// A line of its own on the bill of `session`: a dish in other letter case, or without a unit (Null).
void extraLine(qint64 session, const QDate& day, const QString& name, const QVariant& unit, double amount) {
    lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 折扣, 部门, 成本, 统计日期, 价格, 经办人, 提成, 库编号) "
                "VALUES (?, ?, 1, ?, ?, '热菜', '01-01', 0, '中餐', 1, ?, ?, '甲', 10, ?)",
                {QString::number(session), name, amount, unit, day, amount, session});
}

// Bills in the two years before the open one: months at both ends of the older, the whole of the
// last closed year but some empty months, a dish spelt in two letter cases, one without a unit.
void earlierYears() {
    const int y = openYear();
    int n = 100;
    for (const QDate& d : {QDate(y - 2, 11, 3), QDate(y - 2, 12, 30), QDate(y - 1, 1, 5), QDate(y - 1, 2, 14),
                           QDate(y - 1, 6, 1), QDate(y - 1, 11, 20), QDate(y - 1, 12, 31)}) {
        bill(d, ++n);
        const qint64 session = lib()->scalar("SELECT max(编号) FROM libtab").toLongLong();
        extraLine(session, d, n % 2 ? "Tea" : "TEA", n % 3 ? QVariant("壶") : QVariant(), 12.5 + n);
    }
}

// Spans across year ends: each part a run, a whole year, a year's two ends, months inside a year.
std::vector<std::pair<QDate, QDate>> yearRanges() {
    const int y = openYear();
    return {{QDate(y - 2, 11, 15), today()},          {QDate(y - 2, 11, 1), QDate(y - 1, 2, 28)},
            {QDate(y - 1, 2, 1), QDate(y - 1, 12, 31)}, {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)},
            {QDate(y - 1, 3, 1), QDate(y - 1, 11, 30)}, {QDate(y - 2, 1, 1), QDate(y - 1, 6, 30)}};
}

void expectYearsAsTheLines(const std::string& when) {
    for (const auto& [from, to] : yearRanges()) {
        SCOPED_TRACE(when + ": " + text(from).toStdString() + " to " + text(to).toStdString());
        EXPECT_EQ(figures(from, to), linesOnly(from, to));
    }
}

// The business analysis as its window shows it over the range by each period, for all
// departments and one (the department in force).
QStringList analysisShown(const QDate& from, const QDate& to) {
    QStringList out;
    for (const QString dept : {"", "中餐"}) {
        WorkDept = dept;
        Frm收银营业分析 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(text(from));
        w.Cmd结束日期->setCaption(text(to));
        for (QRadioButton* period : {w.Opt按年分析, w.Opt按月分析, w.Opt按日分析}) {
            period->setChecked(true);
            w.SetSQL();
            for (int r = 0; r < w.MSFlexGrid1->rows(); ++r)
                out << dept + u'|' + period->text() + u'|' + w.MSFlexGrid1->textMatrix(r, 1) + u'|' +
                           w.MSFlexGrid1->textMatrix(r, 2);
        }
    }
    WorkDept.clear();
    return out;
}

// The valid runs of a table, as 月份 texts.
QStringList validRuns(const QString& table) { return validMonths(table); }

}  // namespace

TEST_F(MonthSumsTest, SpansOfYearsReadTheirRunsAndShowWhatTheLinesGive) {
    earlierYears();
    expectYearsAsTheLines("first read");
    const int y = openYear();
    const QString lastYear = text(QDate(y - 1, 12, 1)), november = text(QDate(y - 2, 11, 1));
    for (const QString store : {"年初汇总菜品", "年初汇总分类", "年初汇总经办人", "年初汇总帐单", "年初汇总结帐"})
        EXPECT_TRUE(validRuns(store).contains(lastYear)) << store.toStdString();
    EXPECT_TRUE(validRuns("年末汇总菜品").contains(november));
    EXPECT_TRUE(validRuns("年末汇总菜品").contains(text(QDate(y - 1, 2, 1))));

    // A late settlement into a closed year's month goes into its runs as into the month; all stay valid.
    const QStringList runs = validRuns("年初汇总菜品");
    const BillToSettle late = closedTable("89", 77.7, QDate(y - 1, 6, 10));
    ASSERT_EQ(settle(late, QDate(y - 1, 6, 10)), PaymentResult::Settled);
    EXPECT_EQ(validRuns("年初汇总菜品"), runs);
    expectYearsAsTheLines("after a late settlement");

    // A history delete in February of the closed year: the runs holding February are stale,
    // the others stay; the next reports sum them again from the months.
    deleteHistory(QDate(y - 1, 2, 10), QDate(y - 1, 2, 20));
    EXPECT_FALSE(validRuns("年初汇总菜品").contains(lastYear));
    EXPECT_FALSE(validRuns("年末汇总菜品").contains(text(QDate(y - 1, 2, 1))));
    EXPECT_TRUE(validRuns("年末汇总菜品").contains(november));
    expectYearsAsTheLines("after a history delete");
    EXPECT_TRUE(validRuns("年初汇总菜品").contains(lastYear));

    // The background catch-up's step brings a year's run up to date by itself.
    deleteHistory(QDate(y - 1, 11, 20), QDate(y - 1, 11, 20));
    EXPECT_FALSE(validRuns("年初汇总菜品").contains(lastYear));
    EXPECT_TRUE(monthsums::RecomputeYear(*lib(), monthsums::kDishes, y - 1));
    EXPECT_TRUE(validRuns("年初汇总菜品").contains(lastYear));
    expectYearsAsTheLines("after the year was summed again");
}

TEST_F(MonthSumsTest, TheBusinessAnalysisByYearAndMonthReadsTheBillSumsAndShowsWhatTheLinesGive) {
    earlierYears();
    const int y = openYear();
    std::vector<std::pair<QDate, QDate>> spans = yearRanges();
    for (const auto& r : ranges()) spans.push_back(r);
    for (const auto& [from, to] : spans) {
        SCOPED_TRACE(text(from).toStdString() + " to " + text(to).toStdString());
        const QStringList shown = analysisShown(from, to);
        monthsums::SetEnabled(false);
        const QStringList lines = analysisShown(from, to);
        monthsums::SetEnabled(true);
        EXPECT_EQ(shown, lines);
        EXPECT_GT(shown.size(), 6);
    }
    // By year the closed year came from its run, by month each month from its own row.
    EXPECT_TRUE(validMonths("年初汇总帐单").contains(text(QDate(y - 1, 12, 1))));
    EXPECT_TRUE(validMonths(monthsums::kBills).contains(text(QDate(y - 1, 6, 1))));

    // A late settlement into a closed month shows in both, as in the lines.
    ASSERT_EQ(settle(closedTable("88", 55.5, QDate(y - 1, 6, 10)), QDate(y - 1, 6, 10)), PaymentResult::Settled);
    const QStringList after = analysisShown(QDate(y - 2, 11, 15), today());
    monthsums::SetEnabled(false);
    EXPECT_EQ(after, analysisShown(QDate(y - 2, 11, 15), today()));
    monthsums::SetEnabled(true);
    EXPECT_TRUE(after.contains(QStringLiteral("|按月分析|%1年6月|").arg(y - 1) +
                               FormatAmount(lib()->scalar("SELECT sum(价格) FROM libtab WHERE 统计日期 LIKE ?",
                                                          {QStringLiteral("%1-06-%").arg(y - 1)})
                                                .toDouble())));
}
