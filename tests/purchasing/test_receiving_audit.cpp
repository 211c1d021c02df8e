// The receiving audit over car.mdb of a fresh program folder: the open inbound documents,
// the marks, posting and reversing the marked lines, splitting a line, the stock text; each
// change whole or not at all, also across two workstations and a workstation killed midway.
#include "Fixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货审核.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/ReceivingAudit.h"

#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <functional>
#include <iostream>

namespace {

using purchasing::AuditStatus;
using purchasing::ReceivingAudit;
using ui::Answer;

// An unposted, unsettled receipt into 总仓. The audit's window lists by type and settlement in these
// tests, so there is no date to choose; addDoc uses a fixed one.
struct Doc {
    QString type = "进货", number = "42", warehouse = "总仓";
    bool posted = false, settled = false;
};
// Writes the number to 采购单号 for any type, orders included. A test that needs an order number sets
// 订货单号 with an UPDATE afterwards.
qint64 addDoc(const Doc& d) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 结清) VALUES (?, ?, '东方配件', '2026-12-01', ?, ?, ?)",
            {d.type, d.number, d.warehouse, d.posted, d.settled});
    return c->lastInsertId();
}
// One line of an unposted document by default. A stockId of 0 means that the line is not linked to
// a stock row yet.
struct Ln {
    double qty = 1, price = 10;
    QString code = "A1";
    bool audited = false;
    qint64 stockId = 0;
};
// The price goes to both 进货价 and 含税单价. The selling prices 30, 20, 25 and the limits 50 and 5 are
// fixed, and the tests look for them in a new stock row or a split line. The line's own warehouse
// is 分仓 while documents default to 总仓, so a posting that took the warehouse from the line would be
// caught.
qint64 addLine(qint64 doc, const Ln& l) {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 型号, 规格, 单位, 数量, 进货价, 含税单价, 另售价, 批发价, 代理价, 上限, "
            "下限, 审核, 库编号, 仓库, 备注) VALUES (?, ?, '苹果汁', 'X1', '1L', '瓶', ?, ?, ?, 30, 20, 25, 50, 5, ?, ?, '分仓', '鲜')",
            {doc, l.code, l.qty, l.price, l.price, l.audited, l.stockId});
    return c->lastInsertId();
}
// The warehouse defaults to that of Doc, so a line of the same code finds this row. Value and cost
// are stored as given; the callers keep value = quantity × cost.
qint64 stockRow(const QString& code, double qty, double value, double cost, const QString& warehouse = "总仓") {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", value}, {"成本", cost}});
}
double stockQty(qint64 id) { return cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble(); }
double lineQty(qint64 id) { return cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {id}).toDouble(); }
// A NULL flag reads as 0 and so as not audited, the same meaning the code under test has to give
// it. Where NULL and 0 must be told apart, a test reads the cell itself.
bool audited(qint64 line) { return cell("SELECT 审核 FROM 进货明细 WHERE 编号=?", {line}).toInt() != 0; }
bool posted(qint64 doc) { return cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {doc}).toInt() != 0; }

// Every row of the tables an audit change touches, as text.
std::string snapshot() {
    QStringList out;
    auto c = car();
    for (const char* t : {"库存表", "进库表", "进货明细"}) {
        // Ordered by rowid so that two snapshots of the same data give the same text. All columns
        // are taken, so a change in a field no test names still shows.
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t))).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join(',');
        }
    }
    return out.join('\n').toStdString();
}

// Keeps the order in which the messages came, so comparing the list checks their number, their
// texts and their sequence together.
QStringList messages() {
    QStringList out;
    for (const ui::ShownMessage& m : ui::ShownMessages()) out << m.text;
    return out;
}

class ReceivingAuditTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        // The rates are zeroed because a receipt reprices the stock row: with them at 0, the test
        // of a posting expects a selling price equal to the new cost, 13.5.
        PriceRates = {0, 0, 0};
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
    }
    // The write hook goes first, so one left by a test cannot act on the clearing up. The check on
    // unhandled dialogs covers all tests of the class: a test that expects no dialog to open need
    // not say so itself.
    void TearDown() override {
        db::SetWriteHook({});
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        PriceRates = {0, 0, 0};
        WindowTest::TearDown();
    }
    // The rights are columns of 员工档案 set to 1. With an empty list the employee is still created
    // and made current, but holds none of the named rights.
    void logIn(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        for (const QString& r : rights) c->exec("UPDATE 员工档案 SET " + r + "=1 WHERE 编号=?", {CurEmployeeId});
    }
    static std::unique_ptr<Frm汽配进货审核> open() {
        auto w = std::make_unique<Frm汽配进货审核>();
        w->Form_Load();
        return w;
    }
    static void choose(Frm汽配进货审核& w, int r) {
        w.MSFlexGrid1->setRow(r);
        w.MSFlexGrid1_RowColChange();
    }
    // Space acts on the current line, so the row is set first. It toggles: a second call on the
    // same row takes the mark away.
    static void space(Frm汽配进货审核& w, int lineRow) {
        w.MSFlexGrid2->setRow(lineRow);
        w.MSFlexGrid2_Space();
    }
    // True for the tick alone; the cross of an unmarked or unposted row gives false. The pictures
    // are compared as images because pixmaps have no comparison by content.
    static bool tick(ui::FlexGrid* g, int r, int c) {
        return g->cellPicture(r, c).toImage() == goods::PostedMark(true).toImage();
    }
    // The split's input box answered with `text` (Esc for none).
    static void enter(const QString& text) {
        ui::OnModal("Frm输入", [=](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>("Text1");
            if (text.isNull()) return ui::PressKey(box, Qt::Key_Escape);
            box->setText(text);
            ui::PressKey(box, Qt::Key_Return);
        });
    }
};

// ---- the window ----

