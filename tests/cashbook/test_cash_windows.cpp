// The cash book windows on a fresh program folder: the entry list with its
// total, tree, all-dates, add, edit and delete; the printout; the entry
// editor's amount rule and its one row; the summary-code editor and picker.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "cashbook/CashBook.h"
#include "cashbook/Frm内部帐务摘要选择.h"
#include "cashbook/Frm内部帐务摘要编辑.h"
#include "cashbook/Frm内部帐务登入.h"
#include "cashbook/Frm内部帐务登入打印.h"
#include "cashbook/Frm内部帐务编辑.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Returns the number of the new row. The connection is kept in a variable because lastInsertId
// belongs to the connection that did the insert.
qint64 entry(const QString& date, const QString& code, double amount, const QString& summary = "x") {
    auto c = car();
    c->exec("INSERT INTO 内部帐务 (日期, 摘要, 金额, 摘要代码) VALUES (?, ?, ?, ?)", {date, summary, amount, code});
    return c->lastInsertId();
}

QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

// Starts at row 1 and so leaves out the heading row.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}
// The grid has one more column in front of those of the list query, so a query column c is found
// at grid column c + 1.
constexpr int kGridAmount = cashbook::col::金额 + 1, kGridCode = cashbook::col::摘要代码 + 1,
              kGridSummary = cashbook::col::摘要 + 1;

// Provides a small code tree, two decimals and a print folder of its own, and resets the globals
// through which the windows report to each other. At the end a modal window that opened without a
// driver fails the test.
class CashWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = Decimals;
        Decimals = 2;
        MainWindowState = 0;
        DataChanged = false;
        print::SetPrintFolder(prints_.path());
        // C1-10 begins with the text of its sibling C1-1 but does not lie below it; the subtree
        // tests depend on this pair.
        cashbook::StoreCodes(*car(), {{"", "C1", "所有摘要"},
                                      {"C1", "C1-1", "房租"},
                                      {"C1-1", "C1-1-2", "水电"},
                                      {"C1", "C1-10", "工资"}});
    }
    void TearDown() override {
        // The setting is taken back before the member prints_ removes its directory.
        print::SetPrintFolder({});
        Decimals = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        // Drivers left over from one test would otherwise answer windows in the next.
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // The list from the given start date to today.
    std::unique_ptr<Frm内部帐务登入> list(const QDate& from = QDate(2020, 1, 1)) {
        auto w = std::make_unique<Frm内部帐务登入>();
        w->Form_Load();
        // The date has to be set after Form_Load, which fills the picker from the stored state,
        // and before SetSQL, which runs the query with it.
        w->DTPicker1->setValue(from);
        w->SetSQL();
        // Makes the last entry current, as several tests then edit or delete the current row.
        w->SetLastLine();
        return w;
    }
    // One file appears in the folder for a printout, so the number of names tells whether
    // something was printed.
    QStringList printed() const { return QDir(prints_.path()).entryList(QDir::Files); }

    QTemporaryDir prints_;
    std::int16_t saved_ = 0;
};

