// The month sums brought up to date in the background: every month a report would recompute is
// summed, so a report afterwards writes nothing and shows what the lines give; a read gives way
// to a writer waiting for the file, of this process or of another one; a failure at any step
// leaves every valid month right and the next run finishes the job.
#include "Fixture.h"
#include "Interleaving.h"
#include "MonthSumsTesting.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "reports/BusinessStatistics.h"
#include "reports/DishStatistics.h"
#include "reports/StaffPerformance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>

using namespace reports;

namespace {

constexpr int kClosedMonths = 4;

std::shared_ptr<db::Connection> lib() { return db::Connection::open(LibDbPath()); }
std::shared_ptr<db::Connection> car() { return db::Connection::open(CarDbPath()); }
QDate month(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
QDate today() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }
QString text(const QDate& d) { return d.toString("yyyy-MM-dd"); }

const QStringList kLibStores{monthsums::kDishes, monthsums::kCategories, monthsums::kWaiters, monthsums::kBills,
                             monthsums::kPayments};
const QStringList kCarStores{monthsums::kPurchaseGoods,     monthsums::kPurchaseCategories,
                             monthsums::kPurchaseDocuments, monthsums::kStocktaking,
                             monthsums::kRequisitionGoods,  monthsums::kSupplierDocuments,
                             monthsums::kSupplierPayments};

// `perDay` settled bills a day of three lines each and two payments, from `closed` months back
// to today; a posted receipt of two lines every fifth day and an unposted order beside it.
void history(int perDay, int closed = kClosedMonths) {
    const QDate first = month(closed);
    const int days = int(first.daysTo(today())) + 1;
    auto l = lib();
    db::Transaction t(*l);
    l->exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO libtab (台号, 部门, 价格, 实收, 优惠值, 订金, 收银员, 业务员, 结清, 统计日期) "
            "SELECT i % 30, CASE i % 2 WHEN 0 THEN '中餐' ELSE '酒吧' END, 30 + i % 7, CASE WHEN i % 11 = 0 THEN 0 ELSE 30 + i % 7 END, "
            "i % 3 * 1.5, CASE WHEN i % 5 = 0 THEN 20 END, CASE i % 2 WHEN 0 THEN '王' ELSE '李' END, "
            "CASE WHEN i % 3 = 0 THEN '' ELSE '张' END, 1, date(?, '+' || (i / ?) || ' days') FROM n",
            {days * perDay, text(first), perDay});
    l->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 折扣, 部门, 成本, 统计日期, 价格, 经办人, 提成, 库编号) "
            "SELECT b.编号, '菜' || ((b.编号 * 7 + k.k) % 40), CASE WHEN (b.编号 + k.k) % 13 = 0 THEN -1 ELSE 1 + k.k % 2 END, 12.5, "
            "'份', '热菜', '01-0' || (k.k + 1), CASE WHEN (b.编号 + k.k) % 9 = 0 THEN 3 ELSE k.k % 2 END, b.部门, 4.25, b.统计日期, "
            "(CASE WHEN (b.编号 + k.k) % 13 = 0 THEN -1 ELSE 1 + k.k % 2 END) * 12.5, CASE k.k WHEN 0 THEN '甲' ELSE '乙' END, 5, b.编号 "
            "FROM libtab b, (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2) k");
    l->exec("INSERT INTO 帐单表 (库编号, 金额, 结帐方式) SELECT 编号, 价格 - 10, '现金' FROM libtab "
            "UNION ALL SELECT 编号, 10, CASE 编号 % 2 WHEN 0 THEN '信用卡' ELSE '记帐' END FROM libtab");
    t.commit();
    auto c = car();
    db::Transaction u(*c);
    c->exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 5 FROM n WHERE i + 5 < ?) "
            "INSERT INTO 进库表 (类型, 日期, 仓库, 小计, 金额, 业务员, 入库) "
            "SELECT t.类型, date(?, '+' || i || ' days'), '总库', 100 + i, 95 + i, '赵', t.入库 FROM n, "
            "(SELECT '进货' AS 类型, 1 AS 入库 UNION ALL SELECT '订货', 0) t",
            {days, text(first)});
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 含税单价, 分类代码, 仓库) "
            "SELECT h.编号, 'G' || k.k, '货' || k.k, 2 + k.k, '个', 3.5, 4.1, 'A1', '总库' FROM 进库表 h, "
            "(SELECT 1 AS k UNION ALL SELECT 2) k");
    u.commit();
}

