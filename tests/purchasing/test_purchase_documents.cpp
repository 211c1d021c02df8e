// The purchase documents' rules over car.mdb of a fresh program folder: the kinds, the list,
// numbering, adding, deleting, the import, the totals, posting and reversal; every change
// whole or not at all, also across two workstations and a workstation killed midway.
#include "Fixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/DocumentModes.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "purchasing/DocumentKinds.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PurchaseDocuments.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <iostream>

namespace {

using purchasing::PostStatus;
using purchasing::PurchaseDocuments;

// A row of 进库表 with defaults for an open receipt numbered 42 in 总仓. Tests override fields with
// designated initializers, which C++ accepts only in declaration order, so a reordering here stops
// the calls below from compiling. For a 调拨, partner holds the receiving warehouse rather than a
// supplier.
struct Doc {
    QString type = "进货";
    QString warehouse = "总仓";
    QString partner = "东方配件";
    QString orderNo = {}, number = "42";
    QString date = "2026-12-01";
    bool posted = false, settled = false;
};

// Inserts the header straight into the table, past PurchaseDocuments, so nothing is checked and
// the counter does not move; several documents may therefore share the number 42. The fixed
// clerks, supplier number 7 and remark are there for the import test, which expects them copied.
// The return value is the row's 编号.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 仓库, 供应商, 订货单号, 采购单号, 日期, 入库, 结清, 业务员, 仓管员, 供应商编号, 备注) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '王五', '李四', 7, '加急')",
            {d.type, d.warehouse, d.partner, d.orderNo, d.number, d.date, d.posted, d.settled});
    return c->lastInsertId();
}

// The quantity is stored with the sign the caller gives, so outbound lines must be passed as
// negative numbers. The taxed price is 1.1 times the price, which the tax totals rely on. Passing
// audited sets the mark without moving any stock, and a stockId of 0 leaves the line tied to no
// stock row.
qint64 addLine(qint64 doc, double qty, double price, bool audited = false, const QString& code = "A1",
               qint64 stockId = 0) {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 审核, 库编号) "
            "VALUES (?, ?, '苹果汁', '瓶', ?, ?, ?, ?, ?)",
            {doc, code, qty, price, price * 1.1, audited, stockId});
    return c->lastInsertId();
}

// Quantity, value and cost are given separately and not derived from one another, so a test can
// set up a row such as 0 pieces that still hold a value of 5.
qint64 stockRow(double qty, double value, double cost, const QString& warehouse = "总仓", const QString& code = "A1") {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", value}, {"成本", cost}});
}

double stockQty(qint64 id) { return cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble(); }

// The counter has no key of its own here: it is the seventh row of 基本参数 by rowid, hence OFFSET 6.
// With fewer than seven rows the subquery yields NULL and the update changes nothing.
void setCounter(const QString& text) {
    car()->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 6)",
                {text});
}
// Must use the same offset as setCounter, or the two would speak of different rows.
QString counter() { return cell("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 6").toString(); }

// Every row of the tables a document change touches, as text: equal before and after means untouched.
std::string snapshot() {
    QStringList out;
    auto c = car();
    // A table that a change newly starts to write has to join this list, or the tests that compare
    // two snapshots will not notice a partial write to it.
    for (const char* t : {"库存表", "进库表", "进货明细", "基本参数"}) {
        // A table name cannot be bound as a parameter, so it is put into the SQL text. The order
        // by rowid keeps the text equal for equal contents, since SQL promises no order without
        // it.
        const db::Rows r = c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t)));
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join(',');
        }
    }
    return out.join('\n').toStdString();
}

// Gives each test a fresh program folder and the shared variables in their reset state. The order
// matters at both ends: the variables are reset before the folder is set up, and the price rates
// are zeroed after it, so that what the setup leaves in them does not reach the tests.
class PurchaseDocumentsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ResetSharedVars();
        ProgramFolderTest::SetUp();
        PriceRates = {0, 0, 0};
    }
    void TearDown() override {
        // A failed ASSERT returns from the test body at once, so a write hook cannot count on
        // being cleared there. It goes first here, before the base class tears the folder down.
        db::SetWriteHook({});
        ResetSharedVars();
        ProgramFolderTest::TearDown();
    }
};

// ---- the kinds and modes ----

