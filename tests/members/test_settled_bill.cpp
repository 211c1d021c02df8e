/*
 * Checks reading a settled bill by its text id: the header row comes from libtab, the lines from
 * tdrink under the same id. Two tests write rows with plain SQL through lib(), call
 * ReadSettledBill and compare header fields and line names; a third holds the two column lists
 * against the stored tables. An id without a header row must give no lines either, while the
 * column lists stay filled.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "members/SettledBill.h"
#include "platform/db/Database.h"

namespace {

class SettledBillTest : public ProgramFolderTest {
protected:
    // The amounts, discount and times are fixed, and the field checks below expect exactly these
    // values.
    void bill(qint64 id, const QString& table) {
        lib()->exec("INSERT INTO libtab (编号, 台号, 部门, 结束日期, 结束时间, 折扣, 价格, 实收) "
                    "VALUES (?, ?, '大厅', '2026-12-01', '21:15:00', 90, 188.5, 170)",
                    {id, table});
    }
    // The id is a QVariant so that a test can give it as a number, as text, or as something that
    // is no number. The quantity is 1, so one amount serves as unit price and as line price.
    void line(const QVariant& id, const QString& name, double amount) {
        lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 价格) VALUES (?, ?, 1, ?, ?)", {id, name, amount, amount});
    }
    static QStringList names(const members::SettledBill& b) {
        QStringList n;
        const int i = b.lines.columnIndex("名称");
        for (const auto& r : b.lines.rows) n << r[std::size_t(i)].toString();
        return n;
    }
};

TEST_F(SettledBillTest, ColumnsFollowTheTablesOrder) {
    auto c = lib();
    for (auto [table, listed] : {std::pair{"libtab", &members::SettledBillColumns()},
                                 std::pair{"tdrink", &members::SettledLineColumns()}}) {
        QStringList stored;
        for (const auto& col : c->columns(table)) stored << col.name;
        // List equality covers the order as well as the names, so a column moved in the table
        // fails here too.
        EXPECT_EQ(*listed, stored) << table;
    }
    // The lines grid shows the line amount at position 18, after the fixed column.
    EXPECT_EQ(members::SettledLineColumns().indexOf("价格") + 1, 18);
    EXPECT_EQ(members::SettledLineColumns().indexOf("输入员") + 1, 9);
}

TEST_F(SettledBillTest, TheBillOfAnOccupancyWithOnlyItsOwnLines) {
    bill(41, "A1");
    bill(410, "B2");
    bill(7, "C3");  // no lines
    line("410", "啤酒", 10);
    line("41", "宫保鸡丁", 28);
    line(410, "可乐", 5);
    line("41", "米饭", 2);
    // As a number 041 would equal 41, yet this line must stay off bill 41.
    line("041", "茶", 3);
    line("999", "无主", 1);

    // Blanks around the id are ignored; blanks inside it are not, as the next test shows with "4
    // 1".
    const members::SettledBill b = members::ReadSettledBill(" 41 ");
    ASSERT_TRUE(b.found());
    EXPECT_EQ(b.field("台号").toString(), "A1");
    EXPECT_EQ(b.field("部门").toString(), QStringLiteral("大厅"));
    EXPECT_EQ(b.field("结束日期").toString(), "2026-12-01");
    EXPECT_EQ(b.field("结束时间").toString(), "21:15:00");
    EXPECT_EQ(b.field("折扣").toInt(), 90);
    EXPECT_DOUBLE_EQ(b.field("价格").toDouble(), 188.5);
    EXPECT_DOUBLE_EQ(b.field("实收").toDouble(), 170);
    EXPECT_EQ(names(b), (QStringList{QStringLiteral("宫保鸡丁"), QStringLiteral("米饭")}));  // stored order
    EXPECT_EQ(b.lines.columns, members::SettledLineColumns());

    EXPECT_EQ(names(members::ReadSettledBill("410")), (QStringList{QStringLiteral("啤酒"), QStringLiteral("可乐")}));

    const members::SettledBill alone = members::ReadSettledBill("7");
    EXPECT_TRUE(alone.found());
    EXPECT_EQ(alone.field("台号").toString(), "C3");
    EXPECT_TRUE(alone.lines.empty());
}

TEST_F(SettledBillTest, NoBillShowsNoHeaderAndNoLines) {
    bill(41, "A1");
    line("41", "宫保鸡丁", 28);
    line("999", "无主", 1);
    line("", "空号", 1);
    line("abc", "字母", 1);
    // 999, the empty id and abc have lines but no bill. 41abc and 4 1 must not be read as 41, and
    // 410 must not match bill 41 by its beginning.
    for (const QString& id : {QString("999"), QString(""), QString("  "), QString("abc"), QString("41abc"),
                              QString("4 1"), QString("410")}) {
        const members::SettledBill b = members::ReadSettledBill(id);
        EXPECT_FALSE(b.found()) << id.toStdString();
        EXPECT_TRUE(b.lines.empty()) << id.toStdString();
        EXPECT_FALSE(b.field("台号").isValid()) << id.toStdString();
        EXPECT_EQ(b.header.columns, members::SettledBillColumns());
        EXPECT_EQ(b.lines.columns, members::SettledLineColumns());
    }
}

}  // namespace