// Every row of every store of both files, per store and month, each month's rows sorted.
using Stored = std::map<QString, std::map<QString, QStringList>>;
Stored stored() {
    Stored out;
    for (const auto& [file, stores] : {std::pair{lib(), kLibStores}, std::pair{car(), kCarStores}})
        for (const QString& store : stores)
            for (const auto& row : file->query(QStringLiteral("SELECT * FROM %1").arg(store)).rows) {
                QStringList cells;
                for (const QVariant& v : row) cells << v.toString();
                out[store][row[0].toString()] << cells.join(u'|');
            }
    for (auto& [store, months] : out)
        for (auto& [m, rows] : months) rows.sort();
    return out;
}

// The months each store holds as valid.
std::map<QString, QStringList> validMonths() {
    std::map<QString, QStringList> out;
    for (const auto& r : lib()->query("SELECT 汇总, 月份 FROM 月汇总").rows) out[r[0].toString()] << r[1].toString();
    for (const auto& r : car()->query("SELECT 汇总, 月份 FROM 月汇总 WHERE 有效=1").rows) out[r[0].toString()] << r[1].toString();
    return out;
}

int monthsToSum() {
    int n = 0;
    for (const auto& [file, stores] : {std::pair{lib(), kLibStores}, std::pair{car(), kCarStores}})
        for (const QString& store : stores) n += int(monthsums::MonthsToSum(*file, store).size());
    return n;
}

// Every month of every store not valid: lib's sums gone, car's kept but stale.
void forgetSums() {
    monthsums::Clear(*lib(), QStringLiteral("main"));
    car()->exec("DELETE FROM 月汇总");
}

// The cashier reports over the whole history, all departments and one. They start in the January
// of its first month: over a year's end they read the year's run from January (which the catch-up
// sums), not one from a later month to December (which the first report that reads it makes from
// the months), so they write nothing whatever month today is.
QStringList figures(db::Connection& l) {
    const QDate from(month(kClosedMonths).year(), 1, 1);
    QStringList out;
    for (const QString dept : {"", "中餐"}) {
        for (const DishRow& r : RunDishStatistics(l, {from, today(), dept, {}, {}}))
            out << QStringLiteral("dish %1|%2|%3|%4").arg(r.name, QString::number(r.quantity), r.amount, r.margin);
        const BusinessFigures b = RunBusinessStatistics(l, {from, today(), dept});
        out << QStringList{b.takings, b.discounts, b.sales, b.gifts, b.returns, b.deposits, b.freeBills, b.paymentTotal}.join(u'|');
        for (StaffList list : {StaffList::Cashiers, StaffList::Waiters, StaffList::Salesmen})
            for (const StaffRow& r : RunStaffList(l, list, {from, today(), dept, 5}))
                out << "staff " + r.name + "|" + r.amount + "|" + r.commission;
    }
    return out;
}

monthsums::CatchUp catchUp() { return monthsums::CatchUp({LibDbPath(), CarDbPath()}); }

// Until the catch-up started in the background has ended, its calls back carried out.
bool waitForEnd(monthsums::CatchUp& c) {
    QElapsedTimer e;
    e.start();
    while (c.running() && e.elapsed() < BlockBoundMs()) QThread::msleep(2);
    QCoreApplication::processEvents();
    return !c.running();
}

// Starts the catch-up in the background and waits until the step hook holds it; false when it
// ends without, or never gets there. Summing the months before the held step is work, not a block,
// and takes longer on a busy machine: it is given as long as it runs, within a far bound.
bool startUntilHeld(monthsums::CatchUp& c, bool& finished, const std::atomic<bool>& holding) {
    c.onEnd = [&finished](bool f) { finished = f; };
    c.start();
    QElapsedTimer e;
    e.start();
    while (!holding && c.running() && e.elapsed() < 6 * BlockBoundMs()) QThread::msleep(1);
    return holding;
}

class MonthSumsCatchUpTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        monthsums::CatchUp::SetPauses(0, 0);
    }
    void TearDown() override {
        monthsums::CatchUp::FailAtStep(0);
        monthsums::CatchUp::SetStepHook({});
        monthsums::CatchUp::SetPauses(10, 200);
        WindowTest::TearDown();
    }
};

}  // namespace

TEST_F(MonthSumsCatchUpTest, EveryMonthAReportWouldSumIsSummedSoTheReportWritesNothing) {
    history(6);
    {
        // Two months of one store summed by a report already, and one of them stale after a history delete.
        auto l = lib();
        RunDishStatistics(*l, {month(3), month(1).addDays(-1), {}, {}, {}});
        monthsums::MarkStale(*l, QStringLiteral("main"), text(month(3).addDays(3)), text(month(3).addDays(3)));
    }
    const int listed = monthsToSum();
    // Four closed months of five stores in lib but one; in car of the two purchase stores, the documents and
    // the suppliers' documents (no payment).
    EXPECT_EQ(listed, kClosedMonths * 5 - 1 + kClosedMonths * 4);

    monthsums::CatchUp c = catchUp();
    std::vector<std::pair<int, int>> progress;
    c.onProgress = [&](int done, int total) { progress.push_back({done, total}); };
    EXPECT_TRUE(c.run());
    EXPECT_EQ(c.total(), listed);
    EXPECT_EQ(c.summed(), listed);
    ASSERT_EQ(progress.size(), std::size_t(listed) + 1);
    for (int i = 0; i <= listed; ++i) EXPECT_EQ(progress[std::size_t(i)], (std::pair{i, listed}));
    EXPECT_EQ(monthsToSum(), 0);

    // A report afterwards reads the sums only and shows what the lines give.
    auto l = lib();
    const qint64 written = l->totalChanges();
    const QStringList shown = figures(*l);
    EXPECT_EQ(l->totalChanges(), written);
    EXPECT_EQ(shown, monthsums_test::FromTheLinesAlone([&] { return figures(*l); }));

    // Nothing left: the next start lists nothing.
    monthsums::CatchUp again = catchUp();
    EXPECT_TRUE(again.run());
    EXPECT_EQ(again.total(), 0);
}

namespace {

// One write into lib.mdb's open month, noted once committed: a bare transaction, or a unit of
// work (a writer that says it waits).
void oneWrite(const QString& root, const QString& where, bool unit) {
    const db::Params line{where, BusinessDate()};
    const QString insert = "INSERT INTO tdrink (名称, 份数, 价格, 统计日期) VALUES (?, 1, 1, ?)";
    if (unit) {
        db::UnitOfWork u(LibDbPath());
        u.db().exec(insert, line);
        u.commit();
    } else {
        auto l = lib();
        l->exec("BEGIN IMMEDIATE");
        l->exec(insert, line);
        l->exec("COMMIT");
    }
    NoteCommit(root);
}

// The other workstation: args go file, data root, "unit" or "bare".
const bool registered = [] {
    RegisterWorker("one-write", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        return RunWorkerSteps([&] { oneWrite(args.value(1), "别处", args.value(2) == "unit"); });
    });
    return true;
}();

}  // namespace

// A read of the catch-up held on until the writer is through: it ends only by giving way. The
// writer commits while its month is being read, of this process or of another one.
// From a January over a year's end the reports read the year's run and the next year's from January:
// the catch-up sums them too.
TEST_F(MonthSumsCatchUpTest, TheRunsWithinEachYearAreSummedSoAReportOverYearsWritesNothing) {
    const QDate open = monthsums::FirstOpenMonth(), first(open.year() - 1 - (open.month() == 1 ? 1 : 0), 1, 1);
    const int closed = (open.year() - first.year()) * 12 + open.month() - 1;
    history(2, closed);
    // Once undisturbed, once with a writer waiting while a year's runs are copied: the runs are
    // dropped for it and summed again.
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "a writer waits" : "undisturbed");
        forgetSums();
        monthsums::CatchUp c = catchUp();
        if (!writer) {
            EXPECT_TRUE(c.run());
            continue;
        }
        QFile::remove(home() + "/commits");
        const qint64 commits = CommitsNoted(home());
        std::atomic<bool> holding{false};
        monthsums::CatchUp::SetStepHook([&](bool copying, bool runs) {
            if (!copying || !runs) return false;
            holding = true;
            return CommitsNoted(home()) == commits;
        });
        bool finished = false;
        ASSERT_TRUE(startUntilHeld(c, finished, holding));
        oneWrite(home(), "此处", true);
        ASSERT_TRUE(waitForEnd(c));
        monthsums::CatchUp::SetStepHook({});
        EXPECT_TRUE(finished);
        EXPECT_GE(c.gaveWay(), 1);
    }
    auto l = lib();
    const qint64 written = l->totalChanges();
    const auto dishes = [&] {
        QStringList out;
        for (const DishRow& r : RunDishStatistics(*l, {first, today(), {}, {}, {}}))
            out << QStringLiteral("%1|%2|%3").arg(r.name, QString::number(r.quantity), r.amount);
        return out;
    };
    const QStringList shown = dishes();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(l->totalChanges(), written);
    EXPECT_EQ(shown, monthsums_test::FromTheLinesAlone(dishes));
}

