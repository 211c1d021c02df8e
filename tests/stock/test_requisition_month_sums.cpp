// The requisition goods query's per-goods totals over the month sums of car.mdb: the same
// rows as the lines give across every change of a requisition or its lines, whichever
// writer makes it; a goods issue failing after any write leaves both agreeing; issues and
// reverses on one workstation beside the totals read in a loop on another.
#include "stock/MovementFixture.h"
#include "Interleaving.h"
#include "MonthSumsTesting.h"
#include "WholeOrNothing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <iostream>

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "requisitions/Requisitions.h"
#include "stock/Frm库存领料商品查询.h"
#include "stock/StockQueries.h"
#include "common/Paths.h"

namespace {

using monthsums_test::FromTheLinesAlone;
using monthsums_test::NoRecomputePause;
using movement_test::MovementTest;

QDate reqMonth(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
QDate reqToday() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }
QString dayOf(int back, int day) { return reqMonth(back).addDays(day - 1).toString(Qt::ISODate); }


class RequisitionSumsTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        Decimals = 2;
        category("", "R7", "粮油");
        category("R7", "R7-0001", "大米");
        category("", "R8", "酒水");
    }

    // A line of a requisition from a stock row of 总仓 (its goods fields and category taken along).
    qint64 stockLine(qint64 doc, qint64 stock, double qty, double price) {
        auto c = car();
        c->exec("INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 单价, 库编号) "
                "SELECT ?, 编码, 型号, 名称, 规格, 单位, 分类代码, ?, ?, 编号 FROM 库存表 WHERE 编号=?",
                {doc, qty, price, stock});
        return c->lastInsertId();
    }
    qint64 stock(const QString& code, const QString& name, const QString& category, double qty) {
        return AddStockRow({{"编码", code}, {"型号", ""}, {"名称", name}, {"规格", ""}, {"单位", "袋"}, {"分类代码", category},
                            {"仓库", "总仓"}, {"数量", qty}, {"金额", qty * 2}, {"成本", 2}});
    }

    // Requisitions over three closed months and the open one: issued ones by two departments,
    // one not issued, a document of another type; goods in three categories, one item in two.
    void history() {
        rice_ = stock("A1", "大米", "R7-0001", 100);
        oil_ = stock("A2", "食用油", "R7", 100);
        wine_ = stock("B1", "白酒", "R8", 100);
        int n = 0;
        for (int back = 3; back >= 0; --back)
            for (int day : {2, 20}) {
                if (back == 0 && reqMonth(0).addDays(day - 1) > reqToday()) continue;
                ++n;
                const qint64 doc = outDoc(QString("L%1").arg(n), dayOf(back, day), 1, 1, n % 2 ? "厨房" : "吧台", "甲");
                stockLine(doc, rice_, 1 + n % 3 * 0.5, 3.25);
                stockLine(doc, n % 2 ? oil_ : wine_, 2, 10 + n);
                if (n % 3 == 0) outLine(doc, "R8", "白酒", 0.5, 40);  // the item under its own code
                docs_.push_back(doc);
            }
        // The code in other letter case in one month: one item still, as the lines group it.
        car()->exec("UPDATE 出库明细 SET 编码='a1' WHERE 总单编号=? AND 编码='A1'", {docs_[3]});
        stockLine(outDoc("N1", dayOf(2, 5), 1, 1, "厨房", "甲", false), rice_, 7, 3);  // not issued
        stockLine(outDoc("S1", dayOf(2, 6), 1, 1, "厨房", "甲", true, "销售"), rice_, 9, 3);
        notIssued_ = car()->scalar("SELECT 编号 FROM 出库表 WHERE 销售单号='N1'").toLongLong();
    }

    // The per-goods totals of each range, over every category and over the R7 subtree, as text.
    QStringList figures(const QDate& from, const QDate& to) {
        QStringList out;
        auto c = car();
        const stock::MovementSource source = Frm库存领料商品查询::Descriptor().source;
        for (const QString& key : {QString(), QStringLiteral("R7")}) {
            stock::Criteria criteria;
            criteria.from = from;
            criteria.to = to;
            criteria.categoryKey = key;
            for (const auto& row : stock::GoodsTotals(*c, source, criteria).rows) {
                QStringList cells;
                for (const QVariant& v : row) cells << v.toString();
                out << cells.join('|');
            }
            out << "--";
        }
        return out;
    }
    QStringList linesOnly(const QDate& from, const QDate& to) {
        return FromTheLinesAlone([&] { return figures(from, to); });
    }
    void expectAsTheLines(const std::string& when) {
        const std::pair<QDate, QDate> ranges[] = {{reqMonth(3), reqToday()},
                                                  {reqMonth(2), reqMonth(1).addDays(-1)},
                                                  {reqMonth(3).addDays(10), reqToday()}};
        for (const auto& [from, to] : ranges) {
            SCOPED_TRACE(when + ": " + from.toString(Qt::ISODate).toStdString() + " to " +
                         to.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(figures(from, to), linesOnly(from, to));
        }
    }
    QStringList validMonths() {
        QStringList out;
        for (const auto& r : car()->query("SELECT 月份 FROM 月汇总 WHERE 汇总=? AND 有效=1 ORDER BY 月份",
                                          {monthsums::kRequisitionGoods})
                                 .rows)
            out << r[0].toString();
        return out;
    }
    static QStringList closedMonths() {
        return {reqMonth(3).toString(Qt::ISODate), reqMonth(2).toString(Qt::ISODate), reqMonth(1).toString(Qt::ISODate)};
    }

    qint64 rice_ = 0, oil_ = 0, wine_ = 0, notIssued_ = 0;
    std::vector<qint64> docs_;
};

