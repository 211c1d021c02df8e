// The requisition list's lookups and printout driven as the operator does: rights and
// sounds, what each window is handed, nothing opened with nothing to show, and the list
// back on the same requisition with its own widths after each window. The windows of
// other areas are stand-ins that record what they were handed.
#include "RequisitionFixture.h"

#include "app/Areas.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "requisitions/Frm汽配销售出库.h"
#include "requisitions/Frm汽配销售单打印.h"

#include <functional>

using namespace requisition_test;

namespace {

// SetUp registers a recorder under each of these names and TearDown removes the same set, so a
// window added to commands() belongs here as well.
const char* const kStandIns[] = {"Frm库存领料单查询", "Frm库存查询单独", "Frm汽配销售明细清单", "Frm汽配库存",
                                 "Frm汽配销售单打印"};

class RequisitionLookupsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        UseRequisitionSettings();
        for (const char* name : kStandIns)
            RegisterWindow(name, [name] {
                // Recorded before steps runs, so the name is in the list whatever the step does.
                opened << QString::fromUtf8(name);
                if (steps) steps();
            });
    }
    void TearDown() override {
        for (const char* name : kStandIns) UnregisterWindow(name);
        // Both members are static and outlive the test object. A step may also hold references to
        // locals of a finished test body, so it has to be dropped here.
        opened.clear();
        steps = nullptr;
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // Sets what the list remembers between runs: its period starts 30 days back. A requisition
    // dated Day(-60) therefore falls outside the list, one dated Day(-2) inside.
    static void remember() {
        auto local = db::Connection::open(LocalDbPath());
        local->exec("UPDATE 状态表 SET 内容='' WHERE 说明='销售出库标志'");
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='销售出库开始日期'", {Day(-30)});
    }
    // Loads the list without showing it, so load and resize are called by hand. The remembered
    // settings must be written before Form_Load, and requisitions a test wants listed at once must
    // be added before this call.
    static std::unique_ptr<Frm汽配销售出库> open() {
        remember();
        auto w = std::make_unique<Frm汽配销售出库>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // Calls the row-change handler directly, so the window has taken up the requisition of row r
    // before the test goes on.
    static void choose(Frm汽配销售出库& w, int r) {
        w.MSFlexGrid1->setRow(r);
        w.MSFlexGrid1_RowColChange();
    }
    // Adds a new employee with or without the right and makes that one current. The connection is
    // kept in c because lastInsertId belongs to the connection that did the insert.
    static void logIn(bool query) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名, 汽配查询) VALUES ('王五', ?)", {query});
        CurEmployeeId = std::int32_t(c->lastInsertId());
    }

    // One operator command: the label a test picks it by, how it is triggered, and the name of the
    // window it should open.
    struct Command {
        const char* name;
        std::function<void(Frm汽配销售出库&)> run;
        const char* window;
    };
    // The order counts: a test that runs them all compares opened as a sequence. Four go through a
    // button's onClick, the distribution through Enter in the lines grid.
    static std::vector<Command> commands() {
        return {{"查询", [](auto& w) { w.SmartNetXpButton查询->onClick(); }, "Frm库存领料单查询"},
                {"打印", [](auto& w) { w.SmartNetXpButton打印->onClick(); }, "Frm汽配销售单打印"},
                {"库存", [](auto& w) { w.SmartNetXpButton库存查询->onClick(); }, "Frm库存查询单独"},
                {"历史", [](auto& w) { w.SmartNetXpButton历史->onClick(); }, "Frm汽配销售明细清单"},
                {"分布", [](auto& w) { ui::PressKey(w.MSFlexGrid2, Qt::Key_Return); }, "Frm汽配库存"}};
    }

    // Static because the registered recorders capture only the window name and no fixture object.
    static inline QStringList opened;
    static inline std::function<void()> steps;
};

