// The requisition goods query's per-goods totals over the month sums of car.mdb: the same
// rows as the lines give across every change of a requisition or its lines, whichever
// writer makes it, and a goods issue failing after any write leaves both agreeing.
#include "stock/MovementFixture.h"
#include "WholeOrNothing.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "requisitions/Requisitions.h"
#include "stock/Frm库存领料商品查询.h"
#include "stock/StockQueries.h"

namespace {

using movement_test::MovementTest;

QDate reqMonth(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
QDate reqToday() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }
QString dayOf(int back, int day) { return reqMonth(back).addDays(day - 1).toString(Qt::ISODate); }

// Every change read at once: the months recomputed as often as they go stale.
struct NoRecomputePause {
    NoRecomputePause() { monthsums::SetRecomputePause(0); }
    ~NoRecomputePause() { monthsums::SetRecomputePause(2000); }
};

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
        auto c = car();
        c->exec("INSERT INTO 库存表 (编码, 型号, 名称, 规格, 单位, 分类代码, 仓库, 数量, 金额, 成本) "
                "VALUES (?, '', ?, '', '袋', ?, '总仓', ?, ?, 2)",
                {code, name, category, qty, qty * 2});
        return c->lastInsertId();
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
        monthsums::SetEnabled(false);
        const QStringList out = figures(from, to);
        monthsums::SetEnabled(true);
        return out;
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
    monthsums::SetEnabled(false);
    EXPECT_EQ(shown(), summed);
    monthsums::SetEnabled(true);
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

}  // namespace