TEST_F(ReceivingAuditTest, ListsTheUnsettledInboundDocumentsWithTheLastCurrent) {
    for (const char* t : {"订货", "报损", "报溢", "调拨", "借出", "赠出", "借入归还", "借出归还"}) addDoc({.type = t});
    addDoc({.settled = true});
    const qint64 postedDoc = addDoc({.number = "1", .posted = true});
    for (const char* t : {"进货退货", "赠进", "借入"}) addDoc({.type = t});
    const qint64 last = addDoc({.type = "调拨入库", .number = "5"});
    auto w = open();
    ASSERT_EQ(w->listed(), 5);
    QStringList types;
    for (int r = 1; r <= 5; ++r) types << w->MSFlexGrid1->textMatrix(r, 2);
    EXPECT_EQ(types, QStringList({"进货", "进货退货", "赠进", "借入", "调拨入库"}));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 1).toLongLong(), postedDoc);
    EXPECT_TRUE(tick(w->MSFlexGrid1, 1, 15));
    EXPECT_FALSE(tick(w->MSFlexGrid1, 2, 15));
    EXPECT_EQ(w->currentId(), last);
    EXPECT_EQ(w->MSFlexGrid1->row(), 5);
    EXPECT_EQ(w->MSFlexGrid1->topRow(), 1);
    // No line is marked after opening, so there is nothing to post or to reverse.
    EXPECT_FALSE(w->SmartNetXpButton审核->isEnabled());
    EXPECT_FALSE(w->SmartNetXpButton审核反入库->isEnabled());

    // 25 more receipts make 30. The last one is current, and the grid scrolls to top row 22 to
    // show it; with five documents it stayed at 1.
    for (int i = 0; i < 25; ++i) addDoc({});
    auto more = open();
    EXPECT_EQ(more->listed(), 30);
    EXPECT_EQ(more->MSFlexGrid1->row(), 30);
    EXPECT_EQ(more->MSFlexGrid1->topRow(), 22);
    // Every window fits the cashier's screen.
    EXPECT_LE(more->width(), 1024);
    EXPECT_LE(more->height(), 768);
}

// The first document has two unposted lines and a posted one, the second has none, so the two
// buttons can be seen to depend on what is marked. The second is current after opening, which is
// why row 1 is chosen first.
TEST_F(ReceivingAuditTest, MarksFollowSpaceMouseAndTheAllButtonsAndLeaveWithTheDocument) {
    const qint64 a = addDoc({}), b = addDoc({});
    addLine(a, {});
    addLine(a, {.code = "B1"});
    addLine(a, {.code = "C1", .audited = true});
    auto w = open();
    choose(*w, 1);
    ASSERT_EQ(w->MSFlexGrid2->rows(), 4);
    EXPECT_EQ(w->MSFlexGrid2->cols(), 25);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 23), "选中");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 3), "项1");
    EXPECT_TRUE(tick(w->MSFlexGrid2, 3, 20));
    EXPECT_FALSE(tick(w->MSFlexGrid2, 1, 23));

    // The mark shows as a tick in column 23 and is separate from column 20, which shows whether
    // the line is posted. An unposted line under the mark enables the posting alone.
    space(*w, 1);
    EXPECT_TRUE(w->marked(1));
    EXPECT_TRUE(tick(w->MSFlexGrid2, 1, 23));
    EXPECT_TRUE(w->SmartNetXpButton审核->isEnabled());
    EXPECT_FALSE(w->SmartNetXpButton审核反入库->isEnabled());
    space(*w, 1);  // twice: the cross again
    EXPECT_FALSE(w->marked(1));
    EXPECT_FALSE(w->SmartNetXpButton审核->isEnabled());

    // Only a posted line marked: only the reversal.
    w->MSFlexGrid2_MouseDown(3, 23);
    EXPECT_TRUE(w->marked(3));
    EXPECT_EQ(w->MSFlexGrid2->row(), 3);
    EXPECT_FALSE(w->SmartNetXpButton审核->isEnabled());
    EXPECT_TRUE(w->SmartNetXpButton审核反入库->isEnabled());
    w->MSFlexGrid2_MouseDown(2, 20);  // another column: no mark
    w->MSFlexGrid2_MouseDown(0, 23);  // the heading: none either
    EXPECT_EQ(w->markedLines().size(), 1u);

    w->SmartNetXpButton全部_Click();
    EXPECT_EQ(w->markedLines().size(), 3u);
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(tick(w->MSFlexGrid2, r, 23));
    EXPECT_TRUE(w->SmartNetXpButton审核->isEnabled() && w->SmartNetXpButton审核反入库->isEnabled());

    // Another document and back: no marks, the buttons as they were.
    choose(*w, 2);
    EXPECT_EQ(w->currentId(), b);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    w->SmartNetXpButton全部_Click();  // no lines: nothing
    w->MSFlexGrid2_Space();
    choose(*w, 1);
    // Changing the document drops the marks but does not work out the buttons anew: 审核 is still
    // enabled from the last 全部. Clearing the marks with 全部取消 is what turns both buttons off.
    EXPECT_TRUE(w->markedLines().empty());
    EXPECT_TRUE(w->SmartNetXpButton审核->isEnabled());
    w->SmartNetXpButton全部_Click();
    w->SmartNetXpButton全部取消_Click();
    EXPECT_TRUE(w->markedLines().empty());
    EXPECT_FALSE(w->SmartNetXpButton审核->isEnabled() || w->SmartNetXpButton审核反入库->isEnabled());
}

// The first line points to an existing stock row and its quantity of 12 appears in the status bar.
// The second points to 999, which does not exist, and the text must go empty rather than keep the
// 12 of the line before.
TEST_F(ReceivingAuditTest, TheStockTextAndTheDistributionFollowTheLine) {
    const qint64 s = stockRow("A1", 12, 120, 10);
    const qint64 d = addDoc({});
    addLine(d, {.stockId = s});
    addLine(d, {.code = "B1", .stockId = 999});
    QString looked;
    // Stands in for the stock window and notes the two lookup globals at the moment it is opened,
    // so the button must have filled them from the current line before that.
    RegisterWindow("Frm汽配库存", [&] { looked = LookupCode + "/" + LookupName; });
    auto w = open();
    EXPECT_EQ(w->statusBar()->panelText(2), "<苹果汁>库存数为12");
    w->MSFlexGrid2->setRow(2);
    w->MSFlexGrid2_RowColChange();
    EXPECT_EQ(w->statusBar()->panelText(2), "");
    w->SmartNetXpButton库存数量_Click();
    EXPECT_EQ(looked, "B1/苹果汁");
}

