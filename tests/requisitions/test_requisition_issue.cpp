// The goods issue of a requisition, its reverse and its delete over car.mdb of a fresh program
// folder: the figures at cost, the short-line answers, the lines held back, the refusals; every
// change whole or not at all, with a failure after each write, a workstation killed inside it
// and two workstations at once.
#include "RequisitionFixture.h"
#include "WholeOrNothing.h"

#include "common/DbFiles.h"
#include "goods/StockRecords.h"
#include "platform/db/Schema.h"
#include "platform/db/JetText.h"
#include "requisitions/Requisitions.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <iostream>

using namespace requisition_test;
using requisitions::IssueAnswer;
using requisitions::IssueStatus;

namespace {

// The cost is given apart from quantity and value and need not be their quotient, which lets a
// test set 10 / 100.00 at 0.3333. Without a code the name serves as one.
qint64 stockRow(const QString& name, const QString& unit, double qty, double value, double cost,
                const QString& warehouse = "总仓", const QString& code = {}) {
    return AddStockRow({{"编码", code.isEmpty() ? name : code}, {"名称", name}, {"单位", unit}, {"仓库", warehouse},
                        {"数量", qty}, {"金额", value}, {"成本", cost}});
}

// A stock id without a row, such as 0, still makes a line, with 大米 and 袋 filled in and the id
// stored as given. One price goes into both price columns. 成本金额 is not set, so a line made as
// issued has no kept value.
qint64 line(qint64 doc, qint64 stockId, double qty, double price, bool issued = false) {
    auto c = car();
    const db::Rows s = c->query("SELECT 编码, 名称, 单位 FROM 库存表 WHERE 编号=?", {stockId});
    const QString name = s.empty() ? "大米" : s.rows[0][1].toString();
    c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 单位, 数量, 单价, 含税单价, 审核, 库编号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {doc, s.empty() ? name : s.rows[0][0], name, s.empty() ? "袋" : s.rows[0][2], qty, price, price, issued, stockId});
    // SQLite keeps the last inserted id per connection, so it is read from the same handle c that
    // did the insert.
    return c->lastInsertId();
}

// "数量 / 金额" of a stock row, the amount at two decimals.
QString figures(qint64 id) {
    // Rounding to two decimals keeps floating-point noise out of the comparison, but it would also
    // hide a value off by less than a cent. Tests about exact cents read 金额 directly. A deleted
    // row gives "gone".
    const db::Rows r = car()->query("SELECT 数量, 金额 FROM 库存表 WHERE 编号=?", {id});
    if (r.empty()) return "gone";
    return NumberText(r.rows[0][0].toDouble()) + " / " + QString::number(r.rows[0][1].toDouble(), 'f', 2);
}
// "总项数 / 总数量 / 金额" of a header.
QString totals(qint64 doc) {
    // The third stored figure, index 2, is left out of the text. A deleted header gives "gone".
    const std::vector<double> t = StoredTotals(doc);
    if (t.empty()) return "gone";
    return NumberText(t[0]) + " / " + NumberText(t[1]) + " / " + NumberText(t[3]);
}
// A NULL in the column reads as 0, so it counts as not issued here and in lineIssued().
bool headerIssued(qint64 doc) { return cell("SELECT 出库 FROM 出库表 WHERE 编号=?", {doc}).toInt() == 1; }
bool lineIssued(qint64 l) { return cell("SELECT 审核 FROM 出库明细 WHERE 编号=?", {l}).toInt() == 1; }
double lineQty(qint64 l) { return cell("SELECT 数量 FROM 出库明细 WHERE 编号=?", {l}).toDouble(); }

// Every row the three changes touch, as text.
std::string snapshot() {
    // The fixed order of the rows makes two snapshots of the same data equal as plain strings.
    // 基本参数 is included so that a change which touched the settings on its way would show too.
    std::string out;
    auto c = car();
    for (const char* sql : {"SELECT 编号, 数量, 金额, 成本 FROM 库存表 ORDER BY 编号",
                            "SELECT 编号, 总单编号, 数量, 审核, 成本金额 FROM 出库明细 ORDER BY 编号",
                            "SELECT 编号, 出库, 总项数, 总数量, 小计, 金额 FROM 出库表 ORDER BY 编号",
                            "SELECT 内容 FROM 基本参数 ORDER BY rowid"})
        for (const auto& r : c->query(sql).rows) {
            for (const QVariant& v : r) out += ValueText(v).toStdString() + ' ';
            out += '\n';
        }
    return out;
}

class RequisitionIssueTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        UseRequisitionSettings();
    }
    // S1 10 / 100.00 at 10 and S2 5 / 20.00 at 4, a requisition "126" of 3 of S1 and `s2` of S2.
    void twoLines(double s2 = 2) {
        // With `s2` at 8 the second line asks for more than the 5 in stock, which is how the tests
        // get a short line. Calling this again adds new rows and points the members at them; the
        // earlier rows stay in the tables.
        s1_ = stockRow("大米", "袋", 10, 100, 10);
        s2_ = stockRow("食用油", "桶", 5, 20, 4);
        doc_ = AddReq({.number = "126"});
        l1_ = line(doc_, s1_, 3, 10);
        l2_ = line(doc_, s2_, s2, 4);
    }
    // The ids stay 0 until twoLines() has run, so code that uses them has to be called after it.
    qint64 s1_ = 0, s2_ = 0, doc_ = 0, l1_ = 0, l2_ = 0;
};