TEST_F(PurchaseDocumentsTest, TheModesTableCarriesCaptionsKindsAndTexts) {
    // The expected texts of one mode. The delete question and both print texts are asked for a
    // document numbered 42, of the kind that the loop below picks.
    struct Case {
        int mode;
        const char* caption;
        const char* window;
        const char* newType;
        QString deleteQuestion;
        QString title, numberLabel;
    } cases[] = {
        {1, "采购订单", "采购订单", "订货", "是否确定删除当前'42' 订货单?", "采购订货单", "订货单号"},
        {2, "采购入库单", "采购入库单", "进货", "是否确定删除当前'42' 采购单?", "采购单", "采购单号"},
        {3, "采购退货", "采购退货", "进货退货", "是否确定删除当前'42' 采购退货单?", "采购退货单", "采购单号"},
        {4, "内部出入库", "内部出入库", "赠进", "是否确定删除当前'42' 内部入库单?", "内部入库单", "入库单号"},
        {5, "报损报溢", "报损报溢", "报损", "是否确定删除当前<42>报溢单?", "报溢单", "报溢单号"},
        {6, "调拨", "商品调拨", "调拨", "是否确定删除当前'42' 调拨单?", "调拨单", "调拨单号"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        const purchasing::DocumentMode& m = purchasing::Mode(k.mode);
        EXPECT_EQ(m.caption, k.caption);
        EXPECT_EQ(m.windowCaption, k.window);
        EXPECT_EQ(m.newType, k.newType);
        EXPECT_TRUE(m.lists(k.newType));
        // Mode 5 covers two kinds: a new document is a 报损, but the texts in its row above are
        // those of a 报溢. The other modes are asked with the kind they create.
        const QString type = k.mode == 5 ? "报溢" : k.newType;
        EXPECT_EQ(m.deleteQuestion("42", type), k.deleteQuestion);
        EXPECT_EQ(m.printTitle(type), k.title);
        EXPECT_EQ(m.printNumberLabel(type), k.numberLabel);
        // Only the receipt and the return, modes 2 and 3, offer the import of another document.
        EXPECT_EQ(m.imports, k.mode == 2 || k.mode == 3);
        // The two modes the line dialog tells apart, as the goods floor names them for every editor.
        EXPECT_EQ(m.internalInOut, k.mode == goods::kInternalInOutMode);
        EXPECT_EQ(m.lossOverflow, k.mode == goods::kLossOverflowMode);
    }
    // What a kind brings along: the sign its lines carry (1 into stock, -1 out of it), the caption
    // of the posting button and the headings of the confirmation. Sign and caption are listed
    // apart because one does not follow from the other: 赠出 goes out with -1 and is still captioned
    // 入库.
    struct Kind {
        const char* type;
        int sign;
        const char* post;
        const char* confirm;
        const char* undo;
    } kinds[] = {
        {"进货", 1, "入库(&R)", "进货入库", "取消进货入库"},
        {"进货退货", -1, "出库(&R)", "进货退货出库", "取消进货退货出库"},
        {"报损", -1, "出库(&R)", "报损入库", "取消报损入库"},
        {"报溢", 1, "入库(&R)", "报溢入库", "取消报溢入库"},
        {"赠出", -1, "入库(&R)", "赠出入库", "取消赠出入库"},
        {"调拨", 1, "入库(&R)", "调拨入库", "取消调拨入库"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        // ASSERT rather than EXPECT, because the result is dereferenced two lines further on and a
        // kind that is not found would end the test program there.
        ASSERT_TRUE(purchasing::FindKind(k.type));
        EXPECT_EQ(purchasing::LineSign(k.type), k.sign);
        EXPECT_EQ(purchasing::FindKind(k.type)->postCaption(), k.post);
        EXPECT_EQ(purchasing::ConfirmHeading(k.type, false), k.confirm);
        EXPECT_EQ(purchasing::ConfirmHeading(k.type, true), k.undo);
    }
    // An unknown kind gives a null result and not some default kind, so callers have to test it
    // before use.
    EXPECT_FALSE(purchasing::FindKind("拆分"));
}

// ---- the list ----

TEST_F(PurchaseDocumentsTest, TheListHoldsTheModesKindsInTheRangeAndFilter) {
    // r1 and r2 lie on the first and the last day of the queried December, so both ends of the
    // range must count as inside; the document of 2027-01-01 is one day too late.
    const qint64 r1 = addDoc({.date = "2026-12-01"});
    const qint64 r2 = addDoc({.date = "2026-12-31", .posted = true});
    addDoc({.date = "2026-12-15", .settled = true});         // settled: not in mode 2
    addDoc({.date = "2027-01-01"});                         // out of range
    const qint64 o1 = addDoc({.type = "订货", .orderNo = "7"});
    addDoc({.type = "订货", .posted = true});                // received: not in mode 1
    const qint64 s1 = addDoc({.type = "报溢", .settled = true});  // modes 4-6 list settled ones too
    const qint64 s2 = addDoc({.type = "报损", .posted = true});
    // A query by mode and posted filter, with the ids it must list in ascending order. In mode 5
    // the settled 报溢 and the posted 报损 both appear under All, while Unposted leaves the 报溢 alone.
    struct Case {
        int mode;
        purchasing::PostedFilter f;
        std::vector<qint64> ids;
    } cases[] = {
        {2, purchasing::PostedFilter::All, {r1, r2}},
        {2, purchasing::PostedFilter::Posted, {r2}},
        {2, purchasing::PostedFilter::Unposted, {r1}},
        {1, purchasing::PostedFilter::Posted, {o1}},  // mode 1 takes no posted filter
        {5, purchasing::PostedFilter::All, {s1, s2}},
        {5, purchasing::PostedFilter::Unposted, {s1}},
        {6, purchasing::PostedFilter::All, {}},
    };
    auto c = car();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        const purchasing::ListQuery q{k.mode, QDate(2026, 12, 1), QDate(2026, 12, 31), k.f};
        EXPECT_EQ(PurchaseDocuments::Count(*c, q), int(k.ids.size()));
        std::vector<qint64> got;
        // One row to a page, counted from page 0, so the paging and the order across pages are
        // tested together. With two matches the pages hold r1, r2 and nothing, which shows that a
        // page past the end is empty.
        for (int page = 0; page < 3; ++page)
            for (const auto& row : PurchaseDocuments::Page(*c, q, page, 1).rows) got.push_back(row[0].toLongLong());
        EXPECT_EQ(got, k.ids);
        if (!k.ids.empty()) {
            // The position counts from 0, so the last of two ids stands at 1. The check is skipped
            // for an empty list, where back() would be undefined.
            EXPECT_EQ(PurchaseDocuments::PositionOf(*c, q, k.ids.back()), int(k.ids.size()) - 1);
        }
        // An id outside the list gives -1, also when the list itself is empty, as in the mode 6
        // case.
        EXPECT_EQ(PurchaseDocuments::PositionOf(*c, q, 9999), -1);
    }
}

// ---- numbering, adding, deleting ----

TEST_F(PurchaseDocumentsTest, TheCounterIsMadeWholeBeforeItCountsOn) {
    // A stored fraction is rounded to a whole number first, a half going to the even neighbour,
    // and then 1 is added: 12.5 becomes 12 and gives 13, while 13.5 becomes 14 and gives 15.
    struct Case {
        const char* stored;
        const char* next;
    // A counter that holds no number counts on after the highest document number.
    } cases[] = {{"41", "42"}, {"12.5", "13"}, {"13.5", "15"}, {"", "43"}, {"abc", "44"}};
    // The order of the cases matters, since the documents made on the way stay in the table. The
    // first case creates number 42, so the empty counter continues with 43; that document is then
    // the highest, and \"abc\" continues with 44.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        setCounter(k.stored);
        const auto a = PurchaseDocuments::Add(2, "总仓", QDate(2026, 12, 5));
        EXPECT_EQ(a.number, k.next);
        // The stored counter holds the number just given out, not the next free one.
        EXPECT_EQ(counter(), k.next);
        const db::Rows r = car()->query("SELECT 类型, 订货单号, 采购单号, 仓库, 日期, 入库, 结清 FROM 进库表 WHERE 编号=?", {a.id});
        EXPECT_EQ(r.rows[0][0].toString(), "进货");
        EXPECT_EQ(r.rows[0][1].toString(), "");
        EXPECT_EQ(r.rows[0][2].toString(), k.next);
        EXPECT_EQ(r.rows[0][3].toString(), "总仓");
        EXPECT_EQ(r.rows[0][4].toString(), "2026-12-05");
        // A sum of 0 shows in one test that the new document is neither posted nor settled.
        EXPECT_EQ(r.rows[0][5].toInt() + r.rows[0][6].toInt(), 0);
    }
    setCounter("7");
    // An order draws on the same counter, but its number goes into 订货单号 and 采购单号 stays empty,
    // hence the two slashes in a row below. A receipt does the reverse, as the loop above checks.
    const auto order = PurchaseDocuments::Add(1, "总仓");
    EXPECT_EQ(cell("SELECT 订货单号 || '/' || 采购单号 || '/' || 类型 FROM 进库表 WHERE 编号=?", {order.id}).toString(),
              "8//订货");
}

// Four documents: one unposted with an audited line, one posted, one that may go, and a bystander.
// The bystander shows that a deletion takes the lines of its own document and no others.
TEST_F(PurchaseDocumentsTest, DeletingRefusesPostedDocumentsAndAuditedLines) {
    using O = PurchaseDocuments::DeleteOutcome;
    const qint64 audited = addDoc({});
    addLine(audited, 1, 1);
    addLine(audited, 1, 1, true);
    const qint64 posted = addDoc({.posted = true});
    const qint64 open = addDoc({});
    addLine(open, 1, 1);
    addLine(open, 2, 1);
    const qint64 other = addDoc({});
    addLine(other, 3, 1);
    // The header is unposted, yet one audited line is enough to refuse, because that line has
    // already moved stock. Posting chosen lines alone leaves a document in this state.
    EXPECT_EQ(PurchaseDocuments::Delete(audited), O::AuditedLine);
    EXPECT_EQ(purchasing::kAuditedLineMessage, "当前单据已有审核入库的商品,请先反入库!");
    EXPECT_EQ(PurchaseDocuments::Delete(posted), O::Posted);
    EXPECT_EQ(PurchaseDocuments::Delete(open), O::Deleted);
    // A second deletion finds no header and reports Gone, which keeps it apart from a deletion
    // that did something.
    EXPECT_EQ(PurchaseDocuments::Delete(open), O::Gone);
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=?", {open}).toInt(), 0);
    // Three lines remain, two of the refused document and one of the bystander, and three of the
    // four headers.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细").toInt(), 3);
    EXPECT_EQ(cell("SELECT count(*) FROM 进库表").toInt(), 3);
}

