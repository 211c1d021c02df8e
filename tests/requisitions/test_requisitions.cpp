// The requisition rules without widgets: numbering a new requisition, its header, the
// totals stored from the lines, the list's filter, failures midway and two workstations.
#include "RequisitionFixture.h"

#include "common/Convert.h"
#include "requisitions/Requisitions.h"

#include <QSet>
#include <QThread>
#include <iostream>

using namespace requisition_test;

namespace {

// Fixture for calling the requisition functions directly on a program folder, with results read
// back from the database. The option switches and the write hook are global to the process, so
// both are reset here and a test may change them freely.
class RequisitionsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        SysChoice = {};
    }
    void TearDown() override {
        SysChoice = {};
        // Removes a failure hook, so that it can't strike the writes of the next test.
        db::SetWriteHook({});
        ProgramFolderTest::TearDown();
    }
};

TEST_F(RequisitionsTest, ANewRequisitionTakesTheNextWholeNumberWithItsHeader) {
    const struct {
        // The cases build on each other: the empty counter gives 127 because the first case has
        // just stored 126, and "abc" gives 128 after that. A fraction is rounded half to even
        // before one is added: 12.5 becomes 12 and gives 13, 13.5 becomes 14 and gives 15.
        QString stored, next;
    // A counter that holds no number counts on after the highest requisition number.
    } cases[] = {{"125", "126"}, {"", "127"}, {"abc", "128"}, {"0012", "13"}, {"12.5", "13"}, {"13.5", "15"}};
    const QDateTime now(QDate(2026, 5, 4), QTime(9, 30, 15));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        SetCounter(c.stored);
        const requisitions::Added a = requisitions::Add("分仓一", "前台1号", now);
        EXPECT_EQ(a.number, c.next);
        // The counter holds the number last given out, not the next free one.
        EXPECT_EQ(Counter(), c.next);
        const db::Rows h = car()->query(
            "SELECT 销售单号, 日期, 时间, 仓库, 类型, 订货单号, 机位名称, 出库, 结清, 总项数, 金额 FROM 出库表 WHERE 编号=?",
            {a.id});
        ASSERT_EQ(h.size(), 1u);
        const auto& r = h.rows[0];
        EXPECT_EQ(r[0].toString(), c.next);
        EXPECT_EQ(r[1].toString(), "2026-05-04");
        EXPECT_EQ(r[2].toString(), "09:30:15");
        EXPECT_EQ(r[3].toString(), "分仓一");
        EXPECT_EQ(r[4].toString(), "领用");
        // The order number is stored as empty text, not as NULL.
        EXPECT_TRUE(!r[5].isNull() && r[5].toString().isEmpty());
        EXPECT_EQ(r[6].toString(), "前台1号");
        EXPECT_EQ(r[7].toInt() + r[8].toInt() + r[9].toInt() + r[10].toInt(), 0);
    }
}

