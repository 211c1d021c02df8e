/*
 * Checks finding, adding, saving, deleting and moving rows of 库存表 against a real car.mdb by
 * calling goods functions and reading the columns back. Rows are planted through AddStockRow,
 * because goods::AddItem refuses a quantity or a value. Functions that are handed a database work
 * inside the caller's db::UnitOfWork and take effect only when the test commits it; the overloads
 * without one stand alone. The last parts upgrade an older schema, let two workers add items to
 * one folder at once, and scan the source tree for other writers of the table.
 */
#include "GoodsFixture.h"
#include "TestRows.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <climits>
#include <iostream>

namespace {

// The item counter is addressed by position: OFFSET 30 skips thirty rows, so it is the 31st row of
// 基本参数 by rowid. With fewer rows the subselect gives NULL, which equals no rowid, and the update
// changes nothing without an error.
void setCounter(const QString& text) {
    car()->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30)",
                {text});
}
// Order and offset must stay the same as in setCounter, or the tests would write one row and read
// another.
QString counter() {
    return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30").toString();
}

// The cost is stored as given and not worked out from value and quantity, so a caller has to pass
// figures that agree, such as 5, 50 and 10.
qint64 addRow(const QString& code, const QString& warehouse, double qty = 0, double value = 0, double cost = 0) {
    return AddStockRow({{"编码", code}, {"名称", "货"}, {"仓库", warehouse}, {"数量", qty}, {"金额", value}, {"成本", cost}});
}

// The column name goes into the SQL text because a placeholder can stand only for a value. The raw
// QVariant is returned so that a test can tell NULL from an empty text, which StockRow::text reads
// alike.
QVariant column(qint64 id, const QString& col) {
    return car()->scalar(QStringLiteral("SELECT \"%1\" FROM 库存表 WHERE 编号=?").arg(col), {id});
}

class StockRecordsTest : public goods_test::NoMarkupTest {};

// ---- finding and listing ----

TEST_F(StockRecordsTest, RowsAreFoundByNumberOrByTheFirstOfCodeAndWarehouse) {
    const qint64 a = addRow("A1", "总仓", 1);
    const qint64 b = addRow("A1", "分仓", 2);
    const qint64 c = addRow("A1", "总仓", 3);  // a second row with the same pair: postings take the first
    EXPECT_EQ(goods::FindItem(b)->text("仓库"), "分仓");
    EXPECT_FALSE(goods::FindItem(c + 1));
    EXPECT_EQ(goods::FindItem("A1", "总仓")->id(), a);
    EXPECT_EQ(goods::FindItem("a1", "分仓")->id(), b);  // codes compare as the column does
    EXPECT_FALSE(goods::FindItem("A1", "三仓"));
    EXPECT_DOUBLE_EQ(goods::FindItem(c)->number("数量"), 3);
    EXPECT_EQ(goods::FindItem(c)->text("型号"), "");  // Null reads as empty
}

TEST_F(StockRecordsTest, AListTakesItsConditionsAsBoundValuesAndTheCodeTestSearchesOnlyIt) {
    const qint64 a = addRow("B2", "总仓");
    const qint64 b = addRow("A1", "总仓");
    const qint64 c = addRow("A1", "O'Neil仓");
    const qint64 d = addRow("A1", "分仓");
    EXPECT_EQ(goods::ItemIds({}), (std::vector<qint64>{a, b, c, d}));
    goods::ItemFilter byCode;
    byCode.order = "编码";
    EXPECT_EQ(goods::ItemIds(byCode), (std::vector<qint64>{b, c, d, a}));  // equal codes keep the order of entry
    goods::ItemFilter quoted;
    // The apostrophe travels in a bound value; written into the SQL text it would end the literal
    // early.
    quoted.where("仓库=?", {"O'Neil仓"});
    EXPECT_EQ(goods::ItemIds(quoted), (std::vector<qint64>{c}));
    goods::ItemFilter twoStores;
    // Conditions added by several where calls must all hold: the two warehouses admit a, b and d,
    // and the code pattern then drops a, whose code is B2.
    twoStores.where("仓库 IN (?, ?)", {"总仓", "分仓"}).where("编码 LIKE ?", {"A%"});
    EXPECT_EQ(goods::ItemIds(twoStores), (std::vector<qint64>{b, d}));

    // The code test: another row of the list, in the warehouse when one is given.
    EXPECT_TRUE(goods::CodeTaken({}, " A1 ", b, "分仓"));
    // The row being edited does not count against itself. d holds the only A1 of 分仓, so the code
    // is free there; with no warehouse given, as in the next check, b and c still hold it.
    EXPECT_FALSE(goods::CodeTaken({}, "A1", d, "分仓"));
    EXPECT_TRUE(goods::CodeTaken({}, "A1", d, ""));
    EXPECT_FALSE(goods::CodeTaken(quoted, "A1", a, "总仓"));  // b is not in that list
    EXPECT_FALSE(goods::CodeTaken({}, "C'3", a, ""));
}