// Held in a month's read, the catch-up lets in a writer committing (found by its pending lock);
// held in the copy of a month's sums, a unit of work waiting for the write lock.
TEST_F(MonthSumsCatchUpTest, AReadOrACopyGivesWayToAWriterWaitingForTheFile) {
    ASSERT_TRUE(registered);
    history(4);
    for (const bool copying : {false, true})
        for (const bool otherProcess : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(copying ? "copy" : "read", otherProcess ? "another process" : "this process").toStdString());
            forgetSums();
            QFile::remove(home() + "/commits");
            const qint64 commits = CommitsNoted(home());
            std::atomic<bool> holding{false};
            QElapsedTimer held;
            monthsums::CatchUp::SetStepHook([&](bool copy, bool) {
                if (copy != copying) return false;
                if (!holding.exchange(true)) held.start();
                // The step is held until the writer's commit is noted.
                return CommitsNoted(home()) == commits && held.elapsed() < BlockBoundMs();
            });
            monthsums::CatchUp c = catchUp();
            bool finished = false;
            ASSERT_TRUE(startUntilHeld(c, finished, holding));
            QElapsedTimer write;
            write.start();
            if (otherProcess) {
                const QString go = home() + "/go";
                QFile::remove(go);
                RunWorkersTogether(go, {{"one-write", go, home(), copying ? "unit" : "bare"}});
            } else {
                oneWrite(home(), "此处", copying);
            }
            // Held for the step's whole length, the write would have waited out the bound.
            EXPECT_LT(write.elapsed(), BlockBoundMs());
            ASSERT_TRUE(waitForEnd(c));
            monthsums::CatchUp::SetStepHook({});
            EXPECT_TRUE(finished);
            EXPECT_GE(c.gaveWay(), 1);
            EXPECT_EQ(monthsToSum(), 0);
        }
    auto l = lib();
    EXPECT_EQ(figures(*l), monthsums_test::FromTheLinesAlone([&] { return figures(*l); }));
}

// A run failed at steps spread over its length (a disk gone, the program killed): every month it leaves
// valid holds the sums a whole run gives, and the next run sums the rest.
TEST_F(MonthSumsCatchUpTest, AFailureMidwayLeavesValidMonthsRightAndTheNextRunFinishes) {
    history(3, 2);
    forgetSums();
    monthsums::CatchUp whole = catchUp();
    ASSERT_TRUE(whole.run());
    const Stored summed = stored();
    int failures = 0;
    for (int step = 1;; step *= 2) {
        SCOPED_TRACE("failing at step " + std::to_string(step));
        forgetSums();
        monthsums::CatchUp::FailAtStep(step);
        monthsums::CatchUp c = catchUp();
        const bool done = c.run();
        monthsums::CatchUp::FailAtStep(0);
        if (done) break;
        ++failures;
        const Stored now = stored();
        for (const auto& [store, months] : validMonths())
            for (const QString& m : months) {
                const auto it = summed.find(store);
                const QStringList expected = it == summed.end() || !it->second.count(m) ? QStringList() : it->second.at(m);
                const auto at = now.find(store);
                const QStringList actual = at == now.end() || !at->second.count(m) ? QStringList() : at->second.at(m);
                EXPECT_EQ(actual, expected) << store.toStdString() << " " << m.toStdString();
            }
        monthsums::CatchUp next = catchUp();
        EXPECT_TRUE(next.run());
        EXPECT_EQ(monthsToSum(), 0);
        EXPECT_EQ(stored(), summed);
    }
    EXPECT_GE(failures, 5);
}