// ---- posting ----

TEST_F(ReceivingAuditTest, APostingTakesTheMarkedLinesAndMakesTheRowAMissingItemNeeds) {
    logIn({"汽配审核"});
    const qint64 a = stockRow("A1", 2, 20, 10);
    stockRow("B1", 7, 70, 10, "分仓");  // another warehouse: not the document's
    const qint64 d = addDoc({});
    const qint64 half = addLine(d, {.qty = 0.5, .price = 10});
    // The code is written with blanks around it. The new row must carry it trimmed, as B1, or the
    // next line would not find the row.
    const qint64 b1 = addLine(d, {.qty = 3, .price = 12.5, .code = " B1 "});
    const qint64 b2 = addLine(d, {.qty = 2, .price = 15, .code = "B1"});
    const qint64 open1 = addLine(d, {.qty = 4, .price = 10, .code = "C1"});
    auto w = open();
    for (int r = 1; r <= 3; ++r) space(*w, r);
    ui::ScriptAnswers({Answer::Yes});
    w->SmartNetXpButton审核_Click();
    EXPECT_EQ(ui::ShownMessages().front().text, "是否确认当前定义的入库商品?");
    EXPECT_EQ(ui::ShownMessages().front().title, "入库确认");
    EXPECT_EQ(ui::ShownMessages().front().buttons, ui::Buttons::YesNo);
    // 2 + 0.5 = 2.5: quantities keep their fraction.
    EXPECT_DOUBLE_EQ(stockQty(a), 2.5);  // never rounded
    EXPECT_TRUE(audited(half) && audited(b1) && audited(b2));
    EXPECT_FALSE(audited(open1));
    // The new row in the document's warehouse: the first line's quantity at its price, the line's
    // own selling prices; the second line is received into it.
    const db::Rows row = car()->query("SELECT 编号, 编码, 数量, 成本, 金额, 另售价, 批发价, 代理价, 上限, 下限, 型号 FROM 库存表 "
                                      "WHERE 仓库='总仓' AND 编码='B1'");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.rows[0][1].toString(), "B1");
    // The first line brings 3 × 12.5 = 37.5 and the second 2 × 15 = 30. Together that is 5 pieces
    // worth 67.5, at a cost of 67.5 / 5 = 13.5.
    EXPECT_DOUBLE_EQ(row.rows[0][2].toDouble(), 5);
    EXPECT_DOUBLE_EQ(row.rows[0][4].toDouble(), 67.5);
    EXPECT_DOUBLE_EQ(row.rows[0][3].toDouble(), 13.5);
    EXPECT_DOUBLE_EQ(row.rows[0][5].toDouble(), 13.5);  // the second line's receipt prices it from the new cost
    EXPECT_EQ(row.rows[0][10].toString(), "X1");
    // The posting writes the id of the row it made back into the line, which is how a later
    // reversal finds the stock to take from.
    EXPECT_EQ(cell("SELECT 库编号 FROM 进货明细 WHERE 编号=?", {b1}).toLongLong(), row.rows[0][0].toLongLong());
    EXPECT_FALSE(posted(d));  // C1 is left
    EXPECT_TRUE(w->markedLines().empty());

    // The last line: the document is posted and its tick shows; a further click does nothing.
    space(*w, 4);
    ui::ScriptAnswers({Answer::Yes});
    w->SmartNetXpButton审核_Click();
    EXPECT_TRUE(posted(d));
    EXPECT_TRUE(tick(w->MSFlexGrid1, 1, 15));
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 编码='C1' AND 仓库='总仓'").toInt(), 1);
    // The posting cleared the marks, so this click finds nothing to post and must end without
    // asking.
    ui::ClearShownMessages();
    w->SmartNetXpButton审核_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// The picker's open orders.
int openOrders() {
    purchasing::PickQuery q{.from = QDate(2000, 1, 1), .to = QDate(2100, 1, 1)};
    return int(purchasing::PurchaseDocuments::Pickable(*car(), q).size());
}

