// The stock category statistics: what counts (positive quantities only, the subtree, the
// warehouse), the totals and their rounding, the chart views, the remembered tree node and
// the layout.
#include "goods/GoodsFixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/Frm库存分类统计.h"
#include "stock/StockReports.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using stock::StockGrouping;

const QString kNodeKey = QStringLiteral("库存分类统计分类");

QStringList texts(const db::Rows& r) {
    QStringList out;
    for (const auto& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << ValueText(v);
        out << cells.join('|');
    }
    return out;
}

QStringList gridRows(const ui::FlexGrid* g) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->cols(); ++c) cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

class StockStatisticsTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('分仓')");
        // Below the shipped first node C1, which stands for all goods.
        category("", "C2", "油品");
        category("C2", "C2-0001", "机油");
        category("", "C20", "配件");
    }
    void TearDown() override {
        w_.reset();
        GoodsTest::TearDown();
    }
    // A stock row of a category with its quantity (none: empty) and value.
    void holding(const QString& warehouse, const QString& key, const QString& name, std::optional<double> qty,
               double amount) {
        AddStockRow({{"编码", "A"}, {"名称", "x"}, {"仓库", warehouse}, {"分类", name}, {"分类代码", key},
                     {"数量", qty ? QVariant(*qty) : QVariant()}, {"金额", amount}});
    }
    Frm库存分类统计& open() {
        w_ = std::make_unique<Frm库存分类统计>();
        w_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w_.get()));  // the first layout runs the statistics
        return *w_;
    }
    db::Rows stats(StockGrouping by, const QString& key = {}, const QString& warehouse = {}) {
        return stock::StockStats(*car(), {by, key, warehouse});
    }
    std::unique_ptr<Frm库存分类统计> w_;
};

TEST_F(StockStatisticsTest, OnlyPositiveQuantitiesCountInTheirSubtreeAndWarehouse) {
    holding("总仓", "C2", "油品", 2, 20);
    holding("总仓", "C2-0001", "机油", 3, 30);
    holding("分仓", "C2-0001", "机油", 4, 40);
    holding("分仓", "C20", "配件", 5, 50);
    // Never counted, whatever their value.
    holding("总仓", "C2", "油品", 0, 1000);
    holding("总仓", "C2-0001", "机油", -3, 1000);
    holding("分仓", "C20", "配件", std::nullopt, 1000);

    EXPECT_EQ(texts(stats(StockGrouping::Warehouse)), (QStringList{"分仓|9|90.00", "总仓|5|50.00"}));
    // C2 counts C2 and C2-0001, not C20.
    EXPECT_EQ(texts(stats(StockGrouping::Warehouse, "C2")), (QStringList{"分仓|4|40.00", "总仓|5|50.00"}));
    EXPECT_EQ(texts(stats(StockGrouping::Warehouse, "C20")), QStringList{"分仓|5|50.00"});
    EXPECT_EQ(texts(stats(StockGrouping::Category)), (QStringList{"机油|7|70.00", "油品|2|20.00", "配件|5|50.00"}));
    // By category, a warehouse chosen: only its rows; the tree plays no part.
    EXPECT_EQ(texts(stats(StockGrouping::Category, "C20", "总仓")), (QStringList{"机油|3|30.00", "油品|2|20.00"}));
    // A quote is a name like any other.
    EXPECT_TRUE(stats(StockGrouping::Category, {}, "总'仓").empty());
}

