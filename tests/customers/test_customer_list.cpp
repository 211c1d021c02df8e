// The customer picker and the customer list on a fresh program folder: what
// each lists for its boxes and trees, the pick and the cancel, the remembered
// tree nodes, the list's widths, sort, delete, add and edit through the editor
// stand-in, and the windows it reaches by name.
#include "Fixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "customers/Customers.h"
#include "customers/Frm客户管理.h"
#include "customers/Frm选择客户名称.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace {

using customers::ListFilter;

// These names get registered by the tests themselves. SetUp and TearDown both take them out of the
// registry, so a test starts with none of them openable, which the test of windows not in this
// build relies on.
const QStringList kStandIns{"Frm客户编辑", "Frm客户管理联系人编辑", "Frm客户管理项目选择", "Frm客户组合查询",
                            "Frm客户管理打印"};

// The pick results, the criteria and the editor's row filter are globals shared with the windows,
// so SetUp puts them back by hand; otherwise the outcome of one test would depend on the one
// before it.
class CustomerWindowTest : public WindowTest {
protected:
    std::shared_ptr<db::Connection> c;
    void SetUp() override {
        WindowTest::SetUp();
        for (const QString& n : kStandIns) UnregisterWindow(n);
        ClearCustomerFilter();
        customers::EditorRows.reset();
        PartnerOK = DataChanged = false;
        MainHeight = 0;
        c = customers::Open();
        // The first node stands for all types, so C1 here is an ordinary type.
        customers::StoreTypes(*c, {{"", "C5", "全部"},
                                   {"", "C1", "批发"},
                                   {"C1", "C1-0001", "华东"},
                                   {"", "C10", "零售"}});
        // The trade tree puts its root, key A, in front of these, so 餐饮 becomes B1 at index 2 and
        // 酒'吧 becomes B2 at index 3. The apostrophe in the second makes a filter fail if it pastes
        // the name into its SQL unescaped.
        for (const char* t : {"餐饮", "酒'吧"}) c->exec("INSERT INTO 行业类别 (行业类别) VALUES (?)", {QString::fromUtf8(t)});
    }
    void TearDown() override {
        for (const QString& n : kStandIns) UnregisterWindow(n);
        // A modal that opened with no driver fails the test here. This has to be asked before the
        // drivers are cleared and the base fixture is torn down.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        c.reset();
        WindowTest::TearDown();
    }
    // Returns the new partner's number. The type code and the type text are separate arguments:
    // the type tree filters by the code, while the sort menu orders by the text, so a test sets
    // whichever it needs.
    qint64 partner(const QString& name, const QString& code = {}, const QString& trade = {},
                   const QString& abbrev = {}, const QString& type = {}, const QString& date = {}) {
        return customers::AddPartner(*c, {{"客户名称", name},
                                          {"客户性质代码", code},
                                          {"行业类别", trade},
                                          {"缩写", abbrev},
                                          {"客户性质", type},
                                          {"登入日期", date}});
    }
    // Starts at row 1 because row 0 holds the headings. The caller passes the number of listed
    // rows, so an empty list gives an empty result.
    static QStringList column(const ui::FlexGrid* g, int col, int count) {
        QStringList out;
        for (int r = 1; r <= count; ++r) out << g->textMatrix(r, col);
        return out;
    }
};

// ---- the picker

