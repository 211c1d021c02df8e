// The shortage and overstock lists and the shortage printout: which rows are beyond their
// limit, the boxes' filters, the grid's captions, widths and sorts, the window's size, the
// printout's pages, headings, widths and border, and its two buttons.
#include "goods/GoodsFixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm常用数据宽度.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/Frm库存商品缺货表.h"
#include "stock/Frm库存商品缺货表打印.h"
#include "stock/Frm库存商品超储表.h"
#include "stock/StockReports.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>

namespace {

using stock::LimitFilter;
using stock::LimitKind;

// Reads one grid column as displayed, starting at row 1 because row 0 holds the captions. The
// result follows the grid's current sort, and a grid with just its header row gives an empty list.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// Owns at most one list window at a time in list_, and sends printing to a temporary folder so
// that a test can count the files it produced.
class LimitListTest : public goods_test::GoodsTest {
protected:
    // The base fixture goes first because the INSERT needs its database. ShopName is a shared
    // variable that becomes part of the printed title, so each test starts with it empty.
    void SetUp() override {
        GoodsTest::SetUp();
        ShopName.clear();
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('分仓')");
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
    }
    // Undoes the shared state before the members go: the print folder setting is dropped while
    // prints_ still exists, since QTemporaryDir deletes its directory on destruction. The window
    // is destroyed before the base fixture is torn down.
    void TearDown() override {
        print::SetPrintFolder({});
        UnregisterWindow("Frm选择库存名称");
        ui::ClearModalDrivers();
        list_.reset();
        ShopName.clear();
        GoodsTest::TearDown();
    }
    // A stock row with its limits; an empty optional stands for an empty field.
    void row(const QString& code, const QString& name, const QString& warehouse, std::optional<double> qty,
             std::optional<double> low, std::optional<double> high = 0) {
        // An invalid QVariant is bound as a null field, which the tests must tell apart from a
        // stored 0.
        const auto v = [](std::optional<double> d) { return d ? QVariant(*d) : QVariant(); };
        AddStockRow({{"编码", code}, {"型号", "型"}, {"名称", name}, {"规格", "规"}, {"单位", "个"}, {"仓库", warehouse},
                     {"数量", v(qty)}, {"下限", v(low)}, {"上限", v(high)}});
    }
    // Leaves four rows short (A1, AB1 and B1 twice) and one over (C1). The remaining rows sit on a
    // boundary or lack a figure. Tests rely on these totals, for example rows() == 5 for the
    // header plus four shortages, so a row added here changes their expectations.
    void fill() {
        row("A1", "机油", "总仓", 3, 10);               // short by 7
        row("A2", "刹车片", "总仓", 10, 10);            // at its limit
        row("A3", "滤芯", "总仓", -5, 0);               // no lower limit
        row("A4", "雨刮", "总仓", std::nullopt, 5);     // no quantity
        row("A5", "灯泡", "总仓", 2, std::nullopt);     // no lower limit
        row("B1", "火花塞", "总仓", 1, 4);              // short in two warehouses
        row("B1", "火花塞", "分仓", 0, 4);
        row("AB1", "O'Ring", "分仓", 1, 2);
        row("C1", "机油滤", "总仓", 8, 0, 5);           // over by 3
        row("C2", "皮带", "总仓", 5, 0, 5);             // at its upper limit
        row("C3", "螺丝", "总仓", 100, 0, 0);           // no upper limit
    }
    // Runs the query without a window and reduces each row to code@warehouse (columns 0 and 4),
    // which keeps the two B1 rows apart.
    QStringList codes(LimitKind kind, const LimitFilter& f = {}) {
        QStringList out;
        for (const QStringList& r : stock::RowTexts(stock::LimitRows(*car(), kind, f))) out << r[0] + '@' + r[4];
        return out;
    }
    // Loads the form before showing it, then hands it to list_. That assignment destroys the
    // previously opened window, so a reference from an earlier call must not be used after the
    // next one.
    template <class W>
    W& open() {
        auto w = std::make_unique<W>();
        w->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w.get()));
        W& ref = *w;
        list_ = std::move(w);
        return ref;
    }
    QStringList printed() const { return QDir(prints_.path()).entryList(QDir::Files, QDir::Name); }
    // Held by the base type so that either the shortage or the overstock window fits.
    std::unique_ptr<LimitListWindow> list_;
    QTemporaryDir prints_;
};