// ---- totals, the confirmation's figures, the paid test ----

TEST_F(PurchaseDocumentsTest, TotalsKeepTheDiscountShareAndFollowTheTaxChoice) {
    const qint64 d = addDoc({});
    addLine(d, 2, 10.5);
    addLine(d, 3, 4);
    // The lines give 2 x 10.5 + 3 x 4 = 33 untaxed and 33 x 1.1 = 36.3 taxed. The discount is the
    // percentage still to be paid: 90 leaves 29.7 of 33. A discount of 0 means none, so the amount
    // then equals the subtotal and does not drop to zero.
    struct Case {
        double discount;
        bool withTax;
        double subtotal, amount;
    } cases[] = {{0, false, 33, 33}, {90, false, 33, 29.7}, {0, true, 36.3, 36.3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.discount);
        car()->exec("UPDATE 进库表 SET 折扣=? WHERE 编号=?", {k.discount, d});
        auto c = car();
        // The call both returns the totals and writes them into the header, so the row is read
        // back below instead of trusting the result alone.
        const auto t = PurchaseDocuments::ValueDate(*c, d, k.withTax);
        EXPECT_EQ(t.lines, 2);
        const db::Rows r = c->query("SELECT 总项数, 总数量, 小计, 金额 FROM 进库表 WHERE 编号=?", {d});
        EXPECT_EQ(r.rows[0][0].toInt(), 2);
        EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 5);
        EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), k.subtotal);
        EXPECT_DOUBLE_EQ(r.rows[0][3].toDouble(), k.amount);
    }
    auto c = car();
    // The last case above left a taxed amount of 36.3 in the header, but the confirmation shows
    // 33.00: its figures come from the lines at the untaxed price, not from the stored totals.
    const purchasing::ConfirmFigures f = PurchaseDocuments::Confirmation(*c, d);
    EXPECT_EQ(f.amount, "33.00");
    EXPECT_EQ(f.quantity, "5");
    EXPECT_EQ(f.lines, "2");
    const qint64 big = addDoc({});
    addLine(big, 1, 2001.456);
    // Amounts are shown with two decimals and a thousands separator, so 2001.456 is rounded up to
    // 2,001.46. The quantity above has no padded decimals.
    EXPECT_EQ(PurchaseDocuments::Confirmation(*c, big).amount, "2,001.46");
    const qint64 empty = addDoc({});
    EXPECT_EQ(PurchaseDocuments::ValueDate(*c, empty, false).lines, 0);
}

// Either sign is enough by itself: the settled flag on the header, or a row in 进货结帐单 that names
// the document. The amount of that row does not count, since named has a payment of 0 and no flag
// and is still paid.
TEST_F(PurchaseDocumentsTest, APaymentRowOrAStoredSettlementMakesADocumentPaid) {
    const qint64 open = addDoc({}), settled = addDoc({.settled = true}), named = addDoc({});
    car()->exec("INSERT INTO 进货结帐单 (进货单编号, 本次付款) VALUES (?, 0)", {named});
    EXPECT_FALSE(purchasing::PaymentRecords::IsPaid(open));
    EXPECT_TRUE(purchasing::PaymentRecords::IsPaid(settled));
    EXPECT_TRUE(purchasing::PaymentRecords::IsPaid(named));
    EXPECT_EQ(purchasing::PaidMessage("42"), "<42>已结帐,不能进行反入库功能!");
}

// ---- posting ----

TEST_F(PurchaseDocumentsTest, AReceiptPostsIntoStockAndMarksItsOrderReceived) {
    // The receipt is tied to its order by the shared 订货单号, 15. The order has no 采购单号 yet; posting
    // the receipt fills it in.
    const qint64 order = addDoc({.type = "订货", .orderNo = "15", .number = ""});
    const qint64 d = addDoc({.orderNo = "15"});
    const qint64 stock = stockRow(10, 30, 3);
    const qint64 line = addLine(d, 10, 2);
    // The plan is what a user would be shown before confirming. Handing it back to Post lets the
    // posting tell whether the figures have changed since; nothing has moved in between here, so
    // replanned stays false.
    const purchasing::PostResult shown = PurchaseDocuments::PlanPost(d);
    EXPECT_TRUE(shown.done());
    EXPECT_EQ(stockQty(stock), 10);  // planning writes nothing
    const purchasing::PostResult r = PurchaseDocuments::Post(d, &shown.plan);
    ASSERT_TRUE(r.done());
    EXPECT_FALSE(r.replanned);
    EXPECT_TRUE(r.documentPosted);
    // Ten pieces at 2 join ten that are worth 30: 20 pieces worth 30 + 20 = 50, and the new cost
    // is the average, 50 / 20 = 2.5.
    const db::Rows s = car()->query("SELECT 数量, 金额, 成本 FROM 库存表 WHERE 编号=?", {stock});
    EXPECT_DOUBLE_EQ(s.rows[0][0].toDouble(), 20);
    EXPECT_DOUBLE_EQ(s.rows[0][1].toDouble(), 50);
    EXPECT_DOUBLE_EQ(s.rows[0][2].toDouble(), 2.5);
    // Besides the audit mark the line now holds the 编号 of the stock row that took it.
    EXPECT_EQ(cell("SELECT 审核 || '/' || 库编号 FROM 进货明细 WHERE 编号=?", {line}).toString(), QString("1/%1").arg(stock));
    // The subtotal reads 20.0 because SQLite turns a REAL into text with its decimal point.
    EXPECT_EQ(cell("SELECT 入库 || '/' || 小计 FROM 进库表 WHERE 编号=?", {d}).toString(), "1/20.0");
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/42");
    // Posting twice is refused by status, and the quantity must still be 20, not 30.
    EXPECT_EQ(PurchaseDocuments::Post(d).status, PostStatus::AlreadyPosted);
    EXPECT_EQ(stockQty(stock), 20);
    // Reversed: the stock goes back; the order stays received by the receipt, which is still there.
    ASSERT_TRUE(PurchaseDocuments::Reverse(d).done());
    EXPECT_EQ(stockQty(stock), 10);
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/42");
    EXPECT_EQ(cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {d}).toInt(), 0);
    EXPECT_EQ(cell("SELECT 审核 FROM 进货明细 WHERE 编号=?", {line}).toInt(), 0);
}

