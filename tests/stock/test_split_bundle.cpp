// Split and bundle documents over car.mdb of a fresh program folder: the posting's figures and
// refusals, numbering, the editor's header and lines; every posting and delete whole or not at
// all, also with a workstation killed inside a posting and two workstations at once.
#include "Fixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/db/WriteHook.h"
#include "purchasing/PurchaseDocuments.h"
#include "stock/SplitBundle.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <iostream>

namespace {

using purchasing::PurchaseDocuments;
using stock::SplitBundle;
using stock::SplitStatus;

// 定义编号 is fixed at 7 so that a test can follow it from the stock row into the 尺码定义 of a line made
// from that row.
qint64 stockRow(double qty, double value, double cost, const QString& name = "套件", const QString& code = "T1") {
    return AddStockRow({{"编码", code}, {"名称", name}, {"单位", "个"}, {"仓库", "主仓"}, {"数量", qty}, {"金额", value},
                        {"成本", cost}, {"定义编号", "7"}});
}

// "数量 / 金额" of a stock row.
QString figures(qint64 id) {
    // A missing row gives "gone" instead of an index into an empty result, so a test that expected
    // figures fails with a readable text.
    const db::Rows r = car()->query("SELECT 数量, 金额 FROM 库存表 WHERE 编号=?", {id});
    return r.empty() ? "gone" : ValueText(r.rows[0][0]) + " / " + ValueText(r.rows[0][1]);
}
// A Null 入库 converts to 0 and so counts as not posted.
bool posted(qint64 doc) { return cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {doc}).toInt() == 1; }

// A document of `units` of composite `composite` with one line per (stock row, quantity).
qint64 document(bool bundle, qint64 composite, double units, const std::vector<std::pair<qint64, double>>& lines) {
    // The header goes in by plain SQL rather than through SaveHeader, so a test can store
    // quantities that the editor would not take. 供应商编号 carries the stock row of the composite and
    // 供应商 its name.
    const qint64 doc = SplitBundle::Add(bundle, "主仓").id;
    car()->exec("UPDATE 进库表 SET 供应商编号=?, 总数量=?, 供应商=(SELECT 名称 FROM 库存表 WHERE 编号=?) WHERE 编号=?",
                {composite, units, composite, doc});
    // The quantity of a line is per one unit of the composite: 3 units with a line of 2 move 6 of
    // the component. AddLine itself stores 1, which is overwritten here.
    for (auto [row, qty] : lines) {
        const purchasing::AddedLine a = SplitBundle::AddLine(doc, row);
        EXPECT_EQ(a.status, purchasing::LineStatus::Done);
        car()->exec("UPDATE 进货明细 SET 数量=? WHERE 编号=?", {qty, a.lineId});
    }
    return doc;
}

// A null QVariant stores Null, which stands for a counter holding no number.
void setCounter(const QVariant& text) { car()->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=7", {text}); }
QString counter() { return cell("SELECT 内容 FROM 基本参数 WHERE rowid=7").toString(); }

// Covers the stock, both document tables and the number counter, so a comparison of two snapshots
// also shows a number that was used up or a line left behind.
std::string snapshot() { return TablesSnapshot(CarDbPath(), {"库存表", "进库表", "进货明细", "基本参数"}); }

// Decimals is a process-wide setting that the rounding to cents in these tests depends on, so it
// is set after the base class has made the program folder and put back to 0 afterwards.
class SplitBundleTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Decimals = 2;
    }
    void TearDown() override {
        // The hook is process-wide too: one left by a test would go on firing at the writes of the
        // next.
        db::SetWriteHook({});
        Decimals = 0;
        ProgramFolderTest::TearDown();
    }
};

