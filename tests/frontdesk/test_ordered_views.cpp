// The two read-only views of ordered lines: one occupancy's lines and their merge
// per dish, and the query of every unsettled line with its count and totals.
#include "BoardFixture.h"
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "frontdesk/ConsumptionQuery.h"
#include "frontdesk/Frm收银已点菜明细.h"
#include "frontdesk/Frm收银当前消费查询.h"
#include "frontdesk/Frm收银系统.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <map>
#include <tuple>

namespace {

// A line as another window wrote it; unset texts stay empty.
struct Line {
    QString name = "菜";
    double qty = 1, price = 10;
    QString unit = "份", category = "热菜";
    QVariant code{};  // 编号
    QVariant discount = 0, confirmed = 1;
    qint64 session = 41;
    QString tableNo = "5", dept = "大厅", handler{}, clerk = "王";
    double cost = 0;
    QVariant commission = 0;
    QString categoryCode = "C1";
};

qint64 add(const Line& l) {
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 编号, 折扣, 确认, 库编号, 台号, 部门, 经办人, 输入员, "
            "成本, 提成, 分类代码, 日期, 时间) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'2024-05-10','20:00:00')",
            {l.name, l.qty, l.price, l.unit, l.category, l.code, l.discount, l.confirmed, l.session, l.tableNo, l.dept,
             l.handler, l.clerk, l.cost, l.commission, l.categoryCode});
    return c->lastInsertId();
}

int storedWidth(const QString& key, const QString& slot) {
    return local()->scalar(QStringLiteral("SELECT \"%1\" FROM 收银显示宽度表 WHERE 内容=?").arg(slot), {key}).toInt();
}

void setWidths(const QString& key, const std::map<QString, int>& widths) {
    for (const auto& [slot, w] : widths)
        local()->exec(QStringLiteral("UPDATE 收银显示宽度表 SET \"%1\"=? WHERE 内容=?").arg(slot), {w, key});
}

int twipsWide(const QWidget* w) { return ui::PixelsToTwipsX(w->width()); }

QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

class ViewsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {Decimals, SessionId, CurDept, WorkDept, GridFontSize};
        Decimals = 2;
        SessionId = 41;
        CurDept = "大厅";
        WorkDept = "包房";
        GridFontSize = 9;
        menu()->exec("DELETE FROM 已点菜单表");
        menu()->exec("DELETE FROM 菜单分类");
    }
    void TearDown() override {
        for (const char* name : {"Frm收银已点菜明细", "Frm收银当前消费查询"}) UnregisterWindow(name);
        std::tie(Decimals, SessionId, CurDept, WorkDept, GridFontSize) = saved_;
        WindowTest::TearDown();
    }
    std::tuple<std::int16_t, std::int32_t, QString, QString, std::int16_t> saved_;
};

// ---- the ordered-items view

using OrderedItemsTest = ViewsTest;

std::unique_ptr<Frm收银已点菜明细> openView() {
    auto w = std::make_unique<Frm收银已点菜明细>();
    w->Form_Load();
    w->Layout();
    return w;
}

// Returns lower the merged figures, a gift counts at its full amount, another unit is another row,
// another occupancy's lines stay out.
TEST_F(OrderedItemsTest, MergedViewSumsEachDishUnitAndCategory) {
    add({.name = "可乐", .qty = 2, .price = 5, .unit = "罐", .category = "酒水"});
    add({.name = "可乐", .qty = -1, .price = 5, .unit = "罐", .category = "酒水"});
    add({.name = "果盘", .qty = 1, .price = 30, .unit = "份", .category = "水果", .discount = 3, .confirmed = 0});
    add({.name = "可乐", .qty = 1, .price = 8, .unit = "瓶", .category = "酒水"});
    add({.name = "可乐", .qty = 9, .price = 5, .unit = "罐", .category = "酒水", .session = 42});

    auto w = openView();
    w->Opt合并->click();
    ASSERT_TRUE(w->Opt合并->isChecked());
    EXPECT_FALSE(w->MSFlexGrid2->isHidden());
    EXPECT_TRUE(w->MSFlexGrid1->isHidden());
    const ui::FlexGrid* g = w->MSFlexGrid2;
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(QStringList({g->textMatrix(0, 1), g->textMatrix(0, 2), g->textMatrix(0, 3), g->textMatrix(0, 4),
                           g->textMatrix(0, 5)}),
              Frm收银已点菜明细::MergedColumns());
    // In ascending category (水果 before 酒水), then name and unit.
    EXPECT_EQ(column(g, 1), QStringList({"果盘", "可乐", "可乐"}));
    EXPECT_EQ(column(g, 3), QStringList({"份", "瓶", "罐"}));
    EXPECT_EQ(column(g, 2), QStringList({"1.00", "1.00", "1.00"}));
    EXPECT_EQ(column(g, 4), QStringList({"30.00", "8.00", "5.00"}));
}

