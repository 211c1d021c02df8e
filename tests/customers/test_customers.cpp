// The customer service on a fresh program folder: the shipped customer file,
// the list filter and its query, adding, reading, saving, finding and deleting
// partners, the editor's rows and the type tree.
#include "Fixture.h"

#include "common/Paths.h"
#include "customers/Customers.h"
#include "platform/db/Database.h"

namespace {

using customers::ListFilter;
using customers::Sort;
namespace crit = customers::crit;

// Calls the customer service directly on the connection opened in SetUp, with no window involved.
// Rows go in through AddPartner or plain SQL and come back through ReadPartner, or through a
// ListFilter that holds criteria, type key, trade, sort and single row, so that listing, counting,
// paging and locating agree on the same set. A missing row is reported by false or an empty
// result, a column that may not be set by std::invalid_argument, and a conflicting save by
// db::Error.
class CustomersTest : public ProgramFolderTest {
protected:
    std::shared_ptr<db::Connection> c;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        c = customers::Open();
    }
    // Arguments left out are passed on as null texts. Dates go in as year-month-day text, which
    // sorts in the same order as the dates themselves.
    qint64 partner(const QString& name, const QString& code = {}, const QString& trade = {},
                   const QString& abbrev = {}, const QString& type = {}, const QString& date = {}) {
        return customers::AddPartner(*c, {{"客户名称", name},
                                          {"客户性质代码", code},
                                          {"行业类别", trade},
                                          {"缩写", abbrev},
                                          {"客户性质", type},
                                          {"登入日期", date}});
    }
    // Asks for a single column, so the name is at index 0, and keeps the order the query returned.
    QStringList names(const ListFilter& f) {
        QStringList out;
        for (const auto& r : customers::ListRows(*c, f, {"客户名称"}).rows) out << r[0].toString();
        return out;
    }
};

TEST_F(CustomersTest, ShippedFileHoldsThePartnerTableInItsOrderAndTheLists) {
    QStringList cols;
    for (const auto& ci : c->columns("客户表")) cols << ci.name;
    EXPECT_EQ(cols, customers::PartnerColumns());
    // The fixed positions are checked as well, because comparing the table with PartnerColumns
    // would still pass if both had shifted together. The size is asserted first so that the
    // indexes below are valid.
    ASSERT_EQ(cols.size(), 34);
    EXPECT_EQ(cols[26], "客户性质代码");
    EXPECT_EQ(cols[28], "允许透支");
    EXPECT_EQ(cols[31], "期初金额");
    EXPECT_EQ(cols[33], "金额");

    auto types = customers::LoadTypes(*c);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].key, "C1");
    for (const char* t : {"客户级别", "客户阶段", "客户来源", "客户状态", "行业类别", "联系类型", "联系主题", "维修方式",
                          "维修主题", "费用内容"}) {
        // Each of these list tables has two columns, the second named like the table itself.
        const auto info = c->columns(t);
        ASSERT_EQ(info.size(), 2u) << t;
        EXPECT_EQ(info[1].name, QString::fromUtf8(t));
    }
    EXPECT_FALSE(customers::ListEntries(*c, "职务").isEmpty());
    EXPECT_FALSE(customers::ListEntries(*c, "部门").isEmpty());
    EXPECT_FALSE(customers::ListEntries(*c, "会员类型").isEmpty());
    EXPECT_FALSE(customers::ListEntries(*c, "省地区").isEmpty());
    // Every district names a province, every market a district.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM 区县市 WHERE 省地区编号 NOT IN (SELECT 编号 FROM 省地区)").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM 市场 WHERE 区县市编号 NOT IN (SELECT 编号 FROM 区县市)").toInt(), 0);
    EXPECT_TRUE(c->hasTable("客户联系人"));
}