// The rows taken from give at their own cost; what they give enters the rows filled.
TEST_F(SplitBundleTest, APostingMovesTheValueItTakesIntoTheRowsItFills) {
    struct Case {
        const char* what;
        bool bundle;
        double composite[3];  // 数量, 金额, 成本
        double units;
        double component[3];
        double perUnit;
        const char* compositeAfter;
        const char* componentAfter;
    };
    // In the first case 3 kits at 5 take 15.00, so 10 / 50 becomes 7 / 35, and 3 x 2 screws bring
    // 4 / 6 to 10 / 21. The tolerance case needs 3 x 0.1, which as a double is slightly more than
    // the 0.3 held, so a bare comparison would refuse it. In the last case the component's own
    // cost of 6.173 plays no part: its 2 pieces enter at the 5.00 the kit gave.
    const Case cases[] = {
        // 3 kits at 5 leave (15.00): the 6 screws come in worth it.
        {"split", false, {10, 50, 5}, 3, {4, 6, 1.5}, 2, "7 / 35", "10 / 21"},
        {"split of all the composite holds", false, {3, 15, 5}, 3, {4, 6, 1.5}, 2, "0 / 0", "10 / 21"},
        // 6 parts at 2 leave (12.00): the 2 kits come in worth it.
        {"bundle", true, {1, 5, 5}, 2, {10, 20, 2}, 3, "3 / 17", "4 / 8"},
        {"bundle within the tolerance", true, {0, 0, 5}, 3, {0.3, 3, 10}, 0.1, "3 / 3", "0 / 0"},
        {"into a row worth nothing", false, {10, 50, 5}, 1, {0, 0, 6.173}, 2, "9 / 45", "2 / 5"},
    };
    // Rows of earlier cases stay in the table under the same codes. That does no harm, because
    // documents and checks address stock rows by 编号.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 comp = stockRow(k.composite[0], k.composite[1], k.composite[2]);
        const qint64 part = stockRow(k.component[0], k.component[1], k.component[2], "螺丝", "L1");
        const qint64 doc = document(k.bundle, comp, k.units, {{part, k.perUnit}});
        auto c = car();
        // Plan must leave the document unposted, or the Post after it would answer AlreadyPosted
        // instead of Done.
        EXPECT_TRUE(SplitBundle::Plan(*c, doc).done());
        EXPECT_EQ(SplitBundle::Post(doc).status, SplitStatus::Done);
        EXPECT_EQ(figures(comp), k.compositeAfter);
        EXPECT_EQ(figures(part), k.componentAfter);
        EXPECT_TRUE(posted(doc));
        // Once posted, never again.
        EXPECT_EQ(SplitBundle::Post(doc).status, SplitStatus::AlreadyPosted);
        EXPECT_EQ(figures(comp), k.compositeAfter);
    }
}

TEST_F(SplitBundleTest, LinesOfOneRowMoveItEachTimeAndAnAuditedLineIsSkipped) {
    const qint64 comp = stockRow(10, 50, 5);
    const qint64 part = stockRow(4, 6, 1.5, "螺丝", "L1");
    const qint64 twice = document(false, comp, 1, {{part, 2}, {part, 1}, {part, 5}});
    // All three lines are of the same stock row, so the quantity 5 is what tells this one apart.
    // Were it not skipped, the row would end at 12 instead of 7.
    car()->exec("UPDATE 进货明细 SET 审核=1 WHERE 总单编号=? AND 数量=5", {twice});
    EXPECT_TRUE(SplitBundle::Post(twice).done());
    EXPECT_EQ(figures(part), "7 / 11");  // the kit's 5.00 in, 3.33 and 1.67
    // The composite's own row as its component.
    const qint64 self = document(false, comp, 1, {{comp, 1}});
    // The first posting left the composite at 9 / 45. This one takes out 1 worth 5.00 and puts the
    // same 1 back, so the second movement must build on the first, not on the figures read before
    // it.
    EXPECT_TRUE(SplitBundle::Post(self).done());
    EXPECT_EQ(figures(comp), "9 / 45");
}