class PickerTest : public CustomerWindowTest {
protected:
    void SetUp() override {
        CustomerWindowTest::SetUp();
        // Numbers 0 and -4 must be written with plain SQL to get those exact values. Both names
        // contain 甲 like the ordinary partners, so a list without the lower bound on the number
        // would show them.
        c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (0, '甲零')");
        c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (-4, '甲负')");
        partner("甲公司", "C1", "餐饮", "JGS");
        partner("华东甲", "C1-0001", "", "HDJ");
        partner("零售甲", "C10", "餐饮", "LSJ");
        partner("O'Hara甲", "C5", "酒'吧", "OH");
    }
    // No event loop shows the window here, so the load and resize handlers are called by hand, in
    // that order.
    std::unique_ptr<Frm选择客户名称> open() {
        auto w = std::make_unique<Frm选择客户名称>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // The name is in column 2 of the picker; column 1 in front of it has no width.
    QStringList names(const Frm选择客户名称& w) { return column(w.MSFlexGrid1, 2, w.listed()); }
};

TEST_F(PickerTest, TheBoxesAndTreesNarrowTheList) {
    auto w = open();
    EXPECT_EQ(w->TreeView性质->selectedIndex(), 1);
    EXPECT_EQ(w->TreeView行业->selectedKey(), "A");
    EXPECT_EQ(w->TreeView行业->nodeCount(), 3);
    EXPECT_EQ(names(*w), (QStringList{"甲公司", "华东甲", "零售甲", "O'Hara甲"}));
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(1), 0);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(2), 3500);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(6), 0);

    w->TreeView性质->selectKey("C1");
    w->TreeView性质_Click();
    // Node C1 takes its own code and the codes below it, such as C1-0001. A bare prefix match on
    // "C1" would also let in 零售甲, whose code is C10.
    EXPECT_EQ(names(*w), (QStringList{"甲公司", "华东甲"}));  // not C10
    w->TreeView行业->selectKey("B1");
    w->TreeView行业_Click();
    // Both trees apply together: 华东甲 fits C1 but has no trade, and 零售甲 has the trade 餐饮 but the
    // code C10, so one partner is left.
    EXPECT_EQ(names(*w), QStringList{"甲公司"});

    w->TreeView性质->selectIndex(1);
    w->TreeView行业->selectIndex(1);
    // The apostrophe has to reach the query as data. The next search, 东, is found in the middle of
    // 华东甲, so the name box matches anywhere in the name.
    w->Text1->setText("O'H");
    ui::PressKey(w->Text1, Qt::Key_Return);  // Enter in a box runs the query
    EXPECT_EQ(names(*w), QStringList{"O'Hara甲"});
    w->Text1->setText("东");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(names(*w), QStringList{"华东甲"});
    w->Text1->clear();
    // Three abbreviations contain J: JGS, HDJ and LSJ. JGS is the one that begins with it.
    w->Text2->setText("J");
    ui::PressKey(w->Text2, Qt::Key_Return);
    EXPECT_EQ(names(*w), QStringList{"甲公司"});  // from the start only
    // 清空 empties the boxes; the list keeps its filter until the next query.
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(w->Text2->text(), "");
    EXPECT_EQ(names(*w), QStringList{"甲公司"});
    // This click runs the next query, which reads the emptied boxes. Were J still in force,
    // O'Hara甲 with its abbreviation OH would be missing.
    w->TreeView行业->selectKey("B2");
    w->TreeView行业_Click();
    EXPECT_EQ(names(*w), QStringList{"O'Hara甲"});
}

TEST_F(PickerTest, ConfirmHandsThePartnerAndRemembersTheNodes) {
    auto w = open();
    w->TreeView性质->selectKey("C1");
    w->TreeView性质_Click();
    // Under C1 the rows are 甲公司 and then 华东甲, so row 2 is 华东甲. The row-change handler is called by
    // hand before confirming.
    w->MSFlexGrid1->setRow(2);
    w->MSFlexGrid1_RowColChange();
    w->SmartNetXpButton确认_Click();
    EXPECT_TRUE(PartnerOK);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(PartnerName, "华东甲");
    EXPECT_EQ(PartnerTypeCode, "C1-0001");
    EXPECT_EQ(PartnerId, *customers::FindPartnerByName(*c, "华东甲"));
    EXPECT_EQ(CustId, PartnerId);
    // The remembered values are tree indexes, not keys: C1 is the second type node, and the trade
    // tree was left on its root, 1.
    EXPECT_EQ(GetCustStateInt("客户选择性质索引"), 2);
    EXPECT_EQ(GetCustStateInt("客户选择行业索引"), 1);

    // The next opening starts on the remembered nodes, with empty boxes.
    auto again = open();
    EXPECT_EQ(again->TreeView性质->selectedKey(), "C1");
    EXPECT_EQ(names(*again), (QStringList{"甲公司", "华东甲"}));

    // 取消 keeps the earlier pick but reports nothing picked.
    again->SmartNetXpButton取消_Click();
    // Callers must look at the flags and not at the name: after a cancel PartnerName still holds
    // the earlier partner.
    EXPECT_FALSE(PartnerOK);
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(PartnerName, "华东甲");
}