TEST_F(CustomersTest, AddedRowsHoldZeroAmountsAndTheGivenColumns) {
    const qint64 id = customers::AddPartner(*c, {{"客户名称", "甲公司"}, {"登入日期", QDate(2026, 3, 4)}});
    const auto p = customers::ReadPartner(*c, id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text("客户名称"), "甲公司");
    EXPECT_EQ(p->date("登入日期"), QDate(2026, 3, 4));
    EXPECT_EQ(p->field("期初金额").toDouble(), 0.0);
    EXPECT_FALSE(p->field("期初金额").isNull());
    EXPECT_EQ(p->field("金额").toDouble(), 0.0);
    EXPECT_FALSE(p->field("金额").isNull());
    EXPECT_EQ(p->text("备注"), "");

    // The requisition editor's row: the name only, no date.
    const auto bare = customers::ReadPartner(*c, customers::AddPartner(*c, {{"客户名称", "乙"}}));
    EXPECT_FALSE(bare->date("登入日期").isValid());

    const qint64 listed = customers::AddListPartner(*c, QDate(2026, 5, 6), "批发", "C2-0001", "餐饮");
    const auto l = customers::ReadPartner(*c, listed);
    EXPECT_EQ(l->text("客户性质"), "批发");
    EXPECT_EQ(l->text("客户性质代码"), "C2-0001");
    EXPECT_EQ(l->text("行业类别"), "餐饮");
    EXPECT_EQ(l->text("客户名称"), "");
    // 所有 stands for an unrestricted list, so it is not written into the new row as its type.
    const auto plain = customers::ReadPartner(*c, customers::AddListPartner(*c, QDate(2026, 5, 6), "所有", "", ""));
    EXPECT_EQ(plain->text("客户性质"), "");

    // An amount that is given replaces the default zero.
    EXPECT_EQ(customers::ReadPartner(*c, customers::AddPartner(*c, {{"金额", 5.0}}))->number("金额"), 5.0);
    // The row number may not be supplied by the caller, and an unknown column is refused in the
    // same way.
    EXPECT_THROW(customers::AddPartner(*c, {{"编号", 5}}), std::invalid_argument);
    EXPECT_THROW(customers::AddPartner(*c, {{"没有", 5}}), std::invalid_argument);
}

// Two workstations read one customer and save: different fields, both stay; the same field,
// the second save is refused and nothing of it is stored.
TEST_F(CustomersTest, TwoWorkstationsSavingOneCustomerKeepBothOrRefuseTheSecond) {
    const qint64 a = partner("甲");
    // Both copies are read before either save, so each holds the values its workstation started
    // from. SavePartner compares against that copy to see what was edited and what has changed
    // since.
    auto first = *customers::ReadPartner(*c, a), second = *customers::ReadPartner(*c, a);
    EXPECT_TRUE(customers::SavePartner(*c, first, {{"电话", "123"}, {"备注", ""}}));
    // The second copy showed 电话 as empty and sends it back empty, which counts as no edit. Writing
    // it anyway would wipe the 123 saved just before.
    EXPECT_TRUE(customers::SavePartner(*c, second, {{"传真", "456"}, {"电话", ""}}));  // 电话 as this one showed it
    EXPECT_EQ(customers::ReadPartner(*c, a)->text("电话"), "123");
    EXPECT_EQ(customers::ReadPartner(*c, a)->text("传真"), "456");

    auto third = *customers::ReadPartner(*c, a), fourth = *customers::ReadPartner(*c, a);
    EXPECT_TRUE(customers::SavePartner(*c, third, {{"电话", "777"}}));
    try {
        // This copy still has 123 while the row now holds 777, so the edit of 电话 conflicts. 传真 has
        // no conflict but must be dropped with it: a save is taken whole or not at all.
        customers::SavePartner(*c, fourth, {{"电话", "888"}, {"传真", "999"}});
        // Without this line, a save that wrongly succeeded would skip the catch block and go
        // unnoticed here.
        ADD_FAILURE() << "the second save of 电话 was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "数据已被其他工作站修改,请重新读取后再试!");
    }
    EXPECT_EQ(customers::ReadPartner(*c, a)->text("电话"), "777");
    EXPECT_EQ(customers::ReadPartner(*c, a)->text("传真"), "456");
}

TEST_F(CustomersTest, SavingWritesOneRowAndDeletingRemovesOnlyIt) {
    const qint64 a = partner("甲"), b = partner("乙");
    // Shows that deleting a customer leaves its contact rows in place: the count at the end is
    // still 1.
    c->exec("INSERT INTO 客户联系人 (客户编号, 姓名) VALUES (?, '张三')", {a});
    // This form takes the row number instead of a copy read earlier, so there are no starting
    // values to compare with.
    EXPECT_TRUE(customers::SavePartner(*c, a, {{"期初金额", -1500.0}, {"电话", "123"}}));
    EXPECT_EQ(customers::ReadPartner(*c, a)->number("期初金额"), -1500.0);
    EXPECT_EQ(customers::ReadPartner(*c, b)->text("电话"), "");
    EXPECT_TRUE(customers::DeletePartner(*c, a));
    EXPECT_FALSE(customers::ReadPartner(*c, a));
    // A row that is already gone gives false, for deleting and for saving, and does not throw.
    EXPECT_FALSE(customers::DeletePartner(*c, a));
    EXPECT_FALSE(customers::SavePartner(*c, a, {{"电话", "9"}}));
    EXPECT_TRUE(customers::ReadPartner(*c, b));
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM 客户联系人 WHERE 客户编号 = ?", {a}).toInt(), 1);
}