TEST_F(RequisitionsTest, TotalsComeFromTheLinesAndAreStoredInTheHeader) {
    // One requisition and the totals expected of it. The discount is a percentage that lowers 金额
    // but not 小计: 50 on 41 leaves 20.5, while 0 and NULL both leave 41.
    struct Case {
        std::vector<std::pair<double, double>> lines;  // quantity, price
        QVariant discount;
        bool tax;
        std::vector<double> totals;  // 总项数, 总数量, 小计, 金额
        bool taxPriceUnset = false;  // else 含税单价 is twice 单价
    };
    // The quantity total is rounded once over the sum: 1.4 + 1.4 is 2.8 and gives 3, where
    // rounding line by line would give 2. Likewise 0.1 + 0.2 gives 0, while the subtotal keeps its
    // cents at 0.03.
    const std::vector<Case> cases{
        {{{2, 5.5}, {3, 10}}, 0, false, {2, 5, 41, 41}},
        {{{2, 5.5}, {3, 10}}, 50, false, {2, 5, 41, 20.5}},
        {{{2, 5.5}, {3, 10}}, QVariant(), false, {2, 5, 41, 41}},
        {{}, 0, false, {0, 0, 0, 0}},
        // The exact sum made whole once: 1.5 + 1.5 is 3, not 4.
        {{{1.5, 1}, {1.5, 1}}, 0, false, {2, 3, 3, 3}},
        {{{1.4, 1}, {1.4, 1}}, 0, false, {2, 3, 2.8, 2.8}},
        {{{0.1, 0.1}, {0.2, 0.1}}, 0, false, {2, 0, 0.03, 0.03}},
        // A requisition goes out at cost: prices with tax or not, the amount is at 单价, whatever
        // 含税单价 holds.
        {{{2, 5.5}, {3, 10}}, 0, true, {2, 5, 41, 41}},
        {{{2, 5.5}, {3, 10}}, 0, true, {2, 5, 41, 41}, true},
        {{{2, 5.5}, {3, 10}}, 50, true, {2, 5, 41, 20.5}, true},
        {{{2, 5.5}, {3, 10}}, 0, false, {2, 5, 41, 41}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals[2]);
        const qint64 id = AddReq({.discount = c.discount});
        // The price with tax is twice the cost price, so a total taken from the wrong column would
        // come out as 82 instead of 41.
        for (auto [q, p] : c.lines) AddLine(id, q, p, 0, false, 2 * p);
        if (c.taxPriceUnset) car()->exec("UPDATE 出库明细 SET 含税单价=NULL WHERE 总单编号=?", {id});
        // Wrong figures in the header beforehand, so that even the requisition without lines must
        // have its totals written, as zeros.
        car()->exec("UPDATE 出库表 SET 总项数=9, 总数量=9, 小计=9, 金额=9 WHERE 编号=?", {id});
        SysChoice[4] = c.tax;
        // The confirmation shows the same amount.
        EXPECT_EQ(requisitions::Confirmation(*car(), id).amount, JetFormat(c.totals[2], "###,##0.#0"));
        const requisitions::Totals t = requisitions::ValueDate(id);
        const std::vector<double> stored = StoredTotals(id);
        ASSERT_EQ(stored.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(NumbersEqual(stored[std::size_t(k)], c.totals[std::size_t(k)])) << k;
        EXPECT_EQ(t.lines, int(c.totals[0]));
        EXPECT_TRUE(NumbersEqual(t.amount, c.totals[3]));
    }
}

TEST_F(RequisitionsTest, TheListSelectsRequisitionsOfThePeriodInTheIssuedState) {
    // The dates sit on the edges of the period: day -11 is just outside, while day -10 and today
    // are its first and last days and both belong to it.
    const qint64 before = AddReq({.number = "1", .date = Day(-11)});
    const qint64 first = AddReq({.number = "2", .date = Day(-10)});
    const qint64 issued = AddReq({.number = "3", .date = Day(-5), .issued = true});
    const qint64 last = AddReq({.number = "4", .date = Day(0)});
    car()->exec("INSERT INTO 出库表 (类型, 销售单号, 日期) VALUES ('零售', '9', ?)", {Day(-1)});  // not a requisition
    auto c = car();
    const QDate from = QDate::currentDate().addDays(-10), to = QDate::currentDate();
    struct Case {
        requisitions::IssuedFilter filter;
        std::vector<qint64> ids;
    };
    for (const Case& k : {Case{requisitions::IssuedFilter::All, {first, issued, last}},
                          Case{requisitions::IssuedFilter::Issued, {issued}},
                          Case{requisitions::IssuedFilter::NotIssued, {first, last}}}) {
        const requisitions::ListFilter f{from, to, k.filter};
        const requisitions::ListTotals totals = requisitions::ReadListTotals(*c, f);
        ASSERT_EQ(totals.rows, qint64(k.ids.size()));
        // Pages of two rows, so the three requisitions of the filter All spread over two pages and
        // the step from one page to the next is covered.
        KeysetPager pager = requisitions::ListPager(f, totals, 2);
        std::vector<qint64> ids;
        for (int p = 0; p * 2 < int(totals.rows); ++p)
            for (const auto& r : pager.page(*c, p).rows) ids.push_back(r[0].toLongLong());
        EXPECT_EQ(ids, k.ids);
        // Positions count from zero, so the last of three is at 2. A requisition outside the
        // filter has no position at all.
        EXPECT_EQ(requisitions::PositionOf(*c, f, k.ids.back()), qint64(k.ids.size()) - 1);
        EXPECT_FALSE(requisitions::PositionOf(*c, f, before).has_value());
    }
    // A start after the end lists nothing.
    EXPECT_EQ(requisitions::ReadListTotals(*c, {to, from, requisitions::IssuedFilter::All}).rows, 0);
    // The remembered filter: 1 and 2, anything else all.
    EXPECT_EQ(requisitions::FilterOf(1), requisitions::IssuedFilter::Issued);
    EXPECT_EQ(requisitions::FilterOf(2), requisitions::IssuedFilter::NotIssued);
    for (int n : {0, 3, 7}) EXPECT_EQ(requisitions::FilterOf(n), requisitions::IssuedFilter::All);
}

TEST_F(RequisitionsTest, AStockTextNamesTheGoodsAndItsQuantity) {
    const qint64 stock = AddStock("可乐", 24);
    auto c = car();
    EXPECT_EQ(requisitions::StockText(*c, stock), "<可乐>库存数为24");
    EXPECT_EQ(requisitions::StockText(*c, stock + 1), "");
}

TEST_F(RequisitionsTest, AFailureMidwayLeavesCounterHeaderAndTotalsAsBefore) {
    SetCounter("41");
    {
        // The block limits the failure to this one call; the reads and writes after it must work
        // again.
        FailAtWrite fail(1);  // right after the counter's update
        EXPECT_THROW(requisitions::Add("总仓", ""), std::runtime_error);
    }
    // The counter's update must be undone along with the header, or number 42 would be skipped
    // without a requisition.
    EXPECT_EQ(Counter(), "41");
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 出库表").toInt(), 0);

    const qint64 id = AddReq({});
    AddLine(id, 2, 3);
    // Four different figures, none of them the right one for its place (1, 2, 6, 6), so a partly
    // kept write can be told from the old state.
    car()->exec("UPDATE 出库表 SET 总项数=7, 总数量=8, 小计=9, 金额=10 WHERE 编号=?", {id});
    {
        FailAtWrite fail(1);  // after the lines were read and the totals written, before the commit
        EXPECT_THROW(requisitions::ValueDate(id), std::runtime_error);
    }
    EXPECT_EQ(StoredTotals(id), (std::vector<double>{7, 8, 9, 10}));
    requisitions::ValueDate(id);
    EXPECT_EQ(StoredTotals(id), (std::vector<double>{1, 2, 6, 6}));
}

// ---- two workstations on one data root ----

const bool registered = [] {
    // Registered while the program's static data is set up, so the workers are known before main
    // runs. This one takes the program folder, a count and the go file, and prints one number to a
    // line, which the test splits again.
    RegisterWorker("requisition-add", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        // Holds the worker until the go file is there, so that both begin together and really
        // compete.
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            for (int i = 0; i < n; ++i) {
                std::cout << requisitions::Add("总仓", "").number.toStdString() << '\n';
                QThread::msleep(1);
            }
        });
    });
    // Recomputes the totals of one requisition over and over while the other worker changes its
    // lines.
    RegisterWorker("requisition-totals", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        const int n = args.value(2).toInt();
        WaitForGo(args.value(3));
        return RunWorkerSteps([&] {
            for (int i = 0; i < n; ++i) {
                requisitions::ValueDate(id);
                QThread::msleep(1);
            }
        });
    });
    // Adds and deletes lines; at the start of each of its changes, a header another
    // workstation recomputed since its last change must match the lines as they stand.
    RegisterWorker("requisition-lines", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        const int n = args.value(2).toInt();
        WaitForGo(args.value(3));
        int checked = 0, wrong = 0;
        const int result = RunWorkerSteps([&] {
            auto c = db::Connection::open(CarDbPath());
            std::vector<QVariant> own;
            for (int i = 0; i < n; ++i) {
                // Begun before the reads, so header and lines are seen in one state and nobody can
                // change them before this worker's own change is committed.
                db::Transaction t(*c);
                const std::vector<QVariant> header =
                    c->query("SELECT 总项数, 总数量, 小计, 金额 FROM 出库表 WHERE 编号=?", {id}).rows.at(0);
                const auto lines =
                    c->query("SELECT count(*), total(数量), total(数量*单价) FROM 出库明细 WHERE 总单编号=?", {id}).rows.at(0);
                // An unchanged header means no visible recomputation since this worker's last
                // change; it is then rightly behind the lines and isn't compared. If it did
                // change, it must fit the lines, because only this worker alters them. A mismatch
                // means totals were stored from lines read before that change.
                if (!own.empty() && header != own) {
                    ++checked;
                    // The same rounding as the stored totals: the quantity made whole from the
                    // full sum, the subtotal to cents, and the amount equal to the subtotal.
                    const bool matches = header[0].toInt() == lines[0].toInt() &&
                                         NumbersEqual(header[1].toDouble(), RoundHalfEven(lines[1].toDouble())) &&
                                         NumbersEqual(header[2].toDouble(), CentAmount(lines[2].toDouble())) &&
                                         NumbersEqual(header[3].toDouble(), header[2].toDouble());
                    if (!matches) ++wrong;
                }
                // Two inserts, then one delete, so there is a line to delete each time and the
                // count grows: 300 passes leave 100 lines more. The quantities vary, so that the
                // sums change as well as the count.
                if (i % 3 == 2)
                    c->exec("DELETE FROM 出库明细 WHERE 编号=(SELECT max(编号) FROM 出库明细 WHERE 总单编号=?)", {id});
                else
                    c->exec("INSERT INTO 出库明细 (总单编号, 数量, 单价) VALUES (?, ?, 2.5)", {id, 1 + i % 4});
                // This worker doesn't write the header, so what it read is still there at its
                // commit. Any other value on the next pass was written by someone else.
                own = header;
                t.commit();
                QThread::msleep(1);
            }
        });
        // The two figures the test reads back: headers compared and headers found wrong.
        std::cout << checked << ' ' << wrong << '\n';
        return result;
    });
    return true;
}();