TEST_F(RequisitionIssueTest, IssueAndReverseMoveEachLineAtItsRowsCost) {
    twoLines();
    const requisitions::IssueResult r = requisitions::Issue(doc_);
    EXPECT_EQ(r.status, IssueStatus::Done);
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_TRUE(r.issued);
    // 3 leave S1 at cost 10, so 100 - 30 = 70; 2 leave S2 at 4, so 20 - 8 = 12. The header then
    // totals 2 lines, 5 pieces and 30 + 8 = 38.
    EXPECT_EQ(figures(s1_), "7 / 70.00");
    EXPECT_EQ(figures(s2_), "3 / 12.00");
    EXPECT_DOUBLE_EQ(cell("SELECT 成本 FROM 库存表 WHERE 编号=?", {s2_}).toDouble(), 4);
    EXPECT_TRUE(lineIssued(l1_) && lineIssued(l2_) && headerIssued(doc_));
    EXPECT_EQ(totals(doc_), "2 / 5 / 38");
    // Issued once: a second issue writes nothing.
    EXPECT_EQ(requisitions::Issue(doc_).status, IssueStatus::AlreadyIssued);
    EXPECT_EQ(figures(s1_), "7 / 70.00");

    // CheckReverse() tells whether the reverse would be allowed and leaves the issue standing;
    // otherwise the Reverse() after it would find nothing to do and answer NotIssued.
    EXPECT_EQ(requisitions::CheckReverse(doc_).status, IssueStatus::Done);
    EXPECT_EQ(requisitions::Reverse(doc_).status, IssueStatus::Done);
    EXPECT_EQ(figures(s1_), "10 / 100.00");
    EXPECT_EQ(figures(s2_), "5 / 20.00");
    EXPECT_FALSE(lineIssued(l1_) || lineIssued(l2_) || headerIssued(doc_));
    EXPECT_EQ(requisitions::Reverse(doc_).status, IssueStatus::NotIssued);

    // The value comes back as it went out, whatever the row's cost is now.
    requisitions::Issue(doc_);
    // The issue took 30 out, leaving 70. Putting back 3 at the new cost of 12 would give 106, so
    // 100.00 shows that the amount kept on the line is used.
    car()->exec("UPDATE 库存表 SET 成本=12 WHERE 编号=?", {s1_});
    requisitions::Reverse(doc_);
    EXPECT_EQ(figures(s1_), "10 / 100.00");
}

// 成本金额 of a line: "none" while not kept.
QString taken(qint64 l) {
    const QVariant v = cell("SELECT 成本金额 FROM 出库明细 WHERE 编号=?", {l});
    return v.isNull() ? "none" : QString::number(v.toDouble(), 'f', 2);
}

TEST_F(RequisitionIssueTest, TheReverseIssuePutsBackWhatTheIssueTookOut) {
    // Rice 10 / 100.00 at 10: all 10 go out, a receipt of 10 at 12 comes in, the issue is reversed.
    const qint64 rice = stockRow("大米", "袋", 10, 100, 10);
    const qint64 doc = AddReq({.number = "7"});
    const qint64 l = line(doc, rice, 10, 10);
    ASSERT_EQ(requisitions::Issue(doc).status, IssueStatus::Done);
    EXPECT_EQ(figures(rice), "0 / 0.00");
    EXPECT_EQ(taken(l), "100.00");
    {
        // The block ends the unit of work, and with it the hold on car.mdb, before Reverse()
        // starts a change of its own.
        db::UnitOfWork u(CarDbPath());
        ASSERT_TRUE(goods::ReceiveStock(u.db(), rice, 10, 12));
        u.commit();
    }
    EXPECT_EQ(figures(rice), "10 / 120.00");
    ASSERT_EQ(requisitions::Reverse(doc).status, IssueStatus::Done);
    EXPECT_EQ(figures(rice), "20 / 220.00");  // 120 received + the 100 that went out, not 10 at 12
    // The reverse clears the kept value, so the line is as before its first issue and the next
    // issue writes a new one.
    EXPECT_EQ(taken(l), "none");

    // Issued again, at the cost of now; a line cut to the stock keeps what the cut quantity took.
    ASSERT_EQ(requisitions::Issue(doc).status, IssueStatus::Done);
    // The row holds 20 / 220.00, an average of 11, but its cost is the 12 of the receipt, which
    // the reverse left alone. Ten pieces therefore take 120 and leave 100.
    EXPECT_EQ(figures(rice), "10 / 100.00");
    EXPECT_EQ(taken(l), "120.00");
    const qint64 oil = stockRow("食用油", "桶", 5, 20, 4);
    const qint64 cutDoc = AddReq({.number = "8"});
    const qint64 cut = line(cutDoc, oil, 8, 4);
    // The answer says yes to a line of 8 with 5 in stock. The line is cut to 5, and what it took
    // is 5 × 4 = 20, the whole value of the row.
    ASSERT_EQ(requisitions::Issue(cutDoc, {{cut, IssueAnswer{true, 8, 5}}}).status, IssueStatus::Done);
    EXPECT_EQ(figures(oil), "0 / 0.00");
    EXPECT_EQ(taken(cut), "20.00");
    // At a cost of 9 the five pieces would come back as 45. The row returning to 20.00 shows that
    // the kept value also counts for a line that was cut.
    car()->exec("UPDATE 库存表 SET 成本=9 WHERE 编号=?", {oil});
    ASSERT_EQ(requisitions::Reverse(cutDoc).status, IssueStatus::Done);
    EXPECT_EQ(figures(oil), "5 / 20.00");

    // A line issued before its value was kept goes back at the row's cost of now.
    const qint64 old = AddReq({.number = "9", .issued = true});
    const qint64 oldLine = line(old, oil, 2, 4, true);
    // The row is set to what it would hold with the two pieces already out, because the line was
    // made as issued without moving any stock.
    car()->exec("UPDATE 库存表 SET 数量=3, 金额=12 WHERE 编号=?", {oil});
    EXPECT_EQ(taken(oldLine), "none");
    ASSERT_EQ(requisitions::Reverse(old).status, IssueStatus::Done);
    EXPECT_EQ(figures(oil), "5 / 30.00");  // 12 + 2 at 9
}