// Detail rows by 编号, then as stored; the marks replace the texts of 确认 and 折扣.
TEST_F(OrderedItemsTest, DetailViewOrdersByCodeAndMarksEachLine) {
    add({.name = "A", .qty = 2, .price = 5, .discount = 0, .confirmed = 1});
    add({.name = "B", .code = "D2", .discount = 1, .confirmed = 0});
    add({.name = "C", .discount = 3, .confirmed = QVariant()});
    add({.name = "D", .code = "D1", .discount = QVariant(), .confirmed = 1});
    add({.name = "E", .code = "", .discount = 2, .confirmed = 1});

    auto w = openView();
    const ui::FlexGrid* g = w->MSFlexGrid1;
    ASSERT_EQ(g->cols(), 15);
    EXPECT_EQ(column(g, 1), QStringList({"A", "C", "E", "D", "B"}));
    EXPECT_EQ(g->textMatrix(1, 4), "5.00");
    EXPECT_EQ(g->textMatrix(1, 5), "10.00");
    const std::vector<std::pair<int, int>> marks{{1, 1}, {3, 2}, {2, 1}, {2, 1}, {2, 2}};  // 折扣, 确认 per row
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(g->textMatrix(r, 1).toStdString());
        const auto [discount, confirmed] = marks[std::size_t(r - 1)];
        EXPECT_EQ(g->cellPicture(r, 11).cacheKey(), BoardMark(discount).cacheKey());
        EXPECT_EQ(g->cellPicture(r, 10).cacheKey(), BoardMark(confirmed).cacheKey());
        EXPECT_EQ(g->textMatrix(r, 10), "");
        EXPECT_EQ(g->textMatrix(r, 11), "");
    }
    // Row 1 is marked across every column.
    EXPECT_EQ(g->row(), 1);
    for (int c = 1; c <= 14; ++c) EXPECT_TRUE(g->selectionModel()->isSelected(g->model()->index(1, c))) << c;
}

// No lines: headings only, no picture, and the grid still sized by the stored widths.
TEST_F(OrderedItemsTest, AnOccupancyWithoutLinesShowsHeadingsOnly) {
    add({.session = 42});
    auto w = openView();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->MSFlexGrid1->cols(), 15);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    EXPECT_EQ(w->MSFlexGrid2->cols(), 6);
    // 菜单明细 as shipped: 1800+700+600+1000+1000+1000+1300+1000+900+900+800+1500, the two marks, 500.
    const int mark = 5 * ui::PixelsToTwipsX(QFontMetrics(w->font()).horizontalAdvance('-'));
    EXPECT_EQ(w->detailWidth(), 12500 + 2 * mark + 500);
    EXPECT_NEAR(twipsWide(w->MSFlexGrid1), std::min(w->detailWidth(), twipsWide(w.get()) - 400), 15);
}

// Without its width row the detail grid shows only the two marks.
TEST_F(OrderedItemsTest, WithoutAWidthRowOnlyTheMarksShow) {
    add({});
    local()->exec("DELETE FROM 收银显示宽度表 WHERE 内容='菜单明细'");
    auto w = openView();
    for (int c = 0; c < w->MSFlexGrid1->cols(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(c) > 0, c == 10 || c == 11);
    }
}