// Outbound lines of 5 against a stock of 3 are rewritten to -3 and empty the row, with a message
// to the user. The overflow keeps its line of 1 as typed, and the row goes from -4 to 0, not to
// -3.
TEST_F(PurchaseDocumentsTest, OutboundLinesAreCutToTheStockAndOverflowsPostAsTyped) {
    struct Case {
        const char* type;
        double stock, line, lineAfter, stockAfter;
        QString message;
    } cases[] = {
        {"进货退货", 3, -5, -3, 0, "'苹果汁当前库存只有3瓶,系统修改了出库数量!"},
        {"报损", 3, -5, -3, 0, "'苹果汁当前库存只有3瓶,系统修改了出库数量!"},
        {"报溢", -4, 1, 1, 0, {}},
        {"借出", 10, -4, -4, 6, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const qint64 stock = stockRow(k.stock, 30, 10);
        const qint64 d = addDoc({.type = k.type});
        const qint64 line = addLine(d, k.line, 10);
        const purchasing::PostResult r = PurchaseDocuments::Post(d);
        ASSERT_TRUE(r.done());
        // Joining the messages lets one string stand for the list: no messages and the empty text
        // of a case compare equal.
        EXPECT_EQ(r.messages.join('|'), k.message);
        EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {line}).toDouble(), k.lineAfter);
        EXPECT_DOUBLE_EQ(stockQty(stock), k.stockAfter);
        // The cases share item and warehouse, so the old row has to go, or the next posting would
        // have two rows to choose from.
        car()->exec("DELETE FROM 库存表");
    }
}

// 赠出, 借出, 借出归还 and 借入归还 move the quantity and its value at the row's cost, there and
// back; what the stock cannot give takes no value with it.
TEST_F(PurchaseDocumentsTest, LentGivenAndReturnedGoodsMoveTheirValueAtCost) {
    const QString cut3 = "'苹果汁当前库存只有3瓶,系统修改了出库数量!";
    const QString cut0 = "'苹果汁当前库存只有0瓶,系统修改了出库数量!";
    // A case gives the stock row, one line and the row's expected state after posting and after
    // reversal. The cost stays 10 even when the row runs empty, so the last piece can return with
    // its value of 10. A line cut from 5 to 3 brings back 3 pieces on reversal, not 5.
    struct Case {
        const char* type;
        double stock, value, line;  // the row, at cost 10; the line as its kind signs it
        const char* posted;         // the row's "数量 / 金额 / 成本" once posted
        const char* reversed;       // and once the posting is reversed
        QString message;
    } cases[] = {
        {"赠出", 10, 100, -3, "7 / 70 / 10", "10 / 100 / 10", {}},
        {"借出", 10, 100, -3, "7 / 70 / 10", "10 / 100 / 10", {}},
        {"借入归还", 10, 100, -3, "7 / 70 / 10", "10 / 100 / 10", {}},
        {"借出归还", 10, 100, 3, "13 / 130 / 10", "10 / 100 / 10", {}},
        {"借出 the last piece", 1, 10, -1, "0 / 0 / 10", "1 / 10 / 10", {}},
        {"借出 cut to the stock", 3, 30, -5, "0 / 0 / 10", "3 / 30 / 10", cut3},
        {"赠出 of a row held at 0", 0, 5, -2, "0 / 5 / 10", "0 / 5 / 10", cut0},
    };
    // QString::number drops trailing zeros, so 70.0 is written as 70 and the expected states can
    // stay short.
    const auto row = [](qint64 id) {
        const db::Rows r = car()->query("SELECT 数量, 金额, 成本 FROM 库存表 WHERE 编号=?", {id});
        QStringList out;
        for (const QVariant& v : r.rows[0]) out << QString::number(v.toDouble());
        return out.join(" / ").toStdString();
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const qint64 stock = stockRow(k.stock, k.value, 10);
        // The first word of the case text is the kind; what follows the space only describes the
        // case in the trace.
        const qint64 d = addDoc({.type = QString(k.type).section(' ', 0, 0)});
        // The line's price of 7 differs from the cost of 10 on purpose. Three pieces at cost take
        // 100 down to 70; moved at the line's price they would leave 79.
        addLine(d, k.line, 7);
        const purchasing::PostResult r = PurchaseDocuments::Post(d);
        ASSERT_TRUE(r.done());
        EXPECT_EQ(r.messages.join('|'), k.message);
        EXPECT_EQ(row(stock), k.posted);
        ASSERT_TRUE(PurchaseDocuments::Reverse(d).done());
        EXPECT_EQ(row(stock), k.reversed);
        car()->exec("DELETE FROM 库存表");
    }
}

// A missing stock row does not make the posting fail. The lines that have a row go through and
// done() is true, but the document stays open, so a caller must look at documentPosted as well as
// at the status.
TEST_F(PurchaseDocumentsTest, ALineWithoutStockIsNamedAndKeepsTheDocumentUnposted) {
    const qint64 stock = stockRow(1, 10, 10);
    const qint64 d = addDoc({});
    const qint64 posted = addLine(d, 2, 10);
    const qint64 missing = addLine(d, 2, 10, false, "ZZ");
    purchasing::PostResult r = PurchaseDocuments::Post(d);
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.messages, QStringList{"'苹果汁'在总仓中没有库存记录,不能入库!"});
    EXPECT_FALSE(r.documentPosted);
    EXPECT_EQ(cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {d}).toInt(), 0);
    EXPECT_EQ(cell("SELECT 审核 FROM 进货明细 WHERE 编号=?", {posted}).toInt(), 1);
    EXPECT_EQ(cell("SELECT 审核 FROM 进货明细 WHERE 编号=?", {missing}).toInt(), 0);
    EXPECT_DOUBLE_EQ(stockQty(stock), 3);
    // Once the row exists the next posting takes only the line still unposted.
    stockRow(0, 0, 0, "总仓", "ZZ");
    r = PurchaseDocuments::Post(d);
    EXPECT_TRUE(r.documentPosted);
    // Still 3, as after the first posting: the line already audited has not been added a second
    // time.
    EXPECT_DOUBLE_EQ(stockQty(stock), 3);
    // The chosen lines alone, as the receiving audit posts them.
    const qint64 d2 = addDoc({});
    const qint64 a = addLine(d2, 1, 10), b = addLine(d2, 1, 10);
    // Posting the second line first leaves the marks 0,1 and the document open. It becomes posted
    // with the call that takes its last open line.
    r = PurchaseDocuments::PostLines(d2, {b});
    EXPECT_FALSE(r.documentPosted);
    EXPECT_EQ(cell("SELECT group_concat(审核) FROM (SELECT 审核 FROM 进货明细 WHERE 编号 IN (?,?) ORDER BY 编号)", {a, b})
                  .toString(),
              "0,1");
    EXPECT_TRUE(PurchaseDocuments::PostLines(d2, {a}).documentPosted);
}