TEST_F(RequisitionIssueTest, AnOlderFileGainsTheKeptValueAndItsIssuedLinesGoBackAtCost) {
    const qint64 rice = stockRow("大米", "袋", 7, 70, 10);
    const qint64 doc = AddReq({.number = "3", .issued = true});
    const qint64 l = line(doc, rice, 3, 10, true);
    {
        // car.mdb as a build before the column left it.
        auto c = car();
        // The column is dropped and the version number set back so that the file looks like one
        // from before the column existed. The block closes this connection before the schema is
        // installed over the same file.
        c->exec("ALTER TABLE 出库明细 DROP COLUMN 成本金额");
        c->exec("PRAGMA user_version=0");
    }
    const DbFileInfo* info = nullptr;
    for (const DbFileInfo& f : DbFiles())
        if (f.fileName == "car.mdb") info = &f;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(db::InstallSchema(CarDbPath(), SchemaScript(*info), false), db::SchemaResult::Upgraded);
    // The upgrade adds the column but cannot know what earlier issues took out, so the issued line
    // comes through with NULL.
    EXPECT_EQ(taken(l), "none");
    car()->exec("UPDATE 库存表 SET 成本=11 WHERE 编号=?", {rice});
    ASSERT_EQ(requisitions::Reverse(doc).status, IssueStatus::Done);
    // With no kept value the 3 pieces go back at the row's present cost: 70 + 3 × 11 = 103. The
    // issue that follows keeps its 33.00 like any new one.
    EXPECT_EQ(figures(rice), "10 / 103.00");
    ASSERT_EQ(requisitions::Issue(doc).status, IssueStatus::Done);
    EXPECT_EQ(taken(l), "33.00");
}

TEST_F(RequisitionIssueTest, ValuesMoveAtTheCent) {
    // 3 × 0.3333 = 0.9999, which moves as 1.00. The exact comparison below matters, because
    // figures() would print 99.0001 as 99.00 too.
    const qint64 s = stockRow("大米", "袋", 10, 100, 0.3333);
    const qint64 doc = AddReq({});
    line(doc, s, 3, 1);
    requisitions::Issue(doc);
    EXPECT_EQ(figures(s), "7 / 99.00");
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {s}).toDouble(), 99);
    // The value is set back to 100 so that the reverse is judged alone: it adds the same 1.00 and
    // ends at 101.
    car()->exec("UPDATE 库存表 SET 金额=100 WHERE 编号=?", {s});
    requisitions::Reverse(doc);
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {s}).toDouble(), 101);
    // Every caller of the rule at cost gets the cent.
    car()->exec("UPDATE 库存表 SET 金额=100 WHERE 编号=?", {s});
    {
        db::UnitOfWork u(CarDbPath());
        // A negative quantity takes stock out. The unit has to be committed for the check after
        // the block to see it.
        ASSERT_TRUE(goods::MoveStockAtCost(u.db(), s, -3));
        u.commit();
    }
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {s}).toDouble(), 99);
    // The calculation alone, without a database: a positive quantity adds its value rounded to the
    // cent, 100 + 1.00.
    EXPECT_DOUBLE_EQ(goods::AtCostValue(100, 3, 0.3333), 101);
}