// A line whose 审核 is empty was never posted, for the list's posting and the audit alike: each
// posts it, neither reversal takes it out of stock, it keeps its document unposted until it is
// posted, and marked in the window it enables the audit.
TEST_F(ReceivingAuditTest, ALineWithAnEmptyAuditFlagIsUnpostedForTheListAndTheAuditAlike) {
    using Change = std::function<bool(qint64 doc, const std::vector<qint64>& lines)>;
    // The two ways to post and reverse lines behind one signature, so the same steps and
    // expectations run over both and a difference in how they read the flag shows up.
    struct Road {
        const char* name;
        Change post, reverse;
    };
    const Road roads[] = {
        {"the list", [](qint64 d, const std::vector<qint64>& l) { return purchasing::PurchaseDocuments::PostLines(d, l).done(); },
         [](qint64 d, const std::vector<qint64>& l) { return purchasing::PurchaseDocuments::ReverseLines(d, l).done(); }},
        {"the audit", [](qint64 d, const std::vector<qint64>& l) { return ReceivingAudit::Post(d, l).done(); },
         [](qint64 d, const std::vector<qint64>& l) { return ReceivingAudit::Reverse(d, l).done(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The second pass needs the same start as the first, with no document, line or stock row
        // left over from it.
        for (const char* t : {"进货明细", "进库表", "库存表"}) car()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        const qint64 s = stockRow("A1", 10, 100, 10);
        const qint64 d = addDoc({});
        const qint64 empty = addLine(d, {.qty = 5});
        // Set with an UPDATE because addLine binds a bool, which can give 0 or 1 but not NULL.
        car()->exec("UPDATE 进货明细 SET 审核=NULL WHERE 编号=?", {empty});
        const qint64 other = addLine(d, {.qty = 2});

        auto w = open();
        space(*w, 1);
        EXPECT_TRUE(w->SmartNetXpButton审核->isEnabled());
        EXPECT_FALSE(w->SmartNetXpButton审核反入库->isEnabled());
        EXPECT_FALSE(tick(w->MSFlexGrid2, 1, 20));

        // Reversing a line that was not posted succeeds and changes nothing: the stock stays at 10
        // and the flag stays NULL, not turned into 0.
        EXPECT_TRUE(road.reverse(d, {empty}));
        EXPECT_EQ(stockQty(s), 10);
        EXPECT_TRUE(cell("SELECT 审核 FROM 进货明细 WHERE 编号=?", {empty}).isNull());
        // Posting the other line takes the stock from 10 to 12, but the NULL line still counts as
        // open and keeps the document unposted. Posting that one adds 5, which makes 17, and
        // completes the document.
        EXPECT_TRUE(road.post(d, {other}));
        EXPECT_EQ(stockQty(s), 12);
        EXPECT_FALSE(posted(d));
        EXPECT_TRUE(road.post(d, {empty}));
        EXPECT_EQ(stockQty(s), 17);
        EXPECT_TRUE(audited(empty));
        EXPECT_EQ(cell("SELECT 库编号 FROM 进货明细 WHERE 编号=?", {empty}).toLongLong(), s);
        EXPECT_TRUE(posted(d));
    }
}

TEST_F(ReceivingAuditTest, AReceiptCompletedHereMarksItsOrderReceived) {
    stockRow("A1", 5, 50, 10);
    // An order imported into a receipt has left the picker; the audit keeps it received.
    const qint64 imported = addDoc({.type = "订货", .number = ""});
    car()->exec("UPDATE 进库表 SET 订货单号='15' WHERE 编号=?", {imported});
    addLine(imported, {.qty = 2});
    const auto receipt = purchasing::PurchaseDocuments::Import(2, imported, "15", "总仓");
    ASSERT_NE(receipt.id, 0);
    EXPECT_EQ(openOrders(), 0);
    const std::vector<qint64> lines{cell("SELECT 编号 FROM 进货明细 WHERE 总单编号=?", {receipt.id}).toLongLong()};
    ASSERT_TRUE(ReceivingAudit::Post(receipt.id, lines).documentPosted);
    // The order stays received and carries the number of the receipt made from it, which ties the
    // two documents together.
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {imported}).toString(), "1/" + receipt.number);
    EXPECT_EQ(openOrders(), 0);

    // A receipt naming an open order (as receipts made before imports marked their orders do):
    // the order is received once the audit leaves no line of the receipt unposted.
    const qint64 order = addDoc({.type = "订货", .number = ""});
    car()->exec("UPDATE 进库表 SET 订货单号='16' WHERE 编号=?", {order});
    const qint64 d = addDoc({.number = "43"});
    car()->exec("UPDATE 进库表 SET 订货单号='16' WHERE 编号=?", {d});
    // Two lines, so that posting the first leaves the receipt incomplete: the order must stay open
    // at that point and become received with the second.
    const qint64 first = addLine(d, {.qty = 1}), second = addLine(d, {.qty = 2});
    ASSERT_EQ(openOrders(), 1);
    ASSERT_TRUE(ReceivingAudit::Post(d, {first}).done());
    EXPECT_EQ(cell("SELECT 入库 FROM 进库表 WHERE 编号=?", {order}).toInt(), 0);
    EXPECT_EQ(openOrders(), 1);
    ASSERT_TRUE(ReceivingAudit::Post(d, {second}).documentPosted);
    EXPECT_EQ(cell("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(), "1/43");
    EXPECT_EQ(openOrders(), 0);
    // Once marked by the audit, the order is refused by the import just as if an import had marked
    // it.
    EXPECT_EQ(purchasing::PurchaseDocuments::Import(2, order, "16", "总仓").messages,
              QStringList{"<16>已入库,不能重复导入!"});
}

// A return of an item without a stock row makes a row with a negative quantity and is not cut:
// -2.5 at 12.34 gives a value of -30.85. Prices and limits come from the line, while the warehouse
// is the document's 总仓 and not the line's 分仓.
TEST_F(ReceivingAuditTest, ANewRowTakesTheLinesOwnPricesAndQuantity) {
    logIn({"汽配审核"});
    const qint64 d = addDoc({.type = "进货退货"});
    const qint64 l = addLine(d, {.qty = -2.5, .price = 12.34, .code = "N1"});
    ASSERT_TRUE(ReceivingAudit::Post(d, {l}).done());
    const db::Rows row = car()->query("SELECT 数量, 成本, 金额, 另售价, 批发价, 代理价, 上限, 下限, 仓库 FROM 库存表 WHERE 编码='N1'");
    ASSERT_EQ(row.size(), 1u);
    const std::vector<double> want{-2.5, 12.34, -30.85, 30, 20, 25, 50, 5};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(row.rows[0][i].toDouble(), want[i]) << i;
    EXPECT_EQ(row.rows[0][8].toString(), "总仓");
    EXPECT_TRUE(posted(d));
}

// A return of 5 meets less stock. Yes cuts the line to what is there, 3 or even 0, and posts it; a
// line cut to 0 still counts as audited. No leaves the line at -5, the stock at 3 and the document
// unposted.
TEST_F(ReceivingAuditTest, AReturnBeyondTheStockIsAskedAboutAndCutOnYes) {
    logIn({"汽配审核"});
    struct Case {
        double stock;
        Answer answer;
        QString question;
        double lineAfter, stockAfter;
        bool lineAudited;
    } cases[] = {
        {3, Answer::Yes, "'苹果汁当前库存只有3瓶,是否自动修改单据数量?", -3, 0, true},
        {3, Answer::No, "'苹果汁当前库存只有3瓶,是否自动修改单据数量?", -5, 3, false},
        {0, Answer::Yes, "'苹果汁当前库存只有0瓶,是否自动修改单据数量?", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        // Leaves the new document as the only one in the list, so it is current as soon as the
        // window opens.
        car()->exec("DELETE FROM 进库表");
        const qint64 s = stockRow("A1", c.stock, c.stock * 10, 10);
        const qint64 d = addDoc({.type = "进货退货"});
        const qint64 l = addLine(d, {.qty = -5});
        auto w = open();
        w->SmartNetXpButton全部_Click();
        ui::ClearShownMessages();
        // Two messages are answered in order: the general confirmation first, then the question
        // about the short line.
        ui::ScriptAnswers({Answer::Yes, c.answer});
        w->SmartNetXpButton审核_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 2u);
        const ui::ShownMessage& q = ui::ShownMessages()[1];
        EXPECT_EQ(q.text, c.question);
        EXPECT_EQ(q.title, "删除确认");
        EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(q.icon, ui::Icon::Question);
        EXPECT_DOUBLE_EQ(lineQty(l), c.lineAfter);
        EXPECT_DOUBLE_EQ(stockQty(s), c.stockAfter);
        EXPECT_EQ(audited(l), c.lineAudited);
        EXPECT_EQ(posted(d), c.lineAudited);
        // A cut line's document totals follow it.
        if (c.answer == Answer::Yes) {
            // The header's total must be worked out again after the cut, or it would still say -5.
            EXPECT_DOUBLE_EQ(cell("SELECT 总数量 FROM 进库表 WHERE 编号=?", {d}).toDouble(), c.lineAfter);
        }
        car()->exec("DELETE FROM 库存表");
    }
    // Another kind never goes below 0: a line of 借入 at -5 has the sign its dialog refuses, and
    // nothing posts.
    const qint64 s = stockRow("A1", 3, 30, 10);
    const qint64 d = addDoc({.type = "借入"});
    const qint64 l = addLine(d, {.qty = -5});
    ui::ClearShownMessages();
    const purchasing::AuditResult r = ReceivingAudit::Post(d, {l});
    EXPECT_EQ(r.status, purchasing::AuditStatus::OutOfBounds);
    // The message gives the line's position in the document, its name and its code, so the
    // operator can find it.
    EXPECT_EQ(r.message, "第1行'苹果汁'(A1)的数量不能为负数!");
    EXPECT_DOUBLE_EQ(stockQty(s), 3);
    EXPECT_DOUBLE_EQ(lineQty(l), -5);
    EXPECT_FALSE(audited(l));
}

// Stock is 6 and both lines return 4. The first would leave 2, so the question is about the second
// and about 2, not about the 6 the table shows. Post reports the question to its caller and does
// not ask by itself.
TEST_F(ReceivingAuditTest, TheQuestionIsAskedOfTheStockTheLineMeetsAndAskedAgainWhenItMoved) {
    const qint64 s = stockRow("A1", 6, 60, 10);
    const qint64 d = addDoc({.type = "进货退货"});
    const qint64 first = addLine(d, {.qty = -4}), second = addLine(d, {.qty = -4});
    const std::string before = snapshot();
    purchasing::AuditResult r = ReceivingAudit::Post(d, {first, second});
    ASSERT_EQ(r.status, AuditStatus::Ask);
    EXPECT_EQ(r.question->lineId, second);
    EXPECT_DOUBLE_EQ(r.question->stock, 2);
    EXPECT_EQ(snapshot(), before);  // nothing written while asking
    // Another workstation takes one meanwhile: the answer was for 2, so the line is asked again.
    car()->exec("UPDATE 库存表 SET 数量=5 WHERE 编号=?", {s});
    // An answer carries the line, the stock it was given for and the decision. With 5 in stock the
    // first line leaves 1, which does not match the 2 answered for, so the answer is not used and
    // the question comes back with 1.
    r = ReceivingAudit::Post(d, {first, second}, {{second, 2, true}});
    ASSERT_EQ(r.status, AuditStatus::Ask);
    EXPECT_DOUBLE_EQ(r.question->stock, 1);
    // Now the answer matches: the first line takes 4 and the second is cut to 1, so 5 - 4 - 1
    // leaves 0.
    r = ReceivingAudit::Post(d, {first, second}, {{second, 1, true}});
    ASSERT_TRUE(r.done());
    EXPECT_DOUBLE_EQ(lineQty(second), -1);
    EXPECT_DOUBLE_EQ(stockQty(s), 0);
    EXPECT_TRUE(posted(d));
}

// The cases also show the order of the checks: a document without a warehouse is reported before
// the missing right. An already posted document gives no message, even to an employee without
// rights. In all of them the data stay as they were, no sound is played and the marks are gone.
TEST_F(ReceivingAuditTest, RefusedOrCancelledClicksChangeNothingAndClearTheMarks) {
    const qint64 s = stockRow("A1", 10, 100, 10);
    struct Case {
        QStringList rights;
        Doc doc;
        bool lines;
        std::initializer_list<Answer> answers;
        QStringList shown;
    };
    const Case cases[] = {
        {{"汽配审核"}, {}, false, {}, {"当前没有商品!"}},
        {{}, {.warehouse = ""}, true, {}, {"没定义仓库"}},
        {{}, {}, true, {}, {"您没有<审核出入库>的权限!"}},
        {{"汽配审核"}, {}, true, {Answer::No}, {"是否确认当前定义的入库商品?"}},
        {{}, {.posted = true}, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(',').toStdString());
        car()->exec("DELETE FROM 进库表");
        car()->exec("DELETE FROM 员工档案");
        logIn(c.rights);
        const qint64 d = addDoc(c.doc);
        if (c.lines) addLine(d, {.stockId = s});
        auto w = open();
        w->SmartNetXpButton全部_Click();
        const std::string before = snapshot();
        const int sounds = int(PlayedSounds().size());
        ui::ClearShownMessages();
        ui::ScriptAnswers(c.answers);
        w->SmartNetXpButton审核_Click();
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(int(PlayedSounds().size()), sounds);
        EXPECT_TRUE(w->markedLines().empty());
    }
}

// A marked line that came another way than its dialog is held to the dialog's bounds: the
// posting is refused whole with the line named, also the new stock row an earlier line would make.
TEST_F(ReceivingAuditTest, AMarkedLineOutOfBoundsRefusesThePostingWhole) {
    logIn({"汽配审核"});
    stockRow("A1", 10, 100, 10);
    const qint64 d = addDoc({});
    const qint64 fresh = addLine(d, {.qty = 2, .code = "N1"});  // no stock row yet: the audit would make it
    const qint64 good = addLine(d, {.qty = 3});
    const qint64 bad = addLine(d, {.qty = 5, .price = 4});
    // The price is changed directly in the table, which gets a negative one into the document past
    // the entry dialog.
    car()->exec("UPDATE 进货明细 SET 进货价=-3 WHERE 编号=?", {bad});
    auto w = open();
    w->SmartNetXpButton全部_Click();
    const std::string before = snapshot();
    ui::ClearShownMessages();
    ui::ScriptAnswers({Answer::Yes});
    w->SmartNetXpButton审核_Click();
    EXPECT_EQ(messages(), (QStringList{"是否确认当前定义的入库商品?", "第3行'苹果汁'(A1)的进货价不能为负数!"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(audited(fresh) || audited(good) || audited(bad));
    // Lines left unmarked are not its concern.
    EXPECT_TRUE(ReceivingAudit::Post(d, {fresh, good}).done());
    EXPECT_TRUE(audited(fresh) && audited(good));
}

// ---- reversal ----

TEST_F(ReceivingAuditTest, AReversalNeedsTheRightAndRefusesPaidDocuments) {
    const qint64 s = stockRow("A1", 10, 100, 10);
    const qint64 d = addDoc({.posted = true});
    addLine(d, {.qty = 2, .audited = true, .stockId = s});
    auto w = open();
    w->SmartNetXpButton全部_Click();
    int soundsAtMessage = -1;
    // Notes how many sounds had been played when the message appeared. One more than before the
    // click proves that the alert came first.
    ui::OnMessage([&](const ui::ShownMessage&) { soundsAtMessage = int(PlayedSounds().size()); });
    const int before = int(PlayedSounds().size());
    w->SmartNetXpButton审核反入库_Click();
    EXPECT_EQ(messages(), QStringList({"您没有<作废功能>的权限!"}));
    EXPECT_EQ(soundsAtMessage, before + 1);  // the alert, then the message
    EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));

    logIn({"汽配作废"});
    // The payment is of 0 and still blocks the reversal: what counts is that a payment names the
    // document, not its amount.
    car()->exec("INSERT INTO 进货结帐单 (进货单编号, 本次付款) VALUES (?, 0)", {d});
    ui::ClearShownMessages();
    w->SmartNetXpButton审核反入库_Click();
    EXPECT_EQ(messages(), QStringList({"<42>已结帐,不能进行反入库功能!"}));
    EXPECT_DOUBLE_EQ(stockQty(s), 10);
    EXPECT_TRUE(posted(d));
}

// Two lines of 4 share a stock of 6, and a third line points to a stock row that does not exist.
// The stock is tested per item over all marked lines: 4 + 4 = 8 is more than 6, so the reversal is
// refused before the confirmation and no line is cut, unlike a return being posted.
TEST_F(ReceivingAuditTest, AReversalTestsEachItemOverTheMarkedPostedLinesAndRewritesNoLine) {
    logIn({"汽配作废"});
    const qint64 s = stockRow("A1", 6, 60, 10), r = stockRow("R1", 10, 100, 10);
    const qint64 d = addDoc({.posted = true});
    const qint64 l1 = addLine(d, {.qty = 4, .audited = true, .stockId = s});
    const qint64 l2 = addLine(d, {.qty = 4, .audited = true, .stockId = s});
    const qint64 gone = addLine(d, {.qty = 1, .code = "G1", .audited = true, .stockId = 99});
    auto w = open();
    w->SmartNetXpButton全部_Click();
    const std::string before = snapshot();
    w->SmartNetXpButton审核反入库_Click();
    // Each line alone fits the stock of 6, both together do not: refused whole, nothing cut.
    EXPECT_EQ(messages(), QStringList({"<苹果汁>库存只有6瓶,不能进行反入库功能!"}));
    EXPECT_EQ(snapshot(), before);

    // One of them, and the line whose stock row is gone: one taken back, the other stays posted.
    EXPECT_EQ(w->markedLines().size(), 3u);  // a refusal keeps the marks
    w->SmartNetXpButton全部取消_Click();
    space(*w, 1);
    space(*w, 3);
    ui::ClearShownMessages();
    ui::ScriptAnswers({Answer::Yes});
    w->SmartNetXpButton审核反入库_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确认当前定义的反入库商品?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "出库确认");
    // 6 - 4 = 2. The line without a stock row is passed over in silence and keeps its flag, and
    // since one line is now unposted, the document is too.
    EXPECT_DOUBLE_EQ(stockQty(s), 2);
    EXPECT_FALSE(audited(l1));
    EXPECT_TRUE(audited(l2) && audited(gone));
    EXPECT_FALSE(posted(d));
    EXPECT_DOUBLE_EQ(lineQty(l1), 4);
    EXPECT_TRUE(w->markedLines().empty());

    // A return line of -5 on 10: the stock becomes 15.
    const qint64 back = addDoc({.type = "进货退货", .posted = true});
    // The return had taken 5 out, so its reversal subtracts -5 and puts them back: 10 + 5 = 15. A
    // reversal of a return therefore needs no stock to draw on.
    const qint64 rl = addLine(back, {.qty = -5, .code = "R1", .audited = true, .stockId = r});
    ASSERT_TRUE(ReceivingAudit::Reverse(back, {rl}).done());
    EXPECT_DOUBLE_EQ(stockQty(r), 15);
    EXPECT_FALSE(posted(back));
    // No answer kept the confirmation: nothing reversed.
    const std::string kept = snapshot();
    auto again = open();
    choose(*again, 1);
    space(*again, 2);
    ui::ScriptAnswers({Answer::No});
    again->SmartNetXpButton审核反入库_Click();
    EXPECT_EQ(snapshot(), kept);
}

// ---- splitting ----

TEST_F(ReceivingAuditTest, ASplitKeepsTheQuantityReceivedAndCopiesTheRest) {
    const qint64 d = addDoc({});
    const qint64 l = addLine(d, {.qty = 10, .price = 12.5});
    const qint64 one = addLine(d, {.qty = 1});
    const qint64 back = addLine(d, {.qty = -5});
    auto w = open();
    space(*w, 1);
    struct Case {
        QString typed;
        QStringList shown;
    } refused[] = {{"12", {"输入的数量不能大于原有的数量!"}},
                   {"10", {"输入的数量不能大于原有的数量!"}},
                   {"0", {"入库数量必须大于0!"}},
                   {"abc", {"入库数量必须大于0!"}},
                   {"-2", {"入库数量必须大于0!"}},
                   {QString(), {}},
                   {"", {}}};
    const std::string before = snapshot();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::ClearShownMessages();
        w->MSFlexGrid2->setRow(1);
        enter(c.typed);
        w->ModifyNo();
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(snapshot(), before);
    }
    // A line of 1 or less, a return's included, opens no box.
    for (int r : {2, 3}) {
        w->MSFlexGrid2->setRow(r);
        w->ModifyNo();
    }
    // These globals still hold what the last box was opened with: the default offered is the
    // line's own quantity, 10.
    EXPECT_EQ(InputPrompt, "请输入库数量");
    EXPECT_EQ(InputDefault, "10");

    w->MSFlexGrid2->setRow(1);
    // The text is read up to the first character that is not part of a number, so "4个" counts as 4
    // and the rest is 10 - 4 = 6.
    enter("4个");
    w->ModifyNo();
    EXPECT_DOUBLE_EQ(lineQty(l), 4);
    // back has the highest line id so far, so a higher one can belong to nothing but the line made
    // by the split.
    const db::Rows rest = car()->query("SELECT 数量, 总单编号, 编码, 名称, 进货价, 另售价, 批发价, 代理价, 上限, 下限, 备注, 审核 "
                                       "FROM 进货明细 WHERE 编号 > ?",
                                       {back});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_DOUBLE_EQ(rest.rows[0][0].toDouble(), 6);
    EXPECT_EQ(rest.rows[0][1].toLongLong(), d);
    EXPECT_EQ(rest.rows[0][2].toString(), "A1");
    EXPECT_DOUBLE_EQ(rest.rows[0][4].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(rest.rows[0][5].toDouble(), 30);  // the selling prices and limits go along
    EXPECT_DOUBLE_EQ(rest.rows[0][9].toDouble(), 5);
    EXPECT_EQ(rest.rows[0][10].toString(), "鲜");
    EXPECT_EQ(rest.rows[0][11].toInt(), 0);
    // Four lines and the heading. The split also dropped the mark set on row 1 and brought the
    // line count in the header up to 4.
    EXPECT_EQ(w->MSFlexGrid2->rows(), 5);
    EXPECT_TRUE(w->markedLines().empty());
    EXPECT_EQ(cell("SELECT 总项数 FROM 进库表 WHERE 编号=?", {d}).toInt(), 4);
    (void)one;

    // A posted line splits into two posted lines; the stock stays.
    const qint64 s = stockRow("P1", 8, 80, 10);
    const qint64 pd = addDoc({.posted = true});
    const qint64 pl = addLine(pd, {.qty = 8, .code = "P1", .audited = true, .stockId = s});
    // Splitting the posted 8 at 3 must leave 3 and 5, both flagged and both linked to the same
    // stock row. If the new line came out unposted, it could be received a second time.
    ASSERT_TRUE(ReceivingAudit::Split(pl, 3).done());
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=? AND 审核=1 AND 库编号=?", {pd, s}).toInt(), 2);
    EXPECT_DOUBLE_EQ(cell("SELECT sum(数量) FROM 进货明细 WHERE 总单编号=?", {pd}).toDouble(), 8);
    EXPECT_DOUBLE_EQ(stockQty(s), 8);
}

// ---- whole or nothing ----

TEST_F(ReceivingAuditTest, AFailureAfterAnyWriteLeavesAllBeforeOrAllAfter) {
    qint64 doc = 0;
    std::vector<qint64> lines;
    // Builds the same three lines before a run: one for a stock of 3, one for a stock of 10 and
    // one for an item without a stock row. A return gets negative quantities. Clearing
    // sqlite_sequence restarts the ids, so snapshots of separate runs can be compared row by row.
    const auto arrange = [&](const QString& type, bool isPosted) {
        for (const char* t : {"库存表", "进库表", "进货明细", "sqlite_sequence"})
            car()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        const qint64 a = stockRow("A1", 3, 30, 10), b = stockRow("B1", 10, 100, 10);
        doc = addDoc({.type = type, .posted = isPosted});
        const double sign = type == "进货退货" ? -1 : 1;
        lines = {addLine(doc, {.qty = 5 * sign, .audited = isPosted, .stockId = a}),
                 addLine(doc, {.qty = 2 * sign, .code = "B1", .audited = isPosted, .stockId = b}),
                 addLine(doc, {.qty = 1 * sign, .code = "N1", .audited = isPosted})};  // N1: no stock row
    };
    struct Case {
        const char* what;
        // arrange restores the starting state and change makes the one call under test. The cut
        // return brings its answer for a stock of 3 along, because without it Post would stop at
        // the question and write nothing. The reversal takes the second line, whose 2 fit the
        // stock of 10; the first would need 5 out of 3.
        std::function<void()> arrange, change;
    } cases[] = {
        {"posting with a new row", [&] { arrange("进货", false); }, [&] { ReceivingAudit::Post(doc, lines); }},
        {"posting a cut return", [&] { arrange("进货退货", false); },
         [&] { ReceivingAudit::Post(doc, lines, {{lines[0], 3, true}}); }},
        {"reversal", [&] { arrange("进货", true); }, [&] { ReceivingAudit::Reverse(doc, {lines[1]}); }},
        {"split", [&] { arrange("进货", false); }, [&] { ReceivingAudit::Split(lines[0], 2); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_GE(ExpectWholeOrNothing(k.arrange, k.change, snapshot), 2);
    }
}

// Initialising this constant registers the workers while the program starts, before a test can
// run. The tests assert it, which also gives the value a use.
const bool registered = [] {
    // args: program folder, go file, document id, line ids (comma separated).
    RegisterWorker("audit-post", [](const QStringList& args) {
        // A worker does not pass through the fixture, so it has to be told which program folder
        // holds the car.mdb to work on.
        SetProgramFolder(args.value(0));
        // Holds the worker back until the go file appears, so that both begin posting at about the
        // same time and really compete.
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            std::vector<qint64> ids;
            for (const QString& id : args.value(3).split(',')) ids.push_back(id.toLongLong());
            // Prints how many lines this worker posted, which the test reads from its output.
            std::cout << ReceivingAudit::Post(args.value(2).toLongLong(), ids).moved << '\n';
        });
    });
    // args: program folder, document id, line ids. Slow writes, so a kill lands inside the posting.
    RegisterWorker("audit-post-slow", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // Sleeps 2 milliseconds at each call of the hook, which stretches the posting.
        db::SetWriteHook([](int) { QThread::usleep(2000); });
        // Written after the hook is in place and before the posting begins; std::endl flushes it,
        // so the line is not held back in the buffer.
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] {
            std::vector<qint64> ids;
            for (const QString& id : args.value(2).split(',')) ids.push_back(id.toLongLong());
            ReceivingAudit::Post(args.value(1).toLongLong(), ids);
        });
    });
    return true;
}();