// The totals come from the stock index, per warehouse by way of each category's totals: they are
// those of the stock rows summed one by one; a warehouse under several categories, its name's
// letter case aside, is one group, and an empty value adds nothing.
TEST_F(StockStatisticsTest, TotalsFromTheIndexAreThoseOfTheRowsSummedOneByOne) {
    const struct {
        const char *warehouse, *key, *name;
        double qty, amount;
    } rows[] = {
        {"总仓", "C2", "油品", 2, 20.25},  {"总仓", "C2-0001", "机油", 3, 30}, {"总仓", "C20", "配件", 1.5, 0},
        {"分仓", "C2-0001", "机油", 4, 40.1}, {"分仓", "C20", "配件", 5, 50},   {"A仓", "C2", "油品", 1, 1},
        {"a仓", "C2-0001", "机油", 2, 2},     {"a仓", "C20", "配件", 4, 4},     {"总仓", "C2", "油品", 0, 1000},
        {"分仓", "C20", "配件", -1, 1000},
    };
    for (const auto& r : rows) holding(r.warehouse, r.key, r.name, r.qty, r.amount);
    AddStockRow({{"编码", "B"}, {"仓库", "分仓"}, {"分类", "机油"}, {"分类代码", "C2-0001"}, {"数量", 6}});

    const auto caseBlind = [](QStringList rows) {
        for (QString& r : rows) r = r.toLower();
        return rows;
    };
    EXPECT_EQ(caseBlind(texts(stats(StockGrouping::Warehouse))),
              (QStringList{"a仓|7|7.00", "分仓|15|90.10", "总仓|6.5|50.25"}));
    const struct {
        StockGrouping by;
        QString key, warehouse, group, condition;
        db::Params params;
    } cases[] = {
        {StockGrouping::Warehouse, {}, {}, "仓库", {}, {}},
        {StockGrouping::Warehouse, "C2", {}, "仓库", "AND (分类代码 = 'C2' OR 分类代码 LIKE 'C2-%')", {}},
        {StockGrouping::Warehouse, "C20", {}, "仓库", "AND 分类代码 = 'C20'", {}},
        {StockGrouping::Category, {}, {}, "分类", {}, {}},
        {StockGrouping::Category, {}, "A仓", "分类", "AND 仓库 = ?", {"A仓"}},
        {StockGrouping::Category, {}, "分仓", "分类", "AND 仓库 = ?", {"分仓"}},
    };
    for (const auto& c : cases) {
        const db::Rows one = car()->query(
            QStringLiteral("SELECT %1, sum(数量), %2 FROM 库存表 NOT INDEXED WHERE 数量 > 0 %3 GROUP BY %1")
                .arg(c.group, Amount(QStringLiteral("sum(金额)")), c.condition),
            c.params);
        EXPECT_EQ(caseBlind(texts(stats(c.by, c.key, c.warehouse))), caseBlind(texts(one)))
            << c.key.toStdString() << c.warehouse.toStdString();
    }
    // Each statement reads the index alone, per category without a sort.
    for (const auto& c : cases) {
        const ReportQuery q = stock::StockStatsQuery({c.by, c.key, c.warehouse});
        QStringList plan;
        for (const auto& r : car()->query("EXPLAIN QUERY PLAN " + q.sql(), q.params()).rows) plan << r.back().toString();
        const QString all = plan.join(u'\n');
        EXPECT_TRUE(all.contains("SCAN 库存表 USING COVERING INDEX 库存表_分类统计")) << all.toStdString();
        if (c.by == StockGrouping::Category) {
            EXPECT_FALSE(all.contains("TEMP B-TREE")) << all.toStdString();
        }
    }
}

TEST_F(StockStatisticsTest, TheWindowGroupsByTheOptionsAndTotalsTheGroups) {
    holding("总仓", "C2", "油品", 2, 20.5);
    holding("分仓", "C2-0001", "机油", 4, 40);
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), "库存分类统计");
    EXPECT_TRUE(w.Opt按仓库分类统计->isChecked() && w.Opt表格->isChecked() && w.Opt数量->isChecked());
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(gridRows(g), (QStringList{"分仓|4|40.00", "总仓|2|20.50"}));
    EXPECT_EQ(g->textMatrix(0, 1), "仓库");
    EXPECT_EQ(g->textMatrix(0, 2), "合计数量");
    EXPECT_EQ(g->textMatrix(0, 3), "占用金额");
    EXPECT_EQ(g->colWidthTwips(0), 0);
    EXPECT_EQ(g->colWidthTwips(1), 2500);
    EXPECT_EQ(w.statusBar()->panelText(1), "总数量");
    EXPECT_EQ(w.statusBar()->panelText(2), "6");
    EXPECT_EQ(w.statusBar()->panelText(3), "总金额");
    EXPECT_EQ(w.statusBar()->panelText(4), "60.50");
    // While grouping by warehouse the warehouse box cannot be used.
    EXPECT_FALSE(w.Frame3->isEnabled());
    EXPECT_FALSE(w.DBCombo1->isEnabled());

    w.Opt按商品分类统计->click();
    EXPECT_TRUE(w.Frame3->isEnabled());
    EXPECT_EQ(g->textMatrix(0, 1), "分类");
    EXPECT_EQ(gridRows(g), (QStringList{"机油|4|40.00", "油品|2|20.50"}));
    w.DBCombo1->setText("总仓");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(gridRows(g), QStringList{"油品|2|20.50"});
    // Delete empties the box without a query; the next one covers every warehouse.
    w.DBCombo1->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.DBCombo1, &del);
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(gridRows(g), QStringList{"油品|2|20.50"});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.DBCombo1, &enter);
    EXPECT_EQ(gridRows(g).size(), 2);
}