TEST_F(RequisitionIssueTest, AShortLineGoesOutWithTheStockOnYesAndStaysBackOnNo) {
    const QString question = "'食用油当前库存只有5桶,是否确认以当前库存数量出库?";
    {
        SCOPED_TRACE("switch 9 on: no question, the row below 0");
        twoLines(8);
        SysChoice[9] = true;
        EXPECT_EQ(requisitions::PlanIssue(doc_).status, IssueStatus::Done);
        EXPECT_EQ(requisitions::Issue(doc_).status, IssueStatus::Done);
        // 5 - 8 = -3 pieces and 20 - 8 × 4 = -12. The value goes below 0 together with the
        // quantity, at the same cost.
        EXPECT_EQ(figures(s2_), "-3 / -12.00");
        EXPECT_TRUE(headerIssued(doc_));
        // Both passes of the loop below need the question to be asked, so the switch goes off
        // again.
        SysChoice[9] = false;
    }
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        // Each pass works on rows and a requisition of its own. The checks go by id, so what the
        // earlier passes left behind does not matter.
        twoLines(8);
        const requisitions::IssueResult asked = requisitions::PlanIssue(doc_);
        ASSERT_EQ(asked.status, IssueStatus::Question);
        EXPECT_EQ(asked.ask->lineId, l2_);
        EXPECT_EQ(asked.ask->question(), question);
        // Unanswered, the issue writes nothing.
        const std::string before = snapshot();
        EXPECT_EQ(requisitions::Issue(doc_).status, IssueStatus::Question);
        EXPECT_EQ(snapshot(), before);
        // An answer is filed under its line id and carries the quantity and the stock the operator
        // was asked about, here 8 and 5, so that it can be matched with the figures at the time of
        // the issue.
        const requisitions::IssueAnswers answers{{l2_, IssueAnswer{yes, 8, 5}}};
        EXPECT_EQ(requisitions::PlanIssue(doc_, answers).status, IssueStatus::Done);
        const requisitions::IssueResult r = requisitions::Issue(doc_, answers);
        EXPECT_EQ(r.status, IssueStatus::Done);
        EXPECT_TRUE(r.messages.isEmpty());
        EXPECT_EQ(figures(s1_), "7 / 70.00");
        EXPECT_TRUE(lineIssued(l1_));
        if (yes) {
            EXPECT_EQ(figures(s2_), "0 / 0.00");
            EXPECT_DOUBLE_EQ(lineQty(l2_), 5);
            EXPECT_TRUE(lineIssued(l2_) && headerIssued(doc_));
            // After a Yes the header counts the cut line: 3 + 5 = 8 pieces and 30 + 5 × 4 = 50.
            // After a No it keeps the full one: 3 + 8 = 11 pieces and 30 + 8 × 4 = 62.
            EXPECT_EQ(totals(doc_), "2 / 8 / 50");
        } else {
            EXPECT_EQ(figures(s2_), "5 / 20.00");
            EXPECT_DOUBLE_EQ(lineQty(l2_), 8);
            // One line left back keeps the header from being marked as issued, although the status
            // of the issue itself is Done.
            EXPECT_FALSE(lineIssued(l2_) || headerIssued(doc_));
            EXPECT_EQ(totals(doc_), "2 / 11 / 62");
            // The next issue asks only about that line; a delete is refused while goods are out.
            const requisitions::IssueResult again = requisitions::PlanIssue(doc_);
            ASSERT_EQ(again.status, IssueStatus::Question);
            EXPECT_EQ(again.ask->lineId, l2_);
            EXPECT_EQ(requisitions::Issue(doc_, {{l2_, IssueAnswer{false, 8, 5}}}).status, IssueStatus::Done);
            // The first line was already out, so the second issue must not take its 3 pieces
            // again.
            EXPECT_EQ(figures(s1_), "7 / 70.00");
            const requisitions::IssueResult refused = requisitions::Delete(doc_);
            EXPECT_EQ(refused.status, IssueStatus::HasIssuedLines);
            EXPECT_EQ(refused.messages, QStringList{"<126>已有商品出库,不能删除!"});
        }
    }
}

TEST_F(RequisitionIssueTest, AnAnswerAboutOtherFiguresIsAskedAgainAndLaterLinesSeeTheEarlierOnes) {
    twoLines(8);
    // Another workstation took one meanwhile: the Yes about 5 no longer fits.
    car()->exec("UPDATE 库存表 SET 数量=4, 金额=16 WHERE 编号=?", {s2_});
    const std::string before = snapshot();
    // The answer speaks of a stock of 5 and the row now holds 4. The question comes back with the
    // new figure and nothing is written, not even for the line that has enough stock.
    requisitions::IssueResult r = requisitions::Issue(doc_, {{l2_, IssueAnswer{true, 8, 5}}});
    ASSERT_EQ(r.status, IssueStatus::Question);
    EXPECT_EQ(r.ask->stock, 4);
    EXPECT_EQ(snapshot(), before);
    // A No about 5 no longer fits either.
    EXPECT_EQ(requisitions::Issue(doc_, {{l2_, IssueAnswer{false, 8, 5}}}).status, IssueStatus::Question);
    EXPECT_EQ(requisitions::Issue(doc_, {{l2_, IssueAnswer{true, 8, 4}}}).status, IssueStatus::Done);
    EXPECT_EQ(figures(s2_), "0 / 0.00");
    EXPECT_DOUBLE_EQ(lineQty(l2_), 4);

    // Two lines on one row: the second sees what the first takes.
    const qint64 s = stockRow("面粉", "袋", 5, 50, 10);
    const qint64 doc = AddReq({.number = "127"});
    // The row holds 5. Line a takes 3 and leaves 2, so the question is about b and names 2, not
    // the 5 still stored. After the Yes, 3 + 2 empties the row.
    const qint64 a = line(doc, s, 3, 10), b = line(doc, s, 3, 10);
    r = requisitions::PlanIssue(doc);
    ASSERT_EQ(r.status, IssueStatus::Question);
    EXPECT_EQ(r.ask->lineId, b);
    EXPECT_EQ(r.ask->question(), "'面粉当前库存只有2袋,是否确认以当前库存数量出库?");
    EXPECT_EQ(requisitions::Issue(doc, {{b, IssueAnswer{true, 3, 2}}}).status, IssueStatus::Done);
    EXPECT_EQ(figures(s), "0 / 0.00");
    EXPECT_TRUE(lineIssued(a) && lineIssued(b) && headerIssued(doc));
}