TEST_F(LimitListTest, OnlyRowsBeyondALimitAboveZeroAreListedNarrowedByTheBoxes) {
    fill();
    struct Case {
        LimitKind kind;
        LimitFilter f;
        QStringList want;
    } cases[] = {
        {LimitKind::Shortage, {}, {"A1@总仓", "AB1@分仓", "B1@总仓", "B1@分仓"}},
        {LimitKind::Shortage, {.name = "机油"}, {"A1@总仓"}},            // contains
        {LimitKind::Shortage, {.name = "花"}, {"B1@总仓", "B1@分仓"}},
        {LimitKind::Shortage, {.name = "O'Ring"}, {"AB1@分仓"}},         // a quote is text
        {LimitKind::Shortage, {.name = "%"}, {}},                        // so is the database's wildcard
        {LimitKind::Shortage, {.code = "A*1"}, {"A1@总仓", "AB1@分仓"}},  // a typed * acts
        {LimitKind::Shortage, {.code = "1"}, {}},                        // begins with
        {LimitKind::Shortage, {.warehouse = "分仓"}, {"AB1@分仓", "B1@分仓"}},
        {LimitKind::Shortage, {.warehouse = "分"}, {}},                  // the whole name
        {LimitKind::Shortage, {.name = "火花塞", .code = "B", .warehouse = "总仓"}, {"B1@总仓"}},
        {LimitKind::Overstock, {}, {"C1@总仓"}},
        {LimitKind::Overstock, {.name = "机油"}, {"C1@总仓"}},
        {LimitKind::Overstock, {.code = "A"}, {}},
        {LimitKind::Overstock, {.warehouse = "分仓"}, {}},
    };
    // The expected lists are compared in order, so these cases also check that AB1 sorts between
    // A1 and B1. The filter texts are appended to a failure to show which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(codes(c.kind, c.f), c.want) << c.f.name.toStdString() << c.f.code.toStdString()
                                              << c.f.warehouse.toStdString();
    // The last column is computed by the query: for A1 the lower limit 10 less the quantity 3
    // gives 7.
    const db::Rows s = stock::LimitRows(*car(), LimitKind::Shortage, {.code = "A1"});
    EXPECT_EQ(s.columns, (QStringList{"编码", "型号", "名称", "规格", "仓库", "单位", "库存数", "下限", "短缺数"}));
    EXPECT_EQ(stock::RowTexts(s).front().join('|'), "A1|型|机油|规|总仓|个|3|10|7");
    // Here the difference runs the other way, quantity less upper limit: 8 - 5 = 3. Columns 7 and
    // 8 are where the two kinds of list differ.
    const db::Rows o = stock::LimitRows(*car(), LimitKind::Overstock, {});
    EXPECT_EQ(o.columns.mid(7), (QStringList{"上限", "超储数"}));
    EXPECT_EQ(stock::RowTexts(o).front().join('|'), "C1|型|机油滤|规|总仓|个|8|5|3");
}

TEST_F(LimitListTest, TheShortageListShowsItsCaptionsAndWidthsAndSortsInTheGridOnly) {
    fill();
    // Set before the window opens, because the captions are expected to be in place once it has
    // loaded. Index 3 is the grid column of 名称; grid columns are one higher than the query's, as
    // column 0 is a hidden one of width 0.
    ItemCaptions[3] = "品名";
    auto& w = open<Frm库存商品缺货表>();
    EXPECT_EQ(w.windowTitle(), "商品缺货表");
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(g->textMatrix(0, 3), "品名");
    EXPECT_EQ(g->textMatrix(0, 5), "仓库");
    EXPECT_EQ(g->textMatrix(0, 7), "库存数");
    EXPECT_EQ(g->textMatrix(0, 8), "下限");
    EXPECT_EQ(g->textMatrix(0, 9), "短缺数");
    EXPECT_EQ(column(g, 1), (QStringList{"A1", "AB1", "B1", "B1"}));
    // The shortages in code order: 10 - 3, 2 - 1, then 4 - 1 and 4 - 0 for B1 in its two
    // warehouses.
    EXPECT_EQ(column(g, 9), (QStringList{"7", "1", "3", "4"}));
    // The shipped widths of "短缺表"; the quantities as wide as the widest figure.
    EXPECT_EQ(g->colWidthTwips(0), 0);
    EXPECT_EQ(g->colWidthTwips(1), 1000);
    EXPECT_EQ(g->colWidthTwips(3), 1800);
    EXPECT_EQ(g->colWidthTwips(5), 900);
    for (int c = 7; c <= 9; ++c) EXPECT_EQ(g->colWidthTwips(c), ui::PixelsToTwipsX(g->figureWidth())) << c;
    EXPECT_EQ(w.statusBar()->panelText(1), "翎岫软件");

    // Sorting by the shortage puts the largest first, while the sort by 编码 below runs upwards. The
    // grid's current column shows which column was sorted last.
    w.pop短缺数_Click();
    EXPECT_EQ(column(g, 9), (QStringList{"7", "4", "3", "1"}));
    EXPECT_EQ(g->col(), 9);
    w.pop名称_Click();
    EXPECT_EQ(g->col(), 3);
    w.pop编码_Click();
    EXPECT_EQ(column(g, 1), (QStringList{"A1", "AB1", "B1", "B1"}));
    // Puts the grid out of code order again; without this the check after the query would pass
    // even if the query left the order alone.
    w.pop短缺数_Click();
    // The next query brings back the order by 编码.
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(g, 9), (QStringList{"7", "1", "3", "4"}));
}