TEST_F(CashWindowTest, AmountsTotalAndPrintoutAtTwoDecimals) {
    entry(today(), "C1-1", 10, "房租");
    entry(today(), "C1-10", 2.5, "工资");
    auto w = list();
    EXPECT_EQ(w->windowTitle(), "现金帐登入");
    EXPECT_EQ(column(w->MSFlexGrid1, kGridAmount), QStringList({"10.00", "2.50"}));
    EXPECT_EQ(w->statusBar()->panelText(1), "金额合计");
    EXPECT_EQ(w->statusBar()->panelText(2), "12.50");
    EXPECT_EQ(w->MSFlexGrid1->row(), 2);  // the last entry current

    // The checks inside the driver run only if the window opens, and a failed ASSERT there leaves
    // just the lambda. In both cases seen stays false and the test fails after the call.
    bool seen = false;
    ui::OnModal("Frm内部帐务登入打印", [&](QDialog* d) {
        auto* p = static_cast<Frm内部帐务登入打印*>(d);
        ASSERT_TRUE(p->drawn());
        const auto items = p->document().itemsOnPage(1);
        // These point into items, which lives until the end of the driver. 12.50 is the sum of 10
        // and 2.5 and equals neither amount, so the text identifies the total.
        const print::Item *price = nullptr, *total = nullptr, *sum = nullptr;
        QStringList texts;
        for (const auto& it : items) {
            texts << it.text;
            if (it.text == "价格") price = &it;
            if (it.text == "合计") sum = &it;
            if (it.text == "12.50") total = &it;
        }
        EXPECT_TRUE(texts.contains("现金帐表"));
        EXPECT_TRUE(texts.contains("开始日期:2020-01-01    结束日期:" + today()));
        EXPECT_TRUE(texts.contains("10.00"));
        EXPECT_TRUE(texts.contains("2.50"));
        EXPECT_TRUE(texts.contains("第1页"));
        ASSERT_TRUE(price && total && sum);
        EXPECT_EQ(price->x + price->w, total->x + total->w);  // right-aligned under 价格
        // The total is below the heading of its column and on one line with the word 合计.
        EXPECT_GT(total->y, price->y);
        EXPECT_EQ(sum->y, total->y);
        p->SmartNetXpButton打印_Click();
        p->SmartNetXpButton退出_Click();
        seen = true;
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(printed().size(), 1);
}

// More entries than two pages, on few days, with summaries that tie, differ in case only or are
// missing, so every order's keys break ties; the grid against the bare statement of the list.
TEST_F(CashWindowTest, APagedListShowsWhatTheStatementGivesWithItsTotal) {
    constexpr int kMany = 450;
    {
        auto c = car();
        // One transaction holds all the inserts, which spares a commit for each row.
        db::Transaction t(*c);
        const QVariant summaries[] = {QVariant(), "b", "B", "a", ""};
        // The remainder keeps the sign of the dividend, so the offset runs from -4 to 0 and the
        // entries fall on five days. For i = 1 it is -7 % 5 = -2, with summary number 3, "a", and
        // amount 1.25. Every ninth amount is Null.
        for (int i = 0; i < kMany; ++i)
            c->exec("INSERT INTO 内部帐务 (日期, 摘要, 金额) VALUES (?, ?, ?)",
                    {QDate::currentDate().addDays(-(i * 7) % 5).toString("yyyy-MM-dd"), summaries[(i * 3) % 5],
                     i % 9 == 0 ? QVariant() : QVariant(i * 1.25)});
        t.commit();
    }
    // Pointers to members let one loop trigger the three sort actions on the same window.
    const std::pair<QAction* Frm内部帐务登入::*, const char*> sorts[] = {
        {&Frm内部帐务登入::pop输入次序, "input"}, {&Frm内部帐务登入::pop日期, "date"}, {&Frm内部帐务登入::pop摘要, "summary"}};
    {
        // Opened as the menu opens it, loaded and then shown: at its end, the last page read alone, once.
        SetState("现金帐登入开始日期", "2020-01-01");
        Frm内部帐务登入 opened;
        opened.Form_Load();
        opened.show();
        QApplication::processEvents();
        EXPECT_EQ(opened.listed(), kMany);
        EXPECT_EQ(opened.MSFlexGrid1->row(), kMany);
        EXPECT_EQ(opened.MSFlexGrid1->pageReads(), 1);
        opened.hide();
    }
    auto w = list();
    EXPECT_EQ(w->MSFlexGrid1->pageReads(), 2);  // the first page and the last, where the current row is
    for (const auto& [action, name] : sorts) {
        (w.get()->*action)->trigger();
        // The count stood at 2 before the first sort and is 1 after it, so it starts anew with
        // each query: sorting reads a single page.
        EXPECT_EQ(w->MSFlexGrid1->pageReads(), 1) << name;
        // The same filter, sort order included, run without paging, gives the rows to compare
        // with.
        const db::Rows all = cashbook::ListEntries(*car(), w->filter());
        ASSERT_EQ(w->listed(), kMany) << name;
        double total = 0;
        // A Null amount converts to 0 and adds nothing.
        for (const auto& r : all.rows) total += r[cashbook::col::金额].toDouble();
        EXPECT_EQ(w->statusBar()->panelText(2), FormatAmount(total)) << name;
        // A row far down first, its page reached without the ones before it; then every row.
        for (int r : {kMany - 20, 1, 200, 201, kMany}) {
            for (int c = 0; c < all.columns.size(); ++c) {
                // Grid rows count from 1 below the heading, result rows from 0.
                const QVariant& v = all.rows[std::size_t(r - 1)][std::size_t(c)];
                const QString want =
                    c == cashbook::col::金额 ? FormatAmount(v.toDouble()) : ui::FlexGrid::valueText(v);
                ASSERT_EQ(w->MSFlexGrid1->textMatrix(r, c + 1), want) << name << " row " << r << " col " << c;
            }
        }
        // Comparing all the numbers in order finds a row that is repeated or skipped where two
        // pages meet, which can happen if the sort leaves ties open.
        QStringList ids, bare;
        for (int r = 1; r <= kMany; ++r) ids << w->MSFlexGrid1->textMatrix(r, cashbook::col::编号 + 1);
        for (const auto& r : all.rows) bare << r[cashbook::col::编号].toString();
        EXPECT_EQ(ids, bare) << name;
    }
}

// Nothing is drawn for an empty list, and pressing print then writes no file and shows no message.
TEST_F(CashWindowTest, AnEmptyListPrintsNothing) {
    auto w = list();
    ui::OnModal("Frm内部帐务登入打印", [](QDialog* d) {
        auto* p = static_cast<Frm内部帐务登入打印*>(d);
        EXPECT_FALSE(p->drawn());
        p->SmartNetXpButton打印_Click();
        p->SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// C1-1 takes its own entry and the one of C1-1-2, 1 + 3 = 4.00. C1-10 stays out although its text
// starts alike, and so does the purchase without a code, which only the first node shows.
TEST_F(CashWindowTest, TheTreeSelectsASubtreeAndTheFirstNodeEverything) {
    entry(today(), "C1-1", 1);
    entry(today(), "C1-10", 2);
    entry(today(), "C1-1-2", 3);
    AddCashBook("采购", "现金", 50, "张三", "某供应商");
    auto w = list();
    EXPECT_EQ(w->TreeView1->selectedKey(), "C1");
    EXPECT_EQ(w->MSFlexGrid1->rows(), 5);  // every entry, the purchase payment included

    w->TreeView1->selectKey("C1-1");
    w->TreeView1_Click();
    EXPECT_EQ(column(w->MSFlexGrid1, kGridCode), QStringList({"C1-1", "C1-1-2"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "4.00");
    EXPECT_EQ(CashListWhere.summaryKey, "C1-1");  // what the printout takes
}

// The list starts with today alone, where neither entry lies, so the two rows found later come
// from the widened range.
TEST_F(CashWindowTest, AllDatesQueriesTheFirstToTheLastEntry) {
    entry("2019-06-01", "", 1);
    entry("2021-03-01", "", 2);
    auto w = list(QDate::currentDate());
    EXPECT_EQ(w->listed(), 0);
    w->SmartNetXpButton所有日期_Click();
    EXPECT_EQ(w->DTPicker1->value(), QDate(2019, 6, 1));
    EXPECT_EQ(w->DTPicker2->value(), QDate(2021, 3, 1));
    EXPECT_EQ(w->listed(), 2);
}

// The editor gets the new entry by its number in CashEntryId and not from the current grid row.
// The entry takes name and code of the selected node and today's date, even where the list's own
// range leaves today out.
TEST_F(CashWindowTest, AddOpensTheEditorOnTheNewEntryEvenWhenTheListHidesIt) {
    auto w = list();
    w->TreeView1->selectKey("C1-1");
    w->TreeView1_Click();
    w->DTPicker2->setValue(QDate(2021, 1, 1));  // today lies outside the range
    w->SetSQL();
    qint64 shown = 0;
    ui::OnModal("Frm内部帐务编辑", [&](QDialog* d) {
        auto* e = static_cast<Frm内部帐务编辑*>(d);
        // Kept for the comparison after the dialog has closed.
        shown = CashEntryId;
        EXPECT_EQ(e->DBCombo1->text(), "房租");
        EXPECT_EQ(e->Text5->text(), "C1-1");
        EXPECT_EQ(e->DTPicker1->value(), QDate::currentDate());
        e->SmartNetXpButton取消_Click();
    });
    w->SmartNetXpButton添加_Click();
    const auto r = car()->query("SELECT 编号, 摘要, 摘要代码, 日期 FROM 内部帐务").rows;
    ASSERT_EQ(r.size(), 1u);  // the row stays after a cancel
    EXPECT_EQ(shown, r[0][0].toLongLong());
    EXPECT_EQ(r[0][1].toString(), "房租");
    // The new entry is dated today and the range ends in 2021, so the list stays empty.
    EXPECT_EQ(w->listed(), 0);
}

TEST_F(CashWindowTest, EditSavesTheRowAndTheListShowsIt) {
    entry(today(), "", 1, "旧");
    const qint64 id = entry(today(), "", 2, "改");
    auto w = list();
    // The second row is the entry whose number was kept in id; the first has to come through
    // unchanged.
    w->MSFlexGrid1->setRow(2);
    ui::OnModal("Frm内部帐务编辑", [&](QDialog* d) {
        auto* e = static_cast<Frm内部帐务编辑*>(d);
        EXPECT_EQ(CashEntryId, id);
        // The editor shows the plain number, not the two decimals of the list.
        EXPECT_EQ(e->Text3->text(), "2");
        e->Text3->setText("12.5元");
        // The picker opens from inside the editor, so its driver must be in place before
        // Command1_Click. Confirming hands over name and code together.
        ui::OnModal("Frm内部帐务摘要选择", [](QDialog* p) {
            auto* s = static_cast<Frm内部帐务摘要选择*>(p);
            s->TreeView1->selectKey("C1-1-2");
            s->SmartNetXpButton确认_Click();
        });
        e->Command1_Click();
        EXPECT_EQ(e->DBCombo1->text(), "水电");
        e->SmartNetXpButton确认明细_Click();
    });
    w->SmartNetXpButton编辑_Click();
    const auto saved = cashbook::LoadEntry(*car(), id);
    EXPECT_DOUBLE_EQ(saved->amount, 12.5);
    EXPECT_EQ(saved->summary, "水电");
    EXPECT_EQ(saved->code, "C1-1-2");
    // The list has queried again and kept the edited row current; its total is 1 + 12.5.
    EXPECT_EQ(column(w->MSFlexGrid1, kGridAmount), QStringList({"1.00", "12.50"}));
    EXPECT_EQ(w->MSFlexGrid1->row(), 2);
    EXPECT_EQ(w->statusBar()->panelText(2), "13.50");
}

// The question is answered twice: first by nobody, which counts as No and keeps both entries, then
// with a scripted Yes.
TEST_F(CashWindowTest, DeleteAsksWithNoAsTheDefault) {
    entry(today(), "", 1, "水费");
    entry(today(), "C1-1", 2, "房租");
    auto w = list();
    ASSERT_EQ(w->MSFlexGrid1->row(), 2);
    w->SmartNetXpButton删除_Click();  // unanswered: the default
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    // Taken as a copy, since further messages are recorded later in the test.
    const ui::ShownMessage m = ui::ShownMessages().back();
    EXPECT_EQ(m.text, "是否确定删除当前'<房租>帐单' ?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->listed(), 2);

    // The answer has to be queued before the click that asks.
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(column(w->MSFlexGrid1, kGridSummary), QStringList({"水费"}));
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);  // the new last row
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 内部帐务").toInt(), 1);
}

// The first list holds accepted input: a unit after the number and spaces between digits are
// ignored, and an empty field means 0. The second holds refused input, each with its message.
TEST_F(CashWindowTest, TheEditorsAmountRule) {
    const qint64 id = entry(today(), "", 3);
    // 0.125 lies exactly between two cents and is stored as 0.12. The last value is the largest
    // amount allowed, here with a minus sign.
    const std::pair<const char*, double> saves[] = {{"12.5元", 12.5}, {"1 000", 1000}, {"-30", -30}, {"", 0},
                                                    {"0.125", 0.12}, {"-99 999 999.99", -99999999.99}};
    for (const auto& [typed, want] : saves) {
        Frm内部帐务编辑 e;
        // Form_Load reads the entry named by CashEntryId, so the number is set first.
        CashEntryId = std::int32_t(id);
        e.Form_Load();
        e.Text3->setText(QString::fromUtf8(typed));
        e.SmartNetXpButton确认明细_Click();
        EXPECT_TRUE(DataChanged) << typed;
        EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), id)->amount, want) << typed;
    }
    // Starts the refused cases from a known amount that none of them would write.
    car()->exec("UPDATE 内部帐务 SET 金额=0 WHERE 编号=?", {id});
    const std::pair<const char*, const char*> refused[] = {{"abc", "金额必须是数字,请重新输入!"},
                                                           {"100 000 000", "金额不能超过99999999.99,请重新输入!"}};
    for (const auto& [typed, message] : refused) {
        Frm内部帐务编辑 e;
        CashEntryId = std::int32_t(id);
        DataChanged = false;
        e.Form_Load();
        // A refused amount must hold back the whole entry, so the note typed beside it may not be
        // stored either.
        e.Text4->setText("不该存");
        e.Text3->setText(QString::fromUtf8(typed));
        e.SmartNetXpButton确认明细_Click();
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(message));
        EXPECT_FALSE(DataChanged);
        EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), id)->amount, 0);
        EXPECT_EQ(cashbook::LoadEntry(*car(), id)->note, "");
    }
}