TEST_F(RequisitionSumsTest, TotalsFromMonthSumsShowWhatTheLinesShowAcrossChanges) {
    const NoRecomputePause recomputeAtOnce;
    history();
    expectAsTheLines("first read");
    const QStringList closed = closedMonths();
    EXPECT_EQ(validMonths(), closed);
    const QStringList before = figures(reqMonth(3), reqToday());

    // A line added to an issued requisition of a closed month: that month only is stale.
    const qint64 added = stockLine(docs_[2], oil_, 4, 1.5);
    EXPECT_EQ(validMonths(), (QStringList{closed[0], closed[2]}));
    expectAsTheLines("after a line added");
    EXPECT_NE(figures(reqMonth(3), reqToday()), before);
    car()->exec("UPDATE 出库明细 SET 数量=2.5, 单价=8 WHERE 编号=?", {added});
    expectAsTheLines("after a line changed");
    car()->exec("UPDATE 出库明细 SET 名称='香米' WHERE 总单编号=? AND 编码='A1'", {docs_[3]});
    expectAsTheLines("after a line's goods renamed");
    car()->exec("UPDATE 出库明细 SET 分类代码='C2' WHERE 编号=?", {added});
    expectAsTheLines("after a line's category changed");
    car()->exec("DELETE FROM 出库明细 WHERE 编号=?", {added});
    expectAsTheLines("after a line deleted");
    car()->exec("UPDATE 出库表 SET 日期=? WHERE 编号=?", {dayOf(1, 9), docs_[0]});
    expectAsTheLines("after a requisition moved to another month");
    car()->exec("UPDATE 出库表 SET 类型='销售' WHERE 编号=?", {docs_[1]});
    expectAsTheLines("after a requisition's kind changed");
    car()->exec("DELETE FROM 出库表 WHERE 编号=?", {docs_[4]});
    expectAsTheLines("after a requisition deleted");

    // Issued and reversed in a closed month by the goods issue itself.
    const int validBefore = int(validMonths().size());
    EXPECT_EQ(requisitions::Issue(notIssued_).status, requisitions::IssueStatus::Done);
    EXPECT_EQ(car()->scalar("SELECT 出库 FROM 出库表 WHERE 编号=?", {notIssued_}).toInt(), 1);
    EXPECT_LT(int(validMonths().size()), validBefore);
    expectAsTheLines("after a requisition issued");
    EXPECT_EQ(requisitions::Reverse(notIssued_).status, requisitions::IssueStatus::Done);
    expectAsTheLines("after a requisition reversed");
    // A stock row renamed: the lines keep the names they were issued under.
    car()->exec("UPDATE 库存表 SET 名称='粳米' WHERE 编号=?", {rice_});
    expectAsTheLines("after a stock row renamed");
}