TEST_F(SplitBundleTest, APostingIsRefusedWholeBeforeAnyWrite) {
    const qint64 comp = stockRow(10, 50, 5);
    const qint64 part = stockRow(4, 6, 1.5, "螺丝", "L1");
    const qint64 gone = stockRow(1, 1, 1, "垫片", "D1");
    struct Case {
        const char* what;
        // A function rather than a ready document, because some cases alter or delete stock rows
        // while building theirs, and that must not happen before the earlier cases have run.
        std::function<qint64()> make;
        SplitStatus status;
        const char* message;
    };
    // The bounds come before the stock check: a split of 100000000 from a composite holding 10 is
    // reported as OutOfBounds, not ShortStock. Stock is counted down line by line: with 4 held, a
    // line of 3 leaves 1, so the next line of 2 is refused and the message names the 1 left, not
    // the 4 stored.
    const Case cases[] = {
        {"no line", [&] { return document(false, comp, 1, {}); }, SplitStatus::NoGoods, "当前没有商品!"},
        {"no warehouse",
         [&] {
             const qint64 d = document(false, comp, 1, {{part, 1}});
             car()->exec("UPDATE 进库表 SET 仓库=NULL WHERE 编号=?", {d});
             return d;
         },
         SplitStatus::NoWarehouse, "没定义仓库"},
        {"composite row gone",
         [&] {
             // No stock row has the number 999, so the message can only take the name from the
             // header's 供应商.
             const qint64 d = document(false, comp, 1, {{part, 1}});
             car()->exec("UPDATE 进库表 SET 供应商编号=999, 供应商='旧套件' WHERE 编号=?", {d});
             return d;
         },
         SplitStatus::MissingRow, "'旧套件'在主仓中没有库存记录,不能入库!"},
        {"a component row gone",
         [&] {
             const qint64 d = document(true, comp, 1, {{part, 1}, {gone, 1}});
             // Deleted after the line was added: the line keeps the name 垫片, which the message
             // needs once the stock row is gone. The first line could be moved, yet nothing of it
             // may be.
             car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
             return d;
         },
         SplitStatus::MissingRow, "'垫片'在主仓中没有库存记录,不能入库!"},
        {"split of more than the composite holds", [&] { return document(false, comp, 11, {{part, 1}}); },
         SplitStatus::ShortStock, "'套件当前库存只有10个,不能拆分!"},
        {"bundle of more than a component holds", [&] { return document(true, comp, 3, {{part, 2}}); },
         SplitStatus::ShortStock, "'螺丝当前库存只有4个,不能捆绑!"},
        {"bundle whose second line finds too little left", [&] { return document(true, comp, 1, {{part, 3}, {part, 2}}); },
         SplitStatus::ShortStock, "'螺丝当前库存只有1个,不能捆绑!"},
        {"bundle of a component below 0", [&] {
             const qint64 d = document(true, comp, 1, {{part, 1}});
             // Set after the document is built. It stays in the shared row until the loop puts the
             // quantity back to 4.
             car()->exec("UPDATE 库存表 SET 数量=-1 WHERE 编号=?", {part});
             return d;
         },
         SplitStatus::ShortStock, "'螺丝当前库存只有-1个,不能捆绑!"},
        // Figures that came another way than their fields (a copy, the file), held to their bounds.
        {"a component at a negative quantity", [&] { return document(false, comp, 1, {{part, -1}}); },
         SplitStatus::OutOfBounds, "第1行'螺丝'(L1)的数量不能为负数!"},
        {"a component at a negative price",
         [&] {
             const qint64 d = document(true, comp, 1, {{part, 1}, {part, 1}});
             car()->exec("UPDATE 进货明细 SET 进货价=-2 WHERE 编号=(SELECT max(编号) FROM 进货明细 WHERE 总单编号=?)", {d});
             return d;
         },
         SplitStatus::OutOfBounds, "第2行'螺丝'(L1)的进货价不能为负数!"},
        {"a composite quantity beyond the field", [&] { return document(false, comp, 100000000, {{part, 1}}); },
         SplitStatus::OutOfBounds, "'套件'(T1)的拆分商品数量不能超过99999999.99!"},
        {"a component moving more than the field takes", [&] { return document(true, comp, 100000, {{part, 10000}}); },
         SplitStatus::OutOfBounds, "第1行'螺丝'(L1)的捆绑数量不能超过99999999.99!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Built before the snapshot is taken, so the writes of the setup itself do not count as a
        // change made by the posting.
        const qint64 doc = k.make();
        const std::string before = snapshot();
        auto c = car();
        // Plan and Post must give the same text, so what is shown beforehand is also what the
        // posting refuses with.
        EXPECT_EQ(SplitBundle::Plan(*c, doc).message, QString::fromUtf8(k.message));
        const stock::SplitPlan p = SplitBundle::Post(doc);
        EXPECT_EQ(p.status, k.status);
        EXPECT_EQ(p.message, QString::fromUtf8(k.message));
        EXPECT_EQ(snapshot(), before);
        // The case with the quantity below 0 leaves -1 behind, and the cases after it count on 4.
        car()->exec("UPDATE 库存表 SET 数量=4 WHERE 编号=?", {part});
    }
}

// What a split takes from its composite is shared by the components' worth at their cost as
// read (by quantity when they are worth nothing), the last taking the cent the rounding leaves;
// the stock's total value stays.
TEST_F(SplitBundleTest, TheCompositesValueIsSharedByItsComponentsWorth) {
    struct Case {
        const char* what;
        double costs[3];
        const char* after[3];
    };
    // The kit gives 10.00 and the lines take 2, 1 and 1. Costs 1, 4, 4 make worths of 2, 4, 4, so
    // the rows gain 2.00, 4.00 and 4.00. Costs 0.5, 1, 1 make three equal worths: 3.33, 3.33 and
    // the remaining 3.34. Costs of 0 fall back to the quantities: 5.00, 2.50 and 2.50.
    const Case cases[] = {
        // The kit's 10.00 onto rows worth 5, 2 and 2: by 2 : 4 : 4, by thirds, by 2 : 1 : 1.
        {"by worth", {1, 4, 4}, {"6 / 7", "2 / 6", "2 / 6"}},
        {"the cent to the last", {0.5, 1, 1}, {"6 / 8.33", "2 / 5.33", "2 / 5.34"}},
        {"by quantity", {0, 0, 0}, {"6 / 10", "2 / 4.5", "2 / 4.5"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The total below sums the whole table, so rows of the case before must not be in it.
        car()->exec("DELETE FROM 库存表");
        const qint64 comp = stockRow(5, 50, 10);
        std::vector<qint64> rows;
        // The first row holds 4 worth 5, so its value per piece is 1.25 while its 成本 is another
        // figure. The shares thus show that the stored cost is used and not value divided by
        // quantity.
        for (int i = 0; i < 3; ++i) rows.push_back(stockRow(i == 0 ? 4 : 1, i == 0 ? 5 : 2, k.costs[i], "件", QString("P%1").arg(i)));
        const qint64 doc = document(false, comp, 1, {{rows[0], 2}, {rows[1], 1}, {rows[2], 1}});
        const auto total = [] { return cell("SELECT sum(金额) FROM 库存表").toDouble(); };
        const double before = total();
        ASSERT_TRUE(SplitBundle::Post(doc).done());
        EXPECT_EQ(figures(comp), "4 / 40");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(figures(rows[std::size_t(i)]), k.after[i]) << i;
        // Whatever way the shares are rounded, the cents given must add up to the cents taken.
        EXPECT_DOUBLE_EQ(total(), before);
    }
}

TEST_F(SplitBundleTest, ANewDocumentTakesTheSharedCounterFirstAndDeletesWithItsLines) {
    setCounter("125");
    const auto a = SplitBundle::Add(true, "主仓", QDate(2026, 12, 1));
    EXPECT_EQ(a.number, "126");
    EXPECT_EQ(counter(), "126");
    // The new number is stored in 采购单号, while 订货单号 stays empty until a composite is chosen. The
    // coalesce lets an unset 入库 count as 0.
    const db::Rows h = car()->query("SELECT 类型, 采购单号, 订货单号, 仓库, 日期, coalesce(入库,0), 供应商编号 FROM 进库表 "
                                    "WHERE 编号=?",
                                    {a.id});
    EXPECT_EQ(ValueText(h.rows[0][0]), "捆绑");
    EXPECT_EQ(ValueText(h.rows[0][1]), "126");
    EXPECT_EQ(ValueText(h.rows[0][2]), "");
    EXPECT_EQ(ValueText(h.rows[0][3]), "主仓");
    EXPECT_EQ(ValueText(h.rows[0][4]), "2026-12-01");
    EXPECT_EQ(h.rows[0][5].toInt(), 0);
    EXPECT_EQ(h.rows[0][6].toInt(), 0);
    // The highest document so far is 126, so numbering goes on at 127 instead of starting again.
    setCounter(QVariant());  // no number: on after the highest document
    EXPECT_EQ(SplitBundle::Add(false, "主仓").number, "127");
    EXPECT_EQ(stock::KindOf(false).deleteQuestion("126"), "是否确定删除当前'126' 拆分单?");

    // Listed by kind and date; deleted with its lines, a posted one kept.
    auto c = car();
    // Both ends of the date range are included: a range of one day finds the document of that day.
    EXPECT_EQ(SplitBundle::Documents(*c, {true, QDate(2026, 12, 1), QDate(2026, 12, 1)}).size(), 1u);
    EXPECT_TRUE(SplitBundle::Documents(*c, {false, QDate(2026, 12, 1), QDate(2026, 12, 1)}).empty());
    const qint64 comp = stockRow(10, 50, 5);
    const qint64 doc = document(false, comp, 1, {{comp, 1}, {comp, 2}});
    const qint64 done = document(false, comp, 1, {{comp, 1}});
    // Posted so that the two deletes below meet one document of each state.
    SplitBundle::Post(done);
    EXPECT_EQ(SplitBundle::Delete(done), PurchaseDocuments::DeleteOutcome::Posted);
    EXPECT_EQ(SplitBundle::Delete(doc), PurchaseDocuments::DeleteOutcome::Deleted);
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=?", {doc}).toInt(), 0);
    // A refused delete must not have removed the lines before finding out that the document is
    // posted.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=?", {done}).toInt(), 1);
}

TEST_F(SplitBundleTest, TheEditorsLineAndHeaderSaveFollowTheComposite) {
    const qint64 comp = stockRow(10, 50, 5.125);
    const qint64 part = stockRow(12, 6, 1.236, "螺丝", "L1");
    const qint64 doc = SplitBundle::Add(false, "主仓").id;
    const purchasing::AddedLine a = SplitBundle::AddLine(doc, part);
    ASSERT_EQ(a.status, purchasing::LineStatus::Done);
    const db::Rows l = car()->query("SELECT 数量, 税率, 进货价, 库编号, 编码, 名称, 仓库, 尺码定义 FROM 进货明细 WHERE 编号=?",
                                    {a.lineId});
    // A new line starts with quantity 1 and tax rate 17, and its price is the cost of the stock
    // row rounded to Decimals: 1.236 becomes 1.24.
    EXPECT_EQ(ValueText(l.rows[0][0]) + " " + ValueText(l.rows[0][1]) + " " + ValueText(l.rows[0][2]), "1 17 1.24");
    EXPECT_EQ(l.rows[0][3].toLongLong(), part);
    EXPECT_EQ(ValueText(l.rows[0][4]) + ValueText(l.rows[0][5]) + ValueText(l.rows[0][6]) + ValueText(l.rows[0][7]),
              "L1螺丝主仓7");

    // 小计 from the 总数量 stored and the composite's cost, whatever the box showed.
    auto c = car();
    db::FieldValues read = *SplitBundle::Header(*c, doc);
    const db::FieldValues values{{"供应商", "套件"}, {"订货单号", "T1"}, {"总数量", 3.0}, {"小计", 99.0},
                                 {"供应商编号", comp}, {"仓管员", "张三"}};
    stock::HeaderSaved s = SplitBundle::SaveHeader(doc, read, values);
    EXPECT_EQ(s.outcome, db::SaveOutcome::Saved);
    // 3 x 5.125 is 15.375, rounded to 15.38. The 99 passed in as 小计 is ignored.
    EXPECT_DOUBLE_EQ(s.subtotal, 15.38);
    EXPECT_DOUBLE_EQ(cell("SELECT 小计 FROM 进库表 WHERE 编号=?", {doc}).toDouble(), 15.38);
    EXPECT_EQ(SplitBundle::StockLine(*c, part, comp, "主仓", "套件"), "[主仓]中<螺丝>库存数为 12 ;  [主仓]中<套件>库存数为 10");

    // Posted: the composite fields, the warehouse and the date its stock moved under stay; the
    // others are saved.
    SplitBundle::Post(doc);
    EXPECT_EQ(SplitBundle::StockLine(*c, comp, comp, "主仓", "套件"), "[主仓]中<套件>库存数为 7 ;  [主仓]中<套件>库存数为 7");
    // Read again because the save above has changed the stored header since the first read.
    read = *SplitBundle::Header(*c, doc);
    const QString day = cell("SELECT 日期 FROM 进库表 WHERE 编号=?", {doc}).toString();
    // Tries to change the composite, its quantity, the warehouse and the date together with 仓管员.
    // On a posted document only 仓管员 may get through, and the call still reports Saved, with the
    // posted flag telling the caller that the rest was held back.
    s = SplitBundle::SaveHeader(doc, read, {{"供应商", "别的"}, {"总数量", 9.0}, {"供应商编号", part}, {"仓管员", "李四"},
                                            {"仓库", "分仓"}, {"日期", QDate(2020, 1, 2)}});
    EXPECT_TRUE(s.posted);
    EXPECT_EQ(s.outcome, db::SaveOutcome::Saved);
    const db::Rows h = car()->query("SELECT 供应商, 总数量, 小计, 供应商编号, 仓管员, 仓库, 日期 FROM 进库表 WHERE 编号=?", {doc});
    EXPECT_EQ(ValueText(h.rows[0][0]) + " " + ValueText(h.rows[0][1]) + " " + ValueText(h.rows[0][2]) + " " +
                  ValueText(h.rows[0][3]) + " " + ValueText(h.rows[0][4]) + " " + ValueText(h.rows[0][5]) + " " +
                  ValueText(h.rows[0][6]),
              QString("套件 3 15.38 %1 李四 主仓 %2").arg(comp).arg(day));
    // 小计 keeps 15.38 although a quantity of 9 was sent, so it is not worked out anew either. Lines
    // are closed to additions as well.
    EXPECT_EQ(SplitBundle::AddLine(doc, part).status, purchasing::LineStatus::Posted);
    // If one of the two rows does not exist the whole text is empty, not just its half.
    EXPECT_EQ(SplitBundle::StockLine(*c, 999, comp, "主仓", "套件"), "");
    car()->exec("UPDATE 库存表 SET 数量=-3 WHERE 编号=?", {comp});
    // A positive figure has a blank in front where a negative one has its minus sign, hence 库存数为
    // 15 beside 库存数为-3.
    EXPECT_EQ(SplitBundle::StockLine(*c, part, comp, "主仓", "套件"), "[主仓]中<螺丝>库存数为 15 ;  [主仓]中<套件>库存数为-3");
}

TEST_F(SplitBundleTest, AFailureAfterAnyWriteLeavesAllOrNothing) {
    // Kept outside the lambdas so that a change works on the document made by the latest call of
    // arrange.
    qint64 doc = 0;
    const auto arrange = [&] {
        // Emptying sqlite_sequence makes SQLite hand out AUTOINCREMENT numbers from the start
        // again, so repeated arranges give the same ids and their snapshots can be compared.
        for (const char* t : {"库存表", "进库表", "进货明细", "sqlite_sequence"})
            car()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        setCounter("0");
        const qint64 comp = stockRow(10, 50, 5);
        // Three lines, the last being the composite's own row, so one stock row is written twice
        // within the same posting.
        doc = document(false, comp, 2,
                       {{stockRow(1, 1, 1, "螺丝", "L1"), 1}, {stockRow(2, 2, 1, "垫片", "D1"), 3}, {comp, 1}});
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int writes;
    };
    qint64 bundle = 0;
    const auto arrangeBundle = [&] {
        arrange();
        // The rows are found by 编码 because arrange makes them anew and keeps their ids to itself.
        bundle = document(true, cell("SELECT 编号 FROM 库存表 WHERE 编码='T1'").toLongLong(), 1,
                          {{cell("SELECT 编号 FROM 库存表 WHERE 编码='L1'").toLongLong(), 1}});
    };
    // The counts fit two writes for a posting plus one for each line: 3 for this bundle of one
    // line, 5 for the split of three. A write added to Post changes them.
    EXPECT_EQ(ExpectWholeOrNothing(arrangeBundle, [&] { SplitBundle::Post(bundle); }, snapshot), 3);
    const Case cases[] = {{"posting", [&] { SplitBundle::Post(doc); }, 5},
                          {"deleting", [&] { SplitBundle::Delete(doc); }, 2},
                          {"adding", [&] { SplitBundle::Add(true, "主仓"); }, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ExpectWholeOrNothing(arrange, k.change, snapshot), k.writes);
    }
}

// ---- several workstations ----

const bool registered = [] {
    // args: program folder, go file, document. Prints whether this one posted it.
    RegisterWorker("split-post", [](const QStringList& args) {
        // The folder must be set first, since the database path used by the calls below depends on
        // it.
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const stock::SplitPlan p = SplitBundle::Post(args.value(2).toLongLong());
            // A posting that comes second answers AlreadyPosted, which is not done(), and so
            // prints as refused.
            std::cout << (p.done() ? "posted" : "refused") << std::endl;
        });
    });
    // args: program folder, go file, "split" or "purchase", count. Prints each number taken.
    RegisterWorker("split-numbers", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            for (int i = 0; i < args.value(3).toInt(); ++i) {
                // Splits and bundles alternate, so both kinds and the purchase documents draw on
                // one counter.
                const auto a = args.value(2) == "split" ? SplitBundle::Add(i % 2 == 1, "主仓") : PurchaseDocuments::Add(2, "主仓");
                std::cout << a.number.toStdString() << std::endl;
            }
        });
    });
    // args: program folder, go file, stock row, count. Issues 1 of the row at cost, each in its own unit.
    RegisterWorker("split-issues", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            for (int i = 0; i < args.value(3).toInt(); ++i) {
                // One unit for each issue, so that postings of the other workstation can commit in
                // between. The pause after the commit gives them room.
                db::UnitOfWork u(CarDbPath());
                goods::MoveStockAtCost(u.db(), args.value(2).toLongLong(), -1);
                u.commit();
                QThread::msleep(1);
            }
        });
    });
    // args: program folder, go file, first document, last document. Posts each in turn.
    RegisterWorker("split-post-all", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            // Relies on the documents having consecutive ids. A single refusal ends the worker
            // with an error instead of passing unnoticed.
            for (qint64 d = args.value(2).toLongLong(); d <= args.value(3).toLongLong(); ++d)
                if (!SplitBundle::Post(d).done()) throw std::runtime_error("refused");
        });
    });
    // args: program folder, document. Slow writes, so a kill lands inside the posting.
    RegisterWorker("split-post-slow", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        db::SetWriteHook([](int) { QThread::usleep(2000); });
        // Printed once the slowing hook is in place and before the posting starts.
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] { SplitBundle::Post(args.value(1).toLongLong()); });
    });
    return true;
}();

