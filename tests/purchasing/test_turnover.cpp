// The purchase turnover window over car.mdb of a fresh program folder: the same month of
// two years as one point, a category with its subtree but not its namesake C10, day labels
// cut to month and day from 12 rows on, the pickers leaving one box filled, and spans of years by
// month and year read from the category sums as from the lines.
#include "Fixture.h"
#include "MonthSumsTesting.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货营业分析.h"

namespace {

void addLine(const QString& type, const QString& date, const QString& key, double qty, double price) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 日期, 供应商, 入库) VALUES (?, ?, '东方配件', 1)", {type, date});
    c->exec("INSERT INTO 进货明细 (总单编号, 名称, 分类代码, 数量, 进货价) VALUES (?, '机油', ?, ?, ?)",
            {c->lastInsertId(), key, qty, price});
}

class TurnoverTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        auto c = car();
        c->exec("DELETE FROM 商品分类");
        for (const char* k : {"C0", "C1", "C1-0001", "C10", "C2"})  // C0: the first node, all goods
            c->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)",
                    {QString(k) == "C1-0001" ? "C1" : "", k, QString("类") + k});
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    static std::unique_ptr<Frm汽配进货营业分析> open(const QString& from, const QString& to) {
        auto w = std::make_unique<Frm汽配进货营业分析>();
        w->Form_Load();
        w->Cmd开始日期->setCaption(from);
        w->Cmd结束日期->setCaption(to);
        return w;
    }
};

TEST_F(TurnoverTest, MonthsOfTwoYearsStayApartAndTheSubtreeKeepsItsOwn) {
    addLine("进货", "2003-06-02", "C1", 2, 10);
    addLine("进货", "2004-06-20", "C1-0001", 1, 5);
    addLine("进货", "2004-06-21", "C10", 1, 100);
    addLine("订货", "2004-06-21", "C1", 1, 1000);
    auto w = open("2003-06-01", "2004-06-30");
    w->Opt按月分析->click();
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"2003年6月", "2004年6月"}));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 2), "20");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 2), "105");
    w->TreeView1->selectKey("C1");
    w->TreeView1_Click();
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 2), "5");
    w->TreeView1->selectIndex(1);  // the first node: every category
    w->TreeView1_Click();
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 2), "105");
    w->Opt按年分析->click();
    EXPECT_EQ(w->MSChart1->categories(), (QStringList{"2003", "2004"}));
}

// What the window shows, row by row.
QStringList shown(const Frm汽配进货营业分析& w) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 1) + '|' + w.MSFlexGrid1->textMatrix(r, 2);
    return out;
}

// By month and by year, over all categories and a subtree, across spans of 27 months of receipts
// and returns: what the window shows from the category sums and their runs of months, as from the
// lines alone; a line changed in an old month is shown at the next query.
TEST_F(TurnoverTest, SpansByMonthAndYearFromTheSumsShowWhatTheLinesShow) {
    const monthsums_test::NoRecomputePause recomputeAtOnce;
    const QDate first = monthsums::FirstOpenMonth(), today = QDate::fromString(BusinessDate(), "yyyy-MM-dd");
    const char* keys[] = {"C1", "C1-0001", "C10", "C2"};
    for (int back = 27; back >= 0; --back)
        for (int day : {3, 17}) {
            const QDate d = first.addMonths(-back).addDays(day - 1);
            if (d > today) continue;
            addLine(back % 5 == 0 && day == 17 ? "进货退货" : "进货", d.toString(Qt::ISODate), keys[(back + day) % 4],
                    1 + back % 3, 2.5 + back);
        }
    const int year = first.addMonths(-1).year() - 1;
    const std::pair<QDate, QDate> spans[] = {{first.addMonths(-14), first.addMonths(-13).addDays(-1)},
                                             {QDate(year - 1, 11, 1), QDate(year, 2, 28)},
                                             {QDate(year, 1, 1), QDate(year, 12, 31)},
                                             {QDate(year, 3, 1), today},
                                             {first.addMonths(-27), today}};
    const auto figures = [&] {
        QStringList out;
        for (const auto& [from, to] : spans) {
            auto w = open(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
            for (QRadioButton* period : {w->Opt按月分析, w->Opt按年分析})
                for (const char* key : {"", "C1"}) {
                    if (*key) w->TreeView1->selectKey(key);
                    else w->TreeView1->selectIndex(1);
                    w->TreeView1_Click();
                    period->click();
                    out << from.toString(Qt::ISODate) + ' ' + period->objectName() + ' ' + key;
                    out << shown(*w);
                }
        }
        return out;
    };
    const auto linesOnly = [&] { return monthsums_test::FromTheLinesAlone(figures); };
    const QStringList fromLines = linesOnly();
    EXPECT_EQ(figures(), fromLines);
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 月汇总 WHERE 汇总='年初汇总进货分类' AND 月份=? AND 有效=1",
                            {QDate(year, 12, 1).toString(Qt::ISODate)})
                  .toInt(),
              1);
    EXPECT_EQ(figures(), fromLines);  // read again from the kept sums
    car()->exec("UPDATE 进货明细 SET 数量 = 数量 + 10 WHERE 总单编号 = (SELECT min(编号) FROM 进库表 WHERE 日期 >= ?)",
                {QDate(year, 5, 1).toString(Qt::ISODate)});
    const QStringList changed = linesOnly();
    EXPECT_NE(changed, fromLines);
    EXPECT_EQ(figures(), changed);
}

TEST_F(TurnoverTest, TwelveDaysOrMoreAreLabelledByMonthAndDay) {
    for (int d = 1; d <= 12; ++d) addLine("进货", QDate(2004, 5, d).toString(Qt::ISODate), "C1", 1, d);
    auto w = open("2004-05-01", "2004-05-31");
    w->SmartNetXpButton查询_Click();
    ASSERT_EQ(w->MSChart1->categories().size(), 12);
    EXPECT_EQ(w->MSChart1->categories()[5], "05-06");
    EXPECT_EQ(purchasing::TurnoverLabel(Period::Day, "2004-05-06", 11), "2004-05-06");
    EXPECT_EQ(purchasing::TurnoverLabel(Period::Year, 2004, 12), "2004");
}

TEST_F(TurnoverTest, APickEmptiesTheOtherBoxAndACancelledGoodsPickerItsOwn) {
    static bool pick = false;
    RegisterWindow("Frm选择库存名称", [] {
        EXPECT_EQ(PickMode, 2);
        PickOK = pick;
        StockName = "机油";
    });
    auto w = open("2004-05-01", "2004-05-31");
    w->Text2->setText("东方");
    pick = true;
    w->Command1_Click();
    EXPECT_EQ(w->Text1->text(), "机油");
    EXPECT_TRUE(w->Text2->text().isEmpty());
    pick = false;
    w->Command1_Click();
    EXPECT_TRUE(w->Text1->text().isEmpty());
    UnregisterWindow("Frm选择库存名称");
    w->resize(1024, 768);
    KeepShot(*w, "Frm汽配进货营业分析");
}

}  // namespace