// Both workers get the same 11 lines. Whichever comes second must find them posted and skip them:
// the two counts add up to 11, however the lines are shared between them. A double posting would
// show as 22 and as stock raised twice, for K0 102 in place of 101.
TEST_F(ReceivingAuditTest, TwoWorkstationsAuditingTheSameLinesPostEachOnce) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    std::vector<qint64> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(stockRow(QString("K%1").arg(i), 100, 1000, 10));
    const qint64 d = addDoc({});
    QStringList ids;
    for (int i = 0; i < 10; ++i) ids << QString::number(addLine(d, {.qty = double(1 + i), .code = QString("K%1").arg(i)}));
    // The item has no stock row, so a worker that did not see the other's new row would insert a
    // second one. One row with a quantity of 3 shows that this did not happen.
    ids << QString::number(addLine(d, {.qty = 3, .code = "NEW"}));  // both would make its row
    const auto outputs = RunWorkersTogether(go, {{"audit-post", home(), go, QString::number(d), ids.join(',')},
                                                 {"audit-post", home(), go, QString::number(d), ids.join(',')}});
    EXPECT_EQ(outputs[0].trimmed().toInt() + outputs[1].trimmed().toInt(), 11);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(stockQty(rows[std::size_t(i)]), 100 + 1 + i);
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 编码='NEW'").toInt(), 1);
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 库存表 WHERE 编码='NEW'").toDouble(), 3);
    EXPECT_TRUE(posted(d));
}

