// The member consumption query: the charges of a range with their cards,
// narrowed by the filters, the totals, the settled bill behind a charge, and
// what the window remembers when it closes.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "members/Frm会员消费查询.h"
#include "members/MemberStatistics.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>

using namespace members;

namespace {

// Thirty days touching three months, with one day in January and one in March, so a fault at a
// month border or at either end changes the result.
const QDate kFrom(2026, 1, 31), kTo(2026, 3, 1);
// Cash state entry of the start date: load() writes it before the window reads it, and the closing
// test reads back what the window stored.
const QString kStartKey = QStringLiteral("会员消费查询开始日期");

// Value 0 of a list row is the card number. The list order is kept, so comparing the result checks
// the sorting too.
QStringList cardNos(const ChargeList& list) {
    QStringList out;
    for (const auto& row : list.rows) out << row[0].toString();
    return out;
}

// Row 0 holds the headings, so reading starts at 1 and a grid with headings alone gives an empty
// list. Going up to rows() includes rows not yet scrolled into view.
QStringList gridColumn(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// Fixture with four cards and seven charges, four of them inside the range and on existing cards:
// 100 + 30.5 + 50 + 20 = 200.5. The other three are 1000 each and the cards' own 金额 is 9999, so a
// row or column taken by mistake shows at once in the totals.
class MemberQueryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Decimals is shared by the whole program, so the old value is kept for TearDown. Two
        // places make the expected texts read 100.00.
        decimals_ = Decimals;
        Decimals = 2;
        auto c = card();
        // The company names come in pairs that differ where a wildcard would match: "0%" as a
        // pattern would also find 北京1000公司, and "海_分" would also find 上海总分公司.
        const struct {
            const char *no, *state, *name, *unit, *type;
        } cards[] = {
            {"000101", "有效", "王小明", "北京100%公司", "金卡"},
            {"000201", "挂失", "李大王", "上海_分公司", "银卡"},
            {"100001", "有效", "张三", "北京1000公司", "金卡"},
            {"000301", "有效", "赵四", "上海总分公司", "普通卡"},
        };
        for (const auto& k : cards)
            c->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 单位, 类型, 金额) VALUES (?,?,?,?,?, 9999)",
                    {QString(k.no), QString::fromUtf8(k.state), QString::fromUtf8(k.name), QString::fromUtf8(k.unit),
                     QString::fromUtf8(k.type)});
        for (const char* t : {"金卡", "银卡", "普通卡"})
            c->exec("INSERT INTO 会员类型 (类型) VALUES (?)", {QString::fromUtf8(t)});
        // Stored out of date order, 15 February and 1 March before 1 February, so a list that
        // comes back by day has really been sorted.
        const struct {
            const char* card;
            QDate day;
            const char* dept;
            double amount;
            // Left empty for one charge, which stores no 库编号 and gives the detail button a row
            // without a bill.
            QVariant session;
        } charges[] = {
            {"000101", kFrom, "中餐", 100, 153},                  // first day of the range
            {"000201", QDate(2026, 2, 15), "KTV", 30.5, {}},      // no settled bill behind it
            {"100001", kTo, "中餐", 50, 154},                     // last day
            {"000301", QDate(2026, 2, 1), "KTV", 20, 155},        // across the month border
            {"000101", kFrom.addDays(-1), "中餐", 1000, 156},     // the day before
            {"000201", kTo.addDays(1), "中餐", 1000, 157},        // the day after
            {"999999", QDate(2026, 2, 10), "中餐", 1000, 158},    // its card was deleted
        };
        for (const auto& x : charges)
            c->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 库编号) VALUES (?,?,?,'8',?,?)",
                    {QString(x.card), x.day, QString::fromUtf8(x.dept), x.amount, x.session});
    }
    // The registered openers capture locals of a finished test by reference, so they must be gone
    // before another test can call them.
    void TearDown() override {
        UnregisterWindow("Frm会员消费明细");
        Decimals = decimals_;
        WindowTest::TearDown();
    }

    // The order matters: Form_Load takes the start date from the cash state, so that is written
    // first, and it sets the end date to today, so kTo can only be put in afterwards. SetSQL then
    // lists again for the changed range.
    static void load(Frm会员消费查询& w) {
        SetCashState(kStartKey, kFrom.toString("yyyy-MM-dd"));
        w.Form_Load();
        w.Cmd结束日期->setCaption(kTo.toString("yyyy-MM-dd"));
        w.SetSQL();
    }

private:
    std::int16_t decimals_ = 0;
};