TEST_F(StockStatisticsTest, TotalsRoundAsShown) {
    struct Case {
        int decimals;
        std::vector<std::pair<double, double>> groups;  // quantity, value
        QStringList cells;                              // 合计数量|占用金额 per group
        QString quantity, value;                        // panels 2 and 4
    } cases[] = {
        // Each value rounds as shown, the total is the sum of what is shown.
        {0, {{1, 1.4}, {1, 1.4}}, {"1|1", "1|1"}, "2", "2"},
        // The quantities' exact sum: two halves make 1.
        {2, {{0.5, 1}, {0.5, 1}}, {"0.5|1.00", "0.5|1.00"}, "1", "2.00"},
        {2, {{2.5, 0}, {0.25, 0}}, {"2.5|0.00", "0.25|0.00"}, "3", "0.00"},
    };
    for (const Case& c : cases) {
        Decimals = c.decimals;
        car()->exec("DELETE FROM 库存表");
        int n = 0;
        for (auto [qty, value] : c.groups) holding(QStringLiteral("仓%1").arg(++n), "C2", "油品", qty, value);
        auto& w = open();
        QStringList cells;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r)
            cells << w.MSFlexGrid1->textMatrix(r, 2) + '|' + w.MSFlexGrid1->textMatrix(r, 3);
        EXPECT_EQ(cells, c.cells) << c.decimals;
        EXPECT_EQ(w.statusBar()->panelText(2), c.quantity) << c.decimals;
        EXPECT_EQ(w.statusBar()->panelText(4), c.value) << c.decimals;
    }
}

TEST_F(StockStatisticsTest, ChartsPlotTheChosenMeasureAndAnEmptyResultIsOneBarOfNothing) {
    auto& w = open();
    // Nothing in stock: the header only, one unlabelled bar of 0, the quantity panel empty.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_EQ(w.MSChart1->categories(), QStringList{QString()});
    EXPECT_EQ(w.statusBar()->panelText(2), "");
    EXPECT_EQ(w.statusBar()->panelText(4), "0.00");

    holding("总仓", "C2", "油品", 2, 30);
    holding("分仓", "C2", "油品", 5, 10);
    EXPECT_FALSE(w.Frame5->isEnabled());
    w.Opt直方图->click();
    EXPECT_FALSE(w.MSFlexGrid1->isVisible());
    EXPECT_TRUE(w.MSChart1->isVisible());
    EXPECT_TRUE(w.Frame5->isEnabled());
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Bar);
    EXPECT_FALSE(w.MSChart1->legendVisible());
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"分仓", "总仓"}));
    // The chart stands beside the tree in the grid's place.
    EXPECT_EQ(w.MSChart1->x(), ui::TwipsToPixelsX(120 + 2500 + 200));
    EXPECT_EQ(w.MSChart1->height(), w.TreeView1->height());

    w.Opt饼图->click();
    EXPECT_EQ(w.MSChart1->kind(), ui::Chart::Kind::Pie);
    EXPECT_TRUE(w.MSChart1->legendVisible());
    w.Opt金额->click();
    EXPECT_EQ(w.MSChart1->categories(), (QStringList{"分仓", "总仓"}));

    w.Opt表格->click();
    EXPECT_TRUE(w.MSFlexGrid1->isVisible());
    EXPECT_FALSE(w.MSChart1->isVisible());
    EXPECT_FALSE(w.Frame5->isEnabled());
}