// The grid's width and left edge against the window's, from the stored widths.
TEST_F(OrderedItemsTest, LayoutFitsTheGridToItsWidthsWithinTheWindow) {
    add({});
    const int shipped = openView()->detailWidth();  // about 13,500 twips
    struct Case {
        const char* what;
        int nameWidth;  // the 名称 slot; the others as shipped
        int window;     // twips asked for
        int width, left;  // of the grid; -1: W - 400, -2: centred, (W - total) / 2
    };
    const int wide = shipped + 4000, between = shipped + 300;
    for (const Case& c : {Case{"narrow window widened", 1800, 9000, -3, -3}, Case{"room to spare", 1800, wide, shipped, -2},
                          Case{"wider than the window", 5000, 14000, -1, 100},
                          Case{"between W - 400 and W", 1800, between, -1, -2}}) {
        SCOPED_TRACE(c.what);
        setWidths("菜单明细", {{"名称", c.nameWidth}});
        auto w = openView();
        w->resize(ui::TwipsToPixelsX(c.window), w->height());
        w->Layout();
        const int W = twipsWide(w.get()), total = w->detailWidth();
        if (c.width == -3) {
            EXPECT_NEAR(W, 12000, 15);
            continue;
        }
        EXPECT_NEAR(twipsWide(w->MSFlexGrid1), c.width == -1 ? W - 400 : c.width, 15);
        EXPECT_NEAR(ui::PixelsToTwipsX(w->MSFlexGrid1->x()), c.left == -2 ? (W - total) / 2 : c.left, 15);
    }
}

// A dragged width lives until the next layout; a double click or closing keeps it. 价格 and 金额
// share 单价, stored from 金额; 输入员 and 经办人 share 经办人, stored from 经办人.
TEST_F(OrderedItemsTest, WidthsAreStoredFromTheColumnsThatOwnTheirSlots) {
    add({});
    auto w = openView();
    w->MSFlexGrid1->setColWidthTwips(1, 2500);
    w->resize(w->width() + 20, w->height());
    w->Layout();
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(1), 1800);  // the stored width again

    w->MSFlexGrid1->setColWidthTwips(1, 2500);
    w->MSFlexGrid1->setColWidthTwips(4, 700);   // 价格
    w->MSFlexGrid1->setColWidthTwips(5, 1300);  // 金额
    w->MSFlexGrid1->setColWidthTwips(9, 400);   // 输入员
    w->MSFlexGrid1->setColWidthTwips(12, 950);  // 经办人
    w->MSFlexGrid1->setColWidthTwips(13, 650);  // 台号, in the 提成 slot
    w->Form_DblClick();
    EXPECT_EQ(storedWidth("菜单明细", "名称"), 2500);
    EXPECT_EQ(storedWidth("菜单明细", "单价"), 1300);
    EXPECT_EQ(storedWidth("菜单明细", "经办人"), 950);
    EXPECT_EQ(storedWidth("菜单明细", "提成"), 650);
    EXPECT_EQ(storedWidth("菜单明细", "台号"), 0);  // a slot the window does not use stays
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(4), 1300);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(9), 950);
    // The merged view was never shown: its row stays as it was.
    EXPECT_EQ(storedWidth("菜单明细统计", "名称"), 1800);
}

// The merged view stores its widths once shown; Esc in either grid closes as 返回 does.
TEST_F(OrderedItemsTest, EscapeInTheMergedGridStoresAndCloses) {
    add({});
    auto w = openView();
    ASSERT_TRUE(ui::ShowActive(w.get()));
    w->Opt合并->click();
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(1), 1800);
    w->MSFlexGrid2->setColWidthTwips(1, 2200);
    w->MSFlexGrid2->setColWidthTwips(4, 1400);
    w->Opt明细->click();  // a view switch restores what was stored
    w->Opt合并->click();
    EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(1), 1800);
    w->MSFlexGrid2->setColWidthTwips(4, 1400);
    ui::PressKey(w->MSFlexGrid2, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(storedWidth("菜单明细统计", "单价"), 1400);
    EXPECT_EQ(storedWidth("菜单明细统计", "名称"), 1800);
    EXPECT_EQ(storedWidth("菜单明细", "名称"), 1800);
}