TEST_F(PickerTest, AnEmptyListConfirmsNothingAndARememberedNumberBeyondTheTreeTakesTheFirstNode) {
    // The type tree has four nodes, so 40 can't be selected and the picker falls back to index 1.
    SetCustStateInt("客户选择性质索引", 40);
    auto w = open();
    EXPECT_EQ(w->TreeView性质->selectedIndex(), 1);
    w->Text1->setText("没有这个");
    w->SetSQL();
    EXPECT_EQ(w->listed(), 0);
    // With no row to hand over, confirming leaves PartnerOK as SetUp set it and does not accept
    // the dialog.
    w->SmartNetXpButton确认_Click();
    EXPECT_FALSE(PartnerOK);
    EXPECT_NE(w->result(), QDialog::Accepted);
}

TEST_F(PickerTest, RegisteredAndShownModallyThroughTheRegistry) {
    RegisterAreaWindows();
    // The driver has to be in place before OpenWindow, which runs it while the dialog is up. A
    // failing ASSERT in it leaves just the lambda, so the checks after OpenWindow still run.
    ui::OnModal("Frm选择客户名称", [](QDialog* d) {
        auto* w = dynamic_cast<Frm选择客户名称*>(d);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "选择客户名称");
        ui::PressKey(w->MSFlexGrid1, Qt::Key_Return);
    });
    EXPECT_TRUE(OpenWindow("Frm选择客户名称", "选择客户名称"));
    EXPECT_TRUE(PartnerOK);
    EXPECT_EQ(PartnerName, "甲公司");
    EXPECT_TRUE(FindWindow("Frm客户管理"));
}

// ---- the list

class ListTest : public CustomerWindowTest {
protected:
    std::unique_ptr<Frm客户管理> open() {
        auto w = std::make_unique<Frm客户管理>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // Here the name is in column 3, since 登入日期 is shown before it in column 2.
    QStringList names(const Frm客户管理& w) { return column(w.MSFlexGrid1, 3, w.listed()); }
    // An editor stand-in: records what it was handed, renames the row when told.
    struct Handed {
        qint64 custId = 0;
        std::optional<ListFilter> rows;
    };
    // Copies are kept because the list clears EditorRows once the editor returns, so a check made
    // afterwards could not see what was handed over.
    std::vector<Handed> handed_;
    QString renameTo_;
    // The callback captures the fixture, so it must be out of the registry before the fixture is
    // destroyed; TearDown sees to that. Setting DataChanged after the rename is what tells the
    // list to read its rows again.
    void standInEditor() {
        RegisterWindow("Frm客户编辑", [this] {
            handed_.push_back({CustId, customers::EditorRows});
            if (!renameTo_.isEmpty()) {
                customers::SavePartner(*c, CustId, {{"客户名称", renameTo_}});
                DataChanged = true;
            }
        });
    }
};

TEST_F(ListTest, ListsEveryPartnerAboveZeroWithItsWidthsByPosition) {
    c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (0, '零')");
    c->exec("INSERT INTO 客户表 (编号, 客户名称) VALUES (-2, '负')");
    partner("甲公司");
    partner("乙公司");
    auto lu = db::Connection::open(LocalUserDbPath());
    // Row 26 belongs to 登入日期, the first shown column; row 27 (会员卡编号) is not offered.
    lu->exec("UPDATE 客户宽度 SET 宽度 = 1777 WHERE rowid = (SELECT rowid FROM 客户宽度 LIMIT 1 OFFSET 25)");
    lu->exec("UPDATE 客户宽度 SET 宽度 = -200 WHERE rowid = (SELECT rowid FROM 客户宽度 LIMIT 1 OFFSET 26)");
    // Widths are kept by row position, not by name: the first row is CustomerWidths[0] and sets
    // column 3, while OFFSET 25 is CustomerWidths[25] and sets column 2.
    lu->exec("UPDATE 客户宽度 SET 宽度 = 2222 WHERE rowid = (SELECT rowid FROM 客户宽度 LIMIT 1)");
    auto w = open();
    EXPECT_EQ(names(*w), (QStringList{"甲公司", "乙公司"}));
    EXPECT_EQ(w->statusBar()->panelText(1), "客户总数");
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    ASSERT_EQ(w->MSFlexGrid1->cols(), 35);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 2), "登入日期");
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(2), 1777);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(3), 2222);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(30), 0);  // negative: hidden
    for (int hidden : {0, 1, 27, 29, 32, 34}) EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(hidden), 0) << hidden;
    // No update above touched this row, so 1500 is the width a fresh folder supplies.
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(28), 1500);  // 备注, row 25

    // Closing stores the widths; the one not offered keeps its negative value.
    w->MSFlexGrid1->setColWidthTwips(3, 3000);
    w->SmartNetXpButton退出_Click();
    // Loading again replaces the array in memory, so the checks below see what closing wrote.
    // Column 30 shows 0, yet -200 must survive; writing the shown width back would lose the mark.
    LoadCustomerWidth();
    EXPECT_EQ(CustomerWidths[std::size_t(0)], 3000);
    EXPECT_EQ(CustomerWidths[std::size_t(26)], -200);
    EXPECT_EQ(CustomerWidths[std::size_t(25)], 1777);
}