TEST_F(CustomersTest, FindingByNameTakesTheFirstRowAboveZero) {
    // This row has the same name and the lowest number, so it would be found first if numbers of
    // zero and below were not left out.
    c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (-3, '甲')");
    const qint64 first = partner("甲"), second = partner("甲");
    partner("O'Brien");
    EXPECT_EQ(customers::FindPartnerByName(*c, "甲"), first);
    EXPECT_NE(first, second);
    EXPECT_TRUE(customers::FindPartnerByName(*c, "O'Brien"));
    EXPECT_FALSE(customers::FindPartnerByName(*c, "甲公司"));
    // The name must match whole and literally: a percent sign is no wildcard here, and 甲 is not
    // found by the longer 甲公司.
    EXPECT_FALSE(customers::FindPartnerByName(*c, "%"));
}

TEST_F(CustomersTest, FilterMatchesAsTheListAndThePickerDo) {
    // Both names contain 甲, so the name case below would list them if numbers of zero and below
    // were let in.
    c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (0, '零号甲')");
    c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (-1, '负号甲')");
    // The five partners take numbers 1 to 5 in this order, which is why Row(2) below means 大甲行.
    // Their type keys and names hold the awkward cases: C10 beside C1, quotes, percent and
    // underscore.
    partner("甲公司", "C1", "餐饮", "JGS");
    partner("大甲行", "C1-0001", "", "DJH");
    partner("乙公司", "C10", "餐饮", "YJGS");
    partner("O'Neil%_", "C2-0001-0001", "酒'吧", "ON");
    partner("100%纯", "C2", "", "");

    struct Case {
        const char* what;
        ListFilter f;
        QStringList expected;
    };
    auto with = [](int field, const QString& v) {
        ListFilter f;
        f.criteria[field] = v;
        return f;
    };
    ListFilter c1;
    // A type key selects itself and the keys below it, which continue with a hyphen. C1 therefore
    // takes C1-0001 but not C10, which a bare text prefix would also accept.
    c1.typeKey = "C1";
    ListFilter c2;
    c2.typeKey = "C2";
    ListFilter trade;
    trade.trade = "餐饮";
    ListFilter quoteTrade;
    quoteTrade.trade = "酒'吧";
    // Name matches anywhere and abbreviation from the start, both with % and _ taken literally. A
    // single space is not trimmed away, so it matches nothing, while Row(0) sets no restriction
    // and lists all five.
    const std::vector<Case> cases{
        {"everything above 0", {}, {"甲公司", "大甲行", "乙公司", "O'Neil%_", "100%纯"}},
        {"name anywhere", with(crit::Name, "甲"), {"甲公司", "大甲行"}},
        {"name with quote", with(crit::Name, "O'Neil"), {"O'Neil%_"}},
        {"percent literal", with(crit::Name, "%"), {"O'Neil%_", "100%纯"}},
        {"underscore literal", with(crit::Name, "_"), {"O'Neil%_"}},
        {"abbreviation from its start", with(crit::Abbrev, "JG"), {"甲公司"}},
        {"abbreviation not inside", with(crit::Abbrev, "GS"), {}},
        {"subtree C1 not C10", c1, {"甲公司", "大甲行"}},
        {"deep subtree", c2, {"O'Neil%_", "100%纯"}},
        {"trade", trade, {"甲公司", "乙公司"}},
        {"trade with quote", quoteTrade, {"O'Neil%_"}},
        {"spaces are a criterion", with(crit::Name, " "), {}},
        {"type name equals", with(crit::TypeName, "x"), {}},
        {"one row", ListFilter::Row(2), {"大甲行"}},
        {"row 0 never", ListFilter::Row(0), {"甲公司", "大甲行", "乙公司", "O'Neil%_", "100%纯"}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(names(k.f), k.expected) << k.what;
        // The count has to agree with the list for the same filter.
        EXPECT_EQ(customers::CountRows(*c, k.f), k.expected.size()) << k.what;
    }
}

TEST_F(CustomersTest, EqualityCriteriaCoverTheirColumns) {
    const auto& cols = customers::CriteriaColumns();
    for (int i : {crit::TypeName, crit::Stage, crit::State, crit::Level, crit::Source, crit::Trade, crit::Region,
                  crit::District, crit::Market, crit::Salesman}) {
        c->exec("DELETE FROM 客户表");
        customers::AddPartner(*c, {{"客户名称", "有"}, {cols[i], "值"}});
        // 值多 begins with 值, so a prefix or substring match would return this row as well; equality
        // leaves just 有.
        customers::AddPartner(*c, {{"客户名称", "长"}, {cols[i], "值多"}});
        ListFilter f;
        f.criteria[i] = "值";
        EXPECT_EQ(names(f), QStringList{"有"}) << cols[i].toStdString();
    }
    c->exec("DELETE FROM 客户表");
    customers::AddPartner(*c, {{"客户名称", "有"}, {"主联系人", "王五"}});
    customers::AddPartner(*c, {{"客户名称", "无"}, {"主联系人", "老王"}});
    ListFilter f;
    // Contact is matched from its start: 王 finds 王五 but not 老王.
    f.criteria[crit::Contact] = "王";
    EXPECT_EQ(names(f), QStringList{"有"});
}

TEST_F(CustomersTest, SortOrdersAndPagesFollowTheFilter) {
    // Types, trades and dates repeat on purpose so that ties show. Within one trade the earlier
    // date comes first: in A, 乙 of January 1 precedes 甲 of January 2 although it was added later.
    // Where the dates are equal too, as for 乙 and 丁 under type 乙类, the lower number wins.
    const qint64 a = partner("丙", "", "B", "", "乙类", "2026-01-03");
    const qint64 b = partner("甲", "", "A", "", "甲类", "2026-01-02");
    const qint64 d = partner("乙", "", "A", "", "乙类", "2026-01-01");
    const qint64 e = partner("丁", "", "B", "", "乙类", "2026-01-01");
    auto ids = [&](Sort s) {
        ListFilter f;
        f.sort = s;
        return customers::ListIds(*c, f);
    };
    EXPECT_EQ(ids(Sort::Input), (std::vector<qint64>{a, b, d, e}));
    EXPECT_EQ(ids(Sort::EntryDate), (std::vector<qint64>{d, e, b, a}));
    EXPECT_EQ(ids(Sort::Type), (std::vector<qint64>{d, e, a, b}));  // 乙类 before 甲类 by code point
    EXPECT_EQ(ids(Sort::Trade), (std::vector<qint64>{d, b, e, a}));

    ListFilter f;
    f.sort = Sort::EntryDate;
    // Pages count from 0. By date the order is d, e, b, a, so page 1 with three rows to a page
    // holds just a.
    const db::Rows p1 = customers::ListPage(*c, f, 1, 3);
    ASSERT_EQ(p1.size(), 1u);
    EXPECT_EQ(p1.rows[0][0].toLongLong(), a);
    EXPECT_EQ(p1.columns.size(), 34);
    // Positions count from 0 as well, over the whole sorted list and not within a page.
    EXPECT_EQ(customers::PositionOf(*c, f, b), 2);
    f.criteria[crit::Name] = "甲";
    // 丙 does not pass the name criterion 甲, so it has no position and -1 comes back.
    EXPECT_EQ(customers::PositionOf(*c, f, a), -1);
}

TEST_F(CustomersTest, TheEditorTakesTheHandedListOnceElseOnlyItsRow) {
    ListFilter list;
    list.criteria[crit::Name] = "甲";
    customers::EditorRows = list;
    // A waiting list wins over the row number 7 and is removed as it is taken, so it cannot reach
    // a later editor. The next call finds nothing waiting and falls back to row 7.
    EXPECT_EQ(customers::TakeEditorRows(7), list);
    EXPECT_FALSE(customers::EditorRows);
    EXPECT_EQ(customers::TakeEditorRows(7), ListFilter::Row(7));
}

TEST_F(CustomersTest, StoringTheTypeTreeReplacesIt) {
    // The shipped file already holds a C1. Three rows afterwards, not four, show that the old tree
    // was removed and not added to.
    customers::StoreTypes(*c, {{"", "C1", "所有"}, {"", "C2", "批发"}, {"C2", "C2-0001", "华东"}});
    const auto rows = customers::LoadTypes(*c);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].parent, "C2");
    EXPECT_EQ(rows[2].name, "华东");
}

}  // namespace
