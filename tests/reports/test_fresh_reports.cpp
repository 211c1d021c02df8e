// The cashier reports as a fresh installation shows them: a fresh program
// folder with its shipped rows and settings, the windows' own default dates,
// the night's settled lines and bills; and the month slices of a long report
// leaving the file to a writer between two slices.
#include "Fixture.h"
#include "FreshSettings.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "reports/DishStatistics.h"
#include "reports/Frm收银菜单分类统计.h"
#include "reports/Frm收银部门汇总.h"
#include "setup/MenuCategories.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QtCharts/QChart>
#include <sqlite3.h>

using namespace reports;

namespace {

class FreshReportsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        settings_.emplace();
        lib_ = db::Connection::open(LibDbPath());
    }
    void TearDown() override {
        lib_.reset();
        settings_.reset();
        WindowTest::TearDown();
    }
    // A settled line of tonight's business date, as the settlement moves it into the history.
    void line(const QString& code, double qty, double amount, double cost, const QString& day = BusinessDate()) {
        lib_->exec("INSERT INTO tdrink (名称, 份数, 单价, 价格, 成本, 分类代码, 部门, 统计日期, 日期) "
                   "VALUES ('菜', ?, ?, ?, ?, ?, '中餐', ?, ?)",
                   {qty, amount / qty, amount, cost, code, day, day});
    }
    void bill(const QString& dept, double price) {
        lib_->exec("INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES ('1', ?, ?, ?, 1, ?)",
                   {dept, price, price, BusinessDate()});
    }
    static void flatMenu(const QStringList& names) {
        std::vector<menucat::Category> rows;
        for (int i = 0; i < names.size(); ++i) rows.push_back({"", QStringLiteral("C%1").arg(i + 1), names[i]});
        auto menu = db::Connection::open(MenuDbPath());
        menucat::SaveCategories(*menu, rows);
    }
    // The window as the main window opens it: loaded with its defaults and shown.
    template <class W>
    static void open(W& w) {
        w.Form_Load();
        w.show();
        QApplication::processEvents();
    }
    static QStringList gridRows(const ui::FlexGrid* g, int lastCol) {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= lastCol; ++c) cells << g->textMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    // Every text the chart shows: title, axis labels, legend.
    static QStringList chartTexts(ui::Chart* chart) {
        // The labels are fitted once the plot has its size, a few posted events later.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QStringList out;
        for (QGraphicsItem* i : chart->chart()->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) out << t->toPlainText();
        return out;
    }

    std::optional<FreshSettings> settings_;
    std::shared_ptr<db::Connection> lib_;
};

TEST_F(FreshReportsTest, CategoryStatisticsOfACategoryTreeOfOneLevelListEveryCategory) {
    flatMenu({"热菜", "凉菜", "酒水"});
    line("C1", 2, 96, 30);
    line("C2", 1, 18, 5);
    line("C3", 4, 40, 20);
    line("C3", 1, 10, 5, QDate::fromString(BusinessDate(), "yyyy-MM-dd").addDays(-1).toString("yyyy-MM-dd"));
    Frm收银菜单分类统计 w;
    open(w);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    EXPECT_EQ(gridRows(w.MSFlexGrid2, 5), (QStringList{"分类|分类代码|数量|金额|毛利", "热菜||2.00|96.00|36.00",
                                                       "凉菜||1.00|18.00|13.00", "酒水||4.00|40.00|-40.00",
                                                       "合计||7.00|154.00|9.00"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "154.00");
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"热菜", "凉菜", "酒水"}));
    // Another category of the level lists the same rows.
    w.TreeView1->selectKey("C3");
    w.TreeView1_Click();
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(3, 4), "40.00");
}

TEST_F(FreshReportsTest, ChartLabelsKeepAtLeastFourCharactersOfEachName) {
    const QStringList names{"热菜类特色菜品", "凉菜", "酒水饮料", "主食点心小吃", "海鲜河鲜", "烧腊卤味"};
    flatMenu(names);
    for (int i = 0; i < names.size(); ++i) line(QStringLiteral("C%1").arg(i + 1), 1, 10 * (i + 1), 0);
    Frm收银菜单分类统计 w;
    open(w);
    // The table with its narrow bar chart beside it, then the bars alone, then the window at its smallest width.
    const auto check = [&](const char* what) {
        const QStringList shown = chartTexts(w.MSChart1);
        for (const QString& name : names) {
            const bool kept = std::any_of(shown.begin(), shown.end(), [&](const QString& t) {
                return t == name || (name.size() > 4 && t.startsWith(name.left(4)));
            });
            EXPECT_TRUE(kept) << what << ": " << name.toStdString() << " in " << shown.join(',').toStdString();
        }
    };
    check("table");
    w.Opt直方图->click();
    check("bars");
    w.Opt表格->click();
    w.resize(1, w.height());
    check("narrowest window");
}

TEST_F(FreshReportsTest, DepartmentTotalsShowEveryDigitOrTheirLastOnesWithAnEllipsis) {
    bill("中餐", 1000);
    bill("中餐", 20);
    bill("KTV包厢部", 12345678.9);
    Frm收银部门汇总 w;
    open(w);
    ASSERT_EQ(gridRows(w.MSFlexGrid1, 2), (QStringList{"部门|金额", "KTV包厢部|12345678.90", "中餐|1020.00"}));
    // The amount column reaches past the grid's edge: what shows is whole, or its last digits after "…".
    EXPECT_EQ(w.MSFlexGrid1->shownText(2, 2), "1020.00");
    const QString cut = w.MSFlexGrid1->shownText(1, 2);
    EXPECT_TRUE(cut.startsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(QStringLiteral("12345678.90").endsWith(cut.mid(1))) << cut.toStdString();
    const QRect shown = w.MSFlexGrid1->textArea(w.MSFlexGrid1->visualRect(w.MSFlexGrid1->model()->index(2, 2)));
    EXPECT_LE(shown.right(), w.MSFlexGrid1->viewport()->width());
    EXPECT_GE(shown.width(), QFontMetrics(w.MSFlexGrid1->font()).horizontalAdvance("1020.00"));
}

// A writer waiting on lib.mdb gets in between two slices of a long report: when
// a slice's rows are handed over, no connection holds the file. (Months inside a
// year, touching neither of its ends, are read one by one.)
TEST_F(FreshReportsTest, BetweenTwoSlicesOfALongReportTheFileIsFreeForAWriter) {
    const QDate first(2025, 2, 1), last(2025, 7, 31);
    for (QDate d = first; d <= last; d = d.addDays(15)) line("C1", 1, 10, 2, d.toString("yyyy-MM-dd"));
    auto writer = db::Connection::open(LibDbPath());
    sqlite3_busy_timeout(writer->handle(), 0);  // a lock held anywhere fails the write at once
    DishStatistics s({first, last, {}, {}, {}});
    int slices = 0, written = 0;
    s.query().runSliced(*lib_, [&](const db::Rows& r) {
        s.take(r);
        ++slices;
        writer->exec("BEGIN IMMEDIATE");
        writer->exec("INSERT INTO tdrink (名称, 统计日期) VALUES ('写', '2024-12-31')");
        writer->exec("COMMIT");
        ++written;
    });
    EXPECT_EQ(slices, 6);
    EXPECT_EQ(written, 6);
    ASSERT_EQ(s.rows().size(), 1u);
    EXPECT_EQ(s.rows()[0].amount, "130.00");
}

}  // namespace