TEST_F(RequisitionSumsTest, TheWindowsTotalsAreTheSameWithAndWithoutTheSums) {
    const NoRecomputePause recomputeAtOnce;
    history();
    const auto shown = [] {
        Frm库存领料商品查询 w;
        w.Form_Load();
        EXPECT_TRUE(ui::ShowActive(&w));
        w.Cmd开始日期->setCaption(reqMonth(3).addDays(5).toString(Qt::ISODate));
        w.Opt统计表->click();
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c) cells << w.MSFlexGrid1->textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    };
    const QStringList summed = shown();
    EXPECT_EQ(validMonths(), closedMonths().mid(1));  // the first month is read from its 6th day
    EXPECT_EQ(summed.size(), 4);  // 大米, 食用油, 白酒 from its stock row and under its own code
    EXPECT_EQ(FromTheLinesAlone(shown), summed);
}

TEST_F(RequisitionSumsTest, AnIssueFailingAfterAnyWriteLeavesSumsAndLinesAgreeing) {
    const NoRecomputePause recomputeAtOnce;
    const auto arrange = [&] {
        for (const char* t : {"库存表", "出库表", "出库明细"}) car()->exec(QStringLiteral("DELETE FROM %1").arg(t));
        docs_.clear();
        history();
        figures(reqMonth(3), reqToday());  // the closed months summed
    };
    const auto snapshot = [&] {
        const QStringList shown = figures(reqMonth(3), reqToday());
        EXPECT_EQ(shown, linesOnly(reqMonth(3), reqToday()));
        return shown.join('\n').toStdString();
    };
    EXPECT_GE(ExpectWholeOrNothing(arrange, [&] { requisitions::Issue(notIssued_); }, snapshot), 2);
}

// ---- runs of months within a year

// One statement over the lines of the range, as the totals must list them: grouped by the goods
// columns (their letter case folded, a Null apart from an empty text), in that order.
QStringList oneStatement(db::Connection& c, const QDate& from, const QDate& to) {
    QStringList out;
    for (const auto& row : c.query("SELECT l.编码, l.型号, l.名称, l.规格, total(l.数量), l.单位, total(l.数量 * l.单价) "
                                   "FROM 出库表 h JOIN 出库明细 l ON h.编号 = l.总单编号 WHERE h.出库 = 1 AND h.类型 = '领用' "
                                   "AND h.日期 >= ? AND h.日期 <= ? GROUP BY l.编码, l.型号, l.名称, l.规格, l.单位",
                                   {from.toString(Qt::ISODate), to.toString(Qt::ISODate)})
                             .rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << v.toString();
        out << cells.join('|');
    }
    return out;
}