TEST_F(ListTest, SortMenuOrdersTheList) {
    // Type, trade and date disagree on purpose, so each sort gives a different order. 乙 and 丁
    // share a date, which leaves their entry order to decide between them.
    partner("丙", "", "B", "", "乙类", "2026-01-03");
    partner("甲", "", "A", "", "甲类", "2026-01-02");
    partner("乙", "", "A", "", "乙类", "2026-01-01");
    partner("丁", "", "B", "", "乙类", "2026-01-01");
    auto w = open();
    w->pop客户性质->trigger();
    // 乙类 comes before 甲类 by code point. Within 乙类 the date decides, then the entry: 乙 and 丁 on
    // 01-01, 丙 on 01-03.
    EXPECT_EQ(names(*w), (QStringList{"乙", "丁", "丙", "甲"}));
    w->pop行业类别_Click();
    EXPECT_EQ(names(*w), (QStringList{"乙", "甲", "丁", "丙"}));
    w->pop登入日期_Click();
    EXPECT_EQ(names(*w), (QStringList{"乙", "丁", "甲", "丙"}));
    w->pop输入次序_Click();
    EXPECT_EQ(names(*w), (QStringList{"丙", "甲", "乙", "丁"}));
}

TEST_F(ListTest, TreesAndTheQuickSearchNarrowAndTheNodesAreRemembered) {
    partner("甲公司", "C1", "餐饮");
    partner("华东甲", "C1-0001", "酒'吧");
    partner("零售", "C10", "餐饮", "", "", "");
    customers::AddPartner(*c, {{"客户名称", "来源甲"}, {"客户来源", "网络"}});
    auto w = open();
    EXPECT_EQ(w->listed(), 4);
    w->TreeView性质->selectKey("C1");
    w->TreeView性质_Click();
    EXPECT_EQ(names(*w), (QStringList{"甲公司", "华东甲"}));
    w->TreeView行业->selectKey("B2");
    w->TreeView行业_Click();
    EXPECT_EQ(names(*w), QStringList{"华东甲"});
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetCustStateInt("客户管理性质索引"), 2);
    // The trade tree counts its root as 1 and 餐饮 as 2, so B2 is remembered as 3.
    EXPECT_EQ(GetCustStateInt("客户管理行业索引"), 3);

    auto again = open();
    EXPECT_EQ(names(*again), QStringList{"华东甲"});
    again->TreeView性质->selectIndex(1);
    again->TreeView行业->selectIndex(1);
    // A combined criterion, then the quick search drops it for the four of the search row.
    CustFilter[customers::crit::Abbrev] = "ZZ";
    again->SetSQL();
    EXPECT_EQ(again->listed(), 0);
    again->Text1->setText("甲");
    again->SmartNetXpButton查询_Click();
    EXPECT_EQ(names(*again), (QStringList{"甲公司", "华东甲", "来源甲"}));
    again->DBCombo6->setText("网络");
    ui::PressKey(again->DBCombo1, Qt::Key_Return);  // Enter in 业务员 searches
    EXPECT_EQ(names(*again), QStringList{"来源甲"});
    // 清空 keeps the name box's text but lists everyone.
    again->SmartNetXpButton清空_Click();
    EXPECT_EQ(again->Text1->text(), "甲");
    EXPECT_EQ(again->DBCombo6->text(), "");
    EXPECT_EQ(again->listed(), 4);
}