TEST_F(LimitListTest, TheBoxesNarrowBothListsAndClearShowsAllAgain) {
    fill();
    // Gives the overstock list a second row, in the other warehouse, so that its sort and its
    // warehouse filter have something to change. The lower limit of 0 keeps the row out of the
    // shortage list, which still has four.
    row("D1", "机油", "分仓", 9, 0, 1);  // over by 8
    auto& w = open<Frm库存商品缺货表>();
    w.Text6->setText("火花");
    w.Text3->setText("B");
    w.DBCombo1->setText("分仓");
    ui::PressKey(w.DBCombo1, Qt::Key_Return);  // Enter in the warehouse box queries
    EXPECT_EQ(column(w.MSFlexGrid1, 5), QStringList{"分仓"});
    // listed() returns the filter of the query that was run, in the order name, code, warehouse.
    EXPECT_EQ(w.listed(), (LimitFilter{"火花", "B", "分仓"}));
    // Clearing also runs the query: the full list is back without a click on 查询.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.Text6->text(), "");
    EXPECT_EQ(w.Text3->text(), "");
    EXPECT_EQ(w.DBCombo1->text(), "");
    EXPECT_EQ(w.MSFlexGrid1->rows(), 5);

    // Destroys the shortage window, so w is dangling from here on.
    auto& o = open<Frm库存商品超储表>();
    EXPECT_EQ(o.windowTitle(), "商品超储表");
    // The overstock list has no printout. Both the member pointer and the widget tree are checked,
    // so a button created but not assigned would be noticed too.
    EXPECT_FALSE(o.SmartNetXpButton打印);
    EXPECT_FALSE(o.findChild<QWidget*>("SmartNetXpButton打印"));
    EXPECT_TRUE(o.findChild<QAction*>("pop超储数"));
    EXPECT_EQ(o.MSFlexGrid1->textMatrix(0, 8), "上限");
    EXPECT_EQ(o.MSFlexGrid1->textMatrix(0, 9), "超储数");
    EXPECT_EQ(column(o.MSFlexGrid1, 1), (QStringList{"C1", "D1"}));
    o.pop超储数_Click();
    EXPECT_EQ(column(o.MSFlexGrid1, 9), (QStringList{"8", "3"}));
    o.DBCombo1->setText("总仓");
    o.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(o.MSFlexGrid1, 1), QStringList{"C1"});
    // An empty result: the header row only.
    o.Text6->setText("没有");
    o.SmartNetXpButton查询_Click();
    EXPECT_EQ(o.MSFlexGrid1->rows(), 1);
}