// ---- adding ----

TEST_F(StockRecordsTest, ANewItemTakesTheNextNumberTheDefaultsAndTheCallersColumns) {
    // An empty counter counts on after the highest code.
    struct Case { QString stored, code; } cases[] = {{"1000", "1001"}, {"0099", "0100"}, {"", "1002"}};
    // The cases share one table, so their order matters: the first leaves code 1001 and the second
    // 0100, and with the counter emptied the highest code is 1001, which makes the third 1002. The
    // second case also shows that leading zeros keep the width of the number.
    for (const Case& k : cases) {
        setCounter(k.stored);
        const goods::AddedItem added = goods::AddItem({{"仓库", "总仓"}, {"分类", "饮料"}, {"分类代码", "C1-0001"}});
        EXPECT_EQ(added.code, k.code);
        EXPECT_EQ(counter(), k.code);
        const goods::StockRow row = *goods::FindItem(added.id);
        EXPECT_EQ(row.text("编码"), k.code);
        EXPECT_EQ(row.text("分类代码"), "C1-0001");
        for (const char* n : {"数量", "金额", "成本", "批发价", "代理价", "另售价", "上限", "下限", "数量提成额",
                              "营业额提成率", "毛利提成率", "特价", "是否特价", "特价期限", "上期结余"}) {
            // The NULL check stands beside the zero check to tell a stored 0 from a column that
            // was never filled.
            EXPECT_FALSE(row.field(n).isNull()) << n;
            EXPECT_EQ(row.number(n), 0) << n;
        }
    }
    // A code of the caller's own takes no number.
    const goods::AddedItem own = goods::AddItem({{"编码", "X-9"}, {"仓库", "分仓"}});
    EXPECT_EQ(own.code, "X-9");
    EXPECT_EQ(counter(), "1002");

    // With no counter row the number is empty and nothing is stored.
    car()->exec("DELETE FROM 基本参数");
    EXPECT_EQ(goods::AddItem().code, "");
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 基本参数").toInt(), 0);
}

TEST_F(StockRecordsTest, QuantityValueAndUnknownColumnsAreRefusedAndNothingIsWritten) {
    const qint64 id = addRow("A1", "总仓", 5, 50, 10);
    setCounter("7");
    // Quantity and value may change only through the stock movements, and 编号 is the row's key. The
    // last two are no columns at all; the quote in the last would end a quoted column name, so
    // names have to be checked before they become part of a statement.
    for (const char* bad : {"数量", "金额", "编号", "没有这列", "名称\"=1 --"}) {
        EXPECT_THROW(goods::AddItem({{"仓库", "总仓"}, {bad, 1}}), std::invalid_argument) << bad;
        // A permitted column comes with each refused one, so a save that wrote the good half first
        // would show up below as a changed 名称.
        EXPECT_THROW(goods::SaveItem(id, {{"名称", "新"}, {bad, 1}}, *goods::FindItem(id)), std::invalid_argument);
    }
    EXPECT_EQ(counter(), "7");  // no number taken for a refused row
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);
    EXPECT_EQ(column(id, "名称").toString(), "货");
    // Inside a transaction the caller names the code.
    db::UnitOfWork u(CarDbPath());
    EXPECT_THROW(goods::AddItem(u.db(), {{"仓库", "总仓"}}), std::invalid_argument);
}

// ---- saving ----