namespace {

// Every run of months of car.mdb's stores, with the runs held valid.
QStringList carRuns() {
    QStringList out;
    auto c = car();
    for (const auto& t : c->query("SELECT name FROM sqlite_master WHERE type='table' AND (name LIKE '年初汇总%' OR name LIKE '年末汇总%') ORDER BY name").rows)
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM \"%1\"").arg(t[0].toString())).rows) {
            QStringList cells{t[0].toString()};
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join(u'|');
        }
    for (const auto& r : c->query("SELECT 汇总, 月份 FROM 月汇总 WHERE 有效=1 AND (汇总 LIKE '年初汇总%' OR 汇总 LIKE '年末汇总%')").rows)
        out << "valid " + r[0].toString() + "|" + r[1].toString();
    out.sort();
    return out;
}

}  // namespace

// Another workstation holds car.mdb while the catch-up turns to its years' runs: the catch-up gives
// way until the file is free and then sums every run, as undisturbed.
TEST_F(MonthSumsCatchUpTest, AFileHeldWhenTheYearsRunsStartIsWaitedForAndEveryRunSummed) {
    const QDate open = monthsums::FirstOpenMonth(), first(open.year() - 1 - (open.month() == 1 ? 1 : 0), 1, 1);
    history(2, (open.year() - first.year()) * 12 + open.month() - 1);
    forgetSums();
    {
        monthsums::CatchUp undisturbed = catchUp();
        ASSERT_TRUE(undisturbed.run());
    }
    const QStringList runs = carRuns();
    ASSERT_FALSE(runs.isEmpty());
    forgetSums();

    // Held in lib's runs (lib comes first) until car.mdb is locked whole, as a writer committing holds it.
    std::atomic<bool> holding{false}, locked{false};
    monthsums::CatchUp::SetStepHook([&](bool, bool yearRuns) {
        if (!yearRuns) return false;
        holding = true;
        return !locked.load();
    });
    monthsums::CatchUp c = catchUp();
    bool finished = false;
    ASSERT_TRUE(startUntilHeld(c, finished, holding));
    auto writer = car();
    writer->exec("BEGIN EXCLUSIVE");
    const int gaveWay = c.gaveWay();
    locked = true;
    // Until the catch-up has found the file held and given way (or ended).
    QElapsedTimer e;
    e.start();
    while (c.gaveWay() == gaveWay && c.running() && e.elapsed() < BlockBoundMs()) QThread::msleep(2);
    // Counted as it gives way, while the file is still held, not once the run is through.
    EXPECT_GT(c.gaveWay(), gaveWay);
    writer->exec("ROLLBACK");
    ASSERT_TRUE(waitForEnd(c));
    monthsums::CatchUp::SetStepHook({});
    EXPECT_TRUE(finished);
    EXPECT_GT(c.gaveWay(), gaveWay);
    EXPECT_EQ(carRuns().join(u'\n').toStdString(), runs.join(u'\n').toStdString());
}

namespace {

// As many rows of one closed month's dish sums as `dishes`: each dish on a line of a bill of its own.
void manyDishesInOneMonth(int dishes) {
    auto l = lib();
    db::Transaction t(*l);
    l->exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO libtab (台号, 部门, 价格, 实收, 收银员, 结清, 统计日期) "
            "SELECT i % 30, '中餐', 20, 20, '王', 1, date(?, '+' || (i % 28) || ' days') FROM n",
            {dishes, text(month(1))});
    l->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 分类代码, 折扣, 部门, 成本, 统计日期, 价格, 经办人, 库编号) "
            "SELECT 编号, '菜' || 编号, 1, 20, '份', '热菜', '01', 0, 部门, 5, 统计日期, 20, '甲', 编号 FROM libtab");
    t.commit();
}

// The month's rows in the dish store and whether it is valid, as another connection sees them.
struct DishMonth {
    qint64 rows = 0;
    bool valid = false;
    bool operator==(const DishMonth&) const = default;
};
DishMonth dishMonth(db::Connection& c) {
    const QString m = text(month(1));
    return {c.scalar("SELECT count(*) FROM 月汇总菜品 WHERE 月份=?", {m}).toLongLong(),
            !c.query("SELECT 1 FROM 月汇总 WHERE 汇总=? AND 月份=?", {monthsums::kDishes, m}).empty()};
}