TEST_F(LimitListTest, KeysMoveBetweenTheBoxesAndThePickerFillsTheNameOnly) {
    fill();
    // Stands in for the picker window. The picker answers through shared variables: PickOK says
    // whether something was chosen, and StockName carries the name.
    RegisterWindow("Frm选择库存名称", [] {
        EXPECT_EQ(PickMode, 2);
        PickOK = true;
        StockName = "雨刮";
    });
    auto& w = open<Frm库存商品缺货表>();
    // The grid has the focus when the window opens. Enter then leads through the name and code
    // boxes to the warehouse box, F3 steps back and F2 returns to the grid.
    ASSERT_TRUE(w.MSFlexGrid1->hasFocus());
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_TRUE(w.Text6->hasFocus());
    EXPECT_EQ(w.statusBar()->panelText(2), "回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口");
    ui::PressKey(w.Text6, Qt::Key_Down);
    EXPECT_TRUE(w.Text3->hasFocus());
    ui::PressKey(w.Text3, Qt::Key_Up);
    EXPECT_TRUE(w.Text6->hasFocus());
    ui::PressKey(w.Text6, Qt::Key_Return);
    ui::PressKey(w.Text3, Qt::Key_Return);
    EXPECT_TRUE(w.DBCombo1->hasFocus());
    ui::PressKey(w.DBCombo1, Qt::Key_F3);
    EXPECT_TRUE(w.Text3->hasFocus());
    ui::PressKey(w.Text3, Qt::Key_F2);
    EXPECT_TRUE(w.MSFlexGrid1->hasFocus());

    w.Text6->setFocus();
    ui::PressKey(w.Text6, Qt::Key_F12);
    EXPECT_EQ(w.Text6->text(), "雨刮");
    // 雨刮 is the row without a quantity, so a query for it would leave just the header; five rows
    // prove that none ran.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 5);  // no query until asked
    // A cancelled pick leaves the box.
    RegisterWindow("Frm选择库存名称", [] { PickOK = false; });
    w.Command1_Click();
    EXPECT_EQ(w.Text6->text(), "雨刮");
}

TEST_F(LimitListTest, TheListsTakeTheMainWindowsHeightAndKeepTheirWidthsThroughReturnOnly) {
    // Set before the forms load, since they size themselves from these values: the height is 11000
    // - 600 = 10400 twips, and the window is centred on 15000 / 2 = 7500 at the top edge. The
    // width is each list's own.
    MainHeight = 11000;
    MainWidth = 15000;
    {
        Frm库存商品缺货表 w;
        w.Form_Load();
        EXPECT_EQ(w.height(), ui::TwipsToPixelsY(10400));
        EXPECT_EQ(w.width(), ui::TwipsToPixelsX(10905));
        EXPECT_EQ(w.pos(), QPoint(ui::TwipsToPixelsX(7500) - w.width() / 2, 0));
        Frm库存商品超储表 o;
        o.Form_Load();
        EXPECT_EQ(o.width(), ui::TwipsToPixelsX(11910));
        EXPECT_EQ(o.height(), ui::TwipsToPixelsY(10400));
    }
    auto& shown = open<Frm库存商品缺货表>();
    // The grid takes the window's height less 1440 + 800 = 2240 twips, so it follows the main
    // window's height as well.
    EXPECT_EQ(shown.MSFlexGrid1->height(),
              ui::TwipsToPixelsY(ui::PixelsToTwipsY(shown.height()) - 1440 - 800));

    // Reads the stored width of the 名称 column for one list, over a new connection to the local
    // database, so it sees what was saved and not what a window holds.
    const auto widthOf = [](const char* key) {
        return db::Connection::open(LocalDbPath())
            ->scalar("SELECT 名称 FROM 显示宽度表 WHERE 内容=?", {QString::fromUtf8(key)})
            .toInt();
    };
    auto& a = open<Frm库存商品缺货表>();
    a.MSFlexGrid1->setColWidthTwips(3, 2400);
    a.reject();  // the close box stores nothing
    EXPECT_EQ(widthOf("短缺表"), 1800);
    auto& b = open<Frm库存商品缺货表>();
    b.MSFlexGrid1->setColWidthTwips(3, 2400);
    b.SmartNetXpButton返回_Click();
    EXPECT_EQ(widthOf("短缺表"), 2400);
    // The two lists store their widths under separate keys, so saving one leaves the other alone.
    EXPECT_EQ(widthOf("超储表"), 1800);
    auto& c = open<Frm库存商品缺货表>();
    EXPECT_EQ(c.MSFlexGrid1->colWidthTwips(3), 2400);
}

