// The purchase order query window over car.mdb of a fresh program folder: orders only,
// the typed filters, totals, the rights of 订单完成, one order in the viewer; and the
// printouts of the order query, the order completion and the receipt-line queries.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货单明细.h"
#include "purchasing/Frm汽配进货明细查询打印.h"
#include "purchasing/Frm汽配进货订单完成明细查询打印.h"
#include "purchasing/Frm汽配进货订单查询.h"
#include "purchasing/Frm汽配进货订单查询打印.h"

namespace {

// Orders are dated with the current day because the tests expect them in the list straight after
// Form_Load, without setting any dates.
const QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// Adds a header without detail lines. 小计 and 金额 are fixed at 10 and 9.5, so amount totals are
// multiples of 9.5. The number goes into 订货单号 whatever the type, so a 进货 row differs from an order
// by its type and not by where its number stands.
qint64 addOrder(const QString& number, double qty = 1, bool posted = false, const QString& supplier = "东方配件",
                const QString& type = "订货") {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 订货单号, 供应商, 日期, 仓库, 入库, 总数量, 小计, 金额) VALUES (?, ?, ?, ?, '总仓', ?, ?, 10, 9.5)",
            {type, number, supplier, today(), posted, qty});
    return c->lastInsertId();
}

// Matches the whole text and returns the first hit, or null. The pointer leads into `items`, so
// the vector must outlive it; calls on a temporary vector may use nothing but the null test.
const print::Item* find(const std::vector<print::Item>& items, const QString& text) {
    for (const print::Item& it : items)
        if (it.kind == print::Item::Text && it.text == text) return &it;
    return nullptr;
}

// "合计" stands in the column headed `under`.
void expectTotalUnder(const print::Document& doc, const QString& under) {
    const auto items = doc.itemsOnPage(1);
    const print::Item* total = find(items, "合计");
    const print::Item* heading = find(items, under);
    ASSERT_TRUE(total && heading) << under.toStdString();
    // Compares the centres of the two items, since their widths may differ. A total at x 100 with
    // width 600 has its centre at 400, so a heading centred anywhere from 0 to 800 passes.
    EXPECT_NEAR(total->x + total->w / 2, heading->x + heading->w / 2, 400) << under.toStdString();  // in that column
}

// `set` is joined into the statement because a column name cannot be bound as a parameter; it must
// come from the test itself. The key is bound. A key without a row updates nothing and raises no
// error.
void setLayout(const QString& key, const QString& set) {
    db::Connection::open(LocalDbPath())->exec("UPDATE 打印宽度 SET " + set + " WHERE 内容=?", {key});
}

class OrderQueryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
        QtyChars = 7;
        NameChars = 7;
    }
    // Checked after every test of this class: a modal window that came up without a prepared
    // handler makes the test fail, even if the test did not look for it. It runs before the base
    // class tears down.
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // Loads the window without showing it, which is enough for lists and totals. A test about
    // layout has to call show() itself.
    static std::unique_ptr<Frm汽配进货订单查询> open() {
        auto w = std::make_unique<Frm汽配进货订单查询>();
        w->Form_Load();
        return w;
    }
    // Texts of one column from top to bottom, leaving out heading row 0, so the comparison covers
    // the order of the rows as well as their content.
    static QStringList column(Frm汽配进货订单查询& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
    // Adds a new employee at each call and makes it the current one, so rights granted in an
    // earlier case do not carry over. The names in `rights` are columns of 员工档案 and are joined
    // into the statement.
    static void logIn(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        for (const QString& r : rights) c->exec("UPDATE 员工档案 SET " + r + "=1 WHERE 编号=?", {CurEmployeeId});
    }
};