TEST_F(StockStatisticsTest, TheTreeNodeIsRememberedByPositionOnlyThroughReturn) {
    holding("总仓", "C2", "油品", 2, 20);
    holding("分仓", "C20", "配件", 5, 50);
    SetStateInt(kNodeKey, 4);  // C20: C1, C2, C2-0001, C20 in key order
    auto& w = open();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C20");
    EXPECT_EQ(gridRows(w.MSFlexGrid1), QStringList{"分仓|5|50.00"});

    // The arrows select without a query; Enter runs it.
    w.TreeView1->setFocus();
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent up(t, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(w.TreeView1, &up);
    }
    EXPECT_NE(w.TreeView1->selectedKey(), "C20");
    EXPECT_EQ(gridRows(w.MSFlexGrid1), QStringList{"分仓|5|50.00"});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.TreeView1, &enter);
    EXPECT_EQ(gridRows(w.MSFlexGrid1), texts(stock::StockStats(*car(), w.filter())));
    EXPECT_NE(gridRows(w.MSFlexGrid1), QStringList{"分仓|5|50.00"});

    // A measure keeps the node chosen; a view lays out again and goes back to the remembered one.
    w.TreeView1->selectKey("C2");
    w.SetSQL();
    w.Opt金额->click();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C2");
    w.Opt直方图->click();
    EXPECT_EQ(w.TreeView1->selectedKey(), "C20");

    // The close box keeps what was remembered; 返回 stores the node's position.
    w.TreeView1->selectKey("C2");
    w.reject();
    EXPECT_EQ(GetStateInt(kNodeKey), 4);
    auto& again = open();
    again.TreeView1->selectKey("C2");
    again.SmartNetXpButton返回_Click();
    EXPECT_EQ(GetStateInt(kNodeKey), 2);
    EXPECT_FALSE(again.isVisible());

    // A position naming no node selects none: every category counts.
    SetStateInt(kNodeKey, 99);
    auto& third = open();
    EXPECT_EQ(gridRows(third.MSFlexGrid1).size(), 2);
}

TEST_F(StockStatisticsTest, EscInTheGridReturnsAndAWideWindowPutsTheViewsBesideTheMeasures) {
    auto& w = open();
    const QPoint designed = w.Frame4->pos();
    w.resize(ui::TwipsToPixelsX(15600), w.height());
    EXPECT_EQ(w.Frame4->y(), w.Frame5->y());
    EXPECT_EQ(w.Frame4->x(), w.Frame5->geometry().right() + 1 + ui::TwipsToPixelsX(100));
    EXPECT_EQ(w.Frame2->width(), ui::TwipsToPixelsX(15600 - 130));
    w.resize(ui::TwipsToPixelsX(12000), w.height());
    EXPECT_EQ(w.Frame4->pos(), designed);
    EXPECT_EQ(w.MSFlexGrid1->height(), ui::TwipsToPixelsY(ui::PixelsToTwipsY(w.height()) - 1960 - 1000));

    w.TreeView1->selectKey("C2-0001");
    w.MSFlexGrid1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.MSFlexGrid1, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetStateInt(kNodeKey), 3);
}

TEST_F(StockStatisticsTest, AFailingQueryIsToldAndShowsNothing) {
    ExpectDbErrors();
    holding("总仓", "C2", "油品", 2, 20);
    Decimals = 5;  // no amount form: the statement cannot be built
    auto& w = open();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(w.statusBar()->panelText(2), "");
}

TEST_F(StockStatisticsTest, TheWindowIsOpenedByItsName) {
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm库存分类统计", [&](QDialog* d) {
        shown = true;
        d->reject();
    });
    OpenWindow("Frm库存分类统计", "库存统计");
    EXPECT_TRUE(shown);
}

}  // namespace