// A line that came another way than its dialog (an import, a copy, the file) is held to the
// dialog's bounds: the whole requisition is refused with the line named, and nothing moves.
TEST_F(RequisitionIssueTest, ALineOutOfItsDialogsBoundsRefusesTheWholeIssue) {
    // The figures of a case go onto the second line of the requisition, which is why every refusal
    // names 第2行. In each case one figure breaks a bound and the others are valid, so the message
    // can only come from that one.
    struct Case {
        const char* what;
        double qty, price, taxPrice;
        QString refusal;
    } cases[] = {
        {"a negative quantity", -1, 10, 10, "第2行'大米'(大米)的数量不能为负数!"},
        {"a negative price", 2, -3, 10, "第2行'大米'(大米)的销售价不能为负数!"},
        {"a negative price with tax", 2, 3, -0.5, "第2行'大米'(大米)的含税单价不能为负数!"},
        {"a quantity beyond the field", 100000000, 1, 1, "第2行'大米'(大米)的数量不能超过99999999.99!"},
        {"a price beyond the field", 1, 100000000, 1, "第2行'大米'(大米)的销售价不能超过99999999.99!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The stock rows and lines of the case before are removed, so that the snapshot and the
        // lookups deal with this case alone.
        car()->exec("DELETE FROM 库存表");
        car()->exec("DELETE FROM 出库明细");
        const qint64 s = stockRow("大米", "袋", 10, 100, 10);
        const qint64 doc = AddReq({.number = "128"});
        const qint64 good = line(doc, s, 3, 10);
        const qint64 bad = line(doc, s, 1, 10);
        // The line starts out valid and is then changed in the table, which goes past any check
        // made when a line is entered.
        car()->exec("UPDATE 出库明细 SET 数量=?, 单价=?, 含税单价=? WHERE 编号=?", {k.qty, k.price, k.taxPrice, bad});
        const std::string before = snapshot();
        // The plan already refuses with the same status as the issue, so the operator can be told
        // before anything is tried.
        EXPECT_EQ(requisitions::PlanIssue(doc).status, IssueStatus::OutOfBounds);
        const requisitions::IssueResult r = requisitions::Issue(doc);
        EXPECT_EQ(r.status, IssueStatus::OutOfBounds);
        EXPECT_EQ(r.messages, QStringList{k.refusal});
        EXPECT_FALSE(r.issued);
        EXPECT_EQ(snapshot(), before);
        // The first line had stock enough for its 3 pieces and must stay in all the same, since
        // the refusal covers the requisition as a whole.
        EXPECT_FALSE(lineIssued(good) || lineIssued(bad));
        EXPECT_EQ(figures(s), "10 / 100.00");
    }
}

TEST_F(RequisitionIssueTest, LinesThatWouldRaiseTheStockOrHaveNoRowStayBackNamed) {
    const qint64 ok = stockRow("大米", "袋", 10, 100, 10);
    const qint64 empty = stockRow("面粉", "袋", 0, 0, 10);
    const qint64 below = stockRow("白糖", "包", -2, -20, 10);
    const qint64 gone = stockRow("盐", "包", 9, 9, 1);
    const qint64 doc = AddReq({.number = "126"});
    const qint64 good = line(doc, ok, 3, 10);
    // In order: a quantity of 0, an empty row, a row below 0, a line with no stock id, and a line
    // whose row is deleted afterwards. The messages are expected in the same order.
    const std::vector<qint64> held{line(doc, ok, 0, 10), line(doc, empty, 2, 10), line(doc, below, 3, 10),
                                   line(doc, 0, 2, 1), line(doc, gone, 2, 1)};
    // The row is deleted after the line was made from it, so the line keeps the name 盐 and an id
    // that leads nowhere.
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    // A line without a row is named 大米 by the helper. The new name lets its message be told from
    // that of the first held line.
    car()->exec("UPDATE 出库明细 SET 名称='酱油' WHERE 编号=?", {held[3]});
    // A question offers to issue what is in stock. With 0 or less in stock, or no row at all,
    // there is nothing to offer, so such lines are reported by the issue and not asked about.
    EXPECT_EQ(requisitions::PlanIssue(doc).status, IssueStatus::Done);  // nothing to ask
    const requisitions::IssueResult r = requisitions::Issue(doc);
    EXPECT_EQ(r.status, IssueStatus::Done);
    EXPECT_EQ(r.messages, (QStringList{"'大米'出库数量必须大于0,不能出库!",
                                       "'面粉当前库存只有0袋,不能出库!", "'白糖当前库存只有-2包,不能出库!",
                                       "'酱油'没有库存记录,不能出库!", "'盐'没有库存记录,不能出库!"}));
    // Done says that the issue ran; `issued` says whether the whole requisition is out. Here they
    // differ, because the good line left and five stayed.
    EXPECT_FALSE(r.issued);
    EXPECT_FALSE(headerIssued(doc));
    EXPECT_TRUE(lineIssued(good));
    for (qint64 l : held) EXPECT_FALSE(lineIssued(l)) << l;
    EXPECT_EQ(figures(ok), "7 / 70.00");
    EXPECT_EQ(figures(empty), "0 / 0.00");
    EXPECT_EQ(figures(below), "-2 / -20.00");
    EXPECT_DOUBLE_EQ(lineQty(held[1]), 2);
    // Issued only once every line is out: the held lines removed, the next issue completes it.
    car()->exec("DELETE FROM 出库明细 WHERE 编号<>?", {good});
    // The one line that remains is already out, so this issue moves no stock and just marks the
    // header.
    EXPECT_EQ(requisitions::Issue(doc).status, IssueStatus::Done);
    EXPECT_TRUE(headerIssued(doc));
    EXPECT_EQ(figures(ok), "7 / 70.00");

    // The checks before any stock: no line, no warehouse.
    const qint64 none = AddReq({.number = "128"});
    EXPECT_EQ(requisitions::Issue(none).messages, QStringList{"当前没有商品!"});
    // This requisition has a line with enough stock behind it, so the missing warehouse is the
    // sole reason for the refusal.
    const qint64 nowhere = AddReq({.number = "129", .warehouse = ""});
    line(nowhere, ok, 1, 10);
    EXPECT_EQ(requisitions::Issue(nowhere).messages, QStringList{"请先确定出库仓库名称!"});
    EXPECT_EQ(figures(ok), "7 / 70.00");
}

TEST_F(RequisitionIssueTest, AReverseIsRefusedWhenSettledShortOrAStockRowIsGone) {
    // The deciding figure is the stock after the goods are back: -10 + 4 is still below 0 and is
    // refused, while -10 + 10 reaches 0 and is allowed.
    struct Case {
        const char* what;
        double stock;      // 大米's row before the reverse
        double lineQty;    // the issued line
        bool settled, rowGone;
        QString refusal;   // empty: reversed
    } cases[] = {
        {"settled", 5, 4, true, false, "<126>已结帐,不能进行反出库功能!"},
        {"short", -10, 4, false, false, "<大米>库存只有-10袋,不能进行反入库功能!"},
        {"back to 0", -10, 10, false, false, ""},
        {"row gone", 5, 4, false, true, "<大米>没有库存记录,不能进行反出库功能!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Value and cost match the quantity, so the row in the case that is allowed goes from -100
        // to exactly 0.00.
        const qint64 s = stockRow("大米", "袋", c.stock, c.stock * 10, 10);
        // A row of the same goods below 0 in another warehouse decides nothing.
        stockRow("大米", "袋", -50, -500, 10, "分仓");
        // Header and line are made as issued without an issue having run, so the stock is what the
        // case states and not what an issue would have left.
        const qint64 doc = AddReq({.number = "126", .issued = true});
        const qint64 l = line(doc, s, c.lineQty, 10, true);
        // A row in 出库结帐单 that carries the requisition's id is what makes it settled.
        if (c.settled) car()->exec("INSERT INTO 出库结帐单 (出库编号) VALUES (?)", {doc});
        if (c.rowGone) car()->exec("DELETE FROM 库存表 WHERE 编号=?", {s});
        const std::string before = snapshot();
        // The check and the reverse are both run in every case, so that the two cannot come to
        // give different reasons.
        const requisitions::IssueResult check = requisitions::CheckReverse(doc);
        const requisitions::IssueResult r = requisitions::Reverse(doc);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(check.status, IssueStatus::Done);
            EXPECT_EQ(r.status, IssueStatus::Done);
            EXPECT_EQ(figures(s), "0 / 0.00");
            EXPECT_FALSE(lineIssued(l) || headerIssued(doc));
        } else {
            EXPECT_EQ(check.messages, QStringList{c.refusal});
            EXPECT_EQ(r.messages, QStringList{c.refusal});
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(headerIssued(doc));
        }
    }
}

TEST_F(RequisitionIssueTest, ADeleteTakesTheLinesWithItAndNeverTheStockOrTheCounter) {
    // The counter stands at the number of the requisition to be deleted, the case in which a
    // delete that gave its number back would lower it.
    SetCounter("126");
    const qint64 s = stockRow("大米", "袋", 10, 100, 10);
    const qint64 doc = AddReq({.number = "126"});
    for (int i = 0; i < 3; ++i) line(doc, s, 1, 10);
    // A second requisition with a line on the same stock row shows that the delete goes by the
    // requisition and not by the goods.
    const qint64 other = AddReq({.number = "127"});
    line(other, s, 1, 10);
    EXPECT_EQ(requisitions::Delete(doc).status, IssueStatus::Done);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库表 WHERE 编号=?", {doc}).toInt(), 0);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {doc}).toInt(), 0);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {other}).toInt(), 1);
    EXPECT_EQ(figures(s), "10 / 100.00");
    EXPECT_EQ(Counter(), "126");
    EXPECT_EQ(requisitions::Delete(doc).status, IssueStatus::Gone);
    // Issued: refused, told why.
    requisitions::Issue(other);
    const requisitions::IssueResult r = requisitions::Delete(other);
    EXPECT_EQ(r.status, IssueStatus::HasIssuedLines);
    EXPECT_EQ(r.messages, QStringList{"<127>已有商品出库,不能删除!"});
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {other}).toInt(), 1);
}