// Runs each filter through ListCharges without a window, comparing card numbers in order.
TEST_F(MemberQueryTest, FiltersMatchAsTypedWithPercentAndUnderscoreLiteral) {
    // 31 January, 1 February, 15 February and 1 March, in that order.
    const QStringList all{"000101", "000301", "000201", "100001"};  // by day
    // A field not named in a case keeps its default and filters nothing. "0001" tells beginning
    // from containing: 000101 begins with it, while 100001 merely contains it and must stay out.
    // "%" taken as a pattern would list all four cards.
    const struct {
        const char* what;
        ChargeFilter f;
        QStringList listed;
    } cases[] = {
        {"no filter; no card, no charge", {}, all},
        {"card number begins with", {.cardNo = "00"}, {"000101", "000301", "000201"}},
        {"not where it only contains it", {.cardNo = "0001"}, {"000101"}},
        {"company contains", {.unit = QStringLiteral("北京")}, {"000101", "100001"}},
        {"literal %", {.unit = QStringLiteral("0%")}, {"000101"}},
        {"literal _", {.unit = QStringLiteral("海_分")}, {"000201"}},
        {"% begins no number", {.cardNo = "%"}, {}},
        {"name contains", {.name = QStringLiteral("王")}, {"000101", "000201"}},
        {"_ is no character", {.name = QStringLiteral("_")}, {}},
        {"type equals", {.type = QStringLiteral("金卡")}, {"000101", "100001"}},
        {"department equals", {.dept = "KTV"}, {"000301", "000201"}},
        {"type and department", {.type = QStringLiteral("金卡"), .dept = QStringLiteral("中餐")}, {"000101", "100001"}},
    };
    auto c = card();
    // A copy, because the cases are const and the range still has to be filled in.
    for (auto t : cases) {
        t.f.from = kFrom;
        t.f.to = kTo;
        EXPECT_EQ(cardNos(ListCharges(*c, t.f)), t.listed) << t.what;
    }
}

// Ranges of a single day at each end prove both ends inclusive. A reversed range or a null start
// date gives an empty list with a total of 0, not an error.
TEST_F(MemberQueryTest, RangeIncludesBothEndsAndAmountsAreTheCharges) {
    const struct {
        QDate from, to;
        QStringList listed;
        double total;
    } cases[] = {
        {kFrom, kTo, {"000101", "000301", "000201", "100001"}, 200.5},
        {kFrom, kFrom, {"000101"}, 100},
        {kTo, kTo, {"100001"}, 50},
        {kFrom.addDays(-1), kFrom.addDays(-1), {"000101"}, 1000},
        {kTo, kFrom, {}, 0},  // start after end
        {QDate(), kTo, {}, 0},
    };
    for (const auto& t : cases) {
        const ChargeList list = ListCharges({.from = t.from, .to = t.to});
        EXPECT_EQ(cardNos(list), t.listed) << t.from.toString().toStdString() << " " << t.to.toString().toStdString();
        EXPECT_DOUBLE_EQ(list.total(), t.total);
    }
    // A charge of a card deleted since is gone even with its date in range; a card's 金额 is never the amount.
    card()->exec("DELETE FROM 会员表 WHERE 卡号 = '000301'");
    const ChargeList list = ListCharges({.from = kFrom, .to = kTo});
    EXPECT_EQ(cardNos(list), QStringList({"000101", "000201", "100001"}));
    // A whole row in column order: the date comes as yyyy-MM-dd text, the amount is the 100 of the
    // charge rather than the card's 9999, and 153 is the number of the settled bill.
    EXPECT_EQ(list.rows[0], (std::vector<QVariant>{"000101", QStringLiteral("有效"), QStringLiteral("王小明"),
                                                   QStringLiteral("北京100%公司"), QStringLiteral("金卡"),
                                                   "2026-01-31", QStringLiteral("中餐"), 100.0, 153}));
    // 200.5 less the 20 charged to the deleted card 000301.
    EXPECT_DOUBLE_EQ(list.total(), 180.5);
}

