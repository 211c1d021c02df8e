#include "Fixture.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "reports/ReportQuery.h"

#include <QDate>

using namespace reports;

namespace {

class PeriodTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lib_ = db::Connection::open(LibDbPath());
    }
    void TearDown() override {
        lib_.reset();
        WindowTest::TearDown();
    }
    void bill(const QString& day, const QString& dept, double price) {
        lib_->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES ('1',?,?,?,1,?)",
                   {dept, price, price, day});
    }
    db::Rows run(Period p, const QDate& from, const QDate& to, const QString& dept = {}) {
        ReportQuery q = PeriodQuery(p, "libtab", "统计日期", "价格", from, to);
        q.department("部门", dept);
        return RunPeriodSums(*lib_, q);
    }
    // The rows as "key=sum" texts.
    static QStringList texts(const db::Rows& r) {
        QStringList out;
        for (const auto& row : r.rows) out << row[0].toString() + u'=' + QString::number(row[1].toDouble());
        return out;
    }
    std::shared_ptr<db::Connection> lib_;
};

TEST_F(PeriodTest, ByMonthTheSameMonthOfBothYearsIsOneRow) {
    // Every month of 2023 and the first three of 2024, and one bill on each side of the range.
    for (int m = 1; m <= 12; ++m) bill(QDate(2023, m, 15).toString("yyyy-MM-dd"), "中餐", m);
    bill("2024-01-01", "中餐", 100);
    bill("2024-02-29", "西餐", 200);
    bill("2024-03-31", "中餐", 300);
    bill("2022-12-31", "中餐", 5000);
    bill("2024-04-01", "中餐", 7000);

    const db::Rows r = run(Period::Month, QDate(2023, 1, 1), QDate(2024, 3, 31));
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r.columns, QStringList({"Expr1000", "金额"}));
    EXPECT_EQ(texts(r).mid(0, 4), QStringList({"1=101", "2=202", "3=303", "4=4"}));
    EXPECT_EQ(texts(r).back(), "12=12");

    // A range from June on meets January only in the next year; the rows still come by month.
    EXPECT_EQ(texts(run(Period::Month, QDate(2023, 11, 1), QDate(2024, 2, 29))),
              QStringList({"1=100", "2=200", "11=11", "12=12"}));
    // One department, bound: the other's February is gone.
    EXPECT_EQ(texts(run(Period::Month, QDate(2024, 1, 1), QDate(2024, 3, 31), "中餐")), QStringList({"1=100", "3=300"}));
}

TEST_F(PeriodTest, ByYearAndByDay) {
    bill("2023-06-01", "中餐", 10.5);
    bill("2023-06-01", "A'B", 20);
    bill("2023-07-02", "中餐", 30);
    bill("2024-01-05", "中餐", 40);
    bill("2024-01-05", "a'b", 1);
    bill("2024-01-05", "AB", 2);
    lib_->exec("INSERT INTO libtab (台号, 部门, 价格) VALUES ('9', '中餐', 999)");  // still open: no business date

    const struct {
        Period period;
        QDate from, to;
        QString dept;
        QStringList want;
        QString heading;
    } cases[] = {
        {Period::Year, {2023, 1, 1}, {2024, 12, 31}, {}, {"2023=60.5", "2024=43"}, "Expr1000"},
        {Period::Year, {2023, 6, 1}, {2023, 6, 30}, {}, {"2023=30.5"}, "Expr1000"},
        {Period::Day, {2023, 6, 1}, {2024, 1, 5}, {}, {"2023-06-01=30.5", "2023-07-02=30", "2024-01-05=43"}, "统计日期"},
        // A quote is part of the value; the column ignores letter case, as the department does everywhere.
        {Period::Day, {2023, 1, 1}, {2024, 12, 31}, "A'B", {"2023-06-01=20", "2024-01-05=1"}, "统计日期"},
        {Period::Day, {2024, 1, 5}, {2023, 6, 1}, {}, {}, "统计日期"},  // reversed: nothing
        {Period::Month, {2023, 1, 1}, {2024, 12, 31}, "无此部门", {}, "Expr1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from.toString() + " " + c.dept).toStdString());
        const db::Rows r = run(c.period, c.from, c.to, c.dept);
        EXPECT_EQ(texts(r), c.want);
        if (!r.columns.isEmpty()) EXPECT_EQ(r.columns.front(), c.heading);
    }
}

TEST_F(PeriodTest, AnyTableDateColumnAndSum) {
    // The lines by the day they were ordered, the sum an expression, through a qualified column.
    lib_->exec("INSERT INTO tdrink (名称, 份数, 成本, 日期, 统计日期) VALUES ('茶', 2, 8, '2024-03-01', '2024-03-02')");
    lib_->exec("INSERT INTO tdrink (名称, 份数, 成本, 日期, 统计日期) VALUES ('酒', 3, 5, '2024-03-01', '2024-03-01')");
    ReportQuery q = PeriodQuery(Period::Day, "tdrink", "tdrink.日期", "成本 * 份数", QDate(2024, 3, 1),
                                QDate(2024, 3, 1), "成本额");
    const db::Rows r = RunPeriodSums(*lib_, q);
    EXPECT_EQ(r.columns, QStringList({"日期", "成本额"}));
    EXPECT_EQ(texts(r), QStringList({"2024-03-01=31"}));

    // Cancelled before the second month: what was read, and not complete.
    bool complete = true;
    ReportQuery longer = PeriodQuery(Period::Month, "tdrink", "日期", "成本", QDate(2024, 3, 1), QDate(2024, 5, 1));
    RunPeriodSums(*lib_, longer, [](int done, int) { return done < 1; }, &complete);
    EXPECT_FALSE(complete);
}

}  // namespace