// Each document below breaks one rule, and the snapshot taken around the call shows that the
// refusal left the stock, the documents and the counter as they were.
TEST_F(PurchaseDocumentsTest, RefusalsWriteNothing) {
    stockRow(10, 100, 10);
    stockRow(7, 70, 10, "总仓", "B1");
    const qint64 noLines = addDoc({});
    const qint64 noWarehouse = addDoc({.warehouse = ""});
    addLine(noWarehouse, 1, 1);
    // A transfer reads its receiving warehouse from the partner column, so an empty partner means
    // it has no target.
    const qint64 noTarget = addDoc({.type = "调拨", .partner = ""});
    addLine(noTarget, 1, 1);
    const qint64 order = addDoc({.type = "订货"});
    addLine(order, 1, 1);
    // Paid through its payment row while the header's settled flag is off; the next document is
    // the opposite case, with the flag and no row. Its number 43 shows that the message names the
    // right document.
    const qint64 paid = addDoc({.posted = true});
    addLine(paid, 1, 1, true);
    car()->exec("INSERT INTO 进货结帐单 (进货单编号, 本次付款) VALUES (?, 1)", {paid});
    const qint64 settled = addDoc({.number = "43", .posted = true, .settled = true});
    addLine(settled, 1, 1, true);
    // Both lines draw on the same row of 7 pieces. Either would fit alone, but 5 + 4 = 9 does not,
    // so the check has to add up the lines per stock row. The message gives the full 7 and not the
    // 2 left after the first line.
    const qint64 shortStock = addDoc({.posted = true});
    addLine(shortStock, 5, 1, true, "B1");
    addLine(shortStock, 4, 1, true, "B1");
    const qint64 unposted = addDoc({});
    addLine(unposted, 1, 1);
    struct Case {
        const char* what;
        std::function<purchasing::PostResult()> run;
        PostStatus status;
        QString message;
    } cases[] = {
        {"no lines", [&] { return PurchaseDocuments::Post(noLines); }, PostStatus::NoGoods, "当前没有商品!"},
        {"no warehouse", [&] { return PurchaseDocuments::Post(noWarehouse); }, PostStatus::NoWarehouse, "没定义仓库"},
        {"no target", [&] { return PurchaseDocuments::Post(noTarget); }, PostStatus::NoTarget, "采购单必须填入调入仓库名称!"},
        {"an order", [&] { return PurchaseDocuments::Post(order); }, PostStatus::IsOrder, {}},
        {"paid", [&] { return PurchaseDocuments::Reverse(paid); }, PostStatus::Paid, "<42>已结帐,不能进行反入库功能!"},
        {"settled", [&] { return PurchaseDocuments::Reverse(settled); }, PostStatus::Paid, "<43>已结帐,不能进行反入库功能!"},
        {"short", [&] { return PurchaseDocuments::Reverse(shortStock); }, PostStatus::ShortStock,
         "<苹果汁>库存只有7瓶,不能进行反入库功能!"},
        {"not posted", [&] { return PurchaseDocuments::Reverse(unposted); }, PostStatus::AlreadyPosted, {}},
        {"gone", [&] { return PurchaseDocuments::Reverse(9999); }, PostStatus::Gone, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Taken anew for each case, so a refusal that wrote something is caught under its own name
        // and not under a later one.
        const std::string before = snapshot();
        const purchasing::PostResult r = k.run();
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.messages.join('|'), k.message);
        EXPECT_EQ(snapshot(), before);
    }
}

// A line that came another way than its dialog (an import, a copy, the file) is held to the
// dialog's bounds: the whole document is refused with the line named, and nothing moves.
TEST_F(PurchaseDocumentsTest, ALineAtANegativePriceRefusesTheWholeDocument) {
    const qint64 stock = stockRow(10, 100, 10);
    const qint64 d = addDoc({});
    const qint64 good = addLine(d, 5, 2);
    const qint64 bad = addLine(d, 5, 2);
    car()->exec("UPDATE 进货明细 SET 进货价=-3 WHERE 编号=?", {bad});
    const std::string before = snapshot();
    // The message counts lines by their place within the document, so the bad line is the second,
    // whatever its 编号.
    const QStringList named{"第2行'苹果汁'(A1)的进货价不能为负数!"};
    purchasing::PostResult r = PurchaseDocuments::PlanPost(d);  // refused before the confirmation
    EXPECT_EQ(r.status, PostStatus::OutOfBounds);
    EXPECT_EQ(r.messages, named);
    r = PurchaseDocuments::Post(d);
    EXPECT_EQ(r.status, PostStatus::OutOfBounds);
    EXPECT_EQ(r.messages, named);
    EXPECT_FALSE(r.documentPosted);
    // Choosing the lines does not help while the bad one is among them: the good line is held back
    // too.
    r = PurchaseDocuments::PostLines(d, {good, bad});
    EXPECT_EQ(r.status, PostStatus::OutOfBounds);
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stockQty(stock), 10);
    // The good line alone may go; the document, once corrected, goes whole.
    EXPECT_TRUE(PurchaseDocuments::PostLines(d, {good}).done());
    car()->exec("UPDATE 进货明细 SET 进货价=3, 含税单价=3.3 WHERE 编号=?", {bad});
    // The good line went in alone with 5 x 2, making 15 pieces worth 110. This call adds the
    // corrected line, 5 x 3, for 20 pieces worth 125.
    r = PurchaseDocuments::Post(d);
    ASSERT_TRUE(r.done());
    EXPECT_TRUE(r.documentPosted);
    EXPECT_DOUBLE_EQ(stockQty(stock), 20);
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 125);
}