TEST_F(RequisitionLookupsTest, OnlyTheQueryAndTheHistoryNeedTheQueryRightAndOnlyTheQuerySounds) {
    AddLine(AddReq({.number = "7", .date = Day(-1)}), 2, 5.5);
    // Opened before any logIn, so the cases also show that the right is looked up when the command
    // runs and not when the list loads. The one requisition has a line, so a refusal can't come
    // from having nothing to show.
    auto w = open();
    ASSERT_EQ(w->listed(), 1);
    const struct {
        const char* command;
        bool right;
        bool opens;
        bool sound;
    } cases[] = {{"查询", false, false, true}, {"历史", false, false, false}, {"打印", false, true, false},
                 {"库存", false, true, false}, {"分布", false, true, false},  {"查询", true, true, false},
                 {"历史", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.right ? " with" : " without") << " the right");
        logIn(c.right);
        opened.clear();
        ui::ClearShownMessages();
        // PlayedSounds keeps earlier cases' sounds, so the check below is on the difference. 查询
        // without the right expects no window, one message and still one more sound; 历史 without it
        // the same message but no sound.
        const int sounds = int(PlayedSounds().size());
        for (const Command& k : commands())
            if (QString::fromUtf8(k.name) == QString::fromUtf8(c.command)) k.run(*w);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_TRUE(ui::ShownMessages().empty());
        } else {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<商品查询>的权限!");
            EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
            EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
        }
        EXPECT_EQ(int(PlayedSounds().size()), sounds + (c.sound ? 1 : 0));
        if (c.sound) {
            EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));
        }
    }
}

TEST_F(RequisitionLookupsTest, WithNothingToShowThePrintoutTheHistoryAndTheDistributionOpenNothing) {
    logIn(true);
    AddReq({.number = "7", .date = Day(-60)});  // before the period shown
    auto w = open();
    ASSERT_EQ(w->listed(), 0);
    for (const Command& k : commands()) k.run(*w);
    // Of the five commands only the two queries open, since they don't depend on a current
    // requisition.
    EXPECT_EQ(opened, (QStringList{"Frm库存领料单查询", "Frm库存查询单独"}));

    // A requisition without lines: its printout opens, Enter in its lines does nothing.
    const qint64 empty = AddReq({.number = "8", .date = Day(0)});
    // The requisition was added after the list was loaded, so the list has to be read again before
    // it can be current.
    w->SetSQL();
    ASSERT_EQ(w->currentId(), empty);
    opened.clear();
    ui::PressKey(w->MSFlexGrid2, Qt::Key_Return);
    // The distribution is called directly too, so the missing line is handled there and not only
    // in the key handling.
    w->FenBu();
    EXPECT_TRUE(opened.isEmpty());
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(opened, QStringList{"Frm汽配销售单打印"});
    EXPECT_EQ(SaleDocId, empty);
}

TEST_F(RequisitionLookupsTest, TheHistoryIsHandedThePeriodAndTheDepartmentAndTheDistributionTheLine) {
    logIn(true);
    const qint64 id = AddReq({.number = "7", .date = Day(-1)});
    AddLine(id, 2, 5.5);
    const qint64 unnamed = AddLine(id, 3, 10);
    car()->exec("UPDATE 出库明细 SET 编码=NULL, 名称='雪碧' WHERE 编号=?", {unnamed});
    auto w = open();
    w->DTPicker开始->setValue(QDate(2026, 3, 1));
    w->DTPicker结束->setValue(QDate::currentDate());
    // Every field starts with a leftover value, so one the history fails to overwrite shows up
    // below.
    SaleListFilter = {"x", "y", "业务员", "客户", "机位", 2};
    w->SmartNetXpButton历史_Click();
    ASSERT_EQ(opened, QStringList{"Frm汽配销售明细清单"});
    EXPECT_EQ(SaleListFilter.startDate, "2026-03-01");
    EXPECT_EQ(SaleListFilter.endDate, Day(0));
    EXPECT_EQ(SaleListFilter.salesman, "");
    // The department travels in the filter's customer field.
    EXPECT_EQ(SaleListFilter.customer, "厨房");
    EXPECT_EQ(SaleListFilter.workstation, "");
    EXPECT_EQ(SaleListFilter.settled, 0);

    // Enter on a line: its code and name; a line without a code is looked up by its name.
    const struct {
        int row;
        QString code, name;
    } lines[] = {{1, "K1", "可乐"}, {2, "", "雪碧"}};
    for (const auto& c : lines) {
        SCOPED_TRACE(c.row);
        opened.clear();
        // Stale values first: for row 2 the code must be actively emptied, or the stock window
        // would look for 旧 instead of 雪碧.
        LookupCode = LookupName = "旧";
        w->MSFlexGrid2->setRow(c.row);
        ui::PressKey(w->MSFlexGrid2, Qt::Key_Return);
        EXPECT_EQ(opened, QStringList{"Frm汽配库存"});
        EXPECT_EQ(LookupCode, c.code);
        EXPECT_EQ(LookupName, c.name);
        EXPECT_EQ(w->MSFlexGrid2->row(), c.row);
    }
}

