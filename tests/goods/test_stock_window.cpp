#include "Fixture.h"

#include "common/Paths.h"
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