TEST_F(SplitBundleTest, TwoWorkstationsPostOnceNumberApartAndLoseNoIssue) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const qint64 comp = stockRow(100, 500, 5);
    const qint64 part = stockRow(100, 100, 1, "螺丝", "L1");
    const qint64 doc = document(false, comp, 2, {{part, 3}});
    auto out = RunWorkersTogether(go, {{"split-post", home(), go, QString::number(doc)},
                                       {"split-post", home(), go, QString::number(doc)}});
    // Either worker may win, so the two outputs are joined and only the counts are checked.
    const QByteArray both = out[0] + out[1];
    EXPECT_EQ(both.count("posted"), 1);
    EXPECT_EQ(both.count("refused"), 1);
    EXPECT_EQ(figures(comp), "98 / 490");
    EXPECT_EQ(figures(part), "106 / 110");  // the 10.00 of two kits in; cost 1.04

    // Numbers from the shared counter, split documents beside purchase documents.
    QFile::remove(go);
    out = RunWorkersTogether(go, {{"split-numbers", home(), go, "split", "50"},
                                  {"split-numbers", home(), go, "purchase", "50"}});
    QSet<QByteArray> numbers;
    for (const QByteArray& o : out)
        for (const QByteArray& n : o.split('\n'))
            if (!n.isEmpty()) numbers.insert(n);
    // Two workers take 50 numbers each, and a set drops repeats, so 100 entries mean that no
    // number was given out twice.
    EXPECT_EQ(numbers.size(), 100);

    // Bundles taking the component while another workstation issues it.
    std::vector<qint64> docs;
    // These documents are added in one go, so front and back enclose this batch and nothing else.
    for (int i = 0; i < 30; ++i) docs.push_back(document(true, comp, 1, {{part, 2}}));
    QFile::remove(go);
    out = RunWorkersTogether(go, {{"split-post-all", home(), go, QString::number(docs.front()), QString::number(docs.back())},
                                  {"split-issues", home(), go, QString::number(part), "40"}});
    // 30 bundles take 60 and the issues 40, so 106 falls to 6. All 100 leave at the cost of 1.04,
    // which is 104.00 out of 110. Taking stock does not change that cost, so the result is the
    // same in whatever order the two workers interleave, and a lost update would show.
    EXPECT_EQ(figures(part), "6 / 6");
    EXPECT_EQ(figures(comp), "128 / 552.4");  // 490 + 30 bundles of 2 at 1.04
}