// A view switch reads the lines again.
TEST_F(OrderedItemsTest, ViewSwitchReadsTheLinesAgain) {
    add({.name = "可乐"});
    auto w = openView();
    add({.name = "雪碧"});
    EXPECT_EQ(w->MSFlexGrid1->rows(), 2);
    w->Opt合并->click();
    EXPECT_EQ(w->MSFlexGrid2->rows(), 3);
    w->Opt明细->click();
    EXPECT_EQ(column(w->MSFlexGrid1, 1), QStringList({"可乐", "雪碧"}));
}

}  // namespace

using board_test::Board;
using board_test::BoardTest;

// The board's 明细 opens the view by its class name for the selected table's occupancy.
TEST_F(BoardTest, DetailsButtonOpensTheOrderedItemsOfTheTable) {
    const qint64 id = addTable("8", "满");
    set(id, "库编号", 7);
    addLine(7, 2, 30, true, 0);
    addLine(7, 1, 20, false, 3);
    addLine(8, 1, 99, true, 0);
    RegisterAreaWindows();
    Board& w = load();
    select(w, "8");
    QStringList shown;
    ui::OnModal("Frm收银已点菜明细", [&](QDialog* d) {
        auto* v = static_cast<Frm收银已点菜明细*>(d);
        shown = column(v->MSFlexGrid1, 5);
        ui::PressKey(v->MSFlexGrid1, Qt::Key_Escape);
    });
    w.SmartNetXpButton明细_Click();
    EXPECT_EQ(shown, QStringList({"60", "20"}));  // Decimals 0 on the board
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    UnregisterWindow("Frm收银已点菜明细");
}

namespace {

// ---- the current consumption query

class ConsumptionTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        auto cash = db::Connection::open(CashDbPath());
        cash->exec("DELETE FROM 部门表");
        for (const char* d : {"大厅", "包房"}) cash->exec("INSERT INTO 部门表 (部门, 后缀) VALUES (?, '台')", {d});
        auto car = db::Connection::open(CarDbPath());
        car->exec("DELETE FROM 员工档案");
        for (const char* n : {"王", "李"}) car->exec("INSERT INTO 员工档案 (姓名) VALUES (?)", {n});
        for (auto [parent, key, name] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"", "C1", "热菜"}, {"C1", "C1-1", "炒菜"}, {"C1-1", "C1-1-2", "小炒"}, {"", "C10", "酒水"},
                 {"C10", "C10-1", "啤酒"}, {"", "C2", "凉菜"}})
            menu()->exec("INSERT INTO 菜单分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, name});
    }
    void TearDown() override {
        w_.reset();
        ViewsTest::TearDown();
    }
    Frm收银当前消费查询& open() {
        w_ = std::make_unique<Frm收银当前消费查询>();
        w_->Form_Load();
        w_->Layout();
        return *w_;
    }
    Frm收银当前消费查询& openShown() {
        open();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    static QStringList panels(Frm收银当前消费查询& w) {
        return {w.statusBar()->panelText(2), w.statusBar()->panelText(4), w.statusBar()->panelText(6),
                w.statusBar()->panelText(8)};
    }
    std::unique_ptr<Frm收银当前消费查询> w_;
};

QStringList names(const db::Recordset& rs) {
    QStringList out;
    const int k = rs.fieldIndex("名称");
    for (const auto& row : rs.rows()) out << row[std::size_t(k)].toString();
    return out;
}

TEST_F(ConsumptionTest, CountAndTotalsOfTheListedLines) {
    add({.qty = 2, .price = 30, .cost = 12, .commission = 5});
    Frm收银当前消费查询& w = open();
    EXPECT_EQ(panels(w), QStringList({"1", "60.00", "24.00", "3.00"}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 4), "30.00");

    // A gift and an unconfirmed line count in full; a return lowers every total.
    add({.qty = 1, .price = 20, .discount = 3, .confirmed = 0, .cost = 8, .commission = QVariant()});
    add({.qty = -1, .price = 30, .cost = 12, .commission = 5});
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(panels(w), QStringList({"3", "50.00", "20.00", "1.50"}));

    w.Text1->setText("无此菜");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(panels(w), QStringList({"0", "0.00", "0.00", "0.00"}));
}