TEST_F(StockRecordsTest, ASaveWritesWhatChangedToItsRowOnlyAndRefusesAGoneOrChangedRow) {
    const qint64 id = addRow("A1", "总仓", 5, 50, 10);
    const qint64 other = addRow("A2", "总仓", 1, 1, 1);
    // This snapshot must be taken before the other workstation's update. SaveItem measures the
    // typed values against it to learn what this user changed.
    const goods::StockRow read = *goods::FindItem(id);

    // Meanwhile another workstation renames it and posts a receipt.
    car()->exec("UPDATE 库存表 SET 型号='M7', 数量=数量+1 WHERE 编号=?", {id});
    // 编码 and 型号 equal the snapshot and are left out of the save; the empty 型号 counts as equal to
    // the NULL that was read. 名称, 成本 and the two special-price columns differ and are written.
    const goods::ItemColumns typed{{"编码", "A1"}, {"名称", "可乐"}, {"型号", ""}, {"成本", 12.5},
                                   {"是否特价", true}, {"特价开始日期", QDate(2026, 3, 1)}};
    EXPECT_EQ(goods::SaveItem(id, typed, read), goods::SaveResult::Saved);
    const goods::StockRow now = *goods::FindItem(id);
    EXPECT_EQ(now.text("名称"), "可乐");
    EXPECT_EQ(now.text("型号"), "M7");  // unchanged by this save: the other's change stays
    EXPECT_DOUBLE_EQ(now.number("数量"), 6);
    EXPECT_DOUBLE_EQ(now.number("成本"), 12.5);
    // A bool is stored as 1 and a QDate as its ISO text.
    EXPECT_EQ(now.number("是否特价"), 1);
    EXPECT_EQ(now.text("特价开始日期"), "2026-03-01");
    EXPECT_EQ(goods::FindItem(other)->text("名称"), "货");

    // A column both changed: refused, nothing written.
    car()->exec("UPDATE 库存表 SET 名称='雪碧' WHERE 编号=?", {id});
    // The snapshot says 可乐 while the table now says 雪碧, so 名称 is in conflict. 规格 was touched by
    // nobody else, yet it is held back too, since a save is written whole or not at all.
    EXPECT_EQ(goods::SaveItem(id, {{"名称", "芬达"}, {"规格", "罐"}}, now), goods::SaveResult::ChangedMeanwhile);
    EXPECT_EQ(column(id, "名称").toString(), "雪碧");
    EXPECT_TRUE(column(id, "规格").isNull());

    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {id});
    EXPECT_EQ(goods::SaveItem(id, {{"名称", "芬达"}}, now), goods::SaveResult::Gone);
    // Only the other row is left: saving a row that is gone must not insert it again.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 库存表").toInt(), 1);
}

// ---- deleting ----

TEST_F(StockRecordsTest, ARowIsDeletedOnlyWhileItHoldsNoStock) {
    // Stock below zero is stock as well, while a NULL quantity counts as none. The last case is
    // about -2.8e-17 in doubles, not 0, so the test for zero needs a tolerance or such a rest
    // would keep the row for ever.
    struct Case { QVariant qty; goods::DeleteResult result; } cases[] = {
        {5.0, goods::DeleteResult::HasStock}, {-0.5, goods::DeleteResult::HasStock},
        {0.0, goods::DeleteResult::Deleted}, {QVariant(), goods::DeleteResult::Deleted},
        {0.3 - 0.1 - 0.2, goods::DeleteResult::Deleted}};
    for (const Case& k : cases) {
        const qint64 id = addRow("A1", "总仓");
        // The quantity is set by a separate statement because addRow takes a double and cannot
        // store NULL.
        car()->exec("UPDATE 库存表 SET 数量=? WHERE 编号=?", {k.qty, id});
        EXPECT_EQ(goods::DeleteItem(id), k.result) << k.qty.toDouble();
        EXPECT_EQ(goods::FindItem(id).has_value(), k.result == goods::DeleteResult::HasStock);
    }
    EXPECT_EQ(goods::DeleteItem(9999), goods::DeleteResult::Gone);
}

// ---- stock movements ----