// Follows one window through loading, a query, clearing and a query that finds nothing; each step
// starts from the state the previous one left.
TEST_F(MemberQueryTest, WindowListsTotalsAndFilters) {
    Frm会员消费查询 w;
    load(w);
    EXPECT_EQ(w.windowTitle(), "会员卡消费查询");
    EXPECT_EQ(w.Frame1->title(), "查询条件");
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-01-31");
    EXPECT_EQ(w.DBCombo3->count(), 3);

    auto* g = w.MSFlexGrid1;
    // The grid has an unused column 0, so grid column c shows value c - 1 of a list row.
    EXPECT_EQ(gridColumn(g, 1), QStringList({"000101", "000301", "000201", "100001"}));
    const QStringList headings{"", "卡号", "性质", "姓名", "单位", "类型", "消费日期", "部门", "金额", "库编号"};
    for (int c = 0; c < headings.size(); ++c) EXPECT_EQ(g->textMatrix(0, c), headings[c]) << c;
    EXPECT_EQ(gridColumn(g, 8), QStringList({"100.00", "20.00", "30.50", "50.00"}));
    // Row 3 is the charge of 000201: a card reported lost is still listed.
    EXPECT_EQ(g->textMatrix(3, 2), "挂失");
    for (int c : {2, 5, 6, 7}) EXPECT_EQ(g->colAlignmentCode(c), 3) << c;
    EXPECT_EQ(g->colAlignmentCode(8), 6);
    // The shipped widths; 库编号 hidden.
    const int widths[] = {0, 1200, 700, 900, 1500, 900, 1300, 1000, 1000, 0};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(g->colWidthTwips(c), widths[c]) << c;
    EXPECT_EQ(w.layoutWidth(), 9000);
    w.Form_Resize();
    // The grid keeps its 9000 twips and is centred, so its left edge lies half of that, 4500,
    // before the middle of the window. The tolerance of 30 allows for rounding to whole pixels.
    const int W = ui::PixelsToTwipsX(w.width());
    EXPECT_EQ(ui::PixelsToTwipsX(g->width()), 9000);
    EXPECT_NEAR(ui::PixelsToTwipsX(g->x()), W / 2 - 4500, 30);

    auto* bar = w.statusBar();
    const QStringList panels{"翎岫软件", "总次数", "4", "总金额", "200.50"};
    // Panels count from 1, the list of expected texts from 0.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(bar->panelText(p), panels[p - 1]) << p;

    w.Text1->setText("00");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(gridColumn(g, 1), QStringList({"000101", "000301", "000201"}));
    EXPECT_EQ(bar->panelText(3), "3");
    // Clearing empties the filters and lists again, heading plus four charges, but leaves the
    // start date alone.
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(g->rows(), 5);
    EXPECT_EQ(w.Cmd开始日期->caption(), "2026-01-31");

    // Enter in the name box queries; nothing found: heading only, no count, a zero total.
    w.show();
    ui::Window::focusField(w.Text8);
    ui::TypeText(w.Text8, QStringLiteral("无此人"));
    // A real key press, so the box's own handling of Enter is tested and not just the button's
    // method.
    ui::PressKey(w.Text8, Qt::Key_Return);
    EXPECT_EQ(g->rows(), 1);
    EXPECT_EQ(bar->panelText(3), "");
    EXPECT_EQ(bar->panelText(5), FormatAmount(0));
    // No current charge, so the detail button below has nothing to open.
    EXPECT_EQ(w.current(), -1);
    bool opened = false;
    RegisterWindow("Frm会员消费明细", [&] { opened = true; });
    w.SmartNetXpButton明细_Click();
    EXPECT_FALSE(opened);
}

// The charge's 库编号 reaches the bill window through the shared DetailSessionId, which must be set
// before that window opens.
TEST_F(MemberQueryTest, SettledBillGetsTheChargesSessionAndTheSameRowStaysCurrent) {
    Frm会员消费查询 w;
    load(w);
    QStringList seen;
    // Stands in for the bill window: it notes the number it would read and overwrites the shared
    // width slots, which the caller has to restore.
    RegisterWindow("Frm会员消费明细", [&] {
        seen << DetailSessionId;
        LoadCashWidth(QStringLiteral("员工档案"));  // the child's own widths in the shared slots
    });
    auto* g = w.MSFlexGrid1;
    g->setRow(3);  // 000201's charge has no settled bill
    w.SmartNetXpButton明细_Click();
    EXPECT_TRUE(seen.isEmpty());
    g->setRow(4);
    // Grid row 4 is charge 3, counted from 0 without the heading; it is 100001 with bill 154.
    ASSERT_EQ(w.current(), 3);
    w.SmartNetXpButton明细_Click();
    EXPECT_EQ(seen, QStringList({"154"}));
    EXPECT_EQ(g->row(), 4);
    EXPECT_EQ(w.current(), 3);
    EXPECT_EQ(g->colWidthTwips(1), 1200);  // its own widths again
}