TEST_F(ConsumptionTest, CommissionIsAWholePercentHalvesToEven) {
    struct Case {
        double qty, price;
        QVariant percent;
        double commission;
    };
    for (const Case& c : {Case{2, 30, 5, 3}, Case{2, 30, QVariant(), 0}, Case{1, 100, 2.5, 2}, Case{1, 100, 3.5, 4},
                          Case{-1, 30, 5, -1.5}}) {
        SCOPED_TRACE(c.percent.toString().toStdString());
        EXPECT_DOUBLE_EQ(LineCommission(c.qty, c.price, c.percent), c.commission);
    }
}

// More lines than two pages, of three departments and percents whole, half, empty and fractional:
// the count and totals shown equal those of every line the statement lists, and a line far down,
// read first, shows what the statement gives for it.
TEST_F(ConsumptionTest, APagedListShowsTheStatementsRowsAndTheTotalsOfThemAll) {
    constexpr int kMany = 450;
    {
        auto c = menu();
        db::Transaction t(*c);
        const QVariant percents[] = {5, 2.5, QVariant(), 3.5, 0, 12};
        for (int i = 0; i < kMany; ++i)
            c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 成本, 提成, 部门, 台号, 经办人, 分类代码) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, '王', ?)",
                    {QString("菜%1").arg(i), i % 7 == 0 ? -1 : 1 + i % 3, 10 + (i * 13) % 40 * 0.25, (i % 5) * 1.5,
                     percents[i % 6], i % 3 ? "大厅" : "包房", QString::number(i % 20), i % 2 ? "C1-1" : "C2"});
        t.commit();
    }
    struct Case {
        const char* what;
        std::function<void(Frm收银当前消费查询&)> narrow;
    };
    for (const Case& k : std::initializer_list<Case>{
             {"opening", [](Frm收银当前消费查询&) {}},
             {"every department", [](Frm收银当前消费查询& w) { w.SmartNetXpButton清空_Click(); }},
             {"category", [](Frm收银当前消费查询& w) {
                  w.SmartNetXpButton清空_Click();
                  w.TreeView1->selectKey("C1-1");
                  w.TreeView1_Click();
              }}}) {
        SCOPED_TRACE(k.what);
        Frm收银当前消费查询& w = open();
        k.narrow(w);
        auto c = menu();
        db::Params params;
        const db::Rows all = c->query(ConsumptionSql(w.filter(), params), params);
        const ConsumptionTotals want = TotalConsumption(QueryConsumption(c, w.filter()));
        ASSERT_GT(int(all.size()), 200);
        EXPECT_EQ(w.MSFlexGrid1->rows(), int(all.size()) + 1);
        EXPECT_EQ(panels(w), QStringList({QString::number(all.size()), FormatAmount(want.amount), FormatAmount(want.cost),
                                          FormatAmount(want.commission)}));
        EXPECT_EQ(w.MSFlexGrid1->pageReads(), 1);
        const int far = int(all.size()) - 3;
        for (int col = 1; col <= int(OrderedLineColumns().size()); ++col) {
            const QVariant v = all.rows[std::size_t(far - 1)][std::size_t(col - 1)];
            const QString shown = col == 4 ? FormatAmount(v.toDouble()) : ui::FlexGrid::valueText(v);
            EXPECT_EQ(w.MSFlexGrid1->textMatrix(far, col), shown) << OrderedLineColumns()[col - 1].toStdString();
        }
        EXPECT_EQ(w.MSFlexGrid1->pageReads(), 2);  // the far line's page, without the ones before it
        EXPECT_EQ(column(w.MSFlexGrid1, 1).size(), qsizetype(all.size()));
        for (int r = 1; r <= int(all.size()); r += 97)
            EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 1), all.rows[std::size_t(r - 1)][0].toString());
    }
}