TEST_F(RequisitionIssueTest, EachChangeFailingAfterAnyWriteLeavesEverythingAsItWas) {
    // The result is a function, so the same starting state can be built anew for each trial.
    // Clearing sqlite_sequence makes the ids start from the same numbers again, and since the
    // snapshots contain ids, that keeps them comparable.
    const auto arrange = [this](bool issued) {
        return [this, issued] {
            for (const char* t : {"库存表", "出库明细", "出库表"}) {
                car()->exec(QString("DELETE FROM %1").arg(t));
                car()->exec("DELETE FROM sqlite_sequence WHERE name=?", {t});
            }
            twoLines(8);
            if (issued) {
                // The flags are set without moving stock or keeping a value, so the reverse starts
                // from full rows and prices the lines at cost.
                car()->exec("UPDATE 出库明细 SET 审核=1");
                car()->exec("UPDATE 出库表 SET 出库=1");
            }
        };
    };
    // The changes read doc_ and l2_ when they are called, after an arrangement has set them; both
    // are still 0 while this table is built. `writes` is the number of writes a change makes, so
    // adding a write to one of them means changing its figure here.
    struct Kind {
        const char* what;
        bool issued;
        std::function<void()> change;
        int writes;
    } kinds[] = {
        {"issue", false, [&] { requisitions::Issue(doc_, {{l2_, IssueAnswer{true, 8, 5}}}); }, 6},
        {"reverse", true, [&] { requisitions::Reverse(doc_); }, 6},
        {"delete", false, [&] { requisitions::Delete(doc_); }, 2},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        // The returned count is compared too. It shows that the failures were placed after every
        // write of the change, for example after both writes of a delete.
        EXPECT_EQ(ExpectWholeOrNothing(arrange(k.issued), k.change, snapshot), k.writes);
    }
}