// Inbound kinds take quantities from 0 up to 99999999.99 and outbound ones none above 0, while
// both prices must lie between 0 and the same limit. The last four cases sit on or inside the
// bounds and must post.
TEST_F(PurchaseDocumentsTest, EveryKindHoldsItsLinesToTheirDialogsBounds) {
    struct Case {
        const char* type;
        double qty, price, taxPrice;
        QString refusal;  // of the second line; empty: it posts
    } cases[] = {
        {"进货", 5, -3, 3, "进货价不能为负数"},
        {"进货", 5, 3, -0.01, "含税单价不能为负数"},
        {"进货", -5, 3, 3, "数量不能为负数"},
        {"进货", 5, 100000000, 3, "进货价不能超过99999999.99"},
        {"进货", 100000000, 0, 0, "数量不能超过99999999.99"},
        {"进货退货", 2, 3, 3, "数量不能为正数"},
        {"报损", 1, 3, 3, "数量不能为正数"},
        {"报溢", -1, 3, 3, "数量不能为负数"},
        {"赠进", -2, 0, 0, "数量不能为负数"},
        {"借出", 3, 3, 3, "数量不能为正数"},
        {"调拨", -1, 3, 3, "数量不能为负数"},
        {"调拨", 1, -1, 0, "进货价不能为负数"},
        // Within the bounds: the lines post.
        {"进货", 0, 0, 0, {}},
        {"进货", 1, 99999999.99, 99999999.99, {}},
        {"进货退货", -2, 3, 3, {}},
        {"报溢", 1, 0, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 at %3 (%4)").arg(k.type).arg(k.qty).arg(k.price).arg(k.taxPrice).toStdString());
        car()->exec("DELETE FROM 库存表");
        car()->exec("DELETE FROM 进货明细");
        const qint64 stock = stockRow(10, 100, 10);
        // The transfer cases need a row in their receiving warehouse, or they could not post or be
        // refused for the reason under test.
        stockRow(0, 0, 0, "分仓");
        const qint64 d = addDoc({.type = k.type, .partner = "分仓"});
        addLine(d, purchasing::LineSign(k.type), 2);
        const qint64 l = addLine(d, k.qty, k.price);
        // addLine would store 1.1 times the price, so the taxed price of the case is written over
        // it; this lets one price be wrong while the other is fine.
        car()->exec("UPDATE 进货明细 SET 含税单价=? WHERE 编号=?", {k.taxPrice, l});
        const std::string before = snapshot();
        const purchasing::PostResult r = PurchaseDocuments::Post(d);
        if (k.refusal.isEmpty()) {
            EXPECT_TRUE(r.done());
            EXPECT_TRUE(r.documentPosted);
            continue;
        }
        EXPECT_EQ(r.status, PostStatus::OutOfBounds);
        EXPECT_EQ(r.messages, QStringList{"第2行'苹果汁'(A1)的" + k.refusal + "!"});
        EXPECT_EQ(snapshot(), before);
        EXPECT_DOUBLE_EQ(stockQty(stock), 10);
    }
}

// Goods taken in onto a row below zero fill its shortfall: held at 0 pieces, the row holds no
// value, so what comes in later is costed by itself.
TEST_F(PurchaseDocumentsTest, AnOverflowOntoAShortRowLeavesNoPiecesAndNoValue) {
    // The piece taken in at 5 goes into the shortfall and leaves 0 pieces worth 0. The receipt of
    // 2 at 3 then makes a row worth 6 at a cost of 3. Had the 5 stayed on the empty row, the cost
    // would come out at 11 / 2 = 5.5.
    const qint64 stock = stockRow(-4, 0, 0);
    const qint64 overflow = addDoc({.type = "报溢"});
    addLine(overflow, 1, 5);
    ASSERT_TRUE(PurchaseDocuments::Post(overflow).done());
    EXPECT_DOUBLE_EQ(stockQty(stock), 0);
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 0);
    const qint64 receipt = addDoc({.number = "43"});
    addLine(receipt, 2, 3);
    ASSERT_TRUE(PurchaseDocuments::Post(receipt).done());
    EXPECT_DOUBLE_EQ(stockQty(stock), 2);
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 6);
    EXPECT_DOUBLE_EQ(cell("SELECT 成本 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 3);
}

// The posted state is set up by hand, with the audited line pointing at its stock row. Taking back
// 4 pieces at 10 leaves 6 worth 60, and the cost is unchanged.
TEST_F(PurchaseDocumentsTest, AReversalTakesTheLinesBackByTheirKindsRules) {
    const qint64 stock = stockRow(10, 100, 10);
    const qint64 d = addDoc({.posted = true});
    const qint64 line = addLine(d, 4, 10, true, "A1", stock);
    ASSERT_TRUE(PurchaseDocuments::Reverse(d).done());
    const db::Rows s = car()->query("SELECT 数量, 金额, 成本 FROM 库存表 WHERE 编号=?", {stock});
    EXPECT_DOUBLE_EQ(s.rows[0][0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(s.rows[0][1].toDouble(), 60);
    EXPECT_DOUBLE_EQ(s.rows[0][2].toDouble(), 10);
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {line}).toDouble(), 4);  // never rewritten
    // A transfer goes its own way back: into the source, out of the target.
    const qint64 target = stockRow(5, 50, 10, "分仓");
    // Three pieces leave 总仓, 6 - 3 = 3, and arrive in 分仓, 5 + 3 = 8. The line carries a single
    // quantity, so both posting and reversal must move two rows, in opposite directions.
    const qint64 t = addDoc({.type = "调拨", .partner = "分仓"});
    addLine(t, 3, 0);
    ASSERT_TRUE(PurchaseDocuments::Post(t).done());
    EXPECT_DOUBLE_EQ(stockQty(stock), 3);
    EXPECT_DOUBLE_EQ(stockQty(target), 8);
    ASSERT_TRUE(PurchaseDocuments::Reverse(t).done());
    EXPECT_DOUBLE_EQ(stockQty(stock), 6);
    EXPECT_DOUBLE_EQ(stockQty(target), 5);
    EXPECT_DOUBLE_EQ(cell("SELECT 金额 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 60);
}

// ---- the order import ----

TEST_F(PurchaseDocumentsTest, AnImportCopiesThePickedDocumentAndAReturnIsCutToTheStock) {
    // The receipt held 10 of A1 and 3 of B1. Only 4 of A1 are left, so that line is cut with a
    // message; B1 has exactly the 3 it needs and must pass without one.
    const qint64 low = stockRow(4, 40, 10), exact = stockRow(3, 30, 10, "总仓", "B1");
    const qint64 receipt = addDoc({.number = "30", .posted = true});
    addLine(receipt, 10, 10, true, "A1", low);
    addLine(receipt, 3, 10, true, "B1", exact);
    setCounter("41");
    // 分仓 is passed as the warehouse, yet the header expected below says 总仓: the return is booked
    // where the picked receipt was.
    const auto im = PurchaseDocuments::Import(3, receipt, "30", "分仓", QDate(2026, 12, 9));
    EXPECT_EQ(im.number, "42");
    EXPECT_EQ(im.messages, QStringList{"'苹果汁'库存只有 4"});
    const db::Rows h = car()->query("SELECT 类型, 采购单号, 订货单号, 供应商, 仓库, 业务员, 仓管员, 供应商编号, 备注, 入库, "
                                    "总项数, 总数量, 小计 FROM 进库表 WHERE 编号=?",
                                    {im.id});
    QStringList got;
    for (const QVariant& v : h.rows[0]) got << v.toString();
    // The source's number 30 ends up in 订货单号 and the new number in 采购单号. The totals already follow
    // the cut lines: -4 - 3 = -7 pieces and -7 x 10 = -70.
    EXPECT_EQ(got.join(',').toStdString(), "进货退货,42,30,东方配件,总仓,王五,李四,7,加急,0,2,-7,-70");
    const db::Rows l = car()->query("SELECT 数量, 审核, 库编号 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {im.id});
    EXPECT_DOUBLE_EQ(l.rows[0][0].toDouble(), -4);
    EXPECT_DOUBLE_EQ(l.rows[1][0].toDouble(), -3);
    // The audit mark is not copied, since the new return has moved nothing yet, while the link to
    // the stock row is.
    EXPECT_EQ(l.rows[0][1].toInt(), 0);
    EXPECT_EQ(l.rows[0][2].toLongLong(), low);
    // A receipt from an order keeps the quantities; nothing picked takes no number.
    const qint64 order = addDoc({.type = "订货", .orderNo = "50", .number = ""});
    addLine(order, 6, 2);
    const auto r = PurchaseDocuments::Import(2, order, "50", "总仓");
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 总单编号=?", {r.id}).toDouble(), 6);
    EXPECT_EQ(cell("SELECT 类型 || '/' || 订货单号 FROM 进库表 WHERE 编号=?", {r.id}).toString(), "进货/50");
    // The order is received by the new receipt.
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/" + r.number);
    const std::string before = snapshot();
    // With no source document the id is 0, which callers must take as nothing made. The snapshot
    // includes 基本参数, so it also proves that the counter did not move.
    EXPECT_EQ(PurchaseDocuments::Import(2, 0, {}, "总仓").id, 0);
    EXPECT_EQ(snapshot(), before);
}

// The order picker's open orders, by 编号.
std::vector<qint64> openOrders() {
    purchasing::PickQuery q;
    // A range of a hundred years, so the dates never decide which orders show up here.
    q.from = QDate(2000, 1, 1);
    q.to = QDate(2100, 1, 1);
    std::vector<qint64> ids;
    for (const auto& row : PurchaseDocuments::Pickable(*car(), q).rows) ids.push_back(row[0].toLongLong());
    return ids;
}

// Follows one order through its life: imported, refused a second time, kept by a receipt that is
// posted and reversed, freed when that receipt is deleted, and imported anew. The second order
// stays open throughout and shows that nothing else is touched.
TEST_F(PurchaseDocumentsTest, AnImportedOrderLeavesThePickerAndIsNeverReceivedTwice) {
    const qint64 order = addDoc({.type = "订货", .orderNo = "50", .number = ""});
    addLine(order, 6, 2);
    const qint64 other = addDoc({.type = "订货", .orderNo = "51", .number = ""});
    ASSERT_EQ(openOrders(), (std::vector<qint64>{order, other}));
    setCounter("60");
    const auto first = PurchaseDocuments::Import(2, order, "50", "总仓");
    ASSERT_NE(first.id, 0);
    // The order is marked by the import itself, before the receipt is posted, and takes the
    // receipt's number 61. Waiting for the posting would leave it open to a second import in the
    // meantime.
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/61");
    EXPECT_EQ(openOrders(), std::vector<qint64>{other});
    // Picked again (a list read before the first import): refused, nothing made, no number taken.
    std::string before = snapshot();
    const auto again = PurchaseDocuments::Import(2, order, "50", "总仓");
    EXPECT_EQ(again.id, 0);
    EXPECT_EQ(again.messages, QStringList{"<50>已入库,不能重复导入!"});
    EXPECT_EQ(snapshot(), before);
    // Posted and reversed, the receipt still holds the order; deleted, it gives the order back.
    stockRow(10, 100, 10);
    ASSERT_TRUE(PurchaseDocuments::Post(first.id).done());
    ASSERT_TRUE(PurchaseDocuments::Reverse(first.id).done());
    EXPECT_EQ(openOrders(), std::vector<qint64>{other});
    EXPECT_EQ(PurchaseDocuments::Import(2, order, "50", "总仓").id, 0);
    ASSERT_EQ(PurchaseDocuments::Delete(first.id), PurchaseDocuments::DeleteOutcome::Deleted);
    // Both traces are taken off together, the mark and the receipt's number, so the order can be
    // imported again.
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "0/");
    EXPECT_EQ(openOrders(), (std::vector<qint64>{order, other}));
    // Deleting another receipt that names the order's number leaves the order as it is.
    const auto second = PurchaseDocuments::Import(2, order, "50", "总仓");
    ASSERT_NE(second.id, 0);
    // The stray receipt shares the order's 50 but bears the number 99, while the order records the
    // number of the second receipt. Matching on 订货单号 alone would wrongly set the order free.
    const qint64 stray = addDoc({.orderNo = "50", .number = "99"});
    ASSERT_EQ(PurchaseDocuments::Delete(stray), PurchaseDocuments::DeleteOutcome::Deleted);
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/" + second.number);
    // A return from a receipt is not an order: the receipt stays the source of more returns.
    const qint64 receipt = addDoc({.number = "30", .posted = true});
    addLine(receipt, 1, 10, true);
    EXPECT_NE(PurchaseDocuments::Import(3, receipt, "30", "总仓").id, 0);
    EXPECT_NE(PurchaseDocuments::Import(3, receipt, "30", "总仓").id, 0);
    EXPECT_EQ(cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {receipt}).toInt(), 1);
}

// ---- reliability: a failure after any write leaves all before or all after ----

TEST_F(PurchaseDocumentsTest, AFailureAfterAnyWriteOfAChangeLeavesItAllBeforeOrAllAfter) {
    // A change of several writes with the setup it needs. The two steps are kept apart because the
    // setup is run again before the change is tried with another point of failure.
    struct Case {
        const char* what;
        std::function<void()> arrange;  // on the fresh rows
        std::function<void()> change;
    };
    // Captured by reference, because each arrange makes new rows and the change must see the ids
    // of the latest ones.
    qint64 doc = 0, src = 0;
    const auto receipt = [&](const QString& type, bool posted) {
        car()->exec("DELETE FROM 进库表");
        car()->exec("DELETE FROM 进货明细");
        car()->exec("DELETE FROM 库存表");
        // Forgets the autoincrement values, so each arrange hands out the same ids again and the
        // snapshots of different runs can be compared as text.
        car()->exec("DELETE FROM sqlite_sequence");
        setCounter("0");
        // A return of 5 finds 3: cut.
        const qint64 a = stockRow(type == "进货退货" ? 3 : 10, 100, 10), b = stockRow(4, 40, 10, "总仓", "B1");
        stockRow(5, 50, 10, "分仓", "B1");
        // An order under the number that the document below names, so that posting a receipt also
        // has an order to mark, in a table row beyond its own.
        src = addDoc({.type = "订货", .orderNo = "15", .number = ""});
        addLine(src, 3, 10);
        doc = addDoc({.type = type, .partner = "分仓", .orderNo = "15", .posted = posted});
        // In the posted variant the lines are audited and tied to their stock rows, as a real
        // posting leaves them, so that a reversal finds what it has to take back.
        addLine(doc, type == "进货退货" ? -5 : 5, 12, posted, "A1", a);
        addLine(doc, type == "进货退货" ? -3 : 3, 8, posted, "B1", b);
        addLine(doc, type == "进货退货" ? -1 : 1, 8, posted, "C1");  // no stock row
    };
    Case cases[] = {
        {"posting", [&] { receipt("进货", false); }, [&] { PurchaseDocuments::Post(doc); }},
        {"posting a cut return", [&] { receipt("进货退货", false); }, [&] { PurchaseDocuments::Post(doc); }},
        {"reversal", [&] { receipt("进货", true); }, [&] { PurchaseDocuments::Reverse(doc); }},
        {"transfer", [&] { receipt("调拨", false); }, [&] { PurchaseDocuments::Post(doc); }},
        {"transfer back", [&] { receipt("调拨", true); }, [&] { PurchaseDocuments::Reverse(doc); }},
        {"import", [&] { receipt("进货", false); }, [&] { PurchaseDocuments::Import(2, src, "15", "总仓"); }},
        {"delete", [&] { receipt("进货", false); }, [&] { PurchaseDocuments::Delete(doc); }},
        {"add", [&] { receipt("进货", false); }, [&] { PurchaseDocuments::Add(2, "总仓"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Demanding at least 2 guards the test itself: a change that wrote nothing, or wrote once,
        // would pass as whole without showing anything.
        EXPECT_GE(ExpectWholeOrNothing(k.arrange, k.change, snapshot), 2);
    }
}

// ---- several workstations ----

const bool registered = [] {
    // args: program folder, go file, mode: "add" (50 documents), "post" or "import" (ids, comma separated).
    RegisterWorker("purchase-documents", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // Both processes stop here until the go file appears, so they start on the database
        // together and their changes really overlap.
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            if (args.value(2) == "add") {
                // One number per line on standard output is how the result gets back to the test,
                // which runs in another process and splits the output again.
                for (int i = 0; i < 50; ++i) std::cout << PurchaseDocuments::Add(2, "总仓").number.toStdString() << '\n';
                return;
            }
            if (args.value(2) == "import") {
                for (const QString& id : args.value(3).split(','))
                    std::cout << (PurchaseDocuments::Import(2, id.toLongLong(), id, "总仓").id != 0 ? "imported" : "refused")
                              << '\n';
                return;
            }
            for (const QString& id : args.value(3).split(',')) {
                const purchasing::PostResult r = PurchaseDocuments::Post(id.toLongLong());
                // Prints one word per document, which the test counts. Neither word contains the
                // other, so the counts cannot mix.
                std::cout << (r.done() ? "posted" : "refused") << '\n';
            }
        });
    });
    // args: program folder, document id. Slow writes, so a kill lands inside the posting.
    RegisterWorker("purchase-post-slow", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // Two milliseconds of sleep at each write stretch the posting enough for a kill to fall
        // between two of its writes.
        db::SetWriteHook([](int) { QThread::usleep(2000); });
        // std::endl flushes, so the word is out before the posting begins. A plain newline could
        // stay in the buffer until the process ends, or be lost with the kill.
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] { PurchaseDocuments::Post(args.value(1).toLongLong()); });
    });
    // The lambda runs while registered is being initialized, so both workers are known by name
    // before a test asks for them.
    return true;
}();