// Each filter as typed, its value bound: no character of it is a pattern or a quote.
TEST_F(ConsumptionTest, FiltersSelectTheLinesAsTyped) {
    add({.name = "宫保鸡丁", .tableNo = "8", .categoryCode = "C1"});
    add({.name = "鸡汤", .tableNo = "18", .categoryCode = "C1-1"});
    add({.name = "炒鸡蛋", .tableNo = "8A", .categoryCode = "C1-1-2"});
    add({.name = "啤酒", .tableNo = "8", .dept = "包房", .handler = "李", .categoryCode = "C10"});
    add({.name = "黑啤", .tableNo = "9", .handler = "王", .categoryCode = "C10-1"});
    add({.name = "100%果汁", .tableNo = "9", .categoryCode = "C2"});
    add({.name = "O'Neil 酒", .tableNo = "9", .categoryCode = "C2"});
    add({.name = "拍 黄瓜", .tableNo = "9", .categoryCode = "C2"});
    auto db = menu();
    struct Case {
        ConsumptionFilter f;
        QStringList listed;
    };
    const QStringList all{"宫保鸡丁", "鸡汤", "炒鸡蛋", "啤酒", "黑啤", "100%果汁", "O'Neil 酒", "拍 黄瓜"};
    for (const Case& c : std::initializer_list<Case>{
             {{}, all},
             {{.name = "鸡"}, {"宫保鸡丁", "鸡汤", "炒鸡蛋"}},
             {{.name = "%"}, {"100%果汁"}},
             {{.name = "_"}, {}},
             {{.name = "'"}, {"O'Neil 酒"}},
             {{.name = " "}, {"O'Neil 酒", "拍 黄瓜"}},
             {{.tableNo = "8"}, {"宫保鸡丁", "啤酒"}},
             {{.tableNo = " 8"}, {}},
             {{.dept = "包房"}, {"啤酒"}},
             {{.handler = "王"}, {"黑啤"}},
             {{.categoryKey = "C1"}, {"宫保鸡丁", "鸡汤", "炒鸡蛋"}},
             {{.categoryKey = "C1-1"}, {"鸡汤", "炒鸡蛋"}},
             {{.categoryKey = "C10"}, {"啤酒", "黑啤"}},
             {{.tableNo = "8", .categoryKey = "C1"}, {"宫保鸡丁"}},
         }) {
        SCOPED_TRACE(c.listed.join(',').toStdString());
        EXPECT_EQ(names(QueryConsumption(db, c.f)), c.listed);
    }
}

// Opening lists the current department; 清空 lists every department, keeping the category.
TEST_F(ConsumptionTest, OpensOnTheCurrentDepartmentAndClearsToAll) {
    add({.name = "厅1", .categoryCode = "C2"});
    add({.name = "房1", .dept = "包房", .categoryCode = "C2"});
    add({.name = "房2", .dept = "包房", .categoryCode = "C1-1"});
    Frm收银当前消费查询& w = open();
    EXPECT_EQ(w.DBCombo1->text(), "大厅");
    EXPECT_EQ(WorkDept, "大厅");
    EXPECT_EQ(w.DBCombo1->count(), 2);
    EXPECT_EQ(w.DBCombo2->count(), 2);
    EXPECT_EQ(w.DBCombo2->text(), "");
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"厅1"}));

    // The first node, C1 with children of its own, stands for every category.
    ASSERT_EQ(w.TreeView1->nodeCount(), 6);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1");
    w.TreeView1->selectKey("C2");
    w.TreeView1_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"厅1"}));
    w.Text1->setText("x");
    w.Text2->setText("y");
    w.DBCombo2->setText("王");
    w.SmartNetXpButton清空_Click();
    for (QString t : {w.Text1->text(), w.Text2->text(), w.DBCombo1->text(), w.DBCombo2->text()}) EXPECT_EQ(t, "");
    EXPECT_EQ(w.TreeView1->selectedKey(), "C2");
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"厅1", "房1"}));
    w.TreeView1->selectIndex(1);
    w.TreeView1_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"厅1", "房1", "房2"}));
    // Grid columns by the record's positions: 台号 in 10, 经办人 in 19.
    EXPECT_EQ(w.MSFlexGrid1->cols(), 27);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 10), "台号");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 19), "经办人");
}