TEST_F(LimitListTest, TheColumnDialogHidesAColumnOnlyWhenConfirmed) {
    fill();
    auto& w = open<Frm库存商品超储表>();
    for (bool confirm : {false, true}) {
        // The handler has to be in place before the click, because the dialog is modal and the
        // click returns only after the handler has closed it.
        ui::OnModal("Frm常用数据宽度", [confirm](QDialog* d) {
            auto* dlg = dynamic_cast<Frm常用数据宽度*>(d);
            EXPECT_EQ(GridKey, "超储表");
            for (auto& b : dlg->boxes)
                if (QString::fromUtf8(b.field) == "型号") b.chk->setChecked(false);
            confirm ? dlg->SmartNetXpButton确认_Click() : dlg->SmartNetXpButton返回_Click();
        });
        w.SmartNetXpButton宽度_Click();
        // A hidden column is one of width 0. The same window serves both rounds, so the first also
        // shows that leaving without confirming keeps the 1000 for the second.
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), confirm ? 0 : 1000) << confirm;
        EXPECT_GT(w.MSFlexGrid1->colWidthTwips(7), 0);
    }
}

TEST_F(LimitListTest, PrintingHandsTheListsFilterWhileTheListWaits) {
    fill();
    auto& w = open<Frm库存商品缺货表>();
    w.Text3->setText("B");
    w.SmartNetXpButton查询_Click();
    w.pop短缺数_Click();
    w.Text3->setText("A");  // typed after the query: not what the list shows
    // Counts the handler's runs; otherwise a printout that never opened would skip the checks
    // inside it unnoticed.
    int seen = 0;
    ui::OnModal("Frm库存商品缺货表打印", [&](QDialog* d) {
        ++seen;
        auto& p = *static_cast<Frm库存商品缺货表打印*>(d);
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(p.windowTitle(), "库存商品缺货表打印");
        ASSERT_EQ(p.rows().size(), 2u);
        // The statement's order, not the grid's sort.
        EXPECT_EQ(p.rows()[0].join('|'), "B1|型|火花塞|规|总仓|个|1|4|3");
        EXPECT_EQ(p.rows()[1][4], "分仓");
        p.SmartNetXpButton退出_Click();
    });
    w.SmartNetXpButton打印_Click();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.MSFlexGrid1->hasFocus());
}

// ---- the printout

class ShortagePrintoutTest : public LimitListTest {
protected:
    // Loads the printout without showing it, which is enough to have it drawn. The reference lasts
    // until the next call or TearDown.
    Frm库存商品缺货表打印& openPrintout(const LimitFilter& f = {}) {
        p_ = std::make_unique<Frm库存商品缺货表打印>(f);
        p_->Form_Load();
        return *p_;
    }
    void TearDown() override {
        p_.reset();
        LimitListTest::TearDown();
    }
    // Changes the stored layout of this printout. The text goes into the UPDATE as it is, so it
    // must be a valid list of assignments, and tests call this before opening the printout.
    void layout(const QString& set) { db::Connection::open(LocalDbPath())->exec("UPDATE 打印宽度 SET " + set + " WHERE 内容='缺货表'"); }
    static std::vector<print::Item> lines(const print::Document& d, int page) {
        std::vector<print::Item> out;
        for (const print::Item& it : d.itemsOnPage(page))
            if (it.kind == print::Item::Line) out.push_back(it);
        return out;
    }
    // Returns a copy of the first item on the page whose text matches exactly, or nothing.
    static std::optional<print::Item> find(const print::Document& d, int page, const QString& text) {
        for (const print::Item& it : d.itemsOnPage(page))
            if (it.text == text) return it;
        return std::nullopt;
    }
    std::unique_ptr<Frm库存商品缺货表打印> p_;
};

TEST_F(ShortagePrintoutTest, NoRowsDrawNothingAndPrintNothing) {
    auto& p = openPrintout();
    EXPECT_FALSE(p.drawn());
    // With nothing drawn the button does nothing at all: no file and no message.
    p.SmartNetXpButton打印_Click();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(ShortagePrintoutTest, EveryPageHasTheTitleTheHeadingsAndItsNumber) {
    // Enough short rows to run onto a second page. The zero-padded codes K000 to K119 sort as text
    // in the same order as by number, so K000 is on page 1.
    for (int i = 0; i < 120; ++i) row(QStringLiteral("K%1").arg(i, 3, 10, QChar('0')), "件", "总仓", 1, 2);
    ItemCaptions[3] = "品名";
    auto& p = openPrintout();
    ASSERT_TRUE(p.drawn());
    const print::Document& d = p.document();
    ASSERT_GE(d.pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        // The texts come in drawing order, which is why the title is expected first and the page
        // number last.
        const QStringList t = d.textsOnPage(page);
        EXPECT_EQ(t.front(), "商品缺货表") << page;
        EXPECT_EQ(t.back(), QStringLiteral("第%1页").arg(page));
        for (const char* h : {"编码", "型号", "名称", "规格", "仓库", "单位", "库存数", "下限", "短缺数"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(h))) << h << " on page " << page;
        // The printout keeps its own headings and ignores the caption that the grid would show.
        EXPECT_FALSE(t.contains("品名"));
        // A line under the table's last row on each page, and no other ruling.
        const auto l = lines(d, page);
        ASSERT_EQ(l.size(), 1u) << page;
        EXPECT_EQ(l[0].h, 0);
    }
    for (const print::Item& it : d.itemsOnPage(1))
        if (it.kind == print::Item::Header) {
            EXPECT_EQ(it.font.size, 14.25);
        }
    const auto first = find(d, 1, "K000");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->font.size, 10);  // the layout's 字大小
    // Changed after the first drawing, so the new title proves that the print button draws the
    // document again. The several pages go into one file.
    ShopName = "翎岫酒楼";
    p.SmartNetXpButton打印_Click();
    EXPECT_EQ(p.document().textsOnPage(1).front(), "翎岫酒楼商品缺货表");
    EXPECT_EQ(printed().size(), 1);
}