TEST_F(RequisitionLookupsTest, AfterEachWindowTheSameRequisitionIsCurrentWithTheListsOwnWidths) {
    logIn(true);
    const qint64 first = AddReq({.number = "7", .date = Day(-2)});
    AddLine(first, 2, 5.5);
    // A second requisition gives the list another row it could wrongly land on when it is read
    // again.
    AddLine(AddReq({.number = "8", .date = Day(-1)}), 1, 1);
    auto w = open();
    ASSERT_EQ(w->listed(), 2);
    for (const Command& k : commands()) {
        SCOPED_TRACE(k.name);
        // The previous pass left the requisition issued. It is set back before choose, so that the
        // button starts from the state not issued and its change can be seen.
        car()->exec("UPDATE 出库表 SET 出库=0 WHERE 编号=?", {first});
        choose(*w, 1);
        w->MSFlexGrid2->setColWidthTwips(5, 2500);  // the operator widened 名称
        // The other window loads its own widths into the shared set, and meanwhile another
        // workstation issues the requisition.
        steps = [&] {
            // With the shared widths all zero, column 5 can only be 2500 afterwards if the list
            // kept its own widths and put them back.
            for (std::size_t i = 0; i < GoodsWidths.size(); ++i) GoodsWidths[i] = 0;
            car()->exec("UPDATE 出库表 SET 出库=1 WHERE 编号=?", {first});
        };
        opened.clear();
        k.run(*w);
        ASSERT_EQ(opened, QStringList{QString::fromUtf8(k.window)});
        EXPECT_EQ(w->currentId(), first);
        EXPECT_EQ(w->MSFlexGrid1->row(), 1);
        EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(5), 2500);
        // The heading row and the requisition's single line.
        EXPECT_EQ(w->MSFlexGrid2->rows(), 2);
        // The requisition read again, but for the distribution, which goes back to the line only.
        EXPECT_EQ(w->SmartNetXpButton出库->text(), std::string(k.name) == "分布" ? "出库(&R)" : "反出库(&R)");
    }
}

TEST_F(RequisitionLookupsTest, PrintOpensThePrintoutOnTheCurrentRequisition) {
    UnregisterWindow("Frm汽配销售单打印");
    RegisterAreaWindows();  // the real printout
    const qint64 first = AddReq({.number = "LY7", .date = Day(-2)});
    AddLine(first, 2, 5.5);
    AddLine(AddReq({.number = "LY8", .date = Day(-1)}), 1, 1);
    auto w = open();
    choose(*w, 1);
    QStringList seen;
    // The driver works the window while it is open: it reads the page and then leaves by the exit
    // button, so the print command can return to the test.
    ui::OnModal("Frm汽配销售单打印", [&](QDialog* d) {
        auto* p = dynamic_cast<Frm汽配销售单打印*>(d);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->windowTitle(), "销售单打印");
        seen = p->document().textsOnPage(1);
        p->SmartNetXpButton退出_Click();
    });
    w->SmartNetXpButton打印_Click();
    EXPECT_EQ(SaleDocId, first);
    EXPECT_TRUE(seen.contains("LY7")) << seen.join(' ').toStdString();
    // The line's amount, 2 at 5.50.
    EXPECT_TRUE(seen.contains("11.00"));
    EXPECT_EQ(w->currentId(), first);
}

}  // namespace