TEST_F(StockRecordsTest, AReceiptAveragesTheCostAndSetsThePricesByTheMarkups) {
    // 10 worth 100 and a receipt of 10 at 12 make 20 worth 220, which gives a new cost of 220 / 20
    // = 11.
    const qint64 id = addRow("A1", "总仓", 10, 100, 10);
    // The rates are percentages on the new average cost, in the order 批发价, 代理价, 另售价: 11 becomes
    // 13.2, 14.3 and 16.5.
    PriceRates = {20, 30, 50};
    {
        db::UnitOfWork u(CarDbPath());
        ASSERT_TRUE(goods::ReceiveStock(u.db(), id, 10, 12));
        u.commit();
    }
    goods::StockRow r = *goods::FindItem(id);
    EXPECT_DOUBLE_EQ(r.number("数量"), 20);
    EXPECT_DOUBLE_EQ(r.number("金额"), 220);
    EXPECT_DOUBLE_EQ(r.number("成本"), 11);
    EXPECT_DOUBLE_EQ(r.number("批发价"), 13.2);
    EXPECT_DOUBLE_EQ(r.number("代理价"), 14.3);
    EXPECT_DOUBLE_EQ(r.number("另售价"), 16.5);

    // Without markups loaded the prices are the cost, to two decimals.
    PriceRates = {0, 0, 0};
    const qint64 third = addRow("A3", "总仓");
    // -2 worth -10 and 2 at 6 leave a quantity of 0 with a value of 2. No average can be formed by
    // dividing by 0, which is why this case has a rule of its own.
    const qint64 back = addRow("A4", "总仓", -2, -10, 5);
    {
        db::UnitOfWork u(CarDbPath());
        goods::ReceiveStock(u.db(), third, 3, 10.0 / 3);
        goods::ReceiveStock(u.db(), back, 2, 6);  // back to 0: the cost is the receipt's price
        // A number that no row has is answered with false and not with an exception, and the
        // transaction can still be committed with the other receipts.
        EXPECT_FALSE(goods::ReceiveStock(u.db(), 9999, 1, 1));
        u.commit();
    }
    r = *goods::FindItem(third);
    EXPECT_DOUBLE_EQ(r.number("另售价"), 3.33);
    EXPECT_DOUBLE_EQ(r.number("批发价"), 3.33);
    // Only the prices are rounded. The cost keeps its full precision, as a cost of 3.33 would lose
    // value with each later movement.
    EXPECT_NEAR(r.number("成本"), 10.0 / 3, 1e-12);
    r = *goods::FindItem(back);
    EXPECT_DOUBLE_EQ(r.number("数量"), 0);
    EXPECT_DOUBLE_EQ(r.number("成本"), 6);
    EXPECT_DOUBLE_EQ(r.number("代理价"), 6);
}

TEST_F(StockRecordsTest, IssuesCountsAndTransfersMoveValueAtCostAndAnOrderOnlyTheQuantity) {
    const qint64 a = addRow("A1", "总仓", 20, 220, 11);
    const qint64 b = addRow("A1", "分仓");
    // The price is planted to show that issues, transfers and orders leave it alone; only a
    // receipt sets prices.
    car()->exec("UPDATE 库存表 SET 批发价=13.2 WHERE 编号=?", {a});
    {
        db::UnitOfWork u(CarDbPath());
        // The amount is signed and its value follows at the cost of 11: 220 - 33 = 187, then 187 -
        // 22 = 165, and the transfer takes 55 more, which leaves 110.
        ASSERT_TRUE(goods::MoveStockAtCost(u.db(), a, -3));  // an issue: 17 left, 187
        ASSERT_TRUE(goods::MoveStockAtCost(u.db(), a, -2));   // a stocktaking two short: 15 at 11
        ASSERT_TRUE(goods::TransferStock(u.db(), a, b, 5));   // 10 left; the branch gets 5 worth 55
        // Here the amount is what goes out, so a positive 2 turns 10 into 8. The value stays at
        // 110 and the cost at 11, although 110 / 8 would be 13.75.
        ASSERT_TRUE(goods::ChangeStockQuantity(u.db(), a, 2)); // an order confirmed: 8, the value stays
        EXPECT_FALSE(goods::MoveStockAtCost(u.db(), 9999, 1));
        // With an unknown target the source must keep its stock too; taking the 1 first would
        // leave 7 below and not 8.
        EXPECT_FALSE(goods::TransferStock(u.db(), a, 9999, 1));
        u.commit();
    }
    goods::StockRow r = *goods::FindItem(a);
    EXPECT_DOUBLE_EQ(r.number("数量"), 8);
    EXPECT_DOUBLE_EQ(r.number("金额"), 110);
    EXPECT_DOUBLE_EQ(r.number("成本"), 11);
    EXPECT_DOUBLE_EQ(r.number("批发价"), 13.2);
    r = *goods::FindItem(b);
    EXPECT_DOUBLE_EQ(r.number("数量"), 5);
    EXPECT_DOUBLE_EQ(r.number("金额"), 55);
    EXPECT_DOUBLE_EQ(r.number("成本"), 11);

    // A movement belongs to the caller's transaction: not committed, nothing moved.
    {
        // The unit of work goes out of scope without a commit, and that undoes both movements.
        db::UnitOfWork u(CarDbPath());
        goods::ReceiveStock(u.db(), a, 100, 1);
        goods::MoveStockAtCost(u.db(), b, -5);
    }
    EXPECT_DOUBLE_EQ(goods::FindItem(a)->number("数量"), 8);
    EXPECT_DOUBLE_EQ(goods::FindItem(b)->number("金额"), 55);
}