// The keys of the fields: Delete empties its box without a query, Enter in the handler box
// queries, Enter in the grid goes to the name box, Up and F3 there do nothing.
TEST_F(ConsumptionTest, FieldKeys) {
    add({.name = "厅1"});
    Frm收银当前消费查询& w = openShown();
    EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
    EXPECT_EQ(w.statusBar()->panelText(9), "回车:查询编辑     ESC:返回");
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_TRUE(w.Text1->hasFocus());
    EXPECT_EQ(w.statusBar()->panelText(9), "回车:下一项     F2:切换窗口");
    ui::PressKey(w.Text1, Qt::Key_Up);
    ui::PressKey(w.Text1, Qt::Key_F3);
    EXPECT_TRUE(w.Text1->hasFocus());
    ui::PressKey(w.Text1, Qt::Key_Down);
    EXPECT_TRUE(w.Text2->hasFocus());
    ui::PressKey(w.Text2, Qt::Key_Return);
    EXPECT_TRUE(w.DBCombo1->hasFocus());

    add({.name = "房1", .dept = "包房"});
    ui::PressKey(w.DBCombo1, Qt::Key_Delete);
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(w.statusBar()->panelText(2), "1");  // no query yet
    ui::PressKey(w.DBCombo1, Qt::Key_Return);
    EXPECT_TRUE(w.DBCombo2->hasFocus());
    w.DBCombo2->setText("王");
    ui::PressKey(w.DBCombo2, Qt::Key_Delete);
    EXPECT_EQ(w.DBCombo2->text(), "");
    EXPECT_EQ(w.DBCombo1->text(), "");
    ui::PressKey(w.DBCombo2, Qt::Key_Return);
    EXPECT_EQ(w.statusBar()->panelText(2), "2");
    EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    ui::PressKey(w.Text1, Qt::Key_F2);
    EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
}

// 输入员 and 经办人 share one slot, stored from 经办人: a widened 输入员 is not kept. Esc in the
// grid stores and closes.
TEST_F(ConsumptionTest, EscapeStoresTheHandlerColumnsWidthForBothPersonColumns) {
    add({});
    Frm收银当前消费查询& w = openShown();
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(9), 900);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(19), 900);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(11), 0);
    w.MSFlexGrid1->setColWidthTwips(9, 2000);
    w.MSFlexGrid1->setColWidthTwips(19, 1100);
    w.MSFlexGrid1->setColWidthTwips(2, 2100);
    w.MSFlexGrid1->setFocus();
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(storedWidth("当前销售菜单查询", "经办人"), 1100);
    EXPECT_EQ(storedWidth("当前销售菜单查询", "名称"), 2100);
    Frm收银当前消费查询& again = open();
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(9), 1100);
    EXPECT_EQ(again.MSFlexGrid1->colWidthTwips(19), 1100);
}

// The main window's 菜品销售 opens the window by its class name; its first layout runs the query.
TEST_F(ConsumptionTest, OpensByClassNameWithTheFirstQueryRun) {
    add({.name = "厅1"});
    add({.name = "房1", .dept = "包房"});
    RegisterAreaWindows();
    QStringList listed;
    ui::OnModal("Frm收银当前消费查询", [&](QDialog* d) {
        auto* w = static_cast<Frm收银当前消费查询*>(d);
        listed = column(w->MSFlexGrid1, 2);
        EXPECT_GE(twipsWide(w), 12000 - 15);
        w->SmartNetXpButton退出_Click();
    });
    EXPECT_TRUE(OpenWindow("Frm收银当前消费查询", "菜品销售"));
    EXPECT_EQ(listed, QStringList({"厅1"}));
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

}  // namespace