// Four rounds with two processes each: numbering, posting one document, posting different receipts
// of one item, and importing the same orders. Each checks that an overlap neither loses a change
// nor makes it twice.
TEST_F(PurchaseDocumentsTest, TwoWorkstationsNumberPostAndReceiveWithoutLosingAnything) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    auto outputs = RunWorkersTogether(go, {{"purchase-documents", home(), go, "add"},
                                           {"purchase-documents", home(), go, "add"}});
    // A number given out twice would collapse in the set, so 100 entries from 2 x 50 additions
    // mean that no two documents share one.
    QSet<QString> numbers;
    for (const QByteArray& out : outputs)
        for (const QByteArray& n : out.split('\n'))
            if (!n.isEmpty()) numbers.insert(QString::fromUtf8(n));
    EXPECT_EQ(numbers.size(), 100);
    EXPECT_EQ(counter(), "100");
    EXPECT_EQ(cell("SELECT count(DISTINCT 采购单号) FROM 进库表").toInt(), 100);

    // Both post one document: the stock moves once.
    const qint64 stock = stockRow(10, 100, 10);
    const qint64 one = addDoc({});
    addLine(one, 5, 10);
    // The go file of the previous round has to be gone first, or the next workers would find it at
    // once and not wait for each other.
    QFile::remove(go);
    outputs = RunWorkersTogether(go, {{"purchase-documents", home(), go, "post", QString::number(one)},
                                      {"purchase-documents", home(), go, "post", QString::number(one)}});
    // One of the two must win and the other be refused; the stock then stands at 10 + 5 = 15 and
    // not at 20.
    EXPECT_EQ((outputs[0] + outputs[1]).count("posted"), 1);
    EXPECT_DOUBLE_EQ(stockQty(stock), 15);

    // Both post receipts of one item: the stock is their sum.
    QStringList mine[2];
    double received = 0;
    // The quantities run 1, 2, 3 in turn, which makes 79 over the 40 receipts, and the stock must
    // end at 15 + 79 = 94. A lost update would leave it lower. Even and odd documents go to
    // different workers, so no receipt is refused.
    for (int i = 0; i < 40; ++i) {
        const qint64 d = addDoc({});
        addLine(d, 1 + i % 3, 10);
        received += 1 + i % 3;
        mine[i % 2] << QString::number(d);
    }
    QFile::remove(go);
    outputs = RunWorkersTogether(go, {{"purchase-documents", home(), go, "post", mine[0].join(',')},
                                      {"purchase-documents", home(), go, "post", mine[1].join(',')}});
    EXPECT_EQ((outputs[0] + outputs[1]).count("posted"), 40);
    EXPECT_DOUBLE_EQ(stockQty(stock), 15 + received);

    // Both import the same orders: each order is received by one receipt.
    QStringList orders;
    for (int i = 0; i < 30; ++i) {
        // Order numbers from 1000 upwards let the query below pick out these 30 orders.
        const qint64 o = addDoc({.type = "订货", .orderNo = QString::number(1000 + i), .number = ""});
        addLine(o, 2, 10);
        orders << QString::number(o);
    }
    QFile::remove(go);
    outputs = RunWorkersTogether(go, {{"purchase-documents", home(), go, "import", orders.join(',')},
                                      {"purchase-documents", home(), go, "import", orders.join(',')}});
    // Both workers try the 30 orders, 60 attempts in all, so each order is imported by one worker
    // and refused to the other.
    EXPECT_EQ((outputs[0] + outputs[1]).count("imported"), 30);
    EXPECT_EQ((outputs[0] + outputs[1]).count("refused"), 30);
    EXPECT_EQ(cell("SELECT count(*) FROM 进库表 WHERE 类型='订货' AND 入库=1 AND 订货单号>='1000'").toInt(), 30);
    // The workers hand each order's 编号 as its number: one receipt carries each.
    EXPECT_EQ(cell("SELECT count(*) || '/' || count(DISTINCT 订货单号) FROM 进库表 WHERE 类型='进货' AND 订货单号 IN (" +
                   orders.join(',') + ")")
                  .toString(),
              "30/30");
}