TEST_F(OrderQueryTest, ListsOrdersOnlyWithTheTypedFiltersAndTotals) {
    addOrder("1201", 1.5, true);
    addOrder("1302", 1.5, false, "O'Brien 配件");
    addOrder("X12", 2, false, "西城");
    addOrder("1203", 5, true, "东方配件", "进货");
    auto w = open();
    EXPECT_EQ(column(*w, 3), (QStringList{"1201", "1302", "X12"}));
    // 1.5 + 1.5 + 2 gives 5. The 进货 row 1203 with quantity 5 would double it if it slipped into
    // the list. The amount is 3 * 9.5 = 28.5 for the same three orders.
    EXPECT_EQ(w->statusBar()->panelText(4), "5");
    EXPECT_EQ(w->statusBar()->panelText(6), FormatAmount(28.5));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 8), FormatAmount(9.5));
    // Row 1 is 1201, the order added as posted. The mark is a picture in the cell, and the text
    // has to stay empty.
    EXPECT_FALSE(w->MSFlexGrid1->cellPicture(1, 15).isNull());
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(1, 15).isEmpty());
    // 订货单号 as wide as 采购单号, or as the widest figure where its numbers need it.
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(3),
              std::max(w->MSFlexGrid1->colWidthTwips(4), ui::PixelsToTwipsX(w->MSFlexGrid1->figureWidth())));

    // The number filter looks at the beginning, the supplier filter anywhere in the name: 配件 finds
    // both suppliers that end in it. 1203 also begins with 12 but is no order. With nothing found
    // the quantity shows 0, not an empty panel.
    struct Case {
        const char *number, *supplier;
        QStringList listed;
        const char* quantity;
    } cases[] = {
        {"12", "", {"1201"}, "1.5"},  // begins with, never "X12"
        {"", "O'B", {"1302"}, "1.5"},  // a quote matched as typed
        {"", "配件", {"1201", "1302"}, "3"},
        {"9", "", {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + std::string("/") + c.supplier);
        // Both boxes are set in every case, the empty ones too, so that no filter of the case
        // before stays in force.
        w->Text1->setText(c.number);
        w->Text2->setText(c.supplier);
        w->SmartNetXpButton查询_Click();
        EXPECT_EQ(column(*w, 3), c.listed);
        EXPECT_EQ(w->statusBar()->panelText(4), c.quantity);
    }
    // An empty list: 打印 and 明细 open nothing.
    w->SmartNetXpButton打印_Click();
    w->SmartNetXpButton明细_Click();
    EXPECT_TRUE(w->isEnabled());

    // The list is empty at this point after the last filter. Clearing the filters brings all three
    // orders back, now by supplier, with the Latin name ahead of the Chinese ones.
    w->Sort_Click("供应商");
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(column(*w, 3), (QStringList{"1302", "1201", "X12"}));  // the sort stays
    w->SmartNetXpButton显示所有日期_Click();
    // All orders carry today's date, so the start date shown for the full range is today as well.
    EXPECT_EQ(w->Cmd开始日期->caption(), today());
    EXPECT_EQ(column(*w, 3).size(), 3);
}

TEST_F(OrderQueryTest, TheRowChangeTellsHowToReachTheFilters) {
    addOrder("1201", 1, false);
    addOrder("1202", 2, false);
    auto w = open();
    // The panel is emptied first, so the hint found afterwards must have been written by the row
    // change and is not left from loading.
    w->statusBar()->setPanelText(7, {});
    w->MSFlexGrid1->setRow(2);
    w->Grid_RowColChange();
    EXPECT_EQ(w->statusBar()->panelText(7), "回车:编辑查询条件     ESC:返回");
}

TEST_F(OrderQueryTest, OrderCompletionNeedsBothRights) {
    addOrder("1");
    // Static so that the registered function can count without capturing anything. The counter
    // takes the place of the real completion window, and the test sees whether it would have been
    // opened.
    static int opened = 0;
    RegisterWindow("Frm汽配进货订单完成明细查询", [] { ++opened; });
    struct Case {
        QStringList rights;
        // 商品采购 is asked for first: with neither right the message names that one, and 商品查询 is
        // named when purchasing is granted but querying is not.
        QString shown;  // empty: opened
    } cases[] = {
        {{}, "您没有<商品采购>的权限!"},
        {{"汽配查询"}, "您没有<商品采购>的权限!"},
        {{"汽配采购"}, "您没有<商品查询>的权限!"},
        {{"汽配采购", "汽配查询"}, ""},
    };
    auto w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(',').toStdString());
        // The query window is already open when the employee changes, so the rights have to be
        // looked up at the click and not at loading.
        logIn(c.rights);
        opened = 0;
        ui::ClearShownMessages();
        // The list of played sounds grows over the whole test, so each case compares with its
        // length before the click: one more for a refusal, none when the window opens.
        const int sounds = int(PlayedSounds().size());
        w->SmartNetXpButton订单完成查询_Click();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(opened, 1);
            EXPECT_TRUE(ui::ShownMessages().empty());
            EXPECT_EQ(int(PlayedSounds().size()), sounds);
        } else {
            EXPECT_EQ(opened, 0);
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text, c.shown);
            EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
            EXPECT_EQ(int(PlayedSounds().size()), sounds + 1);
            EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));
        }
    }
    UnregisterWindow("Frm汽配进货订单完成明细查询");
}