TEST_F(ListTest, DeleteAsksFirstAndRemovesOnlyThatRow) {
    const qint64 a = partner("甲公司");
    partner("乙公司");
    c->exec("INSERT INTO 客户联系人 (客户编号, 姓名) VALUES (?, '张三')", {a});
    auto w = open();
    w->SmartNetXpButton删除_Click();  // unanswered: No is the default
    ASSERT_FALSE(ui::ShownMessages().empty());
    // Taken by value, so later messages added to the log can't change what is checked.
    const ui::ShownMessage m = ui::ShownMessages().back();
    EXPECT_EQ(m.text, "是否确定删除<甲公司>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->listed(), 2);

    // The scripted Yes answers the next question. Row 2 is 乙公司, and once it is gone the current
    // row has to move back to 1.
    w->MSFlexGrid1->setRow(2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(names(*w), QStringList{"甲公司"});
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);  // the new last row
    EXPECT_EQ(w->statusBar()->panelText(2), "1");  // the count follows the delete
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->listed(), 0);
    // Deleting 甲公司 leaves its contact in 客户联系人; the list removes the partner row alone.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM 客户联系人").toInt(), 1);
    const auto shown = ui::ShownMessages().size();
    w->SmartNetXpButton删除_Click();  // an empty list asks nothing
    EXPECT_EQ(ui::ShownMessages().size(), shown);
}

TEST_F(ListTest, AddFillsTheSelectedNodesAndOpensTheEditorAlsoOnAnUnlistedRow) {
    standInEditor();
    partner("甲公司", "C1");
    auto w = open();
    w->TreeView性质->selectKey("C1");
    w->TreeView行业->selectKey("B2");
    // 甲公司 has no trade, so the list is empty under C1 and B2. The added partner takes its values
    // from both nodes and therefore falls inside the filter.
    w->SetSQL();
    w->SmartNetXpButton添加_Click();
    ASSERT_EQ(handed_.size(), 1u);
    const auto added = customers::ReadPartner(*c, handed_[0].custId);
    ASSERT_TRUE(added);
    // The node's text and its code are both stored, so the new row can be sorted by type as well
    // as found in the tree.
    EXPECT_EQ(added->text("客户性质"), "批发");
    EXPECT_EQ(added->text("客户性质代码"), "C1");
    EXPECT_EQ(added->text("行业类别"), "酒'吧");
    EXPECT_EQ(added->date("登入日期"), QDate::currentDate());
    EXPECT_EQ(added->number("金额"), 0.0);
    ASSERT_TRUE(handed_[0].rows);
    EXPECT_EQ(handed_[0].rows->typeKey, "C1");  // listed: the editor steps through the list
    EXPECT_FALSE(customers::EditorRows);  // nothing left for another opener

    // A name criterion excludes the new empty-named row: the editor still opens, on that row alone.
    w->TreeView性质->selectIndex(1);
    w->TreeView行业->selectIndex(1);
    w->Text1->setText("甲");
    w->SmartNetXpButton查询_Click();
    renameTo_ = "甲新";
    w->SmartNetXpButton添加_Click();
    ASSERT_EQ(handed_.size(), 2u);
    ASSERT_TRUE(handed_[1].rows);
    // The editor gets a filter for one number, because stepping through the list's own filter
    // would not contain the row being edited.
    EXPECT_EQ(*handed_[1].rows, ListFilter::Row(handed_[1].custId));
    // Renamed by the editor it is listed now, and current, and counted.
    EXPECT_EQ(names(*w), (QStringList{"甲公司", "甲新"}));
    EXPECT_EQ(w->currentId(), handed_[1].custId);
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
}

