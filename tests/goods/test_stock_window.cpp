/*
 * Tests the stock list at three levels: the filter as SQL run on 库存表, the bulk commands called
 * directly, and the window Frm库存查询 worked through its controls. In the window tests a registered
 * function stands in for the editor; it notes the StockId and list it is handed, and sets
 * StockChanged to tell the window whether to read its list again. Shared variables are set up
 * before the window opens, since the window depends on them. Answers to questions have to be
 * scripted before the click that asks.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm常用数据宽度.h"
#include "goods/Frm库存查询.h"
#include "goods/StockBulk.h"
#include "goods/StockFilter.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <tuple>

namespace {

// abbr fills 代码, the short form of the name, and not 编码, the item code; the filter matches the two
// separately.
qint64 stockRow(const QString& code, const QString& name, const QString& warehouse = "总仓", double qty = 0,
                const QString& catKey = {}, const QString& abbr = {}, const QString& model = {}) {
    return AddStockRow({{"编码", code}, {"名称", name}, {"仓库", warehouse}, {"数量", qty}, {"分类代码", catKey},
                        {"代码", abbr}, {"型号", model}});
}

// Puts the filter's own clauses into a plain query, so the SQL is tested without a window. The
// bound values must come from the same filter as the clause, as their order follows its
// placeholders.
QStringList codesOf(const goods::StockFilter& f) {
    QStringList out;
    for (const auto& r : car()->query("SELECT 编码 FROM 库存表" + f.whereClause() + f.orderClause(), f.params()).rows)
        out << r[0].toString();
    return out;
}

using StockFilterTest = ProgramFolderTest;

TEST_F(StockFilterTest, TextsMatchFromTheStartOrAnywhereAndOnlyStarAndQuestionAreWildcards) {
    stockRow("A100", "可口可乐", "总仓", 1, {}, "KKKL", "X-1");
    stockRow("XA1", "百事可乐", "总仓", 1, {}, "BSKL", "1X");
    stockRow("a1#", "O'Neil 50%_[1]", "分仓", 0, {}, "ON", "[x]");
    stockRow("B1", "负数", "总仓", -1);

    struct Case {
        goods::StockFilter f;
        QStringList codes;
    };
    // 编码 and 代码 match from the first character, 名称 and 型号 anywhere in the text. Case does not
    // matter for codes, so A1 finds a1#. A star may stand for nothing, which is why *A1 finds A100
    // as well, and A?0 needs only the first three characters of A100. A warehouse must match
    // whole.
    const Case cases[] = {
        {{}, {"A100", "XA1", "a1#"}},  // negative quantities never listed
        {{.code = "A1"}, {"A100", "a1#"}},
        {{.code = "A1#"}, {"a1#"}},              // "#" is no digit wildcard
        {{.code = "A?0"}, {"A100"}},
        {{.code = "*A1"}, {"A100", "XA1", "a1#"}},
        {{.name = "可乐"}, {"A100", "XA1"}},
        {{.name = "O'Neil"}, {"a1#"}},            // an apostrophe matches itself
        {{.name = "50%_"}, {"a1#"}},
        {{.name = "%"}, {"a1#"}},
        {{.name = "[1]"}, {"a1#"}},               // brackets are no character list
        {{.abbr = "kk"}, {"A100"}},
        {{.abbr = "KL"}, {}},                     // 代码 from the first character
        {{.model = "X"}, {"A100", "XA1", "a1#"}},
        {{.model = "[x"}, {"a1#"}},
        {{.warehouse = "分仓"}, {"a1#"}},
        {{.warehouse = "O'"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codesOf(c.f), c.codes) << c.f.code.toStdString() << c.f.name.toStdString();
}

TEST_F(StockFilterTest, ACategoryNodeListsItsSubtreeOnlyAndTheSortCodesOrderTheList) {
    stockRow("3", "乙", "总仓", 0, "C1");
    stockRow("1", "甲", "总仓", 0, "C1-0001");
    // C10 begins with C1 but does not lie below it, so a subtree cannot be found by a bare prefix;
    // C1-0001 does belong to it.
    stockRow("2", "丙", "总仓", 0, "C10");
    EXPECT_EQ(codesOf({.categoryKey = "C1"}), (QStringList{"3", "1"}));
    EXPECT_EQ(codesOf({.sort = goods::SortCode}), (QStringList{"1", "2", "3"}));
    // In key order C1-0001 comes before C10, because the hyphen sorts before the digit 0. Here
    // that happens to be the order of entry too.
    EXPECT_EQ(codesOf({.sort = goods::SortCategory}), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(codesOf({.sort = goods::SortEntry}), (QStringList{"3", "1", "2"}));
    // A sort value that is not known falls back to the order of entry.
    EXPECT_EQ(codesOf({.sort = 9}), (QStringList{"3", "1", "2"}));
    // The same list through StockRecords, as the editor walks it.
    EXPECT_EQ(goods::ItemIds(goods::StockFilter{.categoryKey = "C1"}.itemFilter()).size(), 2u);
}

}  // namespace

// ---- the maintenance commands without the window ----

namespace {

// The fixed order lets two snapshots be compared row by row. Callers read 编码 as r[1], so they
// depend on it being the second column of the table.
db::Rows allStock() { return car()->query("SELECT * FROM 库存表 ORDER BY 编号"); }
QString counterText() {
    return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30").toString();
}

// Puts the dictionary into a known state for the given characters. A null pinyin only removes the
// character and makes it unknown; the delete also keeps a character from being entered twice.
void dictionary(std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto l = local();
    for (auto [ch, pinyin] : rows) {
        l->exec("DELETE FROM 字典 WHERE 字=?", {QString::fromUtf8(ch)});
        if (pinyin) l->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString::fromUtf8(ch), QString::fromUtf8(pinyin)});
    }
}

// The four rows differ in what a command may look at: b_ is negative and of another category, c_
// lies in another warehouse, and d_ has no stock and a warehouse name with blanks around it. A
// list of category C1 therefore holds a_, c_ and d_.
class StockBulkTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        a_ = stockRow("A1", "可口可乐", "总仓", 5, "C1");
        b_ = stockRow("A2", "雪碧", "总仓", -2, "C2");
        c_ = stockRow("A3", "芬达", "分仓", 3, "C1");
        d_ = stockRow("B1", "Schweppes tonic", " 总仓 ", 0, "C1");
        // Limits of 9 and 1 add up to 10 in each row, which lets the tests check both columns with
        // one sum.
        car()->exec("UPDATE 库存表 SET 金额=数量*2, 成本=2, 批发价=3, 代理价=3.5, 另售价=4, 上限=9, 下限=1, "
                    "实际数量=1, 盘盈数=1, 盘盈额=2, 上期结余=7, 盘存日期='2026-01-02'");
    }
    qint64 a_ = 0, b_ = 0, c_ = 0, d_ = 0;
};

TEST_F(StockBulkTest, WarehouseDeleteTakesEveryRowOfTheWarehouseWhateverTheListShows) {
    // The blanks are trimmed from the argument but not from the stored names: a_ and the negative
    // b_ go, while the row stored under a name with blanks stays.
    EXPECT_EQ(goods::DeleteWarehouseRows("  总仓 "), 2);
    QStringList left;
    for (const auto& r : allStock().rows) left << r[1].toString();
    EXPECT_EQ(left, (QStringList{"A3", "B1"}));  // the other warehouse, and a name that differs by blanks
}

TEST_F(StockBulkTest, ZeroingAllReachesEveryRowAndZeroingLimitsOnlyTheListed) {
    // Both conditions must hold: A2 drops out by its category and B1 by its code, which leaves a_
    // and c_.
    EXPECT_EQ(goods::ZeroListedLimits({.code = "A", .categoryKey = "C1"}), 2);
    auto c = car();
    for (qint64 id : {a_, c_}) EXPECT_EQ(c->scalar("SELECT 上限+下限 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 0);
    for (qint64 id : {b_, d_}) EXPECT_EQ(c->scalar("SELECT 上限+下限 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 10);

    EXPECT_EQ(goods::ZeroAllStockFigures(), 4);
    for (const auto& r : c->query("SELECT 数量, 金额, 实际数量, 盘盈数, 盘盈额, 上期结余, 盘存日期, "
                                  "成本, 批发价, 代理价, 另售价 FROM 库存表").rows) {
        // The loop and the fixed indexes below follow the column order of the query: six figures,
        // the date of the stocktaking, then cost and prices.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(r[std::size_t(i)].toDouble(), 0) << i;
        EXPECT_TRUE(r[6].isNull());
        // The cost and the three prices are the item's, not the stock's.
        EXPECT_EQ((std::vector<double>{r[7].toDouble(), r[8].toDouble(), r[9].toDouble(), r[10].toDouble()}),
                  (std::vector<double>{2, 3, 3.5, 4}));
    }
    // Two rows lost their limits at the start of the test, and the other two still have 9 each.
    EXPECT_EQ(c->scalar("SELECT sum(上限) FROM 库存表").toDouble(), 18);  // the limits are not figures
}

TEST_F(StockBulkTest, RegeneratedCodesLookAtEightCharactersOfTheListedRowsOnly) {
    dictionary({{"可", "ke"}, {"口", "kou"}, {"乐", "le"}, {"芬", "fen"}, {"达", nullptr}});
    car()->exec("UPDATE 库存表 SET 代码='OLD'");
    // Schweppe takes up all eight characters that are looked at, so 可乐 in places nine and ten adds
    // nothing.
    car()->exec("UPDATE 库存表 SET 名称='Schweppe可乐' WHERE 编号=?", {d_});
    std::vector<std::pair<QString, int>> heard;
    // The function is called for each listed row with a number that counts from 1. Sorting by code
    // fixes the order as A1, A3, B1, which the list of heard codes relies on.
    const int n = goods::RegenerateCodes({.categoryKey = "C1", .sort = goods::SortCode},
                                         [&](const goods::CodeChange& ch, int i) { heard.emplace_back(ch.code, i); });
    EXPECT_EQ(n, 3);
    auto code = [](qint64 id) { return car()->scalar("SELECT 代码 FROM 库存表 WHERE 编号=?", {id}).toString(); };
    // Each character gives the first letter of its pinyin: ke, kou, ke, le.
    EXPECT_EQ(code(a_), "kkkl");
    EXPECT_EQ(code(c_), "f ");   // 达 unknown: a blank, and learnt with no pinyin
    EXPECT_EQ(code(d_), "");     // eight ASCII characters first
    EXPECT_EQ(code(b_), "OLD");  // not listed (other category, negative)
    EXPECT_EQ(heard, (std::vector<std::pair<QString, int>>{{"kkkl", 1}, {"f ", 2}, {"", 3}}));
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 字典 WHERE 字='达' AND 拼音=''").toInt(), 1);
}

TEST_F(StockBulkTest, AFailureHalfwayLeavesEveryRowAndTheDictionaryAsTheyWere) {
    dictionary({{"可", nullptr}});  // learnt from the first row, before the failure
    struct Case {
        const char* what;
        const char* event;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"分仓删除", "DELETE", [] { goods::DeleteWarehouseRows("总仓"); }},
        {"全部数量清零", "UPDATE", [] { goods::ZeroAllStockFigures(); }},
        {"警戒值清零", "UPDATE", [] { goods::ZeroListedLimits({}); }},
        {"重新设置代码", "UPDATE", [] { goods::RegenerateCodes({}); }},
    };
    const db::Rows before = allStock();
    for (const Case& c : cases) {
        // The third row of four refuses the change.
        const qint64 failing = c.what == std::string("分仓删除") ? d_ : c_;
        car()->exec(QStringLiteral("CREATE TRIGGER halfway BEFORE %1 ON 库存表 WHEN OLD.编号=%2 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk gone'); END")
                        .arg(QString::fromUtf8(c.event)).arg(failing));
        // Gives d_ the exact name 总仓 so that the warehouse delete reaches it. The trigger lets
        // this through, since it guards either a DELETE of d_ or an UPDATE of c_.
        car()->exec("UPDATE 库存表 SET 仓库='总仓' WHERE 编号=?", {d_});
        // Taken after the fixture's own change, so that any difference found below comes from the
        // command.
        const db::Rows start = allStock();
        // The failure must reach the caller as an exception; a command that swallowed it would
        // look as if it had worked.
        EXPECT_THROW(c.run(), std::exception) << c.what;
        EXPECT_EQ(allStock().rows, start.rows) << c.what;
        car()->exec("DROP TRIGGER halfway");
    }
    // The stock rows and the dictionary are reached through different connections, so undoing the
    // one does not by itself undo the other. A character left here would mean that the dictionary
    // had been written for good before the stock rows were.
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 字典 WHERE 字='可'").toInt(), 0);
    EXPECT_EQ(before.rows.size(), 4u);
}

TEST_F(StockBulkTest, AnAddedRowTakesTheListsTextsAndStillTheNextNumber) {
    car()->exec("UPDATE 基本参数 SET 内容='1000' WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30)");
    // The typed code is kept and the counter still moves to 1001, so the next item without a code
    // gets 1002. goods::AddItem alone takes no number when it is given a code.
    const goods::AddedItem typed =
        goods::AddListedItem({.code = "X9", .name = "冰红茶", .abbr = "BHC", .model = "500ml", .categoryKey = "C1-0001"},
                             "饮料", "吧台");
    EXPECT_EQ(typed.code, "X9");
    EXPECT_EQ(counterText(), "1001");
    const auto row = goods::FindItem(typed.id);
    ASSERT_TRUE(row);
    for (auto [col, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"编码", "X9"}, {"名称", "冰红茶"}, {"代码", "BHC"}, {"型号", "500ml"}, {"仓库", "吧台"},
             {"分类", "饮料"}, {"分类代码", "C1-0001"}})
        EXPECT_EQ(row->text(col), QString::fromUtf8(value)) << col;
    EXPECT_EQ(row->number("数量"), 0);

    // A warehouse chosen in the filter goes before the fallback 吧台. Without a category key the
    // name 所有 stands for the whole list and is not stored as a category.
    const goods::AddedItem plain = goods::AddListedItem({.warehouse = "分仓"}, "所有", "吧台");
    EXPECT_EQ(plain.code, "1002");
    EXPECT_EQ(goods::FindItem(plain.id)->text("仓库"), "分仓");
    EXPECT_EQ(goods::FindItem(plain.id)->text("分类"), "");
}

}  // namespace

// ---- the window ----

namespace {

// A key pressed in a control, as the operator presses it.
void press(QWidget* w, int key, const QString& text = {}) {
    // The text is what an edit box inserts, so a letter needs it, while keys such as Backspace
    // work by their key code alone.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers at once and does not take ownership, which is why the event may live on
    // the stack. The widget has handled the key by the time this returns.
    QApplication::sendEvent(w, &e);
}

class StockWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Must be read before the next line overwrites it, since TearDown puts this value back.
        saved_ = Decimals;
        Decimals = 2;
        // The two widths are in characters. A later test compares a money column with a quantity
        // column by their ratio of 10 to 7.
        QtyChars = 7;
        MoneyChars = 10;
        MainWindowState = 0;
        CurWarehouse = "吧台";
        ItemCaptions = {};
        // The captions are counted from 1. Each gets a text of its own, so a test can tell which
        // caption a column shows.
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        ItemCaptions[1] = "货号";
        auto c = car();
        c->exec("INSERT INTO 仓库表 (仓库) VALUES ('分仓')");
        // The tree must hold only the nodes below, because tests select by key and by index: 所有商品
        // is the first node and stands for the whole list.
        c->exec("DELETE FROM 商品分类");
        for (auto [parent, key, name] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"", "C1", "所有商品"}, {"C1", "C1-0001", "饮料"}, {"C1-0001", "C1-0001-0001", "果汁"}, {"C1", "C1-0002", "烟"}})
            c->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)",
                    {QString::fromUtf8(parent), QString::fromUtf8(key), QString::fromUtf8(name)});
        // Stands in for the editor and notes what it finds at the moment it opens. The size of the
        // list is taken from goods::ListWhere, as the editor would walk it, and StockChanged is
        // the answer the window reads afterwards.
        RegisterWindow("Frm库存编辑", [this] {
            ++edits_;
            editedId_ = StockId;
            editedList_ = goods::ItemIds(goods::ListWhere).size();
            StockChanged = changeInEditor_;
        });
    }
    void TearDown() override {
        // The registered function holds a pointer to this fixture, so it has to go before the
        // fixture does.
        UnregisterWindow("Frm库存编辑");
        w_.reset();
        Decimals = saved_;
        CurWarehouse.clear();
        ItemCaptions = {};
        // A dialog that opened without a prepared answer fails the test here, even when the test
        // itself noticed nothing.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        // Drivers may refer to local variables of the test that has just ended, so none may stay
        // for the next one.
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // A second call builds the new window before the old one is destroyed, because the assignment
    // replaces the pointer only afterwards. References from the first call are dangling from then
    // on.
    Frm库存查询& open() {
        w_ = std::make_unique<Frm库存查询>();
        w_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    // Grid row 0 holds the captions, so the records run from 1 to listed(), with 编码 in column 1.
    QStringList listedCodes() {
        QStringList out;
        for (int r = 1; r <= w_->listed(); ++r) out << w_->MSFlexGrid1->textMatrix(r, 1);
        return out;
    }
    std::unique_ptr<Frm库存查询> w_;
    int edits_ = 0;
    qint64 editedId_ = 0;
    std::size_t editedList_ = 0;
    bool changeInEditor_ = false;
    std::int16_t saved_ = 0;
};

TEST_F(StockWindowTest, TheFirstScreenListsAndCountsWithTheCaptionsAndTheRightsWidths) {
    Frm库存查询& w = open();
    EXPECT_EQ(w.listed(), 0);
    EXPECT_EQ(w.statusBar()->panelText(1), "总记录");
    EXPECT_EQ(w.statusBar()->panelText(2), "");  // no row: the count panel is empty
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(edits_, 0);

    stockRow("A100", "可乐", "总仓", 2, "C1-0001");
    stockRow("XA1", "雪碧", "分仓", 0, "C1-0002");
    stockRow("N1", "负数", "总仓", -1);
    car()->exec("UPDATE 库存表 SET 成本=2.5");
    w.查询();
    EXPECT_EQ(listedCodes(), (QStringList{"A100", "XA1"}));
    EXPECT_EQ(w.statusBar()->panelText(2), "2");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 1), "货号");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 12), "项9");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 13), "平均价格");
    // The two decimals come from Decimals, which the fixture sets to 2.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 13), "2.50");
    for (int col : {0, 7, 13, 18, 19}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(col), 0) << col;  // no 汽配采购
    EXPECT_GT(w.MSFlexGrid1->colWidthTwips(8), 0);
    // The window leaves its filter in a shared variable, and it must be the one that made the list
    // on the screen.
    EXPECT_EQ(goods::StockListWhere, w.filter());

    // With the right the average price shows, ten hyphens wide.
    auto c = car();
    c->exec("INSERT INTO 员工档案 (姓名, 汽配采购) VALUES ('王五', 1)");
    // SQLite keeps the last inserted id for each connection, so it has to be asked of the same c
    // that did the insert.
    CurEmployeeId = std::int32_t(c->lastInsertId());
    w.SetShow();
    // Column 8 is seven characters wide and the price column ten. Multiplying before dividing
    // keeps the whole-number result exact: a width of 700 would give 1000, while 10 / 7 first
    // would give 1.
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(13), w.MSFlexGrid1->colWidthTwips(8) * 10 / 7);
    // This fixture's own TearDown does not reset the employee, so the test does it here.
    CurEmployeeId = 0;
}

TEST_F(StockWindowTest, TheCodeBoxListsAtEachKeystrokeTheOtherBoxesAtQueryAndTheTreeItsSubtree) {
    stockRow("A100", "可乐", "总仓", 0, "C1-0001", "KL");
    stockRow("XA1", "O'Neil", "分仓", 0, "C1-0001-0001", "ON");
    stockRow("C9", "香烟", "总仓", 0, "C1-0002", "XY");
    Frm库存查询& w = open();
    EXPECT_EQ(w.listed(), 3);
    // The box searches 代码, so k finds A100 by its KL although its 编码 has no such letter.
    press(w.Text2, Qt::Key_K, "k");
    EXPECT_EQ(listedCodes(), (QStringList{"A100"}));
    press(w.Text2, Qt::Key_Backspace);
    EXPECT_EQ(w.listed(), 3);

    w.Text3->setText("O'");  // waits for 查询
    EXPECT_EQ(w.listed(), 3);
    w.SmartNetXpButton查询->click();
    EXPECT_EQ(listedCodes(), (QStringList{"XA1"}));
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.listed(), 3);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);

    // Selecting a node by key does not list by itself here; the query that follows does, and it
    // takes in XA1 one level further down.
    w.TreeView1->selectKey("C1-0001");
    w.查询();
    EXPECT_EQ(listedCodes(), (QStringList{"A100", "XA1"}));
    w.TreeView1->selectIndex(1);  // the first node stands for all
    w.pop名称_Click();
    // O'Neil comes first because Latin letters sort before Chinese ones, and then 可乐 before 香烟.
    EXPECT_EQ(listedCodes(), (QStringList{"XA1", "A100", "C9"}));  // by 名称
}

TEST_F(StockWindowTest, LeavingRemembersSortAndNodeAndTheNextOpeningTakesThem) {
    stockRow("B", "乙", "总仓", 0, "C1-0002");
    stockRow("A", "甲", "总仓", 0, "C1-0002");
    stockRow("C", "丙", "总仓", 0, "C1-0001");
    {
        Frm库存查询& w = open();
        w.TreeView1->selectKey("C1-0002");
        w.pop编码_Click();
        w.SmartNetXpButton返回_Click();
    }
    // This is a new window object, so sort and node cannot come from members of the old one; they
    // were kept elsewhere when it was left.
    Frm库存查询& w = open();
    EXPECT_EQ(w.sortCode(), goods::SortCode);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-0002");
    EXPECT_EQ(listedCodes(), (QStringList{"A", "B"}));
}

TEST_F(StockWindowTest, AddTakesTheFiltersAndOpensTheEditorOnTheNewRow) {
    stockRow("A1", "可乐", "总仓", 0, "C1-0001");
    Frm库存查询& w = open();
    w.TreeView1->selectKey("C1-0001");
    // No item has this text in its name, so the list is empty at first. The new row takes the text
    // as its name and for that reason shows up in the same list.
    w.Text3->setText("冰");
    w.查询();
    EXPECT_EQ(w.listed(), 0);
    w.SmartNetXpButton添加_Click();
    ASSERT_EQ(edits_, 1);
    const auto row = goods::FindItem(editedId_);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("名称"), "冰");
    EXPECT_EQ(row->text("仓库"), "吧台");  // CurWarehouse without a chosen warehouse
    EXPECT_EQ(row->text("分类"), "饮料");
    EXPECT_EQ(row->text("分类代码"), "C1-0001");
    EXPECT_FALSE(row->text("编码").isEmpty());
    EXPECT_EQ(editedList_, 1u);  // the editor walks the window's list, which holds the new row
    EXPECT_EQ(w.currentId(), editedId_);
    EXPECT_EQ(w.statusBar()->panelText(2), "1");
}

TEST_F(StockWindowTest, DeleteRefusesStockAndTakesAZeroRowAfterYes) {
    stockRow("A1", "可乐", "总仓", 3);
    const qint64 zero = stockRow("A2", "雪碧", "总仓", 0);
    Frm库存查询& w = open();
    // Grid row 1 is the first record, A1 with a stock of 3, and the refusal comes before any
    // question is asked.
    w.MSFlexGrid1->setRow(1);
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "'可乐' 必须数量为零才能删除!");
    EXPECT_EQ(w.listed(), 2);

    w.MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "是否确定删除'雪碧'");
    EXPECT_TRUE(goods::FindItem(zero));
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_FALSE(goods::FindItem(zero));
    EXPECT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);  // the last row now
}

TEST_F(StockWindowTest, WarehouseDeleteNeedsAWarehouseAndTakesItsUnlistedRowsToo) {
    stockRow("A1", "可乐", "总仓", 0, "C1-0001");
    stockRow("A2", "负数", "总仓", -4, "C1-0002");
    stockRow("B1", "雪碧", "分仓", 0, "C1-0001");
    Frm库存查询& w = open();
    w.pop分仓删除_Click();
    EXPECT_EQ(ui::LastMessage(), "请在查询条件中选定仓库分类!");
    EXPECT_EQ(allStock().rows.size(), 3u);

    // The list is narrowed to A1 by category and code, but the command looks at the warehouse
    // alone. A2, which is negative and of another category, has to go as well.
    w.DBCombo4->setText("总仓");
    w.TreeView1->selectKey("C1-0001");
    w.Text1->setText("A1");
    w.查询();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.pop分仓删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "确定删除'总仓'中的库存记录?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    QStringList left;
    for (const auto& r : allStock().rows) left << r[1].toString();
    EXPECT_EQ(left, (QStringList{"B1"}));
    EXPECT_EQ(w.listed(), 0);
}

TEST_F(StockWindowTest, ABulkCommandThatFailsIsToldAndChangesNothing) {
    ExpectDbErrors();
    stockRow("A1", "可乐", "总仓", 5);
    const qint64 b = stockRow("A2", "雪碧", "分仓", 2);
    stockRow("A3", "芬达", "总仓", 7);
    Frm库存查询& w = open();
    // The trigger refuses the second of three rows, so one row has been set to zero by the time
    // the command fails.
    car()->exec(QStringLiteral("CREATE TRIGGER halfway BEFORE UPDATE ON 库存表 WHEN OLD.编号=%1 "
                               "BEGIN SELECT RAISE(ABORT, 'disk gone'); END").arg(b));
    ui::ScriptAnswers({ui::Answer::Yes});
    w.pop全部数量清零_Click();
    // Told in words naming the file; the trigger's own text stays in the log.
    EXPECT_TRUE(ui::LastMessage().contains(mdb(QStringLiteral("car.mdb"))) &&
                ui::LastMessage().contains(QStringLiteral("本次操作没有保存")))
        << ui::LastMessage().toStdString();
    // 5 + 2 + 7 = 14: the row already zeroed has its quantity back.
    EXPECT_EQ(car()->scalar("SELECT sum(数量) FROM 库存表").toDouble(), 14);
    car()->exec("DROP TRIGGER halfway");

    ui::ScriptAnswers({ui::Answer::No});
    w.pop全部数量清零_Click();
    EXPECT_EQ(car()->scalar("SELECT sum(数量) FROM 库存表").toDouble(), 14);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.pop全部数量清零_Click();
    // The absolute values are summed so that a positive and a negative rest cannot cancel out.
    EXPECT_EQ(car()->scalar("SELECT sum(abs(数量)) FROM 库存表").toDouble(), 0);
    EXPECT_EQ(w.statusBar()->panelText(2), "3");
}

TEST_F(StockWindowTest, ZeroingAllQuantitiesTakesQuantityAndValueAndKeepsCostAndPrices) {
    stockRow("A1", "可乐", "总仓", 5, "C1-0001");
    stockRow("A2", "负数", "分仓", -2, "C1-0002");  // not listed, zeroed too
    car()->exec("UPDATE 库存表 SET 金额=数量*2.5, 成本=2.5, 批发价=3, 代理价=3.5, 另售价=4");
    Frm库存查询& w = open();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.pop全部数量清零_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "确定所有库存数量为零? 清零后不能再恢复!");
    const db::Rows rows = car()->query("SELECT 数量, 金额, 成本, 批发价, 代理价, 另售价 FROM 库存表 ORDER BY 编号");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows.rows) {
        std::vector<double> figures;
        for (const QVariant& v : r) figures.push_back(v.toDouble());
        EXPECT_EQ(figures, (std::vector<double>{0, 0, 2.5, 3, 3.5, 4}));
    }
    // A2 was left out of the list while it was below zero; at 0 it is listed, so the window must
    // have read the list again.
    EXPECT_EQ(w.listed(), 2);
}

TEST_F(StockWindowTest, TheColumnsButtonOpensTheColumnDialogOnTheWindowsWidths) {
    stockRow("A1", "可乐", "总仓", 1);
    Frm库存查询& w = open();
    // The column is looked up by its caption, so the test does not depend on its place in the
    // grid.
    int modelCol = -1;
    for (int c = 1; c < w.MSFlexGrid1->cols(); ++c)
        if (w.MSFlexGrid1->textMatrix(0, c) == "项2") modelCol = c;
    ASSERT_GT(modelCol, 0);
    ASSERT_GT(w.MSFlexGrid1->colWidthTwips(modelCol), 0);
    // Leaving without confirming has to come first: once the choice is confirmed the column is
    // hidden, and a discarded change could no longer be told from a kept one.
    for (bool confirm : {false, true}) {
        int opened = 0;
        // The driver runs while the dialog is open, inside the click below, so its references to
        // the local variables are still valid.
        ui::OnModal("Frm常用数据宽度", [&](QDialog* d) {
            ++opened;
            auto& dlg = *static_cast<Frm常用数据宽度*>(d);
            EXPECT_EQ(GridKey, "库存管理");
            for (auto& b : dlg.boxes)
                if (QString::fromUtf8(b.field) == "型号") b.chk->setChecked(false);
            confirm ? dlg.SmartNetXpButton确认_Click() : dlg.SmartNetXpButton返回_Click();
        });
        ui::ClearShownMessages();
        w.SmartNetXpButton选择_Click();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
        // A width of 0 means hidden, which must happen exactly when the dialog was confirmed.
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(modelCol) == 0, confirm) << confirm;
    }
}

TEST_F(StockWindowTest, RegeneratingCodesShowsEachRowAndTheListAfterwards) {
    dictionary({{"可", "ke"}, {"乐", "le"}});
    stockRow("A1", "可乐", "总仓", 0);
    Frm库存查询& w = open();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.pop重新设置代码_Click();
    EXPECT_EQ(ui::ShownMessages().back().title, "商品代码确认");
    // The panel keeps the last change that was reported: name, new code and running number.
    EXPECT_EQ(w.statusBar()->panelText(4), "可乐  kl   1");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 10), "kl");
}

}  // namespace

namespace {

TEST_F(StockWindowTest, TheEditorKeepsThePlaceWithoutAChangeAndFindsItsLastRowAfterOne) {
    {
        auto c = car();
        // One transaction for all 450 inserts spares a commit for each row, and nothing is stored
        // unless the commit below is reached.
        db::Transaction t(*c);
        // The codes run from 1000 to 1449, so the record in grid row n has the code 999 + n.
        for (int i = 0; i < 450; ++i)
            AddStockRow(*c, {{"编码", QStringLiteral("%1").arg(1000 + i)}, {"名称", "货"}, {"仓库", "总仓"}});
        t.commit();
    }
    Frm库存查询& w = open();
    ASSERT_EQ(w.listed(), 450);
    EXPECT_EQ(w.statusBar()->panelText(2), "450");
    w.MSFlexGrid1->setRow(300);
    w.MSFlexGrid1->setTopRow(290);
    const qint64 at300 = w.currentId();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(300, 1), "1299");  // grid row n is record n, past the first page
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(editedId_, at300);
    EXPECT_EQ(editedList_, 450u);
    EXPECT_EQ(StockCode, "1299");
    // Without a change the list is not read again, so both the selected row and the scroll
    // position stay where they were.
    EXPECT_EQ(w.MSFlexGrid1->row(), 300);
    EXPECT_EQ(w.MSFlexGrid1->topRow(), 290);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);  // Enter in the list edits as the button does
    EXPECT_EQ(edits_, 2);
    EXPECT_EQ(editedId_, at300);

    // The editor walked to another row and saved: the list is read again and shows that row.
    changeInEditor_ = true;
    RegisterWindow("Frm库存编辑", [this] {
        // The window looks for the row whose number the editor leaves in StockId, not for the one
        // that was selected before: 1420 - 999 = 421.
        StockId = std::int32_t(car()->scalar("SELECT 编号 FROM 库存表 WHERE 编码='1420'").toLongLong());
        StockChanged = changeInEditor_;
    });
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 421);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(w.MSFlexGrid1->row(), 1), "1420");
}

}  // namespace

namespace {

TEST_F(StockWindowTest, TheListFollowsTheTreesArrowsAndEnterOnANodeWithChildrenDoesNothing) {
    stockRow("A", "甲", "总仓", 0, "C1-0001");
    stockRow("B", "乙", "总仓", 0, "C1-0001-0001");
    stockRow("C", "丙", "总仓", 0, "C1-0002");
    Frm库存查询& w = open();
    w.TreeView1->setFocus();
    w.TreeView1->selectKey("C1-0001-0001");
    press(w.TreeView1, Qt::Key_Return);  // a node without children lists at once
    EXPECT_EQ(listedCodes(), (QStringList{"B"}));
    w.TreeView1->setFocus();
    w.TreeView1->selectKey("C1-0001");
    press(w.TreeView1, Qt::Key_Return);  // children: nothing
    // The list still shows the earlier node's rows. If Enter had listed this node, A would stand
    // here too.
    EXPECT_EQ(listedCodes(), (QStringList{"B"}));
    // Press and release are sent as a pair, as a real keystroke arrives. From C1-0001 the arrow
    // goes to its child first, and the next one to C1-0002.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier), up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    w.TreeView1->setCurrentItem(w.TreeView1->node("C1-0001"));
    QApplication::sendEvent(w.TreeView1, &down);
    QApplication::sendEvent(w.TreeView1, &up);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-0001-0001");
    EXPECT_EQ(listedCodes(), (QStringList{"B"}));
    // New event objects are used because an event keeps the accepted state of its first delivery.
    QKeyEvent down2(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier), up2(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.TreeView1, &down2);
    QApplication::sendEvent(w.TreeView1, &up2);
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-0002");
    // This is the step that changes the list, from B to C, and so shows that it follows the arrow
    // without Enter.
    EXPECT_EQ(listedCodes(), (QStringList{"C"}));
    // The focus must stay in the tree while the list is refreshed, or the next arrow key would go
    // to another control.
    EXPECT_EQ(QApplication::focusWidget(), w.TreeView1);
}

}  // namespace