// The editor has loaded the entry before it is deleted elsewhere. Saving must then tell the
// operator, and must neither insert the entry again nor write into the one that remains.
TEST_F(CashWindowTest, TheEditorWritesNoOtherRowWhenItsEntryIsGone) {
    const qint64 keep = entry(today(), "", 5, "留下");
    const qint64 gone = entry(today(), "", 6, "删掉");
    Frm内部帐务编辑 e;
    CashEntryId = std::int32_t(gone);
    e.Form_Load();
    EXPECT_EQ(e.DBCombo1->text(), "删掉");
    car()->exec("DELETE FROM 内部帐务 WHERE 编号 = ?", {gone});  // another workstation
    e.Text3->setText("99");
    e.SmartNetXpButton确认明细_Click();
    EXPECT_FALSE(ui::LastMessage().isEmpty());
    const auto r = car()->query("SELECT 编号, 摘要, 金额 FROM 内部帐务").rows;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toLongLong(), keep);
    EXPECT_EQ(r[0][1].toString(), "留下");
    EXPECT_DOUBLE_EQ(r[0][2].toDouble(), 5);
}

TEST_F(CashWindowTest, ThePickerHandsBackOnlyOnConfirm) {
    // Values set beforehand show that a cancel leaves them as they were; confirming replaces both
    // and sets DataChanged.
    PickedSummaryName = "旧名";
    PickedSummaryCode = "C9";
    ui::OnModal("Frm内部帐务摘要选择", [](QDialog* d) { static_cast<Frm内部帐务摘要选择*>(d)->SmartNetXpButton取消_Click(); });
    Frm内部帐务摘要选择::Run();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(PickedSummaryCode, "C9");
    ui::OnModal("Frm内部帐务摘要选择", [](QDialog* d) {
        auto* p = static_cast<Frm内部帐务摘要选择*>(d);
        EXPECT_EQ(p->TreeView1->selectedKey(), "");  // nothing chosen until the operator picks
        p->TreeView1->selectKey("C1");
        p->SmartNetXpButton确认_Click();
    });
    Frm内部帐务摘要选择::Run();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(PickedSummaryName, "所有摘要");
    EXPECT_EQ(PickedSummaryCode, "C1");
}