TEST_F(RequisitionsTest, TwoWorkstationsAddingAtOnceNeverShareANumber) {
    ASSERT_TRUE(registered);
    SetCounter("0");
    const QString go = home() + "/go";
    const QStringList args{"requisition-add", home(), "200", go};
    QSet<QString> seen;
    int total = 0;
    // Both workers get the same arguments and differ in nothing but their timing.
    for (const QByteArray& out : RunWorkersTogether(go, {args, args}))
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty()) {
                seen.insert(QString::fromUtf8(line));
                ++total;
            }
    // 400 printed numbers show that no addition was lost, 400 different ones that none was given
    // twice, and the counter at 400 that none was skipped.
    EXPECT_EQ(total, 400);
    EXPECT_EQ(seen.size(), 400);
    EXPECT_EQ(Counter(), "400");
    EXPECT_EQ(car()->scalar("SELECT count(DISTINCT 销售单号) FROM 出库表").toInt(), 400);
}

TEST_F(RequisitionsTest, TotalsRecomputedWhileAnotherChangesTheLinesMatchTheLinesAtTheirCommit) {
    ASSERT_TRUE(registered);
    const qint64 id = AddReq({});
    const QString go = home() + "/go";
    const QString doc = QString::number(id);
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"requisition-totals", home(), doc, "300", go}, {"requisition-lines", home(), doc, "300", go}});
    ASSERT_EQ(out.size(), 2u);
    // The lines worker is second in the list, so its output is out[1]; the totals worker prints no
    // figures.
    const QList<QByteArray> figures = out[1].trimmed().split(' ');
    ASSERT_EQ(figures.size(), 2);
    // Without a single comparison the zero mismatches below would prove nothing.
    EXPECT_GT(figures[0].toInt(), 0) << "the two never ran between each other's changes";
    EXPECT_EQ(figures[1].toInt(), 0);
    // And once both are done, the stored totals are the lines'.
    requisitions::ValueDate(id);
    const auto lines = car()->query("SELECT count(*), total(数量) FROM 出库明细 WHERE 总单编号=?", {id}).rows.at(0);
    EXPECT_EQ(StoredTotals(id).at(0), lines[0].toDouble());
}

}  // namespace