TEST_F(OrderQueryTest, DetailShowsTheOrderByItsOrderNumberAndCloseRemembersTheStart) {
    addOrder("D-1");
    const qint64 second = addOrder("D-2");
    RegisterWindow("Frm汽配进货单明细", [] { Frm汽配进货单明细::Run(); });
    auto w = open();
    w->MSFlexGrid1->setRow(2);
    int seen = 0;
    // A mode that differs from the one an order needs. The click has to switch to 2 while the
    // viewer is open and put 1 back afterwards, whereas DocId keeps the order shown.
    DocMode = 1;  // the order list's, behind the query
    ui::OnModal("Frm汽配进货单明细", [&](QDialog* d) {
        auto& v = *static_cast<Frm汽配进货单明细*>(d);
        ++seen;
        EXPECT_EQ(DocMode, 2);
        EXPECT_EQ(v.Label[1]->text(), "订货单号");
        EXPECT_EQ(v.Text[2]->text(), "D-2");
        v.SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货单明细");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(DocId, second);
    EXPECT_EQ(DocMode, 1);  // the windows behind keep their mode
    // A start date other than today, so the value read back after leaving must have been saved by
    // the 退出 button.
    w->Cmd开始日期->setCaption("2026-02-01");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("商品采购订单查询开始日期"), "2026-02-01");
}

TEST_F(OrderQueryTest, FitsTheCashierScreenWithTheDatesAtTheRightEdge) {
    auto w = open();
    w->show();  // laid out at each resize
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
        w->resize(size);
        // The frame with the dates must end 100 twips from the right edge at both sizes; 2 pixels
        // are allowed for rounding and for Qt's right(), which is one less than x plus width.
        EXPECT_NEAR(w->Frame5->geometry().right(), size.width() - ui::TwipsToPixelsX(100), 2);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Just the direct children are measured, because geometry() is relative to the parent
            // and a nested widget's numbers could not be compared with the window's size.
            if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
            EXPECT_LE(c->geometry().right(), size.width()) << c->objectName().toStdString();
            EXPECT_LE(c->geometry().bottom(), size.height()) << c->objectName().toStdString();
        }
    }
    KeepShot(*w, "Frm汽配进货订单查询");
}

TEST_F(OrderQueryTest, PrintoutListsTheOrdersAndDropsBothNumberColumnsWithoutTheirWidth) {
    addOrder("P1", 1.5);
    addOrder("P2", 1.5);
    addOrder("R1", 1, true, "东方配件", "进货");
    auto w = open();
    for (const bool numbers : {true, false}) {
        // The one width 单号 governs both number columns. At 0 the two headings disappear together,
        // and the word 合计 has to move on to 供应商, the first column still printed.
        setLayout("采购订单", numbers ? "单号=1300" : "单号=0");
        int seen = 0;
        ui::OnModal("Frm汽配进货订单查询打印", [&](QDialog* d) {
            auto& p = *static_cast<Frm汽配进货订单查询打印*>(d);
            ++seen;
            ASSERT_EQ(p.rows().size(), 2u);
            EXPECT_EQ(p.rows()[0][0], "P1");
            EXPECT_EQ(p.rows()[0][5], "9.50");
            const auto items = p.document().itemsOnPage(1);
            EXPECT_EQ(find(items, "订货单号") != nullptr, numbers);
            EXPECT_EQ(find(items, "采购单号") != nullptr, numbers);
            expectTotalUnder(p.document(), numbers ? "订货单号" : "供应商");
            // Two orders of 1.5 make 3, and twice 9.5 makes 19. The 进货 row R1 with quantity 1
            // would turn them into 4 and 28.5.
            EXPECT_TRUE(find(items, "3"));                   // the window's total quantity
            EXPECT_TRUE(find(items, FormatAmount(19)));      // and amount
            EXPECT_TRUE(p.document().textsOnPage(1).join("").contains("采购订单查询表"));
            if (!numbers) KeepPdf(p.document(), "Frm汽配进货订单查询打印");
            p.SmartNetXpButton退出_Click();
        });
        w->SmartNetXpButton打印_Click();
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(w->isEnabled());
    }
}

class ReportPrintoutTest : public WindowTest {};