TEST_F(CashWindowTest, TheSummaryCodeEditorStoresTheTreeInNodeOrder) {
    // The tree has four nodes and C1-11 is not among them. A new node must still avoid that code,
    // or the old entry would be filed under it.
    entry(today(), "C1-11", 1);  // a code the tree lost that an entry still carries
    Frm内部帐务摘要编辑 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "摘要编辑");
    EXPECT_EQ(w.TreeView1->nodeCount(), 4);
    w.TreeView1->selectKey("C1-1");
    w.SmartNetXpButton添加项_Click();
    // The new sibling of C1-1 gets the next number after the highest in use: 1 and 10 in the tree,
    // 11 in the entry, so 12.
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-12");
    w.TreeView1->selectKey("C1");
    w.SmartNetXpButton删除_Click();  // never the first node
    // Four nodes and the added one: the delete on the first node changed nothing.
    EXPECT_EQ(w.TreeView1->nodeCount(), 5);
    w.TreeView1->selectKey("C1-1");
    w.SmartNetXpButton删除_Click();  // with C1-1-2
    w.TreeView1->selectKey("C1");
    w.SmartNetXpButton添加子项_Click();  // C1's first child is now C1-10, a leaf
    // With C1 selected the new node goes below C1's first child, and as the first one there it
    // ends in 1.
    EXPECT_EQ(w.TreeView1->selectedKey(), "C1-10-1");
    w.SmartNetXpButton存盘_Click();
    QStringList stored;
    for (const auto& n : cashbook::LoadCodes(*car(), codetree::Order::Stored)) stored << n.parent + "/" + n.key + "/" + n.name;
    // A new node has its code for a name until it is renamed. C1-10-1 was added last and is stored
    // last, after its parent.
    EXPECT_EQ(stored, QStringList({"/C1/所有摘要", "C1/C1-10/工资", "C1/C1-12/C1-12", "C1-10/C1-10-1/C1-10-1"}));
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(CashWindowTest, ReturnRemembersTheStartDateAndClearOnlyEmptiesThePerson) {
    // Only 王五 is in the staff table; 李四 appears in an entry alone, and the list without a person
    // shows both.
    car()->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
    car()->exec("INSERT INTO 内部帐务 (日期, 经办人, 金额) VALUES (?, '王五', 1), (?, '李四', 2)", {today(), today()});
    {
        auto w = list(QDate(2024, 2, 3));
        EXPECT_EQ(w->listed(), 2);
        w->DBCombo4->setText("王五");
        // Neither entry has a code, so the query for C1-1 finds nothing whoever is chosen.
        w->TreeView1->selectKey("C1-1");
        w->SmartNetXpButton查询_Click();
        EXPECT_EQ(w->listed(), 0);
        w->SmartNetXpButton清空_Click();
        EXPECT_EQ(w->DBCombo4->text(), "");
        EXPECT_EQ(w->TreeView1->selectedKey(), "C1-1");  // the code stays
        // Back to the first node, which takes entries without a code too; with the person cleared
        // both are listed again.
        w->TreeView1->selectIndex(1);
        w->SmartNetXpButton查询_Click();
        EXPECT_EQ(w->listed(), 2);
        w->SmartNetXpButton返回_Click();
    }
    // The first window is gone by now, so the start date comes from the stored state. The end date
    // and the person are not remembered.
    Frm内部帐务登入 again;
    again.Form_Load();
    EXPECT_EQ(again.DTPicker1->value(), QDate(2024, 2, 3));
    EXPECT_EQ(again.DTPicker2->value(), QDate::currentDate());
    EXPECT_EQ(again.DBCombo4->text(), "");
}

TEST_F(CashWindowTest, TheMainWindowsButtonsOpenTheListAndTheCodeEditor) {
    // OpenWindow finds a window by its name, so the names have to be registered first.
    RegisterAreaWindows();
    for (const char* name : {"Frm内部帐务登入", "Frm内部帐务摘要编辑"}) {
        bool opened = false;
        ui::OnModal(name, [&](QDialog* d) {
            opened = true;
            d->reject();
        });
        // The title passed here is arbitrary. The call returns once the driver has closed the
        // window, and opened proves that the right one came up.
        EXPECT_TRUE(OpenWindow(QString::fromUtf8(name), "x")) << name;
        EXPECT_TRUE(opened) << name;
    }
}

}  // namespace