TEST_F(StockRecordsTest, MovementsReachCarMdbAttachedUnderItsAlias) {
    const qint64 id = addRow("A1", "总仓", 1, 10, 10);
    // The menu database is the main one here and car.mdb is attached, so each call names the alias
    // to reach 库存表 in the right file.
    db::UnitOfWork u(MenuDbPath(), {{"car", CarDbPath()}});
    EXPECT_TRUE(goods::MoveStockAtCost(u.db(), id, 1, "car"));
    EXPECT_EQ(goods::FindItem(u.db(), "A1", "总仓", "car")->id(), id);
    EXPECT_TRUE(goods::SaveItem(u.db(), id, {{"名称", "新名"}}, "car"));
    EXPECT_EQ(goods::AddItem(u.db(), {{"编码", "Z"}, {"仓库", "总仓"}}, "car").code, "Z");
    u.commit();
    EXPECT_DOUBLE_EQ(goods::FindItem(id)->number("金额"), 20);
    EXPECT_EQ(goods::FindItem(id)->text("名称"), "新名");
}

// ---- the lists of car.mdb ----

TEST_F(ProgramFolderTest, AnOlderCarMdbGainsTheColourAndVehicleLists) {
    const DbFileInfo* carFile = nullptr;
    for (const auto& f : DbFiles())
        if (f.fileName == "car.mdb") carFile = &f;
    ASSERT_TRUE(carFile);
    // The older schema is made by cutting two statements out of the present one. The text must
    // match to the blank, so a new layout of the script stops at the assertion below and does not
    // quietly test a file that has the lists already.
    QString older = SchemaScript(*carFile);
    for (const char* list : {"颜色", "车型"}) {
        const QString create = QStringLiteral("CREATE TABLE %1 (\n    编号 INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                              "    %1 TEXT COLLATE NOCASE\n);\n").arg(list);
        ASSERT_TRUE(older.contains(create)) << list;
        older.remove(create);
    }
    const QString path = home() + "/old-car.mdb";
    db::InstallSchema(path, older, true);
    db::Connection::open(path)->exec("PRAGMA user_version=0");  // as a build of an earlier generation left it
    db::Connection::open(path)->exec("INSERT INTO 库存表 (编码, 颜色) VALUES ('A1', '红')");
    // 颜色 is also a column of 库存表; what has to be absent before the upgrade is the table of that
    // name.
    EXPECT_FALSE(db::Connection::open(path)->hasTable("颜色"));
    EXPECT_EQ(db::InstallSchema(path, SchemaScript(*carFile), false), db::SchemaResult::Upgraded);
    auto c = db::Connection::open(path);
    EXPECT_TRUE(c->hasTable("颜色"));
    EXPECT_TRUE(c->hasTable("车型"));
    c->exec("INSERT INTO 车型 (车型) VALUES ('轿车')");
    // The upgrade adds tables and must keep the rows that were there.
    EXPECT_EQ(c->scalar("SELECT 颜色 FROM 库存表").toString(), "红");
}

// ---- two workstations ----

const bool registered = [] {
    // This runs while the static objects are set up, before any test starts, so the name is
    // already known when a worker is launched. The worker gets the program folder, the number of
    // items and the path of the go file.
    RegisterWorker("add-items", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        WaitForGo(args.value(2));
        for (int i = 0; i < n; ++i) {
            std::cout << goods::AddItem({{"仓库", "总仓"}}).code.toStdString() << '\n';
            QThread::msleep(2);
        }
        return 0;
    });
    return true;
}();