// Rows of 月汇总 that are neither a store's nor a run's: a copy's mark left behind.
qint64 copyMarks() { return lib()->scalar("SELECT count(*) FROM 月汇总 WHERE 汇总 LIKE '写入中%'").toLongLong(); }

QStringList monthDishes(db::Connection& l) {
    QStringList out;
    for (const DishRow& r : RunDishStatistics(l, {month(1), month(0).addDays(-1), {}, {}, {}}))
        out << QStringLiteral("%1|%2|%3|%4").arg(r.name, QString::number(r.quantity), r.amount, r.margin);
    return out;
}

// The copy's parts: rows in each write of the month's sums, as MonthSums copies them.
constexpr qint64 kRowsPerWrite = 5000;
constexpr int kManyDishes = 12000;

}  // namespace

// A month of many rows is copied into its store a few thousand rows per transaction, so a writer
// waits on no long commit: another connection, looking at every step of the copy, sees its rows grow
// part by part and the month valid only once they are all there, showing what its lines give.
TEST_F(MonthSumsCatchUpTest, AMonthOfManyRowsIsWrittenInShortPartsAndValidOnlyWhole) {
    manyDishesInOneMonth(kManyDishes);
    forgetSums();
    auto watcher = lib();
    std::vector<DishMonth> seen;
    monthsums::CatchUp::SetStepHook([&](bool copying, bool runs) {
        if (copying && !runs) {
            const DishMonth now = dishMonth(*watcher);
            if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        }
        return false;
    });
    monthsums::CatchUp c = catchUp();
    ASSERT_TRUE(c.run());
    monthsums::CatchUp::SetStepHook({});
    if (!(seen.back() == dishMonth(*watcher))) seen.push_back(dishMonth(*watcher));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), (DishMonth{0, false}));
    EXPECT_EQ(seen.back(), (DishMonth{kManyDishes, true}));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(seen[i].rows, seen[i - 1].rows);
        EXPECT_LE(seen[i].rows - seen[i - 1].rows, kRowsPerWrite);
        EXPECT_EQ(seen[i].valid, seen[i].rows == kManyDishes);
    }
    EXPECT_EQ(copyMarks(), 0);
    auto l = lib();
    EXPECT_EQ(monthDishes(*l), monthsums_test::FromTheLinesAlone([&] { return monthDishes(*l); }));
}

// Stopped between two parts of its copy, the catch-up leaves the month's rows not valid: a report
// sums the month again and shows what the lines give, and the next run leaves no copy's mark behind.
TEST_F(MonthSumsCatchUpTest, ACopyStoppedBetweenItsPartsLeavesTheMonthToBeSummedAgain) {
    manyDishesInOneMonth(kManyDishes);
    forgetSums();
    auto watcher = lib();
    monthsums::CatchUp c = catchUp();
    DishMonth stoppedAt;
    monthsums::CatchUp::SetStepHook([&](bool copying, bool) {
        const DishMonth now = dishMonth(*watcher);
        if (copying && now.rows > 0 && !now.valid && stoppedAt.rows == 0) {
            stoppedAt = now;
            c.stop();
        }
        return false;
    });
    EXPECT_FALSE(c.run());
    monthsums::CatchUp::SetStepHook({});
    ASSERT_GT(stoppedAt.rows, 0);
    EXPECT_LT(stoppedAt.rows, kManyDishes);
    EXPECT_EQ(dishMonth(*watcher), stoppedAt);
    EXPECT_EQ(copyMarks(), 1);

    auto l = lib();
    EXPECT_EQ(monthDishes(*l), monthsums_test::FromTheLinesAlone([&] { return monthDishes(*l); }));
    EXPECT_EQ(dishMonth(*watcher), (DishMonth{kManyDishes, true}));
    EXPECT_EQ(copyMarks(), 0);
    monthsums::CatchUp next = catchUp();
    EXPECT_TRUE(next.run());
    EXPECT_EQ(monthsToSum(), 0);
    EXPECT_EQ(copyMarks(), 0);
}
