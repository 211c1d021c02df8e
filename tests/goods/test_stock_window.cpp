#include "Fixture.h"

#include "common/Paths.h"
#include "goods/StockBulk.h"
#include "goods/StockFilter.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"

namespace {

std::shared_ptr<db::Connection> car() { return db::Connection::open(CarDbPath()); }

qint64 stockRow(const QString& code, const QString& name, const QString& warehouse = "总仓", double qty = 0,
                const QString& catKey = {}, const QString& abbr = {}, const QString& model = {}) {
    auto c = car();
    c->exec("INSERT INTO 库存表 (编码, 名称, 仓库, 数量, 分类代码, 代码, 型号) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {code, name, warehouse, qty, catKey, abbr, model});
    return c->lastInsertId();
}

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
    stockRow("2", "丙", "总仓", 0, "C10");
    EXPECT_EQ(codesOf({.categoryKey = "C1"}), (QStringList{"3", "1"}));
    EXPECT_EQ(codesOf({.sort = goods::SortCode}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(codesOf({.sort = goods::SortCategory}), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(codesOf({.sort = goods::SortEntry}), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(codesOf({.sort = 9}), (QStringList{"3", "1", "2"}));
    // The same list through StockRecords, as the editor walks it.
    EXPECT_EQ(goods::ItemIds(goods::StockFilter{.categoryKey = "C1"}.itemFilter()).size(), 2u);
}

}  // namespace

// ---- the maintenance commands without the window ----

namespace {

std::shared_ptr<db::Connection> local() { return db::Connection::open(LocalDbPath()); }

db::Rows allStock() { return car()->query("SELECT * FROM 库存表 ORDER BY 编号"); }
QString counterText() {
    return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30").toString();
}

void dictionary(std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto l = local();
    for (auto [ch, pinyin] : rows) {
        l->exec("DELETE FROM 字典 WHERE 字=?", {QString::fromUtf8(ch)});
        if (pinyin) l->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString::fromUtf8(ch), QString::fromUtf8(pinyin)});
    }
}

class StockBulkTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        a_ = stockRow("A1", "可口可乐", "总仓", 5, "C1");
        b_ = stockRow("A2", "雪碧", "总仓", -2, "C2");
        c_ = stockRow("A3", "芬达", "分仓", 3, "C1");
        d_ = stockRow("B1", "Schweppes tonic", " 总仓 ", 0, "C1");
        car()->exec("UPDATE 库存表 SET 金额=数量*2, 成本=2, 批发价=3, 代理价=3.5, 另售价=4, 上限=9, 下限=1, "
                    "实际数量=1, 盘盈数=1, 盘盈额=2, 上期结余=7, 盘存日期='2026-01-02'");
    }
    qint64 a_ = 0, b_ = 0, c_ = 0, d_ = 0;
};

TEST_F(StockBulkTest, WarehouseDeleteTakesEveryRowOfTheWarehouseWhateverTheListShows) {
    EXPECT_EQ(goods::DeleteWarehouseRows("  总仓 "), 2);
    QStringList left;
    for (const auto& r : allStock().rows) left << r[1].toString();
    EXPECT_EQ(left, (QStringList{"A3", "B1"}));  // the other warehouse, and a name that differs by blanks
}

TEST_F(StockBulkTest, ZeroingAllReachesEveryRowAndZeroingLimitsOnlyTheListed) {
    EXPECT_EQ(goods::ZeroListedLimits({.code = "A", .categoryKey = "C1"}), 2);
    auto c = car();
    for (qint64 id : {a_, c_}) EXPECT_EQ(c->scalar("SELECT 上限+下限 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 0);
    for (qint64 id : {b_, d_}) EXPECT_EQ(c->scalar("SELECT 上限+下限 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 10);

    EXPECT_EQ(goods::ZeroAllStockFigures(), 4);
    for (const auto& r : c->query("SELECT 数量, 金额, 成本, 另售价, 批发价, 代理价, 实际数量, 盘盈数, 盘盈额, 上期结余, "
                                  "盘存日期, 上限 FROM 库存表").rows) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r[std::size_t(i)].toDouble(), 0) << i;
        EXPECT_TRUE(r[10].isNull());
    }
    EXPECT_EQ(c->scalar("SELECT sum(上限) FROM 库存表").toDouble(), 18);  // the limits are not figures
}

TEST_F(StockBulkTest, RegeneratedCodesLookAtEightCharactersOfTheListedRowsOnly) {
    dictionary({{"可", "ke"}, {"口", "kou"}, {"乐", "le"}, {"芬", "fen"}, {"达", nullptr}});
    car()->exec("UPDATE 库存表 SET 代码='OLD'");
    car()->exec("UPDATE 库存表 SET 名称='Schweppe可乐' WHERE 编号=?", {d_});
    std::vector<std::pair<QString, int>> heard;
    const int n = goods::RegenerateCodes({.categoryKey = "C1", .sort = goods::SortCode},
                                         [&](const goods::CodeChange& ch, int i) { heard.emplace_back(ch.code, i); });
    EXPECT_EQ(n, 3);
    auto code = [](qint64 id) { return car()->scalar("SELECT 代码 FROM 库存表 WHERE 编号=?", {id}).toString(); };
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
        car()->exec("UPDATE 库存表 SET 仓库='总仓' WHERE 编号=?", {d_});
        const db::Rows start = allStock();
        EXPECT_THROW(c.run(), std::exception) << c.what;
        EXPECT_EQ(allStock().rows, start.rows) << c.what;
        car()->exec("DROP TRIGGER halfway");
    }
    EXPECT_EQ(local()->scalar("SELECT count(*) FROM 字典 WHERE 字='可'").toInt(), 0);
    EXPECT_EQ(before.rows.size(), 4u);
}

TEST_F(StockBulkTest, AnAddedRowTakesTheListsTextsAndStillTheNextNumber) {
    car()->exec("UPDATE 基本参数 SET 内容='1000' WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30)");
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

    const goods::AddedItem plain = goods::AddListedItem({.warehouse = "分仓"}, "所有", "吧台");
    EXPECT_EQ(plain.code, "1002");
    EXPECT_EQ(goods::FindItem(plain.id)->text("仓库"), "分仓");
    EXPECT_EQ(goods::FindItem(plain.id)->text("分类"), "");
}

}  // namespace