// ---- workstations killed and side by side ----

const bool registered = [] {
    // args: program folder, go file, requisition, what (issue, reverse, delete, cycles:N).
    // Prints the outcome of each change.
    RegisterWorker("issue-run", [](const QStringList& args) {
        // Worker processes share nothing with the test but the files, so the program folder comes
        // first among the arguments and the requisition as its id.
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const qint64 doc = args.value(2).toLongLong();
            const QString what = args.value(3);
            // std::endl flushes after each outcome, so the lines reach the pipe as the changes
            // happen.
            auto say = [](const char* what, const requisitions::IssueResult& r) {
                std::cout << what << (r.status == IssueStatus::Done ? " done" : " refused") << std::endl;
            };
            if (what == "issue") say("issue", requisitions::Issue(doc));
            else if (what == "delete") say("delete", requisitions::Delete(doc));
            else
                for (int i = 0; i < what.section(':', 1).toInt(); ++i) {
                    say("issue", requisitions::Issue(doc));
                    say("reverse", requisitions::Reverse(doc));
                    QThread::msleep(1);
                }
            // One more issue after the rounds leaves the requisition issued, so the end figures
            // are known. cycles:15 therefore prints 15 × 2 + 1 = 31 outcomes.
            if (what.startsWith("cycles")) say("issue", requisitions::Issue(doc));
        });
    });
    // args: program folder, requisition, issue or reverse. Slow writes, so a kill lands inside.
    RegisterWorker("issue-slow", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // Three milliseconds at each write stretch the change enough for a kill to land between
        // two writes. "ready" is printed after the hook is set, so the parent starts its clock
        // with the worker prepared.
        db::SetWriteHook([](int) { QThread::usleep(3000); });
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] {
            const qint64 doc = args.value(1).toLongLong();
            if (args.value(2) == "issue") requisitions::Issue(doc);
            else if (args.value(2) == "delete") requisitions::Delete(doc);
            else requisitions::Reverse(doc);
        });
    });
    return true;
}();