TEST_F(RequisitionSumsTest, SpansOfYearsReadTheirRunsAndListAsOneStatementAcrossChangesIntoAClosedYear) {
    const NoRecomputePause recomputeAtOnce;
    rice_ = stock("A1", "大米", "R7-0001", 1000);
    oil_ = stock("A2", "食用油", "R7", 1000);
    // Requisitions over the two years before the open one: the rice's code in other letter case in
    // a later month than its first, the oil's 型号 a Null in one month and empty in the others.
    const int y = reqMonth(0).year();
    int n = 0;
    for (const QDate& day : {QDate(y - 2, 11, 3), QDate(y - 2, 12, 30), QDate(y - 1, 1, 5), QDate(y - 1, 2, 14),
                             QDate(y - 1, 6, 1), QDate(y - 1, 12, 31)}) {
        ++n;
        const qint64 doc = outDoc(QString("Y%1").arg(n), day.toString(Qt::ISODate), 1, 1, "厨房", "甲");
        stockLine(doc, rice_, n, 3.25);
        stockLine(doc, oil_, 2, 10 + n);
        docs_.push_back(doc);
    }
    car()->exec("UPDATE 出库明细 SET 编码='a1' WHERE 总单编号=? AND 编码='A1'", {docs_[4]});
    car()->exec("UPDATE 出库明细 SET 型号=NULL WHERE 总单编号=? AND 编码='A2'", {docs_[3]});
    const auto expectAsOneStatement = [&](const std::string& when) {
        for (const auto& [from, to] : {std::pair{QDate(y - 2, 11, 15), reqToday()}, std::pair{QDate(y - 2, 11, 1), QDate(y - 1, 2, 28)},
                                       std::pair{QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)},
                                       std::pair{QDate(y - 1, 2, 1), QDate(y - 1, 11, 30)}}) {
            SCOPED_TRACE(when + ": " + from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
            const QStringList shown = figures(from, to);
            EXPECT_EQ(shown, linesOnly(from, to));
            EXPECT_EQ(shown.mid(0, shown.indexOf("--")), oneStatement(*car(), from, to));
        }
    };
    const auto runValid = [&](const char* table, const QDate& month) {
        return !car()->query("SELECT 1 FROM 月汇总 WHERE 汇总=? AND 月份=? AND 有效=1", {table, month.toString(Qt::ISODate)})
                    .empty();
    };
    expectAsOneStatement("first read");
    const QDate december(y - 1, 12, 1);
    EXPECT_TRUE(runValid("年初汇总领料商品", december));  // the closed year whole
    EXPECT_TRUE(runValid("年末汇总领料商品", QDate(y - 2, 11, 1)));  // November to December of the year before

    // A line changed in June of the closed year: its runs holding June are stale, the year
    // before's stand; read again, they agree.
    car()->exec("UPDATE 出库明细 SET 数量 = 数量 + 1 WHERE 总单编号=? AND 编码='A2'", {docs_[4]});
    EXPECT_FALSE(runValid("年初汇总领料商品", december));
    EXPECT_TRUE(runValid("年末汇总领料商品", QDate(y - 2, 11, 1)));
    expectAsOneStatement("after a line of a closed year changed");
    EXPECT_TRUE(runValid("年初汇总领料商品", december));
    // Issued and reversed into the closed year by the goods issue itself.
    const qint64 late = outDoc("Y9", QDate(y - 1, 6, 20).toString(Qt::ISODate), 1, 1, "厨房", "甲", false);
    stockLine(late, rice_, 5, 3);
    EXPECT_EQ(requisitions::Issue(late).status, requisitions::IssueStatus::Done);
    expectAsOneStatement("after a requisition issued into a closed year");
    EXPECT_EQ(requisitions::Reverse(late).status, requisitions::IssueStatus::Done);
    expectAsOneStatement("after it was reversed");
}

// ---- two workstations

constexpr int kReqLines = 3;  // each line 1 of A1: whole requisitions total a multiple of 3

stock::Criteria twoYears() {
    stock::Criteria c;
    c.from = reqToday().addYears(-2);
    c.to = reqToday();
    return c;
}