// A workstation killed inside a posting (MOREVA_KILLS times, 20 unless told): the document is
// posted with every line and its stock, or nothing of it is.
TEST_F(PurchaseDocumentsTest, APostingKilledAnywhereLeavesAllOrNothing) {
    ASSERT_TRUE(registered);
    std::vector<qint64> rows;
    // Every item has a stock row to itself, so a posting that stopped after some of its lines
    // would show in some rows and be absent in others.
    for (int i = 0; i < 10; ++i) rows.push_back(stockRow(100, 1000, 10, "总仓", QString("K%1").arg(i)));
    int posted = 0;
    qint64 d = 0;
    std::vector<double> before;
    KillAnywhere(
        KillsToRun(20) + 1,
        [&](int) {
            d = addDoc({});
            for (int i = 0; i < 10; ++i) addLine(d, 1 + i, 10, false, QString("K%1").arg(i));
            // Read again before each run, because the rows are kept from run to run and a posting
            // that came through has already raised them.
            before.clear();
            for (qint64 r : rows) before.push_back(stockQty(r));
            return QStringList{"purchase-post-slow", home(), QString::number(d)};
        },
        [&](int) {
            // The header decides which outcome is expected; the lines and the stock must then
            // agree with it, in either case for all ten items.
            const bool done = cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {d}).toInt() == 1;
            posted += done;
            // Counts the lines whose mark equals the header's: ten audited if it is posted, ten
            // unaudited if not. Any mixture gives fewer than 10.
            EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=? AND 审核=?", {d, done ? 1 : 0}).toInt(), 10);
            // Line i brings 1 + i pieces, so K0 gains 1 and K9 gains 10 after a full posting. The
            // different quantities would also show a line booked to the wrong row.
            for (std::size_t i = 0; i < rows.size(); ++i)
                EXPECT_DOUBLE_EQ(stockQty(rows[i]), before[i] + (done ? double(1 + i) : 0));
        });
    // Without a single posting that came through, the test would have seen only the nothing side
    // of the rule.
    EXPECT_GE(posted, 1);
}

}  // namespace