TEST_F(ListTest, EditHandsTheCurrentRowAndFollowsItAfterAChange) {
    standInEditor();
    const qint64 a = partner("甲");
    partner("乙");
    auto w = open();
    w->pop客户名称_Click();  // 乙 before 甲 by code point
    // 乙 is U+4E59 and 甲 is U+7532, so 甲 is in row 2. Renamed to 0甲 it moves to row 1, and the
    // selection must follow its number rather than stay in row 2.
    w->MSFlexGrid1->setRow(2);
    renameTo_ = "0甲";       // sorts first now
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Return);
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].custId, a);
    // The sort travels with the filter, so the editor can step in the order the list shows.
    EXPECT_EQ(handed_[0].rows->sort, customers::Sort::Name);
    EXPECT_EQ(names(*w), (QStringList{"0甲", "乙"}));
    EXPECT_EQ(w->currentId(), a);
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);
}

TEST_F(ListTest, WindowsNotInThisBuildAreToldAndRegisteredOnesOpen) {
    const qint64 a = partner("甲");
    auto w = open();
    struct Case {
        const char* className;
        const char* function;
        std::function<void()> press;
    };
    const std::vector<Case> cases{
        {"Frm客户管理联系人编辑", "联系人编辑", [&] { w->SmartNetXpButton联系人_Click(); }},
        {"Frm客户管理项目选择", "项目选择", [&] { w->SmartNetXpButton设置_Click(); }},
        {"Frm客户组合查询", "组合查询", [&] { w->SmartNetXpButton组合搜索_Click(); }},
        {"Frm客户管理打印", "客户管理打印", [&] { w->SmartNetXpButton打印_Click(); }},
        {"Frm客户编辑", "客户编辑", [&] { w->SmartNetXpButton编辑_Click(); }},
    };
    // Every case presses its button twice: unregistered, the press gives a message naming the
    // function; registered, it opens the window without any message.
    for (const auto& k : cases) {
        ui::ClearShownMessages();
        k.press();
        EXPECT_EQ(ui::LastMessage(), QStringLiteral("本版本尚未提供<%1>功能。").arg(QString::fromUtf8(k.function)))
            << k.className;
        int opened = 0;
        qint64 seen = 0;
        // The callback refers to locals of this pass of the loop, so the button may be pressed for
        // it only before the pass ends.
        RegisterWindow(QString::fromUtf8(k.className), [&] {
            ++opened;
            seen = CustId;
        });
        ui::ClearShownMessages();
        k.press();
        EXPECT_EQ(opened, 1) << k.className;
        // The button has to put the current partner's number in CustId before the window opens,
        // since that is where the window finds its customer.
        EXPECT_EQ(seen, a) << k.className;
        EXPECT_TRUE(ui::ShownMessages().empty());
    }
}

TEST_F(ListTest, CombinedSearchAndColumnChoiceApplyWhenTheyReportAChange) {
    partner("甲");
    partner("乙");
    auto w = open();
    RegisterWindow("Frm客户组合查询", [] {
        CustFilter[customers::crit::Name] = "乙";
        DataChanged = true;
    });
    w->SmartNetXpButton组合搜索_Click();
    EXPECT_EQ(names(*w), QStringList{"乙"});
    EXPECT_EQ(customers::LastListFilter.criteria[customers::crit::Name], "乙");

    RegisterWindow("Frm客户管理项目选择", [] {
        // The stored widths are loaded first so that saving changes one of them and writes the
        // others back as they were. Position 0 is the name, so column 3 disappears.
        LoadCustomerWidth();
        CustomerWidths[std::size_t(0)] = 0;
        SaveCustomerWidth();
        DataChanged = true;
    });
    w->SmartNetXpButton设置_Click();
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(3), 0);
}

}  // namespace