TEST_F(ReportPrintoutTest, OrderCompletionPrintsTheQueryAsShownAndDropsTheQuantitiesWithoutTheirWidth) {
    // The printout gets finished texts, so the totals are supplied and must agree with the rows by
    // hand: ordered 5 + 2 = 7, received 3 + 0 = 3, outstanding 2 + 2 = 4. Each row has one cell
    // for each of the twelve headings.
    OrderCompletionPrint v;
    v.headings = {"订货单号", "日期", "供应商", "编码", "型号", "名称", "规格", "单位", "订货数", "入库单号", "入库数", "未入库"};
    v.rows = {{"D-1", "2026-03-01", "东方配件", "A1", "5W", "机油", "4L", "桶", "5", "R-9", "3", "2"},
              {"D-1", "2026-03-01", "东方配件", "B2", "", "滤芯", "", "个", "2", "", "0", "2"}};
    v.first = "2026-03-01";
    v.last = "2026-03-31";
    v.ordered = "7";
    v.received = "3";
    v.outstanding = "4";
    RegisterAreaWindows();
    for (const bool quantities : {true, false}) {
        setLayout("进货订单完成明细查询", quantities ? "数量=800" : "数量=0");
        // Opening by name passes no data, so the rows are handed over beforehand, once for each
        // opening.
        Frm汽配进货订单完成明细查询打印::Hand(v);
        int seen = 0;
        ui::OnModal("Frm汽配进货订单完成明细查询打印", [&](QDialog* d) {
            auto& p = *static_cast<Frm汽配进货订单完成明细查询打印*>(d);
            ++seen;
            const auto items = p.document().itemsOnPage(1);
            for (const char* h : {"订货数", "入库数", "未入库"}) EXPECT_EQ(find(items, h) != nullptr, quantities) << h;
            // No cell of the rows is exactly "4" (the 4L of the first row does not match), so a
            // hit can only be the total. It has to go together with the quantity columns.
            EXPECT_EQ(find(items, "4") != nullptr, quantities);  // the outstanding total
            EXPECT_TRUE(find(items, "机油") && find(items, "R-9"));
            expectTotalUnder(p.document(), "订货单号");
            const QString page = p.document().textsOnPage(1).join("|");
            EXPECT_TRUE(page.contains("采购订单完成报表"));
            EXPECT_TRUE(page.contains("开始日期:2026-03-01    结束日期:2026-03-31"));
            if (!quantities) KeepPdf(p.document(), "Frm汽配进货订单完成明细查询打印");
            p.SmartNetXpButton退出_Click();
        });
        OpenWindow("Frm汽配进货订单完成明细查询打印", "订单完成明细查询打印");
        EXPECT_EQ(seen, 1);
    }
}

TEST_F(ReportPrintoutTest, ReceiptLinesPrintTheOpenersLinesAndTheTotalUnderTheFirstPrintedColumn) {
    Decimals = 2;
    ItemCaptions[3] = "品名";
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库) VALUES ('进货', 'R-1', '东方配件', '2026-03-02', '总仓', 1)");
    const qint64 d = c->lastInsertId();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 进货价) VALUES (?, 'A1', '机油', 2, 12.5)", {d});
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 进货价) VALUES (?, 'B2', '滤芯', -1, 3)", {d});
    // An order with one line, dated inside the range. It differs from the receipt in type and
    // posting, and must stay out: with it there would be three rows.
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 日期, 入库) VALUES ('订货', 'O-1', '2026-03-02', 0)");
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 进货价) VALUES (?, 'C3', '订货行', 9, 1)", {c->lastInsertId()});
    purchasing::DocumentFilter f;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    // The opener's query comes with the dates and the totals as texts: quantity 2 - 1 = 1, amount
    // 2 * 12.5 - 1 * 3 = 22. The select list names just the line's 编号, so name and price in the
    // printed rows do not come from it.
    ReceiptLinePrint v{purchasing::DocumentLineQuery(
                           "SELECT 进货明细.编号 FROM 进库表 JOIN 进货明细 ON 进库表.编号 = 进货明细.总单编号", f)
                           .orderBy("进货明细.编号"),
                       "2026-03-01", "2026-03-31", "1", "22.00"};
    for (const bool types : {true, false}) {
        // Without the width of 类型 that column is dropped, and 合计 is expected under 采购单号 instead.
        setLayout("采购明细查询", types ? "类型=500" : "类型=0");
        Frm汽配进货明细查询打印 p;
        p.Form_Load(v);
        ASSERT_EQ(p.rows().size(), 2u);
        EXPECT_EQ(p.rows()[0][7], "机油");
        EXPECT_EQ(p.rows()[0][15], "12.50");
        EXPECT_EQ(p.rows()[1][12], "-1");  // a return line as it is
        const auto items = p.document().itemsOnPage(1);
        EXPECT_EQ(find(items, "类型") != nullptr, types);
        EXPECT_TRUE(find(items, "品名"));
        EXPECT_TRUE(find(items, "22.00"));
        expectTotalUnder(p.document(), types ? "类型" : "采购单号");
        EXPECT_TRUE(p.document().textsOnPage(1).join("").contains("商品采购入库明细表"));
        if (!types) KeepPdf(p.document(), "Frm汽配进货明细查询打印");
    }
    // Opened by name with nothing handed over: no lines, nothing drawn.
    Frm汽配进货明细查询打印 none;
    // An empty hand-over must not fail: the form loads, has no rows and reports that it drew
    // nothing.
    none.Form_Load({});
    EXPECT_TRUE(none.rows().empty());
    EXPECT_FALSE(none.drawn());
}

}  // namespace