TEST_F(ShortagePrintoutTest, TheLayoutSizesTheColumnsAndTheTopMargin) {
    row("A1", "机油", "总仓", 3, 10);
    // 数量 sets the width of all three figure columns. The widths not named here stay as shipped:
    // 1200, 1000 and 600 for 规格, 仓库 and 单位.
    layout("名称=3000, 数量=1100, 编码=1000, 型号=1000, 上眉=1200, 字大小=12");
    auto& p = openPrintout();
    const print::Document& d = p.document();
    EXPECT_EQ(d.topMargin(), 1200);
    const auto l = lines(d, 1);
    ASSERT_EQ(l.size(), 1u);
    // 1000 + 1000 + 3000 + 1200 + 1000 + 600 + 3 × 1100
    EXPECT_EQ(l[0].w, 11100);
    const int left = l[0].x;
    const auto name = find(d, 1, "名称");
    ASSERT_TRUE(name);
    // Columns 1 and 2 take 2000, and half of 3000 is 1500. The tolerance of 2 allows for rounding
    // when the text's width is halved.
    EXPECT_NEAR(name->x + name->w / 2, left + 2000 + 1500, 2);  // centred in column 3
    const auto model = find(d, 1, "型号");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->x, left + 1000 + print::kCellPad);  // column 2 left-aligned
    const auto last = find(d, 1, "短缺数");
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->x + last->w / 2, left + 11100 - 550, 2);
    EXPECT_EQ(find(d, 1, "A1")->font.size, 12);
    EXPECT_GT(name->y, 1200);  // below the top margin
}

TEST_F(ShortagePrintoutTest, SetWidthRedrawsOnlyWhenConfirmed) {
    row("A1", "机油", "总仓", 3, 10);
    auto& p = openPrintout();
    // The ruling under the table is as wide as its columns together, so its length reveals a
    // changed column width.
    const int before = lines(p.document(), 1).at(0).w;
    for (bool confirm : {false, true}) {
        ui::OnModal("Frm常用数据打印宽度", [confirm](QDialog* d) {
            auto* dlg = dynamic_cast<Frm常用数据打印宽度*>(d);
            EXPECT_EQ(PrintKey, "缺货表");
            dlg->box("名称")->setText("3200");
            confirm ? dlg->SmartNetXpButton确认_Click() : dlg->SmartNetXpButton返回_Click();
        });
        p.SmartNetXpButton设置宽度_Click();
        // Just one column changes, so the whole line grows by the same 1000, from 2200 to 3200.
        // The document is fetched again because confirming redraws it.
        EXPECT_EQ(lines(p.document(), 1).at(0).w, confirm ? before + 1000 : before) << confirm;
    }
}

TEST_F(LimitListTest, TheListsAreOpenedByName) {
    // OpenWindow finds a window by its registered name, so the registration comes first. The
    // handler closes each list at once to let the call return, and the flag proves that it was
    // shown.
    RegisterAreaWindows();
    for (const char* name : {"Frm库存商品缺货表", "Frm库存商品超储表"}) {
        bool shown = false;
        ui::OnModal(QString::fromUtf8(name), [&](QDialog* d) {
            shown = true;
            d->reject();
        });
        OpenWindow(QString::fromUtf8(name), "商品短缺表");
        EXPECT_TRUE(shown) << name;
    }
}

}  // namespace