// A workstation killed inside a posting (MOREVA_KILLS times, 12 unless told): every row moved
// and 入库 true, or nothing of it.
TEST_F(SplitBundleTest, APostingKilledAnywhereLeavesAllOrNothing) {
    ASSERT_TRUE(registered);
    const qint64 comp = stockRow(1000, 5000, 5);
    std::vector<std::pair<qint64, double>> parts;
    // Ten components make the posting a long run of separate writes, with many points between them
    // at which a kill can land.
    for (int i = 0; i < 10; ++i) parts.push_back({stockRow(100, 100, 1, "螺丝", QString("L%1").arg(i)), 1});
    int done = 0;
    qint64 doc = 0;
    std::string before;
    double held = 0;
    KillAnywhere(
        KillsToRun(12) + 1,
        [&](int) {
            doc = document(false, comp, 1, parts);
            // Taken after the document is stored, so the only difference a killed posting could
            // leave is its own.
            before = snapshot();
            held = cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {comp}).toDouble();
            return QStringList{"split-post-slow", home(), QString::number(doc)};
        },
        [&](int) {
            // 入库 decides which half of the promise applies: unset, the four tables must be as
            // before; set, the composite must have given its one unit.
            if (!posted(doc)) {
                EXPECT_EQ(snapshot(), before);
                return;
            }
            ++done;
            EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {comp}).toDouble(), held - 1);
        });
    // Without at least one completed posting the test would have shown only the half where nothing
    // is written.
    EXPECT_GE(done, 1);
}

}  // namespace