const bool workers = [] {
    RegisterWorker("reqsums-totals-loop", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const QString stop = args.value(1);
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            monthsums::SetRecomputePause(0);
            auto c = db::Connection::open(CarDbPath());
            const stock::MovementSource source = Frm库存领料商品查询::Descriptor().source;
            int runs = 0;
            ReaderRuns seen(args.value(0));
            while (runs == 0 || !QFile::exists(stop)) {
                seen.begin(*c);
                for (const auto& row : stock::GoodsTotals(*c, source, twoYears()).rows)
                    if (std::fmod(row[4].toDouble(), kReqLines) != 0) throw std::runtime_error("a requisition read in part");
                seen.end(*c);
                ++runs;
            }
            std::cout << runs << '\n' << seen.text() << std::endl;
        });
    });
    RegisterWorker("reqsums-issue-reverse", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(2));
        const int rc = RunWorkerSteps([&] {
            for (const QString& id : args.value(3).split(','))
                for (const bool issue : {true, false}) {
                    QElapsedTimer t;
                    t.start();
                    const auto r = issue ? requisitions::Issue(id.toLongLong()) : requisitions::Reverse(id.toLongLong());
                    if (r.status != requisitions::IssueStatus::Done) throw std::runtime_error("not done");
                    std::cout << t.elapsed() << std::endl;
                    NoteCommit(args.value(0));
                }
        });
        QFile(args.value(1)).open(QIODevice::WriteOnly);  // the reader may stop
        return rc;
    });
    return true;
}();

TEST_F(RequisitionSumsTest, IssuesAndReversesBesideTheTotalsReadInALoopCommitPromptly) {
    ASSERT_TRUE(workers);
    const qint64 a1 = stock("A1", "机油", "R7", 10000);
    const auto requisition = [&](int n, bool issued) {
        const qint64 doc = outDoc(QString("Q%1").arg(n), reqMonth(1 + n % 23).addDays(n % 27).toString(Qt::ISODate), kReqLines,
                                  kReqLines, "厨房", "甲", issued);
        for (int i = 0; i < kReqLines; ++i) car()->exec("UPDATE 出库明细 SET 审核=? WHERE 编号=?", {issued, stockLine(doc, a1, 1, 2)});
        return doc;
    };
    for (int i = 0; i < 120; ++i) requisition(i, true);
    QStringList waiting;
    for (int i = 0; i < 20; ++i) waiting << QString::number(requisition(500 + i, false));
    const QString go = home() + "/go", stop = home() + "/stop";
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"reqsums-totals-loop", home(), stop, go}, {"reqsums-issue-reverse", home(), stop, go, waiting.join(',')}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GE(out[0].trimmed().split('\n').first().toInt(), 1);
    EXPECT_TRUE(CommitsLandedInsideRuns(out[0])) << out[0].toStdString();
    const QList<QByteArray> times = out[1].trimmed().split('\n');
    ASSERT_EQ(times.size(), 2 * waiting.size());
    for (const QByteArray& ms : times) EXPECT_LT(ms.toInt(), BlockBoundMs()) << "a change took " << ms.toStdString() << " ms";
    const NoRecomputePause recomputeAtOnce;
    EXPECT_EQ(figures(twoYears().from, twoYears().to), linesOnly(twoYears().from, twoYears().to));
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 出库表 WHERE 出库=1").toInt(), 120);
}

// Every shipped trigger finds the document it stales by its number: a trigger that reads
// a header along another index would read every document at each line stored.
TEST_F(RequisitionSumsTest, EveryTriggerFindsItsDocumentByItsNumber) {
    auto c = car();
    const db::Rows triggers = c->query("SELECT name, sql FROM sqlite_master WHERE type='trigger' ORDER BY name");
    ASSERT_GE(triggers.size(), 6u);
    const QRegularExpression rowValue(QStringLiteral("\\b(NEW|OLD)\\.[^\\s,)]+"));
    for (const auto& t : triggers.rows) {
        QString body = t[1].toString();
        body = body.mid(body.indexOf("BEGIN") + 5);
        body.truncate(body.lastIndexOf("END"));
        body.replace(rowValue, QStringLiteral("1"));
        for (const QString& statement : body.split(';', Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty()) continue;
            for (const auto& step : c->query("EXPLAIN QUERY PLAN " + statement).rows) {
                const QString detail = step.back().toString();
                const bool read = detail.startsWith("SCAN") || detail.startsWith("SEARCH");
                EXPECT_TRUE(!read || detail.startsWith("SEARCH 月汇总") || detail.contains("INTEGER PRIMARY KEY"))
                    << t[0].toString().toStdString() << ": " << detail.toStdString();
            }
        }
    }
}

}  // namespace