// A workstation killed inside an audit posting (MOREVA_KILLS times, 20 unless told): every
// marked line is posted with its stock and the new row, or nothing of it is.
TEST_F(ReceivingAuditTest, AnAuditKilledAnywhereLeavesAllOrNothing) {
    ASSERT_TRUE(registered);
    std::vector<qint64> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(stockRow(QString("K%1").arg(i), 100, 1000, 10));
    // Counts the runs whose posting was completed. Without at least one of them, runs in which
    // nothing was ever written would pass all the checks.
    int done = 0;
    qint64 d = 0;
    QString fresh;
    std::vector<double> before;
    KillAnywhere(
        KillsToRun(20) + 1,
        [&](int run) {
            // Each run gets its own document and its own new item, so a row left by an earlier run
            // is not mistaken for this one's. The ten stock rows are shared and grow with each
            // completed run, which is why their quantities are read again into before.
            d = addDoc({});
            QStringList ids;
            for (int i = 0; i < 10; ++i)
                ids << QString::number(addLine(d, {.qty = double(1 + i), .code = QString("K%1").arg(i)}));
            fresh = QString("NEW%1").arg(run);
            ids << QString::number(addLine(d, {.qty = 2, .code = fresh}));
            before.clear();
            for (qint64 r : rows) before.push_back(stockQty(r));
            return QStringList{"audit-post-slow", home(), QString::number(d), ids.join(',')};
        },
        [&](int) {
            // The document's flag decides which of the two outcomes to expect, and the rest has to
            // agree with it: all 11 lines flagged or none, the new row present or absent, and the
            // ten stock rows raised by 1 to 10 or unchanged.
            const bool all = posted(d);
            done += all;
            EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=? AND 审核=?", {d, all ? 1 : 0}).toInt(), 11);
            EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 编码=?", {fresh}).toInt(), all ? 1 : 0);
            for (std::size_t i = 0; i < rows.size(); ++i)
                EXPECT_DOUBLE_EQ(stockQty(rows[i]), before[i] + (all ? double(1 + i) : 0));
        });
    EXPECT_GE(done, 1);
}

}  // namespace