TEST_F(StockRecordsTest, TwoWorkstationsAddingAtOnceNeverShareAnItemNumber) {
    ASSERT_TRUE(registered);
    setCounter("1000");
    const QString go = home() + "/go";
    // The worker's name comes first here but is not handed on: the function sees the folder as its
    // argument 0.
    const QStringList args{"add-items", home(), "50", go};
    const std::vector<QByteArray> outputs = RunWorkersTogether(go, {args, args});
    int highest = 0, printed = 0;
    for (const QByteArray& out : outputs)
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty()) {
                ++printed;
                highest = std::max(highest, line.toInt());
            }
    EXPECT_EQ(printed, 100);
    auto c = car();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 库存表").toInt(), 100);
    EXPECT_EQ(c->scalar("SELECT count(DISTINCT 编码) FROM 库存表").toInt(), 100);
    // 1000 plus twice 50 is 1100. A hundred different codes with 1100 as the highest mean that no
    // number was given twice and none was skipped.
    EXPECT_EQ(highest, 1100);
    EXPECT_EQ(c->scalar("SELECT max(CAST(编码 AS INTEGER)) FROM 库存表").toInt(), 1100);
    EXPECT_EQ(counter(), "1100");
}

}  // namespace

// StockRecords is the one writer of 库存表: no other source file holds a statement that inserts
// into, updates or deletes from it (in car.mdb or attached as car), nor one whose table it is
// handed (a list of table names emptied in a loop) while it names 库存表 as a table.
TEST(StockRecordsWriter, NoOtherSourceWritesTheStockTable) {
    // The source folder is found from the path the compiler saw for this file, so the test needs
    // the source tree where it was built.
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    const QString write = QStringLiteral(R"((INSERT(\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(\s+OR\s+\w+)?|DELETE\s+FROM)\s+)");
    // With Unicode properties \w and \b treat Chinese characters as letters. Without them 表 would
    // be no word character, and the \b after 库存表 would fail before a blank or a quote.
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    const QRegularExpression writes(write + QStringLiteral(R"((\w+\.|%\d\.)?库存表\b)"), options);
    // Matches a write whose table is filled in later: a placeholder such as %1, a literal that
    // ends and is joined with +, or a call of QuotedName.
    const QRegularExpression writesHanded(write + QStringLiteral(R"((\w+\.|%\d\.)?(%\d|"\s*\+|\(?QuotedName\b))"), options);
    const QRegularExpression namesTable(QStringLiteral(R"("(\w+\.)?库存表")"), options);
    // The slashes count as a comment only at the start of the text or after white space, so the //
    // inside an address in a string is not cut. The newline before a line is the white space that
    // covers all later lines.
    const QRegularExpression comment(QStringLiteral(R"((^|\s)//[^\n]*)"));
    // A write with an open table name is suspicious only in a file that also has 库存表 as a string;
    // either alone is ordinary code. The text is taken by value because the comments are removed
    // from it.
    const auto writer = [&](QString text) {
        text.remove(comment);
        return writes.match(text).hasMatch() || (writesHanded.match(text).hasMatch() && namesTable.match(text).hasMatch());
    };
    // The forms it must see.
    for (const char* code : {R"(c.exec("DELETE FROM car.库存表 WHERE 编号=?");)",
                             "for (const QString& t : {\"进库表\", \"库存表\"}) w.exec(QStringLiteral(\"DELETE FROM main.%1\").arg(t));",
                             "const QStringList tables{\"库存表\"};\nc.exec(\"UPDATE \" + tables[0] + \" SET 数量=0\");"})
        EXPECT_TRUE(writer(QString::fromUtf8(code))) << code;
    EXPECT_FALSE(writer(QString::fromUtf8("c.query(\"SELECT * FROM 库存表\"); MarkNewRow(\"库存表\", id);")));
    // Files that hand a table to a write and name 库存表 only to read it: the counters read the
    // highest 编码 of 库存表 and write their own counter rows.
    const QStringList readOnly{"common/Counters.cpp"};
    int files = 0;
    QStringList writers;
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString name = QDir(src).relativeFilePath(path);
        const QString text = QString::fromUtf8(f.readAll());
        // A file on the read-only list is still searched for a direct write, and with its comments
        // left in. Only the looser test for a handed table is waived for it.
        if (readOnly.contains(name) ? writes.match(text).hasMatch() : writer(text)) writers << name;
    }
    EXPECT_GT(files, 100);  // the sources were found
    // Equality works both ways: another writer fails the test, and so does StockRecords.cpp when
    // the patterns no longer recognise its statements.
    EXPECT_EQ(writers, QStringList{"goods/StockRecords.cpp"}) << writers.join(u' ').toStdString();
}