// With the four charges of the fixture the list has 1004 rows, which the grid fetches page by page
// while the count and total must cover them all.
TEST_F(MemberQueryTest, LongListIsPagedWithTheTotalsOfAllItsRows) {
    // 1,000 more charges over the range, several on a day, some at a time of day.
    {
        auto c = card();
        // One commit for a thousand inserts, done before the window opens so that its reading
        // finds the rows.
        db::Transaction t(*c);
        for (int i = 0; i < 1000; ++i) {
            // Day offsets run from 0 to 29, which is 31 January to 1 March, so all the new charges
            // fall inside the range. Every third offset carries a time, the first day among them.
            const QString day = kFrom.addDays(i % 30).toString("yyyy-MM-dd") + (i % 3 ? QString() : " 10:30:00");
            // Amounts go from 0.25 to 6.25. Quarters are exact both in binary and in two decimals,
            // so adding up the shown texts later can match the total exactly.
            c->exec("INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 库编号) VALUES (?,?,?,'8',?,?)",
                    {QString(i % 2 ? "000101" : "000301"), day, QString(i % 4 ? "中餐" : "KTV"), 0.25 + i % 7,
                     1000 + i});
        }
        t.commit();
    }
    Frm会员消费查询 w;
    load(w);
    w.show();
    QApplication::processEvents();
    auto* g = w.MSFlexGrid1;
    EXPECT_EQ(g->pageReads(), 1);  // the first screen

    // A row far down, read first of its page, shows what one statement over the range gives for it.
    db::Params args;
    // The call fills args with the values of its placeholders, so text and args go to the query
    // together. Offset 899 is the 900th charge, grid row 900 below the heading.
    const QString bare = ListChargesSql({.from = kFrom, .to = kTo}, kFrom, kTo, args) + " LIMIT 1 OFFSET 899";
    const db::Rows r = card()->query(bare, args);
    ASSERT_EQ(r.size(), 1u);
    for (int c = 1; c <= 9; ++c) {
        const QVariant v = r.rows[0][std::size_t(c - 1)];
        EXPECT_EQ(g->textMatrix(900, c), c == 8 ? FormatAmount(v.toDouble()) : ui::FlexGrid::valueText(v)) << c;
    }
    // One more read for all nine cells: the grid went straight to the page of row 900 without
    // reading those between.
    EXPECT_EQ(g->pageReads(), 2);

    const struct {
        const char* what;
        ChargeFilter f;
    } cases[] = {{"no filter", {}}, {"department", {.dept = "KTV"}}, {"card number", {.cardNo = "0003"}}};
    for (auto t : cases) {
        // Both boxes are set in each case, which also removes the filter of the case before.
        w.Text1->setText(t.f.cardNo);
        w.DBCombo4->setText(t.f.dept);
        w.SmartNetXpButton查询_Click();
        t.f.from = kFrom;
        t.f.to = kTo;
        const ChargeList all = ListCharges(t.f);
        double shown = 0;
        for (const QString& a : gridColumn(g, 8)) shown += a.toDouble();
        EXPECT_EQ(g->rows(), all.count() + 1) << t.what;
        EXPECT_EQ(w.statusBar()->panelText(3), QString::number(all.count())) << t.what;
        EXPECT_EQ(w.statusBar()->panelText(5), FormatAmount(all.total())) << t.what;
        EXPECT_EQ(FormatAmount(shown), FormatAmount(all.total())) << t.what;
        // Comparing the full order shows that no row is lost, repeated or moved where two pages
        // meet, even among charges of the same day.
        EXPECT_EQ(gridColumn(g, 1), cardNos(all)) << t.what;
    }
}

TEST_F(MemberQueryTest, ClosingSavesWidthsAndTheStartDate) {
    // Empty remembered date: the business date.
    {
        // Loaded without load(), which would have written a start date.
        Frm会员消费查询 w;
        w.Form_Load();
        EXPECT_EQ(w.Cmd开始日期->caption(), BusinessDate());
        EXPECT_EQ(w.Cmd结束日期->caption(), QDate::currentDate().toString("yyyy-MM-dd"));
    }
    // A mark in a column of the width row that this window does not use; saving must leave it
    // standing.
    local()->exec("UPDATE 收银显示宽度表 SET 备注 = 77 WHERE 内容 = '会员消费查询'");
    RegisterAreaWindows();
    bool shown = false;
    // Registered before OpenWindow, which does not return until the dialog closes; the Escape at
    // the end of the handler closes it.
    ui::OnModal("Frm会员消费查询", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm会员消费查询*>(d);
        w.MSFlexGrid1->setColWidthTwips(1, 1700);
        w.Cmd开始日期->setCaption("2026-02-01");
        w.MSFlexGrid1->setFocus();
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm会员消费查询", QStringLiteral("会员卡消费查询")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(GetCashState(kStartKey), "2026-02-01");
    const db::Rows r = local()->query(
        "SELECT 卡号, 分类, 单价, 备注 FROM 收银显示宽度表 WHERE 内容 = '会员消费查询'");
    ASSERT_EQ(r.size(), 1u);
    // The width row uses its column names as slots: 1700 is the grid's changed first column under
    // 卡号, 700 and 1000 are widths left as they were, and 77 is the untouched mark.
    EXPECT_EQ(r.rows[0], (std::vector<QVariant>{1700, 700, 1000, 77}));
}

}  // namespace