// A workstation killed inside an issue or a reverse (MOREVA_KILLS times, 8 unless told): stock
// rows, lines and header all as before or all after; the issue run again takes out only the
// lines not yet out.
TEST_F(RequisitionIssueTest, AnIssueOrReverseKilledAnywhereLeavesAllOrNothing) {
    ASSERT_TRUE(registered);
    std::vector<qint64> rows;
    // Eight rows and eight lines give the change many writes, and so many places where the kill
    // can hit.
    for (int i = 0; i < 8; ++i) rows.push_back(stockRow(QString("货%1").arg(i), "个", 1000, 10000, 10));
    const qint64 doc = AddReq({});
    for (qint64 s : rows) line(doc, s, 2, 10);
    int changed = 0;
    bool issue = false;
    std::string before;
    KillAnywhere(
        2 * KillsToRun(8) + 1,
        [&](int) {
            // The direction is taken from the stored header and not from a counter: a change that
            // was killed without effect is tried again, and one that got through is followed by
            // its opposite.
            issue = !headerIssued(doc);
            before = snapshot();
            return QStringList{"issue-slow", home(), QString::number(doc), issue ? "issue" : "reverse"};
        },
        [&](int) {
            const double out = cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=? AND 审核=1", {doc}).toDouble();
            // The header tells the two outcomes apart. If it did not reach the state aimed at,
            // everything must equal the snapshot. If it did, all 8 lines and all 8 rows must have
            // moved with it, from 1000 / 10000.00 to 998 / 9980.00 or back.
            if (headerIssued(doc) != issue) {
                EXPECT_EQ(snapshot(), before);
                return;
            }
            ++changed;
            EXPECT_EQ(out, issue ? 8 : 0);
            for (qint64 s : rows) EXPECT_EQ(figures(s), issue ? "998 / 9980.00" : "1000 / 10000.00");
        });
    // If every run had been killed too early, the checks on a completed change would not have run
    // at all.
    EXPECT_GE(changed, 1);
    // A requisition issued in part (a line left back) is completed by the next issue, once.
    if (headerIssued(doc)) requisitions::Reverse(doc);
    car()->exec("UPDATE 出库明细 SET 审核=1 WHERE 库编号=?", {rows[0]});
    car()->exec("UPDATE 库存表 SET 数量=998, 金额=9980 WHERE 编号=?", {rows[0]});
    EXPECT_EQ(requisitions::Issue(doc).status, IssueStatus::Done);
    // The row that was already lowered stays at 998, and the other seven join it. A line taken
    // twice would show 996.
    for (qint64 s : rows) EXPECT_EQ(figures(s), "998 / 9980.00");

    // A delete killed: the header with all its lines, or neither.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        const qint64 other = AddReq({.number = "9"});
        for (qint64 s : rows) line(other, s, 1, 10);
        QProcess child;
        child.start(TestExecutable(), {"--worker", "issue-slow", home(), QString::number(other), "delete"});
        // The wait for "ready" keeps the start of the process out of the delay. bounded(0, 12)
        // then gives 0 to 11 ms, which spreads the kill over the delete and the moments around it.
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::msleep(QRandomGenerator::global()->bounded(0, 12));
        child.kill();
        // The process has to be gone before the tables are read, or a change still under way could
        // be counted.
        child.waitForFinished();
        const int header = cell("SELECT count(*) FROM 出库表 WHERE 编号=?", {other}).toInt();
        // The header count is 0 or 1, so the lines must number 0 or 8. Anything between would be a
        // delete cut in half.
        EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {other}).toInt(), header * 8);
    }
}

TEST_F(RequisitionIssueTest, TwoWorkstationsIssueReverseAndDeleteWithoutLosingAMovement) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const qint64 a = stockRow("大米", "袋", 1000, 10000, 10), b = stockRow("面粉", "袋", 1000, 5000, 5);
    // Each requisition takes 3 of 大米 at 10 and 2 of 面粉 at 5, so one issue moves 30 and 10 in
    // value. The id is returned as text because it goes to a worker as an argument.
    auto twoOn = [&](const QString& number) {
        const qint64 doc = AddReq({.number = number});
        line(doc, a, 3, 10);
        line(doc, b, 2, 5);
        return QString::number(doc);
    };
    {
        SCOPED_TRACE("one requisition issued on both: each line leaves once");
        const QString doc = twoOn("1");
        const auto out = RunWorkersTogether(go, {{"issue-run", home(), go, doc, "issue"}, {"issue-run", home(), go, doc, "issue"}});
        // Which of the two workers wins is left open; the outputs are joined and just one "issue
        // done" may be in them. The rows drop by one issue: 1000 - 3 = 997 and 1000 - 2 = 998.
        EXPECT_EQ((out[0] + out[1]).count("issue done"), 1);
        EXPECT_EQ(figures(a), "997 / 9970.00");
        EXPECT_EQ(figures(b), "998 / 4990.00");
    }
    {
        SCOPED_TRACE("two requisitions on the same rows issued and reversed at once");
        const QString x = twoOn("2"), y = twoOn("3");
        // The go file of the pair before is removed, so that the new workers wait for their own
        // start.
        QFile::remove(go);
        const auto out = RunWorkersTogether(go, {{"issue-run", home(), go, x, "cycles:15"}, {"issue-run", home(), go, y, "cycles:15"}});
        // 31 outcomes of "done" mean that no change was refused while the other workstation wrote
        // to the same rows.
        for (const QByteArray& o : out) EXPECT_EQ(o.count("done"), 31) << o.toStdString();
        // Both requisitions end as issued, so exactly two more issues are missing from the rows:
        // 997 - 6 = 991 and 998 - 4 = 994. A movement lost in any round would leave other figures.
        EXPECT_EQ(figures(a), "991 / 9910.00");
        EXPECT_EQ(figures(b), "994 / 4970.00");
    }
    {
        SCOPED_TRACE("one deletes what the other issues: one of them wins whole");
        const QString doc = twoOn("4");
        QFile::remove(go);
        const auto out = RunWorkersTogether(go, {{"issue-run", home(), go, doc, "issue"}, {"issue-run", home(), go, doc, "delete"}});
        const bool issued = out[0].contains("issue done");
        // Exactly one of the two may succeed. If the issue wins, the delete finds goods out; if
        // the delete wins, there is no requisition left to issue.
        EXPECT_NE(issued, out[1].contains("delete done"));
        EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {doc}).toInt(), issued ? 2 : 0);
        // The stock has to agree with the winner: 991 - 3 = 988 after the issue, and unchanged at
        // 991 after the delete.
        EXPECT_EQ(figures(a), issued ? "988 / 9880.00" : "991 / 9910.00");
    }
}

}  // namespace
